#pragma once
// Arrays of pointers: TKVPtrArray<T> borrows the objects it points to,
// TKVCountedPtrArray<T> holds one reference to each non-null element. Their
// iterator hands out the stored pointers.

#include <cstdint>

#include "kvcore/KVArray.h"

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
class TKVPtrIterator {
public:
    explicit TKVPtrIterator(A& array, std::uint32_t start = 0) : fArray(array), fIndex(start) {}

    T* First() {
        if (!fArray.ArrayData()) return nullptr;
        fIndex = 0;
        return At();
    }
    T* Next() {
        if (fIndex + 1 >= fArray.GetElemCount()) {
            ++fIndex;
            return nullptr;
        }
        ++fIndex;
        return At();
    }
    bool More() const { return fIndex < fArray.GetElemCount(); }
    T* Last() {
        fIndex = fArray.GetElemCount() - 1;
        return fArray.GetElemCount() ? At() : nullptr;
    }
    T* Prev() {
        --fIndex;
        return fIndex == kKVIteratorBeforeFirst ? nullptr : At();
    }
    bool MorePrev() const { return fIndex != kKVIteratorBeforeFirst; }
    std::uint32_t GetIndex() const { return fIndex; }

    TKVPtrIterator& operator++() {
        if (fIndex + 1 < fArray.GetElemCount()) ++fIndex;
        else fIndex = kKVIteratorAtEnd;
        return *this;
    }
    T* operator*() const { return At(); }

private:
    // The pointer stored at the current index; null outside the elements.
    T* At() const { return fIndex < fArray.GetElemCount() ? fArray.ArrayData()[fIndex] : nullptr; }

    A& fArray;
    std::uint32_t fIndex;
};
