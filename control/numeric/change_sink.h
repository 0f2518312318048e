#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/com/connection_point.h"

namespace tarvex::tovel {

// What a sub-object's own property change reaches: the control.
class SubObjectOwner {
 public:
  virtual void SubObjectChanged(std::int16_t id, com::DISPID dispid) = 0;
  virtual com::HRESULT SubObjectRequestEdit(std::int16_t id, com::DISPID dispid) = 0;

 protected:
  ~SubObjectOwner() = default;
};

// A property-notify sink on one sub-object (Caption 1000, Spin 1001, Font -512). Its owner
// deletes it; AddRef and Release only count.
class ChangeSink final : public com::IPropertyNotifySink {
 public:
  ChangeSink(std::int16_t id, SubObjectOwner* owner) : id_(id), owner_(owner) {}

  com::HRESULT QueryInterface(const com::IID& iid, void** object) override;
  std::uint32_t AddRef() override { return ++references_; }
  std::uint32_t Release() override { return --references_; }
  com::HRESULT OnChanged(com::DISPID dispid) override;
  com::HRESULT OnRequestEdit(com::DISPID dispid) override;

  std::int16_t Id() const { return id_; }
  // Connects to `object`'s point for IPropertyNotifySink; false when it cannot.
  bool Connect(com::IUnknown* object);
  void Disconnect();

 private:
  std::int16_t id_;
  SubObjectOwner* owner_;
  com::IUnknown* object_ = nullptr;  // kept reachable by the connection itself
  com::IID iid_ = com::IPropertyNotifySink::kIid;
  std::uint32_t cookie_ = 0;
  std::uint32_t references_ = 1;
};

// The sinks of one control, by sub-object id.
class ChangeSinkList {
 public:
  ChangeSinkList() { sinks_.reserve(kGrowth); }
  ~ChangeSinkList();
  ChangeSinkList(const ChangeSinkList&) = delete;
  ChangeSinkList& operator=(const ChangeSinkList&) = delete;

  int Find(std::int16_t id) const;  // index of the first sink with `id`, or -1
  void Add(std::unique_ptr<ChangeSink> sink);
  bool RemoveAt(int index);
  std::size_t Count() const { return sinks_.size(); }

  // Removes the sink of `id` (disconnected first); false when there is none.
  bool RemoveSink(std::int16_t id);
  // Replaces the sink of `id` by one connected to `object`; false when it cannot connect.
  bool AttachSink(std::int16_t id, com::IUnknown* object, SubObjectOwner* owner);

 private:
  static constexpr std::size_t kGrowth = 8;
  std::vector<std::unique_ptr<ChangeSink>> sinks_;
};

}  // namespace tarvex::tovel
