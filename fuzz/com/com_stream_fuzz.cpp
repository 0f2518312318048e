#include <cstddef>
#include <cstdint>

#include "platform/com/font.h"
#include "platform/com/persist.h"
#include "platform/com/picture.h"
#include "platform/com/property_bag.h"
#include "platform/com/registry.h"

using namespace tarvex::com;

// The stream forms read from form data: a font, a picture, an object in a
// stream (class identifier first) and a property bag. The first byte chooses.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool noRegistry = (SetRegistryPath({}), true);
  (void)noRegistry;
  if (size == 0) return 0;
  auto stream = CreateMemoryStream(std::span(data + 1, size - 1));
  switch (data[0] % 4) {
    case 0: {
      ComPtr<IPersistStream> font = CreateFont().As<IPersistStream>();
      if (Succeeded(font->Load(stream.Get()))) {
        auto out = CreateMemoryStream();
        font->Save(out.Get(), true);
      }
      break;
    }
    case 1: {
      ComPtr<IPersistStream> picture = CreatePicture({}).As<IPersistStream>();
      picture->Load(stream.Get());
      break;
    }
    case 2: {
      ComPtr<IUnknown> object;
      OleLoadFromStream(stream.Get(), IUnknown::kIid, object.PutVoid());
      break;
    }
    case 3: {
      ComPtr<PropertyBag> bag;
      if (Succeeded(PropertyBag::Load(stream.Get(), &bag))) {
        auto out = CreateMemoryStream();
        bag->Save(out.Get());
      }
      break;
    }
  }
  return 0;
}
