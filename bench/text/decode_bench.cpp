// Decoding a postcode-file-sized code page 932 buffer (12 MB).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/text/cp932.h"

namespace {

// Twelve MiB, that is 12 × 1024 × 1024 = 12 582 912 bytes. Buffer cuts the repeated sample to
// exactly this size, so the throughput figures compare across runs whatever the sample's length.
constexpr std::size_t kBufferSize = 12 * 1024 * 1024;

// The Tokyo postcode file when it is at hand (TARVEX_DATA or /work/shared/data),
// otherwise a mix of the same kinds of bytes: digits, commas, kanji, half-width kana.
std::string SampleText() {
  const char* dir = std::getenv("TARVEX_DATA");
  std::ifstream file(std::string(dir != nullptr ? dir : "/work/shared/data") + "/13TOKYO.CSV",
                     std::ios::binary);
  // Reads the whole file as raw bytes. When the file is missing, the stream fails and leaves the
  // string empty, which selects the built-in line below.
  std::string sample((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (sample.empty()) {
    sample =
        "13101,\"100  "
        "\",\"1000001\",\"\xC4\xB3\xB7\xAE\xB3\xC4\",\"\xC1\xAE\xDE\xC0\xDE\xB8\",\"\xC1\xD6\xC0\xDE\","
        "\"\x93\x8C\x8B\x9E\x93\x73\",\"\x90\xE7\x91\xE3\x93\x63\x8B\xE6\",\"\x90\xE7\x91\xE3\x93\x63\",0,0,"
        "0,0,0,0\r\n";
  }
  return sample;
}

const std::string& Buffer() {
  // Built once, on first use, so the file read and the repeating stay out of every timed loop.
  static const std::string buffer = [] {
    const std::string sample = SampleText();
    std::string out;
    out.reserve(kBufferSize + sample.size());
    while (out.size() < kBufferSize) out += sample;
    out.resize(kBufferSize);
    return out;
  }();
  return buffer;
}

void BM_DecodeCp932(benchmark::State& state) {
  const std::string& buffer = Buffer();
  for (auto _ : state) benchmark::DoNotOptimize(tarvex::text::DecodeCp932(buffer));
  // Bytes per run times runs gives the library's throughput figure.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(buffer.size()));
}
BENCHMARK(BM_DecodeCp932)->Unit(benchmark::kMillisecond);

void BM_EncodeCp932(benchmark::State& state) {
  // Encoding starts from text decoded once, outside the timed loop, and its throughput is still
  // counted in code page 932 input bytes.
  const std::string utf8 = tarvex::text::DecodeCp932(Buffer());
  for (auto _ : state) benchmark::DoNotOptimize(tarvex::text::EncodeCp932(utf8));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(Buffer().size()));
}
BENCHMARK(BM_EncodeCp932)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
