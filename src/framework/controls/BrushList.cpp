#include "framework/controls/BrushList.h"

#include "framework/AttributeText.h"
#include "kvcore/strings/KVStringUTF8.h"

namespace Vonti::Tessary::Framework {

void BrushList::initializeAttributes(std::map<std::string, std::string>& attributes) {
  Object::initializeAttributes(attributes);
  ReadNumber(Attribute(attributes, "cell-height"), cellHeight);
  ReadNumber(Attribute(attributes, "text-offset-y"), textOffsetY);
  const std::wstring path = getImagePath(L"selected-brush.png");
  selectedPicture.reset(path.empty() ? nullptr : NativePicture::Load(TKVStringUTF8(path), 0, true));
}

void BrushList::onParentSizeChanged() {
  Object::onParentSizeChanged();
  moveAndSize(x, y, width, height);
}

}  // namespace Vonti::Tessary::Framework
