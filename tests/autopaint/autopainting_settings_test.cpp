// Auto-painting's records and style rules: the fixed styles, the built-in smart-strokes style, the
// lists and what a number outside them takes, the 'APST' chunk (round trip, byte order, other
// sizes, damaged chunks), the stroke density, and the custom style made and removed.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ScopedRestore.h"
#include "autopaint/AutoPainting.h"
#include "autopaint/AutoPaintingHooks.h"

namespace {

// Covers auto-painting's data at three levels: plain records and their packed bytes, the global
// style lists and style state, and the AutoPainting singleton that copies styles into its settings
// and swaps them per document. The lists, the state and the singleton outlive a test, so the
// fixtures reset them first and then append the styles a case needs. Pop-up cases also depend on
// order: a style must have been applied while the pop-up is attached before switching random
// strokes can make a custom style. Fractions are in 16.16 fixed point.
constexpr std::int32_t kOne = 65536;

// Starts every case from program start with the given shipped styles, read already.
class AutoPaintingTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset({}); }
  void TearDown() override {
    autopainting_hooks() = AutoPaintingHooks{};
    AutoPainting::instance().ResetForTests();
  }
  // Styles are appended after the reset, so they are numbered from 1 in the order given. A case
  // may call this again after SetUp to replace the empty lists.
  void Reset(const std::vector<AutoPaintingStyle>& styles) {
    // Cleared before the engine is reset, so that no hook left by an earlier case can run during
    // it.
    autopainting_hooks() = AutoPaintingHooks{};
    AutoPainting::instance().ResetForTests();
    AutoPaintingStyleState& state = autopainting_style_state();
    for (const AutoPaintingStyle& s : styles) auto_painting_styles().append(s);
    state.autoPaintingRead = true;
    state.smartStrokesRead = true;
  }
  ScopedRestore<AutoPaintingHooks> hooks_{autopainting_hooks()};
};

// Starts from the blank style and changes three fields; the cases use randomness as a marker to
// tell which style was taken.
AutoPaintingStyle Style(std::int16_t mode, std::int16_t smartStyle, std::int32_t randomness) {
  AutoPaintingStyle s = autopainting_init_style;
  s.customStrokeMode = mode;
  s.smartStrokeStyle = smartStyle;
  s.randomness = randomness;
  return s;
}

TEST(AutoPaintingRecords, FixedStylesHoldTheirValues) {
  struct Row {
    const char* what;
    // A pointer to the member lets one loop check the same field in both fixed styles.
    std::int32_t AutoPaintingStyle::*field;
    std::int32_t defaultValue, initValue;
  };
  // 26214 is 0.4, 52429 is 0.8, 55706 is 0.85 and 49152 is 0.75; the default rotation, 205888, is
  // pi, half a turn.
  const Row rows[] = {
      {"smartStrokeDetail", &AutoPaintingStyle::smartStrokeDetail, kOne, 26214},
      {"randomness", &AutoPaintingStyle::randomness, 52429, 26214},
      {"pressure", &AutoPaintingStyle::pressure, 55706, 26214},
      {"length", &AutoPaintingStyle::length, 49152, 26214},
      {"rotation", &AutoPaintingStyle::rotation, 205888, 164692},
      {"brushSize", &AutoPaintingStyle::brushSize, 49152, 26214},
      {"numberOfStrokes", &AutoPaintingStyle::numberOfStrokes, kOne, 26214},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(autopainting_default_style.*r.field, r.defaultValue) << r.what;
    EXPECT_EQ(autopainting_init_style.*r.field, r.initValue) << r.what;
  }
  // Mode 2 is the one set_run_mode turns into smart strokes.
  EXPECT_EQ(autopainting_default_style.customStrokeMode, 2);
  EXPECT_EQ(autopainting_init_style.customStrokeMode, 2);
  EXPECT_EQ(autopainting_default_style.shape, 0);
  EXPECT_EQ(autopainting_init_style.shape, 12);
  EXPECT_TRUE(autopainting_default_style.randomPressure && autopainting_default_style.randomRotation);
  EXPECT_FALSE(autopainting_init_style.randomPressure || autopainting_init_style.randomLength);
}

TEST(AutoPaintingRecords, BuiltinSmartStyleHasEightLevelsOfTheUsersBrush) {
  const SmartStrokesStyle s = builtin_smart_strokes_style();
  ASSERT_EQ(s.levelCount, 8);
  const std::int32_t avg[] = {2, 3, 4, 5, 5, 5, 5, 5};
  // As fractions: 49152 is 0.75, 0xA666 is 0.65, 0x999A is 0.6, 0x8CCD is 0.55 and 0x8666 is
  // 0.525; the last level goes back to 1.0.
  const std::int32_t details[] = {kOne, kOne, 49152, 0xA666, 0x999A, 0x8CCD, 0x8666, kOne};
  const std::int32_t loops[] = {1, 1, 1, 2, 4, 7, 11, 16};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(s.avgStrokeLength[i], avg[i] * kOne) << i;
    EXPECT_EQ(s.detailsThreshold[i], details[i]) << i;
    EXPECT_EQ(s.loops[i], loops[i] * kOne) << i;
    EXPECT_EQ(s.cloneSourceSmoothing[i], 4 * kOne);
    EXPECT_EQ(s.gradientThreshold[i], 15 * kOne);
    EXPECT_EQ(s.brushSize[i], -kOne) << "the user's radius";
    EXPECT_TRUE(s.useCloneColor[i]);
    EXPECT_EQ(s.brushCategory[i][0], 0);
  }
}

TEST(AutoPaintingRecords, StrokeModeSetsTheFourSwitches) {
  struct Row {
    std::int16_t mode;
    bool copy, smart, smartSettings, random;
  };
  const Row rows[] = {
      {1, true, false, false, false}, {2, false, true, true, false}, {3, false, false, false, true}};
  for (const Row& r : rows) {
    AutoPaintingSettingsRecord s{};
    // Starts at the opposite of what is expected, so a mode that left this switch alone would
    // fail.
    s.randomStrokes = !r.random;
    set_run_mode(s, r.mode);
    EXPECT_EQ(s.copyCloneSource, r.copy) << r.mode;
    EXPECT_EQ(s.smartStrokesActive, r.smart) << r.mode;
    EXPECT_EQ(s.smartSettingsActive, r.smartSettings) << r.mode;
    EXPECT_EQ(s.randomStrokes, r.random) << r.mode;
  }
  // Modes outside 1 to 3 must write nothing. Copying and random strokes both on is a pair that no
  // valid mode produces, so a write by any of them would show.
  for (std::int16_t other : {std::int16_t(0), std::int16_t(4), std::int16_t(-1)}) {
    AutoPaintingSettingsRecord s{};
    s.copyCloneSource = s.randomStrokes = true;
    set_run_mode(s, other);
    EXPECT_TRUE(s.copyCloneSource && s.randomStrokes) << other;
  }
}

TEST_F(AutoPaintingTest, ListsSkipStylesPastTheirRoomAndOutsideNumbersTakeTheBuiltinStyle) {
  SmartStrokesStyle one{};
  // Three levels tell a list entry from the built-in style, which has eight.
  one.levelCount = 3;
  for (int i = 0; i < SmartStrokesStylesList::kRoom; ++i) EXPECT_TRUE(smart_strokes_styles().append(one));
  EXPECT_FALSE(smart_strokes_styles().append(one)) << "the 21st file is skipped";
  EXPECT_EQ(smart_strokes_styles().count, 20);
  for (int n : {1, 20}) EXPECT_EQ(smart_strokes_style_or_builtin(n).levelCount, 3) << n;
  // Numbers count from 1, so 0 lies just below the list and 21 just past its 20 entries.
  for (int n : {0, 21, -1}) EXPECT_EQ(smart_strokes_style_or_builtin(n).levelCount, 8) << n;
  for (int i = 0; i < AutoPaintingStylesList::kRoom; ++i) auto_painting_styles().append(Style(2, 1, i));
  EXPECT_FALSE(auto_painting_styles().append(Style(2, 1, 99)));
  // Entry 30 is the last one, appended with i = 29; the refused style would have carried 99.
  EXPECT_EQ(auto_painting_styles().entry(30)->randomness, 29);
  EXPECT_EQ(auto_painting_styles().entry(31), nullptr);
  EXPECT_EQ(auto_painting_styles().entry(0), nullptr);
}

TEST_F(AutoPaintingTest, NewSettingsWithoutStyleFilesAreTheBuiltinOnes) {
  const AutoPaintingSettings s;
  EXPECT_FALSE(s.copyCloneSource);
  EXPECT_TRUE(s.smartStrokesActive && s.smartSettingsActive);
  EXPECT_FALSE(s.randomStrokes);
  EXPECT_EQ(s.smartStrokeStyle, 1);
  // Rotation and stroke count are those of the default style; the blank style would give 164692
  // and 26214.
  EXPECT_EQ(s.rotation, 205888);
  EXPECT_EQ(s.speed, kOne);
  EXPECT_EQ(s.numberOfStrokes, kOne);
  EXPECT_EQ(s.smartStyle.levelCount, 8);
}

TEST_F(AutoPaintingTest, NewSettingsTakeTheFirstStyleAndItsSmartStyleOrTheBuiltinOne) {
  // The first style differs from the second in mode, smart style and randomness, so taking the
  // wrong one fails several checks.
  Reset({Style(3, 0, 1234), Style(1, 1, 99)});
  const AutoPaintingSettings s;
  EXPECT_TRUE(s.randomStrokes);
  EXPECT_FALSE(s.smartStrokesActive);
  EXPECT_EQ(s.randomness, 1234);
  EXPECT_EQ(s.smartStrokeStyle, 0);
  EXPECT_EQ(s.smartStyle.levelCount, 8) << "style number 0 names no list entry";
}

TEST(AutoPaintingDensity, StrokesPerMegapixelAreCapped) {
  struct Row {
    std::int32_t density;
    float strokes;
  };
  // 2000 x 1500: three megapixels.
  const Row rows[] = {{327, 1500}, {0, 1500}, {kOne, 150000}, {3 * kOne / 2, 150000}, {kOne / 2, 75000}};
  for (const Row& r : rows)
    EXPECT_FLOAT_EQ(AutoPainting::RandomStrokeCount(r.density, 2000, 1500), r.strokes) << r.density;
}

TEST(AutoPaintingChunk, RoundTripsWithSixFieldsBigEndian) {
  AutoPaintingSettingsRecord s{};
  std::strcpy(s.brushCategory, "oils");
  std::strcpy(s.brushVariant, "round");
  s.smartStrokesActive = true;
  s.smartStrokeStyle = 2;
  s.smartStyle = builtin_smart_strokes_style();
  // The name is length-prefixed: the first byte holds the count, the letters follow, and no
  // terminator is needed.
  s.strokeName[0] = 5;
  std::memcpy(s.strokeName + 1, "swirl", 5);
  s.shape = 7;
  // Four different bytes in a value make its order in the chunk visible.
  s.randomness = 0x01020304;
  s.pressure = 0x11223344;
  s.speed = kOne;
  s.numberOfStrokes = 0x0A0B0C0D;
  const std::vector<std::uint8_t> chunk = pack_autopainting_settings(s);
  ASSERT_EQ(chunk.size(), 11812u);
  // The highest byte comes first here, and likewise for pressure and speed below.
  EXPECT_EQ(std::vector<std::uint8_t>(chunk.begin() + 11772, chunk.begin() + 11776),
            (std::vector<std::uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(chunk[11780], 0x11);
  EXPECT_EQ(std::vector<std::uint8_t>(chunk.begin() + 11804, chunk.begin() + 11808),
            (std::vector<std::uint8_t>{0, 1, 0, 0}));
  EXPECT_EQ(chunk[11808], 0x0D) << "the density lies as in memory";
  EXPECT_EQ(chunk[516], 2);
  EXPECT_EQ(chunk[524], 8) << "the level count, low byte first";

  // Starts zeroed, so the values checked below can only have come from the chunk.
  AutoPaintingSettingsRecord back{};
  ASSERT_TRUE(unpack_autopainting_settings(chunk.data(), chunk.size(), back));
  EXPECT_STREQ(back.brushCategory, "oils");
  EXPECT_EQ(back.randomness, s.randomness);
  EXPECT_EQ(back.pressure, s.pressure);
  EXPECT_EQ(back.speed, kOne);
  EXPECT_EQ(back.numberOfStrokes, s.numberOfStrokes);
  EXPECT_EQ(back.smartStyle.levelCount, 8);
  EXPECT_EQ(back.smartStyle.loops[7], 16 * kOne);
  // Six bytes are the length byte and the five letters.
  EXPECT_EQ(std::memcmp(back.strokeName, s.strokeName, 6), 0);
}

TEST(AutoPaintingChunk, OtherSizesAreIgnored) {
  AutoPaintingSettingsRecord s{};
  s.shape = 3;
  std::vector<std::uint8_t> chunk = pack_autopainting_settings(s);
  // 11811 and 11813 lie one byte either side of the accepted size.
  for (std::size_t size : {std::size_t(0), std::size_t(11811), std::size_t(11813), std::size_t(4)}) {
    // The buffer is never shorter than the size passed, and one byte is kept for size 0 so that
    // data() is not null and the size alone causes the refusal.
    chunk.resize(std::max<std::size_t>(size, 1));
    AutoPaintingSettingsRecord kept{};
    // 42 differs from the 3 in the chunk, so a partial unpack before the refusal would be noticed.
    kept.shape = 42;
    EXPECT_FALSE(unpack_autopainting_settings(chunk.data(), size, kept)) << size;
    EXPECT_EQ(kept.shape, 42) << size;
  }
  AutoPaintingSettingsRecord kept{};
  // The size is right here, so it is the null pointer that is refused.
  EXPECT_FALSE(unpack_autopainting_settings(nullptr, 11812, kept));
}

TEST(AutoPaintingChunk, DamagedChunksGetTerminatedKeysAndCountsWithinTheirRoom) {
  struct Row {
    const char* what;
    std::int16_t levels;
    std::uint8_t nameLength;
    std::int16_t keptLevels;
    std::uint8_t keptName;
  };
  // Levels are held to 0 through 20 and the name length to 100: 99 becomes 20, -3 becomes 0 and
  // 255 becomes 100. The last row sits on both limits and must pass unchanged.
  const Row rows[] = {{"too many levels", 99, 5, 20, 5},
                      {"negative levels", -3, 5, 0, 5},
                      {"name too long", 4, 255, 4, 100},
                      {"sound", 20, 100, 20, 100}};
  for (const Row& r : rows) {
    std::vector<std::uint8_t> chunk(11812, 'x');  // every key unterminated
    // The level count is stored low byte first, so copying the number from memory fits on a
    // little-endian machine.
    std::memcpy(chunk.data() + 524, &r.levels, 2);
    // This is the length byte at the start of the stroke name.
    chunk[11669] = r.nameLength;
    AutoPaintingSettingsRecord back{};
    ASSERT_TRUE(unpack_autopainting_settings(chunk.data(), chunk.size(), back)) << r.what;
    EXPECT_EQ(back.smartStyle.levelCount, r.keptLevels) << r.what;
    EXPECT_EQ(back.strokeName[0], r.keptName) << r.what;
    // A length of 255 means that the last byte of a 256-byte key was replaced by the terminator
    // and the rest kept.
    EXPECT_EQ(std::strlen(back.brushCategory), 255u) << r.what;
    EXPECT_EQ(std::strlen(back.brushVariant), 255u) << r.what;
    // Index 19 is the last level's key, so the termination has to reach the whole array and not
    // just the levels in use.
    EXPECT_EQ(std::strlen(back.smartStyle.brushVariant[19]), 255u) << r.what;
    EXPECT_TRUE(back.randomStrokes) << "any non-zero byte is true";
  }
}

// The palette's style pop-up: the shipped styles, the custom style first while it is in use.
class AutoPaintingStyles : public AutoPaintingTest {
 protected:
  void SetUp() override {
    // Randomness 100, 200 and 300 identify styles 1, 2 and 3; the third alone uses random strokes.
    Reset({Style(2, 1, 100), Style(2, 2, 200), Style(3, 1, 300)});
    AutoPainting::AttachStylePopup(2);
    autopainting_style_state().app_loaded = true;
    autopainting_hooks().rebuild_style_menu = [] { ++rebuilds(); };
    // The counter is static and survives from case to case, so it is zeroed here.
    rebuilds() = 0;
  }
  // A static inside a function can be reached by the hook without capturing the fixture.
  static int& rebuilds() {
    static int n = 0;
    return n;
  }
  AutoPainting& ap() { return AutoPainting::instance(); }
};

TEST_F(AutoPaintingStyles, PickingAStyleCopiesItIntoTheSettings) {
  // With no custom entry present, item numbers and list numbers agree.
  ap().SetAutoPaintingStyle(2, false);
  EXPECT_TRUE(autopainting_style_state().AP_style_is_set);
  EXPECT_EQ(ap().GetSettings().randomness, 200);
  EXPECT_EQ(ap().GetSettings().smartStrokeStyle, 2);
  EXPECT_EQ(ap().GetSettings().smartStyle.levelCount, 8) << "no smart-strokes file: the built-in style";
  EXPECT_FALSE(ap().RandomStrokesDlgIsUpdated());
  // One unit away from the picked style's 200 is enough to count as a change.
  ap().GetSettings().randomness = 201;
  EXPECT_TRUE(ap().RandomStrokesDlgIsUpdated());
}

TEST_F(AutoPaintingStyles, RandomStrokesOnMakesTheCustomStyleFirstAndPickingAStyleRemovesIt) {
  ap().SetAutoPaintingStyle(2, false);
  // The style in use has random strokes off, so switching them on departs from it and calls for a
  // custom style.
  ap().SetEnableRandomStrokes(true);
  const AutoPaintingStyleState& state = autopainting_style_state();
  EXPECT_TRUE(ap().IsCustomAPStyle());
  EXPECT_EQ(state.stylePopupValue, 1) << "the custom style is item 1 and selected";
  EXPECT_EQ(state.custom_style.customStrokeMode, 3);
  EXPECT_EQ(state.custom_style.randomness, 200) << "made from the style in use";
  EXPECT_TRUE(ap().GetSettings().randomStrokes);
  EXPECT_FALSE(ap().GetSettings().smartStrokesActive);
  EXPECT_EQ(rebuilds(), 1);

  // Item 4 with the custom entry first is the third shipped style.
  autopainting_style_state().stylePopupValue = 4;
  // Removing the custom entry moves the shipped styles up one place, so the selection has to go
  // from 4 to 3 to stay on the same style.
  ap().SetAutoPaintingStyle(4, false);
  EXPECT_FALSE(ap().IsCustomAPStyle());
  EXPECT_EQ(state.stylePopupValue, 3);
  EXPECT_EQ(ap().GetSettings().randomness, 300);
  EXPECT_EQ(state.custom_style.randomness, autopainting_init_style.randomness) << "reset to the blank style";
  // The menu is rebuilt once when the custom entry appears and once when it goes.
  EXPECT_EQ(rebuilds(), 2);
}

TEST_F(AutoPaintingStyles, RandomStrokesAgreeingWithTheStyleMakeNoCustomStyle) {
  autopainting_style_state().stylePopupValue = 3;
  // Style 3 is already in mode 3, so switching random strokes on below changes nothing about it.
  ap().SetAutoPaintingStyle(3, false);
  ap().SetEnableRandomStrokes(true);
  EXPECT_FALSE(ap().IsCustomAPStyle());
  EXPECT_TRUE(ap().GetSettings().randomStrokes);
}

TEST_F(AutoPaintingStyles, NothingChangesBeforeThePopupIsAttachedOrAStyleApplied) {
  // Without the pop-up, both calls that follow must return without touching the style state.
  autopainting_style_state().stylePopupAttached = false;
  ap().SetAutoPaintingStyle(1, false);
  ap().CreateCustomAPStyle(true);
  EXPECT_FALSE(autopainting_style_state().AP_style_is_set);
  EXPECT_FALSE(ap().IsCustomAPStyle());
  autopainting_style_state().stylePopupAttached = true;
  ap().SetEnableRandomStrokes(true);
  EXPECT_FALSE(ap().IsCustomAPStyle()) << "no style applied yet";
  // The switch itself still takes effect in the settings although no custom style was made.
  EXPECT_TRUE(ap().GetSettings().randomStrokes);
}

TEST_F(AutoPaintingStyles, ChoosingTheCustomEntryItselfTakesTheFirstShippedStyle) {
  ap().SetAutoPaintingStyle(2, false);
  ap().SetEnableRandomStrokes(true);
  ASSERT_EQ(autopainting_style_state().stylePopupValue, 1);
  // Taking off one place for the custom entry would give style 0, which names no list entry; the
  // first style is used instead.
  ap().SetAutoPaintingStyle(1, false);
  EXPECT_FALSE(ap().IsCustomAPStyle());
  EXPECT_EQ(autopainting_style_state().stylePopupValue, 1);
  EXPECT_EQ(ap().GetSettings().randomness, 100);
}

TEST_F(AutoPaintingStyles, ADocumentsSettingsFindTheirStrokeByName) {
  ap().SetStrokeMenu({"dab", "swirl", "zigzag"});
  AutoPaintingSettingsRecord record = ap().GetSettings();
  record.strokeName[0] = 6;
  std::memcpy(record.strokeName + 1, "zigzag", 6);
  ap().SetSettings(record);
  // Items count from 1, so the third name in the menu is item 3.
  EXPECT_EQ(ap().StrokeItem(), 3);
  // This name has six letters too, so the length byte set earlier stays right.
  std::memcpy(record.strokeName + 1, "spiral", 6);
  ap().SetSettings(record);
  EXPECT_EQ(ap().StrokeItem(), 3) << "no stroke of that name: the item stays";
  EXPECT_EQ(ap().GetSettings().strokeName[0], 6);
  // The settings keep the name of the item still selected, not the unknown name from the record.
  EXPECT_EQ(std::memcmp(ap().GetSettings().strokeName + 1, "zigzag", 6), 0);
}

TEST_F(AutoPaintingTest, EveryDocumentKeepsItsOwnSettings) {
  AutoPainting& ap = AutoPainting::instance();
  // Only the addresses of these two matter: they serve as the documents' identities.
  int first = 0, second = 0;
  ap.DocumentActivated(&first, true);
  EXPECT_EQ(ap.GetSettings().numberOfStrokes, kOne) << "a new document's settings are new ones";
  ap.GetSettings().numberOfStrokes = 111;
  // The document in front is sent back before the next one comes forward, and its 111 must be kept
  // for its return.
  ap.DocumentActivated(&first, false);
  ap.DocumentActivated(&second, true);
  EXPECT_EQ(ap.GetSettings().numberOfStrokes, kOne);
  ap.GetSettings().numberOfStrokes = 222;
  EXPECT_EQ(ap.DocumentSettings(&first, false).numberOfStrokes, 111) << "the back document's file copy";
  EXPECT_EQ(ap.DocumentSettings(&second, true).numberOfStrokes, 222) << "the front one's is the engine's";
  ap.DocumentActivated(&second, false);
  ap.DocumentActivated(&first, true);
  EXPECT_EQ(ap.GetSettings().numberOfStrokes, 111);
  // The second argument tells whether the document is the front one; this one now lies behind.
  AutoPaintingSettingsRecord read = ap.DocumentSettings(&second, false);
  read.numberOfStrokes = 333;
  ap.SetDocumentSettings(&second, read, false);
  EXPECT_EQ(ap.GetSettings().numberOfStrokes, 111) << "a document read behind the front one";
  ap.ForgetDocument(&second);
  // Once forgotten, the document starts over with new settings instead of the 333 stored above.
  EXPECT_EQ(ap.DocumentSettings(&second, false).numberOfStrokes, kOne);
}

}  // namespace
