/*
 * Allocates blocks and path records for the shape code, each request first passing
 * shapes_state.deny_memory when that is set, and forwards log and redraw requests to host hooks
 * that are skipped while unset.
 */
#include "shapes/ShapeMemory.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "base/hooks/HooksRegistry.h"
#include "picture/records/Frisket.h"
#include "raster/RIP.h"
#include "shapes/ShapesState.h"

JOT_HOOKS_RECORD(ShapeHostHooks, shape_host_hooks)

namespace {
bool denied(std::size_t bytes) { return shapes_state.deny_memory && shapes_state.deny_memory(bytes); }
}  // namespace

bool shape_memory_allows(std::size_t bytes) { return !denied(bytes); }

void* shape_malloc(std::size_t bytes) {
  if (denied(bytes)) return nullptr;
  // malloc(0) may return null, which a caller would take for a failure, so an empty request still
  // gets one byte.
  return std::malloc(bytes ? bytes : 1);
}

void* shape_grow(void* old, std::size_t keep, std::size_t bytes) {
  RIP_memory_prep(bytes);
  void* p = shape_malloc(bytes);
  if (!p) return nullptr;
  if (old && keep) std::memcpy(p, old, keep < bytes ? keep : bytes);
  std::free(old);
  return p;
}

frisket* new_frisket_record() {
  if (denied(sizeof(frisket))) return nullptr;
  return new (std::nothrow) frisket;
}

void shape_log(char const* text) {
  if (auto log = shape_host_hooks().log_message) log(text);
}

void shape_inval_with_wings(shape* s) {
  if (auto inval = shape_host_hooks().inval_shape_with_wings; inval && s) inval(s);
}
