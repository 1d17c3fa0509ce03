/*
 * Gives a Command press away from the hot spots to the layer adjuster and other presses to
 * frisket_pointer_down. Hovering uses the same adjusts_layer test, so the cursor agrees with the
 * press.
 */
#include "docwindow/tools/PathAdjusterTool.h"

#include "docwindow/input/DocEvent.h"
#include "docwindow/selectiontools/PathAdjuster.h"
#include "picture/hooks/UndoHooks.h"

namespace {

constexpr std::uint32_t kCmd = kDocCommandKey, kShift = kDocShiftKey, kOpt = kDocOptionKey;

// Command alone or with Option or Shift, away from the hot spots: the layer adjuster's press.
bool adjusts_layer(DocEvent const& event) {
  // Control stays in the mask so that Command with Control fails the exact comparisons below and
  // goes to the paths.
  std::uint32_t const m = event.modifiers & (kCmd | kShift | kOpt | kDocControlKey);
  if (m != kCmd && m != (kCmd | kOpt) && m != (kCmd | kShift)) return false;
  return rt_frisket_hotspots(event.area, Point(event.docPoint)) < 0;
}

}  // namespace

void CPathAdjusterTool::OnMouseDown(DocEvent const& event) {
  CTool::OnMouseDown(event);
  if (adjusts_layer(event)) {
    layerAdjust = true;
    AdjustLayer(event);
    return;
  }
  active = frisket_pointer_down(event, true) != 0;
  if (auto f = undo_hooks().update_cut_copy_paste_state) f();
}

void CPathAdjusterTool::OnTrackCursor(DocEvent const& event) {
  if (adjusts_layer(event)) {
    layerAdjust = true;
    TrackFloaterAdjuster(event);
    return;
  }
  TrackPathAdjuster(event);
}
