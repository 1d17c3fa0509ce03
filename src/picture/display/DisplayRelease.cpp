/*
 * Owns the lazily allocated band buffer and frees the display's scratch memory in one call.
 */
#include <memory>
#include <new>

#include "picture/display/BandImaging.h"
#include "picture/display/DisplayBands.h"
#include "picture/display/DrawPicture.h"
#include "picture/display/RasterizeAveraging.h"
#include "picture/display/TileRasterizer.h"
#include "raster/RIP.h"

namespace {

constexpr uint64_t kBandBufferBytes = 0x100000;
std::unique_ptr<uint32_t[]> span_buffer;

}  // namespace

uint32_t* display_band_buffer() {
  if (!span_buffer) {
    // A refusal or failed allocation leaves span_buffer empty, so the caller gets null and the
    // next call tries again.
    if (!RIP_memory_prep(kBandBufferBytes)) return nullptr;
    span_buffer.reset(new (std::nothrow) uint32_t[kBandBufferPixels]);
  }
  return span_buffer.get();
}

// Pointers handed out earlier dangle after this; a later request allocates a new buffer.
void release_display_band_buffer() { span_buffer.reset(); }

void deinitializeDisplayCode() {
  release_averaging_buffers();
  release_wet_display_tiles();
  release_display_row_buffer();
  free_ppof_buffer();
  release_display_band_buffer();
}
