#pragma once
// The brush drag record: one brush variant carried from the drawer's variant list or from the
// favourites to the favourites, as the drag flavour 'brus'. Its flat form is the variant's name
// as shown, its key and its category's key (length-prefixed strings of 256 bytes each), then the
// brush's complete settings; a 'brus' flavour of any other size is not a brush.

#include <cstdint>
#include <string>

#include "framework/FrameworkRect.h"
#include "framework/controls/BrushListHooks.h"
#include "framework/controls/DragDrop.h"

typedef struct _cairo_surface cairo_surface_t;

namespace Vonti::Tessary::Framework {

class DrawerDragData : public DragDrop::IData {
 public:
  static constexpr std::uint32_t kFlavour = 0x62727573;  // 'brus'
  static constexpr std::uint32_t kStringSize = 256;
  static constexpr std::uint32_t kSize = 3 * kStringSize + kBrushRecordSize;

  // Three empty strings and an unset brush.
  DrawerDragData() = default;

  std::uint32_t getSize() const override { return kSize; }
  void copyTo(void* buffer) const override;
  void copyFrom(void* buffer) override;
  std::uint32_t getIdentifier() const override { return kFlavour; }
  void setDragComplete() override { complete = true; }
  bool isDragComplete() const override { return complete; }

  // Cell `index` of the variant selector, in the category last selected; the strings are set in
  // any case, false when the variant's file cannot be read.
  bool FillFromBrushList(int index);
  void FillFromTrackerItem(const BrushTrackerEntry& item);
  // Inserts the brush into the favourites as item index + 1; nothing without the list.
  void InsertToFavorites(int index) const;
  // False when there are no favourites or they hold this brush already.
  bool CheckUnique() const;

  BrushTrackerEntry entry() const;
  std::string getDisplayName() const { return text(displayName); }
  std::string getVariantKey() const { return text(variantKey); }
  std::string getCategoryKey() const { return text(categoryKey); }
  const BrushBytes& getBrush() const { return brush; }

 private:
  static std::string text(const unsigned char (&pascal)[kStringSize]);
  static void setText(unsigned char (&pascal)[kStringSize], const std::string& value);

  unsigned char displayName[kStringSize] = {};
  unsigned char variantKey[kStringSize] = {};
  unsigned char categoryKey[kStringSize] = {};
  BrushBytes brush{};
  bool complete = false;
};

namespace Mac {

using Mac_DrawerDragData = DrawerDragData;

// Drags the record from `where` (screen; the pointer now when null) with `image` under the pointer, opaque;
// with zoomBack false a refused drop does not fly back. True when the drag could be made, whether or not a
// target took the drop.
bool DoDrawerDragDrop(const Mac_DrawerDragData& data, cairo_surface_t* image, const Point* where,
                      const unsigned short* modifiers, bool zoomBack);

}  // namespace Mac
}  // namespace Vonti::Tessary::Framework
