/*
 * Runs a compiled program over a slice of a picture, one row at a time and one whole-row vector
 * operation after another. evaluate scans the code for what it needs, allocates only those
 * buffers, and for each row reads the pixels, executes the operations and writes the changed rows
 * back or to the sink. Operands are loaded into slots of a shared co_env, results land in slots,
 * and Store packs them into the row buffers, so later operations see the changed pixels. Values
 * are fixed point with 4096 as one. An unassigned variable or a stop request ends the run, and
 * rows already written stay.
 */
#include "effects/huemotive/HuemotiveEvaluator.h"

#include <algorithm>
#include <new>
#include <vector>

#include "colour/CurrentColors.h"
#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsHooks.h"
#include "effects/huemotive/HuemotiveVectors.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Picture.h"
#include "raster/RandomStreams.h"
#include "raster/colour/ColourModel.h"
#include "raster/math/FixedMath.h"

namespace {

constexpr short kTitleRunning = 298;
// Operation flags: a new vector in the result slot; the result stored into the result operand.
constexpr int kMakesVector = 1, kStoresResult = 2;

// Assign creates no vector because its value already has one, and swap does its own two stores.
int chanop_flags(uint16_t opcode) {
  if (opcode == kOpAssign) return kStoresResult;
  if (opcode == kOpSwap) return 0;
  return kMakesVector | kStoresResult;
}

bool IsPicture(const channel_operand& o) { return o.kind >= 1 && o.kind <= 14; }

// The working state of one run. Buffers are sized once for the row width and reused for each row;
// slots and their assigned flags are not cleared between rows, which lets row-invariant results
// survive.
struct co_env {
  int count = 0;
  hv y = 0;
  std::vector<uint32_t> src_row, dst_row;
  int dst_count = 0;  // the destination pixels of this row (0: none)
  std::vector<hv> x, rand_col, slots, angle, dist;
  std::vector<uint8_t> assigned, grain;
  // Maps a byte to the 4096 scale: 255 gives 4096 and 128 gives 2056.
  hv unit[256] = {};

  // All slots share one block, slot s starting at s * count, so an ident must be below the slot
  // count found by Scan.
  hv* Slot(int s) { return slots.data() + size_t(s) * size_t(count); }
};

const channel_operand* Inputs(const channel_operation& op, int i) {
  return i == 0 ? &op.a : i == 1 ? &op.b : &op.c;
}

// The colour value of a kind 22-41: the current colour from 22, the background from 32.
hv ColourValue(uint8_t kind) {
  const bool back = kind >= 32;
  const uint32_t c = back ? back_rgb_color : fore_rgb_color;
  // Kind 29 gives index 7, the hue of the current colour; kind 35 gives index 3, the top byte of
  // the background colour.
  const int k = kind - (back ? 32 : 22);
  const uint32_t hsv = rgb2hsv(c);
  const int values[10] = {
      int((c >> 16) & 255),         int((c >> 8) & 255),         int(c & 255),         int(c >> 24),
      int(255 - ((c >> 16) & 255)), int(255 - ((c >> 8) & 255)), int(255 - (c & 255)), int(hsv >> 24),
      int((hsv >> 16) & 255),       int((hsv >> 8) & 255)};
  return hv(values[k] * 16);
}

// The operand's values for this row; null on error 14.
const hv* Load(co_env& env, const channel_operand& o) {
  const int n = env.count;
  if (o.kind == kOperandTemporary) {
    // The flags last for the whole run and the operations have a fixed order, so a variable read
    // too early is caught in the first row, before anything is written.
    if (!env.assigned[o.ident]) {
      localerror(kErrorUnassigned);
      return nullptr;
    }
    return env.Slot(o.ident);
  }
  // Any other operand is copied into its own slot. Since the compiler gives each input a separate
  // one, loading the second input cannot disturb the first.
  hv* v = env.Slot(o.ident);
  const hv* T = env.unit;
  if (IsPicture(o)) {
    const uint32_t* row = (o.flags & kOperandSource) ? env.src_row.data() : env.dst_row.data();
    for (int i = 0; i < n; ++i) {
      const uint32_t p = row[i];
      switch (o.kind) {
        case 1:
          v[i] = T[(p >> 16) & 255];
          break;
        case 2:
          v[i] = T[(p >> 8) & 255];
          break;
        case 3:
          v[i] = T[p & 255];
          break;
        case 4:
          v[i] = T[p >> 24];
          break;
        case 5:
          v[i] = T[255 - (p & 255)];
          break;
        case 6:
          v[i] = T[255 - ((p >> 8) & 255)];
          break;
        case 7:
          v[i] = T[255 - ((p >> 16) & 255)];
          break;
        case 8:
          v[i] = T[rgb2hsv(p) >> 24];
          break;
        case 9:
          v[i] = T[(rgb2hsv(p) >> 16) & 255];
          break;
        case 10:
          v[i] = T[(rgb2hsv(p) >> 8) & 255];
          break;
        default:
          v[i] = 0;
          break;  // separations are refused before the run
      }
    }
    return v;
  }
  switch (o.kind) {
    case kOperandConstant:
      std::fill_n(v, n, o.value);
      break;
    case 17:
      std::copy_n(env.x.data(), n, v);
      break;
    case 18:
      std::fill_n(v, n, env.y);
      break;
    case 19:
      // A new number for each pixel on each load, so two uses of this term in a formula differ.
      for (int i = 0; i < n; ++i) v[i] = hv(FixRand() & 4095);
      break;
    case 20:
      std::copy_n(env.rand_col.data(), n, v);
      break;
    case 21:
      // The random number is drawn once and fills the whole row.
      std::fill_n(v, n, hv(FixRand() & 4095));
      break;
    case 42:
      for (int i = 0; i < n; ++i) v[i] = T[env.grain[size_t(i)]];
      break;
    case 43:
      std::copy_n(env.dist.data(), n, v);
      break;
    case 44:
      std::copy_n(env.angle.data(), n, v);
      break;
    default:
      if (o.kind >= 22 && o.kind <= 41) std::fill_n(v, n, ColourValue(o.kind));
      else std::fill_n(v, n, hv(0));
      break;
  }
  return v;
}

// Scales back to a byte with rounding and clamps what is out of range: 2056 * 255 + 2048, shifted
// by 12, gives 128 again, and negative values give 0.
uint32_t Byte(hv v) { return uint32_t(std::clamp((int(v) * 255 + 2048) >> 12, 0, 255)); }

// Writes one channel of the row buffer and keeps the other bits of each pixel. Operands that are
// no picture channel are ignored, so callers can pass a temporary result without a test.
void Store(co_env& env, const hv* v, const channel_operand& o) {
  if (!IsPicture(o) || o.kind > 10) return;
  const bool source = o.flags & kOperandSource;
  uint32_t* row = source ? env.src_row.data() : env.dst_row.data();
  // Destination pixels past the clipped width are never stored to.
  const int n = source ? env.count : env.dst_count;
  for (int i = 0; i < n; ++i) {
    uint32_t& p = row[i];
    const uint32_t b = Byte(v[i]);
    switch (o.kind) {
      case 1:
        p = (p & 0xFF00FFFFu) | b << 16;
        break;
      case 2:
        p = (p & 0xFFFF00FFu) | b << 8;
        break;
      case 3:
        p = (p & 0xFFFFFF00u) | b;
        break;
      case 4:
        p = (p & 0x00FFFFFFu) | b << 24;
        break;
      case 5:
        // Kinds 5 to 7 are read as complements, so the complement is undone here; storing a value
        // just read leaves the pixel's channel as it was.
        p = (p & 0xFFFFFF00u) | (255 - b);
        break;
      case 6:
        p = (p & 0xFFFF00FFu) | (255 - b) << 8;
        break;
      case 7:
        p = (p & 0xFF00FFFFu) | (255 - b) << 16;
        break;
      case 8: {
        // Hue is masked instead of clamped: a value of 6144, one and a half turns, becomes 383 and
        // then 127.
        const uint32_t hue = uint32_t((int(v[i]) * 255 + 2048) >> 12) & 255;  // the hue wraps
        p = hsv2rgb((rgb2hsv(p) & 0x00FFFFFFu) | hue << 24);
        break;
      }
      case 9:
        p = hsv2rgb((rgb2hsv(p) & 0xFF00FFFFu) | b << 16);
        break;
      case 10:
        p = hsv2rgb((rgb2hsv(p) & 0xFFFF00FFu) | b << 8);
        break;
      default:
        break;
    }
  }
}

bool execute(co_env& env, const channel_operation& op) {
  const int n = env.count;
  const int flags = chanop_flags(op.opcode);
  const hv* in[3] = {};
  // Inputs beyond op.count stay null, so an opcode must be emitted with the number of inputs its
  // case below uses.
  for (int i = 0; i < op.count && i < 3; ++i)
    if (!(in[i] = Load(env, *Inputs(op, i)))) return false;
  if (op.opcode == kOpAssign) {
    if (op.result.kind == kOperandTemporary) {
      std::copy_n(in[0], n, env.Slot(op.result.ident));
      env.assigned[op.result.ident] = 1;
    } else {
      Store(env, in[0], op.result);
    }
    return true;
  }
  if (op.opcode == kOpSwap) {
    // Both inputs were loaded into separate vectors above, so the first store cannot change what
    // the second one writes.
    Store(env, in[0], op.b);
    Store(env, in[1], op.a);
    return true;
  }
  // Operations from here on write into a slot of their own, which the compiler numbers apart from
  // the input slots.
  hv* r = env.Slot(op.result.ident);
  env.assigned[op.result.ident] = 1;
  const hv *a = in[0], *b = in[1], *c = in[2];
  switch (op.opcode) {
    case kOpAdd:
      add_vectors(a, b, r, n);
      break;
    case kOpSubtract:
      sub_vectors(a, b, r, n);
      break;
    case kOpMultiply:
      mul_vectors(a, b, r, n);
      break;
    case kOpDivide:
      div_vectors(a, b, r, n);
      break;
    case kOpLerp:
      lerp_vectors(a, b, c, r, n);
      break;
    case kOpMin:
      min_vectors(a, b, r, n);
      break;
    case kOpMax:
      max_vectors(a, b, r, n);
      break;
    case kOpSqrt:
      sqrt_vectors(a, r, n);
      break;
    case kOpPow:
      pow_vectors(a, b, r, n);
      break;
    case kOpLog:
      log_vectors(a, r, n);
      break;
    case kOpExp:
      exp_vectors(a, r, n);
      break;
    case kOpSin:
      sin_vectors(a, r, n);
      break;
    case kOpCos:
      cos_vectors(a, r, n);
      break;
    case kOpAtan2:
      atan2_vectors(a, b, r, n);
      break;
    case kOpUsin:
      usin_vectors(a, r, n);
      break;
    case kOpUcos:
      ucos_vectors(a, r, n);
      break;
    case kOpUatan2:
      uatan2_vectors(a, b, r, n);
      break;
    case kOpStep:
      step_vectors(a, b, r, n);
      break;
    case kOpUclip:
      uclip_vectors(a, r, n);
      break;
    case kOpXfposmap:
      xfposmap_vectors(a, b, r, n);
      break;
    case kOpAbs:
      abs_vectors(a, r, n);
      break;
    case kOpUmod:
      umod_vectors(a, r, n);
      break;
    default:
      std::fill_n(r, n, hv(0));
      break;
  }
  if (flags & kStoresResult) Store(env, r, op.result);
  return true;
}

// What a program touches, gathered before the run so that unneeded reads, buffers and per-pixel
// geometry can be skipped.
struct Usage {
  int slots = 0;
  bool src_read = false, src_written = false, dst_read = false, dst_written = false;
  bool grain = false, distance = false, angle = false, separations = false;
};

Usage Scan(const channel_operation* code, short count) {
  Usage u;
  for (int k = 0; k < count; ++k) {
    const channel_operation& op = code[k];
    const channel_operand* all[4] = {&op.result, &op.a, &op.b, &op.c};
    // The result comes first in the array, followed by the inputs in use; the unused operands of
    // the operation are not looked at.
    const int used = 1 + std::min<int>(op.count, 3);
    for (int i = 0; i < used; ++i) {
      const channel_operand& o = *all[i];
      // The highest ident plus one sizes the slot block, so idents 0 to 6 need seven slots.
      u.slots = std::max(u.slots, o.ident + 1);
      // Swap writes its inputs and not its result, so its operands 1 and 2 count as written.
      const bool written = (op.opcode == kOpSwap && i > 0) || (op.opcode == kOpAssign && i == 0) ||
                           (i == 0 && (chanop_flags(op.opcode) & kStoresResult));
      if (IsPicture(o)) {
        if (o.flags & kOperandSource) (written ? u.src_written : u.src_read) = true;
        if (o.flags & kOperandDestination) (written ? u.dst_written : u.dst_read) = true;
      }
      if (o.kind >= 11 && o.kind <= 14) u.separations = true;
      u.grain |= o.kind == 42;
      u.distance |= o.kind == 43;
      u.angle |= o.kind == 44;
    }
  }
  // Storing replaces a single channel, so a row that is written must be read first or its other
  // channels would be lost.
  u.src_read |= u.src_written;
  u.dst_read |= u.dst_written;
  return u;
}

// The operations whose values are the same in every row: their inputs are constants, the
// horizontal position, the column randoms, the colours or such results, and their result is a
// slot that nothing else writes. They run in the first row only; their slots keep the values.
std::vector<bool> RowInvariant(const channel_operation* code, short count) {
  // 256 entries cover every ident, which is one byte wide.
  std::vector<int> writes(256, 0);
  for (int k = 0; k < count; ++k) {
    const channel_operation& op = code[k];
    if ((chanop_flags(op.opcode) & kMakesVector) ||
        (op.opcode == kOpAssign && op.result.kind == kOperandTemporary))
      ++writes[op.result.ident];
  }
  std::vector<bool> invariant_slot(256, false), out(size_t(count), false);
  const auto invariant = [&](const channel_operand& o) {
    if (o.kind == kOperandTemporary) return bool(invariant_slot[o.ident]);
    return o.kind == kOperandConstant || o.kind == 17 || o.kind == 20 || (o.kind >= 22 && o.kind <= 41);
  };
  for (int k = 0; k < count; ++k) {
    const channel_operation& op = code[k];
    // A variable's slot is filled by an assign, which makes no vector, so variables are never
    // marked invariant and whatever reads them runs in each row.
    if (!(chanop_flags(op.opcode) & kMakesVector) || op.result.kind != kOperandTemporary ||
        writes[op.result.ident] != 1)
      continue;
    bool all = true;
    // One forward pass is enough because inputs come from earlier operations. In x * 2 + y the
    // product is marked, but the sum is not, since y changes with the row.
    for (int i = 0; i < op.count && i < 3; ++i) all = all && invariant(*Inputs(op, i));
    if (all) out[size_t(k)] = invariant_slot[op.result.ident] = true;
  }
  return out;
}

}  // namespace

pic_slice make_slice(picture* pic, const Rect& r) {
  return pic_slice{pic, r.top, r.left, r.bottom, r.right, short(r.bottom - r.top), short(r.right - r.left)};
}

bool evaluate(const pic_slice* source, const pic_slice* destination, const channel_operation* code,
              short count, const HuemotiveRowSink* sink) {
  // An empty program is refused here too, although parse2 accepts an empty line with a count of 0.
  if (!source || !source->pic || !code || count <= 0 || source->width <= 0 || source->height <= 0)
    return false;
  const Usage u = Scan(code, count);
  if (u.separations) {
    localerror(kErrorNoSeparations);
    return false;
  }
  const bool has_dst = destination && destination->pic && destination->width > 0 && destination->height > 0;
  // dst_read also covers writing, so a program that only stores to the destination needs one as
  // well.
  if (u.dst_read && !has_dst) {
    localerror(kErrorNoDestination);
    return false;
  }
  const pic_slice& s = *source;
  co_env env;
  env.count = s.width;
  const int n = env.count;
  try {
    env.src_row.assign(size_t(n), 0);
    if (u.dst_read) env.dst_row.assign(size_t(n), 0);
    env.x.resize(size_t(n));
    env.rand_col.resize(size_t(n));
    env.slots.assign(size_t(std::max(u.slots, 1)) * size_t(n), 0);
    env.assigned.assign(size_t(std::max(u.slots, 1)), 0);
    if (u.grain) env.grain.assign(size_t(n), 0);
    if (u.angle) env.angle.resize(size_t(n));
    if (u.distance) env.dist.resize(size_t(n));
  } catch (const std::bad_alloc&) {
    host_stop_alert(kAlertEffectOutOfMemory);
    return false;
  }
  for (int i = 0; i < 256; ++i) env.unit[i] = hv(i * 4096 / 255);
  for (int i = 0; i < n; ++i) {
    // Runs from 0 to just below 4096: in a row of 100 pixels, column 50 gives 2048 and column 99
    // gives 4055.
    env.x[size_t(i)] = hv((int64_t(i) * 65536 / n) >> 4);
    // Drawn once per run, so a column has the same number in every row. The draws happen even when
    // the program does not use them and so advance the random stream.
    env.rand_col[size_t(i)] = hv(FixRand() & 4095);
  }
  const int cx = (s.left + s.right) / 2, cy = (s.top + s.bottom) / 2;
  // Half the longer side, scaled by 65536; distances from the centre are divided by it, so both
  // axes share one scale and the rings stay round.
  const double unit_distance = double(std::max(s.width, s.height)) * 65536.0 / 2.0;

  const std::vector<bool> invariant = RowInvariant(code, count);
  // From here on every exit must reach wk_done, so errors end the loop instead of returning.
  effects::wk_start(kTitleRunning);
  bool ok = true;
  for (int r = s.top; r < s.bottom && ok; ++r) {
    env.y = hv((int64_t(r - s.top) * 65536 / s.height) >> 4);
    if (u.src_read) s.pic->color_db->pb_get(r, s.left, n, env.src_row.data());
    env.dst_count = 0;
    int dr = 0;
    if (u.dst_read) {
      const pic_slice& d = *destination;
      // Rows are matched from the top of each slice: with tops 10 and 40, source row 12 meets
      // destination row 42.
      dr = r + d.top - s.top;
      // Cleared for each row, so columns and rows that the destination does not cover read as 0
      // and not as leftovers from the row before.
      std::fill(env.dst_row.begin(), env.dst_row.end(), 0u);
      // Clipped to the destination's slice: nothing outside it is read or written.
      if (dr >= d.top && dr < d.bottom) {
        env.dst_count = std::min<int>(n, d.width);
        d.pic->color_db->pb_get(dr, d.left, env.dst_count, env.dst_row.data());
      }
    }
    // Without a grain hook the buffer keeps its zeros and the grain term is 0.
    if (u.grain && effects_hooks().grain_get)
      effects_hooks().grain_get(short(r), s.left, short(n), env.grain.data());
    for (int i = 0; i < n; ++i) {
      const int column = s.left + i;
      if (u.angle) env.angle[size_t(i)] = hv(frac_atan2(r - cy, column - cx) >> 4);
      if (u.distance)
        env.dist[size_t(i)] = hv(
            int32_t(double(quick_length(short(column - cx), short(r - cy))) / unit_distance * 65536.0) >> 4);
    }
    // The first row runs every operation; later rows skip the invariant ones and find their
    // results still in the slots.
    for (int k = 0; k < count && ok; ++k)
      if (r == s.top || !invariant[size_t(k)]) ok = execute(env, code[k]);
    // Leaves before the writes, so a row whose operations failed is not stored half done.
    if (!ok) break;
    // The row is written only after all its operations. With a sink the picture itself stays
    // unchanged.
    if (u.src_written) {
      if (sink) sink->row(s.pic, r, s.left, n, env.src_row.data());
      else s.pic->color_db->pb_put(r, s.left, n, env.src_row.data());
    }
    if (u.dst_written && env.dst_count > 0) {
      if (sink) sink->row(destination->pic, dr, destination->left, env.dst_count, env.dst_row.data());
      else destination->pic->color_db->pb_put(dr, destination->left, env.dst_count, env.dst_row.data());
    }
    // Called after the row is stored, so a stop keeps this row and makes the result false, even on
    // the last row.
    if (effects::wk_fraction((long(r - s.top + 1) << 16) / s.height, true)) ok = false;
  }
  effects::wk_done();
  return ok;
}
