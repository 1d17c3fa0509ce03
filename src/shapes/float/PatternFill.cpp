/*
 * Inverts the document-to-target transform once, at construction, so that drawing a row just maps
 * each target pixel centre back to pattern space and wraps it into the tile. A constructor check
 * that fails leaves pixels_ null, which Active() reports; Row reads the pixels without testing, so
 * its callers must ask first. The run functions fill the caller's line buffer through Row, then
 * composite it through the coverage.
 */
#include "shapes/float/PatternFill.h"

#include <cmath>

#include "raster/combine/ScanComposite.h"
#include "shapes/float/ColorPattern.h"

namespace {

// v mod n in 0 .. n - 1, a point that is not a number taking the pattern's first pixel.
long Wrap(double v, long n) {
  if (!std::isfinite(v)) return 0;
  const double r = std::fmod(std::floor(v), double(n));
  const long k = long(r);
  // fmod keeps the sign of v: for v = -0.5 and n = 8, floor gives -1, k is -1, and the result is
  // 7.
  return k < 0 ? k + n : k;
}

}  // namespace

PatternFill::PatternFill(CColorPattern const* pattern, DTAffine2D const& t) {
  if (!pattern || !pattern->IsPattern() || !pattern->PatternPixels()) return;
  if (pattern->PatternWidth() <= 0 || pattern->PatternHeight() <= 0) return;
  const double det = double(t.a) * t.d - double(t.b) * t.c;
  // Written as a negated comparison so that a determinant that is not a number is refused too.
  if (!(std::fabs(det) > 1e-12) || !std::isfinite(det)) return;
  // The inverse of x' = a x + c y + e, y' = b x + d y + f, shifted to the pattern's origin.
  ia_ = t.d / det;
  ic_ = -t.c / det;
  ib_ = -t.b / det;
  id_ = t.a / det;
  ie_ = -(ia_ * t.e + ic_ * t.f) - pattern->PatternRect().left;
  if_ = -(ib_ * t.e + id_ * t.f) - pattern->PatternRect().top;
  pixels_ = pattern->PatternPixels();
  width_ = pattern->PatternWidth();
  height_ = pattern->PatternHeight();
}

void PatternFill::Row(long x, long y, long count, CPixel base, CPixel* out) const {
  const uint32_t top = base.v & 0xFF000000u;
  for (long i = 0; i < count; ++i) {
    const double cx = double(x + i) + 0.5, cy = double(y) + 0.5;
    const long px = Wrap(ia_ * cx + ic_ * cy + ie_, width_);
    const long py = Wrap(ib_ * cx + id_ * cy + if_, height_);
    out[i].v = (pixels_[py * width_ + px] & 0x00FFFFFFu) | top;
  }
}

CPixel PatternFill::At(long x, long y, CPixel base) const {
  CPixel p{base};
  if (Active()) Row(x, y, 1, base, &p);
  return p;
}

PatternFill PatternFill::Shifted(long dx, long dy) const {
  // The mapping is linear, so moving the target's origin changes the two offsets and leaves the
  // matrix alone.
  PatternFill f = *this;
  f.ie_ += ia_ * double(dx) + ic_ * double(dy);
  f.if_ += ib_ * double(dx) + id_ * double(dy);
  return f;
}

void composite_pattern_run(PatternFill const& fill, short method, int32_t opacity, CPixel* dst, long x,
                           long y, CPixel base, int32_t const* coverage, long count, CPixel* line) {
  fill.Row(x, y, count, base, line);
  composite_scan(method, opacity, dst, line, coverage, short(count));
}

void composite_pattern_run8(PatternFill const& fill, short method, int32_t opacity, CPixel* dst, long x,
                            long y, CPixel base, unsigned char const* coverage, long count, CPixel* line) {
  fill.Row(x, y, count, base, line);
  composite_scan8(method, opacity, dst, line, coverage, short(count));
}
