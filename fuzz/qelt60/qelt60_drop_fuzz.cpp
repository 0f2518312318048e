// Dropped data is outside input: whatever bytes a source puts in its global block, the text read
// from it stays within the block and ends at its first zero, and the host's DataObject hands
// them over as text or as bytes without reading past the block.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "control/numeric/data_object.h"
#include "platform/com/bstr.h"
#include "platform/com/safe_array.h"

using namespace tarvex;
using namespace tarvex::com;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ComPtr<IDataObject> raw = CreateBlockDataObject(CF_TEXT, bytes);
  std::string text;
  if (GetDataText(raw.Get(), &text) != S_OK) std::abort();
  if (text.size() > size || text.find('\0') != std::string::npos) std::abort();
  if (std::memcmp(text.data(), data, text.size()) != 0) std::abort();

  auto host = MakeObject<tovel::TovelDataObject>(raw.Get(), true, nullptr, nullptr);
  Variant asText;
  if (host->GetData(CF_TEXT, &asText) != S_OK || asText.Type() != VT_BSTR) std::abort();
  // A format of the program's own, in global memory: handed over as bytes.
  constexpr CLIPFORMAT kOwnFormat = 0xC001;
  host->Wrap(CreateBlockDataObject(kOwnFormat, bytes).Get(), true);
  Variant asBytes;
  if (host->GetData(static_cast<std::int16_t>(kOwnFormat), &asBytes) != S_OK) std::abort();
  if (VariantBytes(asBytes).size() != size) std::abort();
  return 0;
}
