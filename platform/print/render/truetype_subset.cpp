#include "platform/print/render/truetype_subset.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <unordered_set>
#include <utility>

namespace tarvex::print::render {

namespace {

std::uint32_t U16(const QByteArray& table, std::size_t at) {
  if (at + 2 > static_cast<std::size_t>(table.size())) return 0;
  auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(table[i])); };
  return (b(at) << 8) | b(at + 1);
}

int S16(const QByteArray& table, std::size_t at) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(U16(table, at)));
}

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

void Set16(std::string& bytes, std::size_t at, std::uint32_t value) {
  bytes[at] = static_cast<char>((value >> 8) & 0xFF);
  bytes[at + 1] = static_cast<char>(value & 0xFF);
}

void PadTo4(std::string& bytes) {
  while (bytes.size() % 4 != 0) bytes += '\0';
}

// The font format's table checksum: the sum of the big-endian words, padded with zeros.
std::uint32_t CheckSum(std::string_view bytes) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    std::uint32_t word = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      word = (word << 8) | (i + k < bytes.size() ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    }
    sum += word;
  }
  return sum;
}

std::uint32_t Adler(std::string_view bytes, std::uint32_t start = 1) {
  return static_cast<std::uint32_t>(
      adler32(start, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// A raw deflate stream kept for the thread, reset rather than made again. What it
// deflates is small (a page's drawing, a glyph's outline, a font's character map), so a
// 4 KiB window and a small hash table compress it as well as the defaults do, and
// resetting them costs little.
class RawDeflater {
 public:
  RawDeflater() {
    stream_ = {};
    ok_ = deflateInit2(&stream_, Z_BEST_SPEED, Z_DEFLATED, -12, 4, Z_DEFAULT_STRATEGY) == Z_OK;
  }
  ~RawDeflater() {
    if (ok_) deflateEnd(&stream_);
  }
  RawDeflater(const RawDeflater&) = delete;
  RawDeflater& operator=(const RawDeflater&) = delete;

  // `bytes` as deflate blocks, none of them the last, ending on a byte boundary, so that
  // such pieces can follow one another in one stream.
  std::string Piece(std::string_view bytes) {
    std::string out;
    if (!ok_) return out;
    deflateReset(&stream_);
    out.resize(deflateBound(&stream_, static_cast<uLong>(bytes.size())) + 16);
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream_.avail_in = static_cast<uInt>(bytes.size());
    stream_.next_out = reinterpret_cast<Bytef*>(out.data());
    stream_.avail_out = static_cast<uInt>(out.size());
    deflate(&stream_, Z_SYNC_FLUSH);
    out.resize(out.size() - stream_.avail_out);
    return out;
  }

 private:
  z_stream stream_;
  bool ok_ = false;
};

RawDeflater& ThreadDeflater() {
  thread_local RawDeflater deflater;
  return deflater;
}

// A zlib stream made of pieces of raw deflate blocks.
class ZlibStream {
 public:
  ZlibStream() { out_ = "\x78\x9C"; }
  void Add(std::string_view deflated, std::uint32_t adler, std::size_t length) {
    out_ += deflated;
    adler_ = static_cast<std::uint32_t>(adler32_combine(adler_, adler, static_cast<z_off_t>(length)));
  }
  void Add(std::string_view bytes) {
    Add(ThreadDeflater().Piece(bytes), Adler(bytes), bytes.size());
  }
  std::string Finish() {
    out_ += std::string_view("\x03\x00", 2);  // an empty last block
    Put32(out_, adler_);
    return std::move(out_);
  }

 private:
  std::string out_;
  std::uint32_t adler_ = 1;
};

// Composite glyph flags.
constexpr std::uint32_t kArgsAreWords = 0x0001;
constexpr std::uint32_t kHaveScale = 0x0008;
constexpr std::uint32_t kMoreComponents = 0x0020;
constexpr std::uint32_t kHaveXYScale = 0x0040;
constexpr std::uint32_t kHaveTwoByTwo = 0x0080;

// Calls `each(offset of the component's glyph id)` for each component of a composite
// outline; nothing for a simple one.
template <typename Each>
void ForEachComponent(std::string_view outline, Each each) {
  if (outline.size() < 10) return;
  QByteArray bytes = QByteArray::fromRawData(outline.data(), static_cast<qsizetype>(outline.size()));
  if (S16(bytes, 0) >= 0) return;
  std::size_t at = 10;
  for (;;) {
    if (at + 4 > outline.size()) return;
    std::uint32_t flags = U16(bytes, at);
    each(at + 2, U16(bytes, at + 2));
    at += 4 + ((flags & kArgsAreWords) ? 4 : 2);
    if (flags & kHaveScale) at += 2;
    else if (flags & kHaveXYScale) at += 4;
    else if (flags & kHaveTwoByTwo) at += 8;
    if (!(flags & kMoreComponents)) return;
  }
}

}  // namespace

std::string Deflate(std::string_view bytes) {
  ZlibStream stream;
  stream.Add(bytes);
  return stream.Finish();
}

TrueTypeFont::TrueTypeFont(QByteArray head, QByteArray hhea, QByteArray maxp, QByteArray loca, QByteArray glyf,
                           QByteArray hmtx, QByteArray cvt, QByteArray fpgm, QByteArray prep, QByteArray os2,
                           QByteArray post)
    : head_(std::move(head)),
      hhea_(std::move(hhea)),
      maxp_(std::move(maxp)),
      loca_(std::move(loca)),
      glyf_(std::move(glyf)),
      hmtx_(std::move(hmtx)),
      cvt_(std::move(cvt)),
      fpgm_(std::move(fpgm)),
      prep_(std::move(prep)) {
  if (head_.size() < 54 || hhea_.size() < 36 || maxp_.size() < 6 || glyf_.isEmpty() || hmtx_.size() < 4) return;
  glyphCount_ = U16(maxp_, 4);
  metricsCount_ = static_cast<int>(U16(hhea_, 34));
  longOffsets_ = S16(head_, 50) == 1;
  unitsPerEm_ = static_cast<int>(U16(head_, 18));
  std::size_t locaNeeded = (glyphCount_ + 1) * (longOffsets_ ? 4 : 2);
  if (glyphCount_ == 0 || metricsCount_ == 0 || unitsPerEm_ == 0 ||
      static_cast<std::size_t>(loca_.size()) < locaNeeded ||
      static_cast<std::size_t>(hmtx_.size()) < static_cast<std::size_t>(metricsCount_) * 4) {
    return;
  }
  for (int i = 0; i < 4; ++i) box_[i] = S16(head_, 36 + 2 * static_cast<std::size_t>(i));
  ascent_ = S16(hhea_, 4);
  descent_ = S16(hhea_, 6);
  underlineThickness_ = post.size() >= 12 ? S16(post, 10) : 0;
  bold_ = os2.size() >= 64 ? (U16(os2, 62) & 0x20) != 0 : (U16(head_, 44) & 1) != 0;
  pieces_.resize(glyphCount_);
  valid_ = true;
}

int TrueTypeFont::Advance(std::uint32_t glyph) const {
  std::size_t index = std::min<std::size_t>(glyph, static_cast<std::size_t>(metricsCount_) - 1);
  return static_cast<int>(U16(hmtx_, index * 4));
}

std::string_view TrueTypeFont::Outline(std::uint32_t glyph) const {
  if (glyph >= glyphCount_) return {};
  std::size_t start = longOffsets_ ? U32(loca_, glyph * 4) : U16(loca_, glyph * 2) * 2u;
  std::size_t end = longOffsets_ ? U32(loca_, glyph * 4 + 4) : U16(loca_, glyph * 2 + 2) * 2u;
  if (end <= start || end > static_cast<std::size_t>(glyf_.size())) return {};
  return std::string_view(glyf_.constData() + start, end - start);
}

void TrueTypeFont::AddComponents(std::vector<std::uint32_t>& glyphs) const {
  std::unordered_set<std::uint32_t> present(glyphs.begin(), glyphs.end());
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    ForEachComponent(Outline(glyphs[i]), [&](std::size_t, std::uint32_t component) {
      if (component < glyphCount_ && present.insert(component).second) glyphs.push_back(component);
    });
  }
}

const TrueTypeFont::Piece& TrueTypeFont::PieceOf(std::uint32_t glyph) const {
  Piece& piece = pieces_[glyph];
  if (piece.made) return piece;
  std::string padded(Outline(glyph));
  PadTo4(padded);
  piece.deflated = ThreadDeflater().Piece(padded);
  piece.adler = Adler(padded);
  piece.sum = CheckSum(padded);
  piece.length = static_cast<std::uint32_t>(padded.size());
  piece.made = true;
  return piece;
}

std::string TrueTypeFont::DeflatedSubset(const std::vector<std::uint32_t>& glyphs, std::size_t* length) const {
  const std::size_t count = glyphs.size();
  std::vector<std::uint32_t> newId;  // by old id, for composite glyphs' components
  // The outlines: each kept glyph's piece, or, for a composite glyph whose components
  // are renumbered, its outline rewritten.
  struct Outlined {
    const Piece* piece = nullptr;
    std::string rewritten;  // padded, when the piece cannot be used
  };
  std::vector<Outlined> outlines(count);
  std::string loca;
  std::string hmtx;
  std::uint32_t offset = 0, glyfSum = 0;
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t glyph = glyphs[i] < glyphCount_ ? glyphs[i] : 0;
    std::string_view outline = Outline(glyph);
    bool composite = false;
    ForEachComponent(outline, [&](std::size_t, std::uint32_t) { composite = true; });
    if (composite) {
      if (newId.empty()) {
        newId.assign(glyphCount_, 0);
        for (std::size_t k = 0; k < count; ++k) {
          if (glyphs[k] < glyphCount_) newId[glyphs[k]] = static_cast<std::uint32_t>(k);
        }
      }
      std::string rewritten(outline);
      ForEachComponent(outline, [&](std::size_t at, std::uint32_t component) {
        Set16(rewritten, at, component < glyphCount_ ? newId[component] : 0);
      });
      PadTo4(rewritten);
      glyfSum += CheckSum(rewritten);
      outlines[i].rewritten = std::move(rewritten);
    } else {
      outlines[i].piece = &PieceOf(glyph);
      glyfSum += outlines[i].piece->sum;
    }
    Put32(loca, offset);
    offset += outlines[i].piece ? outlines[i].piece->length
                                : static_cast<std::uint32_t>(outlines[i].rewritten.size());
    Put16(hmtx, static_cast<std::uint32_t>(Advance(glyph)));
    std::size_t metric = std::min<std::size_t>(glyph, static_cast<std::size_t>(metricsCount_) - 1);
    // The left side bearing of a glyph past the metrics follows them.
    std::size_t bearing = glyph < static_cast<std::uint32_t>(metricsCount_)
                              ? metric * 4 + 2
                              : static_cast<std::size_t>(metricsCount_) * 4 + (glyph - metricsCount_) * 2;
    Put16(hmtx, U16(hmtx_, bearing));
  }
  Put32(loca, offset);

  std::string head(head_.constData(), 54);
  Set16(head, 8, 0), Set16(head, 10, 0);  // the whole font's checksum adjustment, set below
  Set16(head, 50, 1);                     // long offsets
  std::string hhea(hhea_.constData(), static_cast<std::size_t>(hhea_.size()));
  Set16(hhea, 34, static_cast<std::uint32_t>(count));
  std::string maxp(maxp_.constData(), static_cast<std::size_t>(maxp_.size()));
  Set16(maxp, 4, static_cast<std::uint32_t>(count));

  struct Table {
    const char* tag;
    std::string_view bytes;  // not for glyf
  };
  // Sorted by tag, as the directory must be; glyf's bytes come last in the file.
  std::array<Table, 9> tables{{{"cvt ", {cvt_.constData(), static_cast<std::size_t>(cvt_.size())}},
                               {"fpgm", {fpgm_.constData(), static_cast<std::size_t>(fpgm_.size())}},
                               {"glyf", {}},
                               {"head", head},
                               {"hhea", hhea},
                               {"hmtx", hmtx},
                               {"loca", loca},
                               {"maxp", maxp},
                               {"prep", {prep_.constData(), static_cast<std::size_t>(prep_.size())}}}};
  auto kept = [](const Table& table) { return !table.bytes.empty() || std::string_view(table.tag) == "glyf"; };
  std::size_t present = static_cast<std::size_t>(std::count_if(tables.begin(), tables.end(), kept));
  std::string directory;
  Put32(directory, 0x00010000);
  Put16(directory, static_cast<std::uint32_t>(present));
  int log = 0;
  while ((2u << log) <= present) ++log;
  Put16(directory, (1u << log) * 16);
  Put16(directory, static_cast<std::uint32_t>(log));
  Put16(directory, static_cast<std::uint32_t>(present * 16 - (1u << log) * 16));

  std::string body;  // every table but glyf, each padded
  std::uint32_t start = static_cast<std::uint32_t>(12 + present * 16);
  std::uint32_t fontSum = 0;
  std::size_t headAt = 0;
  // Offsets: the tables in `body` first, then glyf.
  std::uint32_t glyfAt = start;
  for (const Table& table : tables) {
    if (!table.bytes.empty()) glyfAt += static_cast<std::uint32_t>((table.bytes.size() + 3) / 4 * 4);
  }
  std::uint32_t at = start;
  for (const Table& table : tables) {
    if (!kept(table)) continue;
    bool glyf = table.bytes.empty();
    std::uint32_t sum = glyf ? glyfSum : CheckSum(table.bytes);
    directory.append(table.tag, 4);
    Put32(directory, sum);
    Put32(directory, glyf ? glyfAt : at);
    Put32(directory, glyf ? offset : static_cast<std::uint32_t>(table.bytes.size()));
    fontSum += sum;
    if (glyf) continue;
    if (std::string_view(table.tag) == "head") headAt = body.size();
    body += table.bytes;
    PadTo4(body);
    at = start + static_cast<std::uint32_t>(body.size());
  }
  fontSum += CheckSum(directory);
  std::uint32_t adjustment = 0xB1B0AFBAu - fontSum;
  std::size_t adjustAt = directory.size() + headAt + 8;
  std::string prefix = directory + body;
  Set16(prefix, adjustAt, adjustment >> 16);
  Set16(prefix, adjustAt + 2, adjustment & 0xFFFF);

  ZlibStream stream;
  stream.Add(prefix);
  for (const Outlined& outline : outlines) {
    if (outline.piece) {
      stream.Add(outline.piece->deflated, outline.piece->adler, outline.piece->length);
    } else {
      stream.Add(outline.rewritten);
    }
  }
  if (length) *length = prefix.size() + offset;
  return stream.Finish();
}

}  // namespace tarvex::print::render
