// Strokes through the engine's point entries in tests: the host's undo opener, tile touch and
// picture size wired to the picture model, a picture's colour plane as pixels, the points handed
// to the three entries, and a picture checked against a PNG golden.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "brushengine/StrokeOutput.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoSave.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/surfaces/Png.h"

namespace stroke_test {

// Whether the stroke's undo frame opened.
inline uint8_t undo_open = 0;
inline void OpenStrokeFrame() { undo_open = init_undo(canvas::main_buffer, false, 1, nullptr) ? 1 : 0; }
inline void NoFrame() { undo_open = 0; }

inline bool TouchTile(IPictureDatabase* db, short column, short row, bool save, IPictureDatabase* undo_db) {
  return touch_tile(db, column, row, save, undo_db);
}
inline int32_t PictureSize(picture* p, short* rows, short* columns) {
  *rows = p->height;
  *columns = p->width;
  return 0;
}

inline std::vector<uint32_t> Snapshot(picture* p) {
  std::vector<uint32_t> all(size_t(p->height) * size_t(p->width));
  for (int v = 0; v < p->height; ++v)
    p->plane(kColourPlane)->pb_get(v, 0, p->width, all.data() + size_t(v) * size_t(p->width));
  return all;
}

inline void PlayStroke(std::vector<BrushSavePnt>& points) {
  StrokeParams params;
  StructuredCloneParams clone;
  BrushEngine_brush_first_point(&points[0], params, clone, false);
  for (size_t i = 1; i < points.size(); ++i) BrushEngine_brush_next_point(&points[i], params, clone, false);
  BrushEngine_brush_draw_end();
}

// Compares the picture's colour plane, made opaque, with the golden at `path`; with
// JOT_WRITE_REFERENCES set it writes the golden instead.
inline void ExpectGolden(picture* p, const std::string& path) {
  platform::Surface image(p->width, p->height);
  const std::vector<uint32_t> pixels = Snapshot(p);
  for (int y = 0; y < p->height; ++y)
    for (int x = 0; x < p->width; ++x)
      image.setPixel(x, y, 0xFF000000u | pixels[size_t(y) * size_t(p->width) + size_t(x)]);
  image.markDirty();
  if (std::getenv("JOT_WRITE_REFERENCES")) {
    std::string error;
    ASSERT_TRUE(platform::writePng(image, path, error)) << error;
  } else {
    const platform::ImageCompareResult r = platform::compareWithReference(image, path);
    EXPECT_TRUE(r.same) << path << ": " << r.message;
  }
}

}  // namespace stroke_test
