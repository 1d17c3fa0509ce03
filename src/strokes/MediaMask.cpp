/*
 * Thins a wet layer's paint planes row by row under the document's mask, whose top byte is 0 where
 * the paint goes entirely and 255 where it stays. The visible colour is not touched until
 * media_layer_redraw derives it again from the planes.
 */
#include "strokes/MediaMask.h"

#include <cstring>
#include <vector>

#include "brushengine/core/DyePixel.h"
#include "strokes/MediaLayers.h"

namespace {

// Must equal kNoInkDepth read as a float, or cleared pixels would differ from those of a new
// layer.
constexpr float kNoInk = -0.5f;

// Planes move 32-bit words even where they hold floats; memcpy reinterprets the bits without
// breaking aliasing rules.
float as_float(uint32_t v) {
  float f;
  std::memcpy(&f, &v, sizeof f);
  return f;
}
uint32_t bits_of(float f) {
  uint32_t v;
  std::memcpy(&v, &f, sizeof v);
  return v;
}

// Each dye of the word scaled by s / 256; none left where s is 0.
uint32_t thinned_dye(uint32_t word, uint32_t s) {
  if (s == 0) return 0;
  dyePixel const d(word);
  dyePixel out;
  // The shift rounds down: a dye of 100 at s = 128 becomes 50, and at s = 254 becomes 99.
  out.Store((uint32_t(d.GetCyan()) * s) >> 8, (uint32_t(d.GetMagenta()) * s) >> 8,
            (uint32_t(d.GetYellow()) * s) >> 8);
  return out.Get();
}

// One plane's row, each word changed where the document's mask byte is below 255.
template <class Change>
void follow(picture_database& plane, int y, int left, int n, uint32_t const* under,
            std::vector<uint32_t>& row, Change change) {
  if (!plane.valid()) return;
  plane->pb_get(short(y), short(left), short(n), row.data());
  for (int i = 0; i < n; ++i) {
    uint32_t const s = under[i] >> 24;
    if (s < 255) row[size_t(i)] = change(row[size_t(i)], s);
  }
  plane->pb_put(short(y), short(left), short(n), row.data());
}

}  // namespace

bool media_planes_follow_mask(picture* layer, int y, int left, int n, uint32_t const* under) {
  if (!layer || n <= 0) return false;
  bool const water = dynamic_cast<water_color_layer*>(layer) != nullptr;
  bool const ink = !water && dynamic_cast<liquid_ink_layer*>(layer) != nullptr;
  if (!water && !ink) return false;
  std::vector<uint32_t> row(static_cast<size_t>(n));
  if (water) {
    follow(layer->depth_db, y, left, n, under, row, thinned_dye);
    follow(layer->wet_db, y, left, n, under, row, thinned_dye);
    follow(layer->mask_db, y, left, n, under, row, [](uint32_t w, uint32_t s) {
      return s == 0 ? bits_of(0.0f) : bits_of(as_float(w) * float(s) / 255.0f);
    });
    return true;
  }
  // Ink fades toward -0.5, not 0, because 0 is a height and the default threshold. Height 0.5 at s
  // = 51 keeps a fifth of its distance: 0.5 - 1.0 * 0.8 = -0.3, now below that threshold.
  follow(layer->depth_db, y, left, n, under, row, [](uint32_t w, uint32_t s) {
    if (s == 0) return bits_of(kNoInk);
    float const v = as_float(w);
    return bits_of(v + (kNoInk - v) * (1.0f - float(s) / 255.0f));
  });
  return true;
}

void media_layer_redraw(picture* layer, Rect const& r) {
  if (auto* water = dynamic_cast<water_color_layer*>(layer)) water->draw_R(&r, false);
  else if (auto* ink = dynamic_cast<liquid_ink_layer*>(layer)) ink->m2d_draw_R(&r);
}
