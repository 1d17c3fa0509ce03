#include "brushlibrary/BrushMethods.h"

#include <cstring>

#include "base/hooks/HooksRegistry.h"
#include "brushlibrary/settings/BrushImpastoSettings.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "picture/hooks/LayerOpsHooks.h"
#include "picture/hooks/PaletteHooks.h"
#include "platform/menus/Menu.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/Recorders.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ShortParameter.h"
#include "scripting/tokens/TokenStream.h"

short methods_category = 0;
short methods_subcategory = 0;

namespace {

constexpr short kParamMethod = 3;
constexpr short kTokenPluginMethod = 287;
constexpr short kPluginMethodNeeds = 1;
constexpr short kNoPluginPenType = 2;  // recorded when a plug-in method has no plug-in brush
constexpr short kGrainAngleExpression = 3;

constexpr short kBuildup[] = {3, 6, 21, 9, 10};
constexpr short kCover[] = {1, 2, 4, 5, 7, 8};
constexpr short kEraser[] = {15, 19, 20, 16, 34};
constexpr short kDrip[] = {17, 26, 25, 27};
constexpr short kMask[] = {29, 28, 30, 31, 32, 33};
constexpr short kCloner[] = {13, 11, 14, 12, 18};
constexpr short kWet[] = {22, 24, 23};
constexpr short kDigitalWet[] = {35, 37, 36};
constexpr short kMarker[] = {38, 39};

constexpr BrushMethodTable kTables[] = {
    {0, kBuildup}, {1, kCover}, {2, kEraser},     {3, kDrip},   {4, kMask},
    {5, kCloner},  {6, kWet},   {7, kDigitalWet}, {8, kMarker},
};
// The mask pen types are shown under the cover method, at these submethods.
constexpr short kMaskShownAs[] = {0, 1, 5, 4, 3, 0};
static_assert(std::size(kMaskShownAs) == std::size(kMask));

constexpr short kGrainCategories[] = {168, 169, 50, 49};
constexpr short kGrainDirectionCategory = 35;

popup_record* submethod_popup() { return palette_category_popup(kSubmethodCategory); }

// The menu the submethod pop-up shows for a method: the plug-in brushes' for the plug-in method,
// the cover method's for the mask method.
platform::Menu* submethod_menu(short method) {
  if (method == kPluginMethod) {
    auto f = plugin_method_hooks().plugin_brush_menu;
    return f ? f() : nullptr;
  }
  const short id =
      method == kMaskMethod ? short(kFirstSubmethodMenu + kCoverMethod) : short(kFirstSubmethodMenu + method);
  return platform::MenuList::instance().find(id);
}

void install_submethod_menu(popup_record* popup, short method) {
  popup->menu_id = short(kFirstSubmethodMenu + method);
  // A method's own menu not made yet is found by the pop-up's id when it is first shown.
  const bool own_menu = method >= 0 && method < kPluginMethod && method != kMaskMethod;
  if (own_menu && platform::MenuList::instance().waitsToBeListed(popup->menu_id)) {
    popup->menu = nullptr;
    return;
  }
  popup->menu = submethod_menu(method);
}

const unsigned char* current_plugin_brush() {
  auto f = plugin_method_hooks().current_plugin_brush;
  return f ? f() : nullptr;
}

// The first table holding the pen type decides; none leaves the build-up method's first entry.
void locate_pen_type(short pen_type, short& method, short& submethod) {
  for (const BrushMethodTable& t : kTables) {
    for (std::size_t i = 0; i < t.pen_types.size(); ++i) {
      if (t.pen_types[i] != pen_type) continue;
      method = t.method == kMaskMethod ? kCoverMethod : t.method;
      submethod = t.method == kMaskMethod ? kMaskShownAs[i] : short(i);
      return;
    }
  }
}

void engine_pen_type() {
  if (auto f = variant_switch_hooks().set_pen_type) f();
}

}  // namespace

std::span<const BrushMethodTable> brush_method_tables() { return kTables; }

short method_pen_type(short method, short submethod) {
  if (method == kPluginMethod) return submethod >= 0 ? short(kPluginPenTypeBase + submethod) : -1;
  if (method < 0 || method >= kPluginMethod) return -1;
  const BrushMethodTable& t = kTables[method == kMaskMethod ? kCoverMethod : method];
  if (submethod < 0 || std::size_t(submethod) >= t.pen_types.size()) return -1;
  return t.pen_types[std::size_t(submethod)];
}

JOT_HOOKS_RECORD(PluginMethodHooks, plugin_method_hooks)

void set_brush_method(short method) {
  methods_category = method;
  palette_update_short(kMethodCategory, method, false);
}

void set_brush_submethod(short submethod) {
  methods_subcategory = submethod;
  palette_update_short(kSubmethodCategory, submethod, false);
}

short get_methods_category() { return methods_category; }

namespace {
// The method and submethod the pop-ups show for a pen type.
void shown_method(short pen_type, short& method, short& submethod) {
  method = submethod = 0;
  if (pen_type >= kPluginPenTypeBase) {
    method = kPluginMethod;
    submethod = short(pen_type - kPluginPenTypeBase);
  } else {
    locate_pen_type(pen_type, method, submethod);
  }
}
}  // namespace

bool type_to_method(short pen_type) {
  short method = 0, submethod = 0;
  shown_method(pen_type, method, submethod);
  set_brush_method(method);
  set_brush_submethod(submethod);
  return true;
}

void methods_respond_proc() {
  // Only a pick of another method or submethod than the pen type shows as chooses a pen type and
  // lets the draw-to pop-up take depth from a brush that cannot paint it. Bringing the pop-ups up to
  // date after a variant change comes here too, and must leave the variant as it was made: the
  // pop-ups show a mask pen type under the cover method and a pen type outside the tables as the
  // build-up method's first, and a shipped wet variant may keep depth in its draw-to mask.
  short method = 0, submethod = 0;
  shown_method(bdef.pen_type, method, submethod);
  const short pen_type = method_pen_type(methods_category, methods_subcategory);
  const bool picked = pen_type >= 0 && (method != methods_category || submethod != methods_subcategory);
  if (picked) bdef.pen_type = pen_type;
  engine_pen_type();
  rec_method();
  if (picked) impasto_drawto_popup_check();
  palette_enable_wet_controls(bdef.wet != 0 || bdef.is_water_color_brush(), false);
  palette_enable_clone_controls(methods_category == kCloningMethod || bdef.clone_sample, false);
  const bool grain = bdef.uses_grain();
  for (short c : kGrainCategories) palette_enable_category(grain, c, false);
  palette_enable_category(grain && bdef.grain_animator == kGrainAngleExpression, kGrainDirectionCategory,
                          false);
  if (auto f = plugin_method_hooks().update_plugin_brushes) f();
  if (auto f = plugin_method_hooks().save_plugin_brush_data) f();
  if (auto f = layer_ops_hooks().display_brush_caution_icon) f();
}

void methods_respond_proc_2() {
  methods_subcategory = 0;
  popup_record* popup = submethod_popup();
  if (!popup) return;
  install_submethod_menu(popup, methods_category);
  popup->value = 1;
  palette_recheck_popup(popup, true);
  palette_update_short(kMethodCategory, methods_category, false);
  methods_respond_proc();
}

void stuff_methods_menu(popup_record* popup) {
  if (!popup) return;
  install_submethod_menu(popup, methods_category);
  popup->value = short(methods_subcategory + 1);
  palette_recheck_popup(popup, false);
}

void stuff_methods_menu_2(popup_record* popup) {
  if (!popup) return;
  popup->menu = platform::MenuList::instance().find(kMethodMenu);
  popup->menu_id = kMethodMenu;
  popup->value = short(methods_category + 1);
  palette_recheck_popup(popup, false);
}

void total_method_update() {
  // A pop-up still to be made takes the method's submethods from its stuffing procedure as it is
  // made, and the values below from what its category was sent.
  const bool waits = palette_category_waits(kSubmethodCategory);
  popup_record* popup = waits ? nullptr : submethod_popup();
  if (!popup && !waits) return;
  if (popup) install_submethod_menu(popup, methods_category);
  const bool enable = (!bdef.is_computed_brush() && bdef.stroke_type != kStrokeImageHose) ||
                      (bdef.dab_type == 13 && bdef.brush_source == 5);
  palette_enable_category(enable, kMethodCategory, false);
  palette_enable_category(enable, kSubmethodCategory, false);
  palette_update_short(kMethodCategory, methods_category, false);
  palette_update_short(kSubmethodCategory, methods_subcategory, false);
  methods_respond_proc();
}

void inval_method_popup() {
  type_to_method(bdef.pen_type);
  total_method_update();
}

void rec_method() {
  if (bdef.pen_type >= kPluginPenTypeBase) {
    if (const unsigned char* id = current_plugin_brush()) {
      rec_pascal_string(kTokenPluginMethod, id);
      return;
    }
    rec_short_parameter_change(kParamMethod, kNoPluginPenType);
    return;
  }
  rec_short_parameter_change(kParamMethod, bdef.pen_type);
}

bool proc_method_popup(short mode, session_channel* channel, token_header*, char** text, bool) {
  static constexpr ShortParameter p{"method", kParamMethod, false, -32768, 32767, [](short v) {
                                      bdef.pen_type = v;
                                      type_to_method(v);
                                      engine_pen_type();
                                      total_method_update();
                                      rec_method();
                                    }};
  // In the script editor: the pen type as a 16-bit field.
  return handle_short_parameter(p, proc_method_popup, mode, channel, text,
                                [](long offset) { return add_sl_short(250, offset, 0, 0); });
}

bool proc_plugin_method(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("plugin_method", proc_plugin_method);
      register_token(kTokenPluginMethod, proc_plugin_method, kPluginMethodNeeds);
      return true;
    case kHandlerParseText: {
      unsigned char id[256];
      if (!input_qstring(text, id) || !assure_eol(text)) return false;
      rec_pascal_string_direct(channel, kTokenPluginMethod, id);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      if (mode == kHandlerEditorElement && header)
        add_sl_pascal_string(425, get_session_offset(channel), short(header->length - kTokenHeaderSize));
      unsigned char id[256];
      if (!header || session_get_pstring(channel, header, id, sizeof id) != kReadOk) return false;
      if (mode == kHandlerPrintText) {
        std::string line = "plugin_method \"";
        line.append(reinterpret_cast<const char*>(id + 1), id[0]);
        line += "\"\n";
        script_output(line.c_str());
      } else if (mode == kHandlerPlayBack) {
        // An identifier recorded with its quotes names the same brush as one without.
        unsigned char* s = id + 1;
        std::size_t n = id[0];
        if (n > 1 && s[0] == '"') ++s, --n;
        if (n > 0 && s[n - 1] == '"') --n;
        unsigned char bare[256];
        bare[0] = static_cast<unsigned char>(n);
        std::memcpy(bare + 1, s, n);
        auto select = plugin_method_hooks().set_plugin_brush_by_identifier;
        type_to_method(select && select(bare) ? bdef.pen_type : kNoPluginPenType);
        engine_pen_type();
        total_method_update();
        rec_method();
      }
      return true;
    }
    default:
      return true;
  }
}

std::span<const script_handler> brush_method_script_handlers() {
  static constexpr script_handler kHandlers[] = {proc_method_popup, proc_plugin_method};
  return kHandlers;
}
