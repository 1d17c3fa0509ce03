/*
 * Provides two growable lists with places counted from 1: RDArray stores elements by value at a
 * fixed stride, RDList stores pointers. Both grow before they move anything, so a failed insertion
 * returns false and leaves the contents as they were. RDArray trusts its caller's indexes, whereas
 * RDList checks them on insertion and deletion.
 */
#include "builtins/slicer/SlicerContainers.h"

#include <cstring>

#include "kvcore/memory/KVMemory.h"

namespace ImageSlicer {

// A stride below the element size is raised to it, so elements cannot overlap.
RDArray::RDArray(int16_t size, int16_t stride) : size_(size), stride_(stride < size ? size : stride) {}

RDArray::~RDArray() { DeleteAll(); }

void* RDArray::At(int32_t i) const { return data_ + (i - 1) * stride_; }

// A null element leaves the bytes as they are and just returns their address.
void* RDArray::AtPut(int32_t i, void const* element) {
  void* at = At(i);
  if (element) std::memcpy(at, element, size_t(size_));
  return at;
}

bool RDArray::MakeDataLarger() {
  int32_t const capacity = grown_capacity(capacity_);
  void* grown = KVrealloc(data_, static_cast<unsigned long>(capacity) * static_cast<unsigned long>(stride_));
  if (!grown) return false;
  data_ = static_cast<uint8_t*>(grown);
  capacity_ = capacity;
  return true;
}

bool RDArray::InsertBefore(int32_t i, void const* element) {
  if (count_ >= capacity_ && !MakeDataLarger()) return false;
  // `i` may be count + 1, which moves nothing and appends.
  if (i <= count_) std::memmove(At(i + 1), At(i), size_t(count_ - i + 1) * size_t(stride_));
  ++count_;
  AtPut(i, element);
  return true;
}

bool RDArray::InsertLast(void const* element) {
  if (count_ >= capacity_ && !MakeDataLarger()) return false;
  ++count_;
  AtPut(count_, element);
  return true;
}

void RDArray::Delete(int32_t i) {
  if (i < count_) std::memmove(At(i), At(i + 1), size_t(count_ - i) * size_t(stride_));
  --count_;
}

void RDArray::DeleteAll() {
  KVfree(data_);
  data_ = nullptr;
  count_ = 0;
  capacity_ = 0;
}

// Frees the pointer array only; what the pointers refer to belongs to the caller.
RDList::~RDList() { KVfree(data_); }

void* RDList::At(int32_t i) const { return data_[i - 1]; }

bool RDList::MakeDataLarger() {
  int32_t const capacity = grown_capacity(capacity_);
  auto* grown = static_cast<void**>(KVmalloc(static_cast<unsigned long>(capacity) * sizeof(void*)));
  if (!grown) return false;
  // On the first growth there is no old block to copy from.
  if (count_) std::memcpy(grown, data_, size_t(count_) * sizeof(void*));
  KVfree(data_);
  data_ = grown;
  capacity_ = capacity;
  return true;
}

// The new pointer lands at place i + 1: 0 puts it first and the count puts it last.
bool RDList::InsertAfter(int32_t i, void* pointer) {
  if (i < 0 || i > count_) return false;
  if (count_ >= capacity_ && !MakeDataLarger()) return false;
  std::memmove(data_ + i + 1, data_ + i, size_t(count_ - i) * sizeof(void*));
  data_[i] = pointer;
  ++count_;
  return true;
}

void RDList::Delete(int32_t i) {
  if (i < 1 || i > count_) return;
  std::memmove(data_ + i - 1, data_ + i, size_t(count_ - i) * sizeof(void*));
  --count_;
}

}  // namespace ImageSlicer
