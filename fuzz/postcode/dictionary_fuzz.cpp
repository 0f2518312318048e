// The dictionary reader: any bytes as vkrubin.dic, looked up with codes taken from the
// input, on a desktop that declines every candidate. The search must end on any file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "forms/postcode/vkru.h"
#include "platform/desktop/scripted_desktop.h"

namespace {

// A file of this process's own, removed when the run ends.
struct ScratchFile {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("dictionary_fuzz_" + std::to_string(getpid()) + ".dic");
  ~ScratchFile() {
    std::error_code ec;
    std::filesystem::remove(path, ec);
  }
};

const std::filesystem::path& DictionaryFile() {
  static const ScratchFile file;
  return file.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tarvex::desktop::ScriptedDesktop desktop;
  static tarvex::desktop::ScopedDesktop installed(desktop);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(DictionaryFile(), std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  for (std::size_t at = 0; at + 7 <= bytes.size() && at < 79 * 4; at += 79) {
    std::string code = bytes.substr(at, 7);
    tarvex::postcode::LookupPostcodeIn(DictionaryFile(), code, tarvex::Edition::Tarvex);
  }
  for (const char* fixed : {"1000001", "0600000", "9999999"}) {
    std::string code = fixed;
    tarvex::postcode::LookupPostcodeIn(DictionaryFile(), code, tarvex::Edition::Tarvex);
  }
  return 0;
}
