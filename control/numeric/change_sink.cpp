/*
 * Attaches property-notify sinks to a control's sub-objects and passes their notifications to the
 * owning control, tagged with the sub-object id. ChangeSinkList owns the sinks: AttachSink
 * replaces any earlier sink for an id, RemoveSink disconnects a sink before erasing it, and the
 * destructor disconnects all of them.
 */
#include "control/numeric/change_sink.h"

namespace tarvex::tovel {

using namespace com;

HRESULT ChangeSink::QueryInterface(const IID& iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // `*object` is cleared first, so any refusal leaves it null.
  if (iid != IUnknown::kIid && iid != IPropertyNotifySink::kIid) return E_NOINTERFACE;
  *object = static_cast<IPropertyNotifySink*>(this);
  return S_OK;
}

HRESULT ChangeSink::OnChanged(DISPID dispid) {
  owner_->SubObjectChanged(id_, dispid);
  return S_OK;
}

HRESULT ChangeSink::OnRequestEdit(DISPID dispid) {
  // The owner's answer is returned unchanged, which lets the control refuse the edit.
  return owner_->SubObjectRequestEdit(id_, dispid);
}

bool ChangeSink::Connect(IUnknown* object) {
  if (!object || Failed(Advise(object, static_cast<IPropertyNotifySink*>(this), iid_, &cookie_)))
    return false;
  // `object_` is set only after Advise succeeds, so Disconnect on a sink that never connected
  // calls no Unadvise.
  object_ = object;
  return true;
}

void ChangeSink::Disconnect() {
  if (object_) Unadvise(object_, iid_, cookie_);
  object_ = nullptr;
  cookie_ = 0;
}

ChangeSinkList::~ChangeSinkList() {
  for (auto& sink : sinks_) sink->Disconnect();
}

int ChangeSinkList::Find(std::int16_t id) const {
  for (std::size_t i = 0; i < sinks_.size(); ++i) {
    if (sinks_[i]->Id() == id) return static_cast<int>(i);
  }
  return -1;
}

void ChangeSinkList::Add(std::unique_ptr<ChangeSink> sink) {
  // Capacity grows by 8 at a time (8, 16, 24) instead of by the vector's own growth.
  if (sinks_.size() == sinks_.capacity()) sinks_.reserve(sinks_.capacity() + kGrowth);
  sinks_.push_back(std::move(sink));
}

bool ChangeSinkList::RemoveAt(int index) {
  if (index < 0 || index >= static_cast<int>(sinks_.size())) return false;
  // RemoveAt does not disconnect; RemoveSink does that first.
  sinks_.erase(sinks_.begin() + index);
  return true;
}

bool ChangeSinkList::RemoveSink(std::int16_t id) {
  const int index = Find(id);
  if (index < 0) return false;
  sinks_[static_cast<std::size_t>(index)]->Disconnect();
  return RemoveAt(index);
}

bool ChangeSinkList::AttachSink(std::int16_t id, IUnknown* object, SubObjectOwner* owner) {
  // The old sink is removed even if the new one fails to connect, so a failure leaves the id with
  // no sink.
  RemoveSink(id);
  auto sink = std::make_unique<ChangeSink>(id, owner);
  if (!sink->Connect(object)) return false;
  Add(std::move(sink));
  return true;
}

}  // namespace tarvex::tovel
