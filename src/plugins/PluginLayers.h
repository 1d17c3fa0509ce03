// The host's side of plug-in layers: the messages it sends a layer's plug-in, invalidation widened
// by what lens layers need and their re-rendering before a display, copying, turning a layer into
// an ordinary image layer, the layer's hold on its plug-in, and the document chunk 'PGFL'.
#pragma once

#include <cstdint>
#include <string>

#include "picture/model/Picture.h"
#include "plugins/PluginRecords.h"

struct undo_record;

// The message of every plug-in layer selector: the three words, the layer (word 3), then the
// selector's fields in pointer-sized words.
struct PFloaterMessage {
  AIPluginMessage d;
  void* layer = nullptr;
  uintptr_t words[7] = {};  // words 4 to 10
};
static_assert(sizeof(PFloaterMessage) == 11 * sizeof(void*));

// Lens layers alive in all documents; no lens work at all while 0.
extern uint16_t lensCount;
// Plug-in layers made since start-up (for naming).
extern uint16_t npfloaters;

cruiser_plugin* pf_allocate();
// Zeroes the message's three words and fields, and sets the layer.
void pf_create_message(cruiser_plugin* layer, const char* selector, PFloaterMessage* message);
bool is_plugin_layer(cruiser const* item);
// Selectors sent only to a layer of a plug-in layer kind (the call in progress is kept around them).
int32_t pf_options(cruiser_plugin* layer);
int32_t pf_render(cruiser_plugin* layer, Rect* area);
int32_t pf_update_rect(cruiser_plugin* layer, Rect* changed, Rect* needed);
bool pf_resize(cruiser_plugin* layer, short a, short b, short c, short d);
int32_t pf_lock(cruiser* layer);
int32_t pf_unlock(cruiser* layer);
// The undo stack exchanged a plug-in step: tells the plug-in.
void pf_private_undo(undo_record* rec, bool redo);
// The plug-in layer kind with this length-prefixed identifier (exact), or none.
AI_plugin_instance* lookup_plugin_floater(const unsigned char* identifier);
// A layer of a kind begins or ends its hold on the kind's module (lens count, module's layer
// count, one lock while that count is above 0).
void pf_hold_plugin(cruiser_plugin* layer);
void pf_release_layer(cruiser_plugin* layer);

// Widens an invalidation by what lens layers above `from` (and `from` itself with `include_from`)
// need rendered again, then, with `invalidate_screen`, invalidates the window.
void inval_back(canvas* doc, cruiser* from, Rect* area, bool invalidate_screen, bool include_from);
// Re-renders the picture's lens layers that wait for it; `area` grows by what was rendered.
void pf_update_lens(picture* p, Rect* area, bool moving);
// A duplicate of the layer, or none.
cruiser_plugin* pf_copy(cruiser_plugin* source);
// Replaces the layer in its list by an image layer of its own pixels (`from_self`) or of its base.
bool pf_to_floater(cruiser_plugin* layer, bool from_self);

// The 'PGFL' chunk: 51 bytes, then the pack data.
constexpr size_t kPgflFixedBytes = 51;
// A zero-filled chunk of the layer's size; none for no layer.
std::string pf_allocate_save_obj(cruiser_plugin* layer);
// Fills the chunk; false (nothing written) for no layer.
bool pf_pack_save_obj(cruiser_plugin* layer, std::string& block, bool rendered_follows, bool base_follows);
// What unpacking a chunk found.
enum class PgflResult {
  kInstalled,     // the layer has its kind
  kDynamicText,   // the chunk of a text layer of old: its pack data is kept for the reader
  kNotInstalled,  // no such kind here: the layer is kept as its rendered pixels
  kDamaged,       // the chunk is shorter than its fields say: kept as its rendered pixels
};
PgflResult pf_unpack_save_obj(const std::string& block, cruiser_plugin* layer, bool& rendered_follows,
                              bool& base_follows);
