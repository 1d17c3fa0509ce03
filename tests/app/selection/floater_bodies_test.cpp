// Floaters carried whole by scripts: a self-contained recording writes the item's body right before
// its placing (a group cannot be carried and stops the placing), and playing such a script where
// the portfolio lacks the item puts it there first, or into a new portfolio file in the open one's
// folder, and places it as it was. Names that leave the folder and damaged bodies add nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "app/selection/FloaterBodies.h"
#include "app/selection/ImagePortfolio.h"
#include "app/selection/ImagePortfolioTokens.h"
#include "materials/portfolios/FloatingItems.h"
#include "materials/MaterialAlerts.h"
#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"
#include "picture/model/Cruiser.h"
#include "picture/model/Picture.h"
#include "picture/undo_test_support.h"
#include "scripting/Playback.h"
#include "scripting/ScriptingState.h"
#include "scripting/script_stream_support.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/ScriptVersion.h"
#include "workspace/ContentsManager.h"

namespace {

using namespace picturetest;
namespace fs = std::filesystem;

// Carries floaters from one portfolio to another as script bytes. Placed records the placing of an
// item in memory and returns the bytes, Played runs such bytes, and print_stream turns them into
// text to compare. SetUp makes two portfolios with the same name, First: the one in Home holds a
// layer and a group, the one in Away is empty, so opening Away plays the part of another user's
// workspace. The open portfolio is shared state, and the last one opened decides where an item is
// looked up or added.
class FloaterBodies : public UndoTest {
 protected:
  void SetUp() override {
    // Comes first because it provides doc, which becomes the main buffer below; Library needs that
    // buffer to make its layer.
    UndoTest::SetUp();
    ASSERT_TRUE(composite_init());
    ASSERT_TRUE(initialize_scripts(image_portfolio_script_handlers()));
    canvas::main_buffer = doc;
    fs::remove_all(root);
    fs::create_directories(root / "Home");
    fs::create_directories(root / "Away");
    // Forgets a portfolio that an earlier test left open, so each test starts with none.
    image_portfolio() = image_portfolio_state{};
    ContentsManager::GetInstance().GetImagePortfolio()->SetPortfolioPort(nullptr);
    // The streams played here are written by the same code that reads them, so playback is given
    // the current version.
    playback_script_version() = kScriptVersion;
    Library(root / "Home" / "First");
    Library(root / "Away" / "First", false);
  }
  // The portfolio is let go before the picture, and the folder with the files goes last.
  void TearDown() override {
    terminate_scripts();
    ContentsManager::GetInstance().GetImagePortfolio()->SetPortfolioPort(nullptr);
    image_portfolio() = image_portfolio_state{};
    UndoTest::TearDown();
    fs::remove_all(root);
  }
  // A portfolio with the layer "Red" (its own opacity and composite method) and the group "Pair".
  static void Library(const fs::path& path, bool items = true) {
    ASSERT_TRUE(create_port_file(path.string(), kPortImagePortfolio));
    // The file exists by now, so this leaves a valid portfolio without items.
    if (!items) return;
    portfolio_port* port = open_port_file(path.string());
    ASSERT_NE(port, nullptr);
    // A layer over the document, whose opacity and composite method go with the item.
    Rect area{0, 0, 3, 5};
    layer* red = make_floating_picture(canvas::main_buffer, &area, 0xFF000000);
    ASSERT_NE(red, nullptr);
    // Shifts the origin so that the first content pixel falls on the area's corner: with
    // content_left at 2 and area.left at 0 the origin would be -2.
    red->origin_h = short(area.left - red->content_left);
    red->origin_v = short(area.top - red->content_top);
    red->bounds = area;
    // Three rows of five pixels make the 15 pixels that the size of the recorded body is checked
    // against.
    const std::vector<std::uint32_t> row(5, 0x002040C0);
    for (short y = 0; y < 3; ++y)
      red->plane(kColourPlane)->pb_put(red->content_top + y, red->content_left, 5, row.data());
    // Two distinct values that must come back unchanged on the layer placed by playback.
    red->opacity = 30000;
    red->layer_composite_method = 4;
    attr_pointer at;
    EXPECT_TRUE(save_floating_item(port, red, "Red", true, 0, 0, at));
    cruiser_group* pair = make_empty_cruiser_group();
    for (short i = 0; i < 2; ++i) {
      layer* member = make_picture_scrap(2, 2, std::uint32_t(i));
      member->bounds = Rect{i, i, short(i + 2), short(i + 2)};
      // Inserting after the head's prev appends at the end of the ring. The members cover 0 to 2
      // and 1 to 3 both ways, which gives the group its bounds of 0 to 3.
      insqueue(pair->members.prev, member);
    }
    pair->bounds = Rect{0, 0, 3, 3};
    EXPECT_TRUE(save_floating_item(port, pair, "Pair", true, 0, 0, at));
    // Saving leaves the group and the layer with the caller, so both are disposed of here.
    dispose_cruiser(pair);
    dispose_cruiser(red);
    close_port_file(port);
  }
  // The null pointer makes the item be found by its name. The point is vertical first, so it
  // prints as x 20 y 10.
  Bytes Placed(const char* name, bool* ok) {
    auto recording = open_memory_writer(true);
    *ok = place_portfolio_item(Point{10, 20}, name, kNullAttrPointer);
    return bytes_of(*recording);
  }
  Bytes Played(const Bytes& script, bool* ok) {
    auto recording = open_memory_writer(true);
    *ok = run_stream(script, kHandlerPlayBack);
    return bytes_of(*recording);
  }
  static std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }
  static std::string LastLine(const std::string& text) {
    // Drops the final newline, or the search would stop there and return nothing. With a single
    // line rfind finds none, and npos + 1 wraps to 0, which gives the whole text.
    const std::string body = text.substr(0, text.size() - 1);
    return body.substr(body.rfind('\n') + 1);
  }
  int Layers() const { return countqueue(&doc->members); }

  fs::path root = ScratchRoot() / ("jot-floater-bodies-" + std::to_string(::getpid()));
  MaterialAlerts alerts;
  ScopedRestore<ScriptingState> keepScripting{scripting_state()};
  ScopedRestore<short> keepVersion{playback_script_version()};
  ScopedRestore<PlaybackGlobals> keepPlayback{playback_globals()};
};

TEST_F(FloaterBodies, ASelfContainedPlacingWritesTheBodyFirst) {
  ASSERT_TRUE(open_portfolio((root / "Home" / "First").string()));
  bool ok = false;
  EXPECT_EQ(print_stream(Placed("Red", &ok)), "portfolio_place \"Red\" x 20 y 10\n") << "by name alone";
  EXPECT_TRUE(ok);

  scripting_state().script_fully_self_contained = true;
  // Four bytes a pixel: 96 + 15 * 4 = 156.
  const std::string printed = print_stream(Placed("Red", &ok));
  EXPECT_TRUE(ok);
  // 96 header bytes and 15 pixels.
  EXPECT_EQ(FirstLine(printed), "floater_body \"First\" \"Red\" size 156");
  EXPECT_EQ(LastLine(printed), "portfolio_place \"Red\" x 20 y 10");

  // A group cannot be carried: the placing stops and nothing is recorded.
  const int before = Layers();
  // Only alerts from the group's placing may count in the exact comparison below.
  alerts.shown.clear();
  EXPECT_TRUE(Placed("Pair", &ok).empty());
  EXPECT_FALSE(ok);
  EXPECT_EQ(alerts.shown, (std::vector<short>{kAlertFloaterGroup}));
  // The group must not reach the document either, since a layer the script lacks would make
  // playback differ.
  EXPECT_EQ(Layers(), before);
}

// Records in Home, then plays the same bytes with Away's empty portfolio open.
TEST_F(FloaterBodies, ASelfContainedScriptPlaysWhereThePortfolioLacksTheItem) {
  ASSERT_TRUE(open_portfolio((root / "Home" / "First").string()));
  scripting_state().script_fully_self_contained = true;
  bool ok = false;
  const Bytes script = Placed("Red", &ok);
  ASSERT_TRUE(ok);
  // Turned off again so that playing is shown to need only the body in the script, not the setting
  // it was recorded with.
  scripting_state().script_fully_self_contained = false;

  // Elsewhere, the portfolio of that name is empty.
  ASSERT_TRUE(open_portfolio((root / "Away" / "First").string()));
  // Makes sure that the item found after playing can only have come from the script.
  ASSERT_FALSE(portfolio_item_exists(GetImagePortfolioPort(), "Red"));
  const int before = Layers();
  Played(script, &ok);
  ASSERT_TRUE(ok);
  EXPECT_TRUE(portfolio_item_exists(GetImagePortfolioPort(), "Red"));
  ASSERT_EQ(Layers(), before + 1);
  auto* placed = dynamic_cast<layer*>(doc->current_layer);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->opacity, 30000);
  EXPECT_EQ(placed->layer_composite_method, 4);
  EXPECT_EQ(placed->bounds.bottom - placed->bounds.top, 3);
  EXPECT_EQ(placed->bounds.right - placed->bounds.left, 5);

  // Played again, the item is there: the portfolio stays as it is.
  const std::int32_t items = GetImagePortfolioPort()->header.items;
  // A second copy in the portfolio would raise the item count kept in the file's header.
  Played(script, &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(GetImagePortfolioPort()->header.items, items);
}

// The body names a portfolio, Second, that is neither open nor on disk.
TEST_F(FloaterBodies, ABodyOfAMissingPortfolioMakesItInTheOpenOnesFolder) {
  ASSERT_TRUE(open_portfolio((root / "Home" / "First").string()));
  attr_pointer at = kNullAttrPointer;
  const item_body body = load_floater_from_library("Red", at);
  ASSERT_FALSE(body.empty());
  auto writer = open_memory_writer(false);
  put_item_body(writer.get(), ItemBodyKind::floater, "Second", "Red", body);
  bool ok = false;
  Played(bytes_of(*writer), &ok);
  EXPECT_TRUE(ok);
  // Opening it by its full path shows both that the file was made and that it lies next to the
  // open one.
  portfolio_port* made = open_port_file((root / "Home" / "Second").string());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->header.fileType, kPortImagePortfolio);
  EXPECT_TRUE(portfolio_item_exists(made, "Red"));
  close_port_file(made);
  EXPECT_EQ(GetImagePortfolioFileName(), "First") << "the open portfolio stays";
}

// The body has to be read with Home's portfolio open, as Away's has no items. Away is then opened
// again, so that anything a bad script added would show in an empty portfolio.
TEST_F(FloaterBodies, HostileNamesAndDamagedBodiesAddNothing) {
  ASSERT_TRUE(open_portfolio((root / "Away" / "First").string()));
  attr_pointer at = kNullAttrPointer;
  ASSERT_TRUE(open_portfolio((root / "Home" / "First").string()));
  const item_body body = load_floater_from_library("Red", at);
  ASSERT_TRUE(open_portfolio((root / "Away" / "First").string()));
  item_body torn = body;
  // One byte short, so the body no longer holds all the pixels it announces.
  torn.pop_back();
  struct Case {
    const char* library;
    const item_body* body;
  } const cases[] = {
      {"../Escaped", &body}, {"..", &body},    {".", &body},   {"", &body},
      {"a/b", &body},        {"First", &torn}, {"New", &torn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.library);
    auto writer = open_memory_writer(false);
    put_item_body(writer.get(), ItemBodyKind::floater, c.library, "Red", *c.body);
    // Starts as true, so the check below passes only if playing reports the failure.
    bool ok = true;
    Played(bytes_of(*writer), &ok);
    EXPECT_FALSE(ok);
  }
  EXPECT_FALSE(portfolio_item_exists(GetImagePortfolioPort(), "Red"));
  // From the open portfolio's folder, Away, the name ../Escaped would lead here.
  EXPECT_FALSE(fs::exists(root / "Escaped"));
  // A damaged body for a portfolio that does not exist must not leave a new file behind, so its
  // content has to be refused before the file is kept.
  EXPECT_FALSE(fs::exists(root / "Away" / "New"));
  EXPECT_FALSE(fs::exists(root / "Away" / "a"));
}

}  // namespace
