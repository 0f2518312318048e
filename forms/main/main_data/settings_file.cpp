/*
 * Maps MainSettings onto numbered Text20Record records of a RecordFile and back. ReadMainSettings
 * opens the file, puts it aside when Open fails with EFBIG, and otherwise reads each field through
 * Reader, which turns records past the file's end into empty text. The account and subscriber
 * texts are rebuilt by joining fixed-width pieces of several records. WriteMainSettings pads those
 * two texts, splits them over the same records through Writer, which keeps going after a failed
 * record, and then saves the file once. quilmar reads and writes only records 1 to 33 and 200.
 */
#include "forms/main/main_data/settings_file.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <memory>

#include "platform/files/paths.h"
#include "platform/files/record_file.h"
#include "platform/files/text_record.h"
#include "platform/text/text_value.h"
#include "platform/text/trim.h"
#include "platform/text/utf8.h"

namespace tarvex::main_data {

namespace {

using files::Text20Record;

// Records 1 to 26 hold offsets[0] to offsets[25], one value per record.
constexpr std::size_t kOffsetRecords = 26;
// Blanks the writer appends to kzText25 and kzText26 so that every record of them is full.
constexpr std::size_t kAccountPadding = 27;
constexpr std::size_t kSubscriberPadding = 38;

// Record numbers of the named settings; records 36 to 199 are neither read nor written here, and
// kLastRecord is the highest record passed to RecordFile::Open.
enum Record : std::uint64_t {
  kAccount1 = 27,     // characters 1 to 5 of kzText25
  kAccount2 = 28,     // characters 6 to 25
  kSubscriber1 = 29,  // characters 1 to 5 of kzText26
  kSubscriber2 = 30,  // characters 6 to 10
  kSubscriber3 = 31,  // characters 11 to 30
  kNiigataX = 32,
  kNiigataY = 33,
  kJpExpressY = 34,
  kJpExpressX = 35,
  kYamatoOrigin = 200,
  kFukuyamaOrigin = 201,
  kBillingPhone = 202,
  kCompanyName = 203,
  kYamatoCustomer = 204,
  kLastRecord = kYamatoCustomer,
};

// A record's text; a record beyond the end of the file is the empty text.
class Reader {
 public:
  // The record count is taken once, and Text compares every request against it.
  explicit Reader(const files::RecordFile& file) : file_(file), count_(file.RecordCount()) {}

  std::string Text(std::uint64_t n) const {
    // Records are numbered from 1, so n equal to count_ is still read from the file.
    return n <= count_ ? Text20Record::Read(file_, n) : std::string();
  }
  // The text as a box shows it: NULs of a record never written read as blanks.
  std::string BoxText(std::uint64_t n) const {
    std::string text = Text(n);
    for (char& c : text) {
      if (c == '\0') c = ' ';
    }
    return text;
  }
  double Number(std::uint64_t n) const { return text::TextValue(Text(n)); }
  std::string Trimmed(std::uint64_t n) const { return text::NullTrimmed(Text(n)); }

 private:
  const files::RecordFile& file_;
  std::uint64_t count_;
};

// A box value as decimal text: 12, -3, 2.5.
std::string DecimalText(double value) {
  // Infinite and NaN values, which to_chars would write as letters, are stored as 0.
  if (!std::isfinite(value)) return "0";
  if (value == 0) return "0";  // no "-0"
  char buffer[64];
  // Fixed format gives the shortest text that reads back to the same value, with no exponent: 2.5
  // gives "2.5". A value needing more than 64 characters, such as 1e100, fails here and is stored
  // as "0".
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (ec != std::errc()) return "0";
  return std::string(buffer, end);
}

class Writer {
 public:
  // Both references must outlive the Writer; every Put failure is recorded straight into the
  // caller's SaveResult.
  Writer(files::RecordFile& file, SaveResult& result) : file_(file), result_(result) {}

  // A failing record is skipped and the others are still written; the first error is kept.
  void Put(std::uint64_t n, std::string_view text) {
    std::string error;
    if (!Text20Record::Write(file_, n, text, &error) && result_.ok) {
      result_.ok = false;
      result_.error = error;
    }
  }
  // Numbers go through DecimalText, so a non-finite value is written as 0.
  void Put(std::uint64_t n, double value) { Put(n, DecimalText(value)); }

 private:
  files::RecordFile& file_;
  SaveResult& result_;
};

}  // namespace

std::filesystem::path MainSettingsPath() {
  // The file name starts with a backslash and is joined onto the program folder as text before
  // ResolvePath.
  return files::ResolvePath(files::ProgramFolder() + std::string(kMainSettingsFile));
}

std::optional<MainSettings> ReadMainSettings(const std::filesystem::path& path, Edition edition,
                                             LoadResult* load) {
  std::string error;
  std::unique_ptr<files::RecordFile> file =
      files::RecordFile::Open(path, Text20Record::kLength, kLastRecord, &error);
  // EFBIG from Open marks a file too large to be a settings file: it is moved aside and reported
  // through `load` instead of being read.
  if (!file && errno == EFBIG) {
    const LoadResult aside = PutAside(path, error);
    if (load != nullptr) *load = aside;
    return std::nullopt;
  }
  // Any other open failure, or a file shorter than one record, gives nullopt and leaves `load`
  // untouched.
  if (!file || file->Length() < Text20Record::kLength) return std::nullopt;
  Reader reader(*file);
  MainSettings settings;
  for (std::size_t i = 0; i < kOffsetRecords; ++i) settings.offsets[i] = reader.Number(i + 1);
  // Left keeps only the first five characters of record 27 before record 28 is joined, matching
  // how WriteMainSettings split the text; BoxText turns unwritten NULs into blanks, so the joined
  // text keeps its positions.
  settings.accountNumber = text::Left(reader.BoxText(kAccount1), 5) + reader.BoxText(kAccount2);
  // The subscriber name is rebuilt from three pieces of 5, 5 and the rest, in the order they were
  // written.
  settings.subscriberName = text::Left(reader.BoxText(kSubscriber1), 5) +
                            text::Left(reader.BoxText(kSubscriber2), 5) + reader.BoxText(kSubscriber3);
  settings.niigataX = reader.Number(kNiigataX);
  settings.niigataY = reader.Number(kNiigataY);
  settings.yamatoOriginCode = reader.Trimmed(kYamatoOrigin);
  // quilmar stops here: its remaining fields keep their MainSettings defaults of 0 and empty.
  if (edition == Edition::Quilmar) return settings;
  settings.jpExpressY = reader.Number(kJpExpressY);
  settings.jpExpressX = reader.Number(kJpExpressX);
  settings.fukuyamaOriginCode = reader.Trimmed(kFukuyamaOrigin);
  settings.billingPhone = reader.Trimmed(kBillingPhone);
  settings.companyName = reader.Trimmed(kCompanyName);
  settings.yamatoCustomerCode = reader.Trimmed(kYamatoCustomer);
  return settings;
}

// Example: the account "12345" becomes "12345" followed by 27 blanks, so the record after the
// first five characters is written as blanks only.
PaddedTexts PadSettingsTexts(std::string_view accountNumber, std::string_view subscriberName) {
  return {std::string(accountNumber) + std::string(kAccountPadding, ' '),
          std::string(subscriberName) + std::string(kSubscriberPadding, ' ')};
}

SaveResult WriteMainSettings(const std::filesystem::path& path, const MainSettings& settings,
                             PaddedTexts* padded, Edition edition) {
  // Padding happens before the file is opened, so `padded` is filled even when Open fails.
  PaddedTexts texts = PadSettingsTexts(settings.accountNumber, settings.subscriberName);
  if (padded != nullptr) *padded = texts;
  SaveResult result;
  std::unique_ptr<files::RecordFile> file =
      files::RecordFile::Open(path, Text20Record::kLength, kLastRecord, &result.error);
  // On an open failure, result.error already holds Open's message; ok and written are both cleared
  // and no record is touched.
  if (!file) {
    result.ok = false;
    result.written = false;
    return result;
  }
  Writer writer(*file, result);
  for (std::size_t i = 0; i < kOffsetRecords; ++i) writer.Put(i + 1, settings.offsets[i]);
  writer.Put(kAccount1, text::Left(texts.accountNumber, 5));
  writer.Put(kAccount2, text::Mid(texts.accountNumber, 5));
  writer.Put(kSubscriber1, text::Left(texts.subscriberName, 5));
  writer.Put(kSubscriber2, text::Mid(texts.subscriberName, 5, 5));
  writer.Put(kSubscriber3, text::Mid(texts.subscriberName, 10));
  writer.Put(kNiigataX, settings.niigataX);
  writer.Put(kNiigataY, settings.niigataY);
  if (edition != Edition::Quilmar) {
    writer.Put(kJpExpressY, settings.jpExpressY);
    writer.Put(kJpExpressX, settings.jpExpressX);
  }
  writer.Put(kYamatoOrigin, settings.yamatoOriginCode);
  if (edition != Edition::Quilmar) {
    writer.Put(kFukuyamaOrigin, settings.fukuyamaOriginCode);
    writer.Put(kBillingPhone, settings.billingPhone);
    writer.Put(kCompanyName, settings.companyName);
    writer.Put(kYamatoCustomer, settings.yamatoCustomerCode);
  }
  // The records written in one rewrite: a failure leaves the old settings whole.
  std::string error;
  // A save error is recorded only when no record failed before it, the same first-error rule Put
  // keeps.
  if (!file->Save(&error) && result.ok) {
    result.ok = false;
    result.error = error;
  }
  return result;
}

}  // namespace tarvex::main_data
