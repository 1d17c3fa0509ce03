// The shape preferences: handle colours, the pen tools' fill and stroke choices, the defaults of
// new shapes and the pick distance, kept as the 62-byte 'SHPF' record of the settings file. The
// record is in host order here; the settings file's flipper swaps the words and longs of its
// first 60 bytes and leaves the two bytes at 60 and 61 as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr std::size_t kShapePrefsSize = 62;

// tool_flags bits.
enum : std::uint32_t {
  kPenShapesFill = 1,    // new pen and quick-curve shapes are filled
  kPenShapesStroke = 2,  // ... and stroked
  kClosingFills = 4,     // closing a pen shape fills it
  kClosingStrokes = 8,   // ... and strokes it
  kLargeHandles = 16,
};

struct shapes_prefs {
#define PREF_FIELD(type, name, offset, value) type name = value;
#include "shapes/ShapePrefs.def"
#undef PREF_FIELD
};

// Reads exactly kShapePrefsSize bytes in host order.
void DecodeShapePrefs(std::uint8_t const* bytes, shapes_prefs& out);
std::vector<std::uint8_t> EncodeShapePrefs(shapes_prefs const& record);

// Writes the preferences into the settings file through the host's slot (shape_host_hooks());
// false when there is none or the record could not be written.
bool save_shape_prefs();
