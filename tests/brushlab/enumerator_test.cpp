// The attribute view of a brush definition: the five value types' arithmetic (wrapping in their
// own width, Mult rounding half up toward zero, bool as or/xor), which attributes matter for
// definitions of each dab and stroke type, flag bits, limits, and indices past the table.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "brushlab/Enumerator.h"
#include "brushlibrary/BrushDefinition.h"

namespace {

// Reads a value as T. A null pointer or a value of another type leaves the getter's output
// untouched, so the result is then T{}.
template <typename T>
T held(const std::unique_ptr<EnumeratorValue>& v) {
  T out{};
  EnumeratorCValue_Get<T>(v.get(), out);
  return out;
}

// These helpers run one operation on a fresh value of exactly type T, so wrapping and rounding
// happen in T's own width.
template <typename T>
T add(T a, T b) {
  EnumeratorCValue<T> x(a);
  x.Add(EnumeratorCValue<T>(b));
  return x.value;
}
template <typename T>
T sub(T a, T b) {
  EnumeratorCValue<T> x(a);
  x.Sub(EnumeratorCValue<T>(b));
  return x.value;
}
template <typename T>
T mult(T a, float f) {
  EnumeratorCValue<T> x(a);
  x.Mult(f);
  return x.value;
}
template <typename T>
bool less(T a, T b) {
  return EnumeratorCValue<T>(a).IsLess(EnumeratorCValue<T>(b));
}

TEST(EnumeratorValues, IntegerArithmeticWrapsAndRoundsHalfUp) {
  EXPECT_EQ(mult<int32_t>(3, 0.5f), 2);    // 1.5 + 0.5
  EXPECT_EQ(mult<int32_t>(-3, 0.5f), -1);  // -1.5 + 0.5 truncated toward zero
  // 7 x 0.2 + 0.5 = 1.9, truncated to 1.
  EXPECT_EQ(mult<int32_t>(7, 0.2f), 1);
  EXPECT_EQ(mult<int16_t>(2, 1.5f), 3);
  // 60000 does not fit in 16 signed bits: 60000 - 65536 = -5536.
  EXPECT_EQ(mult<int16_t>(30000, 2.0f), int16_t(-5536));  // stored in 16 bits
  // 400 - 256 = 144.
  EXPECT_EQ(mult<uint8_t>(200, 2.0f), uint8_t(144));      // stored in 8 bits
  EXPECT_EQ(add<int16_t>(32767, 1), int16_t(-32768));
  EXPECT_EQ(add<uint8_t>(250, 10), uint8_t(4));
  EXPECT_EQ(sub<uint8_t>(1, 2), uint8_t(255));
  EXPECT_EQ(sub<int32_t>(2, 5), -3);
  EXPECT_TRUE(less<int16_t>(-1, 0));
  // Compared as unsigned: 255 is not taken for -1.
  EXPECT_FALSE(less<uint8_t>(255, 0));
  EXPECT_FALSE(less<int32_t>(4, 4));
  // A product no integer holds (NaN, or past 64 bits) gives 0 rather than an undefined conversion.
  EXPECT_EQ(mult<int32_t>(5, std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(mult<int32_t>(5, 1e30f), 0);
  EXPECT_EQ(mult<int32_t>(-5, 1e30f), 0);
  EXPECT_FALSE(mult<bool>(true, std::numeric_limits<float>::quiet_NaN()));
  // Floats are neither rounded nor wrapped, and a difference may go below zero.
  EXPECT_FLOAT_EQ(mult<float>(0.3f, 0.5f), 0.15f);
  EXPECT_FLOAT_EQ(sub<float>(0.25f, 1.0f), -0.75f);
}

// All four input pairs are covered. Subtraction gives true exactly where the operands differ, and
// false counts as less than true.
TEST(EnumeratorValues, BoolAddsAsOrSubtractsAsXor) {
  struct Case {
    bool a, b, add, sub, less;
  };
  const Case cases[] = {
      {false, false, false, false, false},
      {false, true, true, true, true},
      {true, false, true, true, false},
      {true, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
    EXPECT_EQ(add(c.a, c.b), c.add);
    EXPECT_EQ(sub(c.a, c.b), c.sub);
    EXPECT_EQ(less(c.a, c.b), c.less);
  }
  // Rounds as the integers do: 1 x 0.5 + 0.5 reaches 1, while 1 x 0.49 + 0.5 = 0.99 truncates to
  // 0.
  EXPECT_TRUE(mult(true, 0.5f));
  EXPECT_FALSE(mult(true, 0.49f));
  EXPECT_FALSE(mult(false, 1.0f));
}

// Operands are not converted between types. A mismatch makes Add and Sub do nothing and IsLess
// answer false, even for 7 against 100.
TEST(EnumeratorValues, OtherTypedOperandChangesNothing) {
  EnumeratorCValue<int32_t> v(7);
  v.Add(EnumeratorCValue<int16_t>(1));
  v.Sub(EnumeratorCValue<float>(1.0f));
  EXPECT_EQ(v.value, 7);
  EXPECT_FALSE(v.IsLess(EnumeratorCValue<int16_t>(100)));

  float out = 2.5f;
  EnumeratorCValue_Get<float>(EnumeratorCValue_Create<bool>(true).get(), out);
  EnumeratorCValue_Get<float>(nullptr, out);
  EXPECT_EQ(out, 2.5f);
  // The original is a temporary that dies at the end of this statement, so the clone must hold its
  // own value.
  auto copy = EnumeratorCValue_Create<uint8_t>(9)->clone();
  uint8_t c = 0;
  EnumeratorCValue_Get<uint8_t>(copy.get(), c);
  EXPECT_EQ(c, 9);
}

// A definition with the given dab and stroke type; apart from the radius, the other fields keep
// their defaults.
BrushDefinition make(int32_t dab, int16_t stroke) {
  BrushDefinition d;
  d.radius = 10;
  d.dab_type = dab;
  d.stroke_type = stroke;
  return d;
}

// Both ends are included: range(0, 9) holds ten indices.
std::set<int> range(int first, int last) {
  std::set<int> s;
  for (int i = first; i <= last; ++i) s.insert(i);
  return s;
}

// Union of the parts, so that runs and loose indices can be mixed in one expected set.
std::set<int> join(std::initializer_list<std::set<int>> parts) {
  std::set<int> s;
  for (const auto& p : parts) s.insert(p.begin(), p.end());
  return s;
}

// Each case lists the complete set of mutable rows, so a row that wrongly appears fails the test
// just as a missing one does.
TEST(Enumerator, MutableAttributesFollowTheDefinition) {
  struct Case {
    const char* name;
    BrushDefinition def;
    std::set<int> expected;
  };
  BrushDefinition bristle = make(2, 2);  // static bristle, multi-stroke bristles
  // This bit has no row of its own, but rows 14 to 18 are expected to be mutable with it set.
  bristle.z_drawing_mask = 2;
  bristle.clone_sample = true;
  BrushDefinition oil = make(24, 1);
  oil.wet = 1;
  // Type 2 hides the colour jitters: rows 49 to 51 are missing from this case's set, while row 52
  // stays.
  oil.color_variability_type = 2;
  BrushDefinition hose = make(14, 3);  // liquid-ink camel hair as an image hose
  const std::vector<Case> cases = {
      {"circular", make(0, 0), join({range(0, 9), {19, 20, 29, 49, 50, 51, 52}})},
      {"single pixel", make(1, 0), {0, 1, 3, 5, 19, 20, 29, 49, 50, 51, 52}},
      {"static bristle", bristle, join({range(0, 5), range(10, 20), range(23, 31), range(49, 52)})},
      {"palette knife", make(7, 0), join({{0, 19, 20, 29}, range(49, 52), range(60, 67)})},
      {"airbrush", make(9, 0), {0, 2, 3, 19, 20, 21, 22, 29, 49, 50, 51, 52}},
      {"watercolour", make(19, 0), join({{0, 3, 19, 20, 29}, range(40, 52), range(60, 67)})},
      {"digital oil", oil, join({{0, 2, 3, 19, 20, 26, 29}, range(40, 48), {52}, range(53, 67)})},
      {"liquid ink hose", hose, join({{0, 3, 5, 29}, range(32, 39), range(60, 67)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The enumerator works on the definition it is given and can write to it, so it gets a
    // modifiable copy that outlives it.
    BrushDefinition d = c.def;
    const Enumerator e(d);
    std::set<int> got;
    // Runs over the whole table rather than GetAttributeCount, which stops at 59 and would miss
    // rows 60 to 67.
    for (int i = 0; i < Enumerator::kTableRows; ++i) {
      if (e.IsAttributeMutable(i)) got.insert(i);
    }
    EXPECT_EQ(got, c.expected);
  }
}

TEST(Enumerator, CountLeavesTheLastRowsToDirectQuestions) {
  BrushDefinition d = make(24, 0);
  d.oil_wetness = 0.25f;
  const Enumerator e(d);
  // The walk covers indices 0 to 58; rows 59 to 67 exist but must be asked for by number.
  EXPECT_EQ(e.GetAttributeCount(), 59);
  // 59 is past the walk but served by every operation.
  EXPECT_TRUE(e.IsAttributeMutable(59));
  EXPECT_FALSE(e.IsAttributeEnumeration(59));
  EXPECT_FLOAT_EQ(held<float>(e.GetAttribute(59)), 0.25f);
  std::unique_ptr<EnumeratorValue> lo, hi;
  e.GetAttributeMinMax(59, lo, hi);
  EXPECT_EQ(held<float>(lo), 0.0f);
  EXPECT_EQ(held<float>(hi), 1.0f);
  // The enumerator is const, yet the write goes through to the definition it refers to.
  e.SetAttribute(59, EnumeratorCValue<float>(0.75f));
  EXPECT_EQ(d.oil_wetness, 0.75f);
}

TEST(Enumerator, IndicesPastTheTableServeNothing) {
  BrushDefinition d = make(24, 0);
  const BrushDefinition before = d;
  const Enumerator e(d);
  // The table's last row is 67, so 68 is the first index outside it; -1 checks the lower side.
  for (int index : {68, 69, -1, 1000}) {
    SCOPED_TRACE(index);
    // The outputs start as true and non-null, so the checks below show that the call resets them
    // instead of leaving them alone.
    bool is_mutable = true, is_enum = true;
    auto lo = EnumeratorCValue_Create<float>(1), hi = lo->clone(), v = lo->clone();
    const EnumeratorCValue<float> n(0.5f);
    // Asks for everything and passes a new value in the same call; the comparison after the loop
    // shows that the value was written nowhere.
    e.ProcessAttribute(index, &is_mutable, &is_enum, &lo, &hi, &v, &n);
    EXPECT_FALSE(is_mutable);
    EXPECT_FALSE(is_enum);
    EXPECT_EQ(lo, nullptr);
    EXPECT_EQ(hi, nullptr);
    EXPECT_EQ(v, nullptr);
    EXPECT_EQ(e.GetAttribute(index), nullptr);
  }
  EXPECT_FALSE(d != before);
}

TEST(Enumerator, FlagRowsTouchOnlyTheirBit) {
  BrushDefinition d = make(0, 2);
  // 14 is 8 + 4 + 2. Row 14 owns bit 8 and row 15 bit 4, so clearing them in turn gives 6 and then
  // 2, and setting row 14 again gives 10.
  d.z_drawing_mask = 14;
  const Enumerator e(d);
  EXPECT_TRUE(held<bool>(e.GetAttribute(14)));
  e.SetAttribute(14, EnumeratorCValue<bool>(false));
  EXPECT_EQ(d.z_drawing_mask, 6);
  // Bit 8 is clear at this point, yet its row stays mutable, so a flag that was switched off can
  // be switched on again.
  for (int i : {14, 15, 16, 17, 18}) EXPECT_TRUE(e.IsAttributeMutable(i)) << i;
  e.SetAttribute(15, EnumeratorCValue<bool>(false));
  EXPECT_EQ(d.z_drawing_mask, 2);
  e.SetAttribute(14, EnumeratorCValue<bool>(true));
  EXPECT_EQ(d.z_drawing_mask, 10);

  // Starts with a flag that neither row 28 nor row 60 owns, to show that it survives their writes.
  d.behavior_flags = kGrainInvert;
  e.SetAttribute(28, EnumeratorCValue<bool>(true));
  e.SetAttribute(60, EnumeratorCValue<bool>(true));
  EXPECT_EQ(d.behavior_flags, kGrainInvert | kSoftenEdge | kDeformableBrush);
  e.SetAttribute(28, EnumeratorCValue<bool>(false));
  EXPECT_EQ(d.behavior_flags, kGrainInvert | kDeformableBrush);
  EXPECT_TRUE(e.IsAttributeEnumeration(28));
  EXPECT_TRUE(held<bool>(e.GetAttribute(60)));
}

// A write takes effect only if the value has exactly the row's type, which need not be the type of
// the field: the bool field pressure_radius is served as an unsigned char.
TEST(Enumerator, WritesOnlyValuesOfTheRowsType) {
  BrushDefinition d = make(0, 1);
  d.njitter = 5;
  d.opacity = 0.5f;
  d.pressure_radius = true;
  const Enumerator e(d);
  e.SetAttribute(26, EnumeratorCValue<int32_t>(9));  // njitter is short
  e.SetAttribute(0, EnumeratorCValue<int16_t>(1));
  e.SetAttribute(27, EnumeratorCValue<bool>(false));  // pressure-radius is unsigned char
  EXPECT_EQ(d.njitter, 5);
  EXPECT_EQ(d.opacity, 0.5f);
  EXPECT_TRUE(d.pressure_radius);
  // The limits are not enforced.
  e.SetAttribute(26, EnumeratorCValue<int16_t>(99));
  e.SetAttribute(0, EnumeratorCValue<float>(3.0f));
  e.SetAttribute(27, EnumeratorCValue<uint8_t>(0));
  // Both values lie beyond their rows' limits (30 for njitter, 1 for opacity) and are stored as
  // given, so a caller that needs the range must keep to it.
  EXPECT_EQ(d.njitter, 99);
  EXPECT_EQ(d.opacity, 3.0f);
  EXPECT_FALSE(d.pressure_radius);
  EXPECT_EQ(held<uint8_t>(e.GetAttribute(27)), 0);
}

TEST(Enumerator, LimitsAndEnumerationsInTheRowsOwnType) {
  BrushDefinition d = make(0, 0);
  const Enumerator e(d);
  std::unique_ptr<EnumeratorValue> lo, hi;
  e.GetAttributeMinMax(9, lo, hi);
  EXPECT_EQ(held<float>(lo), 0.17452777777777778f);
  EXPECT_EQ(held<float>(hi), 6.283f);
  e.GetAttributeMinMax(26, lo, hi);
  EXPECT_EQ(held<int16_t>(lo), 2);
  EXPECT_EQ(held<int16_t>(hi), 30);
  // A starting value that is neither limit: if it is still there afterwards, the getter refused to
  // read a short as a 32-bit integer.
  int32_t wrong = -7;
  EnumeratorCValue_Get<int32_t>(lo.get(), wrong);
  EXPECT_EQ(wrong, -7);
  e.GetAttributeMinMax(2, lo, hi);
  EXPECT_EQ(held<int32_t>(lo), 1);
  EXPECT_EQ(held<int32_t>(hi), 6);
  std::set<int> enumerations;
  // Whether a row is an enumeration does not depend on its being mutable: rows 14 and 60 are
  // reported here although a circular dab with this stroke type leaves them immutable.
  for (int i = 0; i < Enumerator::kTableRows; ++i) {
    if (e.IsAttributeEnumeration(i)) enumerations.insert(i);
  }
  EXPECT_EQ(enumerations, (std::set<int>{2, 14, 15, 28, 52, 60}));
}

}  // namespace
