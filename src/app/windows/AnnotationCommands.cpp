/*
 * Runs the labelling of the current document under a modal dialog, with the document window still
 * taking presses. do_annotation puts AnnotateLoop in front of the dialog's standard filter, so the
 * loop sees each event first and passes on what it does not use. The selected label and its
 * picture live in the shared annotation view state, as a pair that is set and cleared together.
 * That state is emptied before the loop starts and again after it ends.
 */
#include "app/windows/AnnotationCommands.h"

#include <memory>

#include "app/commands/CommandsMenuState.h"
#include "app/dialogs/DialogServices.h"
#include "colour/ColourAnnotations.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/input/EditPointer.h"
#include "docwindow/tools/Tool.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/view/AnnotationView.h"
#include "docwindow/view/TsryEditArea.h"
#include "docwindow/view/ViewZoom.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "raster/Queue.h"

namespace {

constexpr int kDone = 1;
constexpr int kGrabberCursor = 205, kZoomInCursor = 208, kZoomOutCursor = 209, kArrowCursor = -1;
constexpr std::uint32_t kForwardDelete = 127, kBackspace = 8;
constexpr short kHandTool = 30;  // the grabber

void set_cursor(int id) {
  if (auto set = docwindow_hooks().set_cursor) set(id);
}

bool space_down() {
  auto down = edit_pointer_hooks().space_bar_down;
  return down && down();
}

// Both the old and the new label are invalidated, since both change their look. The old one must
// be handled before the state is overwritten. A null `a` only clears the selection.
void select(TsryEditArea& area, picture* owner, annotation_record* a) {
  AnnotationViewState& s = annotation_view_state();
  if (s.selected) inval_annotation(area, s.selected_picture, *s.selected);
  s.selected = a;
  s.selected_picture = a ? owner : nullptr;
  if (a) inval_annotation(area, owner, *a);
}

// The current document's labelling, one event at a time.
class AnnotateLoop {
 public:
  AnnotateLoop(TsryEditArea& area, platform::Dialog& dialog) : area_(area), dialog_(dialog) {}
  bool made() const { return made_; }

  // True when the event was the loop's.
  bool take(platform::Event& e) {
    platform::Window* window = area_.GetWindow();
    const platform::Rect content = platform::contentRect(*window);
    // The dialog may lie over the document window, so a point inside the dialog is not taken as
    // one on the document.
    const bool over = content.contains(e.where) && !platform::contentRect(dialog_.window()).contains(e.where);
    // Without a selected label delete_selected answers false, and the key goes on to the dialog's
    // own filter.
    if (e.type == platform::EventType::KeyDown && (e.keyCode == kBackspace || e.keyCode == kForwardDelete))
      return delete_selected();
    if (e.type == platform::EventType::MouseDown && over) {
      if (space_down()) navigate(e);
      else press(e, content);
      return true;
    }
    if (over && e.type == platform::EventType::MouseMoved) {
      const bool command = e.modifiers & platform::kControl, option = e.modifiers & platform::kAlt;
      // Alt counts only together with Ctrl: space with Alt alone still shows the grabber. The
      // event is not claimed, so the dialog's filter sees the move too.
      set_cursor(!space_down() ? kArrowCursor
                 : !command    ? kGrabberCursor
                 : option      ? kZoomOutCursor
                               : kZoomInCursor);
    }
    return false;
  }

 private:
  bool delete_selected() {
    AnnotationViewState& s = annotation_view_state();
    if (!s.selected) return false;
    // The area is worked out from the record, so it is invalidated first; then the record is
    // unlinked from its queue, and only then freed.
    inval_annotation(area_, s.selected_picture, *s.selected);
    remqueue(s.selected);
    delete s.selected;
    s.selected = nullptr;
    s.selected_picture = nullptr;
    return true;
  }

  // With the space bar: the grabber, or a zoom step about the press.
  void navigate(const platform::Event& e) {
    if (!(e.modifiers & platform::kControl)) {
      CToolSelector& tools = CToolSelector::Instance();
      tools.EnterTool(kHandTool);
      // The current tool is asked for after EnterTool, so that the press reaches the hand tool;
      // LeaveTool ends the switch.
      CToolSelector::GetCurrentTool()->OnMouseDown(DocEvent(e, false, true));
      tools.LeaveTool();
      return;
    }
    HandleMouseWheel(e.where.x, e.where.y, 0, (e.modifiers & platform::kAlt) ? -1 : 1);
  }

  void press(const platform::Event& e, const platform::Rect& content) {
    // Point takes the vertical value first. With the content at x 10, y 20, a press at x 50, y 80
    // becomes v 60, h 40.
    const Point local{short(e.where.y - content.y), short(e.where.x - content.x)};
    picture* owner = nullptr;
    if (annotation_record* hit = pick_annotation(area_, area_.GetCanvas(), local, &owner)) {
      select(area_, owner, hit);
      return;
    }
    // The leader line follows the pointer, inverted, until the release.
    platform::Window* window = area_.GetWindow();
    Rect image{};
    clip_image_area(area_, &image);
    // Turns edges relative to the content into a screen rectangle: content x 10 with left 5 and
    // right 105 gives x 15, width 100.
    const platform::Rect clip{content.x + image.left, content.y + image.top, image.right - image.left,
                              image.bottom - image.top};
    const auto invert = [&](platform::Point to) {
      window->overlay().drawPolyline({e.where, to}, false, clip);
      if (platform::Backend* b = &dialog_.host().backend()) b->present();
    };
    platform::Point last = e.where;
    // Drawing the same inverted line twice removes it. This first call gives the callback a line
    // to take away on its first move; each move then erases at the old point and draws at the new
    // one.
    invert(last);
    const platform::Point end =
        platform::trackMouse(dialog_.host().backend(), e.where, [&](platform::Point p) {
          invert(last);
          last = p;
          invert(last);
        });
    invert(last);
    // The label ends where the mouse was released, which need not be the last point the callback
    // saw.
    last = end;
    const DocPoint from = area_.window_point_to_picture_point(WinPoint(local));
    const DocPoint to = area_.window_point_to_picture_point(WinPoint(last.x - content.x, last.y - content.y));
    if (annotate_drag(area_, Point(from), Point(to))) made_ = true;
  }

  TsryEditArea& area_;
  platform::Dialog& dialog_;
  bool made_ = false;
};

}  // namespace

annotation_record* annotate_drag(TsryEditArea& area, Point src, Point dest) {
  canvas* doc = area.GetCanvas();
  // The points are compared in document coordinates, so a press and release that land on the same
  // document point make no label, even if the pointer moved a little on screen.
  if (!doc || (src.h == dest.h && src.v == dest.v)) return nullptr;
  picture* target = annotation_target(doc, src);
  annotation_record* a = make_annotation(doc, target, src, dest);
  if (a) select(area, target, a);
  return a;
}

void do_annotation() {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  platform::DialogHost* host = platform::DialogHost::current();
  if (!area || !area->GetCanvas() || !area->GetWindow() || !host) return;
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(*host, resources::kDlogAnnotate);
  if (!dialog) return;
  AnnotationViewState& s = annotation_view_state();
  s.selected = nullptr;
  s.selected_picture = nullptr;
  AnnotateLoop loop(*area, *dialog);
  {
    // `modal` lasts until the end of this block, so the final host_menu_update runs after it is
    // gone.
    ModalMenus modal;
    host_menu_update();
    dialog->show();
    const platform::ModalFilter keys = StandardModalFilter();
    const platform::ModalFilter filter = [&](platform::Dialog& d, platform::Event& e, int& hit) {
      if (loop.take(e)) {
        hit = 0;
        return true;
      }
      return keys(d, e, hit);
    };
    int item = 0;
    do item = dialog->modal(filter);
    while (item != 0 && item != kDone);
    dialog.reset();
  }
  if (loop.made()) {
    area->GetCanvas()->changed = true;
    if (auto mark = edit_pointer_hooks().set_modified_mark) mark(true);
  }
  // Invalidated while the state still names the label, so it can be redrawn without its selection.
  if (s.selected) inval_annotation(*area, s.selected_picture, *s.selected);
  s.selected = nullptr;
  s.selected_picture = nullptr;
  set_cursor(kArrowCursor);
  host_menu_update();
}

void CMDAnnotate(const CMDParams&) { do_annotation(); }

void CMDToggleAnnotations(const CMDParams&) {
  toggle_display_annotations();
  host_menu_update();
}
