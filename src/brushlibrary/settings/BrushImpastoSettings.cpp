/*
 * Keeps the impasto choices in bdef and mirrors them to the palettes and the script recorder.
 * Draw-to, invert and negative depth share the bits of z_drawing_mask, so each change must touch
 * its own bits and leave the rest. The depth method and the ink type are numbers counted from 1,
 * while their pop-ups count from 0. Change procedures serve the user and record; the script
 * handlers store a played value, update the palette and record it themselves. The draw-to choice
 * also decides which depth controls are enabled.
 */
#include "brushlibrary/settings/BrushImpastoSettings.h"

#include "brushlibrary/settings/BrushDabTypeSettings.h"
#include "brushlibrary/BrushMethods.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "picture/hooks/LayerOpsHooks.h"
#include "picture/hooks/PaletteHooks.h"
#include "platform/menus/Menu.h"
#include "scripting/Recorders.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/tokens/ShortParameter.h"

namespace {

// These numbers identify the settings in recorded scripts; the categories below identify their
// palette controls, so the two sets are not interchangeable.
constexpr short kParamDrawTo = 119, kParamDepthMethod = 120, kParamInvert = 121, kParamNegative = 122;
constexpr short kParamInkType = 133;
constexpr short kCatDrawTo = 216, kCatDepthMethod = 215, kCatInvert = 217, kCatNegative = 218;
constexpr short kCatInkType = 52;
// Enabled while drawing to depth, and those only for a brush that is not a digital oil brush.
constexpr short kDepthCategories[] = {162, 163, 214};
constexpr short kDepthNotOilCategories[] = {215, 217, 218, 219, 220};

// The script editor's elements: the draw-to value is the whole mask, 1 to 3, and the depth method
// 1 to 5, each the number of its menu's item; the ink type is the item counted from 0.
constexpr short kInvertLabel = 12, kInkTypeLabel = 487, kInkTypeButtons = 4;
short draw_to_editor(long offset) { return add_sl_popup(kImpastoDrawToMenu, offset, 0); }
short depth_method_editor(long offset) { return add_sl_popup(kImpastoDepthMethodMenu, offset, 0); }
short box_editor(long offset) { return add_sl_check_box(kInvertLabel, offset); }
short ink_type_editor(long offset) { return add_sl_radio_buttons(kInkTypeLabel, offset, kInkTypeButtons); }

// The hook may be unset, and then the new value simply stays in bdef.
void engine_pen_type() {
  if (auto f = variant_switch_hooks().set_pen_type) f();
}

// Takes one bit or several at once and leaves the others: clearing 0x2 in a mask of 0x7 gives 0x5.
void set_mask_bit(unsigned bit, bool on) {
  if (on) bdef.z_drawing_mask = std::uint16_t(bdef.z_drawing_mask | bit);
  else bdef.z_drawing_mask = std::uint16_t(bdef.z_drawing_mask & ~bit);
}

// Shared by the user's boxes and the script setters. The setters pass false for record, because
// the play-back handlers record after calling them and the change would otherwise be recorded
// twice.
void box(unsigned bit, short category, short parameter, bool on, bool record) {
  set_mask_bit(bit, on);
  if (record) rec_short_parameter_change(std::uint16_t(parameter), on ? 1 : 0);
  palette_update_bool(category, (bdef.z_drawing_mask & bit) != 0, false);
}

bool proc_draw_to_popup(short mode, session_channel* channel, token_header*, char** text, bool) {
  static constexpr ShortParameter p{"impasto_draw_to", kParamDrawTo, false, -32768, 32767, [](short v) {
                                      // Play-back replaces the whole mask, invert and negative
                                      // bits included. The pop-up's item is then derived from it:
                                      // 3 shows item 2, and 6 shows item 1 with the invert bit
                                      // set.
                                      bdef.z_drawing_mask = std::uint16_t(v);
                                      palette_update_short(kCatDrawTo, draw_to_valueproc(), false);
                                      rec_short_parameter_change(kParamDrawTo, v);
                                    }};
  return handle_short_parameter(p, proc_draw_to_popup, mode, channel, text, draw_to_editor);
}

bool proc_depth_method_popup(short mode, session_channel* channel, token_header*, char** text, bool) {
  static constexpr ShortParameter p{
      "impasto_depth_method", kParamDepthMethod, false, -32768, 32767, [](short v) {
        // The script value is the stored method counted from 1, so it goes in without a shift,
        // unlike the menu item in depth_method_changeproc.
        bdef.z_drawing_type = v;
        palette_update_short(kCatDepthMethod, depth_method_valueproc(), false);
        rec_short_parameter_change(kParamDepthMethod, v);
      }};
  return handle_short_parameter(p, proc_depth_method_popup, mode, channel, text, depth_method_editor);
}

bool proc_impasto_invert(short mode, session_channel* channel, token_header*, char** text, bool) {
  static constexpr ShortParameter p{"impasto_invert", kParamInvert, true, 0, 1, [](short v) {
                                      // Parameters of this kind carry 0 or 1. The setter stores
                                      // the bit and shows it without recording, so the record is
                                      // made here.
                                      set_impasto_invert(v);
                                      rec_short_parameter_change(kParamInvert, v);
                                    }};
  return handle_short_parameter(p, proc_impasto_invert, mode, channel, text, box_editor);
}

bool proc_impasto_negative_depth(short mode, session_channel* channel, token_header*, char** text, bool) {
  static constexpr ShortParameter p{"impasto_negative_depth", kParamNegative, true, 0, 1, [](short v) {
                                      set_impasto_negative_depth(v);
                                      rec_short_parameter_change(kParamNegative, v);
                                    }};
  return handle_short_parameter(p, proc_impasto_negative_depth, mode, channel, text, box_editor);
}

bool proc_liquid_ink_type(short mode, session_channel* channel, token_header*, char** text, bool) {
  static constexpr ShortParameter p{"liquid_ink_type", kParamInkType, false, -32768, 32767, [](short v) {
                                      set_liquid_ink_type(v);
                                      rec_short_parameter_change(kParamInkType, v);
                                      palette_update_short(kCatInkType, v, false);
                                    }};
  return handle_short_parameter(p, proc_liquid_ink_type, mode, channel, text, ink_type_editor);
}

}  // namespace

// Looks only at the colour and depth bits: 0x3 gives 2, 0x2 gives 1 and 0x1 gives 0. A mask with
// neither bit also shows item 0, and the invert and negative bits never alter the item.
short draw_to_valueproc() {
  const unsigned mask = bdef.z_drawing_mask;
  if ((mask & kDrawColor) && (mask & kDrawDepth)) return 2;
  return (mask & kDrawDepth) ? 1 : 0;
}

// Items 0 and 1 clear one bit and set the other, and item 2 sets both; the invert and negative
// bits survive each choice. Another item changes no bit, yet the steps after the switch still run
// and record the present mask.
void draw_to_changeproc(short item) {
  switch (item) {
    case 0:
      set_mask_bit(kDrawDepth, false);
      set_mask_bit(kDrawColor, true);
      break;
    case 1:
      set_mask_bit(kDrawColor, false);
      set_mask_bit(kDrawDepth, true);
      break;
    case 2:
      set_mask_bit(kDrawColor | kDrawDepth, true);
      break;
    default:
      break;
  }
  // The pen type hook takes no argument, so the mask has to be complete before it is called.
  engine_pen_type();
  const bool depth = (bdef.z_drawing_mask & kDrawDepth) != 0;
  for (short c : kDepthCategories) palette_enable_category(depth, c, false);
  // A digital oil brush that draws to depth gets the first group of categories but not this one.
  // Without depth both groups are disabled.
  for (short c : kDepthNotOilCategories)
    palette_enable_category(depth && !bdef.is_digital_oil_brush(), c, false);
  // The record holds the mask, not the item, which is what play-back stores: item 2 with invert
  // already on records 7.
  rec_short_parameter_change(kParamDrawTo, std::int16_t(bdef.z_drawing_mask));
}

// Liquid ink and water colour brushes never qualify. A wet brush qualifies only if it is computed,
// while a dry one needs nothing more.
bool impasto_depth_allowed() {
  return !bdef.is_liquid_ink_brush() && !bdef.is_water_color_brush() &&
         (bdef.wet == 0 || bdef.is_computed_brush());
}

void impasto_drawto_popup_check() {
  platform::MenuList& menus = platform::MenuList::instance();
  // A menu still to be made takes its items when it is; the brush is set to colour all the same.
  const bool waiting = menus.waitsToBeListed(kImpastoDrawToMenu);
  // A menu that is neither made nor waiting to be made ends the check here, with the brush's mask
  // untouched.
  if (!waiting && !menus.find(kImpastoDrawToMenu)) return;
  offer_brush_menu_items(kImpastoDrawToMenu);
  if (impasto_depth_allowed()) return;
  // The pop-up is set to colour first, then the change procedure clears the depth bit, disables
  // the depth categories and records, just as if the user had picked item 0.
  palette_update_short(kCatDrawTo, 0, false);
  draw_to_changeproc(0);
}

short depth_method_valueproc() { return short(bdef.z_drawing_type - 1); }

// Item 0 stores method 1. The stored number is recorded, matching what the play-back handler
// expects.
void depth_method_changeproc(short item) {
  bdef.z_drawing_type = short(item + 1);
  engine_pen_type();
  rec_short_parameter_change(kParamDepthMethod, bdef.z_drawing_type);
}

void set_impasto_invert(short on) { box(kDrawInvert, kCatInvert, kParamInvert, on != 0, false); }
void impasto_invert_changeproc(short, bool on) { box(kDrawInvert, kCatInvert, kParamInvert, on, true); }
void set_impasto_negative_depth(short on) {
  box(kDrawSubtract, kCatNegative, kParamNegative, on != 0, false);
}
void impasto_negative_depth_changeproc(short, bool on) {
  box(kDrawSubtract, kCatNegative, kParamNegative, on, true);
}

short get_liquid_ink_type_value() { return short(bdef.liquid_ink_type - 1); }

// Takes the item counted from 0 and stores item + 1, so item 3 becomes type 4; the record keeps
// the item. The type is stored before total_method_update, which takes no argument and so cannot
// be handed the new value.
void set_liquid_ink_type(short item) {
  bdef.liquid_ink_type = short(item + 1);
  palette_update_short(kCatInkType, item, false);
  total_method_update();
  rec_short_parameter_change(kParamInkType, item);
  // The caution icon is refreshed last, once the type and the method are settled, and only if the
  // hook is set.
  if (auto f = layer_ops_hooks().display_brush_caution_icon) f();
}

std::span<const script_handler> brush_impasto_script_handlers() {
  static constexpr script_handler kHandlers[] = {proc_draw_to_popup, proc_depth_method_popup,
                                                 proc_impasto_invert, proc_impasto_negative_depth,
                                                 proc_liquid_ink_type};
  return kHandlers;
}
