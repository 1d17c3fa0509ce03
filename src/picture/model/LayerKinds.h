// The kinds of layer-tree item and what each one does, one row per kind (LayerKinds.cpp). The walks,
// compositors, bounds, naming and output code ask an item's row instead of testing its kind, so a
// new kind is one row plus the functions it names.
#pragma once

#include <cstdint>

class cruiser;
struct ItemRun;

// What an item is (cruiser::kind). Outside this table only the files that make items name these
// (the configure refuses them anywhere else: cmake/KindCheck.cmake reads the names from here).
enum : unsigned short {
  kCruiserImageLayer = 0,
  kCruiserGroup = 1,
  kCruiserShape = 2,
  kCruiserPlugin = 3,
  kCruiserWatercolour = 4,
  kCruiserLiquidInk = 5,
  kCruiserText = 6,
};

// The wet medium a media layer holds.
enum class LayerMedium : uint8_t { kNone, kWatercolour, kLiquidInk };

// What making an item's temporary output rasters came to.
enum class RasterOutcome { kNothingToDraw, kFailed, kMade };

struct LayerKind {
  unsigned short kind = 0;
  char const* name = "";  // for messages and test output
  // The entry of string list 1 ("Layer %d") that names a new item of the kind; 0: not named so.
  short base_name = 0;

  // A group: holds members and stands for them when closed; no pixels of its own, so compositors
  // pass over it, and its origin follows its bounds.
  bool group = false;
  // An image layer: the kind that transforms and output take as plain pixels.
  bool real_picture = false;
  // May carry members attached to it: walks enter them, a forward walk returns the item before
  // them, and selecting the item takes them along.
  bool carries_members = false;
  // Drawn by its renderer rather than from planes; for output it is rasterised unless it can go
  // out as vector, and marked-only passes draw it only when marked.
  bool vector = false;
  // Its depth plane shows as impasto relief, and its depth method can be chosen.
  bool relief = false;

  // The item's class, which code may cast it to: a `shape` (a bezier outline with its fill and
  // stroke, edited by the shape tools), a `text_cruiser`, a `cruiser_plugin` (drawn by its plug-in).
  bool shape_item = false;
  bool text_item = false;
  bool plugin_item = false;
  // Keeps its own pixel planes: brushes paint into them, undo saves and restores them whole, its
  // bounds and alignment go by its pixels, a copy copies them plane by plane, and the layer
  // controls show its composite method, opacity and feather.
  bool own_planes = false;
  // Its mask channels are rows of the document's mask list while it is the current layer.
  bool lists_mask_channels = false;
  // A visible mask channel of its own shows in place of its pixels.
  bool shows_mask_channels = false;
  // Its transparency can be shown as a mask.
  bool transparency_as_mask = false;
  // Applying its layer mask changes its own pixels (else its cached rendering).
  bool layer_mask_on_pixels = false;
  // The wet medium living in the layer: only brushes of that medium paint into it, its planes
  // start as the medium needs, a copy takes the medium's settings, and committing it to an image
  // layer takes a frame of its own. None: not a media layer.
  LayerMedium medium = LayerMedium::kNone;
  // The menu text of the undo frame that converts the item to an image layer (a group collapses);
  // 0: the item is not converted.
  short convert_menu_text = 0;

  // Draws the item's part of a colour run; none: read from its planes with its composite settings.
  void (*composite)(cruiser* item, ItemRun const& run, uint32_t* out) = nullptr;
  // Draws the item into a depth run; none: its colour hides the relief below it.
  void (*composite_depth)(cruiser* item, ItemRun const& run, uint32_t* out) = nullptr;
  // Combines the item's 2 x 2 neighbourhood of the document point (x, y) (16.16) into `upper` and
  // `lower`; none: read from its planes, or for a vector kind left out of the sample.
  void (*sample)(cruiser* item, long x, long y, uint32_t* upper, uint32_t* lower) = nullptr;
  // Recomputes the item's bounds; none: its bounds stay as set.
  void (*bounds)(cruiser* item) = nullptr;
  // Whether a visible item cannot be drawn as an opaque, normally combined object; none: never.
  bool (*has_transparency)(cruiser* item) = nullptr;
  // A reason of its own for rasterising a vector item for output; none: no such reason.
  bool (*needs_raster)(cruiser* item) = nullptr;
  // Makes the temporary rasters that stand for the item in output; none: it has none.
  RasterOutcome (*rasterize)(cruiser* item) = nullptr;
  // Frees those rasters.
  void (*release_rasters)(cruiser* item) = nullptr;

  bool media() const { return medium != LayerMedium::kNone; }
};

// The row of a kind; a kind without a row behaves as a plain picture with nothing of its own.
LayerKind const& layer_kind(unsigned short kind);
// The first kind whose row has `column` set (for a caller that asks for items of such a kind);
// none: a kind without a row.
unsigned short kind_with(bool LayerKind::*column);
