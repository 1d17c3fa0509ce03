/*
 * Converts the preferences between struct and byte record by expanding ShapePrefs.def with
 * different PREF_FIELD macros, so one field list drives the layout check, the decoder and the
 * encoder.
 */
#include "shapes/ShapePrefs.h"

#include <cstring>

#include "shapes/ShapeMemory.h"
#include "shapes/ShapesState.h"

namespace {

struct Span {
  std::size_t offset, size;
};

#define PREF_FIELD(type, name, offset, value) Span{offset, sizeof(type)},
constexpr Span kSpans[] = {
#include "shapes/ShapePrefs.def"
};
#undef PREF_FIELD

// Fields must be listed by rising offset without overlap; gaps are allowed. A 2-byte field at 60
// ends at 62 and just fits, while one at 61 stops the build.
constexpr bool LayoutFits() {
  constexpr std::size_t n = sizeof kSpans / sizeof kSpans[0];
  for (std::size_t i = 0; i < n; ++i) {
    if (kSpans[i].offset + kSpans[i].size > kShapePrefsSize) return false;
    if (i + 1 < n && kSpans[i].offset + kSpans[i].size > kSpans[i + 1].offset) return false;
  }
  return true;
}
static_assert(LayoutFits());

}  // namespace

void DecodeShapePrefs(std::uint8_t const* bytes, shapes_prefs& out) {
#define PREF_FIELD(type, name, offset, value) std::memcpy(&out.name, bytes + offset, sizeof(type));
#include "shapes/ShapePrefs.def"
#undef PREF_FIELD
}

std::vector<std::uint8_t> EncodeShapePrefs(shapes_prefs const& record) {
  // Zero-filled first, so bytes that no field covers are written as 0.
  std::vector<std::uint8_t> bytes(kShapePrefsSize, 0);
#define PREF_FIELD(type, name, offset, value) std::memcpy(bytes.data() + offset, &record.name, sizeof(type));
#include "shapes/ShapePrefs.def"
#undef PREF_FIELD
  return bytes;
}

bool save_shape_prefs() {
  auto save = shape_host_hooks().save_shape_prefs;
  return save && save(EncodeShapePrefs(shapes_preferences));
}
