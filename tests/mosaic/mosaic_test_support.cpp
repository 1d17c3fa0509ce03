/*
 * Builds small documents, outlines and tiles for the mosaic tests and catches the alerts and
 * errors raised meanwhile. Points come in as pixels, are kept as closed 16.16 boundaries and are
 * read back as pixels without the closing point. The raster engine is started once for the test
 * program, before any document is made. A new document becomes the current one, and its tiles and
 * planes are released through dispose_document.
 */
#include "mosaic_test_support.h"

#include "mosaic/TileGeometry.h"
#include "mosaic/TileRender.h"
#include "picture/model/Picture.h"
#include "raster/RIP.h"
#include "raster/tiles/PictureDatabase.h"

namespace mosaictest {

namespace {
class MosaicEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(RIP_init()); }
};
// Registration happens while statics are initialised, before the tests run. GoogleTest owns the
// environment from then on, so nothing here deletes it.
[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new MosaicEnvironment);
}  // namespace

Noted::Noted()
    : alert_(picture_hooks().stop_alert, [](short id) { alerts.push_back(id); }),
      error_(scripting_hooks().error, [](const char* m) { errors.emplace_back(m); }) {
  // The lists are static and outlive each Noted, so they are emptied here; otherwise messages of
  // an earlier test would be counted.
  alerts.clear();
  errors.clear();
}

canvas* make_document(short height, short width, uint32_t fill, uint32_t grout) {
  auto* doc = new canvas;
  doc->is_document = true;
  doc->height = height;
  doc->width = width;
  doc->bounds = {0, 0, height, width};
  doc->paper_color = grout;
  make_picture_plane(doc, kColourPlane, fill, kTileDataColour);
  canvas::main_buffer = doc;
  return doc;
}

void dispose_document(canvas* doc) {
  // A test may have a second document open, so the global pointer is cleared only if it refers to
  // the one being disposed of.
  if (canvas::main_buffer == doc) canvas::main_buffer = nullptr;
  dispose_mosaic(doc);
  free_td(doc);
  delete doc;
}

uint32_t pixel(canvas* doc, int v, int h) {
  uint32_t value = 0;
  doc->plane(kColourPlane)->pb_get(v, h, 1, &value);
  return value;
}

tile_boundary* outline(std::vector<std::pair<double, double>> const& pts) {
  tile_boundary* b = alloc_tile_boundary(int(pts.size()));
  for (std::size_t i = 0; i < pts.size(); ++i) b->pts()[i] = {px(pts[i].first), px(pts[i].second)};
  // The boundary holds one entry beyond n, a copy of the first point, which closes it. The bounds
  // are computed after the points are in place.
  b->pts()[pts.size()] = b->pts()[0];
  tile_boundary_bounds(b);
  return b;
}

std::vector<std::pair<double, double>> points_of(tile_boundary const* b) {
  std::vector<std::pair<double, double>> out;
  for (int i = 0; i < b->n; ++i) out.emplace_back(b->pts()[i].x / 65536.0, b->pts()[i].y / 65536.0);
  return out;
}

mosaic_tile* add_tile(canvas* doc, std::vector<std::pair<double, double>> const& pts, uint32_t colour,
                      double grout) {
  mosaic_tile* t = alloc_mosaic_tile();
  t->outline = outline(pts);
  t->color = colour;
  // Widening works on a copy in orientation 0, so the tile's own outline keeps its points. Outline
  // and outset are both put into orientation 1 afterwards.
  tile_boundary* c = copy_tile_boundary(t->outline);
  orient_tile_boundary(c, 0);
  t->outset = grout > 0 ? widen_tile_boundary(c, px(grout)) : copy_tile_boundary(c);
  free_tile_boundary(c);
  orient_tile_boundary(t->outline, 1);
  orient_tile_boundary(t->outset, 1);
  tile_boundary_bounds(t->outset);
  insqueue(tile_list(doc)->prev, t);
  return t;
}

}  // namespace mosaictest
