/*
 * Gives access to the fields of a BrushDefinition through the constant table kBrushAttributes,
 * whose rows hold each field's offset, type and default. A compile-time index finds rows by number
 * and by group; a row found that way is then passed to the value, byte or default functions, which
 * reach the field through its offset. Numeric values travel as double whatever the field's type.
 */
#include "brushlibrary/files/BrushAttributes.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <limits>
#include <utility>

namespace {

// The rows of each group are contiguous in the table; the reader looks names up per group.
constexpr bool groups_are_contiguous() {
  // Group values must never decrease from row to row, which is stricter than contiguity but
  // implies it.
  for (size_t i = 1; i < std::size(kBrushAttributes); ++i) {
    if (kBrushAttributes[i].group < kBrushAttributes[i - 1].group) return false;
  }
  return true;
}
static_assert(groups_are_contiguous());

// Where each number's row and each group's rows are, found once from the constant table: a
// variant file's read looks up every attribute it holds.
struct AttributeIndex {
  std::array<int16_t, kLastBrushAttributeNumber + 1> by_number{};  // -1: no row has the number
  int16_t retired = -1;
  // A group without rows stays at 0, 0 and yields an empty span.
  std::array<std::pair<uint16_t, uint16_t>, std::size(kBrushAttributeGroups)> groups{};  // first, end
};

constexpr AttributeIndex make_attribute_index() {
  AttributeIndex index;
  index.by_number.fill(-1);
  // Walking backwards lets the lowest row win, both for a repeated number and for a group's first.
  // A group in rows 3 ... 5 gets end 6 at row 5, and first moves down from 5 to 3.
  for (size_t i = std::size(kBrushAttributes); i-- > 0;) {
    const BrushAttribute& a = kBrushAttributes[i];
    if (a.number <= kLastBrushAttributeNumber) index.by_number[a.number] = int16_t(i);
    else if (a.number == kRetiredBrushAttribute) index.retired = int16_t(i);
    auto& [first, end] = index.groups[size_t(a.group)];
    // An end is at least 1 once set, so 0 means that the group has not been met yet.
    if (end == 0) end = uint16_t(i + 1);
    first = uint16_t(i);
  }
  return index;
}
constexpr AttributeIndex kAttributeIndex = make_attribute_index();

template <class T>
T load(const BrushDefinition& d, const BrushAttribute& a) {
  T v;
  // Copying bytes avoids the alignment and aliasing rules a cast pointer would have to meet. T
  // must be the type the row names, since nothing here checks it.
  std::memcpy(&v, reinterpret_cast<const unsigned char*>(&d) + a.offset, sizeof v);
  return v;
}

template <class T>
void store(BrushDefinition& d, const BrushAttribute& a, T v) {
  std::memcpy(reinterpret_cast<unsigned char*>(&d) + a.offset, &v, sizeof v);
}

// Converting a double outside the integer's range is undefined: clamp it, NaN to 0.
template <class T>
T to_integer(double v) {
  // Only NaN differs from itself; it must go before the clamp, which would let it through to the
  // cast.
  if (!(v == v)) return 0;
  // The fraction is dropped, not rounded: for uint8_t, 300.7 gives 255 and 3.9 gives 3.
  return T(std::clamp(v, double(std::numeric_limits<T>::min()), double(std::numeric_limits<T>::max())));
}

}  // namespace

const BrushAttributeGroupInfo* find_brush_attribute_group(std::string_view name) {
  for (const BrushAttributeGroupInfo& g : kBrushAttributeGroups) {
    if (name == g.name) return &g;
  }
  return nullptr;
}

std::span<const BrushAttribute> brush_attributes_of(BrushAttributeGroup group) {
  // A group value outside the table gives an empty span, so a name lookup in it finds nothing.
  if (size_t(group) >= kAttributeIndex.groups.size()) return {};
  const auto [first, end] = kAttributeIndex.groups[size_t(group)];
  return {kBrushAttributes + first, kBrushAttributes + end};
}

const BrushAttribute* find_brush_attribute(BrushAttributeGroup group, std::string_view name) {
  // Searches one group only, so the same name in another group is not found by mistake.
  for (const BrushAttribute& a : brush_attributes_of(group)) {
    if (name == a.name) return &a;
  }
  return nullptr;
}

const BrushAttribute* brush_attribute_by_number(uint16_t number) {
  // The retired number is held apart from the array, which ends at kLastBrushAttributeNumber.
  const int16_t row = number <= kLastBrushAttributeNumber ? kAttributeIndex.by_number[number]
                      : number == kRetiredBrushAttribute  ? kAttributeIndex.retired
                                                          : int16_t(-1);
  return row < 0 ? nullptr : &kBrushAttributes[row];
}

double brush_attribute_value(const BrushDefinition& d, const BrushAttribute& a) {
  switch (a.type) {
    case BrushFieldType::Float:
      return load<float>(d, a);
    case BrushFieldType::Bool:
      // Read as a byte, because loading a byte other than 0 or 1 into a bool is undefined; a
      // nonzero byte reads as 1.
      return load<uint8_t>(d, a) != 0;
    case BrushFieldType::Int8:
      return load<int8_t>(d, a);
    case BrushFieldType::UInt8:
      return load<uint8_t>(d, a);
    case BrushFieldType::Int16:
      return load<int16_t>(d, a);
    case BrushFieldType::UInt16:
      return load<uint16_t>(d, a);
    case BrushFieldType::Int32:
      return load<int32_t>(d, a);
    case BrushFieldType::UInt32:
      return load<uint32_t>(d, a);
    case BrushFieldType::None:
    // Byte fields have no numeric value and read as 0; brush_attribute_bytes reaches them instead.
    case BrushFieldType::Bytes:
      break;
  }
  return 0;
}

void set_brush_attribute_value(BrushDefinition& d, const BrushAttribute& a, double value) {
  // Normalising first makes a 5 for a truth field arrive as 1 in whichever numeric type the row
  // stores.
  if (a.conversion == BrushConversion::Bool) value = value != 0;  // some truth fields are bytes
  switch (a.type) {
    case BrushFieldType::Float:
      store(d, a, float(value));
      break;
    case BrushFieldType::Bool:
      store(d, a, uint8_t(value != 0));
      break;
    case BrushFieldType::Int8:
      store(d, a, to_integer<int8_t>(value));
      break;
    case BrushFieldType::UInt8:
      store(d, a, to_integer<uint8_t>(value));
      break;
    case BrushFieldType::Int16:
      store(d, a, to_integer<int16_t>(value));
      break;
    case BrushFieldType::UInt16:
      store(d, a, to_integer<uint16_t>(value));
      break;
    case BrushFieldType::Int32:
      store(d, a, to_integer<int32_t>(value));
      break;
    case BrushFieldType::UInt32:
      store(d, a, to_integer<uint32_t>(value));
      break;
    case BrushFieldType::None:
    // Nothing is written for these types, so setting a number leaves a byte field as it was.
    case BrushFieldType::Bytes:
      break;
  }
}

// The pointer leads into `d` itself and carries no length: writes change the definition, and it is
// valid only while `d` lives.
unsigned char* brush_attribute_bytes(BrushDefinition& d, const BrushAttribute& a) {
  return reinterpret_cast<unsigned char*>(&d) + a.offset;
}

const unsigned char* brush_attribute_bytes(const BrushDefinition& d, const BrushAttribute& a) {
  return reinterpret_cast<const unsigned char*>(&d) + a.offset;
}

// False tells the caller that a required attribute is absent, and `d` is left untouched. An
// ignored one also leaves `d` alone but counts as success, so the field keeps whatever it held
// before.
bool apply_brush_attribute_default(BrushDefinition& d, const BrushAttribute& a) {
  switch (a.absent) {
    case BrushAbsent::Required:
      return false;
    case BrushAbsent::Default:
      set_brush_attribute_value(d, a, a.default_value);
      return true;
    case BrushAbsent::Ignored:
      return true;
  }
  return false;
}
