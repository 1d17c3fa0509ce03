#pragma once
// The brush variant list of the brush drawer: one row per variant of the category the drawer
// shows, with the variant's preview and name, the current variant marked by a highlight picture
// behind its row. A click makes the variant the current brush; dragging a row starts a brush drag
// that the favourites take. The rows are the variant selector's cells, asked for as they are
// drawn: the list keeps no copy of them. The twin (mac/MacBrushList.h) draws and takes the
// pointer.

#include <map>
#include <memory>
#include <string>

#include "framework/FrameworkObject.h"
#include "framework/NativePicture.h"

namespace Vonti::Tessary::Framework {

class BrushList : public Object {
 public:
  static constexpr long kDefaultCellHeight = 40;
  static constexpr long kDefaultTextOffsetY = 26;

  explicit BrushList(IFrameworkObject* parent) : Object(parent) {}

  // "cell-height" and "text-offset-y" (40 and 26 when missing), then the highlight picture
  // "selected-brush.png".
  void initializeAttributes(std::map<std::string, std::string>& attributes) override;
  void onParentSizeChanged() override;

  long getCellHeight() const { return cellHeight; }
  long getTextOffsetY() const { return textOffsetY; }
  const NativePicture* getSelectedPicture() const { return selectedPicture.get(); }

 protected:
  long cellHeight = kDefaultCellHeight;
  long textOffsetY = kDefaultTextOffsetY;
  std::unique_ptr<NativePicture> selectedPicture;
};

}  // namespace Vonti::Tessary::Framework
