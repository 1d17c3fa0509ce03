// The property bar's brush row: the controls a dab type and method bring, the grain controls left
// out for a brush without grain, and the tools that have a row.

#include <gtest/gtest.h>

#include "brushlibrary/BrushPropBarRow.h"

namespace {

// Holds inputs and expected results for the functions behind the property bar's brush row.
// brush_prop_bar_row picks a row from dab type, method and source, and brush_prop_bar_numbers
// turns it into control numbers, dropping the grain controls when its flag is false. Everything is
// passed in as arguments, so plain tests without the brush fixture do.
struct RowCase {
  short dab_type, method, source;
  std::vector<short> numbers;
};

std::vector<short> numbers_of(const BrushPropBarRow& row) { return brush_prop_bar_numbers(row, true); }

TEST(BrushPropBarRow, DabTypeAndMethodChooseTheRow) {
  // Input without a row of its own falls back to the bare 8, 6, 4, 0, as method 12 or dab type -3
  // shows. The source counts for dab type 13: 0 and 5 bring controls 1 and 2, and 3 does not.
  const RowCase cases[] = {
      {0, 0, 0, {8, 6, 4, 0, 1, 2, 3}},
      {0, 4, 0, {8, 6, 4, 0, 1, 2, 3}},
      {0, 3, 0, {8, 6, 4, 0, 3}},
      {0, 6, 0, {8, 6, 4, 0, 3}},
      {0, 7, 0, {8, 6, 4, 0, 14, 15}},
      {0, 9, 0, {8, 7, 4, 0, 3}},
      {0, 8, 0, {8, 6, 4, 0}},
      {1, 1, 0, {8, 6, 4, 0, 3}},
      {1, 7, 0, {8, 6, 4, 0, 14, 15}},
      {1, 9, 0, {8, 7, 4, 0, 3}},
      {1, 8, 0, {8, 6, 4, 0}},
      {2, 1, 0, {8, 6, 4, 0, 1, 2, 3}},
      {3, 2, 0, {8, 6, 4, 0, 3}},
      {3, 3, 0, {8, 6, 5, 0, 3}},
      {2, 7, 0, {8, 6, 4, 0, 14, 15}},
      {3, 9, 0, {8, 7, 4, 0, 3}},
      {2, 12, 0, {8, 6, 4, 0}},
      {0, -1, 0, {8, 6, 4, 0}},
      {4, 1, 0, {8, 6, 4, 0}},
      {5, 9, 0, {8, 6, 4, 0, 1, 2, 9}},
      {8, 0, 0, {8, 6, 4, 0, 1, 2, 9}},
      {9, 3, 0, {8, 6, 4, 0, 11, 10, 9}},
      {23, 0, 0, {8, 6, 4, 0, 11, 10, 9}},
      {10, 0, 0, {8, 6, 4, 0, 1, 2}},
      {12, 7, 0, {8, 6, 4, 0, 1, 2}},
      {13, 0, 0, {8, 6, 4, 0, 1, 2}},
      {13, 0, 5, {8, 6, 4, 0, 1, 2}},
      {13, 0, 3, {8, 6, 4, 0}},
      {14, 0, 0, {8, 6, 4, 0, 12, 13, 9}},
      {18, 0, 0, {8, 6, 4, 0, 12, 13, 9}},
      {19, 0, 0, {8, 6, 4, 0, 9}},
      {22, 0, 0, {8, 6, 4, 0, 9}},
      {24, 0, 0, {8, 6, 4, 0, 9, 18}},
      {25, 0, 0, {8, 6, 4, 0, 9, 18}},
      {26, 0, 0, {8, 6, 4, 0, 23, 0, 17, 18, 22}},
      {27, 0, 0, {8, 6, 4, 0}},
      {-3, 0, 0, {8, 6, 4, 0}},
  };
  for (const RowCase& c : cases)
    EXPECT_EQ(numbers_of(brush_prop_bar_row(c.dab_type, c.method, c.source)), c.numbers)
        << "dab type " << c.dab_type << ", method " << c.method << ", source " << c.source;
}

TEST(BrushPropBarRow, ABrushWithoutGrainLosesBothGrainControls) {
  // Control 4 goes from the first row and 5 from the second, so both numbers count as grain
  // controls.
  EXPECT_EQ(brush_prop_bar_numbers(brush_prop_bar_row(0, 0, 0), false),
            (std::vector<short>{8, 6, 0, 1, 2, 3}));
  EXPECT_EQ(brush_prop_bar_numbers(brush_prop_bar_row(3, 3, 0), false), (std::vector<short>{8, 6, 0, 3}));
  // The oil row's second divider stays.
  EXPECT_EQ(brush_prop_bar_numbers(brush_prop_bar_row(26, 0, 0), false),
            (std::vector<short>{8, 6, 0, 23, 0, 17, 18, 22}));
}

TEST(BrushPropBarRow, ControlsCopyTheirCategoryAndToolsTheirState) {
  // Controls 4 and 5 share category 49. The divider, 0, and number 24 give -1, no category.
  const std::pair<short, short> categories[] = {{1, 79},  {4, 49},  {5, 49}, {8, 80}, {14, 354},
                                                {22, 72}, {23, 74}, {0, -1}, {24, -1}};
  for (auto [number, category] : categories) EXPECT_EQ(brush_prop_bar_category(number), category) << number;
  struct ToolCase {
    short tool, state;
    bool substitutes;
  };
  // A tool with a row has its own number as its state, and 0 means no row. Substituting is a
  // separate answer: 1 and 24 have a state but do not substitute.
  const ToolCase tools[] = {{1, 1, false},  {19, 19, true}, {20, 20, true}, {24, 24, false},
                            {25, 25, true}, {26, 26, true}, {2, 0, false},  {13, 0, false}};
  for (const ToolCase& t : tools) {
    EXPECT_EQ(brush_prop_bar_state(t.tool), t.state) << "tool " << t.tool;
    EXPECT_EQ(brush_prop_bar_substitutes(t.tool), t.substitutes) << "tool " << t.tool;
  }
}

}  // namespace
