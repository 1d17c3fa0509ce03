// The brush and variant selectors over a library on disk: the categories of the user before the
// shipped ones, a category icon of the wrong size left out with its alert, variants in byte-wise
// key order without cached copies or the category data, the list cache and what it evicts,
// workspace paths without a separator, the set-brush commands, the variant selector's preview
// view (and the brush selector's lack of one), a workspace instance kept out of the refresh, the
// progress shown while a category's variants are read from disk and the selected row's stroke
// preview copied out.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "brushlibrary/BrushDefinition.h"
#include "brushlibrary/BrushLibraryWorkspace.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/variants/PenPictures.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "materials_selectors/BrushSelectors.h"
#include "palettes/WindowObjects.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "platform/surfaces/Png.h"
#include "platform/surfaces/Surface.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/windows/Frame.h"

namespace {

namespace fs = std::filesystem;
using Cells = CDropDownListControl::Cells;

std::string gApp, gUser;
std::vector<std::pair<short, std::string>> gAlerts;

std::vector<std::string> KeysOf(const CDropDownListControl& list) {
  std::vector<std::string> keys;
  for (int i = 0; i < list.GetCellCount(); ++i) keys.push_back(list.GetKey(i));
  return keys;
}

Cells MakeCells(std::initializer_list<const char*> keys) {
  Cells cells;
  for (const char* key : keys) cells.push_back(std::make_unique<CBrushCellInfo>(key, ""));
  return cells;
}

class BrushSelectors : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = ScratchRoot() / ("brush-selectors-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    gApp = (root_ / "app").string();
    gUser = (root_ / "user").string();
    gAlerts.clear();
    BrushDiskHooks& disk = brush_disk_hooks();
    disk = {};
    disk.base_folder = [](ContentDomain d) { return d == kApplicationDomain ? gApp : gUser; };
    disk.brushes_folder_name = [] { return std::string("Brushes"); };
    VariantSwitchHooks& h = variant_switch_hooks();
    h = {};
    h.list_categories = variant_switch_disk::list_categories;
    h.list_variants = variant_switch_disk::list_variants;
    h.open_variant_file = [](BrushDefinition&, std::string const&, std::string const&, std::string const&) {
      return true;
    };
    h.stop_alert = [](short n, std::string const& p1, std::string const&, std::string const&) {
      gAlerts.push_back({n, p1});
    };
    // The user's categories: "Zed" and "Mine"; the shipped: "Alpha" and "Mine" again.
    Touch(gUser + "/Brushes/Lib/Zed/One.xml");
    Touch(gUser + "/Brushes/Lib/Mine/beta.xml");
    Touch(gUser + "/Brushes/Lib/Mine/c_Alpha.xml");
    Touch(gUser + "/Brushes/Lib/Mine/CategoryData.xml");
    Touch(gApp + "/Brushes/Lib/Mine/Alpha.xml");
    Touch(gApp + "/Brushes/Lib/Mine/Zulu.xml");
    Touch(gApp + "/Brushes/Lib/Alpha/Two.xml");
    Touch(gApp + "/Brushes/Other/Pens/Ink.xml");
    brush_library_name[0] = 3;
    std::memcpy(brush_library_name + 1, "Lib", 3);
  }
  void TearDown() override {
    CBrushSelector::finalize();
    CVariantSelector::finalize();
    SelectorDataCache::finalize();
    brush_disk_hooks() = saved_disk_;
    variant_switch_hooks() = saved_switch_;
    brush_selector = {};
    variant_selector = {};
    brush_library_name[0] = 0;
    unsigned char none[1] = {0};
    CurrentBrushSelection::setCategory(none);
    CurrentBrushSelection::setVariant(none);
    fs::remove_all(root_);
  }
  static void Touch(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << "";
  }
  // A category icon of side x side pixels beside the category folders.
  static void Icon(const std::string& path, short side) {
    std::vector<std::uint32_t> pixels(std::size_t(side) * std::size_t(side), 0x336699u);
    ASSERT_EQ(save_JPEG_icon_from_memory(side, side, pixels.data(), path), 0) << path;
  }

  fs::path root_;
  BrushDiskHooks saved_disk_ = brush_disk_hooks();
  VariantSwitchHooks saved_switch_ = variant_switch_hooks();
  ScopedRestore<BrushDefinition> keep_bdef_{bdef};
};

TEST_F(BrushSelectors, TheUsersCategoriesComeFirstAndAWrongSizedIconLeavesItsCategoryOut) {
  CBrushSelector& shown = CBrushSelector::getWorkspaceInstance("Lib");
  EXPECT_EQ(KeysOf(shown), (std::vector<std::string>{"Mine", "Zed", "Alpha"}));
  EXPECT_TRUE(gAlerts.empty());

  Icon(gUser + "/Brushes/Lib/Zed.jpg", 20);
  Icon(gApp + "/Brushes/Lib/Mine.jpg", 30);
  CBrushSelector::Reset();  // forgets the instance and the cache
  CBrushSelector& again = CBrushSelector::getWorkspaceInstance("Lib");
  EXPECT_EQ(KeysOf(again), (std::vector<std::string>{"Mine", "Alpha"}));
  EXPECT_EQ(gAlerts, (std::vector<std::pair<short, std::string>>{{kAlertCategoryIconSize, "Zed"}}));
  ASSERT_NE(again.GetCell(0), nullptr);
  EXPECT_EQ(again.GetCell(0)->Icon().size(), 8u + 30 * 30 * 4) << "the icon of Mine comes with it";
}

TEST_F(BrushSelectors, ACopyOfACellMadeBeforeItsIconIsShownShowsTheSameIcon) {
  Icon(gApp + "/Brushes/Lib/Mine.jpg", 30);
  CBrushSelector& shown = CBrushSelector::getWorkspaceInstance("Lib");
  ASSERT_EQ(KeysOf(shown), (std::vector<std::string>{"Mine", "Zed", "Alpha"}));
  const auto copy = shown.GetCell(0)->clone();
  ASSERT_TRUE(shown.SelectByIndex(0));
  ASSERT_NE(shown.GetSelectedIcon(), nullptr);
  const std::vector<std::uint8_t> icon = *shown.GetSelectedIcon();
  EXPECT_EQ(icon.size(), 8u + 30 * 30 * 4);
  EXPECT_EQ(copy->Icon(), icon);
  EXPECT_TRUE(shown.GetCell(1)->Icon().empty()) << "a category without an icon";
}

TEST_F(BrushSelectors, VariantsAreFilesOfTheCategoryInByteOrderOfTheirKeys) {
  struct Case {
    const char* path;
    std::vector<std::string> keys;
  } const cases[] = {
      // Upper case before lower; neither a cached copy nor the category data is a variant.
      {"Lib{89400D24-F441-435a-8AE4-54BD2613A5BB}Mine", {"Alpha", "Zulu", "beta"}},
      {"Other{89400D24-F441-435a-8AE4-54BD2613A5BB}Pens", {"Ink"}},
      // Without the separator the path is a category of the current library.
      {"Zed", {"One"}},
      {"Lib{89400D24-F441-435a-8AE4-54BD2613A5BB}Nowhere", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(KeysOf(CVariantSelector::getWorkspaceInstance(c.path)), c.keys);
  }
}

TEST_F(BrushSelectors, APathIsCutAtItsFirstSeparator) {
  const std::string sep = CVariantWorkspacePath::kSeparator;
  struct Case {
    std::string path;
    bool split;
    std::string library;
    std::string category;
  } const cases[] = {
      {"Lib" + sep + "Pens", true, "Lib", "Pens"},
      {"Pens", false, "", "Pens"},
      {"", false, "", ""},
      {"A" + sep + "B" + sep + "C", true, "A", "B" + sep + "C"},
  };
  for (const Case& c : cases) {
    std::string library = "stale", category = "stale";
    EXPECT_EQ(CVariantWorkspacePath::Split(c.path, library, category), c.split) << c.path;
    EXPECT_EQ(library, c.library);
    EXPECT_EQ(category, c.category);
  }
  EXPECT_EQ(CVariantWorkspacePath::Make("Lib", "Pens"), "Lib" + sep + "Pens");
}

TEST_F(BrushSelectors, TheCacheKeepsSixKeysAndASeventhEvictsTheSmallest) {
  SelectorDataCache& cache = SelectorDataCache::getInstance();
  for (const char* key : {"f", "b", "d", "a", "e", "c"}) cache.addToCache(key, MakeCells({key}));
  cache.addToCache("c", MakeCells({"c2"}));  // a key it holds is replaced, nothing evicted
  EXPECT_EQ(cache.keys(), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
  cache.addToCache("g", MakeCells({"g"}));
  EXPECT_EQ(cache.keys(), (std::vector<std::string>{"b", "c", "d", "e", "f", "g"})) << "not the oldest, f";

  // Cells come out as clones: changing them leaves the cache's.
  Cells out;
  ASSERT_TRUE(cache.checkCache("c", out));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0]->key, "c2");
  out[0]->SetDisplayName("Renamed");
  Cells again;
  ASSERT_TRUE(cache.checkCache("c", again));
  EXPECT_EQ(again[0]->displayName, "");
  EXPECT_EQ(out[0]->displayName, "Renamed") << "a category cell keeps the name it is given";
  Cells untouched = MakeCells({"x"});
  EXPECT_FALSE(cache.checkCache("a", untouched));
  EXPECT_EQ(untouched.size(), 1u);
}

TEST_F(BrushSelectors, ARecentLibraryIsListedFromTheCacheNotTheFolders) {
  EXPECT_EQ(KeysOf(CBrushSelector::getWorkspaceInstance("Lib")).size(), 3u);
  Touch(gUser + "/Brushes/Lib/Added/New.xml");
  CBrushSelector fresh;
  fresh.ResetData("Lib");
  EXPECT_EQ(fresh.GetCellCount(), 3) << "read again from the folders";
  SelectorDataCache::finalize();
  fresh.ResetData("Lib");
  EXPECT_EQ(fresh.GetCellCount(), 4);
}

TEST_F(BrushSelectors, SetBrushCommandsNameTheLibraryCategoryAndVariant) {
  CVariantSelector& mine = CVariantSelector::getWorkspaceInstance(CVariantWorkspacePath::Make("Lib", "Mine"));
  struct Case {
    short index;
    const char* key;  // null: no command
  } const cases[] = {{0, "Alpha"}, {2, "beta"}, {3, nullptr}, {-1, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    auto command = mine.GetCommand(c.index);
    auto* set = dynamic_cast<Vonti::Tessary::Commands::CCmdSetBrush*>(command.get());
    if (!c.key) {
      EXPECT_EQ(command, nullptr);
      continue;
    }
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->Library(), "Lib");
    EXPECT_EQ(set->Category(), "Mine");
    EXPECT_EQ(set->VariantKey(), c.key);
  }
  // A category row other than the selected one names the category's remembered variant, here
  // none; beyond the list, nothing.
  CBrushSelector& categories = CBrushSelector::getWorkspaceInstance("Lib");
  EXPECT_EQ(categories.GetCommand(3), nullptr);
  auto row = categories.GetCommand(2);
  auto* set = dynamic_cast<Vonti::Tessary::Commands::CCmdSetBrush*>(row.get());
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->Category(), "Alpha");
  EXPECT_EQ(set->VariantKey(), "");
}

TEST_F(BrushSelectors, OnlyTheVariantSelectorHasThePreviewView) {
  platform::HeadlessBackend backend{640, 480};
  ScopedWindowObjectHooks host{{.backend = &backend}};
  ScopedRestore<platform::Window*> keepSelector{glSelectorWindow};
  make_window_queue();
  reset_window_queue();
  platform::Window* window =
      &backend.screen().createWindow(platform::WindowLayer::Floating, "", {0, 0, 200, 240}, false);
  window->setFrameBoxes(false, false);
  selector_window_obj selector;
  blessD(&selector, kSelectorWindowKind);
  selector.Init(&selector, window);
  glSelectorWindow = window;

  CBrushSelector& categories = CBrushSelector::getWorkspaceInstance("Lib");
  EXPECT_EQ(categories.RedoList(CDropDownListControl::kPreviewMode), 0);
  CVariantSelector& variants =
      CVariantSelector::getWorkspaceInstance(CVariantWorkspacePath::Make("Lib", "Mine"));
  variants.ShowListWindow(Rect{10, 10, 40, 40});
  EXPECT_EQ(variants.RedoList(CDropDownListControl::kPreviewMode), CDropDownListControl::kPreviewMode);
  // One column of 175 x 29 rows, five in view, in a window of 212 x 154.
  const Rect list = variants.ListRect();
  EXPECT_EQ((std::vector<short>{list.top, list.left, list.bottom, list.right}),
            (std::vector<short>{4, 4, 149, 179}));
  const platform::Rect content = platform::contentRect(*window);
  EXPECT_EQ(content.width, 212);
  EXPECT_EQ(content.height, 154);
  EXPECT_EQ(variants.map_point_to_cell({short(4 + 29 * 2 + 5), 20}), 2);
  EXPECT_EQ(variants.map_point_to_cell({short(4 + 29 * 3 + 5), 20}), -1) << "three variants only";
  variants.CloseList();
  selector.Destroy(&selector);
  reset_window_queue();
}

TEST_F(BrushSelectors, AWorkspaceVariantSelectorIsNotRefreshedWhenItsCategoryChanges) {
  CVariantSelector& workspace = CVariantSelector::getWorkspaceInstance("Mine");
  CVariantSelector window;  // a window's selector follows the changes
  window.ResetData("Lib", "Mine");
  ASSERT_EQ(workspace.GetCellCount(), 3);
  Touch(gUser + "/Brushes/Lib/Mine/New.xml");
  CVariantSelector::VariantSetChanged("Mine");
  EXPECT_EQ(window.GetCellCount(), 4);
  EXPECT_EQ(workspace.GetCellCount(), 3);
  EXPECT_EQ(std::count(CVariantSelector::allVariantSelectors().begin(),
                       CVariantSelector::allVariantSelectors().end(), &workspace),
            0);
}

// The progress hooks as a recording: what the reading of a list told the progress window.
struct ProgressLog {
  int starts = 0, dones = 0;
  std::vector<float> fractions;
};
ProgressLog gProgress;

TEST_F(BrushSelectors, ReadingACategorysVariantsFromDiskShowsTheProgressOnce) {
  ScopedHook start(picture_hooks().progress_start, [](char const*) { ++gProgress.starts; });
  ScopedHook report(picture_hooks().progress_report, [](float f) { gProgress.fractions.push_back(f); });
  ScopedHook done(picture_hooks().progress_done, [] { ++gProgress.dones; });
  struct Case {
    const char* category;
    int starts;
    std::vector<float> fractions;
  } const cases[] = {
      // Three variants read from the folders: a share a row, up to the whole.
      {"Mine", 1, {1.0f / 3, 2.0f / 3, 1.0f}},
      // The same category again comes from the list cache: nothing is read.
      {"Mine", 0, {}},
      // An empty category shows no progress.
      {"Nowhere", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.category);
    gProgress = {};
    CVariantSelector selector(false);
    selector.ResetData("Lib", c.category);
    EXPECT_EQ(gProgress.starts, c.starts);
    EXPECT_EQ(gProgress.dones, c.starts) << "every progress shown is closed";
    ASSERT_EQ(gProgress.fractions.size(), c.fractions.size());
    for (std::size_t i = 0; i < c.fractions.size(); ++i)
      EXPECT_FLOAT_EQ(gProgress.fractions[i], c.fractions[i]);
  }
}

// The stroke preview of the selected row, copied out for the current brush's picture source: the
// user's nib picture of the variant; a variant without one or a list without a selection gives none.
TEST_F(BrushSelectors, TheSelectedRowsPreviewIsCopiedOut) {
  unsigned char lib[] = "\003Lib", cat[] = "\004Mine", var[] = "\004beta";
  std::string nib;
  ASSERT_TRUE(compute_library_variant_nib_path(lib, cat, var, nib, kUserDomain));
  fs::create_directories(fs::path(nib).parent_path());
  platform::Surface stroke(40, 12);
  stroke.fill(0xFF204060);
  std::string error;
  ASSERT_TRUE(platform::writePng(stroke, nib, error)) << error;

  std::unique_ptr<Vonti::Tessary::Framework::NativePicture> copy;
  {
    CVariantSelector variants(false);
    variants.ResetData("Lib", "Mine");
    ASSERT_TRUE(variants.SelectByKey("Alpha"));
    EXPECT_EQ(variants.GetSelectedPreviewPictureCopy(), nullptr) << "Alpha has no preview";
    ASSERT_TRUE(variants.SelectByKey("beta"));
    copy = variants.GetSelectedPreviewPictureCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, variants.GetSelectedPreviewPictureCopy()) << "a new copy each time";
  }
  ASSERT_TRUE(copy->Valid()) << "the copy outlives its list";
  EXPECT_EQ(copy->getWidth(), 40);
  EXPECT_EQ(copy->getHeight(), 12);

  CVariantSelector empty(false);
  empty.ResetData("Lib", "Nowhere");
  EXPECT_EQ(empty.GetSelectedPreviewPictureCopy(), nullptr);

  // Before the main selector is made, the current variant's own preview.
  ASSERT_FALSE(CVariantSelector::exists());
  CurrentBrushSelection::setCategory(cat);
  CurrentBrushSelection::setVariant(var);
  std::unique_ptr<Vonti::Tessary::Framework::NativePicture> current(selected_variant_preview_copy());
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->getWidth(), 40);
}

}  // namespace
