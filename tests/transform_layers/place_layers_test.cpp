// An opened picture placed as a reference layer: flattened into its own colour plane (a layered
// picture gives its composite and loses its layers), its mask bytes cleared unless its mask
// channel is asked for and there, named after its file cut to 32 characters, one undo step and
// a place step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reference_document.h"
#include "picture/model/Compositor.h"
#include "picture/records/UserMask.h"
#include "scripting/script_stream_support.h"
#include "selection/masks/MaskList.h"
#include "transform_layers/TransformTokens.h"

namespace transformtest {
namespace {

constexpr short kPlacedHeight = 6, kPlacedWidth = 10;

class PlaceLayersTest : public ReferenceDocument {
 protected:
  void SetUp() override {
    ReferenceDocument::SetUp();
    ASSERT_TRUE(composite_init());  // the compositor's rows, as start-up makes them
  }
  void TearDown() override {
    delete placed;  // only when the test kept it
    ReferenceDocument::TearDown();
  }
  // The opened picture, every pixel a pattern with a mask byte of its own.
  void Open(std::string const& name) {
    TKVStringUTF8 file;
    file.FromCPtr(name.c_str());
    placed = make_picture(kPlacedHeight, kPlacedWidth, file, 0x00FFFFFF, false);
    ASSERT_NE(placed, nullptr);
    placed->setFileName(file);
    for (short y = 0; y < kPlacedHeight; ++y)
      for (short x = 0; x < kPlacedWidth; ++x) {
        uint32_t const v = 0x40000000u | uint32_t(x * 20) << 16 | uint32_t(y * 30) << 8 | 7;
        placed->color_db->pb_put(y, x, 1, &v);
      }
  }
  // A layer over the left half, the same grey everywhere.
  void AddPlacedLayer() {
    Rect r{0, 0, kPlacedHeight, kPlacedWidth / 2};
    layer* l = make_floating_picture(placed, &r, 0xFF000000);
    ASSERT_NE(l, nullptr);
    l->bounds = r;
    l->origin_h = short(r.left - l->content_left);
    l->origin_v = short(r.top - l->content_top);
    l->opacity = 65535;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        uint32_t const grey = 0x00808080u;
        l->color_db->pb_put(y - l->origin_v, x - l->origin_h, 1, &grey);
      }
    insqueue(placed->members.prev, l);
  }
  std::vector<uint32_t> Composite() {
    std::vector<uint32_t> all, row(kPlacedWidth);
    composite_start();
    for (short y = 0; y < kPlacedHeight; ++y) {
      pb_get_composited(placed, y, 0, kPlacedWidth, row.data(), false);
      all.insert(all.end(), row.begin(), row.end());
    }
    return all;
  }
  static std::vector<uint32_t> Source(layer* l) {
    std::vector<uint32_t> all, row(kPlacedWidth);
    for (short y = 0; y < kPlacedHeight; ++y) {
      l->reference_source->color_db->pb_get(y, 0, kPlacedWidth, row.data());
      all.insert(all.end(), row.begin(), row.end());
    }
    return all;
  }
  layer* Place(bool retain_mask) {
    ref_trans t = identity_ref_trans(0, 0);
    t.dest_x = 3 * 65536;
    t.dest_y = 4 * 65536;
    unsigned char const path[] = "\x0a/tmp/a.png";
    layer* made = do_place(doc, &t, placed, retain_mask, false, path);
    if (made) placed = nullptr;  // the layer holds it now
    return made;
  }

  canvas* placed = nullptr;
};

TEST_F(PlaceLayersTest, TheOpenedPictureIsFlattenedWithItsMaskOnlyWhenAskedAndThere) {
  struct Case {
    const char* name;
    bool layered, channel, asked;
  } const cases[] = {
      {"a plain picture", false, false, false},
      {"a layered picture", true, false, false},
      {"a mask asked for and missing", false, false, true},
      {"a channel not asked for", false, true, false},
      {"a channel asked for", true, true, true},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    Open("a.png");
    if (c.layered) AddPlacedLayer();
    std::vector<uint32_t> want = Composite();
    if (!c.layered) {
      want.clear();
      std::vector<uint32_t> row(kPlacedWidth);
      for (short y = 0; y < kPlacedHeight; ++y) {
        placed->color_db->pb_get(y, 0, kPlacedWidth, row.data());
        want.insert(want.end(), row.begin(), row.end());
      }
    }
    for (uint32_t& p : want) p &= 0x00FFFFFFu;
    if (c.channel) {
      unsigned char const name[] = "\x04mask";
      user_mask* m = new_user_mask(placed, placed, name);
      ASSERT_NE(m, nullptr);
      // Selected (255) on the top row only.
      std::vector<uint8_t> selected(kPlacedWidth, 255), none(kPlacedWidth, 0);
      for (short y = 0; y < kPlacedHeight; ++y)
        ASSERT_TRUE(m->database->pb_put_mask_packed(y, 0, kPlacedWidth, (y == 0 ? selected : none).data()));
      if (c.asked)
        for (std::size_t i = 0; i < want.size(); ++i)
          want[i] |= i < std::size_t(kPlacedWidth) ? 0u : 0xFF000000u;
    }
    undo_stack_entry const* top = top_undo_frame(doc);
    int const layers = countqueue(&doc->members);
    layer* made = Place(c.asked);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Source(made), want);
    EXPECT_EQ(countqueue(&made->reference_source->members), 0) << "its layers went";
    EXPECT_EQ(countqueue(&made->reference_source->user_masks), 0) << "and its channels";
    EXPECT_EQ(made->reference_source->color_db->GetConstValue(), 0xFF000000u);
    EXPECT_EQ(made->retain_mask != 0, c.asked && c.channel);
    EXPECT_EQ(doc->current_layer, made);
    EXPECT_EQ(made->bounds.left, 3);
    EXPECT_EQ(made->bounds.top, 4);
    ASSERT_NE(top_undo_frame(doc), top);
    undo(false);
    EXPECT_EQ(countqueue(&doc->members), layers) << "one undo step takes it out";
  }
}

TEST_F(PlaceLayersTest, TheLayerIsNamedAfterTheFileCutTo32Characters) {
  struct Case {
    std::string file, name;
  } const cases[] = {
      {"short.png", "short.png"},
      {std::string(40, 'n'), std::string(32, 'n')},
      // Characters, not bytes: a cut keeps whole characters.
      {[] {
         std::string s;
         for (int i = 0; i < 40; ++i) s += "\xC3\xA9";
         return s;
       }(),
       [] {
         std::string s;
         for (int i = 0; i < 32; ++i) s += "\xC3\xA9";
         return s;
       }()},
  };
  for (Case const& c : cases) {
    Open(c.file);
    layer* made = Place(false);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name.ToUTF8(), c.name);
  }
}

TEST_F(PlaceLayersTest, APlaceStepIsRecordedWithTheTransformAndItsOptions) {
  Open("a.png");
  auto writer = open_memory_writer(true);
  layer* made = Place(true);  // asked for, but the picture has no channel
  ASSERT_NE(made, nullptr);
  picturetest::Bytes const step = picturetest::bytes_of(*writer);
  ASSERT_GE(step.size(), 60u);
  EXPECT_EQ(step[1], kTokenPlace);
  EXPECT_EQ(step[9], 0) << "no mask used";
  EXPECT_EQ(step.size() % 2, 0u);
}

}  // namespace
}  // namespace transformtest
