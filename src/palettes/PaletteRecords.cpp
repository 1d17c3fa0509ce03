#include "palettes/PaletteRecords.h"

#include "palettes/windows/PaletteWindows.h"
#include "palettes/PalettesState.h"

#include <algorithm>
#include <utility>

namespace palettes {

TQueue palettes;
PalettesState palettes_state;

namespace {

std::vector<palette*>& table() { return palettes_state.palette_table; }

}  // namespace

palette* CPaletteMgr::GetAt(short index) {
  return index >= 0 && std::size_t(index) < table().size() ? table()[std::size_t(index)] : nullptr;
}

palette* CPaletteMgr::SetAt(short index, palette* p) {
  if (index < 0) return nullptr;
  if (std::size_t(index) >= table().size()) table().resize(std::size_t(index) + 1, nullptr);
  palette* before = std::exchange(table()[std::size_t(index)], p);
  // A palette made visible before it took its number shows in its menu category from now on. One
  // not shown yet leaves its source alone: the source holds the visibility the last run kept.
  if (p && is_palette_visible(p)) tell_visibility_service(index, true);
  return before;
}

short CPaletteMgr::Add(palette* p) {
  const short index = std::max(GetCount(), kFixedPalettes);
  SetAt(index, p);
  return index;
}

short CPaletteMgr::GetCount() { return short(table().size()); }

void CPaletteMgr::Reset() { table().clear(); }

palette* find_palette_using_index(short index) {
  for (TQueue* q = palettes.Begin(); q != palettes.End(); q = q->next)
    if (auto* p = static_cast<palette*>(q); p->index == index) return p;
  return nullptr;
}

}  // namespace palettes
