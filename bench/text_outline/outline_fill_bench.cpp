// The scan converter filling outlines into an 8-bit mask, its rows handed over in runs as the
// program's mask rendering takes them, against cairo filling the same paths, anti-aliased, into an
// A8 surface, both on a 1024 x 1024 raster cleared before every fill: a flattened circle, a
// 200-point star under both fill rules, and a page of DejaVu Sans glyphs.
// Before timing, each pair's total coverage is compared: within 0.5 % for the circle and the
// glyphs; within 5 % for the star, whose arms cross inside rows, where the converter applies the
// fill rule at the rows' top boundaries only (cairo applies it on sub-rows).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kvcore/fonts/KVFontList.h"
#include "raster/Mask8.h"
#include "text_outline/BezierEvaluator.h"
#include "text_outline/FontList.h"
#include "text_outline/OutlineRender.h"
#include "text_outline/ScanConverter.h"

namespace {

constexpr int kSide = 1024;

struct Pt {
  double x, y;
};
using Contour = std::vector<Pt>;
struct Outline {
  std::vector<Contour> contours;
  bool nonZero = true;
};

Outline Circle() {
  Contour c;
  for (int i = 0; i < 512; ++i) {
    const double a = i * 2 * M_PI / 512;
    c.push_back({512 + 480 * std::cos(a), 512 + 480 * std::sin(a)});
  }
  return {{c}, true};
}

// 200 points joined every 67th: a star whose arms cross, so the two rules differ.
Outline Star(bool nonZero) {
  Contour c;
  for (int i = 0; i < 200; ++i) {
    const double a = (i * 67 % 200) * 2 * M_PI / 200;
    const double r = i % 2 ? 500 : 380;
    c.push_back({512 + r * std::cos(a), 512 + r * std::sin(a)});
  }
  return {{c}, nonZero};
}

// DejaVu Sans glyph outlines at 28 pixels, flattened to a quarter pixel, in lines down the page.
Outline GlyphPage() {
  Outline page;
  TFontList* list = TFontList::GetFontList();
  std::unique_ptr<CScanConverter> sc(CScanConverter::Create());
  CFontList fonts(list, sc.get());
  CFont* font = fonts.LoadFont(TKVDynamicString("DejaVu Sans"));
  if (!font) return page;
  CBezierEvaluator bez;
  bez.Init(9);
  const std::string text = "The quick brown fox jumps over the lazy dog 0123456789 ";
  const double size = 28;
  double x = 4, y = 30;
  size_t at = 0;
  while (y < kSide - 8) {
    const auto c = (unsigned char)text[at++ % text.size()];
    TCharacterMetrics m;
    font->GetMetrics(c, m);
    const double advance = m.advanceX / 65536.0 * size;
    if (x + advance > kSide - 4) {
      x = 4;
      y += size * 1.2;
      continue;
    }
    std::vector<CShape*> stack;
    CQueue* contours = font->BeginUsingShapes(c);
    for (CQueue* q = contours->Begin(); q != contours->End(); q = q->next)
      stack.push_back(static_cast<CShape*>(q));
    while (!stack.empty()) {
      CShape* s = stack.back();
      stack.pop_back();
      for (CQueue* q = s->children.Begin(); q != s->children.End(); q = q->next)
        stack.push_back(static_cast<CShape*>(q));
      if (!s->HasPoints()) continue;
      Contour contour;
      const auto place = [&](CFixedPoint2 const& p) {
        return CFixedPoint2(long(x * 65536 + double(p.x) * size), long(y * 65536 + double(p.y) * size));
      };
      for (short i = 0; i < s->count; ++i) {
        TControlPoint const& a = s->points[i];
        bez.Evaluate(place(a.anchor), place(a.c1), place(a.c2), place(s->points[i + 1].anchor), 16384);
        short n;
        CFixedPoint2* pts;
        bez.GetBezier(n, pts);
        for (short k = 0; k + 1 < n; ++k) contour.push_back({pts[k].x / 65536.0, pts[k].y / 65536.0});
      }
      page.contours.push_back(contour);
    }
    x += advance;
  }
  return page;
}

struct Ours {
  std::unique_ptr<CScanConverter> sc{CScanConverter::Create()};
  std::vector<unsigned char> pixels = std::vector<unsigned char>(size_t(kSide) * kSide);
  CMask8 mask;
  Ours() { mask.Init(kSide, kSide, pixels.data()); }
  void Fill(Outline const& o) {
    std::memset(pixels.data(), 0, pixels.size());
    sc->StartRender(o.nonZero, kSide, kSide);
    for (Contour const& c : o.contours)
      for (size_t i = 0; i < c.size(); ++i) {
        Pt a = c[i], b = c[(i + 1) % c.size()];
        sc->AddEdge(float(a.x), float(a.y), float(b.x), float(b.y));
      }
    MaskSpanContext context{&mask, 0x10000};
    sc->RenderRuns(&context, mask8_run_procs);
  }
  double Total() const {
    double t = 0;
    for (unsigned char v : pixels) t += v;
    return t;
  }
};

struct Cairo {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, kSide, kSide);
  cairo_t* cr = cairo_create(surface);
  ~Cairo() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  void Fill(Outline const& o) {
    cairo_surface_flush(surface);
    std::memset(cairo_image_surface_get_data(surface), 0,
                size_t(cairo_image_surface_get_stride(surface)) * kSide);
    cairo_surface_mark_dirty(surface);
    cairo_new_path(cr);
    for (Contour const& c : o.contours) {
      cairo_move_to(cr, float(c[0].x), float(c[0].y));
      for (size_t i = 1; i < c.size(); ++i) cairo_line_to(cr, float(c[i].x), float(c[i].y));
      cairo_close_path(cr);
    }
    cairo_set_fill_rule(cr, o.nonZero ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
    cairo_surface_flush(surface);
  }
  double Total() {
    double t = 0;
    unsigned char const* d = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) t += d[y * stride + x];
    return t;
  }
};

Outline const& Shape(int which) {
  static const Outline shapes[] = {Circle(), Star(true), Star(false), GlyphPage()};
  return shapes[which];
}
const char* const kNames[] = {"circle", "star nonzero", "star evenodd", "glyph page"};

bool SameCoverage(int which, std::string& why) {
  Ours ours;
  Cairo cairo;
  ours.Fill(Shape(which));
  cairo.Fill(Shape(which));
  const double a = ours.Total(), b = cairo.Total();
  const double tolerance = which == 1 || which == 2 ? 0.05 : 0.005;
  if (b <= 0 || std::fabs(a - b) > tolerance * b) {
    why = std::string(kNames[which]) + ": coverage " + std::to_string(a) + " against cairo's " +
          std::to_string(b);
    return false;
  }
  return true;
}

void BM_ScanConverter(benchmark::State& state) {
  const int which = int(state.range(0));
  std::string why;
  if (!SameCoverage(which, why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  Ours ours;
  for (auto _ : state) {
    ours.Fill(Shape(which));
    benchmark::DoNotOptimize(ours.pixels.data());
  }
  state.SetLabel(kNames[which]);
}

void BM_Cairo(benchmark::State& state) {
  const int which = int(state.range(0));
  Cairo cairo;
  for (auto _ : state) {
    cairo.Fill(Shape(which));
    benchmark::DoNotOptimize(cairo_image_surface_get_data(cairo.surface));
  }
  state.SetLabel(kNames[which]);
}

BENCHMARK(BM_ScanConverter)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Cairo)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
