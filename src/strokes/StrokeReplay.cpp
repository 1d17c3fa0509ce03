/*
 * Paints the kept stroke again from stroke_array, through the driver's brush_first_point and
 * brush_next_point. play_stroke chooses the target and converts the point, then runs replay_stroke
 * once, or replay_multi, which runs it for each jittered copy. prepare_stroke_replay must come
 * before points are sent, because it sets the offsets, colour and wells; replay_stroke calls it,
 * while replay_stroke_range leaves that to its caller. replaying_stroke is 1 while points go out,
 * and EndReplay clears it.
 */
#include "strokes/StrokeReplay.h"

#include <algorithm>
#include <cstdlib>

#include "brushengine/ColourJitter.h"
#include "brushengine/PaintWell.h"
#include "brushengine/StrokeOutput.h"
#include "brushengine/core/BrushEngineState.h"
#include "brushengine/core/BrushUsePredicates.h"
#include "brushengine/core/HostRecords.h"
#include "brushengine/stores/PixelWell.h"
#include "brushlibrary/BrushVariables.h"
#include "picture/hooks/PictureHooks.h"
#include "raster/BrushState.h"
#include "raster/RandomStreams.h"
#include "raster/colour/ColourRoutines.h"
#include "raster/math/FixedMath.h"
#include "selection/masks/LayerMasks.h"
#include "strokes/DrawingTarget.h"
#include "strokes/StrokeBuffer.h"
#include "strokes/StrokeDriver.h"
#include "strokes/StrokeUpdates.h"

namespace {

constexpr short kUndoPainting = 1;
constexpr int kBusyCursor = 4;
constexpr int32_t kFullTurn = 411776;  // 2 pi in 16.16

// A fraction of 16 bits concentrated towards 0: twice the distance of the mean of three uniform
// draws from one half.
int32_t ConcFixRand() {
  const int32_t a = FixRand(), b = FixRand(), c = FixRand();
  // Draws with a mean of 0x6000 give 0x2000 * 2 = 0x4000, or 0.25; three draws of 0 give 1.0.
  return std::abs((a + b + c) / 3 - 0x8000) * 2;
}

// The kept point i, or an all-zero point when nothing is kept.
BrushSavePnt KeptPoint(short i) {
  if (!stroke_array || nstroke <= 0) return BrushSavePnt{};
  return stroke_array[i < nstroke ? i : nstroke - 1];
}

// The colour-modify procedure of the variant, asked with a tracking state of no point.
bool AskModifier(ColorModifyProc modify, BrushCMPMessage message, uint32_t* colour) {
  BrushSavePnt none{};
  BrushTrackingState bts{&none, 0, 0, 0};
  return modify(message, &bts, colour);
}

// Moves the kept stroke so that its first point is the origin while it is played, when asked.
class Uncentred {
 public:
  explicit Uncentred(bool on) : on(on) {
    if (on) uncenter_stroke(true);
  }
  ~Uncentred() {
    if (on) uncenter_stroke(false);
  }
  Uncentred(Uncentred const&) = delete;
  Uncentred& operator=(Uncentred const&) = delete;

 private:
  bool on;
};

// The end of one replay, whichever way it ends.
bool EndReplay(bool result) {
  replaying_stroke = 0;
  // Copies of a Multi stroke run with draw_in_output_point off, so they skip this and replay_multi
  // finishes the batch once.
  if (stroke_playback && draw_in_output_point) {
    BrushEngine_brush_draw_end();
    finish_batch_draw();
  }
  return result;
}

}  // namespace

bool prepare_stroke_replay(int32_t ox, int32_t oy, int32_t px, int32_t py, uint32_t colour) {
  stroke_ox = ox;
  stroke_oy = oy;
  stroke_px = px;
  stroke_py = py;
  stroke_color = colour;
  const bool cloning = is_cloning_brush(bdef);
  // The stroke offsets and colour above are already changed when this refuses.
  if (cloning && bdef.stroke_type != kStrokeTypeMulti && !clone_source) return false;

  BrushSavePnt first = KeptPoint(0);
  last_dab_color = well_init(&first, colour, cloning, true);
  // Rounds to the nearest pixel, y first as Point wants it: 2.5 (0x28000) plus 0x8000 gives 3.
  const Point whole{int16_t((first.y + oy + 0x8000) >> 16), int16_t((first.x + ox + 0x8000) >> 16)};
  if (use_pixel_well()) pixel_well_init(whole);
  if (use_pixel_well_depth()) pixel_well_depth_init(whole);
  return true;
}

bool replay_stroke_range(long first, long end) {
  if (!stroke_array || first < 0) return false;
  end = std::min(end, long{nstroke});
  if (first >= end) return false;
  replaying_stroke = 1;
  // A copy goes to the driver, so writes through the pointer cannot alter the kept stroke.
  BrushSavePnt p = stroke_array[first];
  brush_first_point(&p);
  for (long i = first + 1; i < end; ++i) {
    p = stroke_array[i];
    brush_next_point(&p, false);
  }
  return EndReplay(true);
}

bool replay_stroke(int32_t ox, int32_t oy, int32_t px, int32_t py, uint32_t colour, bool abortable,
                   short step, short time_limit) {
  if (!prepare_stroke_replay(ox, oy, px, py, colour)) return false;

  BrushSavePnt first = KeptPoint(0);
  replaying_stroke = 1;
  brush_first_point(&first);
  const uint32_t t0 = stroke_ticks();
  const int n = nstroke;
  int s = step > 0 ? step : 1;
  // Stops before the last point, which is sent after the loop so that the stroke keeps its end
  // whatever the stride: 10 points with a step of 4 and no time limit send 0, 1, 5 and 9.
  for (int i = 1; i < n - 1; i += s) {
    BrushSavePnt p = stroke_array[i];
    brush_next_point(&p, abortable);
    if (abortable && stroke_aborted) return EndReplay(false);
    if (time_limit > 0) {
      // Behind the clock, skip more points; ahead of it, fewer again.
      const uint32_t elapsed = stroke_ticks() - t0;
      const uint32_t q = elapsed / uint32_t(time_limit);
      const float f = float(i + s) / float(n);
      if (float(q) > f) s += int(step * (double(elapsed) - double(int64_t(f * float(time_limit)))));
      else if (s > step) --s;
      // A stride over a third of the stroke ends the loop. With 100 points and s = 34, stopping at
      // i = 9 fails the replay, while from i = 10 it jumps to the last point.
      if (3 * s > n) {
        if (10 * i < n) return EndReplay(false);
        break;
      }
    }
  }
  BrushSavePnt last = KeptPoint(short(n - 1));
  brush_next_point(&last, abortable);
  return EndReplay(true);
}

void replay_multi(int32_t ox, int32_t oy, bool busy_cursor) {
  if (busy_cursor) host_set_cursor(kBusyCursor);
  start_undo_for_painting(kUndoPainting);
  const bool cloning = is_cloning_brush(bdef);
  const ColorModifyProc modify =
      standard_colormodifyproc ? as_color_modify_proc(standard_colormodifyproc) : nullptr;
  uint32_t unused = 0;
  const bool hsv = modify && AskModifier(modify, kCMPWantsHSV, &unused);
  const bool modifies = modify && AskModifier(modify, kCMPIsActive, &unused);
  const uint32_t foreground = BSR.cur_color;
  uint32_t base = 0;
  if (hsv) base = cloning ? jitter_fore_hsv_color : RIP_rgb2hsv(foreground);
  else base = cloning ? jitter_fore_rgb_color : foreground;
  // The first copy keeps the base colour when the procedure declines to change it.
  uint32_t previous = hsv ? RIP_hsv2rgb(base) & 0x00FFFFFF : base;
  const int32_t reach = int32_t(bdef.jitter * 65536.0f + 0.5f);
  for (int k = 0; k < bdef.njitter; ++k) {
    const int32_t r1 = FixRand(), r2 = ConcFixRand();
    uint32_t colour = cloning ? jitter_color : foreground;
    if (modifies) {
      // Starts from the base for each copy, so changes do not add up; when the procedure declines,
      // the copy takes the colour of the one before.
      uint32_t c = base;
      if (AskModifier(modify, kCMPModify, &c)) {
        if (hsv) c = RIP_hsv2rgb(c) & 0x00FFFFFF;
        if (!cloning && glbFunc.printable_color_check) glbFunc.printable_color_check(&c);
        previous = c;
      }
      colour = previous;
    }
    // The product needs 64 bits. With jitter 10, reach is 655360, and r2 = 0x4000 gives d =
    // 163840, or 2.5 pixels; since r2 favours 0, copies gather near the point.
    const int32_t d = int32_t(int64_t(r2) * reach / 65536);
    const int32_t a = int32_t(int64_t(r1) * kFullTurn / 65536);
    // FracCos gives 2.30 fixed point; the shift by 14 makes it 16.16, so 1.0 becomes 0x10000.
    const int32_t dx = int32_t(int64_t(d) * (FracCos(a) >> 14) / 65536);
    const int32_t dy = int32_t(int64_t(d) * (FracSin(a) >> 14) / 65536);
    draw_in_output_point = false;
    replay_stroke(ox, oy, dx, dy, colour, true, 1, 0);
  }
  finish_batch_draw();
  draw_in_output_point = true;
}

bool play_stroke(int32_t const point[2], bool centred, bool abortable, short step, short time_limit) {
  // Lives until the function returns, so clone_source is restored on each way out.
  CloneSourceSaver guard;
  if (!set_drawing_buffer()) {
    host_stop_alert(kAlertNoDrawingTarget);
    return false;
  }
  BrushSavePnt at{};
  // From document to target coordinates: x 100.5 with an origin of 40 gives 60.5.
  at.x = point[0] - int32_t(GetOrgX(nullptr)) * 65536;
  at.y = point[1] - int32_t(GetOrgY(nullptr)) * 65536;
  if (bdef.stroke_type != kStrokeTypeMulti) {
    draw_in_output_point = true;
    Uncentred moved(!centred);
    // The replay runs before `moved` is destroyed, so it sees the shifted stroke.
    return replay_stroke(at.x, at.y, 0, 0, BSR.cur_color, abortable, step, time_limit);
  }
  // The copies of a cloning brush take the clone colour under the point.
  if (bdef.clone_sample && !clone_source) return false;
  // Must precede replay_multi, which reads the colours this stores.
  if (clone_source && is_cloning_brush(bdef)) pick_up_multi_clone_colour(at);
  Uncentred moved(!centred);
  replay_multi(at.x, at.y, abortable);
  return true;
}
