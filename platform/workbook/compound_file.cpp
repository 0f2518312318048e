#include "platform/workbook/compound_file.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output.h>

#include <algorithm>
#include <memory>

#include "platform/text/utf8.h"
#include "platform/workbook/little_endian.h"

namespace tarvex::workbook::compound {

namespace {

constexpr std::size_t kHeaderSize = 512;
constexpr std::size_t kEntrySize = 128;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint8_t kStorage = 1;
constexpr std::uint8_t kStream = 2;
constexpr std::uint8_t kRoot = 5;

std::vector<std::uint32_t> Table(std::string_view bytes) {
  std::vector<std::uint32_t> table(bytes.size() / 4);
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = U32(bytes, 4 * i);
  return table;
}

// Sectors of one size laid end to end (the file after its header, or the mini stream)
// with the table that chains them.
struct Area {
  std::string_view data;
  unsigned shift = 0;
  std::vector<std::uint32_t> table;

  bool Holds(std::uint32_t sector) const {
    return sector < table.size() && (std::size_t{sector} + 1) << shift <= data.size();
  }
  std::string_view Sector(std::uint32_t sector) const {
    return data.substr(std::size_t{sector} << shift, std::size_t{1} << shift);
  }

  // `size` bytes of the chain that begins at `start`; nothing when the chain ends or
  // leaves the area first. No chain holds more than the area, so nothing larger is made.
  std::optional<std::string> Chain(std::uint32_t start, std::size_t size) const {
    if (size > data.size()) return std::nullopt;
    std::string out;
    out.reserve(size);
    for (std::uint32_t sector = start; out.size() < size; sector = table[sector]) {
      if (!Holds(sector)) return std::nullopt;
      out.append(Sector(sector).substr(0, size - out.size()));
    }
    return out;
  }

  // The whole chain from `start` to its end mark; nothing when it leaves the area or
  // runs longer than the area has sectors (a loop).
  std::optional<std::string> WholeChain(std::uint32_t start) const {
    std::string out;
    const std::size_t most = data.size() >> shift;
    for (std::uint32_t sector = start; sector != kEndOfChain; sector = table[sector]) {
      if (!Holds(sector) || out.size() >> shift >= most) return std::nullopt;
      out.append(Sector(sector));
    }
    return out;
  }
};

// Reads the directory and the streams. Every size and count the file states is checked
// against the bytes it really holds before anything is made from it, and the directory's
// trees are walked with lists of their own, never by recursion.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  std::optional<Entry> Read() {
    if (!ReadHeader() || !ReadDirectory()) return std::nullopt;
    Entry root;
    root.storage = true;
    root.classId = ClassId(0);
    seen_[0] = true;
    struct Pending {
      std::uint32_t index;
      Entry* entry;
      std::size_t depth;
    };
    std::vector<Pending> pending{{0, &root, 0}};
    std::size_t entries = 0;
    while (!pending.empty()) {
      const Pending storage = pending.back();
      pending.pop_back();
      const std::vector<std::uint32_t> order = Members(U32(EntryAt(storage.index), 76));
      entries += order.size();
      if (entries > kMaxEntries) return std::nullopt;
      // Sized once and never again, so the storages waiting in `pending` keep their place.
      storage.entry->children.resize(order.size());
      for (std::size_t k = 0; k < order.size(); ++k) {
        Entry& child = storage.entry->children[k];
        const std::string_view entry = EntryAt(order[k]);
        child.name = Name(entry);
        child.storage = Type(order[k]) == kStorage;
        if (child.storage) {
          if (storage.depth + 1 > kMaxStorageDepth) return std::nullopt;
          child.classId = ClassId(order[k]);
          pending.push_back({order[k], &child, storage.depth + 1});
        } else {
          std::optional<std::string> bytes = Stream(U32(entry, 116), U32(entry, 120));
          if (!bytes) return std::nullopt;
          child.bytes = std::move(*bytes);
        }
      }
    }
    return root;
  }

 private:
  bool ReadHeader() {
    static constexpr std::string_view kSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (bytes_.size() < kHeaderSize || bytes_.substr(0, 8) != kSignature) return false;
    const unsigned shift = U16(bytes_, 30);
    const unsigned miniShift = U16(bytes_, 32);
    // Sectors of 512 bytes (version 3) or 4096 (version 4); the header fills the first.
    if (shift < 9 || shift > 12 || miniShift < 2 || miniShift > shift) return false;
    const std::size_t sectorSize = std::size_t{1} << shift;
    if (bytes_.size() < sectorSize) return false;
    // Sector 0 follows the header's; a sector cut off at the end is not there.
    sectors_.data = bytes_.substr(sectorSize, (bytes_.size() - sectorSize) >> shift << shift);
    sectors_.shift = shift;
    mini_.shift = miniShift;
    cutoff_ = U32(bytes_, 56);

    // The allocation table's sectors: 109 named in the header, the rest in a chain of
    // sectors that each name one fewer than they hold and then the next of the chain.
    const std::size_t count = U32(bytes_, 44);
    const std::size_t sectorCount = sectors_.data.size() >> shift;
    if (count > sectorCount) return false;
    std::vector<std::uint32_t> fatSectors;
    for (std::size_t i = 0; i < 109 && fatSectors.size() < count; ++i) fatSectors.push_back(U32(bytes_, 76 + 4 * i));
    std::uint32_t next = U32(bytes_, 68);
    for (std::size_t steps = 0; fatSectors.size() < count; ++steps) {
      if (next >= sectorCount || steps >= sectorCount) return false;
      const std::string_view sector = sectors_.data.substr(std::size_t{next} << shift, sectorSize);
      for (std::size_t at = 0; at + 4 < sectorSize && fatSectors.size() < count; at += 4) {
        fatSectors.push_back(U32(sector, at));
      }
      next = U32(sector, sectorSize - 4);
    }
    std::string fat;
    fat.reserve(count << shift);
    for (std::uint32_t sector : fatSectors) {
      if (sector >= sectorCount) return false;
      fat.append(sectors_.data.substr(std::size_t{sector} << shift, sectorSize));
    }
    sectors_.table = Table(fat);
    return true;
  }

  bool ReadDirectory() {
    std::optional<std::string> directory = sectors_.WholeChain(U32(bytes_, 48));
    if (!directory || directory->size() < kEntrySize) return false;
    directory_ = std::move(*directory);
    entries_ = directory_.size() / kEntrySize;
    seen_.assign(entries_, false);
    return Type(0) == kRoot || Type(0) == kStorage;
  }

  std::string_view EntryAt(std::uint32_t index) const {
    return std::string_view(directory_).substr(std::size_t{index} * kEntrySize, kEntrySize);
  }
  std::uint8_t Type(std::uint32_t index) const { return static_cast<std::uint8_t>(EntryAt(index)[66]); }

  std::array<std::uint8_t, 16> ClassId(std::uint32_t index) const {
    std::array<std::uint8_t, 16> id{};
    const std::string_view entry = EntryAt(index);
    for (std::size_t i = 0; i < id.size(); ++i) id[i] = static_cast<std::uint8_t>(entry[80 + i]);
    return id;
  }

  static std::string Name(std::string_view entry) {
    const std::size_t units = std::min<std::size_t>(U16(entry, 64) / 2, 32);
    std::u16string name;
    for (std::size_t i = 0; i < units && U16(entry, 2 * i) != 0; ++i) name.push_back(static_cast<char16_t>(U16(entry, 2 * i)));
    return text::Utf16ToUtf8(name);
  }

  // The members of a storage: its tree of siblings from `first` in order (the left
  // subtree, the entry, the right subtree). An entry is taken once however often it is
  // linked; one that is neither storage nor stream ends its branch.
  std::vector<std::uint32_t> Members(std::uint32_t first) {
    std::vector<std::uint32_t> order, stack;
    auto usable = [&](std::uint32_t index) {
      return index < entries_ && !seen_[index] && (Type(index) == kStorage || Type(index) == kStream);
    };
    std::uint32_t at = first;
    for (;;) {
      for (; usable(at); at = U32(EntryAt(at), 68)) {
        seen_[at] = true;
        stack.push_back(at);
      }
      if (stack.empty()) return order;
      order.push_back(stack.back());
      at = U32(EntryAt(stack.back()), 72);
      stack.pop_back();
    }
  }

  // A stream's bytes: short streams lie in the mini stream, the others in the file's
  // sectors. All streams together cannot hold more than the file.
  std::optional<std::string> Stream(std::uint32_t start, std::size_t size) {
    if (size > bytes_.size() - streamBytes_) return std::nullopt;
    streamBytes_ += size;
    if (size == 0) return std::string();
    if (size >= cutoff_) return sectors_.Chain(start, size);
    if (!miniRead_) {
      miniRead_ = true;
      const std::string_view root = EntryAt(0);
      std::optional<std::string> stream = sectors_.Chain(U32(root, 116), U32(root, 120));
      std::optional<std::string> table = sectors_.WholeChain(U32(bytes_, 60));
      if (!stream || !table) return std::nullopt;
      miniStream_ = std::move(*stream);
      mini_.data = miniStream_;
      mini_.table = Table(*table);
    }
    return mini_.Chain(start, size);
  }

  std::string_view bytes_;
  Area sectors_;
  Area mini_;
  std::size_t cutoff_ = 0;
  std::string directory_;
  std::size_t entries_ = 0;
  std::vector<bool> seen_;
  std::string miniStream_;
  bool miniRead_ = false;
  std::size_t streamBytes_ = 0;
};

struct Unref {
  void operator()(void* object) const {
    if (object) g_object_unref(object);
  }
};
template <typename T>
using Ref = std::unique_ptr<T, Unref>;

bool WriteChildren(GsfOutfile* storage, const Entry& entry) {
  for (const Entry& child : entry.children) {
    Ref<GsfOutput> output(gsf_outfile_new_child(storage, child.name.c_str(), child.storage));
    if (!output) return false;
    bool written = true;
    if (child.storage) {
      gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(output.get()), child.classId.data());
      written = WriteChildren(GSF_OUTFILE(output.get()), child);
    } else if (!child.bytes.empty()) {
      written = gsf_output_write(output.get(), child.bytes.size(),
                                 reinterpret_cast<const guint8*>(child.bytes.data()));
    }
    if (!gsf_output_close(output.get()) || !written) return false;
  }
  return true;
}

}  // namespace

std::optional<Entry> Read(std::string_view bytes) {
  return Reader(bytes).Read();
}

std::optional<std::string> Write(const Entry& root) {
  Ref<GsfOutput> sink(gsf_output_memory_new());
  {
    Ref<GsfOutfile> file(gsf_outfile_msole_new(sink.get()));
    if (!file) return std::nullopt;
    gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(file.get()), root.classId.data());
    const bool written = WriteChildren(file.get(), root);
    if (!gsf_output_close(GSF_OUTPUT(file.get())) || !written) return std::nullopt;
  }
  const gsf_off_t size = gsf_output_size(sink.get());
  const guint8* data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink.get()));
  if (size < 0 || (size > 0 && !data)) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace tarvex::workbook::compound
