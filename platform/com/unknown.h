#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

#include "platform/com/guid.h"
#include "platform/com/hresult.h"

namespace tarvex::com {

// Every interface derives from IUnknown and carries its identifier as kIid.
// Interfaces are released, never deleted through: their destructors are protected.
class IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("00000000-0000-0000-C000-000000000046");
  virtual HRESULT QueryInterface(const IID& iid, void** object) = 0;
  virtual std::uint32_t AddRef() = 0;
  virtual std::uint32_t Release() = 0;

 protected:
  ~IUnknown() = default;
};

// An owning interface pointer: AddRef on copy, Release on destruction.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  // Takes a new reference to `p`.
  ComPtr(T* p) : p_(p) {
    if (p_) p_->AddRef();
  }
  ComPtr(const ComPtr& other) : ComPtr(other.p_) {}
  ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  template <class U>
  ComPtr(const ComPtr<U>& other) : ComPtr(static_cast<T*>(other.Get())) {}
  ~ComPtr() { Reset(); }

  ComPtr& operator=(const ComPtr& other) {
    ComPtr(other).Swap(*this);
    return *this;
  }
  ComPtr& operator=(ComPtr&& other) noexcept {
    ComPtr(std::move(other)).Swap(*this);
    return *this;
  }
  ComPtr& operator=(T* p) {
    ComPtr(p).Swap(*this);
    return *this;
  }
  ComPtr& operator=(std::nullptr_t) {
    Reset();
    return *this;
  }

  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }

  void Reset() {
    if (T* p = std::exchange(p_, nullptr)) p->Release();
  }
  // Takes over a reference that the caller owns.
  void Attach(T* p) {
    Reset();
    p_ = p;
  }
  // Gives up the reference without releasing it.
  T* Detach() { return std::exchange(p_, nullptr); }
  // For out parameters: releases what is held and gives the slot.
  T** Put() {
    Reset();
    return &p_;
  }
  void** PutVoid() { return reinterpret_cast<void**>(Put()); }
  void Swap(ComPtr& other) noexcept { std::swap(p_, other.p_); }

  // QueryInterface for U into `out`.
  template <class U>
  HRESULT As(ComPtr<U>* out) const {
    if (!p_) return E_POINTER;
    return p_->QueryInterface(U::kIid, out->PutVoid());
  }
  template <class U>
  ComPtr<U> As() const {
    ComPtr<U> out;
    As(&out);
    return out;
  }
  // Hands a new reference to an out parameter.
  HRESULT CopyTo(T** out) const {
    if (!out) return E_POINTER;
    *out = p_;
    if (p_) p_->AddRef();
    return S_OK;
  }

  friend bool operator==(const ComPtr& a, const ComPtr& b) { return a.p_ == b.p_; }
  friend bool operator==(const ComPtr& a, std::nullptr_t) { return a.p_ == nullptr; }

 private:
  T* p_ = nullptr;
};

// Wraps a pointer that already carries a reference (a freshly created object).
template <class T>
ComPtr<T> Adopt(T* p) {
  ComPtr<T> out;
  out.Attach(p);
  return out;
}

// Sets *out to null; true when `out` may be written.
template <class T>
bool ClearOut(T** out) {
  if (!out) return false;
  *out = nullptr;
  return true;
}

template <class F, class... Rest>
struct FirstOfPack {
  using Type = F;
};
template <class... Pack>
using FirstOf = typename FirstOfPack<Pack...>::Type;

// Writes an out parameter: E_POINTER when there is none.
template <class T>
HRESULT Give(T* out, const T& value) {
  if (!out) return E_POINTER;
  *out = value;
  return S_OK;
}

// The reference count and QueryInterface of an object implementing `Interfaces`.
// The object starts with one reference (take it with Adopt or MakeObject) and
// deletes itself at the last Release. QueryInterface answers IUnknown (as the
// first interface) and each listed interface; an object answers further
// identifiers (a base interface such as IDispatch) by overriding QueryOther.
template <class... Interfaces>
class Implements : public Interfaces... {
 public:
  Implements() = default;
  Implements(const Implements&) = delete;
  Implements& operator=(const Implements&) = delete;
  virtual ~Implements() = default;

  HRESULT QueryInterface(const IID& iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid == IUnknown::kIid) {
      *object = Identity();
    } else if (!(Match<Interfaces>(iid, object) || ...)) {
      *object = QueryOther(iid);
    }
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  std::uint32_t AddRef() override { return ++references_; }
  std::uint32_t Release() override {
    std::uint32_t left = --references_;
    if (left == 0) delete this;
    return left;
  }
  std::uint32_t ReferenceCount() const { return references_; }
  // The object's IUnknown (that of its first interface), without a new reference.
  IUnknown* Identity() { return static_cast<IUnknown*>(static_cast<FirstOf<Interfaces...>*>(this)); }

 protected:
  // Further interfaces: the pointer for `iid`, or null.
  virtual void* QueryOther(const IID& iid) {
    (void)iid;
    return nullptr;
  }

 private:
  template <class I>
  bool Match(const IID& iid, void** object) {
    if (iid != I::kIid) return false;
    *object = static_cast<I*>(this);
    return true;
  }

  std::atomic<std::uint32_t> references_{1};
};

// Creates an object with its first reference held by the result.
template <class T, class... Args>
ComPtr<T> MakeObject(Args&&... args) {
  return Adopt(new T(std::forward<Args>(args)...));
}

}  // namespace tarvex::com
