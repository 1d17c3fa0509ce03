// The gradient library on disk: the shipped gradients, choosing, saving and capturing, Express in
// Image, assure_gradation, and damaged records refused with nothing lost.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "base/ResourceStore.h"
#include "colour/CurrentColors.h"
#include "MaterialAlerts.h"
#include "MaterialScratch.h"
#include "materials/gradients/Gradient.h"
#include "materials/gradients/GradientLibrary.h"
#include "materials/MaterialSelectorHooks.h"
#include "picture/hooks/PaletteHooks.h"
#include "TestPaths.h"

namespace {

namespace fs = std::filesystem;
using platform::ResourceStore;

// Runs the gradient library against resource files in a scratch folder and checks what choosing,
// saving and capturing leave behind. Ramp builds a record in memory, gradient_record_bytes turns
// it into bytes, and WriteLibrary stores those under names. A test then opens the file with
// open_ramp_file before it names a gradient, since set_ramp, read_ramp and ramp_names work on the
// open library. The outcome is read from shared globals, mainly gradient_state, and from the alert
// ids the fixture collects. Ramp needs at least two colours, because it divides by their number
// less one.
GradientRecord Ramp(std::vector<uint32_t> colours, int16_t type = kRampLinear) {
  GradientRecord r;
  r.kind = kGradientPoints;
  r.type = type;
  // Points are spread evenly over 0 to 65536: three colours land on 0, 32768 and 65536.
  for (size_t i = 0; i < colours.size(); ++i)
    r.points.push_back({0, int32_t(65536 * i / (colours.size() - 1)), colours[i], 0});
  // One transition joins each pair of neighbours, so there is one fewer than there are points;
  // writing the test as i + 1 keeps the unsigned size from wrapping below zero.
  for (size_t i = 0; i + 1 < colours.size(); ++i)
    r.transitions.push_back({kTransitionStraight, kMixRgb, 32768});
  r.count = int16_t(colours.size());
  return r;
}

void WriteLibrary(const std::string& path,
                  const std::vector<std::pair<std::string, std::vector<uint8_t>>>& items) {
  ResourceStore& store = ResourceStore::Instance();
  platform::CurrentResourceFileScope keep;
  ASSERT_EQ(store.CreateFile(path), platform::kResOK);
  const std::int16_t file = store.OpenFile(path, platform::kResPermReadWrite);
  ASSERT_NE(file, -1);
  std::int16_t id = 128;
  for (const auto& [name, bytes] : items) store.Add(bytes, kGradientItemType, id++, name);
  ASSERT_EQ(store.CloseFile(file), platform::kResOK);
}

class GradientLibrary : public ::testing::Test {
 protected:
  MaterialScratch scratch;
  MaterialAlerts alerts;
  ScopedRestore<ColourState> keepColours{colour_state};
};

TEST_F(GradientLibrary, TheShippedGradientsAreSoundAndHaveIcons) {
  const std::string shipped = BinaryDir() + "/resources/Gradients";
  fs::copy_file(shipped, scratch.path("Gradients"));
  ASSERT_TRUE(open_ramp_file(scratch.path("Gradients")));
  const std::vector<std::string> names = ramp_names();
  ASSERT_GE(names.size(), 6u);
  for (const std::string& name : names) {
    std::string why;
    EXPECT_FALSE(read_ramp(name, &why).empty()) << name << ": " << why;
  }
  // CountOne looks in the current resource file only, so the library's file has to be current
  // before its icons are counted.
  platform::CurrentResourceFileScope use(gradient_library.file);
  EXPECT_EQ(ResourceStore::Instance().CountOne(kGradientIconType), int(names.size()));
  ASSERT_TRUE(choose_first_gradient());
  EXPECT_EQ(gradient_state.global_ramp_name, names.front());
  // The table is built on demand: this call has to come before ramp_table can be expected to
  // return one.
  test_update_ramp();
  EXPECT_NE(ramp_table(), nullptr);
}

TEST_F(GradientLibrary, ADamagedRecordIsRefusedAndTheCurrentGradientStays) {
  std::vector<uint8_t> shortRecord = gradient_record_bytes(Ramp({0x000000, 0xFFFFFF}));
  // The header still promises two points, but the last 5 bytes of their data are gone.
  shortRecord.resize(shortRecord.size() - 5);
  std::vector<uint8_t> tooMany = gradient_record_bytes(Ramp({0x000000, 0xFFFFFF}));
  const int16_t count = 200;
  // The count is the two-byte field at offset 4. Only it changes, so the record claims 200 points
  // while holding the bytes of two.
  std::memcpy(tooMany.data() + 4, &count, 2);
  WriteLibrary(scratch.path("Mixed"), {{"Good", gradient_record_bytes(Ramp({0x000000, 0xFFFFFF}))},
                                       {"Short", shortRecord},
                                       {"Too Many", tooMany}});
  ASSERT_TRUE(open_ramp_file(scratch.path("Mixed")));
  ASSERT_TRUE(set_ramp("Good"));
  for (const char* name : {"Short", "Too Many"}) {
    std::string why;
    EXPECT_TRUE(read_ramp(name, &why).empty()) << name;
    EXPECT_FALSE(why.empty()) << name << " is refused with a reason";
    EXPECT_FALSE(set_ramp(name)) << name;
    EXPECT_EQ(gradient_state.global_ramp_name, "Good") << name;
  }
  EXPECT_FALSE(set_ramp("Missing"));
  EXPECT_EQ(gradient_state.global_ramp_name, "Good");
}

TEST_F(GradientLibrary, ALibraryThatCannotBeOpenedLeavesThePreviousOne) {
  WriteLibrary(scratch.path("Mine"), {{"Good", gradient_record_bytes(Ramp({0x000000, 0xFFFFFF}))}});
  ASSERT_TRUE(open_ramp_file(scratch.path("Mine")));
  EXPECT_FALSE(open_ramp_file(scratch.path("Nowhere")));
  EXPECT_EQ(alerts.shown, std::vector<short>{kAlertGradientLibraryNotOpened});
  EXPECT_EQ(ramp_names(), std::vector<std::string>{"Good"});
}

TEST_F(GradientLibrary, CapturingOnePixelMakesAOneColourGradient) {
  WriteLibrary(scratch.path("Mine"),
               {{"Good", gradient_record_bytes(Ramp({0x000000, 0xFFFFFF}, kRampRadial))}});
  ASSERT_TRUE(open_ramp_file(scratch.path("Mine")));
  ASSERT_TRUE(set_ramp("Good"));
  // Two rows of three pixels with the top byte set; captured colours come back without that byte.
  const uint32_t pixels[2 * 3] = {0xFF112233, 0xFF445566, 0xFF778899, 0xFFAABBCC, 0xFFDDEEFF, 0xFF000000};
  // Rect is top, left, bottom, right, so this is row 1, column 2: index 1 * 3 + 2 = 5, the black
  // pixel.
  ASSERT_TRUE(capture_ramp_from(pixels, 3, Rect{1, 2, 2, 3}, "Dot", false));
  const std::vector<uint8_t> saved = read_ramp("Dot");
  ASSERT_FALSE(saved.empty());
  const GradientRecord r = gradient_record_parse(saved.data(), long(saved.size()));
  EXPECT_EQ(r.kind, kGradientColourTable);
  EXPECT_EQ(r.colors, std::vector<uint32_t>{0x000000}) << "the left column of the one pixel";
  EXPECT_EQ(r.type, kRampRadial) << "the type comes from the previous gradient";
  EXPECT_EQ(gradient_state.global_ramp_name, "Dot");
  // Wider than high: the top row.
  ASSERT_TRUE(capture_ramp_from(pixels, 3, Rect{0, 0, 1, 3}, "Row", false));
  const std::vector<uint8_t> row = read_ramp("Row");
  EXPECT_EQ(gradient_record_parse(row.data(), long(row.size())).colors,
            (std::vector<uint32_t>{0x112233, 0x445566, 0x778899}));
  // An area of no height fails quietly; the list checked at the end holds only the alert for the
  // 40-character name.
  EXPECT_FALSE(capture_ramp_from(pixels, 3, Rect{0, 0, 0, 3}, "Empty", false));
  EXPECT_FALSE(capture_ramp_from(pixels, 3, Rect{0, 0, 1, 1}, std::string(40, 'x'), false));
  EXPECT_EQ(alerts.shown, std::vector<short>{kAlertGradientNameTooLong});
}

TEST_F(GradientLibrary, SavingUnderAnExistingNameAsksFirst) {
  WriteLibrary(scratch.path("Mine"), {{"Good", gradient_record_bytes(Ramp({0x000000, 0xFFFFFF}))}});
  ASSERT_TRUE(open_ramp_file(scratch.path("Mine")));
  // The current gradient is what save_gradient_as writes, so finding red as the first stored
  // colour later proves the replacement.
  set_current_gradient(gradient_record_bytes(Ramp({0xFF0000, 0x00FF00})), "Red Green");
  // Answer 2 to the caution declines and the save returns false; answer 1 lets it replace the
  // stored gradient.
  alerts.cautionAnswer = 2;
  EXPECT_FALSE(save_gradient_as("Good", true));
  EXPECT_EQ(alerts.shown, std::vector<short>{kAlertGradientExists});
  alerts.cautionAnswer = 1;
  EXPECT_TRUE(save_gradient_as("Good", true));
  EXPECT_EQ(ramp_names(), std::vector<std::string>{"Good"}) << "one gradient of the name";
  const std::vector<uint8_t> saved = read_ramp("Good");
  EXPECT_EQ(gradient_record_parse(saved.data(), long(saved.size())).points.front().color, 0xFF0000u);
}

TEST_F(GradientLibrary, ExpressInImageMapsLuminanceThroughTheRamp) {
  set_current_gradient(gradient_record_bytes(Ramp({0x0000FF, 0x00FF00, 0xFF0000})), "Three");
  // With bias 0.5 black moves from 0 to the middle, and white goes from 1 to 1.5 and wraps to the
  // same middle, so both take 0x00FF00.
  struct Case {
    double bias;
    uint32_t black, white;
  } cases[] = {{0.0, 0x0000FF, 0xFF0000}, {0.5, 0x00FF00, 0x00FF00}};
  for (const Case& c : cases) {
    uint32_t row[2] = {0x80000000, 0x12FFFFFF};
    grad_express_row(row, 2, c.bias);
    EXPECT_EQ(row[0], 0x80000000u | c.black) << "black at bias " << c.bias << ", the top byte kept";
    EXPECT_EQ(row[1], 0x12000000u | c.white) << "white at bias " << c.bias;
  }
  // The older form of old scripts has no bias: black takes the first colour, white the last.
  uint32_t row[2] = {0x80000000, 0x12FFFFFF};
  grad_express_row_plain(row, 2);
  EXPECT_EQ(row[0], 0x800000FFu);
  EXPECT_EQ(row[1], 0x12FF0000u);
}

TEST_F(GradientLibrary, ChoosingAGradientRedrawsItsPalettesAtOnce) {
  WriteLibrary(scratch.path("Mine"), {{"Good", gradient_record_bytes(Ramp({0x000000, 0xFFFFFF}))}});
  ASSERT_TRUE(open_ramp_file(scratch.path("Mine")));
  // A lambda without captures can still use a static, so this pointer leads the hook to the test's
  // own list.
  static std::vector<short>* redrawn = nullptr;
  std::vector<short> seen;
  redrawn = &seen;
  ScopedRestore<PaletteHooks> keepHooks{palette_hooks()};
  palette_hooks().update_void_dispatcher = [](short category, bool now) {
    if (now) redrawn->push_back(category);
  };
  ASSERT_TRUE(set_ramp("Good"));
  // The gradient's name and preview, the linear gradient's controls, the fill's source and its
  // preview.
  for (short category : {205, 207, 140, 181, 138})
    EXPECT_NE(std::find(seen.begin(), seen.end(), category), seen.end()) << category;
  redrawn = nullptr;
}

TEST_F(GradientLibrary, GoingToAGradientByNameGoesThroughTheSelectorWhenItCanApply) {
  WriteLibrary(scratch.path("Mine"), {{"Good", gradient_record_bytes(Ramp({0x000000, 0xFFFFFF}))},
                                      {"Other", gradient_record_bytes(Ramp({0xFF0000, 0x0000FF}))}});
  ASSERT_TRUE(open_ramp_file(scratch.path("Mine")));
  static std::vector<std::string>* calls = nullptr;
  std::vector<std::string> seen;
  calls = &seen;
  ScopedRestore<MaterialSelectorHooks> keepHooks{material_selector_hooks()};
  // The selector is used only when it can both select and apply. With on_selection_changed null,
  // select_by_key is not even called and the library makes the choice itself; in the first case
  // the stub applies nothing, so Good stays current.
  struct Case {
    const char* what;
    bool selects, applies;
    std::vector<std::string> calls;
    const char* chosen;  // by the library itself; the selector's apply is only recorded here
  } const cases[] = {
      {"a selector", true, true, {"select Other", "apply"}, "Good"},
      {"a selector that cannot apply", true, false, {}, "Other"},
      {"no selector", false, false, {}, "Other"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(set_ramp("Good"));
    // Cleared after set_ramp, because the hooks of the previous case are still installed during
    // that call and might have recorded something.
    seen.clear();
    MaterialSelectorHooks& hooks = material_selector_hooks();
    hooks.select_by_key = nullptr;
    hooks.on_selection_changed = nullptr;
    if (c.selects)
      hooks.select_by_key = [](MaterialKind, const std::string& key) {
        calls->push_back("select " + key);
        return true;
      };
    if (c.applies) hooks.on_selection_changed = [](MaterialKind) { calls->push_back("apply"); };
    goto_ramp_by_name("Other");
    EXPECT_EQ(seen, c.calls);
    EXPECT_EQ(gradient_state.global_ramp_name, c.chosen);
  }
  calls = nullptr;
}

TEST_F(GradientLibrary, ExpressInImageWeighsRedGreenAndBlueAsLuminance) {
  set_current_gradient(gradient_record_bytes(Ramp({0x000000, 0xFFFFFF})), "Grey");
  // Full red gives 0.30 * 255 = 76.5, green 150.45 and blue 28.05; the tolerance of 1 absorbs the
  // rounding, and on a black-to-white ramp the result is the luminance itself.
  struct Case {
    uint32_t pixel;
    int grey;  // 30, 59 and 11 hundredths of white
  } const cases[] = {{0xFF0000, 76}, {0x00FF00, 150}, {0x0000FF, 28}, {0x808080, 128}};
  for (const Case& c : cases) {
    uint32_t plain = c.pixel, biased = c.pixel;
    grad_express_row_plain(&plain, 1);
    grad_express_row(&biased, 1, 0.0);
    for (uint32_t got : {plain, biased}) {
      EXPECT_NEAR(int(got & 0xFF), c.grey, 1) << std::hex << c.pixel;
      EXPECT_EQ(got & 0xFF, (got >> 16) & 0xFF) << std::hex << c.pixel;
    }
  }
}

TEST_F(GradientLibrary, ExpressInImageGivesWhiteTheRampsVeryLastColour) {
  // Black until the last sixteenth of a step before the end, then white.
  GradientRecord r = Ramp({0x000000, 0x000000, 0xFFFFFF});
  // White starts only at 65536 itself. 0xFEFEFE lies at about 254 / 255 * 65536 = 65279, below
  // 65520, so it stays black; white read even 16 short of the end would turn black too.
  r.points[1].position = 65536 - 16;
  set_current_gradient(gradient_record_bytes(r), "Step");
  uint32_t plain[2] = {0xFFFFFF, 0xFEFEFE}, biased[2] = {0xFFFFFF, 0xFEFEFE};
  grad_express_row_plain(plain, 2);
  grad_express_row(biased, 2, 0.0);
  for (const uint32_t* row : {plain, biased}) {
    EXPECT_EQ(row[0], 0xFFFFFFu) << "white";
    EXPECT_EQ(row[1], 0x000000u) << "nearly white";
  }
}

TEST_F(GradientLibrary, AssureGradationInBothModes) {
  const std::vector<uint8_t> record = gradient_record_bytes(Ramp({0x000000, 0xFFFFFF}));
  // With true the call only looks: the library is missing, so it answers false and creates no
  // file. With false it writes what is missing, after which looking succeeds.
  EXPECT_FALSE(assure_gradation(true, "Script Gradients", scratch.folder(), "G", record));
  EXPECT_FALSE(fs::exists(scratch.path("Script Gradients")));
  EXPECT_TRUE(assure_gradation(false, "Script Gradients", scratch.folder(), "G", record));
  EXPECT_TRUE(assure_gradation(true, "Script Gradients", scratch.folder(), "G", record));
  std::vector<uint8_t> damaged = record;
  damaged.resize(20);
  EXPECT_FALSE(assure_gradation(false, "Script Gradients", scratch.folder(), "H", damaged));
  // Looking for H with a sound record still fails, which shows the damaged one was not stored
  // under that name.
  EXPECT_FALSE(assure_gradation(true, "Script Gradients", scratch.folder(), "H", record));
  // Names that lead to another folder, up or down, are refused although the record is sound.
  for (const char* name : {"", "..", "../Gradients", "a/b"})
    EXPECT_FALSE(assure_gradation(false, name, scratch.folder(), "G", record)) << name;
}

}  // namespace
