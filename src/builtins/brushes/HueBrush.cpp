/*
 * Recolours the pixels under a dab by taking each to hue, saturation and value, moving some of
 * these part of the way to a target, and converting back. Entry routes start-up to Startup, which
 * registers the brushes, and a lock to LockBrush, which installs the vector procedure matching the
 * brush's number. The procedures differ only in their target; ForCovered does the weighing by
 * coverage, opacity and mask, and keeps the pixel's own mask byte.
 */
#include "builtins/brushes/HueBrush.h"

#include <algorithm>
#include <cstring>

#include "builtins/brushes/BrushPluginFrame.h"
#include "plugins/PluginCalls.h"
#include "plugins/PluginResults.h"
#include "raster/BrushState.h"

namespace HueBrush {

namespace {

using namespace builtin_brushes;

// One state for the whole plug-in, filled by a lock and emptied by an unload.
LockedSuites& locked() {
  static LockedSuites state;
  return state;
}

// The order must match kProcs: entry i is registered as number i + 1, and the lock uses that
// number to index kProcs.
constexpr BrushEntry kBrushes[kBrushCount] = {
    {U"Hue", "jot.hue"},
    {U"Hue Shift", "jot.hue-shift"},
    {U"Hue and Saturation", "jot.hue-saturation"},
    {U"Saturation Add", "jot.saturation-add"},
    {U"Value Add", "jot.value-add"},
    {U"Value Add Saturation Subtract", "jot.value-add-saturation-sub"},
};
constexpr VectorProc kProcs[kBrushCount] = {hue_vector,     hue_add_vector, hue_sat_vector,
                                            sat_add_vector, val_add_vector, val_add_sat_sub_vector};

int H(uint32_t w) { return int(w >> 24); }
int S(uint32_t w) { return int((w >> 16) & 0xFF); }
int V(uint32_t w) { return int((w >> 8) & 0xFF); }
// Each part is cut to 8 bits. For hue that is the wrap round the circle, 250 + 10 giving 4;
// saturation and value would wrap too, so their targets must stay within 0 to 255.
uint32_t Word(int h, int s, int v, uint32_t low) {
  return uint32_t(h & 0xFF) << 24 | uint32_t(s & 0xFF) << 16 | uint32_t(v & 0xFF) << 8 | (low & 0xFF);
}

// floor(w * d / 65536).
int Step(uint32_t w, int d) { return int((int64_t(w) * d) >> 16); }

// The shorter way round a circle of 256 hues: from 250 to 10 the difference -240 becomes 16.
// Exactly half a turn comes out as +128 from either side.
int Wrap(int d) { return d <= -128 ? d + 256 : d >= 129 ? d - 256 : d; }
int Limit(int v) { return std::clamp(v, 0, 255); }

// The byte that weighs the pixel in draw modes 2 and 3: from the mask row the engine hands over,
// or the pixel's own when there is none.
uint32_t MaskByte(VectorBrushMessage const& m, int i, uint32_t pixel) {
  return (m.selection ? m.selection[i] : pixel) >> 24;
}

// Runs `change` (old HSV word and weight in, new HSV word out) over every covered pixel.
template <class Change>
void ForCovered(VectorBrushMessage* m, BrushStateRec* s, Change change) {
  // Any mode outside 1 to 3 leaves the span unpainted.
  int const mode = m->flags & kMaskModeBits;
  if (mode < 1 || mode > 3) return;
  auto* pixels = static_cast<uint32_t*>(m->dest);
  uint32_t const opacity = uint32_t(s->opacity);
  for (int i = 0; i < m->count; ++i) {
    uint32_t const c = m->pen[i];
    // An uncovered pixel must skip the conversion, since the trip through 8-bit HSV and back can
    // alter a colour by rounding.
    if (!c) continue;
    uint32_t const p = pixels[i];
    uint32_t w = 0;
    if (mode == 1) {
      w = (opacity * c) >> 8;
    } else {
      uint32_t const mask = MaskByte(*m, i, p);
      // The mask brings in a further factor of up to 255, hence the shift by 16 rather than 8.
      // With c * opacity at 25600, mode 1 gives 100 and a full mask in mode 2 gives 99.
      w = (c * (mode == 2 ? mask : 255 - mask) * opacity) >> 16;
    }
    uint32_t const x = rgb_hsv(p);
    pixels[i] = (p & 0xFF000000) | (hsv_rgb(change(x, w)) & 0x00FFFFFF);
  }
}

int UpperByte(uint16_t v) { return v >> 8; }

}  // namespace

// Hue is first found on a circle of 1530 steps, 255 for each of six sectors, then rounded to 0 to
// 255: pure green gives 510, then (510 + 3) / 6 = 85. Greys and black get hue 0.
uint32_t rgb_hsv(uint32_t pixel) {
  int const r = int((pixel >> 16) & 0xFF), g = int((pixel >> 8) & 0xFF), b = int(pixel & 0xFF);
  int const v = std::max({r, g, b}), lo = std::min({r, g, b});
  int h = 0, s = 0;
  if (v != 0) {
    s = (v - lo) * 255 / v;
    if (s != 0) {
      int const d = v - lo;
      int hh;
      if (v == r) hh = (g - b) * 255 / d;
      else if (v == g) hh = (b - r) * 255 / d + 510;
      else hh = (r - g) * 255 / d + 1020;
      // Red is the largest and blue exceeds green, which lies just below the top of the circle.
      if (hh < 0) hh += 1530;
      if (hh >= 1530) hh -= 1530;
      h = (hh + 3) / 6;
    }
  }
  return Word(h, s, v, pixel >> 24);
}

// Hue times 6 splits into a sector i and a position f within it. Hue 85 gives 510, so sector 2 at
// position 0, where green is full and red and blue are both at the low level p.
uint32_t hsv_rgb(uint32_t hsv) {
  int const hue = H(hsv), s = S(hsv), v = V(hsv);
  int r = v, g = v, b = v;
  if (s != 0) {
    int h6 = hue * 6;
    // Hue 255 gives 1530, a full turn, and so comes out the same as hue 0.
    if (h6 >= 1530) h6 -= 1530;
    int const i = h6 / 255, f = h6 % 255;
    int const p = (255 - s) * v / 255;
    int const q = (255 - s * f / 255) * v / 255;
    int const t = (255 - (255 - f) * s / 255) * v / 255;
    switch (i) {
      case 0:
        r = v, g = t, b = p;
        break;
      case 1:
        r = q, g = v, b = p;
        break;
      case 2:
        r = p, g = v, b = t;
        break;
      case 3:
        r = p, g = q, b = v;
        break;
      case 4:
        r = t, g = p, b = v;
        break;
      default:
        r = v, g = p, b = q;
        break;
    }
  }
  return (hsv & 0xFF) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// A grey current colour has hue 0, so it pulls towards red. Grey pixels show no change, as their
// saturation stays 0.
void hue_vector(VectorBrushMessage* m, BrushStateRec* s) {
  int const target = H(rgb_hsv(s->cur_color));
  ForCovered(
      m, s, [&](uint32_t x, uint32_t w) { return Word(H(x) + Step(w, Wrap(target - H(x))), S(x), V(x), x); });
}

void hue_add_vector(VectorBrushMessage* m, BrushStateRec* s) {
  // The upper byte 0 to 255 becomes a shift of -32 to 31, with 128 meaning none.
  int const shift = (UpperByte(s->opacity_clamped) - 128) / 4;
  ForCovered(m, s, [&](uint32_t x, uint32_t w) {
    int const h = H(x);
    return Word(h + Step(w, Wrap(((h + shift) & 0xFF) - h)), S(x), V(x), x);
  });
}

void hue_sat_vector(VectorBrushMessage* m, BrushStateRec* s) {
  uint32_t const t = rgb_hsv(s->cur_color);
  int const th = H(t), ts = S(t);
  ForCovered(m, s, [&](uint32_t x, uint32_t w) {
    return Word(H(x) + Step(w, Wrap(th - H(x))), S(x) + Step(w, ts - S(x)), V(x), x);
  });
}

void sat_add_vector(VectorBrushMessage* m, BrushStateRec* s) {
  // Gives -16 to 15, taken from the grain setting where the value brushes use opacity.
  int const a = (UpperByte(s->grain_clamped) - 128) / 8;
  ForCovered(m, s, [&](uint32_t x, uint32_t w) {
    int const target = Limit(a + S(x));
    // Step rounds down, so falling moves are rounded away from zero: at weight 32768 a difference
    // of 5 moves 2, and -5 moves -3.
    return Word(H(x), S(x) + Step(w, target - S(x)), V(x), x);
  });
}

void val_add_vector(VectorBrushMessage* m, BrushStateRec* s) {
  int const a = (UpperByte(s->opacity_clamped) - 128) / 8;
  ForCovered(m, s, [&](uint32_t x, uint32_t w) {
    // Limiting the target first shortens the move near the ends: from 250 with a = 15 the target
    // is 255.
    int const target = Limit(V(x) + a);
    return Word(H(x), S(x), V(x) + Step(w, target - V(x)), x);
  });
}

void val_add_sat_sub_vector(VectorBrushMessage* m, BrushStateRec* s) {
  int const a = (UpperByte(s->opacity_clamped) - 128) / 8;
  ForCovered(m, s, [&](uint32_t x, uint32_t w) {
    // Value moves half as far as saturation, in the opposite direction. The shift rounds down, so
    // a = 15 gives value +7 and saturation -15, while a = -15 gives -8 and +15.
    int const tv = Limit(V(x) + (a >> 1)), ts = Limit(S(x) - a);
    return Word(H(x), S(x) + Step(w, ts - S(x)), V(x) + Step(w, tv - V(x)), x);
  });
}

int32_t LockBrush(AIPluginMessage* message) {
  LockedSuites& st = locked();
  if (!lock_globals<Globals>(message, st)) return kPluginBadParameter;
  long const reference = brush_reference(message);
  // A number outside the table installs nothing and still answers OK.
  if (reference < 1 || reference > kBrushCount) return kPluginOK;
  return st.sBrush->set_vector_proc(kProcs[reference - 1], kBrushProcPen);
}

namespace {

// The globals block of the last start-up.
void*& started_block() {
  static void* block = nullptr;
  return block;
}

int32_t Startup(AIPluginMessage* message) {
  SuitePointers suites;
  void* block = nullptr;
  if (int32_t e = start_globals(message, false, sizeof(Globals), started_block(), suites, &block)) return e;
  // The record must be filled before a lock can read its suites and seed from it.
  write_globals(block, Globals{suites.block, suites.brush, kStartSeed, 1});
  return register_brushes(suites.brush, kBrushes, kBrushCount);
}

}  // namespace

int32_t Entry(const char* selector, void* message) {
  // Unloaded code keeps nothing: the next lock starts from its globals block.
  return brush_plugin_entry(selector, message,
                            {&Startup, &LockBrush, [](AIPluginMessage*) { locked() = LockedSuites{}; }});
}

}  // namespace HueBrush
