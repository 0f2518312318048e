/*
 * Serves the class factories for the stock font and picture classes. It maps a CLSID to its create
 * function and wraps that function in a factory whose CreateInstance forwards every call to it.
 */
#include "platform/com/class_factory.h"
#include "platform/com/font.h"
#include "platform/com/picture.h"

namespace tarvex::com {

HRESULT CreateStdFont(IUnknown* outer, const IID& iid, void** object);
HRESULT CreateStdPicture(IUnknown* outer, const IID& iid, void** object);

namespace {

using CreateFunction = HRESULT (*)(IUnknown*, const IID&, void**);

class StockFactory final : public Implements<IClassFactory> {
 public:
  explicit StockFactory(CreateFunction create) : create_(create) {}
  HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override {
    return create_(outer, iid, object);
  }
  // There is no server lifetime here to pin, so locking is a no-op.
  HRESULT LockServer(bool) override { return S_OK; }

 private:
  CreateFunction create_;
};

}  // namespace

HRESULT GetStockClassObject(const CLSID& clsid, const IID& iid, void** object) {
  CreateFunction create = clsid == CLSID_StdFont      ? CreateStdFont
                          : clsid == CLSID_StdPicture ? CreateStdPicture
                                                      : nullptr;
  // Any CLSID other than the two stock ones gets CLASS_E_CLASSNOTAVAILABLE.
  if (!create) return CLASS_E_CLASSNOTAVAILABLE;
  // The interface the caller asked for decides the result; an unsupported iid fails in
  // QueryInterface.
  return MakeObject<StockFactory>(create)->QueryInterface(iid, object);
}

}  // namespace tarvex::com
