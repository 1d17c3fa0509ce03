/*
 * Registers, parses, prints and plays the script tokens of a brush stroke, the mode passed to a
 * handler choosing which. In playback a start token switches brush and runs the checks, the points
 * go to draw_first_point and then draw_next_point, and the end token calls draw_end and switches
 * the brush back. Between tokens the stroke lives in the playback state: stroke_playing, one byte
 * for a first point still to come and one for a skipped stroke.
 */
#include "strokes/StrokeTokens.h"
#include "strokes/ImpastoTokens.h"

#include <array>
#include <vector>

#include "brushengine/core/BrushBuffers.h"
#include "brushengine/stores/PenTypes.h"
#include "brushlibrary/BrushDefinition.h"
#include "brushlibrary/BrushVariables.h"
#include "materials/patterns/NozzleLoad.h"
#include "strokes/CaptureState.h"
#include "strokes/ImpastoToggleToken.h"
#include "picture/hooks/BandImagingHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/UndoSave.h"
#include "picture/records/CanvasRecords.h"
#include "scripting/Playback.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/masks/LayerMasks.h"
#include "strokes/DrawingTarget.h"
#include "strokes/MediaLayers.h"
#include "strokes/StrokeDriver.h"
#include "strokes/StrokeHooks.h"
#include "strokes/StrokePoints.h"
#include "strokes/StrokeUpdates.h"

namespace {

// The checks of a played stroke's start show these alerts.
constexpr short kAlertNoBrushBuffers = 11;
constexpr short kAlertNotOnWatercolour = 130;
constexpr short kAlertNoNozzle = 136;  // caution: load a nozzle now?
constexpr short kAlertWatercolourMask = 218;
constexpr short kAlertGroupLayer = 219;
constexpr short kAlertHiddenMask = 301;
constexpr short kAlertPluginBrushMask = 588;
constexpr short kAlertLockedLayer = 606;
constexpr short kAlertLiquidInkMask = 625;
constexpr short kAlertNotOnLiquidInk = 627;
constexpr short kAlertDigitalWetMask = 643;
// The brush controls a played stroke's rebuilt variant leaves disabled.
constexpr short kBuiltBrushCategory = 19;

// The stroke bytes of the playback state.
constexpr int kFirstPointPending = 0;
constexpr int kStrokeSkipped = 1;

// Returns the alert item chosen. With no hook the answer is 1, so a clone stroke without a source
// is skipped and the nozzle question counts as accepted.
short stop_template(short id) {
  auto f = stroke_hooks().stop_alrt;
  return f ? f(id) : 1;
}

// Always false, so a check can show its alert and stop the script in one return.
bool refuse(short id) {
  host_stop_alert(id);
  return false;
}

void begin(playback_state* state, bool skipped) {
  state->stroke_playing = true;
  state->stroke_bytes[kFirstPointPending] = 1;
  state->stroke_bytes[kStrokeSkipped] = skipped ? 1 : 0;
}

// The checks of a painting press, for a recorded stroke: false stops the script; a stroke that
// cannot be painted but need not stop it is skipped (its points and end are read, nothing painted).
bool stroke_start_checks(playback_state* state) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return false;
  // A modified brush gets one rebuild of its variant; if it still counts as modified after that,
  // the stroke is skipped and the script goes on.
  if (pdef_modified()) {
    if (auto build = stroke_hooks().build_current_variant) build(false);
    if (auto f = picture_hooks().enable_disable_objects_in_updt_cat) f(false, kBuiltBrushCategory, false);
    if (pdef_modified()) {
      begin(state, true);
      return true;
    }
  }
  if (is_cloning_brush(bdef) && !clone_source) {
    // Item 2 sets aborted and stops the script; any other answer skips only this stroke.
    if (stop_template(kAlertPlayedCloneWithoutSource) == 2) {
      playback_globals().aborted = true;
      return false;
    }
    begin(state, true);
    return true;
  }
  const short mask = stroke_mask_kind(doc->selected_mask);
  if (bdef.is_wet_brush()) {
    if (is_any_mask_kind(mask)) return stop_template(kAlertWatercolourMask), false;
    if (current_target_kind(doc).medium != LayerMedium::kWatercolour &&
        !do_new_water_color_layer(true, false))
      return false;
  } else if (current_target_kind(doc).medium == LayerMedium::kWatercolour) {
    return stop_template(kAlertNotOnWatercolour), false;
  }
  // Erasers bypass both liquid-ink tests, so one may work on a liquid-ink layer. A non-wet eraser
  // on a watercolour layer has already been stopped above.
  if (!bdef.is_eraser()) {
    if (bdef.is_liquid_ink_brush()) {
      if (is_any_mask_kind(mask)) return refuse(kAlertLiquidInkMask);
      // A liquid-ink brush paints into its own layer: a new one when none is current.
      if (current_target_kind(doc).medium != LayerMedium::kLiquidInk && !do_new_liquid_ink_layer(true, false))
        return false;
    } else if (current_target_kind(doc).medium == LayerMedium::kLiquidInk) {
      return refuse(kAlertNotOnLiquidInk);
    }
  }
  if (bdef.is_digital_wet_brush() && is_any_mask_kind(mask)) return refuse(kAlertDigitalWetMask);
  if (mask != 1 && !stroke_mask_visible(doc, doc->selected_mask)) return refuse(kAlertHiddenMask);
  // The image hose asks for a nozzle when none is loaded; without one the script stops.
  if (bdef.stroke_type == kStrokeImageHose && !nozzle_state.nozzle) {
    if (stop_template(kAlertNoNozzle) != 1 || !structured_clone_open()) return false;
  }
  if (current_target_kind(doc).group) return stop_template(kAlertGroupLayer), false;
  // Comes after the medium tests because those may add a layer, and the drawing target has to be
  // the layer that is current afterwards.
  if (!set_drawing_buffer()) return refuse(kAlertLockedLayer);
  // Shape, text and plug-in layers are committed to image layers first; a stroke passes over one
  // that stays.
  const LayerKind* target = &current_target_kind(doc);
  if (target->shape_item || target->text_item || target->plugin_item) {
    auto commit = stroke_hooks().commit_current_layer;
    // After a commit the drawing buffer is set again and the target kind read again, since both
    // were taken from the layer as it was before.
    if (!commit || !commit(doc) || !set_drawing_buffer()) {
      begin(state, true);
      return true;
    }
    target = &current_target_kind(doc);
  }
  set_pen_type();
  if ((bdef.pen_control_flags & kPenPluginBrush) && (target->real_picture || target->media()) && mask != 0)
    return refuse(kAlertPluginBrushMask);
  begin(state, false);
  return true;
}

void switch_to_main_brush() {
  if (auto f = stroke_hooks().switch_to_main_brush) f();
}

// A played stroke paints with the brush the current tool paints with. A start that stops the
// script puts the user's brush back at once: no end token follows to do it.
bool stroke_start_playback(playback_state* state) {
  // The switch comes first so that the checks judge the brush the stroke will paint with. A
  // skipped stroke returns true here and keeps that brush until stroke_end_playback.
  if (auto f = stroke_hooks().switch_to_substitution) f();
  if (stroke_start_checks(state)) return true;
  switch_to_main_brush();
  return false;
}

bool start_handler(short mode, session_channel* channel, token_header* header, char** text) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenStrokeStart, proc_stroke_start);
      return true;
    case kHandlerParseText:
      if (!assure_eol(text)) return false;
      rec_stroke_start_direct(channel);
      return true;
    case kHandlerPrintText:
      if (skip_token(channel, header) != kReadOk) return false;
      script_output("stroke_start\n");
      return true;
    case kHandlerPlayBack:
      // In this mode `text` carries the playback state, which playback_of takes out of it. The
      // token is skipped before the checks run, so the channel stands past it whatever they
      // answer.
      if (skip_token(channel, header) != kReadOk) return false;
      return stroke_start_playback(playback_of(text));
    default:
      return skip_token(channel, header) == kReadOk;
  }
}

// Every point token: single points and multi-point runs of each form.
bool point_handler(std::uint16_t token, script_handler self, short mode, session_channel* channel,
                   token_header* header, char** text) {
  // The token and `self` serve only registration; when stored points are read, their form comes
  // from the header.
  switch (mode) {
    case kHandlerRegister:
      register_token_row(static_cast<short>(token), self);
      return true;
    case kHandlerParseText: {
      BrushSavePnt p;
      if (!input_stroke_point(text, &p)) return false;
      rec_point_direct(channel, &p);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      std::vector<BrushSavePnt> points;
      if (!read_stroke_points(channel, *header, points)) return false;
      playback_state* state = mode == kHandlerPlayBack ? playback_of(text) : nullptr;
      for (std::size_t i = 0; i < points.size(); ++i) {
        if (mode == kHandlerPrintText) {
          output_stroke_point(&points[i]);
          continue;
        }
        if (!point_playback(state, points[i])) return false;
        // Frame output: a long run of points spreads over the frames its time covers.
        if (i + 1 < points.size() && playback_frame_due(state)) {
          // The undo step is closed before the frame changes, and a new one opens for the points
          // left. In a run of three points this can happen after the first and the second, but not
          // after the third, where 3 < 3 fails.
          done_with_undo();
          if (!playback_next_frame(state)) return false;
          start_undo_for_painting(1);
        }
      }
      return true;
    }
    default:
      return skip_token(channel, header) == kReadOk;
  }
}

}  // namespace

// Changes `point` in place: the caller's point ends up mapped and moved by the origin. A skipped
// stroke answers true, so its points are used up without stopping the script.
bool point_playback(playback_state* state, BrushSavePnt& point) {
  // A point outside a stroke (its start lost) would continue whichever stroke painted last.
  if (!state || !state->stroke_playing || state->stroke_bytes[kStrokeSkipped]) return true;
  if (state->map_coordinates) {
    std::int32_t at[2] = {point.x, point.y};
    xform_fixed_pnt(state, at);
    point.x = at[0];
    point.y = at[1];
  }
  // Recorded in the target's coordinates: the driver takes the layer's origin off again.
  point.x += std::int32_t(GetOrgX(nullptr)) * 65536;
  // The origin is in whole pixels and the point in 16.16, so an origin of 10 adds 655360.
  point.y += std::int32_t(GetOrgY(nullptr)) * 65536;
  if (state->stroke_bytes[kFirstPointPending]) {
    // Tested only while the first point is pending. On failure the byte stays set, so a later
    // point would again be taken as the first.
    if (!test_brush_buffers_allocated()) return refuse(kAlertNoBrushBuffers);
    draw_first_point(&point);
    state->stroke_bytes[kFirstPointPending] = 0;
  } else {
    draw_next_point(&point);
  }
  return true;
}

void stroke_end_playback(playback_state* state) {
  if (!state) return;
  // Worked out before the flags are cleared, since it reads them. A skipped stroke, or an end
  // without a start, gives false and never reaches draw_end.
  const bool painted = state->stroke_playing && !state->stroke_bytes[kStrokeSkipped];
  state->stroke_playing = false;
  state->stroke_bytes[kFirstPointPending] = 0;
  state->stroke_bytes[kStrokeSkipped] = 0;
  if (painted) draw_end();
  // Runs for skipped strokes too, since their start also switched brushes, and after draw_end so
  // that the stroke finishes with the brush it was painted with.
  switch_to_main_brush();
}

bool proc_stroke_start(short mode, session_channel* channel, token_header* header, char** text, bool) {
  return start_handler(mode, channel, header, text);
}

bool proc_stroke_end(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenStrokeEnd, proc_stroke_end);
      return true;
    case kHandlerParseText:
      if (!assure_eol(text)) return false;
      rec_stroke_end_direct(channel);
      return true;
    case kHandlerPrintText:
      if (skip_token(channel, header) != kReadOk) return false;
      script_output("stroke_end\n");
      return true;
    case kHandlerPlayBack:
      if (skip_token(channel, header) != kReadOk) return false;
      stroke_end_playback(playback_of(text));
      return true;
    default:
      return skip_token(channel, header) == kReadOk;
  }
}

// The six point handlers each pass their own address, so the row that point_handler registers
// calls back the same function with the same token.
bool proc_point(short mode, session_channel* channel, token_header* header, char** text, bool) {
  return point_handler(kTokenPoint24, proc_point, mode, channel, header, text);
}
bool proc_point_6(short mode, session_channel* channel, token_header* header, char** text, bool) {
  return point_handler(kTokenPoint28, proc_point_6, mode, channel, header, text);
}
bool proc_point_9(short mode, session_channel* channel, token_header* header, char** text, bool) {
  return point_handler(kTokenPoint32, proc_point_9, mode, channel, header, text);
}
bool proc_stroke_multipoint(short mode, session_channel* channel, token_header* header, char** text, bool) {
  return point_handler(kTokenMultiPoint24, proc_stroke_multipoint, mode, channel, header, text);
}
bool proc_stroke_multipoint_6(short mode, session_channel* channel, token_header* header, char** text, bool) {
  return point_handler(kTokenMultiPoint28, proc_stroke_multipoint_6, mode, channel, header, text);
}
bool proc_stroke_multipoint_9(short mode, session_channel* channel, token_header* header, char** text, bool) {
  return point_handler(kTokenMultiPoint32, proc_stroke_multipoint_9, mode, channel, header, text);
}

// The array is static, so the span stays valid after the return. Its size is written out and must
// match the list: a larger one would leave null handlers at the end.
std::span<const script_handler> stroke_script_handlers() {
  static constexpr std::array<script_handler, 12> handlers = {
      proc_stroke_start,   proc_point,         proc_stroke_end,          proc_stroke_multipoint,
      proc_point_6,        proc_point_9,       proc_stroke_multipoint_6, proc_stroke_multipoint_9,
      proc_impasto_toggle, proc_capture_brush, proc_impasto_lighting,    proc_impasto_clear};
  return handlers;
}
