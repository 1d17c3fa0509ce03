/*
 * Carries the Custom Tile command between four forms: the ct_ settings, a binary token, a line of
 * script text and rows of the list editor. TokenFields stands in the middle: parsing turns text
 * into a token, recording turns settings into one, and printing or playback reads one back.
 * Playback puts the values into the settings and then runs the same command as the dialog does.
 * The command saves the area for undo before changing it and hands rec_ct on for recording once
 * the effect has succeeded. The writer, the reader and the editor listing must agree on the order
 * and size of the values.
 */
#include "effects/esoterica/CustomTileCommand.h"

#include <algorithm>
#include <cstdio>

#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsState.h"
#include "effects/esoterica/CustomTile.h"
#include "effects/esoterica/CustomTileSettings.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoRedo.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenStream.h"

using namespace effects;

namespace {

// The values after the header take 2 + 4 + 6 x 2 + 4 + 4 + 2 = 28 bytes, so a value added to
// PutFields changes this length too.
constexpr std::uint32_t kTokenLength = 36;
// The script list's labels (list 24) of the grout colour, the use of it, the radius, the passes,
// the thickness, the brick sizes, the angle, the scale and the threshold.
constexpr short kLabelColour = 414, kLabelUseGrout = 415, kLabelRadius = 416, kLabelPasses = 417,
                kLabelThickness = 418, kLabelBrickWidth = 419, kLabelBrickHeight = 420, kLabelAngle = 55,
                kLabelScale = 231, kLabelThreshold = 297;

// Each value of the token described to the list editor as it is read.
bool ListFields(session_channel* channel) {
  // The offset is taken before the read because the read moves the channel past the value; the
  // other order would tie the row to the next value. Reads return nonzero on failure, hence the
  // negation.
  auto shortRow = [channel](short label, short lo, short hi) {
    add_sl_short(label, get_session_offset(channel), lo, hi);
    return !session_get_bytes(channel, nullptr, 2, kValueShorts);
  };
  add_sl_popup(kCustomTileSourceMenu, get_session_offset(channel), 0);
  if (session_get_bytes(channel, nullptr, 2, kValueShorts)) return false;
  add_sl_Pixel(kLabelColour, get_session_offset(channel));
  if (session_get_bytes(channel, nullptr, 4, kValueLongs)) return false;
  if (!shortRow(kLabelUseGrout, 0, 1) || !shortRow(kLabelRadius, 1, 20) || !shortRow(kLabelPasses, 0, 5) ||
      !shortRow(kLabelThickness, 1, 20) || !shortRow(kLabelBrickWidth, 2, 100) ||
      !shortRow(kLabelBrickHeight, 2, 100))
    return false;
  // Angle and scale stay in 16.16 in the token, so their limits are shifted: 180 degrees is 180 <<
  // 16.
  add_sl_slider_fixed(kLabelAngle, get_session_offset(channel), 0, 180L << 16, 1L << 16, 1);
  if (session_get_bytes(channel, nullptr, 4, kValueLongs3)) return false;
  add_sl_slider_fixed(kLabelScale, get_session_offset(channel), 1L << 16, 100L << 16, 0x10000 / 10, 2);
  if (session_get_bytes(channel, nullptr, 4, kValueLongs3)) return false;
  return shortRow(kLabelThreshold, 1, 255);
}

// The settings as the token stores them, in order.
struct TokenFields {
  short using_source = 1;
  std::uint32_t grout_color = 0;
  short use_grout = 1, radius = 2, passes = 2, thickness = 1, brick_width = 12, brick_height = 6;
  std::int32_t angle = 0, scale = 10 << 16;
  short threshold = 128;
};

// Whole-number settings are held in 16.16 and go into the token as shorts: a radius of 2 is held
// as 131072 and comes out as 2. Angle and scale keep their fractions, and the colour loses its top
// byte.
TokenFields FromSettings() {
  TokenFields f;
  f.using_source = ct_using;
  f.grout_color = ct_grout_color & 0x00FFFFFFu;
  f.use_grout = ct_use_grout ? 1 : 0;
  f.radius = short(ct_round(ct_radius));
  f.passes = short(ct_round(ct_passes));
  f.thickness = short(ct_round(ct_thickness));
  f.brick_width = short(ct_round(ct_brick_width));
  f.brick_height = short(ct_round(ct_brick_height));
  f.angle = ct_angle;
  f.scale = ct_scale;
  f.threshold = short(ct_round(ct_threshold));
  return f;
}

// The destination is a parameter so that recording and text parsing, which write through different
// calls, share one layout. Each value passes its kind along with its size.
template <class Put>
void PutFields(const TokenFields& f, Put put) {
  token_header h{kTokenCustomTile, 0, kTokenLength};
  put(&h, sizeof h, kValueHeader);
  put(&f.using_source, 2, kValueShorts);
  put(&f.grout_color, 4, kValueLongs);
  for (const short* s : {&f.use_grout, &f.radius, &f.passes, &f.thickness, &f.brick_width, &f.brick_height})
    put(s, 2, kValueShorts);
  put(&f.angle, 4, kValueLongs3);
  put(&f.scale, 4, kValueLongs3);
  put(&f.threshold, 2, kValueShorts);
}

// Reads from the first value after the header and stops at the first failure. The fields may then
// be partly filled, so the handler drops them.
bool GetFields(session_channel* channel, TokenFields* f) {
  if (session_get_bytes(channel, &f->using_source, 2, kValueShorts) ||
      session_get_bytes(channel, &f->grout_color, 4, kValueLongs))
    return false;
  for (short* s : {&f->use_grout, &f->radius, &f->passes, &f->thickness, &f->brick_width, &f->brick_height})
    if (session_get_bytes(channel, s, 2, kValueShorts)) return false;
  return !session_get_bytes(channel, &f->angle, 4, kValueLongs3) &&
         !session_get_bytes(channel, &f->scale, 4, kValueLongs3) &&
         !session_get_bytes(channel, &f->threshold, 2, kValueShorts);
}

void PrintFields(const TokenFields& f) {
  char line[400];
  // The keywords and their order match those the parser asks for. The colour is split into three
  // bytes, and angle and scale are turned from 16.16 into decimals: a stored scale of 655360
  // prints as 10.0.
  std::snprintf(line, sizeof line,
                "custom_tile using %d red1 %d green1 %d blue1 %d use_grout %d blur_radius %d blur_passes %d "
                "thickness %d brick_width %d brick_height %d angle %4.1f scale %4.1f threshold %d\n",
                f.using_source, int(f.grout_color >> 16 & 0xFF), int(f.grout_color >> 8 & 0xFF),
                int(f.grout_color & 0xFF), f.use_grout, f.radius, f.passes, f.thickness, f.brick_width,
                f.brick_height, double(f.angle) / 65536.0, double(f.scale) / 65536.0, f.threshold);
  script_output(line);
}

// A token's fields into the settings, each brought into the dialog's range (a damaged token too).
void ToSettings(const TokenFields& f) {
  // Clamps before shifting, so a radius of 25 becomes 20 and is stored as 20 << 16.
  auto whole = [](short v, short lo, short hi) { return std::int32_t(std::clamp(v, lo, hi)) << 16; };
  ct_using = std::clamp<short>(f.using_source, 1, 42);
  ct_grout_color = f.grout_color & 0x00FFFFFFu;
  ct_use_grout = f.use_grout != 0;
  ct_radius = whole(f.radius, 1, 20);
  ct_passes = whole(f.passes, 0, 5);
  ct_thickness = whole(f.thickness, 1, 20);
  ct_brick_width = whole(f.brick_width, 2, 100);
  ct_brick_height = whole(f.brick_height, 2, 100);
  ct_angle = std::clamp<std::int32_t>(f.angle, 0, 180 << 16);
  ct_scale = std::clamp<std::int32_t>(f.scale, 1 << 16, 100 << 16);
  ct_threshold = whole(f.threshold, 1, 255);
  // The whole-number threshold is a second copy of ct_threshold and has to follow it whenever that
  // changes.
  custom_tile_mask_threshold = ct_round(ct_threshold);
}

}  // namespace

void do_custom_tile(bool from_script, CustomTileDialog dialog) {
  if (!canvas::main_buffer) return;
  EffectTarget t;
  if (!resolve_target(t, from_script)) return;
  // The area worked on is wider than the target by the margin on each side, cut off at the
  // picture's edges. Dialog, undo and effect all get this same rectangle.
  Rect rect{short(std::max(0, t.rect.top - kCustomTileMargin)),
            short(std::max(0, t.rect.left - kCustomTileMargin)),
            short(std::min<int>(t.pic->height, t.rect.bottom + kCustomTileMargin)),
            short(std::min<int>(t.pic->width, t.rect.right + kCustomTileMargin))};
  // A cancelled or absent dialog ends here, before anything is saved or changed. A script skips
  // the dialog.
  if (!from_script && (!dialog || !dialog(t.pic, rect))) return;
  custom_tile_mask_threshold = std::clamp(ct_round(ct_threshold), 1, 255);
  // Cleared first, so that after a failure the flag tells a stop by the user from a lack of
  // memory.
  aborted = false;
  // Must come before the effect, since the failure path below relies on this step to restore the
  // picture.
  if (!save_target_for_undo(t, rect, kMenuTextCustomTile)) return;
  if (!perform_custom_tile(t.pic, rect, false)) {
    // Stopped, or no bit set to work from: the step goes and nothing is recorded.
    if (!aborted) host_stop_alert(kAlertEffectOutOfMemory);
    undo(true);
    // Cleared again so that the stop doesn't carry over into whatever runs next.
    aborted = false;
    return;
  }
  finish_effect(t, rec_ct);
  if (!from_script) effects_state().completed = true;
}

// Records the settings as they stand when it is called, so they must still be those the effect ran
// with.
void rec_ct() {
  PutFields(FromSettings(), [](const void* p, size_t n, short kind) { token_put(p, std::int32_t(n), kind); });
}

bool proc_custom_tile(short op, session_channel* channel, token_header* header, char** text, bool) {
  switch (op) {
    case kHandlerRegister:
      // Keyword and token both lead back to this handler, one for script text and one for binary
      // tokens.
      register_keyword("custom_tile", proc_custom_tile);
      register_token(short(kTokenCustomTile), proc_custom_tile, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      TokenFields f;
      short red = 0, green = 0, blue = 0;
      // Keywords are read in this fixed order and the first failure ends the chain. Text left over
      // at the end of the line is refused as well.
      if (!kw_short(text, "using", &f.using_source, 1, 42) || !kw_short(text, "red1", &red, 0, 255) ||
          !kw_short(text, "green1", &green, 0, 255) || !kw_short(text, "blue1", &blue, 0, 255) ||
          !kw_short(text, "use_grout", &f.use_grout, 0, 1) ||
          !kw_short(text, "blur_radius", &f.radius, 1, 20) ||
          !kw_short(text, "blur_passes", &f.passes, 0, 5) ||
          !kw_short(text, "thickness", &f.thickness, 1, 20) ||
          !kw_short(text, "brick_width", &f.brick_width, 2, 100) ||
          !kw_short(text, "brick_height", &f.brick_height, 2, 100) ||
          !kw_fixed(text, "angle", &f.angle, 0, 180) || !kw_fixed(text, "scale", &f.scale, 1, 100) ||
          !kw_short(text, "threshold", &f.threshold, 1, 255) || !assure_eol(text))
        return false;
      f.grout_color = std::uint32_t(red) << 16 | std::uint32_t(green) << 8 | std::uint32_t(blue);
      // Written after the whole line has been accepted, so a bad line leaves no partial token.
      PutFields(f, [channel](const void* p, size_t n, short kind) {
        token_put_inner(channel, p, std::int32_t(n), kind);
      });
      return true;
    }
    case kHandlerPrintText:
    // Printing and playback need the same values, so they share the read and part afterwards.
    case kHandlerPlayBack: {
      TokenFields f;
      if (!header || !GetFields(channel, &f)) return false;
      if (op == kHandlerPrintText) {
        PrintFields(f);
        return true;
      }
      // Playback overwrites the current settings, and they keep the script's values afterwards.
      ToSettings(f);
      do_custom_tile(true);
      // The command returns no result, so playback reports success even when the effect was
      // stopped.
      return true;
    }
    case kHandlerEditorElement:
      return ListFields(channel);
    default:
      return true;
  }
}
