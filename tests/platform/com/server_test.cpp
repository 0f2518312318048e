/*
 * Tests the in-process server path end to end. A test server library registers its counter class,
 * and objects are created from it both by class identifier and by ProgID. A failure raised inside
 * the library is read back through the host's error info, unregistration stops new creation, and
 * the library is unloaded only after its last object is released. Further tests check each way a
 * class lookup can fail, and that a class object registered by the program itself is found before
 * the registry.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "platform/com/class_factory.h"
#include "platform/com/error_info.h"
#include "platform/com/registry.h"
#include "tests/platform/com/com_fixture.h"
#include "tests/platform/com/test_server.h"

// The server library carries its own copy of the COM library, whose classes
// and globals therefore exist twice (identical) in this process; the sanitizer
// is told to report only copies that differ.
extern "C" const char* __asan_default_options() {
  return "detect_odr_violation=1";
}

namespace tarvex::com {
namespace {

using testing::CLSID_TestCounter;

class ServerTest : public ComTest {
 protected:
  // Path of the built test server library, fixed at build time; it is passed to RegisterServer,
  // UnregisterServer and dlopen.
  const std::filesystem::path server_ = TEST_SERVER_PATH;
};

TEST_F(ServerTest, RegisteredServerIsCreatedByClassAndByProgIdUntilUnregistered) {
  ComPtr<IDispatch> counter;
  // Before registration the class is unknown, so creation fails without any library being found.
  EXPECT_EQ(
      CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_INPROC_SERVER, IDispatch::kIid, counter.PutVoid()),
      REGDB_E_CLASSNOTREG);

  ASSERT_EQ(RegisterServer(server_), S_OK);
  Registry registry;
  const std::string classKey = "CLSID\\" + GuidToString(CLSID_TestCounter);
  // The registration script writes %MODULE%, which the server fills with the path of its own
  // loaded file, so the value is compared with the canonical path and not with server_ as written.
  EXPECT_EQ(registry.GetValue(classKey + "\\InprocServer32"), std::filesystem::canonical(server_).string());
  EXPECT_EQ(registry.GetValue(classKey + "\\InprocServer32", "ThreadingModel"), "Apartment");

  ASSERT_EQ(
      CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_INPROC_SERVER, IDispatch::kIid, counter.PutVoid()),
      S_OK);
  // Count and Add take VT_I4 in the server's type info, so the string "40" and the double 2.0 must
  // be coerced before Counter sees them; Add then returns 40 + 2 = 42.
  ASSERT_EQ(DispatchPut(counter.Get(), testing::DISPID_COUNT, Variant(u"40")), S_OK);
  Variant result;
  const Variant two[] = {Variant(2.0)};
  ASSERT_EQ(DispatchCall(counter.Get(), testing::DISPID_ADD, two, &result), S_OK);
  EXPECT_EQ(result.lVal, 42);

  // The server's failure reaches the host's error slot.
  EXPECT_EQ(DispatchPut(counter.Get(), testing::DISPID_COUNT, Variant(std::int32_t{-1})),
            CTL_E_INVALIDPROPERTYVALUE);
  ComPtr<IErrorInfo> info;
  ASSERT_EQ(GetErrorInfo(0, info.Put()), S_OK);
  Bstr description;
  info->GetDescription(description.Put());
  EXPECT_EQ(description.Utf8(), "negative count");

  ComPtr<IDispatch> byProgId;
  ASSERT_EQ(
      CoCreateInstance(testing::kTestCounterProgId, nullptr, CLSCTX_ALL, IDispatch::kIid, byProgId.PutVoid()),
      S_OK);
  // The version-independent ProgID has its own CLSID key, so it resolves to the same class; each
  // creation yields a fresh object, hence the inequality below.
  ASSERT_EQ(CoCreateInstance(testing::kTestCounterIndependentProgId, nullptr, CLSCTX_ALL, IDispatch::kIid,
                             byProgId.PutVoid()),
            S_OK);
  EXPECT_NE(byProgId.Get(), counter.Get());
  std::u16string progId;
  ASSERT_EQ(ProgIDFromCLSID(CLSID_TestCounter, &progId), S_OK);
  EXPECT_EQ(progId, testing::kTestCounterProgId);

  // Unregistration removes the ProgID and class keys whole but leaves the shared CLSID parent key.
  ASSERT_EQ(UnregisterServer(server_), S_OK);
  EXPECT_FALSE(registry.KeyExists(classKey));
  EXPECT_TRUE(registry.KeyExists("CLSID"));
  EXPECT_FALSE(registry.KeyExists(testing::KeyName(testing::kTestCounterProgId)));
  ComPtr<IDispatch> refused;
  EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_ALL, IDispatch::kIid, refused.PutVoid()),
            REGDB_E_CLASSNOTREG);
  // With the ProgID key gone the name no longer maps to a class, which is reported as a bad class
  // string rather than an unregistered class.
  EXPECT_EQ(
      CoCreateInstance(testing::kTestCounterProgId, nullptr, CLSCTX_ALL, IDispatch::kIid, refused.PutVoid()),
      CO_E_CLASSSTRING);
  EXPECT_FALSE(refused);
  // Objects made before go on working.
  ASSERT_EQ(DispatchGet(counter.Get(), testing::DISPID_COUNT, &result), S_OK);
  EXPECT_EQ(result.lVal, 42);

  // The library stays loaded while its objects live, and goes when they are gone.
  byProgId = nullptr;
  CoFreeUnusedLibraries();
  // RTLD_NOLOAD returns a handle only if the library is still loaded, and it adds a reference that
  // dlclose gives back. Because counter is still alive, the server's lock count is nonzero and
  // CoFreeUnusedLibraries must keep the library.
  void* loaded = dlopen(server_.c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(loaded, nullptr);
  dlclose(loaded);
  counter = nullptr;
  CoFreeUnusedLibraries();
  // With no Counter left, DllCanUnloadNow answers S_OK, so the library is unloaded and the probe
  // finds nothing.
  EXPECT_EQ(dlopen(server_.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}

// Points one class key at successively better targets: a file that does not exist, a library
// lacking DllGetClassObject, and the real server, whose DllGetClassObject refuses every class but
// CLSID_TestCounter.
TEST_F(ServerTest, ClassLookupFailures) {
  ComPtr<IUnknown> object;
  Registry registry;
  const CLSID missing = MakeGuid("00000000-1111-2222-3333-444444444444");
  const std::string key = "CLSID\\" + GuidToString(missing) + "\\InprocServer32";
  ASSERT_TRUE(registry.SetValue(key, "", (root_ / "nowhere.so").string()));
  EXPECT_EQ(CoCreateInstance(missing, nullptr, CLSCTX_ALL, IUnknown::kIid, object.PutVoid()),
            CO_E_DLLNOTFOUND);
  // A library without the export.
  ASSERT_TRUE(registry.SetValue(key, "", "libc.so.6"));
  EXPECT_EQ(CoCreateInstance(missing, nullptr, CLSCTX_ALL, IUnknown::kIid, object.PutVoid()),
            CO_E_ERRORINDLL);
  // The server library that does not serve this class.
  ASSERT_TRUE(registry.SetValue(key, "", std::filesystem::canonical(server_).string()));
  EXPECT_EQ(CoCreateInstance(missing, nullptr, CLSCTX_ALL, IUnknown::kIid, object.PutVoid()),
            CLASS_E_CLASSNOTAVAILABLE);
  // Text that is neither a registered ProgID nor a class identifier is reported as a bad class
  // string.
  EXPECT_EQ(CoCreateInstance(u"{not a class}", nullptr, CLSCTX_ALL, IUnknown::kIid, object.PutVoid()),
            CO_E_CLASSSTRING);
  EXPECT_EQ(CoCreateInstance(CLSID_NULL, nullptr, CLSCTX_ALL, IUnknown::kIid, object.PutVoid()),
            REGDB_E_CLASSNOTREG);
}

// A class object the program serves itself, found before the registry.
class Local final : public Implements<IClassFactory> {
 public:
  // Ignores the outer object and returns the factory itself, so the test can tell that creation
  // was served by this object and not by a library.
  HRESULT CreateInstance(IUnknown*, const IID& iid, void** object) override {
    return QueryInterface(iid, object);
  }
  HRESULT LockServer(bool) override { return S_OK; }
};

// A program-registered class object is consulted before the registry. After its cookie is revoked,
// creation falls back to the registry, which in this test holds no entry for the class. A second
// revoke of the same cookie is an invalid argument.
TEST_F(ServerTest, ProgramClassObjectsComeFirst) {
  auto local = MakeObject<Local>();
  std::uint32_t cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(CLSID_TestCounter, local->Identity(), &cookie), S_OK);
  ComPtr<IClassFactory> made;
  ASSERT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_ALL, IClassFactory::kIid, made.PutVoid()),
            S_OK);
  EXPECT_EQ(made.Get(), static_cast<IClassFactory*>(local.Get()));
  ASSERT_EQ(CoRevokeClassObject(cookie), S_OK);
  EXPECT_EQ(CoRevokeClassObject(cookie), E_INVALIDARG);
  EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_ALL, IClassFactory::kIid, made.PutVoid()),
            REGDB_E_CLASSNOTREG);
}

}  // namespace
}  // namespace tarvex::com
