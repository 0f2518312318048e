/*
 * Converts Japanese text between half-width and full-width forms. Narrow decodes each character
 * and tries NarrowSingle first (full-width ASCII, yen and curly quotes to one ASCII byte). It then
 * tries a NarrowTable built once for U+3000 to U+30FF, which may split a voiced kana into base
 * plus mark, and otherwise copies the bytes. Widen maps printable ASCII through WidenAscii and
 * half-width katakana through kFullOfHalf, looking one character ahead to join a voicing mark.
 * Both directions derive voiced forms from kFullOfHalf, VoicedOf and SemiVoicedOf, so "ガ" narrows
 * to "ｶﾞ" and widens back to "ガ".
 */
#include "platform/text/width.h"

#include <algorithm>
#include <array>

#include "platform/text/utf8.h"

namespace tarvex::text {

namespace {

constexpr char32_t kHalfFirst = 0xFF61;  // "｡", the first half-width katakana form
constexpr char32_t kHalfLast = 0xFF9F;   // "ﾟ"
// The two marks are also the last two half-width forms, so a mark that follows nothing it can join
// widens on its own through kFullOfHalf, to "゛" or "゜".
constexpr char32_t kHalfVoiced = 0xFF9E;
constexpr char32_t kHalfSemiVoiced = 0xFF9F;
constexpr char32_t kFullFirst = 0xFF01;  // "！"
constexpr char32_t kFullLast = 0xFF5E;   // "～"
// 0xFF01 - 0x21 = 0xFEE0: subtracting it turns "！" into "!", and adding it turns "~" into "～".
constexpr char32_t kFullOffset = kFullFirst - U'!';
constexpr char32_t kIdeographicSpace = 0x3000;
constexpr char32_t kFullYen = 0xFFE5;
constexpr char32_t kLeftSingleQuote = 0x2018;
constexpr char32_t kRightSingleQuote = 0x2019;
constexpr char32_t kLeftDoubleQuote = 0x201C;
constexpr char32_t kRightDoubleQuote = 0x201D;

// The full-width form of every half-width katakana form, U+FF61 to U+FF9F.
constexpr std::array<char32_t, kHalfLast - kHalfFirst + 1> kFullOfHalf = {
    U'。', U'「', U'」', U'、', U'・', U'ヲ', U'ァ', U'ィ', U'ゥ', U'ェ', U'ォ', U'ャ', U'ュ',
    U'ョ', U'ッ', U'ー', U'ア', U'イ', U'ウ', U'エ', U'オ', U'カ', U'キ', U'ク', U'ケ', U'コ',
    U'サ', U'シ', U'ス', U'セ', U'ソ', U'タ', U'チ', U'ツ', U'テ', U'ト', U'ナ', U'ニ', U'ヌ',
    U'ネ', U'ノ', U'ハ', U'ヒ', U'フ', U'ヘ', U'ホ', U'マ', U'ミ', U'ム', U'メ', U'モ', U'ヤ',
    U'ユ', U'ヨ', U'ラ', U'リ', U'ル', U'レ', U'ロ', U'ワ', U'ン', U'゛', U'゜'};

bool IsHaRow(char32_t kana) {
  return kana == U'ハ' || kana == U'ヒ' || kana == U'フ' || kana == U'ヘ' || kana == U'ホ';
}

// The voiced form of a full-width katakana, or 0. Only forms code page 932 holds
// ("ヷ" and "ヺ" it does not).
char32_t VoicedOf(char32_t kana) {
  if (kana == U'ウ') return U'ヴ';
  // In this block a voiced kana directly follows its plain one (カ U+30AB, ガ U+30AC), and "ッ" sits
  // inside the range with none. Callers pass only kFullOfHalf entries, so kana is never already
  // voiced.
  if ((kana >= U'カ' && kana <= U'ト' && kana != U'ッ') || IsHaRow(kana)) return kana + 1;
  return 0;
}

char32_t SemiVoicedOf(char32_t kana) {
  return IsHaRow(kana) ? kana + 2 : 0;
}

// Half-width forms of the characters U+3000 to U+30FF: one or two characters, or none.
struct NarrowTable {
  static constexpr char32_t kFirst = 0x3000;
  // Indexed by character minus kFirst; a zero first element means no half-width form, and the
  // second element is the appended mark or zero.
  std::array<std::array<char32_t, 2>, 0x100> forms{};

  NarrowTable() {
    for (char32_t half = kHalfFirst; half <= kHalfLast; ++half) {
      const char32_t full = kFullOfHalf[half - kHalfFirst];
      forms[full - kFirst] = {half, 0};
      if (const char32_t voiced = VoicedOf(full)) forms[voiced - kFirst] = {half, kHalfVoiced};
      if (const char32_t semi = SemiVoicedOf(full)) forms[semi - kFirst] = {half, kHalfSemiVoiced};
    }
    // The combining marks of decomposed text.
    forms[0x3099 - kFirst] = {kHalfVoiced, 0};
    forms[0x309A - kFirst] = {kHalfSemiVoiced, 0};
    forms[kIdeographicSpace - kFirst] = {U' ', 0};
  }
};

char32_t NarrowSingle(char32_t c) {
  if (c >= kFullFirst && c <= kFullLast) return c - kFullOffset;
  switch (c) {
    case kFullYen:
      return U'\\';
    case kLeftSingleQuote:
      return U'`';
    case kRightSingleQuote:
      return U'\'';
    case kLeftDoubleQuote:
    case kRightDoubleQuote:
      return U'"';
    default:
      return 0;
  }
}

char32_t WidenAscii(char32_t c) {
  switch (c) {
    case U' ':
      return kIdeographicSpace;
    case U'\\':
      return kFullYen;
    case U'"':
      return kRightDoubleQuote;
    case U'\'':
      return kRightSingleQuote;
    case U'`':
      return kLeftSingleQuote;
    default:
      // '!' to '~', other than the cases above, move into U+FF01 to U+FF5E; a narrowed "＂" or "＼"
      // therefore widens back as "”" and "￥".
      return c + kFullOffset;
  }
}

}  // namespace

std::string Narrow(std::string_view utf8) {
  // ASCII has no wider form to narrow.
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return std::string(utf8);
  static const NarrowTable table;
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::size_t start = pos;
    const char32_t c = NextChar(utf8, pos);
    // NarrowSingle never yields 0 for a mapped character, so 0 means it has no mapping.
    if (const char32_t ascii = NarrowSingle(c)) {
      out += static_cast<char>(ascii);
    } else if (c >= NarrowTable::kFirst && c < NarrowTable::kFirst + table.forms.size() &&
               table.forms[c - NarrowTable::kFirst][0] != 0) {
      for (char32_t half : table.forms[c - NarrowTable::kFirst]) {
        if (half != 0) AppendUtf8(out, half);
      }
    } else {
      // Copies the source bytes instead of re-encoding c, so a malformed byte, which NextChar
      // reads as U+FFFD, stays as it was.
      out.append(utf8.substr(start, pos - start));
    }
  }
  return out;
}

std::string Widen(std::string_view utf8) {
  std::string out;
  // Each ASCII byte becomes a three-byte UTF-8 character, the largest growth here.
  out.reserve(utf8.size() * 3);
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::size_t start = pos;
    const char32_t c = NextChar(utf8, pos);
    if (c >= U' ' && c <= U'~') {
      AppendUtf8(out, WidenAscii(c));
    } else if (c >= kHalfFirst && c <= kHalfLast) {
      char32_t full = kFullOfHalf[c - kHalfFirst];
      if (pos < utf8.size()) {
        // Looks ahead on a copy of pos, so the mark is consumed only when it joins: "ｶﾞ" gives
        // "ガ", but "ｱﾞ" gives "ア" and then "゛".
        std::size_t next = pos;
        const char32_t mark = NextChar(utf8, next);
        const char32_t joined = mark == kHalfVoiced       ? VoicedOf(full)
                                : mark == kHalfSemiVoiced ? SemiVoicedOf(full)
                                                          : 0;
        if (joined != 0) {
          full = joined;
          pos = next;
        }
      }
      AppendUtf8(out, full);
    } else {
      out.append(utf8.substr(start, pos - start));
    }
  }
  return out;
}

std::string LowerAscii(std::string_view utf8) {
  std::string out(utf8);
  for (char& c : out) {
    // Works byte by byte; every byte of a multi-byte UTF-8 character is 0x80 or above, so only
    // ASCII letters change.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace tarvex::text
