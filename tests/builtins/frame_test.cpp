// The frame every built-in effect shares: selectors matched whole, records reversed by field
// width, installation by rank, the options frame around a dialog, rendering while a dialog is up,
// update rectangles, and the two faults it must not have: a missing watch cursor stops nothing, a
// damaged record is neither read nor reversed.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "builtins/brightness/BrightnessContrast.h"
#include "builtins/edges/BurnAndTear.h"
#include "builtins/equalize/Equalize.h"
#include "builtins/frame/BuiltinFrame.h"
#include "builtins/frame/BuiltinHooks.h"
#include "builtins/glass/GlassDistortion.h"
#include "builtins/kaleidoscope/KaleidoLens.h"
#include "builtins/lens/LiquidLens.h"
#include "builtins/posterize/Posterize.h"
#include "builtins_fixture.h"
#include "picture/model/UndoRedo.h"
#include "picture_test_support.h"
#include "plugins/BlockSuite.h"
#include "plugins/PluginCalls.h"
#include "plugins/PluginLayers.h"
#include "plugins/PluginRegistry.h"
#include "plugins/PluginResults.h"
#include "ScopedRestore.h"

using namespace builtintest;
using builtin::Selector;

namespace {

// The near misses each differ in one respect: a trailing blank, a missing last letter, a small
// first letter. An empty string and a null pointer also have to give kNone rather than fail.
TEST(BuiltinSelectors, MatchWholeStringsOnly) {
  struct Case {
    const char* text;
    Selector expected;
  };
  Case const cases[] = {
      {"AI Unload Plug-in", Selector::kUnload},
      {"AI Reload Plug-in", Selector::kReload},
      {"AI Startup Plug-in", Selector::kStartup},
      {"AI Shutdown Plug-in", Selector::kShutdown},
      {"AI About Plug-in", Selector::kAbout},
      {"Plugin Floater Menu Hit", Selector::kMenuHit},
      {"Plugin Floater Options", Selector::kOptions},
      {"Plugin Floater Render", Selector::kRender},
      {"Plugin Floater Update Rect", Selector::kUpdateRect},
      {"Plugin Floater Render ", Selector::kNone},
      {"Plugin Floater Rende", Selector::kNone},
      {"plugin Floater Render", Selector::kNone},
      {"Plugin Floater Undo", Selector::kNone},
      {"", Selector::kNone},
      {nullptr, Selector::kNone},
  };
  // The message replaces a null text with a word, because streaming a null char pointer is
  // undefined.
  for (Case const& c : cases)
    EXPECT_EQ(builtin::match_selector(c.text), c.expected) << (c.text ? c.text : "null");
}

// Widths 4, 2, 1, 2 split the nine bytes into 1-4, 5-6, 7 and 8-9, each turned round in place. The
// one-byte field stays as it is. Reversing twice restores the record, so the same call serves both
// directions.
TEST(BuiltinRecords, FieldsReverseByTheirWidthAndBackAgain) {
  std::array<uint8_t, 4> const widths{4, 2, 1, 2};
  std::array<char, 9> record{1, 2, 3, 4, 5, 6, 7, 8, 9};
  builtin::reverse_fields(record.data(), widths);
  EXPECT_EQ(record, (std::array<char, 9>{4, 3, 2, 1, 6, 5, 7, 9, 8}));
  builtin::reverse_fields(record.data(), widths);
  EXPECT_EQ(record, (std::array<char, 9>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(builtin::record_size(widths), 9u);
}

// Installation goes by rank whatever order the objects were made in.
std::vector<int>& installed() {
  static std::vector<int> order;
  return order;
}
// An entry point is a plain function with no object behind it, so the template argument gives each
// instance its own number to note. Selectors other than start-up are answered with 0 and leave no
// trace.
template <int N>
int32_t NotingEntry(const char* selector, void*) {
  if (std::string(selector) == kSelStartup) installed().push_back(N);
  return 0;
}

TEST(BuiltinRanks, InstallationFollowsRankNotOrderOfMaking) {
  before_install_plugins();
  installed().clear();
  {
    // Declarators are initialised from left to right, so the objects are made in the order 7, 1,
    // 4, which differs from the expected 1, 4, 7.
    AI_Integrated_Plugin const late(NotingEntry<7>, 7), early(NotingEntry<1>, 1), middle(NotingEntry<4>, 4);
    AI_Integrated_Plugin::AddInternalPlugins();
  }
  EXPECT_EQ(installed(), (std::vector<int>{1, 4, 7}));
  // The list is a static that outlives the test, so it is emptied again.
  installed().clear();
  before_install_plugins();
}

class BuiltinFrame : public BuiltinHost {};

TEST_F(BuiltinFrame, TheEffectsRegisterInRankOrderUnderTheirIdentifiersByteForByte) {
  // The modules stand in the order they were installed.
  std::vector<AIPluginEntry> entries;
  for (auto const& module : plugin_calls().code_modules) entries.push_back(module->entry);
  // Comparing whole vectors checks the number of modules as well as their order.
  EXPECT_EQ(entries, (std::vector<AIPluginEntry>{BrightnessContrast::ENTRYPOINT, Equalize::ENTRYPOINT,
                                                 BurnAndTear::ENTRYPOINT, KaleidoLens::ENTRYPOINT,
                                                 LiquidLens::ENTRYPOINT, GlassDistortion::ENTRYPOINT,
                                                 Posterize::ENTRYPOINT}));
  struct Case {
    std::string_view identifier;
    bool found;
  };
  // The equalize identifier ends in a zero byte that counts: 24 letters and blanks plus the zero
  // make 25. The length is given explicitly because a string_view made from the literal alone
  // would stop before the zero. The same name without it must not be found.
  Case const cases[] = {
      {"KDW QPX Brightness and Contrast", true}, {std::string_view("KDW QPX Equalize Floater\0", 25), true},
      {"KDW QPX Equalize Floater", false},       {"KDW QPX Posterize Floater", true},
      {"KDW QPX Glass Distortion", true},        {"KDW QPX Kaleidoscope Floater", true},
      {"KDW QPX Posterize Floate", false},       {"KDW QPX Posterize Floater ", false},
      {"kdw qpx posterize floater", false},      {"KDW OXT Liquid Lens", true},
  };
  for (Case const& c : cases) EXPECT_EQ(KindOf(c.identifier) != nullptr, c.found) << c.identifier;
}

// Unload writes the globals word into the message and Reload takes it back from there. The word is
// cleared between the two, so the second Unload must supply it afresh and not merely leave the old
// value standing.
TEST_F(BuiltinFrame, AnUnknownSelectorAnswersZeroAndUnloadHandsBackTheGlobals) {
  AIPluginMessage m;
  m.basic = &plugin_calls().gBasicSuite;
  // The suite is present here, so the 0 is the answer to the unknown selector itself.
  EXPECT_EQ(Posterize::ENTRYPOINT("Plugin Floater Render!", &m), 0);
  EXPECT_EQ(BrightnessContrast::ENTRYPOINT("AI Startup Plug-in ", &m), 0);
  // Reload and Unload need no suite: the globals word goes back and forth as it is.
  AIPluginMessage bare;
  EXPECT_EQ(Equalize::ENTRYPOINT(kSelUnload, &bare), 0);
  uintptr_t const kept = bare.globals;
  EXPECT_NE(kept, 0u) << "start-up made the globals block";
  EXPECT_EQ(Equalize::ENTRYPOINT(kSelReload, &bare), 0);
  bare.globals = 0;
  EXPECT_EQ(Equalize::ENTRYPOINT(kSelUnload, &bare), 0);
  EXPECT_EQ(bare.globals, kept);
  // Without a basic suite the effects that ask per call cannot run.
  EXPECT_EQ(Posterize::ENTRYPOINT(kSelFloaterRender, &bare), kPluginNoSuite);
  EXPECT_EQ(BrightnessContrast::ENTRYPOINT(kSelFloaterRender, &bare), kPluginNoSuite);
}

// The answer is the changed rectangle cut to the layer, in the order top, left, bottom, right:
// {-4, -4, 3, 2} becomes {0, 0, 3, 2}. The bottom edge is exclusive, so a change starting at
// kDocHeight touches nothing, and an empty result is given as four zeros.
TEST_F(BuiltinFrame, AChangeOutsideTheLayerNeedsNothingRedrawn) {
  cruiser_plugin* l = MakeLayer(KindOf(Posterize::kIdentifier), {0, 8});
  ASSERT_NE(l, nullptr);
  struct Case {
    Rect changed, needed;
  };
  Case const cases[] = {
      {{2, 3, 5, 9}, {2, 3, 5, 9}},
      {{-4, -4, 3, 2}, {0, 0, 3, 2}},
      {{20, 30, 40, 50}, {20, 30, kDocHeight, kDocWidth}},
      {{kDocHeight, 0, kDocHeight + 5, 4}, {0, 0, 0, 0}},
      {{-9, -9, -1, -1}, {0, 0, 0, 0}},
  };
  for (Case const& c : cases) {
    // Starting from ones shows that an all-zero answer was really written.
    Rect changed = c.changed, needed{1, 1, 1, 1};
    EXPECT_EQ(pf_update_rect(l, &changed, &needed), 0);
    EXPECT_EQ(needed.top, c.needed.top);
    EXPECT_EQ(needed.left, c.needed.left);
    EXPECT_EQ(needed.bottom, c.needed.bottom);
    EXPECT_EQ(needed.right, c.needed.right);
  }
}

// The basic suite is supplied, so the refusal is about the layer and not kPluginNoSuite.
TEST_F(BuiltinFrame, OptionsWithoutALayerAnswerParm) {
  PFloaterMessage m;
  m.d.basic = &plugin_calls().gBasicSuite;
  EXPECT_EQ(Posterize::ENTRYPOINT(kSelFloaterOptions, &m), kPluginBadParameter);
  EXPECT_EQ(BrightnessContrast::ENTRYPOINT(kSelFloaterOptions, &m), kPluginBadParameter);
}

// A record shorter than the effect's, as a damaged document may hold: the render answers 'PARM',
// the record keeps its bytes and the layer its pixels.
TEST_F(BuiltinFrame, ADamagedRecordIsNeitherReadNorReversed) {
  struct Case {
    std::string_view identifier;
    std::vector<uint8_t> record;
  };
  // A posterize record has 2 bytes and a brightness record 12. The lengths tried are 0 and 1 for
  // the first, 11 and 4 for the second, so one byte too few is covered for both.
  Case const cases[] = {
      {Posterize::kIdentifier, {}},
      {Posterize::kIdentifier, {0}},
      {BrightnessContrast::kIdentifier, {0, 1, 0, 0, 0, 0, 0, 0, 0, 100, 0}},
      {BrightnessContrast::kIdentifier, {0, 1, 0, 0}},
  };
  for (Case const& c : cases) {
    cruiser_plugin* l = MakeLayer(KindOf(c.identifier), c.record);
    ASSERT_NE(l, nullptr);
    // A known pixel that a render going ahead in spite of the bad record would be likely to
    // overwrite.
    picturetest::set_pixel(l, kColourPlane, 3, 4, 0x00123456u);
    EXPECT_EQ(Render(l), kPluginBadParameter) << c.identifier << " " << c.record.size();
    EXPECT_EQ(Record(l), c.record);
    EXPECT_EQ(picturetest::get_pixel(l, kColourPlane, 3, 4), 0x00123456u);
  }
}

// After a failed computation the record is in stored order again.
TEST_F(BuiltinFrame, ARenderThatRunsOutOfMemoryLeavesTheRecordStored) {
  // Several fields hold unequal bytes, so a record left in reversed order would not compare equal.
  std::vector<uint8_t> const stored{0, 1, 0x40, 0, 0xFF, 0xFF, 0x80, 0, 0, 100, 0, 100};
  cruiser_plugin* l = MakeLayer(KindOf(BrightnessContrast::kIdentifier), stored);
  ASSERT_NE(l, nullptr);
  // Puts the real allocator back when the scope ends, also when a fatal assertion leaves the test
  // early.
  ScopedRestore<BlockMemory> memory{block_memory()};
  // The layer is already made by now; from here each request for a block fails, so the render has
  // to give up part way.
  block_memory().allocate = [](size_t) -> void* { return nullptr; };
  block_memory().prep = [](unsigned long long) { return false; };
  EXPECT_EQ(Render(l), kPluginNoMemory);
  EXPECT_EQ(Record(l), stored);
}

// A program whose watch cursor was removed goes on with the platform's busy cursor.
TEST_F(BuiltinFrame, AMissingWatchCursorFallsBackToTheBusyCursor) {
  ScopedRestore<BuiltinPluginHooks> hooks{builtin_plugin_hooks()};
  // Static so that the lambdas below can reach it without a capture. It therefore keeps its
  // contents between runs and is cleared first.
  static std::vector<std::string> shown;
  shown.clear();
  builtin_plugin_hooks().has_cursor = [](int) { return false; };
  builtin_plugin_hooks().show_busy_cursor = [] { shown.push_back("busy"); };
  builtin_plugin_hooks().show_cursor = [](int id) { shown.push_back(std::to_string(id)); };
  builtin::EffectSpec spec{};
  // With this trait the cursor is looked up during reload and the outcome kept in `state`, where
  // show_watch finds it.
  spec.traits = builtin::kWatchOnReload;
  builtin::FrameState state;
  AIPluginMessage m;
  EXPECT_EQ(builtin::reload_plugin(spec, state, &m), 0);
  builtin::show_watch(state);
  builtin::show_arrow();
  // The watch falls back to the busy cursor, while the arrow still goes through show_cursor, with
  // id -1.
  EXPECT_EQ(shown, (std::vector<std::string>{"busy", "-1"}));
  // With the cursor there, the watch itself.
  builtin_plugin_hooks().has_cursor = [](int id) { return id == 4; };
  shown.clear();
  // Reload has to run again, because `state` still holds the outcome of the lookup that failed.
  EXPECT_EQ(builtin::reload_plugin(spec, state, &m), 0);
  builtin::show_watch(state);
  EXPECT_EQ(shown, (std::vector<std::string>{"4"}));
}

// The options frame with a dialog of the test's own: render during the dialog draws nothing,
// a change is packed as one undo step for an existing layer, nothing changed packs nothing.
struct DialogScript {
  // Decides both whether the dialog alters the working record and what it returns to the frame.
  bool change = false;
  // Handed back through the dialog's `result` parameter; do_options must return the same code.
  int32_t result = 0;
  // Starts at -1, so a 0 afterwards proves that the render inside the dialog was made and answered
  // without an error.
  int32_t render_during = -1;
  // The two record bytes as the dialog found them, copied before it changes anything.
  std::vector<uint8_t> seen;
};
DialogScript& script() {
  static DialogScript s;
  return s;
}

// One state shared by the test and ScriptedDialog. The nested render can only tell that a dialog
// is up if it is given the same state as do_options.
builtin::FrameState& test_state() {
  static builtin::FrameState s;
  return s;
}

int g_computes = 0;

int32_t CountingCompute(void*, char*) {
  ++g_computes;
  return 0;
}

// One field of two bytes, which matches the two-byte records the test gives its layers.
constexpr std::array<uint8_t, 1> kTestFields{2};

// Declared ahead because ScriptedDialog needs the spec and the spec in turn names ScriptedDialog.
builtin::EffectSpec TestSpec();

// Stands in for a real dialog. It notes the record, tries a render while do_options is still
// running, then changes the low byte if the script says so. The working bytes are in stored order:
// {0, 5} is seen as 0, 5, and writing 42 to the second gives {0, 42}. The return value says
// whether there is something to pack.
bool ScriptedDialog(void* layer, char** working, bool, int32_t& result) {
  auto const* p = reinterpret_cast<const uint8_t*>(*working);
  script().seen.assign(p, p + 2);
  PFloaterMessage m;
  m.layer = layer;
  // The count is taken just before the nested render; CountingCompute would raise it if the frame
  // let the render through.
  int const before = g_computes;
  builtin::EffectSpec const spec = TestSpec();
  script().render_during = builtin::go_render(spec, test_state(), &m);
  EXPECT_EQ(g_computes, before) << "rendered while the dialog was up";
  if (script().change) (*working)[1] = 42;
  result = script().result;
  return script().change;
}

builtin::EffectSpec TestSpec() {
  builtin::EffectSpec spec{};
  spec.fields = kTestFields;
  spec.defaults = [](char* native) { builtin::write_native16(native, 8); };
  spec.compute = CountingCompute;
  spec.dialog = ScriptedDialog;
  spec.undo = {15340, 1};
  return spec;
}

TEST_F(BuiltinFrame, TheOptionsFramePacksOnlyAChangeAndRendersNothingMeanwhile) {
  builtin::FrameState& state = test_state();
  // Both do_options and the nested render work from this state, so its suites have to be there
  // before the first case.
  ASSERT_EQ(builtin::acquire_suites(&plugin_calls().gBasicSuite, state.suites), 0);
  struct Case {
    bool change;
    int32_t result;
    std::vector<uint8_t> after;
    bool undo_step;
  };
  Case const cases[] = {
      {false, 0, {0, 5}, false},
      {true, 0, {0, 42}, true},
      {false, kPluginCancelled, {0, 5}, false},
  };
  for (Case const& c : cases) {
    // The posterize layer only carries a two-byte record; the effect that runs is the one from
    // TestSpec.
    cruiser_plugin* l = MakeLayer(KindOf(Posterize::kIdentifier), {0, 5});
    ASSERT_NE(l, nullptr);
    // Replaces the whole script, so no bytes or render result from the case before can satisfy the
    // checks.
    script() = DialogScript{c.change, c.result, -1, {}};
    void* const before = get_undo_checkpoint();
    PFloaterMessage m;
    m.layer = l;
    // The cancel code comes through unchanged at this level, while the record stays {0, 5}.
    EXPECT_EQ(builtin::do_options(TestSpec(), state, &m, false), c.result);
    // The flag must be down again after each outcome, cancel included, or later renders with this
    // state would draw nothing.
    EXPECT_FALSE(state.in_dialog);
    EXPECT_EQ(script().render_during, 0);
    EXPECT_EQ(script().seen, (std::vector<uint8_t>{0, 5})) << "the dialog works on a copy of the record";
    EXPECT_EQ(Record(l), c.after);
    // Only the case that changed the record may move the undo checkpoint.
    EXPECT_EQ(get_undo_checkpoint() != before, c.undo_step);
  }
}

}  // namespace
