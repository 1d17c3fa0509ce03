#pragma once
// The storage and growth policy shared by the array templates (KVArray.h,
// KVPtrArray.h, KVClassArray.h): a count, a space, a flag word and storage
// from KVmalloc. Operations report failure by returning false; nothing throws.
//
// Smart growth (the default) grows by about a fifth of the count, capped at
// 128 KB worth of elements per step. Elements are relocated bitwise, so element
// types must not hold pointers into themselves.

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "kvcore/memory/KVMemory.h"

namespace kvarray {

// What each kind of array does when elements enter, leave or are replaced.
// Drop: elements [from, to) leave the array (released or destroyed).
// Fill: elements [from, to) of raw storage become elements.
// Set: replace a live element. Place: make an element in a raw slot.

template <typename E>
struct PlainElems {
  static_assert(std::is_trivially_copyable_v<E>, "plain arrays copy their elements bitwise");
  static constexpr bool kAlwaysZero = false;
  static void Drop(E*, std::uint32_t, std::uint32_t) {}
  static void Fill(E*, std::uint32_t, std::uint32_t) {}
  static void Set(E& slot, E const& v) { std::memcpy(static_cast<void*>(&slot), &v, sizeof(E)); }
  static void Place(E* slot, E const& v) { std::memcpy(static_cast<void*>(slot), &v, sizeof(E)); }
};

// Holds one reference to each non-null element; vacated storage is always
// zero, so a slot beyond the count never holds a stale reference.
template <typename T>
struct CountedElems {
  using E = T*;
  static constexpr bool kAlwaysZero = true;
  static void Drop(E* data, std::uint32_t from, std::uint32_t to) {
    for (std::uint32_t i = to; i-- > from;) {
      if (T* p = data[i]) {
        data[i] = nullptr;
        p->Release();
      }
    }
  }
  static void Fill(E*, std::uint32_t, std::uint32_t) {}
  static void Set(E& slot, E const& v) {
    if (slot == v) return;
    if (v) v->AddRef();
    T* old = slot;
    slot = v;
    if (old) old->Release();
  }
  static void Place(E* slot, E const& v) {
    if (v) v->AddRef();
    *slot = v;
  }
};

template <typename T>
struct ObjectElems {
  static constexpr bool kAlwaysZero = false;
  static void Drop(T* data, std::uint32_t from, std::uint32_t to) {
    for (std::uint32_t i = from; i < to; ++i) data[i].~T();
  }
  static void Fill(T* data, std::uint32_t from, std::uint32_t to) {
    if (from >= to) return;
    T const prototype{};
    for (std::uint32_t i = from; i < to; ++i) new (static_cast<void*>(data + i)) T(prototype);
  }
  static void Set(T& slot, T const& v) { slot = v; }
  static void Place(T* slot, T const& v) { new (static_cast<void*>(slot)) T(v); }
};

}  // namespace kvarray

template <typename E, typename Policy>
class TKVArrayStorage {
 public:
  static constexpr std::uint32_t kSmartGrowBit = 1u << 31;
  static constexpr std::uint32_t kValidBit = 1u << 29;
  static constexpr std::uint32_t kZeroBit = 1u << 28;
  static constexpr std::uint32_t kExternalBit = 1u << 27;
  static constexpr std::uint32_t kGrowMask = (1u << 27) - 1;
  static constexpr std::uint32_t kSmartGrowCap = 131072 / sizeof(E);

  static_assert(alignof(E) <= 8, "KVmalloc hands out 8-byte aligned storage");

  TKVArrayStorage() = default;
  TKVArrayStorage(TKVArrayStorage const&) = delete;
  TKVArrayStorage& operator=(TKVArrayStorage const&) = delete;
  ~TKVArrayStorage() {
    ArrayFree();
    fFlags &= ~kValidBit;
  }

  bool ArrayAlloc(unsigned long count, unsigned long space, unsigned long grow, bool zero = false) {
    if (IsValid()) ArrayFree();  // never strand storage already held
    ZeroInternals();
    if (count > space) return false;
    fFlags |= kValidBit;
    SetGrowSize(grow);
    SetZeroMem(zero);
    if (!SetElemSpace(space)) return false;
    if (!SetElemCount(count)) {
      fFlags &= ~kValidBit;
      return false;
    }
    return true;
  }

  bool ArrayFree() {
    if (!IsValid()) return false;
    if constexpr (Policy::kAlwaysZero) {
      // Counted elements go from the first up.
      for (std::uint32_t i = 0; i < fCount; ++i) Policy::Drop(fData, i, i + 1);
      fCount = 0;
    }
    return ExternalMemory() ? SetElemCount(0) : SetElemSpace(0);
  }

  void ZeroInternals() {
    fCount = fSpace = fFlags = 0;
    fData = nullptr;
  }

  std::uint32_t GetElemCount() const { return fCount; }
  std::uint32_t GetElemSpace() const { return fSpace; }
  std::uint32_t GetElemSize() const { return sizeof(E); }
  E* ArrayData() const { return fData; }
  E* BaseAddress() const { return fData; }
  bool IsValid() const { return fFlags & kValidBit; }
  bool ExternalMemory() const { return fFlags & kExternalBit; }
  bool GetZeroMem() const { return Policy::kAlwaysZero || (fFlags & kZeroBit); }
  void SetZeroMem(bool zero) { fFlags = zero ? fFlags | kZeroBit : fFlags & ~kZeroBit; }
  bool GetSmartGrow() const { return fFlags & kSmartGrowBit; }
  void SetSmartGrow() { fFlags = (fFlags & ~kGrowMask) | kSmartGrowBit | kSmartGrowCap; }

  std::uint32_t GetGrowSize() const {
    const std::uint32_t field = fFlags & kGrowMask;
    if (!GetSmartGrow()) return field;
    const auto fifth = static_cast<std::uint32_t>(static_cast<float>(fCount) * 0.2f) + 1;
    return fifth < field ? fifth : field;
  }

  // A fixed grow size turns smart growth off.
  void SetGrowSize(unsigned long n) {
    fFlags = (fFlags & ~(kGrowMask | kSmartGrowBit)) | (static_cast<std::uint32_t>(n) & kGrowMask);
  }

  bool SetElemSpace(unsigned long n) {
    if (n == fSpace) return true;
    if (ExternalMemory() || n > UINT32_MAX) return false;
    if (n < fCount) {
      Policy::Drop(fData, static_cast<std::uint32_t>(n), fCount);
      fCount = static_cast<std::uint32_t>(n);
    }
    E* fresh = nullptr;
    if (n != 0) {
      fresh = static_cast<E*>(KVmalloc(n * sizeof(E)));
      if (!fresh) return false;
      const unsigned long kept = n < fSpace ? n : fSpace;
      if (kept) KVmemcpy(fresh, fData, static_cast<long>(kept * sizeof(E)));
      if (n > fSpace && GetZeroMem())
        KVmemfill(0, fresh + fSpace, static_cast<long>((n - fSpace) * sizeof(E)));
    }
    E* old = fData;
    fData = fresh;
    fSpace = static_cast<std::uint32_t>(n);
    KVfree(old);
    return true;
  }

  bool SetElemCount(unsigned long n) {
    if (n < fCount) {
      Policy::Drop(fData, static_cast<std::uint32_t>(n), fCount);
    } else if (n > fSpace) {
      if (!SetElemSpace(n)) return false;
    }
    if (n > fCount) Policy::Fill(fData, fCount, static_cast<std::uint32_t>(n));
    fCount = static_cast<std::uint32_t>(n);
    return true;
  }

  bool AddElemCount(unsigned long k) {
    const std::uint32_t before = fCount;
    if (!GrowCount(k)) return false;
    Policy::Fill(fData, before, fCount);
    return true;
  }

  bool AddElem(E const& v) {
    E const copy(v);  // v may live in the storage about to move
    if (fCount == fSpace) {
      std::uint32_t grow = GetGrowSize();
      if (!SetElemSpace(static_cast<unsigned long>(fSpace) + (grow ? grow : 1))) return false;
    }
    Policy::Place(fData + fCount, copy);
    ++fCount;
    return true;
  }

  bool InsertElem(unsigned long i, E const& v) {
    if (i > fCount) {
      E const copy(v);
      return AddElemCount(i - fCount + 1) && SetElem(i, copy);
    }
    E copy(v);
    const std::uint32_t before = fCount;
    if (!GrowCount(1)) return false;
    if (i < before) KVmemmove(fData + i + 1, fData + i, static_cast<long>((before - i) * sizeof(E)));
    // Slot i is raw now: what it held lives on in slot i + 1.
    if (GetZeroMem()) KVmemfill(0, fData + i, sizeof(E));
    Policy::Place(fData + i, copy);
    return true;
  }

  bool SetElem(unsigned long i, E const& v) {
    if (i >= fCount) return false;
    Policy::Set(fData[i], v);
    return true;
  }

  // Removes n elements from i on (fewer when the array ends first); the
  // removed elements are released or destroyed before the rest move down.
  void RemoveElem(unsigned long i, unsigned long n) {
    if (n == 0 || i >= fCount) return;
    if (n > fCount - i) n = fCount - i;
    const auto first = static_cast<std::uint32_t>(i);
    const auto last = static_cast<std::uint32_t>(i + n);
    Policy::Drop(fData, first, last);
    KVmemmove(fData + first, fData + last, static_cast<long>((fCount - last) * sizeof(E)));
    fCount -= static_cast<std::uint32_t>(n);
    if (GetZeroMem()) KVmemfill(0, fData + fCount, static_cast<long>(n * sizeof(E)));
  }

  E& operator[](unsigned long i) { return fData[i]; }
  E const& operator[](unsigned long i) const { return fData[i]; }
  E* Pointer(unsigned long i) const { return fData + i; }
  E* FirstElem() const { return fData; }
  E* LastElem() const { return fCount ? fData + fCount - 1 : nullptr; }

 protected:
  // Makes room for k more elements by the growth policy and counts them,
  // leaving them as raw storage.
  bool GrowCount(unsigned long k) {
    const unsigned long wanted = static_cast<unsigned long>(fCount) + k;
    if (wanted > UINT32_MAX) return false;
    if (wanted > fSpace) {
      const std::uint32_t grow = GetGrowSize();
      if (grow == 0) return false;
      const unsigned long space = (wanted + grow - 1) / grow * grow;
      if (!SetElemSpace(space)) return false;
    }
    fCount = static_cast<std::uint32_t>(wanted);
    return true;
  }

  // Same growth and element policy, copying another array bitwise.
  bool AssignBitwise(TKVArrayStorage const& other) {
    if (this == &other) return true;
    if (other.GetSmartGrow()) SetSmartGrow();
    if (!SetElemCount(other.fCount)) return false;
    if (fCount) KVmemcpy(fData, other.fData, static_cast<long>(fCount * sizeof(E)));
    return true;
  }

  std::uint32_t fCount = 0;
  std::uint32_t fSpace = 0;
  std::uint32_t fFlags = 0;
  E* fData = nullptr;
};
