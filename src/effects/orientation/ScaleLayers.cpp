/*
 * Resizes the selected layers by the two percentages held in a shared ScaleState. do_scale readies
 * the document, runs the dialog and records, while proc_scale_selection takes the factors from a
 * script token; both then call perform_scale. There the centre to scale about is stored, and for
 * shapes the 16.16 factors, before the selected items are visited by callbacks that read them from
 * the state. Image layers are resampled in scale_cruiser, which then works out where the new layer
 * belongs; shapes just have their points moved.
 */
#include "effects/orientation/ScaleLayers.h"

#include <cmath>
#include <initializer_list>
#include <cstdio>
#include <vector>

#include "effects/canvas/LayerReplacement.h"
#include "effects/core/EffectFrame.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/GroupBounds.h"
#include "picture/model/Picture.h"
#include "picture/model/Shape.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "picture/tree/LayerVisitors.h"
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
#include "transform_layers/LayerTransforms.h"

namespace {

constexpr short kXLabel = 252, kYLabel = 253;  // of the value labels list

ScaleState& S = scale_state();

int32_t ToFixed(double v) { return int32_t(std::trunc(v * 65536.0 + 0.5)); }

// Sums the centres of shapes and groups. An item of another kind returns before the count goes up,
// so it cannot shift the mean.
void compute_center_proc(cruiser* item) {
  if (!item) return;
  if (kind_of(item).shape_item) {
    int32_t const* b = static_cast<shape*>(item)->fixed_bounds;
    S.centerx += double((b[0] + b[2]) / 2) / 65536.0;
    S.centery += double((b[1] + b[3]) / 2) / 65536.0;
  } else if (kind_of(item).group) {
    S.centerx += (item->bounds.left + item->bounds.right) * 0.5;
    S.centery += (item->bounds.top + item->bounds.bottom) * 0.5;
  } else {
    return;
  }
  ++S.ncenters;
}

// Scales a point's distance from the centre, in doubles because the product outgrows 32 bits. At
// 50 percent the factor is 32768, and a point 10 pixels right of the centre (655360) ends 5 pixels
// right of it (327680).
void scale_proc(int32_t* p) {
  p[0] = S.zscale_center[0] +
         int32_t(std::trunc(double(p[0] - S.zscale_center[0]) * S.scale_x_factor / 65536.0));
  p[1] = S.zscale_center[1] +
         int32_t(std::trunc(double(p[1] - S.zscale_center[1]) * S.scale_y_factor / 65536.0));
}

// The first call covers the area the shape leaves, the second the area it takes up.
void xform_proc(cruiser* item) {
  host_floater_inval(item);
  transform_shape(item, scale_proc);
  host_floater_inval(item);
}

void PutFactors(session_channel* channel, float x, float y) {
  // The length in the header counts the two four-byte floats. The horizontal factor goes first,
  // the order in which proc_scale_selection reads them back.
  token_header h{kTokenScaleSelection, 0, kTokenHeaderSize + 8};
  token_put_to(channel, &h, sizeof h, kValueHeader);
  token_put_to(channel, &x, 4, kValueLongs4);
  token_put_to(channel, &y, 4, kValueLongs4);
}

}  // namespace

ScaleState& scale_state() {
  static ScaleState state;
  return state;
}

int do_scale(ScaleDialog dialog) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return 0;
  bool rectangle = false, onLayer = false;
  is_selection_effect(doc, &rectangle, &onLayer, nullptr, nullptr, true);
  bool floated = false;
  if (!onLayer) {
    if (!float_selection(doc, doc, rectangle, false, true, true)) return 0;
    floated = true;
    inval_picture_rect(doc, &doc->effect_rect);
    host_menu_update();
  }
  // The exit for a declined commit or dialog. It undoes only a lift made by this call; without the
  // flag, cancelling on an existing layer would take back some earlier step of the user's.
  auto takeBack = [&] {
    if (floated) undo(true);
    return 0;
  };
  cruiser* current = doc->current_layer;
  if (current && !kind_of(current).shape_item && !kind_of(current).group && effects::needs_commit(current) &&
      !effects::commit_layer(current, true))
    return takeBack();
  if (!dialog || !dialog()) return takeBack();
  perform_scale();
  host_mask_list_reset();
  host_flo_reset(true);
  rec_scale_selection(S.scale_xfactor, S.scale_yfactor);
  return 1;
}

void perform_scale() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  cruiser* current = doc->current_layer;
  if (current && (kind_of(current).shape_item || is_group_of_all_shapes(current))) {
    S.centerx = S.centery = 0;
    S.ncenters = 0;
    for_all_selected_floaters(compute_center_proc);
    short const n = short(S.ncenters);
    // If nothing was counted, the centre of the previous run is kept rather than dividing by zero.
    if (n != 0) {
      S.zscale_center[0] = ToFixed(S.centerx / n);
      S.zscale_center[1] = ToFixed(S.centery / n);
    }
    // Percent to 16.16: 150 becomes 1.5, stored as 98304. These serve scale_proc; scale_cruiser
    // works from the percentages themselves.
    S.scale_x_factor = ToFixed(double(S.scale_xfactor) / 100.0);
    S.scale_y_factor = ToFixed(double(S.scale_yfactor) / 100.0);
    init_operations_undo(kMenuTextScale);
    for_all_selected_floaters(xform_proc);
    done_with_undo();
  } else if (current && (kind_of(current).real_picture || is_group_of_all_real_pictures(current))) {
    // Half the sum of the edges, in 16.16. It has to be stored before the visit, because
    // scale_cruiser may replace the current layer whose bounds are read here.
    S.zscale_center[0] = (current->bounds.left + current->bounds.right) * 32768;
    S.zscale_center[1] = (current->bounds.top + current->bounds.bottom) * 32768;
    init_operations_undo(kMenuTextScale);
    for_all_selected_floaters(scale_cruiser);
    done_with_undo();
  }
  doc->changed = true;
  host_menu_update();
}

void scale_cruiser(cruiser* item) {
  canvas* doc = canvas::main_buffer;
  if (!doc || !item) return;
  if (kind_of(item).group) {
    // Members are placed about the one shared centre, not about the middle of their group, so they
    // keep their arrangement with the other selected layers.
    transform_group_members(doc, as_group(item), scale_cruiser);
    return;
  }
  if (!kind_of(item).real_picture) return;
  auto* l = static_cast<layer*>(item);
  host_floater_inval(l);
  double const sx = double(S.scale_xfactor) / 100.0, sy = double(S.scale_yfactor) / 100.0;
  int32_t const cx = (l->bounds.left + l->bounds.right) * 32768,
                cy = (l->bounds.top + l->bounds.bottom) * 32768;
  layer* made = scale_picture(l, sx, sy);
  // Without a resampled layer the old one is left in place.
  if (!made) return;
  int32_t const zx = S.zscale_center[0], zy = S.zscale_center[1];
  // Where the new centre belongs. With the shared centre at 100, the old centre at 140 and a
  // factor of 50 percent, the target is 100 + 0.5 * 40 = 120.
  int32_t const tx = zx + int32_t(std::trunc(sx * ((cx - zx) / 65536.0) * 65536.0 + 0.5));
  int32_t const ty = zy + int32_t(std::trunc(sy * ((cy - zy) / 65536.0) * 65536.0 + 0.5));
  int32_t const nx = (made->bounds.left + made->bounds.right) * 32768;
  int32_t const ny = (made->bounds.top + made->bounds.bottom) * 32768;
  // The shift is the target less the centre the resampled layer actually has, and adding 0x8000
  // before the shift right rounds it to whole pixels. A target of 120 against a centre of 141
  // moves the layer by -21, and a difference of 20.5 becomes 21. From here on made stands in for
  // l.
  replace_layer(doc, l, made, (tx - nx + 0x8000) >> 16, (ty - ny + 0x8000) >> 16);
  if (made->layer_mask && picture_hooks().layer_mask_cover_oversize)
    picture_hooks().layer_mask_cover_oversize(made, Rect{0, 0, doc->height, doc->width}, true);
  host_floater_inval(made);
}

void rec_scale_selection(float x, float y) { PutFactors(nullptr, x, y); }

bool proc_scale_selection(short op, session_channel* channel, token_header*, char** text, bool) {
  switch (op) {
    case kHandlerRegister:
      register_keyword("scale_selection", proc_scale_selection);
      register_token(short(kTokenScaleSelection), proc_scale_selection,
                     kNeedsDocument | kNeedsSelectionOrFloatingLayer);
      return true;
    case kHandlerParseText: {
      // The lower bound lies just under the dialog's 0.1, as old scripts were written.
      double x = 0, y = 0;
      if (!kw_double(text, "xfactor", &x, 0.0999, 1000.0) ||
          !kw_double(text, "yfactor", &y, 0.0999, 1000.0) || !assure_eol(text))
        return false;
      PutFactors(channel, float(x), float(y));
      return true;
    }
    case kHandlerEditorElement:
      for (short label : {kXLabel, kYLabel}) {
        // Each pass asks for the offset before it reads its four bytes, so the second slider
        // refers to the vertical factor and not to the first value again.
        add_sl_slider_float(label, get_session_offset(channel), 0.01f, 1000.0f, 0.0f, 0);
        if (session_get_bytes(channel, nullptr, 4, kValueLongs4)) return false;
      }
      return true;
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      float x = 0, y = 0;
      if (session_get_bytes(channel, &x, 4, kValueLongs4) || session_get_bytes(channel, &y, 4, kValueLongs4))
        return false;
      if (op == kHandlerPrintText) {
        char line[96];
        // Two decimals are kept: 33.333 percent is printed as 33.33, and a script made from the
        // text scales by that.
        std::snprintf(line, sizeof line, "scale_selection xfactor %7.2f yfactor %7.2f\n", double(x),
                      double(y));
        script_output(line);
      } else {
        // The played factors replace the remembered ones and stay for later runs. The call goes
        // directly to perform_scale, with no lift, commit or dialog.
        S.scale_xfactor = x;
        S.scale_yfactor = y;
        perform_scale();
        host_mask_list_reset();
        host_flo_reset(true);
        rec_scale_selection(x, y);
      }
      return true;
    }
    default:
      return true;
  }
}
