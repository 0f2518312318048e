/*
 * Builds an ITypeInfo over an in-memory TypeDesc and offers dispatch helpers on top of any
 * ITypeInfo. These helpers find a member by id and kind, pick a coclass's default source
 * interface, and map names to ids. InvokeByTypeInfo resolves the member for the dispatch flags and
 * maps the caller's reversed, partly named arguments onto parameter slots. It converts each
 * argument to its declared type, then hands the list to IMemberCall and turns a failure into
 * EXCEPINFO from the thread's error info.
 */
#include "platform/com/type_info.h"

#include <vector>

#include "platform/com/error_info.h"

namespace tarvex::com {

namespace {

// Compares ASCII-case-insensitively against a null-terminated string. "Name" matches u"name", but
// not u"Names", whose extra character fails the final check, and not u"Nam", whose terminator is
// met early.
bool SameName(std::u16string_view a, const OLECHAR* b) {
  std::size_t i = 0;
  for (; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (y == 0) return false;
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x - u'A' + u'a');
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y - u'A' + u'a');
    if (x != y) return false;
  }
  return b[i] == 0;
}

BSTR NewBstr(const std::u16string& text) {
  return SysAllocStringLen(text.data(), static_cast<std::uint32_t>(text.size()));
}

class TypeInfo final : public Implements<ITypeInfo> {
 public:
  explicit TypeInfo(TypeDesc desc) : desc_(std::move(desc)) {}

  HRESULT GetTypeAttr(TypeAttr* attr) override {
    if (!attr) return E_INVALIDARG;
    attr->guid = desc_.guid;
    attr->kind = desc_.kind;
    attr->flags = desc_.flags;
    // The counts are narrowed to 16 bits.
    attr->functionCount = static_cast<std::uint16_t>(desc_.functions.size());
    attr->implTypeCount = static_cast<std::uint16_t>(desc_.implTypes.size());
    attr->majorVersion = desc_.majorVersion;
    attr->minorVersion = desc_.minorVersion;
    return S_OK;
  }

  HRESULT GetFuncDesc(std::uint32_t index, const FuncDesc** desc) override {
    if (!desc) return E_INVALIDARG;
    if (index >= desc_.functions.size()) return TYPE_E_ELEMENTNOTFOUND;
    *desc = &desc_.functions[index];
    return S_OK;
  }

  HRESULT GetIDsOfNames(const OLECHAR* const* names, std::uint32_t count, MEMBERID* ids) override {
    if (!names || !ids) return E_INVALIDARG;
    if (count == 0) return S_OK;
    // Every id starts as MEMBERID_NIL, so any name that matches nothing stays NIL in the output.
    for (std::uint32_t i = 0; i < count; ++i) ids[i] = MEMBERID_NIL;
    const FuncDesc* member = nullptr;
    for (const FuncDesc& f : desc_.functions) {
      if (names[0] && SameName(f.name, names[0])) {
        member = &f;
        break;
      }
    }
    if (!member) return DISP_E_UNKNOWNNAME;
    ids[0] = member->id;
    HRESULT hr = S_OK;
    // The names after the first are parameters of the member, mapped to their index. For a member
    // with parameters (x, y), the names {"Move", "y", "x"} give {id, 1, 0}. An unknown parameter
    // name makes the result DISP_E_UNKNOWNNAME, but the other ids are still filled in.
    for (std::uint32_t i = 1; i < count; ++i) {
      for (std::size_t p = 0; p < member->params.size(); ++p) {
        if (names[i] && SameName(member->params[p].name, names[i])) ids[i] = static_cast<MEMBERID>(p);
      }
      if (ids[i] == MEMBERID_NIL) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
  }

  HRESULT GetNames(MEMBERID id, BSTR* names, std::uint32_t maxNames, std::uint32_t* count) override {
    if (!names || !count) return E_INVALIDARG;
    *count = 0;
    // A getter or method is preferred. A property setter is used only when no getter shares the
    // id, since both kinds can carry the same id.
    const FuncDesc* member = FindFunction(this, id, INVOKE_FUNC | INVOKE_PROPERTYGET);
    if (!member) member = FindFunction(this, id, INVOKE_PROPERTYPUT | INVOKE_PROPERTYPUTREF);
    if (!member) return TYPE_E_ELEMENTNOTFOUND;
    // Fills the member name, then parameter names, until maxNames is reached. With maxNames 2 and
    // three parameters, it returns the name and the first parameter, with count 2.
    if (maxNames > 0) names[(*count)++] = NewBstr(member->name);
    for (const ParamDesc& p : member->params) {
      if (*count >= maxNames) break;
      names[(*count)++] = NewBstr(p.name);
    }
    return S_OK;
  }

  HRESULT GetDocumentation(MEMBERID id, BSTR* name, BSTR* helpString, std::uint32_t* helpContext,
                           BSTR* helpFile) override {
    const std::u16string* nameText = &desc_.name;
    const std::u16string* help = &desc_.helpString;
    std::uint32_t context = 0;
    // MEMBERID_NIL asks about the type itself, so its own name and help string are used with
    // context 0.
    if (id != MEMBERID_NIL) {
      const FuncDesc* member = FindFunction(
          this, id, INVOKE_FUNC | INVOKE_PROPERTYGET | INVOKE_PROPERTYPUT | INVOKE_PROPERTYPUTREF);
      if (!member) return TYPE_E_ELEMENTNOTFOUND;
      nameText = &member->name;
      help = &member->helpString;
      context = member->helpContext;
    }
    if (name) *name = NewBstr(*nameText);
    if (helpString) *helpString = NewBstr(*help);
    if (helpContext) *helpContext = context;
    if (helpFile) *helpFile = nullptr;
    return S_OK;
  }

  HRESULT GetImplType(std::uint32_t index, ITypeInfo** type, std::int32_t* implTypeFlags) override {
    if (index >= desc_.implTypes.size()) return TYPE_E_ELEMENTNOTFOUND;
    if (implTypeFlags) *implTypeFlags = desc_.implTypes[index].flags;
    // Either output is optional, so a caller can ask for just the flags.
    if (type) desc_.implTypes[index].type.CopyTo(type);
    return S_OK;
  }

 private:
  TypeDesc desc_;
};

}  // namespace

ComPtr<ITypeInfo> CreateTypeInfo(TypeDesc desc) {
  return Adopt<ITypeInfo>(new TypeInfo(std::move(desc)));
}

// Works through the public interface, so it serves any ITypeInfo. It returns the first function
// whose id matches and whose kind overlaps `kinds`, or null.
const FuncDesc* FindFunction(ITypeInfo* type, MEMBERID id, std::int32_t kinds) {
  TypeAttr attr;
  if (!type || Failed(type->GetTypeAttr(&attr))) return nullptr;
  for (std::uint32_t i = 0; i < attr.functionCount; ++i) {
    const FuncDesc* f = nullptr;
    if (Succeeded(type->GetFuncDesc(i, &f)) && f->id == id && (f->kind & kinds)) return f;
  }
  return nullptr;
}

HRESULT DefaultSourceOf(ITypeInfo* coclass, ITypeInfo** source) {
  if (!ClearOut(source) || !coclass) return E_INVALIDARG;
  TypeAttr attr;
  HRESULT hr = coclass->GetTypeAttr(&attr);
  if (Failed(hr)) return hr;
  int fallback = -1;
  for (std::uint32_t i = 0; i < attr.implTypeCount; ++i) {
    std::int32_t flags = 0;
    // Skips impl types that cannot be read or are not marked as sources.
    if (Failed(coclass->GetImplType(i, nullptr, &flags)) || !(flags & IMPLTYPEFLAG_FSOURCE)) continue;
    // A source marked default wins at once. Otherwise the first source is used, so for [interface,
    // source, source|default] the result is index 2.
    if (flags & IMPLTYPEFLAG_FDEFAULT) return coclass->GetImplType(i, source, nullptr);
    if (fallback < 0) fallback = static_cast<int>(i);
  }
  if (fallback < 0) return E_FAIL;
  return coclass->GetImplType(static_cast<std::uint32_t>(fallback), source, nullptr);
}

HRESULT TypeInfoCount(std::uint32_t* count) {
  if (!count) return E_INVALIDARG;
  *count = 1;
  return S_OK;
}

HRESULT TypeInfoAt(ITypeInfo* type, std::uint32_t index, ITypeInfo** out) {
  if (!ClearOut(out)) return E_INVALIDARG;
  if (index != 0) return DISP_E_BADINDEX;
  if (!type) return E_FAIL;
  *out = type;
  type->AddRef();
  return S_OK;
}

HRESULT IDsOfNames(ITypeInfo* type, const IID& iid, const OLECHAR* const* names, std::uint32_t count,
                   DISPID* ids) {
  // Only IID_NULL is accepted as the interface id, as the dispatch convention requires.
  if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  if (!type) return E_FAIL;
  return type->GetIDsOfNames(names, count, ids);
}

namespace {

// The arguments of one call in parameter order, cleared at the end.
class ArgumentList {
 public:
  // Each slot is initialised so the destructor can clear all of them, including slots never
  // filled. Copying is deleted so no two lists clear the same VARIANTs.
  explicit ArgumentList(std::size_t count) : values_(count), given_(count, false) {
    for (VARIANT& v : values_) VariantInit(&v);
  }
  ~ArgumentList() {
    for (VARIANT& v : values_) VariantClear(&v);
  }
  ArgumentList(const ArgumentList&) = delete;
  ArgumentList& operator=(const ArgumentList&) = delete;

  std::vector<VARIANT> values_;
  std::vector<bool> given_;
  // This relies on declaration order: values_ is built before this initialiser reads its size.
  std::vector<std::uint32_t> sourceIndex_ = std::vector<std::uint32_t>(values_.size(), 0);
};

// Converts one argument to its parameter's declared form.
HRESULT PrepareArgument(const ParamDesc& param, VARIANT* source, VARIANT* out) {
  VARTYPE declared = param.type;
  // A by-reference VARIANT parameter takes a by-reference argument as it is. Any other argument is
  // passed as a reference to the caller's own VARIANT, so the callee can change it.
  if (declared == (VT_BYREF | VT_VARIANT)) {
    if (source->vt & VT_BYREF) {
      *out = *source;
    } else {
      out->vt = VT_BYREF | VT_VARIANT;
      out->pvarVal = source;
    }
    return S_OK;
  }
  if (declared & VT_BYREF) {
    if (source->vt == declared) {
      *out = *source;
      return S_OK;
    }
    // Accepts a by-reference VARIANT whose inner type matches, by pointing at the start of the
    // inner value's union.
    if (source->vt == (VT_BYREF | VT_VARIANT) && source->pvarVal &&
        source->pvarVal->vt == (declared & VT_TYPEMASK)) {
      out->vt = declared;
      out->byref = &source->pvarVal->llVal;
      return S_OK;
    }
    return DISP_E_TYPEMISMATCH;
  }
  // A VARIANT parameter gets a copy with one level of reference removed; every other type is
  // converted to the declared type.
  if (declared == VT_VARIANT) return VariantCopyInd(out, source);
  return VariantChangeType(out, source, 0, declared);
}

HRESULT FillException(HRESULT hr, EXCEPINFO* exception) {
  *exception = EXCEPINFO{};
  exception->scode = hr;
  ComPtr<IErrorInfo> info;
  // GetErrorInfo detaches the thread's error info, so it is read once and the slot is left empty.
  if (GetErrorInfo(0, info.Put()) == S_OK) {
    info->GetSource(&exception->bstrSource);
    info->GetDescription(&exception->bstrDescription);
    info->GetHelpFile(&exception->bstrHelpFile);
    info->GetHelpContext(&exception->dwHelpContext);
  }
  return DISP_E_EXCEPTION;
}

}  // namespace

HRESULT InvokeByTypeInfo(ITypeInfo* type, IMemberCall& call, DISPID id, std::uint16_t flags,
                         DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                         std::uint32_t* argumentError) {
  DISPPARAMS none;
  // Null params are treated as a call with no arguments.
  if (!params) params = &none;
  if (params->cNamedArgs > params->cArgs || (params->cArgs && !params->rgvarg) ||
      (params->cNamedArgs && !params->rgdispidNamedArgs)) {
    return E_INVALIDARG;
  }
  const bool isPut = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
  const FuncDesc* member = nullptr;
  if (isPut) {
    // With both put flags set, putref is tried first and put second.
    if (flags & DISPATCH_PROPERTYPUTREF) member = FindFunction(type, id, INVOKE_PROPERTYPUTREF);
    if (!member && (flags & DISPATCH_PROPERTYPUT)) member = FindFunction(type, id, INVOKE_PROPERTYPUT);
  } else {
    std::int32_t kinds = 0;
    // A method call also accepts a property getter with that id.
    if (flags & DISPATCH_METHOD) kinds |= INVOKE_FUNC | INVOKE_PROPERTYGET;
    if (flags & DISPATCH_PROPERTYGET) kinds |= INVOKE_PROPERTYGET;
    member = FindFunction(type, id, kinds);
  }
  if (!member) return DISP_E_MEMBERNOTFOUND;

  const std::size_t paramCount = member->params.size();
  const std::uint32_t named = params->cNamedArgs;
  const std::uint32_t positional = params->cArgs - named;
  ArgumentList args(paramCount);
  // Records which rgvarg entry feeds each parameter. An index beyond the parameters, or one given
  // twice, fails.
  auto source = [&](std::uint32_t rgIndex, std::size_t param) -> HRESULT {
    if (param >= paramCount) return DISP_E_BADPARAMCOUNT;
    if (args.given_[param]) return DISP_E_PARAMNOTFOUND;
    args.given_[param] = true;
    args.sourceIndex_[param] = rgIndex;
    return S_OK;
  };

  std::size_t positionalLimit = paramCount;
  if (isPut) {
    // A put needs exactly one named argument, DISPID_PROPERTYPUT, which is bound to the last
    // parameter. With parameters (index, value) and cArgs 2, rgvarg[0] becomes value and rgvarg[1]
    // becomes index.
    if (named != 1 || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT) {
      return named > 1 ? DISP_E_NONAMEDARGS : DISP_E_PARAMNOTFOUND;
    }
    if (paramCount == 0) return DISP_E_BADPARAMCOUNT;
    positionalLimit = paramCount - 1;
    source(0, paramCount - 1);
  } else {
    for (std::uint32_t j = 0; j < named; ++j) {
      DISPID position = params->rgdispidNamedArgs[j];
      // Named arguments sit at the front of rgvarg, so argument j is rgvarg[j] and its DISPID is
      // the parameter index.
      HRESULT hr = position < 0 ? DISP_E_PARAMNOTFOUND : source(j, static_cast<std::size_t>(position));
      if (Failed(hr)) {
        if (argumentError) *argumentError = j;
        return DISP_E_PARAMNOTFOUND;
      }
    }
  }
  if (positional > positionalLimit) return DISP_E_BADPARAMCOUNT;
  for (std::uint32_t i = 0; i < positional; ++i) {
    // Positional arguments are stored in reverse order. With cArgs 3 and one named argument,
    // parameter 0 reads rgvarg[2] and parameter 1 reads rgvarg[1].
    HRESULT hr = source(params->cArgs - 1 - i, i);
    if (Failed(hr)) {
      if (argumentError) *argumentError = params->cArgs - 1 - i;
      return hr;
    }
  }

  for (std::size_t p = 0; p < paramCount; ++p) {
    const ParamDesc& param = member->params[p];
    if (!args.given_[p]) {
      if (!(param.flags & PARAMFLAG_FOPT)) return DISP_E_PARAMNOTOPTIONAL;
      // A missing optional parameter gets VT_ERROR with DISP_E_PARAMNOTFOUND; a missing required
      // one has already failed.
      args.values_[p].vt = VT_ERROR;
      args.values_[p].scode = DISP_E_PARAMNOTFOUND;
      continue;
    }
    std::uint32_t rgIndex = args.sourceIndex_[p];
    HRESULT hr = PrepareArgument(param, &params->rgvarg[rgIndex], &args.values_[p]);
    if (Failed(hr)) {
      VariantInit(&args.values_[p]);
      // argumentError reports the rgvarg index of the argument, not the parameter number.
      if (argumentError) *argumentError = rgIndex;
      return hr;
    }
  }

  Variant discard;
  // With no result wanted, or a member with no result type, the output goes to a local Variant. A
  // given result is still initialised to empty either way.
  VARIANT* out = result && member->result != VT_EMPTY ? result : &discard;
  if (result) VariantInit(result);
  // Stale error info is cleared first, so FillException only picks up what this call set.
  SetErrorInfo(0, nullptr);
  HRESULT hr = call.CallMember(*member, args.values_, out);
  // With an EXCEPINFO given, a failure comes back as DISP_E_EXCEPTION carrying the code in scode;
  // without one, the member's own code is returned.
  if (Failed(hr) && exception) return FillException(hr, exception);
  return hr;
}

}  // namespace tarvex::com
