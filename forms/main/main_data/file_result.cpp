#include "forms/main/main_data/file_result.h"

#include <cerrno>
#include <system_error>

#include "platform/files/aside.h"
#include "platform/files/line_file.h"
#include "platform/files/regular_file.h"
#include "platform/program/within_memory.h"
#include "platform/text/cp932.h"
#include "platform/text/foreign_text.h"
#include "platform/text/utf8.h"

namespace tarvex::main_data {

namespace fs = std::filesystem;

namespace {

// Whether a character is one of Japanese text: kana, kanji, the CJK marks and the
// full-width forms.
bool IsJapanese(char32_t c) {
  return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Whether well-formed UTF-8 holds a character of Japanese text.
bool HoldsJapanese(std::string_view utf8) {
  for (std::size_t pos = 0; pos < utf8.size();) {
    if (IsJapanese(text::NextChar(utf8, pos))) return true;
  }
  return false;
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
// list of such names is this program's own file. Judged a line at a time (no character
// holds CR or LF), so that the check holds one line's text beside the file. Once a line
// is not UTF-8 the file is not either, and the lines after it need only decode, which is
// judged without their text being made.
bool IsCp932Text(std::string_view bytes, std::size_t fields) {
  if (bytes.find('\0') != std::string_view::npos) return false;
  bool ascii = true;
  for (char c : bytes) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return true;
  bool decodes = true;
  bool utf8 = true;
  bool japanese = false;
  std::size_t judged = 0;  // where the lines judged as UTF-8 end
  std::string decoded;
  std::string written;
  files::ForEachLine(bytes, [&](std::string_view line) {
    decoded = text::DecodeCp932(line);
    decodes = decoded.find("\xEF\xBF\xBD") == std::string::npos;
    written = text::EncodeCp932(decoded);
    const std::string_view kept = KeptPart(written, fields);
    utf8 = text::IsValidUtf8(kept);
    japanese = japanese || (utf8 && HoldsJapanese(kept));
    judged = static_cast<std::size_t>(line.data() + line.size() - bytes.data());
    return decodes && utf8;
  });
  if (!decodes) return false;
  return utf8 ? !japanese : text::DecodesCp932(bytes.substr(judged));
}

}  // namespace

LoadResult PutAside(const fs::path& path, std::string error, AsideCause cause) {
  LoadResult result;
  result.error = std::move(error);
  result.cause = cause;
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

LoadResult ReadForLoad(const fs::path& path, std::string& bytes, std::size_t fields, std::size_t maxRows,
                       std::size_t mostBytes, AsideCause beyondMost) {
  std::error_code ec;
  if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) return {.status = LoadStatus::kMissing};
  std::string error;
  std::optional<std::string> read = files::ReadFileWithin(path, mostBytes, &error);
  if (!read) {
    const AsideCause cause = errno == EFBIG ? beyondMost : AsideCause::kDamaged;
    return PutAside(path, error, cause);
  }
  if (maxRows != SIZE_MAX && files::LineCount(*read) > maxRows)
    return PutAside(path, path.string() + ": more rows than a list holds");
  if (!IsCp932Text(*read, fields)) return PutAside(path, path.string() + ": not code page 932 text");
  bytes = std::move(*read);
  return {.status = LoadStatus::kLoaded};
}

LoadResult LoadOrPutAside(const fs::path& path, grid::Grid& grid, int firstRow,
                          const std::function<LoadResult()>& load) {
  if (std::optional<LoadResult> loaded = Program::WithinMemory(load)) return *loaded;
  grid.SetRows(firstRow);
  return PutAside(path, path.string() + ": more than the memory holds", AsideCause::kShortOfMemory);
}

}  // namespace tarvex::main_data
