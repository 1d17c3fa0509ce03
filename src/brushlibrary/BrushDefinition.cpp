/*
 * Compares definitions through the attribute table, and decides from dab type, method and flags
 * whether grain applies and which plug-in blocks survive. Each attribute's type selects how it is
 * compared, and the first difference ends the search.
 */
#include "brushlibrary/BrushDefinition.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "brushlibrary/files/BrushAttributes.h"

namespace {

// Methods that lay colour without paper grain.
constexpr int16_t kGrainlessMethods[] = {1, 2, 3, 11, 13, 15, 16, 19, 20, 23, 28, 29, 36};

// The tolerance is absolute, whatever the magnitude: 0.5 and 0.500005 count as equal, 0.5 and
// 0.5001 do not.
bool not_equal_floats(float a, float b) { return std::fabs(a - b) > 0.00001f; }

// Length byte first, then only the characters it counts.
bool not_equal_pascal(const unsigned char* a, const unsigned char* b) {
  // Lengths are compared first, so a[0] is a valid count for both strings and stale bytes after
  // the text are ignored.
  return a[0] != b[0] || std::memcmp(a + 1, b + 1, a[0]) != 0;
}

bool fields_differ(const BrushDefinition& x, const BrushDefinition& y, const BrushAttribute& a) {
  switch (a.type) {
    case BrushFieldType::Float:
      return not_equal_floats(float(brush_attribute_value(x, a)), float(brush_attribute_value(y, a)));
    case BrushFieldType::Bytes:
      if (a.conversion == BrushConversion::PascalString) {
        return not_equal_pascal(brush_attribute_bytes(x, a), brush_attribute_bytes(y, a));
      }
      return std::memcmp(brush_attribute_bytes(x, a), brush_attribute_bytes(y, a), a.size) != 0;
    case BrushFieldType::None:
      return false;
    default:
      return brush_attribute_value(x, a) != brush_attribute_value(y, a);
  }
}

// The arrays are taken by reference so that sizeof gives their full 32 and 44 bytes, not the size
// of a pointer.
void clear_plugin_block(unsigned char (&id)[32], uint32_t& res_type, unsigned char (&data)[44]) {
  std::memset(id, 0, sizeof id);
  res_type = 0;
  std::memset(data, 0, sizeof data);
}

}  // namespace

bool BrushDefinition::operator!=(const BrushDefinition& other) const {
  return std::any_of(std::begin(kBrushAttributes), std::end(kBrushAttributes), [&](const BrushAttribute& a) {
    return brush_attribute_compared(a) && fields_differ(*this, other, a);
  });
}

bool BrushDefinition::uses_grain() const {
  // Tested before the digital oil set, so these two types never use grain even if they belong to
  // it.
  if (dab_type == 24 || dab_type == 25) return false;
  if (is_digital_oil_brush()) return true;
  // Dab 13 with source 5 is judged by its method like a non-computed dab: method 2 gives false,
  // method 4 gives true.
  if (!is_computed_brush() || (dab_type == 13 && brush_source == 5)) {
    return std::find(std::begin(kGrainlessMethods), std::end(kGrainlessMethods), pen_type) ==
           std::end(kGrainlessMethods);
  }
  return false;
}

void BrushDefinition::zero_pcf_plugin_floater() {
  // Both conditions are needed to keep the block; a computed dab loses it even with the flag set.
  if (!is_computed_brush() && (pen_control_flags & kPenPluginFloater)) return;
  clear_plugin_block(pf_identifier, pf_res_type, pf_private_data);
}

void BrushDefinition::zero_pcf_plugin_brush() {
  if (!is_computed_brush() && (pen_control_flags & kPenPluginBrush)) return;
  clear_plugin_block(identifier, res_type, private_data);
}

float fast_sqrt(float x) { return std::sqrt(x); }
