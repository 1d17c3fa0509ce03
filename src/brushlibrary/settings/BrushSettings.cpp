/*
 * Runs the brush sliders and check boxes from two tables generated from definition lists. Each
 * slider has a 16.16 global that its control edits and, usually, a field of bdef derived from it;
 * flags in the row name the further work, such as recording, rebuilding or redrawing. Setting,
 * changing and responding all apply the field first and then run their own set of flags. Templates
 * over the row index give every member plain function pointers for palettes and scripts. After
 * bdef is replaced, update_member_globals carries values the other way, from fields to globals.
 */
#include "brushlibrary/settings/BrushSettings.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <string_view>
#include <utility>

#include "brushlibrary/settings/BrushBuildTest.h"
#include "brushlibrary/settings/BrushEditorElements.h"
#include "brushlibrary/BrushObjectHooks.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "picture/hooks/PaletteHooks.h"
#include "raster/BrushState.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/tokens/TokenStream.h"
#include "scripting/Playback.h"
#include "scripting/Recorders.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptPrinters.h"
#include "scripting/tokens/ScriptTokenTable.h"

// Each form fills the float_field and short_field slots in that order, so at most one is set.
// NOFIELD leaves both null, which is why such rows need kXNoField to keep apply_field from using
// them.
#define FLT(name) &BrushDefinition::name, nullptr
#define I16(name) nullptr, &BrushDefinition::name
#define NOFIELD() nullptr, nullptr
namespace {

// The control values before the first variant, where they are not 0.
struct InitialValue {
  std::string_view keyword;
  long value;
};
// Values are 16.16: 0x10000 is 1.0, 0x4000 is 0.25, 22938 is about 0.35 and 400L << 16 is 400.
constexpr InitialValue kInitialValues[] = {
    {"impasto_depth_slider", 0x10000}, {"impasto_smoothing_slider", 0x10000},
    {"impasto_plow_slider", 0x10000},  {"mouse_pressure_slider", 0x10000},
    {"mouse_wheel_slider", 0x10000},   {"spread_slider", 0x10000},
    {"flow_slider", 400L << 16},       {"min_flow_slider", 1365},
    {"smoothness_slider", 0x10000},    {"volume_slider", 0x10000},
    {"oil_load_slider", 22938},        {"oil_viscosity_slider", 13107},
    {"oil_blend_slider", 0x4000},      {"oil_bristling_slider", 0x10000},
    {"oil_clumpiness_slider", 0x4000}, {"oil_trailoff_slider", 0x8000},
    {"oil_wetness_slider", 0x8000},
};
// A keyword missing from the list starts at 0. It must stay constexpr, since the constinit globals
// below are initialised with it.
constexpr long initial_value(std::string_view keyword) {
  for (const InitialValue& v : kInitialValues)
    if (v.keyword == keyword) return v.value;
  return 0;
}

}  // namespace

// The first pass over the list defines the globals and the second, below, takes their addresses
// for the table, so this one must come first.
#define BRUSH_SLIDER(keyword, parameter, text, field, global, ...) \
  constinit long global = initial_value(keyword);
#include "brushlibrary/settings/BrushSettingMembers.def"
#undef BRUSH_SLIDER

// Copy of the whole-number field of the row flagged kXInbetweens, refreshed by apply_field and by
// update_member_globals.
int g_brush_inbetweens = 0;

namespace {

constexpr BrushSliderMember kSliders[] = {
#define BRUSH_SLIDER(keyword, parameter, text, field, global, ...) \
  {keyword, parameter, text, field, &global, __VA_ARGS__},
#include "brushlibrary/settings/BrushSettingMembers.def"
#undef BRUSH_SLIDER
};
#undef FLT
#undef I16
#undef NOFIELD

// The three forms fill the bit, byte_field and count_field slots. The mask counts only when both
// pointers are null, because store_check and check_state test the pointers first.
#define BIT(mask) mask, nullptr, nullptr
#define BYTE(name) 0u, &BrushDefinition::name, nullptr
#define U8(name) 0u, nullptr, &BrushDefinition::name
constexpr BrushCheckMember kChecks[] = {
#define BRUSH_CHECK(keyword, parameter, field, notify, category, setter, change, ...) \
  {keyword, parameter, field, notify, category, setter, change __VA_OPT__(, ) __VA_ARGS__},
#include "brushlibrary/settings/BrushCheckMembers.def"
#undef BRUSH_CHECK
};
#undef BIT
#undef BYTE
#undef U8

constexpr std::size_t kSliderCount = std::size(kSliders);
constexpr std::size_t kCheckCount = std::size(kChecks);
constexpr short kParameterAllDirections = 110;
constexpr short kFirstDirection = 152, kLastDirection = 164;

// A 16-bit field takes the 16.16 global rounded to the nearest integer.
std::int16_t whole(long global) { return std::int16_t((global + 0x8000) >> 16); }

void set_up_object() {
  if (auto f = brush_object_hooks().set_up) f();
}
void invalidate_ghost() {
  if (auto f = variant_switch_hooks().invalidate_brush_ghost) f();
}
// Takes a pointer to a hook member so that one null test serves all the engine calls that have no
// arguments.
void engine(void (*VariantSwitchHooks::*entry)()) {
  if (auto f = variant_switch_hooks().*entry) f();
}

// The single-precision divisor of an angle kept as a fraction of a turn; 0 for any other member.
float turn_divisor(const BrushSliderMember& m) {
  // The quarter turn is tested first and wins if a row carries both flags. These short decimal
  // constants serve both directions of the conversion, so changing one shifts every stored angle.
  if (m.setter_extras & kXQuarterTurn) return 1.57079f;
  if (m.setter_extras & kXFullTurn) return 6.28318f;
  return 0;
}

void apply_field(const BrushSliderMember& m) {
  // A row without a field must leave here: both of its pointers are null, and the last branch
  // would dereference short_field.
  if (m.setter_extras & kXNoField) return;
  if (const float divisor = turn_divisor(m); divisor != 0 && m.float_field) {
    // With the quarter-turn divisor, a global of about 102943 (1.57079 in 16.16) is stored as 1.0.
    bdef.*m.float_field = float(double(*m.global) / 65536.0 / double(divisor));
  } else if (m.float_field) {
    bdef.*m.float_field = float(*m.global) * (1.0f / 65536);
    // Depth and smoothing are also mirrored in BSR, once in 16.16 and once shifted down by 8: a
    // slider at 0.5 gives 32768 and 128.
    if (m.setter_extras & (kXDepthState | kXSmoothingState)) {
      const auto fixed = std::int32_t(std::trunc(double(bdef.*m.float_field) * 65536.0 + 0.5));
      const bool depth = (m.setter_extras & kXDepthState) != 0;
      (depth ? BSR.depth : BSR.smoothing) = fixed;
      (depth ? BSR.depth8 : BSR.smoothing8) = std::uint16_t(fixed >> 8);
    }
  } else {
    // The field gets the rounded number while the global keeps its fraction, so the two may differ
    // until update_member_globals runs.
    bdef.*m.short_field = whole(*m.global);
    if (m.setter_extras & kXInbetweens) g_brush_inbetweens = bdef.*m.short_field;
  }
}

// Shows the 16.16 global for float members and those without a field. Others show the rounded
// integer that was actually stored, so a global of 2.5 appears as 3.
void notify(const BrushSliderMember& m, bool live) {
  if (m.float_field || (m.setter_extras & kXNoField)) palette_update_fixed(m.category, *m.global, live);
  else palette_update_short(m.category, bdef.*m.short_field, live);
}

// The order is fixed here, not by the flags: the brush object and transform come first, then the
// record, the build test, the preview and the palettes. The steps read the global and bdef, so the
// field must already be applied.
void run_extras(const BrushSliderMember& m, std::uint32_t x) {
  if ((x & kXS) && bdef.is_computed_brush()) set_up_object();
  if ((x & kXSd) && bdef.is_deformable_brush()) set_up_object();
  if (x & kXT) engine(&VariantSwitchHooks::update_transform);
  // The 16.16 global is recorded even for an integer field, which keeps the fraction the field
  // drops.
  if (x & kXR) rec_long_parameter_change(m.parameter, std::int32_t(*m.global));
  if (x & kXB) standard_build_test(true);
  if (x & kXP) draw_brush_preview(true);
  // Either flag causes one notification; if both are set, the live form is used.
  if (x & (kXN | kXNLive)) notify(m, (x & kXNLive) != 0);
  if (x & kXW) engine(&VariantSwitchHooks::set_standard_store_level_procs);
  if (x & (kXGhost | kXGhostRedraw)) {
    palette_update_void(kBrushPreviewCategory, (x & kXGhostRedraw) != 0);
    invalidate_ghost();
  }
  if (x & kXI) invalidate_ghost();
  // The nested call cannot loop, because brush_slider_respond strips kXRespond before coming back
  // here.
  if (x & kXRespond) brush_slider_respond(m);
}

// Writes to exactly one place: the bool field, else the counter as 1 or 0, else the row's bit in
// behavior_flags with the other bits kept.
void store_check(const BrushCheckMember& m, bool on) {
  if (m.byte_field) bdef.*m.byte_field = on;
  else if (m.count_field) bdef.*m.count_field = on ? 1 : 0;
  else if (on) bdef.behavior_flags |= m.bit;
  else bdef.behavior_flags &= ~m.bit;
}

bool check_state(const BrushCheckMember& m) {
  if (m.byte_field) return bdef.*m.byte_field;
  if (m.count_field) return bdef.*m.count_field != 0;
  return (bdef.behavior_flags & m.bit) != 0;
}

// A played-back value: scaled where the member scales, held where the engine counts with it.
long played_value(const BrushSliderMember& m, std::int32_t value, char** text) {
  long v = value;
  const playback_state* state = playback_of(text);
  // Only members that scale, and only a play-back that maps coordinates, are affected. A value of
  // 131072 (2.0) with scale_x 32768 (0.5) becomes 65536 (1.0); the 64-bit product is needed
  // because it reaches 2^32 on the way.
  if ((m.respond_extras & kXScalesOnPlayback) && state && state->map_coordinates)
    v = long(std::int64_t(value) * state->scale_x / 65536);
  // The clamp comes after scaling, so the bristle count stays between 1 and 30 whatever the scale.
  if (m.setter_extras & kXBristleCount) v = std::clamp<long>(v, 1L << 16, 30L << 16);
  return v;
}

// One body serves all slider handlers; self is the instance to register for the row's parameter.
// Modes without a case return true, and false comes only from a failed parse or read.
bool handle_slider(const BrushSliderMember& m, script_handler self, short mode, session_channel* channel,
                   char** text) {
  switch (mode) {
    case kHandlerRegister:
      register_parameter_row(m.parameter, self);
      return true;
    case kHandlerParseText:
      return input_long_parameter(channel, *text, m.parameter, m.text);
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      // The offset is taken before the read, so that it marks where the value begins. The value is
      // read in this mode too, and a failed read reports false although the element has been
      // added.
      if (mode == kHandlerEditorElement) add_brush_slider_element(m.parameter, get_session_offset(channel));
      std::uint32_t raw = 0;
      if (session_get_long(channel, &raw) != kReadOk) return false;
      const auto value = std::int32_t(raw);
      if (mode == kHandlerPrintText) {
        output_slider_change(m.keyword, value, m.text);
      } else if (mode == kHandlerPlayBack) {
        // The scaled and clamped number is both applied and recorded, so a recording made during
        // play-back holds what the brush really received.
        const long v = played_value(m, value, text);
        brush_slider_set(m, v);
        rec_long_parameter_change(m.parameter, std::int32_t(v));
      }
      return true;
    }
    default:
      return true;
  }
}

// Follows the slider handler with a 16-bit value: parsing yields a check box, and any non-zero
// number counts as on when it is stored.
bool handle_check(const BrushCheckMember& m, script_handler self, short mode, session_channel* channel,
                  char** text) {
  switch (mode) {
    case kHandlerRegister:
      register_parameter_row(m.parameter, self);
      return true;
    case kHandlerParseText:
      return input_checkbox(channel, *text, m.parameter);
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      if (mode == kHandlerEditorElement) add_brush_check_element(m.parameter, get_session_offset(channel));
      std::int16_t value = 0;
      if (session_get_short(channel, &value) != kReadOk) return false;
      if (mode == kHandlerPrintText) {
        output_check_box(m.keyword, value);
      } else if (mode == kHandlerPlayBack) {
        if (m.setter_notify == kPlayThroughChange) brush_check_change(m, value != 0);
        else brush_check_set(m, value);
        rec_short_parameter_change(m.parameter, value);
      }
      return true;
    }
    default:
      return true;
  }
}

template <std::size_t I>
void slider_setter(long value) {
  brush_slider_set(kSliders[I], value);
}
template <std::size_t I>
void slider_change() {
  brush_slider_change(kSliders[I]);
}
template <std::size_t I>
void slider_respond() {
  brush_slider_respond(kSliders[I]);
}
template <std::size_t I>
void slider_stuffer(slider* s) {
  // The control is pointed at the global itself, so moving it edits the global directly. That is
  // why slider_change receives no value.
  if (s) s->value = kSliders[I].global;
}
template <std::size_t I>
bool slider_handler(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_slider(kSliders[I], slider_handler<I>, mode, channel, text);
}
template <std::size_t I>
void check_setter(short on) {
  brush_check_set(kChecks[I], on);
}
template <std::size_t I>
void check_change(short, bool on) {
  brush_check_change(kChecks[I], on);
}
template <std::size_t I>
bool check_handler(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_check(kChecks[I], check_handler<I>, mode, channel, text);
}

// Expands one entry per row, so entry n always belongs to row n of its table.
template <std::size_t... I>
constexpr std::array<BrushSliderProcedures, sizeof...(I)> slider_procedures(std::index_sequence<I...>) {
  return {{{slider_setter<I>, slider_change<I>, slider_respond<I>, slider_stuffer<I>, slider_handler<I>}...}};
}
template <std::size_t... I>
constexpr std::array<BrushCheckProcedures, sizeof...(I)> check_procedures(std::index_sequence<I...>) {
  return {{{check_setter<I>, check_change<I>, check_handler<I>}...}};
}

constexpr auto kSliderProcedures = slider_procedures(std::make_index_sequence<kSliderCount>());
constexpr auto kCheckProcedures = check_procedures(std::make_index_sequence<kCheckCount>());

constexpr auto kHandlers = [] {
  // One more place than there are members, for the handler that sets all directions at once and
  // has no row of its own.
  std::array<script_handler, kSliderCount + kCheckCount + 1> all{};
  std::size_t n = 0;
  for (const auto& p : kSliderProcedures) all[n++] = p.handler;
  for (const auto& p : kCheckProcedures) all[n++] = p.handler;
  all[n] = proc_direction_slider;
  return all;
}();

}  // namespace

std::span<const BrushSliderMember> brush_slider_members() { return kSliders; }
std::span<const BrushCheckMember> brush_check_members() { return kChecks; }

// Searches in table order and returns null for an unknown number; proc_direction_slider relies on
// that to skip gaps.
const BrushSliderMember* brush_slider_member(short parameter) {
  for (const auto& m : kSliders)
    if (m.parameter == parameter) return &m;
  return nullptr;
}
const BrushCheckMember* brush_check_member(short parameter) {
  for (const auto& m : kChecks)
    if (m.parameter == parameter) return &m;
  return nullptr;
}

// Uses at, so an index past the table throws std::out_of_range.
BrushSliderProcedures brush_slider_procedures(std::size_t index) { return kSliderProcedures.at(index); }
BrushCheckProcedures brush_check_procedures(std::size_t index) { return kCheckProcedures.at(index); }

// For values that come from code or a script. The global is stored first because both the field
// and the extras are computed from it.
void brush_slider_set(const BrushSliderMember& m, long value) {
  *m.global = value;
  apply_field(m);
  run_extras(m, m.setter_extras);
}

// For the user's control, which has already written the global; only the field and the change
// flags remain to be handled.
void brush_slider_change(const BrushSliderMember& m) {
  apply_field(m);
  run_extras(m, m.change_extras);
}

void brush_slider_respond(const BrushSliderMember& m) {
  // The keep-field flag is looked up in setter_extras although the work below comes from
  // respond_extras. With it set, bdef keeps its old value while the extras run.
  if (!(m.setter_extras & kXRespondKeepsField)) apply_field(m);
  run_extras(m, m.respond_extras & ~kXRespond);
}

// Reads the state back from where it was stored, so the palette shows what bdef holds. It records
// nothing itself; a negative enables means that no other category depends on the box.
void brush_check_set(const BrushCheckMember& m, short on) {
  store_check(m, on != 0);
  const bool now = check_state(m);
  if (m.setter_notify == kNotifyShort) palette_update_short(m.category, now ? 1 : 0, false);
  else palette_update_bool(m.category, now, false);
  if (m.enables >= 0) palette_enable_category(now, m.enables, false);
}

// The user's path: it stores, records 1 or 0, and always notifies with a bool, whereas
// brush_check_set may notify with a short.
void brush_check_change(const BrushCheckMember& m, bool on) {
  store_check(m, on);
  rec_short_parameter_change(m.parameter, on ? 1 : 0);
  palette_update_bool(m.category, check_state(m), false);
  if (m.enables >= 0) palette_enable_category(on, m.enables, false);
}

// Offers the slider protocol to settings without a row in the slider table. Play-back is left
// wholly to play, which must store and record the value, since nothing here does so.
bool handle_long_setting(short parameter, SliderParameterType type, script_handler self, short mode,
                         session_channel* channel, char** text,
                         void (*play)(std::int32_t value, char** text)) {
  switch (mode) {
    case kHandlerRegister:
      register_parameter_row(parameter, self);
      return true;
    case kHandlerParseText:
      return input_long_parameter(channel, *text, parameter, type);
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      if (mode == kHandlerEditorElement) add_brush_slider_element(parameter, get_session_offset(channel));
      std::uint32_t raw = 0;
      if (session_get_long(channel, &raw) != kReadOk) return false;
      const auto value = std::int32_t(raw);
      if (mode == kHandlerPrintText) {
        // The keyword comes from the registered parameter rows; if the parameter has none, nothing
        // is printed and the handler still returns true.
        const ScriptParameterRow* row = script_parameter_row(parameter);
        if (row) output_slider_change(row->keyword, value, type);
      } else if (mode == kHandlerPlayBack) {
        play(value, text);
      }
      return true;
    }
    default:
      return true;
  }
}

// Plays one value into every direction slider: it walks the parameters 152 to 164 inclusive, skips
// numbers without a member, and records each change under that member's own number instead of 110.
bool proc_direction_slider(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_long_setting(kParameterAllDirections, kSliderPercent, proc_direction_slider, mode, channel,
                             text, [](std::int32_t value, char**) {
                               for (short p = kFirstDirection; p <= kLastDirection; ++p) {
                                 const BrushSliderMember* m = brush_slider_member(p);
                                 if (!m) continue;
                                 brush_slider_set(*m, value);
                                 rec_long_parameter_change(p, value);
                               }
                             });
}

std::span<const script_handler> brush_setting_script_handlers() { return kHandlers; }

// The reverse of apply_field, for use after bdef has been filled anew. It only writes globals: no
// palette is told, nothing is recorded and no extras run.
void update_member_globals() {
  constexpr std::uint32_t kSaveRestoreDamping = 0x20;
  constexpr std::uint32_t kSaveRestoreMouse = 0x40;
  for (const auto& m : kSliders) {
    // Without its flag in dab_flags, damping keeps the current slider value instead of taking the
    // field's; the mouse members on the next line do the same with their own flag.
    if (m.float_field == &BrushDefinition::damping && !(bdef.dab_flags & kSaveRestoreDamping)) continue;
    if ((m.setter_extras & kXMouse) && !(bdef.dab_flags & kSaveRestoreMouse)) continue;
    // Must precede the conversions, which would otherwise dereference a null short_field.
    if (m.setter_extras & kXNoField) continue;
    // Multiplies by the divisor that apply_field divides by: a quarter-turn field of 0.5 gives
    // 0.785395, or 51472 in 16.16. Other floats are only scaled and rounded, and an integer 3
    // becomes 196608.
    if (const float divisor = turn_divisor(m); divisor != 0 && m.float_field)
      *m.global = long(double(divisor * bdef.*m.float_field) * 65536 + 0.5);
    else if (m.float_field) *m.global = long(double(bdef.*m.float_field) * 65536 + 0.5);
    else *m.global = long(bdef.*m.short_field) * 65536;
  }
  // Taken straight from bdef, because this function bypasses apply_field, which otherwise keeps
  // the copy current.
  g_brush_inbetweens = bdef.ncubicintermediates;
}
