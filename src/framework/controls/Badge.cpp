#include "framework/controls/Badge.h"

#include <cmath>

#include "framework/NativePicture.h"
#include "kvcore/strings/KVStringUTF8.h"

namespace Vonti::Tessary::Framework {

Badge::~Badge() {
  delete onPicture;
  delete offPicture;
}

void Badge::create(const std::wstring& image, const std::wstring& disabledImage, ImageAlignOptions align,
                   float percent, long padding, const std::string& responderName, void* data) {
  Button::create(Rect(0, 0, 1, 1), Iconic, data, true);
  if (percent >= 0.0f && percent < 100.0f) percentWidth = percent;
  paddingPixels = padding;
  if (IEventResponder* responder = findTaggedResponder(responderName))
    eventClick.registerForEvent(responder, nullptr);
  toggle = true;
  sticky = true;
  imageAlign = align;
  setFlowable(false);
  hide();
  onFile = image;
  offFile = disabledImage;
  loadBadgePictures();
}

void Badge::loadBadgePictures() {
  auto load = [this](const std::wstring& file) -> NativePicture* {
    if (file.empty()) return nullptr;
    return NativePicture::Load(TKVStringUTF8(getImagePath(file)), imageResolution, true);
  };
  delete onPicture;
  delete offPicture;
  onPicture = load(onFile);
  offPicture = load(offFile);
}

NativePicture* Badge::getBadgePicture() const {
  const auto* flag = dynamic_cast<const DataSource<bool>*>(getDataSource());
  if (!flag) return nullptr;
  return flag->getValue() ? onPicture : offPicture;
}

void Badge::setPictureResolution(long resolution, bool byWidth) {
  if (onPicture) onPicture->SetResolution(resolution, byWidth);
  if (offPicture) offPicture->SetResolution(resolution, byWidth);
}

void Badge::setBadgeImage(const NativePicture* shown) {
  if (shown) setPicture(shown);
}

void Badge::directDispatch(ButtonDirectEvent kind, void*) {
  if (kind == DirectMouseDown) onClick();
}

}  // namespace Vonti::Tessary::Framework
