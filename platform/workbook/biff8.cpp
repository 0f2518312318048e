#include "platform/workbook/biff8.h"

#include <algorithm>
#include <map>

#include "platform/text/utf8.h"
#include "platform/workbook/little_endian.h"

namespace tarvex::workbook::biff8 {

namespace {

constexpr std::uint16_t kBof = 0x0809;
constexpr std::uint16_t kEof = 0x000A;
constexpr std::uint16_t kFilePass = 0x002F;
constexpr std::uint16_t kBoundSheet = 0x0085;
constexpr std::uint16_t kSst = 0x00FC;
constexpr std::uint16_t kContinue = 0x003C;
constexpr std::uint16_t kExtSst = 0x00FF;
constexpr std::uint16_t kLabelSst = 0x00FD;
constexpr std::uint16_t kIndex = 0x020B;

constexpr std::uint16_t kBiff8 = 0x0600;
constexpr std::uint16_t kGlobalsType = 0x0005;
constexpr std::size_t kMaxRecordData = 8224;
constexpr std::size_t kHeaderSize = 4;

void PutU16(std::string& s, std::size_t at, std::uint16_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>(v >> 8);
}

void PutU32(std::string& s, std::size_t at, std::uint32_t v) {
  PutU16(s, at, static_cast<std::uint16_t>(v & 0xFFFF));
  PutU16(s, at + 2, static_cast<std::uint16_t>(v >> 16));
}

void AppendU16(std::string& s, std::uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}

struct Record {
  std::size_t position = 0;
  std::uint16_t type = 0;
  std::string_view data;
};

// The record at `position`, when it lies whole inside the stream.
std::optional<Record> RecordAt(std::string_view stream, std::size_t position) {
  if (position > stream.size() || stream.size() - position < kHeaderSize) return std::nullopt;
  const std::size_t size = U16(stream, position + 2);
  if (stream.size() - position - kHeaderSize < size) return std::nullopt;
  return Record{position, U16(stream, position), stream.substr(position + kHeaderSize, size)};
}

// Walks one substream from its beginning-of-file record to the end-of-file record that
// closes it (substreams embedded in it included); the visitor sees every record and the
// nesting depth (1 for the substream's own records). False when the walk runs off the
// stream or the substream does not begin with a beginning-of-file record.
template <typename Visit>
bool WalkSubstream(std::string_view stream, std::size_t start, Visit visit) {
  std::optional<Record> first = RecordAt(stream, start);
  if (!first || first->type != kBof) return false;
  int depth = 0;
  std::size_t position = start;
  for (;;) {
    std::optional<Record> record = RecordAt(stream, position);
    if (!record) return false;
    if (record->type == kBof) ++depth;
    visit(*record, depth);
    if (record->type == kEof && --depth == 0) return true;
    position += kHeaderSize + record->data.size();
  }
}

// Reads the strings of the table across its continuation records. A string's characters
// that run on into a continuation record start there after a fresh flags byte; anything
// else (the string's header, its formatting runs, its phonetic guide) just runs on.
class SstReader {
 public:
  SstReader(std::string_view stream, const std::vector<SstRecord>& records) : stream_(stream), records_(records) {}

  bool ReadAll(std::size_t count, Book& book) {
    // The string count after the two counts at the start of the table.
    offset_ = 8;
    if (records_.empty() || records_[0].size < 8) return false;
    for (std::size_t i = 0; i < count; ++i) {
      if (!Normalize()) return End(book) && AtEnd();  // fewer strings than counted: keep those read
      book.stringPositions.push_back(records_[record_].position + kHeaderSize + offset_);
      std::string text;
      if (!ReadString(text)) return false;
      book.strings.push_back(std::move(text));
    }
    return End(book);
  }

 private:
  bool AtEnd() const { return record_ + 1 >= records_.size() && offset_ >= records_[record_].size; }

  bool End(Book& book) const {
    book.stringsEndRecord = record_;
    book.stringsEndOffset = offset_;
    return true;
  }

  // Moves past the end of a record into the next one; false at the end of the table.
  bool Normalize() {
    while (offset_ >= records_[record_].size) {
      if (record_ + 1 >= records_.size()) return false;
      ++record_;
      offset_ = 0;
    }
    return true;
  }

  bool Byte(unsigned& value) {
    if (!Normalize()) return false;
    value = static_cast<unsigned char>(stream_[records_[record_].position + kHeaderSize + offset_]);
    ++offset_;
    return true;
  }

  bool Word(unsigned& value) {
    unsigned lo = 0, hi = 0;
    if (!Byte(lo) || !Byte(hi)) return false;
    value = lo | hi << 8;
    return true;
  }

  bool Skip(std::size_t count) {
    while (count > 0) {
      if (!Normalize()) return false;
      const std::size_t step = std::min(count, records_[record_].size - offset_);
      offset_ += step;
      count -= step;
    }
    return true;
  }

  bool ReadString(std::string& text) {
    unsigned count = 0, flags = 0;
    if (!Word(count) || !Byte(flags)) return false;
    unsigned runs = 0;
    std::size_t extended = 0;
    if (flags & 0x08) {
      if (!Word(runs)) return false;
    }
    if (flags & 0x04) {
      unsigned lo = 0, hi = 0;
      if (!Word(lo) || !Word(hi)) return false;
      extended = lo | static_cast<std::size_t>(hi) << 16;
    }
    bool wide = flags & 0x01;
    std::u16string units;
    for (unsigned i = 0; i < count; ++i) {
      if (offset_ >= records_[record_].size) {
        // The characters go on in the next record, which says again how wide they are.
        if (record_ + 1 >= records_.size()) return false;
        ++record_;
        offset_ = 0;
        unsigned again = 0;
        if (!Byte(again)) return false;
        wide = again & 0x01;
      }
      unsigned unit = 0;
      if (wide ? !Word(unit) : !Byte(unit)) return false;
      units.push_back(static_cast<char16_t>(unit));
    }
    text = text::Utf16ToUtf8(units);
    return Skip(std::size_t{runs} * 4) && Skip(extended);
  }

  std::string_view stream_;
  const std::vector<SstRecord>& records_;
  std::size_t record_ = 0;
  std::size_t offset_ = 0;
};

// The table's records as data, for appending strings.
class SstWriter {
 public:
  explicit SstWriter(std::vector<std::string> records) : records_(std::move(records)) {}

  // Appends a string without formatting; returns where it begins: record and offset.
  std::pair<std::size_t, std::size_t> Append(std::string_view utf8) {
    const std::u16string units = text::Utf8ToUtf16(utf8);
    const bool wide = std::any_of(units.begin(), units.end(), [](char16_t u) { return u > 0xFF; });
    // The count and flags stay together with the first character (or alone for "").
    if (Room() < (units.empty() ? 3u : wide ? 5u : 4u)) records_.emplace_back();
    const std::pair<std::size_t, std::size_t> start{records_.size() - 1, records_.back().size()};
    AppendU16(records_.back(), static_cast<std::uint16_t>(units.size()));
    records_.back().push_back(static_cast<char>(wide ? 0x01 : 0x00));
    const std::size_t width = wide ? 2 : 1;
    for (std::size_t i = 0; i < units.size(); ++i) {
      // A surrogate pair is not parted.
      const bool pair = wide && units[i] >= 0xD800 && units[i] < 0xDC00 && i + 1 < units.size();
      if (Room() < (pair ? 2 * width : width)) {
        records_.emplace_back();
        records_.back().push_back(static_cast<char>(wide ? 0x01 : 0x00));
      }
      if (wide) {
        AppendU16(records_.back(), units[i]);
      } else {
        records_.back().push_back(static_cast<char>(units[i]));
      }
    }
    return start;
  }

  const std::vector<std::string>& Records() const { return records_; }

 private:
  std::size_t Room() const { return kMaxRecordData - std::min(kMaxRecordData, records_.back().size()); }

  std::vector<std::string> records_;
};

void AppendRecord(std::string& out, std::uint16_t type, std::string_view data) {
  AppendU16(out, type);
  AppendU16(out, static_cast<std::uint16_t>(data.size()));
  out.append(data);
}

}  // namespace

std::optional<Book> Read(std::string_view stream, Refusal* why) {
  Refusal ignored;
  Refusal& refusal = why ? *why : ignored;
  refusal = Refusal::kMalformed;
  std::optional<Record> bof = RecordAt(stream, 0);
  if (!bof || bof->type != kBof || bof->data.size() < 4 || U16(bof->data, 0) != kBiff8 ||
      U16(bof->data, 2) != kGlobalsType) {
    refusal = Refusal::kNotBiff8;
    return std::nullopt;
  }
  Book book;
  std::uint32_t uniqueStrings = 0;
  bool inSst = false;
  bool encrypted = false;
  bool bad = false;
  const bool walked = WalkSubstream(stream, 0, [&](const Record& record, int depth) {
    if (depth != 1) return;
    if (inSst && record.type != kContinue) inSst = false;
    switch (record.type) {
      case kFilePass:
        encrypted = true;
        break;
      case kBoundSheet: {
        if (record.data.size() < 8) {
          bad = true;
          break;
        }
        Sheet sheet;
        sheet.recordPos = record.position;
        sheet.position = U32(record.data, 0);
        sheet.type = static_cast<std::uint8_t>(record.data[5]);
        const std::size_t count = static_cast<unsigned char>(record.data[6]);
        const bool wide = record.data[7] & 0x01;
        if (record.data.size() < 8 + count * (wide ? 2 : 1)) {
          bad = true;
          break;
        }
        for (std::size_t i = 0; i < count; ++i) {
          text::AppendUtf8(sheet.name, wide ? U16(record.data, 8 + 2 * i)
                                            : static_cast<unsigned char>(record.data[8 + i]));
        }
        book.sheets.push_back(std::move(sheet));
        break;
      }
      case kSst:
        if (!book.sst.empty() || record.data.size() < 8) {
          bad = true;
          break;
        }
        uniqueStrings = U32(record.data, 4);
        book.sst.push_back({record.position, record.data.size()});
        inSst = true;
        break;
      case kContinue:
        if (inSst) book.sst.push_back({record.position, record.data.size()});
        break;
      case kExtSst:
        book.extsst = SstRecord{record.position, record.data.size()};
        break;
      case kEof:
        book.globalsEnd = record.position + kHeaderSize + record.data.size();
        break;
      default:
        break;
    }
  });
  if (encrypted) {
    refusal = Refusal::kEncrypted;
    return std::nullopt;
  }
  if (!walked || bad) return std::nullopt;
  // The index of the table, when there is one, follows it.
  if (book.extsst && (book.sst.empty() || book.extsst->position < book.sst.back().position)) return std::nullopt;
  if (!book.sst.empty()) {
    SstReader reader(stream, book.sst);
    // The count in the table is not trusted beyond what the records hold.
    if (!reader.ReadAll(uniqueStrings, book)) return std::nullopt;
  }
  for (const Sheet& sheet : book.sheets) {
    std::optional<Record> start = RecordAt(stream, sheet.position);
    if (sheet.position < book.globalsEnd || !start || start->type != kBof) return std::nullopt;
  }
  refusal = Refusal::kNone;
  return book;
}

std::optional<std::vector<Label>> SheetLabels(std::string_view stream, const Book& book, std::size_t sheet) {
  if (sheet >= book.sheets.size()) return std::nullopt;
  std::vector<Label> labels;
  const bool walked = WalkSubstream(stream, book.sheets[sheet].position, [&](const Record& record, int depth) {
    if (depth == 1 && record.type == kLabelSst && record.data.size() >= 10) {
      labels.push_back({record.position + kHeaderSize + 6, U32(record.data, 6)});
    }
  });
  if (!walked) return std::nullopt;
  return labels;
}

std::optional<std::string> Fill(std::string_view stream, const Book& book, std::size_t sheet,
                                const CellValues& values) {
  std::optional<std::vector<Label>> labels = SheetLabels(stream, book, sheet);
  if (!labels) return std::nullopt;
  // The cells to fill, and one new string per distinct value.
  std::vector<std::pair<Label, std::uint32_t>> marked;
  std::map<std::string_view, std::uint32_t> added;
  std::vector<std::string_view> newStrings;
  for (const Label& label : *labels) {
    if (label.index >= book.strings.size()) continue;
    auto value = values.find(book.strings[label.index]);
    if (value == values.end()) continue;
    auto [it, fresh] = added.try_emplace(value->second, static_cast<std::uint32_t>(book.strings.size() + newStrings.size()));
    if (fresh) newStrings.push_back(value->second);
    marked.emplace_back(label, it->second);
  }
  if (marked.empty()) return std::string(stream);

  // The table with the new strings right after the old ones, whose bytes stay as they
  // are; what the table held past its counted strings is left out, since a reader would
  // take it for the first new string. The count is of the strings it then holds.
  std::vector<std::string> records;
  for (std::size_t i = 0; i <= book.stringsEndRecord && i < book.sst.size(); ++i) {
    const std::size_t size = i == book.stringsEndRecord ? std::min(book.sst[i].size, book.stringsEndOffset)
                                                        : book.sst[i].size;
    records.emplace_back(stream.substr(book.sst[i].position + kHeaderSize, size));
  }
  PutU32(records[0], 4, static_cast<std::uint32_t>(book.strings.size() + newStrings.size()));
  SstWriter writer(std::move(records));
  std::vector<std::pair<std::size_t, std::size_t>> newStarts;
  for (std::string_view value : newStrings) newStarts.push_back(writer.Append(value));

  std::string table;
  std::vector<std::size_t> recordStarts;  // stream position of each table record
  const std::size_t sstStart = book.sst.front().position;
  for (std::size_t i = 0; i < writer.Records().size(); ++i) {
    recordStarts.push_back(sstStart + table.size());
    AppendRecord(table, i == 0 ? kSst : kContinue, writer.Records()[i]);
  }
  const std::size_t sstEnd = book.sst.back().position + kHeaderSize + book.sst.back().size;

  std::string out(stream.substr(0, sstStart));
  out += table;
  if (book.extsst) {
    // Every string's place as record and offset, old strings where they were.
    std::vector<std::pair<std::size_t, std::size_t>> places;
    std::size_t record = 0;  // the strings come in the order of the records
    for (std::size_t position : book.stringPositions) {
      while (record + 1 < book.sst.size() && book.sst[record + 1].position <= position) ++record;
      places.emplace_back(recordStarts[record], position - book.sst[record].position);
    }
    for (auto [newRecord, offset] : newStarts) places.emplace_back(recordStarts[newRecord], offset + kHeaderSize);
    const std::size_t count = places.size();
    const std::size_t perBucket = std::max<std::size_t>(8, (count + 127) / 128);
    std::string index;
    AppendU16(index, static_cast<std::uint16_t>(perBucket));
    for (std::size_t first = 0; first < count; first += perBucket) {
      const std::size_t at = index.size();
      index.append(8, '\0');
      PutU32(index, at, static_cast<std::uint32_t>(places[first].first));
      PutU16(index, at + 4, static_cast<std::uint16_t>(places[first].second));
    }
    out.append(stream.substr(sstEnd, book.extsst->position - sstEnd));
    AppendRecord(out, kExtSst, index);
    const std::size_t extsstEnd = book.extsst->position + kHeaderSize + book.extsst->size;
    out.append(stream.substr(extsstEnd, book.globalsEnd - extsstEnd));
  } else {
    out.append(stream.substr(sstEnd, book.globalsEnd - sstEnd));
  }
  const std::size_t growth = out.size() - book.globalsEnd;
  out.append(stream.substr(book.globalsEnd));

  // Positions past the globals move by the growth: the sheet records' substream
  // positions and, in every worksheet, the row-block and column-width positions of its
  // index record. The text cells keep their size, so nothing inside a sheet moves.
  auto moved = [&](std::uint32_t position) { return static_cast<std::uint32_t>(position + growth); };
  for (const Sheet& each : book.sheets) {
    PutU32(out, each.recordPos + kHeaderSize, moved(each.position));
    WalkSubstream(stream, each.position, [&](const Record& record, int depth) {
      if (depth != 1 || record.type != kIndex || record.data.size() < 16) return;
      const std::size_t data = record.position + growth + kHeaderSize;
      for (std::size_t at = 12; at + 4 <= record.data.size(); at += 4) {
        const std::uint32_t position = U32(record.data, at);
        if (position != 0) PutU32(out, data + at, moved(position));
      }
    });
  }
  for (const auto& [label, index] : marked) PutU32(out, label.indexPos + growth, index);
  return out;
}

}  // namespace tarvex::workbook::biff8
