#pragma once
// A small picture over a corner or the centre of a button (a visibility eye on a layer's
// thumbnail): clickable itself, showing its on or off picture as its Boolean data source says.
// It has no control of its own: the owning button sizes it, draws its picture and hands it the
// presses that land on it.

#include <string>

#include "framework/controls/Button.h"

namespace Vonti::Tessary::Framework {

class Badge : public Button {
 public:
  explicit Badge(IFrameworkObject* parent) : Button(parent) {}
  ~Badge() override;

  void startHoldTimer() override {}
  void stopHoldTimer() override {}
  void updatePicture() override {}
  NativePicture* createCropImage(const NativePicture*) override { return nullptr; }
  void createThumbnailOutlines() override {}
  void postDestroyButton() override {}
  // Only a press counts: it clicks the badge.
  void directDispatch(ButtonDirectEvent kind, void* event) override;
  void setPictureResolution(long resolution, bool byWidth) override;

  using Button::create;
  // An iconic sticky toggle of its owner, not flowed and hidden (the owner shows it); a percent
  // width outside [0, 100) keeps 20.
  virtual void create(const std::wstring& imageFile, const std::wstring& disabledImageFile,
                      ImageAlignOptions align, float percentWidth, long padding,
                      const std::string& responderName, void* data);
  // The on picture for a true Boolean source, the off picture for a false one; null without one.
  virtual NativePicture* getBadgePicture() const;

  float getPercentWidth() const { return percentWidth; }
  long getPadding() const { return paddingPixels; }
  // Keeps a copy as its button picture; null is ignored.
  void setBadgeImage(const NativePicture* shown);
  // The on and off pictures from their files, at the badge's resolution.
  void loadBadgePictures();

 private:
  NativePicture* onPicture = nullptr;
  NativePicture* offPicture = nullptr;
  float percentWidth = 20.0f;
  long paddingPixels = 0;
  std::wstring onFile;
  std::wstring offFile;
};

}  // namespace Vonti::Tessary::Framework
