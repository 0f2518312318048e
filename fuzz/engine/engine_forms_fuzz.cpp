#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "control/engine/key_list.h"
#include "control/engine/number_model.h"
#include "control/engine/sub_object_forms.h"
#include "platform/com/registry.h"

using namespace tarvex;
using namespace tarvex::engine;

// What reaches the engine from outside: the stream forms of Caption, Spin and Key (inside a
// form's saved data), key lists, and the texts a program writes or the operator pastes. The
// first byte chooses. A form that loads must save and load again to the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool noRegistry = (com::SetRegistryPath({}), true);
  (void)noRegistry;
  if (size == 0) return 0;
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  const int choice = data[0] % 5;
  if (choice < 3) {
    const auto properties = choice == 0 ? CaptionProperties() : choice == 1 ? SpinProperties() : KeyProperties();
    auto stream = com::CreateMemoryStream(rest);
    std::vector<com::Variant> values;
    if (com::Failed(ReadForm(stream.Get(), properties, &values))) return 0;
    auto once = com::CreateMemoryStream();
    if (com::Failed(WriteForm(once.Get(), properties, values))) __builtin_trap();
    once->Seek(0, com::STREAM_SEEK_SET, nullptr);
    std::vector<com::Variant> again;
    if (com::Failed(ReadForm(once.Get(), properties, &again))) __builtin_trap();
    auto twice = com::CreateMemoryStream();
    WriteForm(twice.Get(), properties, again);
    if (once->Bytes() != twice->Bytes()) __builtin_trap();
    return 0;
  }
  if (choice == 3) {
    std::u16string text(rest.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
      text[i] = static_cast<char16_t>(rest[2 * i] | rest[2 * i + 1] << 8);
    ParseKeyList(text);
    return 0;
  }
  const std::string_view bytes(reinterpret_cast<const char*>(rest.data()), rest.size());
  NumberModel model;
  model.SetDecimalPlaces(bytes.size() % 5);
  model.SetText(bytes);
  model.TypeText(bytes);
  if (model.Value() && !model.InRange()) __builtin_trap();  // typed text is still within 15 digits
  model.Commit();
  return 0;
}
