// What loading the current layer into the controls, and the selection routines, need of the
// subsystems above the layer tree: the underpainting and auto-painting panels, the shape and text
// controls, the layers palette model and list, text contents and the delete command; and the
// selection engine's path rendering. Each subsystem installs its part at start-up; a missing hook
// means nothing is shown and nothing is there (no layers list, no path rendered).
#pragma once

class canvas;
class cruiser;
class picture;
class text_cruiser;
struct queue;
struct Rect;

struct LayerControlHooks {
  void (*update_underpainting_controls)() = nullptr;
  void (*update_autopainting_ui)(bool) = nullptr;
  // The shape attribute controls for an item (none clears them); the text controls for a text item.
  void (*update_shape_pb)(cruiser* item) = nullptr;
  void (*update_text_state)(cruiser* item) = nullptr;
  // The text holds no characters.
  bool (*text_is_empty)(text_cruiser* item) = nullptr;
  // The item to make current after `item`, the current layer of `doc`, goes.
  cruiser* (*find_next_floater)(canvas* doc, cruiser* item) = nullptr;
  // The delete command on the document's current layer.
  void (*do_pixel_delete)(canvas* doc, bool layer, bool) = nullptr;
  // Rebuilds the layers palette model from the current document.
  void (*rebuild_layers_model)() = nullptr;
  // The layer thumbnail size in pixels; the layers list object exists.
  short (*floater_thumbnail_size)() = nullptr;
  bool (*layer_list_exists)() = nullptr;
  // Clears the flag that tells long operations the user stopped them.
  void (*clear_aborted)() = nullptr;
};

// The selection paths of a picture as the selection engine renders them (frisket flags of
// Frisket.h). Rectangles are in the picture's own coordinates.
struct FrisketHooks {
  void (*clear_friskets)(picture* p, Rect* r, bool progress) = nullptr;
  void (*render_frisket_queue)(picture* p, queue* friskets, Rect* r) = nullptr;
  void (*delete_all_representatives)(picture* p) = nullptr;
  void (*rerender_all_friskets)(picture* p) = nullptr;
};

// The records of the process.
LayerControlHooks& layer_control_hooks();
FrisketHooks& frisket_hooks();
