#pragma once
// Arrays of pointers: TKVPtrArray<T> borrows the objects it points to,
// TKVCountedPtrArray<T> holds one reference to each non-null element. Their
// iterator hands out the stored pointers.

#include <cstdint>

#include "kvcore/arrays/KVArray.h"

template <typename T>
class TKVPtrArray : public TKVArrayStorage<T*, kvarray::PlainElems<T*>> {
 public:
  TKVPtrArray() {
    this->ArrayAlloc(0, 0, 1, true);
    this->SetSmartGrow();
  }
  TKVPtrArray(TKVPtrArray const& other) : TKVArrayStorage<T*, kvarray::PlainElems<T*>>() {
    this->ArrayAlloc(0, 0, other.GetGrowSize(), true);
    *this = other;
  }
  TKVPtrArray& operator=(TKVPtrArray const& other) {
    this->AssignBitwise(other);
    return *this;
  }
};

template <typename T, typename A>
class TKVPtrIterator;

template <typename T>
class TKVCountedPtrArray : public TKVArrayStorage<T*, kvarray::CountedElems<T>> {
 public:
  TKVCountedPtrArray() {
    if (this->ArrayAlloc(0, 0, 1)) this->SetZeroMem(true);
    this->SetSmartGrow();
  }

  // An iterator at the first element, or at the end position when empty.
  TKVPtrIterator<T, TKVCountedPtrArray<T>> Begin() {
    return TKVPtrIterator<T, TKVCountedPtrArray<T>>(*this, this->GetElemCount() ? 0 : kKVIteratorAtEnd);
  }
  void CheckLastRefs() {}
};

template <typename T, typename A>
class TKVPtrIterator : public TKVIndexIterator<TKVPtrIterator<T, A>, T*, A> {
  using Base = TKVIndexIterator<TKVPtrIterator<T, A>, T*, A>;
  friend Base;

 public:
  explicit TKVPtrIterator(A& array, std::uint32_t start = 0) : Base(array, start) {}

  T* First() {
    if (!this->fArray.ArrayData()) return nullptr;
    this->fIndex = 0;
    return At();
  }
  T* Next() {
    ++this->fIndex;
    return this->fIndex >= this->fArray.GetElemCount() ? nullptr : At();
  }

  TKVPtrIterator& operator++() {
    if (this->fIndex + 1 < this->fArray.GetElemCount()) ++this->fIndex;
    else this->fIndex = kKVIteratorAtEnd;
    return *this;
  }
  T* operator*() const { return At(); }

 private:
  // The pointer stored at the current index; null outside the elements.
  T* At() const {
    return this->fIndex < this->fArray.GetElemCount() ? this->fArray.ArrayData()[this->fIndex] : nullptr;
  }
};
