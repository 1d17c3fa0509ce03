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

  // "cell-height" and "text-offset-y" (40 and 26 when missing), then where the highlight picture
  // "selected-brush.png" is.
  void initializeAttributes(std::map<std::string, std::string>& attributes) override;
  void onParentSizeChanged() override;

  long getCellHeight() const { return cellHeight; }
  long getTextOffsetY() const { return textOffsetY; }
  // The highlight picture, read the first time it is asked for: the list is built closed inside
  // the drawer at start-up, and draws it only once open. Null when it cannot be read.
  const NativePicture* getSelectedPicture() const;

 protected:
  long cellHeight = kDefaultCellHeight;
  long textOffsetY = kDefaultTextOffsetY;

 private:
  mutable std::wstring selectedPicturePath;  // empty when there is none, or it cannot be read
  mutable std::unique_ptr<NativePicture> selectedPicture;
};

}  // namespace Vonti::Tessary::Framework
