#include "forms/postcode/vkru.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "forms/postcode/national_file.h"
#include "forms/postcode/postcode_record.h"
#include "platform/desktop/desktop.h"
#include "platform/files/file_identity.h"
#include "platform/files/lookup_memory.h"
#include "platform/files/paths.h"
#include "platform/files/regular_file.h"
#include "platform/text/trim.h"
#include "platform/text/utf8.h"

namespace tarvex::postcode {

namespace {

constexpr std::size_t kMostCandidates = 100;
constexpr char kLineBreak = '\r';

// Plain integer text of a whole value.
std::string Integer(double value) {
  return std::to_string(static_cast<long long>(value));
}

// A dictionary file, open.
class DictionaryFile {
 public:
  DictionaryFile() = default;
  DictionaryFile(const DictionaryFile&) = delete;
  DictionaryFile& operator=(const DictionaryFile&) = delete;

  // Opens the file as it is, when it is a regular file; with `create`, a missing file is
  // created empty.
  bool Open(const std::filesystem::path& path, bool create) {
    struct stat info {};
    file_ = files::OpenRegularFile(path, O_RDONLY | (create ? O_CREAT : 0), nullptr, &info);
    identity_ = files::FileIdentity::Of(info);
    return static_cast<bool>(file_);
  }

  void Close() { file_ = files::Fd(); }

  bool IsOpen() const { return static_cast<bool>(file_); }
  // The file as it was when opened.
  const files::FileIdentity& Identity() const { return identity_; }

  // `count` bytes from `offset`; what lies beyond the end reads as NULs.
  std::string Read(std::uint64_t offset, std::size_t count) const {
    std::string bytes(count, '\0');
    std::size_t got = 0;
    while (got < count) {
      const ssize_t n = pread(file_.get(), bytes.data() + got, count - got, static_cast<off_t>(offset + got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    return bytes;
  }

 private:
  files::Fd file_;
  files::FileIdentity identity_;
};

// The dictionary of the program's lookups, kept open from one lookup to the next. Each
// lookup looks once at the file where the open one was found: another file there (the
// rebuild writes a new one), or the same of another size or time, is opened anew.
// Within a run of work the file found, or found missing, is taken without looking.
class KeptDictionary {
 public:
  // The dictionary to read now; nullptr when none can be opened.
  const DictionaryFile* Current() {
    if (checked_.Fresh()) return file_.IsOpen() ? &file_ : nullptr;
    checked_.Stamp();
    const std::uint64_t dataFolder = files::DataFolderChanges();
    if (file_.IsOpen() && dataFolder == dataFolder_) {
      if (files::FileIdentity::At(found_) == file_.Identity()) return &file_;
    }
    // Where it normally stands, else wherever the name resolves to (created empty there
    // when it is missing).
    dataFolder_ = dataFolder;
    found_ = files::DataFolder() / "ubin" / "vkrubin.dic";
    if (!file_.Open(found_, false)) {
      found_ = DictionaryPath();
      if (!file_.Open(found_, true)) return nullptr;
    }
    return &file_;
  }

  void Close() {
    file_.Close();
    checked_.Clear();
  }

 private:
  DictionaryFile file_;
  std::uint64_t dataFolder_ = 0;  // the data folder file_ was found in (files::DataFolderChanges)
  std::filesystem::path found_;   // where file_ was found
  files::LookupStamp checked_;
};

KeptDictionary& Kept() {
  static KeptDictionary dictionary;
  return dictionary;
}

// The codes of every record of a dictionary file, by record number - 1, so that a lookup
// reads only the records around its own code. Kept from one lookup to the next while the
// file stays the same one (device, inode, size, modification time: the rebuild replaces the
// file by a new one) and its records ascend by code; and even then a lookup takes the index
// only when the records it reads hold the codes the index says, else it reads the file
// anew. The program looks up on its one user-interface thread.
struct CodeIndex {
  // Every so many codes are kept apart too, a table small enough to stay in the cache,
  // so that a search touches few places of the whole index.
  static constexpr std::size_t kStride = 64;

  files::FileIdentity indexed;  // the file the codes were read from
  std::size_t recordLength = 0;
  std::vector<double> codes;
  std::vector<double> sampled;  // codes[0], codes[kStride], ...
  bool ascending = false;

  bool Matches(const files::FileIdentity& identity, std::size_t length) const {
    return ascending && identity == indexed && length == recordLength;
  }

  // The first code of `wanted` or above, in ascending codes.
  std::vector<double>::const_iterator LowerBound(double wanted) const {
    const auto sample =
        static_cast<std::size_t>(std::lower_bound(sampled.begin(), sampled.end(), wanted) - sampled.begin());
    if (sample == 0) return codes.begin();
    // Above the sample before, at most the sample found.
    return std::lower_bound(
        codes.begin() + static_cast<std::ptrdiff_t>((sample - 1) * kStride),
        codes.begin() + static_cast<std::ptrdiff_t>(std::min(codes.size(), sample * kStride)), wanted);
  }

  void Build(const DictionaryFile& file, std::size_t length) {
    const files::FileIdentity& identity = file.Identity();
    const auto count = static_cast<std::size_t>(identity.size) / length;
    const std::string bytes = file.Read(0, count * length);
    codes.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      codes[i] = CodeValue(std::string_view(bytes).substr(i * length, PostcodeRecord::kCodeLength));
    }
    ascending = std::is_sorted(codes.begin(), codes.end());
    sampled.clear();
    for (std::size_t i = 0; i < count; i += kStride) sampled.push_back(codes[i]);
    indexed = identity;
    recordLength = length;
  }
};

// The places of the wanted code, in file order, at most the first 100: the run of records
// of that code (in a file whose records do not ascend, its first run). Nothing when the
// records read do not hold the codes the index says.
std::optional<std::vector<std::string>> PlacesBy(const CodeIndex& index, const DictionaryFile& file,
                                                 std::size_t length, double wanted) {
  const std::vector<double>& codes = index.codes;
  const auto begin =
      index.ascending ? index.LowerBound(wanted) : std::find(codes.begin(), codes.end(), wanted);
  auto end = begin;
  while (end != codes.end() && *end == wanted && end - begin < static_cast<std::ptrdiff_t>(kMostCandidates))
    ++end;
  if (codes.empty()) return std::vector<std::string>{};
  // The run with the record on each side of it.
  const auto first = static_cast<std::size_t>(std::max(begin - codes.begin() - 1, std::ptrdiff_t{0}));
  const auto last = std::min(static_cast<std::size_t>(end - codes.begin()), codes.size() - 1);
  const std::string bytes = file.Read(first * length, (last - first + 1) * length);
  std::vector<std::string> places;
  for (std::size_t i = first; i <= last; ++i) {
    const std::string_view record = std::string_view(bytes).substr((i - first) * length, length);
    if (CodeValue(record.substr(0, PostcodeRecord::kCodeLength)) != codes[i]) return std::nullopt;
    if (i >= static_cast<std::size_t>(begin - codes.begin()) &&
        i < static_cast<std::size_t>(end - codes.begin())) {
      places.push_back(PostcodeRecord::DecodeAddress(record));
    }
  }
  return places;
}

std::vector<std::string> Places(const DictionaryFile& file, std::size_t length, double wanted) {
  // A file larger than any dictionary is not indexed: no code is found in it.
  if (static_cast<std::uintmax_t>(file.Identity().size) > kMostPostcodeFileBytes) return {};
  static CodeIndex kept;
  if (kept.Matches(file.Identity(), length)) {
    if (auto places = PlacesBy(kept, file, length, wanted)) return std::move(*places);
  }
  kept.Build(file, length);
  return PlacesBy(kept, file, length, wanted).value_or(std::vector<std::string>{});
}

// The candidate dialog: one box per place until the operator takes one or cancels.
std::string Choose(const std::vector<std::string>& places, double wanted, Edition edition) {
  const bool earlier = edition == Edition::Quilmar;
  std::string list;
  for (std::size_t i = 0; i < places.size(); ++i) {
    list += kLineBreak;
    list += earlier ? "★" + places[i] : std::to_string(i + 1) + " = " + places[i];
  }
  for (std::size_t i = 0; i < places.size(); ++i) {
    const std::string place = text::NullTrimmed(places[i]);
    std::string message;
    if (earlier) {
      message = "「" + place + "」を採用しますか(またはご案内)\r\r〒" + Integer(wanted) +
                "は下記の地名が有りました\r" + list;
    } else {
      message = std::to_string(i + 1) + " = 「" + place +
                "」を採用しますか\r\r(「いいえ」は次をご案内)\r\r〒" + Integer(wanted) + " は下記の " +
                std::to_string(places.size()) + " 件、地名が有りました\r" + list;
    }
    switch (desktop::MsgBox(message, desktop::Buttons::YesNoCancel, "重要な警告", 3)) {
      case desktop::Answer::Yes:
        return place;
      case desktop::Answer::No:
        break;
      default:
        return earlier ? std::string() : std::string(kCancelled);
    }
  }
  return {};
}

std::string Search(const DictionaryFile& file, std::size_t length, double wanted, Edition edition) {
  const std::vector<std::string> places = Places(file, length, wanted);
  if (places.empty()) return {};
  if (places.size() == 1) return text::NullTrimmed(places.front());
  return Choose(places, wanted, edition);
}

}  // namespace

std::optional<double> WantedPostcode(std::string_view code) {
  const std::size_t length = text::CharCount(code);
  std::string seven;
  if (length == 7) {
    seven = std::string(code);
  } else if (length == 8 && text::Mid(code, 3, 1) == "-") {
    seven = text::Left(code, 3) + text::Right(code, 4);
  } else {
    return std::nullopt;
  }
  if (CodeValue(code) < 1) return std::nullopt;
  return std::nearbyint(CodeValue(seven));
}

std::string LookupPostcodeIn(const std::filesystem::path& dictionary, std::string& code, Edition edition) {
  const std::optional<double> wanted = WantedPostcode(code);
  code.clear();
  if (!wanted) return {};
  DictionaryFile file;
  if (!file.Open(dictionary, true)) return {};
  code = Search(file, PostcodeRecord::Length(edition), *wanted, edition);
  return code;
}

std::string LookupPostcode(std::string& code) {
  const std::optional<double> wanted = WantedPostcode(code);
  code.clear();
  if (!wanted) return {};
  const DictionaryFile* file = Kept().Current();
  if (file == nullptr) return {};
  const Edition edition = Program::Edition();
  code = Search(*file, PostcodeRecord::Length(edition), *wanted, edition);
  return code;
}

void CloseDictionary() {
  Kept().Close();
}

}  // namespace tarvex::postcode
