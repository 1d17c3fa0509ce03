#pragma once
// TKVArray<T>: an array of plain values, copied bitwise; and its iterator,
// which hands out element addresses.

#include <cstdint>

#include "kvcore/KVArrayBase.h"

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

// Walks an array by index; First, Next, Last and Prev return the address of
// the element they arrive at. Next does not test for the end: callers ask More.
template <typename T, typename A = TKVArray<T>>
class TKVIterator {
public:
    explicit TKVIterator(A& array, std::uint32_t start = 0) : fArray(array), fIndex(start) {}

    T* First() {
        fIndex = 0;
        return At();
    }
    T* Next() {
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

private:
    T* At() const { return fArray.ArrayData() ? fArray.ArrayData() + fIndex : nullptr; }

    A& fArray;
    std::uint32_t fIndex;
};
