/*
 * Sends a palette colour to the stroke or fill of the selected shapes or of shape_defaults, as the
 * current tool decides. The two palette handlers pass the main canvas and tool to
 * shape_palette_colour, which asks shape_colour_target for the destination. For selected shapes,
 * colour_selected_shapes opens one undo step, then ColourSelected walks the nested member lists
 * and saves, colours and redraws shape by shape. FirstSelected makes the same walk without
 * changing anything, so the two must keep the same rule for what counts as selected.
 */
#include "shapes/ShapeColours.h"

#include <algorithm>

#include "picture/model/Canvas.h"
#include "picture/model/CruiserIterator.h"
#include "picture/model/Picture.h"
#include "picture/model/Shape.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoSave.h"
#include "selection/hooks/SelectionViewHooks.h"
#include "picture/hooks/PaletteHooks.h"
#include "shapes/ShapeAttributes.h"
#include "shapes/ShapeBounds.h"
#include "shapes/ShapePropertyBar.h"
#include "shapes/ShapesState.h"

namespace {

Rect Union(Rect const& a, Rect const& b) {
  return Rect{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
              std::max(a.right, b.right)};
}

void Colour(shape* s, bool fill, uint32_t rgb) {
  if (fill) s->fill_color = rgb;
  else s->stroke_color = rgb;
}

// The shapes of `list` that are selected or lie in a selected group; false when there was none.
bool ColourSelected(canvas* doc, queue* list, bool group_selected, bool fill, uint32_t rgb, int level) {
  bool any = false;
  // The list is a ring whose head is no item: the walk starts after the head and ends on coming
  // back to it, so an empty ring gives no pass.
  for (queue* q = list->next; q && q != list; q = q->next) {
    auto* item = static_cast<cruiser*>(q);
    bool const chosen = group_selected || item->selected;
    if (kind_of(item).shape_item && chosen) {
      auto* s = static_cast<shape*>(item);
      // The old bounds are kept because recompute_shape_bounds replaces them; the redrawn area
      // must cover both the old and the new extent.
      Rect const before = s->bounds;
      // The undo record has to be taken before Colour, or it would hold the new colour.
      save_shape_attr_undo(doc, s);
      Colour(s, fill, rgb);
      recompute_shape_bounds(s);
      Rect area = Union(before, s->bounds);
      inval_picture_rect(doc, &area);
      any = true;
    }
    // Only a group hands its selection down; members of another kind of container need their own
    // selected flag. The |= runs the recursion even when `any` is already true, which a
    // short-circuiting || would skip. The level limit bounds the depth of the recursion.
    if (is_container(item) && level < CruiserIterator::kLevels)
      any |=
          ColourSelected(doc, &as_group(item)->members, chosen && kind_of(item).group, fill, rgb, level + 1);
  }
  return any;
}

const shape* FirstSelected(const queue* list, bool group_selected, int level) {
  for (const queue* q = list->next; q && q != list; q = q->next) {
    auto* item = static_cast<const cruiser*>(q);
    bool const chosen = group_selected || item->selected;
    if (kind_of(item).shape_item && chosen) return static_cast<const shape*>(item);
    if (is_container(item) && level < CruiserIterator::kLevels)
      if (const shape* s = FirstSelected(&static_cast<const cruiser_group*>(item)->members,
                                         chosen && kind_of(item).group, level + 1))
        return s;
  }
  return nullptr;
}

}  // namespace

// One undo step keeps every coloured shape's attributes first; without it nothing is coloured,
// as the change could not be taken back.
bool colour_selected_shapes(canvas* doc, bool fill, uint32_t rgb) {
  // Looking for a selected shape first keeps an undo step from being opened for nothing.
  if (!doc || !FirstSelected(&doc->members, false, 1)) return false;
  if (!init_other_undo(doc, kUndoShapeAttributes, kUndoTextShapeAttributes, false)) return false;
  if (!ColourSelected(doc, &doc->members, false, fill, rgb & 0xFFFFFF, 1)) return false;
  doc->changed = true;
  return true;
}

const shape* first_selected_shape(const canvas* doc) {
  return doc ? FirstSelected(&doc->members, false, 1) : nullptr;
}

ShapeColourTarget shape_colour_target(short tool) {
  // For example, tool 16 colours the selected shapes, 11 the defaults, and 13, between the two
  // ranges, nothing.
  if ((tool >= 14 && tool <= 18) || tool == 32) return ShapeColourTarget::kSelectedShapes;
  if (tool >= 9 && tool <= 12) return ShapeColourTarget::kDefaults;
  return ShapeColourTarget::kNowhere;
}

ShapeColourTarget shape_palette_colour(canvas* doc, short tool, bool fill, uint32_t rgb) {
  // Only the low 24 bits are kept: 0xFF336699 becomes 0x336699.
  rgb &= 0xFFFFFF;
  switch (shape_colour_target(tool)) {
    case ShapeColourTarget::kSelectedShapes:
      if (!doc) return ShapeColourTarget::kNowhere;
      colour_selected_shapes(doc, fill, rgb);
      // The bar's swatch shows the colour the shapes took.
      (fill ? shape_working().sn_fill : shape_working().sn_stroke) = rgb;
      palette_update_void(fill ? kCatShapeFillColour : kCatShapeStrokeColour, true);
      return ShapeColourTarget::kSelectedShapes;
    case ShapeColourTarget::kDefaults:
      if (!shape_defaults) return ShapeColourTarget::kNowhere;
      Colour(shape_defaults, fill, rgb);
      palette_update_void(fill ? kCatDefaultFillColour : kCatDefaultStrokeColour, true);
      return ShapeColourTarget::kDefaults;
    case ShapeColourTarget::kNowhere:
      break;
  }
  return ShapeColourTarget::kNowhere;
}

void ShapesPB_OnColorPalFgChange(uint32_t rgb) {
  // While this flag is set the palette's change is ignored, for shapes and defaults alike.
  if (shapes_state.palette_from_defaults) return;
  shape_palette_colour(canvas::main_buffer, view_current_tool(), false, rgb);
}

void ShapesPB_OnColorPalBgChange(uint32_t rgb) {
  if (shapes_state.palette_from_defaults) return;
  shape_palette_colour(canvas::main_buffer, view_current_tool(), true, rgb);
}
