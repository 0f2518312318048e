/*
 * Implements the memory and file streams. Both share the seek arithmetic of Reposition and the
 * chunked copy of CopyBetween, and two helpers turn short reads and writes into errors. A
 * MemoryStream keeps a shared byte vector and its own position, so clones and storage streams see
 * each other's writes. A FileStream keeps a FILE and its own logical position, and seeks the FILE
 * there before each read and write, because measuring the size moves the FILE's offset to the end.
 */
#include "platform/com/stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/files/regular_file.h"

namespace tarvex::com {

namespace {

// Position after a seek, or STG_E_INVALIDFUNCTION.
HRESULT Reposition(std::uint64_t current, std::uint64_t end, std::int64_t move, std::uint32_t origin,
                   std::uint64_t* result) {
  // Example: current 10, end 100, move -20 from STREAM_SEEK_END gives 80. A move of -120 would
  // land before the start and is refused, while a move past the end is allowed.
  std::int64_t base = 0;
  switch (origin) {
    case STREAM_SEEK_SET:
      base = 0;
      break;
    case STREAM_SEEK_CUR:
      base = static_cast<std::int64_t>(current);
      break;
    case STREAM_SEEK_END:
      base = static_cast<std::int64_t>(end);
      break;
    default:
      return STG_E_INVALIDFUNCTION;
  }
  // The checks keep base plus move inside the signed range before adding, so the sum cannot
  // overflow and the result is never negative.
  if ((move < 0 && base + move < 0) || (move > 0 && base > std::numeric_limits<std::int64_t>::max() - move)) {
    return STG_E_INVALIDFUNCTION;
  }
  *result = static_cast<std::uint64_t>(base + move);
  return S_OK;
}

HRESULT CopyBetween(IStream* source, IStream* target, std::uint64_t size, std::uint64_t* read,
                    std::uint64_t* written) {
  if (!target) return STG_E_INVALIDPOINTER;
  std::uint64_t totalRead = 0, totalWritten = 0;
  std::uint8_t buffer[8192];
  HRESULT hr = S_OK;
  while (totalRead < size) {
    // Example: copying 20000 bytes reads chunks of 8192, 8192 and 3616.
    auto chunk = static_cast<std::uint32_t>(std::min<std::uint64_t>(sizeof buffer, size - totalRead));
    std::uint32_t got = 0;
    hr = source->Read(buffer, chunk, &got);
    // On a read or write failure the totals so far are still reported, together with that error.
    if (Failed(hr)) break;
    totalRead += got;
    std::uint32_t put = 0;
    if (got) {
      hr = target->Write(buffer, got, &put);
      totalWritten += put;
      if (Failed(hr)) break;
    }
    // A short read means the source ended, which counts as success, so the S_FALSE that Read gives
    // at the end never reaches the caller.
    if (got < chunk) {
      hr = S_OK;
      break;
    }
  }
  if (read) *read = totalRead;
  if (written) *written = totalWritten;
  return hr;
}

}  // namespace

HRESULT MemoryStream::Read(void* buffer, std::uint32_t size, std::uint32_t* read) {
  if (!buffer && size) return STG_E_INVALIDPOINTER;
  // A position past the end, which Seek allows, leaves nothing to read, and the result is S_FALSE
  // with 0 bytes.
  std::uint64_t available = position_ < bytes_->size() ? bytes_->size() - position_ : 0;
  auto count = static_cast<std::uint32_t>(std::min<std::uint64_t>(available, size));
  if (count) std::memcpy(buffer, bytes_->data() + position_, count);
  position_ += count;
  if (read) *read = count;
  return count == size ? S_OK : S_FALSE;
}

HRESULT MemoryStream::Write(const void* buffer, std::uint32_t size, std::uint32_t* written) {
  if (written) *written = 0;
  if (!buffer && size) return STG_E_INVALIDPOINTER;
  if (size == 0) return S_OK;
  std::uint64_t end = position_ + size;
  // A write that would end past 2^40 bytes, or past what the vector can hold, is refused before
  // any resizing.
  if (end > bytes_->max_size() || end > (std::uint64_t{1} << 40)) return STG_E_MEDIUMFULL;
  try {
    // Growing value-initialises the new bytes. With size 10 and position 20, writing 5 bytes
    // resizes to 25 and leaves bytes 10 to 19 at zero.
    if (end > bytes_->size()) bytes_->resize(static_cast<std::size_t>(end));
  } catch (const std::bad_alloc&) {
    return STG_E_MEDIUMFULL;
  }
  std::memcpy(bytes_->data() + position_, buffer, size);
  position_ = end;
  if (written) *written = size;
  return S_OK;
}

HRESULT MemoryStream::Seek(std::int64_t move, std::uint32_t origin, std::uint64_t* position) {
  std::uint64_t target = 0;
  HRESULT hr = Reposition(position_, bytes_->size(), move, origin, &target);
  if (Failed(hr)) return hr;
  position_ = target;
  if (position) *position = position_;
  return S_OK;
}

HRESULT MemoryStream::SetSize(std::uint64_t size) {
  if (size > (std::uint64_t{1} << 40)) return STG_E_MEDIUMFULL;
  try {
    bytes_->resize(static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    return STG_E_MEDIUMFULL;
  }
  return S_OK;
}

HRESULT MemoryStream::CopyTo(IStream* target, std::uint64_t size, std::uint64_t* read,
                             std::uint64_t* written) {
  return CopyBetween(this, target, size, read, written);
}

HRESULT MemoryStream::Stat(StatStg* stat) {
  if (!stat) return STG_E_INVALIDPOINTER;
  *stat = StatStg{u"", STGTY_STREAM, bytes_->size()};
  return S_OK;
}

HRESULT MemoryStream::Clone(IStream** copy) {
  if (!ClearOut(copy)) return STG_E_INVALIDPOINTER;
  // The clone shares the byte vector and starts at the same position, then moves on its own.
  auto* clone = new MemoryStream(bytes_);
  clone->position_ = position_;
  *copy = clone;
  return S_OK;
}

void* MemoryStream::QueryOther(const IID& iid) {
  // Adds ISequentialStream to the interfaces answered, returning this object cast to that base.
  return iid == ISequentialStream::kIid ? static_cast<ISequentialStream*>(this) : nullptr;
}

ComPtr<MemoryStream> CreateMemoryStream(std::span<const std::uint8_t> bytes) {
  return MakeObject<MemoryStream>(bytes);
}

namespace {

class FileStream final : public Implements<IStream> {
 public:
  FileStream(std::FILE* file, bool writable, std::u16string name)
      : file_(file), writable_(writable), name_(std::move(name)) {}
  ~FileStream() override { std::fclose(file_); }

  HRESULT Read(void* buffer, std::uint32_t size, std::uint32_t* read) override {
    if (!buffer && size) return STG_E_INVALIDPOINTER;
    // Size() leaves the FILE's offset at the end, so reading must first seek back to position_.
    if (Failed(Position())) return STG_E_READFAULT;
    std::size_t got = size ? std::fread(buffer, 1, size, file_) : 0;
    if (std::ferror(file_)) {
      // EOF is cleared too, so a later read after more bytes are written is not cut short by a
      // stale EOF flag.
      std::clearerr(file_);
      return STG_E_READFAULT;
    }
    std::clearerr(file_);
    position_ += got;
    if (read) *read = static_cast<std::uint32_t>(got);
    return got == size ? S_OK : S_FALSE;
  }
  HRESULT Write(const void* buffer, std::uint32_t size, std::uint32_t* written) override {
    if (written) *written = 0;
    if (!writable_) return STG_E_ACCESSDENIED;
    if (!buffer && size) return STG_E_INVALIDPOINTER;
    if (Failed(Position())) return STG_E_WRITEFAULT;
    std::size_t put = size ? std::fwrite(buffer, 1, size, file_) : 0;
    position_ += put;
    if (written) *written = static_cast<std::uint32_t>(put);
    // On a short write, errno tells a full disk (STG_E_MEDIUMFULL) from other failures.
    if (put != size) return errno == ENOSPC ? STG_E_MEDIUMFULL : STG_E_WRITEFAULT;
    return S_OK;
  }
  HRESULT Seek(std::int64_t move, std::uint32_t origin, std::uint64_t* position) override {
    std::uint64_t size = 0;
    if (Failed(Size(&size))) return STG_E_INVALIDFUNCTION;
    std::uint64_t target = 0;
    HRESULT hr = Reposition(position_, size, move, origin, &target);
    if (Failed(hr)) return hr;
    position_ = target;
    if (position) *position = position_;
    return S_OK;
  }
  HRESULT SetSize(std::uint64_t size) override {
    if (!writable_) return STG_E_ACCESSDENIED;
    // Buffered writes are flushed first, so they land before the truncation rather than after it.
    std::fflush(file_);
    if (ftruncate(fileno(file_), static_cast<off_t>(size)) != 0) return STG_E_MEDIUMFULL;
    return S_OK;
  }
  HRESULT CopyTo(IStream* target, std::uint64_t size, std::uint64_t* read, std::uint64_t* written) override {
    return CopyBetween(this, target, size, read, written);
  }
  HRESULT Commit(std::uint32_t) override {
    if (std::fflush(file_) != 0) return STG_E_MEDIUMFULL;
    // A read-only file is flushed but not synced.
    if (writable_ && fsync(fileno(file_)) != 0) return STG_E_WRITEFAULT;
    return S_OK;
  }
  HRESULT Stat(StatStg* stat) override {
    if (!stat) return STG_E_INVALIDPOINTER;
    std::uint64_t size = 0;
    HRESULT hr = Size(&size);
    if (Failed(hr)) return hr;
    *stat = StatStg{name_, STGTY_STREAM, size};
    return S_OK;
  }
  HRESULT Clone(IStream**) override { return E_NOTIMPL; }

 protected:
  void* QueryOther(const IID& iid) override {
    return iid == ISequentialStream::kIid ? static_cast<ISequentialStream*>(this) : nullptr;
  }

 private:
  HRESULT Position() { return fseeko(file_, static_cast<off_t>(position_), SEEK_SET) == 0 ? S_OK : E_FAIL; }
  HRESULT Size(std::uint64_t* size) {
    std::fflush(file_);
    if (fseeko(file_, 0, SEEK_END) != 0) return STG_E_READFAULT;
    off_t end = ftello(file_);
    if (end < 0) return STG_E_READFAULT;
    *size = static_cast<std::uint64_t>(end);
    return S_OK;
  }

  std::FILE* file_;
  bool writable_;
  std::u16string name_;
  std::uint64_t position_ = 0;
};

}  // namespace

HRESULT OpenFileStream(const std::filesystem::path& path, std::uint32_t mode, IStream** stream) {
  if (!ClearOut(stream)) return STG_E_INVALIDPOINTER;
  const bool writable = (mode & (STGM_WRITE | STGM_READWRITE)) != 0;
  const bool create = (mode & STGM_CREATE) != 0;
  // Each fdopen mode must agree with the descriptor flags: "w+b" goes with create and truncate,
  // "r+b" with read-write, and "rb" with read-only.
  const char* how = create ? "w+b" : writable ? "r+b" : "rb";
  int flags = writable || create ? O_RDWR : O_RDONLY;
  if (create) flags |= O_CREAT | O_TRUNC;
  // Only a regular file is a stream: a FIFO or a device is refused without waiting on it.
  files::Fd fd = files::OpenRegularFile(path, flags);
  std::FILE* file = fd ? fdopen(fd.get(), how) : nullptr;
  // When the open or fdopen fails, errno picks the result; anything other than missing or denied
  // becomes STG_E_INVALIDFUNCTION.
  if (!file) {
    if (errno == ENOENT) return STG_E_FILENOTFOUND;
    if (errno == EACCES || errno == EROFS) return STG_E_ACCESSDENIED;
    return STG_E_INVALIDFUNCTION;
  }
  // Ownership moves to the FILE, and the stream's destructor closes it with fclose.
  fd.Release();  // the stream closes it
  std::u16string name(path.filename().u16string());
  *stream = new FileStream(file, writable || create, std::move(name));
  return S_OK;
}

HRESULT ReadExact(IStream* stream, void* buffer, std::uint32_t size) {
  if (!stream) return STG_E_INVALIDPOINTER;
  std::uint32_t read = 0;
  HRESULT hr = stream->Read(buffer, size, &read);
  if (Failed(hr)) return hr;
  // A short read, which Read reports as S_FALSE, becomes STG_E_READFAULT here.
  return read == size ? S_OK : STG_E_READFAULT;
}

HRESULT WriteAll(IStream* stream, const void* buffer, std::uint32_t size) {
  if (!stream) return STG_E_INVALIDPOINTER;
  std::uint32_t written = 0;
  HRESULT hr = stream->Write(buffer, size, &written);
  if (Failed(hr)) return hr;
  return written == size ? S_OK : STG_E_WRITEFAULT;
}

}  // namespace tarvex::com
