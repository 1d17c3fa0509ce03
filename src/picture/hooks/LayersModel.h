// The layers palette model as the layer tree reaches it: thumbnails of items to refresh, the
// visibility an item shows, and the merge mode that mirrors the composite method. The palette
// installs its refresh through the picture host; without one nothing is shown to refresh.
#pragma once

#include <string_view>

class cruiser;

class Layers {
 public:
  static Layers* getInstance();
  // Asks for the item's thumbnail in the layer list to be drawn again.
  void UpdateLayerThumb(cruiser* item);
  // Tells the palette's visibility badge of the item.
  static void SetVisible(cruiser* item, bool visible);
  // The palette's badges; none: no palette shows them.
  static inline void (*visibility_listener)(cruiser* item, bool visible) = nullptr;
  // Draws a watercolour layer's state icon at its index in the thumbnail list.
  static void OnWaterColorFlow(cruiser* item, short index, short icon);
  static inline void (*water_color_flow_listener)(cruiser* item, short index, short icon) = nullptr;
};

// The merge-mode control's value: the key of a composite method ("alg_multiply"), and back.
class MergeModeDataSource {
 public:
  // Stores the key of `method` ("alg_opacity" for a method without a key of its own); when the
  // key changed, the listener runs with the method of the new key.
  static void setMergeMode(short method);
  static std::string_view mergeMode();
  // The method of a key; 0 for a key that names none.
  static short methodOfKey(std::string_view key);
  static std::string_view keyOfMethod(short method);
  // Back to the value at start-up, "alg_opacity".
  static void reset();

  static inline void (*listener)(short method) = nullptr;
};
