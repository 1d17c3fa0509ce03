// What the three brush plug-ins built into the program share: the records their globals blocks
// hold, the state each keeps between calls, the lock and start-up steps that differ only in their
// tables, and the span frame of the store brushes (the rectangle and row procedures that
// for_all_pen_spans calls before each plug-in's own span procedure).
#pragma once

#include <cstdint>
#include <cstring>

#include "brushengine/PluginBrushSuite.h"
#include "plugins/BlockSuite.h"
#include "plugins/PictureSuite.h"
#include "plugins/PluginRecords.h"
#include "raster/BrushState.h"
#include "raster/RasterTypes.h"

namespace builtin_brushes {

// One brush of a plug-in: its menu text, its identifier (variants name the brush by it, so it
// never changes) and how the lock installs it.
struct BrushEntry {
  const char32_t* name;
  const char* identifier;
};

// The suites every brush plug-in acquires at start-up and the random state it restores at lock;
// the plug-ins' globals blocks begin with these in this order where the plug-in uses them.
struct SuitePointers {
  AIBlockSuite* block = nullptr;
  AIBrushSuite* brush = nullptr;
  PictureSuite* picture = nullptr;  // null for the hue brushes, which never read the picture
};

// What a plug-in keeps from its last lock: the globals pointer and the suites copied out of it.
struct LockedSuites {
  void* g = nullptr;
  AIBlockSuite* sMemory = nullptr;
  AIBrushSuite* sBrush = nullptr;
  PictureSuite* sPicture = nullptr;
};

// Steps 1 and 2 of every lock: with a block, keep it, copy its suites and set the random generator
// from its seed and flag; without one, the previous lock's block and suites stay. False when there
// is neither a block nor an earlier lock to fall back on (nothing may be called then).
bool take_globals(LockedSuites& state, void* globals, SuitePointers const& suites, int32_t seed, bool going);

// Start-up of a brush plug-in: acquires the block, brush and (when `wants_picture`) picture suites
// from the message's basic suite, then registers `count` method brushes numbered 1 onward.
// The suites are written to `suites`; 0 or the failing call's result.
int32_t acquire_suites(AIPluginMessage* message, bool wants_picture, SuitePointers& suites);
int32_t register_brushes(AIBrushSuite* brush, BrushEntry const* entries, int count);

// The host's blocks are aligned to 4 bytes only: a globals block is read and written by copy.
template <class G>
G read_globals(void const* block) {
  G g{};
  std::memcpy(&g, block, sizeof g);
  return g;
}
template <class G>
void write_globals(void* block, G const& g) {
  std::memcpy(block, &g, sizeof g);
}

// A globals record of `size` bytes in a block of the suite, at an 8-byte boundary within it (the
// suite's blocks are aligned to 4 only), so that the pointers it holds sit where a scan for live
// memory looks. `raw` is the block to give back; 0 or the suite's answer.
int32_t allocate_globals(AIBlockSuite* memory, size_t size, void** raw, void** globals);
// The record within a block allocate_globals made.
void* globals_in(void* raw);

// What every brush plug-in's start-up does before it fills its globals record: the suites
// acquired; the block of an earlier start-up in this process (the program started again) given
// back, `release` first freeing what its record holds; a new block for a record of `size` bytes,
// kept in `started` and handed to the host as the message's globals. 0 or the failing answer.
int32_t start_globals(AIPluginMessage* message, bool wants_picture, size_t size, void*& started,
                      SuitePointers& suites, void** record,
                      void (*release)(void* record, AIBlockSuite*) = nullptr);

// Steps 1 and 2 of a lock from the message's globals block, a record `G` holding the suites it
// was started with, the seed and the going flag: false when nothing may be called.
template <class G>
bool lock_globals(AIPluginMessage const* message, LockedSuites& state) {
  if (!message) return false;
  void* const block = reinterpret_cast<void*>(message->globals);
  G const g = block ? read_globals<G>(block) : G{};
  SuitePointers suites;
  if (block) {
    suites.block = static_cast<AIBlockSuite*>(g.block_suite);
    suites.brush = static_cast<AIBrushSuite*>(g.brush_suite);
    if constexpr (requires { g.picture_suite; }) suites.picture = static_cast<PictureSuite*>(g.picture_suite);
  }
  return take_globals(state, block, suites, g.seed, g.going != 0);
}

// What a brush plug-in does for each selector its entry is sent: start-up, lock, unload (after
// which the next lock starts from its globals block) and, when given, unlock.
struct BrushPluginSteps {
  int32_t (*startup)(AIPluginMessage* message);
  int32_t (*lock)(AIPluginMessage* message);
  void (*unload)(AIPluginMessage* message);
  void (*unlock)(AIPluginMessage* message) = nullptr;
};
// The entry itself: the step of `selector`; other selectors answer OK.
int32_t brush_plugin_entry(const char* selector, void* message, BrushPluginSteps const& steps);

// The brush reference of a lock: the instance word the host hands back, the brush's number.
inline long brush_reference(AIPluginMessage const* message) {
  return long(reinterpret_cast<uintptr_t>(message->plugin));
}

// The seed every plug-in's globals block starts with: the same stream at every run, so a stroke
// replays as it was painted.
constexpr int32_t kStartSeed = 0x2545F491;

// The span frame of the store brushes. Each store brush's context derives from it.
struct SpanFrame {
  int16_t span_width = 0;
  int16_t row = 0;
  Rect pen_rect{};
  Point dab_origin{};
  uint32_t* result_row = nullptr;
  uint32_t* mask_row = nullptr;
  picture* target = nullptr;
  uint32_t* result = nullptr;
  uint32_t* mask_buffer = nullptr;
  BrushStateRec* state = nullptr;
  PictureSuite* pictures = nullptr;
  // The brush may change the mask byte of what it writes: on a layer whose transparency is not
  // preserved, where the byte is the layer's own transparency.
  bool write_mask = false;
  // On a layer the selection that weighs the dab lies in the canvas under it.
  bool mask_from_canvas = false;
};

// Fills the frame's picture, state and the two switches that depend on the target.
void start_frame(SpanFrame& f, picture* target, BrushStateRec* state, PictureSuite* pictures);

void frame_rectproc(Rect* clipped, Rect* pen_rect, Point corner, short hot_column, short hot_row,
                    void* context);
void frame_rowproc(short pen_row, void* context);

// Index of the span's first pixel within result_row and mask_row.
inline int span_index(SpanFrame const& f, short pen_column) { return pen_column - f.pen_rect.left; }

// The draw mode the dab paints with: 1 everywhere, 2 inside the selection, 3 outside.
inline int draw_mode(BrushStateRec const& s) { return s.selection_mode; }

// A dab's rectangle meets the picture unless it lies wholly beyond one of its edges.
inline bool misses_picture(Rect const& r, short height, short width) {
  return r.top >= height || r.bottom < 0 || r.left >= width || r.right < 0;
}

// The direction get_stroke_direction gives before a stroke has one: 100.0 in 16.16.
constexpr int32_t kNoDirection = 6553600;

}  // namespace builtin_brushes
