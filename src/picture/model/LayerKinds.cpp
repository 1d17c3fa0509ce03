/*
 * Holds the constant table that says how each kind of layer-tree item behaves, with the small
 * adapters its rows point to. layer_kind turns a kind number into a row by plain indexing, which a
 * compile-time check of the row order makes valid. kind_with goes the other way, from a column to
 * a kind. Both fall back on kUnknownKind, so callers get a usable answer for a number or column
 * that no row covers.
 */
#include "picture/model/LayerKinds.h"

#include <iterator>

#include "picture/model/GroupBounds.h"
#include "picture/model/Picture.h"
#include "picture/model/ShapeKind.h"
#include "picture/model/TextKind.h"

namespace {
// A picture that is not drawn opaquely in the normal method: a layer by its composite settings,
// any other picture only while it shows its mask.
bool picture_has_transparency(cruiser* item) {
  // Composite settings exist only on a layer, so the cast decides which test applies. A layer
  // counts as opaque only at exactly 65535; an opacity of 65534 already makes it transparent.
  auto* l = dynamic_cast<layer*>(item);
  if (!l) return item->view_mask;
  return l->use_mask || l->background_mask || l->opacity < 65535 || l->layer_composite_method != 0 ||
         l->view_mask;
}

void group_bounds(cruiser* item) { compute_group_rect(as_group(item)); }

// Entries of string list 1 that name new layers.
constexpr short kNameLayer = 239;
constexpr short kNameWatercolour = 631;
constexpr short kNameLiquidInk = 624;

// Menu texts of the frames that convert items to image layers.
constexpr short kConvertCollapse = 136;
constexpr short kConvertShape = 195;
constexpr short kConvertToPixels = 284;
constexpr short kConvertText = 312;

// A column left out of a row takes its default from LayerKind: false, 0 or a null function, which
// readers take as "none". The designated names have to follow the order in which LayerKind
// declares its members.
constexpr LayerKind kLayerKinds[] = {
    {.kind = kCruiserImageLayer,
     .name = "image layer",
     .base_name = kNameLayer,
     .real_picture = true,
     .carries_members = true,
     .relief = true,
     .own_planes = true,
     .lists_mask_channels = true,
     .shows_mask_channels = true,
     .transparency_as_mask = true,
     .layer_mask_on_pixels = true,
     .has_transparency = picture_has_transparency},
    {.kind = kCruiserGroup,
     .name = "group",
     .group = true,
     .convert_menu_text = kConvertCollapse,
     .bounds = group_bounds},
    {.kind = kCruiserShape,
     .name = "shape",
     .vector = true,
     .shape_item = true,
     .convert_menu_text = kConvertShape,
     .composite = composite_shape,
     .composite_depth = composite_shape_depth,
     .sample = sample_shape,
     .bounds = shape_item_bounds,
     .has_transparency = shape_has_transparency,
     .rasterize = rasterize_shape_for_output,
     .release_rasters = release_shape_rasters},
    {.kind = kCruiserPlugin,
     .name = "plug-in layer",
     .relief = true,
     .plugin_item = true,
     .transparency_as_mask = true,
     .convert_menu_text = kConvertToPixels,
     .has_transparency = picture_has_transparency},
    {.kind = kCruiserWatercolour,
     .name = "watercolour layer",
     .base_name = kNameWatercolour,
     .own_planes = true,
     .lists_mask_channels = true,
     .transparency_as_mask = true,
     .layer_mask_on_pixels = true,
     .medium = LayerMedium::kWatercolour,
     .convert_menu_text = kConvertToPixels,
     .has_transparency = picture_has_transparency},
    {.kind = kCruiserLiquidInk,
     .name = "liquid ink layer",
     .base_name = kNameLiquidInk,
     .own_planes = true,
     .transparency_as_mask = true,
     .medium = LayerMedium::kLiquidInk,
     .convert_menu_text = kConvertToPixels,
     .has_transparency = picture_has_transparency},
    {.kind = kCruiserText,
     .name = "text",
     .vector = true,
     .text_item = true,
     .convert_menu_text = kConvertText,
     .composite = composite_text,
     .composite_depth = composite_text,
     .has_transparency = text_has_transparency,
     .needs_raster = text_needs_raster},
};

// What an item of a kind without a row is taken for: a plain picture.
constexpr LayerKind kUnknownKind = {.kind = 0xFFFF,
                                    .name = "unknown",
                                    .transparency_as_mask = true,
                                    .has_transparency = picture_has_transparency};

// The rows stand at their kind's index, so the lookup is an index.
constexpr bool rows_in_kind_order() {
  for (size_t i = 0; i < std::size(kLayerKinds); ++i) {
    // A row for kind 3 placed at index 2 gives false here, and the assertion below stops the
    // build.
    if (kLayerKinds[i].kind != i) return false;
  }
  return true;
}
static_assert(rows_in_kind_order(), "each row of kLayerKinds stands at the index of its kind");
}  // namespace

LayerKind const& layer_kind(unsigned short kind) {
  // Kinds 0 to 6 have rows; 7 and above, including 0xFFFF, get the plain-picture row.
  return kind < std::size(kLayerKinds) ? kLayerKinds[kind] : kUnknownKind;
}

unsigned short kind_with(bool LayerKind::*column) {
  // Rows are tried in kind order, so the lowest kind wins where several share a column: own_planes
  // gives 0, although kinds 4 and 5 set it too.
  for (LayerKind const& row : kLayerKinds) {
    if (row.*column) return row.kind;
  }
  // This is 0xFFFF, which layer_kind maps back to the unknown row.
  return kUnknownKind.kind;
}
