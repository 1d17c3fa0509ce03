// The underpainting manager in the started program: the effect goes pending with a backup of what
// it changes, commits as one undo step or reverts; a commit that cannot be made keeps the backup,
// so the original pixels come back whatever happens. And the rules of its settings: a preset keeps
// the smart blur, the edge amount counts in whole percent, brightness and contrast at 50 are no
// correction, colour scheme 8 and documents past the list do nothing, and the edge effect backs up
// the whole picture rather than the selection. The smart blur and the edge effect show their
// progress in equal parts, rising, with the rows written back in between.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "ScopedRestore.h"
#include "app/autopaint/UnderpaintingControls.h"
#include "app/autopaint/UnderpaintingManager.h"
#include "app/menus/CommandsTable.h"
#include "effects/NamedPresets.h"
#include "effects/PresetHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureState.h"
#include "selection/SelectionCommands.h"

namespace {

using namespace inprocess;
using app::CUnderpaintingMgr;
using app::g_underpaint;

constexpr platform::ResType kUPPS = platform::fourCharCode("UPPS");

// The tests drive a manager that outlives the fixture, so it is put back to a known state around
// each of them. The usual course is to set the manager's settings, call RunPending, compare Pixels
// with an earlier copy, and then reset or apply.
class UnderpaintingManager : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    doc_ = canvas::main_buffer;
    ASSERT_NE(doc_, nullptr);
    Fresh();
    Paint();
  }
  // The order matters: ResetEffect needs the backup to give the document its pixels back, so it
  // comes before DisposeEffect. The flag is then cleared outright, so that even a test that failed
  // midway leaves nothing pending for the next one.
  void TearDown() override {
    CUnderpaintingMgr& m = g_underpaint();
    canvas::main_buffer = doc_;
    m.makeScratch = {};
    m.ResetEffect();
    m.DisposeEffect();
    m.effectActive = false;
    Fresh();
    clone_source = nullptr;
  }
  // Gives each case the starting settings and empties the three rectangles, so no area from an
  // earlier case carries over. It ends with Allocating, which also replaces a scratch maker that a
  // test had made to fail.
  static void Fresh() {
    CUnderpaintingMgr& m = g_underpaint();
    m.Initialize();
    m.backupRect = m.boundsRect = m.workRect = Rect{0, 0, 0, 0};
    Allocating();
  }
  // The commit's scratch store can be had.
  static void Allocating() {
    // The picture passed in lends only its size to the new store. The result tells the commit
    // whether it has a store to work with, and that is what the failing version in a later test
    // turns to false.
    g_underpaint().makeScratch = [](picture_database& d, picture* like) {
      return picture_database::new_database(d, nullptr, like->width, like->height, 0xFF000000u,
                                            kTileDataColour, false, 0, 0);
    };
  }
  // A diagonal ramp with a bar, so every step of the effect has something to change.
  void Paint() {
    std::vector<std::uint32_t> row(std::size_t(doc_->width));
    for (int v = 0; v < doc_->height; ++v) {
      for (int h = 0; h < doc_->width; ++h) {
        const std::uint32_t r = std::uint32_t((h * 255) / std::max(1, doc_->width - 1));
        const std::uint32_t g = std::uint32_t((v * 255) / std::max(1, doc_->height - 1));
        // Vertical bars 16 pixels wide: columns 0 to 15 get 40, columns 16 to 31 get 200, and so
        // on.
        const std::uint32_t b = (h / 16) % 2 ? 200u : 40u;
        row[std::size_t(h)] = 0xFF000000u | (r << 16) | (g << 8) | b;
      }
      doc_->color_db->pb_put(v, 0, doc_->width, row.data());
    }
    // Rect lists top, left, bottom, right, so the height comes before the width. The effect area
    // is set to the whole document.
    doc_->effect_rect = Rect{0, 0, doc_->height, doc_->width};
  }
  std::vector<std::uint32_t> Pixels() const {
    std::vector<std::uint32_t> all(std::size_t(doc_->width) * std::size_t(doc_->height));
    for (int v = 0; v < doc_->height; ++v)
      doc_->color_db->pb_get(v, 0, doc_->width, all.data() + std::size_t(v) * std::size_t(doc_->width));
    return all;
  }
  // The effect over the document with the manager's settings, left pending.
  void RunPending() {
    // InitEffect must come first, since it takes the backup that a reset depends on; DoEffect then
    // changes the pixels and PostEffect ends the run. The settings have to be in the manager
    // before this call.
    CUnderpaintingMgr& m = g_underpaint();
    canvas::main_buffer = doc_;
    ASSERT_TRUE(m.InitEffect(doc_));
    m.DoEffect();
    m.PostEffect();
    ASSERT_TRUE(m.effectActive);
  }
  // Undoes through the keyboard like a user, so the program must settle before the pixels are
  // read.
  void Undo() {
    program.Key('z', platform::kControl);
    program.Settle();
  }

  Program program{800, 640};
  canvas* doc_ = nullptr;
};

// Two runs with the same settings: the first is reset and the second applied, so both ways out of
// a pending effect start from the same pixels.
TEST_F(UnderpaintingManager, ACommitIsOneUndoStepAndAResetPutsTheBackupBack) {
  CUnderpaintingMgr& m = g_underpaint();
  const std::vector<std::uint32_t> original = Pixels();
  m.style.brightness = 70;
  m.colorSchemeValue = 3;
  RunPending();
  const std::vector<std::uint32_t> effect = Pixels();
  ASSERT_NE(effect, original);

  m.ResetEffect();
  EXPECT_FALSE(m.effectActive);
  EXPECT_EQ(Pixels(), original) << "Reset puts the pixels from before the effect back";

  // The settings are given again so that the second run does not depend on what the reset did to
  // the controls.
  m.style.brightness = 70;
  m.colorSchemeValue = 3;
  RunPending();
  EXPECT_EQ(Pixels(), effect) << "the same settings give the same effect";
  EXPECT_EQ(execute_command("MenuUnknown|UnderpaintingApply", CMDParams(0, 0, true)), CommandStatus::ran);
  EXPECT_FALSE(m.effectActive);
  // Once committed, the backup is gone, and from here the way back to the original is the undo
  // step.
  EXPECT_FALSE(m.backup.valid());
  EXPECT_EQ(Pixels(), effect) << "Apply keeps the effect";
  EXPECT_EQ(m.style, empty_style) << "and the controls start again from neutral";
  Undo();
  EXPECT_EQ(Pixels(), original) << "one undo step takes the committed effect back";
}

TEST_F(UnderpaintingManager, AFailedCommitKeepsTheBackupAndThePendingEffectUntilACommitSucceeds) {
  CUnderpaintingMgr& m = g_underpaint();
  const std::vector<std::uint32_t> original = Pixels();
  m.style.contrast = 80;
  RunPending();
  const std::vector<std::uint32_t> effect = Pixels();
  ASSERT_NE(effect, original);

  // A maker that returns false stands for a commit that gets no scratch store. ApplyEffect reports
  // nothing here, so the test reads the outcome from the flag, the backup and the pixels.
  m.makeScratch = [](picture_database&, picture*) { return false; };
  m.ApplyEffect();
  EXPECT_TRUE(m.effectActive) << "the effect is still pending";
  EXPECT_TRUE(m.backup.valid()) << "with its backup";
  EXPECT_EQ(Pixels(), effect);
  Allocating();
  // Running again starts from the backup, not from the pixels the effect made.
  ASSERT_TRUE(m.InitEffect(doc_));
  // InitEffect on a pending effect first puts the backup back. Without that, contrast 80 would be
  // laid over pixels already at contrast 80, and the result below would not equal the first one.
  EXPECT_EQ(Pixels(), original);
  m.DoEffect();
  EXPECT_EQ(Pixels(), effect);

  m.ApplyEffect();
  EXPECT_FALSE(m.effectActive);
  // The value is an arbitrary mark on a control: it would be lost if a reset cleared the controls
  // although nothing is pending.
  m.hueFixed = 0x2000;
  m.ResetEffect();
  EXPECT_EQ(m.hueFixed, 0x2000) << "a reset with nothing pending leaves the controls as they are";
  Undo();
  EXPECT_EQ(Pixels(), original) << "the commit that succeeded is one undo step back to the original";
}

// Each case starts from fresh settings and is reset at its end, so the one copy of the original
// serves them all.
TEST_F(UnderpaintingManager, WhichSettingsChangeThePicture) {
  CUnderpaintingMgr& m = g_underpaint();
  const std::vector<std::uint32_t> original = Pixels();
  struct Case {
    const char* what;
    double brightness, contrast;
    short scheme;
    bool changes;
  };
  const Case cases[] = {
      {"brightness and contrast at 50 are no correction", 50, 50, 0, false},
      {"brightness alone off 50", 60, 50, 0, true},
      {"contrast alone off 50", 50, 40, 0, true},
      {"scheme 3", 50, 50, 3, true},
      {"scheme 1: the mean colour", 50, 50, 1, true},
      {"index 8 does nothing", 50, 50, 8, false},
      {"a document past the list does nothing", 50, 50, 40, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    m.style.brightness = c.brightness;
    m.style.contrast = c.contrast;
    m.colorSchemeValue = c.scheme;
    // This also asserts that the effect is pending, even for the cases that change no pixel:
    // pending means that a run took place, not that the picture differs.
    RunPending();
    EXPECT_EQ(Pixels() != original, c.changes);
    m.ResetEffect();
    EXPECT_EQ(Pixels(), original);
  }
}

TEST_F(UnderpaintingManager, TheEdgeEffectBacksUpTheWholePictureAndASelectionOnlyItsBounds) {
  CUnderpaintingMgr& m = g_underpaint();
  const Rect whole{0, 0, doc_->height, doc_->width};
  const Rect inner{20, 30, 80, 120};
  struct Case {
    short edgeType;
    bool wholeBackup;
  };
  // Edge type 0 comes again at the end to show that the whole-picture backup does not stick once
  // an edge has been used. The amount is 0.2 in every case, so the type alone decides.
  for (const Case c : {Case{0, false}, Case{1, true}, Case{3, true}, Case{0, false}}) {
    SCOPED_TRACE(c.edgeType);
    // The selection covers rows 20 to 80 and columns 30 to 120. It is made anew for each case, so
    // every InitEffect sees the same bounds.
    ASSERT_TRUE(make_new_rect_selection(doc_, &inner, false));
    m.edgeTypeValue = c.edgeType;
    m.edgeAmount = 0.2;
    ASSERT_TRUE(m.InitEffect(doc_));
    EXPECT_TRUE(m.canvasHasSelection);
    const Rect& b = m.backupRect;
    const Rect want = c.wholeBackup ? whole : inner;
    EXPECT_EQ(std::vector<short>({b.top, b.left, b.bottom, b.right}),
              std::vector<short>({want.top, want.left, want.bottom, want.right}));
    EXPECT_EQ(m.selectionRectMode, !c.wholeBackup);
  }
  // With a selection the edge follows it: its middle kept, the picture beyond it cleared.
  const std::vector<std::uint32_t> before = Pixels();
  m.edgeTypeValue = 1;
  m.edgeAmount = 0.2;
  ASSERT_TRUE(m.InitEffect(doc_));
  m.DoEffect();
  // The top byte is masked off, so the comparison with the paper colour is of the 24 colour bits
  // alone.
  const auto at = [&](const std::vector<std::uint32_t>& all, int v, int h) {
    return all[std::size_t(v) * std::size_t(doc_->width) + std::size_t(h)] & 0xFFFFFFu;
  };
  const std::vector<std::uint32_t> after = Pixels();
  // Row 50, column 75 is the exact middle of the selection, (20 + 80) / 2 and (30 + 120) / 2, and
  // so lies far from its edge; row 5, column 5 lies outside it.
  EXPECT_EQ(at(after, 50, 75), at(before, 50, 75));
  EXPECT_EQ(at(after, 5, 5), doc_->paper_color & 0xFFFFFFu);
  m.ResetEffect();
  EXPECT_EQ(Pixels(), before);
  // The selection belongs to the document and not to the effect, so the reset does not stand in
  // for this step.
  do_selection_none(doc_);
}

TEST_F(UnderpaintingManager, TheSameEdgeAmountGivesTheSameJaggedEdge) {
  CUnderpaintingMgr& m = g_underpaint();
  const std::vector<std::uint32_t> original = Pixels();
  std::vector<std::vector<std::uint32_t>> runs;
  // The amount 0.3 runs twice to show that the jagged shape is repeatable, and 0.4 once to show
  // that it does follow the amount. Each run starts from fresh settings and the original pixels.
  for (double amount : {0.3, 0.3, 0.4}) {
    Fresh();
    m.edgeTypeValue = 3;
    m.edgeAmount = amount;
    RunPending();
    runs.push_back(Pixels());
    m.ResetEffect();
  }
  EXPECT_NE(runs[0], original);
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_NE(runs[0], runs[2]);
  EXPECT_EQ(Pixels(), original);
}

TEST_F(UnderpaintingManager, TheEdgeAmountCountsInWholePercent) {
  CUnderpaintingMgr& m = g_underpaint();
  m.edgeTypeValue = 1;
  // The starting point is 25 percent, stored as 16384 in 65536ths; the first two values are
  // measured against it.
  m.lastEdgeAmountFixed = std::int32_t(0.25 * 65536);
  m.edgeAmount = 0.25;
  struct Case {
    double value;
    double edgeAmount;
  };
  // The order counts, as 0.26 moves the starting point. 0.252 and 0.2549 both round to 25 percent,
  // so the amount stays. 0.26 becomes 17039, or 25.9994 percent, which reaches 26 by rounding but
  // would still be 25 if cut off.
  for (const Case c : {Case{0.252, 0.25}, Case{0.2549, 0.25}, Case{0.26, 0.26}}) {
    SCOPED_TRACE(c.value);
    const long fixed = long(c.value * 65536);
    app::EdgeAmount_respond_proc(fixed);
    EXPECT_EQ(m.edgeAmountFixed, fixed) << "the value is always kept";
    // When the percentage does change, the amount takes the slider's exact fraction, 17039 /
    // 65536, and not a rounded 0.26.
    EXPECT_DOUBLE_EQ(m.edgeAmount, c.edgeAmount == 0.25 ? 0.25 : fixed / 65536.0);
  }
}

TEST_F(UnderpaintingManager, APresetSetsTheStyleButKeepsTheSmartBlur) {
  CUnderpaintingMgr& m = g_underpaint();
  const std::int16_t file = presets_file(true);
  ASSERT_GE(file, 0);
  // save_resource is not handed a style, so the preset's values are placed in the manager first.
  // The smart blur of 0.9 is the one that must not come back when the preset is chosen.
  m.style = UnderpaintStyle{62, 41, 0.1, -0.2, 0.3, 0.9};
  ASSERT_TRUE(save_resource(kUPPS, "Warm Light", file, kUnderpaintPresetBytes,
                            app::UnderpaintStyle_preset_packer, app::get_UnderpaintStyle_resid, 0));
  // A damaged preset of another size is no style.
  ASSERT_TRUE(store_named_resource(kUPPS, "Cut Short", file, std::vector<std::uint8_t>(20, 0x7F),
                                   app::get_UnderpaintStyle_resid, 0, "Cut Short"));
  struct Case {
    short index;
    const char* name;
    UnderpaintStyle want;
  };
  // The last field is the smart blur and stays 0.25 throughout. Index 0 gives the neutral 50 and
  // 50, while an unknown name and the damaged preset leave 70 and 30 as they were.
  const Case cases[] = {
      {1, "Warm Light", UnderpaintStyle{62, 41, 0.1, -0.2, 0.3, 0.25}},
      {0, "", UnderpaintStyle{50, 50, 0, 0, 0, 0.25}},
      {1, "No Such Preset", UnderpaintStyle{70, 30, 0, 0, 0, 0.25}},
      {2, "Cut Short", UnderpaintStyle{70, 30, 0, 0, 0, 0.25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // The starting style differs from both neutral and the preset, so "left alone" cannot be
    // mistaken for "set back".
    m.style = UnderpaintStyle{70, 30, 0, 0, 0, 0.25};
    app::SetUnderpaintingStyle(c.index, c.name, true);
    EXPECT_EQ(m.style, c.want);
    EXPECT_EQ(m.smartBlurFixed, std::int32_t(0.25 * 65536)) << "the slider follows the kept blur";
  }
  // Both presets are taken out again, so the presets file does not carry them into other tests.
  EXPECT_TRUE(remove_resource(kUPPS, "Warm Light", file));
  EXPECT_TRUE(remove_resource(kUPPS, "Cut Short", file));
}

struct ProgressSeen {
  std::vector<float> reports;
  int started = 0, done = 0;
};
// The progress hooks capture nothing, so they record into this one shared object, which the test
// clears before each case.
ProgressSeen& progress_seen() {
  static ProgressSeen seen;
  return seen;
}

TEST_F(UnderpaintingManager, TheSmartBlurAndTheEdgeEffectShowTheirProgressInEqualParts) {
  CUnderpaintingMgr& m = g_underpaint();
  PictureHooks& hooks = picture_hooks();
  // The hooks are restored when the test's scope ends, also when an ASSERT leaves the loop early.
  ScopedRestore<PictureHooks> kept{hooks};
  hooks.progress_start = [](const char*) { ++progress_seen().started; };
  hooks.progress_report = [](float f) { progress_seen().reports.push_back(f); };
  hooks.progress_done = [] { ++progress_seen().done; };
  struct Case {
    const char* what;
    double smartBlur;
    short edgeType;
    int parts;
  };
  // Four flow steps at least (6 × 4 + 3 parts), eight at 0.25; the edge effect on the canvas in
  // sevenths.
  const Case cases[] = {
      {"a light smart blur", 0.05, 0, 27},
      {"a stronger smart blur", 0.25, 0, 51},
      {"a rectangular edge", 0, 1, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    progress_seen() = ProgressSeen{};
    m.style.smartBlur = c.smartBlur;
    m.edgeTypeValue = c.edgeType;
    m.edgeAmount = 0.25;
    RunPending();
    // A copy is taken straight after the run, so nothing reported later, during the reset for
    // example, enters the checks.
    const ProgressSeen seen = progress_seen();
    EXPECT_EQ(seen.started, 1);
    EXPECT_EQ(seen.done, 1);
    ASSERT_FALSE(seen.reports.empty());
    EXPECT_EQ(seen.reports.front(), 0.0f);
    EXPECT_EQ(seen.reports.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(seen.reports.begin(), seen.reports.end())) << "progress only rises";
    // Each boundary k / parts must have been reported, though not as the only reports. The
    // tolerance of 0.0001 is far below the smallest gap, 1 / 51 or about 0.02, so one report
    // cannot stand for two parts.
    for (int k = 1; k <= c.parts; ++k) {
      const float part = float(k) / float(c.parts);
      EXPECT_TRUE(std::any_of(seen.reports.begin(), seen.reports.end(),
                              [&](float f) { return std::abs(f - part) < 1e-4f; }))
          << "part " << k << " of " << c.parts;
    }
    // The rows written back report in between.
    EXPECT_GT(seen.reports.size(), std::size_t(c.parts) + std::size_t(doc_->height) / 2);
    m.ResetEffect();
  }
}

}  // namespace
