/*
 * Bends a picture by working out, for each destination pixel, where in the unchanged original its
 * colour comes from. perform_scaling settles target and values, saves for undo and runs
 * warp_target, which copies the target into memory, calls refl_function per pixel and blends four
 * neighbours at the place returned. Type, power and angle factor live in one static state, so they
 * must be stored there before warp_target runs. proc_quick_warp carries the same three values as
 * token, text and editor controls, and its playback branch calls perform_scaling without a dialog.
 */
#include "effects/surface/QuickWarp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsHooks.h"
#include "effects/core/EffectsState.h"
#include "effects/core/RowBuffer.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/Sampling.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenStream.h"

namespace {

// The 10 bytes are the 2-byte type, then power and angle factor as 4-byte fixed values, the order
// every reader and writer here keeps.
constexpr std::uint32_t kTokenLength = kTokenHeaderSize + 10;
// Script editor labels of list 24: the power, the angle factor and the type. Marbling holds 205-213
// and the colour range editors 214-219, so these have numbers of their own.
constexpr short kLabelPower = 900, kLabelAngleFactor = 901, kLabelType = 902;

// Rounded half up also below zero, so that a negative value recorded, played back and recorded
// again stays the same.
long Fixed(double v) { return long(std::floor(v * 65536.0 + 0.5)); }

// The part of a picture's stores its bounds cover, in its own coordinates.
Rect WholeOf(picture* p, bool document) {
  if (document) return Rect{0, 0, p->height, p->width};
  // A layer's stores may begin at a content offset, so only the size comes from the bounds: 100
  // wide with content_left 8 covers columns 8 to 107.
  const short w = short(p->bounds.right - p->bounds.left), h = short(p->bounds.bottom - p->bounds.top);
  return Rect{p->content_top, p->content_left, short(p->content_top + h), short(p->content_left + w)};
}

bool PreserveTransparency() {
  return effects_hooks().preserve_transparency && effects_hooks().preserve_transparency();
}

}  // namespace

QuickWarpState& quick_warp_state() {
  static QuickWarpState state;
  return state;
}

void set_refl_pow(double power) {
  QuickWarpState& s = quick_warp_state();
  s.refl_pow = power;
  // A power of 0 has no reciprocal; with 0 stored, the outer pow in refl_function returns 1, so
  // rho stays finite.
  s.refl_pow_recip = power == 0 ? 0 : 1.0 / power;
}

void refl_function(double u, double v, double* su, double* sv) {
  const QuickWarpState& s = quick_warp_state();
  const double p = s.refl_pow, a = s.refl_angle_factor;
  double X = 2 * u - 1, Y = 2 * v - 1;
  const double d = X * X + Y * Y;
  switch (s.refl_functype) {
    case kWarpSphere: {
      const double rho =
          p == 2.0 ? std::sqrt(d)
                   : std::pow(std::pow(std::fabs(X), p) + std::pow(std::fabs(Y), p), s.refl_pow_recip);
      if (rho != 0) {
        X /= rho;
        Y /= rho;
      }
      // asin takes nothing above 1, hence the clamp: positions beyond the rim get the rim's
      // radius. With power and angle factor 2, X = 0.5 and Y = 0 give rho 0.5 and k = sin(2 *
      // 0.5236) = 0.866, so u = 0.75 reads from su = 0.933.
      const double k = std::sin(a * std::asin(std::min(rho, 1.0)));
      X *= k;
      Y *= k;
      break;
    }
    case kWarpBulge:
    case kWarpPinch:
    case kWarpSwirl: {
      // Outside the unit circle the position stays as it is; the falloff below is 0 at the rim, so
      // the two regions join without a step.
      if (d >= 1) break;
      const double r = std::sqrt(d);
      // This is 1 - 3 r^2 + 2 r^3: 1 at the centre, 0.5 at r = 0.5, 0 at r = 1, and flat at both
      // ends.
      const double f = ((1 - d - d - d) + r * d) + r * d;
      if (s.refl_functype == kWarpBulge) {
        // Reading nearer the centre enlarges the middle: with angle factor 1 and r = 0.5 the
        // source lies at radius 0.25. The pinch reads further out instead, at 0.75.
        X *= 1 - f * a;
        Y *= 1 - f * a;
      } else if (s.refl_functype == kWarpPinch) {
        X *= 1 + f * a;
        Y *= 1 + f * a;
      } else {
        // The turn is f * a radians, greatest at the centre. Both results need the old X and Y, so
        // they go through x and y first.
        const double c = std::cos(f * a), sn = std::sin(f * a);
        const double x = X * c - Y * sn, y = X * sn + Y * c;
        X = x;
        Y = y;
      }
      break;
    }
    case kWarpRipple: {
      // The wave covers the whole square, and its height p + 0.1 can carry positions far outside:
      // at the centre with a power of 2, c is 2.1 and sv becomes 1.55. The clamp in Blend turns
      // such positions into edge pixels.
      const double c = std::cos(std::sqrt(d) * (50 * a + 3.1416)) * (p + 0.1);
      Y += c;
      X -= 0.5 * c;
      break;
    }
    default:
      break;
  }
  *su = (X + 1) * 0.5;
  *sv = (Y + 1) * 0.5;
}

namespace {

// The target's pixels as they were, read once: every destination pixel samples them, so that the
// warp never reads what it has written and each sample costs no tile look-up.
struct Source {
  int w = 0, h = 0;
  std::vector<std::uint32_t> px;
  // The bilinear blend at a 16.16 position of the target's own extent (pixel centres at
  // whole + 0.5, 15-bit weights, clamped inside), of the channels from `first` to 16 or 24.
  std::uint32_t Blend(long x, long y, int last) const {
    // Taking off 0x8000 moves from pixel edges to pixel centres. The limit lies one step below the
    // last index, so a width of 100 stops at index 98 with fraction 0xFFFF and the right neighbour
    // still exists. A size of 1 makes the limit -1, and the outer max returns 0.
    auto pair = [](long v, int size) {
      return std::max<long>(0, std::min(v - 0x8000, (long(size) << 16) - 0x10001));
    };
    const long fxp = pair(x, w), fyp = pair(y, h);
    const int ix = int(fxp >> 16), iy = int(fyp >> 16);
    // Matters for a target one pixel wide or high, where the second neighbour is the first one
    // again.
    const int ix1 = std::min(ix + 1, w - 1), iy1 = std::min(iy + 1, h - 1);
    const std::int32_t fx = std::int32_t((fxp & 0xFFFF) >> 1), fy = std::int32_t((fyp & 0xFFFF) >> 1);
    const std::uint32_t* top = &px[std::size_t(iy) * std::size_t(w)];
    const std::uint32_t* bottom = &px[std::size_t(iy1) * std::size_t(w)];
    const std::uint32_t q[4] = {top[ix], top[ix1], bottom[ix], bottom[ix1]};
    std::uint32_t out = 0;
    for (int s = 0; s <= last; s += 8) {
      auto c = [s](std::uint32_t v) { return std::int32_t((v >> s) & 0xFF); };
      auto lerp = [](std::int32_t a, std::int32_t b, std::int32_t t) { return a + (((b - a) * t) >> 15); };
      out |= std::uint32_t(lerp(lerp(c(q[0]), c(q[2]), fy), lerp(c(q[1]), c(q[3]), fy), fx) & 0xFF) << s;
    }
    return out;
  }
};

}  // namespace

bool warp_target(picture* target, bool document) {
  const Rect r = WholeOf(target, document);
  const int W = r.right - r.left, H = r.bottom - r.top;
  IPictureDatabase* colour = target->plane(kColourPlane);
  if (W <= 0 || H <= 0 || !colour) return false;
  std::vector<std::uint32_t> scratch;
  Source src;
  try {
    scratch.assign(std::size_t(W) * std::size_t(H), 0xFF000000u);
    src.px.resize(std::size_t(W) * std::size_t(H));
  } catch (const std::bad_alloc&) {
    return false;
  }
  effects::RowBuffer row{std::size_t(W)};
  if (!row) return false;
  src.w = W;
  src.h = H;
  for (int y = 0; y < H; ++y) colour->pb_get(r.top + y, r.left, W, &src.px[std::size_t(y) * std::size_t(W)]);
  QuickWarpState& s = quick_warp_state();
  // refl_pow can be set without set_refl_pow, so the reciprocal is made afresh before the loop
  // relies on it.
  s.refl_pow_recip = s.refl_pow == 0 ? 0 : 1.0 / s.refl_pow;
  // The document and a layer keeping its transparency keep every pixel's top byte; otherwise the
  // layer's outline warps with its colours.
  const bool keepMask = document || PreserveTransparency();
  effects::wk_start(kTitleWarping);
  bool stopped = false;
  for (int y = 0; y < H && !stopped; ++y) {
    const std::uint32_t* own = &src.px[std::size_t(y) * std::size_t(W)];
    std::uint32_t* out = &scratch[std::size_t(y) * std::size_t(W)];
    const double v = double(y) / H;
    for (int x = 0; x < W; ++x) {
      double su = 0, sv = 0;
      refl_function(double(x) / W, v, &su, &sv);
      const long px = long(double(W) * 65536.0 * su), py = long(double(H) * 65536.0 * sv);
      // Stopping at 16 leaves the top byte 0, ready for the pixel's own; going on to 24 samples
      // the top byte as well.
      out[x] = keepMask ? (own[x] & 0xFF000000u) | src.Blend(px, py, 16) : src.Blend(px, py, 24);
    }
    stopped = effects::wk_fraction((long(y) << 16) / H, true);
  }
  effects::wk_done();
  if (stopped) return false;
  // Every pixel above read the unchanged target; now the warped copy goes back.
  effects::wk_start(kTitleWarpWriting);
  for (int y = 0; y < H && !stopped; ++y) {
    colour->pb_put(r.top + y, r.left, W, &scratch[std::size_t(y) * std::size_t(W)]);
    // A stop here leaves the rows above already replaced; the false result makes perform_scaling
    // undo them.
    stopped = effects::wk_fraction((long(y) << 16) / H, true);
  }
  effects::wk_done();
  return !stopped;
}

void perform_scaling(QuickWarpDialog dialog) {
  const bool from_script = dialog == nullptr;
  effects::EffectTarget t;
  if (!effects::resolve_target(t, from_script)) return;
  // The whole document is warped, so a shaped selection cannot be honoured.
  if (!t.layer && !t.plain) return;
  QuickWarpState& s = quick_warp_state();
  s.qw_buffer = t.pic;
  if (!from_script) {
    // The dialog gets copies, and OK stores them with the reciprocal kept in step. After a cancel
    // nothing is stored here and no undo step is made.
    double power = s.refl_pow, angle = s.refl_angle_factor;
    short type = s.refl_functype;
    if (!dialog(&power, &angle, &type)) return;
    set_refl_pow(power);
    s.refl_angle_factor = angle;
    s.refl_functype = type;
  }
  t.rect = WholeOf(t.pic, !t.layer);
  effects::aborted = false;
  if (!effects::save_target_for_undo(t, t.rect, kMenuTextQuickWarp)) return;
  // The frame is remembered so that a failed warp takes back this step and not an earlier one:
  // undo runs only while the same frame is on top.
  undo_stack_entry* frame = top_undo_frame(t.doc);
  if (!warp_target(t.pic, !t.layer)) {
    effects::aborted = false;
    if (frame && top_undo_frame(t.doc) == frame) undo(true);
    return;
  }
  if (t.layer) {
    effects::finish_effect(t, rec_quick_warp);
  } else {
    // The whole document was the target.
    const effects::EffectTarget whole = [&] {
      effects::EffectTarget w = t;
      w.rect = Rect{0, 0, t.doc->height, t.doc->width};
      return w;
    }();
    effects::finish_effect(whole, rec_quick_warp);
  }
  if (!from_script) effects::effects_state().completed = true;
}

void rec_quick_warp() {
  const QuickWarpState& s = quick_warp_state();
  token_header h{kTokenQuickWarp, 0, kTokenLength};
  token_put(&h, sizeof h, kValueHeader);
  const short type = s.refl_functype;
  const std::int32_t power = std::int32_t(Fixed(s.refl_pow)),
                     angle = std::int32_t(Fixed(s.refl_angle_factor));
  token_put(&type, 2, kValueShorts);
  token_put(&power, 4, kValueLongs);
  token_put(&angle, 4, kValueLongs);
}

bool proc_quick_warp(short op, session_channel* channel, token_header*, char** text, bool) {
  switch (op) {
    case kHandlerRegister:
      register_keyword("quick_warp", proc_quick_warp);
      register_token(short(kTokenQuickWarp), proc_quick_warp, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      short type = 0;
      std::int32_t power = 0, angle = 0;
      // The whole line is checked before the first token_put_inner, so a bad word or a value out
      // of range adds no partial token.
      if (!kw_short(text, "type", &type, 0, 4) || !kw_fixed(text, "power", &power, 0.0039, 20.0) ||
          !kw_fixed(text, "angle_factor", &angle, 0.0039, 20.0) || !assure_eol(text))
        return false;
      token_header h{kTokenQuickWarp, 0, kTokenLength};
      token_put_inner(channel, &h, sizeof h, kValueHeader);
      token_put_inner(channel, &type, 2, kValueShorts);
      token_put_inner(channel, &power, 4, kValueLongs);
      token_put_inner(channel, &angle, 4, kValueLongs);
      return true;
    }
    case kHandlerEditorElement:
      // The offset is taken before the read of the same value, which ties each control to where
      // its bytes start; the order must stay that of the token.
      add_sl_radio_buttons(kLabelType, get_session_offset(channel), 5);
      if (session_get_bytes(channel, nullptr, 2, kValueShorts)) return false;
      for (short label : {kLabelPower, kLabelAngleFactor}) {
        add_sl_slider_fixed(label, get_session_offset(channel), 0x10000, 0, 256, 3);
        if (session_get_bytes(channel, nullptr, 4, kValueLongs)) return false;
      }
      return true;
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      short type = 0;
      std::int32_t power = 0, angle = 0;
      if (session_get_bytes(channel, &type, 2, kValueShorts) ||
          session_get_bytes(channel, &power, 4, kValueLongs) ||
          session_get_bytes(channel, &angle, 4, kValueLongs))
        return false;
      if (op == kHandlerPrintText) {
        char line[128];
        std::snprintf(line, sizeof line, "quick_warp type %d power %10.5f angle_factor %10.5f\n", type,
                      power / 65536.0, angle / 65536.0);
        script_output(line);
        return true;
      }
      // Playback overwrites the current values, so the next dialog also starts from them.
      QuickWarpState& s = quick_warp_state();
      s.refl_functype = type;
      set_refl_pow(power / 65536.0);
      s.refl_angle_factor = angle / 65536.0;
      perform_scaling(nullptr);
      return true;
    }
    default:
      return true;
  }
}
