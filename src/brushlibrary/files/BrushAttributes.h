// The variant file's attributes as data (BrushAttributes.def): their groups, numbers, text forms,
// defaults and the record field each carries. The file's reader, writer, validation and the
// record's comparison all walk this one table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "brushlibrary/BrushDefinition.h"

// The elements inside the root, numbered in writing order; Classic is read, never written.
enum class BrushAttributeGroup : int16_t {
  FormatControl,
  BrushType,
  PhysicalBrush,
  DabApplication,
  StrokePath,
  Color,
  Cloning,
  Well,
  RealtimeExpression,
  Plugin,
  InterfaceCustomization,
  Classic,
};

struct BrushAttributeGroupInfo {
  BrushAttributeGroup group;
  const char* name;
  int16_t unknown_attribute_code;  // the message for a name the group does not hold
};

inline constexpr BrushAttributeGroupInfo kBrushAttributeGroups[] = {
    {BrushAttributeGroup::FormatControl, "format-control-parameters", 6},
    {BrushAttributeGroup::BrushType, "brush-type-parameters", 7},
    {BrushAttributeGroup::PhysicalBrush, "physical-brush-parameters", 8},
    {BrushAttributeGroup::DabApplication, "dab-application-parameters", 9},
    {BrushAttributeGroup::StrokePath, "stroke-path-parameters", 10},
    {BrushAttributeGroup::Color, "color-parameters", 11},
    {BrushAttributeGroup::Cloning, "cloning-parameters", 12},
    {BrushAttributeGroup::Well, "well-parameters", 13},
    {BrushAttributeGroup::RealtimeExpression, "realtime-expression-parameters", 14},
    {BrushAttributeGroup::Plugin, "plugin-parameters", 15},
    {BrushAttributeGroup::InterfaceCustomization, "interface-customization-parameters", 16},
    {BrushAttributeGroup::Classic, "tessary-classic", 16},
};
inline constexpr int kWrittenBrushAttributeGroups = 11;  // the groups before Classic

// How a value text becomes the field and back (the words and number texts are the value texts').
enum class BrushConversion : uint8_t {
  Version,       // signed 16-bit decimal; the writer always writes kWrittenVersionNumber
  Short,         // signed 16-bit decimal
  PascalString,  // the characters of a length-prefixed string, cut to the field
  Radius,        // float, then quantised through the fixed-point logarithm
  Float,         // float; in degrees where the row says so
  Bool,          // "True" or "False"
  DabType,
  DabFlags,
  BrushSource,
  StrokeType,
  PenType,
  LiquidInkType,
  BehaviorFlags,
  PenControlFlags,
  Profile,
  ZDrawingType,
  ZDrawingMask,
  ColorVariabilityType,
  Animator,
  CloneType,
  CloneFlags,
  Color,    // "(r,g,b)"
  ResType,  // four-character code
  HexData,  // 44 bytes as 88 hexadecimal digits
  BrushControlFlags,
  BrushControlFlags2,
  Nothing,  // accepted and ignored
  Retired,  // accepted; ends the reading of its element
};

enum class BrushAbsent : uint8_t {
  Required,  // a missing attribute fails validation
  Default,   // validation stores the row's default
  Ignored,   // nothing to do
};

// How the field is stored in the record.
enum class BrushFieldType : uint8_t { None, Float, Bool, Int8, UInt8, Int16, UInt16, Int32, UInt32, Bytes };

template <class T>
constexpr BrushFieldType brush_field_type() {
  if constexpr (std::is_same_v<T, float>) return BrushFieldType::Float;
  else if constexpr (std::is_same_v<T, bool>) return BrushFieldType::Bool;
  else if constexpr (std::is_same_v<T, int8_t>) return BrushFieldType::Int8;
  else if constexpr (std::is_same_v<T, uint8_t>) return BrushFieldType::UInt8;
  else if constexpr (std::is_same_v<T, int16_t>) return BrushFieldType::Int16;
  else if constexpr (std::is_same_v<T, uint16_t>) return BrushFieldType::UInt16;
  else if constexpr (std::is_same_v<T, int32_t>) return BrushFieldType::Int32;
  else if constexpr (std::is_same_v<T, uint32_t>) return BrushFieldType::UInt32;
  else {
    static_assert(std::is_same_v<std::remove_extent_t<T>, unsigned char>,
                  "a field type the table can't carry");
    return BrushFieldType::Bytes;
  }
}

struct BrushAttribute {
  BrushAttributeGroup group;
  const char* name;
  uint16_t number;
  const char* float_format;  // nullptr unless a float field
  bool degrees;
  bool written;
  BrushAbsent absent;
  double default_value;  // in the field's own units (radians for angles)
  BrushConversion conversion;
  BrushFieldType type;
  uint16_t offset;  // of the field in BrushDefinition
  uint16_t size;    // 0: no field
  const char* field_name;
};

inline constexpr uint16_t kRetiredBrushAttribute = 65535;
inline constexpr uint16_t kLastBrushAttributeNumber = 156;  // numbers 0..156 are marked when seen
inline constexpr int16_t kWrittenVersionNumber = 10;

// Rows reach fields by offset, and the record is copied as bytes.
static_assert(std::is_standard_layout_v<BrushDefinition> && std::is_trivially_copyable_v<BrushDefinition>);

inline constexpr BrushAttribute kBrushAttributes[] = {
#define BRUSH_ATTR(group, name, number, format, degrees, written, absent, dflt, field, conversion) \
  {BrushAttributeGroup::group,                                                                     \
   name,                                                                                           \
   number,                                                                                         \
   format,                                                                                         \
   degrees,                                                                                        \
   written,                                                                                        \
   BrushAbsent::absent,                                                                            \
   dflt,                                                                                           \
   BrushConversion::conversion,                                                                    \
   brush_field_type<decltype(BrushDefinition::field)>(),                                           \
   uint16_t(offsetof(BrushDefinition, field)),                                                     \
   uint16_t(sizeof(BrushDefinition::field)),                                                       \
   #field},
#define BRUSH_ATTR_NO_FIELD(group, name, number, conversion) \
  {BrushAttributeGroup::group,                               \
   name,                                                     \
   number,                                                   \
   nullptr,                                                  \
   false,                                                    \
   false,                                                    \
   BrushAbsent::Ignored,                                     \
   0,                                                        \
   BrushConversion::conversion,                              \
   BrushFieldType::None,                                     \
   0,                                                        \
   0,                                                        \
   nullptr},
#include "brushlibrary/files/BrushAttributes.def"
};

// Name lookups. Group names match exactly; nullptr / false for anything else.
const BrushAttributeGroupInfo* find_brush_attribute_group(std::string_view name);
const BrushAttribute* find_brush_attribute(BrushAttributeGroup group, std::string_view name);
// The row of an attribute number (0..156, or the retired 65535); nullptr when none has it.
const BrushAttribute* brush_attribute_by_number(uint16_t number);
// The rows of one group in writing order.
std::span<const BrushAttribute> brush_attributes_of(BrushAttributeGroup group);

// The field a row carries, as a number (integers, truth values and floats). Storing clamps to the
// field's integer range (NaN stores 0) and a truth value to 0 or 1.
double brush_attribute_value(const BrushDefinition& d, const BrushAttribute& a);
void set_brush_attribute_value(BrushDefinition& d, const BrushAttribute& a, double value);
// The bytes of a row's field (length-prefixed strings, private data); its size is a.size.
unsigned char* brush_attribute_bytes(BrushDefinition& d, const BrushAttribute& a);
const unsigned char* brush_attribute_bytes(const BrushDefinition& d, const BrushAttribute& a);

// Validation's fallback for a missing attribute: stores the row's default and answers true, or
// answers false for a required one.
bool apply_brush_attribute_default(BrushDefinition& d, const BrushAttribute& a);

// Whether the comparison looks at a row: not the version, not the plug-in blocks.
constexpr bool brush_attribute_compared(const BrushAttribute& a) {
  return a.size != 0 && a.conversion != BrushConversion::Version && a.group != BrushAttributeGroup::Plugin;
}
