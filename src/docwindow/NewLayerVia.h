// The selection context menu's two New Layer items: the press that opened the menu goes to the
// layer adjuster, which lifts the selection into a new layer.
#pragma once

struct DocEvent;
class TsryEditArea;

// What it needs of the selection tools; without it the hot spots stay as they are.
struct NewLayerViaHooks {
  void (*set_frisket_hotspot_display)(TsryEditArea* area, bool show) = nullptr;
};
NewLayerViaHooks& new_layer_via_hooks();

// When the event's point lies in the current document's selection, hides the selection's hot spots
// in the event's edit area; then hands the event to the layer adjuster's press handler with `b`
// and answers its result (false without one).
bool new_layer_via(DocEvent const& event, bool b);
