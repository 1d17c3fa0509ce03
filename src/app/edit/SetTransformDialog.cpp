/*
 * Edits the current reference layer's scale, rotation and skew as numbers and applies them about
 * the centre of its source. set_transform_dialog fills the fields from the layer's transform,
 * checks them on OK and converts them to 16.16 fixed point; apply_standard_xform then sets the
 * transform and records the script step. Both start from set_transform_target, so without a
 * suitable layer nothing is shown or changed. Percent and degrees exist only in the dialog; the
 * transform itself holds fixed-point factors and radians.
 */
#include "app/edit/SetTransformDialog.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>

#include "app/commands/CommandsMenuState.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/DialogHelpers.h"
#include "app/dialogs/DialogServices.h"
#include "app/dialogs/NumberText.h"
#include "app/dialogs/NumericFields.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "transform/ReferenceMapping.h"
#include "transform_layers/ReferenceLayers.h"
#include "transform_layers/TransformTokens.h"

namespace {

// The numbers are the dialog's own item numbers and must stay in step with its layout.
enum Item : int {
  kOk = 1,
  kCancel = 2,
  kHScale = 3,
  kVScale = 4,
  kKeepProportions = 5,
  kRotation = 6,
  kSkew = 7,
  kRetainMask = 8,
  kNearest = 9,
  kBilinear = 10,
};
constexpr int kFrames[3] = {20, 22, 24};
constexpr int kFrameTitles[3] = {21, 23, 25};

// The label items and the field a press on each selects.
struct LabelRow {
  int label, field;
};
// Two labels lead to each field, so a press on either one moves the focus there.
constexpr LabelRow kLabels[] = {{11, kHScale},   {17, kHScale},   {12, kVScale}, {18, kVScale},
                                {13, kRotation}, {14, kRotation}, {15, kSkew},   {16, kSkew}};

constexpr double kLeastScale = 1.0, kMostScale = 1000.0;

// Angles are stored as radians times 65536. In fixed_angle 90 degrees is 102943.7, which becomes
// 102944 after adding a half and truncating.
double degrees_of(int32_t radians) { return radians / 65536.0 * 180.0 / std::numbers::pi; }
int32_t fixed_angle(double degrees) {
  return int32_t(std::trunc(degrees * std::numbers::pi / 180.0 * 65536.0 + 0.5));
}

}  // namespace

bool skew_too_steep(double degrees) {
  // NaN would fail the comparison at the end and so pass as an acceptable skew; it is refused
  // here, along with the infinities.
  if (!std::isfinite(degrees)) return true;
  // Folds the angle into 0 to 180, since skew repeats every half turn, and refuses 80 to 100.
  // Example: -85 becomes 95, 5 away from 90, and is refused; 79 is 11 away and passes.
  double turn = std::fmod(degrees, 180.0);
  if (turn < 0) turn += 180.0;
  return std::fabs(turn - 90.0) <= 10.0;
}

standard_xform standard_xform_from_fields(double h_percent, double v_percent, double rotation_degrees,
                                          double skew_degrees) {
  // A scale of 100 percent becomes 65536 and 50 percent becomes 32768.
  return standard_xform{int32_t(std::trunc(h_percent * 0.01 * 65536.0 + 0.5)),
                        int32_t(std::trunc(v_percent * 0.01 * 65536.0 + 0.5)), fixed_angle(rotation_degrees),
                        fixed_angle(skew_degrees)};
}

layer* set_transform_target() {
  canvas* doc = canvas::main_buffer;
  cruiser* item = doc ? doc->current_layer : nullptr;
  if (!item || !kind_of(item).real_picture) return nullptr;
  auto* l = dynamic_cast<layer*>(item);
  // A layer qualifies only if it is floating and has a nonzero reference kind; callers take null
  // as nothing to do.
  return l && l->floating && l->reference_kind != 0 ? l : nullptr;
}

bool apply_standard_xform(standard_xform const& s, bool retain_mask, short interpolation) {
  layer* l = set_transform_target();
  Rect source;
  if (!l || !reference_source_bounds(l, &source)) return false;
  // Works on a copy, leaving the layer's own transform to do_set_transform. The sums below are
  // widened to 64 bits because an edge total above 32767 times 65536 overflows 32; edges 0 and 101
  // give 3309568, which is 50.5.
  ref_trans t = l->reference_transform;
  // The source's centre, mapped before and after, goes back where it was.
  int32_t const centre[2] = {int32_t((int64_t(source.left) + source.right) * 65536 >> 1),
                             int32_t((int64_t(source.top) + source.bottom) * 65536 >> 1)};
  int32_t before[2] = {centre[0], centre[1]}, after[2] = {centre[0], centre[1]};
  // Has to come before the new scale, rotation and skew are put into t, or the old position of the
  // centre is lost.
  reference_to_instance(&t, before);
  standard_xform_to_transform(&s, &t);
  reference_to_instance(&t, after);
  // Takes the centre's drift off the destination: if it was mapped to x 300 and now lands on 320,
  // dest_x drops by 20.
  t.dest_x -= after[0] - before[0];
  t.dest_y -= after[1] - before[1];
  if (!do_set_transform(&t, retain_mask, interpolation)) return false;
  // Recorded from the layer after the change, not from the arguments, so the script step carries
  // what the layer now holds.
  rec_set_transform(&l->reference_transform, l->retain_mask != 0, l->interpolation);
  return true;
}

bool set_transform_dialog() {
  layer* l = set_transform_target();
  platform::DialogHost* host = platform::DialogHost::current();
  Rect source;
  if (!l || !host || !reference_source_bounds(l, &source)) return false;
  std::string const height = std::to_string(source.bottom - source.top),
                    width = std::to_string(source.right - source.left);
  // The height is the first parameter text and the width the second.
  ParamText(height.c_str(), width.c_str(), nullptr, nullptr);
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(*host, kSetTransformDialog);
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  for (int title : kFrameTitles) d.setItemHidden(title, true);
  for (int frame : kFrames)
    d.setUserItemDraw(frame, [](platform::Dialog& dd, int item, cairo_t* cr) {
      frame_the_titled_group(dd, cr, dd.itemRect(item), item);
    });
  standard_xform now;
  transform_to_standard_xform(&l->reference_transform, &now);
  DialogEditText h_scale(d, kHScale), v_scale(d, kVScale), rotation(d, kRotation), skew(d, kSkew);
  // One percent is 655.36 in 16.16, so a stored 98304 shows as 150.0.
  PutDoubleITextPrec(h_scale, now.h_scale / 655.36, 1);
  PutDoubleITextPrec(v_scale, now.v_scale / 655.36, 1);
  PutDoubleITextPrec(rotation, degrees_of(now.rotation), 1);
  PutDoubleITextPrec(skew, degrees_of(now.skew), 1);
  // Compares the exact fixed-point values, so two scales that both read 100.0 after rounding can
  // still leave the box off.
  d.setItemValue(kKeepProportions, now.h_scale == now.v_scale ? 1 : 0);
  d.setItemValue(kRetainMask, l->retain_mask ? 1 : 0);
  d.setItemValue(kNearest, l->interpolation == 0 ? 1 : 0);
  d.setItemValue(kBilinear, l->interpolation == 0 ? 0 : 1);
  // Up and Down Arrow step the fields by a tenth; a step is taken as typing.
  DialogItemsAdapter items(d);
  EditControlHelper arrows(&items);
  for (int field : {kHScale, kVScale})
    arrows.TrapUpDownArrow(short(field), kLeastScale, kMostScale, 0.1, nullptr, nullptr);
  for (int field : {kRotation, kSkew})
    arrows.TrapUpDownArrow(short(field), -360.0, 360.0, 0.1, nullptr, nullptr);
  platform::ModalFilter const keys = StandardModalFilter();
  auto filter = [&](platform::Dialog& dd, platform::Event& e, int& hit) {
    // Standard keys go first, then the arrows for the focused field. Reporting that field as the
    // hit makes modal return it, so a step on a scale also reaches the proportions code in the
    // loop.
    if (keys(dd, e, hit)) return true;
    int const focus = dd.focusedItem();
    if (focus == 0 || !arrows.HandleEvent(short(focus), e)) return false;
    hit = focus;
    return true;
  };
  d.setFocus(kHScale);
  d.show();
  // Each way out of the loop below must undo this with modal_menu_state(false).
  modal_menu_state(true);
  bool applied = false;
  for (;;) {
    int const item = d.modal(filter);
    if (item == 0 || item == kCancel) break;
    for (LabelRow const& row : kLabels)
      if (row.label == item) d.setFocus(row.field);
    // A scale typed with proportions kept is copied into the other field as it is typed.
    if ((item == kHScale || item == kVScale) && d.itemValue(kKeepProportions) != 0) {
      double value = 0;
      // A half-typed or out-of-range number leaves the other field alone, without an alert while
      // typing goes on.
      if (GetDoubleIText(item == kHScale ? h_scale : v_scale, &value, kLeastScale, kMostScale, false))
        PutDoubleITextPrec(item == kHScale ? v_scale : h_scale, value, 1);
    }
    if (item != kOk) continue;
    double h = 0, v = 0, turn = 0, slant = 0;
    if (!GetDoubleIText(h_scale, &h, kLeastScale, kMostScale, true) ||
        !GetDoubleIText(v_scale, &v, kLeastScale, kMostScale, true)) {
      // The alert took the parameter texts the source's size stands in.
      ParamText(height.c_str(), width.c_str(), nullptr, nullptr);
      continue;
    }
    if (!GetDoubleIText(rotation, &turn, 1.0, 0.0, false) || !GetDoubleIText(skew, &slant, 1.0, 0.0, false))
      continue;
    // A steep skew only beeps; the dialog stays open with the typed values.
    if (skew_too_steep(slant)) {
      host->beep();
      continue;
    }
    // Both choices are read before the dialog is destroyed; d refers to it and cannot be used
    // after the reset.
    bool const retain = d.itemValue(kRetainMask) != 0;
    short const interpolation = d.itemValue(kBilinear) != 0 ? 1 : 0;
    modal_menu_state(false);
    dialog.reset();
    applied = apply_standard_xform(standard_xform_from_fields(h, v, turn, slant), retain, interpolation);
    // The dialog is already gone here, so false can also mean that OK was pressed but the
    // transform could not be set.
    return applied;
  }
  modal_menu_state(false);
  return applied;
}

void CMDSetTransform(const CMDParams&) { set_transform_dialog(); }
