// Row buffers of the wet media, freed on scope exit; none when the allocation is refused.
#pragma once

#include <cstdint>

namespace brush_wet {

class RowBuffer {
 public:
  explicit RowBuffer(long words);
  ~RowBuffer();
  RowBuffer(const RowBuffer&) = delete;
  RowBuffer& operator=(const RowBuffer&) = delete;
  RowBuffer(RowBuffer&& o) noexcept : data(o.data) { o.data = nullptr; }
  uint32_t* get() const { return reinterpret_cast<uint32_t*>(data); }
  explicit operator bool() const { return data != nullptr; }

 private:
  char* data = nullptr;
};

}  // namespace brush_wet
