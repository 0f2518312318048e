/*
 * Makes the result code a signed 32-bit integer, so the sign bit alone separates failure from
 * success. Codes are spelled as unsigned hexadecimal bit patterns and cast into that type. The
 * named codes are grouped by area. Automation control errors are built from a base plus an error
 * number, and can be taken apart again.
 */
#pragma once

#include <cstdint>

// Result codes. Success codes have the top bit clear. The names are COM's.
namespace tarvex::com {

using HRESULT = std::int32_t;

// The cast only reinterprets the bits: 0x80004001 becomes a negative value, and so it counts as a
// failure.
constexpr HRESULT MakeHresult(std::uint32_t bits) {
  return static_cast<HRESULT>(bits);
}
// Any code with the top bit clear succeeds, so S_FALSE (1) and the OLE_S_ and DRAGDROP_S_ codes
// all count as success. Callers that must tell S_OK from S_FALSE compare values directly.
constexpr bool Succeeded(HRESULT hr) {
  return hr >= 0;
}
constexpr bool Failed(HRESULT hr) {
  return hr < 0;
}

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;

// These codes and the following groups differ only in their upper 16 bits, which identify the
// area, and their low 16 bits, which give the number within it.
inline constexpr HRESULT E_NOTIMPL = MakeHresult(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = MakeHresult(0x80004002);
inline constexpr HRESULT E_POINTER = MakeHresult(0x80004003);
inline constexpr HRESULT E_ABORT = MakeHresult(0x80004004);
inline constexpr HRESULT E_FAIL = MakeHresult(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = MakeHresult(0x8000FFFF);
inline constexpr HRESULT E_ACCESSDENIED = MakeHresult(0x80070005);
inline constexpr HRESULT E_OUTOFMEMORY = MakeHresult(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = MakeHresult(0x80070057);

// Automation dispatch.
inline constexpr HRESULT DISP_E_UNKNOWNINTERFACE = MakeHresult(0x80020001);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = MakeHresult(0x80020003);
inline constexpr HRESULT DISP_E_PARAMNOTFOUND = MakeHresult(0x80020004);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = MakeHresult(0x80020005);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = MakeHresult(0x80020006);
inline constexpr HRESULT DISP_E_NONAMEDARGS = MakeHresult(0x80020007);
inline constexpr HRESULT DISP_E_BADVARTYPE = MakeHresult(0x80020008);
inline constexpr HRESULT DISP_E_EXCEPTION = MakeHresult(0x80020009);
inline constexpr HRESULT DISP_E_OVERFLOW = MakeHresult(0x8002000A);
inline constexpr HRESULT DISP_E_BADINDEX = MakeHresult(0x8002000B);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = MakeHresult(0x8002000E);
inline constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = MakeHresult(0x8002000F);
inline constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = MakeHresult(0x8002802B);

// Class objects and the registry.
inline constexpr HRESULT CLASS_E_NOAGGREGATION = MakeHresult(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = MakeHresult(0x80040111);
inline constexpr HRESULT REGDB_E_READREGDB = MakeHresult(0x80040150);
inline constexpr HRESULT REGDB_E_WRITEREGDB = MakeHresult(0x80040151);
inline constexpr HRESULT REGDB_E_KEYMISSING = MakeHresult(0x80040152);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = MakeHresult(0x80040154);
inline constexpr HRESULT CO_E_CLASSSTRING = MakeHresult(0x800401F3);
inline constexpr HRESULT CO_E_DLLNOTFOUND = MakeHresult(0x800401F8);
inline constexpr HRESULT CO_E_ERRORINDLL = MakeHresult(0x800401F9);
inline constexpr HRESULT SELFREG_E_TYPELIB = MakeHresult(0x80040200);
inline constexpr HRESULT SELFREG_E_CLASS = MakeHresult(0x80040201);

// OLE objects, connections and data transfer.
inline constexpr HRESULT OLE_E_ADVISENOTSUPPORTED = MakeHresult(0x80040003);
inline constexpr HRESULT OLE_E_NOCONNECTION = MakeHresult(0x80040004);
inline constexpr HRESULT OLE_E_NOTRUNNING = MakeHresult(0x80040005);
inline constexpr HRESULT OLE_E_BLANK = MakeHresult(0x80040007);
inline constexpr HRESULT OLE_S_USEREG = MakeHresult(0x00040000);
inline constexpr HRESULT CONNECT_E_NOCONNECTION = MakeHresult(0x80040200);
inline constexpr HRESULT CONNECT_E_ADVISELIMIT = MakeHresult(0x80040201);
inline constexpr HRESULT CONNECT_E_CANNOTCONNECT = MakeHresult(0x80040202);
inline constexpr HRESULT DV_E_FORMATETC = MakeHresult(0x80040064);
inline constexpr HRESULT DV_E_LINDEX = MakeHresult(0x80040068);
inline constexpr HRESULT DV_E_TYMED = MakeHresult(0x80040069);
inline constexpr HRESULT DV_E_DVASPECT = MakeHresult(0x8004006B);
// The DRAGDROP_S_ and DRAGDROP_E_ codes with the same low bits differ only in the top bit. For
// example, 0x00040100 is a success and 0x80040100 is a failure.
inline constexpr HRESULT DRAGDROP_S_DROP = MakeHresult(0x00040100);
inline constexpr HRESULT DRAGDROP_S_CANCEL = MakeHresult(0x00040101);
inline constexpr HRESULT DRAGDROP_S_USEDEFAULTCURSORS = MakeHresult(0x00040102);
inline constexpr HRESULT DRAGDROP_E_NOTREGISTERED = MakeHresult(0x80040100);
inline constexpr HRESULT DRAGDROP_E_ALREADYREGISTERED = MakeHresult(0x80040101);

// Structured storage.
inline constexpr HRESULT STG_E_INVALIDFUNCTION = MakeHresult(0x80030001);
inline constexpr HRESULT STG_E_FILENOTFOUND = MakeHresult(0x80030002);
inline constexpr HRESULT STG_E_ACCESSDENIED = MakeHresult(0x80030005);
inline constexpr HRESULT STG_E_INSUFFICIENTMEMORY = MakeHresult(0x80030008);
inline constexpr HRESULT STG_E_INVALIDPOINTER = MakeHresult(0x80030009);
inline constexpr HRESULT STG_E_WRITEFAULT = MakeHresult(0x8003001D);
inline constexpr HRESULT STG_E_READFAULT = MakeHresult(0x8003001E);
inline constexpr HRESULT STG_E_FILEALREADYEXISTS = MakeHresult(0x80030050);
inline constexpr HRESULT STG_E_INVALIDPARAMETER = MakeHresult(0x80030057);
inline constexpr HRESULT STG_E_MEDIUMFULL = MakeHresult(0x80030070);
inline constexpr HRESULT STG_E_INVALIDNAME = MakeHresult(0x800300FC);

// Automation (control) errors: 0x800A0000 plus the error number.
constexpr HRESULT CtlError(int number) {
  // The error number is added into the low 16 bits, so only numbers from 0 to 65535 stay within
  // the control range. For example, 380 gives 0x800A017C.
  return MakeHresult(0x800A0000u + static_cast<std::uint32_t>(number));
}
constexpr int CtlErrorNumber(HRESULT hr) {
  // Only codes whose upper half is exactly 0x800A give back their low 16 bits.
  // CTL_E_INVALIDPROPERTYVALUE gives 380, while E_FAIL and S_OK give 0.
  return (static_cast<std::uint32_t>(hr) & 0xFFFF0000u) == 0x800A0000u ? static_cast<int>(hr & 0xFFFF) : 0;
}
inline constexpr HRESULT CTL_E_INVALIDPROPERTYVALUE = CtlError(380);
inline constexpr HRESULT CTL_E_SETNOTSUPPORTED = CtlError(383);
inline constexpr HRESULT CTL_E_GETNOTSUPPORTEDATRUNTIME = CtlError(393);
inline constexpr HRESULT CTL_E_GETNOTSUPPORTED = CtlError(394);
inline constexpr HRESULT CTL_E_INVALIDOBJECTUSE = CtlError(425);
inline constexpr HRESULT CTL_E_FORMATMISMATCH = CtlError(461);
inline constexpr HRESULT CTL_E_ARGUMENTREQUIRED = CtlError(673);
inline constexpr HRESULT CTL_E_SETDATAFORMAT = CtlError(675);
inline constexpr HRESULT CTL_E_INVALIDPICTURE = CtlError(481);

}  // namespace tarvex::com
