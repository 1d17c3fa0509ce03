// What the layer commands need of the selection engine above the picture model: whether a document
// has a current layer or a selection, and making a layer current or none. The selection engine
// installs these at start-up; until then a document has no floating layer and no selection, and
// selecting or deselecting changes nothing.
#pragma once

class canvas;
class cruiser;

struct LayerSelectionHooks {
  // The document is a document with a current layer.
  bool (*is_floating)(canvas* doc) = nullptr;
  // The document has a selection (`is_rect` tells whether it is a plain rectangle).
  bool (*is_selection)(canvas* doc, bool* is_rect) = nullptr;
  // Deselects the current layer, leaving none current; records the change when `record` is set.
  void (*deselect_floater)(canvas* doc, bool record) = nullptr;
  // Makes `item` the selected current layer.
  void (*select_floater)(canvas* doc, cruiser* item, bool add, bool record, bool refresh) = nullptr;
};

LayerSelectionHooks& layer_selection_hooks();

// Senders: each answers false or does nothing while its hook is not installed.
bool selection_is_floating(canvas* doc);
bool selection_exists(canvas* doc);
void selection_deselect_floater(canvas* doc, bool record);
void selection_select_floater(canvas* doc, cruiser* item, bool add, bool record, bool refresh);
