// The brush start-up installs leaves its dabs to be built after ready: a stroke that comes before
// that build, the first use, builds them itself and paints what a stroke after the idle passes does.
// The brush cache start-up leaves for after ready is written before that stroke acts, and changes
// nothing it paints.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "InProcessProgram.h"
#include "StrokePath.h"
#include "app/base/DeferredWork.h"
#include "app/brushes/VariantActivation.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/files/HeldBrushWrites.h"
#include "brushlibrary/variants/BrushCache.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "picture/model/Canvas.h"

namespace {

using namespace inprocess;

std::vector<std::uint32_t> PagePixels() {
  canvas* doc = canvas::main_buffer;
  std::vector<std::uint32_t> pixels;
  if (!doc) return pixels;
  for (int y = 0; y < doc->height; ++y)
    for (int x = 0; x < doc->width; ++x) pixels.push_back(doc->color_db->GetPixel(y, x));
  return pixels;
}

// The installed variant's cached copy, named without the library's paths (which would write it).
std::filesystem::path CachedCopyOnDisk() {
  unsigned char key[256] = {static_cast<unsigned char>(installed_category.size())};
  installed_category.copy(reinterpret_cast<char*>(key + 1), 255);
  std::string category;
  if (!compute_library_category_path(brush_library_name, key, category, kUserDomain)) return {};
  return std::filesystem::path(category) / ("c_" + installed_variant + ".xml");
}

// The page after one mouse stroke; `atReady` puts the brush back as start-up leaves it at ready:
// installed, its dabs not built, no idle pass to come before the stroke.
std::vector<std::uint32_t> PageAfterAStroke(bool atReady) {
  Program program;
  EXPECT_TRUE(program.started) << program.failure;
  EXPECT_FALSE(brush_library_state.build_waiting) << "the idle passes built the dabs";
  EXPECT_FALSE(pdef_modified());
  if (atReady) {
    // The task handed over is dropped: the stroke's own check must build the dabs.
    hold_brush_builds([](char const*, void (*)()) {});
    built_bdef.radius = 0;  // as never built
    build_current_variant(true);
    hold_brush_builds(nullptr);
    EXPECT_TRUE(brush_library_state.build_waiting);
    EXPECT_FALSE(pdef_differs()) << "counted as built: the menus and the brush cache see no change";
  }
  const std::filesystem::path cached = CachedCopyOnDisk();
  if (atReady) {
    std::error_code ec;
    std::filesystem::remove(cached, ec);
    hold_brush_writes(app::deferUntilIdle);
    update_brush_cache();
    hold_brush_writes(nullptr);
    EXPECT_FALSE(std::filesystem::exists(cached)) << "left for after ready";
  }
  program.Stroke(StrokeEvents(program, strokepath::Path(), false));
  if (atReady) {
    EXPECT_TRUE(std::filesystem::exists(cached)) << cached << ": the waiting write is done before the stroke";
  }
  EXPECT_FALSE(brush_library_state.build_waiting);
  EXPECT_FALSE(pdef_modified());
  return PagePixels();
}

TEST(FirstStroke, BeforeTheDabsAreBuiltPaintsWhatAStrokeAfterIdlePaints) {
  const std::vector<std::uint32_t> afterIdle = PageAfterAStroke(false);
  const std::vector<std::uint32_t> atReady = PageAfterAStroke(true);
  ASSERT_FALSE(afterIdle.empty());
  ASSERT_EQ(atReady.size(), afterIdle.size());
  std::size_t painted = 0, differing = 0;
  for (std::size_t i = 0; i < afterIdle.size(); ++i) {
    painted += (afterIdle[i] & 0xFFFFFF) != 0xFFFFFF;
    differing += atReady[i] != afterIdle[i];
  }
  EXPECT_GT(painted, 100u) << "the stroke painted";
  EXPECT_EQ(differing, 0u);
}

}  // namespace
