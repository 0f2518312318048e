/*
 * Stores and recalls the seven designation defaults as decimal text in the Key of records 2 to 8.
 * It also finds a prefix for the defaults file in another program's index. Store and Recall both
 * walk Fields from kFirstRecord, so the k-th member always maps to record 2 + k; reordering Fields
 * would move every stored value to another record.
 */
#include "forms/designation/designation_defaults.h"

#include <array>
#include <cmath>
#include <limits>
#include <memory>

#include "platform/files/keyed_pair_record.h"
#include "platform/files/record_file.h"
#include "platform/text/text_value.h"

namespace tarvex::designation {

namespace {

constexpr std::uint64_t kFirstRecord = 2;
// The defaults take records 2 to 8.
constexpr std::uint64_t kLastRecord = kFirstRecord + 6;
// The index file is read up to this record.
constexpr std::uint64_t kLastIndexRecord = 30;

std::array<int DesignationDefaults::*, 7> Fields() {
  return {&DesignationDefaults::dateChecked,    &DesignationDefaults::timeSlotChecked,
          &DesignationDefaults::serviceChecked, &DesignationDefaults::handlingChecked,
          &DesignationDefaults::timeSlotRow,    &DesignationDefaults::serviceRow,
          &DesignationDefaults::handlingRow};
}

// Halves go to the even neighbour, as the original rounds.
int WholeNumber(double value) {
  // For example, 2.5 gives 2, 3.5 gives 4 and 2.6 gives 3.
  const double rounded = std::nearbyint(value);
  // The range test is negated so that NaN, which fails both comparisons, also gives -1.
  if (!(rounded >= std::numeric_limits<int>::min() && rounded <= std::numeric_limits<int>::max())) return -1;
  return static_cast<int>(rounded);
}

}  // namespace

bool StoreDesignationDefaults(const std::filesystem::path& path, const DesignationDefaults& defaults,
                              std::string* error) {
  std::unique_ptr<files::RecordFile> file =
      files::RecordFile::Open(path, files::KeyedPairRecord::kLength, kLastRecord, error);
  if (!file) return false;
  std::uint64_t n = kFirstRecord;
  for (int DesignationDefaults::*field : Fields()) {
    files::KeyedPairRecord record;
    record.key = std::to_string(defaults.*field);
    // The first failed write returns at once, without calling Save; Save is reached only after all
    // seven writes.
    if (!record.Write(*file, n++, error)) return false;
  }
  return file->Save(error);
}

std::optional<DesignationDefaults> RecallDesignationDefaults(const std::filesystem::path& path) {
  std::unique_ptr<files::RecordFile> file =
      files::RecordFile::Open(path, files::KeyedPairRecord::kLength, kLastRecord);
  // An empty file, such as one just created, gives nothing rather than a set of values.
  if (!file || file->Length() == 0) return std::nullopt;
  DesignationDefaults defaults;
  std::uint64_t n = kFirstRecord;
  for (int DesignationDefaults::*field : Fields()) {
    const files::KeyedPairRecord record = files::KeyedPairRecord::Read(*file, n++);
    // A missing Key is read as empty text and goes through the same conversion.
    defaults.*field = WholeNumber(text::TextValue(record.key.value_or("")));
  }
  return defaults;
}

std::string DefaultsPrefixFrom(const std::filesystem::path& index) {
  // Another program's file, of any length: only the records looked at are read.
  std::unique_ptr<files::RecordFile> file =
      files::RecordFile::OpenFirst(index, files::KeyedPairRecord::kLength, kLastIndexRecord);
  if (!file) return {};
  // Records are read in order and the first match wins, so later records with a matching Key are
  // never used.
  for (std::uint64_t n = 1; n <= kLastIndexRecord; ++n) {
    const files::KeyedPairRecord record = files::KeyedPairRecord::Read(*file, n);
    const std::string key = record.key.value_or("");
    if (key.starts_with("基本") || key.starts_with("仕入") || key.starts_with("見積"))
      return record.text1.value_or("");
  }
  return {};
}

}  // namespace tarvex::designation
