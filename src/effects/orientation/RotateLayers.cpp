/*
 * Turns the selected layers by the angle held in one shared RotateState, from the menu command or
 * from a script. do_rotate readies the document, asks the dialog and records the result;
 * proc_rotate replays a recorded angle; both do the turning through perform_rotate. That function
 * sets the pivot, and for shapes the matrix, before it visits the selection, because the visiting
 * callbacks receive just an item or a point and read the rest from the state. Shapes have their
 * points moved, while image layers are replaced by newly turned ones.
 */
#include "effects/orientation/RotateLayers.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "effects/canvas/LayerReplacement.h"
#include "effects/canvas/RotateCanvas.h"
#include "effects/core/EffectFrame.h"
#include "effects/orientation/LayerOutlines.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/GroupBounds.h"
#include "picture/model/Picture.h"
#include "picture/model/Shape.h"
#include "picture/model/UndoSave.h"
#include "picture/tree/LayerVisitors.h"
#include "raster/math/FixedMath.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/SelectionEffect.h"
#include "selection/floaters/FloatSelection.h"
#include "shapes/ShapeTransform.h"
#include "transform_layers/FloaterHandles.h"

namespace {

constexpr short kAngleLabel = 251;  // of the value labels list

RotateState& S = rotate_state();

// Adding a half before truncating rounds a positive value to the nearest 1/65536: 1.5 becomes
// 98304.
int32_t ToFixed(double v) { return int32_t(std::trunc(v * 65536.0 + 0.5)); }

// Adds one item's centre, in pixels, to the running sums. A shape's bounds are 16.16 and are
// divided down; other items have whole-pixel bounds, where edges 10 and 21 give 15.5.
void compute_center_proc(cruiser* item) {
  if (!item) return;
  if (kind_of(item).shape_item) {
    int32_t const* b = static_cast<shape*>(item)->fixed_bounds;
    S.centerx += double((b[0] + b[2]) / 2) / 65536.0;
    S.centery += double((b[1] + b[3]) / 2) / 65536.0;
  } else {
    S.centerx += (item->bounds.left + item->bounds.right) * 0.5;
    S.centery += (item->bounds.top + item->bounds.bottom) * 0.5;
  }
  ++S.ncenters;
}

// Turns one 16.16 point in place, scaling the 2.30 matrix products back by 2^30. As y grows
// downwards, the minus sign in m[1] makes the turn counter-clockwise on screen: at 90 degrees a
// point 10 pixels right of the pivot ends 10 pixels above it.
void rot_proc(int32_t* p) {
  double const dx = p[0] - S.rot_center[0], dy = p[1] - S.rot_center[1];
  double const k = 1.0 / 1073741824.0;
  int32_t const* m = S.rot_matrix;
  p[0] = S.rot_center[0] + int32_t(std::trunc(m[0] * dx * k)) + int32_t(std::trunc(m[2] * dy * k));
  p[1] = S.rot_center[1] + int32_t(std::trunc(m[1] * dx * k)) + int32_t(std::trunc(m[3] * dy * k));
}

// Invalidates before and after the change, since the area the shape leaves and the one it takes up
// both need redrawing.
void xform_proc(cruiser* item) {
  host_floater_inval(item);
  transform_shape(item, rot_proc);
  host_floater_inval(item);
}

bool IsShapeSet(cruiser const* item) { return kind_of(item).shape_item || is_group_of_all_shapes(item); }
bool IsImageSet(cruiser const* item) {
  return kind_of(item).real_picture || is_group_of_all_real_pictures(item);
}

void PutAngle(session_channel* channel, float degrees) {
  token_header h{kTokenRotate, 0, kTokenHeaderSize + 4};
  token_put_to(channel, &h, sizeof h, kValueHeader);
  token_put_to(channel, &degrees, 4, kValueLongs4);
}

}  // namespace

RotateState& rotate_state() {
  static RotateState state;
  return state;
}

void do_rotate(RotateDialog dialog) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  bool rectangle = false, onLayer = false, whole = false;
  is_selection_effect(doc, &rectangle, &onLayer, nullptr, &whole, true);
  if (!onLayer && !whole) {
    if (!float_selection(doc, doc, rectangle, false, true, true)) return;
    inval_picture_rect(doc, &doc->effect_rect);
    host_menu_update();
  }
  // Shapes turn by their points; text, plug-in, media and reference layers must become pixels.
  cruiser* current = doc->current_layer;
  if (current && !kind_of(current).shape_item && !kind_of(current).group && effects::needs_commit(current) &&
      !effects::commit_layer(current, true))
    return;
  // Declining ends the command with nothing turned or recorded; this return does not undo a lift
  // or a commit made above.
  if (!dialog || !dialog()) return;
  perform_rotate();
  host_mask_list_reset();
  host_flo_reset(true);
  rec_rotate(false);
}

void perform_rotate() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  cruiser* current = doc->current_layer;
  double const radians = double(S.rotate_angle) * std::numbers::pi / 180.0;
  if (current && IsShapeSet(current)) {
    // The sums outlive a run in the shared state, so without this reset the centres of the
    // previous run would be averaged in.
    S.centerx = S.centery = 0;
    S.ncenters = 0;
    for_all_selected_floaters(compute_center_proc);
    short const n = short(S.ncenters);
    // With no centre counted the division is skipped and the former pivot stays.
    if (n != 0) {
      S.rot_center[0] = ToFixed(S.centerx / n);
      S.rot_center[1] = ToFixed(S.centery / n);
    }
    // The fraction functions take the angle as 16.16 radians: 90 degrees is 1.5708, stored as
    // 102944.
    int32_t const a = ToFixed(radians);
    S.rot_matrix[0] = S.rot_matrix[3] = FracCos(a);
    S.rot_matrix[1] = -FracSin(a);
    S.rot_matrix[2] = FracSin(a);
    init_operations_undo(kMenuTextRotate);
    for_all_selected_floaters(xform_proc);
    done_with_undo();
  } else if (current && IsImageSet(current)) {
    // The sum of two edges times 32768 is their mean in 16.16: edges 10 and 21 give 31 * 32768 =
    // 1015808, or 15.5 pixels. It is taken before the visit, during which the current layer may
    // itself be replaced.
    S.rot_center[0] = (current->bounds.left + current->bounds.right) * 32768;
    S.rot_center[1] = (current->bounds.top + current->bounds.bottom) * 32768;
    init_operations_undo(kMenuTextRotate);
    for_all_selected_floaters(rotate_cruiser);
    done_with_undo();
  }
  doc->changed = true;
  host_mask_list_reset();
  host_menu_update();
}

void rotate_cruiser(cruiser* item) {
  canvas* doc = canvas::main_buffer;
  if (!doc || !item) return;
  // The function passes itself as the member callback, so a group among the members is opened in
  // the same way. The pivot is not recomputed for it.
  if (kind_of(item).group) {
    transform_group_members(doc, as_group(item), rotate_cruiser);
    return;
  }
  if (!kind_of(item).real_picture) return;
  auto* l = static_cast<layer*>(item);
  host_floater_inval(l);
  // No rectangular path is forced onto a layer without a mask first: drawing it would write the
  // layer's mask bytes outside the undo step. The corners the turn uncovers are clear anyway.
  double const radians = double(S.rotate_angle) * std::numbers::pi / 180.0;
  // The layers are placed with the same sine and cosine as the outline was drawn.
  double const c = dummy_cos(radians), s = dummy_sin(radians);
  double const rx = S.rot_center[0] / 65536.0, ry = S.rot_center[1] / 65536.0;
  // The node before the layer is remembered first, because the turned layer is picked up
  // afterwards as that node's successor. Once turn_layer has succeeded, l is not used again.
  queue* const before = l->prev;
  if (!turn_layer(doc, l, radians, c, s, rx, ry, rx, ry)) return;
  auto* made = static_cast<layer*>(before->next);
  if (made->layer_mask && picture_hooks().layer_mask_cover_oversize)
    picture_hooks().layer_mask_cover_oversize(made, Rect{0, 0, doc->height, doc->width}, false);
  host_floater_inval(made);
}

void rec_rotate(bool canvas) {
  if (canvas) rec_rotate_canvas(S.rotate_angle);
  else PutAngle(nullptr, S.rotate_angle);
}

bool proc_rotate(short op, session_channel* channel, token_header*, char** text, bool) {
  switch (op) {
    case kHandlerRegister:
      register_keyword("rotate", proc_rotate);
      register_token(short(kTokenRotate), proc_rotate, kNeedsDocument | kNeedsSelectionOrFloatingLayer);
      return true;
    case kHandlerParseText: {
      double angle = 0;
      if (!kw_double(text, nullptr, &angle, -360.0, 360.0) || !assure_eol(text)) return false;
      PutAngle(channel, float(angle));
      return true;
    }
    case kHandlerEditorElement:
      add_sl_slider_float(kAngleLabel, get_session_offset(channel), 1.0f, 0.0f, 0.0f, 5);
      return session_get_bytes(channel, nullptr, 4, kValueLongs4) == 0;
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      float angle = 0;
      if (session_get_bytes(channel, &angle, 4, kValueLongs4)) return false;
      if (op == kHandlerPrintText) {
        char line[64];
        // Two decimals are kept, so an angle of 33.333 comes back from the printed text as 33.33.
        std::snprintf(line, sizeof line, "rotate %6.2f\n", double(angle));
        script_output(line);
      } else {
        // Playback goes straight to the turning, without the lift, commit and dialog of do_rotate.
        // The played angle stays in the state afterwards.
        S.rotate_angle = angle;
        perform_rotate();
        host_mask_list_reset();
        host_flo_reset(true);
        rec_rotate(false);
      }
      return true;
    }
    default:
      return true;
  }
}
