#pragma once
// The framework's push button, toggle button and image button. The portable part keeps what a
// description gives a button (command, responder, behaviour, pictures, timings), owns its
// pictures, holds its four events, runs its visual state machine, writes its value into the
// bound data source on a click and follows that source back. Drawing, mouse tracking and the
// hold timer belong to its window-system twin (`Mac::Button`), which the element "button"
// creates; `Badge` derives from it too.

#include <map>
#include <string>

#include "framework/Bindings.h"
#include "framework/Events.h"
#include "framework/FrameworkObject.h"

namespace Vonti::Tessary::Framework {

class Badge;
class NativePicture;

class Button : public Object {
 public:
  enum ButtonStates : unsigned char { Normal = 0, Hover = 1, Active = 2, MouseDown = 3 };
  enum ButtonStyle : unsigned char { PushButton = 0, Iconic = 1, Bevel = 2 };
  enum ImageAlignOptions : unsigned char {
    AlignCenter = 0,
    AlignLeft = 1,
    AlignSizeToFit = 2,
    AlignFill = 3,
    AlignRight = 4,
    AlignTopRight = 5,
    AlignTopLeft = 6,
  };
  enum ImageCropOptions : unsigned char { CropNone = 0, CropRounded = 1, CropSquare = 2 };
  enum ButtonDirectEvent : unsigned char {
    DirectHit = 0,
    DirectMouseDown = 1,
    DirectMouseUp = 2,
    DirectCancelHold = 3
  };

  // The background picture of each state when the description gives none.
  static const wchar_t* defaultBackgroundImage(ButtonStates state);

  explicit Button(IFrameworkObject* parent);
  ~Button() override;

  void create() override;
  void initializeAttributes(std::map<std::string, std::string>& attributes) override;
  PaletteProxyType getProxyType() override;
  void onSourceChanged(const IDataSource* source) override;
  using Object::notify;
  void notify(const std::string& message, std::map<std::string, std::string>& parameters) override;
  void updateBounds() override;
  void onEnabledChanged(const IDataSource* source) override;

  virtual void onPictureChanged(const IDataSource* source);
  virtual void startHoldTimer() = 0;
  virtual void stopHoldTimer() = 0;
  virtual void onClick();
  virtual void onDoubleClick();
  virtual void onButtonDown();
  virtual void onButtonUp();
  virtual void onMouseOver();
  virtual void onMouseLeave();
  virtual void onDrag();
  virtual void onHoldTimer();
  virtual void updatePicture() = 0;
  virtual NativePicture* createCropImage(const NativePicture* picture) = 0;
  virtual void createThumbnailOutlines() = 0;
  virtual NativePicture* getThumbnailWithOutline(const ButtonStates& state) const;
  virtual void loadPicture();
  virtual void loadOverlay();
  virtual void updateDataSource();
  virtual void directDispatch(ButtonDirectEvent kind, void* event) = 0;
  virtual void* getUserData() const { return userData; }
  virtual void setUserData(void* data) { userData = data; }
  virtual NativePicture* getDragDropPicture() const { return getThumbnailWithOutline(Normal); }
  // For buttons other controls make: place, style, user data and embedding, then `create()`.
  virtual void create(const Rect& rect, ButtonStyle buttonStyle, void* data, bool embedded);
  virtual void setPictureResolution(long resolution, bool byWidth);
  virtual void redraw() { invalidate(); }
  virtual void postDestroyButton() = 0;
  virtual void setButtonAsDragSubviewTarget() {}
  virtual void setDisabledAlpha(float opacity);

  // The state machine; every change is gated by `isEnabled()` and followed by `invalidate()`.
  void setState(ButtonStates s);
  void setToggleState(bool on);

  // Pictures.
  void initPictureSource();
  NativePicture* getDisabledPicture();
  NativePicture* getBackground(ButtonStates s);
  void deleteBackgroundButtons();
  // The button keeps its own copy; null removes the picture.
  void setPicture(const NativePicture* newPicture);
  void setImage(const std::wstring& path);
  void setOverlayImage(const std::wstring& path);
  void setupImageListThumbnail();
  // Makes the button's badge through the item factory; the button does not own it.
  void addBadge(const std::wstring& imageFile, const std::wstring& disabledImageFile, ImageAlignOptions align,
                float percentWidth, long padding, const std::string& responderName, IDataSource* source,
                void* data);
  // The description-given parts of this button, then `other->create()`.
  void copyAttributesTo(Button* other) const;

  // Accessors and setters.
  IEvent& clickEvent() { return eventClick; }
  IEvent& doubleClickEvent() { return eventDoubleClick; }
  IEvent& dragEvent() { return eventDrag; }
  IEvent& clickAndHoldEvent() { return eventClickAndHold; }
  ButtonStates getState() const { return state; }
  short getCommandID() const { return commandId; }
  const std::string& getCommand() const { return command; }
  ImageAlignOptions getImageAlign() const { return imageAlign; }
  bool allowDragDrop() const { return dragDrop; }
  void allowDragDrop(bool allow) { dragDrop = allow; }
  void setHoldTime(long ms) { holdTime = ms; }
  void setIntervalTime(long ms) { intervalTime = ms; }
  long getHoldTime() const { return holdTime; }
  long getIntervalTime() const { return intervalTime; }
  void setImageAlign(ImageAlignOptions align) { imageAlign = align; }
  void setImageCrop(ImageCropOptions crop) { imageCrop = crop; }
  void setBackgroundColor(unsigned long colour) { backgroundColour = colour; }
  unsigned long getBackgroundColor() const { return backgroundColour; }
  void showBackgroundImages(bool show) { showBackground = show; }
  void setDefault(bool on) { isDefault = on; }
  void setInactive(bool on) { inactive = on; }
  void setClick(const std::string& responder, const std::string& functionName);
  void setToggle(bool on) { toggle = on; }
  bool isToggle() const { return toggle; }
  bool isSticky() const { return sticky; }
  bool isPushed() const { return pushed; }
  ButtonStyle getStyle() const { return style; }
  float getDisabledOpacity() const { return disabledOpacity; }
  long getImageResolution() const { return imageResolution; }
  const std::wstring& getImageFile() const { return imageFile; }
  const std::wstring& getDisabledImageFile() const { return disabledImageFile; }
  const std::wstring& getOverlayImageFile() const { return overlayImageFile; }
  const std::wstring& getBackgroundImageFile(ButtonStates s) const { return backgroundImageFiles[s]; }
  const std::string& getClickResponder() const { return clickResponder; }
  bool retainsFocus() const { return retainFocus; }
  bool isDefaultPushed() const { return isDefault; }
  bool isInactive() const { return inactive; }
  bool showsBackground() const { return showBackground; }
  bool isThumbnail() const { return thumbnailMode; }
  NativePicture* getPicture() const { return picture; }
  NativePicture* getOverlayPicture() const { return overlayPicture; }
  Badge* getBadge() const { return badge; }

 protected:
  NativePicture* disabledPicture = nullptr;
  std::string clickResponder;
  std::wstring imageFile;
  std::wstring disabledImageFile;
  std::wstring overlayImageFile;
  std::wstring backgroundImageFiles[4];
  bool toggle = false;
  bool sticky = false;
  ButtonStyle style = Bevel;
  bool pushed = false;
  short commandId = -1;
  std::string command;
  bool embed = false;
  ImageCropOptions imageCrop = CropNone;
  bool thumbnailMode = false;
  bool isDefault = false;
  NativePicture* picture = nullptr;
  NativePicture* overlayPicture = nullptr;
  NativePicture* backgroundPictures[4] = {};
  // Outlined thumbnails: 0 hover, 1 active and pressed, 2 normal.
  NativePicture* outlinedThumbnails[3] = {};
  Badge* badge = nullptr;
  bool retainFocus = false;
  void* userData = nullptr;
  ImageAlignOptions imageAlign = AlignCenter;
  unsigned long backgroundColour = 0xFFFFFFFF;
  bool showBackground = true;
  bool inactive = false;
  long holdTime = -1;
  long intervalTime = 0;
  bool dragDrop = false;
  long imageResolution = 0;
  float disabledOpacity = 1.0f;
  EventClick eventClick;
  EventDoubleClick eventDoubleClick;
  EventDrag eventDrag;
  EventClickAndHold eventClickAndHold;
  AttributeBinding<NativePicture*, Button> pictureBinding;
  ButtonStates state = Normal;

 private:
  void deleteThumbnailOutlines();
};

}  // namespace Vonti::Tessary::Framework
