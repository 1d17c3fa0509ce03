/*
 * Paints a stroke as a rake of separate bristles, each with its own position, colour, strength and
 * dab spacing. The first point only sets the bristles up; every later point places each bristle
 * across the stroke direction, decides whether it touches, and walks dabs from its previous place
 * to its current one. Each dab is chosen by evaluate_pen, coloured by the paint well and stored.
 * Bristle colours and strengths travel through the shared pBSR, so the functions here save and
 * restore what they change. init_bristles must have succeeded beforehand, otherwise no dabs are
 * laid.
 */
#include "brushengine/Rake.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "brushengine/Animation.h"
#include "brushengine/ColourJitter.h"
#include "brushengine/PaintWell.h"
#include "brushengine/PenEvaluation.h"
#include "brushengine/StrokeOutput.h"
#include "brushengine/clone/CloneMapping.h"
#include "brushengine/core/BrushStateSetters.h"
#include "brushengine/core/BrushUsePredicates.h"
#include "brushengine/core/HostRecords.h"
#include "brushengine/core/PenSet.h"
#include "brushengine/stores/PixelWell.h"
#include "brushlibrary/BrushDefinition.h"
#include "picture/model/Picture.h"
#include "raster/colour/ColourMix.h"
#include "raster/colour/ColourModel.h"
#include "raster/math/FixedMath.h"

// Stroke direction at the previous point, in 16.16 radians; it is updated only while the brush has
// a turn.
int32_t last_dir = 0;
// The rake's own accumulated heading, kept within half a turn either way; it stays 0 for a brush
// without turn.
int32_t cur_dir = 0;
// The previous pen point, from which the length of the pen's segment is measured.
BrushSavePnt br_last;

namespace {

constexpr int32_t kOne = 0x10000;
// Exactly two kHalfTurn and four kQuarterTurn, so wrapping adds no rounding drift between them.
constexpr int32_t kTurn = 411776;      // 2 pi, 16.16
constexpr int32_t kHalfTurn = 205888;  // pi
constexpr int32_t kQuarterTurn = 102944;
// Stands in as the velocity of a bristle's first dab, when no movement has been measured yet.
constexpr int32_t kNoStrokeVelocity = 655360;
constexpr uint32_t kFullEdge = 0x20;

// Allocated once by init_bristles and reused by later strokes.
std::unique_ptr<bristle[]> block;
// Found once at the first point; it decides whether each bristle gets its own jittered base
// colour.
bool hsv_jitter = false;

// Requires a current brush definition; the pointer is not checked.
const BrushDefinition& Variant() { return *glbTessary.bdef; }
int32_t Round16(double v) { return int32_t(std::lround(v * kOne)); }
// The product is formed in 64 bits, since two 16.16 values overflow 32. The result truncates
// towards zero.
int32_t Mul16(int64_t a, int64_t b) { return int32_t(a * b / kOne); }
int32_t Div16(int64_t a, int64_t b) { return b == 0 ? 0 : int32_t(a * kOne / b); }
double Radians(int32_t v) { return v / 65536.0; }

picture* CloneSource() { return glbTessary.clone_source ? *glbTessary.clone_source : nullptr; }

int32_t Wrapped(int32_t a) {
  while (a > kHalfTurn) a -= kTurn;
  while (a < -kHalfTurn) a += kTurn;
  return a;
}

// The rake's width at the point.
int32_t RakeWidth(const BrushSavePnt& pt) {
  // A bristle_scale of 2 and a radius of 10 give 20.0; with pressure_radius set, half pressure
  // brings that to 10.0.
  const BrushDefinition& d = Variant();
  int32_t w = Round16(double(d.bristle_scale) * d.radius);
  if (d.pressure_radius) w = Mul16(w, pt.pressure);
  return w;
}

uint32_t Resaturated(uint32_t under) {
  const BrushDefinition& d = Variant();
  return d.resat == 0 ? under : mix_colors_float(under, pBSR->cur_color, d.resat);
}

// The colours a bristle's dab changes; they come back when it is laid.
struct SavedColours {
  // The destructor restores both colours on every way out, including the early return for a
  // missing clone source.
  SavedColours() : cur(pBSR->cur_color), rgb(glbTessary.fore_rgb_color ? *glbTessary.fore_rgb_color : 0) {}
  ~SavedColours() {
    pBSR->cur_color = cur;
    if (glbTessary.fore_rgb_color) *glbTessary.fore_rgb_color = rgb;
  }
  uint32_t cur, rgb;
};

uint32_t BaseColour(const BrushSavePnt& pt) {
  const BrushDefinition& d = Variant();
  if (d.clone_sample && CloneSource()) {
    // The shared radius is lent the rake's width while the clone source is mapped and averaged,
    // then put back so that the dabs see their own size.
    int32_t* radius = glbTessary.cur_radius;
    const int32_t kept = radius ? *radius : 0;
    if (radius) *radius = RakeWidth(pt);
    const Point o = drawing_layer_origin();
    // Point takes the vertical coordinate first. The shift drops the 16.16 fraction, and the layer
    // origin is added before the mapping.
    Point p{short((pt.y >> 16) + o.v), short((pt.x >> 16) + o.h)};
    map_clone_point(&p, &p);
    const uint32_t c = clone_source_average(CloneSource(), p);
    if (radius) *radius = kept;
    return c;
  }
  // A full resaturation ignores the canvas, so no pixel has to be read.
  if (d.resat == 1.0f) return pBSR->cur_color;
  return Resaturated(get_pixel_from_layer(Point{short(pt.y >> 16), short(pt.x >> 16)}));
}

uint32_t JitteredColour(uint32_t base, BrushSavePnt* pt) {
  BrushTrackingState bts{pt, 0, 0, 0};
  uint32_t hsv = rgb2hsv(base);
  uint32_t c = base;
  // The mask clears the top byte of the converted colour. When the jitter reports no change, base
  // passes through with its top byte intact.
  if (jitter_hsvcolor(kCMPModify, &bts, &hsv)) c = hsv2rgb(hsv) & 0x00FFFFFF;
  if (!Variant().clone_sample && glbFunc.printable_color_check) glbFunc.printable_color_check(&c);
  return c;
}

// The length of the dab's step along (ux, uy) through the base dab's inverse transform.
int32_t DirectionLength(int32_t ux, int32_t uy) {
  // Takes the unit direction through the matrix that evaluate_pen last left in backwards; an
  // identity matrix gives 1.0, so spacing then depends on size alone.
  const int32_t x = Mul16(backwards[0], ux) + Mul16(backwards[2], uy);
  const int32_t y = Mul16(backwards[1], ux) + Mul16(backwards[3], uy);
  return FixedVectorLength(x, y);
}

int32_t BristleStep(const bristle_point& p, int32_t ux, int32_t uy) {
  const BrushDefinition& d = Variant();
  // Size 8.0, advance 0.25 and a direction length of 1.0 give a step of 2.0. A positive
  // min_advance keeps the dab loop moving when the size shrinks to zero.
  const int32_t spaced = Mul16(Mul16(p.size, Round16(d.advance)), DirectionLength(ux, uy));
  return std::max(spaced, Round16(d.min_advance));
}

// Shifts the old angle by a whole turn, counted as 1.0, so that interpolation takes the shorter
// way: from 0.9 to 0.1 the old value becomes -0.1 and the angle rises through 0.
int32_t ShortWayOld(int32_t old_value, int32_t new_value) {
  const int32_t diff = new_value - old_value;
  if (diff > kOne / 2) return old_value + kOne;
  if (diff < -kOne / 2) return old_value - kOne;
  return old_value;
}

// Full strength, 65536, does not fit in 16 bits and becomes 65535 instead of wrapping to 0.
uint16_t Clamp16(int32_t v) { return uint16_t(std::clamp(v, 0, 65535)); }

}  // namespace

bool init_bristles() {
  // An existing block is kept, and a failed allocation yields false rather than an exception.
  if (!block) block.reset(new (std::nothrow) bristle[kMaxBristles]);
  return block != nullptr;
}

bristle* bristles() { return block.get(); }

// The clamp keeps every loop over the bristles inside the allocated block and guarantees at least
// one.
int bristle_count() { return std::clamp<int>(Variant().njitter, 1, kMaxBristles); }

void make_bristles() {
  if (!block) return;
  const int n = bristle_count();
  // Spreads the bristles evenly over a full turn: four of them get 0, 102944, 205888 and 308832.
  for (int i = 0; i < n; ++i) block[i].rake_angle = float(double(i) * kTurn / n);
}

uint32_t get_pixel_from_layer(Point pt) {
  const BrushDefinition& d = Variant();
  picture* p = DrawingPicture();
  if (!p || !glbFunc.load_pixel_layer) return 0;
  const bool digital_wet = d.is_digital_wet_brush();
  const PictureLayerType kind = d.wet ? kMaskPlane : digital_wet ? kWetPlane : kColourPlane;
  uint32_t v = glbFunc.load_pixel_layer(p, kind, pt.h, pt.v);
  // An untouched digital-wet pixel reads as 0. Turning it into a value with top byte 255 lets the
  // test below replace it with the paper colour on a layer, so this must come first.
  if (digital_wet && kind == kWetPlane && v == 0) v = 0xFFFFFFFFu;
  canvas* doc = glbTessary.main_drawing_buffer ? *glbTessary.main_drawing_buffer : nullptr;
  if (!p->is_document && (v >> 24) == 255 && doc) return doc->paper_color;
  return v;
}

// Prepares the stroke without laying a dab. All bristles start at the pen point itself, not raised
// and not yet painting; their offsets across the stroke are first worked out at the next point.
void new_brush_first_point(BrushSavePnt* pt, StrokeParams& params) {
  uint32_t unused = 0;
  BrushTrackingState probe{pt, 0, 0, 0};
  hsv_jitter = jitter_hsvcolor(kCMPIsActive, &probe, &unused);
  last_dir = cur_dir = 0;
  // Undo is opened before the check for a bristle block, and is left alone when selections are
  // being stroked.
  if (!params.stroking_selections && glbFunc.start_undo_stroke_start) glbFunc.start_undo_stroke_start();
  if (!block) return;
  make_bristles();
  const uint32_t base = BaseColour(*pt);
  const int n = bristle_count();
  for (int i = 0; i < n; ++i) {
    bristle& b = block[i];
    b.painting = 0;
    b.phase_init = 0;
    b.phase = 0;
    b.current = bristle_point{};
    b.current.point = *pt;
    b.current.size = RakeWidth(*pt);
    b.current.color = b.base_color = hsv_jitter ? JitteredColour(base, pt) : base;
    b.previous = b.current;
  }
  // Starts from the base dab's inverse, since evaluate_pen replaces the matrix only for sets with
  // several angle steps.
  std::memcpy(backwards, pdef_backwards, sizeof backwards);
  br_last = *pt;
}

void new_brush_next_point(BrushSavePnt* pt, StrokeParams& params) {
  const BrushDefinition& d = Variant();
  if (!block) return;
  int32_t* direc = params.stroke_direc ? params.stroke_direc : glbTessary.stroke_direc;
  const int32_t dir = direc ? *direc : 0;
  const int32_t seg = FixedVectorLength(pt->x - br_last.x, pt->y - br_last.y);
  int32_t turned = dir;
  // Unrolls the direction to within half a turn of the last one. From 3.0 to -3.0 radians, turned
  // becomes about 3.28, a change of 0.28 instead of -6.
  if (d.turn != 0) {
    while (turned - last_dir > kHalfTurn) turned -= kTurn;
    while (turned - last_dir < -kHalfTurn) turned += kTurn;
    cur_dir = Wrapped(cur_dir + Mul16(Round16(d.turn), turned - last_dir));
    last_dir = dir;
  }
  // The contact angle is held to at least 1/65536: 0 would divide by zero.
  const int32_t contact_angle = std::max(Round16(d.contact_angle), 1);
  // Scales rake angles so that the contact angle lands on a quarter turn: a contact angle of an
  // eighth turn gives 2.0. Pressure acts on this factor only when it does not already act on the
  // width.
  int32_t k = Div16(kQuarterTurn, contact_angle);
  if (!d.pressure_radius) k = Mul16(k, pt->pressure);
  const int32_t w = RakeWidth(*pt);
  const double s_dir = std::sin(Radians(turned)), c_dir = std::cos(Radians(turned));

  const int n = bristle_count();
  for (int i = 0; i < n; ++i) {
    bristle& b = block[i];
    bristle_point& now = b.current;
    const int32_t delta = Wrapped(int32_t(std::lround(b.rake_angle)) - cur_dir);
    const int32_t s = Mul16(delta, k);
    now.contact = std::abs(s) <= kQuarterTurn ? 1 : 0;
    if (now.contact) {
      // With the flag set, strength falls off as a cosine from 1 at the middle of the rake to 0 at
      // the contact limit; at a third of a half turn it is 0.5.
      const double edge = (d.behavior_flags & kFullEdge) ? std::cos(Radians(s)) : 1.0;
      now.grain = Round16(d.grain * edge);
      now.opacity = Round16(d.opacity * edge);
    } else {
      now.grain = now.opacity = 0;
    }
    if (!b.previous.contact) b.previous.grain = b.previous.opacity = 0;
    // Width times an angle in radians: 10.0 x 0.5 puts the bristle 5 pixels from the pen, along
    // the normal to the direction.
    const int32_t o = Mul16(w, d.pressure_radius ? s : delta);
    now.point = *pt;
    now.point.x = pt->x - int32_t(std::lround(s_dir * o));
    now.point.y = pt->y + int32_t(std::lround(c_dir * o));
    const int32_t moved =
        FixedVectorLength(now.point.x - b.previous.point.x, now.point.y - b.previous.point.y);
    // A bristle that moved over twice as far as the pen has jumped, for example from one side of
    // the rake to the other, and is lifted so that it does not draw a line across. The 64-bit
    // comparison avoids overflow.
    if (int64_t(moved) > 2 * int64_t(seg)) {
      now.contact = 0;
      now.grain = now.opacity = 0;
    }
    // A segment is painted when either end touches. The lifted end has zero grain and opacity, so
    // the bristle fades in or out along it.
    if (now.contact || b.previous.contact) {
      if (!b.painting) bristle_first_point(&b, params);
      bristle_next_point(&b, params);
      b.painting = 1;
    } else {
      b.painting = 0;
    }
    // Also carries over the colour that bristle_next_point left in current.
    b.previous = b.current;
  }
  br_last = *pt;
}

// Lays the dab where a bristle touches down, at its previous place. The direction is passed as
// zero, so a dab whose angle follows the stroke lays nothing here.
void bristle_first_point(bristle* b, StrokeParams& params) {
  const BrushDefinition& d = Variant();
  SavedColours saved;
  pBSR->cur_color = b->base_color;
  bristle_point& at = b->previous;
  if (d.clone_sample) {
    if (!CloneSource()) return;
    at.color = pBSR->cur_color = well_init(&at.point, 0, true, false);
  } else if (d.resat != 1.0f) {
    at.color = pBSR->cur_color =
        Resaturated(get_pixel_from_layer(Point{short(at.point.y >> 16), short(at.point.x >> 16)}));
  } else {
    at.color = pBSR->cur_color;
  }
  output_bristle_point(&at, params, kNoStrokeVelocity, 0, 0);
  // Makes the following segment begin with a full step, which keeps its first dab clear of this
  // one.
  b->phase_init = 0;
}

void bristle_next_point(bristle* b, StrokeParams& params) {
  const BrushDefinition& d = Variant();
  SavedColours saved;
  // The loop below writes per-dab strengths into the shared state; SavedColours covers only the
  // colours, so these are put back by hand.
  const uint16_t grain_carried = pBSR->grain_x16447, opacity_carried = pBSR->opacity_x16447;
  bristle_point& from = b->previous;
  const bristle_point& to = b->current;
  const int32_t dx = to.point.x - from.point.x, dy = to.point.y - from.point.y;
  int32_t dist = FixedVectorLength(dx, dy);
  const bool cloning = d.clone_sample;
  if (dist > 0 && !(cloning && !CloneSource())) {
    if (cloning)
      from.color = pBSR->cur_color = well_init(const_cast<BrushSavePnt*>(&to.point), 0, true, false);
    // Moves the starting angles before the differences are taken, otherwise the dabs would spin
    // the long way round.
    from.point.bearing = ShortWayOld(from.point.bearing, to.point.bearing);
    from.point.rotation = ShortWayOld(from.point.rotation, to.point.rotation);
    const int32_t pressure = Div16(to.point.pressure - from.point.pressure, dist);
    const int32_t tilt = Div16(to.point.tilt - from.point.tilt, dist);
    const int32_t wheel = Div16(to.point.wheel - from.point.wheel, dist);
    const int32_t bearing = Div16(to.point.bearing - from.point.bearing, dist);
    const int32_t rotation = Div16(to.point.rotation - from.point.rotation, dist);
    const int32_t size = Div16(to.size - from.size, dist);
    const int32_t grain = Div16(to.grain - from.grain, dist);
    const int32_t opacity = Div16(to.opacity - from.opacity, dist);
    const int32_t ticks = to.point.ticks - from.point.ticks;
    // Points with the same or an earlier tick would divide by zero or by a negative count, so the
    // distance itself is used for them.
    const int32_t speed = Div16((ticks > 0 ? dist / ticks : dist) - from.speed, dist);
    const int32_t ux = Div16(dx, dist), uy = Div16(dy, dist);
    const short n_ang = glbTessary.n_ang_steps ? *glbTessary.n_ang_steps : 1;
    const short n_rad = glbTessary.n_rad_steps ? *glbTessary.n_rad_steps : 1;

    int32_t step = BristleStep(from, ux, uy);
    if (!b->phase_init) {
      b->phase = float(step);
      b->phase_init = 1;
    }
    int32_t phase = int32_t(b->phase);
    // phase is the distance left to the next dab. With a step of 4 and a segment of 10, dabs fall
    // at 4 and 8; the remaining 2 leave a phase of 2, so spacing continues evenly into the next
    // segment.
    while (dist >= phase) {
      from.point.x += Mul16(ux, phase);
      from.point.y += Mul16(uy, phase);
      from.point.pressure += Mul16(pressure, phase);
      from.point.tilt += Mul16(tilt, phase);
      from.point.wheel += Mul16(wheel, phase);
      from.point.bearing += Mul16(bearing, phase);
      from.point.rotation += Mul16(rotation, phase);
      from.size += Mul16(size, phase);
      from.grain += Mul16(grain, phase);
      from.opacity += Mul16(opacity, phase);
      from.speed += speed;
      // The previous dab may have changed the current colour through the gradation, so each dab
      // starts from the bristle's own; a cloning brush keeps the sampled one.
      if (!cloning) pBSR->cur_color = b->base_color;
      pBSR->grain_x16447 = Clamp16(from.grain);
      pBSR->opacity_x16447 = Clamp16(from.opacity);
      output_bristle_point(&from, params, from.speed, ux, uy);
      // evaluate_pen may have chosen another size or angle, which changes the spacing; a set
      // without such steps keeps the first value.
      if (n_ang > 1 || n_rad > 1) step = BristleStep(from, ux, uy);
      dist -= phase;
      phase = step;
    }
    b->phase = float(phase - dist);
  }
  pBSR->grain_x16447 = grain_carried;
  pBSR->opacity_x16447 = opacity_carried;
  // Hands the paint left after the last dab to the next segment.
  b->current.color = from.color;
}

void output_bristle_point(bristle_point* block_point, StrokeParams& params, int32_t velocity, int32_t dir_x,
                          int32_t dir_y) {
  const BrushDefinition& d = Variant();
  BrushTrackingState bts{&block_point->point, velocity, dir_x, dir_y};
  aa_pen* set = evaluate_pen(&bts);
  if (!set) return;
  // The bristle takes the radius of the dab really chosen, which the spacing and the well then
  // use.
  block_point->size = set->radius;
  if (glbTessary.cur_radius) *glbTessary.cur_radius = set->radius;
  const uint16_t grain_carried = pBSR->grain_x16447, opacity_carried = pBSR->opacity_x16447;

  long pos[2] = {block_point->point.x, block_point->point.y};
  if (params.replaying_stroke && params.stroke_playback) {
    pos[0] += params.stroke_ox;
    pos[1] += params.stroke_oy;
  }
  // A replay without playback keeps the current colour as it is, with no gradation or printable
  // check.
  if (!(params.replaying_stroke && !params.stroke_playback)) {
    uint32_t scratch = pBSR->cur_color;
    uint32_t& fore = glbTessary.fore_rgb_color ? *glbTessary.fore_rgb_color : scratch;
    if (gradation_color(kCMPModify, &bts, &fore)) pBSR->cur_color = fore;
    if (glbFunc.printable_color_check) glbFunc.printable_color_check(&pBSR->cur_color);
  }
  // The animated grain scales the bristle's carried strength: 0.5 of 0x8000 gives 0x4000. The sum
  // is done in 64 bits and capped at 1.0, as for opacity below.
  const int64_t g =
      int64_t(variant_expression(kControllerGrain, kAngleAlignment, &bts)) * grain_carried / kOne;
  set_brush_state_grain(int32_t(std::min<int64_t>(g, kOne)));
  const int64_t o =
      int64_t(variant_expression(kControllerOpacity, kAngleAlignment, &bts)) * opacity_carried / kOne;
  set_brush_state_opacity(int32_t(std::min<int64_t>(o, kOne)));
  pBSR->depth = Mul16(variant_expression(kControllerDepth, kAngleAlignment, &bts), Round16(d.depth));
  pBSR->depth8 = uint16_t(pBSR->depth >> 8);

  Point pt;
  pen_header** dab = nullptr;
  aa_brush_coerce(pos, set, &pt, &dab);
  pen_header* pen = dab ? *dab : nullptr;
  // Both answers are taken once, so the steps before and after the store belong to the same kind
  // of well.
  const bool pixel = use_pixel_well(), depth = use_pixel_well_depth();
  if (pixel) pixel_well_preproc(pt, pen);
  else well_preproc(pt, block_point->size, block_point->color, d.resat, &bts);
  if (depth) pixel_well_depth_preproc(pt, pen);
  // The store has to follow the well's first half, which sets the dab's colour, and precede the
  // second, which yields the paint for the next dab.
  store_with_wrap(dab, pos, pt, short(bristle_count()));
  if (pixel) pixel_well_postproc(pt, pen);
  else block_point->color = well_postproc(&bts);
  if (depth) pixel_well_depth_postproc(pt, pen);
  // Without this, the next dab would multiply an already scaled strength and fade a little more
  // each time.
  pBSR->grain_x16447 = grain_carried;
  pBSR->opacity_x16447 = opacity_carried;
}
