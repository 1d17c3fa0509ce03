/*
 * Reads the list's metrics and highlight path, then loads the highlight picture only when it is
 * first asked for.
 */
#include "framework/controls/BrushList.h"

#include "framework/AttributeText.h"
#include "kvcore/strings/KVStringUTF8.h"

namespace Vonti::Tessary::Framework {

void BrushList::initializeAttributes(std::map<std::string, std::string>& attributes) {
  Object::initializeAttributes(attributes);
  ReadNumber(Attribute(attributes, "cell-height"), cellHeight);
  ReadNumber(Attribute(attributes, "text-offset-y"), textOffsetY);
  // Dropped so that the next request loads from the new path.
  selectedPicture.reset();
  selectedPicturePath = getImagePath(L"selected-brush.png");
}

const NativePicture* BrushList::getSelectedPicture() const {
  if (!selectedPicture && !selectedPicturePath.empty()) {
    selectedPicture.reset(NativePicture::Load(TKVStringUTF8(selectedPicturePath), 0, true));
    // A failed load clears the path, so later draws do not try the file again.
    if (!selectedPicture) selectedPicturePath.clear();
  }
  return selectedPicture.get();
}

void BrushList::onParentSizeChanged() {
  Object::onParentSizeChanged();
  moveAndSize(x, y, width, height);
}

}  // namespace Vonti::Tessary::Framework
