// The mixer palette's rules: swatch numbers from control names, and the tools the modifier keys
// call up over the pad and give back when released.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colour/MixerPaletteRules.h"

namespace {

struct NameCase {
  const char* name;
  int swatch;
};

// A name is searched for digits, and the order matters. 10 and 11 have to be tried before the
// single 1, or both would give swatch 0. A name without a number from 1 to 11 gives -1.
TEST(MixerSwatchNames, GiveTheSwatchOfTheirNumber) {
  const NameCase cases[] = {
      {"Mixer Swatch 1", 0},  {"Mixer Swatch 3", 2},   {"Mixer Swatch 9", 8},
      {"Mixer Swatch 10", 9}, {"Mixer Swatch 11", 10}, {"Swatch 19", 8},  // 9 is looked for before 1
      {"Mixer Swatch", -1},   {"Mixer Swatch 0", -1},  {"", -1},
  };
  for (const NameCase& c : cases) EXPECT_EQ(mixer_swatch_index(c.name), c.swatch) << c.name;
}

// The keys held at one look, the tool selected before it, and what the look does.
struct Look {
  MixerKeys keys;
  long select;  // −1: no change
  short cursor;
};

// The looks are played in order and each depends on those before it, through the selected tool and
// the saved one.
struct KeySequence {
  const char* what;
  long first_tool;
  std::vector<Look> looks;
};

// The flags stand in the order option, command, space.
constexpr MixerKeys kNone{}, kOption{true, false, false}, kCommand{false, true, false},
    kSpace{false, false, true}, kSpaceCommand{false, true, true}, kAll{true, true, true};

class MixerModifierKeys : public ::testing::TestWithParam<KeySequence> {};

TEST_P(MixerModifierKeys, CallUpAToolAndGiveTheEarlierOneBack) {
  const KeySequence& s = GetParam();
  // Carries the tool to return to from one look to the next, so it must outlive the loop's single
  // steps.
  unsigned long saved = kNoSavedTool;
  long tool = s.first_tool;
  for (std::size_t i = 0; i < s.looks.size(); ++i) {
    const MixerCursorStep step = mixer_cursor_step(s.looks[i].keys, tool, saved);
    EXPECT_EQ(step.select, s.looks[i].select) << s.what << ", look " << i;
    EXPECT_EQ(step.cursor, s.looks[i].cursor) << s.what << ", look " << i;
    // The test plays the palette's part here: a selected tool becomes the current one for the next
    // look, and -1 leaves it alone.
    if (step.select >= 0) tool = step.select;
  }
  // Every sequence ends with the keys released, so a tool still saved here would come back at some
  // later, unrelated release.
  EXPECT_EQ(saved, kNoSavedTool) << s.what << ": nothing is left to return to";
}

// The tool to return to is saved only at the first call-up: option then space goes 0, 2, 5 and
// back to 0, not to the sampler. Holding the same keys for another look selects nothing. Adding
// option to space and command changes only the cursor, 208 to 209. Starting from -1 there is
// nothing to save, so releasing option leaves the sampler selected.
INSTANTIATE_TEST_SUITE_P(
    Sequences, MixerModifierKeys,
    ::testing::Values(
        KeySequence{"option: the sampler, then the paint tool back",
                    0,
                    {{kOption, 2, 0}, {kOption, -1, 0}, {kNone, 0, 0}, {kNone, -1, 0}}},
        KeySequence{"command swaps smear for paint and back",
                    1,
                    {{kCommand, 0, 0}, {kCommand, -1, 0}, {kNone, 1, 0}}},
        KeySequence{"command swaps paint for smear and back", 0, {{kCommand, 1, 0}, {kNone, 0, 0}}},
        KeySequence{"command over another tool does nothing", 3, {{kCommand, -1, 0}, {kNone, -1, 0}}},
        KeySequence{"space pans, then the loader back", 3, {{kSpace, 5, 0}, {kNone, 3, 0}}},
        KeySequence{"space and command zoom in whatever the tool",
                    1,
                    {{kSpaceCommand, 4, 208}, {kSpaceCommand, -1, 208}, {kAll, -1, 209}, {kNone, 1, 0}}},
        KeySequence{
            "option then space: back to the first tool", 0, {{kOption, 2, 0}, {kSpace, 5, 0}, {kNone, 0, 0}}},
        KeySequence{"no tool selected: nothing to return to", -1, {{kOption, 2, 0}, {kNone, -1, 0}}}),
    [](const auto& info) { return "Sequence" + std::to_string(info.index); });

}  // namespace
