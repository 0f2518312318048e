/*
 * Cuts small TrueType fonts out of a font file for embedding in a PDF. MappedFontFile finds each
 * table by tag in the file's table directory and returns it as a QByteArray that points into the
 * mapping, so the mapping must outlive the TrueTypeFont built from those tables. The constructor
 * checks the sizes of the tables and reads their counts. AddComponents closes a glyph list over
 * composite parts, and Subset copies each outline without its instructions, renumbers component
 * ids, and assembles a six-table font with checksums. The big-endian readers give 0 past the end
 * of a table, so damaged input becomes zero counts and offsets that later checks reject.
 */
#include "platform/print/render/truetype_subset.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <zlib.h>

#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <utility>

#include "platform/files/regular_file.h"

namespace tarvex::print::render {

namespace {

// A read that would go past the end gives 0 instead of failing: for example, bytes 0x01 0x2C give
// 300.
std::uint32_t U16(const QByteArray& table, std::size_t at) {
  if (at + 2 > static_cast<std::size_t>(table.size())) return 0;
  auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(table[i])); };
  return (b(at) << 8) | b(at + 1);
}

// Reinterprets the unsigned value as two's complement, so 0xFFFF becomes -1; a negative contour
// count is what marks a composite outline.
int S16(const QByteArray& table, std::size_t at) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(U16(table, at)));
}

// If only one half lies inside the table, that half alone reads as 0.
std::uint32_t U32(const QByteArray& table, std::size_t at) {
  return (U16(table, at) << 16) | U16(table, at + 2);
}

void Put16(std::string& out, std::uint32_t value) {
  out += static_cast<char>((value >> 8) & 0xFF);
  out += static_cast<char>(value & 0xFF);
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value >> 16);
  Put16(out, value & 0xFFFF);
}

// Overwrites bytes in place, so `at + 1` must already lie inside `bytes`.
void Set16(std::string& bytes, std::size_t at, std::uint32_t value) {
  bytes[at] = static_cast<char>((value >> 8) & 0xFF);
  bytes[at + 1] = static_cast<char>(value & 0xFF);
}

// Every table starts on a 4-byte boundary, and the checksums assume zero padding.
void PadTo4(std::string& bytes) {
  while (bytes.size() % 4 != 0) bytes += '\0';
}

// The font format's table checksum: the sum of the big-endian words, padded with zeros.
std::uint32_t CheckSum(std::string_view bytes) {
  // The sum wraps modulo 2^32 through unsigned overflow, as the format expects.
  std::uint32_t sum = 0;
  const std::size_t whole = bytes.size() / 4 * 4;
  for (std::size_t i = 0; i < whole; i += 4) {
    std::uint32_t word;
    std::memcpy(&word, bytes.data() + i, 4);
    sum += qFromBigEndian(word);
  }
  // The 1 to 3 trailing bytes form one word with the high bytes first: a tail of 0x34 gives
  // 0x34000000. When there is no tail the word is 0.
  std::uint32_t last = 0;
  for (std::size_t i = whole; i < whole + 4; ++i) {
    last = (last << 8) | (i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u);
  }
  return sum + last;
}

// A deflate stream kept for the thread, reset rather than made again. What it deflates
// is small (a page's drawing, a font's character map), so a 4 KiB window and a small
// hash table compress it as well as the defaults do, and resetting them costs little.
class Deflater {
 public:
  Deflater() {
    stream_ = {};
    // Window bits 12 give the 4 KiB window and memory level 4 gives the small hash table. If init
    // fails, ok_ is false and every Deflate returns "".
    ok_ = deflateInit2(&stream_, Z_BEST_SPEED, Z_DEFLATED, 12, 4, Z_DEFAULT_STRATEGY) == Z_OK;
  }
  ~Deflater() {
    if (ok_) deflateEnd(&stream_);
  }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  std::string Deflate(std::string_view bytes) {
    std::string out;
    if (!ok_) return out;
    deflateReset(&stream_);
    // deflateBound is the worst-case output size, so a single Z_FINISH call finishes the stream
    // without growing the buffer.
    out.resize(deflateBound(&stream_, static_cast<uLong>(bytes.size())) + 16);
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream_.avail_in = static_cast<uInt>(bytes.size());
    stream_.next_out = reinterpret_cast<Bytef*>(out.data());
    stream_.avail_out = static_cast<uInt>(out.size());
    deflate(&stream_, Z_FINISH);
    // Trims the buffer to the bytes deflate actually wrote.
    out.resize(out.size() - stream_.avail_out);
    return out;
  }

 private:
  z_stream stream_;
  bool ok_ = false;
};

// Composite glyph flags.
constexpr std::uint32_t kArgsAreWords = 0x0001;
// These three flags choose the transform that follows a component's arguments, which takes 2, 4 or
// 8 bytes in the walk below.
constexpr std::uint32_t kHaveScale = 0x0008;
constexpr std::uint32_t kMoreComponents = 0x0020;
constexpr std::uint32_t kHaveXYScale = 0x0040;
constexpr std::uint32_t kHaveTwoByTwo = 0x0080;
constexpr std::uint32_t kHaveInstructions = 0x0100;

// Calls `each(offset of the component's glyph id, the id)` for each component of a
// composite outline; nothing for a simple one. Answers where the last component's flags
// are and where the components end (0 and 0 for a simple or damaged outline).
struct Components {
  std::size_t lastFlagsAt = 0;
  std::size_t end = 0;
};
template <typename Each>
Components ForEachComponent(std::string_view outline, Each each) {
  // A composite starts with a 10-byte header: the contour count, which is negative for composites,
  // then the bounding box.
  if (outline.size() < 10) return {};
  QByteArray bytes = QByteArray::fromRawData(outline.data(), static_cast<qsizetype>(outline.size()));
  if (S16(bytes, 0) >= 0) return {};
  std::size_t at = 10;
  for (;;) {
    if (at + 4 > outline.size()) return {};
    std::size_t flagsAt = at;
    std::uint32_t flags = U16(bytes, at);
    each(at + 2, U16(bytes, at + 2));
    // Each component has 2 bytes of flags and 2 of glyph id, then arguments of 2 or 4 bytes. Flags
    // 0x0021 advance `at` by 8.
    at += 4 + ((flags & kArgsAreWords) ? 4 : 2);
    if (flags & kHaveScale) at += 2;
    else if (flags & kHaveXYScale) at += 4;
    else if (flags & kHaveTwoByTwo) at += 8;
    // A last component that ends past the outline counts as damaged.
    if (!(flags & kMoreComponents)) return at <= outline.size() ? Components{flagsAt, at} : Components{};
  }
}

// Appends an outline without its hinting instructions: a PDF's renderers draw outlines
// unhinted, and the instructions are half of an outline's bytes.
void AppendUnhinted(std::string& out, std::string_view outline) {
  // An outline too short to hold an instruction length is copied unchanged.
  if (outline.size() < 12) {
    out += outline;
    return;
  }
  QByteArray bytes = QByteArray::fromRawData(outline.data(), static_cast<qsizetype>(outline.size()));
  int contours = S16(bytes, 0);
  if (contours >= 0) {
    // A simple outline has its 10-byte header and 2 bytes per contour end, then the instruction
    // length. With 3 contours the length sits at 16; a length of 40 makes `rest` 58, and the copy
    // keeps bytes 0 to 15, a zero length, then bytes 58 onward.
    std::size_t lengthAt = 10 + 2 * static_cast<std::size_t>(contours);
    std::size_t rest = lengthAt + 2 + U16(bytes, lengthAt);
    if (rest > outline.size()) {
      out += outline;
      return;
    }
    out += outline.substr(0, lengthAt);
    out += std::string_view("\0\0", 2);
    out += outline.substr(rest);
    return;
  }
  // For a composite the walk only finds the last component, since the instructions follow the
  // components.
  Components components = ForEachComponent(outline, [](std::size_t, std::uint32_t) {});
  if (components.end == 0 || !(U16(bytes, components.lastFlagsAt) & kHaveInstructions)) {
    out += outline;
    return;
  }
  // Copies up to the end of the components, which drops the trailing instructions, then clears the
  // instructions flag in the copy. Offsets are relative to the outline, so they are shifted by
  // `at`.
  const std::size_t at = out.size();
  out += outline.substr(0, components.end);
  Set16(out, at + components.lastFlagsAt, U16(bytes, components.lastFlagsAt) & ~kHaveInstructions);
}

}  // namespace

std::string Deflate(std::string_view bytes) {
  // One stream per thread, so calls never share zlib state.
  thread_local Deflater deflater;
  return deflater.Deflate(bytes);
}

bool MarksItselfBold(const QByteArray& os2, const QByteArray& head) {
  // fsSelection sits at offset 62 of OS/2, with bit 5 meaning bold. The fallback is bit 0 of
  // head's macStyle at offset 44.
  if (os2.size() >= 64) return (U16(os2, 62) & 0x20) != 0;
  return (U16(head, 44) & 1) != 0;
}

TrueTypeFont::TrueTypeFont(QByteArray head, QByteArray hhea, QByteArray maxp, QByteArray loca, QByteArray glyf,
                           QByteArray hmtx, QByteArray os2, QByteArray post)
    : head_(std::move(head)),
      hhea_(std::move(hhea)),
      maxp_(std::move(maxp)),
      loca_(std::move(loca)),
      glyf_(std::move(glyf)),
      hmtx_(std::move(hmtx)) {
  // On any short table valid_ stays false, and the counts keep their defaults.
  if (head_.size() < 54 || hhea_.size() < 36 || maxp_.size() < 6 || glyf_.isEmpty() || hmtx_.size() < 4) return;
  glyphCount_ = U16(maxp_, 4);
  metricsCount_ = static_cast<int>(U16(hhea_, 34));
  longOffsets_ = S16(head_, 50) == 1;
  unitsPerEm_ = static_cast<int>(U16(head_, 18));
  // loca has one more entry than there are glyphs: 500 glyphs with short offsets need 1002 bytes.
  std::size_t locaNeeded = (glyphCount_ + 1) * (longOffsets_ ? 4 : 2);
  if (glyphCount_ == 0 || metricsCount_ == 0 || unitsPerEm_ == 0 ||
      static_cast<std::size_t>(loca_.size()) < locaNeeded ||
      static_cast<std::size_t>(hmtx_.size()) < static_cast<std::size_t>(metricsCount_) * 4) {
    return;
  }
  // head's xMin, yMin, xMax and yMax sit at offsets 36 to 42.
  for (int i = 0; i < 4; ++i) box_[i] = S16(head_, 36 + 2 * static_cast<std::size_t>(i));
  ascent_ = S16(hhea_, 4);
  descent_ = S16(hhea_, 6);
  // post's underline thickness at offset 10 serves as StemV, and 0 is used when post is short.
  underlineThickness_ = post.size() >= 12 ? S16(post, 10) : 0;
  bold_ = MarksItselfBold(os2, head_);
  // The profile says whether any glyph is made of others (its largest count of
  // components); without one (version 0.5, which only fonts without outlines of this
  // kind have) it may be.
  composites_ = maxp_.size() < 32 || U32(maxp_, 0) != 0x00010000 || U16(maxp_, 28) > 0;
  valid_ = true;
}

int TrueTypeFont::Advance(std::uint32_t glyph) const {
  // Glyphs past the last long metric share its advance: with 3 metrics, glyph 10 reads entry 2 at
  // bytes 8 and 9. This relies on metricsCount_ being at least 1, which the constructor requires
  // before valid_ is set.
  std::size_t index = std::min<std::size_t>(glyph, static_cast<std::size_t>(metricsCount_) - 1);
  return static_cast<int>(U16(hmtx_, index * 4));
}

std::string_view TrueTypeFont::Outline(std::uint32_t glyph) const {
  if (glyph >= glyphCount_) return {};
  // Short offsets are stored halved, so an entry of 150 means byte 300.
  std::size_t start = longOffsets_ ? U32(loca_, glyph * 4) : U16(loca_, glyph * 2) * 2u;
  std::size_t end = longOffsets_ ? U32(loca_, glyph * 4 + 4) : U16(loca_, glyph * 2 + 2) * 2u;
  // A glyph with no outline, where end equals start, gives an empty view, as bad offsets do.
  if (end <= start || end > static_cast<std::size_t>(glyf_.size())) return {};
  return std::string_view(glyf_.constData() + start, end - start);
}

void TrueTypeFont::AddComponents(std::vector<std::uint32_t>& glyphs) const {
  if (!composites_) return;
  std::unordered_set<std::uint32_t> present(glyphs.begin(), glyphs.end());
  // The size is read again on each pass, so appended components are walked too and nested
  // composites are reached. The set keeps each id to one entry.
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    ForEachComponent(Outline(glyphs[i]), [&](std::size_t, std::uint32_t component) {
      if (component < glyphCount_ && present.insert(component).second) glyphs.push_back(component);
    });
  }
}

std::string TrueTypeFont::Subset(const std::vector<std::uint32_t>& glyphs) const {
  const std::size_t count = glyphs.size();
  std::vector<std::uint32_t> newId;  // by the font's glyph id, for composite glyphs' components
  std::string glyf, loca, hmtx;
  std::size_t outlines = 0;
  // Each outline gets 3 spare bytes for padding to 4.
  for (std::uint32_t glyph : glyphs) outlines += Outline(glyph).size() + 3;
  glyf.reserve(outlines);
  loca.reserve(4 * (count + 1));
  hmtx.reserve(4 * count);
  for (std::size_t i = 0; i < count; ++i) {
    // An id that is out of range is written as glyph 0.
    std::uint32_t glyph = glyphs[i] < glyphCount_ ? glyphs[i] : 0;
    std::string_view outline = Outline(glyph);
    // Offsets are always 32-bit here, which is why head is set to long offsets below.
    Put32(loca, static_cast<std::uint32_t>(glyf.size()));
    const std::size_t at = glyf.size();
    AppendUnhinted(glyf, outline);
    // The component offsets refer to the original outline. AppendUnhinted copies a composite's
    // prefix byte for byte, so `at + offset` lands on the same id in the copy. The map from old
    // ids to positions is built only when the first composite is met, and a component outside
    // `glyphs` maps to 0.
    ForEachComponent(outline, [&](std::size_t offset, std::uint32_t component) {
      if (newId.empty()) {
        newId.assign(glyphCount_, 0);
        for (std::size_t k = 0; k < count; ++k) {
          if (glyphs[k] < glyphCount_) newId[glyphs[k]] = static_cast<std::uint32_t>(k);
        }
      }
      Set16(glyf, at + offset, component < glyphCount_ ? newId[component] : 0);
    });
    PadTo4(glyf);
    // Each glyph gets a full advance and bearing pair, so hhea's metric count becomes `count`.
    Put16(hmtx, static_cast<std::uint32_t>(Advance(glyph)));
    // The left side bearings of the glyphs past the last advance follow the advances.
    std::size_t bearing = glyph < static_cast<std::uint32_t>(metricsCount_)
                              ? glyph * 4 + 2
                              : static_cast<std::size_t>(metricsCount_) * 4 + (glyph - metricsCount_) * 2;
    Put16(hmtx, U16(hmtx_, bearing));
  }
  Put32(loca, static_cast<std::uint32_t>(glyf.size()));

  // head's checksum adjustment must be zero while the checksums are summed.
  std::string head(head_.constData(), 54);
  Set16(head, 8, 0), Set16(head, 10, 0);  // the whole font's checksum adjustment, set below
  Set16(head, 50, 1);                     // long offsets
  std::string hhea(hhea_.constData(), static_cast<std::size_t>(hhea_.size()));
  Set16(hhea, 34, static_cast<std::uint32_t>(count));
  std::string maxp(maxp_.constData(), static_cast<std::size_t>(maxp_.size()));
  Set16(maxp, 4, static_cast<std::uint32_t>(count));

  struct Table {
    const char* tag;
    std::string_view bytes;
  };
  // Sorted by tag, as the directory must be. Without instructions the hinting tables
  // have no use; the character map, names and the rest are not needed by a PDF.
  const Table tables[] = {{"glyf", glyf}, {"head", head}, {"hhea", hhea},
                          {"hmtx", hmtx}, {"loca", loca}, {"maxp", maxp}};
  // For 6 tables, log is 2: searchRange is 64, entrySelector 2, rangeShift 96 - 64 = 32.
  const std::size_t present = std::size(tables);
  std::string font;
  Put32(font, 0x00010000);
  Put16(font, static_cast<std::uint32_t>(present));
  std::uint32_t log = 0;
  while ((2u << log) <= present) ++log;
  Put16(font, (1u << log) * 16);
  Put16(font, log);
  Put16(font, static_cast<std::uint32_t>(present * 16 - (1u << log) * 16));
  // Table data starts after the 12-byte header and 16 bytes per record, which is 108 for 6 tables.
  std::uint32_t offset = static_cast<std::uint32_t>(12 + present * 16);
  std::uint32_t fontSum = 0;
  for (const Table& table : tables) {
    std::uint32_t sum = CheckSum(table.bytes);
    font.append(table.tag, 4);
    Put32(font, sum);
    Put32(font, offset);
    Put32(font, static_cast<std::uint32_t>(table.bytes.size()));
    fontSum += sum;
    offset += static_cast<std::uint32_t>((table.bytes.size() + 3) / 4 * 4);
  }
  // Zero padding adds nothing to a sum, so the table checksums plus the directory's sum equal the
  // sum of the whole font.
  fontSum += CheckSum(font);
  std::size_t adjustAt = 0;
  font.reserve(offset);
  for (const Table& table : tables) {
    // Records where head's checksum adjustment field will sit in the finished font.
    if (std::string_view(table.tag) == "head") adjustAt = font.size() + 8;
    font += table.bytes;
    PadTo4(font);
  }
  // The adjustment is 0xB1B0AFBA minus the sum of the whole font, taken with that field zero.
  std::uint32_t adjustment = 0xB1B0AFBAu - fontSum;
  Set16(font, adjustAt, adjustment >> 16);
  Set16(font, adjustAt + 2, adjustment & 0xFFFF);
  return font;
}

MappedFontFile::MappedFontFile(const std::string& path) {
  struct stat info {};
  const files::Fd file = files::OpenRegularFile(path, O_RDONLY, nullptr, &info);
  // A file of 12 bytes or less holds no table records and is not mapped. After a failure data_
  // stays null and every table comes back empty.
  if (file && info.st_size > 12) {
    void* mapped =
        ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_SHARED, file.get(), 0);
    if (mapped != MAP_FAILED) {
      data_ = static_cast<const char*>(mapped);
      size_ = static_cast<std::size_t>(info.st_size);
    }
  }
}

MappedFontFile::~MappedFontFile() {
  if (data_) ::munmap(const_cast<char*>(data_), size_);
}

QByteArray MappedFontFile::operator()(const char* tag) const {
  if (!data_) return {};
  QByteArray file = QByteArray::fromRawData(data_, static_cast<qsizetype>(size_));
  std::uint32_t version = U32(file, 0);
  if (version != 0x00010000 && version != 0x74727565) return {};  // TrueType outlines only ("true")
  // numTables sits at offset 4, and the 16-byte records start at 12.
  const std::size_t tables = U16(file, 4);
  for (std::size_t i = 0; i < tables; ++i) {
    const std::size_t record = 12 + 16 * i;
    if (record + 16 > size_) return {};
    // Tags are compared over exactly 4 bytes, so a tag such as "OS/2" must be 4 characters long.
    if (std::string_view(data_ + record, 4) != std::string_view(tag, 4)) continue;
    const std::size_t offset = U32(file, record + 8), length = U32(file, record + 12);
    // Comparing against `size_ - offset` avoids the overflow that `offset + length` could cause.
    // The result is not a copy and stays valid only while the mapping lives.
    if (offset > size_ || length > size_ - offset) return {};
    return QByteArray::fromRawData(data_ + offset, static_cast<qsizetype>(length));
  }
  return {};
}

}  // namespace tarvex::print::render
