// The off-screen renderer: an update renders its area in one picture when it can be had, else in
// halves down to single rows, and a row that cannot be had is left undrawn without splitting on.

#include <gtest/gtest.h>

#include <vector>

#include "brushlab/creator/BLControls.h"
#include "picture/pixels/PicBuffers.h"
#include "raster/MemoryHelpers.h"

namespace {

// Pictures of at most `limit` rows can be had.
class Renderer : public BLPixmapRenderer {
 public:
  Renderer(Rect const& r, short limit) : BLPixmapRenderer(r), limit(limit) {}
  std::vector<std::pair<short, short>> bands;  // top and bottom of each rendered band
  std::vector<Rect> posted;
  int asked = 0;

 protected:
  char** makePicture(short rows, short columns) override {
    ++asked;
    return rows <= limit ? make_new_pic(rows, columns) : nullptr;
  }
  void disposePicture(char** picture) override { FullDisposeHandle(picture); }
  void drawToPixmap(char** picture, Rect const& rect) override {
    EXPECT_EQ(pic_rows(picture), rect.bottom - rect.top);
    bands.push_back({rect.top, rect.bottom});
  }
  void postPixmapDraw(Rect const& rect) override { posted.push_back(rect); }

 private:
  short limit;
};

TEST(PixmapRendererTest, HalvesTheAreaUntilAPictureCanBeHad) {
  using Bands = std::vector<std::pair<short, short>>;
  struct Case {
    short limit;
    Bands bands;
  } const cases[] = {
      {100, {{0, 10}}},
      {3, {{0, 2}, {2, 5}, {5, 7}, {7, 10}}},
      {1, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 10}}},
      {0, {}},  // not even a row: nothing drawn, and the splitting stops at single rows
  };
  for (Case const& c : cases) {
    Renderer r(Rect{0, 0, 10, 20}, c.limit);
    r.update_event(nullptr);
    EXPECT_EQ(r.bands, c.bands) << c.limit;
    ASSERT_EQ(r.posted.size(), 1u) << c.limit;
    EXPECT_EQ(r.posted[0].bottom, 10);
    if (c.limit == 0) {
      EXPECT_EQ(r.asked, 19);  // every band once, down to the ten single rows
    }
  }
}

}  // namespace
