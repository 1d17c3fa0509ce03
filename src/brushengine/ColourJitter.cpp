/*
 * Varies a dab's colour and place at random or by the variant's expressions.
 * set_standard_store_level_procs picks the procedures for the current variant and puts them in the
 * host's slots. Colour procedures share one protocol: the caller asks whether the procedure is
 * active and whether it wants HSV, then sends kCMPModify to change the colour in place.
 * GetRandomColor runs that exchange for a single colour outside a stroke point.
 */
#include "brushengine/ColourJitter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "brushengine/Animation.h"
#include "brushlibrary/BrushDefinition.h"
#include "raster/colour/ColourModel.h"
#include "raster/math/FixedMath.h"
#include "raster/RandomStreams.h"

LocModifyProc locmodifyproc = nullptr;
PictureUpdateProc updateproc = nullptr;
uint32_t (*gradient_lookup_hook)(int32_t t) = nullptr;

namespace {

constexpr int32_t kOne = 0x10000;
constexpr int32_t kFullTurn = 411776;  // 2 pi in 16.16

const BrushDefinition* Variant() { return glbTessary.bdef; }

int32_t JitterAmount(float x) { return int32_t(std::lround(double(x) * kOne)); }

bool AnyJitter(const BrushDefinition* d) {
  return d && (d->h_jitter > 0 || d->s_jitter > 0 || d->v_jitter > 0);
}

// A channel (16.16, 0 to 1.0) moved by up to +-jitter with a fresh random draw.
int32_t Jittered(int32_t channel, float jitter) {
  // Returns before drawing, so a channel without jitter uses up no random number.
  if (!(jitter > 0)) return channel;
  const int64_t r = FixRand();
  // Maps the draw from 0 to 1.0 onto -1.0 to +1.0. With a jitter of 0.5, a draw of 49152 adds
  // 16384, a quarter of the range. The sum may leave the range, so callers have to clamp or wrap
  // it.
  return int32_t(channel + (2 * r - kOne) * JitterAmount(jitter) / kOne);
}

int32_t ByteFraction(uint32_t byte) { return int32_t((byte & 255) * kOne / 255); }

uint32_t FractionByte(int32_t f) {
  // Rounds to the nearest byte and undoes ByteFraction: 128 becomes 32896 and comes back as 128.
  return uint32_t((int64_t(std::clamp(f, 0, kOne)) * 255 + kOne / 2) >> 16);
}

}  // namespace

bool jitter_hsvcolor(BrushCMPMessage message, BrushTrackingState*, uint32_t* colour) {
  const BrushDefinition* d = Variant();
  if (message == kCMPWantsHSV) return true;
  // The query has to be answered before the colour is read, since GetRandomColor asks it with null
  // pointers.
  if (message == kCMPIsActive || !AnyJitter(d)) return AnyJitter(d);
  int32_t h = Jittered(ByteFraction(*colour >> 24), d->h_jitter);
  const int32_t s = Jittered(ByteFraction(*colour >> 16), d->s_jitter);
  const int32_t v = Jittered(ByteFraction(*colour >> 8), d->v_jitter);
  // Hue goes round (the byte below wraps whatever is left over).
  if (h < 0) h += kOne;
  if (h > kOne) h -= kOne;
  const uint32_t hue = uint32_t((int64_t(h) * 256 + kOne / 2) >> 16) & 255;  // 256 is 0 again
  *colour = hue << 24 | FractionByte(s) << 16 | FractionByte(v) << 8 | (*colour & 255);
  return true;
}

bool jitter_rgbcolor(BrushCMPMessage message, BrushTrackingState*, uint32_t* colour) {
  const BrushDefinition* d = Variant();
  if (message == kCMPWantsHSV) return false;
  if (message == kCMPIsActive || !AnyJitter(d)) return AnyJitter(d);
  // The three HSV jitter settings serve red, green and blue here, and each channel gets its own
  // draw.
  const uint32_t r = FractionByte(Jittered(ByteFraction(*colour >> 16), d->h_jitter));
  const uint32_t g = FractionByte(Jittered(ByteFraction(*colour >> 8), d->s_jitter));
  const uint32_t b = FractionByte(Jittered(ByteFraction(*colour), d->v_jitter));
  *colour = r << 16 | g << 8 | b;
  return true;
}

bool jitter_gradient(BrushCMPMessage message, BrushTrackingState*, uint32_t* colour) {
  if (message == kCMPWantsHSV) return false;
  if (message == kCMPIsActive) return true;
  if (!gradient_lookup_hook) return false;
  *colour = gradient_lookup_hook(FixRand());
  return true;
}

bool jitter_color_set(BrushCMPMessage message, BrushTrackingState*, uint32_t* colour) {
  if (message == kCMPWantsHSV) return false;
  if (message == kCMPIsActive) return true;
  set_color** set = glbTessary.color_set_handle ? *glbTessary.color_set_handle : nullptr;
  const short n = glbTessary.n_colors_in_set ? *glbTessary.n_colors_in_set : 0;
  if (!set || !*set || n <= 0) return false;
  // Scales the draw to an entry number: with 8 colours, 49152 picks entry 6.
  const int64_t i = int64_t(FixRand()) * n / kOne;
  std::memcpy(colour, reinterpret_cast<const char*>(*set) + i * kColorSetEntryBytes + kColorSetEntryRGB,
              sizeof *colour);
  return true;
}

bool gradation_color(BrushCMPMessage message, BrushTrackingState* bts, uint32_t* colour) {
  const BrushDefinition* d = Variant();
  const bool active = d && d->graduation_animator != kAnimatorNone;
  if (message == kCMPWantsHSV) return false;
  if (message == kCMPIsActive || !active) return active;
  // The expression is the weight of the foreground: 1.0 keeps it and 0 gives the back colour. With
  // 200 over 0, a fraction of 32768 gives 100.
  const int64_t f = variant_expression(kControllerColor, kAngleAlignment, bts);
  const uint32_t fore = *colour, back = glbTessary.back_rgb_color ? *glbTessary.back_rgb_color : 0;
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int64_t b = (back >> shift) & 255, c = (fore >> shift) & 255;
    out |= uint32_t(std::clamp<int64_t>(b + (((c - b) * f + kOne / 2) >> 16), 0, 255)) << shift;
  }
  *colour = out;
  return true;
}

void jitter_location(long* position, BrushTrackingState* bts) {
  const BrushDefinition* d = Variant();
  if (!d || !(d->jitter > 0)) return;
  // The angle is drawn before the distance; swapping the two draws would move the dabs differently
  // for the same random sequence.
  const int32_t angle = int32_t(int64_t(FixRand()) * kFullTurn / kOne);
  const int64_t f = variant_expression(kControllerJitter, kAngleAlignment, bts);
  const int64_t radius = glbTessary.cur_radius ? *glbTessary.cur_radius : 0;
  // The jitter is measured in dab radii: a jitter of 2.0, a draw of 0.5 and a radius of 10 pixels
  // reach 10 pixels, which the expression then scales down.
  const int64_t reach = int64_t(FixRand()) * JitterAmount(d->jitter) / kOne * radius / kOne;
  const int64_t distance = reach * f / kOne;
  // Brings the sine and cosine from 30 fraction bits down to 16, to match the distance.
  const int64_t cos = FracCos(angle) >> 14, sin = FracSin(angle) >> 14;
  position[0] += long(cos * distance / kOne);
  position[1] += long(sin * distance / kOne);
}

namespace {

// By color-variability-type.
constexpr ColorModifyProc kVariabilityProcs[] = {jitter_hsvcolor, jitter_rgbcolor, jitter_gradient,
                                                 jitter_color_set};

}  // namespace

void set_standard_store_level_procs() {
  const BrushDefinition* d = Variant();
  if (!d) return;
  locmodifyproc = d->jitter > 0 ? jitter_location : nullptr;
  BrushProc* slot = glbTessary.colormodifyproc;
  if (slot) {
    const int type = d->color_variability_type;
    // An unknown type leaves the slot's procedure in place.
    if (type >= 0 && type < int(std::size(kVariabilityProcs))) *slot = as_brush_proc(kVariabilityProcs[type]);
    // Copied before the gradation fallback below, because GetRandomColor passes no tracking state,
    // and gradation_color hands its own on to variant_expression.
    if (glbTessary.standard_colormodifyproc) *glbTessary.standard_colormodifyproc = *slot;
    const ColorModifyProc installed = as_color_modify_proc(*slot);
    BrushTrackingState no_point;
    uint32_t no_colour = 0;
    // Gradation gets its turn only when the variability procedure has nothing to do, such as HSV
    // variability with all three jitters at zero.
    if (!installed || !installed(kCMPIsActive, &no_point, &no_colour))
      *slot = d->graduation_animator == kAnimatorNone ? nullptr : as_brush_proc(gradation_color);
  }
  updateproc = glbFunc.Tessary_draw_picture;
}

CPixel GetRandomColor(CPixel c) {
  BrushProc* slot = glbTessary.standard_colormodifyproc;
  ColorModifyProc proc = slot && *slot ? as_color_modify_proc(*slot) : nullptr;
  if (!proc || !proc(kCMPIsActive, nullptr, nullptr)) return c;
  uint32_t v = c.v;
  if (proc(kCMPWantsHSV, nullptr, nullptr)) {
    // The HSV procedure reads its channels from the top three bytes, so the colour is converted
    // before the call and back after it.
    v = rgb2hsv(v);
    proc(kCMPModify, nullptr, &v);
    v = hsv2rgb(v);
  } else {
    proc(kCMPModify, nullptr, &v);
  }
  return CPixel{v};
}
