/*
 * Edits the transform that Duplicate applies, in pixels, percent and degrees, while
 * dup_transform() holds 16.16 values. The dialog is filled through from_transform, and OK reads
 * all six fields into a local before passing them to set_dup_transform and to the script recorder.
 * The offsets also go into dup_transform() while the dialog is still open, ahead of OK.
 */
#include "app/shapes/DuplicateTransformDialog.h"

#include <cmath>
#include <memory>

#include "app/commands/CommandsMenuState.h"
#include "app/dialogs/DialogServices.h"
#include "app/dialogs/NumericFields.h"
#include "picture/model/Canvas.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "shapes/pathedit/PathEdit.h"
#include "transform/StandardXform.h"
#include "transform_layers/TransformTokens.h"

namespace {

enum Item : int {
  kOk = 1,
  kCancel = 2,
  kHOffset = 3,
  kVOffset = 4,
  kHScale = 5,
  kVScale = 6,
  kConstrain = 7,
  kRotation = 8,
  kSlant = 9,
};
constexpr int kFrames[3] = {20, 22, 24};
constexpr double kPi = 3.14159265358979323846;

// The label items and the field a press on each selects.
struct LabelRow {
  int label, field;
};
constexpr LabelRow kLabels[] = {{10, kHScale},   {16, kHScale},   {11, kVScale}, {17, kVScale},
                                {12, kRotation}, {13, kRotation}, {14, kSlant},  {15, kSlant},
                                {18, kHOffset},  {19, kVOffset}};

struct Values {
  double h_offset, v_offset, h_scale, v_scale, rotation, slant;  // pixels, percent, degrees
};

// Offsets are divided by 65536 to give pixels. Scales are divided by 655.36 to give percent, so
// 98304 (1.5 in 16.16) shows as 150.
Values from_transform() {
  ref_trans const& t = dup_transform();
  standard_xform s;
  transform_to_standard_xform(&t, &s);
  // Angles arrive as radians in 16.16: 51472 is about 0.7854 radians, or 45 degrees.
  auto degrees = [](int32_t r) { return r / 65536.0 * 180.0 / kPi; };
  return {t.dest_x / 65536.0, t.dest_y / 65536.0,  s.h_scale / 655.36,
          s.v_scale / 655.36, degrees(s.rotation), degrees(s.skew)};
}

}  // namespace

bool set_duplicate_transform() {
  platform::DialogHost* host = platform::DialogHost::current();
  if (!host) return false;
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(*host, kDuplicateTransformDialog);
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  Values v = from_transform();
  DialogEditText h_offset(d, kHOffset), v_offset(d, kVOffset), h_scale(d, kHScale), v_scale(d, kVScale),
      rotation(d, kRotation), slant(d, kSlant);
  PutDoubleIText(h_offset, v.h_offset);
  PutDoubleIText(v_offset, v.v_offset);
  // Scales and angles are shown to a tenth, and OK reads the fields back. A scale of 33.333
  // therefore becomes 33.3 even if the user changed nothing.
  PutDoubleIText(h_scale, std::round(v.h_scale * 10) / 10);
  PutDoubleIText(v_scale, std::round(v.v_scale * 10) / 10);
  PutDoubleIText(rotation, std::round(v.rotation * 10) / 10);
  PutDoubleIText(slant, std::round(v.slant * 10) / 10);
  // Constrain is not stored but worked out from the scales: 100 and 100.04 open with it checked,
  // 100 and 100.1 without.
  bool constrain = std::fabs(v.h_scale - v.v_scale) < 0.05;
  d.setItemValue(kConstrain, constrain ? 1 : 0);
  for (int frame : kFrames)
    d.setUserItemDraw(frame, [](platform::Dialog& dd, int item, cairo_t* cr) {
      frame_the_titled_box(dd, cr, dd.itemRect(item), item, true);
    });
  d.setFocus(kHScale);
  h_scale.selectAll();
  d.show();
  modal_menu_state(true);
  bool accepted = false;
  // Beeps and leaves *value unchanged when the field does not hold an acceptable number.
  auto read = [&](DialogEditText& field, double* value, double min, double max) {
    double got = 0;
    if (!GetDoubleIText(field, &got, min, max, false)) {
      host->beep();
      return false;
    }
    *value = got;
    return true;
  };
  for (;;) {
    int const item = d.modal(StandardModalFilter());
    if (item == 0 || item == kCancel) break;
    // The labels are items 10 to 19, which match none of the tests below, so a press on one only
    // moves the focus.
    for (LabelRow const& row : kLabels)
      if (row.label == item) {
        d.setFocus(row.field);
        d.selectText(row.field, 0, 32767);
      }
    if (item == kConstrain) constrain = d.itemValue(kConstrain) != 0;
    if (item == kHOffset || item == kVOffset) {
      // The offsets are kept as soon as they are typed.
      double value = 0;
      if (GetDoubleIText(item == kHOffset ? h_offset : v_offset, &value, 1.0, 0.0, false)) {
        ref_trans& t = dup_transform();
        (item == kHOffset ? t.dest_x : t.dest_y) = int32_t(std::trunc(value * 65536.0 + 0.5));
      }
    }
    // With Constrain on, a valid scale is copied to the other field. One outside 1 to 1000 is
    // skipped without a beep, since OK checks again. Checking the box does not itself level the
    // two; that waits for the next scale edit.
    if ((item == kHScale || item == kVScale) && constrain) {
      double value = 0;
      if (GetDoubleIText(item == kHScale ? h_scale : v_scale, &value, 1, 1000, false))
        PutDoubleIText(item == kHScale ? v_scale : h_scale, value);
    }
    if (item != kOk) continue;
    Values n{};
    // The chain stops at the first bad field, so there is one beep at a time, and since n is local
    // nothing has been passed on yet.
    if (!read(h_offset, &n.h_offset, 1.0, 0.0) || !read(v_offset, &n.v_offset, 1.0, 0.0) ||
        !read(h_scale, &n.h_scale, 1, 1000) || !read(v_scale, &n.v_scale, 1, 1000) ||
        !read(rotation, &n.rotation, -360, 360) || !read(slant, &n.slant, -89, 89))
      continue;
    // Percent to 16.16: 150 gives 98304. Adding 0.5 before the cast rounds to nearest because the
    // scales are at least 1 and so positive.
    int32_t const hs = int32_t(n.h_scale * 0.01 * 65536 + 0.5), vs = int32_t(n.v_scale * 0.01 * 65536 + 0.5);
    // Slant goes before rotation here, the reverse of their order in Values; both are doubles, so
    // a swap would compile. The recorder gets the same converted scales as the transform.
    set_dup_transform(n.h_offset, n.v_offset, hs, vs, n.slant, n.rotation);
    rec_set_duplicate_transform(n.h_offset, n.v_offset, hs, vs, n.slant, n.rotation);
    accepted = true;
    break;
  }
  modal_menu_state(false);
  return accepted;
}

void CMDDuplicateShape(const CMDParams&) { duplicate(canvas::main_buffer); }
// The result can be dropped, because OK has already stored and recorded the values.
void CMDSetDuplicateTransform(const CMDParams&) { set_duplicate_transform(); }
