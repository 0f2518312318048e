#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/com/unknown.h"

// Byte streams: a growable memory stream and a stream on a file.
namespace tarvex::com {

inline constexpr std::uint32_t STREAM_SEEK_SET = 0;
inline constexpr std::uint32_t STREAM_SEEK_CUR = 1;
inline constexpr std::uint32_t STREAM_SEEK_END = 2;

// Open modes of streams and storages.
inline constexpr std::uint32_t STGM_READ = 0x0;
inline constexpr std::uint32_t STGM_WRITE = 0x1;
inline constexpr std::uint32_t STGM_READWRITE = 0x2;
inline constexpr std::uint32_t STGM_SHARE_EXCLUSIVE = 0x10;
inline constexpr std::uint32_t STGM_SHARE_DENY_WRITE = 0x20;
inline constexpr std::uint32_t STGM_SHARE_DENY_NONE = 0x40;
inline constexpr std::uint32_t STGM_CREATE = 0x1000;

inline constexpr std::uint32_t STGTY_STORAGE = 1;
inline constexpr std::uint32_t STGTY_STREAM = 2;

struct StatStg {
  std::u16string name;
  std::uint32_t type = STGTY_STREAM;
  std::uint64_t size = 0;
};

class ISequentialStream : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("0C733A30-2A1C-11CE-ADE5-00AA0044773D");
  // Reads up to `size` bytes: S_OK when all came, S_FALSE when the stream ended first.
  virtual HRESULT Read(void* buffer, std::uint32_t size, std::uint32_t* read) = 0;
  virtual HRESULT Write(const void* buffer, std::uint32_t size, std::uint32_t* written) = 0;

 protected:
  ~ISequentialStream() = default;
};

class IStream : public ISequentialStream {
 public:
  static constexpr IID kIid = MakeGuid("0000000C-0000-0000-C000-000000000046");
  // A position before the start is STG_E_INVALIDFUNCTION; beyond the end is allowed.
  virtual HRESULT Seek(std::int64_t move, std::uint32_t origin, std::uint64_t* position) = 0;
  virtual HRESULT SetSize(std::uint64_t size) = 0;
  virtual HRESULT CopyTo(IStream* target, std::uint64_t size, std::uint64_t* read,
                         std::uint64_t* written) = 0;
  virtual HRESULT Commit(std::uint32_t flags) = 0;
  virtual HRESULT Stat(StatStg* stat) = 0;
  // A second stream on the same bytes, with its own position.
  virtual HRESULT Clone(IStream** copy) = 0;

 protected:
  ~IStream() = default;
};

// A memory stream. Clones and the streams of a memory storage share the bytes.
class MemoryStream final : public Implements<IStream> {
 public:
  MemoryStream() : bytes_(std::make_shared<std::vector<std::uint8_t>>()) {}
  explicit MemoryStream(std::span<const std::uint8_t> bytes)
      : bytes_(std::make_shared<std::vector<std::uint8_t>>(bytes.begin(), bytes.end())) {}
  explicit MemoryStream(std::shared_ptr<std::vector<std::uint8_t>> bytes) : bytes_(std::move(bytes)) {}

  HRESULT Read(void* buffer, std::uint32_t size, std::uint32_t* read) override;
  HRESULT Write(const void* buffer, std::uint32_t size, std::uint32_t* written) override;
  HRESULT Seek(std::int64_t move, std::uint32_t origin, std::uint64_t* position) override;
  HRESULT SetSize(std::uint64_t size) override;
  HRESULT CopyTo(IStream* target, std::uint64_t size, std::uint64_t* read, std::uint64_t* written) override;
  HRESULT Commit(std::uint32_t) override { return S_OK; }
  HRESULT Stat(StatStg* stat) override;
  HRESULT Clone(IStream** copy) override;

  const std::vector<std::uint8_t>& Bytes() const { return *bytes_; }
  std::uint64_t Position() const { return position_; }

 protected:
  void* QueryOther(const IID& iid) override;

 private:
  std::shared_ptr<std::vector<std::uint8_t>> bytes_;
  std::uint64_t position_ = 0;
};

ComPtr<MemoryStream> CreateMemoryStream(std::span<const std::uint8_t> bytes = {});

// A stream on a file. STGM_CREATE makes the file anew (empty); without it the
// file must exist (STG_E_FILENOTFOUND). STGM_READ streams refuse writes
// (STG_E_ACCESSDENIED). Writes go to the file at once; Commit flushes them to disk.
HRESULT OpenFileStream(const std::filesystem::path& path, std::uint32_t mode, IStream** stream);

// Reads exactly `size` bytes: S_OK, else STG_E_READFAULT (or the stream's error).
HRESULT ReadExact(IStream* stream, void* buffer, std::uint32_t size);
// Writes all `size` bytes: S_OK, else STG_E_WRITEFAULT (or the stream's error).
HRESULT WriteAll(IStream* stream, const void* buffer, std::uint32_t size);

}  // namespace tarvex::com
