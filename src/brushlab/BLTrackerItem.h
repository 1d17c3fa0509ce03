// One brush of a tracker list: a full copy of the variant's settings with its category, key and
// display name, whether it is locked at the top of its list, and the picture that shows it.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>

#include "brushlibrary/BrushDefinition.h"

namespace Vonti::Tessary::Framework {
class NativePicture;
}

// What a view of the list keeps with an item (its pictures), made by the view and living as long
// as the item.
class BLTrackerItemViewData {
 public:
  virtual ~BLTrackerItemViewData() = default;
};

class BLTrackerItem {
 public:
  BLTrackerItem(std::string categoryKey, std::string variantKey, std::string displayName,
                BrushDefinition const& brush);
  ~BLTrackerItem();
  BLTrackerItem(const BLTrackerItem&) = delete;
  BLTrackerItem& operator=(const BLTrackerItem&) = delete;

  BrushDefinition const& getBrush() const { return brush; }
  std::string const& getBrushStyle() const { return brushStyle; }
  std::string const& getKey() const { return key; }
  std::string const& getDisplayName() const { return displayName; }
  bool IsLocked() const { return locked; }
  void Lock() { locked = true; }
  void Unlock() { locked = false; }

  // Equal settings, whatever the size, the two colours and the clone-sample switch.
  bool brushIsEqual(BrushDefinition const& other) const;
  // The category's icon from the current library, made on first use; null when there is none.
  Vonti::Tessary::Framework::NativePicture* getPicture();

  BLTrackerItemViewData* viewData() const { return view.get(); }
  void setViewData(std::unique_ptr<BLTrackerItemViewData> data) { view = std::move(data); }

  // The item as the list file holds it; a brush of captured dabs carries its pen picture.
  void save_to_XML(std::ostream& out) const;
  // The variant's pen picture (the user's copy, else the application's) as a captured-dab
  // element; nothing when there is none or it cannot be read.
  static void EncodePenPic(std::ostream& out, std::string const& categoryKey, std::string const& variantKey);
  // Writes the decoded picture as the user's pen picture of the variant, replacing one there;
  // nothing when the text yields more than `size` bytes or the file cannot be made.
  static void DecodePenPic(std::string const& text, std::size_t size, std::string const& categoryKey,
                           std::string const& variantKey);

 private:
  BrushDefinition brush;
  std::string brushStyle;
  std::string key;
  std::string displayName;
  bool locked = false;
  bool pictureTried = false;
  std::unique_ptr<Vonti::Tessary::Framework::NativePicture> picture;
  std::unique_ptr<BLTrackerItemViewData> view;
};
