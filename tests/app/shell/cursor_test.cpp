// The one cursor object: what it shows on the backend, what it loads and how
// often, tinting of colour cursors, and the tool's outline erased before a change.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

#include "app/dialogs/Cursor.h"
#include "app/dialogs/DialogServices.h"
#include "app/dialogs/Progress.h"
#include "docwindow/tools/ToolSelector.h"
#include "platform/backends/HeadlessBackend.h"

namespace {

using platform::ColourCursor;
using platform::MakeResType;

// A tool that counts how often its outline is erased.
class OutlineTool : public CTool {
 public:
  void EraseGhost(TsryEditArea*, bool) override { ++erased; }
  int erased = 0;
};

// The mask is filled and the entries are numbered from 0 in the order given, so position i in a
// test's colour list is also position i in the cursor's table.
ColourCursor ColourWithTable(std::vector<RGBColor> colours) {
  ColourCursor c;
  c.bits.mask.fill(0xFFFF);
  for (std::size_t i = 0; i < colours.size(); ++i) c.table.push_back({std::int16_t(i), colours[i]});
  return c;
}

constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
constexpr RGBColor kBlack{0, 0, 0};

// Cursors as a resource file would hold them, with a count of every lookup.
class CursorTest : public ::testing::Test {
 protected:
  // CCursor keeps its state in statics that outlive a test, so it is reset before anything is
  // installed; a cursor remembered from an earlier test would upset the lookup counts.
  void SetUp() override {
    CCursor::Reset();
    CCursor::SetBackend(&backend_);
    // The lambda reaches the fixture through this, so TearDown has to remove it before the fixture
    // is destroyed.
    CCursor::SetResourceLoader(
        [this](platform::ResType type, int id) -> std::optional<std::vector<std::uint8_t>> {
          // Counted before the search, so that a failed lookup counts as well.
          ++lookups_[{type, id}];
          auto& store = type == MakeResType("CURS") ? bw_ : colour_;
          auto it = store.find(id);
          if (it == store.end()) return std::nullopt;
          return it->second;
        });
    // The selector takes ownership of the counting tool and hands back the one it had. The cast
    // below holds because the tool just installed is the current one.
    saved_tool_ = CToolSelector::Instance().SwapCurrentTool(std::make_unique<OutlineTool>());
    tool_ = static_cast<OutlineTool*>(CToolSelector::GetCurrentTool());
  }
  void TearDown() override {
    // Puts the earlier tool back. The counting tool handed out by this swap is not kept, so tool_
    // must not be used after this line.
    CToolSelector::Instance().SwapCurrentTool(std::move(saved_tool_));
    CCursor::SetResourceLoader({});
    CCursor::SetBackend(nullptr);
    CCursor::Reset();
  }
  // Stored in encoded form, as the loader has to return resource bytes and not a cursor object.
  void AddBw(int id) {
    platform::BitCursor c;
    c.mask[0] = std::uint16_t(id);  // any content; the id makes it recognisable
    bw_[id] = platform::EncodeBitCursor(c);
  }
  void AddColour(int id, const ColourCursor& c) { colour_[id] = platform::EncodeColourCursor(c); }
  // The array parameter accepts only a literal of four characters and its terminator. A cursor
  // that was never asked for gives 0, because the map creates the missing count.
  int Lookups(const char (&type)[5], int id) { return lookups_[{MakeResType(type), id}]; }
  const std::vector<int>& Shown() const { return backend_.cursorsShown(); }

  platform::HeadlessBackend backend_{64, 64};
  OutlineTool* tool_ = nullptr;  // owned by the selector while the test runs
  std::unique_ptr<CTool> saved_tool_;
  std::map<int, std::vector<std::uint8_t>> bw_, colour_;
  std::map<std::pair<platform::ResType, int>, int> lookups_;
};

// Three requests show the arrow three times but cost one lookup, since the failure is remembered.
// The cursor found is the shared arrow itself, compared by address, while current() still gives
// the id requested.
TEST_F(CursorTest, MissingCursorShowsTheArrowAndIsNotLookedUpAgain) {
  for (int i = 0; i < 3; ++i) CCursor::set_cursor(999);
  EXPECT_EQ(Shown(), (std::vector<int>{-1, -1, -1}));
  EXPECT_EQ(Lookups("CURS", 999), 1);
  EXPECT_EQ(CCursor::find_cursor(999), &CCursor::set_default()->arrow);
  EXPECT_EQ(CCursor::current(), 999);  // what was asked for
}

// The second request for 300 comes after a change to the arrow, so the single lookup shows that
// the cursor is kept and not merely left in place.
TEST_F(CursorTest, LoadedCursorsAreKeptAndTheArrowNeedsNoLookup) {
  AddBw(300);
  CCursor::set_cursor(300);
  CCursor::set_cursor(-1);
  CCursor::set_cursor(300);
  EXPECT_EQ(Shown(), (std::vector<int>{300, -1, 300}));
  EXPECT_EQ(Lookups("CURS", 300), 1);
  EXPECT_EQ(Lookups("CURS", -1), 0);
  EXPECT_EQ(CCursor::find_cursor(300)->mask[0], 300);
}

TEST_F(CursorTest, ColourRequestFallsBackToTheBlackAndWhiteCursorThenTheArrow) {
  AddBw(20);
  AddColour(21, ColourWithTable({kBlack, kWhite}));
  struct Case {
    int id;
    // 21 exists only in colour, 20 only in black and white, and 22 in neither, so its request ends
    // at the arrow, shown as -1.
    int shown;
  } cases[] = {{21, 21}, {20, 20}, {22, -1}};
  for (const Case& c : cases) {
    CCursor::set_cursor(c.id, true);
    EXPECT_EQ(backend_.shownCursor(), c.shown) << c.id;
  }
  EXPECT_EQ(Lookups("CURS", 21), 0);  // the colour one was there
  EXPECT_EQ(Lookups("crsr", 20), 1);
  // The loop has asked for 20 once already; this second request searches for the colour cursor
  // again and brings the count to 2, unlike a missing black-and-white cursor, which is searched
  // for once.
  CCursor::set_cursor(20, true);
  EXPECT_EQ(Lookups("crsr", 20), 2) << "a missing colour cursor is not remembered";
}

TEST_F(CursorTest, TintingChangesTheFirstEntryThatIsNotWhiteButNeverTheLast) {
  const RGBColor red{0xFFFF, 0, 0};
  // Each byte of 0x123456 is widened to 16 bits by 257, which repeats it: 0x12 becomes 0x1212, and
  // 0xFF would become 0xFFFF.
  const RGBColor tinted{0x12 * 257, 0x34 * 257, 0x56 * 257};
  struct Case {
    const char* what;
    std::vector<RGBColor> table;
    std::vector<RGBColor> expected;
  } cases[] = {
      {"first non-white", {kWhite, red, kBlack}, {kWhite, tinted, kBlack}},
      {"only the first of two", {red, kBlack, kBlack}, {tinted, kBlack, kBlack}},
      {"white but the last", {kWhite, kWhite, kBlack}, {kWhite, kWhite, kBlack}},
      {"one entry", {kBlack}, {kBlack}},
      {"near white is a colour", {kWhite, {0xFFFF, 0xFFFF, 0xFFFE}, kBlack}, {kWhite, tinted, kBlack}},
  };
  // Each case gets an id of its own, 41 to 45, so that none meets a cursor that an earlier case
  // has tinted.
  int id = 40;
  for (const Case& c : cases) {
    AddColour(++id, ColourWithTable(c.table));
    const unsigned long rgb = 0x123456;
    CCursor::set_cursor(id, true, &rgb);
    EXPECT_EQ(backend_.shownCursor(), id) << c.what;
    const ColourCursor* shown = CCursor::find_color_cursor(id);
    ASSERT_NE(shown, nullptr) << c.what;
    // The sizes must agree before the loop below indexes both lists.
    ASSERT_EQ(shown->table.size(), c.expected.size()) << c.what;
    for (std::size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_EQ(shown->table[i].rgb, c.expected[i]) << c.what << " " << i;
  }
}

// Black in entry 0 is neither white nor last, so a tint would have replaced it; the null colour
// pointer is what leaves it alone.
TEST_F(CursorTest, ColourWithoutTintLeavesTheTable) {
  AddColour(50, ColourWithTable({kBlack, kWhite}));
  CCursor::set_cursor(50, true, nullptr);
  EXPECT_EQ(CCursor::find_color_cursor(50)->table[0].rgb, kBlack);
}

TEST_F(CursorTest, SuppressedChangesShowNothingAndLeaveTheOutline) {
  AddBw(300);
  CCursor::set_supress_cursor_change(true);
  CCursor::set_cursor(300);
  set_wait_cursor();
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(tool_->erased, 0);
  EXPECT_EQ(Lookups("CURS", 300), 0);
  // Requests made while changes were suppressed are dropped, not held back: after this only the
  // new request for 300 shows up, and the outline is erased once.
  CCursor::set_supress_cursor_change(false);
  CCursor::set_cursor(300);
  EXPECT_EQ(Shown(), (std::vector<int>{300}));
  EXPECT_EQ(tool_->erased, 1);
}

// No cursor is stored for these ids, so the rule depends on the id requested and not on what was
// loaded. Only 155 keeps the outline.
TEST_F(CursorTest, EveryChangeButThePaintingCursorErasesTheOutline) {
  struct Case {
    int id;
    int erased;
  } cases[] = {{-1, 1}, {4, 1}, {154, 1}, {155, 0}, {300, 1}};
  for (const Case& c : cases) {
    tool_->erased = 0;
    CCursor::set_cursor(c.id);
    EXPECT_EQ(tool_->erased, c.erased) << c.id;
  }
}

TEST_F(CursorTest, WaitAndArrowHelpers) {
  // set_wait_cursor asks for cursor 4; without this entry the arrow would be shown in its place.
  AddBw(4);
  set_wait_cursor();
  set_arrow_cursor();
  EXPECT_EQ(Shown(), (std::vector<int>{4, -1}));
}

TEST_F(CursorTest, ProgressShowsTheBusyFramesInTurn) {
  for (int id = CCursor::kFirstBusyFrame; id < CCursor::kFirstBusyFrame + CCursor::kBusyFrames; ++id)
    AddBw(id);
  platform::DialogHost host(backend_);
  DialogProgressUi ui(host);
  // Frame 7 gives 300 + 7 = 307, and frame 8 starts over at 300.
  for (int frame : {0, 1, 7, 8}) ui.showBusyCursor(frame);
  EXPECT_EQ(Shown(), (std::vector<int>{300, 301, 307, 300}));
}

TEST_F(CursorTest, TheArrowComesBackWhenTheOutermostOperationEnds) {
  AddBw(300);
  platform::DialogHost host(backend_);
  DialogProgressUi ui(host);
  SetProgressUi(&ui);
  // The flag is global, so its value is put back before the checks.
  const bool suppressed = wk_suppress_progress;
  wk_suppress_progress = false;
  wk_start(std::string("Outer"));
  wk_start(std::string("Inner"));
  wk_done();
  // Copied, because Shown() refers to the backend's growing list, and the outer wk_done still adds
  // the arrow to it.
  const std::vector<int> afterInner = Shown();
  wk_done();
  wk_suppress_progress = suppressed;
  SetProgressUi(nullptr);
  EXPECT_EQ(afterInner, (std::vector<int>{300, 300}));
  EXPECT_EQ(Shown(), (std::vector<int>{300, 300, -1}));
}

TEST(CursorColourTest, IsColorComparesAllThreeComponents) {
  struct Case {
    RGBColor rgb;
    unsigned short level;
    bool expected;
  } cases[] = {{{5, 5, 5}, 5, true}, {{5, 5, 6}, 5, false}, {{6, 5, 5}, 5, false}, {kWhite, 0xFFFF, true}};
  for (const Case& c : cases) EXPECT_EQ(is_color({0, c.rgb}, c.level), c.expected);
}

}  // namespace
