/*
 * Passes a press to the installed layer adjuster with both its current-layer and treat-as-inside
 * switches on, hiding the selection's hot spots first when the point is selected.
 */
#include "docwindow/layertools/NewLayerVia.h"

#include <cstdint>

#include "docwindow/input/DocEvent.h"
#include "docwindow/tools/ToolHooks.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/model/Picture.h"

namespace {

// A mask byte up to this counts as selected.
constexpr uint32_t kSelectedMaskLimit = 127;

bool in_selection(canvas* doc, DocPoint p) {
  if (!doc || !selection_exists(doc) || !doc->color_db.valid()) return false;
  // Keeps the one-pixel read below inside the picture.
  if (p.x < 0 || p.y < 0 || p.x >= doc->width || p.y >= doc->height) return false;
  uint32_t pixel = 0;
  doc->color_db->pb_get(p.y, p.x, 1, &pixel);
  // The mask is the top byte and low means selected: 0x7F passes, 0x80 does not.
  return (pixel >> 24) <= kSelectedMaskLimit;
}

}  // namespace

bool new_layer_via(DocEvent const& event, bool b) {
  canvas* doc = canvas::main_buffer;
  if (event.doc == doc && in_selection(doc, event.docPoint)) {
    if (auto hide = tool_hooks().set_frisket_hotspot_display) hide(event.area, false);
  }
  auto press = tool_hooks().ptr_down;
  return press && press(event, b, true, true);
}
