/*
 * Carries the brush plug-ins through start-up, lock and painting. At start-up start_globals
 * fetches the suites and makes the globals block, which the plug-in fills before register_brushes
 * numbers its brushes. At a lock take_globals copies the suites out of that block. While a dab is
 * painted, start_frame prepares a SpanFrame, then frame_rectproc must run before frame_rowproc,
 * since each row's pointers are worked out from the rectangle and origin it stored.
 */
#include "builtins/brushes/BrushPluginFrame.h"

#include "picture/model/Picture.h"
#include "plugins/PluginBrushes.h"
#include "plugins/PluginCalls.h"
#include "plugins/PluginResults.h"
#include "raster/RandomStreams.h"

namespace builtin_brushes {

bool take_globals(LockedSuites& state, void* globals, SuitePointers const& suites, int32_t seed, bool going) {
  // Without a block the previous lock's block and suites stay (the relief rows live in the block).
  if (!globals) return state.sBrush != nullptr;
  state.g = globals;
  state.sMemory = suites.block;
  state.sBrush = suites.brush;
  state.sPicture = suites.picture;
  // Only a lock that brings a block reseeds; one that falls back on the earlier block lets the
  // random stream run on.
  set_rnd_state(seed, going);
  return state.sBrush != nullptr;
}

// The results gather in locals first, so a failure part-way leaves `suites` as the caller had it.
int32_t acquire_suites(AIPluginMessage* message, bool wants_picture, SuitePointers& suites) {
  if (!message || !message->basic || !message->basic->AcquireSuite) return kPluginBadParameter;
  AIBasicSuite& basic = *message->basic;
  void* block = nullptr;
  void* brush = nullptr;
  void* pictures = nullptr;
  if (int32_t e = basic.AcquireSuite("AI Block Suite", 2, &block)) return e;
  if (int32_t e = basic.AcquireSuite(kBrushSuiteName, 2, &brush)) return e;
  if (wants_picture)
    if (int32_t e = basic.AcquireSuite("KDW Picture Suite", 2, &pictures)) return e;
  suites.block = static_cast<AIBlockSuite*>(block);
  suites.brush = static_cast<AIBrushSuite*>(brush);
  suites.picture = static_cast<PictureSuite*>(pictures);
  return kPluginOK;
}

// Rounds the address up to a multiple of 8: 0x1004 becomes 0x1008, and 0x1008 stays.
void* globals_in(void* raw) {
  auto const at = reinterpret_cast<uintptr_t>(raw);
  return reinterpret_cast<void*>((at + 7) & ~uintptr_t(7));
}

int32_t allocate_globals(AIBlockSuite* memory, size_t size, void** raw, void** globals) {
  *raw = nullptr;
  *globals = nullptr;
  // Rounding up can skip as many as 7 bytes, so 8 extra keep the whole record inside the block.
  if (int32_t e = memory->kdwAllocateBlock(long(size + 8), raw)) return e;
  *globals = globals_in(*raw);
  return kPluginOK;
}

// The selector must be a valid string. Only start-up and lock pass their step's result back;
// unload must be given, while unlock may be null.
int32_t brush_plugin_entry(const char* selector, void* message, BrushPluginSteps const& steps) {
  auto* words = static_cast<AIPluginMessage*>(message);
  if (std::strcmp(selector, kSelStartup) == 0) return steps.startup(words);
  if (std::strcmp(selector, kSelLock) == 0) return steps.lock(words);
  if (std::strcmp(selector, kSelUnload) == 0) {
    steps.unload(words);
    return kPluginOK;
  }
  if (steps.unlock && std::strcmp(selector, kSelUnlock) == 0) steps.unlock(words);
  return kPluginOK;
}

int32_t start_globals(AIPluginMessage* message, bool wants_picture, size_t size, void*& started,
                      SuitePointers& suites, void** record, void (*release)(void* record, AIBlockSuite*)) {
  *record = nullptr;
  if (int32_t e = acquire_suites(message, wants_picture, suites)) return e;
  // The host keeps only the new block.
  if (void* old = started) {
    // The release step reads the record, which lies inside the old block, so it has to come before
    // the disposal.
    if (release) release(globals_in(old), suites.block);
    suites.block->kdwDisposeBlock(old);
    // Cleared before the new allocation: if that fails, the next start-up does not dispose of the
    // same block twice.
    started = nullptr;
  }
  void* raw = nullptr;
  if (int32_t e = allocate_globals(suites.block, size, &raw, record)) return e;
  // The unrounded address is kept because the suite takes back that one; the host gets the aligned
  // record instead.
  started = raw;
  message->globals = reinterpret_cast<uintptr_t>(*record);
  return kPluginOK;
}

int32_t register_brushes(AIBrushSuite* brush, BrushEntry const* entries, int count) {
  if (!brush || !brush->add_brush) return kPluginNoSuite;
  for (int i = 0; i < count; ++i) {
    AddBrushData data{};
    // At most 127 characters are copied; the rest of the name keeps the zeros it was initialised
    // with.
    for (int k = 0; entries[i].name[k] && k < 127; ++k) data.name[k] = entries[i].name[k];
    unsigned char length = 0;
    // The identifier is stored with its length in byte 0 and its text from byte 1: "jot.hue" gives
    // 7, then 'j'.
    for (const char* c = entries[i].identifier; *c && length < kPluginIdentifierChars; ++c)
      data.identifier[++length] = static_cast<unsigned char>(*c);
    data.identifier[0] = length;
    data.options = kBrushIsMethod;
    // The reference is the brush's number in its plug-in: the lock selects the procedure by it.
    auto* reference = reinterpret_cast<_t_AIPluginOpaque*>(uintptr_t(i + 1));
    // The first refusal ends the loop, and brushes added before it are not withdrawn here.
    if (int32_t e = brush->add_brush(reference, &data)) return e;
  }
  return kPluginOK;
}

// Leaves `result` and `mask_buffer` alone; the store must set them before any row is visited.
void start_frame(SpanFrame& f, picture* target, BrushStateRec* state, PictureSuite* pictures) {
  f.target = target;
  f.state = state;
  f.pictures = pictures;
  f.write_mask = state && state->layer_alpha_write;
  f.mask_from_canvas = target && !target->is_document;
}

void frame_rowproc(short pen_row, void* context);

void frame_rectproc(Rect*, Rect* pen_rect, Point corner, short, short, void* context) {
  auto& f = *static_cast<SpanFrame*>(context);
  f.pen_rect = *pen_rect;
  f.dab_origin = corner;
  f.span_width = int16_t(pen_rect->right - pen_rect->left);
}

void frame_rowproc(short pen_row, void* context) {
  auto& f = *static_cast<SpanFrame*>(context);
  f.row = int16_t(f.dab_origin.v + pen_row);
  // Rows are packed at the pen rectangle's width, counted from its top: with top 2 and width 10,
  // pen row 5 starts at pixel 30.
  f.result_row = f.result + (pen_row - f.pen_rect.top) * f.span_width;
  if (f.mask_from_canvas && f.mask_buffer) {
    // On a layer the selection lies in the canvas under it: weigh each pixel by its own byte there.
    f.pictures->GetPictureRow(f.target, PictureLayerType(5), f.row, short(f.dab_origin.h + f.pen_rect.left),
                              f.span_width, f.mask_buffer);
    f.mask_row = f.mask_buffer;
  } else {
    // Here the mask byte is the top byte of the pixels themselves, so the span must be read into
    // the result row before the mask is looked at.
    f.mask_row = f.result_row;
  }
}

}  // namespace builtin_brushes
