// Reads arbitrary bytes as a record file: the first byte gives the record
// length, the rest is the file. Every record comes back whole, NUL-padded past
// the end, and decodes as text.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/files/record_file.h"
#include "platform/files/text_record.h"

namespace {

// One memory file per process, rewritten for each input.
int MemoryFile() {
  static const int fd = memfd_create("record_reader_fuzz", MFD_CLOEXEC);
  if (fd < 0) std::abort();
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t length = data[0] == 0 ? 1 : data[0];
  const std::string contents(reinterpret_cast<const char*>(data) + 1, size - 1);

  const int fd = MemoryFile();
  if (ftruncate(fd, 0) != 0) std::abort();
  if (!contents.empty() &&
      pwrite(fd, contents.data(), contents.size(), 0) != static_cast<ssize_t>(contents.size())) {
    std::abort();
  }
  auto file = tarvex::files::RecordFile::Open("/proc/self/fd/" + std::to_string(fd), length,
                                              contents.size() / length + 1);
  if (file == nullptr) std::abort();
  if (file->Length() != contents.size()) std::abort();

  const std::uint64_t count = file->RecordCount();
  for (std::uint64_t n = 1; n <= count + 1; ++n) {
    const std::string record = file->Get(n);
    if (record.size() != length) std::abort();
    std::string expected = contents.substr(std::min<std::size_t>((n - 1) * length, contents.size()), length);
    expected.resize(length, '\0');
    if (record != expected) std::abort();
    (void)tarvex::files::Text20Record::Decode(record);
    (void)tarvex::files::Text200Record::Decode(record);
  }
  (void)tarvex::files::Text20Record::Decode(contents);
  (void)tarvex::files::Text200Record::Decode(contents);
  return 0;
}
