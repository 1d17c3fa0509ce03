#pragma once
// TKVArray<T>: an array of plain values, copied bitwise; and its iterator,
// which hands out element addresses.

#include <cstdint>

#include "kvcore/arrays/KVArrayBase.h"

inline constexpr std::uint32_t kKVIteratorBeforeFirst = 0xFFFFFFFFu;
inline constexpr std::uint32_t kKVIteratorAtEnd = 0xFFFFFFFDu;

template <typename T>
class TKVArray : public TKVArrayStorage<T, kvarray::PlainElems<T>> {
 public:
  TKVArray() {
    this->ArrayAlloc(0, 0, 1, true);
    this->SetSmartGrow();
  }
  TKVArray(TKVArray const& other) : TKVArrayStorage<T, kvarray::PlainElems<T>>() {
    this->ArrayAlloc(0, 0, other.GetGrowSize(), true);
    *this = other;
  }
  // On failure the array is left as it was.
  TKVArray& operator=(TKVArray const& other) {
    this->AssignBitwise(other);
    return *this;
  }
};

// The index walk both iterators share. Derived::At() gives what the current
// position hands out: an element's address, or the pointer stored there.
template <typename Derived, typename R, typename A>
class TKVIndexIterator {
 public:
  bool More() const { return fIndex < fArray.GetElemCount(); }
  R Last() {
    fIndex = fArray.GetElemCount() - 1;
    return fArray.GetElemCount() ? Self().At() : nullptr;
  }
  R Prev() {
    --fIndex;
    return fIndex == kKVIteratorBeforeFirst ? nullptr : Self().At();
  }
  bool MorePrev() const { return fIndex != kKVIteratorBeforeFirst; }
  std::uint32_t GetIndex() const { return fIndex; }

 protected:
  TKVIndexIterator(A& array, std::uint32_t start) : fArray(array), fIndex(start) {}

  A& fArray;
  std::uint32_t fIndex;

 private:
  Derived const& Self() const { return static_cast<Derived const&>(*this); }
};

// Walks an array by index; First, Next, Last and Prev return the address of
// the element they arrive at. Next does not test for the end: callers ask More.
template <typename T, typename A = TKVArray<T>>
class TKVIterator : public TKVIndexIterator<TKVIterator<T, A>, T*, A> {
  using Base = TKVIndexIterator<TKVIterator<T, A>, T*, A>;
  friend Base;

 public:
  explicit TKVIterator(A& array, std::uint32_t start = 0) : Base(array, start) {}

  T* First() {
    this->fIndex = 0;
    return At();
  }
  T* Next() {
    ++this->fIndex;
    return At();
  }

 private:
  T* At() const { return this->fArray.ArrayData() ? this->fArray.ArrayData() + this->fIndex : nullptr; }
};
