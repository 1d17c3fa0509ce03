// What a brush-tool press does with each set of modifier keys.
#include <gtest/gtest.h>

#include "brushlibrary/BrushDefinition.h"
#include "docwindow/brushtool/BrushToolModifiers.h"

namespace {

using A = BrushClickAction;
constexpr std::uint32_t kCmd = kDocCommandKey, kShift = kDocShiftKey, kOpt = kDocOptionKey,
                        kCtl = kDocControlKey;

TEST(BrushToolModifiers, EachSetOfKeysHasItsAction) {
  struct Case {
    std::uint32_t modifiers;
    bool cloning;
    short tool;
    bool preview;
    A expected;
  } const cases[] = {
      {0, false, 1, false, A::kPaint},
      {kShift, false, 1, false, A::kPaint},  // a line-constrained stroke
      {kCmd | kOpt, false, 1, false, A::kResize},
      {kCmd | kOpt, false, 1, true, A::kResize},
      {kCmd, false, 1, false, A::kLayerAdjust},
      {kCmd | kShift, false, 1, false, A::kLayerAdjust},
      {kCmd | kShift | kOpt, false, 1, false, A::kLayerAdjust},
      {kCmd, false, 1, true, A::kPaint},  // the brush creator's preview paints
      {kCmd | kShift | kOpt, false, 1, true, A::kPaint},
      {kOpt, false, 1, false, A::kDropper},
      {kOpt, true, 1, false, A::kCloneSource},
      {kOpt, false, kRubberStampToolId, false, A::kCloneSource},  // the stamp picks a source with any brush
      {kOpt | kShift, false, 1, false, A::kPaint},                // shape snapping
      {kOpt | kShift, true, 1, false, A::kCloneDest},
      {kOpt | kShift, false, kRubberStampToolId, false, A::kPaint},
      {kCtl, false, 1, false, A::kPaint},
      {kCmd | kCtl, false, 1, false, A::kPaint},  // Control joins no shortcut
      {kOpt | kCtl, true, 1, false, A::kPaint},
      {kCmd | kDocCapsLockKey, false, 1, false, A::kLayerAdjust},  // Caps Lock is not looked at
  };
  for (Case const& c : cases)
    EXPECT_EQ(classify_brush_click(c.modifiers, c.cloning, c.tool, c.preview), c.expected)
        << std::hex << c.modifiers << " cloning " << c.cloning << " tool " << std::dec << c.tool
        << " preview " << c.preview;
}

// Option and Shift align a painting brush to a path; a spray takes them for its mirror and a
// cloning brush for its destination.
TEST(BrushToolModifiers, OptionShiftAlignsAllButSpraysAndCloners) {
  struct Case {
    const char* brush;
    std::int32_t dab_type;
    bool clone_colour;
    std::uint32_t modifiers;
    bool aligns;
  } const cases[] = {
      {"camel hair", 5, false, kOpt | kShift, true},
      {"camel hair, Option alone", 5, false, kOpt, false},
      {"camel hair, Shift alone", 5, false, kShift, false},
      {"camel hair, with Command too", 5, false, kCmd | kOpt | kShift, false},
      {"bristle spray", 8, false, kOpt | kShift, false},
      {"liquid-ink spray", 17, false, kOpt | kShift, false},
      {"watercolour spray", 22, false, kOpt | kShift, false},
      {"camel hair in clone colour", 5, true, kOpt | kShift, false},
  };
  for (Case const& c : cases) {
    BrushDefinition brush;
    brush.dab_type = c.dab_type;
    brush.clone_sample = c.clone_colour;
    EXPECT_EQ(option_shift_aligns(c.modifiers, brush), c.aligns) << c.brush;
  }
}

// The table stays a table: each set of keys has one row.
static_assert([] {
  for (auto const& a : kBrushModifierRows)
    for (auto const& b : kBrushModifierRows)
      if (&a != &b && a.modifiers == b.modifiers) return false;
  return true;
}());

}  // namespace
