// Dialog 96 of Scale: the horizontal and vertical percentages with Keep proportions and About the
// centre, and the selection's outline over the document with eight handles: a corner drag
// stretches both ways, an edge drag one way (both with Keep proportions).
#include <memory>
#include <vector>

#include "app/dialogs/DialogServices.h"
#include "app/effects/DocumentOutline.h"
#include "app/effects/EffectDialogKit.h"
#include "app/effects/EffectDialogs.h"
#include "effects/orientation/LayerOutlines.h"
#include "effects/orientation/ScaleLayers.h"
#include "picture/model/Canvas.h"
#include "platform/dialogs/Dialog.h"
#include "platform/windows/Frame.h"

namespace {

constexpr int kOk = 1, kCancel = 2, kXItem = 3, kYItem = 4, kAspectItem = 5, kCentreItem = 6;
// The handles in the order a press tries them.
constexpr short kHitOrder[8] = {0, 1, 2, 3, kTopMid, kBottomMid, kRightMid, kLeftMid};

// The outline is drawn by inverting, and a second inversion at the same points takes it away. The
// points in q must therefore not change while it is shown: callers hide it, change q, then show it
// again.
struct ScaledOutline {
  DocumentOutline over;
  scl q{};
  bool shown = false;

  // Expects the outline to be hidden; called twice in a row it would erase the outline and still
  // mark it as shown.
  void Show() {
    Toggle();
    shown = true;
  }
  void Hide() {
    if (shown) Toggle();
    shown = false;
  }
  void Toggle() {
    // The first four points are the corners that make the outline; all eight carry handles.
    over.Invert(std::vector<outline_point>(q.p, q.p + 4), std::vector<outline_point>(q.p, q.p + 8));
  }
};

}  // namespace

// The result is left in scale_state(), which is also updated while the dialog is open. After
// Cancel it can hold the last factors tried, so the caller has to go by the returned value.
bool scale_selection() {
  canvas* doc = canvas::main_buffer;
  EffectDialogKit& host = effect_dialog_kit();
  if (!doc || !host.load_dialog) return false;
  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(kScaleDialog));
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  ScaleState& state = scale_state();
  state.scale_xfactor = state.scale_yfactor = 100;
  auto show = [&](int item, double v) {
    if (host.put_double_text) host.put_double_text(&d, item, v, 2);
  };
  show(kXItem, 100);
  show(kYItem, 100);
  // Both boxes open checked every time.
  bool aspect = true, centre = true;
  d.setItemValue(kAspectItem, 1);
  d.setItemValue(kCentreItem, 1);
  d.setFocus(kXItem);
  double fx = 1, fy = 1;
  d.show();
  Rect const rect = outlined_rect(doc);
  ScaledOutline outline;
  make_scl(&rect, &outline.q);
  double const r = scl_ratio(outline.q);
  outline.Show();
  if (host.modal_menu_state) host.modal_menu_state(true);

  // The text of each field as last taken, so that a field changed without a key of its own
  // reaching the loop is taken before OK.
  std::string seen[2] = {d.itemText(kXItem), d.itemText(kYItem)};
  auto typed = [&](int item) {
    // Noted before the text is parsed, so that unreadable or out-of-range text is not tried again
    // on each pass of the loop.
    seen[item - kXItem] = d.itemText(item);
    double v = 0;
    if (!host.get_double_text || !host.get_double_text(&d, item, &v, 1.0, 0.0, false)) return;
    // Half-typed values outside 0.1 to 1000 percent are passed over silently, leaving the last
    // good factors and outline.
    if (v < 0.1 || v > 1000.0) return;
    double const oldX = fx, oldY = fy;
    bool const horizontal = item == kXItem;
    (horizontal ? state.scale_xfactor : state.scale_yfactor) = float(v);
    (horizontal ? fx : fy) = v / 100.0;
    if (aspect) {
      (horizontal ? state.scale_yfactor : state.scale_xfactor) = float(v);
      (horizontal ? fy : fx) = v / 100.0;
      show(horizontal ? kYItem : kXItem, v);
      // The program wrote this field itself; without noting its text the loop would take it for
      // typing.
      seen[horizontal ? 1 : 0] = d.itemText(horizontal ? kYItem : kXItem);
    }
    outline.Hide();
    // The outline already carries the old factors, so only the change is applied: going from 150
    // to 75 percent scales it by 0.75 / 1.5 = 0.5.
    scale_scl(&outline.q, oldX != 0 ? fx / oldX : 1, oldY != 0 ? fy / oldY : 1);
    outline.Show();
  };
  auto drag = [&](platform::Point at) {
    short handle = -1;
    // The first handle hit wins, so where handles overlap on a small outline a corner is taken
    // before an edge.
    for (short h : kHitOrder)
      if (handle < 0 && outline.over.OnHandle(outline.q.p[h], at)) handle = h;
    if (handle < 0) return;
    ScaleDrag step(outline.q, handle, outline.over.PictureAt(at), aspect, centre, r);
    platform::trackMouse(d.host().backend(), at, [&](platform::Point p) {
      outline.Hide();
      step.Step(&outline.q, outline.over.PictureAt(p));
      outline.Show();
    });
    // When Finish answers true, the outline is built anew from the unscaled rectangle and the
    // final factors, replacing the points left by the drag.
    if (step.Finish(outline.q, &fx, &fy, &state.scale_xfactor, &state.scale_yfactor)) {
      outline.Hide();
      make_scl(&rect, &outline.q);
      scale_scl(&outline.q, fx, fy);
      outline.Show();
    }
    show(kXItem, double(state.scale_xfactor));
    show(kYItem, double(state.scale_yfactor));
    // Both texts are noted as seen; otherwise the loop would treat them as typed and, with
    // proportions kept, write one over the other.
    seen[0] = d.itemText(kXItem);
    seen[1] = d.itemText(kYItem);
    d.setFocus(kXItem);
  };
  platform::ModalFilter const filter = outline.over.PressFilter(drag);
  bool accepted = false;
  for (;;) {
    int const item = d.modal(filter);
    if (item == 0 || item == kCancel) break;
    for (int field : {kXItem, kYItem})
      if (item == field || d.itemText(field) != seen[field - kXItem]) typed(field);
    // Checking the box changes neither factor at once; it counts from the next typed value or
    // drag.
    if (item == kAspectItem) aspect = d.itemValue(kAspectItem) != 0;
    if (item == kCentreItem) centre = d.itemValue(kCentreItem) != 0;
    if (item == 7 || item == 9) d.setFocus(kXItem);
    if (item == 8 || item == 10) d.setFocus(kYItem);
    if (item != kOk) continue;
    double x = 0, y = 0;
    if (!host.get_double_text || !host.get_double_text(&d, kXItem, &x, 0.1, 1000.0, true)) continue;
    state.scale_xfactor = float(x);
    if (!host.get_double_text(&d, kYItem, &y, 0.1, 1000.0, true)) continue;
    accepted = true;
    break;
  }
  if (host.modal_menu_state) host.modal_menu_state(false);
  dialog.reset();
  // Reached by OK and Cancel alike, so the inverted outline does not stay behind on the document.
  outline.Hide();
  return accepted;
}
