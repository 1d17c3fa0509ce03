/*
 * Gives brush settings numbers and lets callers read, write and ask about them without knowing
 * their types. Calls go through ProcessAttribute, which picks the row for the index and hands a
 * Request to serve; there the field is written, if a new value came, and then the requested
 * answers are filled in. Values travel as EnumeratorValue objects whose arithmetic works only
 * between equal types. Mutability depends on the definition's other settings, so an answer may no
 * longer hold after the next write.
 */
#include "brushlab/Enumerator.h"

#include <cmath>
#include <type_traits>

#include "brushlibrary/BrushDefinition.h"

namespace {

// The product in single precision, widened, plus 0.5, truncated toward zero.
int64_t rounded_product(float a, float f) {
  // Halves go upwards: 5 times 0.5 gives 3, while -5 times 0.5 gives -2.
  const double p = std::trunc(double(a * f) + 0.5);
  if (!(p > -9.2e18 && p < 9.2e18)) return 0;  // NaN or beyond any integer attribute
  return int64_t(p);
}

template <typename T>
const EnumeratorCValue<T>* same_type(const EnumeratorValue& b) {
  // Null when b holds another type. Add and Sub then leave the value as it was, and IsLess answers
  // false.
  return dynamic_cast<const EnumeratorCValue<T>*>(&b);
}

}  // namespace

template <typename T>
void EnumeratorCValue<T>::Add(const EnumeratorValue& b) {
  const auto* o = same_type<T>(b);
  if (!o) return;
  // The bool case must be split off at compile time, because make_unsigned_t does not accept bool.
  if constexpr (std::is_same_v<T, bool>) {
    value = value || o->value;
  } else if constexpr (std::is_floating_point_v<T>) {
    value = value + o->value;
  } else {
    using U = std::make_unsigned_t<T>;
    // The sum is taken in the unsigned type so that it wraps instead of overflowing a signed one:
    // for uint8_t, 200 plus 100 gives 44.
    value = T(U(U(value) + U(o->value)));
  }
}

template <typename T>
void EnumeratorCValue<T>::Sub(const EnumeratorValue& b) {
  const auto* o = same_type<T>(b);
  if (!o) return;
  if constexpr (std::is_same_v<T, bool>) {
    // The difference of two flags is whether they differ, so subtracting true from false gives
    // true.
    value = value != o->value;
  } else if constexpr (std::is_floating_point_v<T>) {
    value = value - o->value;
  } else {
    using U = std::make_unsigned_t<T>;
    // Wraps below zero as well: for uint8_t, 20 minus 64 gives 212. Callers that need a range have
    // to check for this themselves.
    value = T(U(U(value) - U(o->value)));
  }
}

template <typename T>
void EnumeratorCValue<T>::Mult(float f) {
  if constexpr (std::is_same_v<T, bool>) {
    // True counts as 1 and survives only if the product rounds to something other than 0: a factor
    // of 0.5 keeps it, 0.49 clears it.
    value = rounded_product(value ? 1.0f : 0.0f, f) != 0;
  } else if constexpr (std::is_floating_point_v<T>) {
    value = value * f;
  } else {
    using U = std::make_unsigned_t<T>;
    // Going through uint64_t keeps the low bits of a negative product, so -2 comes back as -2 in a
    // signed type. The float conversion is exact only up to 2^24, so larger int32_t values can
    // lose their last digits even with a factor of 1.
    value = T(U(uint64_t(rounded_product(float(value), f))));
  }
}

template <typename T>
bool EnumeratorCValue<T>::IsLess(const EnumeratorValue& b) const {
  const auto* o = same_type<T>(b);
  return o && value < o->value;
}

// The member templates are defined in this .cpp, so other sources can link only against the types
// listed here. An attribute of a new type needs its own line, placed after the definitions above.
template class EnumeratorCValue<float>;
template class EnumeratorCValue<int32_t>;
template class EnumeratorCValue<int16_t>;
template class EnumeratorCValue<uint8_t>;
template class EnumeratorCValue<bool>;

namespace {

// The attribute rows name these conditions by identifier, through the macro in ProcessAttribute,
// so renaming one means changing the rows that use it.
enum class EnumeratorRule {
  Always,
  UsesGrain,
  Profile,
  NotPaletteKnife,
  RadiusLog,
  MinAdvance,
  AngleVariance,
  DabType2,
  Impasto,
  UsesResat,
  NotHose,
  Airbrush,
  Bristles,
  MultiStroke,
  UsesJitter,
  Clone,
  LiquidInk,
  Wet,
  ColourJitter,
  DigitalOil,
  DeformableMedia,
};

// Judges the definition as it is now. With stroke_type 3, for instance, RadiusLog, NotHose,
// Bristles, MultiStroke and ColourJitter all fail, whatever the other fields hold.
bool rule_holds(EnumeratorRule rule, const BrushDefinition& d) {
  using R = EnumeratorRule;
  switch (rule) {
    case R::Always:
      return true;
    case R::UsesGrain:
      return d.uses_grain();
    case R::Profile:
      return d.dab_type != 1 && !d.is_computed_bristle_brush();
    case R::NotPaletteKnife:
      return !d.is_palette_knife_brush();
    case R::RadiusLog:
      return d.dab_type != 1 && !d.is_computed_brush() && d.stroke_type != 3;
    case R::MinAdvance:
      return !d.is_computed_brush() || d.is_liquid_ink_bristle_brush();
    case R::AngleVariance:
      return d.uses_angle_variance();
    case R::DabType2:
      return d.dab_type == 2;
    case R::Impasto:
      // Only this one bit of the mask counts: 6 passes, 5 does not.
      return (d.z_drawing_mask & 2) != 0;
    case R::UsesResat:
      return d.uses_resat();
    case R::NotHose:
      return d.stroke_type != 3;
    case R::Airbrush:
      return d.uses_airbrush_controls();
    case R::Bristles:
      return d.stroke_type == 2 && !d.is_computed_brush();
    case R::MultiStroke:
      return d.stroke_type == 1 || d.stroke_type == 2;
    case R::UsesJitter:
      return d.uses_jitter();
    case R::Clone:
      return d.clone_sample;
    case R::LiquidInk:
      return d.is_liquid_ink_brush();
    case R::Wet:
      return d.wet != 0 || d.is_water_color_brush();
    case R::ColourJitter:
      return d.color_variability_type < 2 && d.stroke_type != 3;
    case R::DigitalOil:
      return d.is_digital_oil_brush();
    case R::DeformableMedia:
      return d.use_deformable_media();
  }
  // Reached only with a value outside the enumerators. The switch has no default, so a compiler
  // that warns about unhandled enumerators can point out a forgotten rule.
  return false;
}

// What one call wants from an attribute. A null pointer means that the answer isn't wanted, and a
// null new_value means that nothing is written.
struct Request {
  bool* is_mutable;
  bool* is_enumeration;
  std::unique_ptr<EnumeratorValue>* minimum;
  std::unique_ptr<EnumeratorValue>* maximum;
  std::unique_ptr<EnumeratorValue>* value;
  const EnumeratorValue* new_value;
};

// One row: the field read and written as T, or one bit of it as a flag.
template <typename T, typename Field, typename Limit>
void serve(BrushDefinition& d, Field BrushDefinition::*field, uint32_t bit, Limit lo, Limit hi,
           bool enumeration, EnumeratorRule rule, const Request& q) {
  // Both limits deduce the same Limit, so a row has to give lo and hi in one type.
  Field& f = d.*field;
  auto read = [&]() -> T {
    if (bit != 0) return (uint32_t(f) & bit) != 0;
    return T(f);
  };
  if (q.new_value) {
    // Starting from the current value means the field keeps it if the getter leaves v alone.
    T v = read();
    EnumeratorCValue_Get<T>(q.new_value, v);
    if (bit != 0) {
      // Only the row's own bit changes: clearing bit 2 in a field of 6 leaves 4.
      f = Field(v ? (uint32_t(f) | bit) : (uint32_t(f) & ~bit));
    } else {
      f = Field(v);
    }
  }
  // The answers come after the write, so a call that does both reports the new state. The write
  // itself checks neither the rule nor the limits; the engines ask IsAttributeMutable before they
  // set anything.
  if (q.is_mutable) *q.is_mutable = rule_holds(rule, d);
  if (q.is_enumeration) *q.is_enumeration = enumeration;
  if (q.value) *q.value = EnumeratorCValue_Create<T>(read());
  if (q.minimum) *q.minimum = ConvertValue(T{}, lo);
  if (q.maximum) *q.maximum = ConvertValue(T{}, hi);
}

}  // namespace

void Enumerator::ProcessAttribute(int32_t index, bool* is_mutable, bool* is_enumeration,
                                  std::unique_ptr<EnumeratorValue>* minimum,
                                  std::unique_ptr<EnumeratorValue>* maximum,
                                  std::unique_ptr<EnumeratorValue>* value,
                                  const EnumeratorValue* new_value) const {
  const Request q{is_mutable, is_enumeration, minimum, maximum, value, new_value};
  switch (index) {
// Each row of the included list becomes one case with its own serve instantiation. Two rows with
// the same index would not compile.
#define ENUMERATOR_ATTRIBUTE(index, type, field, bit, lo, hi, enumeration, rule)                  \
  case index:                                                                                     \
    serve<type>(def, &BrushDefinition::field, bit, lo, hi, enumeration, EnumeratorRule::rule, q); \
    return;
#include "brushlab/EnumeratorAttributes.def"
#undef ENUMERATOR_ATTRIBUTE
    default:
      break;
  }
  // An index without a row ends here: it is not mutable, its values come back null, and a new
  // value is ignored. Callers therefore test the pointers before using them.
  if (is_mutable) *is_mutable = false;
  if (is_enumeration) *is_enumeration = false;
  if (minimum) minimum->reset();
  if (maximum) maximum->reset();
  if (value) value->reset();
}

std::unique_ptr<EnumeratorValue> Enumerator::GetAttribute(int32_t index) const {
  std::unique_ptr<EnumeratorValue> v;
  ProcessAttribute(index, nullptr, nullptr, nullptr, nullptr, &v, nullptr);
  return v;
}

// Const although it writes, because the change lands in the definition the Enumerator refers to
// and not in the Enumerator itself.
void Enumerator::SetAttribute(int32_t index, const EnumeratorValue& new_value) const {
  ProcessAttribute(index, nullptr, nullptr, nullptr, nullptr, nullptr, &new_value);
}

void Enumerator::GetAttributeMinMax(int32_t index, std::unique_ptr<EnumeratorValue>& minimum,
                                    std::unique_ptr<EnumeratorValue>& maximum) const {
  ProcessAttribute(index, nullptr, nullptr, &minimum, &maximum, nullptr, nullptr);
}

bool Enumerator::IsAttributeEnumeration(int32_t index) const {
  bool e = false;
  ProcessAttribute(index, nullptr, &e, nullptr, nullptr, nullptr, nullptr);
  return e;
}

bool Enumerator::IsAttributeMutable(int32_t index) const {
  bool m = false;
  ProcessAttribute(index, &m, nullptr, nullptr, nullptr, nullptr, nullptr);
  return m;
}
