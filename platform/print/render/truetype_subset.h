#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex::print::render {

// A TrueType font (glyf outlines) read once, from which fonts holding only a few of its
// glyphs are cut for embedding in a PDF. The tables are parsed when the font is made;
// each glyph's outline is deflated the first time a subset takes it and kept, so a
// subset costs the copying of its compressed glyphs, not the compressing of them.
//
// A font belongs to one thread.
class TrueTypeFont {
 public:
  // `table(tag)` gives the font's table of that tag ("" when it has none).
  template <typename TableOf>
  explicit TrueTypeFont(TableOf table)
      : TrueTypeFont(table("head"), table("hhea"), table("maxp"), table("loca"), table("glyf"), table("hmtx"),
                     table("cvt "), table("fpgm"), table("prep"), table("OS/2"), table("post")) {}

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
  // renumbered 0, 1, 2 ... in that order, as a zlib stream; `length` gets its size
  // before compression (the FontFile2's /Length1).
  std::string DeflatedSubset(const std::vector<std::uint32_t>& glyphs, std::size_t* length) const;

 private:
  TrueTypeFont(QByteArray head, QByteArray hhea, QByteArray maxp, QByteArray loca, QByteArray glyf,
               QByteArray hmtx, QByteArray cvt, QByteArray fpgm, QByteArray prep, QByteArray os2,
               QByteArray post);
  double Thousandths(int units) const { return units * 1000.0 / unitsPerEm_; }
  std::string_view Outline(std::uint32_t glyph) const;

  // A glyph's outline, padded to four bytes, deflated on its own as a part of a longer
  // stream, with what the stream's checksums need.
  struct Piece {
    bool made = false;
    std::string deflated;
    std::uint32_t adler = 1;    // zlib's checksum of the padded outline
    std::uint32_t sum = 0;      // the font format's checksum of it
    std::uint32_t length = 0;   // padded
  };
  const Piece& PieceOf(std::uint32_t glyph) const;

  bool valid_ = false;
  QByteArray head_, hhea_, maxp_, loca_, glyf_, hmtx_, cvt_, fpgm_, prep_;
  std::size_t glyphCount_ = 0;
  int metricsCount_ = 0;
  bool longOffsets_ = false;
  int unitsPerEm_ = 1000;
  int ascent_ = 0, descent_ = 0, underlineThickness_ = 0;
  int box_[4] = {0, 0, 0, 0};
  bool bold_ = false;
  mutable std::vector<Piece> pieces_;
};

// Deflates `bytes` into a zlib stream.
std::string Deflate(std::string_view bytes);

}  // namespace tarvex::print::render
