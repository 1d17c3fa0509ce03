/*
 * Implements a button that does not draw itself: it keeps the state, the pictures and the link to
 * a data source, and calls hooks such as updatePicture and startHoldTimer for the rest. Pointer
 * calls move the state machine, where pushed holds a toggle's lasting value and state what is
 * shown. A click first writes the button's value to its data source and then fires the event; a
 * change of the source comes back through onSourceChanged and sets the toggle. Disabled,
 * background and glow pictures are made on demand and cached, so code that replaces the main
 * picture must drop what was derived from it.
 */
#include "framework/controls/Button.h"

#include "framework/AttributeText.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "framework/ItemFactory.h"
#include "framework/Messages.h"
#include "framework/NativePicture.h"
#include "framework/controls/Badge.h"
#include "kvcore/strings/KVStringUTF8.h"

namespace Vonti::Tessary::Framework {
namespace {

// Stream extraction of the field's type; an empty or unreadable text leaves the field.
template <class N>
void ReadNumberOrHex(const std::string& text, N& field, bool hex = false) {
  // With hex set, "FF" reads as 255. Extraction stops at the first character that does not fit, so
  // "12px" reads as 12.
  if (text.empty()) return;
  std::istringstream in(text);
  if (hex) in >> std::hex;
  N value{};
  if (in >> value) field = value;
}

bool Contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

// The caller owns the result; an empty path gives null without trying a load.
NativePicture* LoadPicture(const std::wstring& path, long resolution) {
  if (path.empty()) return nullptr;
  return NativePicture::Load(TKVStringUTF8(path), resolution, true);
}

template <class T>
void DeleteAndClear(T*& pointer) {
  // The pointer is cleared because the picture caches test it for null to decide whether to load
  // again.
  delete pointer;
  pointer = nullptr;
}

}  // namespace

const wchar_t* Button::defaultBackgroundImage(ButtonStates s) {
  static const wchar_t* const kImages[] = {
      L"toolbox/tb-normal-othertool.png",
      L"toolbox/tb-hover-othertool.png",
      L"toolbox/tb-active-othertool.png",
      L"toolbox/tb-mousedown-othertool.png",
  };
  // The mask keeps the index within the four entries.
  return kImages[s & 3];
}

Button::Button(IFrameworkObject* parent) : Object(parent) {
  textAlignment = TextAlignment(TextAlignment::kHCenter | TextAlignment::kEllipsis);
}

Button::~Button() {
  // These pictures are the button's own, since setPicture copies what it is given.
  delete picture;
  delete disabledPicture;
  delete overlayPicture;
  deleteThumbnailOutlines();
  deleteBackgroundButtons();
}

void Button::deleteThumbnailOutlines() {
  for (NativePicture*& outline : outlinedThumbnails) DeleteAndClear(outline);
}

void Button::initializeAttributes(std::map<std::string, std::string>& attributes) {
  Object::initializeAttributes(attributes);
  auto get = [&attributes](const char* name) { return Attribute(attributes, name); };

  // The cached backgrounds may come from files this description replaces.
  deleteBackgroundButtons();
  command = get("command");
  // A text command wins: the numeric id is read only without one, and stays as it was otherwise.
  if (command.empty()) ReadNumberOrHex(get("command-id"), commandId);
  clickResponder = get("onClick");

  const std::string behaviour = get("behaviour");
  toggle = Contains(behaviour, "toggle");
  sticky = Contains(behaviour, "sticky");
  retainFocus = Contains(behaviour, "retain-focus");
  dragDrop = Contains(behaviour, "drag-drop");

  if (const std::string image = get("image-file"); !image.empty()) {
    const std::wstring wide = utf8_to_w(image);
    constexpr std::size_t kEnabledTag = 8;    // "enabled:"
    constexpr std::size_t kDisabledTag = 10;  // ";" and "disabled:"
    if (wide.find(L"enabled:") != std::wstring::npos) {
      // Expects "enabled:" at the start and "disabled:" right after the semicolon. In
      // "enabled:a.png;disabled:b.png" the semicolon is at 13, so the first name is the 5
      // characters from 8 and the second starts at 13 + 10 = 23. Tagged text without a semicolon
      // changes neither name.
      if (const std::size_t semicolon = wide.find(L';'); semicolon != std::wstring::npos) {
        imageFile =
            semicolon > kEnabledTag ? wide.substr(kEnabledTag, semicolon - kEnabledTag) : std::wstring();
        disabledImageFile =
            semicolon + kDisabledTag <= wide.size() ? wide.substr(semicolon + kDisabledTag) : std::wstring();
      }
    } else {
      imageFile = wide;
    }
  }
  if (!imageFile.empty()) {
    const std::string align = get("image-align");
    if (align == "left") imageAlign = AlignLeft;
    else if (align == "size-to-fit") imageAlign = AlignSizeToFit;
    ReadNumberOrHex(get("image-resolution"), imageResolution);
    // A missing or non-positive resolution falls back to the width the base class has read.
    if (imageResolution < 1) imageResolution = width;
  }
  if (const std::string overlay = get("image-overlay"); !overlay.empty())
    overlayImageFile = utf8_to_w(overlay);

  const std::string type = get("image-button-type");
  if (Contains(type, "iconic")) style = Iconic;
  else if (Contains(type, "pushbutton")) style = PushButton;
  if (Contains(type, "no-background")) showBackground = false;
  if (Contains(type, "inactive")) inactive = true;

  isDefault = get("default-pushed") == "true";
  ReadNumberOrHex(get("bg-color"), backgroundColour, true);
  if (toggle) {
    // The default sets both fields, as pushed alone would not change what is shown until the next
    // setState.
    pushed = isDefault;
    if (isDefault) state = Active;
  }
  if (showBackground) {
    const char* const names[] = {"image-up", "image-over", "image-down", "image-pushed"};
    for (int s = 0; s < 4; ++s)
      if (const std::string file = get(names[s]); !file.empty()) backgroundImageFiles[s] = getImagePath(file);
  }
  ReadNumberOrHex(get("hold-time"), holdTime);
  ReadNumberOrHex(get("interval-time"), intervalTime);
  if (const std::string opacity = get("disabled-opacity"); !opacity.empty()) {
    float value = disabledOpacity;
    ReadNumberOrHex(opacity, value);
    // NaN is dropped because clamp would pass it through; 1.5 becomes 1.
    if (!std::isnan(value)) disabledOpacity = std::clamp(value, 0.0f, 1.0f);
  }
}

void Button::create() {
  Object::create();
  if (clickResponder == "proxy") {
    // With neither an id nor a text command, the proxy is made from the function name alone.
    if (commandId == -1 && command.empty()) createPaletteProxyObject(function, -1, PaletteProxyType::kNone);
    IEventResponder* responder = nullptr;
    if (auto find = palette_proxy_hooks().responder; find && paletteProxy) responder = find(paletteProxy);
    if (responder) {
      // Double clicks are wired only for buttons with a command, the value onDoubleClick writes to
      // the source.
      if (commandId != -1 || !command.empty()) eventDoubleClick.registerForEvent(responder, nullptr);
      eventClick.registerForEvent(responder, nullptr);
    }
  } else if (IEventResponder* responder = findTaggedResponder(clickResponder)) {
    eventClick.registerForEvent(responder, nullptr);
  }
}

void Button::create(const Rect& rect, ButtonStyle buttonStyle, void* data, bool embedded) {
  x = rect.x;
  y = rect.y;
  // A size of kNotSet takes the default. The fields are all filled before create() runs, so that
  // its overrides find them set.
  width = rect.width != kNotSet ? rect.width : getDefaultWidth();
  height = rect.height != kNotSet ? rect.height : getDefaultHeight();
  embed = embedded;
  style = buttonStyle;
  userData = data;
  create();
}

PaletteProxyType Button::getProxyType() {
  // The id is tested first, so it decides when both an id and a text command are set.
  if (commandId != -1) return PaletteProxyType::kShort;
  if (!command.empty()) return PaletteProxyType::kString;
  return PaletteProxyType::kNone;
}

// Takes effect only before create(), which reads both values when it registers the click.
void Button::setClick(const std::string& responder, const std::string& functionName) {
  clickResponder = responder;
  function = functionName;
}

void Button::setDisabledAlpha(float opacity) {
  if (!std::isnan(opacity)) disabledOpacity = std::clamp(opacity, 0.0f, 1.0f);
}

// --- pictures ---

void Button::initPictureSource() {
  if (imageFile.empty()) return;
  // The image text may name a data source instead of a file. Then the picture follows that source
  // through onPictureChanged; otherwise it is loaded once from the file.
  const std::string narrow = w_to_utf8(imageFile);
  if (AttributeBinding<NativePicture*, Button>::isTaggedDataSource(narrow))
    pictureBinding.bind(narrow, nullptr, this, &Button::onPictureChanged);
  else loadPicture();
}

void Button::loadPicture() {
  DeleteAndClear(picture);
  // The disabled picture may be derived from the old one, so both go together.
  DeleteAndClear(disabledPicture);
  picture = LoadPicture(getImagePath(imageFile), imageResolution);
}

void Button::loadOverlay() {
  DeleteAndClear(overlayPicture);
  if (!overlayImageFile.empty())
    overlayPicture = LoadPicture(getImagePath(overlayImageFile), imageResolution);
}

// Made on first use, from its own file if one is named, otherwise from the current picture. A null
// result is not remembered, so the next call tries again.
NativePicture* Button::getDisabledPicture() {
  if (disabledPicture) return disabledPicture;
  if (disabledImageFile.empty()) {
    if (picture) disabledPicture = picture->getDisabled(disabledOpacity);
  } else {
    disabledPicture = LoadPicture(getImagePath(disabledImageFile), imageResolution);
  }
  return disabledPicture;
}

NativePicture* Button::getBackground(ButtonStates s) {
  const int i = s & 3;
  if (backgroundPictures[i]) return backgroundPictures[i];
  const std::wstring& given = backgroundImageFiles[i];
  // Tries the given file, then the default image for the state. If neither loads, hover, active
  // and mouse-down get a glow made from the button's picture, while normal stays without a
  // background.
  backgroundPictures[i] =
      LoadPicture(given.empty() ? getImagePath(defaultBackgroundImage(s)) : given, imageResolution);
  if (!backgroundPictures[i] && picture) {
    if (s == Hover) backgroundPictures[i] = picture->getHoverGlow();
    else if (s == Active || s == MouseDown) backgroundPictures[i] = picture->getSelectedGlow();
  }
  return backgroundPictures[i];
}

void Button::deleteBackgroundButtons() {
  for (NativePicture*& background : backgroundPictures) DeleteAndClear(background);
}

void Button::setPicture(const NativePicture* newPicture) {
  // Beyond saving work, this protects the copy below: passing the button's own picture would
  // otherwise delete it before it is copied.
  if (newPicture == picture) return;
  DeleteAndClear(picture);
  DeleteAndClear(disabledPicture);
  if (newPicture) picture = new NativePicture(newPicture);
  if (thumbnailMode) {
    // Without a picture there is nothing to outline, so only the display and bounds are refreshed.
    if (!picture) {
      updatePicture();
      updateBounds();
      return;
    }
    createThumbnailOutlines();
  }
  // Cached backgrounds can be glows of the previous picture, so they are made anew on demand.
  if (picture) deleteBackgroundButtons();
  updatePicture();
  updateBounds();
}

void Button::onPictureChanged(const IDataSource* source) {
  // Sources of another type are ignored. The source keeps its own picture, since setPicture takes
  // a copy.
  if (const auto* typed = dynamic_cast<const DataSource<NativePicture*>*>(source))
    setPicture(typed->getValue());
}

void Button::setPictureResolution(long resolution, bool byWidth) {
  if (picture) picture->SetResolution(resolution, byWidth);
  deleteBackgroundButtons();
}

void Button::setImage(const std::wstring& path) {
  imageFile = path;
  initPictureSource();
  updatePicture();
}

void Button::setOverlayImage(const std::wstring& path) {
  overlayImageFile = path;
  loadOverlay();
  updatePicture();
  updateBounds();
}

// Toggle and sticky together make a thumbnail act like a radio button: pressing a pushed one does
// not release it, and only setToggleState does, usually from onSourceChanged.
void Button::setupImageListThumbnail() {
  thumbnailMode = true;
  toggle = true;
  sticky = true;
}

NativePicture* Button::getThumbnailWithOutline(const ButtonStates& s) const {
  // The outlines are stored as 0 for hover, 1 for active or pressed and 2 for the remaining state.
  if (s == Active || s == MouseDown) return outlinedThumbnails[1];
  if (s == Hover) return outlinedThumbnails[0];
  return outlinedThumbnails[2];
}

void Button::addBadge(const std::wstring& image, const std::wstring& disabledImage, ImageAlignOptions align,
                      float percentWidth, long padding, const std::string& responderName, IDataSource* source,
                      void* data) {
  badge = dynamic_cast<Badge*>(ItemFactory::instance()->createObject("badge", this));
  if (!badge) return;
  badge->create(image, disabledImage, align, percentWidth, padding, responderName, data);
  // The badge, not this button, listens to the source, whose value chooses between its on and off
  // pictures. A null source leaves it without one.
  if (source) source->registerForChangeNotifications(badge, true);
}

void Button::copyAttributesTo(Button* other) const {
  other->anchorStyle = anchorStyle;
  other->dockStyle = dockStyle;
  other->caption = caption;
  other->tooltip = tooltip;
  other->visible = visible;
  other->updateCategory = updateCategory;
  other->function = function;
  other->dataSourceName = dataSourceName;
  other->clickResponder = clickResponder;
  for (int s = 0; s < 4; ++s) other->backgroundImageFiles[s] = backgroundImageFiles[s];
  other->toggle = toggle;
  other->sticky = sticky;
  other->style = style;
  other->pushed = pushed;
  other->commandId = commandId;
  other->command = command;
  other->isDefault = isDefault;
  // Goes through setPicture so that the other button owns a copy; sharing the pointer would delete
  // the picture twice.
  other->setPicture(picture);
  other->retainFocus = retainFocus;
  other->imageAlign = imageAlign;
  other->backgroundColour = backgroundColour;
  other->showBackground = showBackground;
  // Last, because it wires the click from the responder, function and command copied above.
  other->create();
}

// --- bounds ---

void Button::updateBounds() {
  // The size starts from the picture and only grows for the overlay and backgrounds: a 24 by 24
  // picture with a 16 by 30 overlay gives 24 by 30. Without a valid picture it starts from the
  // current size.
  if (controlSize == kSizeToFit && imageAlign != AlignSizeToFit) {
    if (picture && picture->Valid()) {
      width = picture->getWidth();
      height = picture->getHeight();
    }
    auto raise = [this](const NativePicture* p) {
      if (!p || !p->Valid()) return;
      width = std::max<long>(width, p->getWidth());
      height = std::max<long>(height, p->getHeight());
    };
    raise(overlayPicture);
    if (showBackground)
      for (int s = 0; s < 4; ++s) raise(getBackground(ButtonStates(s)));
  }
  if (badge) {
    // The badge is centred and then shifted up and left by its padding. On a 100 by 60 button at
    // 0, 0 with 20 percent and padding 4, it is 20 by 12 at 40 - 4 = 36 and 24 - 4 = 20.
    const long w = long(double(width) * badge->getPercentWidth() / 100.0);
    const long h = long(double(height) * badge->getPercentWidth() / 100.0);
    const long pad = badge->getPadding();
    badge->moveAndSize(x + (width - w) / 2 - pad, y + (height - h) / 2 - pad, w, h);
    badge->setPictureResolution(w, true);
    badge->setBadgeImage(badge->getBadgePicture());
  }
}

// --- state machine ---

void Button::setState(ButtonStates s) {
  if (!isEnabled()) return;
  // A pushed toggle never falls back to normal or hover here: both requests become Active, so
  // callers need not test for it.
  state = (s == Normal || s == Hover) && toggle && pushed ? Active : s;
  invalidate();
}

void Button::onButtonDown() {
  if (!isEnabled()) return;
  state = MouseDown;
  invalidate();
  // A negative hold time turns click-and-hold off.
  if (holdTime >= 0) startHoldTimer();
}

void Button::onButtonUp() {
  stopHoldTimer();
  if (isEnabled()) {
    // A sticky button that is already pushed stays pushed, so pressing it again does not release
    // it.
    if (sticky && pushed) {
      state = MouseDown;
    } else {
      // Flipped before setState, which reads it: a released toggle becomes pushed and ends as
      // Active, a pushed one is released and ends as Hover.
      if (toggle) pushed = !pushed;
      setState(Hover);
    }
  }
  invalidate();
}

void Button::onMouseOver() {
  // A pushed toggle keeps its look under the pointer.
  if (state == Hover || (toggle && pushed)) return;
  if (isEnabled()) state = Hover;
  invalidate();
}

void Button::onMouseLeave() {
  stopHoldTimer();
  // For a pushed toggle this request ends as Active.
  if (isEnabled()) setState(Normal);
  invalidate();
}

void Button::onEnabledChanged(const IDataSource* source) {
  Object::onEnabledChanged(source);
  // Written directly, because setState does nothing on a disabled button and the hover look would
  // remain.
  if (!isEnabled() && state == Hover) state = Normal;
  updatePicture();
}

// Neither fires the click nor writes the data source, so onSourceChanged can call it without
// starting a loop. It also works while the button is disabled, keeping the toggle in step with its
// source.
void Button::setToggleState(bool on) {
  if (!toggle) return;
  pushed = on;
  state = on ? Active : Normal;
  invalidate();
}

// --- events ---

void Button::onClick() {
  if (!isEnabled()) return;
  // The source is written first, so click responders already find the new value there.
  updateDataSource();
  eventClick.fireEvent(this);
}

void Button::onDoubleClick() {
  if (!isEnabled()) return;
  // Only number and text sources are written here; a Boolean source is left alone.
  if (auto* shortSource = dynamic_cast<DataSource<short>*>(getDataSource())) shortSource->setValue(commandId);
  else if (auto* text = dynamic_cast<DataSource<TKVStringUTF8>*>(getDataSource()))
    text->setValue(TKVStringUTF8(command.c_str()));
  eventDoubleClick.fireEvent(this);
}

void Button::onDrag() { eventDrag.fireEvent(this); }

void Button::onHoldTimer() {
  // An interval of 0 means a single event, so the timer stops before the event fires. Otherwise it
  // runs on until the button is released or the pointer leaves.
  if (intervalTime == 0) stopHoldTimer();
  eventClickAndHold.fireEvent(this);
}

// --- data source ---

void Button::updateDataSource() {
  IDataSource* source = getDataSource();
  // The source's type decides what is written. For a Boolean source, a button with an id writes a
  // fixed value, so ids 1 and 0 can serve as an on and off pair; one without an id writes its
  // pushed state.
  if (auto* shortSource = dynamic_cast<DataSource<short>*>(source)) shortSource->setValue(commandId);
  else if (auto* text = dynamic_cast<DataSource<TKVStringUTF8>*>(source))
    text->setValue(TKVStringUTF8(command.c_str()));
  else if (auto* flag = dynamic_cast<DataSource<bool>*>(source))
    flag->setValue(commandId != -1 ? commandId != 0 : pushed);
}

void Button::onSourceChanged(const IDataSource* source) {
  if (const auto* text = dynamic_cast<const DataSource<TKVStringUTF8>*>(source)) {
    if (!command.empty()) setToggleState(text->getValue() == TKVStringUTF8(command.c_str()));
    // A thumbnail is matched by its user data, which must therefore point to a std::wstring
    // whenever it is set in this mode.
    if (thumbnailMode && userData)
      setToggleState(text->getValue() == TKVStringUTF8(*static_cast<const std::wstring*>(userData)));
  }
  // Buttons sharing a number source act as a group: with ids 1, 2 and 3, the value 2 pushes the
  // second and releases the others. For a Boolean source, id 0 is pushed by false and any other id
  // by true.
  if (commandId != -1) {
    if (const auto* shortSource = dynamic_cast<const DataSource<short>*>(source))
      setToggleState(shortSource->getValue() == commandId);
    else if (const auto* flag = dynamic_cast<const DataSource<bool>*>(source))
      setToggleState(flag->getValue() == (commandId != 0));
  } else if (const auto* flag = dynamic_cast<const DataSource<bool>*>(source)) {
    // Without an id the toggle follows the Boolean directly.
    setToggleState(flag->getValue());
  }
}

void Button::notify(const std::string& message, std::map<std::string, std::string>& parameters) {
  // Once the group has loaded, the default button writes its value, so that the source starts with
  // that choice.
  if (message == Messages::kGroup_FinishedLoading && isDefault) updateDataSource();
  Object::notify(message, parameters);
}

}  // namespace Vonti::Tessary::Framework
