// rerender_mosaic_rect of a whole 3000 x 2000 canvas holding 20,000 tiles (seeded, slightly
// tilted quadrilaterals in rows), against cairo filling the same outlines even-odd with grey
// antialiasing in the tile colours over the grout colour on an image surface of the same size.
// One pass each. The pictures are checked against each other: nearly every pixel within a few
// levels. "ratio" is our time over cairo's.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "TimedPass.h"
#include "mosaic/MosaicRecords.h"
#include "mosaic/TileGeometry.h"
#include "mosaic/TileRender.h"
#include "picture/model/Picture.h"
#include "raster/RIP.h"
#include "raster/tiles/PictureDatabase.h"

namespace {

constexpr int kWidth = 3000, kHeight = 2000;
constexpr uint32_t kGrout = 0x00D0D0C8u;

// 20,000 tiles: 200 columns of 15 pixels by 100 rows of 20, each a quadrilateral about 11 x 14
// with its corners moved by up to a pixel.
void lay(canvas* doc) {
  std::mt19937 random(154);
  std::uniform_real_distribution<double> wobble(-1.0, 1.0);
  std::uniform_int_distribution<uint32_t> colour(0, 0xFFFFFF);
  for (int row = 0; row < 100; ++row)
    for (int col = 0; col < 200; ++col) {
      double const x = col * 15 + 2, y = row * 20 + 3;
      mosaic_tile* t = alloc_mosaic_tile();
      t->color = colour(random);
      t->outline = alloc_tile_boundary(4);
      double const corners[4][2] = {{x, y}, {x + 11, y}, {x + 11, y + 14}, {x, y + 14}};
      for (int k = 0; k < 4; ++k)
        t->outline->pts()[k] = {int32_t((corners[k][0] + wobble(random)) * 65536),
                                int32_t((corners[k][1] + wobble(random)) * 65536)};
      t->outline->pts()[4] = t->outline->pts()[0];
      tile_boundary_bounds(t->outline);
      insqueue(tile_list(doc)->prev, t);
    }
}

void BM_RerenderMosaicVsCairo(benchmark::State& state) {
  if (!RIP_init()) {
    state.SkipWithError("no raster engine");
    return;
  }
  auto* doc = new canvas;
  doc->is_document = true;
  doc->height = kHeight;
  doc->width = kWidth;
  doc->bounds = {0, 0, kHeight, kWidth};
  doc->paper_color = kGrout;
  make_picture_plane(doc, kColourPlane, 0xFF000000, kTileDataColour);
  lay(doc);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);

  double ours = 0, theirs = 0;
  for (auto _ : state) {
    ours += Seconds([&] {
      rerender_mosaic_rect(doc, fixed_bounds{0, 0, kWidth << 16, kHeight << 16}, false);
    });
    theirs += Seconds([&] {
      cairo_set_source_rgb(cr, (kGrout >> 16 & 255) / 255.0, (kGrout >> 8 & 255) / 255.0,
                           (kGrout & 255) / 255.0);
      cairo_paint(cr);
      for (queue* q = tile_list(doc)->next; q != tile_list(doc); q = q->next) {
        auto* t = static_cast<mosaic_tile*>(q);
        tile_point const* p = t->outline->pts();
        cairo_move_to(cr, p[0].x / 65536.0, p[0].y / 65536.0);
        for (int k = 1; k < t->outline->n; ++k) cairo_line_to(cr, p[k].x / 65536.0, p[k].y / 65536.0);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, (t->color >> 16 & 255) / 255.0, (t->color >> 8 & 255) / 255.0,
                             (t->color & 255) / 255.0);
        cairo_fill(cr);
      }
      cairo_surface_flush(surface);
    });
  }

  // Pixels more than 40 levels apart in a channel (edges sampled differently) stay under 5 %.
  unsigned char const* data = cairo_image_surface_get_data(surface);
  int const stride = cairo_image_surface_get_stride(surface);
  std::vector<uint32_t> row(kWidth);
  long apart = 0;
  for (int y = 0; y < kHeight; ++y) {
    doc->plane(kColourPlane)->pb_get(y, 0, kWidth, row.data());
    auto const* theirs_row = reinterpret_cast<uint32_t const*>(data + long(y) * stride);
    for (int x = 0; x < kWidth; ++x)
      for (int shift : {16, 8, 0})
        if (std::abs(int(row[x] >> shift & 255) - int(theirs_row[x] >> shift & 255)) > 40) {
          ++apart;
          break;
        }
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  dispose_mosaic(doc);
  free_td(doc);
  delete doc;

  double const n = double(state.iterations());
  state.SetItemsProcessed(int64_t(state.iterations()) * 20000);
  state.counters["ours_ms"] = ours * 1e3 / n;
  state.counters["cairo_ms"] = theirs * 1e3 / n;
  state.counters["ratio"] = theirs > 0 ? ours / theirs : 0.0;
  state.counters["apart_pct"] = 100.0 * double(apart) / (double(kWidth) * kHeight);
  if (apart * 20 > long(kWidth) * kHeight) state.SkipWithError("the mosaic differs from cairo's");
}

BENCHMARK(BM_RerenderMosaicVsCairo)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
