#pragma once

#include <cstdint>

// The private messages of the editing engine's window class `KELMParvekX`, its notification
// codes, its refusal answers and the names of the library's exports. The number box
// (`TovelEditX`, a superclass of `KELMParvekX`) and the property pages include this header.
//
// Unless said otherwise a setting message answers 0 when it took the value and a refusal
// code (below) when it did not; a refused setting changes nothing.
namespace tarvex::engine {

using MessageId = std::uint32_t;

// The window class and the creation parameter that marks a window hosted by the number box.
inline constexpr char kEngineClassName[] = "KELMParvekX";
inline constexpr std::intptr_t kHostedCreateTag = 0x469C9390;

// ---- properties (wParam = the value unless said) ----
inline constexpr MessageId ENGM_SETALIGNH = 0x1111;        // 0 left, 1 right, 2 centre
inline constexpr MessageId ENGM_SETALIGNV = 0x1113;        // 0 top, 1 bottom, 2 centre
inline constexpr MessageId ENGM_GETMARGINSLR = 0x1114;     // answer: left | right << 16
inline constexpr MessageId ENGM_SETMARGINSLR = 0x1115;     // wParam: left | right << 16, each 0-32767
inline constexpr MessageId ENGM_GETMARGINSTB = 0x1116;     // answer: top | bottom << 16
inline constexpr MessageId ENGM_SETMARGINSTB = 0x1117;     // wParam: top | bottom << 16
inline constexpr MessageId ENGM_SETBACKCOLOR = 0x1119;     // wParam: OLE_COLOR (system colours allowed)
inline constexpr MessageId ENGM_SETAPPEARANCE = 0x111D;    // 0 flat, 1 3D, 2 XP theme
inline constexpr MessageId ENGM_SETBORDER = 0x111F;        // 0 none, 1 fixed single
inline constexpr MessageId ENGM_SETHIGHLIGHT = 0x1123;     // non-zero: select everything on focus
inline constexpr MessageId ENGM_SETMOUSEPOINTER = 0x1125;  // 0-15 or 99
inline constexpr MessageId ENGM_SETMOUSEICON = 0x1127;     // wParam: the icon's handle (kept, not drawn)
inline constexpr MessageId ENGM_SETSPINDELAY = 0x1130;     // milliseconds between repeats, 0-32767
inline constexpr MessageId ENGM_SETSPINENABLED = 0x1132;   // non-zero: the spin buttons work
inline constexpr MessageId ENGM_SETSPINLAYOUT =
    0x113E;                                            // 0 none; bit 0 shown, bit 1 outside, bit 2 own frame
inline constexpr MessageId ENGM_SETSPINSHOW = 0x1140;  // 0 always, 1 only while focused
inline constexpr MessageId ENGM_SETCONTEXTMENU = 0x114E;    // kept
inline constexpr MessageId ENGM_SETPARENTNOTIFY = 0x1159;   // non-zero: notifications also go to the parent
inline constexpr MessageId ENGM_SETUSERMODE = 0x116E;       // -1 run time, 0 design time (no editing)
inline constexpr MessageId ENGM_SETSPININCREMENT = 0x1172;  // 0-32767
inline constexpr MessageId ENGM_SETSPINWRAP = 0x1174;       // non-zero: past a limit to the other one
inline constexpr MessageId ENGM_SETSPINKEYS = 0x1176;       // non-zero: Up and Down spin
inline constexpr MessageId ENGM_DATABIND = 0x117C;   // wParam 2: the value now held becomes the restore point
inline constexpr MessageId ENGM_SETINSERT = 0x3009;  // 1 insert, 0 overwrite; refused while toggling is off
inline constexpr MessageId ENGM_SETMODETOGGLE = 0x300B;    // non-zero: Insert toggles the mode
inline constexpr MessageId ENGM_SETCLEARACTION = 0x300D;   // 0 zero, 1 Null
inline constexpr MessageId ENGM_SETOPTION = 0x300F;        // bit 0: thousands grouping while not focused
inline constexpr MessageId ENGM_SETDECIMALPOINT = 0x3013;  // wParam: the character's byte
inline constexpr MessageId ENGM_SETERRORBEEP = 0x3017;     // non-zero: refused input beeps
inline constexpr MessageId ENGM_SETNEGCOLOR = 0x3019;      // lParam: RGB of negative numbers
inline constexpr MessageId ENGM_SETMOVEONLRKEY = 0x3020;   // 0 none, 1 left, 2 right, 3 both
inline constexpr MessageId ENGM_SETFORECOLOR = 0x302C;     // lParam: OLE_COLOR
inline constexpr MessageId ENGM_SETINTPLACES = 0x4002;  // 0 (as many as fit) to 15; with decimals at most 15
inline constexpr MessageId ENGM_SETDECPLACES = 0x4004;  // 0-14; with integer places at most 15
inline constexpr MessageId ENGM_SETMINUSSIGN = 0x4006;  // 0 "(1)", 1 "-1", 2 "1-"
inline constexpr MessageId ENGM_SETDIALOGKEYS =
    0x400B;  // non-zero: WM_GETDLGCODE asks for characters and arrows

// ---- value, text, limits (lParam = VARIANT* unless said) ----
inline constexpr MessageId ENGM_GETVALUE = 0x3006;       // VT_R8, or VT_NULL when the box is empty
inline constexpr MessageId ENGM_SETVALUE = 0x3007;       // VT_NULL / VT_EMPTY empty the box
inline constexpr MessageId ENGM_GETEDITSTATUS = 0x3008;  // answer 1 insert, 0 overwrite
inline constexpr MessageId ENGM_GETCURPOS = 0x3010;   // answer 0 caret in the integer part, 1 in the decimals
inline constexpr MessageId ENGM_GETDECIMAL = 0x3011;  // the signed fraction of the value
inline constexpr MessageId ENGM_GETINTEGER = 0x3015;  // the value cut towards zero
inline constexpr MessageId ENGM_GETMIN = 0x3021;
inline constexpr MessageId ENGM_SETMIN = 0x3022;
inline constexpr MessageId ENGM_GETMAX = 0x3023;
inline constexpr MessageId ENGM_SETMAX = 0x3024;
inline constexpr MessageId ENGM_SETTEXT = 0x3028;    // wParam byte count, lParam code page 932 text
inline constexpr MessageId ENGM_THREEZERO = 0x302A;  // types "000" at the caret

// ---- caret and selection (positions count the characters shown while editing) ----
inline constexpr MessageId ENGM_GETSELSTART = 0x1108;
inline constexpr MessageId ENGM_SETSELSTART = 0x1109;  // caret there, nothing selected
inline constexpr MessageId ENGM_GETSELLENGTH = 0x110A;
inline constexpr MessageId ENGM_SETSELLENGTH = 0x110B;  // selects from the start on (0xFFFF: to the end)
inline constexpr MessageId ENGM_GETSELTEXT = 0x110C;    // lParam: 32-byte buffer, terminated
inline constexpr MessageId ENGM_SETSELTEXT = 0x110D;   // lParam: code page 932 text, typed over the selection
inline constexpr MessageId ENGM_GETRECT = 0x112B;      // lParam: Rect* receiving the edit area
inline constexpr MessageId ENGM_GETSELRANGE = 0x115E;  // wParam: uint32_t* anchor, lParam: uint32_t* caret
inline constexpr MessageId ENGM_MOVEFOCUS =
    0x1C09;  // 0 next, 1 previous tab stop (after the current message)

// ---- drag and drop ----
inline constexpr MessageId ENGM_DROPENTER = 0x1196;   // a drop may follow: the caret is hidden
inline constexpr MessageId ENGM_DROPLEAVE = 0x1197;   // it did not: the caret comes back
inline constexpr MessageId ENGM_DROPDONE = 0x1198;    // the own selection was moved away: it is deleted
inline constexpr MessageId ENGM_INSERTTEXT = 0x1199;  // wParam position, lParam code page 932 text
// Queries the engine sends to its own window (the number box answers them).
inline constexpr MessageId ENGQ_DRAGACTIVE = 0x119B;  // 1 while the window's own drag runs
inline constexpr MessageId ENGQ_DRAGMOVE = 0x119C;    // 2 when that drag moves
// Sent to its own window for a left press in the edit area; lParam = x | y << 16.
inline constexpr MessageId ENGR_MOUSEDOWN = 0x1810;

// Internal: the focus move that ENGM_MOVEFOCUS posts to itself.
inline constexpr MessageId ENGM_DOMOVEFOCUS = 0x1C0A;

// ---- notifications: WM_COMMAND to the engine window itself, code in the high word ----
inline constexpr std::uint16_t ENGN_SETFOCUS = 0x0100;
inline constexpr std::uint16_t ENGN_KILLFOCUS = 0x0200;
inline constexpr std::uint16_t ENGN_CHANGE = 0x0300;
inline constexpr std::uint16_t ENGN_EDITMODECHANGE = 0x1800;
inline constexpr std::uint16_t ENGN_INVALIDINPUT = 0x1801;
inline constexpr std::uint16_t ENGN_SPINUP = 0x1802;
inline constexpr std::uint16_t ENGN_SPINDOWN = 0x1803;
inline constexpr std::uint16_t ENGN_MOUSEEXIT = 0x1809;
inline constexpr std::uint16_t ENGN_MOUSEENTER = 0x180A;
inline constexpr std::uint16_t ENGN_STOREWORD = 0x3000;     // lParam: the key-exit code (4-7)
inline constexpr std::uint16_t ENGN_INVALIDRANGE = 0x3035;  // lParam: VARIANT_BOOL* Restore, -1 on entry

// Key-exit codes of the arrow keys (ENGN_STOREWORD).
inline constexpr int kExitRightKey = 4;
inline constexpr int kExitLeftKey = 5;
inline constexpr int kExitCtrlRightKey = 6;
inline constexpr int kExitCtrlLeftKey = 7;

// ---- refusal answers ----
// A value write answers code - 0x4005 as the data-binding error: 1 range, 2 digits, 3 not a number.
inline constexpr std::intptr_t ENGE_OUTOFRANGE = 0x4006;
inline constexpr std::intptr_t ENGE_TOOMANYDIGITS = 0x4007;
inline constexpr std::intptr_t ENGE_NOTANUMBER = 0x4008;
inline constexpr std::intptr_t ENGE_BADSETTING = 0x4009;  // a setting outside its values
inline constexpr std::intptr_t ENGE_LOCKED = 0x400A;      // ENGM_SETINSERT while toggling is off

// ---- exports of libkzbase7.so (C linkage) ----
// int KzEngineInitialize(void): registers `KELMParvekX` and the class objects of
//   Caption, Spin and Key in this process (counted: each call needs a KzEngineShutdown).
//   Answers 0 on success.
// void KzEngineShutdown(void): undoes the last outstanding initialisation.
// Besides these: DllGetClassObject, DllCanUnloadNow, DllRegisterServer, DllUnregisterServer.
inline constexpr char kEngineLibraryName[] = "libkzbase7.so";
inline constexpr char kInitializeExport[] = "KzEngineInitialize";
inline constexpr char kShutdownExport[] = "KzEngineShutdown";
using InitializeFunction = int (*)();
using ShutdownFunction = void (*)();

}  // namespace tarvex::engine
