/*
 * Shows a data source's pictures as a grid or a scrolling strip of thumbnail buttons, and lets the
 * user reorder them by dragging. A change of the entries source leads to `rebuild`, which retires
 * the old buttons and calls `drawControl` to make what is absent and lay it out. `metrics`
 * supplies the sizes that both layout and hit testing use, so the two agree. A drag sets
 * `dragSourceIndex` and `dropIndex`, which switch `positionControls` to a preview with a gap; a
 * drop clears them and writes the new order back to the source.
 */
#include "framework/controls/ImageListControl.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "framework/FrameworkHost.h"
#include "framework/ItemFactory.h"
#include "framework/Messages.h"
#include "framework/NativePicture.h"
#include "framework/Units.h"
#include "platform/PlatformLog.h"

namespace Vonti::Tessary::Framework {

namespace {

// Byte offsets in the flat form of the drag data. The key starts at 8 and the completion flag
// stands at 2056, which leaves 2048 bytes, or 512 characters of four bytes. `copyTo` and
// `copyFrom` must use the same offsets.
constexpr std::size_t kIdentifierOffset = 4;
constexpr std::size_t kKeyOffset = 8;
constexpr std::size_t kCompleteOffset = 2056;
constexpr short kLabelAlignment = 65;  // left, fit
constexpr float kBadgePercentWidth = 20.0f;
constexpr long kBadgePadding = 3;
constexpr float kScrollButtonDisabledAlpha = 0.25f;

std::string AttributeText(const std::map<std::string, std::string>& attributes, const char* name) {
  const auto it = attributes.find(name);
  return it == attributes.end() ? std::string() : it->second;
}

// A decimal number at the start of the text (white space first, a sign allowed); the field keeps
// its value when there is none.
void ReadLong(const std::string& text, long& field) {
  if (text.empty()) return;
  const char* start = text.c_str();
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(start, &end, 10);
  // Text after the number is ignored, so "12px" reads as 12; a number too large for a long leaves
  // the field as it was.
  if (end != start && errno == 0) field = value;
}

void ReadUnsigned32(const std::string& text, std::uint32_t& field) {
  const char* start = text.c_str();
  char* end = nullptr;
  errno = 0;
  const unsigned long long value = std::strtoull(start, &end, 10);
  // `strtoull` accepts a minus sign and wraps the value round, so text with a '-' anywhere is
  // refused, as is a value above 32 bits.
  if (end != start && errno == 0 && value <= 0xFFFFFFFFull && text.find('-') == std::string::npos)
    field = static_cast<std::uint32_t>(value);
}

long BaseUnit() { return static_cast<long>(screenMeasures().baseUnit); }

}  // namespace

// --- drag data ---

ImageListDragDropData::ImageListDragDropData(std::uint32_t id) : identifier(id) {}

// A button without user data, such as a scroll button, gives data whose key is not set here.
ImageListDragDropData::ImageListDragDropData(const Button* button, std::uint32_t id) : identifier(id) {
  if (button && button->getUserData()) setKey(*static_cast<const std::wstring*>(button->getUserData()));
}

void ImageListDragDropData::setKey(const std::wstring& text) {
  // Keeps one character free for the terminator, so a longer key is cut and would no longer match
  // an entry.
  key = text.substr(0, kKeyCharacters - 1);
  // The flat form ends the key at its first NUL.
  key = key.substr(0, key.find(L'\0'));
}

void ImageListDragDropData::copyTo(void* buffer) const {
  auto* bytes = static_cast<unsigned char*>(buffer);
  std::memcpy(bytes + kIdentifierOffset, &identifier, sizeof identifier);
  // Clearing the whole key area ends the key with a zero and leaves no stale characters behind it.
  std::memset(bytes + kKeyOffset, 0, kKeyCharacters * 4);
  for (std::size_t i = 0; i < key.size() && i < kKeyCharacters - 1; ++i) {
    // Characters are stored as four bytes whatever the width of `wchar_t`, which keeps the offsets
    // fixed.
    const std::uint32_t c = static_cast<std::uint32_t>(key[i]);
    std::memcpy(bytes + kKeyOffset + 4 * i, &c, 4);
  }
  bytes[kCompleteOffset] = complete ? 1 : 0;
}

void ImageListDragDropData::copyFrom(void* buffer) {
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  std::memcpy(&identifier, bytes + kIdentifierOffset, sizeof identifier);
  std::wstring text;
  for (std::size_t i = 0; i < kKeyCharacters - 1; ++i) {
    std::uint32_t c = 0;
    std::memcpy(&c, bytes + kKeyOffset + 4 * i, 4);
    // The first zero ends the key; a key area without one ends at `kKeyCharacters` - 1 characters.
    if (c == 0) break;
    text.push_back(static_cast<wchar_t>(c));
  }
  key = text;
  complete = bytes[kCompleteOffset] != 0;
}

// --- the list ---

ImageListControl::ImageListControl(IFrameworkObject* parent) : Object(parent) {}

// The timer goes first, because its callback holds a bare pointer to this list. `thumbnailKeys` is
// a member and so outlives this body: the keys the buttons point to still exist while the box is
// deleted.
ImageListControl::~ImageListControl() {
  Mac::removeEventLoopTimer(burialTimer);
  destroyBuried();
  // The box and the label belong to the list's parent, but their buttons answer to the list and
  // carry its keys: they go with it. The list is made before them, so its parent destroys it
  // first.
  auto destroy = [](Object*& part) {
    if (!part) return;
    if (IFrameworkObject* owner = part->getParentPtr()) owner->removeChild(part);
    delete part;
    part = nullptr;
  };
  destroy(groupBox);
  destroy(label);
}

void ImageListControl::initializeAttributes(std::map<std::string, std::string>& attributes) {
  Object::initializeAttributes(attributes);
  auto get = [&attributes](const char* name) { return AttributeText(attributes, name); };
  if (const std::string text = get("onClick"); !text.empty()) clickHandler = text;
  ReadLong(get("numCols"), columns);
  ReadLong(get("buttonSize"), buttonSize);
  ReadLong(get("spacing"), spacing);
  // Any non-empty text turns scrolling on, and "top" within it puts the first entry at the top.
  // The view size and the hold times are read only for a scrolling list.
  if (const std::string text = get("scrolling"); !text.empty()) {
    scrolling = true;
    scrollFromTop = text.find("top") != std::string::npos;
  }
  if (scrolling) {
    ReadLong(get("numInView"), entriesInView);
    ReadLong(get("hold-time"), holdTime);
    ReadLong(get("interval-time"), intervalTime);
  }
  const std::string crop = get("cropThumbnails");
  cropToCenter = crop.find("toCenter") != std::string::npos;
  cropLargestSquare = crop.find("largestSquare") != std::string::npos;
  if (const std::string text = get("drag-drop"); !text.empty()) {
    ReadUnsigned32(text, dragType);
    // A type of zero means no dragging, so a number that cannot be read leaves dragging off if no
    // type was set before.
    dragEnabled = dragType != 0;
  }
  badge = get("badge") == "true";
  if (get("badge-align") == "top-left") badgeAlign = Button::AlignTopLeft;
  badgeClick = get("badge-click");
  if (!badgeClick.empty()) badge = true;
  // Without columns the grid has no cells to divide into.
  refused = columns < 1;
  if (refused)
    platform::platform_log("The image list \"" +
                           (contentSourceName.empty() ? std::string("?") : contentSourceName) +
                           "\" has no columns (numCols below 1) and is not shown.");
}

// Makes no thumbnails itself: they come from `rebuild`, which the entries listener runs. A source
// that is not registered yet is waited for, so the list may be created before it.
void ImageListControl::create() {
  Object::create();
  if (contentSourceName.empty()) return;
  DataSourceRegistry& registry = DataSourceRegistry::instance();
  if (IDataSource* source = registry.find(contentSourceName))
    source->registerForChangeNotifications(&entriesListener, true);
  else registry.wait(contentSourceName, &entriesListener);
}

void ImageListControl::moveAndSize(long newX, long newY, long newWidth, long newHeight) {
  Object::moveAndSize(newX, newY, newWidth, newHeight);
  positionControls();
}

// --- metrics ---

bool ImageListControl::calculateMetrics() {
  // Takes the entry count afresh and derives the rows from it. False means there is nothing to lay
  // out, and the row values then keep what they had.
  entryCount = entriesSource ? static_cast<long>(entriesSource->getValue().size()) : 0;
  if (refused || entryCount < 1 || columns < 1) return false;
  // At least one row: a list with fewer entries than columns still has one.
  rows = std::max(1L, scrolling ? entriesInView : entryCount / columns);
  // Rounds up: 10 entries in 4 columns take (10 + 3) / 4 = 3 rows.
  rowCount = (entryCount + columns - 1) / columns;
  return true;
}

// Works from the current width each time, so nothing here goes stale after a resize. Unset sizes
// are derived to fill the width: at 200 wide with 4 columns the spacing is 200 * 0.1 / 5 = 4, a
// button is (200 - 5 * 4) / 4 = 45, and the box is 49 * 4 + 4 = 200 again.
ImageListControl::Metrics ImageListControl::metrics() const {
  Metrics m;
  if (columns < 1) return m;
  const double w = width == kNotSet ? 0.0 : double(width);
  m.spacing = spacing != kNotSet ? double(spacing) : w * 0.1 / double(columns + 1);
  m.buttonSize = buttonSize != kNotSet ? double(buttonSize) : (w - double(columns + 1) * m.spacing) / columns;
  m.boxWidth = (m.buttonSize + m.spacing) * columns + m.spacing;
  // A scrolling box is one row tall for each entry in view, plus a strip for each of the two
  // scroll buttons.
  m.boxHeight = scrolling ? entriesInView * (m.buttonSize + m.spacing) + m.spacing + 2.0 * scrollButtonHeight
                          : std::max(1L, rows) * (m.buttonSize + m.spacing) + m.spacing;
  return m;
}

Size ImageListControl::getBoxSize() const {
  if (rows < 1) return {};
  const Metrics m = metrics();
  return {long(m.boxWidth), long(m.boxHeight)};
}

double ImageListControl::getSpacing() const { return metrics().spacing; }
double ImageListControl::getButtonSize() const { return metrics().buttonSize; }

// --- building ---

void ImageListControl::DynamicEntriesListener::onSourceChanged(const IDataSource* source) {
  // The const is cast away because `moveEntry` later writes the new order through this same
  // source.
  auto* entries = dynamic_cast<DataSource<NativePicturePromiseList>*>(const_cast<IDataSource*>(source));
  if (entries) list->rebuild(entries);
}

// Replaces all thumbnails. The old ones are only hidden and detached here and are destroyed later
// from a timer: a drop can lead here while the dragged button's own event is still running,
// through `onDrag`, `execute` and `moveEntry`, and deleting the button then would pull it from
// under its caller.
void ImageListControl::rebuild(DataSource<NativePicturePromiseList>* source) {
  for (Button* button : thumbnails) {
    button->hide();
    if (IFrameworkObject* owner = button->getParentPtr()) owner->removeChild(button);
    if (selectionSource) selectionSource->unregisterForChangeNotifications(button);
  }
  for (std::size_t i = 0; i < thumbnails.size(); ++i) {
    // The key travels with its button, whose user data points at the string; moving the
    // `unique_ptr` leaves the string where it is.
    buried.emplace_back(thumbnails[i], std::move(thumbnailKeys[i]));
  }
  thumbnails.clear();
  thumbnailKeys.clear();
  // One pending timer serves several rebuilds, since each adds to the same list. If no timer could
  // be installed, the buttons are destroyed at once.
  if (!buried.empty() && !burialTimer)
    burialTimer = Mac::installEventLoopTimer(0, 0, destroyBuriedLater, this);
  if (!burialTimer) destroyBuried();
  // The source must be set, and the thumbnails emptied, before `drawControl`, which makes buttons
  // only when it finds none.
  entriesSource = source;
  drawControl();
  // Applies the current selection again, so that a scrolling list brings the selected entry into
  // view among the new buttons.
  if (selectionSource) onSourceChanged(selectionSource);
}

void ImageListControl::destroyBuried() {
  std::vector<std::pair<Button*, std::unique_ptr<std::wstring>>> graves;
  // The swap empties the member first, so buttons buried while this loop runs go into a fresh list
  // and not into the one being walked.
  graves.swap(buried);
  for (auto& [button, key] : graves) button->postDestroyButton();
}

void ImageListControl::destroyBuriedLater(void* data) {
  auto* list = static_cast<ImageListControl*>(data);
  // Must be cleared, or the next `rebuild` would take the spent timer for a pending one and leave
  // its buttons undestroyed.
  list->burialTimer = {};
  list->destroyBuried();
}

// May run many times: each part is made only if absent, and then everything is laid out again.
// With no entries it returns before touching any part.
void ImageListControl::drawControl() {
  if (!calculateMetrics()) return;
  ItemFactory* factory = ItemFactory::instance();
  if (!caption.empty() && !label) {
    labelHeight = BaseUnit();
    label = dynamic_cast<Object*>(factory->createObject("label", getParentPtr()));
    if (label) {
      label->setCaption(caption);
      label->setTextAlignment(kLabelAlignment);
      label->preCreate();
      // A placeholder size; `positionControls` gives the real place once the metrics are known.
      label->moveAndSize(0, 0, 1, 1);
      label->create();
      label->setFlowable(false);
    }
  }
  if (caption.empty()) labelHeight = 0;
  if (!groupBox) {
    groupBox = dynamic_cast<Object*>(factory->createObject("groupbox", getParentPtr()));
    if (groupBox) {
      groupBox->preCreate();
      groupBox->create();
      groupBox->setFlowable(false);
      if (dragEnabled)
        if (auto* area = dynamic_cast<DragDrop::IArea*>(groupBox)) area->setTarget(this);
    }
  }
  // Comes before the layout because it sets `scrollButtonHeight`, which the box height and the
  // thumbnail positions include.
  if (scrolling) makeScrollButtons();
  if (thumbnails.empty() && entriesSource) makeThumbnails();
  drawAllThumbnailButtons();
}

// Builds a button that scrolls by one entry on a click and again through the hold event while it
// is held. Its user data is null, as it stands for no entry.
Button* ImageListControl::makeScrollButton(EventResponder& click, EventResponder& hold) {
  auto* button = dynamic_cast<Button*>(ItemFactory::instance()->createObject("button", groupBox));
  if (!button) return nullptr;
  button->create(Rect(0, 0, 1, 1), Button::Iconic, nullptr, true);
  button->clickEvent().registerForEvent(&click, nullptr);
  button->clickAndHoldEvent().registerForEvent(&hold, nullptr);
  button->setHoldTime(holdTime);
  button->setIntervalTime(intervalTime);
  button->setFlowable(false);
  button->setImageAlign(Button::AlignFill);
  button->setDisabledAlpha(kScrollButtonDisabledAlpha);
  button->showBackgroundImages(false);
  if (dragEnabled) button->setButtonAsDragSubviewTarget();
  return button;
}

void ImageListControl::makeScrollButtons() {
  scrollButtonHeight = BaseUnit();
  if (!groupBox) return;
  if (!scrollUpButton) scrollUpButton = makeScrollButton(scrollUpHandler, scrollUpHoldHandler);
  if (!scrollDownButton) scrollDownButton = makeScrollButton(scrollDownHandler, scrollDownHoldHandler);
}

// Makes one button for each entry. It needs the box, the click responder and the selection source;
// while one is lacking it makes none, and the next `drawControl` tries again because the list is
// still empty.
void ImageListControl::makeThumbnails() {
  if (!groupBox) return;
  // The handler is named by whatever follows the tag in the attribute.
  if (clickHandler.find(kEventResponderTag) != std::string::npos)
    clickResponder = EventResponderRegistry::instance()->find(
        clickHandler.substr(clickHandler.find(kEventResponderTag) + kEventResponderTag.size()));
  if (!selectionSource && !dataSourceName.empty())
    selectionSource =
        dynamic_cast<DataSource<TKVStringUTF8>*>(DataSourceRegistry::instance().find(dataSourceName));
  if (!clickResponder || !selectionSource) return;
  const NativePicturePromiseList& entries = entriesSource->getValue();
  auto visibility = framework_host_hooks().layer_visibility_source;
  for (long index = 0; index < entryCount; ++index) {
    auto* button = dynamic_cast<Button*>(ItemFactory::instance()->createObject("button", groupBox));
    // Stopping early leaves fewer buttons than entries, which is why the layout code also checks
    // indexes against `thumbnails.size()`.
    if (!button) break;
    const NativePicturePromise& promise = entries[std::size_t(index)];
    // The button keeps a bare pointer to this string, so it lives on the heap, where growth of
    // `thumbnailKeys` does not move it.
    auto key = std::make_unique<std::wstring>(promise.getKey());
    button->create(Rect(0, 0, 1, 1), Button::Iconic, key.get(), true);
    button->setupImageListThumbnail();
    if (cropLargestSquare) button->setImageCrop(Button::CropSquare);
    else if (cropToCenter) button->setImageCrop(Button::CropRounded);
    else button->setImageAlign(Button::AlignSizeToFit);
    button->clickEvent().registerForEvent(clickResponder, nullptr);
    if (dragEnabled) {
      button->allowDragDrop(true);
      button->dragEvent().registerForEvent(&dragHandler, nullptr);
    }
    selectionSource->registerForChangeNotifications(button, true);
    button->showBackgroundImages(false);
    button->setFlowable(false);
    if (dragEnabled) button->setButtonAsDragSubviewTarget();
    button->setTooltip(promise.getDisplay());
    // The badge needs the layers model; without it no badge shows.
    if (badge && visibility)
      button->addBadge(L"LayersPalette/Visible.png", L"LayersPalette/Hidden.png", badgeAlign,
                       kBadgePercentWidth, kBadgePadding, badgeClick, visibility(*key), key.get());
    // Both vectors must grow together: `indexOfKey` finds a place in the keys that is then used
    // for the buttons.
    thumbnails.push_back(button);
    thumbnailKeys.push_back(std::move(key));
  }
  selectionSource->registerForChangeNotifications(this, true);
}

// --- layout and drawing ---

bool ImageListControl::shownOnScreen() const {
  // One hidden ancestor is enough to keep the list off the screen.
  for (const IFrameworkObject* object = this; object; object = object->getParentPtr())
    if (!object->getVisibility()) return false;
  return true;
}

void ImageListControl::showPicture(Button* button, long index) {
  // A picture may be costly to make (a paper applied to a canvas): a list on a hidden palette
  // asks for none until its window shows.
  if (!entriesSource || !validIndex(index) || !shownOnScreen()) return;
  NativePicture* shown = entriesSource->getValue()[std::size_t(index)].getPicture();
  if (!shown) return;
  // The button keeps its own copy; the same image needs none again.
  if (button->getPicture() && button->getPicture()->GetPicture() == shown->GetPicture()) return;
  button->setPicture(shown);
}

// Places every part from the present state, choosing the drag preview only while both drag indexes
// are set. When the pointer leaves, `dropIndex` becomes -1 and the plain grid returns.
void ImageListControl::positionControls() {
  if (width == kNotSet || height == kNotSet || columns == 0 || refused) return;
  const Metrics m = metrics();
  const long boxHeight = long(m.boxHeight);
  if (label) label->moveAndSize(x, y, width, labelHeight);
  if (groupBox) groupBox->moveAndSize(x, labelHeight, width, boxHeight);
  if (scrolling && scrollUpButton && scrollDownButton) {
    const long u = BaseUnit() / 5;
    const long top = u, bottom = boxHeight - scrollButtonHeight - u;
    // Up means towards entry 0. In a list that fills from the bottom that entry is lowest, so the
    // two buttons change ends, while the arrow pictures stay with the ends.
    Button* atTop = scrollFromTop ? scrollUpButton : scrollDownButton;
    Button* atBottom = scrollFromTop ? scrollDownButton : scrollUpButton;
    atTop->moveAndSize(u, top, width - 2 * u, scrollButtonHeight);
    atBottom->moveAndSize(u, bottom, width - 2 * u, scrollButtonHeight);
    if (atTop->getImageFile() != L"IMScrollArrow_Up.png") atTop->setImage(L"IMScrollArrow_Up.png");
    if (atBottom->getImageFile() != L"IMScrollArrow_Down.png") atBottom->setImage(L"IMScrollArrow_Down.png");
  }
  if (dragSourceIndex != -1 && dropIndex != -1) layoutDrag(m);
  else layoutGrid(m);
}

// Here `k` is a slot on screen and `index` the entry in it. With spacing 4, buttons of 45 and 3
// columns, slot 4 of a plain grid is column 1, row 1, at 4 + 49 = 53 both ways.
void ImageListControl::layoutGrid(const Metrics& m) {
  const double s = m.spacing, b = m.buttonSize, H = m.boxHeight;
  const long placed = scrolling ? entriesInView : entryCount;
  const long first = scrolling ? firstVisible : 0;
  for (long k = 0; k < placed; ++k) {
    const long index = first + k;
    const long column = k % columns, row = k / columns;
    const double left = s + column * (b + s);
    double top = 0;
    if (!scrolling) top = s + row * (b + s);
    else if (scrollFromTop) top = s + scrollButtonHeight + row * (b + s);
    else top = H - scrollButtonHeight - s - b - row * (b + s);
    if (!validIndex(index) || std::size_t(index) >= thumbnails.size()) continue;
    Button* button = thumbnails[std::size_t(index)];
    button->moveAndSize(long(left), long(top), long(b), long(b));
    button->show();
    showPicture(button, index);
  }
}

// Previews the drop in a single column: the dragged thumbnail is left out and a gap stands at the
// drop place.
void ImageListControl::layoutDrag(const Metrics& m) {
  const double s = m.spacing, b = m.buttonSize;
  // Limited by the view, the entries and the buttons left from `firstVisible` on, so the indexing
  // below stays in range.
  const long count =
      std::min<long>(std::min(entriesInView > 0 ? entriesInView : entryCount, entryCount),
                     long(thumbnails.size()) - std::min<long>(firstVisible, long(thumbnails.size())));
  std::vector<Button*> working;
  for (long i = 0; i < count; ++i) working.push_back(thumbnails[std::size_t(firstVisible + i)]);
  if (working.empty()) return;
  Button* hidden = nullptr;
  // One button must give way to the gap. If the dragged one is scrolled out of view, the end
  // nearest to it gives way. With entries 2 to 5 in view, entry 0 dragged and `dropIndex` 4, entry
  // 2 is hidden and the view reads 3, 4, gap, 5, just as it will after the move.
  if (dragSourceIndex >= firstVisible && dragSourceIndex < firstVisible + count) {
    hidden = thumbnails[std::size_t(dragSourceIndex)];
    working.erase(working.begin() + (dragSourceIndex - firstVisible));
  } else if (dragSourceIndex < firstVisible) {
    hidden = working.front();
    working.erase(working.begin());
  } else {
    hidden = working.back();
    working.pop_back();
  }
  hidden->hide();
  // A drop index outside the view puts the gap at the nearer end.
  const long gap = std::clamp(dropIndex - firstVisible, 0L, long(working.size()));
  working.insert(working.begin() + gap, nullptr);
  double top = s + scrollButtonHeight;
  for (Button* button : working) {
    if (button) button->moveAndSize(long(s), long(top), long(b), long(b));
    top += b + s;
  }
  for (Button* button : working) {
    if (!button || !button->getVisibility()) continue;
    // Found by key, since a button's place in `working` no longer tells its entry.
    const long index = indexOfKey(*static_cast<const std::wstring*>(button->getUserData()));
    showPicture(button, index);
    button->show();
    button->redraw();
  }
}

void ImageListControl::drawAllThumbnailButtons() {
  positionControls();
  // Scrolling changes which thumbnails belong in view, so all are hidden before the present ones
  // are shown.
  if (scrolling)
    for (Button* button : thumbnails) button->hide();
  visibleCount = 0;
  const long first = scrolling ? firstVisible : 0;
  const long last = scrolling ? firstVisible + entriesInView : entryCount;
  for (long index = first; index < last; ++index) {
    if (!validIndex(index) || std::size_t(index) >= thumbnails.size()) continue;
    thumbnails[std::size_t(index)]->show();
    thumbnails[std::size_t(index)]->invalidate();
    ++visibleCount;
  }
  if (!scrolling || !scrollUpButton || !scrollDownButton) return;
  // Everything fits, so there is nowhere to scroll.
  if (entriesInView >= entryCount && visibleCount == entryCount) {
    scrollUpButton->disable();
    scrollDownButton->disable();
    return;
  }
  if (firstVisible != 0) scrollUpButton->enable();
  else scrollUpButton->disable();
  // With 10 entries and 4 in view, down stops at `firstVisible` 6, where entries 6 to 9 show. It
  // also stops when the view is not full.
  if (firstVisible == entryCount - entriesInView || entriesInView > visibleCount) scrollDownButton->disable();
  else scrollDownButton->enable();
}

void ImageListControl::notify(const std::string& message, std::map<std::string, std::string>& parameters) {
  // Asks for the pictures that `showPicture` held back while the window was hidden.
  if (message == Messages::kWindow_Shown) positionControls();
  Object::notify(message, parameters);
}

// --- scrolling and selection ---

void ImageListControl::scrollUp() {
  // Makes no range check: `drawAllThumbnailButtons` disables the scroll buttons at the ends, and
  // other callers must count their steps.
  --firstVisible;
  drawAllThumbnailButtons();
}

void ImageListControl::scrollDown() {
  ++firstVisible;
  drawAllThumbnailButtons();
}

// Scrolls the least that brings the entry into view. With `firstVisible` 2 and 4 in view, entry 7
// takes 7 - 2 - 4 + 1 = 2 steps and ends up last; an entry already in view gives a count of zero
// or less and no step.
void ImageListControl::scrollToIndex(long index) {
  if (firstVisible > index) {
    for (long steps = firstVisible - index; steps > 0; --steps) scrollUp();
  } else {
    for (long steps = index - firstVisible - entriesInView + 1; steps > 0; --steps) scrollDown();
  }
}

// Gives -1 for an unknown key, and the last match if a key occurs twice.
long ImageListControl::indexOfKey(const std::wstring& key) const {
  long found = -1;
  for (std::size_t i = 0; i < thumbnailKeys.size(); ++i)
    if (*thumbnailKeys[i] == key) found = long(i);
  return found;
}

void ImageListControl::onSourceChanged(const IDataSource* source) {
  const auto* text = dynamic_cast<const DataSource<TKVStringUTF8>*>(source);
  if (!text) return;
  const long index = indexOfKey(std::wstring(text->getValue()));
  // A selection change during a drag is ignored, so the list does not scroll away under the
  // pointer.
  if (!scrolling || !validIndex(index) || dragInProgress) return;
  if (index >= firstVisible && index < firstVisible + entriesInView) return;
  scrollToIndex(index);
  drawAllThumbnailButtons();
}

// --- hit testing ---

long ImageListControl::findIndexAtPoint(const Point& point) const {
  // Gives the entry index under a point, or -1 if the point is not set or lies above or below the
  // rows. Sideways the point is held to the nearest column instead.
  if (point.x == kNotSet || point.y == kNotSet || columns < 1 || rows < 1) return -1;
  const Metrics m = metrics();
  const Rect client = getClientRect();
  // Starting half a spacing in puts the cell borders in the middle of the gaps. With spacing 4,
  // buttons of 45 and 4 columns from x = 0, cells are 49 wide from 2, so x = 100, halfway between
  // two buttons, begins column 2.
  const double ox = client.x + m.spacing / 2, oy = client.y + scrollButtonHeight + m.spacing / 2;
  const double h = m.boxHeight - (2.0 * scrollButtonHeight + m.spacing);
  const double w = m.boxWidth - m.spacing;
  const double px = double(point.x), py = double(point.y);
  long column = 0;
  if (px <= ox) column = 0;
  else if (px >= ox + w) column = columns - 1;
  else column = long((px - ox) / (w / columns));
  long row = -1;
  if (oy < py && py < oy + h) row = long((py - oy) / (h / rows));
  if (row == -1 || column == -1) return -1;
  long index = column + row * columns;
  // Below the last entry the answer is the last entry, so a drop in the empty part still has a
  // place.
  if (scrolling) index = std::min(index + firstVisible, entryCount - 1);
  return index;
}

// --- drag and drop ---

void ImageListControl::ButtonDragEventHandler::onDrag(const Object* source) {
  const auto* button = dynamic_cast<const Button*>(source);
  if (!button) return;
  // The data can live on the stack because `execute` returns only when the drag is over.
  ImageListDragDropData data(button, list->dragType);
  list->onDrag(&data, button->getDragDropPicture());
}

bool ImageListControl::onDrag(DragDrop::IData* data, const NativePicture* picture) {
  if (auto* own = dynamic_cast<ImageListDragDropData*>(data)) {
    // Both start at the dragged entry, so the gap opens in its own place and the other thumbnails
    // do not jump.
    dragSourceIndex = dropIndex = indexOfKey(own->getKey());
    dragInProgress = true;
    positionControls();
  }
  return DragDrop::execute(this, data, picture);
}

bool ImageListControl::isValid(const DragDrop::IData* data) const {
  // Null data makes the cast give null and is refused here.
  const auto* own = dynamic_cast<const ImageListDragDropData*>(data);
  return dragEnabled && own && own->getIdentifier() == dragType;
}

DragDrop::IData* ImageListControl::getDesiredDataType() const { return new ImageListDragDropData(dragType); }

bool ImageListControl::onDragOver(const Point& point) {
  // The new index must be known before the layout, which opens the gap there.
  dropIndex = findIndexAtPoint(point);
  if (!onDragOverScrollButtons(point)) positionControls();
  return true;
}

// Scrolls during a drag by sending the buttons a press while the pointer is over them and a cancel
// when it is not. True tells `onDragOver` to skip its own layout.
bool ImageListControl::onDragOverScrollButtons(const Point& point) {
  if (!scrolling || !scrollFromTop || point.x == kNotSet || point.y == kNotSet) return false;
  if (!scrollUpButton || !scrollDownButton) return false;
  // The hit area reaches two spacings past each side: with spacing 4, a button gains 8 on every
  // side.
  const long grow = long(2.0 * metrics().spacing);
  Rect up = scrollUpButton->getObjectRect();
  Rect down = scrollDownButton->getObjectRect();
  // `inflate` grows by its amounts in all: each side moves out by `grow`.
  up.inflate(2 * grow, 2 * grow);
  down.inflate(2 * grow, 2 * grow);
  const bool overUp = up.contains(point);
  scrollUpButton->directDispatch(overUp ? Button::DirectMouseDown : Button::DirectCancelHold, nullptr);
  if (down.contains(point)) {
    scrollDownButton->directDispatch(Button::DirectMouseDown, nullptr);
    return true;
  }
  scrollDownButton->directDispatch(Button::DirectCancelHold, nullptr);
  return overUp;
}

bool ImageListControl::onDrop(const Point& point, DragDrop::IData* data) {
  // Cleared first, so that the layouts run by the move draw the plain grid without a gap.
  dragSourceIndex = dropIndex = -1;
  const long index = findIndexAtPoint(point);
  auto* own = dynamic_cast<ImageListDragDropData*>(data);
  if (index < 0 || !own || !isValid(own)) return false;
  if (!moveEntry(own->getKey(), index)) return false;
  // Reached only once the move has succeeded; a refused drop leaves the data incomplete.
  own->setDragComplete();
  dragInProgress = false;
  return true;
}

// Edits a copy and sets it once, so listeners see a single change. `index` is the entry's final
// place, counted after its removal: moving A to 2 in A B C D leaves B C D, then gives B C A D.
bool ImageListControl::moveEntry(const std::wstring& key, long index) {
  if (!entriesSource) return false;
  NativePicturePromiseList entries = entriesSource->getValue();
  const auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const NativePicturePromise& p) { return p.getKey() == key; });
  // A key this list does not hold (a list sharing the drag type) changes nothing.
  if (it == entries.end()) {
    positionControls();
    return false;
  }
  // Copied out before the erase, which invalidates the iterator.
  NativePicturePromise moved = *it;
  entries.erase(it);
  // An index past the end appends the entry.
  const std::size_t at = std::min<std::size_t>(std::size_t(index), entries.size());
  entries.insert(entries.begin() + long(at), moved);
  entriesSource->setValue(entries);
  positionControls();
  return true;
}

void ImageListControl::onDragCancel(DragDrop::IData*) {
  // Must precede the layout, which then shows the dragged thumbnail again in its old place.
  dragSourceIndex = dropIndex = -1;
  dragInProgress = false;
  positionControls();
}

}  // namespace Vonti::Tessary::Framework
