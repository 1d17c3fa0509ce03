// Auto-painting's Play in the started program, painting the document from a red clone source: a
// copy run, a random-strokes run at the density's count and a run cancelled after a few strokes,
// each one undo step that Ctrl+Z takes back whole; no document, nothing happens.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "InProcessProgram.h"
#include "EventBuilders.h"
#include "StrokePath.h"
#include "ScopedRestore.h"
#include "app/core/FunctionDispatcherFunctions.h"
#include "app/menus/CommandsTable.h"
#include "app/strokes/AutoPaintingPlay.h"
#include "autopaint/AutoPainting.h"
#include "autopaint/AutoPaintingHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureState.h"
#include "picture/picture_test_support.h"
#include "strokes/StrokeBuffer.h"
#include "strokes/StrokeDriver.h"

namespace {

using namespace inprocess;
constexpr std::uint32_t kRed = 0x00FF0000;
constexpr std::int32_t kOne = 65536;

// Counts the pixels of the document's colour plane that the source's red reached: full red, or
// red laid thinly over the white paper.
int RedPixels(canvas* doc) {
  int n = 0;
  for (int v = 0; v < doc->height; ++v)
    for (int h = 0; h < doc->width; ++h) {
      const std::uint32_t p = picturetest::get_pixel(doc, kColourPlane, v, h);
      const std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      if (r == 0xFF && g == b && g < 0xF0) ++n;
    }
  return n;
}

class AutoPaintingPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    doc_ = canvas::main_buffer;
    ASSERT_NE(doc_, nullptr);
    source_ = picturetest::make_document(doc_->height, doc_->width, kRed);
    source_->effect_rect = Rect{0, 0, doc_->height, doc_->width};
    canvas::main_buffer = doc_;
    clone_source = source_;
  }
  void TearDown() override {
    clone_source = nullptr;
    stroke_record = false;
    AutoPainting::instance().ResetForTests();
    if (source_) source_->Dispose();
  }
  // Keeps a short stroke with Record Stroke: the shape the random strokes lay again.
  void KeepAStroke() {
    ASSERT_EQ(execute_command("MenuBrushPalette|Record_Stroke", CMDParams(0, 0, true)), CommandStatus::ran);
    std::vector<Sample> path;
    for (int i = 0; i <= 10; ++i) path.push_back({80.0 + 4 * i, 80.0 + (i % 2) * 3, 0.6});
    program.Stroke(StrokeEvents(program, path, false));
    program.Settle();
    ASSERT_GT(nstroke, 5);
  }
  AutoPaintingSettings& Settings() { return AutoPainting::instance().GetSettings(); }
  void RandomStrokes(std::int32_t density) {
    AutoPaintingSettings& s = Settings();
    set_run_mode(s, 3);
    s.brushCategory[0] = s.brushVariant[0] = 0;  // the user's brush
    s.randomness = 0;
    s.length = kOne;
    s.pressure = kOne;
    s.brushSize = kOne;
    s.speed = kOne;
    s.numberOfStrokes = density;
  }
  void Undo() {
    program.Key('z', platform::kControl);
    program.Settle();
  }

  Program program;
  canvas* doc_ = nullptr;
  canvas* source_ = nullptr;
  ScopedRestore<AutoPaintingHooks> hooks_{autopainting_hooks()};
};

TEST_F(AutoPaintingPlay, ACopyRunPaintsTheCloneSourceOverTheDocumentAsOneStep) {
  const int before = RedPixels(doc_);
  set_run_mode(Settings(), 1);
  autopainting_play();
  program.Settle();
  EXPECT_EQ(RedPixels(doc_), doc_->height * doc_->width);
  EXPECT_FALSE(AutoPainting::instance().isPlaying());
  Undo();
  EXPECT_EQ(RedPixels(doc_), before) << "the original pixels come back";
}

TEST_F(AutoPaintingPlay, ARandomRunLaysItsStrokesInTheCloneColourAsOneStep) {
  KeepAStroke();
  Undo();  // the kept stroke's own paint
  const int before = RedPixels(doc_);
  RandomStrokes(327);  // 500 a megapixel
  autopainting_play();
  program.Settle();
  const int painted = RedPixels(doc_);
  EXPECT_GT(painted, before + 200) << "the strokes take the clone source's red";
  EXPECT_EQ(nstroke > 0, true) << "the kept stroke is given back";
  Undo();
  EXPECT_EQ(RedPixels(doc_), before) << "one undo step takes back the whole run";
}

TEST_F(AutoPaintingPlay, ACancelEndsTheRunAndKeepsWhatWasLaid) {
  KeepAStroke();
  Undo();
  const int before = RedPixels(doc_);
  RandomStrokes(kOne);   // far more strokes than the run is let lay
  Settings().speed = 0;  // each stroke waits, polling the cancel
  static int polls = 0;
  polls = 0;
  autopainting_hooks().test_cancel = [] { return ++polls >= 3; };
  autopainting_play();
  program.Settle();
  EXPECT_GE(polls, 3);
  EXPECT_LE(polls, 4) << "the run ended at the cancel";
  const int painted = RedPixels(doc_);
  EXPECT_GT(painted, before) << "the strokes laid stay";
  Undo();
  EXPECT_EQ(RedPixels(doc_), before);
}

// The events waiting when a run starts are handled first (a Ctrl+Z queued then takes back the
// kept stroke's paint before the run paints); a press during the run ends it after the current
// stroke and reaches no window, so that one Undo takes back the whole run and nothing else.
TEST_F(AutoPaintingPlay, TheRunHandlesTheWaitingEventsFirstAndAPressEndsItUnseen) {
  std::vector<std::uint32_t> original;
  for (int v = 0; v < doc_->height; ++v)
    for (int h = 0; h < doc_->width; ++h)
      original.push_back(picturetest::get_pixel(doc_, kColourPlane, v, h));
  auto pixels = [&] {
    std::vector<std::uint32_t> now;
    for (int v = 0; v < doc_->height; ++v)
      for (int h = 0; h < doc_->width; ++h) now.push_back(picturetest::get_pixel(doc_, kColourPlane, v, h));
    return now;
  };
  KeepAStroke();
  ASSERT_NE(pixels(), original) << "the kept stroke painted";
  RandomStrokes(kOne);   // far more strokes than the run is let lay
  Settings().speed = 0;  // each stroke waits, polling the cancel
  platform::EventQueue& queue = program.context.backend->events();
  queue.post(testevents::Key('z', platform::kControl, U'z'));
  // The third poll finds a press on the document window, as the user's would come.
  static bool (*asks)() = nullptr;
  static int polls = 0;
  static platform::EventQueue* pressed = nullptr;
  static platform::Point where{};
  asks = autopainting_hooks().test_cancel;
  ASSERT_NE(asks, nullptr) << "start-up installs the run's cancel test";
  polls = 0;
  pressed = &queue;
  where = {program.context.backend->screen().width() / 2, program.context.backend->screen().height() / 2};
  autopainting_hooks().test_cancel = [] {
    if (++polls == 3) pressed->post(Program::Pointer(platform::EventType::MouseDown, where));
    return asks();
  };
  autopainting_play();
  program.Settle();
  EXPECT_EQ(polls, 3) << "the press ended the run at once";
  EXPECT_TRUE(queue.empty()) << "the press was taken away";
  const std::vector<std::uint32_t> painted = pixels();
  EXPECT_NE(painted, original) << "the strokes laid stay";
  Undo();
  EXPECT_EQ(pixels(), original) << "the stroke undone before the run, the run one step, no dab of the press";
  queue.post(Program::Pointer(platform::EventType::MouseUp, where));  // the button up again
  queue.flush(platform::kEveryEvent);
}

TEST_F(AutoPaintingPlay, ASmartRunFollowsItsLevelsAndEndlessPassesEndAtTheCancel) {
  const int before = RedPixels(doc_);
  AutoPaintingSettings& s = Settings();
  set_run_mode(s, 2);
  // One level of one pass with the user's brush and the clone colour.
  s.smartStyle = builtin_smart_strokes_style();
  s.smartStyle.levelCount = 1;
  s.smartStyle.loops[0] = kOne;
  s.smartStyle.detailsThreshold[0] = kOne;
  s.speed = kOne;
  autopainting_play();
  program.Settle();
  const int painted = RedPixels(doc_);
  EXPECT_GT(painted, before + 500) << "the level's strokes take the clone source's red";
  Undo();
  EXPECT_EQ(RedPixels(doc_), before) << "one undo step";

  // Without the levels' settings the passes go on until the cancel.
  s.smartSettingsActive = false;
  static int asked = 0;
  asked = 0;
  autopainting_hooks().test_cancel = [] { return ++asked > 40; };
  autopainting_play();
  program.Settle();
  EXPECT_EQ(asked, 41) << "asked before every stroke, the 41st cancelled";
  EXPECT_GT(RedPixels(doc_), before);
  Undo();
  EXPECT_EQ(RedPixels(doc_), before);
}

TEST_F(AutoPaintingPlay, ThePalettesProceduresAreBoundAndChangeOnlyTheSettings) {
  DispatcherFunctions& f = DispatcherFunctions::instance();
  for (const char* name : {"AutoPainting::play", "AutoPainting::stop"})
    EXPECT_NE(f.find<void()>(name), nullptr) << name;
  for (const char* name : {"AutoPainting::Randomness_respond_proc", "AutoPainting::Pressure_respond_proc",
                           "AutoPainting::Length_respond_proc", "AutoPainting::Direction_respond_proc",
                           "AutoPainting::Size_respond_proc", "AutoPainting::Speed_respond_proc"})
    EXPECT_NE(f.find<void(long)>(name), nullptr) << name;
  for (const char* name : {"AutoPainting::PressureRnd_change_proc", "AutoPainting::LengthRnd_change_proc",
                           "AutoPainting::DirectionRnd_change_proc", "AutoPainting::SetEnableSmartStroke",
                           "AutoPainting::SetEnableSmartSettings", "AutoPainting::SetEnableRandomStrokes"})
    EXPECT_NE(f.find<void(bool)>(name), nullptr) << name;
  EXPECT_NE(f.find<void(short)>("AutoPainting::set_stroke"), nullptr);

  f.find<void(long)>("AutoPainting::Speed_respond_proc")(kOne / 4);
  EXPECT_EQ(Settings().speed, kOne / 4);
  f.find<void(bool)>("AutoPainting::LengthRnd_change_proc")(false);
  EXPECT_FALSE(Settings().randomLength);
  f.find<void(short)>("AutoPainting::set_stroke")(2);
  EXPECT_EQ(AutoPainting::instance().StrokeItem(), 3);

  static std::vector<std::pair<short, bool>> pushed;
  pushed.clear();
  autopainting_hooks().push_bool = [](short category, bool on) { pushed.emplace_back(category, on); };
  set_enable_smart_stroke(true);
  EXPECT_TRUE(Settings().smartStrokesActive);
  EXPECT_FALSE(Settings().randomStrokes) << "smart strokes turn random strokes off";
  set_enable_smart_settings(false);
  EXPECT_FALSE(Settings().smartSettingsActive);
  EXPECT_EQ(pushed, (std::vector<std::pair<short, bool>>{{426, true}, {427, false}}));
}

TEST_F(AutoPaintingPlay, WithoutADocumentNothingHappens) {
  canvas::main_buffer = nullptr;
  set_run_mode(Settings(), 1);
  autopainting_play();
  canvas::main_buffer = doc_;
  EXPECT_EQ(RedPixels(doc_) < doc_->height * doc_->width, true);
}

}  // namespace
