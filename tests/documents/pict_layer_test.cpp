// A QuickDraw picture made into a floating layer: placement at the document's origin, the strips it
// is drawn through, its attributes and name, and refusals that make no layer.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "documents/pict/PictLayer.h"
#include "framework/IndexString.h"
#include "picture/model/Picture.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "pict_bytes.h"
#include "raster/RIP.h"

namespace {

class RasterEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(RIP_init()); }
};
[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new RasterEnvironment);

struct Progress {
  static inline int starts = 0;
  static inline int dones = 0;
  static inline std::vector<float> fractions;
  static inline std::string title;
};

unsigned char const* strings(short list, short index) {
  static unsigned char const progress[] = "\x0cReading PICT";
  static unsigned char const name[] = "\x07Picture";
  if (list == 1 && index == 66) return progress;
  if (list == 1 && index == 357) return name;
  return nullptr;
}

class PictLayer : public ::testing::Test {
 protected:
  PictLayer() : host_(picture_hooks(), recording_host()) {
    Progress::starts = Progress::dones = 0;
    Progress::fractions.clear();
    SetIndexStringSource(strings);
    doc_ = new canvas;
    doc_->is_document = true;
    doc_->height = 300;
    doc_->width = 2100;
    doc_->bounds = {0, 0, 300, 2100};
    make_picture_plane(doc_, kColourPlane, 0x00FFFFFF, kTileDataColour);
    canvas::main_buffer = doc_;
  }
  ~PictLayer() override {
    if (made_) dispose_picture(made_);
    canvas::main_buffer = nullptr;
    dispose_picture(doc_);
    SetIndexStringSource(nullptr);
  }

  static PictureHooks recording_host() {
    PictureHooks h;
    h.progress_start = [](char const* t) {
      ++Progress::starts;
      Progress::title = t;
    };
    h.progress_fraction = [](float f) {
      Progress::fractions.push_back(f);
      return true;  // asks to stop: the picture is drawn whole all the same
    };
    h.progress_done = [] { ++Progress::dones; };
    return h;
  }

  // The layer's pixel over document point (v, h).
  uint32_t at(int v, int h) {
    uint32_t p = 0;
    made_->color_db->pb_get(v - made_->origin_v, h - made_->origin_h, 1, &p);
    return p;
  }

  ScopedHook<PictureHooks> host_;
  canvas* doc_ = nullptr;
  layer* made_ = nullptr;
};

// A version 1 picture of `rows` rows and 2000 columns: even rows black, odd rows white, each row
// packed as runs of 128 and 122 bytes.
std::vector<uint8_t> striped(int rows) {
  PictBytes p = PictBytes::v1(0, 0, rows, 2000);
  p.u8(0x98).u16(250).rect(0, 0, rows, 2000).rect(0, 0, rows, 2000).rect(0, 0, rows, 2000).u16(0);
  for (int y = 0; y < rows; ++y) {
    unsigned const v = y % 2 ? 0x00 : 0xFF;
    p.u8(4).u8(257 - 128).u8(v).u8(257 - 122).u8(v);
  }
  p.u8(0xFF);
  return p.b;
}

TEST_F(PictLayer, RowsAcrossSeveralStripsLandAtTheDocumentOrigin) {
  // 512,000 / (2000 * 4 + 4) = 63 rows a strip: 130 rows take three strips.
  int const rows = 130;
  std::vector<uint8_t> const bytes = striped(rows);
  made_ = convert_PICT_to_floater(bytes);
  ASSERT_NE(made_, nullptr);
  EXPECT_EQ(made_->bounds.top, 0);
  EXPECT_EQ(made_->bounds.left, 0);
  EXPECT_EQ(made_->bounds.bottom, rows);
  EXPECT_EQ(made_->bounds.right, 2000);
  for (int v : {0, 1, 62, 63, 64, 125, 126, 127, 129}) {
    SCOPED_TRACE(v);
    uint32_t const expected = v % 2 ? 0x00FFFFFF : 0x00000000;
    EXPECT_EQ(at(v, 0), expected);
    EXPECT_EQ(at(v, 1999), expected);
  }
  // Beyond the picture the layer keeps its transparent fill.
  EXPECT_EQ(at(rows, 0), 0xFF000000u);
  EXPECT_EQ(at(0, 2000), 0xFF000000u);
  EXPECT_EQ(Progress::starts, 1);
  EXPECT_EQ(Progress::dones, 1);
  EXPECT_EQ(Progress::title, "Reading PICT");
  ASSERT_EQ(Progress::fractions.size(), size_t(rows));
  EXPECT_FLOAT_EQ(Progress::fractions.back(), 1.0f);
}

TEST_F(PictLayer, TheLayerIsOpaqueUnmaskedAndNamed) {
  made_ = convert_PICT_to_floater(striped(4));
  ASSERT_NE(made_, nullptr);
  EXPECT_EQ(made_->opacity, 65535);
  EXPECT_EQ(made_->use_mask, 0);
  EXPECT_EQ(made_->mask_inverted, 0);
  EXPECT_EQ(made_->layer_composite_method, 0);
  EXPECT_EQ(made_->feathered, 0);
  EXPECT_EQ(made_->name.ToUTF8(), "Picture");
  EXPECT_FALSE(doc_->has_members()) << "the layer is not inserted";
}

TEST_F(PictLayer, RefusedPicturesMakeNoLayerAndShowNoProgress) {
  std::vector<std::vector<uint8_t>> refused;
  PictBytes thin = PictBytes::v1(0, 0, 1, 100);  // 1 x 100
  thin.u8(0xFF);
  refused.push_back(thin.b);
  PictBytes big = PictBytes::v1(0, 0, 4001, 4000);  // 16,004,000 pixels
  big.u8(0xFF);
  refused.push_back(big.b);
  std::vector<uint8_t> cut = striped(4);
  cut.resize(cut.size() - 3);  // the last row is cut short
  refused.push_back(cut);
  for (auto const& bytes : refused) {
    EXPECT_EQ(convert_PICT_to_floater(bytes), nullptr);
  }
  EXPECT_EQ(Progress::starts, 0);
}

}  // namespace
