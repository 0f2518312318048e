// libqelt60.so as a program meets it: registered, created by class and by ProgID, used through
// late binding against the real engine, unregistered; and refused without its engine.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "control/numeric/ole_control.h"
#include "control/numeric/tovel.h"
#include "platform/com/class_factory.h"
#include "platform/com/dispatch.h"
#include "platform/com/registry.h"
#include "platform/desktop/scripted_desktop.h"
#include "platform/winmsg/window.h"
#include "tests/control/numeric/server_fixture.h"
#include "tests/support/run_alone.h"

// The server carries its own copies of the shared libraries' code; the sanitizer is told to
// report only copies that differ.
extern "C" const char* __asan_default_options() {
  return "detect_odr_violation=1";
}

namespace tarvex::tovel {
namespace {

using namespace com;

using Qelt60ServerTest = testing::ServerTest;

winmsg::LRESULT PlainProc(winmsg::Hwnd hwnd, winmsg::UINT message, winmsg::WPARAM wParam,
                          winmsg::LPARAM lParam) {
  return winmsg::DefWindowProc(hwnd, message, wParam, lParam);
}

// A client site that answers the ambient UserMode (run time) and nothing else.
class RunTimeSite final : public Implements<control::IOleClientSite, control::InvokeOnlyDispatch> {
 public:
  HRESULT ShowObject() override { return S_OK; }
  HRESULT OnShowWindow(bool) override { return S_OK; }
  HRESULT Invoke(DISPID id, const IID&, LCID, std::uint16_t, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                 std::uint32_t*) override {
    if (id != DISPID_AMBIENT_USERMODE || !result) return DISP_E_MEMBERNOTFOUND;
    *result = Variant(true);
    return S_OK;
  }
};

TEST_F(Qelt60ServerTest, RegisterCreateUseUnregister) {
  ComPtr<ITovel> box;
  EXPECT_EQ(CoCreateInstance(CLSID_kzTovel, nullptr, CLSCTX_INPROC_SERVER, ITovel::kIid, box.PutVoid()),
            REGDB_E_CLASSNOTREG);
  ASSERT_EQ(RegisterServer(server_), S_OK);
  Registry registry;
  const std::string key = "CLSID\\" + GuidToString(CLSID_kzTovel);
  EXPECT_EQ(registry.GetValue(key + "\\InprocServer32"), std::filesystem::canonical(server_).string());
  EXPECT_EQ(registry.GetValue(key + "\\InprocServer32", "ThreadingModel"), "Apartment");
  EXPECT_EQ(registry.GetValue(key + "\\MiscStatus\\1"), "131473");
  EXPECT_EQ(registry.GetValue("Kelm.Tovel7\\CurVer"), "Kelm.Tovel7.7");
  EXPECT_TRUE(registry.KeyExists(key + "\\Implemented Categories\\{7DD95802-9882-11CF-9FA9-00AA006C42C4}"));

  ASSERT_EQ(CoCreateInstance(CLSID_kzTovel, nullptr, CLSCTX_INPROC_SERVER, ITovel::kIid, box.PutVoid()),
            S_OK);
  void* library = dlopen(std::filesystem::canonical(server_).c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(library, nullptr);
  auto canUnload = reinterpret_cast<DllCanUnloadNowFunction>(dlsym(library, "DllCanUnloadNow"));
  ASSERT_NE(canUnload, nullptr);
  EXPECT_EQ(canUnload(), S_FALSE);  // a box lives
  ComPtr<IDispatch> byProgId;
  ASSERT_EQ(CoCreateInstance(u"Kelm.Tovel7", nullptr, CLSCTX_ALL, IDispatch::kIid, byProgId.PutVoid()), S_OK);
  byProgId = nullptr;

  // In place in a window of its own, the real engine behind it.
  winmsg::WindowClass parentClass;
  parentClass.name = "Qelt60TestParent";
  parentClass.wndProc = PlainProc;
  winmsg::RegisterClass(parentClass);
  const winmsg::Hwnd parent =
      winmsg::CreateWindowEx(0, "Qelt60TestParent", "", 0, 0, 0, 300, 100, winmsg::kNoWindow, 0, 0);
  const winmsg::Rect place{0, 0, 120, 24};
  auto ole = box.As<control::IOleObject>();
  auto site = MakeObject<RunTimeSite>();
  ASSERT_EQ(ole->SetClientSite(site.Get()), S_OK);
  ASSERT_EQ(ole->DoVerb(control::OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, parent, &place), S_OK);
  ASSERT_EQ(DispatchPut(box.Get(), DISPID_VALUE, Variant(42.0)), S_OK);
  Variant text;
  ASSERT_EQ(DispatchGet(box.Get(), kDispText, &text), S_OK);
  EXPECT_EQ(text.AsUtf8(), "42");
  ole->Close(0);
  ole = nullptr;
  box = nullptr;
  winmsg::DestroyWindow(parent);
  winmsg::UnregisterClass("Qelt60TestParent");
  EXPECT_EQ(canUnload(), S_OK);
  dlclose(library);

  ASSERT_EQ(UnregisterServer(server_), S_OK);
  EXPECT_TRUE(registry.KeyExists("CLSID"));
  EXPECT_FALSE(registry.KeyExists(key));
  EXPECT_FALSE(registry.KeyExists("Kelm.Tovel7"));
  EXPECT_FALSE(registry.KeyExists("Kelm.Tovel7.7"));
  EXPECT_EQ(CoCreateInstance(CLSID_kzTovel, nullptr, CLSCTX_INPROC_SERVER, ITovel::kIid, box.PutVoid()),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(CoCreateInstance(u"Kelm.Tovel7", nullptr, CLSCTX_ALL, IDispatch::kIid, byProgId.PutVoid()),
            CO_E_CLASSSTRING);
}

TEST_F(Qelt60ServerTest, WithoutTheEngineBesideItTheLibraryRefusesToServe) {
  // The library takes an engine the process has loaded already, so after a test that loaded
  // one the test runs again alone, in a process of its own.
  if (void* engine = dlopen("libkzbase7.so", RTLD_NOW | RTLD_NOLOAD)) {
    dlclose(engine);
    ASSERT_FALSE(test_support::RunningAlone()) << "the engine is loaded before the test begins";
    EXPECT_TRUE(test_support::RunAgainAlone());
    return;
  }
  const std::filesystem::path alone = root_ / "libqelt60.so";
  std::filesystem::copy_file(server_, alone);
  desktop::ScriptedDesktop desk;
  desktop::ScopedDesktop scoped(desk);
  EXPECT_NE(RegisterServer(alone), S_OK);
  EXPECT_FALSE(Registry().KeyExists("CLSID\\" + GuidToString(CLSID_kzTovel)));
  ASSERT_FALSE(desk.GetTranscript().Records().empty());
  EXPECT_NE(desk.GetTranscript().Text().find("GetLastError"), std::string::npos);
}

}  // namespace
}  // namespace tarvex::tovel
