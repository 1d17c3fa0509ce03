#pragma once
// Reference-counted objects shared by several owners (files, fonts, font
// lists), smart pointers to them and the helper factories hand new objects
// out through. A counted object is never deleted directly: its last Release
// destroys it.

#include <cstdint>

#include "kvcore/KVResult.h"

// The identifier of an interface; nothing in the library inspects it.
struct KVGUID {
  std::uint32_t data1 = 0;
  std::uint16_t data2 = 0;
  std::uint16_t data3 = 0;
  std::uint8_t data4[8] = {};
};

class IKVUnknown {
 public:
  virtual ~IKVUnknown() = default;
  virtual KVResult QueryInterface(KVGUID const& id, void** out) = 0;
  virtual std::int32_t AddRef() = 0;   // the new count
  virtual std::int32_t Release() = 0;  // the remaining count
};

class TKVCountedObject : public IKVUnknown {
 public:
  TKVCountedObject() = default;
  TKVCountedObject(TKVCountedObject const&) = delete;
  TKVCountedObject& operator=(TKVCountedObject const&) = delete;

  // No interface lookup here: kKVErrNoInterface, out untouched.
  KVResult QueryInterface(KVGUID const& id, void** out) override;
  std::int32_t AddRef() override { return ++fRefCount; }
  std::int32_t Release() override;

 protected:
  ~TKVCountedObject() override = default;

 private:
  std::int32_t fRefCount = 1;  // the creator holds the first reference
};

// AddRef or Release through a pointer to an object's IKVUnknown part.
std::int32_t CallAddRef(void* obj);
std::int32_t CallRelease(void* obj);

template <typename T>
void ReleaseIfNotNull(T** slot) {
  if (slot && *slot) {
    T* p = *slot;
    *slot = nullptr;
    p->Release();
  }
}

// Owns one reference to a counted object, or nothing.
template <typename T>
class TKVCountedPtr {
 public:
  TKVCountedPtr() = default;
  TKVCountedPtr(T* p) : fPtr(p) {  // NOLINT: converting on purpose
    if (fPtr) fPtr->AddRef();
  }
  TKVCountedPtr(TKVCountedPtr const& other) : TKVCountedPtr(other.fPtr) {}
  TKVCountedPtr(TKVCountedPtr&& other) noexcept : fPtr(other.fPtr) { other.fPtr = nullptr; }
  ~TKVCountedPtr() { Release(); }

  // Gives the held reference back; what Release returned, or 0 when empty.
  std::int32_t Release() {
    if (!fPtr) return 0;
    T* p = fPtr;
    fPtr = nullptr;
    return p->Release();
  }

  // Stores p in *slot, adding a reference to p before releasing the old.
  static T* Assign(T** slot, T* p) {
    if (*slot == p) return p;
    if (p) p->AddRef();
    T* old = *slot;
    *slot = p;
    if (old) old->Release();
    return p;
  }

  TKVCountedPtr& operator=(T* p) {
    Assign(&fPtr, p);
    return *this;
  }
  TKVCountedPtr& operator=(TKVCountedPtr const& other) {
    Assign(&fPtr, other.fPtr);
    return *this;
  }
  TKVCountedPtr& operator=(TKVCountedPtr&& other) noexcept {
    if (this != &other) {
      Release();
      fPtr = other.fPtr;
      other.fPtr = nullptr;
    }
    return *this;
  }

  operator T*() const { return fPtr; }
  T* operator->() const { return fPtr; }
  T& operator*() const { return *fPtr; }
  // The held pointer's address, handed to factories as their out-slot.
  T** operator&() { return &fPtr; }
  bool operator==(T const* p) const { return fPtr == p; }
  bool operator==(T* p) const { return fPtr == p; }

 private:
  T* fPtr = nullptr;
};

// Built by a factory over its out-slot: assigning the new object hands the
// object's first reference to the slot without adding another.
template <typename T>
class TKVCountedCreateHelperNoThrow {
 public:
  explicit TKVCountedCreateHelperNoThrow(T** slot) : fSlot(slot) { ReleaseIfNotNull(fSlot); }
  ~TKVCountedCreateHelperNoThrow() = default;
  TKVCountedCreateHelperNoThrow(TKVCountedCreateHelperNoThrow const&) = delete;
  TKVCountedCreateHelperNoThrow& operator=(TKVCountedCreateHelperNoThrow const&) = delete;

  void operator=(T* p) const {
    ReleaseIfNotNull(fSlot);
    *fSlot = p;
  }

 private:
  T** fSlot;
};
