#include "platform/text/cp932.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/text/utf8.h"

// Both directions work from tables filled once from glibc's "CP932" converter,
// so the mapping is exactly iconv's while a 12 MB file does not cost a call per
// character.
namespace tarvex::text {

namespace {

// One decoded character as UTF-8 (at most three bytes, all of code page 932 is
// in the BMP). `length` 0: the byte or pair does not decode.
struct Utf8Unit {
  std::array<char, 3> bytes{};
  std::uint8_t length = 0;
};
static_assert(sizeof(Utf8Unit) == 4);

constexpr Utf8Unit kBadUnit{{'\xEF', '\xBF', '\xBD'}, 3};  // U+FFFD
constexpr std::uint16_t kNoBytes = 0xFFFF;                 // not a code page 932 value
constexpr int kLeadCount = 31 + 29;                        // 0x81-0x9F, 0xE0-0xFC

bool IsLead(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool IsTrailByte(unsigned char byte) {
  return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

int LeadIndex(unsigned char lead) {
  return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31;
}

// A converter opened for one direction, closed with the object.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts the whole of `in`; empty when iconv refuses any of it.
  std::string Convert(std::string_view in) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::array<char, 16> buffer{};
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outPtr = buffer.data();
    std::size_t outLeft = buffer.size();
    if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) {
      return {};
    }
    return std::string(buffer.data(), buffer.size() - outLeft);
  }

 private:
  iconv_t cd_;
};

struct DecodeTables {
  std::array<Utf8Unit, 256> single{};
  std::vector<Utf8Unit> pair = std::vector<Utf8Unit>(kLeadCount * 256);

  DecodeTables() {
    Converter toUtf8("UTF-8", "CP932");
    auto fill = [&toUtf8](Utf8Unit& unit, std::string_view bytes) {
      const std::string utf8 = toUtf8.Convert(bytes);
      std::size_t pos = 0;
      // Only one whole character is a mapping; anything else is left undecodable.
      if (utf8.empty() || utf8.size() > 3 || (NextChar(utf8, pos), pos != utf8.size())) return;
      std::memcpy(unit.bytes.data(), utf8.data(), utf8.size());
      unit.length = static_cast<std::uint8_t>(utf8.size());
    };
    for (int byte = 0; byte < 256; ++byte) {
      if (IsLead(static_cast<unsigned char>(byte))) continue;
      const char c = static_cast<char>(byte);
      fill(single[byte], std::string_view(&c, 1));
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (!IsLead(static_cast<unsigned char>(lead))) continue;
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        if (!IsTrailByte(static_cast<unsigned char>(trail))) continue;
        const char bytes[] = {static_cast<char>(lead), static_cast<char>(trail)};
        fill(pair[LeadIndex(static_cast<unsigned char>(lead)) * 256 + trail], std::string_view(bytes, 2));
      }
    }
  }
};

const DecodeTables& Decoding() {
  static const DecodeTables tables;
  return tables;
}

// The bytes iconv gives for every BMP character: one byte as 0x00XX, a pair as
// lead << 8 | trail. Where several pairs decode to one character (the NEC and
// IBM duplicates) this is iconv's own choice, the one Windows makes: JIS X 0208
// first, then NEC row 13, then the IBM extensions, never NEC's copy of those in
// 0xED/0xEE. Inverting the decoding table instead would pick by table order. A look-alike that iconv folds
// onto another character ("¥" onto 0x5C, "〜" onto 0x8160) has no form here:
// whatever is stored must read back as the same text.
struct EncodeTables {
  std::vector<std::uint16_t> bytes = std::vector<std::uint16_t>(0x10000, kNoBytes);

  // Only a character that some bytes decode to can come back from iconv as itself, so
  // iconv is asked for those alone (a few thousand, not every character of the plane).
  EncodeTables() {
    Converter fromUtf8("CP932", "UTF-8");
    Converter toUtf8("UTF-8", "CP932");
    std::vector<bool> asked(0x10000, false);
    auto ask = [&](const Utf8Unit& unit) {
      if (unit.length == 0) return;
      const std::string_view utf8(unit.bytes.data(), unit.length);
      std::size_t pos = 0;
      const char32_t c = NextChar(utf8, pos);
      if (c >= 0x10000 || asked[c]) return;
      asked[c] = true;
      const std::string out = fromUtf8.Convert(utf8);
      if (out.empty() || toUtf8.Convert(out) != utf8) return;
      if (out.size() == 1) {
        bytes[c] = static_cast<unsigned char>(out[0]);
      } else if (out.size() == 2 && IsLead(static_cast<unsigned char>(out[0]))) {
        bytes[c] = static_cast<std::uint16_t>(static_cast<unsigned char>(out[0]) << 8 |
                                              static_cast<unsigned char>(out[1]));
      }
    };
    const DecodeTables& decoded = Decoding();
    for (const Utf8Unit& unit : decoded.single) ask(unit);
    for (const Utf8Unit& unit : decoded.pair) ask(unit);
  }
};

const EncodeTables& Encoding() {
  static const EncodeTables tables;
  return tables;
}

std::uint16_t BytesOf(char32_t c) {
  return c < 0x10000 ? Encoding().bytes[c] : kNoBytes;
}

// The code page 932 bytes of the character at `pos` (kNoBytes where it has none), `pos`
// moved past it. Three bytes that are surely a character (kana, kanji, full-width forms)
// are looked up at once.
[[gnu::always_inline]] inline std::uint16_t NextBytes(const std::vector<std::uint16_t>& table, std::string_view utf8, std::size_t& pos) {
  const auto* in = reinterpret_cast<const unsigned char*>(utf8.data());
  const unsigned char lead = in[pos];
  if (lead >= 0xE1 && lead <= 0xEF && lead != 0xED && pos + 2 < utf8.size() && (in[pos + 1] & 0xC0) == 0x80 &&
      (in[pos + 2] & 0xC0) == 0x80) {
    const char32_t c = (lead & 0x0Fu) << 12 | (in[pos + 1] & 0x3Fu) << 6 | (in[pos + 2] & 0x3Fu);
    pos += 3;
    return table[c];
  }
  return BytesOf(NextChar(utf8, pos));
}

std::size_t LengthOf(std::uint16_t bytes) {
  return bytes == kNoBytes || bytes < 0x100 ? 1 : 2;
}

void AppendBytes(std::string& out, std::uint16_t bytes) {
  if (bytes == kNoBytes) {
    out += '?';
  } else if (bytes < 0x100) {
    out += static_cast<char>(bytes);
  } else {
    out += static_cast<char>(bytes >> 8);
    out += static_cast<char>(bytes & 0xFF);
  }
}

// Walks `bytes` handing every decoded unit to `put`. `dropCutLead`: a lead byte
// as the very last byte is dropped instead of giving U+FFFD.
template <typename Put>
void Walk(std::string_view bytes, bool dropCutLead, Put put) {
  const DecodeTables& tables = Decoding();
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  for (std::size_t i = 0; i < size;) {
    const unsigned char byte = in[i];
    if (!IsLead(byte)) {
      const Utf8Unit& unit = tables.single[byte];
      put(unit.length != 0 ? unit : kBadUnit);
      ++i;
      continue;
    }
    if (i + 1 == size) {
      if (!dropCutLead) put(kBadUnit);
      break;
    }
    const unsigned char trail = in[i + 1];
    const Utf8Unit& unit = tables.pair[LeadIndex(byte) * 256 + trail];
    if (unit.length != 0) {
      put(unit);
      i += 2;
    } else {
      // A pair that does not decode: the lead alone is bad when its trail could
      // stand by itself (ASCII) or is no trail at all, so that byte is kept.
      put(kBadUnit);
      i += (trail < 0x80 || !IsTrailByte(trail)) ? 1 : 2;
    }
  }
}

// Two walks, the first to size the text exactly, so a large file costs one
// allocation and no copies.
std::string Decode(std::string_view bytes, bool dropCutLead) {
  std::size_t length = 0;
  Walk(bytes, dropCutLead, [&length](const Utf8Unit& unit) { length += unit.length; });
  // Every unit is copied whole, so a one-byte unit at the end writes three past it.
  std::string out(length + sizeof(Utf8Unit) - 1, '\0');
  char* to = out.data();
  Walk(bytes, dropCutLead, [&to](const Utf8Unit& unit) {
    std::memcpy(to, &unit, sizeof unit);
    to += unit.length;
  });
  out.resize(length);
  return out;
}

}  // namespace

bool IsLeadByte(unsigned char byte) {
  return IsLead(byte);
}

std::string DecodeCp932(std::string_view bytes) {
  return Decode(bytes, false);
}

bool DecodesCp932(std::string_view bytes) {
  bool decodes = true;
  Walk(bytes, false, [&decodes](const Utf8Unit& unit) { decodes = decodes && &unit != &kBadUnit; });
  return decodes;
}

char* DecodeCp932To(std::string_view bytes, char* to) {
  Walk(bytes, false, [&to](const Utf8Unit& unit) {
    std::memcpy(to, &unit, sizeof unit);
    to += unit.length;
  });
  return to;
}

std::string DecodeField(std::string_view bytes) {
  return Decode(bytes, true);
}

void AppendDecodedCp932(std::string_view bytes, std::string_view bad, std::string& out) {
  // Room for the most a byte can become (three bytes of UTF-8, or `bad`), and for the
  // whole unit each write copies; one walk, cut to its length afterwards.
  const std::size_t start = out.size();
  const std::size_t most = std::max<std::size_t>(3, bad.size());
  out.resize(start + bytes.size() * most + sizeof(Utf8Unit));
  char* to = out.data() + start;
  Walk(bytes, false, [&](const Utf8Unit& unit) {
    if (std::memcmp(&unit, &kBadUnit, sizeof unit) == 0) {
      std::memcpy(to, bad.data(), bad.size());
      to += bad.size();
    } else {
      std::memcpy(to, &unit, sizeof unit);
      to += unit.length;
    }
  });
  out.resize(static_cast<std::size_t>(to - out.data()));
}

std::string EncodeCp932(std::string_view utf8, bool* lossless) {
  std::string out;
  const bool held = AppendEncodedCp932(utf8, out);
  if (lossless != nullptr) *lossless = held;
  return out;
}

// No character takes more bytes in code page 932 than in UTF-8, so the text's own size
// is room enough; ASCII and the three-byte characters (kana, kanji) are taken at once.
bool AppendEncodedCp932(std::string_view utf8, std::string& out) {
  const std::size_t start = out.size();
  out.resize(start + utf8.size());
  bool held = true;
  char* end = EncodeCp932To(utf8, out.data() + start, held);
  out.resize(static_cast<std::size_t>(end - out.data()));
  return held;
}

char* EncodeCp932To(std::string_view utf8, char* to, bool& held) {
  const std::vector<std::uint16_t>& table = Encoding().bytes;
  for (std::size_t pos = 0; pos < utf8.size();) {
    if (static_cast<unsigned char>(utf8[pos]) < 0x80) {
      *to++ = utf8[pos++];
      continue;
    }
    const std::uint16_t bytes = NextBytes(table, utf8, pos);
    if (bytes == kNoBytes) {
      held = false;
      *to++ = '?';
    } else if (bytes < 0x100) {
      *to++ = static_cast<char>(bytes);
    } else {
      *to++ = static_cast<char>(bytes >> 8);
      *to++ = static_cast<char>(bytes & 0xFF);
    }
  }
  return to;
}

std::optional<std::string> EncodeCp932Exact(std::string_view utf8) {
  bool lossless = true;
  std::string bytes = EncodeCp932(utf8, &lossless);
  if (!lossless) return std::nullopt;
  return bytes;
}

bool IsCp932Char(char32_t c) {
  return BytesOf(c) != kNoBytes;
}

bool CanEncodeCp932(std::string_view utf8) {
  return !FirstUnencodable(utf8).has_value();
}

std::optional<std::size_t> FirstUnencodable(std::string_view utf8) {
  std::size_t index = 0;
  for (std::size_t pos = 0; pos < utf8.size(); ++index) {
    if (!IsCp932Char(NextChar(utf8, pos))) return index;
  }
  return std::nullopt;
}

std::string ReplaceUnencodable(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::size_t start = pos;
    if (IsCp932Char(NextChar(utf8, pos))) {
      out.append(utf8.substr(start, pos - start));
    } else {
      out += '?';
    }
  }
  return out;
}

std::size_t Cp932Length(std::string_view utf8) {
  const std::vector<std::uint16_t>& table = Encoding().bytes;
  std::size_t length = 0;
  for (std::size_t pos = 0; pos < utf8.size();) {
    if (static_cast<unsigned char>(utf8[pos]) < 0x80) {
      ++length;
      ++pos;
    } else {
      length += LengthOf(NextBytes(table, utf8, pos));
    }
  }
  return length;
}

std::string EncodeField(std::string_view utf8, std::size_t width, bool* lossless) {
  std::string out;
  out.reserve(width);
  bool held = true;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::uint16_t bytes = BytesOf(NextChar(utf8, pos));
    if (out.size() + LengthOf(bytes) > width) break;
    held = held && bytes != kNoBytes;
    AppendBytes(out, bytes);
  }
  out.resize(width, ' ');
  if (lossless != nullptr) *lossless = held;
  return out;
}

}  // namespace tarvex::text
