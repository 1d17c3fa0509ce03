// A watercolour dye value: cyan in bits 20-29, magenta in bits 10-19, yellow in bits 0-9.
#pragma once

#include <cstdint>

class dyePixel {
 public:
  dyePixel() = default;
  explicit dyePixel(uint32_t v) : value(v) {}
  uint32_t Get() const { return value; }
  int GetCyan() const { return (value >> 20) & 1023; }
  int GetMagenta() const { return (value >> 10) & 1023; }
  int GetYellow() const { return value & 1023; }
  void Put(uint32_t v) { value = v; }
  void Store(uint32_t c, uint32_t m, uint32_t y) { value = (c & 1023) << 20 | (m & 1023) << 10 | (y & 1023); }
  // For callers that subtract and keep each field within 0..1023 themselves.
  void StoreLimitLo(int32_t c, int32_t m, int32_t y) { Store(uint32_t(c), uint32_t(m), uint32_t(y)); }
  void StoreLimitHi(int32_t c, int32_t m, int32_t y) { StoreLimit(c, m, y); }
  // Each value of 1024 or more, compared unsigned (so a negative one too), becomes 1023.
  void StoreLimit(int32_t c, int32_t m, int32_t y) { Store(Limit(c), Limit(m), Limit(y)); }

 private:
  static uint32_t Limit(int32_t v) { return uint32_t(v) >= 1024 ? 1023 : uint32_t(v); }
  uint32_t value = 0;
};
