#include <zip.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/workbook/template_report.h"
#include "platform/workbook/xlsx_part.h"

namespace tarvex::workbook {

namespace {

// No part is inflated beyond this, whatever its entry says.
constexpr zip_uint64_t kMaxPartBytes = zip_uint64_t{64} << 20;

// The package as libzip sees it: it reads the template's bytes, which stay the report's
// own, and writes a changed package into bytes of the source's own. libzip never writes
// into, keeps or frees the template's bytes.
class PackageSource {
 public:
  explicit PackageSource(std::string_view bytes) : in_(bytes) { zip_error_init(&error_); }
  ~PackageSource() { zip_error_fini(&error_); }
  PackageSource(const PackageSource&) = delete;
  PackageSource& operator=(const PackageSource&) = delete;

  // The archive over the package; nothing when libzip cannot read it. The archive must
  // be closed or discarded before the source ends.
  zip_t* Open(int flags) {
    zip_source_t* source = zip_source_function_create(&PackageSource::Command, this, nullptr);
    zip_t* archive = source ? zip_open_from_source(source, flags, nullptr) : nullptr;
    if (!archive && source) zip_source_free(source);
    return archive;
  }

  // What a close of the archive wrote, once it has been written whole.
  std::optional<std::string> Written() {
    if (!committed_) return std::nullopt;
    return std::move(out_);
  }

 private:
  static zip_int64_t Command(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    return static_cast<PackageSource*>(state)->Do(data, length, command);
  }

  zip_int64_t Do(void* data, zip_uint64_t length, zip_source_cmd_t command) {
    switch (command) {
      case ZIP_SOURCE_OPEN:
        read_ = 0;
        return 0;
      case ZIP_SOURCE_READ: {
        const std::size_t count = static_cast<std::size_t>(std::min<zip_uint64_t>(length, in_.size() - read_));
        std::memcpy(data, in_.data() + read_, count);
        read_ += count;
        return static_cast<zip_int64_t>(count);
      }
      case ZIP_SOURCE_SEEK:
        return Seek(read_, in_.size(), data, length);
      case ZIP_SOURCE_TELL:
        return static_cast<zip_int64_t>(read_);
      case ZIP_SOURCE_STAT: {
        zip_stat_t* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &error_);
        if (!stat) return -1;
        zip_stat_init(stat);
        stat->size = in_.size();
        stat->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_BEGIN_WRITE:
        out_.clear();
        written_ = 0;
        committed_ = false;
        return 0;
      case ZIP_SOURCE_WRITE: {
        const std::size_t count = static_cast<std::size_t>(length);
        if (out_.size() < written_ + count) out_.resize(written_ + count);
        std::memcpy(out_.data() + written_, data, count);
        written_ += count;
        return static_cast<zip_int64_t>(count);
      }
      case ZIP_SOURCE_SEEK_WRITE:
        return Seek(written_, out_.size(), data, length);
      case ZIP_SOURCE_TELL_WRITE:
        return static_cast<zip_int64_t>(written_);
      case ZIP_SOURCE_COMMIT_WRITE:
        committed_ = true;
        return 0;
      case ZIP_SOURCE_ROLLBACK_WRITE:
      case ZIP_SOURCE_REMOVE:
        out_.clear();
        return 0;
      case ZIP_SOURCE_CLOSE:
      case ZIP_SOURCE_FREE:
        return 0;
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&error_, data, length);
      case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_WRITABLE;
      default:
        zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
  }

  zip_int64_t Seek(std::size_t& position, std::size_t size, void* data, zip_uint64_t length) {
    const zip_int64_t to = zip_source_seek_compute_offset(position, size, data, length, &error_);
    if (to < 0) return -1;
    position = static_cast<std::size_t>(to);
    return 0;
  }

  std::string_view in_;
  std::size_t read_ = 0;
  std::string out_;
  std::size_t written_ = 0;
  bool committed_ = false;
  zip_error_t error_;
};

struct ZipClose {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ZipClose>;

// The inflated bytes of a part; nothing when the package lacks it, when its entry states
// more than kMaxPartBytes, or when what inflates is not what the entry states. The bytes
// grow with what really inflates, never ahead of it by more than a step.
std::optional<std::string> ReadEntry(zip_t* archive, const std::string& name) {
  const zip_int64_t index = zip_name_locate(archive, name.c_str(), ZIP_FL_ENC_RAW);
  if (index < 0) return std::nullopt;
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
      stat.size > kMaxPartBytes) {
    return std::nullopt;
  }
  std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0),
                                                          &zip_fclose);
  if (!file) return std::nullopt;
  constexpr std::size_t kStep = std::size_t{1} << 20;
  const std::size_t stated = static_cast<std::size_t>(stat.size);
  std::string bytes;
  for (;;) {
    // One byte more than the entry states is asked for, to find an entry that inflates
    // to more.
    const std::size_t have = bytes.size();
    bytes.resize(have + std::min(kStep, stated + 1 - have));
    const zip_int64_t got = zip_fread(file.get(), bytes.data() + have, bytes.size() - have);
    if (got < 0) return std::nullopt;
    bytes.resize(have + static_cast<std::size_t>(got));
    if (got == 0 || bytes.size() > stated) break;
  }
  if (bytes.size() != stated) return std::nullopt;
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
std::optional<std::string> ReplacePart(std::string_view package, const std::string& part, const std::string& bytes) {
  PackageSource source(package);
  zip_t* archive = source.Open(0);
  if (!archive) return std::nullopt;
  const zip_int64_t index = zip_name_locate(archive, part.c_str(), ZIP_FL_ENC_RAW);
  zip_source_t* replacement = index < 0 ? nullptr : zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
  if (replacement && zip_file_replace(archive, static_cast<zip_uint64_t>(index), replacement, 0) != 0) {
    zip_source_free(replacement);
    replacement = nullptr;
  }
  // A close that fails leaves the archive open.
  if (!replacement || zip_close(archive) != 0) {
    zip_discard(archive);
    return std::nullopt;
  }
  return source.Written();
}

// An Office Open XML workbook: only the page sheet's part is rewritten.
class XlsxReport final : public TemplateReport {
 protected:
  bool Load(std::string bytes) override {
    PackageSource source(bytes);
    Archive archive(source.Open(ZIP_RDONLY));
    if (!archive || Encrypted(archive.get())) return false;
    std::optional<std::string> rootRels = ReadEntry(archive.get(), "_rels/.rels");
    std::optional<std::string> bookPart = rootRels ? xlsx::WorkbookPartName(*rootRels) : std::nullopt;
    if (!bookPart) return false;
    std::optional<std::string> book = ReadEntry(archive.get(), *bookPart);
    std::optional<std::string> bookRels = ReadEntry(archive.get(), RelsOf(*bookPart));
    if (!book || !bookRels) return false;
    // The shared strings part is optional; when there is one it must be readable.
    xlsx::SharedStrings shared;
    const std::string sharedName = bookPart->substr(0, bookPart->rfind('/') + 1) + "sharedStrings.xml";
    if (zip_name_locate(archive.get(), sharedName.c_str(), ZIP_FL_ENC_RAW) >= 0) {
      std::optional<std::string> xml = ReadEntry(archive.get(), sharedName);
      std::optional<xlsx::SharedStrings> strings = xml ? xlsx::SharedStrings::Read(std::move(*xml)) : std::nullopt;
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

  Result SelectSheet(std::string_view name) override {
    part_.clear();
    sheet_.clear();
    texts_.clear();
    std::optional<std::string> part = xlsx::SheetPartName(book_, bookRels_, bookPart_, name);
    if (!part) return Result::kNoPageSheet;
    PackageSource source(package_);
    Archive archive(source.Open(ZIP_RDONLY));
    std::optional<std::string> sheet = archive ? ReadEntry(archive.get(), *part) : std::nullopt;
    std::optional<xlsx::CellTextSet> texts = sheet ? xlsx::CellTexts(*sheet, shared_) : std::nullopt;
    if (!texts) return Result::kUnreadable;
    part_ = std::move(*part);
    sheet_ = std::move(*sheet);
    texts_ = std::move(*texts);
    return Result::kOk;
  }

  bool PageHasCell(std::string_view name) const override {
    return texts_.find(name) != texts_.end();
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
  xlsx::SharedStrings shared_;
  std::string part_;
  std::string sheet_;
  xlsx::CellTextSet texts_;
};

}  // namespace

std::unique_ptr<Report> MakeXlsxReport() {
  return std::make_unique<XlsxReport>();
}

}  // namespace tarvex::workbook
