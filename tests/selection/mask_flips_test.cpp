// A document channel mirrored across the document: odd widths and heights keep their middle
// column or row, a second flip gives the channel back, and a channel without a store is left alone.
#include <gtest/gtest.h>

#include <vector>

#include "ScopedRestore.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "raster/RIP.h"
#include "selection/masks/MaskFlips.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskStore.h"

namespace {

// Gives each pixel of the small picture a value of its own, none of them 0: (4, 2) gets 10 + 80 +
// 2 = 92. A pixel that lands in the wrong place therefore shows up.
uint8_t Value(int x, int y) { return uint8_t(10 + x * 20 + y); }

class MaskFlips : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    doc = make_picture(3, 5, TKVStringUTF8("doc"), 0, false);
    ASSERT_NE(doc, nullptr);
    doc->is_document = true;
    canvas::main_buffer = doc;
    // The name is a length byte followed by its text. The two literals stay apart because in a
    // single literal the c would be read as a further hex digit of the escape.
    channel = new_user_mask(doc, doc,
                            reinterpret_cast<unsigned char const*>("\x01"
                                                                   "c"));
    ASSERT_NE(channel, nullptr);
    for (short y = 0; y < doc->height; ++y)
      for (short x = 0; x < doc->width; ++x) {
        uint32_t v = Value(x, y);
        put_mask_span(channel, y, x, 1, &v, 0);
      }
  }
  void TearDown() override {
    canvas::main_buffer = nullptr;
    // The channel goes while the picture that holds it still exists.
    dispose_mask_params(doc);
    delete doc;
  }
  uint8_t At(int x, int y) {
    uint32_t v = 0;
    get_mask_span(channel, short(y), short(x), 1, &v, 0);
    return uint8_t(v);
  }

  ScopedRestore<canvas*> current{canvas::main_buffer};
  canvas* doc = nullptr;
  user_mask* channel = nullptr;
};

TEST_F(MaskFlips, EachFlipMirrorsAndASecondGivesTheChannelBack) {
  struct Case {
    char const* what;
    void (*flip)(user_mask*);
    // sx and sy name the pixel whose old value should now stand at (x, y). In a row of 5, w - 1 -
    // x sends 0 to 4 and leaves 2 where it is.
    int (*sx)(int x, int w);
    int (*sy)(int y, int h);
  } const cases[] = {
      {"horizontal", user_mask_flip_horizontal, [](int x, int w) { return w - 1 - x; },
       [](int y, int) { return y; }},
      {"vertical", user_mask_flip_vertical, [](int x, int) { return x; },
       [](int y, int h) { return h - 1 - y; }},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    c.flip(channel);
    for (int y = 0; y < doc->height; ++y)
      for (int x = 0; x < doc->width; ++x)
        ASSERT_EQ(At(x, y), Value(c.sx(x, doc->width), c.sy(y, doc->height))) << x << "," << y;
    c.flip(channel);
    for (int y = 0; y < doc->height; ++y)
      for (int x = 0; x < doc->width; ++x) ASSERT_EQ(At(x, y), Value(x, y)) << x << "," << y;
  }
  // A channel that has no store must come out still without one, and the vertical flip must also
  // accept a null pointer.
  user_mask bare;
  user_mask_flip_horizontal(&bare);
  user_mask_flip_vertical(&bare);
  user_mask_flip_vertical(nullptr);
  EXPECT_FALSE(bare.database.valid());
}

}  // namespace
