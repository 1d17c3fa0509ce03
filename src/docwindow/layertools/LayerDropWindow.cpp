/*
 * Carries selected layers into another document's window: it finds the edit area under a screen
 * point, inverts an outline there and makes the copies. During the copying the target stands in as
 * the current document, and the source's tree is walked in order. Each copy is made at a common
 * corner, linked into the target and then moved to the picture position its original has. The
 * caller gets the number of copies made.
 */
#include "docwindow/layertools/LayerDropWindow.h"

#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "picture/model/GroupBounds.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/Picture.h"
#include "picture/model/TextCruiser.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoSave.h"
#include "picture/tree/LayerDuplicate.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Screen.h"
#include "platform/windows/Window.h"
#include "raster/Queue.h"
#include "selection/floaters/FloatSelection.h"
#include "selection/floaters/FloaterSelection.h"

namespace {

// The copying works in the target as the current document: the copies' stores are made to its
// size and their undo records go to its undo stack. The document current before comes back.
class TargetAsCurrent {
 public:
  explicit TargetAsCurrent(canvas* target) : saved_(canvas::main_buffer) { canvas::main_buffer = target; }
  // Runs on every way out of the copying, a failed copy included.
  ~TargetAsCurrent() { canvas::main_buffer = saved_; }
  // A copy of the guard would put the saved document back a second time, when it ended itself.
  TargetAsCurrent(TargetAsCurrent const&) = delete;
  TargetAsCurrent& operator=(TargetAsCurrent const&) = delete;

 private:
  canvas* saved_;
};

struct CopyRun {
  canvas* target;
  Point corner;  // where the copies' stores start: the target's selection bounds' top left
  int copied = 0;
};

// One selected layer copied into the target; false when the copy cannot be made.
bool copy_one(cruiser* item, CopyRun& run) {
  canvas* target = run.target;
  Rect const& b = item->bounds;
  // The size of the original laid at the run's corner: with the corner at v 20, a layer 40 high
  // gets top 20 and bottom 60. The offset below brings it to its final place.
  Rect const where{run.corner.v, run.corner.h, short(run.corner.v + (b.bottom - b.top)),
                   short(run.corner.h + (b.right - b.left))};
  cruiser* copy = duplicate_cruiser(item, &where);
  if (!copy) return false;
  LayerKind const& kind = kind_of(copy);
  // The links to a document must name the target, which owns the copy from now on.
  if (kind.plugin_item) static_cast<cruiser_plugin*>(copy)->parent_canvas = target;
  if (kind.text_item) {
    auto* text = static_cast<text_cruiser*>(copy);
    if (text->text) {
      text->text->doc = target;
      text->text->view_transforms = &target->transforms;
    }
  }
  // Later copies land above earlier ones, so the layers keep the order of the walk.
  insqueue(target->members.prev, copy);  // the top of the list
  set_floating_picture(target, copy);
  // A group's rectangle has to be worked out before the offset, which is measured from the copy's
  // bounds.
  if (kind.group) compute_group_rect(as_group(copy));
  // Moves by the difference, so a copy at left 30 whose original is at left 100 goes 70 to the
  // right.
  offset_floater(copy, short(b.left - copy->bounds.left), short(b.top - copy->bounds.top));
  if (init_other_undo(target, kUndoLayerAdded, kMenuTextLayerAdded, false)) {
    top_undo_frame(target)->layer_b = copy;
    done_with_undo();
  }
  target->changed = true;
  // The call takes a writable rectangle, and `b` is the original layer's own bounds.
  Rect shown = b;
  inval_picture_rect(target, &shown);
  ++run.copied;
  return true;
}

bool copy_members(cruiser_group* group, CopyRun& run) {
  for (queue* q = group->members.next; q != &group->members; q = q->next) {
    auto* item = static_cast<cruiser*>(q);
    // An open group is entered whether or not it is selected itself. A closed one is copied whole
    // when selected and otherwise passed over with its members.
    if (kind_of(item).group && item->open) {
      if (!copy_members(as_group(item), run)) return false;
    } else if (item->selected && !copy_one(item, run)) {
      return false;
    }
  }
  return true;
}

}  // namespace

TsryEditArea* get_other_edit_area(platform::Screen const& screen, platform::Point screenPoint,
                                  canvas const* own) {
  platform::Window* window = screen.windowAt(screenPoint);
  // Points on the window's frame do not count, only those in its content.
  if (!window || !platform::contentRect(*window).contains(screenPoint)) return nullptr;
  TsryEditArea* area = TsryEditArea::GetFromWindow(window);
  if (!area || !area->GetCanvas() || area->GetCanvas() == own) return nullptr;
  return area;
}

void xor_other_edit_win_rect(TsryEditArea* area, Point p, Rect const& r) {
  if (!area || !area->GetWindow()) return;
  platform::Window& window = *area->GetWindow();
  Rect picture = r, shown{};
  area->picture_rect_to_window_rect(&picture, &shown);
  int const w = shown.right - shown.left, h = shown.bottom - shown.top;
  // Centred on the pointer with halves rounded down: a width of 41 gives 20 on each side, so the
  // outline is 40 wide.
  int const top = p.v - h / 2, left = p.h - w / 2, bottom = p.v + h / 2, right = p.h + w / 2;
  platform::Point const o = platform::contentOrigin(window);
  platform::Rect const content = platform::contentRect(window);
  platform::Rect const clip{o.x, o.y, content.width, content.height};
  platform::XorPen const grey{true, o};
  // The pen is two pixels square and draws inside the frame: two rings, the inner one pixel in.
  for (int ring = 0; ring < 2; ++ring) {
    int const l = o.x + left + ring, t = o.y + top + ring;
    int const rr = o.x + right - 1 - ring, bb = o.y + bottom - 1 - ring;
    // A very small outline has no room for the inner ring: at 2 pixels wide its left side would
    // lie beyond its right.
    if (rr < l || bb < t) break;
    // Inverting means that a second call with the same point and rectangle takes the outline off
    // again.
    window.overlay().drawPolyline({{l, t}, {rr, t}, {rr, bb}, {l, bb}}, true, clip, grey);
  }
}

int copy_all_selected_floaters(cruiser_group* source, canvas* target) {
  if (!source || !target || static_cast<cruiser_group*>(target) == source) return 0;
  TargetAsCurrent const current(target);
  if (target->current_layer) deselect_floater(target, false);
  target->layer_drag = false;
  target->layer_drag_copy = false;
  CopyRun run{target, Point{target->selection_rect.top, target->selection_rect.left}};
  // The first failure ends the walk, and the copies already made stay in the target and are
  // counted.
  copy_members(source, run);
  return run.copied;
}
