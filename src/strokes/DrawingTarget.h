// Choosing the picture a stroke paints into: the document, the current layer, a layer's cached
// picture or a mask, and the two brush-state bytes that say how a layer is painted.
#pragma once

class picture;
class canvas;
struct mask_entry;
struct LayerKind;

// The kind of a mask list row as strokes see it: 0 the selection (and no row), 2 a mask channel of
// the document, 3 one of the current layer, 4 the layer mask; rows without a mask count as 0.
short stroke_mask_kind(mask_entry const* entry);
// Kinds 2, 3 and 4 make a stroke paint into the mask.
bool is_mask_stroke_kind(short kind);
// Kinds 1 to 4: the selected row is a mask of some kind, which the media brushes refuse.
bool is_any_mask_kind(short kind);
// The kind row of the current layer, or of the document when no layer is current.
LayerKind const& current_target_kind(canvas* doc);
// Whether the mask a stroke would paint into shows; the selection always counts as shown.
bool stroke_mask_visible(canvas* doc, mask_entry const* entry);

// Chooses the target of the next stroke; false (nothing set) without a document, over a locked
// layer, or when the target has no picture to paint into.
bool set_drawing_buffer();
// The picture a stroke would paint into now, without side effects; null without a document.
picture* get_drawing_buffer();
void clear_drawing_buffer();
// True without a document; false for a mask stroke; else whether the current layer is locked.
bool IsLayerLocked();
