// Dialog 63 of Distort: the quadrilateral drawn over the document with a handle on each corner and
// on each edge. A corner follows the pointer while the shape stays convex, an edge handle moves
// its two corners, and a corner taken with Ctrl turns the whole quadrilateral about its middle.
#include <cmath>
#include <memory>
#include <vector>

#include "app/effects/DocumentOutline.h"
#include "app/effects/EffectDialogKit.h"
#include "app/effects/EffectDialogs.h"
#include "effects/orientation/Distort.h"
#include "effects/orientation/LayerOutlines.h"
#include "picture/model/Canvas.h"
#include "platform/dialogs/Dialog.h"
#include "platform/windows/Frame.h"

namespace {

constexpr int kOk = 1, kCancel = 2, kOversampleItem = 3;

struct QuadOutline {
  DocumentOutline over;
  quad q;
  bool shown = false;

  void Show() {
    Hide();
    Toggle();
    shown = true;
  }
  void Hide() {
    if (shown) Toggle();
    shown = false;
  }
  // The handles of the edges are the map's images of the edge midpoints, recomputed each time.
  void Toggle() {
    calculate_quad(&q, 1, 1);
    calculate_quad_midpoints(&q);
    std::vector<outline_point> const corners{
        {q.p0[0], q.p0[1]}, {q.p1[0], q.p1[1]}, {q.p2[0], q.p2[1]}, {q.p3[0], q.p3[1]}};
    std::vector<outline_point> handles = corners;
    for (double const* m : {q.m01, q.m12, q.m23, q.m30}) handles.push_back({m[0], m[1]});
    over.Invert(corners, handles);
  }
  // The handle under a screen point: corners 0..3, then edges 4..7; -1 for none.
  int HandleAt(platform::Point at) const {
    double const* points[8] = {q.p0, q.p1, q.p2, q.p3, q.m01, q.m12, q.m23, q.m30};
    for (int k = 0; k < 8; ++k)
      if (over.OnHandle({points[k][0], points[k][1]}, at)) return k;
    return -1;
  }
};

}  // namespace

bool distort_selection() {
  canvas* doc = canvas::main_buffer;
  EffectDialogKit& host = effect_dialog_kit();
  if (!doc || !host.load_dialog) return false;
  QuadOutline outline;
  if (!outline.over.ready()) return false;
  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(kDistortDialog));
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  // Oversampling starts off every time.
  d.setItemValue(kOversampleItem, 0);
  d.show();
  init_quad(&outline.q, outlined_rect(doc));
  outline.q.pic = doc->current_layer;
  outline.Show();
  if (host.modal_menu_state) host.modal_menu_state(true);

  auto drag = [&](platform::Event const& press) {
    int const handle = outline.HandleAt(press.where);
    if (handle < 0) return;
    bool const turn = handle < 4 && (press.modifiers & (platform::kControl | platform::kCommand)) != 0;
    outline_point last = outline.over.PictureAt(press.where);
    double const cx = (outline.q.p0[0] + outline.q.p1[0] + outline.q.p2[0] + outline.q.p3[0]) / 4;
    double const cy = (outline.q.p0[1] + outline.q.p1[1] + outline.q.p2[1] + outline.q.p3[1]) / 4;
    double a0 = dummy_atan2(last.y - cy, last.x - cx);
    platform::trackMouse(d.host().backend(), press.where, [&](platform::Point p) {
      outline_point const at = outline.over.PictureAt(p);
      outline.Hide();
      if (turn) {
        double const a1 = dummy_atan2(at.y - cy, at.x - cx);
        rotate_quad(&outline.q, a1 - a0);
        a0 = a1;
      } else if (handle < 4) {
        double const m[2] = {std::floor(at.x), std::floor(at.y)};
        drag_quad_corner(&outline.q, handle, m);
      } else {
        drag_quad_edge(&outline.q, handle - 4, at.x - last.x, at.y - last.y);
      }
      last = at;
      outline.Show();
    });
  };
  platform::ModalFilter const filter = outline.over.PressEventFilter(drag);
  bool accepted = false;
  for (;;) {
    int const item = d.modal(filter);
    if (item == 0 || item == kCancel) break;
    if (item != kOk) continue;
    accepted = true;
    break;
  }
  DistortState& state = distort_state();
  state.distort_oversampled = short(d.itemValue(kOversampleItem) != 0);
  if (host.modal_menu_state) host.modal_menu_state(false);
  dialog.reset();
  outline.Hide();
  if (!accepted) return false;
  outline.q.pic = doc->current_layer;
  state.distortQ = outline.q;
  return true;
}
