// The shape engine's work stores: plain blocks (freed with std::free, as the path records free
// their stores) and path records, each refused when the engine's test source says so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct frisket;
class shape;

// A block of `bytes`, or none when memory runs out (or the test source refuses it).
void* shape_malloc(std::size_t bytes);
// A block of `bytes` holding the first `keep` bytes of `old`, which is freed; none (and `old`
// kept) when memory runs out. The raster engine is asked for room before the block is made.
void* shape_grow(void* old, std::size_t keep, std::size_t bytes);
// Whether the test source lets an allocation of `bytes` made elsewhere (a layer) go ahead.
bool shape_memory_allows(std::size_t bytes);
// A cleared path record with empty queues, or none.
frisket* new_frisket_record();
// The shape engine's messages of failures the user did not ask about: to the alert log.
void shape_log(char const* text);

struct ShapeHostHooks {
  void (*log_message)(char const* text) = nullptr;
  // Redraws the window area of a shape's outline and wings and marks its render and thumbnails
  // stale (the document window's editing display).
  void (*inval_shape_with_wings)(shape* s) = nullptr;
  // Writes the 'SHPF' record (host order) into the settings file; false when it could not.
  bool (*save_shape_prefs)(std::vector<std::uint8_t> const& record) = nullptr;
};

// Sends inval_shape_with_wings; nothing without the hook.
void shape_inval_with_wings(shape* s);
// The one record of the process.
ShapeHostHooks& shape_host_hooks();
