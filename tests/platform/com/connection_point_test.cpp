/*
 * Tests connection points. A Source container exposes an event point and a property-notification
 * point. Sink objects log every call they receive into one shared vector, so each test can compare
 * the exact order of deliveries. Sinks connect through the free Advise/Unadvise helpers or
 * directly through a point found with FindConnectionPoint. The source's points are fired with
 * FireEvent, NotifyChanged and RequestEdit. Flags set on a sink between fires make it fail, refuse
 * edits, or unadvise itself in the middle of a call.
 */
#include "platform/com/connection_point.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvex::com {
namespace {

constexpr IID kIidEvents = MakeGuid("7D3A9C21-1E4B-4F5A-9B6C-8D7E6F5A4B3C");
constexpr DISPID kChange = 1, kKeyUp = 5;

// A source with an event interface and property-change notification.
class Source final : public Implements<IConnectionPointContainer> {
 public:
  // Drops the connections on both points when the source ends, so advised sinks are released; the
  // last test checks this through a sink's reference count.
  ~Source() override {
    events_.UnadviseAll();
    notify_.UnadviseAll();
  }
  HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override {
    return EnumPoints(points_, points);
  }
  HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** point) override {
    return FindPoint(points_, iid, point);
  }
  ConnectionPoint events_{this, kIidEvents};
  ConnectionPoint notify_{this, IPropertyNotifySink::kIid};
  // This order is what enumeration returns: index 0 is the event point and index 1 the
  // notification point, as EnumerationsAndReferences expects.
  ConnectionPoint* points_[2] = {&events_, &notify_};
};

// Records what reaches it as "name:event(arguments)".
class Sink final : public Implements<IDispatch, IPropertyNotifySink> {
 public:
  Sink(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}

  HRESULT GetTypeInfoCount(std::uint32_t*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(std::uint32_t, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(const IID&, const OLECHAR* const*, std::uint32_t, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT Invoke(DISPID id, const IID&, LCID, std::uint16_t flags, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                 std::uint32_t*) override {
    // Builds an entry like "first:5(&13,1)". Arguments are walked from the last rgvarg slot down
    // because dispatch arguments are stored in reverse order, and a by-reference short prints as &
    // and its current value.
    std::string entry = name_ + ":" + std::to_string(id) + "(";
    for (std::uint32_t i = params->cArgs; i-- > 0;) {
      VARIANT& arg = params->rgvarg[i];
      entry += arg.vt == (VT_I2 | VT_BYREF) ? "&" + std::to_string(*arg.piVal) : Variant(arg).AsUtf8("?");
      if (i) entry += ",";
    }
    // Any flags other than plain DISPATCH_METHOD are marked in the entry, so the expected logs
    // also prove that events are fired as method calls.
    log_->push_back(entry + ")" + (flags == DISPATCH_METHOD ? "" : " not a method"));
    // For the key-up event rgvarg[1] is the first argument, the by-reference key. Zeroing it is
    // why the second sink logs &0 and why the caller's key ends at 0.
    if (id == kKeyUp) *params->rgvarg[1].piVal = 0;  // a handler that swallows the key
    // When set, the sink disconnects itself from inside its own call; SinkMayUnadviseWhileCalled
    // needs the point to cope with that during a fire.
    if (unadviseFrom_) unadviseFrom_->Unadvise(cookie_);
    // The failure is returned only after logging, so the test can see whether later sinks still
    // run.
    return failInvoke_ ? E_FAIL : S_OK;
  }
  HRESULT OnChanged(DISPID id) override {
    log_->push_back(name_ + ":changed " + std::to_string(id));
    return S_OK;
  }
  // S_FALSE is the refusal; a single refusing sink makes the whole RequestEdit answer S_FALSE.
  HRESULT OnRequestEdit(DISPID) override { return refuseEdit_ ? S_FALSE : S_OK; }

  bool failInvoke_ = false;
  bool refuseEdit_ = false;
  IConnectionPoint* unadviseFrom_ = nullptr;
  std::uint32_t cookie_ = 0;

 protected:
  // Answers both the event IID and IDispatch with the IDispatch part, which is what lets a sink be
  // advised on kIidEvents.
  void* QueryOther(const IID& iid) override {
    return iid == kIidEvents || iid == IDispatch::kIid ? static_cast<IDispatch*>(this) : nullptr;
  }

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

class ConnectionPointTest : public ::testing::Test {
 protected:
  std::vector<std::string> log_;
  // log_ is declared first, so it is constructed before the sinks that write into it.
  ComPtr<Source> source_ = MakeObject<Source>();
  ComPtr<Sink> first_ = MakeObject<Sink>("first", &log_);
  ComPtr<Sink> second_ = MakeObject<Sink>("second", &log_);
};

TEST_F(ConnectionPointTest, EventsReachTwoSinksUntilUnadvised) {
  std::uint32_t firstCookie = 0, secondCookie = 0;
  ASSERT_EQ(Advise(source_->Identity(), first_->Identity(), kIidEvents, &firstCookie), S_OK);
  ASSERT_EQ(Advise(source_->Identity(), second_->Identity(), kIidEvents, &secondCookie), S_OK);
  EXPECT_NE(firstCookie, secondCookie);
  EXPECT_EQ(source_->events_.SinkCount(), 2u);

  std::int16_t key = 13;
  first_->failInvoke_ = true;  // a failing sink does not stop the next one
  // Arguments are given in call order: the by-reference key first, then 1. The sink prints them
  // back in that same order.
  const Variant keyUp[] = {Variant::ByRef(VT_I2, &key), Variant(std::int16_t{1})};
  FireEvent(source_->events_, kKeyUp, keyUp);
  FireEvent(source_->events_, kChange, std::span<const Variant>());
  // The first sink sees 13 and zeros it, so the second sees &0. The first sink's E_FAIL did not
  // stop delivery to the second.
  EXPECT_EQ(log_, (std::vector<std::string>{"first:5(&13,1)", "second:5(&0,1)", "first:1()", "second:1()"}));
  EXPECT_EQ(key, 0);  // the by-reference argument came back changed

  log_.clear();
  ASSERT_EQ(Unadvise(source_->Identity(), kIidEvents, firstCookie), S_OK);
  // A cookie that was already released, and cookie 0, are both answered as no connection.
  EXPECT_EQ(Unadvise(source_->Identity(), kIidEvents, firstCookie), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(Unadvise(source_->Identity(), kIidEvents, 0), CONNECT_E_NOCONNECTION);
  FireEvent(source_->events_, kChange, std::span<const Variant>());
  EXPECT_EQ(log_, (std::vector<std::string>{"second:1()"}));

  // The free slot is used again.
  std::uint32_t again = 0;
  ASSERT_EQ(Advise(source_->Identity(), first_->Identity(), kIidEvents, &again), S_OK);
  // The new cookie equals the freed one, so cookies name slots that are reused rather than a count
  // that only goes up.
  EXPECT_EQ(again, firstCookie);
}

TEST_F(ConnectionPointTest, PropertyNotificationsAndRequestEdit) {
  std::uint32_t cookie = 0;
  ASSERT_EQ(Advise(source_->Identity(), first_->Identity(), IPropertyNotifySink::kIid, &cookie), S_OK);
  ASSERT_EQ(Advise(source_->Identity(), second_->Identity(), IPropertyNotifySink::kIid, &cookie), S_OK);
  NotifyChanged(source_->notify_, -512);
  EXPECT_EQ(log_, (std::vector<std::string>{"first:changed -512", "second:changed -512"}));
  // With no sink refusing, the answer is S_OK.
  EXPECT_EQ(RequestEdit(source_->notify_, 0), S_OK);
  second_->refuseEdit_ = true;
  EXPECT_EQ(RequestEdit(source_->notify_, 0), S_FALSE);
  // A sink that lacks the point's interface cannot connect; an unknown point is refused.
  ComPtr<IConnectionPoint> point;
  ASSERT_EQ(source_->FindConnectionPoint(IPropertyNotifySink::kIid, point.Put()), S_OK);
  // The source's own IUnknown lacks IPropertyNotifySink, so the point cannot obtain the sink
  // interface from it.
  ComPtr<IUnknown> notASink = source_.As<IUnknown>();
  EXPECT_EQ(point->Advise(notASink.Get(), &cookie), CONNECT_E_CANNOTCONNECT);
  // The failed Advise writes 0 over the cookie left by the earlier connection.
  EXPECT_EQ(cookie, 0u);
  // The source has no point for IDispatch, so the lookup fails as no connection.
  EXPECT_EQ(Advise(source_->Identity(), first_->Identity(), IDispatch::kIid, &cookie),
            CONNECT_E_NOCONNECTION);
}

TEST_F(ConnectionPointTest, SinkMayUnadviseWhileCalled) {
  ComPtr<IConnectionPoint> point;
  ASSERT_EQ(source_->FindConnectionPoint(kIidEvents, point.Put()), S_OK);
  // Each sink stores its own cookie so that it can unadvise itself from Invoke.
  ASSERT_EQ(point->Advise(first_->Identity(), &first_->cookie_), S_OK);
  ASSERT_EQ(point->Advise(second_->Identity(), &second_->cookie_), S_OK);
  first_->unadviseFrom_ = point.Get();
  FireEvent(source_->events_, kChange, std::span<const Variant>());
  FireEvent(source_->events_, kChange, std::span<const Variant>());
  // The first sink is removed during the first fire, yet the second still receives that fire; the
  // second fire reaches only the second sink.
  EXPECT_EQ(log_, (std::vector<std::string>{"first:1()", "second:1()", "second:1()"}));
}

TEST_F(ConnectionPointTest, EnumerationsAndReferences) {
  std::uint32_t cookie = 0;
  ASSERT_EQ(Advise(source_->Identity(), first_->Identity(), kIidEvents, &cookie), S_OK);
  ASSERT_EQ(Advise(source_->Identity(), second_->Identity(), kIidEvents, &cookie), S_OK);

  ComPtr<IEnumConnectionPoints> points;
  ASSERT_EQ(source_->EnumConnectionPoints(points.Put()), S_OK);
  IConnectionPoint* found[3] = {};
  std::uint32_t fetched = 0;
  // Asking for three items when there are two points gives S_FALSE with fetched set to 2. The
  // points come back with references, which the Release loop below gives up.
  EXPECT_EQ(points->Next(3, found, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 2u);
  IID iid;
  found[1]->GetConnectionInterface(&iid);
  EXPECT_EQ(iid, IPropertyNotifySink::kIid);
  ComPtr<IConnectionPointContainer> container;
  found[0]->GetConnectionPointContainer(container.Put());
  EXPECT_EQ(container.Get(), static_cast<IConnectionPointContainer*>(source_.Get()));
  container = nullptr;
  for (IConnectionPoint* p : {found[0], found[1]}) p->Release();

  ComPtr<IEnumConnections> connections;
  ASSERT_EQ(source_->events_.EnumConnections(connections.Put()), S_OK);
  CONNECTDATA data[2];
  ASSERT_EQ(connections->Next(2, data, &fetched), S_OK);
  // Cookies are 1 and 2, in the order the sinks were advised.
  EXPECT_EQ(data[0].dwCookie, 1u);
  EXPECT_EQ(data[1].dwCookie, 2u);
  EXPECT_EQ(data[1].pUnk, second_->Identity());
  // Each pUnk returned by Next carries a reference, which the test releases.
  for (CONNECTDATA& d : data) d.pUnk->Release();
  ComPtr<IEnumConnections> clone;
  connections->Reset();
  connections->Skip(1);
  // The clone starts from the original's position after Skip(1), so its first item is cookie 2.
  ASSERT_EQ(connections->Clone(clone.Put()), S_OK);
  ASSERT_EQ(clone->Next(1, data, nullptr), S_OK);
  EXPECT_EQ(data[0].dwCookie, 2u);
  data[0].pUnk->Release();

  // A connection point keeps its object alive (as do the enumerators of
  // points); the object's end drops the sinks.
  points = nullptr;
  std::uint32_t before = second_->ReferenceCount();
  ComPtr<IConnectionPoint> point;
  source_->FindConnectionPoint(kIidEvents, point.Put());
  // Dropping the test's pointer does not end the source while the found point holds it, so the
  // sinks stay connected; releasing the point ends the object, and each sink loses one reference.
  source_ = nullptr;
  EXPECT_EQ(second_->ReferenceCount(), before);
  point = nullptr;
  EXPECT_EQ(second_->ReferenceCount(), before - 1);
}

}  // namespace
}  // namespace tarvex::com
