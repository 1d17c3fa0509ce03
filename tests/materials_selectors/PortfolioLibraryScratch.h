// Pattern and nozzle libraries written under the scratch root: an application folder and a user
// folder, each to hold the family's folder of libraries, and every library state put back (files
// closed, selectors gone, the current pattern and nozzle released) when the case ends.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ScratchRoot.h"
#include "materials/portfolios/FloatingItems.h"
#include "materials/patterns/NozzleLoad.h"
#include "materials/patterns/NozzleState.h"
#include "materials/patterns/PatternState.h"
#include "materials_selectors/PatternLibrary.h"
#include "materials_selectors/PortfolioLibraries.h"
#include "materials_selectors/PortfolioSelectors.h"
#include "picture/model/Picture.h"
#include "picture/model/PictureState.h"
#include "workspace/ContentsManager.h"

namespace portfoliotest {

// The pixel the test items hold at (x, y), told apart by `seed`.
inline std::uint32_t PixelAt(int x, int y, int seed) {
  return 0xFF000000u | std::uint32_t(seed << 20) | std::uint32_t(y << 10) | std::uint32_t(x);
}

// A free-standing layer of height x width, every pixel PixelAt.
inline layer* Layer(short height, short width, int seed) {
  layer* l = make_picture_scrap(height, width, 0xFF000000);
  std::vector<std::uint32_t> row(static_cast<std::size_t>(width));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) row[std::size_t(x)] = PixelAt(x, y, seed);
    l->plane(kColourPlane)->pb_put(y, 0, width, row.data());
  }
  l->bounds = Rect{0, 0, height, width};
  return l;
}

struct Item {
  std::string name;
  short height, width;
  int seed;
};

class LibraryScratch {
 public:
  LibraryScratch() {
    static int made = 0;
    root_ =
        ScratchRoot() / ("jot-portfolio-libs-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "app");
    std::filesystem::create_directories(root_ / "user");
    Reset();
  }
  ~LibraryScratch() {
    Reset();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  LibraryScratch(const LibraryScratch&) = delete;
  LibraryScratch& operator=(const LibraryScratch&) = delete;

  std::string app() const { return (root_ / "app").string(); }
  std::string user() const { return (root_ / "user").string(); }
  std::string path(const std::string& name) const { return (root_ / name).string(); }

  // A library `file` of `type` in `directory`/`folder` holding `items`.
  static void Write(const std::string& directory, const std::string& folder, const std::string& file,
                    std::uint32_t type, const std::vector<Item>& items) {
    std::filesystem::create_directories(std::filesystem::path(directory) / folder);
    const std::string path = (std::filesystem::path(directory) / folder / file).string();
    ASSERT_TRUE(create_port_file(path, type));
    portfolio_port* port = open_port_file(path);
    ASSERT_NE(port, nullptr);
    for (const Item& item : items) {
      layer* l = Layer(item.height, item.width, item.seed);
      attr_pointer out;
      EXPECT_TRUE(save_floating_item(port, l, item.name, true, 0, 0, out)) << item.name;
      dispose_cruiser(l);
    }
    close_port_file(port);
  }

 private:
  static void Reset() {
    CPatternSelector::finalize();
    CNozzleSelector::finalize();
    release_current_pattern();
    clone_source = nullptr;
    ResetSCloneGlobals();
    for (PortfolioFolder* folders :
         {ContentsManager::GetInstance().GetPatterns(), ContentsManager::GetInstance().GetNozzles()}) {
      folders->SetApplicationPortfolioFolder(nullptr);
      folders->SetUserPortfolioFolder(nullptr);
    }
    pattern_library_state = PatternLibraryState{};
    nozzle_library_state = NozzleLibraryState{};
  }

  std::filesystem::path root_;
};

}  // namespace portfoliotest
