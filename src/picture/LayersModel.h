// The layers palette model as the layer tree reaches it: thumbnails of items to refresh. The
// palette installs its refresh through the picture host; without one nothing is shown to refresh.
#pragma once

class cruiser;

class Layers {
 public:
  static Layers* getInstance();
  // Asks for the item's thumbnail in the layer list to be drawn again.
  void UpdateLayerThumb(cruiser* item);
};
