#include <zip.h>

#include <algorithm>
#include <memory>

#include "platform/workbook/template_report.h"
#include "platform/workbook/xlsx_part.h"

namespace tarvex::workbook {

namespace {

struct ZipClose {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ZipClose>;

// Opens a package held in memory; the bytes must outlive the archive.
Archive OpenArchive(const std::string& bytes) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
  if (!archive && source) zip_source_free(source);
  zip_error_fini(&error);
  return Archive(archive);
}

std::optional<std::string> ReadEntry(zip_t* archive, const std::string& name) {
  const zip_int64_t index = zip_name_locate(archive, name.c_str(), ZIP_FL_ENC_RAW);
  if (index < 0) return std::nullopt;
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
    return std::nullopt;
  }
  zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
  if (!file) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(stat.size), '\0');
  const zip_int64_t got = zip_fread(file, bytes.data(), bytes.size());
  zip_fclose(file);
  if (got < 0 || static_cast<zip_uint64_t>(got) != stat.size) return std::nullopt;
  return bytes;
}

// Whether any entry is encrypted.
bool Encrypted(zip_t* archive) {
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0) return true;
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) return true;
  }
  return false;
}

std::string RelsOf(const std::string& part) {
  const std::size_t slash = part.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? part : part.substr(slash + 1);
  return folder + "_rels/" + name + ".rels";
}

// The package with one part replaced; every other entry keeps its compressed bytes,
// place and date.
std::optional<std::string> ReplacePart(const std::string& package, const std::string& part, const std::string& bytes) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(package.data(), package.size(), 0, &error);
  zip_error_fini(&error);
  if (!source) return std::nullopt;
  // The source outlives the archive: after the close it holds the new package.
  zip_source_keep(source);
  std::unique_ptr<zip_source_t, decltype(&zip_source_free)> keep(source, &zip_source_free);
  zip_error_init(&error);
  zip_t* archive = zip_open_from_source(source, 0, &error);
  zip_error_fini(&error);
  if (!archive) return std::nullopt;
  const zip_int64_t index = zip_name_locate(archive, part.c_str(), ZIP_FL_ENC_RAW);
  zip_source_t* replacement = index < 0 ? nullptr : zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
  if (!replacement || zip_file_replace(archive, static_cast<zip_uint64_t>(index), replacement, 0) != 0) {
    if (replacement) zip_source_free(replacement);
    zip_discard(archive);
    return std::nullopt;
  }
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    return std::nullopt;
  }
  if (zip_source_open(source) != 0) return std::nullopt;
  std::string out;
  char buffer[65536];
  for (;;) {
    const zip_int64_t got = zip_source_read(source, buffer, sizeof buffer);
    if (got < 0) {
      zip_source_close(source);
      return std::nullopt;
    }
    if (got == 0) break;
    out.append(buffer, static_cast<std::size_t>(got));
  }
  zip_source_close(source);
  return out;
}

// An Office Open XML workbook: only the page sheet's part is rewritten.
class XlsxReport final : public TemplateReport {
 protected:
  bool Load(std::string bytes) override {
    Archive archive = OpenArchive(bytes);
    if (!archive || Encrypted(archive.get())) return false;
    std::optional<std::string> rootRels = ReadEntry(archive.get(), "_rels/.rels");
    std::optional<std::string> bookPart = rootRels ? xlsx::WorkbookPartName(*rootRels) : std::nullopt;
    if (!bookPart) return false;
    std::optional<std::string> book = ReadEntry(archive.get(), *bookPart);
    std::optional<std::string> bookRels = ReadEntry(archive.get(), RelsOf(*bookPart));
    if (!book || !bookRels) return false;
    // The shared strings part is optional; when there is one it must be readable.
    std::vector<std::string> shared;
    const std::string sharedName = bookPart->substr(0, bookPart->rfind('/') + 1) + "sharedStrings.xml";
    if (zip_name_locate(archive.get(), sharedName.c_str(), ZIP_FL_ENC_RAW) >= 0) {
      std::optional<std::string> xml = ReadEntry(archive.get(), sharedName);
      std::optional<std::vector<std::string>> strings = xml ? xlsx::ReadSharedStrings(*xml) : std::nullopt;
      if (!strings) return false;
      shared = std::move(*strings);
    }
    archive.reset();
    package_ = std::move(bytes);
    bookPart_ = std::move(*bookPart);
    book_ = std::move(*book);
    bookRels_ = std::move(*bookRels);
    shared_ = std::move(shared);
    part_.clear();
    sheet_.clear();
    texts_.clear();
    return true;
  }

  bool SelectSheet(std::string_view name) override {
    part_.clear();
    texts_.clear();
    std::optional<std::string> part = xlsx::SheetPartName(book_, bookRels_, bookPart_, name);
    if (!part) return false;
    Archive archive = OpenArchive(package_);
    std::optional<std::string> sheet = archive ? ReadEntry(archive.get(), *part) : std::nullopt;
    std::optional<std::vector<std::string>> texts = sheet ? xlsx::CellTexts(*sheet, shared_) : std::nullopt;
    if (!texts) return false;
    part_ = std::move(*part);
    sheet_ = std::move(*sheet);
    texts_ = std::move(*texts);
    return true;
  }

  bool PageHasCell(std::string_view name) const override {
    return std::find(texts_.begin(), texts_.end(), name) != texts_.end();
  }

  std::optional<std::string> Fill(const CellValues& values) override {
    if (part_.empty()) return std::nullopt;
    std::optional<std::string> sheet = xlsx::FillSheet(sheet_, shared_, values);
    if (!sheet) return std::nullopt;
    return ReplacePart(package_, part_, *sheet);
  }

 private:
  std::string package_;
  std::string bookPart_;
  std::string book_;
  std::string bookRels_;
  std::vector<std::string> shared_;
  std::string part_;
  std::string sheet_;
  std::vector<std::string> texts_;
};

}  // namespace

std::unique_ptr<Report> MakeXlsxReport() {
  return std::make_unique<XlsxReport>();
}

}  // namespace tarvex::workbook
