/*
 * Implements a connection point that keeps its sinks in numbered slots, enumerators over its
 * connections and over an object's points, and helpers that call every sink. Advise stores the
 * sink's answer for the point's interface, so the helpers that cast sinks to IPropertyNotifySink
 * or IDispatch rely on the point having been made with that interface. Each helper loops over a
 * held copy from Sinks. The free Advise and Unadvise reach a point through the source's
 * IConnectionPointContainer.
 */
#include "platform/com/connection_point.h"

#include <algorithm>
#include <utility>

namespace tarvex::com {

namespace {

// Hold and Drop give the enumerator one overload per item kind: a CONNECTDATA counts on its sink,
// a point counts on itself, which for a ConnectionPoint means on its owner.
void Hold(const CONNECTDATA& item) {
  item.pUnk->AddRef();
}
void Drop(const CONNECTDATA& item) {
  item.pUnk->Release();
}
void Hold(IConnectionPoint* item) {
  item->AddRef();
}
void Drop(IConnectionPoint* item) {
  item->Release();
}

// An enumerator over a copy of the items, each held (AddRef) while it is listed
// and handed out with a reference of its own.
template <class IEnum, class Item>
class Enumerator final : public Implements<IEnum> {
 public:
  explicit Enumerator(std::vector<Item> items, std::size_t position = 0)
      : items_(std::move(items)), position_(position) {
    for (const Item& item : items_) Hold(item);
  }
  ~Enumerator() override {
    for (const Item& item : items_) Drop(item);
  }
  // Fills up to `count` items from the current position, each with a reference of its own; with 3
  // items at position 2, Next(2) fetches 1 and answers S_FALSE. `fetched` may be null only when at
  // most one item is asked for.
  HRESULT Next(std::uint32_t count, Item* items, std::uint32_t* fetched) override {
    if (!items || (count > 1 && !fetched)) return E_POINTER;
    std::uint32_t n = 0;
    for (; n < count && position_ < items_.size(); ++n, ++position_) {
      items[n] = items_[position_];
      Hold(items[n]);
    }
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(std::uint32_t count) override {
    // position_ never passes items_.size(), since Next and Skip bound it and Clone copies it, so
    // this subtraction cannot wrap.
    std::size_t skipped = std::min<std::size_t>(count, items_.size() - position_);
    position_ += skipped;
    return skipped == count ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    position_ = 0;
    return S_OK;
  }
  HRESULT Clone(IEnum** copy) override {
    // The clone copies items and position and holds every item again, so each enumerator drops
    // only its own references.
    if (!ClearOut(copy)) return E_POINTER;
    *copy = new Enumerator(items_, position_);
    return S_OK;
  }

 private:
  std::vector<Item> items_;
  std::size_t position_;
};

}  // namespace

HRESULT ConnectionPoint::QueryInterface(const IID& iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (iid != IUnknown::kIid && iid != IConnectionPoint::kIid) return E_NOINTERFACE;
  *object = static_cast<IConnectionPoint*>(this);
  AddRef();
  return S_OK;
}

HRESULT ConnectionPoint::GetConnectionInterface(IID* iid) {
  if (!iid) return E_POINTER;
  *iid = iid_;
  return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
  if (!ClearOut(container)) return E_POINTER;
  *container = owner_;
  owner_->AddRef();
  return S_OK;
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, std::uint32_t* cookie) {
  if (!cookie) return E_POINTER;
  *cookie = 0;
  if (!sink) return E_POINTER;
  ComPtr<IUnknown> connected;
  // The slot keeps the sink's answer for iid_, not `sink` itself, and owns that reference.
  if (Failed(sink->QueryInterface(iid_, connected.PutVoid())) || !connected) return CONNECT_E_CANNOTCONNECT;
  // Takes the first empty slot, else appends; with slots [A, empty, C] a new sink goes into slot 1
  // and gets cookie 2.
  std::size_t slot = 0;
  while (slot < slots_.size() && slots_[slot]) ++slot;
  if (slot == slots_.size()) slots_.emplace_back();
  slots_[slot] = std::move(connected);
  *cookie = static_cast<std::uint32_t>(slot + 1);
  return S_OK;
}

HRESULT ConnectionPoint::Unadvise(std::uint32_t cookie) {
  // Cookies are slot index plus one, so 0, anything past the slot count and an already emptied
  // slot are all rejected.
  if (cookie == 0 || cookie > slots_.size() || !slots_[cookie - 1]) return CONNECT_E_NOCONNECTION;
  ComPtr<IUnknown> sink = std::move(slots_[cookie - 1]);  // released after the slot is empty
  slots_[cookie - 1] = nullptr;
  return S_OK;
}

HRESULT ConnectionPoint::EnumConnections(IEnumConnections** connections) {
  if (!ClearOut(connections)) return E_POINTER;
  // Each CONNECTDATA carries its slot's cookie; the enumerator adds the references, so nothing is
  // held here.
  std::vector<CONNECTDATA> items;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i]) items.push_back({slots_[i].Get(), static_cast<std::uint32_t>(i + 1)});
  }
  *connections = new Enumerator<IEnumConnections, CONNECTDATA>(std::move(items));
  return S_OK;
}

std::vector<ComPtr<IUnknown>> ConnectionPoint::Sinks() const {
  std::vector<ComPtr<IUnknown>> sinks;
  for (const ComPtr<IUnknown>& slot : slots_) {
    if (slot) sinks.push_back(slot);
  }
  return sinks;
}

std::size_t ConnectionPoint::SinkCount() const {
  std::size_t count = 0;
  for (const ComPtr<IUnknown>& slot : slots_) count += slot ? 1 : 0;
  return count;
}

HRESULT FindPoint(std::span<ConnectionPoint* const> points, const IID& iid, IConnectionPoint** point) {
  if (!ClearOut(point)) return E_POINTER;
  // The first point with a matching interface wins; the AddRef is the caller's.
  for (ConnectionPoint* p : points) {
    if (p->Iid() == iid) {
      *point = p;
      p->AddRef();
      return S_OK;
    }
  }
  return CONNECT_E_NOCONNECTION;
}

HRESULT EnumPoints(std::span<ConnectionPoint* const> points, IEnumConnectionPoints** out) {
  if (!ClearOut(out)) return E_POINTER;
  // The enumerator holds each point, and through it the owning object, for as long as it lives.
  std::vector<IConnectionPoint*> items(points.begin(), points.end());
  *out = new Enumerator<IEnumConnectionPoints, IConnectionPoint*>(std::move(items));
  return S_OK;
}

void NotifyChanged(const ConnectionPoint& point, DISPID id) {
  for (const ComPtr<IUnknown>& sink : point.Sinks()) {
    static_cast<IPropertyNotifySink*>(sink.Get())->OnChanged(id);
  }
}

HRESULT RequestEdit(const ConnectionPoint& point, DISPID id) {
  for (const ComPtr<IUnknown>& sink : point.Sinks()) {
    // Any answer other than S_FALSE, a failure included, counts as consent, and the sinks after a
    // refusing one are not asked.
    if (static_cast<IPropertyNotifySink*>(sink.Get())->OnRequestEdit(id) == S_FALSE) return S_FALSE;
  }
  return S_OK;
}

void FireEvent(const ConnectionPoint& point, DISPID id, std::span<const VARIANT> arguments) {
  for (const ComPtr<IUnknown>& sink : point.Sinks()) {
    DispatchCall(static_cast<IDispatch*>(sink.Get()), id, arguments);
  }
}

namespace {

// The connection point of `source` for the outgoing interface `iid`.
HRESULT PointOf(IUnknown* source, const IID& iid, ComPtr<IConnectionPoint>* point) {
  // A source without a container answers that QueryInterface failure unchanged; an unknown
  // interface gives FindConnectionPoint's result.
  if (!source) return E_POINTER;
  ComPtr<IConnectionPointContainer> container;
  HRESULT hr = source->QueryInterface(IConnectionPointContainer::kIid, container.PutVoid());
  if (Failed(hr)) return hr;
  return container->FindConnectionPoint(iid, point->Put());
}

}  // namespace

HRESULT Advise(IUnknown* source, IUnknown* sink, const IID& iid, std::uint32_t* cookie) {
  if (!sink || !cookie) return E_POINTER;
  ComPtr<IConnectionPoint> point;
  HRESULT hr = PointOf(source, iid, &point);
  return Failed(hr) ? hr : point->Advise(sink, cookie);
}

HRESULT Unadvise(IUnknown* source, const IID& iid, std::uint32_t cookie) {
  ComPtr<IConnectionPoint> point;
  HRESULT hr = PointOf(source, iid, &point);
  return Failed(hr) ? hr : point->Unadvise(cookie);
}

}  // namespace tarvex::com
