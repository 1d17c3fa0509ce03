// The pattern and nozzle libraries: both families opened from an application and a user folder
// (the user's made when missing), an item looked up in the application library first, the current
// pattern made and scaled, the nozzle scaled item by item, and the selectors' cells.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PortfolioLibraryScratch.h"
#include "materials_selectors/LibraryCommands.h"
#include "materials_selectors/NozzleLibrary.h"
#include "materials_selectors/PortfolioLibraryRecords.h"
#include "picture/model/Compositor.h"
#include "raster/RIP.h"
#include "scripting/tokens/ChangedMask.h"

namespace {

using portfoliotest::Item;
using portfoliotest::LibraryScratch;
using portfoliotest::PixelAt;

class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    ASSERT_TRUE(composite_init());
  }
};
auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new Environment);

class PortfolioLibrariesTest : public ::testing::Test {
 protected:
  LibraryScratch scratch;

  void OpenPatterns(const std::vector<Item>& app, const std::vector<Item>& user = {}) {
    LibraryScratch::Write(scratch.app(), "Patterns", "Shipped", kPortPatternLibrary, app);
    if (!user.empty())
      LibraryScratch::Write(scratch.user(), "Patterns", "Shipped", kPortPatternLibrary, user);
    ASSERT_TRUE(open_all_pattern_libraries("Patterns", scratch.app(), scratch.user()));
  }
};

TEST_F(PortfolioLibrariesTest, AMissingUserLibraryIsMadeEmptyUnderTheApplicationLibrarysName) {
  OpenPatterns({{"Bricks", 8, 8, 1}});
  EXPECT_EQ(GetPatternLibraryFileName(), "Shipped");
  const std::string made = scratch.user() + "/Patterns/Shipped";
  ASSERT_TRUE(std::filesystem::is_regular_file(made));
  portfolio_port* user = GetUserPatternLibraryPort();
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->header.fileType, kPortPatternLibrary);
  EXPECT_EQ(user->header.items, 0);
  EXPECT_EQ(GetUserPatternLibraryFolder(), scratch.user() + "/Patterns");
  EXPECT_EQ(GetApplicationPatternLibraryFolder(), scratch.app() + "/Patterns");
}

TEST_F(PortfolioLibrariesTest, WithoutAnApplicationLibraryNothingOpensAndThePreviousLibrariesStay) {
  OpenPatterns({{"Bricks", 8, 8, 1}});
  portfolio_port* before = GetApplicationPatternLibraryPort();
  // A folder with files of another type only: none of them is a pattern library.
  LibraryScratch::Write(scratch.path("other"), "Patterns", "Nozzles", kPortNozzleLibrary, {});
  EXPECT_FALSE(open_all_pattern_libraries("Patterns", scratch.path("other"), scratch.user()));
  EXPECT_FALSE(open_all_pattern_libraries("Patterns", scratch.path("none"), scratch.user()));
  EXPECT_EQ(GetApplicationPatternLibraryPort(), before);
  EXPECT_EQ(GetPatternLibraryFileName(), "Shipped");
}

// At start-up the user's library waits for its first use: the application library and the names
// are there at once, and the user's library is made when asked for, where opening both at once
// makes it.
TEST_F(PortfolioLibrariesTest, AtStartUpTheUserLibraryIsMadeAtItsFirstUse) {
  LibraryScratch::Write(scratch.app(), "Patterns", "Shipped", kPortPatternLibrary, {{"Bricks", 8, 8, 1}});
  ASSERT_TRUE(open_family_libraries_user_later(pattern_family(), "Patterns", scratch.app(), scratch.user()));
  const std::string made = scratch.user() + "/Patterns/Shipped";
  EXPECT_TRUE(user_library_waiting(pattern_family()));
  EXPECT_FALSE(std::filesystem::exists(made));
  EXPECT_EQ(GetPatternLibraryFileName(), "Shipped");
  EXPECT_EQ(GetUserPatternLibraryFolder(), scratch.user() + "/Patterns");
  EXPECT_EQ(GetApplicationPatternLibraryFolder(), scratch.app() + "/Patterns");
  portfolio_port* user = GetUserPatternLibraryPort();
  ASSERT_NE(user, nullptr);
  EXPECT_FALSE(user_library_waiting(pattern_family()));
  ASSERT_TRUE(std::filesystem::is_regular_file(made));
  EXPECT_EQ(user->header.fileType, kPortPatternLibrary);
  EXPECT_EQ(user->header.items, 0);
  EXPECT_NE(GetApplicationPatternLibraryPort(), nullptr);
}

// A user's library that cannot be made when it is first asked for leaves the family with neither
// library and the names it had, as when both are opened at once.
TEST_F(PortfolioLibrariesTest, AUserLibraryThatCannotBeMadeLaterLeavesTheFamilyWithNeither) {
  LibraryScratch::Write(scratch.app(), "Patterns", "Shipped", kPortPatternLibrary, {{"Bricks", 8, 8, 1}});
  // A file where the user's folder of libraries would be: nothing can be made in it.
  { std::ofstream(scratch.user() + "/Patterns") << "not a folder"; }
  ASSERT_TRUE(open_family_libraries_user_later(pattern_family(), "Patterns", scratch.app(), scratch.user()));
  make_waiting_user_library(pattern_family());
  EXPECT_FALSE(user_library_waiting(pattern_family()));
  EXPECT_EQ(GetUserPatternLibraryPort(), nullptr);
  EXPECT_EQ(GetApplicationPatternLibraryPort(), nullptr);
  EXPECT_EQ(GetPatternLibraryFileName(), "");
  EXPECT_EQ(GetUserPatternLibraryFolder(), "");
  EXPECT_EQ(GetApplicationPatternLibraryFolder(), "");
  // Without an application library nothing is left waiting.
  EXPECT_FALSE(
      open_family_libraries_user_later(pattern_family(), "Patterns", scratch.path("none"), scratch.user()));
  EXPECT_FALSE(user_library_waiting(pattern_family()));
}

TEST_F(PortfolioLibrariesTest, AnItemIsLookedUpInTheApplicationLibraryFirstWhichBecomesCurrent) {
  OpenPatterns({{"Both", 4, 4, 1}}, {{"Both", 6, 6, 2}, {"Mine", 5, 5, 3}});
  struct Case {
    const char* name;
    bool fromApplication;
    short side;
  };
  for (const Case& c : {Case{"Both", true, 4}, Case{"Mine", false, 5}}) {
    SCOPED_TRACE(c.name);
    new_pattern(c.name, false);
    picture* pattern = GetCurrentPatternFromLibrary();
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern->height, c.side);
    EXPECT_EQ(GetCurrentPatternLibraryPort(),
              c.fromApplication ? GetApplicationPatternLibraryPort() : GetUserPatternLibraryPort());
    // Asking for a port made its folder current: ask again for the one found.
    EXPECT_EQ(GetCurrentPatternName(), c.name);
    EXPECT_EQ(clone_source, pattern);
  }
  // A name neither library has leaves the pattern as it was, the user library current.
  picture* kept = GetCurrentPatternFromLibrary();
  instantiate_pattern("Nowhere", kNullAttrPointer, false);
  EXPECT_EQ(GetCurrentPatternFromLibrary(), kept);
  EXPECT_EQ(GetCurrentPatternLibraryPort(), GetUserPatternLibraryPort());
}

TEST(PortfolioScale, SidesRoundHalfUpAndStayWithinOneAnd8191) {
  struct Case {
    int side;
    std::int32_t scale;
    short expected;
  };
  const Case cases[] = {
      {101, 32768, 51},        {40, 32768, 20},         {100, 66, 1},    {3, 1, 1}, {100, 65536, 100},
      {5000, 2 * 65536, 8191}, {8191, 65536 + 1, 8191}, {10, 98304, 15},
  };
  for (const Case& c : cases)
    EXPECT_EQ(scaled_side(c.side, c.scale), c.expected) << c.side << " at " << c.scale;
}

TEST_F(PortfolioLibrariesTest, AtHalfScaleA101By40PatternIsMade51By20WithItsOffsetScaled) {
  OpenPatterns({{"Tall", 101, 40, 1}});
  pattern_library_state.pattern_scale = 32768;
  instantiate_pattern("Tall", kNullAttrPointer, false);
  picture* pattern = GetCurrentPatternFromLibrary();
  ASSERT_NE(pattern, nullptr);
  EXPECT_EQ(pattern->height, 51);
  EXPECT_EQ(pattern->width, 20);
  EXPECT_EQ(pattern->bounds.bottom, 51);
  EXPECT_EQ(pattern->bounds.right, 20);
  EXPECT_EQ(clone_source, pattern);
}

TEST_F(PortfolioLibrariesTest, ANewPatternDisposesAFreeStandingCloneSourceUnlessItIsKept) {
  OpenPatterns({{"One", 4, 4, 1}, {"Two", 6, 6, 2}});
  new_pattern("One", false);
  picture* first = GetCurrentPatternFromLibrary();
  // Kept: the first pattern stays the clone source while the second becomes current.
  new_pattern("Two", true);
  EXPECT_EQ(clone_source, first);
  EXPECT_NE(GetCurrentPatternFromLibrary(), first);
  new_pattern("One", false);
  EXPECT_EQ(clone_source, GetCurrentPatternFromLibrary());
}

TEST_F(PortfolioLibrariesTest, ChoosingAPatternRecordsItsChangeAndMarksIt) {
  OpenPatterns({{"One", 4, 4, 1}});
  changed_mask() = 0;
  new_pattern("One", false);
  EXPECT_NE(changed_mask() & kPatternChangedBit, 0u);
  changed_mask() = 0;
  pattern_library_state.recovering_pattern = true;
  new_pattern("One", false);
  EXPECT_EQ(changed_mask() & kPatternChangedBit, 0u);
}

TEST(PortfolioLibraryNames, AScriptsLibraryNameMustStayAPlainFileName) {
  struct Case {
    const char* name;
    bool safe;
  };
  for (const Case& c :
       {Case{"", false}, Case{".", false}, Case{"..", false}, Case{"../x", false}, Case{"a/b", false},
        Case{"/etc", false}, Case{"Patterns", true}, Case{"..x", true}, Case{"My Patterns.ptl", true}})
    EXPECT_EQ(family_library_name_is_safe(c.name), c.safe) << '"' << c.name << '"';
}

// ---- the selectors ----------------------------------------------------------------------------

TEST(PortfolioSelectorCells, ACellIsTheThumbnailWithoutItsOuterRing) {
  std::vector<std::uint8_t> thumbnail(32 * 32 * 4);
  for (int i = 0; i < 32 * 32; ++i) {
    const std::uint32_t v = std::uint32_t(i);
    std::memcpy(thumbnail.data() + i * 4, &v, 4);
  }
  const std::vector<std::uint8_t> cell = CPortfolioSelector::CellPicture(thumbnail);
  ASSERT_EQ(cell.size(), 8u + 30 * 30 * 4);
  std::int16_t bounds[4];
  std::memcpy(bounds, cell.data(), 8);
  EXPECT_EQ(bounds[2], 30);
  EXPECT_EQ(bounds[3], 30);
  auto at = [&](int x, int y) {
    std::uint32_t v;
    std::memcpy(&v, cell.data() + 8 + (y * 30 + x) * 4, 4);
    return v;
  };
  EXPECT_EQ(at(0, 0), 33u);            // row 1, column 1
  EXPECT_EQ(at(29, 0), 30u + 32);      // row 1, column 30
  EXPECT_EQ(at(0, 29), 30u * 32 + 1);  // row 30, column 1
  EXPECT_EQ(at(29, 29), 30u * 32 + 30);
  EXPECT_TRUE(CPortfolioSelector::CellPicture(std::vector<std::uint8_t>(31 * 31 * 4)).empty());
}

TEST_F(PortfolioLibrariesTest, TheSelectorListsTheUserLibraryThenTheApplicationLibrary) {
  OpenPatterns({{"Bricks", 8, 8, 1}, {"Weave", 8, 8, 2}}, {{"Mine", 8, 8, 3}});
  CPatternSelector& selector = CPatternSelector::getWorkspaceInstance();
  ASSERT_EQ(selector.GetCellCount(), 3);
  EXPECT_EQ(selector.GetKey(0), "Mine");
  // The application library's items in the order of their places in the file.
  const std::vector<std::string> shipped{selector.GetKey(1), selector.GetKey(2)};
  EXPECT_TRUE((shipped == std::vector<std::string>{"Bricks", "Weave"}) ||
              (shipped == std::vector<std::string>{"Weave", "Bricks"}));
  EXPECT_EQ(selector.PortOf(0), GetUserPatternLibraryPort());
  EXPECT_EQ(selector.PortOf(2), GetApplicationPatternLibraryPort());

  // A cell's pointer makes its library current; the same record selects the same cell.
  const int weaveIndex = selector.GetIndexByKey("Weave");
  attr_pointer weave;
  ASSERT_TRUE(selector.GetAttrPtr(weaveIndex, weave));
  EXPECT_EQ(GetCurrentPatternLibraryPort(), GetApplicationPatternLibraryPort());
  ASSERT_TRUE(selector.SelectByIndex(0));
  EXPECT_TRUE(selector.SelectByAttrPtr(weave));
  EXPECT_EQ(selector.GetSelectedIndex(), weaveIndex);
  EXPECT_FALSE(selector.SelectByAttrPtr(attr_pointer{999, 0}));
  EXPECT_EQ(selector.GetSelectedIndex(), weaveIndex);
  attr_pointer none;
  EXPECT_FALSE(selector.GetAttrPtr(3, none));
  EXPECT_FALSE(selector.GetAttrPtr(-1, none));

  // The command of a cell names the library and the item; none outside the cells.
  std::unique_ptr<Vonti::Tessary::Commands::CCommand> command = selector.GetCommand(short(weaveIndex));
  auto* set = dynamic_cast<Vonti::Tessary::Commands::CCmdSetPattern*>(command.get());
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->Library(), "Shipped");
  EXPECT_EQ(set->Name(), "Weave");
  EXPECT_EQ(selector.GetCommand(3), nullptr);
  EXPECT_EQ(selector.GetCommand(-1), nullptr);
}

TEST_F(PortfolioLibrariesTest, ChoosingACellMakesItsPatternCurrentAndRefreshingKeepsTheChoice) {
  OpenPatterns({{"Bricks", 8, 8, 1}, {"Weave", 6, 6, 2}});
  CPatternSelector& selector = CPatternSelector::getInstance();
  ASSERT_TRUE(selector.SelectByKey("Weave"));
  selector.OnSelectionChanged();
  EXPECT_EQ(GetCurrentPatternName(), "Weave");
  ASSERT_NE(GetCurrentPatternFromLibrary(), nullptr);
  EXPECT_EQ(GetCurrentPatternFromLibrary()->width, 6);
  // Another item stored in the user library comes first; the same record stays selected.
  layer* l = portfoliotest::Layer(5, 5, 9);
  attr_pointer out;
  ASSERT_TRUE(save_floating_item(GetUserPatternLibraryPort(), l, "Mine", true, 0, 0, out));
  dispose_cruiser(l);
  update_pattern_selector();
  EXPECT_EQ(selector.GetCellCount(), 3);
  EXPECT_EQ(selector.GetSelectedKey(), "Weave");
  goto_pattern_by_key("Mine");
  EXPECT_EQ(GetCurrentPatternName(), "Mine");
  goto_pattern_by_key("");
  goto_pattern_by_key("Nowhere");
  EXPECT_EQ(GetCurrentPatternName(), "Mine");
}

// ---- nozzles -------------------------------------------------------------------------------

TEST(NozzleScale, EachItemIsScaledAloneAndThePictureHoldsAsManyItems) {
  struct Case {
    int height, width, itemHeight, itemWidth;
    std::int32_t scale;
    NozzleScaledSize expected;
  };
  const Case cases[] = {
      {40, 90, 40, 30, 32768, {20, 45, 20, 15}},
      {41, 91, 40, 30, 32768, {20, 45, 20, 15}},  // the spare pixels are no item
      {40, 30, 40, 30, 66, {1, 1, 1, 1}},         // 0.1 %
      {100, 100, 50, 50, 100 * 65536, {8191, 8191, 4095, 4095}},
      {20, 60, 20, 20, 98304, {30, 90, 30, 30}},
  };
  for (const Case& c : cases) {
    const NozzleScaledSize got = nozzle_scaled_size(c.height, c.width, c.itemHeight, c.itemWidth, c.scale);
    EXPECT_EQ(got.height, c.expected.height) << c.height << "x" << c.width << " at " << c.scale;
    EXPECT_EQ(got.width, c.expected.width);
    EXPECT_EQ(got.itemHeight, c.expected.itemHeight);
    EXPECT_EQ(got.itemWidth, c.expected.itemWidth);
  }
}

}  // namespace
