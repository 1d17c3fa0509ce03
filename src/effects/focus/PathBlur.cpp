/*
 * Blurs along a path: each output pixel is the mean of samples taken at the path's points, shifted
 * so that a chosen anchor point sits on the pixel. do_path_blur resolves the target, widens the
 * output area where transparency can spread, saves for undo and calls pathblur_rect. That worker
 * picks one of four modes, for colour, a layer with coverage, transparency alone or a mask, and
 * sends finished rows either to the preview pane or to a scratch image. The scratch image is
 * written back only after the last row, so samples come from unblurred pixels throughout. Path and
 * bias are shared through path_blur_state, and positions are 16.16 fixed point.
 */
#include "effects/focus/PathBlur.h"

#include <algorithm>
#include <new>

#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsHooks.h"
#include "effects/core/EffectsState.h"
#include "effects/core/RowBuffer.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/Sampling.h"
#include "picture/model/UndoRedo.h"
#include "picture/pixels/SelectionWrites.h"
#include "picture/records/UserMask.h"
#include "selection/masks/MaskStore.h"

namespace effects {

namespace {

constexpr int kBusyCursor = 4, kArrowCursor = -1;

bool PreserveTransparency() {
  const EffectsHooks& host = effects_hooks();
  return host.preserve_transparency && host.preserve_transparency();
}

// Rounds a 16.16 length up to whole pixels and turns negatives into 0: 1.5 (0x18000) gives 2,
// exactly 1 gives 1. The sum is made in 64 bits so that adding 0xFFFF cannot overflow.
int32_t Ceil(int32_t fixed) { return std::max<int32_t>(0, int32_t((int64_t(fixed) + 0xFFFF) >> 16)); }

// `v` must be within 0 .. 255, or the channels run into each other.
uint32_t Grey(uint32_t v) { return v << 16 | v << 8 | v; }

// Per-side growth of a rectangle clipped to `within`.
Rect Grown(const Rect& r, const PathReach& g, const Rect& within) {
  Rect out = r;
  outset_rect(out, g.top, g.left, g.bottom, g.right);
  return Rect{std::max(out.top, within.top), std::max(out.left, within.left),
              std::min(out.bottom, within.bottom), std::min(out.right, within.right)};
}

// The colour sampler's bilinear read over a flat copy of a plain picture's colour plane, the same
// arithmetic as pb_get_tmap_color (positions clamped inside, pixel centres at +0.5), without a
// tile lookup a sample: the blur takes up to 500 samples a pixel.
class FlatColour {
 public:
  // An empty px_ is the signal to use pb_get_tmap_color instead. It stays empty for no picture,
  // for wrap modes 1 to 3, which this clamping read does not imitate, when memory runs out, and
  // for a side under 2 pixels, as the bilinear read needs a neighbour to the right and one below.
  explicit FlatColour(picture* p) : p_(p) {
    if (!p || p->width < 2 || p->height < 2 || (p->wrap_enabled && p->wrap_mode >= 1 && p->wrap_mode <= 3))
      return;
    w_ = p->width;
    h_ = p->height;
    try {
      px_.resize(size_t(w_) * size_t(h_));
    } catch (const std::bad_alloc&) {
      px_.clear();
      return;
    }
    for (short y = 0; y < h_; ++y) p->color_db->pb_get(y, 0, short(w_), px_.data() + size_t(y) * size_t(w_));
  }
  void operator()(long x, long y, short* out) const {
    if (px_.empty()) return pb_get_tmap_color(p_, x, y, out);
    // Taking off half a pixel puts whole positions on pixel centres: x = 5.5 (0x58000) becomes
    // 0x50000, pixel 5 with no share of pixel 6.
    const int64_t cx = Clamp(int64_t(x) - 0x8000, int64_t(w_) << 16);
    const int64_t cy = Clamp(int64_t(y) - 0x8000, int64_t(h_) << 16);
    const uint32_t* upper = px_.data() + size_t(cy >> 16) * size_t(w_) + size_t(cx >> 16);
    const uint32_t* lower = upper + w_;
    // Fractions are cut to 15 bits. Shifting the product by 11 rather than 15 leaves four extra
    // bits, so channels come out in sixteenths, 0 .. 4080. Halfway between 0 and 255 gives 255 *
    // 16384 >> 11 = 2040.
    const auto fx = int32_t((cx & 0xFFFF) >> 1), fy = int32_t((cy & 0xFFFF) >> 1);
    for (int i = 0; i < 3; ++i) {
      const int shift = 16 - 8 * i;
      auto ch = [shift](uint32_t v) { return int32_t((v >> shift) & 0xFF); };
      const int32_t left = ch(upper[0]) * 16 + (((ch(lower[0]) - ch(upper[0])) * fy) >> 11);
      const int32_t right = ch(upper[1]) * 16 + (((ch(lower[1]) - ch(upper[1])) * fy) >> 11);
      out[i] = short(left + (((right - left) * fx) >> 15));
    }
  }

 private:
  // Holds a position just short of the last pixel so that the neighbour at +1 exists. For a width
  // of 10, anything from 0x90000 up becomes 0x8FFFF: pixel 8 with nearly the full share of pixel
  // 9.
  static int64_t Clamp(int64_t v, int64_t hi) {
    v = std::max<int64_t>(v, 0);
    if (v >= hi - 0x10000) v = hi - 0x10001;
    return std::max<int64_t>(v, 0);
  }
  // Borrowed, and needed for the fallback read, so the picture must outlive this object.
  picture* p_;
  int w_ = 0, h_ = 0;
  std::vector<uint32_t> px_;
};

}  // namespace

// Rounds to the nearest index: 4 points with bias 0.5 give int(1.5 + 0.5) = 2. A bias outside 0 ..
// 1 ends at the first or last point. The 0 for an empty path is not a usable index, so callers
// must have a point before they look it up.
int path_blur_anchor(int n, double bias) {
  if (n <= 0) return 0;
  return std::clamp(int((n - 1) * bias + 0.5), 0, n - 1);
}

void add_point_to_bounds(PathPoint p, int32_t& min_x, int32_t& min_y, int32_t& max_x, int32_t& max_y) {
  min_x = std::min(min_x, p.x);
  min_y = std::min(min_y, p.y);
  max_x = std::max(max_x, p.x);
  max_y = std::max(max_y, p.y);
}

void outset_rect(Rect& r, short top, short left, short bottom, short right) {
  r.top = short(r.top - top);
  r.left = short(r.left - left);
  r.bottom = short(r.bottom + bottom);
  r.right = short(r.right + right);
}

// Tells how far the blur can carry paint on each side. Since a pixel reads at its position minus
// the move, paint travels in the direction of the move: points from 1.5 left to 3 right of the
// anchor give 2 on the left and 3 on the right.
PathReach path_blur_reach(const std::vector<PathPoint>& path, double bias) {
  if (path.empty()) return {};
  const PathPoint a = path[size_t(path_blur_anchor(int(path.size()), bias))];
  // Starting at 0 counts the anchor itself, so no side comes out negative.
  int32_t min_x = 0, min_y = 0, max_x = 0, max_y = 0;
  for (const PathPoint& p : path)
    add_point_to_bounds(PathPoint{p.x - a.x, p.y - a.y}, min_x, min_y, max_x, max_y);
  auto side = [](int32_t v) { return short(std::min<int32_t>(Ceil(v), 0x7FFF)); };
  return PathReach{side(-min_y), side(-min_x), side(max_y), side(max_x)};
}

// The order matters: a selected floater mask means transparency alone, even where the layer also
// uses its mask. A user or layer mask entry without mask data falls through to the layer tests.
PathBlurMode path_blur_mode(picture* target) {
  canvas* doc = canvas::main_buffer;
  const mask_entry* entry = doc ? doc->selected_mask : nullptr;
  if (entry && entry->type == kMaskFloater) return PathBlurMode::LayerTransparency;
  if (entry && entry->type >= kMaskUser && entry->type <= kMaskLayer && entry->mask)
    return PathBlurMode::Mask;
  const auto* l = dynamic_cast<const layer*>(target);
  if (l && !target->is_document && l->use_mask && !PreserveTransparency())
    return PathBlurMode::TransparentLayer;
  return PathBlurMode::Colour;
}

// `R` is the area written and `S` the area whose pixels count as present; `R` may be larger when
// paint spreads. An empty rectangle is a success with nothing to do. The path needs at least one
// point, because the anchor is looked up in it and the sums are divided by its length.
bool pathblur_rect(picture* target, const Rect& R, const Rect& S, bool use_mask, bool preview) {
  if (!target || !target->color_db.valid() || !path_blur_buffer()) return false;
  const short W = short(R.right - R.left);
  const long H = R.bottom - R.top;
  if (W <= 0 || H <= 0 || S.right <= S.left || S.bottom <= S.top) return true;
  const PathBlurMode mode = path_blur_mode(target);
  canvas* doc = canvas::main_buffer;
  user_mask* mask = mode == PathBlurMode::Mask && doc ? doc->selected_mask->mask : nullptr;
  std::vector<uint32_t> scratch;
  if (!preview) {
    try {
      scratch.resize(size_t(W) * size_t(H));
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  const short SW = short(S.right - S.left);
  // `inside` serves two uses, a row of `S` for the layer modes and a row of `R` for the mask
  // blend, so it takes the wider of the two.
  RowBuffer row{size_t(W)}, copy{size_t(W)}, inside{size_t(std::max(W, SW))};
  if (!row || !copy || !inside) {
    host_stop_alert(kAlertEffectOutOfMemory);
    if (!preview) undo(true);
    return false;
  }
  // The layer modes use the alpha-aware sampler, so for them no flat copy is made.
  const FlatColour colour_at(mode == PathBlurMode::Colour || mode == PathBlurMode::Mask ? target : nullptr);
  const std::vector<PathPoint>& path = path_blur_state().pb_buf;
  const long n = long(path.size());
  const PathPoint a = path[size_t(path_blur_anchor(int(n), path_blur_state().pb_bias))];
  std::vector<PathPoint> moves;
  moves.reserve(path.size());
  for (const PathPoint& p : path) moves.push_back(PathPoint{p.x - a.x, p.y - a.y});
  // The flag reverses how the sampler's fourth value is read: normally 4080 means no coverage,
  // inverted it means full coverage.
  const bool inverted = [&] {
    const auto* l = dynamic_cast<const layer*>(target);
    return l && l->mask_inverted;
  }();
  const bool clamped_reads =
      mode == PathBlurMode::TransparentLayer || mode == PathBlurMode::LayerTransparency;
  // Offsets from the target's own coordinates to the canvas's, needed where the document's mask
  // byte is looked up.
  const short dv = target->is_document ? 0 : target->origin_v,
              dh = target->is_document ? 0 : target->origin_h;

  const PreviewRows& pane = effects_state().preview_rows;
  uint32_t* scan = nullptr;
  uint32_t* next = nullptr;
  short rows = 0;
  if (preview) {
    scan = next = pane.start ? pane.start() : nullptr;
  } else {
    host_set_cursor(kBusyCursor);
    // The progress title is one of list 400's.
    aborted = false;
    TKVStringUTF8 title;
    GetIndexString(title, kPathBlurStrings, kPathBlurProgressTitle);
    host_progress_start(title.ToUTF8().c_str());
  }
  bool ok = true;
  for (short y = R.top; y < R.bottom && ok; ++y) {
    // Pixels of `R` beyond `S` take the colour of the nearest pixel in `S` with the top byte
    // forced to 255. This gives the grown border a sensible colour, which matters in
    // LayerTransparency, where only the top byte is replaced afterwards.
    if (clamped_reads) {
      const short sy = std::clamp<short>(y, S.top, short(S.bottom - 1));
      const bool outside_row = y < S.top || y >= S.bottom;
      target->color_db->pb_get(sy, S.left, SW, inside.data());
      for (short i = 0; i < W; ++i) {
        const short x = short(R.left + i);
        const short sx = std::clamp<short>(x, S.left, short(S.right - 1));
        uint32_t p = inside[size_t(sx - S.left)];
        if (outside_row || x != sx) p |= 0xFF000000u;
        row[size_t(i)] = p;
      }
    } else if (mask) {
      get_mask_span(mask, y, R.left, W, row.data(), 3);
    } else {
      target->color_db->pb_get(y, R.left, W, row.data());
    }
    // The old row is kept before the loop below overwrites it in place; the selection blend needs
    // both.
    if (use_mask) std::copy_n(row.data(), W, copy.data());
    const long Y = long(y) << 16;
    for (short i = 0; i < W; ++i) {
      const long X = long(R.left + i) << 16;
      uint32_t& out = row[size_t(i)];
      switch (mode) {
        case PathBlurMode::Colour: {
          long sum[3] = {0, 0, 0};
          for (const PathPoint& m : moves) {
            short s[3] = {0, 0, 0};
            colour_at(X - m.x, Y - m.y, s);
            sum[0] += s[0];
            sum[1] += s[1];
            sum[2] += s[2];
          }
          uint32_t v = out & 0xFF000000u;
          // The mean is rounded and then brought from sixteenths back to 8 bits. Two samples of
          // 4080 and 0 give (1 + 4080) / 2 = 2040, then (2040 + 8) >> 4 = 128. The pixel's top
          // byte stays as read.
          for (int c = 0; c < 3; ++c) v |= uint32_t(((n / 2 + sum[c]) / n + 8) >> 4) << (16 - 8 * c);
          out = v;
          break;
        }
        case PathBlurMode::TransparentLayer: {
          long weights = 0, sum[3] = {0, 0, 0};
          for (const PathPoint& m : moves) {
            short s[4] = {0, 0, 0, 0};
            pb_get_tmap_color_alpha_transparent(target, X - m.x, Y - m.y, s);
            // Colours are weighted by coverage so that hidden colours do not bleed in: a sample
            // without coverage has weight 0 and adds nothing.
            const long w = inverted ? s[3] : 4080 - s[3];
            weights += w;
            for (int c = 0; c < 3; ++c) sum[c] += (long(s[c]) * w + 2048) >> 12;
          }
          // The weights lose 6 bits and each product above lost 12, so multiplying by 64 before
          // dividing restores the scale. The cut in `q` can push a result too high, hence the
          // clamp: one full white sample gives sum 4064 and q 63, which works out at 258 and is
          // held to 255.
          const long q = weights >> 6;
          // A total weight under 64 would mean dividing by zero.
          if (q == 0) {
            out = 0xFF000000u;
            break;
          }
          const long h = q / 2;
          uint32_t v = 0;
          for (int c = 0; c < 3; ++c)
            v |= uint32_t(std::clamp<long>(((sum[c] * 64 + h) / q + 8) >> 4, 0, 255)) << (16 - 8 * c);
          // The mean coverage in 8 bits, turned back into the sense the layer stores. Two samples
          // weighing 4080 and 0 give 128, stored as 127 in a layer that is not inverted.
          const long m = ((n / 2 + weights) / n + 8) >> 4;
          out = v | uint32_t(std::clamp<long>(inverted ? m : 255 - m, 0, 255)) << 24;
          break;
        }
        case PathBlurMode::LayerTransparency: {
          // The transparency alone moves: the alpha-aware sampler's mask values are averaged.
          long sum = 0;
          for (const PathPoint& m : moves) {
            short s[4] = {0, 0, 0, 0};
            pb_get_tmap_color_alpha_transparent(target, X - m.x, Y - m.y, s);
            sum += s[3];
          }
          out = (out & 0x00FFFFFFu) | uint32_t(std::clamp<long>(((n / 2 + sum) / n + 8) >> 4, 0, 255)) << 24;
          break;
        }
        case PathBlurMode::Mask: {
          // The picture's blue, moved along the path, becomes the mask's value.
          long sum = 0;
          for (const PathPoint& m : moves) {
            short s[3] = {0, 0, 0};
            colour_at(X - m.x, Y - m.y, s);
            sum += s[2];
          }
          // Mask values travel in the top byte of `row`, where the selection blend, the preview
          // and the final put expect them.
          out = uint32_t(std::clamp<long>(((n / 2 + sum) / n + 8) >> 4, 0, 255)) << 24;
          break;
        }
      }
    }
    if (use_mask) {
      if (mask) {
        // Outside the selection the old value comes back, weighed by the document's mask byte.
        target->color_db->pb_get(short(y + dv), short(R.left + dh), W, inside.data());
        if (doc && doc != target) doc->color_db->pb_get(short(y + dv), short(R.left + dh), W, inside.data());
        for (short i = 0; i < W; ++i) {
          const uint32_t m = inside[size_t(i)] >> 24, fresh = row[size_t(i)] >> 24,
                         old = copy[size_t(i)] >> 24;
          // A mask byte of 255 brings back the old value, 0 keeps the fresh one, and 127 rounds
          // the division. Fresh 200, old 100 and a byte of 51 give 46027 / 255 = 180.
          row[size_t(i)] = ((fresh * (255 - m) + old * m + 127) / 255) << 24;
        }
      } else {
        restore_frisket_mask(target, y, R.left, W, row.data(), copy.data(), clamped_reads);
      }
    }
    if (preview) {
      // Without a pane the rows are worked out but go nowhere, and the call still reports success.
      if (!next) continue;
      for (short i = 0; i < W; ++i) {
        const uint32_t p = row[size_t(i)];
        next[i] = mode == PathBlurMode::Mask || mode == PathBlurMode::LayerTransparency ? Grey(p >> 24) : p;
      }
      next += pane.next_scan ? pane.next_scan(next, W) : W;
      ++rows;
      continue;
    }
    std::copy_n(row.data(), W, scratch.data() + size_t(y - R.top) * size_t(W));
    // Counting from 1 makes the last row report exactly 0x10000. A true result means the user
    // stopped, which ends the loop.
    if (wk_fraction(((long(y) - R.top + 1) << 16) / H, true)) ok = false;
  }
  if (preview) {
    if (scan && pane.end) pane.end(scan, rows);
    return true;
  }
  wk_done();
  host_set_cursor(kArrowCursor);
  // Nothing has been written to the target yet; undo(true) takes back the step that do_path_blur
  // saved before the call.
  if (!ok) {
    undo(true);
    return false;
  }
  for (short y = R.top; y < R.bottom; ++y) {
    uint32_t* line = scratch.data() + size_t(y - R.top) * size_t(W);
    if (mask) put_mask_span(mask, y, R.left, W, line, 3);
    else target->color_db->pb_put(y, R.left, W, line);
  }
  return true;
}

// Leaves quietly without a path, a target or, outside scripts, a dialog that agrees. The mode is
// read after the dialog has closed.
void do_path_blur(short from_script, PathBlurDialog dialog) {
  if (!path_blur_buffer()) return;
  EffectTarget t;
  if (!resolve_target(t, from_script != 0)) return;
  PathBlurState& state = path_blur_state();
  state.pb_use_mask = !t.plain;
  if (!from_script && (!dialog || !dialog(t.pic, t.rect))) return;
  const PathBlurMode mode = path_blur_mode(t.pic);
  const Rect S = t.rect;
  Rect R = S;
  // Only these two modes can carry paint past the old edge. In the others `R` stays equal to `S`.
  if (mode == PathBlurMode::TransparentLayer || mode == PathBlurMode::LayerTransparency) {
    const PathReach g = path_blur_reach(state.pb_buf, state.pb_bias);
    if (t.whole) R = Grown(R, g, Rect{0, 0, t.pic->height, t.pic->width});
    if (t.layer) {
      // The layer's own rectangle (its coordinates), its bounds in the canvas and the canvas's.
      picture* l = t.pic;
      const Rect placed{l->origin_v, l->origin_h, short(l->origin_v + l->height),
                        short(l->origin_h + l->width)};
      // For a layer the growth starts again from `S`, whether or not the whole target was taken.
      // The rectangles live in different coordinates, so each is clipped to its own frame: the
      // layer's size, the layer's place on the canvas, and the canvas.
      R = Grown(S, g, Rect{0, 0, l->height, l->width});
      t.doc->effect_rect_local = R;
      l->effect_rect = R;
      l->bounds = Grown(l->bounds, g, placed);
      t.doc->effect_rect = Grown(t.doc->effect_rect, g, Rect{0, 0, t.doc->height, t.doc->width});
    }
  }
  // Clears a stop left over from earlier work before the step is saved; the reset at the end does
  // the same for whatever runs next.
  aborted = false;
  // The step must cover `R` rather than `S`, as the worker writes the grown border too.
  if (!save_target_for_undo(t, R, short(kTokenPathBlur))) return;
  if (pathblur_rect(t.pic, R, S, state.pb_use_mask, false)) {
    // finish_effect is given the grown rectangle. A run that failed or was stopped skips both it
    // and the recording.
    t.rect = R;
    finish_effect(t, rec_path_blur);
  }
  aborted = false;
}

}  // namespace effects
