#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/com/unknown.h"

// Connection points: an object's outgoing interfaces, to which sinks connect.
namespace tarvex::com {

class IConnectionPointContainer;

struct CONNECTDATA {
  IUnknown* pUnk = nullptr;  // an AddRef'd reference for the receiver
  std::uint32_t dwCookie = 0;
};

class IEnumConnections : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("B196B287-BAB4-101A-B69C-00AA00341D07");
  virtual HRESULT Next(std::uint32_t count, CONNECTDATA* items, std::uint32_t* fetched) = 0;
  virtual HRESULT Skip(std::uint32_t count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumConnections** copy) = 0;

 protected:
  ~IEnumConnections() = default;
};

class IConnectionPoint : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("B196B286-BAB4-101A-B69C-00AA00341D07");
  virtual HRESULT GetConnectionInterface(IID* iid) = 0;
  virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) = 0;
  virtual HRESULT Advise(IUnknown* sink, std::uint32_t* cookie) = 0;
  virtual HRESULT Unadvise(std::uint32_t cookie) = 0;
  virtual HRESULT EnumConnections(IEnumConnections** connections) = 0;

 protected:
  ~IConnectionPoint() = default;
};

class IEnumConnectionPoints : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("B196B285-BAB4-101A-B69C-00AA00341D07");
  virtual HRESULT Next(std::uint32_t count, IConnectionPoint** items, std::uint32_t* fetched) = 0;
  virtual HRESULT Skip(std::uint32_t count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumConnectionPoints** copy) = 0;

 protected:
  ~IEnumConnectionPoints() = default;
};

class IConnectionPointContainer : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("B196B284-BAB4-101A-B69C-00AA00341D07");
  virtual HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) = 0;
  virtual HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** point) = 0;

 protected:
  ~IConnectionPointContainer() = default;
};

// The sink of property changes.
class IPropertyNotifySink : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("9BFBBC02-EFF1-101A-84ED-00AA00341D07");
  virtual HRESULT OnChanged(DISPID id) = 0;
  // S_OK lets the change go ahead, S_FALSE refuses it.
  virtual HRESULT OnRequestEdit(DISPID id) = 0;

 protected:
  ~IPropertyNotifySink() = default;
};

// One connection point, a member of the object that owns it: it lives and
// counts references with that object. Cookies are slot numbers from 1; an
// unadvised slot stays empty and is used again by a later Advise.
class ConnectionPoint final : public IConnectionPoint {
 public:
  ConnectionPoint(IConnectionPointContainer* owner, const IID& iid) : owner_(owner), iid_(iid) {}
  ConnectionPoint(const ConnectionPoint&) = delete;
  ConnectionPoint& operator=(const ConnectionPoint&) = delete;
  ~ConnectionPoint() = default;

  HRESULT QueryInterface(const IID& iid, void** object) override;
  std::uint32_t AddRef() override { return owner_->AddRef(); }
  std::uint32_t Release() override { return owner_->Release(); }
  HRESULT GetConnectionInterface(IID* iid) override;
  HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
  // The sink must answer the point's interface (else CONNECT_E_CANNOTCONNECT).
  HRESULT Advise(IUnknown* sink, std::uint32_t* cookie) override;
  HRESULT Unadvise(std::uint32_t cookie) override;  // unknown cookie: CONNECT_E_NOCONNECTION
  HRESULT EnumConnections(IEnumConnections** connections) override;

  const IID& Iid() const { return iid_; }
  // The connected sinks (as the point's interface) in slot order, held for the
  // caller, so that a sink may unadvise while it is being called.
  std::vector<ComPtr<IUnknown>> Sinks() const;
  std::size_t SinkCount() const;
  // Drops every connection (the owner's final release).
  void UnadviseAll() { slots_.clear(); }

 private:
  IConnectionPointContainer* owner_;
  IID iid_;
  std::vector<ComPtr<IUnknown>> slots_;
};

// FindConnectionPoint and EnumConnectionPoints over an object's points.
HRESULT FindPoint(std::span<ConnectionPoint* const> points, const IID& iid, IConnectionPoint** point);
HRESULT EnumPoints(std::span<ConnectionPoint* const> points, IEnumConnectionPoints** out);

// OnChanged(id) to every IPropertyNotifySink of `point`; the results are ignored.
void NotifyChanged(const ConnectionPoint& point, DISPID id);
// OnRequestEdit(id): S_FALSE as soon as one sink refuses, else S_OK.
HRESULT RequestEdit(const ConnectionPoint& point, DISPID id);
// An event: Invoke(id, DISPATCH_METHOD) on every IDispatch sink of `point` with
// `arguments` in parameter order; a sink's failure is ignored.
void FireEvent(const ConnectionPoint& point, DISPID id, std::span<const VARIANT> arguments);
inline void FireEvent(const ConnectionPoint& point, DISPID id, std::span<const Variant> arguments) {
  FireEvent(point, id,
            std::span<const VARIANT>(static_cast<const VARIANT*>(arguments.data()), arguments.size()));
}

// A host's connection to an object's outgoing interface `iid`.
HRESULT Advise(IUnknown* source, IUnknown* sink, const IID& iid, std::uint32_t* cookie);
HRESULT Unadvise(IUnknown* source, const IID& iid, std::uint32_t cookie);

}  // namespace tarvex::com
