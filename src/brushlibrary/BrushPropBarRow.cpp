/*
 * Chooses the property bar's brush controls by searching constant tables. A dab type, method
 * category and brush source select a fixed-length row, which is then reduced to the numbers to
 * place, and each number maps to the update category it copies. A separate table answers which
 * tools have a brush row and which of them substitute a brush. Nothing here keeps state between
 * calls.
 */
#include "brushlibrary/BrushPropBarRow.h"

#include <cstdint>
#include <initializer_list>

namespace {

constexpr short E = kPropBarRowEnd;
constexpr BrushPropBarRow kBase{8, 6, 4, 0, E, E, E, E, E};

// Which brush sources a rule takes.
enum class Sources : std::uint8_t { Any, ZeroOrFive };

// One rule of the row table; the first that matches wins, none gives the base row.
struct RowRule {
  // Both ends of the dab range are inclusive.
  short first_dab, last_dab;
  std::uint16_t methods;  // bit m for method category m
  Sources sources;
  BrushPropBarRow row;
};

// Builds the method mask at compile time: {0, 1, 4} gives 1 + 2 + 16 = 19. Categories must lie in
// 0 ... 15 to fit the 16 bits.
constexpr std::uint16_t M(std::initializer_list<int> categories) {
  std::uint16_t mask = 0;
  for (int c : categories) mask |= static_cast<std::uint16_t>(1u << c);
  return mask;
}
// Tested as a special value, so it also accepts categories outside 0 ... 15, which have no bit.
constexpr std::uint16_t kAnyMethod = 0xffff;

// No two rules match the same input, so their order decides nothing as long as additions keep them
// disjoint. Dab type 4 has no rule and gets the base row, as does type 13 with a source other than
// 0 or 5. The row for type 26 fills all nine entries and so has no end marker.
constexpr RowRule kRules[] = {
    {0, 0, M({0, 1, 4}), Sources::Any, {8, 6, 4, 0, 1, 2, 3, E, E}},
    {0, 0, M({2, 3, 5, 6}), Sources::Any, {8, 6, 4, 0, 3, E, E, E, E}},
    {0, 0, M({7}), Sources::Any, {8, 6, 4, 0, 14, 15, E, E, E}},
    {0, 0, M({9}), Sources::Any, {8, 7, 4, 0, 3, E, E, E, E}},
    {1, 1, M({0, 1, 2, 3, 4, 5, 6}), Sources::Any, {8, 6, 4, 0, 3, E, E, E, E}},
    {1, 1, M({7}), Sources::Any, {8, 6, 4, 0, 14, 15, E, E, E}},
    {1, 1, M({9}), Sources::Any, {8, 7, 4, 0, 3, E, E, E, E}},
    {2, 3, M({0, 1, 4}), Sources::Any, {8, 6, 4, 0, 1, 2, 3, E, E}},
    {2, 3, M({2, 5, 6}), Sources::Any, {8, 6, 4, 0, 3, E, E, E, E}},
    {2, 3, M({3}), Sources::Any, {8, 6, 5, 0, 3, E, E, E, E}},
    {2, 3, M({7}), Sources::Any, {8, 6, 4, 0, 14, 15, E, E, E}},
    {2, 3, M({9}), Sources::Any, {8, 7, 4, 0, 3, E, E, E, E}},
    {5, 8, kAnyMethod, Sources::Any, {8, 6, 4, 0, 1, 2, 9, E, E}},
    {9, 9, kAnyMethod, Sources::Any, {8, 6, 4, 0, 11, 10, 9, E, E}},
    {23, 23, kAnyMethod, Sources::Any, {8, 6, 4, 0, 11, 10, 9, E, E}},
    {10, 12, kAnyMethod, Sources::Any, {8, 6, 4, 0, 1, 2, E, E, E}},
    {13, 13, kAnyMethod, Sources::ZeroOrFive, {8, 6, 4, 0, 1, 2, E, E, E}},
    {14, 18, kAnyMethod, Sources::Any, {8, 6, 4, 0, 12, 13, 9, E, E}},
    {19, 22, kAnyMethod, Sources::Any, {8, 6, 4, 0, 9, E, E, E, E}},
    {24, 25, kAnyMethod, Sources::Any, {8, 6, 4, 0, 9, 18, E, E, E}},
    {26, 26, kAnyMethod, Sources::Any, {8, 6, 4, 0, 23, 0, 17, 18, 22}},
};

bool takes(Sources sources, short source) { return sources == Sources::Any || source == 0 || source == 5; }

bool takes_method(std::uint16_t methods, short category) {
  if (methods == kAnyMethod) return true;
  // The range check comes first because shifting by a negative or too large count is undefined.
  return category >= 0 && category < 16 && (methods & (1u << category));
}

// Control n copies the slider or check box of entry n - 1.
constexpr short kUpdateMap[kPropBarControlCount] = {79, 14,  152, 49, 49, 75, 75, 80, 47, 48, 85, 83,
                                                    89, 354, 355, 66, 67, 68, 69, 70, 71, 72, 74};

// The tools with a brush row; the bar numbers each tool's state as the tool.
struct ToolState {
  short tool;
  bool substitutes;
};
constexpr ToolState kToolStates[] = {
    {1, false}, {19, true}, {20, true}, {24, false}, {25, true}, {26, true},
};

// Null means that the tool has no brush row; both tool queries below rely on that.
const ToolState* tool_state(short tool) {
  for (const ToolState& t : kToolStates)
    if (t.tool == tool) return &t;
  return nullptr;
}

}  // namespace

BrushPropBarRow brush_prop_bar_row(short dab_type, short method_category, short brush_source) {
  for (const RowRule& r : kRules)
    if (dab_type >= r.first_dab && dab_type <= r.last_dab && takes_method(r.methods, method_category) &&
        takes(r.sources, brush_source))
      return r.row;
  return kBase;
}

std::vector<short> brush_prop_bar_numbers(const BrushPropBarRow& row, bool uses_grain) {
  std::vector<short> numbers;
  // Stops at the end marker or, for a full row, at the array's length. Dividers are kept: {8, 6,
  // 4, 0, 3, -1, ...} without grain gives 8, 6, 0, 3.
  for (short n : row) {
    if (n == kPropBarRowEnd) break;
    if (!uses_grain && (n == 4 || n == 5)) continue;
    numbers.push_back(n);
  }
  return numbers;
}

short brush_prop_bar_category(short number) {
  // Numbers start at 1 and the map at 0, so a divider or the end marker must be turned away before
  // indexing.
  if (number < 1 || number > kPropBarControlCount) return -1;
  return kUpdateMap[number - 1];
}

short brush_prop_bar_state(short tool) {
  const ToolState* t = tool_state(tool);
  return t ? t->tool : 0;
}

bool brush_prop_bar_substitutes(short tool) {
  const ToolState* t = tool_state(tool);
  return t && t->substitutes;
}
