/*
 * Keeps the slider globals for fringe, post-diffusion and taper in step with the fields of `bdef`,
 * and carries the wind direction between the dial, its text and its script token. Stuffers hand a
 * slider the address of its global. Changeprocs then derive the `bdef` field from that global, and
 * respond procs record the result. Setters take a value from elsewhere, such as the script
 * handlers, and update global, `bdef` and palette together. The update functions go the other way,
 * from `bdef` to the globals. The wind direction has no global of its own:
 * `bdef.diffuse_direction`, in radians, is its only state.
 */
#include "brushlibrary/settings/BrushWaterSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "brushlibrary/BrushLibraryHooks.h"
#include "brushlibrary/settings/BrushSettings.h"
#include "brushlibrary/BrushVariables.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/model/Picture.h"
#include "picture/records/DigitalWet.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/Recorders.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptPrinters.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/tokens/TokenStream.h"

long global_post_diffuse = 0;
long global_resat_taper = kNoResatTaper;

namespace {

constexpr short kParamFringe = 16, kParamPostDiffuse = 49, kParamResatTaper = 44;
constexpr short kCatFringe = 355, kCatPostDiffuse = 354, kCatResatTaper = 44;
constexpr short kCatWindDial = 356, kCatWindText = 357;
constexpr short kTokenWindDirection = 320;
constexpr float kFullTurn = 6.2831855f;
constexpr short kWindTextList = 400, kWindTextFormat = 106;

// To 16.16, rounded to the nearest unit for values from zero up: 0.25 gives 16384.
std::int32_t fixed_of(double v) { return std::int32_t(std::trunc(v * 65536.0 + 0.5)); }
// Adding half before the shift rounds to the nearest whole: 2.25 gives 2, 2.5 gives 3.
std::int16_t whole(long v) { return std::int16_t((v + 0x8000) >> 16); }

void invalidate_picture() { inval_picture_rect(nullptr, nullptr); }

void apply_fringe() { bdef.wet_fringe = float(double(global_wet_fringe) / 65536.0); }

// The taper: the top value switches it off and keeps the distance.
void apply_taper(long value) {
  if (value == kNoResatTaper) {
    bdef.tapering_resat = false;
    return;
  }
  bdef.tapering_resat = true;
  // The slider holds the natural logarithm of the distance: 0 gives 1.0 and 65536 gives about
  // 2.718. update_brush_well_globals takes the logarithm again.
  bdef.resat_taper_dist = float(std::exp(double(value) / 65536.0));
}

// Writes the header, then the angle's four bytes. The float's bits are copied unchanged into an
// integer, so no precision is lost on the way through the token.
void write_wind(session_channel* channel, float theta) {
  const token_header header{kTokenWindDirection, 0, 12};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  std::uint32_t bits = 0;
  std::memcpy(&bits, &theta, 4);
  token_put_to(channel, &bits, 4, kValueLongs4);
}

bool proc_fringe_slider(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_long_setting(kParamFringe, kSliderDecimal, proc_fringe_slider, mode, channel, text,
                             [](std::int32_t v, char**) {
                               // set_fringe does not record anything itself, so the change is
                               // recorded separately after it.
                               set_fringe(v);
                               rec_long_parameter_change(kParamFringe, v);
                             });
}

bool proc_post_diffuse_slider(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_long_setting(kParamPostDiffuse, kSliderDecimal, proc_post_diffuse_slider, mode, channel, text,
                             [](std::int32_t v, char**) {
                               set_post_diffuse(v);
                               rec_long_parameter_change(kParamPostDiffuse, v);
                             });
}

bool proc_resat_taper_slider(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_long_setting(kParamResatTaper, kSliderDecimal, proc_resat_taper_slider, mode, channel, text,
                             [](std::int32_t v, char**) {
                               set_resat_taper(v);
                               rec_long_parameter_change(kParamResatTaper, v);
                             });
}

bool proc_wind_direction_change(short mode, session_channel* channel, token_header*, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenWindDirection, proc_wind_direction_change);
      return true;
    case kHandlerParseText: {
      float theta = 0;
      // The angle must lie within one full turn and end the line. Both checks come before
      // write_wind, so a rejected line puts no token in the channel.
      if (!kw_float(text, nullptr, &theta, 0, kFullTurn) || !assure_eol(text)) return false;
      write_wind(channel, theta);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      // The offset is taken before the read below, while the channel still stands at the value.
      if (mode == kHandlerEditorElement)
        add_sl_float(kTokenWindDirection, get_session_offset(channel), 0, kFullTurn);
      float theta = 0;
      if (session_get_float(channel, &theta) != kReadOk) return false;
      if (mode == kHandlerPrintText) {
        char line[64];
        std::snprintf(line, sizeof line, "wind_direction %f\n", double(theta));
        script_output(line);
      } else if (mode == kHandlerPlayBack) {
        // The field is set first because wind_direction_update_proc builds its text from `bdef`.
        // Unlike the slider settings, playback here records nothing.
        bdef.diffuse_direction = theta;
        palette_update_void(kCatWindDial, true);
        wind_direction_update_proc(true);
      }
      return true;
    }
    default:
      return true;
  }
}

}  // namespace

void set_fringe(long value) {
  // Compared before the assignment; afterwards the two would be equal and the picture would not be
  // redrawn.
  if (value != global_wet_fringe) invalidate_picture();
  global_wet_fringe = value;
  apply_fringe();
  palette_update_fixed(kCatFringe, value, false);
}
// Works from the global the slider is bound to. The picture is left alone here and is invalidated
// in fringe_respond_proc.
void wet_fringe_changeproc() {
  apply_fringe();
  palette_update_fixed(kCatFringe, global_wet_fringe, true);
}
// Invalidates without a comparison: the slider shares the global, so the earlier value is no
// longer there to compare with.
void fringe_respond_proc() {
  apply_fringe();
  rec_long_parameter_change(kParamFringe, std::int32_t(global_wet_fringe));
  invalidate_picture();
  palette_update_fixed(kCatFringe, global_wet_fringe, false);
}
void fringe_stuffer(slider* s) {
  // The slider gets the global's address, not a copy, so both sides see each other's changes.
  if (s) s->value = &global_wet_fringe;
}

// The global keeps the fraction while `bdef` gets a whole count: 147456, which is 2.25, stores 2.
void set_post_diffuse(long value) {
  global_post_diffuse = value;
  bdef.post_diffuse = whole(value);
  palette_update_fixed(kCatPostDiffuse, value, false);
}
void post_diffuse_changeproc() {
  bdef.post_diffuse = whole(global_post_diffuse);
  palette_update_short(kCatPostDiffuse, bdef.post_diffuse, true);
}
// Does not derive `bdef.post_diffuse` again, so post_diffuse_changeproc must have run for the last
// slider value. The recorded value still has its fraction.
void post_diffuse_respond_proc() {
  rec_long_parameter_change(kParamPostDiffuse, std::int32_t(global_post_diffuse));
  palette_update_short(kCatPostDiffuse, bdef.post_diffuse, false);
}
void post_diffuse_stuffer(slider* s) {
  if (s) s->value = &global_post_diffuse;
}

void set_resat_taper(long value) {
  global_resat_taper = value;
  apply_taper(value);
  palette_update_fixed(kCatResatTaper, value, false);
}
void resat_taper_changeproc() {
  apply_taper(global_resat_taper);
  palette_update_fixed(kCatResatTaper, global_resat_taper, true);
}
// Records the slider value only; the taper fields of `bdef` are those resat_taper_changeproc left.
void resat_taper_respond_proc() {
  rec_long_parameter_change(kParamResatTaper, std::int32_t(global_resat_taper));
  palette_update_fixed(kCatResatTaper, global_resat_taper, false);
}
void resat_taper_stuffer(slider* s) {
  if (s) s->value = &global_resat_taper;
}

bool wind_direction_from_drag(double dx, double dy, float& theta) {
  // So near the centre a one-pixel move would swing the angle widely. `theta` is left untouched; a
  // distance of exactly 3 is accepted.
  if (std::hypot(dx, dy) < 3.0) return false;
  // Screen y grows downwards, so it is negated to make angles run counterclockwise. A drag
  // straight down, (0, 10), gives -π/2, which the next line turns into 3π/2, or 270 degrees.
  double t = std::atan2(-dy, dx);
  if (t < 0) t += double(kFullTurn);
  theta = float(t);
  return true;
}

bool wind_direction_drag_to(double dx, double dy) {
  float theta = 0;
  // An unchanged direction stops here, which spares the dial and text a needless update.
  if (!wind_direction_from_drag(dx, dy, theta) || theta == bdef.diffuse_direction) return false;
  bdef.diffuse_direction = theta;
  palette_update_void(kCatWindDial, true);
  wind_direction_update_proc(true);
  return true;
}

short wind_direction_degrees(float theta) {
  const auto scaled = std::int64_t(std::trunc(57.295776 * double(theta) * 65536.0));
  const long degrees = long((scaled + 32768) >> 16);
  // Rounding can reach 360 just below a full turn: 6.28 radians is 359.8 degrees, rounds to 360
  // and is shown as 359.
  return short(std::clamp(degrees, 0L, 359L));
}

void wind_direction_update_proc(bool flag) {
  const short degrees = wind_direction_degrees(bdef.diffuse_direction);
  std::string format;
  if (auto f = brush_library_hooks().entry_text) format = f(kWindTextList, kWindTextFormat);
  // Without the hook, or with an entry that has no place for the number, the bare number is shown.
  if (format.find("%d") == std::string::npos) format = "%d";
  char text[64];
  std::snprintf(text, sizeof text, "%d", int(degrees));
  std::string shown = format;
  // The number replaces the first "%d" as plain text. The entry is never used as a printf format,
  // so other percent signs in it stay as they are.
  shown.replace(shown.find("%d"), 2, text);
  palette_update_text(kCatWindText, shown, flag);
}

void rec_wind_direction_change() { write_wind(nullptr, bdef.diffuse_direction); }
void rec_wind_direction_change_direct(session_channel* channel) {
  // A null channel would make this the same as rec_wind_direction_change, so it is ignored.
  if (channel) write_wind(channel, bdef.diffuse_direction);
}

void update_digital_water_globals() {
  const long fringe = fixed_of(bdef.wet_fringe);
  if (fringe != global_wet_fringe) invalidate_picture();
  // For other brushes both globals keep their earlier values, though the picture has already been
  // invalidated if the fringe differs.
  if (!bdef.is_digital_wet_brush()) return;
  global_wet_fringe = fringe;
  global_post_diffuse = long(bdef.post_diffuse) * 65536;
}

void update_brush_well_globals() {
  // The logarithm needs a distance above zero; any other distance puts the slider at its top, as
  // if the taper were off. A distance of 1 gives 0.
  global_resat_taper = bdef.tapering_resat && bdef.resat_taper_dist > 0
                           ? fixed_of(std::log(double(bdef.resat_taper_dist)))
                           : kNoResatTaper;
}

std::span<const script_handler> brush_water_script_handlers() {
  // Static, so the returned span stays valid after the call.
  static constexpr script_handler kHandlers[] = {proc_fringe_slider, proc_post_diffuse_slider,
                                                 proc_resat_taper_slider, proc_wind_direction_change};
  return kHandlers;
}
