// The JPEG preview of an export dialog: each setting really codes the document into one temporary
// file (made once, reused, removed at clean-up) and reads it back; the document keeps its name,
// folder and changed flag; the decoded picture is drawn row by row into the item's surface.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "documents/DocumentsState.h"
#include "palettes/controls/JPEGPreviewCtrl.h"
#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"
#include "raster/RIP.h"

namespace fs = std::filesystem;

namespace {

class PreviewEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    ASSERT_TRUE(composite_init());
  }
};
[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new PreviewEnvironment);

canvas* Document() {
  canvas* doc = make_picture(24, 32, TKVStringUTF8(), 0x00FFFFFF, false);
  for (short v = 0; v < 24; ++v)
    for (short h = 0; h < 32; ++h) {
      uint32_t p = uint32_t(h * 8) << 16 | uint32_t(v * 10) << 8 | 0x40;
      RIP_pb_put(doc->plane(kColourPlane), v, h, 1, &p);
    }
  TKVStringUTF8 folder, name;
  folder.FromCPtr("/documents/here/");
  name.FromCPtr("Portrait.riff");
  doc->setPathPOSIX(folder);
  doc->setFileName(name);
  return doc;
}

TEST(JpegPreviewCtrl, OneTemporaryFileReusedAndRemoved) {
  canvas* doc = Document();
  bool const changed = doc->changed;
  float const quality = documents_state.jpeg.quality;
  std::string temp;
  {
    platform::Surface surface(16, 12);
    CJPEGPreviewCtrl ctrl;
    ctrl.SetPicture(doc);
    ctrl.SetSurface(&surface);
    ctrl.SetParams(0.9f, 0.1f);
    ASSERT_FALSE(ctrl.GetTempFile().name.empty());
    temp = ctrl.GetTempFile().folder + ctrl.GetTempFile().name;
    EXPECT_TRUE(fs::exists(temp));
    ASSERT_TRUE(ctrl.GetPreviewPicture());
    EXPECT_EQ(ctrl.GetPreviewPicture()->height, 24);
    EXPECT_EQ(ctrl.GetPreviewPicture()->width, 32);
    for (float q : {0.2f, 0.5f}) {
      ctrl.SetParams(q, q);
      EXPECT_EQ(ctrl.GetTempFile().folder + ctrl.GetTempFile().name, temp) << "the same file each time";
      EXPECT_EQ(doc->getFileName().ToUTF8(), "Portrait.riff");
      EXPECT_EQ(doc->getPathPOSIX().ToUTF8(), "/documents/here/");
      EXPECT_EQ(bool(doc->changed), changed);
      EXPECT_FLOAT_EQ(documents_state.jpeg.quality, quality) << "the global quality comes back";
    }
    // The surface shows the decoded picture's top-left part, opaque.
    uint32_t const shown = surface.pixel(10, 5);
    EXPECT_EQ(shown >> 24, 0xFFu);
    EXPECT_NEAR(int((shown >> 16) & 255), 80, 12);
    EXPECT_NEAR(int((shown >> 8) & 255), 50, 12);
    ctrl.CleanUp();
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_EQ(ctrl.GetPreviewPicture(), nullptr);
    ctrl.SetParams(0.7f, 0.0f);
    temp = ctrl.GetTempFile().folder + ctrl.GetTempFile().name;
    EXPECT_TRUE(fs::exists(temp));
  }
  EXPECT_FALSE(fs::exists(temp)) << "the destructor cleans up too";
  doc->Dispose();
}

TEST(JpegPreviewCtrl, WithoutAPreviewNothingIsDrawn) {
  platform::Surface surface(4, 4);
  surface.fill(0x11223344);
  CJPEGPreviewCtrl ctrl;
  ctrl.DrawPreview(surface, Rect{0, 0, 4, 4}, Rect{0, 0, 4, 4});
  EXPECT_EQ(surface.pixel(2, 2), 0x11223344u);
}

}  // namespace
