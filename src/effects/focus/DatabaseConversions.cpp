// The conversions between pixels and float luminance, and the linear remap of floats.
#include "effects/focus/DatabaseConversions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "effects/core/RowBuffer.h"
#include "effects/focus/FloatDatabase.h"

namespace {

bool Usable(picture_database db, const Rect* rect) {
  return db.valid() && rect && rect->bottom > rect->top && rect->right > rect->left;
}

inline float AsFloat(uint32_t w) {
  float f;
  std::memcpy(&f, &w, sizeof f);
  return f;
}
inline uint32_t AsWord(float f) {
  uint32_t w;
  std::memcpy(&w, &f, sizeof w);
  return w;
}

inline uint32_t Grey(float level) { return uint32_t(std::lround(255.0f * level)) * 0x010101u; }

// The part of the edge from p (one side of the threshold) to q (the other) before the crossing.
inline float T(float p, float q) { return p / (p - q); }

// The share of the cell with corners a b (upper) c d (lower) above 0.
float Coverage(float a, float b, float c, float d) {
  const int kind = (a > 0 ? 1 : 0) | (b > 0 ? 2 : 0) | (c > 0 ? 4 : 0) | (d > 0 ? 8 : 0);
  switch (kind) {
    case 0:
      return 0;
    case 1:
      return 0.5f * T(a, b) * T(a, c);
    case 2:
      return 0.5f * T(b, a) * T(b, d);
    case 3:
      return 0.5f * (T(a, c) + T(b, d));
    case 4:
      return 0.5f * T(c, a) * T(c, d);
    case 5:
      return 0.5f * (T(a, b) + T(c, d));
    case 6:
      return 0.5f * (T(b, a) * T(b, d) + T(c, a) * T(c, d));
    case 7:
      return 1 - 0.5f * T(d, b) * T(d, c);
    case 8:
      return 0.5f * T(d, b) * T(d, c);
    case 9:
      return 0.5f * (T(a, b) * T(a, c) + T(d, b) * T(d, c));
    case 10:
      return 0.5f * (T(b, a) + T(d, c));
    case 11:
      return 1 - 0.5f * T(c, a) * T(c, d);
    case 12:
      return 0.5f * (T(c, a) + T(d, b));
    case 13:
      return 1 - 0.5f * T(b, a) * T(b, d);
    case 14:
      return 1 - 0.5f * T(a, b) * T(a, c);
    default:
      return 1;
  }
}

// Row y's W floats less the threshold, with the last repeated once more at index W.
void ReadSamples(picture_database db, const Rect& r, short y, float threshold, uint32_t* words, float* out) {
  const long w = r.right - r.left;
  db->pb_get(y, r.left, int(w), words);
  for (long x = 0; x < w; ++x) out[x] = AsFloat(words[x]) - threshold;
  out[w] = out[w - 1];
}

// The contour walk; pixel(g, kind) makes each output word from the grey level (0 .. 255) and the
// cell's case (0 none inside, 15 all).
template <typename Pixel>
void Contour(picture_database db, const Rect* rect, float threshold, DatabaseProgress progress, Pixel pixel) {
  if (!Usable(db, rect)) return;
  const Rect r = *rect;
  const long w = r.right - r.left, h = r.bottom - r.top;
  effects::RowBuffer out{size_t(w)}, current{size_t(w + 1)}, next{size_t(w + 1)};
  if (!out || !current || !next) return;
  // The sample rows hold floats in words of their own; the read goes through `out` first.
  float* cur = reinterpret_cast<float*>(current.data());
  float* nxt = reinterpret_cast<float*>(next.data());
  ReadSamples(db, r, r.top, threshold, out.data(), cur);
  for (short y = r.top; y < r.bottom; ++y) {
    if (y + 1 < r.bottom) ReadSamples(db, r, short(y + 1), threshold, out.data(), nxt);
    else std::copy_n(cur, w + 1, nxt);
    for (long x = 0; x < w; ++x) {
      const float a = cur[x], b = cur[x + 1], c = nxt[x], d = nxt[x + 1];
      const float cover = Coverage(a, b, c, d);
      out[x] = pixel(uint32_t(std::lround(255.0f * cover)));
    }
    db->pb_put(y, r.left, int(w), out.data());
    if (progress) progress(float(y - r.top) / float(h));
    std::swap(cur, nxt);
  }
}

// Each float of the rectangle replaced by map(v), in place.
template <typename Map>
void EachWord(picture_database db, const Rect* rect, DatabaseProgress progress, Map map) {
  if (!Usable(db, rect)) return;
  const long w = rect->right - rect->left, h = rect->bottom - rect->top;
  effects::RowBuffer row{size_t(w)};
  if (!row) return;
  for (short y = rect->top; y < rect->bottom; ++y) {
    db->pb_get(y, rect->left, int(w), row.data());
    for (long x = 0; x < w; ++x) row[x] = map(row[x]);
    db->pb_put(y, rect->left, int(w), row.data());
    if (progress) progress(float(y - rect->top) / float(h));
  }
}

}  // namespace

void convert_to_luminance(picture_database db, const Rect* rect, DatabaseProgress progress) {
  EachWord(db, rect, progress, [](uint32_t p) {
    const float red = float((p >> 16) & 0xFF), green = float((p >> 8) & 0xFF), blue = float(p & 0xFF);
    return AsWord((red * 0.0011764706f + green * 0.0023137254f) + blue * 0.00043137255f);
  });
}

void convert_to_pixel(picture_database db, const Rect* rect, float threshold, DatabaseProgress progress) {
  Contour(db, rect, threshold, progress, [](uint32_t g) { return g * 0x010101u; });
}

void convert_to_masked_pixel(picture_database db, const Rect* rect, float threshold, unsigned long colour,
                             DatabaseProgress progress) {
  const uint32_t rgb = uint32_t(colour) & 0x00FFFFFFu;
  Contour(db, rect, threshold, progress, [rgb](uint32_t g) { return g << 24 | rgb; });
}

void convert_to_pixel_classic(picture_database db, const Rect* rect, DatabaseProgress progress) {
  EachWord(db, rect, progress, [](uint32_t v) {
    const float f = AsFloat(v);
    return Grey(std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f));
  });
}

void transfer_database(picture_database db, const Rect* rect, float low, float high,
                       DatabaseProgress progress) {
  if (high == low) {
    EachWord(db, rect, progress, [low](uint32_t v) { return AsWord(AsFloat(v) > low ? 1.0f : 0.0f); });
    return;
  }
  const float k = 1.0f / (high - low);
  EachWord(db, rect, progress, [low, k](uint32_t v) {
    const float u = (AsFloat(v) - low) * k;
    return AsWord(u < 0 ? 0.0f : std::min(u, 1.0f));
  });
}
