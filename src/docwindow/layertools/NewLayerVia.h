// The selection context menu's two New Layer items: the press that opened the menu goes to the
// layer adjuster, which lifts the selection into a new layer.
#pragma once

struct DocEvent;

// When the event's point lies in the current document's selection, hides the selection's hot spots
// in the event's edit area; then hands the event to the layer adjuster's press handler with `b`
// and answers its result (false without one).
bool new_layer_via(DocEvent const& event, bool b);
