/*
 * Carries the gradient's type, order, angle and spirality between the painting state, a binary
 * token and a line of script text. Recording takes the values from the current state, parsing
 * takes them from the text, and both write through the same function. Playing reads them back,
 * applies them, tells the palettes and records the step again. The fields' sequence and widths are
 * therefore shared by the writer and the reader and must change together.
 */
#include "materials/gradients/GradientTokens.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "materials/gradients/Gradient.h"
#include "materials/gradients/GradientLibraryTokens.h"
#include "picture/hooks/PaletteHooks.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/TokenStream.h"

namespace {

constexpr short kRequirements = 0x1;
constexpr int kOrderOffset = 6;  // of the record's 16-bit order
constexpr double kFixedOne = 65536.0;

struct GradationOptions {
  std::int16_t type = 0;
  std::int16_t order = 0;
  std::int32_t angle = 0;      // 16.16 radians
  std::int32_t spirality = 0;  // 16.16
};

// The 12 bytes after the header are two 16-bit values and two 32-bit ones. They are put in
// separate groups because each group is passed with its own value kind.
void put(session_channel* channel, const GradationOptions& o) {
  const token_header h{kTokenGradationOptions, 0, kTokenHeaderSize + 12};
  const std::int16_t shorts[2] = {o.type, o.order};
  const std::int32_t longs[2] = {o.angle, o.spirality};
  token_put_to(channel, &h, sizeof h, kValueHeader);
  token_put_to(channel, shorts, sizeof shorts, kValueShorts);
  token_put_to(channel, longs, sizeof longs, kValueLongs);
}

GradationOptions current_options() {
  const GradientState& g = gradient_state;
  return {g.ramp_type_index, get_global_ramp_grad_order(), g.ramp_angle, g.ramp_spirality};
}

// The longs arrive unsigned and are cast back, so a spirality of -1.0, held as 0xFFFF0000, comes
// out negative again. On a short read `o` may be partly filled; the caller drops it.
bool read(session_channel* channel, GradationOptions& o) {
  std::uint32_t angle = 0, spirality = 0;
  if (session_get_short(channel, &o.type) != kReadOk || session_get_short(channel, &o.order) != kReadOk ||
      session_get_long(channel, &angle) != kReadOk || session_get_long(channel, &spirality) != kReadOk)
    return false;
  o.angle = std::int32_t(angle);
  o.spirality = std::int32_t(spirality);
  return true;
}

// Type, angle and spirality live in the state, but the order lives in the gradient's record, so it
// is written into those bytes. The state is complete and marked changed before the palettes are
// told, since they may read it while updating.
void apply(const GradationOptions& o) {
  GradientState& g = gradient_state;
  g.ramp_type_index = o.type;
  // Without a current gradient there is no record to take the order; the values wait for one.
  if (g.global_ramp.size() >= std::size_t(kOrderOffset + 2))
    std::memcpy(g.global_ramp.data() + kOrderOffset, &o.order, sizeof o.order);
  g.ramp_angle = o.angle;
  g.ramp_spirality = o.spirality;
  g.ramp_changed = true;
  palette_update_short(206, o.order, true);
  palette_update_short(209, o.type, true);
  for (short category : {139, 207, 140}) palette_update_void(category, true);
  grad_angle_update_proc(true);  // the ring's marker
}

}  // namespace

void rec_gradation_options_direct(session_channel* channel) { put(channel, current_options()); }

void rec_gradation_options() { rec_gradation_options_direct(nullptr); }

bool proc_gradation_options(short mode, session_channel* channel, token_header*, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("gradation_options", proc_gradation_options);
      register_token(kTokenGradationOptions, proc_gradation_options, kRequirements);
      return true;
    case kHandlerParseText: {
      short type = 0, order = 0;
      double degrees = 0, spirality = 0;
      // The keywords are read in this fixed sequence, and nothing is written until the whole line
      // has been accepted, so a bad line leaves no partial token.
      if (!kw_short(text, "type", &type, 0, 255) || !kw_short(text, "order", &order, 0, 255) ||
          !kw_double(text, "angle", &degrees, 0, 360) || !kw_double(text, "spirality", &spirality, -10, 10) ||
          !assure_eol(text))
        return false;
      GradationOptions o;
      o.type = type;
      o.order = order;
      // Degrees become 16.16 radians, rounded to the nearest: 90 gives 102943.7, stored as 102944,
      // which prints as 90.00 again.
      o.angle = std::int32_t(std::floor(std::numbers::pi * degrees / 180 * kFixedOne + 0.5));
      o.spirality = std::int32_t(kFixedOne * spirality + 0.5);  // truncated toward zero
      put(channel, o);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      GradationOptions o;
      if (!read(channel, o)) return false;
      if (mode == kHandlerPrintText) {
        char line[128];
        std::snprintf(line, sizeof line, "gradation_options type %d order %d angle %7.2f spirality %6.3f\n",
                      o.type, o.order, o.angle / kFixedOne * 180 / std::numbers::pi, o.spirality / kFixedOne);
        script_output(line);
        return true;
      }
      // Applying comes first because the recording reads the values from the state, not from `o`.
      // Without a current gradient the order recorded is thus the state's own.
      apply(o);
      rec_gradation_options();
      return true;
    }
    default:
      return true;
  }
}

std::span<const script_handler> gradient_script_handlers() {
  // The array is static so that the returned span stays valid after the call.
  static constexpr script_handler kHandlers[] = {proc_gradation_options, proc_gradation_change,
                                                 proc_gradation_body};
  return kHandlers;
}
