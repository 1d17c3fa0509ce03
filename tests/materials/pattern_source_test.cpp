// A picture made the clone source as a pattern: the offset fraction it leaves, the cloning code's
// calls it makes in their order, and a null picture that leaves no source; the library pattern's
// type and offset; Define Pattern and its toggle on the current document.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "materials/MaterialHooks.h"
#include "materials/patterns/PatternSource.h"
#include "materials/patterns/PatternState.h"
#include "picture/model/Canvas.h"
#include "scripting/sessions/SessionChannel.h"
#include "picture/model/Picture.h"
#include "picture/model/PictureState.h"
#include "scripting/tokens/ChangedMask.h"
#include "ScopedRestore.h"

namespace {

// The hooks are lambdas without captures, so they reach the log through this function. It outlives
// each test, which is why SetUp empties it.
std::vector<std::string>& calls() {
  static std::vector<std::string> made;
  return made;
}

class PatternSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    calls().clear();
    MaterialHooks& hooks = material_hooks();
    hooks.check_clone_source_item = [](short item) { calls().push_back("check " + std::to_string(item)); };
    hooks.clear_clone_tracing = [] { calls().push_back("tracing off"); };
    // The width is read through clone_source, so the log shows which picture was the source at the
    // moment of the call. With no source this would dereference null; a test that leaves none must
    // replace the hook.
    hooks.clone_points_to_corners = [] {
      calls().push_back("corners of " + std::to_string(clone_source->width));
    };
    hooks.impasto_new_clone = [] { calls().push_back("impasto"); };
  }
  // clone_source may point at a picture local to the test body, which no longer exists here, so it
  // is cleared before the next test can follow it.
  void TearDown() override { clone_source = nullptr; }

  // These members are built before SetUp runs, so they save the real hooks and state before the
  // fixture replaces them, and put them back after TearDown.
  ScopedRestore<MaterialHooks> keepHooks_{material_hooks()};
  ScopedRestore<PictureState> keepState_{picture_state};
  ScopedRestore<PatternSourceState> keepPattern_{pattern_source_state};
};

// The fraction is in 65536ths of the width for mode 2 and of the height for mode 3: 38 x 65536 /
// 75 = 33204.9, which rounds to 33205, and a shift as long as the side gives 65536.
TEST_F(PatternSourceTest, TheOffsetBecomesAFractionOfTheTile) {
  struct Case {
    short mode, shift, width, height;
    std::int32_t fraction;
  } cases[] = {
      {1, 20, 75, 40, 0},      // plain tiling has no offset
      {2, 38, 75, 40, 33205},  // 38 / 75 of the width, rounded
      {3, 10, 75, 40, 16384},  // a quarter of the height
      {2, 0, 75, 40, 0},      {3, 40, 75, 40, 65536},
  };
  for (const Case& c : cases) {
    picture p;
    p.width = c.width;
    p.height = c.height;
    p.wrap_mode = c.mode;
    p.wrap_shift = c.shift;
    // A leftover value that no case expects: the cases with a fraction of 0 pass only if the call
    // really writes the 0.
    pattern_source_state.pattern_offset = 12345;
    set_clone_to_pattern(&p);
    EXPECT_EQ(pattern_source_state.pattern_offset, c.fraction) << "mode " << c.mode << " shift " << c.shift;
    EXPECT_EQ(p.wrap_enabled, 1);
    EXPECT_EQ(p.wrap_shift, c.shift) << "the picture's own offset stays";
    // p ends with this pass of the loop, so the global pointer must let go of it first.
    clone_source = nullptr;
  }
}

TEST_F(PatternSourceTest, TheCloningCodeFollowsTheNewSource) {
  picture p;
  p.width = 64;
  p.height = 32;
  p.wrap_mode = 1;
  // The flag starts set and the mask empty, so the checks below see what the call itself changed.
  picture_state.clone_movie = true;
  changed_mask() = 0;
  set_clone_to_pattern(&p);
  EXPECT_EQ(clone_source, &p);
  EXPECT_FALSE(picture_state.clone_movie);
  // Only bit 64 is tested, so the call may mark other changes without failing here.
  EXPECT_EQ(changed_mask() & 64u, 64u);
  // The corners are taken once the picture is the source.
  EXPECT_EQ(calls(), (std::vector<std::string>{"check 1", "tracing off", "corners of 64", "impasto"}));
  clone_source = nullptr;
}

TEST_F(PatternSourceTest, WithoutAPictureNoSourceIsLeft) {
  picture other;
  clone_source = &other;
  pattern_source_state.pattern_offset = 777;
  // Replaces the fixture's hook, which reads the source's width, because there is no source when
  // it is called here.
  material_hooks().clone_points_to_corners = [] { calls().push_back("corners"); };
  // A null picture still drops the old source and runs all four hooks in the same order, but the
  // offset keeps its 777.
  set_clone_to_pattern(nullptr);
  EXPECT_EQ(clone_source, nullptr);
  EXPECT_EQ(pattern_source_state.pattern_offset, 777);
  EXPECT_EQ(calls(), (std::vector<std::string>{"check 1", "tracing off", "corners", "impasto"}));
}

using Bytes = std::vector<std::uint8_t>;
Bytes recorded(const session_channel& channel) {
  const auto span = memory_stream_bytes(channel);
  return Bytes(span.begin(), span.end());
}

// Adds a library pattern of 75 x 40, in mode 2, to the hooks and saved state of the base fixture.
// Its two sides differ, so an offset taken from the wrong one shows.
class PatternControls : public PatternSourceTest {
 protected:
  void SetUp() override {
    PatternSourceTest::SetUp();
    pattern.width = 75;
    pattern.height = 40;
    pattern.wrap_enabled = 1;
    pattern.wrap_mode = 2;
    pattern_library_state.current_pattern_from_library = &pattern;
  }
  void TearDown() override {
    pattern_library_state.current_pattern_from_library = nullptr;
    PatternSourceTest::TearDown();
  }
  picture pattern;
  ScopedRestore<PatternLibraryState> keepLibrary_{pattern_library_state};
};

// The reverse of the fraction set_clone_to_pattern leaves. A fraction above 65536 is held to the
// whole side: 100000 would otherwise come to 114 pixels of 75.
TEST_F(PatternControls, TheOffsetGoesIntoPixelsOfTheTilesSide) {
  struct Case {
    short mode;
    std::int32_t fraction;
    short shift;
  } cases[] = {
      {2, 32768, 38},                              // (32768 x 75 + 32768) / 65536, truncated
      {3, 16384, 10},                              // a quarter of 40
      {2, 65536, 75}, {2, 0, 0}, {2, 100000, 75},  // past the end: the whole side
      {1, 32768, 5},                               // type 1 keeps its pixels
  };
  for (const Case& c : cases) {
    pattern.wrap_mode = c.mode;
    // Starting from 5 shows both that type 1 leaves the shift alone and that a fraction of 0 is
    // really written.
    pattern.wrap_shift = 5;
    set_pat_offset(c.fraction);
    EXPECT_EQ(pattern.wrap_shift, c.shift) << "type " << c.mode << " at " << c.fraction;
  }
}

TEST_F(PatternControls, TypeZeroClearsTheOffsetAndTypeTwoKeepsItCleared) {
  set_pat_offset(32768);
  ASSERT_EQ(pattern.wrap_shift, 38);
  // The channel is opened after the first offset, so it holds only the two type changes. The calls
  // are never handed it: opened with true, it receives what they record.
  auto recording = open_memory_writer(true);
  set_pattern_type(0);
  // Types count from 0 here and wrap_mode from 1, so type 0 is mode 1 and type 2 is mode 3. Mixing
  // the two numberings picks the neighbouring tiling.
  EXPECT_EQ(pattern.wrap_mode, 1);
  EXPECT_EQ(pattern.wrap_shift, 0);
  EXPECT_EQ(pattern_source_state.pattern_offset, 0);
  set_pattern_type(2);
  EXPECT_EQ(pattern.wrap_mode, 3);
  EXPECT_EQ(pattern.wrap_shift, 0) << "until the offset is set again";
  EXPECT_EQ(get_pattern_type(), 2);
  // Each change is recorded as the type and the offset.
  EXPECT_EQ(recorded(*recording), (Bytes{0, 253, 0, 0, 0, 0, 0, 14, 0, 0, 0, 0, 0, 0,  //
                                         0, 253, 0, 0, 0, 0, 0, 14, 0, 2, 0, 0, 0, 0}));
  // Mode 3 measures along the height: (32768 x 40 + 32768) / 65536 = 20.5, truncated to 20.
  set_pat_offset(32768);
  EXPECT_EQ(pattern.wrap_shift, 20);
}

// Types run from 0 to 2, so 3 and -1 are refused and the mode stays 2. With no library pattern the
// calls do nothing and record nothing, and get_pattern_type answers 1.
TEST_F(PatternControls, WithoutAPatternOrWithABadTypeNothingChanges) {
  auto recording = open_memory_writer(true);
  set_pattern_type(3);
  set_pattern_type(-1);
  EXPECT_EQ(pattern.wrap_mode, 2);
  pattern_library_state.current_pattern_from_library = nullptr;
  set_pattern_type(0);
  pat_offset_respond();
  EXPECT_EQ(get_pattern_type(), 1);
  EXPECT_TRUE(recorded(*recording).empty());
}

class DefinePattern : public PatternSourceTest {
 protected:
  void SetUp() override {
    PatternSourceTest::SetUp();
    doc = make_picture(20, 30, TKVStringUTF8(), 0xFF000000, false);
    ASSERT_TRUE(doc);
    canvas::main_buffer = doc;
  }
  // Both globals can point at doc, so they are cleared before it is disposed of.
  void TearDown() override {
    canvas::main_buffer = nullptr;
    clone_source = nullptr;
    dispose_picture(doc);
  }
  canvas* doc = nullptr;
};

TEST_F(DefinePattern, TheDocumentBecomesAPatternOfTypeOneAndTheSource) {
  // Starting from mode 3 proves that Define Pattern sets type 1 and does not merely keep what it
  // finds.
  doc->wrap_mode = 3;
  auto recording = open_memory_writer(true);
  do_define_pattern(false);
  EXPECT_EQ(clone_source, doc);
  EXPECT_EQ(doc->wrap_enabled, 1);
  EXPECT_EQ(doc->wrap_mode, 1);
  toggle_pattern(false);  // a pattern already: off, unrecorded
  EXPECT_EQ(doc->wrap_enabled, 0);
  // Turning the pattern on again is recorded, so the channel ends with two tokens: the one from
  // do_define_pattern and the one from this call.
  toggle_pattern(false);
  EXPECT_EQ(doc->wrap_enabled, 1);
  EXPECT_EQ(recorded(*recording), (Bytes{0, 129, 0, 0, 0, 0, 0, 8, 1, 33, 0, 0, 0, 0, 0, 8}));
}

// The flag survives only if the caller asks to keep it and the document was already the source;
// either condition alone clears it.
TEST_F(DefinePattern, TheMovieFlagStaysOnlyWhenAskedForTheSourceItWas) {
  picture other;
  struct Case {
    bool keepMovie, wasSource, kept;
  } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
  for (const Case& c : cases) {
    clone_source = c.wasSource ? static_cast<picture*>(doc) : &other;
    // The call changes the source, the flag and wrap_enabled, so all three are set afresh for each
    // case.
    picture_state.clone_movie = true;
    doc->wrap_enabled = 0;
    do_define_pattern(c.keepMovie);
    EXPECT_EQ(picture_state.clone_movie, c.kept) << "keep " << c.keepMovie << " source " << c.wasSource;
  }
}

TEST_F(DefinePattern, WithoutADocumentNothingHappens) {
  canvas::main_buffer = nullptr;
  auto recording = open_memory_writer(true);
  do_define_pattern(false);
  toggle_pattern(false);
  EXPECT_EQ(clone_source, nullptr);
  EXPECT_TRUE(recorded(*recording).empty());
  // An empty log shows that the calls return before reaching any of the cloning hooks.
  EXPECT_TRUE(calls().empty());
  canvas::main_buffer = doc;
}

}  // namespace
