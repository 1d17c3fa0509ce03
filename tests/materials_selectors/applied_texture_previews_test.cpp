// The applied-texture previews: one promise per paper of the selector in order, each picture made
// once however many hold it and gone when the last gives it back, the current paper the same
// before and after, the surface texture of its owner used when installed, and a promise whose paper
// left the selector giving no picture. (The raster engine is started by this program's environment.)
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "SelectorLibraries.h"
#include "framework/NativePicture.h"
#include "picture/model/Picture.h"
#include <cairo.h>
#include "materials/MaterialAlerts.h"
#include "materials/MaterialScratch.h"
#include "materials/MaterialSelectorHooks.h"
#include "materials_selectors/AppliedTexturePreviews.h"
#include "materials_selectors/MaterialSelectors.h"
#include "palettes/ControlProcedures.h"
#include "picture/model/Canvas.h"

namespace {

namespace Fw = Vonti::Tessary::Framework;

class AppliedTexturePreviewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_paper_working_copy(scratch.folder(), "Papers");
    install_material_selectors();
    // The canvas as the display composites it: here its colour plane as it stands.
    Fw::native_picture_hooks().canvas_size = [](canvas* doc, int* w, int* h) {
      *w = doc->width;
      *h = doc->height;
      return true;
    };
    Fw::native_picture_hooks().composite = [](canvas* doc, int top, int left, int width, int rows,
                                              std::uint32_t* out) {
      for (int y = 0; y < rows; ++y) doc->plane(kColourPlane)->pb_get(top + y, left, width, out + y * width);
    };
  }
  void TearDown() override {
    set_applied_surface_texture(nullptr);
    AppliedTexturePreviews::finalize();
    AppliedTexturePreviews::getInstance().cleanUp();
    finalize_material_selectors();
  }
  void OpenPapers(const std::string& file, const std::vector<std::pair<std::string, uint8_t>>& papers) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> items;
    for (const auto& [name, grey] : papers) items.push_back({name, selectortest::Paper(grey)});
    selectortest::WriteLibrary(scratch.path(file), kPaperItemType, items);
    ASSERT_TRUE(open_grain_file(scratch.path(file)));
    build_paper_icons();
  }
  // The previews of the papers open now (the keeper lives for the run: its promises are made anew).
  static AppliedTexturePreviews& Fresh() {
    AppliedTexturePreviews& keeper = AppliedTexturePreviews::getInstance();
    AppliedTexturePreviews::finalize();
    keeper.cleanUp();
    create_applied_texture_previews();
    return keeper;
  }
  static std::vector<std::wstring> Keys(const AppliedTexturePreviews& keeper) {
    std::vector<std::wstring> keys;
    for (const Fw::NativePicturePromise& p :
         const_cast<AppliedTexturePreviews&>(keeper).promises().getValue())
      keys.push_back(p.getKey());
    return keys;
  }

  MaterialScratch scratch;
  MaterialAlerts alerts;
  ScopedRestore<MaterialSelectorHooks> keepHooks{material_selector_hooks()};
  ScopedRestore<palettes::ControlProcTable> keepProcs{palettes::control_procedures()};
  ScopedRestore<Fw::NativePictureHooks> keepPictureHooks{Fw::native_picture_hooks()};
};

// The red, green and blue of the picture's pixel.
std::uint32_t PixelOf(const Fw::NativePicture* picture, int x, int y) {
  cairo_surface_t* image = picture->GetPicture();
  cairo_surface_flush(image);
  const unsigned char* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
  std::uint32_t pixel = 0;
  std::memcpy(&pixel, row + 4 * x, 4);
  return pixel & 0xFFFFFFu;
}

int applied = 0;
bool CountingTexture(canvas*) {
  ++applied;
  return true;
}

TEST_F(AppliedTexturePreviewsTest, EachPaperIsOnePictureSharedByItsHoldersAndThePaperStays) {
  OpenPapers("Papers", {{"Coarse", 40}, {"Fine", 120}, {"Laid", 200}});
  CPaperSelector::getInstance().ResetData();
  goto_texture_by_key("Fine");
  ASSERT_EQ(GetCurrentGrainName(), "Fine");
  const std::vector<std::uint8_t> grain(grain_body, grain_body + grain_nrows * grain_ncols);
  AppliedTexturePreviews& keeper = Fresh();
  EXPECT_EQ(Keys(keeper), (std::vector<std::wstring>{L"Coarse", L"Fine", L"Laid"}));
  EXPECT_EQ(keeper.getReadableString(L"Coarse"), L"Coarse") << "a key without an underscore is its text";

  set_applied_surface_texture(CountingTexture);
  applied = 0;
  const Fw::NativePicturePromise first(L"Laid", &keeper), second(L"Laid", &keeper);
  Fw::NativePicture* shown = first.getPicture();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->getWidth(), 256);
  EXPECT_EQ(shown->getHeight(), 256);
  EXPECT_EQ(second.getPicture(), shown) << "one picture for two users";
  EXPECT_EQ(applied, 1) << "made once";
  EXPECT_EQ(keeper.getPictures().at(L"Laid").count, 2);
  EXPECT_EQ(GetCurrentGrainName(), "Fine") << "the current paper is the same";
  EXPECT_EQ(std::vector<std::uint8_t>(grain_body, grain_body + grain_nrows * grain_ncols), grain);
  const_cast<Fw::NativePicturePromise&>(first).Flush();
  EXPECT_EQ(keeper.getPictures().at(L"Laid").count, 1);
  const_cast<Fw::NativePicturePromise&>(second).Flush();
  EXPECT_EQ(keeper.getPictures().count(L"Laid"), 0u) << "deleted when both returned it";

  // Without the effect's own texture the grain shades the canvas: the asked paper's, not the
  // current one's.
  set_applied_surface_texture(nullptr);
  const Fw::NativePicturePromise plain(L"Coarse", &keeper);
  ASSERT_NE(plain.getPicture(), nullptr);
  EXPECT_EQ(PixelOf(plain.getPicture(), 100, 37), 0x282828u) << "grey 40";
  EXPECT_EQ(GetCurrentGrainName(), "Fine");
}

TEST_F(AppliedTexturePreviewsTest, APaperThatLeftTheSelectorHasNoPicture) {
  OpenPapers("Papers", {{"Coarse", 40}, {"Fine", 120}});
  CPaperSelector::getInstance().ResetData();
  AppliedTexturePreviews& keeper = Fresh();
  const Fw::NativePicturePromise kept(L"Fine", &keeper);
  OpenPapers("Other", {{"Only", 90}});
  update_paper_selector();
  EXPECT_EQ(kept.getPicture(), nullptr);
  EXPECT_EQ(Fw::NativePicturePromise(L"Nowhere", &keeper).getPicture(), nullptr);
  EXPECT_EQ(GetCurrentGrainName(), "Only");

  AppliedTexturePreviews::finalize();
  EXPECT_TRUE(Keys(keeper).empty()) << "emptied at quit";
}

}  // namespace
