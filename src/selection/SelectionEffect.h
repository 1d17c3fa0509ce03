// What an operation bound to the selection applies to on a document.
#pragma once

class canvas;

// Sets the document's effect_rect to the affected area (document coordinates): the selection's
// bounds within the picture, or the whole picture when there is no selection. `any` is false when
// that area is empty; `on_layer` is true when a layer is current; `rectangular` when the selection
// is a plain rectangle; `whole` when the area is the whole picture. Null flags are not set. The
// last argument is not used.
void is_selection_effect(canvas* doc, bool* any, bool* on_layer, bool* rectangular, bool* whole, bool);
