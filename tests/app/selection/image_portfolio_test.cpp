// The image portfolio: opening a library file (a missing, damaged or foreign file leaves the open
// portfolio and its name in use and says why), an item placed as a new current layer with its
// top-left where asked, in one step that undo takes away, a second placing after the first, and
// the two script steps printed, read back and played.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "ScopedRestore.h"
#include "FileBytes.h"
#include "ScratchRoot.h"
#include "TempDataHome.h"
#include "app/base/DeferredWork.h"
#include "app/core/Prefs.h"
#include "app/selection/ImagePortfolio.h"
#include "app/selection/ImagePortfolioTokens.h"
#include "materials/portfolios/FloatingItems.h"
#include "materials/MaterialAlerts.h"
#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"
#include "picture/model/Cruiser.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/undo_test_support.h"
#include "scripting/Playback.h"
#include "scripting/script_stream_support.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/ScriptVersion.h"
#include "framework/BundleResources.h"
#include "workspace/ContentsManager.h"

namespace {

using namespace picturetest;
namespace fs = std::filesystem;

// The open portfolio and its state are shared by the whole process, so the fixture clears both
// before and after each test. Every test then finds two small libraries on disk, none of them
// open, and can tell which one is open by the item names it holds.
class ImagePortfolio : public UndoTest {
 protected:
  void SetUp() override {
    // Runs first, since the lines below make its document the current one.
    UndoTest::SetUp();
    ASSERT_TRUE(composite_init());
    ASSERT_TRUE(initialize_scripts(image_portfolio_script_handlers()));
    // place_portfolio_item takes no document; it works on this one and refuses when it is null.
    canvas::main_buffer = doc;
    // All tests of one process share the folder's path, so anything a broken-off test left is
    // removed before the libraries are made.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Two things have to be cleared: the state record with the chosen item, and the port held by
    // the contents manager. Clearing one leaves the other as it was.
    image_portfolio() = image_portfolio_state{};
    ContentsManager::GetInstance().GetImagePortfolio()->SetPortfolioPort(nullptr);
    // Only First holds Red and Blue, and only Second holds Green. Red is 12 high and 20 wide; the
    // placing tests rely on these sizes.
    Library("First", {{"Red", 12, 20}, {"Blue", 4, 6}});
    Library("Second", {{"Green", 8, 8}});
  }
  void TearDown() override {
    terminate_scripts();
    // The port is let go before the folder holding its file is deleted below.
    ContentsManager::GetInstance().GetImagePortfolio()->SetPortfolioPort(nullptr);
    image_portfolio() = image_portfolio_state{};
    UndoTest::TearDown();
    fs::remove_all(folder);
  }
  std::string Path(const std::string& name) const { return (folder / name).string(); }

  // Height before width, the same order as the scrap maker and the bottom and right of a Rect.
  struct ItemSpec {
    const char* name;
    short height, width;
  };
  // A portfolio of layers of those sizes, each filled opaque.
  void Library(const std::string& name, std::initializer_list<ItemSpec> items) {
    // Creating only makes the file; it is opened separately to be filled. An ASSERT here leaves
    // just this helper, not SetUp.
    ASSERT_TRUE(create_port_file(Path(name), kPortImagePortfolio));
    portfolio_port* port = open_port_file(Path(name));
    ASSERT_NE(port, nullptr);
    for (const ItemSpec& item : items) {
      layer* l = make_picture_scrap(item.height, item.width, 0x00336699);
      ASSERT_NE(l, nullptr);
      // Puts the layer at the origin with exactly the listed size, so Red gets the bounds 0, 0,
      // 12, 20 and a placed copy can be checked edge by edge.
      l->bounds = Rect{0, 0, item.height, item.width};
      attr_pointer at;
      // Not fatal, so that the layer is still disposed of and the port still closed when a save
      // fails. The pointer returned in at is not needed.
      EXPECT_TRUE(save_floating_item(port, l, item.name, true, 0, 0, at));
      // Saving does not take the layer over; it stays the helper's to dispose of.
      dispose_cruiser(l);
    }
    // Closed here, so the tests open the finished file through open_portfolio like any other.
    close_port_file(port);
  }
  using Edges = std::array<int, 4>;
  // Top, left, bottom, right as an array, which gtest can compare in one go and print edge by edge
  // on a mismatch.
  static Edges Sides(const Rect& r) { return {r.top, r.left, r.bottom, r.right}; }
  int Layers() const { return countqueue(&doc->members); }

  // The process id keeps test processes that run at the same time out of each other's files.
  fs::path folder = ScratchRoot() / ("jot-image-portfolio-" + std::to_string(::getpid()));
  MaterialAlerts alerts;
  // Members are destroyed after TearDown, so the script version and playback globals go back to
  // their former values last, whatever a test set them to.
  ScopedRestore<short> keepVersion{playback_script_version()};
  ScopedRestore<PlaybackGlobals> keepPlayback{playback_globals()};
};

TEST_F(ImagePortfolio, AFailedOpenKeepsTheOpenPortfolioAndSaysWhy) {
  {
    // The unnamed stream ends with the statement, which writes out and closes the file before
    // anything tries to open it.
    std::ofstream(Path("Short"), std::ios::binary) << "PICD";
    std::ofstream(Path("Text"), std::ios::binary) << "not a library at all, only some words";
    // A sound library of another kind, so only its kind can be the reason for refusing it.
    ASSERT_TRUE(create_port_file(Path("Patterns"), kPortPatternLibrary));
    fs::create_directory(Path("Folder"));
  }
  struct Case {
    const char* what;
    std::string path;
    const char* message;
  } const cases[] = {
      {"a missing file", Path("Missing"), "could not be opened"},
      {"a folder", Path("Folder"), "could not be opened"},
      {"a file too short for a header", Path("Short"), "damaged"},
      {"a file whose header disagrees with its length", Path("Text"), "damaged"},
      {"a pattern library", Path("Patterns"), "not an image portfolio"},
  };
  // Opened first so that each failure below has an open portfolio it could wrongly replace or
  // close.
  ASSERT_TRUE(open_portfolio(Path("First")));
  portfolio_port* open = GetImagePortfolioPort();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied for each case, so the count of 1 below means exactly one message per failed opening.
    alerts.texts.clear();
    EXPECT_FALSE(open_portfolio(c.path));
    ASSERT_EQ(alerts.texts.size(), 1u);
    EXPECT_NE(alerts.texts[0].find(c.message), std::string::npos) << alerts.texts[0];
    // The same port object, not merely the same file opened again.
    EXPECT_EQ(GetImagePortfolioPort(), open);
    EXPECT_EQ(GetImagePortfolioFileName(), "First");
    EXPECT_TRUE(portfolio_item_exists(GetImagePortfolioPort(), "Red")) << "still readable";
  }
  // With nothing open a failure leaves nothing open.
  ContentsManager::GetInstance().GetImagePortfolio()->SetPortfolioPort(nullptr);
  // Clears the state as well as the port, so the failure below starts with nothing open and no
  // name kept.
  image_portfolio() = image_portfolio_state{};
  EXPECT_FALSE(open_portfolio(Path("Missing")));
  EXPECT_EQ(GetImagePortfolioPort(), nullptr);
  EXPECT_TRUE(GetImagePortfolioFileName().empty());

  // The failures before must not stop a good file from opening. Its path is split into file name
  // and folder.
  ASSERT_TRUE(open_portfolio(Path("Second")));
  EXPECT_EQ(GetImagePortfolioFileName(), "Second");
  EXPECT_EQ(GetImagePortfolioFileFolder(), folder.string());
  EXPECT_TRUE(portfolio_item_exists(GetImagePortfolioPort(), "Green"));
}

TEST_F(ImagePortfolio, TheStartOpensThePortfolioKeptInThePreferences) {
  ScopedRestore<prefs_libs> keep{prefs_libraries};
  char* slot = prefs_libraries.entries[kLibPortfolio];
  // The path kept in the preferences, and the name expected to be open after the start; an empty
  // name means no portfolio is open.
  struct Case {
    const char* what;
    std::string kept;
    const char* opened;
  } const cases[] = {
      {"none kept", "", ""},
      {"a file removed since", Path("Missing"), ""},
      {"a kept portfolio", Path("Second"), "Second"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ContentsManager::GetInstance().GetImagePortfolio()->SetPortfolioPort(nullptr);
    image_portfolio() = image_portfolio_state{};
    alerts.texts.clear();
    // The copy below writes no terminator, so the zeroed slot supplies it. Without the clearing,
    // the path ending in Second would be written over the longer one ending in Missing and read as
    // Secondg.
    std::memset(slot, 0, kPrefsLibsEntrySize);
    std::memcpy(slot, c.kept.data(), c.kept.size());
    open_start_image_portfolio();
    EXPECT_EQ(GetImagePortfolioFileName(), c.opened);
    EXPECT_EQ(GetImagePortfolioPort() != nullptr, *c.opened != 0);
    // A start says nothing about a missing file, unlike open_portfolio, which reports one.
    EXPECT_TRUE(alerts.texts.empty());
  }
}

// With none kept, the start leaves the workspace's own copy of the shipped portfolio for later: a
// first start copies it only when the idle pass or a first use (its port, its name or folder, the
// state, another portfolio opened) asks, and ends with the copy open as an opening at once would
// (or, opened after it, the other portfolio).
TEST_F(ImagePortfolio, TheStartLeavesTheWorkspaceCopyForItsFirstUse) {
  TempDataHome home;
  const std::string bundle = home.root() + "/bundle";
  fs::create_directories(bundle);
  std::string name;
  ASSERT_TRUE(ContentsManager::GetDefaultFileName(name, kContentPortfolio));
  // First plays the shipped portfolio here, so finding Red later shows that the copy is the one
  // open.
  fs::copy_file(Path("First"), bundle + "/" + name);
  Vonti::Tessary::Framework::SetBundleResourceFolder(bundle);
  ScopedRestore<prefs_libs> keep{prefs_libraries};
  std::memset(prefs_libraries.entries[kLibPortfolio], 0, kPrefsLibsEntrySize);
  // One row for each way to ask for the waiting portfolio. A null ends means the workspace copy
  // stays open; only opening another portfolio ends elsewhere. The lambdas capture nothing, so
  // they fit a plain function pointer, and the other path is passed in.
  const struct Use {
    const char* what;
    void (*use)(const std::string& other);
    const char* ends;  // the portfolio open after the use
  } uses[] = {
      {"the idle pass", [](const std::string&) { make_waiting_image_portfolio(); }, nullptr},
      {"its port", [](const std::string&) { EXPECT_NE(GetImagePortfolioPort(), nullptr); }, nullptr},
      {"its name", [](const std::string&) { GetImagePortfolioFileName(); }, nullptr},
      {"its folder", [](const std::string&) { GetImagePortfolioFileFolder(); }, nullptr},
      {"the state", [](const std::string&) { image_portfolio().cur_item_pointer = kNullAttrPointer; },
       nullptr},
      {"another portfolio", [](const std::string& other) { EXPECT_TRUE(open_portfolio(other)); }, "Second"},
  };
  for (const Use& u : uses) {
    SCOPED_TRACE(u.what);
    // Ending the manager and deleting the workspace makes every round a first start; otherwise the
    // copy from the round before would already be there.
    ContentsManager::finalize();
    fs::remove_all(home.workspace());
    ContentsManager& contents = ContentsManager::GetInstance();
    ASSERT_EQ(contents.Initialize(-1, kResetNothing), 0);
    const std::string copy = home.workspace() + "/" + name;
    alerts.texts.clear();
    open_start_image_portfolio();
    // Only the waiting flag and the file may be looked at before the use. Asking for the port,
    // name, folder or state would itself bring on the copy and spoil the check.
    EXPECT_TRUE(contents.ImagePortfolioWaiting());
    EXPECT_FALSE(fs::exists(copy)) << "copied before it was asked for";
    u.use(Path("Second"));
    EXPECT_FALSE(contents.ImagePortfolioWaiting());
    EXPECT_TRUE(fs::is_regular_file(copy));
    // Compared byte for byte, and also when another portfolio was opened: the copy is made then
    // too.
    EXPECT_EQ(ReadAll(copy), ReadAll(bundle + "/" + name));
    EXPECT_EQ(GetImagePortfolioFileName(), u.ends ? u.ends : name);
    EXPECT_EQ(GetImagePortfolioFileFolder(), u.ends ? folder.string() : home.workspace());
    EXPECT_TRUE(portfolio_item_exists(GetImagePortfolioPort(), u.ends ? "Green" : "Red"));
    EXPECT_TRUE(alerts.texts.empty());
    // Drops deferred work still queued, so none of it runs in a later round or test.
    app::discardDeferredTasks();
  }
  // Set for the whole process and held by no ScopedRestore, so the port, manager and bundle folder
  // are reset by hand before the next test.
  ContentsManager::GetInstance().GetImagePortfolio()->SetPortfolioPort(nullptr);
  ContentsManager::finalize();
  Vonti::Tessary::Framework::SetBundleResourceFolder("");
}

TEST_F(ImagePortfolio, ChoosingAnItemKeepsItsPointerAndName) {
  ASSERT_TRUE(open_portfolio(Path("First")));
  attr_pointer blue;
  ASSERT_TRUE(lookup_FLOT_resource(GetImagePortfolioPort(), "Blue", blue));
  // Only the pointer is given; the name has to come from the item it points to in the open
  // portfolio.
  set_portfolio(blue);
  EXPECT_EQ(image_portfolio().cur_item_pointer, blue);
  EXPECT_EQ(image_portfolio().cur_floater_name, "Blue");
  // Choosing nothing also clears the name, so the name of the item chosen before does not linger.
  set_portfolio(kNullAttrPointer);
  EXPECT_TRUE(image_portfolio().cur_floater_name.empty());
}

TEST_F(ImagePortfolio, APlacedItemIsOneUndoStepAndASecondGoesAfterIt) {
  ASSERT_TRUE(open_portfolio(Path("First")));
  const int before = Layers();
  // The numbers of undo and redo steps before placing, against which the later counts are
  // measured.
  const auto [undos, redos] = stacks(doc);
  attr_pointer red;
  ASSERT_TRUE(lookup_FLOT_resource(GetImagePortfolioPort(), "Red", red));
  ASSERT_TRUE(place_portfolio_item(Point{30, 40}, "Red", red));
  ASSERT_EQ(Layers(), before + 1);
  cruiser* first = doc->current_layer;
  ASSERT_NE(first, nullptr);
  // A Point gives the vertical first: top 30 and left 40, and with Red 12 high and 20 wide, bottom
  // 42 and right 60.
  EXPECT_EQ(Sides(first->bounds), (Edges{30, 40, 42, 60})) << "top-left where asked, the item's size";
  EXPECT_EQ(first->name.ToUTF8(), "Red");
  EXPECT_TRUE(doc->changed);
  // Fatal, since the lines below look into the top undo frame, which has to be the one this
  // placing made.
  ASSERT_EQ(stacks(doc).first, undos + 1);
  EXPECT_EQ(top_undo_frame(doc)->kind, kUndoLayerAdded);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kMenuTextPortfolioPlace);
  EXPECT_EQ(top_undo_frame(doc)->layer_b, first);

  // By name alone (as a script places), after the current layer.
  ASSERT_TRUE(place_portfolio_item(Point{-5, 7}, "Blue", kNullAttrPointer));
  ASSERT_EQ(Layers(), before + 2);
  cruiser* second = doc->current_layer;
  // A place above the page is kept, not pulled inside: Blue is 4 high and 6 wide, so -5 becomes
  // bottom -1 and 7 becomes right 13.
  EXPECT_EQ(Sides(second->bounds), (Edges{-5, 7, -1, 13}));
  // The layers are linked as a queue, so the second must be the very next link after the first,
  // not just somewhere behind it.
  EXPECT_EQ(static_cast<queue*>(first)->next, static_cast<queue*>(second));

  undo(false);
  EXPECT_EQ(Layers(), before + 1);
  undo(false);
  EXPECT_EQ(Layers(), before);
  // Both undo steps moved over to the redo side, one for each placing.
  EXPECT_EQ(stacks(doc), std::make_pair(undos, redos + 2));
}

TEST_F(ImagePortfolio, NothingToPlaceLeavesTheDocumentAlone) {
  const int before = Layers();
  const auto frames = stacks(doc);
  // Has to come before the opening below, as it is the case with no portfolio.
  EXPECT_FALSE(place_portfolio_item(Point{0, 0}, "Red", kNullAttrPointer)) << "no portfolio open";
  ASSERT_TRUE(open_portfolio(Path("First")));
  EXPECT_FALSE(place_portfolio_item(Point{0, 0}, "Nobody", kNullAttrPointer));
  canvas::main_buffer = nullptr;
  EXPECT_FALSE(place_portfolio_item(Point{0, 0}, "Red", kNullAttrPointer)) << "no document";
  // Put back at once, so that the null lasts for a single call.
  canvas::main_buffer = doc;
  // One check after all three refusals: none of them may have added a layer or an undo step.
  EXPECT_EQ(Layers(), before);
  EXPECT_EQ(stacks(doc), frames);
}

TEST_F(ImagePortfolio, TheStepsPrintReadBackAndPrintTheSame) {
  // Each line is paired with its recorded bytes, so one pair tests parsing, printing and, further
  // down, recording.
  struct Case {
    const char* line;
    Bytes bytes;
  } const cases[] = {
      {"portfolio_change \"Second\"\n", {0, 102, 0, 0, 0, 0, 0, 16, 6, 'S', 'e', 'c', 'o', 'n', 'd', 0}},
      {"portfolio_place \"Red\" x -12 y 300\n",
       {0, 103, 0, 0, 0, 0, 0, 16, 0xFF, 0xF4, 0x01, 0x2C, 3, 'R', 'e', 'd'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto stream = open_memory_writer(false);
    // The listed lines end with a newline because printing writes one; the parser gets the line
    // without it.
    ASSERT_TRUE(parse_script_line(stream.get(), std::string(c.line, std::strlen(c.line) - 1)));
    const Bytes parsed = bytes_of(*stream);
    EXPECT_EQ(parsed, c.bytes);
    EXPECT_EQ(print_stream(parsed), c.line);
  }
  {
    // The recording calls below name no stream. Opened with true, this writer is the one they
    // reach.
    auto recording = open_memory_writer(true);
    // The vertical comes first in a Point, so this is the step x -12 y 300. It is recorded before
    // the change, hence the expected bytes start with the second case.
    rec_portfolio_place(Point{300, -12}, "Red");
    rec_portfolio_change("Second");
    Bytes both = cases[1].bytes;
    both.insert(both.end(), cases[0].bytes.begin(), cases[0].bytes.end());
    EXPECT_EQ(bytes_of(*recording), both);
  }
  {
    // Kept within -32767..32767, as every number of a script line.
    auto stream = open_memory_writer(false);
    ASSERT_TRUE(parse_script_line(stream.get(), "portfolio_place \"Red\" x 40000 y -40000"));
    EXPECT_EQ(print_stream(bytes_of(*stream)), "portfolio_place \"Red\" x 32767 y -32767\n");
  }
  // In turn: no name, a word too many, no y, a name without quotes, and a trailing word.
  for (const char* bad : {"portfolio_change", "portfolio_change \"A\" more", "portfolio_place \"Red\" x 1",
                          "portfolio_place Red x 1 y 2", "portfolio_place \"Red\" x 1 y 2 z"}) {
    SCOPED_TRACE(bad);
    auto stream = open_memory_writer(false);
    EXPECT_FALSE(parse_script_line(stream.get(), bad));
    // A refused line writes nothing at all, so no half step is left in the stream.
    EXPECT_TRUE(bytes_of(*stream).empty());
  }
}

TEST_F(ImagePortfolio, PlayedStepsChangeThePortfolioAndPlaceItsItems) {
  playback_script_version() = kScriptVersion;
  ASSERT_TRUE(open_portfolio(Path("First")));
  // Parses a line into a stream, then plays it while a second stream records. The recorded bytes
  // are replaced on each call, so an empty result means that this step recorded nothing.
  const auto played = [](const char* line, Bytes* recorded) {
    auto stream = open_memory_writer(false);
    EXPECT_TRUE(parse_script_line(stream.get(), line)) << line;
    auto recording = open_memory_writer(true);
    const bool ok = run_stream(bytes_of(*stream), kHandlerPlayBack);
    *recorded = bytes_of(*recording);
    return ok;
  };
  Bytes recorded;
  // The open one again: nothing changes and nothing is recorded.
  portfolio_port* open = GetImagePortfolioPort();
  EXPECT_TRUE(played("portfolio_change \"First\"", &recorded));
  EXPECT_TRUE(recorded.empty());
  EXPECT_EQ(GetImagePortfolioPort(), open);

  const int before = Layers();
  EXPECT_TRUE(played("portfolio_place \"Red\" x 40 y 30", &recorded));
  ASSERT_EQ(Layers(), before + 1);
  // The script gives x first: x 40 is the left edge and y 30 the top, which with Red's size ends
  // at 42 and 60.
  EXPECT_EQ(Sides(doc->current_layer->bounds), (Edges{30, 40, 42, 60}));
  EXPECT_EQ(print_stream(recorded), "portfolio_place \"Red\" x 40 y 30\n");

  // The step holds a bare file name, found in the folder of the portfolio now open.
  EXPECT_TRUE(played("portfolio_change \"Second\"", &recorded));
  EXPECT_EQ(GetImagePortfolioFileName(), "Second");
  EXPECT_EQ(print_stream(recorded), "portfolio_change \"Second\"\n");

  // Names that are no plain file name of the folder stop the script and keep the portfolio.
  for (const char* bad : {"portfolio_change \"../First\"", "portfolio_change \"..\"", "portfolio_change \"\"",
                          "portfolio_change \"Missing\""}) {
    SCOPED_TRACE(bad);
    // Each line starts from fresh playback globals, so a script stopped by the line before cannot
    // affect it.
    playback_globals() = PlaybackGlobals{};
    // The returned value is left unchecked; what counts is that nothing was recorded and Second
    // stays open and readable.
    played(bad, &recorded);
    EXPECT_TRUE(recorded.empty());
    EXPECT_EQ(GetImagePortfolioFileName(), "Second");
    EXPECT_TRUE(portfolio_item_exists(GetImagePortfolioPort(), "Green"));
  }

  // An older script stops before it places anything.
  playback_globals() = PlaybackGlobals{};
  playback_script_version() = 6;
  // Green is in the open portfolio, so the item is there to be placed and only the version holds
  // it back. The one extra layer counted below is Red from earlier.
  played("portfolio_place \"Green\" x 0 y 0", &recorded);
  EXPECT_EQ(Layers(), before + 1);
  EXPECT_TRUE(recorded.empty());
}

}  // namespace
