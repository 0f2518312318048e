/*
 * Stands in for the native text-entry engine and its COM helper objects so the numeric control can
 * be tested without them. EngineProc logs each listed message as a line of text in a shared log,
 * answers a set of queries from one process-wide EngineState, and hands other messages to default
 * handling. Fake caption, spin and key objects, a container site and an event sink also write
 * their calls into that log. Constructing RecordingEngine resets every shared store and registers
 * the window classes and the three class factories, and its destructor undoes those registrations.
 * MakeControl creates, sites and optionally activates a control, then empties the log so tests see
 * only their own traffic.
 */
#include "tests/control/numeric/recording_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "control/engine/engine_messages.h"
#include "control/numeric/tovel_control.h"
#include "platform/com/class_factory.h"
#include "platform/com/type_info.h"
#include "platform/text/cp932.h"
#include "platform/winmsg/messages.h"

namespace tarvex::tovel::testing {

using namespace com;
using namespace engine;
using winmsg::Hwnd;
using winmsg::LPARAM;
using winmsg::LRESULT;
using winmsg::UINT;
using winmsg::WPARAM;

// Function-local static, built on first use and shared by the engine, the fakes, the site and the
// sink; the RecordingEngine constructor clears it.
Log& TheLog() {
  static Log log;
  return log;
}

// Read and written only through EngineProc; the RecordingEngine constructor replaces it with a
// default-constructed EngineState.
EngineState& Engine() {
  static EngineState state;
  return state;
}

// Optional callback that EventSink calls with each event's DISPID and arguments before logging it;
// reset to empty by the constructor.
EventHandler& EventHook() {
  static EventHandler hook;
  return hook;
}

// Key-to-action table answered by FakeKey::GetKeyAction; a key with no entry yields
// kKeyActionNone.
std::map<std::int16_t, std::int16_t>& KeyActions() {
  static std::map<std::int16_t, std::int16_t> actions;
  return actions;
}

// When set, TestSite::TranslateAccelerator forwards to it; while empty the site returns S_FALSE.
AcceleratorHandler& SiteAccelerator() {
  static AcceleratorHandler handler;
  return handler;
}

// Property store for FakeSpin keyed by DISPID; reading an id that was never put inserts it with
// value 0.
std::map<DISPID, std::int32_t>& SpinProperties() {
  static std::map<DISPID, std::int32_t> properties;
  return properties;
}

namespace {

// Only messages in this table are logged, under these names; messages handled below but absent
// here, such as ENGM_GETSELRANGE and EM_POSFROMCHAR, are answered without a log line.
const std::map<UINT, const char*>& Names() {
  static const std::map<UINT, const char*> names = {
      {ENGM_SETALIGNH, "SETALIGNH"},
      {ENGM_SETALIGNV, "SETALIGNV"},
      {ENGM_GETMARGINSLR, "GETMARGINSLR"},
      {ENGM_SETMARGINSLR, "SETMARGINSLR"},
      {ENGM_GETMARGINSTB, "GETMARGINSTB"},
      {ENGM_SETMARGINSTB, "SETMARGINSTB"},
      {ENGM_SETBACKCOLOR, "SETBACKCOLOR"},
      {ENGM_SETAPPEARANCE, "SETAPPEARANCE"},
      {ENGM_SETBORDER, "SETBORDER"},
      {ENGM_SETHIGHLIGHT, "SETHIGHLIGHT"},
      {ENGM_SETMOUSEPOINTER, "SETMOUSEPOINTER"},
      {ENGM_SETMOUSEICON, "SETMOUSEICON"},
      {ENGM_SETSPINDELAY, "SETSPINDELAY"},
      {ENGM_SETSPINENABLED, "SETSPINENABLED"},
      {ENGM_SETSPINLAYOUT, "SETSPINLAYOUT"},
      {ENGM_SETSPINSHOW, "SETSPINSHOW"},
      {ENGM_SETCONTEXTMENU, "SETCONTEXTMENU"},
      {ENGM_SETUSERMODE, "SETUSERMODE"},
      {ENGM_SETSPININCREMENT, "SETSPININCREMENT"},
      {ENGM_SETSPINWRAP, "SETSPINWRAP"},
      {ENGM_SETSPINKEYS, "SETSPINKEYS"},
      {ENGM_DATABIND, "DATABIND"},
      {ENGM_SETINSERT, "SETINSERT"},
      {ENGM_SETMODETOGGLE, "SETMODETOGGLE"},
      {ENGM_SETCLEARACTION, "SETCLEARACTION"},
      {ENGM_SETOPTION, "SETOPTION"},
      {ENGM_SETDECIMALPOINT, "SETDECIMALPOINT"},
      {ENGM_SETERRORBEEP, "SETERRORBEEP"},
      {ENGM_SETNEGCOLOR, "SETNEGCOLOR"},
      {ENGM_SETMOVEONLRKEY, "SETMOVEONLRKEY"},
      {ENGM_SETFORECOLOR, "SETFORECOLOR"},
      {ENGM_SETINTPLACES, "SETINTPLACES"},
      {ENGM_SETDECPLACES, "SETDECPLACES"},
      {ENGM_SETMINUSSIGN, "SETMINUSSIGN"},
      {ENGM_GETVALUE, "GETVALUE"},
      {ENGM_SETVALUE, "SETVALUE"},
      {ENGM_GETEDITSTATUS, "GETEDITSTATUS"},
      {ENGM_GETCURPOS, "GETCURPOS"},
      {ENGM_GETDECIMAL, "GETDECIMAL"},
      {ENGM_GETINTEGER, "GETINTEGER"},
      {ENGM_GETMIN, "GETMIN"},
      {ENGM_SETMIN, "SETMIN"},
      {ENGM_GETMAX, "GETMAX"},
      {ENGM_SETMAX, "SETMAX"},
      {ENGM_SETTEXT, "SETTEXT"},
      {ENGM_THREEZERO, "THREEZERO"},
      {ENGM_GETSELSTART, "GETSELSTART"},
      {ENGM_SETSELSTART, "SETSELSTART"},
      {ENGM_GETSELLENGTH, "GETSELLENGTH"},
      {ENGM_SETSELLENGTH, "SETSELLENGTH"},
      {ENGM_GETSELTEXT, "GETSELTEXT"},
      {ENGM_SETSELTEXT, "SETSELTEXT"},
      {ENGM_GETRECT, "GETRECT"},
      {ENGM_MOVEFOCUS, "MOVEFOCUS"},
      {ENGM_DROPENTER, "DROPENTER"},
      {ENGM_DROPLEAVE, "DROPLEAVE"},
      {ENGM_DROPDONE, "DROPDONE"},
      {ENGM_INSERTTEXT, "INSERTTEXT"},
      {winmsg::EM_SCROLLCARET, "EM_SCROLLCARET"},
      {winmsg::WM_SETFONT, "WM_SETFONT"},
      {winmsg::EM_SETREADONLY, "EM_SETREADONLY"},
      {winmsg::WM_CLEAR, "WM_CLEAR"},
      {winmsg::WM_ENABLE, "WM_ENABLE"},
      {winmsg::WM_NCPAINT, "WM_NCPAINT"},
      {winmsg::WM_GETTEXT, "WM_GETTEXT"},
      {winmsg::WM_KEYDOWN, "WM_KEYDOWN"},
      {winmsg::WM_KEYUP, "WM_KEYUP"},
      {winmsg::WM_CHAR, "WM_CHAR"},
      {winmsg::WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
      {winmsg::WM_LBUTTONUP, "WM_LBUTTONUP"},
      {winmsg::WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
      {winmsg::WM_KILLFOCUS, "WM_KILLFOCUS"},
      {winmsg::WM_SETFOCUS, "WM_SETFOCUS"},
  };
  return names;
}

bool Recorded(UINT message) {
  return Names().count(message) != 0;
}

// Formats a VARIANT for a log line, e.g. VT_I4 holding 7 gives "I4:7" and VT_R8 holding 1.5 gives
// "R8:1.5"; a null pointer gives "null" and any other type gives "vt" plus its type number.
std::string VariantText(const VARIANT* v) {
  if (!v) return "null";
  char buffer[64];
  switch (v->vt) {
    case VT_EMPTY:
      return "Empty";
    case VT_NULL:
      return "Null";
    case VT_I2:
      std::snprintf(buffer, sizeof buffer, "I2:%d", v->iVal);
      return buffer;
    case VT_I4:
      std::snprintf(buffer, sizeof buffer, "I4:%d", v->lVal);
      return buffer;
    case VT_R8:
      std::snprintf(buffer, sizeof buffer, "R8:%.15g", v->dblVal);
      return buffer;
    default:
      std::snprintf(buffer, sizeof buffer, "vt%d", v->vt);
      return buffer;
  }
}

// Messages whose lParam points to a VARIANT, either as input for the setters or as output for the
// getters.
bool TakesVariant(UINT message) {
  return message == ENGM_SETVALUE || message == ENGM_GETVALUE || message == ENGM_SETMIN ||
         message == ENGM_GETMIN || message == ENGM_SETMAX || message == ENGM_GETMAX ||
         message == ENGM_GETDECIMAL || message == ENGM_GETINTEGER;
}

// The two colour setters carry their colour in lParam rather than wParam.
bool UsesLParam(UINT message) {
  return message == ENGM_SETFORECOLOR || message == ENGM_SETNEGCOLOR;
}

// Runs in a fixed order: WM_CREATE first, then logging, then any canned answer from the state,
// then the built-in handling.
LRESULT EngineProc(Hwnd hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  EngineState& e = Engine();
  // Handled before logging and returns 0 so creation goes on; hostedTag is true only when the
  // create parameters equal kHostedCreateTag, and a null CreateStruct gives false.
  if (message == winmsg::WM_CREATE) {
    const auto* cs = reinterpret_cast<const winmsg::CreateStruct*>(lParam);
    e.hostedTag = cs && cs->createParams == kHostedCreateTag;
    return 0;
  }
  if (Recorded(message)) {
    // The line starts with the message name and gets one argument appended, chosen by what kind of
    // payload the message carries.
    std::string line = Names().at(message);
    if (TakesVariant(message)) {
      // Only the setters log their variant; for the getters lParam is an output slot whose
      // contents are not yet meaningful.
      if (message == ENGM_SETVALUE || message == ENGM_SETMIN || message == ENGM_SETMAX) {
        line += " " + VariantText(reinterpret_cast<const VARIANT*>(lParam));
      }
    } else if (message == ENGM_SETTEXT || message == ENGM_SETSELTEXT) {
      // A null text pointer is logged as empty quotes.
      line += " \"" + std::string(lParam ? reinterpret_cast<const char*>(lParam) : "") + "\"";
    } else if (message == ENGM_INSERTTEXT) {
      // The position, then the text as UTF-8.
      line += " " + std::to_string(wParam) + " \"" +
              text::DecodeCp932(lParam ? reinterpret_cast<const char*>(lParam) : "") + "\"";
    } else if (UsesLParam(message)) {
      char buffer[32];
      // Colours are logged in hex, e.g. lParam 255 gives " 0xFF".
      std::snprintf(buffer, sizeof buffer, " 0x%X", static_cast<unsigned>(lParam));
      line += buffer;
    } else if (message == ENGM_SETBACKCOLOR || message == ENGM_SETMARGINSLR || message == ENGM_SETMARGINSTB) {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, " 0x%X", static_cast<unsigned>(wParam));
      line += buffer;
    } else if (message != winmsg::WM_GETTEXT && message != winmsg::WM_SETFONT && message != ENGM_GETRECT &&
               message != winmsg::WM_KILLFOCUS && message != winmsg::WM_SETFOCUS &&
               message != ENGM_DROPENTER && message != ENGM_DROPLEAVE && message != ENGM_DROPDONE &&
               message != winmsg::EM_SCROLLCARET &&
               !(message >= ENGM_GETSELSTART && message <= ENGM_GETSELTEXT && (message & 1) == 0)) {
      line += " " + std::to_string(static_cast<std::intptr_t>(wParam));
    }
    // Added before the message is handled so the WM_CHAR branch below can append to this same
    // line.
    TheLog().Add(line);
  }
  // A nonzero canned answer overrides all handling below; an entry of 0 falls through, so a forced
  // answer of zero cannot be set this way.
  if (auto it = e.answers.find(message); it != e.answers.end() && it->second != 0) return it->second;
  switch (message) {
    case ENGM_GETVALUE:
      // Clearing first releases whatever the caller's variant held before the state's value is
      // copied in.
      VariantClear(reinterpret_cast<VARIANT*>(lParam));
      VariantCopy(reinterpret_cast<VARIANT*>(lParam), &e.value);
      return 0;
    case ENGM_SETVALUE:
      // Stores a copy of the incoming variant; when notifyValueWrites is set it synchronously
      // sends the window WM_COMMAND with ENGN_CHANGE in the high word of wParam and 0 in the low
      // word.
      e.value = Variant(*reinterpret_cast<const VARIANT*>(lParam));
      if (e.notifyValueWrites) {
        winmsg::SendMessage(hwnd, winmsg::WM_COMMAND, static_cast<WPARAM>(ENGN_CHANGE) << 16, 0);
      }
      return 0;
    case ENGM_GETMIN:
    case ENGM_GETMAX:
      VariantClear(reinterpret_cast<VARIANT*>(lParam));
      VariantCopy(reinterpret_cast<VARIANT*>(lParam), message == ENGM_GETMIN ? &e.minimum : &e.maximum);
      return 0;
    case ENGM_SETMIN:
      // Bounds are stored as doubles whatever type arrives, so setting VT_I4 5 later reads back
      // from GETMIN as R8 5.
      e.minimum = Variant(Variant(*reinterpret_cast<const VARIANT*>(lParam)).AsDouble());
      return 0;
    case ENGM_SETMAX:
      e.maximum = Variant(Variant(*reinterpret_cast<const VARIANT*>(lParam)).AsDouble());
      return 0;
    case ENGM_GETMARGINSLR:
      // Margins are returned exactly as they were stored by the matching setter.
      return static_cast<LRESULT>(e.marginsLR);
    case ENGM_GETMARGINSTB:
      return static_cast<LRESULT>(e.marginsTB);
    case ENGM_SETMARGINSLR:
      e.marginsLR = static_cast<std::uint32_t>(wParam);
      return 0;
    case ENGM_SETMARGINSTB:
      e.marginsTB = static_cast<std::uint32_t>(wParam);
      return 0;
    case ENGM_SETTEXT:
      // The length comes from the low 16 bits of wParam, so lParam need not be terminated; wParam
      // 0x10003 copies 3 bytes. Empty text makes the value Null; any other text is parsed with
      // atof, which gives 0.0 for non-numeric text.
      e.text = std::string(reinterpret_cast<const char*>(lParam), wParam & 0xFFFF);
      e.value = e.text.empty() ? Variant::Null() : Variant(std::atof(e.text.c_str()));
      return 0;
    case ENGM_GETRECT:
      *reinterpret_cast<winmsg::Rect*>(lParam) = {0, 0, 80, 20};
      return 0;
    case ENGM_GETSELRANGE:
      // Each out pointer is written only when it is non-null, so a caller can ask for just the
      // anchor or just the caret.
      if (wParam) *reinterpret_cast<std::uint32_t*>(wParam) = e.anchor;
      if (lParam) *reinterpret_cast<std::uint32_t*>(lParam) = e.caret;
      return 0;
    case ENGM_GETSELLENGTH:
      // Absolute difference, so the order does not matter: anchor 5 and caret 2 give 3, as do
      // anchor 2 and caret 5.
      return static_cast<LRESULT>(e.anchor > e.caret ? e.anchor - e.caret : e.caret - e.anchor);
    case ENGM_GETSELTEXT: {
      // As the engine: at most 31 bytes and the terminator into the caller's 32 bytes.
      const std::size_t count = std::min<std::size_t>(31, e.selText.size());
      // The caller's buffer must hold count plus one bytes; a selection of 40 bytes is cut to 31
      // and terminated.
      std::memcpy(reinterpret_cast<char*>(lParam), e.selText.data(), count);
      reinterpret_cast<char*>(lParam)[count] = '\0';
      return 0;
    }
    case winmsg::EM_POSFROMCHAR: {
      // Character index n maps to x = 4 + 8n at y 2, e.g. index 3 gives x 28; the point is written
      // to the wParam array when given and is also returned packed.
      const auto x = static_cast<std::int32_t>(4 + 8 * lParam);
      if (wParam) {
        reinterpret_cast<std::int32_t*>(wParam)[0] = x;
        reinterpret_cast<std::int32_t*>(wParam)[1] = 2;
      }
      return winmsg::MakeLParam(x, 2);
    }
    case winmsg::EM_CHARFROMPOS: {
      // x is the signed low word of lParam and maps back to x / 8, clamped at 0, so x 28 or 31
      // gives index 3 and x -12 gives 0.
      const int x = static_cast<std::int16_t>(lParam & 0xFFFF);
      return std::max(0, (x - 4 + 4) / 8);
    }
    case winmsg::WM_GETTEXT: {
      // The limit counts the terminator and 0 writes nothing; with text "12345" and wParam 4 the
      // buffer gets "123" and the result is 3.
      const std::size_t limit = wParam;
      if (limit == 0) return 0;
      const std::size_t count = std::min(limit - 1, e.text.size());
      std::memcpy(reinterpret_cast<char*>(lParam), e.text.data(), count);
      reinterpret_cast<char*>(lParam)[count] = '\0';
      return static_cast<LRESULT>(count);
    }
    case winmsg::WM_LBUTTONDOWN:
      // Resent synchronously to the same window as ENGR_MOUSEDOWN with wParam 0 and the original
      // lParam.
      winmsg::SendMessage(hwnd, ENGR_MOUSEDOWN, 0, lParam);
      return 0;
    case winmsg::WM_CHAR: {
      // As the real engine: a lead byte takes its trail byte with it.
      winmsg::Msg trail;
      // When the byte is a CP932 lead byte and another WM_CHAR is queued, that message is removed
      // and its code appended to this message's log line, so the trail byte is never dispatched or
      // logged on its own.
      if (text::IsLeadByte(static_cast<unsigned char>(wParam)) &&
          winmsg::PeekMessage(&trail, hwnd, winmsg::WM_CHAR, winmsg::WM_CHAR, winmsg::PM_REMOVE)) {
        TheLog().AmendLast(" " + std::to_string(trail.wParam));  // logged just above
      }
      return 0;
    }
    default:
      // Messages in this range that reach here read as 0 rather than going to default handling.
      if (message >= 0x1000 && message < 0x5000) return 0;
      return winmsg::DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// ---- fake sub-objects -----------------------------------------------------------------------

template <class Disp, class... More>
class FakeSub : public Implements<Disp, More..., IConnectionPointContainer, IPersistStream> {
 public:
  // Base for the three fakes: a dispatch interface reached only by DISPID, since name lookup
  // always fails, plus a single IPropertyNotifySink connection point and no-op stream persistence,
  // with the CLSID kept for GetClassID.
  explicit FakeSub(const CLSID& clsid) : clsid_(clsid), point_(this, IPropertyNotifySink::kIid) {}
  HRESULT GetTypeInfoCount(std::uint32_t* count) override { return Give(count, 0u); }
  HRESULT GetTypeInfo(std::uint32_t, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(const IID&, const OLECHAR* const*, std::uint32_t, LCID, DISPID*) override {
    return DISP_E_UNKNOWNNAME;
  }
  // A put with exactly one argument goes to PutProperty; anything else must be a get with a result
  // slot, otherwise DISP_E_MEMBERNOTFOUND.
  HRESULT Invoke(DISPID id, const IID&, LCID, std::uint16_t flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO*, std::uint32_t*) override {
    if ((flags & DISPATCH_PROPERTYPUT) != 0 && params && params->cArgs == 1)
      return PutProperty(id, params->rgvarg[0]);
    if ((flags & DISPATCH_PROPERTYGET) == 0 || !result) return DISP_E_MEMBERNOTFOUND;
    return Property(id, result);
  }
  // Overridden by FakeSpin; the default rejects every DISPID.
  virtual HRESULT Property(DISPID, VARIANT*) { return DISP_E_MEMBERNOTFOUND; }
  virtual HRESULT PutProperty(DISPID, const VARIANT&) { return DISP_E_MEMBERNOTFOUND; }
  // Both connection-point lookups search a one-element list holding point_.
  HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override {
    ConnectionPoint* list[] = {&point_};
    return EnumPoints(list, points);
  }
  HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** point) override {
    ConnectionPoint* list[] = {&point_};
    return FindPoint(list, iid, point);
  }
  HRESULT GetClassID(CLSID* clsid) override { return Give(clsid, clsid_); }
  // Persistence does nothing: the object is never dirty and Load and Save succeed without touching
  // the stream.
  HRESULT IsDirty() override { return S_FALSE; }
  HRESULT Load(IStream*) override { return S_OK; }
  HRESULT Save(IStream*, bool) override { return S_OK; }
  HRESULT GetSizeMax(std::uint64_t*) override { return E_NOTIMPL; }
  // Sends an OnChanged for the given DISPID to every sink advised on point_.
  void Changed(DISPID id) { NotifyChanged(point_, id); }

 protected:
  // IDispatch is cast through Disp so the pointer comes from that one base path; IPersist comes
  // through IPersistStream; any other IID yields nullptr.
  void* QueryOther(const IID& iid) override {
    if (iid == IDispatch::kIid) return static_cast<IDispatch*>(static_cast<Disp*>(this));
    if (iid == IPersist::kIid) return static_cast<IPersist*>(static_cast<IPersistStream*>(this));
    return nullptr;
  }

 private:
  CLSID clsid_;
  ConnectionPoint point_;
};

class FakeCaption final : public FakeSub<ICaptionDisp, ICaptionEngine> {
 public:
  FakeCaption() : FakeSub(CLSID_Caption) {}
  // The client area equals the window rectangle, so the caption takes no room; both pointers must
  // be non-null.
  HRESULT Layout(const winmsg::Rect* window, winmsg::Rect* client) override {
    *client = *window;
    return S_OK;
  }
  HRESULT Paint(winmsg::PaintSurface*, const winmsg::Rect*) override { return S_OK; }
  HRESULT SetAmbient(IFontDisp*, std::uint32_t, std::uint32_t) override { return S_OK; }
  HRESULT SetEnabled(std::int16_t enabled) override {
    TheLog().Add("caption enabled " + std::to_string(enabled));
    return S_OK;
  }
  // Reports -1 as the mnemonic character.
  HRESULT GetMnemonic(std::int32_t* character) override { return Give(character, -1); }
};

class FakeSpin final : public FakeSub<ISpin> {
 public:
  FakeSpin() : FakeSub(CLSID_Spin) {}
  // Every DISPID succeeds as VT_I4, reading 0 for one never put.
  HRESULT Property(DISPID id, VARIANT* result) override {
    VariantInit(result);
    result->vt = VT_I4;
    result->lVal = SpinProperties()[id];
    return S_OK;
  }
  HRESULT PutProperty(DISPID id, const VARIANT& value) override {
    // Converts the value to an integer before storing, then logs the stored number, e.g. "spin put
    // 5 10".
    SpinProperties()[id] = Variant(value).AsInt();
    TheLog().Add("spin put " + std::to_string(id) + " " + std::to_string(SpinProperties()[id]));
    return S_OK;
  }
};

class FakeKey final : public FakeSub<IKey, IKeyEngine> {
 public:
  FakeKey() : FakeSub(CLSID_Key) {}
  HRESULT Reset() override { return S_OK; }
  // Only the key is looked up; the second argument is ignored.
  HRESULT GetKeyAction(std::int16_t key, std::int16_t, std::int16_t* action) override {
    auto it = KeyActions().find(key);
    return Give(action, it == KeyActions().end() ? kKeyActionNone : it->second);
  }
  HRESULT Initialize(std::int16_t mostKeys) override {
    TheLog().Add("key initialize " + std::to_string(mostKeys));
    return S_OK;
  }
};

// Plain default handling; the parent window exists only to host the control.
LRESULT ParentProc(Hwnd hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return winmsg::DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

// Shared state is reset first so nothing from an earlier test leaks in. The engine class is
// registered with EngineProc, followed by the control class and the parent class; the parent
// registration result is not checked.
RecordingEngine::RecordingEngine() {
  Engine() = EngineState{};
  SpinProperties().clear();
  KeyActions().clear();
  EventHook() = nullptr;
  SiteAccelerator() = nullptr;
  TheLog().Clear();
  winmsg::WindowClass engineClass;
  engineClass.name = kEngineClassName;
  engineClass.wndProc = EngineProc;
  EXPECT_TRUE(winmsg::RegisterClass(engineClass));
  EXPECT_TRUE(RegisterControlWindowClass());
  winmsg::WindowClass parent;
  parent.name = "TovelTestParent";
  parent.wndProc = ParentProc;
  winmsg::RegisterClass(parent);
  // Each cookie is kept even when registration fails, so the destructor revokes exactly what was
  // recorded here.
  auto add = [&](const CLSID& clsid, IUnknown* factory) {
    std::uint32_t cookie = 0;
    EXPECT_EQ(CoRegisterClassObject(clsid, factory, &cookie), S_OK);
    cookies_.push_back(cookie);
  };
  add(CLSID_Caption, MakeObject<ClassFactory<FakeCaption>>()->Identity());
  add(CLSID_Spin, MakeObject<ClassFactory<FakeSpin>>()->Identity());
  add(CLSID_Key, MakeObject<ClassFactory<FakeKey>>()->Identity());
}

// Reverses the constructor: class objects are revoked, then the window classes are unregistered.
RecordingEngine::~RecordingEngine() {
  for (std::uint32_t cookie : cookies_) CoRevokeClassObject(cookie);
  UnregisterControlWindowClass();
  winmsg::UnregisterClass(kEngineClassName);
  winmsg::UnregisterClass("TovelTestParent");
}

// ---- the container's side -------------------------------------------------------------------

namespace {

// Container side: it owns a 400 by 300 parent window for its whole lifetime, answers the ambient
// user mode, and logs focus, deactivation, control-info and property-change calls.
class TestSite final
    : public Implements<control::IOleClientSite, control::InvokeOnlyDispatch, control::IOleInPlaceSite,
                        control::IOleControlSite, IPropertyNotifySink> {
 public:
  explicit TestSite(bool userMode) : userMode_(userMode) {
    window_ = winmsg::CreateWindowEx(0, "TovelTestParent", "", 0, 0, 0, 400, 300, winmsg::kNoWindow, 0, 0);
  }
  ~TestSite() override { winmsg::DestroyWindow(window_); }
  Hwnd Window() const { return window_; }
  void SetUserMode(bool userMode) { userMode_ = userMode; }

  HRESULT ShowObject() override { return S_OK; }
  HRESULT OnShowWindow(bool) override { return S_OK; }
  // Only the ambient user mode is answered, from userMode_, so SetUserMode changes later replies;
  // every other id fails after its result is initialised.
  HRESULT Invoke(DISPID id, const IID&, LCID, std::uint16_t, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                 std::uint32_t*) override {
    if (!result) return E_POINTER;
    VariantInit(result);
    if (id == DISPID_AMBIENT_USERMODE) {
      result->vt = VT_BOOL;
      result->boolVal = userMode_ ? VARIANT_TRUE : VARIANT_FALSE;
      return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT GetWindow(Hwnd* window) override { return Give(window, window_); }
  HRESULT CanInPlaceActivate() override { return S_OK; }
  HRESULT OnInPlaceActivate() override { return S_OK; }
  HRESULT OnUIActivate() override { return S_OK; }
  // Places the control at 10,10 to 90,30, an 80 by 20 box clipped to itself; both pointers must be
  // non-null.
  HRESULT GetWindowContext(winmsg::Rect* position, winmsg::Rect* clip) override {
    *position = {10, 10, 90, 30};
    *clip = *position;
    return S_OK;
  }
  HRESULT OnUIDeactivate(bool) override {
    TheLog().Add("ui deactivate");
    return S_OK;
  }
  HRESULT OnInPlaceDeactivate() override { return S_OK; }
  HRESULT OnPosRectChange(const winmsg::Rect*) override { return S_OK; }
  HRESULT OnControlInfoChanged() override {
    TheLog().Add("control info changed");
    return S_OK;
  }
  HRESULT OnFocus(bool gotFocus) override {
    TheLog().Add(gotFocus ? "site focus in" : "site focus out");
    return S_OK;
  }
  // Returns S_FALSE for a null message or when no handler is set, otherwise whatever the handler
  // returns.
  HRESULT TranslateAccelerator(winmsg::Msg* message, std::uint32_t modifiers) override {
    if (!message || !SiteAccelerator()) return S_FALSE;
    return SiteAccelerator()(*message, modifiers);
  }
  // The container counts in twips.
  HRESULT TransformCoords(std::int32_t* himetricX, std::int32_t* himetricY, control::PointF* container,
                          std::uint32_t flags) override {
    // Only the HIMETRIC-to-container direction is supported; 2540 HIMETRIC units per inch against
    // 1440 twips per inch turns 2540 into 1440.
    if ((flags & control::XFORMCOORDS_HIMETRICTOCONTAINER) == 0) return E_NOTIMPL;
    container->x = static_cast<float>(*himetricX) * 1440.0f / 2540.0f;
    container->y = static_cast<float>(*himetricY) * 1440.0f / 2540.0f;
    return S_OK;
  }
  // Logs the DISPID number, e.g. "changed 7".
  HRESULT OnChanged(DISPID id) override {
    TheLog().Add("changed " + std::to_string(id));
    return S_OK;
  }
  HRESULT OnRequestEdit(DISPID) override { return S_OK; }

 private:
  // Answers the ambient user mode; set at construction and changeable through SetUserMode.
  bool userMode_;
  Hwnd window_;
};

// Records the events by name, with their first argument where there is one.
class EventSink final : public Implements<control::InvokeOnlyDispatch> {
 public:
  // The hook runs before logging, so a hook that records or inspects the arguments sees them
  // first.
  HRESULT Invoke(DISPID id, const IID&, LCID, std::uint16_t, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                 std::uint32_t*) override {
    if (EventHook()) EventHook()(id, params);
    static const std::map<DISPID, const char*> names = {{kEventChange, "Change"},
                                                        {kEventDblClick, "DblClick"},
                                                        {kEventDBError, "DBError"},
                                                        {kEventKeyDown, "KeyDown"},
                                                        {kEventKeyPress, "KeyPress"},
                                                        {kEventKeyUp, "KeyUp"},
                                                        {kEventMouseDown, "MouseDown"},
                                                        {kEventMouseUp, "MouseUp"},
                                                        {kEventMouseMove, "MouseMove"},
                                                        {kEventClick, "Click"},
                                                        {kEventKeyExit, "KeyExit"},
                                                        {kEventInvalidInput, "InvalidInput"},
                                                        {kEventOLEStartDrag, "OLEStartDrag"},
                                                        {kEventOLEGiveFeedback, "OLEGiveFeedback"},
                                                        {kEventOLESetData, "OLESetData"},
                                                        {kEventOLECompleteDrag, "OLECompleteDrag"},
                                                        {kEventOLEDragOver, "OLEDragOver"},
                                                        {kEventOLEDragDrop, "OLEDragDrop"}};
    auto it = names.find(id);
    std::string line = std::string("event ") + (it == names.end() ? std::to_string(id) : it->second);
    // Every argument in parameter order (they arrive last first).
    for (std::uint32_t i = params ? params->cArgs : 0; i-- > 0;) {
      const VARIANT& argument = params->rgvarg[i];
      // A by-reference dispatch argument is logged only by whether it points to an object.
      if (argument.vt == (VT_DISPATCH | VT_BYREF)) {
        line += *argument.ppdispVal ? " data" : " nothing";
        continue;
      }
      // By-reference I2, BOOL, I4 and R4 are read through their pointers, with R4 cut toward zero;
      // by-value I2 is read as I2 and anything else as lVal. A by-reference BOOL holding
      // VARIANT_TRUE logs -1.
      const std::int32_t v = argument.vt == (VT_I2 | VT_BYREF)     ? *argument.piVal
                             : argument.vt == (VT_BOOL | VT_BYREF) ? *argument.pboolVal
                             : argument.vt == (VT_I4 | VT_BYREF)   ? *argument.plVal
                             : argument.vt == (VT_R4 | VT_BYREF)
                                 ? static_cast<std::int32_t>(*argument.pfltVal)
                             : argument.vt == VT_I2 ? argument.iVal
                                                    : argument.lVal;
      line += " " + std::to_string(v);
    }
    TheLog().Add(line);
    return S_OK;
  }

 protected:
  // Answers only DIID_ITovelEvents, the interface the control's event connection point asks for.
  void* QueryOther(const IID& iid) override {
    return iid == DIID_ITovelEvents ? static_cast<IDispatch*>(this) : nullptr;
  }
};

}  // namespace

// Sets up a control the way a container would: create it, give it the site, advise the site as
// property-notify sink and the EventSink for events, and optionally activate it in place.
SitedControl MakeControl(bool activate, bool userMode) {
  SitedControl out;
  EXPECT_EQ(CreateTovelControl(ITovel::kIid, out.control.PutVoid()), S_OK);
  ComPtr<TestSite> site = MakeObject<TestSite>(userMode);
  // The site is held through its IOleClientSite base so it lives as long as the returned
  // SitedControl.
  out.site = ComPtr<IUnknown>(static_cast<control::IOleClientSite*>(site.Get()));
  auto ole = out.control.As<control::IOleObject>();
  EXPECT_EQ(ole->SetClientSite(site.Get()), S_OK);
  std::uint32_t cookie = 0;
  EXPECT_EQ(Advise(out.control.Get(), static_cast<IPropertyNotifySink*>(site.Get()),
                   IPropertyNotifySink::kIid, &cookie),
            S_OK);
  auto sink = MakeObject<EventSink>();
  EXPECT_EQ(Advise(out.control.Get(), sink.Get(), DIID_ITovelEvents, &cookie), S_OK);
  if (activate) {
    // In-place activation with no message and no parent window handle; the site supplies the
    // window and position.
    EXPECT_EQ(ole->DoVerb(control::OLEIVERB_INPLACEACTIVATE, nullptr, site.Get(), winmsg::kNoWindow, nullptr),
              S_OK);
    auto inPlace = out.control.As<control::IOleInPlaceObject>();
    // The control's window is filled in only when activating; otherwise out.window keeps its
    // default.
    inPlace->GetWindow(&out.window);
  }
  // Clearing here drops the setup traffic, so tests see only the messages their own actions cause.
  TheLog().Clear();
  return out;
}

}  // namespace tarvex::tovel::testing
