// Dialog 42 of Rotate: the angle in degrees, with the selection's outline turned over the document;
// a press on one of its corners turns it with the pointer.
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "app/dialogs/DialogServices.h"
#include "app/effects/DocumentOutline.h"
#include "app/effects/EffectDialogKit.h"
#include "app/effects/EffectDialogs.h"
#include "effects/orientation/LayerOutlines.h"
#include "effects/orientation/RotateLayers.h"
#include "picture/model/Canvas.h"
#include "platform/dialogs/Dialog.h"
#include "platform/windows/Frame.h"

namespace {

constexpr int kOk = 1, kCancel = 2, kAngleItem = 3;

struct TurnedOutline {
  DocumentOutline over;
  Rect rect{};
  rot q{};
  bool shown = false;

  // The rectangle's outline turned by -theta about its middle, drawn.
  void Show(double theta) {
    Hide();
    make_rot(&rect, &q);
    rotate_rot(&q, -theta, rot_centre(q));
    Toggle();
    shown = true;
  }
  void Hide() {
    if (shown) Toggle();
    shown = false;
  }
  void Toggle() {
    std::vector<outline_point> const corners(q.p, q.p + 4);
    over.Invert(corners, corners);
  }
};

}  // namespace

bool rotate_selection() {
  canvas* doc = canvas::main_buffer;
  EffectDialogKit& host = effect_dialog_kit();
  if (!doc || !host.load_dialog) return false;
  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(kRotateDialog));
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  RotateState& state = rotate_state();
  state.rotate_angle = 0;
  if (host.put_double_text) host.put_double_text(&d, kAngleItem, 0.0, 2);
  d.setFocus(kAngleItem);
  d.show();
  TurnedOutline outline;
  outline.rect = outlined_rect(doc);
  double theta = 0;
  outline.Show(theta);
  if (host.modal_menu_state) host.modal_menu_state(true);

  // Text in the field: taken while it reads as an angle, without a word about what does not.
  auto typed = [&] {
    double v = 0;
    if (!host.get_double_text || !host.get_double_text(&d, kAngleItem, &v, 1.0, 0.0, false)) return;
    if (v < -360.0 || v > 360.0) return;
    state.rotate_angle = float(fold_rotate_angle(v));
    theta = double(state.rotate_angle) * std::numbers::pi / 180.0;
    outline.Show(theta);
  };
  // A press on a corner turns the outline by the pointer's turn about its middle; clockwise on
  // the screen is a negative angle.
  auto drag = [&](platform::Point at) {
    outline_point const c = rot_centre(outline.q);
    bool hit = false;
    for (outline_point const& corner : outline.q.p) hit = hit || outline.over.OnHandle(corner, at);
    if (!hit) return;
    auto angle = [&](platform::Point p) {
      outline_point const v = outline.over.PictureAt(p);
      return dummy_atan2(v.y - c.y, v.x - c.x);
    };
    double const a0 = angle(at), base = theta;
    double a = a0;
    platform::trackMouse(d.host().backend(), at, [&](platform::Point p) {
      a = angle(p);
      outline.Show(base - (a - a0));
    });
    theta = base - (a - a0);
    state.rotate_angle = float(fold_rotate_angle(theta * 180.0 / std::numbers::pi));
    if (host.put_double_text) host.put_double_text(&d, kAngleItem, double(state.rotate_angle), 2);
    d.setFocus(kAngleItem);
  };
  platform::ModalFilter const filter = outline.over.PressFilter(drag);
  bool accepted = false;
  for (;;) {
    int const item = d.modal(filter);
    if (item == 0 || item == kCancel) break;
    if (item == kAngleItem) typed();
    if (item != kOk) continue;
    double v = 0;
    if (!host.get_double_text || !host.get_double_text(&d, kAngleItem, &v, -360.0, 360.0, true)) continue;
    state.rotate_angle = float(fold_rotate_angle(v));
    accepted = true;
    break;
  }
  if (host.modal_menu_state) host.modal_menu_state(false);
  dialog.reset();
  outline.Hide();
  return accepted;
}
