/*
 * Turns a gradient record, kept as raw bytes, into colours and into the sampled table that brushes
 * read. The bytes in gradient_state.global_ramp are the master copy: they are checked and parsed
 * into a cached view, and the evaluator for the record's kind works from that view. Changes to the
 * gradient replace or patch the bytes and set ramp_changed, which only marks the table stale.
 * test_update_ramp has to run before the table is read, because that is where it is rebuilt and
 * sample_ramp is pointed at it.
 */
#include "materials/gradients/Gradient.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "colour/CurrentColors.h"
#include "framework/NumberLocale.h"
#include "materials/gradients/GradientTokens.h"
#include "materials/MaterialHooks.h"
#include "materials/MaterialStrings.h"
#include "materials/papers/PaperGrain.h"
#include "picture/hooks/PaletteHooks.h"
#include "raster/colour/ColourMix.h"
#include "raster/colour/ColourModel.h"

GradientState gradient_state;

namespace {

constexpr uint32_t kRgb = 0x00FFFFFF;

template <class T>
T Read(const uint8_t* p) {
  // Copying the bytes avoids a misaligned access, as a field may sit at any address.
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <class T>
void Put(std::vector<uint8_t>& out, T v) {
  const size_t at = out.size();
  out.resize(at + sizeof v);
  std::memcpy(out.data() + at, &v, sizeof v);
}

// The current record, parsed once per change.
struct ParsedCurrent {
  const std::vector<uint8_t>* source = nullptr;
  std::vector<uint8_t> bytes;
  GradientRecord record;
};

// The cache is keyed by the bytes themselves, so a patch made in place to global_ramp is noticed
// without any flag. The pointer leads into the static cache: a later call after a change
// overwrites what it points to. Null means there is no record or it failed its check.
const GradientRecord* CurrentRecord() {
  static ParsedCurrent cache;
  const std::vector<uint8_t>& ramp = gradient_state.global_ramp;
  if (ramp.empty()) return nullptr;
  if (cache.bytes != ramp) {
    std::string why;
    if (!gradient_record_check(ramp.data(), long(ramp.size()), why)) return nullptr;
    cache.bytes = ramp;
    cache.record = gradient_record_parse(ramp.data(), long(ramp.size()));
  }
  return &cache.record;
}

// Finds the last point at or before f and blends towards the next one, relying on ascending
// positions. With points at 0, 32768 and 65536, f = 49152 stops at the middle point and gives t =
// 32768, halfway. Before the first point or past the last, that point's own colour is returned.
uint32_t PointColour(const GradientRecord& r, int32_t f) {
  const int n = int(r.points.size());
  int i = 0;
  while (i < n - 1 && !(f < r.points[size_t(i + 1)].position)) ++i;
  const GradientPoint& p = r.points[size_t(i)];
  if (i == n - 1 || f <= p.position) return p.color & kRgb;
  // From here p.position < f < q.position, so the divisor below is positive even where two points
  // share a position.
  const GradientPoint& q = r.points[size_t(i + 1)];
  // Positions come from files and scripts: any 32-bit values, so the differences are taken wide.
  int32_t t = int32_t(double(int64_t(f) - p.position) / double(int64_t(q.position) - p.position) * 65536.0);
  const GradientTransition& between = r.transitions[size_t(i)];
  if (!(between.flags & kTransitionStraight)) t = shape_transition(t, p.slope, q.slope);
  // Steep slopes can push the shaped t outside the range. The top is caught here because 65536
  // would become 0 in the 16-bit weight.
  if (t > 65535) return q.color & kRgb;
  if (t < 0) t = 0;
  switch (between.mix) {
    case kMixHsvRising:
      return mix_hsv_colors(p.color, q.color, t, false);
    case kMixHsvFalling:
      return mix_hsv_colors(p.color, q.color, t, true);
    default:
      return mix_colors(p.color & kRgb, q.color & kRgb, uint16_t(t));
  }
}

// Spreads the colours evenly over the fraction. With three colours, f = 49152 gives p = 98304:
// index 1 and a remainder of 32768, halfway between the second and third colours.
uint32_t TableColour(const GradientRecord& r, int32_t f) {
  const int count = int(r.colors.size());
  // An order may step just below 0: that is the first colour.
  const int64_t p = int64_t(count - 1) * (f < 0 ? 0 : f);
  const int64_t i = p >> 16;
  // Covers f = 65536 and a table of one colour, where i + 1 would lie past the end.
  if (i >= count - 1) return r.colors[size_t(count - 1)] & kRgb;
  return mix_colors(r.colors[size_t(i)] & kRgb, r.colors[size_t(i + 1)] & kRgb, uint16_t(p & 0xFFFF));
}

// Blends the live current colours, from back at 0 to fore at 65536, and not the pair stored in the
// record.
uint32_t TwoColour(int32_t f) {
  if (f >= 65536) return fore_rgb_color & kRgb;
  if (f <= 0) return back_rgb_color & kRgb;
  return mix_colors(back_rgb_color & kRgb, fore_rgb_color & kRgb, uint16_t(f));
}

void Notify(short category) { palette_update_void(category, true); }

}  // namespace

// Establishes what the parser relies on: a known kind, a usable count and enough bytes. Extra
// bytes at the end are accepted.
bool gradient_record_check(const uint8_t* data, long size, std::string& why) {
  if (!data || size < kGradientHeader) {
    why = "the gradient record is shorter than its header";
    return false;
  }
  const int16_t kind = Read<int16_t>(data);
  const int count = Read<int16_t>(data + 4);
  const uint16_t ucount = Read<uint16_t>(data + 4);
  long need = 0;
  switch (kind) {
    case kGradientTwoColour:
      need = kGradientHeader + 8;
      (void)ucount;
      break;
    case kGradientColourTable:
      if (count < 1) {
        why = "a colour table gradient needs at least one colour";
        return false;
      }
      // Three colours need 32 + 12 = 44 bytes.
      need = kGradientHeader + 4L * count;
      break;
    case kGradientPoints:
      if (count < 2 || count > kGradientMaxPoints) {
        why = "a gradient of points needs 2 to 24 points";
        return false;
      }
      // There is one transition fewer than points, so three points need 32 + 48 + 16 = 96 bytes.
      need = kGradientHeader + long(kGradientPointSize) * count + long(kGradientTransitionSize) * (count - 1);
      break;
    default:
      why = "unknown gradient kind " + std::to_string(kind);
      return false;
  }
  if (size < need) {
    why =
        "the gradient record is " + std::to_string(size) + " bytes, its layout needs " + std::to_string(need);
    return false;
  }
  return true;
}

// Makes no bounds tests of its own, so gradient_record_check must have passed on the same bytes
// first.
GradientRecord gradient_record_parse(const uint8_t* data, long) {
  GradientRecord r;
  r.kind = Read<int16_t>(data);
  r.type = Read<int16_t>(data + 2);
  r.count = Read<int16_t>(data + 4);
  r.order = Read<int16_t>(data + 6);
  r.angle = Read<int32_t>(data + 8);
  r.spirality = Read<int32_t>(data + 12);
  const uint8_t* body = data + kGradientHeader;
  if (r.kind == kGradientTwoColour) {
    r.colors = {Read<uint32_t>(body), Read<uint32_t>(body + 4)};
  } else if (r.kind == kGradientColourTable) {
    for (int i = 0; i < r.count; ++i) r.colors.push_back(Read<uint32_t>(body + 4 * i));
  } else {
    for (int i = 0; i < r.count; ++i) {
      // Bytes 2 and 3 of a point are skipped; the position starts at 4.
      const uint8_t* p = body + kGradientPointSize * i;
      r.points.push_back(
          {Read<uint16_t>(p), Read<int32_t>(p + 4), Read<uint32_t>(p + 8), Read<int32_t>(p + 12)});
    }
    // The transitions follow the last point directly, so their start depends on the count.
    const uint8_t* t0 = body + kGradientPointSize * r.count;
    for (int i = 0; i + 1 < r.count; ++i) {
      const uint8_t* t = t0 + kGradientTransitionSize * i;
      r.transitions.push_back({Read<uint16_t>(t), Read<int16_t>(t + 2), Read<int32_t>(t + 4)});
    }
  }
  return r;
}

// Lays out the bytes that gradient_record_parse reads. The count comes from the lists and not from
// r.count, so a record whose lists were edited is still written consistently.
std::vector<uint8_t> gradient_record_bytes(const GradientRecord& r) {
  const int16_t count = r.kind == kGradientTwoColour     ? int16_t(-1)
                        : r.kind == kGradientColourTable ? int16_t(r.colors.size())
                                                         : int16_t(r.points.size());
  // The header is laid out in place: the record's first bytes, zeros after the fields.
  uint8_t header[kGradientHeader] = {};
  size_t at = 0;
  auto field = [&](auto v) {
    std::memcpy(header + at, &v, sizeof v);
    at += sizeof v;
  };
  field(r.kind);
  field(r.type);
  field(count);
  field(r.order);
  field(r.angle);
  field(r.spirality);
  std::vector<uint8_t> out(header, header + kGradientHeader);
  if (r.kind != kGradientPoints) {
    for (uint32_t c : r.colors) Put(out, c);
    return out;
  }
  for (const GradientPoint& p : r.points) {
    Put(out, p.flags);
    // Filler that keeps the position at offset 4 and the point at 16 bytes.
    Put(out, uint16_t(0));
    Put(out, p.position);
    Put(out, p.color);
    Put(out, p.slope);
  }
  for (size_t i = 0; i + 1 < r.points.size(); ++i) {
    // Missing transitions are written with default values, since the layout needs one between each
    // pair of neighbouring points.
    const GradientTransition t = i < r.transitions.size() ? r.transitions[i] : GradientTransition{};
    Put(out, t.flags);
    Put(out, t.mix);
    Put(out, t.marker);
  }
  return out;
}

// Order 1 runs up and back down, 2 runs up twice, 3 runs down, 4 runs down and back up, and 5 runs
// down twice. For f = 49152, orders 1 and 2 both give 32768, while order 3 gives 16383. Orders 3
// to 5 can give -1, as order 3 does at 65536, so the evaluators have to accept a value just below
// 0.
int32_t apply_ramp_order(int32_t f, int order) {
  const bool second = 2 * f > 65535;
  switch (order) {
    case 1:
      return second ? 131072 - 2 * f : 2 * f;
    case 2:
      return second ? 2 * f - 65536 : 2 * f;
    case 3:
      return 65535 - f;
    case 4:
      return second ? 2 * f - 65537 : 65535 - 2 * f;
    case 5:
      return second ? 131071 - 2 * f : 65535 - 2 * f;
    default:
      return f;
  }
}

// A cubic through 0 and 65536 whose end slopes are a and b. Slopes of 65536 leave t unchanged;
// slopes of 0 ease in and out, so t = 16384 becomes 10240. The products are taken in 64 bits
// because two 16.16 values overflow 32.
int32_t shape_transition(int32_t t, int32_t a, int32_t b) {
  const int64_t u = (int64_t(a) + b - 131072) * t / 65536;
  return int32_t(int64_t(t) * (a + (-2 * int64_t(a) - b + u + 196608) * t / 65536) / 65536);
}

uint32_t mix_hsv_colors(uint32_t c1, uint32_t c2, int32_t weight, bool falling) {
  short h1[3], h2[3];
  rgb2hsv2(c1 & kRgb, h1);
  rgb2hsv2(c2 & kRgb, h2);
  int second[3] = {h2[0], h2[1], h2[2]};
  // A full turn is 4096 hue steps, and one is added or taken off so that the hue moves the
  // requested way round. Rising from 4000 to 100 aims at 4196; halfway gives 4098, which the mask
  // below brings back to 2.
  if (!falling && second[0] < h1[0]) second[0] += 4096;
  if (falling && second[0] > h1[0]) second[0] -= 4096;
  short out[3];
  for (int k = 0; k < 3; ++k) {
    const int32_t d = int32_t(int64_t(second[k] - h1[k]) * 16 * weight / 65536);
    out[k] = short(h1[k] + (d >> 4));
  }
  out[0] = short(out[0] & 0xFFF);
  return hsv2rgb2(out) & kRgb;
}

// The order is applied before the kind is chosen, so it acts alike on all of them. An empty colour
// or point list gives 0.
uint32_t record_colour_at(const GradientRecord& r, int32_t fraction, bool applyOrder) {
  const int32_t f = applyOrder ? apply_ramp_order(fraction, r.order) : fraction;
  switch (r.kind) {
    case kGradientTwoColour:
      return TwoColour(f);
    case kGradientColourTable:
      return r.colors.empty() ? 0 : TableColour(r, f);
    default:
      return r.points.empty() ? 0 : PointColour(r, f);
  }
}

// Without a valid current record the result is 0, the same value as black.
uint32_t ramp_from_frac(int32_t fraction) {
  const GradientRecord* r = CurrentRecord();
  return r ? record_colour_at(*r, fraction, true) : 0;
}

uint32_t new_ramp_from_frac(int32_t fraction) { return ramp_from_frac(fraction); }

uint32_t orderless_new_ramp_from_frac(int32_t fraction) {
  const GradientRecord* r = CurrentRecord();
  return r ? record_colour_at(*r, fraction, false) : 0;
}

const uint32_t* ramp_table() { return gradient_state.table.get(); }

void test_update_ramp() {
  GradientState& g = gradient_state;
  const GradientRecord* r = CurrentRecord();
  // With no valid record, the table and sample_ramp stay as they were.
  if (!r) return;
  // The current colours can change without ramp_changed being set, so a two-colour table is
  // compared with the colours and order it was built from.
  if (r->kind == kGradientTwoColour) {
    const bool current = g.ramp_current_color && g.ramp_fg_color == fore_rgb_color &&
                         g.ramp_bg_color == back_rgb_color && g.ramp_grad_order == r->order;
    if (!current) g.ramp_changed = true;
  }
  if (!g.ramp_changed) {
    sample_ramp = reinterpret_cast<gradient_ramp*>(g.table.get());
    return;
  }
  if (!g.table) {
    g.table.reset(new (std::nothrow) uint32_t[kRampTableSize]);
    // ramp_changed is still set at this point, so the next call tries the allocation again.
    if (!g.table) return;
  }
  uint32_t* table = g.table.get();
  // Each step is 16 in 16.16, so entry 2048 holds the colour at 32768 and entry 4096 the one at
  // 65536.
  for (int i = 0; i <= kRampSteps; ++i) table[i] = record_colour_at(*r, 16 * i, true);
  const uint32_t end = record_colour_at(*r, 65536, true);
  for (int i = kRampSteps + 1; i < kRampTableSize; ++i) table[i] = end;
  static uint64_t builds = 0;
  // A rebuild reuses the same memory, so the pointer alone does not show that the colours changed;
  // this number does.
  g.table_generation = ++builds;
  g.ramp_changed = false;
  g.ramp_redone = true;
  g.ramp_current_color = r->kind == kGradientTwoColour;
  if (g.ramp_current_color) {
    g.ramp_fg_color = fore_rgb_color;
    g.ramp_bg_color = back_rgb_color;
    g.ramp_grad_order = r->order;
  }
  // The brushes read the first 4097 entries.
  sample_ramp = reinterpret_cast<gradient_ramp*>(table);
}

void set_current_gradient(std::vector<uint8_t> record, const std::string& name) {
  GradientState& g = gradient_state;
  // Stored before CurrentRecord is called, so the fields below come from the new bytes. If they
  // fail the check, the name and bytes are still replaced but the painting type, angle and
  // spirality keep their earlier values.
  g.global_ramp = std::move(record);
  g.global_ramp_name = name;
  if (const GradientRecord* r = CurrentRecord()) {
    g.ramp_type_index = r->type;
    g.ramp_angle = r->angle;
    g.ramp_spirality = r->spirality;
    if (g.ramp_spirality == 0) {
      g.ramp_spirality = 65536;
      const int32_t one = 65536;
      // Offset 12 is the record's spirality; patching it keeps the bytes in step with the painting
      // value.
      std::memcpy(g.global_ramp.data() + 12, &one, 4);
    }
  }
  g.ramp_changed = true;
}

void init_global_ramp() {
  GradientState& g = gradient_state;
  // A valid colour table or point gradient is kept. A missing, invalid or two-colour record is
  // replaced by a fresh one, which also puts its type, order and angle back to their defaults.
  if (const GradientRecord* r = CurrentRecord(); r && r->kind != kGradientTwoColour) return;
  GradientRecord two;
  two.kind = kGradientTwoColour;
  two.colors = {back_rgb_color & kRgb, fore_rgb_color & kRgb};
  g.global_ramp = gradient_record_bytes(two);
  g.global_ramp_name = material_string(1, 339, "Two-Point");
  g.ramp_changed = true;
  for (short category : {205, 207, 140, 138}) Notify(category);
}

void update_global_ramp() {
  const GradientRecord* r = CurrentRecord();
  if (!r || r->kind != kGradientTwoColour) return;
  GradientState& g = gradient_state;
  const uint32_t back = back_rgb_color & kRgb, fore = fore_rgb_color & kRgb;
  // The check has ensured that both colours are present, 40 bytes in all. Back goes first, as in
  // init_global_ramp.
  std::memcpy(g.global_ramp.data() + kGradientHeader, &back, 4);
  std::memcpy(g.global_ramp.data() + kGradientHeader + 4, &fore, 4);
  g.ramp_changed = true;
  for (short category : {205, 207, 140, 138}) Notify(category);
}

int16_t get_global_ramp_type() {
  const GradientRecord* r = CurrentRecord();
  // A negative type reads as 0, as does a missing record.
  return r && r->type >= 0 ? r->type : 0;
}

int16_t get_global_ramp_grad_order() {
  const GradientRecord* r = CurrentRecord();
  // Without a valid record the order reads as 1, unlike the 0 of a default GradientRecord.
  return r ? r->order : 1;
}

namespace {
// The menu items that follow the gradient.
constexpr short kMenuCategoryGradient = 98;

// Writes a 16-bit field of the current record's header and sends what follows a change of it.
void SetHeaderField(int offset, int16_t value, short category) {
  GradientState& g = gradient_state;
  if (g.global_ramp.empty()) init_global_ramp();  // it would also replace a two-colour one
  // Keeps the write inside the header; a nonempty record that is too short is left unchanged.
  if (g.global_ramp.size() < size_t(kGradientHeader)) return;
  std::memcpy(g.global_ramp.data() + offset, &value, sizeof value);
  g.ramp_changed = true;
  for (short c : {207, 140, 138}) Notify(c);
  palette_update_short(category, value, true);
  Notify(181);
  material_update_menu_category(kMenuCategoryGradient);
  rec_gradation_options();
}
}  // namespace

void external_set_ramp_type(int16_t type) {
  // The painting type is set apart from the record because SetHeaderField changes only the bytes.
  gradient_state.ramp_type_index = type;
  SetHeaderField(2, type, 209);
}

void external_set_ramp_grad_order(int16_t order) { SetHeaderField(6, order, 206); }

int grad_angle_degrees(int32_t angle) {
  // 3754925 / 65536 turns 16.16 radians into 16.16 degrees.
  const int64_t degrees = (int64_t(angle) * 3754925 / 65536 + 32768) >> 16;
  // Out-of-range angles are clamped, not wrapped: a full turn rounds to 360 and shows as 359, and
  // a negative angle shows as 0. A quarter turn, about 102944, gives 90.
  return int(std::clamp<int64_t>(degrees, 0, 359));
}

std::string grad_angle_text(int32_t angle) {
  const std::string format = material_string(400, 106, "%d\u00B0");
  // The format comes from the string tables: only one whole number may go into it.
  const std::string::size_type at = format.find("%d");
  const std::string number = std::to_string(grad_angle_degrees(angle));
  // The number is spliced in as text, so other percent signs in the entry stay as they are; an
  // entry without %d gives the bare number.
  return at == std::string::npos ? number : format.substr(0, at) + number + format.substr(at + 2);
}

void grad_angle_update_proc(bool tracking) {
  const GradientState& g = gradient_state;
  constexpr short kUpdateGradAngle = 202;
  if (g.spiral_tracking) {
    char text[32];
    std::snprintf(text, sizeof text, "%4.1f", g.ramp_spirality / 65536.0);
    std::string shown = text;
    // Only a separator in the ASCII range fits the single byte being replaced; with another one
    // the dot stays.
    const wchar_t point = Vonti::Tessary::Framework::userDecimalPoint();
    if (const std::string::size_type dot = shown.find('.'); dot != std::string::npos && point < 0x80)
      shown[dot] = char(point);
    palette_update_fixed(kUpdateGradAngle, g.ramp_spirality, tracking);
    palette_update_text(kUpdateGradAngle, shown, tracking);
    return;
  }
  // The value sent is the rounded whole degree, 90 as 5898240, so it agrees with the text.
  palette_update_fixed(kUpdateGradAngle, long(grad_angle_degrees(g.ramp_angle)) << 16, tracking);
  palette_update_text(kUpdateGradAngle, grad_angle_text(g.ramp_angle), tracking);
}

// The getters supply the fallbacks, so with no gradient the controls are told type 0 and order 1.
void init_grads() {
  grad_angle_update_proc(false);
  palette_update_short(209, get_global_ramp_type(), true);
  palette_update_short(206, get_global_ramp_grad_order(), true);
}
