// The Weaves card's operations on the current weave and its library: the sliders' cells, the
// shaded look, colour sets both ways, choosing, saving under a taken name, previews drawn from a
// copy, opening libraries and the library names of other systems and old scripts.

#include <gtest/gtest.h>

#include <filesystem>

#include "WeaveLibraryScratch.h"
#include "colour/ColorSets.h"
#include "effects/fill/Fill.h"
#include "materials/MaterialAlerts.h"
#include "materials/MaterialHooks.h"

namespace {

// Opens a scratch library of three weaves for each fixture test, then calls the functions behind
// the card's controls and checks what they leave in the shared state: the current weave, its name,
// the card's slider values and the open library. A weave has to be chosen with set_weaving before
// a slider, colour or save step has something to work on. The restoring members are built before
// SetUp runs, so they copy the globals as they were before the hook is replaced.
class WeaveChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fill lives in the effects, which the program's start-up reaches through this hook.
    material_hooks().set_fill_source = [](short with) { fill_with = with; };
    ASSERT_TRUE(open_weaving_file(lib.MakeLibrary("Weaves", {"Plain", "Twill", "Basket"})));
  }
  WeaveLibraryScratch lib;
  MaterialAlerts alerts;
  ScopedRestore<short> keepFill{fill_with};
  ScopedRestore<MaterialHooks> keepHooks{material_hooks()};
  ScopedRestore<ColorSetState> keepColours{color_set_state()};
};

// Scales are fixed point with 65536 to the pixel, and ratios are parts of 65536. The scale is
// rounded to a whole cell, the ratio's share of it is rounded to the thread, at least 1, and the
// gap takes the rest: a scale of 20 with 16384 gives 20 / 4 = 5 and a gap of 15.
TEST_F(WeaveChoice, SlidersMakeTheCellsAcrossAndDown) {
  struct Case {
    long scale, ratio;
    short width, gap;
  } const cases[] = {
      {3 << 16, 32768, 2, 1},                                      // 1.5 rounds up
      {3 << 16, 0, 1, 2},                                          // never thinner than a pixel
      {3 << 16, 65536, 3, 0},                                      // the whole cell
      {20 << 16, 16384, 5, 15},                                    // the largest scale
      {1 << 16, 65536, 1, 0},   {(5 << 16) + 40000, 26214, 2, 4},  // 5.6 rounds to 6, 0.4 of it to 2
  };
  ASSERT_TRUE(set_weaving("Plain"));
  weaving* w = global_weaving();
  WeavePaletteState& card = weave_palette_state();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    // The handlers take their input from the card, so both values are in place before the first
    // one runs.
    card.global_fiber_h_scale = card.global_fiber_v_scale = c.scale;
    card.h_ratio = card.v_ratio = c.ratio;
    fiber_h_respond_proc();
    fiber_v_changeproc();
    fiber_v_thick_respond_proc();
    EXPECT_EQ(w->warp_width, c.width);
    EXPECT_EQ(w->warp_gap, c.gap);
    EXPECT_EQ(w->weft_height, c.width);
    EXPECT_EQ(w->weft_gap, c.gap);
    EXPECT_EQ(card.h_scale, c.width + c.gap);
  }
  // The thickness keeps the cell the scale made, whatever the scale slider says meanwhile.
  card.h_scale = 4;
  card.global_fiber_h_scale = 4 << 16;
  // The last case left a cell of 6. With the cell now 4 and the whole ratio, the thread is 4 *
  // 65536 / 65536 = 4 and nothing remains for the gap.
  card.h_ratio = 65536;
  fiber_h_thick_changeproc();
  EXPECT_EQ(w->warp_width, 4);
  EXPECT_EQ(w->warp_gap, 0);
}

TEST_F(WeaveChoice, ChoosingSetsTheSlidersFromTheWeave) {
  ASSERT_TRUE(set_weaving("Twill"));  // warp 2 + 1, weft 2 + 1
  const WeavePaletteState& card = weave_palette_state();
  EXPECT_EQ(weaving_state().global_weaving_name, "Twill");
  EXPECT_EQ(card.h_scale, 3);
  EXPECT_EQ(card.global_fiber_h_scale, 3 << 16);
  // Integer division drops the fraction: 131072 / 3 gives 43690, so a rounded ratio of 43691 would
  // fail.
  EXPECT_EQ(card.h_ratio, 2 * 65536 / 3);
  EXPECT_EQ(card.v_ratio, 2 * 65536 / 3);
  EXPECT_EQ(global_weaving()->fiber_type, kFibreShaded);
  ASSERT_TRUE(set_weaving("Basket"));
  EXPECT_EQ(card.global_fiber_h_scale, 4 << 16);
  EXPECT_EQ(card.h_ratio, 3 * 65536 / 4);
}

TEST_F(WeaveChoice, AMissingWeaveChangesNothing) {
  fill_with = 0;
  ASSERT_TRUE(set_weaving("Plain"));
  EXPECT_EQ(fill_with, 0) << "the first weave chosen leaves the fill source";
  // The address is kept because a failed choice has to leave the very same weave object in place,
  // not an equal one loaded again.
  const weaving* before = global_weaving();
  EXPECT_FALSE(set_weaving("No such weave"));
  EXPECT_EQ(global_weaving(), before);
  EXPECT_EQ(weaving_state().global_weaving_name, "Plain");
  ASSERT_TRUE(set_weaving("Twill"));
  EXPECT_EQ(fill_with, 3) << "a weave chosen over another becomes what fills paint with";
}

TEST_F(WeaveChoice, ShadedLookFollowsTheCheckBox) {
  fiber_type_changeproc(true);  // no weave: nothing
  ASSERT_TRUE(set_weaving("Plain"));
  fiber_type_changeproc(true);
  EXPECT_EQ(global_weaving()->fiber_type, kFibreShaded);
  fiber_type_changeproc(false);
  EXPECT_EQ(global_weaving()->fiber_type, kFibreFlat);
}

// Symbols are gathered warp first, then weft, and listed once at their first use regardless of
// case: KWk gives K and W, RWr adds R, which makes three.
TEST_F(WeaveChoice, ColourSetsComeFromTheSymbolsTheColoursUse) {
  ASSERT_TRUE(set_weaving("Plain"));
  weaving& w = *global_weaving();
  ASSERT_TRUE(evaluate_weaving_text(w, kWarpColourText, "KWk", false));
  ASSERT_TRUE(evaluate_weaving_text(w, kWeftColourText, "RWr", false));
  ASSERT_TRUE(get_weaving_color_set());
  ASSERT_EQ(color_count(), 3);
  const struct {
    const char* name;
    uint32_t colour;
  } want[] = {{"K", 0x000000}, {"W", 0xFFFFFF}, {"R", 0xFF0000}};
  for (short i = 0; i < 3; ++i) {
    EXPECT_EQ(color_name(i), want[i].name);
    EXPECT_EQ(color_at(i)->color & 0xFFFFFF, want[i].colour);
  }
}

TEST_F(WeaveChoice, ColourSetsGoIntoTheTableBySymbol) {
  EXPECT_FALSE(put_weaving_color_set()) << "no weave";
  ASSERT_TRUE(set_weaving("Plain"));
  weaving& w = *global_weaving();
  ASSERT_TRUE(make_new_color_set());
  // Names beginning with symbols the alphabet lacks all land on the last entry.
  ASSERT_TRUE(add_color_to_set("Zinc", 0x101010, kNoAltColor, false, false, 0, 0, 0));
  ASSERT_TRUE(add_color_to_set("9", 0x202020, kNoAltColor, false, false, 0, 0, 0));
  const auto before = w.color_table;
  ASSERT_TRUE(put_weaving_color_set());
  for (int i = 0; i < 255; ++i) EXPECT_EQ(w.color_table[size_t(i)], before[size_t(i)]) << i;
  // Both names fall on entry 255 and the later one wins: Zinc's 0x101010 is overwritten by
  // 0x202020.
  EXPECT_EQ(w.color_table[255], 0x202020u);
  // A known symbol changes its colour, and the threads of that colour follow.
  ASSERT_TRUE(add_color_to_set("Kelp", 0x00AA00, kNoAltColor, false, false, 0, 0, 0));
  ASSERT_TRUE(put_weaving_color_set());
  // Kelp goes by its first letter, and K is the first symbol of the alphabet, hence entry 0.
  EXPECT_EQ(w.color_table[0], 0x00AA00u);
  // The warp holds colours already looked up, not table indices, so storing the set has to work
  // them out again for the change to show.
  EXPECT_EQ(w.warp_colors.front() & 0xFFFFFF, 0x00AA00u) << "the default warp is all K";
}

TEST_F(WeaveChoice, SavingUnderATakenNameAsksFirst) {
  ASSERT_TRUE(set_weaving("Plain"));
  global_weaving()->warp_width = 9;
  const std::vector<uint8_t> stored = read_weaving_record("Twill");
  // The refusal comes first: once answer 1 has replaced Twill, its record differs from stored for
  // good, and the check for an untouched record would fail.
  struct Case {
    short answer;
    SaveWeaveResult result;
    bool replaced;
  } const cases[] = {{2, SaveWeaveResult::Kept, false}, {1, SaveWeaveResult::Saved, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    alerts.shown.clear();
    alerts.cautionAnswer = c.answer;
    EXPECT_EQ(save_weaving_as(*global_weaving(), "Twill", true), c.result);
    EXPECT_EQ(alerts.shown, std::vector<short>{kAlertWeaveExists});
    EXPECT_EQ(read_weaving_record("Twill") != stored, c.replaced);
    EXPECT_EQ(current_weaving_names().size(), 3u) << "never two of one name";
  }
  alerts.shown.clear();
  EXPECT_EQ(save_weaving_as(*global_weaving(), "Fresh", true), SaveWeaveResult::Saved);
  EXPECT_TRUE(alerts.shown.empty()) << "a new name asks nothing";
}

TEST_F(WeaveChoice, PreviewsAreDrawnFromACopy) {
  ASSERT_TRUE(set_weaving("Plain"));
  weaving* current = global_weaving();
  current->warp_width = 7;  // unsaved
  const std::vector<uint8_t> picture = weaving_preview_picture(read_weaving_record("Basket"), 64);
  // 8 bytes come ahead of 64 rows of 64 four-byte pixels: 8 + 16384 = 16392.
  ASSERT_EQ(picture.size(), 8u + 64 * 64 * 4);
  // The same address shows that the current weave was neither replaced nor reloaded for the
  // drawing.
  EXPECT_EQ(global_weaving(), current);
  EXPECT_EQ(global_weaving()->warp_width, 7) << "the unsaved change stays";
  EXPECT_EQ(weaving_state().global_weaving_name, "Plain");
  EXPECT_TRUE(weaving_preview_picture({1, 2, 3}, 64).empty()) << "a damaged weave gives none";
}

TEST_F(WeaveChoice, ALibraryThatCannotBeOpenedLeavesTheOneThereIs) {
  const std::int16_t before = weave_library().file;
  // The old library is not given up until the new one has opened; the other order would leave the
  // card with no library after this failure.
  EXPECT_FALSE(open_weaving_file(lib.scratch.path("Missing")));
  EXPECT_EQ(alerts.shown, std::vector<short>{kAlertWeaveLibraryNotOpened});
  EXPECT_EQ(alerts.texts, std::vector<std::string>{"Missing"});
  EXPECT_EQ(weave_library().file, before);
  EXPECT_EQ(GetWeavingFileName(), "Weaves");
}

TEST_F(WeaveChoice, ASharedLibraryIsNeverClosedHere) {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  const std::int16_t shared = store.OpenFile(lib.MakeLibrary("Shared", {"One"}), platform::kResPermReadWrite);
  ASSERT_NE(shared, -1);
  lib.extra.push_back(shared);
  adopt_weaving_file(shared, store.FilePath(shared));
  EXPECT_TRUE(weave_library().shared);
  ASSERT_TRUE(open_weaving_file(lib.MakeLibrary("Other", {"Two"})));
  EXPECT_FALSE(store.FilePath(shared).empty()) << "the contents' file stays open";
  EXPECT_EQ(current_weaving_names(), std::vector<std::string>{"Two"});
}

// Old scripts name weaves kept in the settings or presets files: they are looked for in the shipped
// library, the contents' file, wherever the script says that file was.
TEST_F(WeaveChoice, OldSettingsAndPresetsNamesFindTheShippedLibrary) {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  const std::int16_t shipped =
      store.OpenFile(lib.MakeLibrary("Shipped", {"Old twill"}), platform::kResPermReadWrite);
  ASSERT_NE(shipped, -1);
  lib.extra.push_back(shipped);
  adopt_weaving_file(shipped, store.FilePath(shipped));
  // The first two names are turned into Weaves, the third is that already, and the adopted file
  // answers for it although it is called Shipped.
  for (const char* library : {"Settings.rsrc", "Presets.prs", "Weaves"}) {
    SCOPED_TRACE(library);
    EXPECT_TRUE(assure_weaving(true, library, "/nowhere", "Old twill", {}));
    EXPECT_FALSE(assure_weaving(true, library, "/nowhere", "Missing", {}));
  }
  EXPECT_FALSE(std::filesystem::exists("/nowhere"));
}

TEST(WeaveLibraryNames, MapBetweenSystemsAndOldScripts) {
  struct Case {
    const char* name;
    const char* preprocessed;
    const char* common;
  } const cases[] = {
      {"Settings.rsrc", "Weaves", "Weaves"},
      {"Presets.prs", "Weaves", "Weaves"},
      {"More Weaves", "More Weaves", "More Weaves.wvs"},
      {"Tartans", "Tartans", "Tartans.wvs"},
      {"Weaves", "Weaves", "Weaves"},
      {"Mine", "Mine", "Mine"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One string goes through the three calls in turn: More Weaves stays, gains .wvs, then loses
    // it again. Settings.rsrc becomes Weaves at the first call and does not come back, so the last
    // result is compared with the preprocessed name.
    std::string name = c.name;
    Preprocess_weaving_library(name);
    EXPECT_EQ(name, c.preprocessed);
    Mac2Common_weaving_library(name);
    EXPECT_EQ(name, c.common);
    Common2Mac_weaving_library(name);
    EXPECT_EQ(name, c.preprocessed);
  }
}

TEST_F(WeaveChoice, AssuringAWeaveAddsItOnlyWhenAsked) {
  WeavingPtr w = new_weaving();
  const std::vector<uint8_t> record = pack_weaving(*w);
  const std::string folder = lib.scratch.folder();
  EXPECT_FALSE(assure_weaving(true, "Elsewhere", folder, "Carried", record));
  EXPECT_FALSE(std::filesystem::exists(lib.scratch.path("Elsewhere"))) << "check-only makes no file";
  // The same call without check-only makes the library file and stores the weave, which the next
  // check then finds.
  EXPECT_TRUE(assure_weaving(false, "Elsewhere", folder, "Carried", record));
  EXPECT_TRUE(assure_weaving(true, "Elsewhere", folder, "Carried", record));
  // Into the open library: it is there at once, and once only.
  EXPECT_FALSE(assure_weaving(true, "Weaves", folder, "Carried", record));
  EXPECT_TRUE(assure_weaving(false, "Weaves", folder, "Carried", record));
  // The second add finds the name there and succeeds without a duplicate: three weaves and Carried
  // make 4.
  EXPECT_TRUE(assure_weaving(false, "Weaves", folder, "Carried", record));
  EXPECT_EQ(current_weaving_names().size(), 4u);
  // Names that are empty, mean a folder or contain a slash are refused, as is a record of 100
  // bytes where a packed weave has 6420.
  struct Bad {
    const char* library;
    std::size_t size;
  } const bad[] = {{"", record.size()},
                   {".", record.size()},
                   {"..", record.size()},
                   {"a/b", record.size()},
                   {"Weaves", 100}};
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.library);
    EXPECT_FALSE(assure_weaving(false, b.library, folder, "Other", std::vector<uint8_t>(b.size)));
  }
  EXPECT_EQ(current_weaving_names().size(), 4u);
}

}  // namespace

namespace {

// A start's library waits to be opened: whoever asks for the library first opens it, once, as
// does the idle pass's call; the opening's own asks find nothing waiting, and a forgotten opening
// opens nothing.
std::string& WaitingPath() {
  // Path and counter sit in function statics because the opening is a plain function with no
  // arguments to carry them.
  static std::string path;
  return path;
}
int& Openings() {
  static int count = 0;
  return count;
}
// The waiting mark has to be gone before this runs, or a look at the library from inside the
// opening would start it again.
void OpenWaitingPath() {
  ++Openings();
  EXPECT_FALSE(weave_library_opening_waits()) << "the opening runs once";
  EXPECT_TRUE(open_weaving_file(WaitingPath()));
}

TEST(WeaveLibraryOpening, AWaitingLibraryOpensOnceAtItsFirstUse) {
  WeaveLibraryScratch lib;
  WaitingPath() = lib.MakeLibrary("Weaves", {"Plain", "Twill"});
  struct Case {
    void (*firstUse)();
    const char* what;
  } const cases[] = {
      {[] {
         EXPECT_EQ(current_weaving_names(), (std::vector<std::string>{"Plain", "Twill"}));
       },
       "the names"},
      {[] { EXPECT_NE(GetWeavingRsrcid(), -1); }, "the file"},
      {[] { EXPECT_EQ(GetWeavingFileName(), "Weaves"); }, "the file's name"},
      {open_waiting_weave_library, "the idle pass"},
  };
  // Each case registers the opening afresh. From the second on, the library of the case before is
  // still open, and the waiting one is opened all the same.
  for (const Case& c : cases) {
    Openings() = 0;
    open_weave_library_at_first_use(OpenWaitingPath);
    EXPECT_TRUE(weave_library_opening_waits()) << c.what;
    c.firstUse();
    EXPECT_EQ(Openings(), 1) << c.what;
    EXPECT_FALSE(weave_library_opening_waits()) << c.what;
    // The idle pass and the read after it find nothing waiting, so the count stays at 1.
    open_waiting_weave_library();
    EXPECT_FALSE(read_weaving_record("Twill").empty()) << c.what;
    EXPECT_EQ(Openings(), 1) << c.what << ": opened once";
  }
  Openings() = 0;
  open_weave_library_at_first_use(OpenWaitingPath);
  // Null withdraws the opening registered just before.
  open_weave_library_at_first_use(nullptr);
  EXPECT_FALSE(weave_library_opening_waits());
  open_waiting_weave_library();
  EXPECT_EQ(Openings(), 0) << "a forgotten opening opens nothing";
}

}  // namespace
