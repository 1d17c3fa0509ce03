/*
 * Carries one brush variant from a list to the favourites as a flat block of bytes. A record is
 * filled from a cell of the variant list or from a tracker entry, copyTo flattens it for the drag,
 * and copyFrom rebuilds it from such a block. CheckUnique and InsertToFavorites then work on the
 * favourites list. The lists and the backend are reached through hooks that may be unset, so each
 * hook is tested before it is called.
 */
#include "framework/windows/DrawerDragData.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/CursorData.h"
#include "framework/FrameworkHost.h"
#include "platform/backends/Backend.h"
#include "platform/events/DragLoop.h"

namespace Vonti::Tessary::Framework {

std::string DrawerDragData::text(const unsigned char (&pascal)[kStringSize]) {
  // The first byte is the length, so at most 255 bytes are read after it and the read stays inside
  // the array.
  return std::string(reinterpret_cast<const char*>(pascal + 1), pascal[0]);
}

void DrawerDragData::setText(unsigned char (&pascal)[kStringSize], const std::string& value) {
  // One byte must hold the length, so a value of 300 bytes keeps its first 255.
  const std::size_t n = std::min<std::size_t>(value.size(), kStringSize - 1);
  // copyTo sends all 256 bytes, so the rest of a longer earlier string must not stay behind the
  // new one.
  std::memset(pascal, 0, kStringSize);
  pascal[0] = static_cast<unsigned char>(n);
  std::memcpy(pascal + 1, value.data(), n);
}

// The buffer must have room for getSize() bytes, as nothing is checked here. The strings start at
// 0, 256 and 512, the brush at 768.
void DrawerDragData::copyTo(void* buffer) const {
  auto* out = static_cast<unsigned char*>(buffer);
  std::memcpy(out, displayName, kStringSize);
  std::memcpy(out + kStringSize, variantKey, kStringSize);
  std::memcpy(out + 2 * kStringSize, categoryKey, kStringSize);
  std::memcpy(out + 3 * kStringSize, brush.data(), kBrushRecordSize);
}

// Reads the offsets that copyTo writes, so both must change together. The caller must make sure of
// the size first; the completion flag is not in the block and keeps its value.
void DrawerDragData::copyFrom(void* buffer) {
  const auto* in = static_cast<const unsigned char*>(buffer);
  std::memcpy(displayName, in, kStringSize);
  std::memcpy(variantKey, in + kStringSize, kStringSize);
  std::memcpy(categoryKey, in + 2 * kStringSize, kStringSize);
  std::memcpy(brush.data(), in + 3 * kStringSize, kBrushRecordSize);
}

bool DrawerDragData::FillFromBrushList(int index) {
  const BrushListHooks& hooks = brush_list_hooks();
  BrushCell cell;
  if (hooks.variant_cell) hooks.variant_cell(index, cell);
  setText(displayName, cell.name);
  setText(variantKey, cell.key);
  setText(categoryKey, hooks.selected_category_key ? hooks.selected_category_key() : std::string());
  // The keys are read back from the record, so the strings must be set before this call.
  return hooks.read_variant && hooks.read_variant(getCategoryKey(), getVariantKey(), brush);
}

// The entry already holds the brush's settings, so no variant is read and there is no failure to
// report.
void DrawerDragData::FillFromTrackerItem(const BrushTrackerEntry& item) {
  brush = item.brush;
  setText(categoryKey, item.categoryKey);
  setText(variantKey, item.variantKey);
  setText(displayName, item.displayName);
}

BrushTrackerEntry DrawerDragData::entry() const {
  return {getCategoryKey(), getVariantKey(), getDisplayName(), brush};
}

void DrawerDragData::InsertToFavorites(int index) const {
  auto list = brush_list_hooks().tracker_list;
  if (IBrushTrackerList* favourites = list ? list("favorites") : nullptr)
    favourites->insertEntry(entry(), index + 1);
}

bool DrawerDragData::CheckUnique() const {
  auto list = brush_list_hooks().tracker_list;
  IBrushTrackerList* favourites = list ? list("favorites") : nullptr;
  // Just the settings are handed over for the comparison, not the name or the keys.
  return favourites && !favourites->CheckForDuplicate(brush);
}

namespace Mac {

bool DoDrawerDragDrop(const Mac_DrawerDragData& data, cairo_surface_t* image, const Point* where,
                      const unsigned short*, bool zoomBack) {
  auto backendOf = framework_host_hooks().backend;
  platform::Backend* backend = backendOf ? backendOf() : nullptr;
  if (!backend) return false;
  bool made = false;
  {
    // The inner block ends the life of the drag before the cursor is set back below.
    platform::Drag drag;
    std::vector<unsigned char> bytes(data.getSize());
    data.copyTo(bytes.data());
    if (drag.addFlavour(1, DrawerDragData::kFlavour, bytes.data(), bytes.size())) {
      if (image) drag.setImage(image);
      drag.zoomBack = zoomBack;
      const platform::Point start =
          where ? platform::Point{int(where->x), int(where->y)} : backend->pointerNow();
      platform::runDrag(*backend, drag, start);
      // Set without asking how the drag ended, since the result tells only that it ran.
      made = true;
    }
  }
  // Reached also when the flavour could not be added, so the arrow is back on both ways out.
  backend->setCursor(platform::PictureOf(-1, platform::StandardArrow()));
  return made;
}

}  // namespace Mac
}  // namespace Vonti::Tessary::Framework
