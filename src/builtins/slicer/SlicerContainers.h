// The image slicer's two small growable containers, 1-based: RDArray holds fixed-size elements
// (the cut lines), RDList pointers (the slices). Both grow by a sixteenth plus ten.
#pragma once

#include <cstdint>

namespace ImageSlicer {

class RDArray {
 public:
  // `size` bytes are copied in per element; elements lie `stride` bytes apart (at least size).
  RDArray(int16_t size, int16_t stride);
  ~RDArray();
  RDArray(RDArray const&) = delete;
  RDArray& operator=(RDArray const&) = delete;

  void* At(int32_t i) const;
  void* AtPut(int32_t i, void const* element);
  // False when the block cannot grow (nothing changes then).
  bool InsertBefore(int32_t i, void const* element);
  bool InsertLast(void const* element);
  void Delete(int32_t i);
  void DeleteAll();
  int32_t GetSize() const { return count_; }
  int32_t GetCapacity() const { return capacity_; }
  bool MakeDataLarger();

 private:
  uint8_t* data_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
  int16_t size_;
  int16_t stride_;
};

class RDList {
 public:
  RDList() = default;
  ~RDList();
  RDList(RDList const&) = delete;
  RDList& operator=(RDList const&) = delete;

  void* At(int32_t i) const;
  // Only for 0 <= i <= count; false otherwise or when the list cannot grow.
  bool InsertAfter(int32_t i, void* pointer);
  // Only for 1 <= i <= count; the object pointed to is not freed.
  void Delete(int32_t i);
  int32_t GetSize() const { return count_; }
  int32_t GetCapacity() const { return capacity_; }
  bool MakeDataLarger();

 private:
  void** data_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
};

// The capacity after one growth step.
constexpr int32_t grown_capacity(int32_t capacity) { return capacity + (capacity >> 4) + 10; }

// Typed forwards of the slicer's two containers.
class shortArray {
 public:
  shortArray() : array_(sizeof(int16_t), sizeof(int16_t)) {}
  int16_t At(int32_t i) const { return *static_cast<int16_t const*>(array_.At(i)); }
  void AtPut(int32_t i, int16_t v) { array_.AtPut(i, &v); }
  bool InsertLast(int16_t v) { return array_.InsertLast(&v); }
  bool InsertBefore(int32_t i, int16_t v) { return array_.InsertBefore(i, &v); }
  void Delete(int32_t i) { array_.Delete(i); }
  void DeleteAll() { array_.DeleteAll(); }
  int32_t GetSize() const { return array_.GetSize(); }
  RDArray& array() { return array_; }

 private:
  RDArray array_;
};

template <class T>
class SliceList {
 public:
  T* At(int32_t i) const { return static_cast<T*>(list_.At(i)); }
  bool InsertAfter(int32_t i, T* p) { return list_.InsertAfter(i, p); }
  void Delete(int32_t i) { list_.Delete(i); }
  int32_t GetSize() const { return list_.GetSize(); }

 private:
  RDList list_;
};

}  // namespace ImageSlicer
