#include "forms/main/main_data/file_result.h"

#include <algorithm>
#include <system_error>

#include "platform/files/aside.h"
#include "platform/files/atomic_file.h"
#include "platform/files/line_file.h"
#include "platform/text/cp932.h"

namespace tarvex::main_data {

namespace fs = std::filesystem;

namespace {

// Whether a character is one of Japanese text: kana, kanji, the CJK marks and the
// full-width forms.
bool IsJapanese(char32_t c) {
  return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Well-formed UTF-8: shortest forms only, no surrogates, nothing past U+10FFFF. Sets
// `japanese` when a character of Japanese text is among them.
bool IsUtf8(std::string_view bytes, bool& japanese) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    std::size_t more;
    unsigned char low = 0x80, high = 0xBF;
    if (b < 0x80) {
      more = 0;
    } else if (b >= 0xC2 && b <= 0xDF) {
      more = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      more = 2;
      if (b == 0xE0) low = 0xA0;
      if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      more = 3;
      if (b == 0xF0) low = 0x90;
      if (b == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (bytes.size() - i - 1 < more) return false;
    char32_t code = more == 0 ? b : b & (0x3F >> more);
    for (std::size_t k = 1; k <= more; ++k) {
      const auto c = static_cast<unsigned char>(bytes[i + k]);
      if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) return false;
      code = (code << 6) | (c & 0x3F);
    }
    japanese = japanese || IsJapanese(code);
    i += more + 1;
  }
  return true;
}

// The part of a line a reader keeps: up to the TAB that ends its last field read, as
// the row readers fill at most `fields` columns and drop what follows the last TAB.
std::string_view KeptPart(std::string_view line, std::size_t fields) {
  std::size_t end = 0;
  for (std::size_t n = 0; n < fields; ++n) {
    const std::size_t tab = line.find('\t', end);
    if (tab == std::string_view::npos) break;
    end = tab + 1;
  }
  return line.substr(0, end);
}

// What a list or history file must be to be read: code page 932 text. Bytes that do
// not decode, NUL bytes, or UTF-8 holding Japanese text (a file an editor converted)
// would come back as other text and be written over by it at the next save. UTF-8 is
// judged on the text the rows keep, as a save writes it back: a file is not taken at
// one start and refused at the next because of bytes the first save dropped, or because
// the save wrote a character that code page 932 holds twice (an NEC and an IBM code) by
// its other code. Only Japanese text (kana, kanji, full-width forms) tells UTF-8: pairs
// of half-width katakana in code page 932 ("ﾅｶ", C5 B6) are also two-byte UTF-8, and a
// list of such names is this program's own file.
bool IsCp932Text(std::string_view bytes, std::size_t fields) {
  if (bytes.find('\0') != std::string_view::npos) return false;
  bool ascii = true;
  for (char c : bytes) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return true;
  const std::string decoded = text::DecodeCp932(bytes);
  if (decoded.find("\xEF\xBF\xBD") != std::string::npos) return false;
  const std::string written = text::EncodeCp932(decoded);
  bool utf8 = true;
  bool japanese = false;
  files::ForEachLine(written, [&](std::string_view line) { utf8 = utf8 && IsUtf8(KeptPart(line, fields), japanese); });
  return !(utf8 && japanese);
}

// A list or history may take this much, or this many times its file's size when that is more.
constexpr std::size_t kGridBudget = 200u << 20;
constexpr std::size_t kBudgetPerFileByte = 16;

std::size_t LineCount(std::string_view bytes) {
  std::size_t lines = 0;
  files::ForEachLine(bytes, [&lines](std::string_view) { ++lines; });
  return lines;
}

}  // namespace

std::size_t RowMemoryBudget(std::size_t fileBytes) {
  return std::max(kGridBudget, fileBytes * kBudgetPerFileByte);
}

LoadResult PutAside(const fs::path& path, std::string error) {
  LoadResult result;
  result.error = std::move(error);
  std::string asideError;
  if (std::optional<fs::path> aside = files::KeepAside(path, &asideError)) {
    result.status = LoadStatus::kKeptAsBackup;
    result.backup = *aside;
  } else {
    result.status = LoadStatus::kUnreadable;
    result.error += "; " + asideError;
  }
  return result;
}

LoadResult ReadForLoad(const fs::path& path, std::string& bytes, std::size_t fields, std::size_t maxRows) {
  std::error_code ec;
  if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) return {.status = LoadStatus::kMissing};
  std::string error;
  std::optional<std::string> read = files::ReadFile(path, &error);
  if (!read) return PutAside(path, error);
  if (!IsCp932Text(*read, fields)) return PutAside(path, path.string() + ": not code page 932 text");
  if (maxRows != SIZE_MAX && LineCount(*read) > maxRows)
    return PutAside(path, path.string() + ": more rows than a list holds");
  bytes = std::move(*read);
  return {.status = LoadStatus::kLoaded};
}

}  // namespace tarvex::main_data
