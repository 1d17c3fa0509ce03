/*
 * The in-place swaps all come down to Reverse on a fixed number of bytes, the array forms stepping
 * it through their buffer, while ASI_GetByteSwapRect builds its values by shifting and leaves the
 * source bytes alone.
 */
#include "documents/byteorder/ByteSwap.h"

#include <algorithm>
#include <cstdint>

namespace {

void Reverse(void* value, int bytes) {
  auto* p = static_cast<std::uint8_t*>(value);
  std::reverse(p, p + bytes);
}

}  // namespace

void ASI_ByteSwapWORD(void* value) { Reverse(value, 2); }
void ASI_ByteSwapLONG(void* value) { Reverse(value, 4); }
void ASI_ByteSwapFLOAT(void* value) { Reverse(value, 4); }
void ASI_ByteSwapDOUBLE(void* value) { Reverse(value, 8); }
void ASI_ByteSwap881(void* value) { Reverse(value, 12); }
void ASI_ByteSwapRect(Rect* rect) { ASI_ByteSwapWORDS(rect, 8); }
void ASI_ByteSwapRect(void* rect) { ASI_ByteSwapWORDS(rect, 8); }

void ASI_GetByteSwapRect(const void* bytes, Rect* rect) {
  const auto* p = static_cast<const std::uint8_t*>(bytes);
  // Shifting makes the result independent of the host's own order: bytes 01 2C give 300, and FF FE
  // give -2 through the cast to short.
  const auto word = [p](int at) { return static_cast<short>((p[at] << 8) | p[at + 1]); };
  rect->top = word(0);
  rect->left = word(2);
  rect->bottom = word(4);
  rect->right = word(6);
}

void ASI_ByteSwapWORDS(void* data, long byteCount) {
  auto* p = static_cast<std::uint8_t*>(data);
  for (long i = 0; i + 2 <= byteCount; i += 2) Reverse(p + i, 2);
}

void ASI_ByteSwapLONGS(void* data, long byteCount) {
  auto* p = static_cast<std::uint8_t*>(data);
  for (long i = 0; i + 4 <= byteCount; i += 4) Reverse(p + i, 4);
}
