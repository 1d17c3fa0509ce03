#include "docwindow/brushghost/BrushGhost.h"

#include <cmath>
#include <new>

#include "brushengine/core/HostRecords.h"
#include "brushengine/dabs/DabShapes.h"
#include "brushlibrary/BrushDefinition.h"
#include "brushlibrary/BrushVariables.h"
#include "docwindow/brushtool/BrushSubstitution.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/PictureState.h"
#include "strokes/MediaLayers.h"

namespace {

constexpr std::int32_t kFixedOne = 0x10000;
constexpr std::int32_t kSinglePixelDab = 1, kStaticBristleDab = 2, kLastSizedDab = 27;
constexpr double kFlatRadiusFactor = 0.9;
// Dabs up to this many pixels across show filled; larger ones as their outline.
constexpr int kLargestFilledDab = 6;
constexpr std::uint32_t kDabBackground = 0xFFFFFFFFu;

bool insideDab(std::uint32_t pixel) { return (pixel & 0xFFu) < 128; }

}  // namespace

int ghost_dab_size(std::int32_t dabType, std::int32_t r) {
  if (dabType == kSinglePixelDab) return 1;
  if (dabType == kStaticBristleDab) return int(2.0 * (double(r) / kFixedOne + 1.0));
  if (dabType == 0 || (dabType >= 3 && dabType <= kLastSizedDab)) return 2 * (r >> 16) + 5;
  return 0;
}

std::int32_t ghost_screen_radius(BrushDefinition const& brush, std::int32_t scale) {
  const std::int64_t radius = std::llround(double(brush.radius) * kFixedOne);
  std::int32_t r = std::int32_t(radius * scale / kFixedOne);
  if (brush.is_flat_brush()) r = std::int32_t(r * kFlatRadiusFactor);
  return r;
}

GhostPicture outline_from_picture(GhostPicture const& dab) {
  GhostPicture out;
  out.width = dab.width;
  out.height = dab.height;
  out.pixels.assign(dab.pixels.size(), kGhostOutlineWhite);
  const int w = dab.width, h = dab.height;
  if (w <= 0 || h <= 0) return out;
  // A virtual column left of the picture counts as outside.
  auto inside = [&](int x, int y) { return x >= 0 && insideDab(dab.at(x, y)); };
  // A mark lands one column right of the outside pixel it belongs to; past the last column it
  // would fall into the next row (or past the picture on the last row), so it is dropped there.
  auto mark = [&](int x, int y) {
    if (x + 1 < w) out.at(x + 1, y) = kGhostOutlineBlack;
  };
  auto markOutside = [&](int x, int y) {
    if (!inside(x, y)) mark(x, y);
  };
  auto rowPairs = [&](int y) {
    for (int c = 0; c < w; ++c)
      if (inside(c - 1, y) != inside(c, y)) {
        markOutside(c - 1, y);
        markOutside(c, y);
      }
  };
  rowPairs(0);
  if (h > 1) rowPairs(h - 1);
  for (int y = 1; y + 1 < h; ++y) {
    for (int c = 0; c + 1 < w; ++c) {
      const bool a = inside(c - 1, y - 1), b = inside(c, y - 1), d = inside(c - 1, y), e = inside(c, y);
      if ((a && b && d && e) || (!a && !b && !d && !e)) continue;
      markOutside(c - 1, y - 1);
      markOutside(c, y - 1);
      markOutside(c - 1, y);
      markOutside(c, y);
    }
    const int c = w - 2;
    if (c >= 0 && inside(c, y - 1) != inside(c, y)) {
      markOutside(c, y - 1);
      markOutside(c, y);
    }
  }
  return out;
}

bool ghost_over_wet_water_color() {
  picture* p = main_drawing_picture;
  if (!p || layer_kind(p->kind).medium != LayerMedium::kWatercolour) return false;
  Rect const& wet = static_cast<water_color_layer*>(p)->wet_rect;
  return wet.right > wet.left && wet.bottom > wet.top;
}

int CBrushGhost::getDabSize(std::int32_t r) const {
  return ghost_dab_size(BrushSubstitution::instance().getCurrentBrush().dab_type, r);
}

void CBrushGhost::computeResizePic(GhostPicture& pic) const {
  TsryEditArea const* current = TsryEditArea::GetCurrent();
  const std::int32_t scale = current && current->GetCanvas() ? current->GetCanvas()->zoom : kFixedOne;
  BrushDefinition const& brush = *glbTessary.bdef;
  const std::int32_t r = ghost_screen_radius(brush, scale);
  const int size = ghost_dab_size(brush.dab_type, r);
  pic.width = pic.height = size;
  pic.pixels.assign(std::size_t(size) * size, kDabBackground);
  if (size <= 0) return;
  const auto angle = std::int32_t(std::lround(double(brush.base_angle) * kFixedOne));
  display_brush_dab(reinterpret_cast<PenPicture>(penpic_body), r, angle, pic.pixels.data(), size, size,
                    size * 4);
}

void CBrushGhost::computeDab() {
  BrushSubstitution& substitution = BrushSubstitution::instance();
  substitution.switchToSubstitution();
  try {
    GhostPicture pic;
    computeResizePic(pic);
    hasDab = pic.width > 0;
    if (hasDab && glbTessary.bdef->dab_type != kStaticBristleDab &&
        (pic.width > kLargestFilledDab || pic.height > kLargestFilledDab))
      dab = outline_from_picture(pic);
    else dab = std::move(pic);
  } catch (std::bad_alloc const&) {
    hasDab = false;
    dab = GhostPicture{};
  }
  substitution.switchToMain();
  valid = hasDab;
}

bool CBrushGhost::draw(WinPoint p, bool eraseOnly) {
  if (ghost_over_wet_water_color()) return false;
  BrushDefinition const& brush = BrushSubstitution::instance().getCurrentBrush();
  if (brush.is_palette_knife_brush()) {
    if (!valid) {
      computeDab();
      if (!valid) return false;
      const double theta = double(brush.mouse_bearing) * 2 * M_PI;
      knifeOffsetY = std::int16_t(std::lround(std::sin(theta) * (dab.height / 2)));
      knifeOffsetX = std::int16_t(std::lround(-std::cos(theta) * (dab.width / 2)));
    }
    p = WinPoint(p.x + knifeOffsetX, p.y + knifeOffsetY);
  }
  // Already shown there. Not when only erasing (it goes), nor for a picture out of date (the
  // old outline is replaced by the new one even where the pointer rests).
  if (visible && p == position && valid && !eraseOnly) return true;
  const bool wasValid = valid;
  if (!valid) erase();  // the old outline no longer matches the brush
  if (!eraseOnly) {
    if (!valid) computeDab();
    if (!valid) return false;
    drawXOR(p);
  }
  // The new one is drawn first, so the two never both vanish.
  if (wasValid) erase();
  position = p;
  visible = !eraseOnly;
  return true;
}

void CBrushGhost::invalidate() { valid = false; }

void CBrushGhost::erase() {
  if (visible && drawXOR(position)) visible = false;
}

Rect CBrushGhost::drawnRect() const {
  if (!hasDab) return Rect{0, 0, 0, 0};
  const int top = position.y - dab.height / 2, left = position.x - dab.width / 2;
  return Rect{short(top), short(left), short(top + dab.height), short(left + dab.width)};
}
