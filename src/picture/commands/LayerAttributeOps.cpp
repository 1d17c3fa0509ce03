/*
 * Holds the values chosen in the layers palette and puts them on the current layer or the selected
 * shapes. The setters change a module value and refresh the controls; the respond procedures then
 * read that value, open an undo frame, change the items and record the step, so a value has to be
 * set before its respond procedure runs. The visitors hand a callback nothing but the item, which
 * is why the per-item procedures take the new value from module state. Those procedures also add
 * to the newest undo frame, so the frame must be opened before the walk begins.
 */
#include "picture/hooks/PaletteUpdates.h"
#include "picture/commands/LayerAttributeOps.h"

#include <new>

#include "picture/commands/FloaterAttributes.h"
#include "picture/commands/LayerOpTokens.h"
#include "picture/hooks/LayerOpsHooks.h"
#include "picture/tree/LayerVisitors.h"
#include "picture/hooks/LayersModel.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/model/Picture.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Shape.h"
#include "picture/model/UndoSave.h"
#include "scripting/Recorders.h"

namespace {

// Undo menu texts.
constexpr short kMenuTextLayerMethod = 2;
constexpr short kMenuTextShapeMethod = 211;
constexpr short kMenuTextShapeOpacity = 212;
constexpr short kMenuTextShapeLineWidth = 213;

// A shape keeps its composite method in bits 20 to 25 of its flags: method 5 is stored as
// 0x00500000.
constexpr uint32_t kShapeCompositeShift = 20;
constexpr uint32_t kShapeCompositeBits = 0x3Fu << kShapeCompositeShift;

short algorithm = 0;
short depth_algorithm = 0;
// The method for shapes, apart from algorithm; respond_composite_menu copies algorithm into it
// just before applying it.
short composite_method = 0;
long floater_feather = 0;  // a slider's value
long local_lineWidth = 0;

void draw_row(cruiser* item) {
  if (auto f = layer_ops_hooks().draw_list_row) f(item);
}

// True when all the leaves at any depth are shapes. An empty group gives false, and so does a
// group that has an empty group inside it.
bool all_shapes(cruiser_group* g) {
  bool any = false;
  for (queue* q = g->members.next; q != &g->members; q = q->next) {
    auto* m = static_cast<cruiser*>(q);
    if (kind_of(m).group) {
      if (!all_shapes(as_group(m))) return false;
    } else if (!kind_of(m).shape_item) {
      return false;
    }
    any = true;
  }
  return any;
}

// The shape's attributes as they are now, in the open frame, for undo to exchange. Without the
// shape library's saver there is nothing the frame could put back.
void add_shape_attr_record(cruiser* s) {
  undo_stack_entry* frame = top_undo_frame(canvas::main_buffer);
  auto save = layer_ops_hooks().save_shape_attributes;
  if (!frame || !save) return;
  auto* r = new (std::nothrow) undo_shape_attr;
  if (!r) return;
  r->shape = s;
  save(r);
  insqueue(frame->shape_attr_swaps.prev, r);
}

// A kind-20 frame that keeps the layer's two methods.
void open_method_frame(canvas* doc, layer* l) {
  // Has to run before a method is changed, since it copies the present values. Both methods are
  // saved whichever of them is about to change, so one kind of frame serves the two menus.
  if (!init_other_undo(doc, kUndoCompositeMethod, kMenuTextLayerMethod, false)) return;
  undo_stack_entry* frame = top_undo_frame(doc);
  frame->layer_b = l;
  frame->saved_value_1 = uint16_t(l->layer_composite_method);
  frame->saved_value_2 = uint16_t(l->depth_method);
}

void redisplay(cruiser* item) { host_inval_floating_selection(canvas::main_buffer, item); }

// Choosing the drawing target and pen again after a painting preference changed.
void rechoose_drawing_target() {
  canvas* doc = canvas::main_buffer;
  if (!doc || !doc->current_layer || !kind_of(doc->current_layer).real_picture) return;
  auto& ops = layer_ops_hooks();
  if (ops.set_drawing_buffer) ops.set_drawing_buffer();
  if (ops.set_pen_type) ops.set_pen_type();
}

}  // namespace

void add_shape_attr_swap(cruiser* s) { add_shape_attr_record(s); }

short GetAlgorithm() { return algorithm; }

bool SetAlgorithm(short method) {
  if (method < 0 || method >= kCompositeMethodCount) return false;
  MergeModeDataSource::setMergeMode(method);
  algorithm = method;
  return true;
}

bool SetCompositeMethod(short method) {
  composite_method = method;
  return true;
}
short GetCompositeMethod() { return composite_method; }

short GetDepthAlgorithm() { return depth_algorithm; }

bool SetDepthAlgorithm(short method) {
  if (method < 0 || method >= kDepthMethodCount) return false;
  depth_algorithm = method;
  return true;
}

// Chooses without applying: the current layer keeps its method until respond_composite_menu runs.
// With a shape current the choice is copied to composite_method at once; for an image layer the
// list row is drawn again.
void set_composite_method(short method) {
  canvas* doc = canvas::main_buffer;
  if (!doc || !SetAlgorithm(method)) return;
  if (cruiser* current = doc->current_layer) {
    if (kind_of(current).shape_item) SetCompositeMethod(method);
    else if (kind_of(current).own_planes) draw_row(current);
  }
  palette_update_short(kUpdateCompositeMethod, method, false);
}

void stuff_composite_menu(popup_record* popup) {
  if (!popup) return;
  popup->value = short(algorithm + 1);
  palette_recheck_popup(popup, false);
}

void stuff_composite_depth_menu(popup_record* popup) {
  if (!popup) return;
  popup->value = short(depth_algorithm + 1);
  palette_recheck_popup(popup, false);
}

void set_composite_depth_method(short method) {
  if (!canvas::main_buffer || !SetDepthAlgorithm(method)) return;
  palette_update_short(kUpdateDepthMethod, depth_algorithm, false);
}

// The current item decides the route. An image or plug-in layer takes the method itself, in a
// frame holding its old one. A shape, or a group made wholly of shapes, passes the choice on to
// the selected shapes. Any other item, such as a mixed group, is left alone and nothing is
// recorded.
void respond_composite_menu() {
  canvas* doc = canvas::main_buffer;
  if (!doc || !doc->current_layer) return;
  cruiser* current = doc->current_layer;
  LayerKind const& kind = kind_of(current);
  bool const paint = kind.own_planes;
  if (paint || kind.plugin_item) {
    auto* l = dynamic_cast<layer*>(current);
    if (!l) return;
    open_method_frame(doc, l);
    l->layer_composite_method = algorithm;
    redisplay(l);
    doc->changed = true;
    rec_compositing_method(algorithm);
    // A plug-in layer is done here; the brush icon and the list row are refreshed for image
    // layers.
    if (!paint) return;
    if (auto f = layer_ops_hooks().display_brush_caution_icon) f();
    draw_row(l);
    return;
  }
  if (kind.shape_item || (kind.group && all_shapes(as_group(current)))) {
    SetCompositeMethod(GetAlgorithm());
    respond_shape_compositing_method();
  }
}

void respond_shape_compositing_method() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  // One frame for the whole walk, so a single undo puts back all the shapes.
  init_other_undo(doc, kUndoShapeAttributes, kMenuTextShapeMethod, false);
  for_all_selected_shapes(compositing_method_proc);
  doc->changed = true;
  rec_compositing_method(composite_method);
}

void compositing_method_proc(cruiser* item) {
  if (!item) return;
  if (kind_of(item).group) {
    for_all_floaters_in_group(as_group(item), compositing_method_proc);
    return;
  }
  if (!kind_of(item).shape_item) return;
  add_shape_attr_record(item);
  // Clears the six bits, then sets them: going from method 5 to 3 turns 0x00500000 into 0x00300000
  // and leaves the other flags as they were.
  item->flags =
      (item->flags & ~kShapeCompositeBits) | ((uint32_t(composite_method) & 0x3F) << kShapeCompositeShift);
  redisplay(item);
}

void rec_compositing_method(short method) { rec_short_parameter_change(kParameterCompositingMethod, method); }
void rec_depth_compositing_method(short method) {
  rec_short_parameter_change(kParameterDepthCompositingMethod, method);
}

void respond_composite_depth_menu() {
  canvas* doc = canvas::main_buffer;
  if (!doc || !doc->current_layer) return;
  cruiser* current = doc->current_layer;
  if (!kind_of(current).relief) return;
  auto* l = dynamic_cast<layer*>(current);
  if (!l) return;
  open_method_frame(doc, l);
  l->depth_method = depth_algorithm;
  redisplay(l);
  doc->changed = true;
  rec_depth_compositing_method(depth_algorithm);
}

void opacity_floating_stuffer(slider* s) {
  // The slider writes straight into the opacity's storage, past its assignment operator, so the
  // change procedure has just the other controls to tell.
  if (s) s->value = floater_opacity().address();
}
void opacity_floating_changeproc() { palette_update_fixed(kUpdateOpacity, long(floater_opacity()), true); }

void set_floater_opacity(int32_t value) {
  floater_opacity() = value;
  palette_update_fixed(kUpdateOpacity, value, false);
}
int32_t floater_opacity_value() { return int32_t(long(floater_opacity())); }

void change_opacity_proc(cruiser* item) {
  if (!item) return;
  if (kind_of(item).group) {
    for_all_floaters_in_group(as_group(item), change_opacity_proc);
    return;
  }
  // Shapes are recorded here, into the caller's frame; for the other kinds new_opacity_value opens
  // an undo frame itself.
  if (kind_of(item).shape_item) add_shape_attr_record(item);
  new_opacity_value(item, floater_opacity_value());
}

void opacity_floating_respond_proc() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  init_other_undo(doc, kUndoShapeAttributes, kMenuTextShapeOpacity, false);
  for_all_selected_shapes(change_opacity_proc);
  rec_floatwin_opacity(nullptr, floater_opacity_value());
}

void feather_floating_stuffer(slider* s) {
  // The slider holds this address from now on, so the value must live in the module, not in a
  // local.
  if (s) s->value = &floater_feather;
}
void feather_floating_changeproc() { palette_update_fixed(kUpdateFeather, floater_feather, true); }

void set_floater_feather(int32_t value) {
  floater_feather = value;
  palette_update_fixed(kUpdateFeather, value, true);
}
int32_t floater_feather_value() { return floater_feather; }

// The pointer's subtool picks the target: 1 feathers the selection through its hook, 0 the current
// image layer's selection paths, and other values do nothing. A missing subtool hook counts as 0.
void feather_floating_respond_proc() {
  auto& ops = layer_ops_hooks();
  short const subtool = ops.pointer_subtool ? ops.pointer_subtool() : 0;
  if (subtool == 1) {
    if (ops.feather_selection) ops.feather_selection(floater_feather);
    return;
  }
  canvas* doc = canvas::main_buffer;
  if (subtool != 0 || !doc || !doc->current_layer || !kind_of(doc->current_layer).real_picture) return;
  new_feather_value(static_cast<picture*>(doc->current_layer), floater_feather, true);
  rec_floatwin_feather(nullptr, floater_feather);
}

void linewidth_shape_stuffer(slider* s) {
  if (s) s->value = &local_lineWidth;
}
void linewidth_shape_changeproc() { palette_update_fixed(kUpdateLineWidth, local_lineWidth, true); }

void set_shape_linewidth(int32_t value) {
  local_lineWidth = value;
  palette_update_fixed(kUpdateLineWidth, value, false);
}
int32_t shape_linewidth_value() { return local_lineWidth; }

// Groups are not descended into here, unlike in change_opacity_proc.
void change_linewidth_proc(cruiser* item) {
  if (!item || !kind_of(item).shape_item) return;
  add_shape_attr_record(item);
  new_linewidth_value(item, local_lineWidth);
}

void linewidth_shape_respond_proc() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  init_other_undo(doc, kUndoShapeAttributes, kMenuTextShapeLineWidth, false);
  for_all_selected_shapes(change_linewidth_proc);
  rec_floatwin_linewidth(nullptr, local_lineWidth);
}

// Writes through to the preferences' own byte and records that byte, so the script holds 0 or 1.
void auto_select_layer_changeproc(void*, bool on) {
  uint8_t& byte = *painting_preferences().auto_select_layer;
  byte = on ? 1 : 0;
  palette_update_bool(kUpdateAutoSelectLayer, on, false);
  rec_short_parameter_change(kParameterAutoSelectLayer, byte);
}

void preserve_transparency_changeproc(void*, bool on) {
  uint8_t& byte = *painting_preferences().preserve_transparency;
  byte = on ? 1 : 0;
  // Runs once the byte is stored, so the target is chosen under the new setting.
  rechoose_drawing_target();
  palette_update_bool(kUpdatePreserveTransparency, on, false);
  rec_short_parameter_change(kParameterPreserveTransparency, byte);
  // While the other preference is on it is recorded as well, so a script carries both.
  if (pref_pick_up_underlying_color())
    rec_short_parameter_change(kParameterPickUpUnderlyingColor,
                               *painting_preferences().pick_up_underlying_color);
}

void pick_up_underlying_color_changeproc(void*, bool on) {
  uint8_t& byte = *painting_preferences().pick_up_underlying_color;
  byte = on ? 1 : 0;
  rechoose_drawing_target();
  palette_update_bool(kUpdatePickUpColour, on, false);
  rec_short_parameter_change(kParameterPickUpUnderlyingColor, byte);
}

void reset_layer_attribute_values() {
  algorithm = depth_algorithm = composite_method = 0;
  floater_feather = local_lineWidth = 0;
  floater_opacity() = 0;
}
