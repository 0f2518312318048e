#include <cstddef>
#include <cstdint>
#include <span>

#include "control/engine/sub_objects.h"
#include "control/numeric/ole_control.h"
#include "control/numeric/tovel_control.h"
#include "platform/com/class_factory.h"
#include "platform/com/persist.h"
#include "platform/com/property_bag.h"
#include "platform/com/registry.h"
#include "platform/com/stream.h"

namespace tarvex::engine {
com::HRESULT GetEngineClassObject(const com::CLSID& clsid, const com::IID& iid, void** object);
}

using namespace tarvex;
using namespace tarvex::com;

namespace {

class Site final : public Implements<control::IOleClientSite> {
 public:
  HRESULT ShowObject() override { return S_OK; }
  HRESULT OnShowWindow(bool) override { return S_OK; }
};

bool RegisterSubObjects() {
  SetRegistryPath({});
  for (const CLSID& clsid : {engine::CLSID_Caption, engine::CLSID_Spin, engine::CLSID_Key}) {
    ComPtr<IUnknown> factory;
    std::uint32_t cookie = 0;
    if (Failed(engine::GetEngineClassObject(clsid, IUnknown::kIid, factory.PutVoid())) ||
        Failed(CoRegisterClassObject(clsid, factory.Get(), &cookie))) {
      return false;
    }
  }
  return true;
}

std::vector<std::uint8_t> Saved(IPersistStreamInit* persist) {
  auto stream = CreateMemoryStream();
  if (Failed(persist->Save(stream.Get(), true))) __builtin_trap();
  return stream->Bytes();
}

}  // namespace

// A sited box loads a stream form (first byte even) or a property bag in its stream form (odd).
// A load either fails leaving the box as it was, or succeeds; what loaded saves, loads into a new
// box and saves again to the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = RegisterSubObjects();
  if (!registered || size == 0) return 0;
  auto make = [] {
    ComPtr<tovel::ITovel> box;
    if (Failed(tovel::CreateTovelControl(tovel::ITovel::kIid, box.PutVoid()))) __builtin_trap();
    box.As<control::IOleObject>()->SetClientSite(MakeObject<Site>().Get());
    return box;
  };
  ComPtr<tovel::ITovel> box = make();
  auto persist = box.As<IPersistStreamInit>();
  const std::vector<std::uint8_t> before = Saved(persist.Get());
  auto input = CreateMemoryStream(std::span<const std::uint8_t>(data + 1, size - 1));
  HRESULT hr = E_FAIL;
  if (data[0] % 2 == 0) {
    hr = persist->Load(input.Get());
  } else {
    ComPtr<PropertyBag> bag;
    if (Failed(PropertyBag::Load(input.Get(), &bag))) return 0;
    hr = box.As<IPersistPropertyBag>()->Load(bag.Get(), nullptr);
  }
  if (Failed(hr)) {
    if (Saved(persist.Get()) != before) __builtin_trap();  // a refused load changed the box
    return 0;
  }
  const std::vector<std::uint8_t> once = Saved(persist.Get());
  ComPtr<tovel::ITovel> second = make();
  auto again = CreateMemoryStream(once);
  if (Failed(second.As<IPersistStreamInit>()->Load(again.Get()))) __builtin_trap();
  if (Saved(second.As<IPersistStreamInit>().Get()) != once) __builtin_trap();
  return 0;
}
