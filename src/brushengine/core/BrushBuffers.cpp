/*
 * Keeps the scratch buffers as file-wide pointers and reallocates them as a set from a table that
 * pairs each pointer with a size function. The size functions read the host's dab dimensions when
 * called, so those must be up to date before allocate_brush_buffers runs. The tests at the end
 * compare the active store procedure with those recorded in clone_buffer_stores, and report a
 * missing clone buffer only when that procedure needs it.
 */
#include "brushengine/core/BrushBuffers.h"

#include <cstdlib>

#include "brushlibrary/BrushDefinition.h"
#include "raster/MemoryHelpers.h"

uint32_t* clone_buf = nullptr;
uint32_t* clone_buf2 = nullptr;
uint32_t* clone_composite_buf = nullptr;
uint8_t* grain_buf = nullptr;
uint32_t* wellbuf = nullptr;
uint32_t* wellbuf2 = nullptr;
uint32_t* wellbuf_depth = nullptr;
uint32_t* wellbuf2_depth = nullptr;
uint8_t* grain_buf_1 = nullptr;
uint8_t* grain_buf_2 = nullptr;

namespace {

long CloneHeight() { return glbTessary.clone_buf_height ? *glbTessary.clone_buf_height : 0; }
long CloneWidth() { return glbTessary.clone_buf_width ? *glbTessary.clone_buf_width : 0; }
long WellArea() {
  if (!glbTessary.wellbuf_rect) return 0;
  const Rect& r = *glbTessary.wellbuf_rect;
  // Both sides must be positive: two negative sides of an inverted rectangle would otherwise
  // multiply to a positive area.
  long h = r.bottom - r.top, w = r.right - r.left;
  return h > 0 && w > 0 ? h * w : 0;
}

// In bytes, four per pixel: a height of 10 and a width of 20 give 800.
long ClonePixels() { return CloneHeight() * CloneWidth() * 4; }
// A single row, whatever the height: a width of 20 gives 328 bytes.
long CompositeRow() { return CloneWidth() * 16 + 8; }
long GrainRow() { return CloneWidth(); }
long WellPixels() { return WellArea() * 4; }
// The border adds a texel on every side, so 10 by 20 becomes 12 by 22, 264 bytes.
long BorderedGrain() { return (CloneHeight() + 2) * (CloneWidth() + 2); }
long CloneTexels() { return CloneHeight() * CloneWidth(); }

struct BufferRow {
  void** slot;
  long (*size)();
};

// In the order they are allocated; the last one decides the result.
const BufferRow kBuffers[] = {
    {reinterpret_cast<void**>(&clone_buf), ClonePixels},
    {reinterpret_cast<void**>(&clone_buf2), ClonePixels},
    {reinterpret_cast<void**>(&clone_composite_buf), CompositeRow},
    {reinterpret_cast<void**>(&grain_buf), GrainRow},
    {reinterpret_cast<void**>(&wellbuf), WellPixels},
    {reinterpret_cast<void**>(&wellbuf2), WellPixels},
    {reinterpret_cast<void**>(&wellbuf_depth), WellPixels},
    {reinterpret_cast<void**>(&wellbuf2_depth), WellPixels},
    {reinterpret_cast<void**>(&grain_buf_1), BorderedGrain},
    {reinterpret_cast<void**>(&grain_buf_2), CloneTexels},
};

BrushProc ActiveStore() { return glbTessary.storeproc ? *glbTessary.storeproc : nullptr; }

// A dab variant (not a brush object, not an image hose) whose strokes go through a clone buffer.
bool DabStrokes(int max_dab_type) {
  const BrushDefinition* d = glbTessary.bdef;
  return d && d->dab_type <= max_dab_type && d->stroke_type != kStrokeImageHose;
}

}  // namespace

bool allocate_brush_buffers() {
  void* last = nullptr;
  for (const BufferRow& row : kBuffers) {
    // Old contents are not carried over, and a copy of the pointer taken before this call is stale
    // afterwards.
    std::free(*row.slot);
    *row.slot = last = FullNewPtr(row.size());
  }
  return last != nullptr;
}

CloneBufferStores& clone_buffer_stores() {
  // Built on the first call, so other files can record their procedures during static
  // initialisation, whatever order that runs in.
  static CloneBufferStores stores;
  return stores;
}

bool clone_buf_needed() {
  BrushProc store = ActiveStore();
  const CloneBufferStores& s = clone_buffer_stores();
  // The test of store itself matters: an entry not yet recorded is null and would match a null
  // store.
  return DabStrokes(4) && store && (store == s.dirgrain || store == s.clone || store == s.clone_depth);
}

bool clone_buf2_needed() {
  BrushProc store = ActiveStore();
  return DabStrokes(4) && store && store == clone_buffer_stores().dirgrain && pBSR->separate_source;
}

bool test_brush_buffers_allocated() {
  if (!clone_buf && clone_buf_needed()) return false;
  if (!clone_buf2 && clone_buf2_needed()) return false;
  return true;
}
