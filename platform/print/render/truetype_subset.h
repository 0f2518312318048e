#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex::print::render {

// Whether a font's tables mark it bold (a bold face of its own, not a regular one made bold):
// the OS/2 table's selection flags, or the head table's style where there is no OS/2 table.
bool MarksItselfBold(const QByteArray& os2, const QByteArray& head);

// A TrueType font (glyf outlines) read once, from which fonts holding only a few of its
// glyphs are cut for embedding in a PDF: a subset costs the copying of its glyphs'
// outlines (without their hinting instructions, which PDF renderers do not run) and
// metrics, nothing that grows with the whole font. It is not compressed: deflating it
// would cost more than the rest of a document.
class TrueTypeFont {
 public:
  // `table(tag)` gives the font's table of that tag ("" when it has none).
  template <typename TableOf>
  explicit TrueTypeFont(TableOf table)
      : TrueTypeFont(table("head"), table("hhea"), table("maxp"), table("loca"), table("glyf"), table("hmtx"),
                     table("OS/2"), table("post")) {}

  // Keeps `owner` (what the tables point into) as long as the font lives.
  void Keep(std::shared_ptr<const void> owner) { owner_ = std::move(owner); }

  // False when the tables are not those of a TrueType font this cutter can read (an
  // OpenType font with CFF outlines, a damaged font): such a font is not cut.
  bool Valid() const { return valid_; }
  std::size_t GlyphCount() const { return glyphCount_; }
  int UnitsPerEm() const { return unitsPerEm_; }
  // The advance of a glyph in font units.
  int Advance(std::uint32_t glyph) const;
  // The font file marks itself bold (a bold face of its own, not a regular one made bold).
  bool Bold() const { return bold_; }

  // For the font descriptor, in 1000ths of the em.
  double Ascent() const { return Thousandths(ascent_); }
  double Descent() const { return Thousandths(descent_); }
  double StemV() const { return Thousandths(underlineThickness_); }
  double BoxLeft() const { return Thousandths(box_[0]); }
  double BoxBottom() const { return Thousandths(box_[1]); }
  double BoxRight() const { return Thousandths(box_[2]); }
  double BoxTop() const { return Thousandths(box_[3]); }

  // Adds to `glyphs` the components of its composite glyphs (and theirs), each once.
  void AddComponents(std::vector<std::uint32_t>& glyphs) const;

  // A font holding `glyphs` (each once, every component included, .notdef first),
  // renumbered 0, 1, 2 ... in that order.
  std::string Subset(const std::vector<std::uint32_t>& glyphs) const;

 private:
  TrueTypeFont(QByteArray head, QByteArray hhea, QByteArray maxp, QByteArray loca, QByteArray glyf,
               QByteArray hmtx, QByteArray os2, QByteArray post);
  double Thousandths(int units) const { return units * 1000.0 / unitsPerEm_; }
  std::string_view Outline(std::uint32_t glyph) const;

  std::shared_ptr<const void> owner_;  // first, so that it goes last
  bool valid_ = false;
  QByteArray head_, hhea_, maxp_, loca_, glyf_, hmtx_;
  std::size_t glyphCount_ = 0;
  int metricsCount_ = 0;
  bool longOffsets_ = false;
  int unitsPerEm_ = 1000;
  int ascent_ = 0, descent_ = 0, underlineThickness_ = 0;
  int box_[4] = {0, 0, 0, 0};
  bool bold_ = false;
  bool composites_ = false;  // some glyph is made of others
};

// The tables of a font file (TrueType, not a collection) mapped into memory, read
// without copying: its pages are shared with the font engine that has the same file
// open. Empty tables when the file cannot be mapped or read.
class MappedFontFile {
 public:
  explicit MappedFontFile(const std::string& path);
  ~MappedFontFile();
  MappedFontFile(const MappedFontFile&) = delete;
  MappedFontFile& operator=(const MappedFontFile&) = delete;

  // The table of that tag, pointing into the mapping; "" when the file has none.
  QByteArray operator()(const char* tag) const;

 private:
  const char* data_ = nullptr;
  std::size_t size_ = 0;
};

// Deflates `bytes` into a zlib stream, quickly: made for the small streams of a page.
std::string Deflate(std::string_view bytes);

}  // namespace tarvex::print::render
