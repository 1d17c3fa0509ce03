#include "palettes/PaletteMgr.h"

#include <array>
#include <map>

namespace palettes {
namespace {

std::array<CPalette*, CPaletteMgr::kPaletteCount>& palettes() {
  static std::array<CPalette*, CPaletteMgr::kPaletteCount> open{};
  return open;
}

bool valid(short index) { return index >= 0 && index < CPaletteMgr::kPaletteCount; }

std::map<short, bool>& boolValues() {
  static std::map<short, bool> values;
  return values;
}

std::map<short, long>& fixedValues() {
  static std::map<short, long> values;
  return values;
}

template <typename T>
std::optional<T> find(const std::map<short, T>& values, short category) {
  auto it = values.find(category);
  return it == values.end() ? std::nullopt : std::optional<T>(it->second);
}

}  // namespace

CPalette* CPaletteMgr::GetAt(short index) { return valid(index) ? palettes()[index] : nullptr; }

void CPaletteMgr::SetAt(short index, CPalette* palette) {
  if (valid(index)) palettes()[index] = palette;
}

void change_palette_state(CPalette* palette, short state, bool) {
  // No palette window to animate yet: the state changes at once.
  if (palette) palette->SetState(state);
}

void update_bool_dispatcher(short category, bool value) { boolValues()[category] = value; }
void update_fixed_dispatcher(short category, long value) { fixedValues()[category] = value; }
std::optional<bool> bool_dispatcher_value(short category) { return find(boolValues(), category); }
std::optional<long> fixed_dispatcher_value(short category) { return find(fixedValues(), category); }

void reset_dispatchers() {
  boolValues().clear();
  fixedValues().clear();
}

}  // namespace palettes
