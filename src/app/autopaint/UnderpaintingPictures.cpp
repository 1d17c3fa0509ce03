// The underpainting's picture steps: the colour schemes and the other documents' statistics, the
// smart blur and the edge effect, each over a rectangle of the target's colour plane.
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/autopaint/UnderpaintingManager.h"
#include "docwindow/Documents.h"
#include "effects/core/EffectFrame.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/pixels/SelectionWrites.h"

namespace app {
namespace {

constexpr short kAlertOutOfMemory = 11;
// The progress titles of the smart blur and the edge effect.
constexpr short kSmartBlurProgressTitle = 4234, kEdgeProgressTitle = 4235;

// A progress run for the time of a step, advanced in `parts` equal parts. The user cannot stop
// these steps: the effect is committed or reverted as a whole.
struct Progress {
  Progress(short title, int parts) : parts(std::max(1, parts)) {
    effects::wk_start(title);
    effects::wk_fraction(0, false);
  }
  ~Progress() {
    effects::wk_fraction(0x10000, false);
    effects::wk_done();
  }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  // One more part done, and `within` (0..1) of the next one.
  void step() { report(double(++done)); }
  void within(double part) { report(double(done) + std::clamp(part, 0.0, 1.0)); }

 private:
  void report(double at) { effects::wk_fraction(long(at / double(parts) * 65536.0 + 0.5), false); }
  int parts;
  int done = 0;
};

bool Inside(const picture* p, const Rect& r) {
  return r.top >= 0 && r.left >= 0 && r.bottom <= p->height && r.right <= p->width && r.bottom > r.top &&
         r.right > r.left;
}

// The rectangle's rows of `p`, one after the other; empty when it cannot be had.
std::vector<std::uint32_t> ReadRect(picture* p, const Rect& r) {
  std::vector<std::uint32_t> pixels;
  if (!p || !p->color_db.valid() || !Inside(p, r)) return pixels;
  const int w = r.right - r.left;
  try {
    pixels.resize(std::size_t(w) * std::size_t(r.bottom - r.top));
  } catch (const std::bad_alloc&) {
    host_stop_alert(kAlertOutOfMemory);
    return {};
  }
  for (int v = r.top; v < r.bottom; ++v)
    p->color_db->pb_get(v, r.left, w, pixels.data() + std::size_t(v - r.top) * std::size_t(w));
  return pixels;
}

}  // namespace

void CopyResult(const std::uint32_t* pixels, picture* target, const Rect& r, bool merge,
                const std::function<void(double)>& progress) {
  if (!pixels || !target || !Inside(target, r)) return;
  const int w = r.right - r.left;
  std::vector<std::uint32_t> fresh(static_cast<std::size_t>(w)), own(merge ? static_cast<std::size_t>(w) : 0);
  for (int v = r.top; v < r.bottom; ++v) {
    if (progress) progress(double(v - r.top) / double(r.bottom - r.top));
    std::copy_n(pixels + std::size_t(v - r.top) * std::size_t(w), w, fresh.begin());
    if (merge) {
      target->color_db->pb_get(v, r.left, w, own.data());
      restore_frisket_mask(target, short(v), r.left, short(w), fresh.data(), own.data(), false);
    }
    target->color_db->pb_put(v, r.left, w, fresh.data());
  }
}

void DoColorMatch(picture* target, const Rect& rect, short index, bool merge) {
  const auto& schemes = g_underpaint().schemes;
  if (index >= 1 && index <= kColorSchemes) {
    const UnderpaintingColorScheme scheme = schemes[std::size_t(index - 1)];
    std::vector<std::uint32_t> pixels = ReadRect(target, rect);
    if (pixels.empty()) return;
    transfer_statistics(pixels, [&](const ChannelStatistics& own) {
      return transfer_target(own, scheme_statistics(scheme), scheme.lumaWeight, scheme.lumaSpread,
                             scheme.chromaWeight, scheme.chromaSpread);
    });
    CopyResult(pixels.data(), target, rect, merge);
    return;
  }
  if (index < kFirstDocumentScheme) return;
  const std::vector<canvas*>& docs = open_documents();
  const std::size_t at = std::size_t(index - kFirstDocumentScheme);
  if (at >= docs.size() || !docs[at]) return;
  canvas* source = docs[at];
  std::vector<std::uint32_t> whole = ReadRect(source, Rect{0, 0, source->height, source->width});
  if (whole.empty()) return;
  for (std::uint32_t& p : whole) p = rgb_to_ycbcr(p);
  ChannelStatistics sourceStats;
  if (!channel_statistics(whole, sourceStats)) return;
  whole = {};
  std::vector<std::uint32_t> pixels = ReadRect(target, rect);
  if (pixels.empty()) return;
  transfer_statistics(pixels, [&](const ChannelStatistics& own) {
    return transfer_target(own, sourceStats, 1.0, 1.0, 1.0, 1.0);
  });
  CopyResult(pixels.data(), target, rect, merge);
}

void SmartBlur(picture* target, const Rect& rect, bool merge, float amount) {
  std::vector<std::uint32_t> pixels = ReadRect(target, rect);
  if (pixels.empty()) return;
  Progress progress(kSmartBlurProgressTitle, 6 * smart_blur_steps(amount) + 3);
  smart_blur(pixels, rect.right - rect.left, rect.bottom - rect.top, amount, [&] { progress.step(); });
  CopyResult(pixels.data(), target, rect, merge, [&](double part) { progress.within(part); });
  progress.step();
}

namespace {

// A running box of half-width `k` along `count` values `stride` apart, the ends held.
void BoxAlong(float* values, int count, int stride, int k, std::vector<float>& line) {
  if (k <= 0 || count <= 1) return;
  line.assign(std::size_t(count), 0.0f);
  for (int i = 0; i < count; ++i) line[std::size_t(i)] = values[std::size_t(i) * std::size_t(stride)];
  auto at = [&](int i) { return line[std::size_t(std::clamp(i, 0, count - 1))]; };
  double sum = 0;
  for (int i = -k; i <= k; ++i) sum += at(i);
  const double n = 2.0 * k + 1.0;
  for (int i = 0; i < count; ++i) {
    values[std::size_t(i) * std::size_t(stride)] = float(sum / n);
    sum += at(i + k + 1) - at(i - k);
  }
}

// Whether (x, y) lies inside the closed polygon (even-odd).
bool InPolygon(const std::vector<JagPoint>& pts, double x, double y) {
  bool in = false;
  for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    const JagPoint& a = pts[i];
    const JagPoint& b = pts[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

}  // namespace

void DoEdgeEffect(picture* target, bool keepSelection) {
  CUnderpaintingMgr& m = g_underpaint();
  if (!target || !target->color_db.valid()) return;
  const int H = target->height, W = target->width;
  if (H <= 0 || W <= 0) return;
  const bool isLayer = !target->is_document;
  Progress progress(kEdgeProgressTitle, isLayer ? 5 : 7);
  if (!isLayer) progress.step();  // the canvas taken up as a floating selection
  const int inset = edge_inset(m.edgeAmount, W, H);
  const double left = inset, top = inset, right = W - inset, bottom = H - inset;
  std::vector<float> mask;
  try {
    mask.assign(std::size_t(W) * std::size_t(H), 0.0f);
  } catch (const std::bad_alloc&) {
    host_stop_alert(kAlertOutOfMemory);
    return;
  }
  // A document's selection is the top bytes of its pixels (255 where it leaves a pixel alone):
  // with one kept, it is the outline.
  const bool bySelection = keepSelection && target->is_document;
  std::vector<std::uint32_t> row(static_cast<std::size_t>(W));
  std::vector<JagPoint> jag;
  if (m.edgeTypeValue == 3 && !bySelection) jag = jag_points(left, top, right, bottom, inset, m.random);
  const double cx = (left + right) / 2, cy = (top + bottom) / 2;
  const double rx = std::max(0.5, (right - left) / 2), ry = std::max(0.5, (bottom - top) / 2);
  for (int v = 0; v < H; ++v) {
    if (bySelection) {
      target->color_db->pb_get(v, 0, W, row.data());
      for (int h = 0; h < W; ++h)
        mask[std::size_t(v) * std::size_t(W) + std::size_t(h)] =
            1.0f - float(row[std::size_t(h)] >> 24) / 255.0f;
      continue;
    }
    for (int h = 0; h < W; ++h) {
      const double x = h + 0.5, y = v + 0.5;
      bool in = false;
      switch (m.edgeTypeValue) {
        case 2:
          in = ((x - cx) / rx) * ((x - cx) / rx) + ((y - cy) / ry) * ((y - cy) / ry) <= 1.0;
          break;
        case 3:
          in = InPolygon(jag, x, y);
          break;
        default:
          in = x >= left && x < right && y >= top && y < bottom;
          break;
      }
      mask[std::size_t(v) * std::size_t(W) + std::size_t(h)] = in ? 1.0f : 0.0f;
    }
  }
  // Feathered inside the outline: the box spreads the step over twice the feather, and only its
  // inner half is kept, so pixels on the outline are cleared and those a feather inside kept.
  progress.step();  // the outline
  const int feather = edge_feather(inset);
  if (feather > 0) {
    std::vector<float> line;
    for (int v = 0; v < H; ++v) BoxAlong(mask.data() + std::size_t(v) * std::size_t(W), W, 1, feather, line);
    for (int h = 0; h < W; ++h) BoxAlong(mask.data() + h, H, W, feather, line);
    for (float& f : mask) f = std::clamp(2.0f * f - 1.0f, 0.0f, 1.0f);
  }
  progress.step();  // feathered
  progress.step();  // what lies outside it is what is cleared
  auto* doc = dynamic_cast<canvas*>(target);
  const std::uint32_t paper = doc ? doc->paper_color : 0xFFFFFFFFu;
  for (int v = 0; v < H; ++v) {
    progress.within(double(v) / double(H));
    target->color_db->pb_get(v, 0, W, row.data());
    for (int h = 0; h < W; ++h) {
      const float keep = mask[std::size_t(v) * std::size_t(W) + std::size_t(h)];
      if (keep >= 1.0f) continue;
      std::uint32_t& p = row[std::size_t(h)];
      if (isLayer) {
        const std::uint32_t a = std::uint32_t(std::lround(float(p >> 24) * keep));
        p = (p & 0x00FFFFFFu) | (a << 24);
        continue;
      }
      std::uint32_t out = p & 0xFF000000u;
      for (int shift = 0; shift < 24; shift += 8) {
        const float c = float((p >> shift) & 0xFF), q = float((paper >> shift) & 0xFF);
        out |= std::uint32_t(std::lround(q + (c - q) * keep)) << shift;
      }
      p = out;
    }
    target->color_db->pb_put(v, 0, W, row.data());
  }
  progress.step();                // cleared
  if (!isLayer) progress.step();  // dropped back into the canvas
  progress.step();                // the selection as it was
}

}  // namespace app
