/*
 * Builds a dialog from a resource template, draws its items into a modal window and turns events
 * into item hits. Items are numbered from 1, and 0 stands for none throughout. modal loops until
 * an item is hit, poll handles what is queued and returns; both offer events to the caller's
 * filter before handleEvent, which does the tracking, typing and toggling. Without a user,
 * automaticAnswer supplies the hits from a script. A record opened at the first show keeps the
 * texts and the item hit, and outlasts the dialog.
 */
#include "platform/dialogs/Dialog.h"

#include "platform/windows/DialogPlacement.h"

#include "base/Clock.h"
#include "platform/dialogs/DialogArt.h"
#include "platform/windows/Frame.h"
#include "platform/windows/ScreenMetrics.h"
#include "base/ParamText.h"
#include "platform/surfaces/Png.h"
#include "platform/menus/PopupMenu.h"
#include "platform/surfaces/Text.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace platform {
namespace {

constexpr ResType kDialogType = MakeResType("DLOG");
constexpr ResType kAlertType = MakeResType("ALRT");
constexpr ResType kPictureImageType = MakeResType("PNG ");
constexpr ResType kIconImageType = MakeResType("PNGI");
// The count runs over the dialog's whole life, not one call of modal, so a caller that keeps
// calling modal on a dialog that does not close gets an exception instead of an endless loop.
constexpr int kMaxAutomaticAnswers = 64;

bool isReturnOrEnter(const Event& e) {
  return e.keyCode == kKeyReturn || e.keyCode == kKeyEnter || e.character == U'\r' || e.character == 3;
}

bool typesText(const Event& e) { return e.type == EventType::KeyDown || e.type == EventType::AutoKey; }

}  // namespace

bool isCancelKey(const Event& e) {
  if (!typesText(e)) return false;
  if (e.keyCode == kKeyEscape || e.character == 27) return true;
  // Control is this keyboard's command key; the logo key serves as well.
  return (e.modifiers & (kControl | kCommand)) && (e.keyCode == '.' || e.character == U'.');
}

bool takeCancelKey(EventQueue& events) {
  // Just KeyDown is asked for, so a repeat of a held key, which isCancelKey itself would accept,
  // does not count here.
  return events.takeFirst(maskOf(EventType::KeyDown), [](const Event& e) { return isCancelKey(e); })
      .has_value();
}

// An item's live state, copied from the template at construction. For check boxes and radio
// buttons value is 0 or 1; for a pop-up button it is the number of the chosen menu item, counted
// from 1. selStart and selEnd are byte offsets into text, with selStart not beyond selEnd.
struct Dialog::Item {
  DialogItemType type = DialogItemType::UserItem;
  Rect rect;
  std::string text;
  int value = 0;
  bool enabled = true;
  bool hidden = false;
  std::int16_t resourceId = 0;
  int group = 0;
  std::size_t selStart = 0, selEnd = 0;
  UserItemDraw draw;
  Surface image;  // pictures, icons and buttons' icons, once loaded
  bool imageTried = false;
  // Borrowed: the dialog does not free it, so the menu must stay alive as long as the item refers
  // to it.
  Menu* menu = nullptr;  // pop-up buttons
  int maximum = 0;
};

// A dialog template is preferred to an alert template with the same id. On failure the result is
// null and `error` says whether the template was absent or damaged; on success `error` is left as
// it was.
std::unique_ptr<Dialog> Dialog::load(DialogHost& host, std::int16_t id, std::string& error, Showing showing) {
  ResourceStore& store = host.resources();
  ResourceHandle res = store.Get(kDialogType, id);
  if (!res) res = store.Get(kAlertType, id);
  if (!res) {
    error = "no dialog or alert template " + std::to_string(id);
    return nullptr;
  }
  DialogTemplate tmpl;
  std::string why;
  if (!decodeDialogTemplate(res->data.data(), res->data.size(), tmpl, why)) {
    error = "template '" + ResTypeToString(res->type()) + "' " + std::to_string(id) + " is damaged: " + why;
    return nullptr;
  }
  return std::make_unique<Dialog>(host, tmpl, id, showing);
}

Dialog::Dialog(DialogHost& host, const DialogTemplate& t, std::int16_t templateId, Showing showing)
    : host_(host),
      templateId_(templateId),
      kind_(t.kind),
      stages_(t.stages),
      defaultItem_(t.defaultItem),
      cancelItem_(t.cancelItem) {
  const FrameStyle style = frameStyle(WindowLayer::Modal, !t.title.empty(), t.closeBox, false);
  // The template gives the content's rectangle; the frame is added around it, and the centring and
  // menu bar rules that follow work on the outer rectangle.
  Rect structure = structureForContent(style, {t.x, t.y, t.width, t.height});
  if (t.x == 0 && t.y == 0) {
    // A template that says nowhere opens over the work, not in the screen's corner.
    const Point at = centredOverDocument(host_.backend().screen(), structure);
    structure.x = at.x;
    structure.y = at.y;
  }
  // A dialog stays below the menu bar.
  structure.y = std::max(structure.y, kMenuBarHeight);
  Window& w = host_.backend().screen().createWindow(WindowLayer::Modal, t.title, structure, false);
  w.setFrameBoxes(t.closeBox, false);
  windowId_ = w.id();
  host_.registerDialog(windowId_, this);
  for (const DialogTemplateItem& ti : t.items) {
    Item item;
    item.type = ti.type;
    item.rect = {ti.x, ti.y, ti.width, ti.height};
    item.text = ti.text;
    item.value = ti.on ? 1 : 0;
    item.enabled = ti.enabled;
    item.hidden = ti.hidden;
    item.resourceId = ti.resourceId;
    item.group = ti.group;
    item.selEnd = item.text.size();
    if (item.type == DialogItemType::PopupButton) {
      // A pop-up button starts at its menu's first item, whatever the template's on flag says. If
      // no menu is found the item stays, drawn without a text and ignoring clicks, with a maximum
      // of 0.
      item.value = 1;
      item.menu = MenuList::instance().find(item.resourceId);
      item.maximum = item.menu ? item.menu->itemCount() : 0;
    }
    items_.push_back(std::move(item));
  }
  // Asking for the field after 0 begins the search at item 1, so the lowest-numbered usable edit
  // text gets the focus.
  if (int first = nextEditText(0)) setFocus(first);
  if (t.visible && showing == Showing::AsTemplateSays) show();
}

Dialog::~Dialog() {
  // The last texts go into the record while the items still exist. The record itself stays with
  // the host's recorder, marked closed.
  updateRecord();
  if (DialogRecord* r = record_ ? host_.recorder().find(record_) : nullptr) r->closed = true;
  host_.unregisterDialog(windowId_);
  host_.backend().screen().closeWindow(windowId_);
  // What the dialog covered shows again at the next present.
  host_.backend().present();
}

void Dialog::setKind(DialogKind kind) {
  kind_ = kind;
  if (DialogRecord* r = record_ ? host_.recorder().find(record_) : nullptr) r->kind = kind;
  if (visible()) draw();
}

Window& Dialog::window() {
  // The window is looked up by its id at each use, so no pointer to it is kept that could go
  // stale. Methods built on this one, visible() and windowBounds() among them, throw as well once
  // the window is gone.
  Window* w = host_.backend().screen().find(windowId_);
  if (!w) throw std::logic_error("a dialog's window has gone");
  return *w;
}

const std::string& Dialog::title() const { return const_cast<Dialog*>(this)->window().title(); }

void Dialog::setTitle(std::string title) {
  Window& w = window();
  // Has to be measured before setTitle, while the window still has its old frame.
  const Rect content = contentBounds();
  w.setTitle(std::move(title));
  // A title bar comes or goes with the title: keep the content where it was.
  const Rect structure = structureForContent(frameStyle(w), content);
  w.moveTo({structure.x, structure.y});
  w.resize(structure.width, structure.height);
  if (DialogRecord* r = record_ ? host_.recorder().find(record_) : nullptr) r->title = w.title();
  if (visible()) draw();
}

Rect Dialog::windowBounds() const { return const_cast<Dialog*>(this)->window().bounds(); }
Rect Dialog::contentBounds() const { return contentRect(const_cast<Dialog*>(this)->window()); }

void Dialog::moveTo(Point topLeft) {
  window().moveTo(topLeft);
  if (visible()) present();
}

void Dialog::moveContentTo(Point contentTopLeft) {
  const Rect w = windowBounds(), c = contentBounds();
  // The frame's offset is taken off: with the window at (100, 80) and its content at (106, 102),
  // content wanted at (200, 200) puts the window at (194, 178).
  moveTo({contentTopLeft.x - (c.x - w.x), contentTopLeft.y - (c.y - w.y)});
}

void Dialog::show() {
  Window& w = window();
  // One record serves the dialog's whole life; hiding it and showing it again does not open a
  // second.
  if (!record_) {
    DialogRecord r;
    r.templateId = templateId_;
    r.kind = kind_;
    r.title = w.title();
    record_ = host_.recorder().open(std::move(r));
    updateRecord();
  }
  // Must come before draw(), which presents the screen for a visible window and not otherwise.
  w.setVisible(true);
  host_.backend().screen().bringToFront(windowId_);
  draw();
  w.validate();  // drawn already; no update event needed
}

void Dialog::hide() {
  window().setVisible(false);
  present();
}

bool Dialog::visible() const { return const_cast<Dialog*>(this)->window().visible(); }

// --- Items -------------------------------------------------------------------

int Dialog::itemCount() const { return static_cast<int>(items_.size()); }

Dialog::Item* Dialog::itemAt(int item) {
  // Any number outside 1 to itemCount() gives null, which is how the accessors answer with
  // defaults and the setters do nothing. The pointer leads into items_, so that vector must not
  // grow while one is held.
  return item >= 1 && item <= itemCount() ? &items_[static_cast<std::size_t>(item - 1)] : nullptr;
}
const Dialog::Item* Dialog::itemAt(int item) const { return const_cast<Dialog*>(this)->itemAt(item); }

DialogItemType Dialog::itemType(int item) const {
  const Item* i = itemAt(item);
  return i ? i->type : DialogItemType::UserItem;
}

Rect Dialog::itemRect(int item) const {
  const Item* i = itemAt(item);
  return i ? i->rect : Rect{};
}

void Dialog::setItemRect(int item, Rect rect) {
  if (Item* i = itemAt(item)) {
    i->rect = rect;
    if (visible()) draw();
  }
}

const std::string& Dialog::itemText(int item) const {
  // The result is a reference, so an unknown item needs an empty string that outlives the call.
  static const std::string kEmpty;
  const Item* i = itemAt(item);
  return i ? i->text : kEmpty;
}

std::string Dialog::displayedText(int item) const {
  const Item* i = itemAt(item);
  if (!i) return {};
  // The parameters are filled in at each call and the stored text keeps its placeholders, so each
  // redraw substitutes anew. Other item types show their text as it stands.
  return i->type == DialogItemType::StaticText ? substituteParamText(i->text) : i->text;
}

void Dialog::setItemText(int item, std::string text) {
  Item* i = itemAt(item);
  if (!i) return;
  if (text.size() > kMaxDialogItemTextBytes) {
    // Cut before the character that would be split.
    std::size_t cut = kMaxDialogItemTextBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    // If the limit falls on the second byte of a three-byte character, the cut has moved back one
    // byte and the whole character goes. The result may therefore be a little shorter than the
    // limit.
    text.resize(cut);
  }
  i->text = std::move(text);
  i->selStart = i->selEnd = i->text.size();
  if (visible()) drawItem(item);
}

int Dialog::itemValue(int item) const {
  const Item* i = itemAt(item);
  return i ? i->value : 0;
}

void Dialog::setItemValue(int item, int value) {
  Item* i = itemAt(item);
  if (!i) return;
  // A pop-up button keeps the number itself, so 3 stays 3; on any other item 3 becomes 1.
  i->value = i->type == DialogItemType::PopupButton ? value : value ? 1 : 0;
  if (visible()) drawItem(item);
}

Menu* Dialog::itemMenu(int item) const {
  const Item* i = itemAt(item);
  return i ? i->menu : nullptr;
}

short Dialog::itemMenuId(int item) const {
  const Item* i = itemAt(item);
  return i && i->type == DialogItemType::PopupButton ? i->resourceId : short(0);
}

void Dialog::setItemMenu(int item, Menu* menu, short menuId) {
  Item* i = itemAt(item);
  if (!i || i->type != DialogItemType::PopupButton) return;
  i->menu = menu;
  i->resourceId = menuId;
  if (visible()) drawItem(item);
}

int Dialog::itemMaximum(int item) const {
  const Item* i = itemAt(item);
  return i ? i->maximum : 0;
}

void Dialog::setItemMaximum(int item, int maximum) {
  if (Item* i = itemAt(item); i && i->type == DialogItemType::PopupButton) i->maximum = maximum;
}

bool Dialog::itemEnabled(int item) const {
  const Item* i = itemAt(item);
  return i && i->enabled;
}

void Dialog::setItemEnabled(int item, bool enabled) {
  Item* i = itemAt(item);
  if (!i || i->enabled == enabled) return;
  i->enabled = enabled;
  // The item is already disabled at this point, so the search cannot come back to it; with no
  // other usable field the result is 0 and the focus is dropped.
  if (!enabled && focus_ == item) setFocus(nextEditText(item));
  if (visible()) drawItem(item);
}

bool Dialog::itemHidden(int item) const {
  const Item* i = itemAt(item);
  return i && i->hidden;
}

void Dialog::setItemHidden(int item, bool hidden) {
  Item* i = itemAt(item);
  if (!i || i->hidden == hidden) return;
  i->hidden = hidden;
  if (hidden && focus_ == item) setFocus(nextEditText(item));
  if (visible()) draw();
}

std::int16_t Dialog::itemResourceId(int item) const {
  const Item* i = itemAt(item);
  return i ? i->resourceId : 0;
}

int Dialog::itemGroup(int item) const {
  const Item* i = itemAt(item);
  return i ? i->group : 0;
}

void Dialog::setUserItemDraw(int item, UserItemDraw draw) {
  if (Item* i = itemAt(item)) {
    i->draw = std::move(draw);
    if (visible()) drawItem(item);
  }
}

void Dialog::setDecoration(std::function<void(Dialog&, cairo_t*)> decoration) {
  decoration_ = std::move(decoration);
  if (visible()) draw();
}

void Dialog::selectText(int item, std::size_t start, std::size_t end) {
  Item* i = itemAt(item);
  if (!i || i->type != DialogItemType::EditText) return;
  auto clampToBoundary = [&](std::size_t v) {
    // Offsets past the end are allowed and mean the end, which setFocus relies on to select a
    // whole text without knowing its length.
    v = std::min(v, i->text.size());
    // Never inside a character: back to its first byte.
    while (v > 0 && v < i->text.size() && (static_cast<unsigned char>(i->text[v]) & 0xC0) == 0x80) --v;
    return v;
  };
  start = clampToBoundary(start);
  end = clampToBoundary(end);
  if (start > end) std::swap(start, end);
  i->selStart = start;
  i->selEnd = end;
  if (visible()) drawItem(item);
}

std::pair<std::size_t, std::size_t> Dialog::textSelection(int item) const {
  const Item* i = itemAt(item);
  return i ? std::make_pair(i->selStart, i->selEnd) : std::make_pair(std::size_t{0}, std::size_t{0});
}

void Dialog::setFocus(int item) {
  const Item* i = itemAt(item);
  const int old = focus_;
  // Anything but an edit text, 0 and unknown numbers included, clears the focus.
  focus_ = i && i->type == DialogItemType::EditText ? item : 0;
  if (focus_) selectText(focus_, 0, kMaxDialogItemTextBytes);
  // Redrawn after focus_ has changed, so that the old field loses its focused look. The new one
  // has already been drawn by selectText.
  if (old && old != focus_ && visible()) drawItem(old);
}

void Dialog::setDefaultItem(int item) {
  const int old = defaultItem_;
  defaultItem_ = itemAt(item) ? item : 0;
  if (visible()) {
    // Both are redrawn because the default mark leaves one button and appears on the other.
    if (old) drawItem(old);
    if (defaultItem_) drawItem(defaultItem_);
  }
}

void Dialog::setCancelItem(int item) { cancelItem_ = itemAt(item) ? item : 0; }

int Dialog::nextEditText(int after) const {
  const int n = itemCount();
  for (int k = 1; k <= n; ++k) {
    // Walks round the items starting after `after` and wrapping at the end: with 3 items and
    // `after` 2 it tries 3, 1, 2. The field itself comes last, so a lone field is its own
    // successor. With no items the loop does not run and the modulo by zero is not reached.
    const int candidate = (after + k - 1) % n + 1;
    const Item& i = items_[static_cast<std::size_t>(candidate - 1)];
    if (i.type == DialogItemType::EditText && i.enabled && !i.hidden) return candidate;
  }
  return 0;
}

// --- Drawing -------------------------------------------------------------------

void Dialog::present() { host_.backend().present(); }

void Dialog::paintFrameAndBackground() {
  Window& w = window();
  {
    CairoContext cr(w.surface());
    // This covers the entire surface, so the frame and the items have to be painted after it.
    setSourceArgb(cr, kDialogBackground);
    cairo_paint(cr);
  }
  drawFrame(w, true);
}

void Dialog::paintItem(cairo_t* cr, int n) {
  // The number is not checked here; callers must pass one from 1 to itemCount().
  Item& i = *itemAt(n);
  if (i.hidden) return;
  // The item's image, read once; empty when it is missing or damaged.
  auto loadImage = [this, &i](ResType type) -> const Surface& {
    if (!i.imageTried) {
      // Set before the lookup, so that a missing or damaged image is not looked up and decoded
      // again at each redraw.
      i.imageTried = true;
      if (ResourceHandle res = host_.resources().Get(type, i.resourceId)) {
        std::string why;
        i.image = readPngData(res->data.data(), res->data.size(),
                              "'" + ResTypeToString(type) + "' " + std::to_string(i.resourceId), why);
      }
    }
    return i.image;
  };
  // Drops whatever path an earlier item's drawing left behind, which would otherwise join this
  // item's first shape.
  cairo_new_path(cr);
  ItemArt art;
  art.rect = i.rect;
  art.text = displayedText(n);
  art.on = i.value != 0;
  art.enabled = i.enabled;
  art.pressed = pressed_ == n;
  art.isDefault = defaultItem_ == n;
  art.focused = focus_ == n;
  art.selStart = i.selStart;
  art.selEnd = i.selEnd;
  switch (i.type) {
    case DialogItemType::Button:
      // The icon is a pointer to the surface kept in the item, not a copy, so it remains valid
      // while the button is painted.
      if (i.resourceId != 0) art.icon = &loadImage(kIconImageType);
      paintButton(cr, art);
      break;
    case DialogItemType::CheckBox:
      paintCheckBox(cr, art);
      break;
    case DialogItemType::RadioButton:
      paintRadioButton(cr, art);
      break;
    case DialogItemType::PopupButton:
      // A value with no matching menu item shows an empty button rather than the item's own
      // template text.
      if (i.menu && i.menu->item(short(i.value))) art.text = i.menu->item(short(i.value))->text;
      else art.text.clear();
      paintPopupButton(cr, art);
      break;
    case DialogItemType::StaticText:
      paintStaticText(cr, art);
      break;
    case DialogItemType::EditText:
      paintEditText(cr, art);
      break;
    case DialogItemType::UserItem:
      if (i.draw) {
        // The program's procedure draws in content coordinates but is clipped to its item, and the
        // context's state is put back afterwards, so it cannot disturb the items painted after it.
        cairo_save(cr);
        cairo_rectangle(cr, i.rect.x, i.rect.y, i.rect.width, i.rect.height);
        cairo_clip(cr);
        i.draw(*this, n, cr);
        cairo_restore(cr);
      }
      break;
    case DialogItemType::Icon:
    case DialogItemType::Picture: {
      // The alert icon ids are drawn by code and do not reach the resource lookup, so a PNGI
      // resource under one of them has no effect on an icon item.
      if (i.type == DialogItemType::Icon && i.resourceId >= kStopIconId && i.resourceId <= kCautionIconId) {
        paintAlertIcon(cr,
                       i.resourceId == kStopIconId   ? DialogKind::Stop
                       : i.resourceId == kNoteIconId ? DialogKind::Note
                                                     : DialogKind::Caution,
                       i.rect);
        break;
      }
      loadImage(i.type == DialogItemType::Icon ? kIconImageType : kPictureImageType);
      if (i.image.empty()) paintMissingImage(cr, i.rect);
      else paintImage(cr, i.image, i.rect);
      break;
    }
  }
}

void Dialog::paintDecoration(cairo_t* cr) {
  // The decoration comes after the items and so lies over them. From draw it may paint across the
  // content; from drawItem the clip to the item's area still holds, so it must draw the same thing
  // each time to match its surroundings.
  if (!decoration_) return;
  cairo_save(cr);
  cairo_new_path(cr);
  decoration_(*this, cr);
  cairo_restore(cr);
}

void Dialog::draw() {
  Window& w = window();
  paintFrameAndBackground();
  {
    ContentContext cr(w);
    if (kind_ != DialogKind::Dialog && kind_ != DialogKind::Plain) paintAlertIcon(cr, kind_, kAlertIconRect);
    // Painting in number order puts a later item over an earlier one where they overlap.
    for (int n = 1; n <= itemCount(); ++n) paintItem(cr, n);
    paintDecoration(cr);
  }
  if (w.visible()) present();
}

void Dialog::drawItem(int item) {
  const Item* target = itemAt(item);
  if (!target) return;
  Window& w = window();
  {
    // Repaint the item's area (with room for a default button's ring or a
    // text field's frame) and everything that overlaps it.
    const Rect r = target->rect;
    const Rect area{r.x - kItemMargin, r.y - kItemMargin, r.width + 2 * kItemMargin,
                    r.height + 2 * kItemMargin};
    // The clip lets overlapping items and the alert icon be repainted in full while just this area
    // changes on the surface.
    ContentContext cr(w);
    cairo_rectangle(cr, area.x, area.y, area.width, area.height);
    cairo_clip(cr);
    setSourceArgb(cr, kDialogBackground);
    cairo_paint(cr);
    if (kind_ != DialogKind::Dialog && kind_ != DialogKind::Plain) paintAlertIcon(cr, kind_, kAlertIconRect);
    // Each item's rectangle is widened by the margin before the comparison, because its ring or
    // frame may reach into the area though its own rectangle does not. Rectangles that merely
    // touch do not count.
    auto overlaps = [&](const Rect& o) {
      return o.x - kItemMargin < area.x + area.width && area.x < o.x + o.width + kItemMargin &&
             o.y - kItemMargin < area.y + area.height && area.y < o.y + o.height + kItemMargin;
    };
    for (int n = 1; n <= itemCount(); ++n)
      if (overlaps(items_[static_cast<std::size_t>(n - 1)].rect)) paintItem(cr, n);
    paintDecoration(cr);
  }
  if (w.visible()) present();
}

void Dialog::pressButtonBriefly(int item, std::uint64_t ticks) {
  if (!itemAt(item) || !visible()) return;
  // pressed_ is a single number, so one item at a time is drawn pressed; it is cleared and the
  // item redrawn before returning.
  pressed_ = item;
  drawItem(item);
  // Only a user can see it; unattended runs do not wait.
  if (host_.backend().deliversLiveInput()) clock().sleep(millisecondsFromTicks(ticks), -1);
  pressed_ = 0;
  drawItem(item);
}

// --- Records -------------------------------------------------------------------

void Dialog::updateRecord() {
  DialogRecord* r = record_ ? host_.recorder().find(record_) : nullptr;
  if (!r) return;
  // The lists are rebuilt each time, so the method may be called as often as needed without
  // doubling entries. Static texts are recorded as displayed, with parameters filled in, and edit
  // texts as stored.
  r->staticTexts.clear();
  r->editTexts.clear();
  for (int n = 1; n <= itemCount(); ++n) {
    const Item& i = items_[static_cast<std::size_t>(n - 1)];
    if (i.type == DialogItemType::StaticText) r->staticTexts.emplace_back(n, displayedText(n));
    if (i.type == DialogItemType::EditText) r->editTexts.emplace_back(n, i.text);
  }
  r->automaticAnswers = automaticAnswers_;
}

// --- Events --------------------------------------------------------------------

Point Dialog::toContent(Point screen) const {
  const Rect c = contentBounds();
  return {screen.x - c.x, screen.y - c.y};
}

int Dialog::itemUnder(Point p) const {
  for (int n = 1; n <= itemCount(); ++n) {
    const Item& i = items_[static_cast<std::size_t>(n - 1)];
    // Where items overlap, the lowest number gets the click even though a higher one is painted on
    // top. Disabled items are found as well, and handleEvent then ignores the press rather than
    // passing it to an item beneath.
    if (!i.hidden && i.rect.contains(p)) return n;
  }
  return 0;
}

// What a hit on a control changes by itself: check boxes toggle, a radio
// button turns on and the others of its group off.
void Dialog::hitControl(int item) {
  Item* i = itemAt(item);
  if (!i) return;
  if (i->type == DialogItemType::CheckBox) {
    setItemValue(item, !i->value);
  } else if (i->type == DialogItemType::RadioButton) {
    // Group 0 means no group: such a button turns on without turning any other off.
    if (i->group != 0)
      for (int n = 1; n <= itemCount(); ++n) {
        const Item& o = items_[static_cast<std::size_t>(n - 1)];
        if (n != item && o.type == DialogItemType::RadioButton && o.group == i->group && o.value)
          setItemValue(n, 0);
      }
    setItemValue(item, 1);
  }
}

bool Dialog::trackControl(int item) {
  const Rect r = itemRect(item);
  // The press began on the item, so it starts inside; after that the item is redrawn just when the
  // pointer crosses its edge.
  bool inside = true;
  pressed_ = item;
  drawItem(item);
  auto follow = [&](Point screen) {
    const bool now = r.contains(toContent(screen));
    if (now == inside) return;
    inside = now;
    pressed_ = inside ? item : 0;
    drawItem(item);
  };
  // The release point goes through the same test as the moves, so the answer depends on where the
  // button came up. Released outside, the control keeps its value and no hit is reported.
  follow(trackMouse(host_.backend(), host_.backend().events().lastPointer(), follow));
  pressed_ = 0;
  drawItem(item);
  return inside;
}

bool Dialog::trackPopupButton(int item, Point start) {
  Item* i = itemAt(item);
  // `item` must be a valid number here. A button with no menu or an empty one is refused before
  // anything is drawn pressed.
  if (!i->menu || i->menu->itemCount() == 0) return false;
  const Rect c = contentBounds();
  pressed_ = item;
  drawItem(item);
  // The chosen item lies over the button, its text where the button shows it.
  const Point at{c.x + i->rect.x, c.y + i->rect.y + i->rect.height / 2};
  const short chosen = popUpMenuSelect(host_.backend(), *i->menu, at, short(i->value), start);
  pressed_ = 0;
  // Closing the menu without a choice keeps the old value, and the false returned keeps modal from
  // reporting a hit.
  if (chosen > 0) i->value = chosen;
  drawItem(item);
  return chosen > 0;
}

void Dialog::clickInText(int item, Point content, bool extend) {
  Item* i = itemAt(item);
  if (focus_ != item) {
    setFocus(item);
    extend = false;  // the old selection belonged to another field
  }
  auto offsetAt = [&](int contentX) {
    // Uses the scroll that follows the selection's end, so it is worked out afresh at each point:
    // a drag changes selEnd and with it how far the text is shifted.
    const double scroll = editTextScroll(i->rect, i->text, i->selEnd);
    return offsetAtX(i->text, contentX - (i->rect.x + kEditTextInset) + scroll, kDialogFont);
  };
  const std::size_t at = offsetAt(content.x);
  // A shift-click extends the selection from its far end; a plain click starts anew.
  const std::size_t anchor = !extend ? at : at < i->selStart ? i->selEnd : i->selStart;
  // With 3 to 7 selected, a shift-click at 1 anchors at 7 and selects 1 to 7; one at 5 anchors at
  // 3 and selects 3 to 5.
  selectText(item, std::min(anchor, at), std::max(anchor, at));
  // Dragging selects from the anchor to the pointer.
  const Rect c = contentBounds();
  auto follow = [&](Point screen) {
    const std::size_t to = offsetAt(screen.x - c.x);
    selectText(item, std::min(anchor, to), std::max(anchor, to));
  };
  follow(trackMouse(host_.backend(), host_.backend().events().lastPointer(), follow));
}

bool Dialog::isUsableButton(int item) const {
  const Item* i = itemAt(item);
  // Item 0, which stands for no default or cancel item, is not usable, so callers need no test of
  // their own for it.
  return i && i->type == DialogItemType::Button && i->enabled && !i->hidden;
}

int Dialog::onlyButton() const {
  int found = 0;
  for (int item = 1; item <= itemCount(); ++item) {
    if (!isUsableButton(item)) continue;
    // A second usable button makes the choice ambiguous, so the answer is 0, the same as for no
    // button at all.
    if (found) return 0;
    found = item;
  }
  return found;
}

int Dialog::dismissingItem() const {
  // A cancel item that is not a usable button is passed over here, though the close box and poll
  // accept it.
  if (isUsableButton(cancelItem_)) return cancelItem_;
  // An alert with one button (OK) has nothing else to answer with.
  if (kind_ != DialogKind::Dialog)
    if (const int only = onlyButton()) return only;
  return 0;
}

bool Dialog::isQuitRequest(const Event& e) {
  if (e.type == EventType::Quit) return true;
  return e.type == EventType::KeyDown && (e.modifiers & kControl) &&
         (e.keyCode == 'q' || e.character == U'q');
}

bool Dialog::keyEquivalent(const Event& e, int& itemHit) {
  int item = 0;
  if (isReturnOrEnter(e)) item = defaultItem_;
  else if (isCancelKey(e)) item = dismissingItem();
  // A key without a usable button is left to the caller. Return then goes on to the focused field,
  // where its character, below 0x20, types nothing.
  if (!isUsableButton(item)) return false;
  pressButtonBriefly(item);
  itemHit = item;
  return true;
}

void Dialog::typeInto(int item, const Event& e) {
  Item& i = *itemAt(item);
  std::string& t = i.text;
  // The selection is edited in these copies and written back at the end, so each key changes the
  // text first and the stored offsets after it.
  std::size_t a = i.selStart, b = i.selEnd;
  const bool shift = e.modifiers & kShift;
  auto replace = [&](std::size_t from, std::size_t to, const std::string& with) {
    // Compares the size after the edit, so typing over a selection in a full field is accepted if
    // the new text is no longer than what it replaces. A refusal beeps and leaves text and
    // selection as they were.
    if (t.size() - (to - from) + with.size() > kMaxDialogItemTextBytes) {
      host_.beep();
      return;
    }
    t.replace(from, to - from, with);
    a = b = from + with.size();
  };
  switch (e.keyCode) {
    case kKeyBackspace:
      // A bare caret is first widened over the neighbouring character, so that removing a
      // character and removing a selection are the same replacement.
      if (a == b) a = previousCharBoundary(t, a);
      replace(a, b, "");
      break;
    case kKeyDelete:
      if (a == b) b = nextCharBoundary(t, b);
      replace(a, b, "");
      break;
    case kKeyArrowLeft:
      if (shift) a = previousCharBoundary(t, a);
      else a = b = (a == b ? previousCharBoundary(t, a) : a);
      break;
    case kKeyArrowRight:
      if (shift) b = nextCharBoundary(t, b);
      else a = b = (a == b ? nextCharBoundary(t, b) : b);
      break;
    case kKeyHome:
    case kKeyArrowUp:
      if (shift) a = 0;
      else a = b = 0;
      break;
    case kKeyEnd:
    case kKeyArrowDown:
      if (shift) b = t.size();
      else a = b = t.size();
      break;
    default:
      if ((e.modifiers & kCommand) && (e.keyCode == 'a' || e.character == U'a')) {
        a = 0;
        b = t.size();
      } else if (e.character >= 0x20 && e.character != 0x7F && !(e.modifiers & (kCommand | kControl))) {
        std::string typed;
        appendUtf8(typed, e.character);
        replace(a, b, typed);
      } else {
        // Nothing has changed, so the write-back and the redraw are skipped.
        return;
      }
  }
  i.selStart = a;
  i.selEnd = b;
  drawItem(item);
}

bool Dialog::handleKey(const Event& e, int& itemHit) {
  // Tried before the typing, so Return and the cancel keys reach their buttons even while a field
  // has the focus. This is the one path that returns true: an edited field is not reported as a
  // hit, and modal goes on looping.
  if (keyEquivalent(e, itemHit)) return true;
  if (e.keyCode == kKeyTab || e.character == U'\t') {
    // With a single field the search returns that field again, and Tab selects its whole text.
    const int next = nextEditText(focus_);
    if (next) setFocus(next);
    return false;
  }
  if (!focus_) return false;
  typeInto(focus_, e);
  return false;
}

bool Dialog::handleEvent(const Event& e, int& itemHit) {
  // Starts as no hit, and a true result comes with an item number set. False means the event was
  // dealt with or ignored and the dialog stays open.
  itemHit = 0;
  Window& w = window();
  switch (e.type) {
    case EventType::MouseDown: {
      const WindowHit hit = findWindow(host_.backend().screen(), e.where);
      if (hit.window != &w) {
        // A press on another window or on none goes to the host as a copy, so the caller's event
        // stays unchanged.
        Event foreign = e;
        host_.handleForeignEvent(*this, foreign);
        return false;
      }
      if (hit.part == WindowPart::TitleBar) {
        const Screen& s = host_.backend().screen();
        dragWindow(host_.backend(), w, e.where, {0, 0, s.width(), s.height()});
        return false;
      }
      if (hit.part == WindowPart::CloseBox) {
        // A completed click on the close box counts as the cancel item; without one the box is
        // tracked but nothing is reported.
        if (trackCloseBox(host_.backend(), w, e.where) && cancelItem_) itemHit = cancelItem_;
        return itemHit != 0;
      }
      if (hit.part != WindowPart::Content) return false;
      const Point p = toContent(e.where);
      const int n = itemUnder(p);
      const Item* i = itemAt(n);
      if (!i || !i->enabled) return false;
      if (i->type == DialogItemType::PopupButton) {
        if (!trackPopupButton(n, e.where)) return false;
      } else if (isControl(i->type)) {
        if (!trackControl(n)) return false;
        // The value changes before the hit is returned, so a caller that reads itemValue sees a
        // check box already toggled.
        hitControl(n);
      } else if (i->type == DialogItemType::EditText) {
        clickInText(n, p, e.modifiers & kShift);
      }
      // Other enabled items, static texts, pictures and user items among them, are reported on the
      // press itself, without waiting for the release.
      itemHit = n;
      return true;
    }
    case EventType::KeyDown:
    case EventType::AutoKey:
      return handleKey(e, itemHit);
    case EventType::Update:
      if (e.window == windowId_) {
        draw();
      } else {
        Event foreign = e;
        host_.handleForeignEvent(*this, foreign);
      }
      return false;
    case EventType::Null:
    case EventType::MouseMoved:
    case EventType::Activate:
    case EventType::ScreenChanged: {
      // Idle, movement, activation and screen changes are passed on, so the program behind the
      // dialog hears of them while modal has the loop.
      Event foreign = e;
      host_.handleForeignEvent(*this, foreign);
      return false;
    }
    default:
      return false;
  }
}

// --- Loops ---------------------------------------------------------------------

void Dialog::drawPendingUpdates() {
  // Bounded: a window that asks again while it draws is drawn on the next turn of the loop.
  for (int turn = 0; turn < 256; ++turn) {
    const std::optional<WindowId> id = host_.backend().screen().takeUpdate();
    if (!id) return;
    if (*id == windowId_) {
      draw();
      continue;
    }
    // Another window's content is not the dialog's to draw, so its pending update is wrapped in an
    // event and given to the host.
    Event update = host_.backend().events().nullEvent();
    update.type = EventType::Update;
    update.window = *id;
    host_.handleForeignEvent(*this, update);
  }
}

int Dialog::automaticAnswer() {
  if (!answer_) {
    // An answer is taken from the script when the dialog first needs one and then kept, so a later
    // call of modal goes on with its remaining hits.
    if (std::optional<DialogAnswer> a = host_.script().take()) {
      // An answer with template id 0 fits any dialog; another id must match, so a script out of
      // step stops at once instead of answering the wrong question.
      if (a->templateId != 0 && a->templateId != templateId_)
        throw std::runtime_error("a scripted answer for dialog " + std::to_string(a->templateId) +
                                 " met dialog " + std::to_string(templateId_));
      answer_ = std::move(a);
      answerHit_ = 0;
      // All the typing is done when the answer is taken, ahead of its looks and hits.
      for (const auto& [item, text] : answer_->typing) {
        if (itemType(item) != DialogItemType::EditText)
          throw std::runtime_error("a scripted answer types into item " + std::to_string(item) +
                                   " of dialog " + std::to_string(templateId_) +
                                   ", which is not an edit text");
        setItemText(item, text);
      }
    }
  }
  // A look's number says how many hits come before it: with looks at 0 and 2, the first runs
  // before any hit and the second after two. As the front one alone is examined, they have to be
  // in ascending order.
  if (answer_ && !answer_->looks.empty() && answer_->looks.front().first <= answerHit_) {
    // Moved out and erased before it is called, so that it runs once even if it leads back into
    // this method.
    const std::function<void(Dialog&)> look = std::move(answer_->looks.front().second);
    answer_->looks.erase(answer_->looks.begin());
    drawPendingUpdates();
    if (look) look(*this);
    // 0 tells modal that no item was hit and that it should go round again. Looks return before
    // the count below and so do not use up the limit.
    return 0;
  }
  if (++automaticAnswers_ > kMaxAutomaticAnswers)
    throw std::runtime_error("dialog " + std::to_string(templateId_) + " is still open after " +
                             std::to_string(kMaxAutomaticAnswers) + " automatic answers");
  int item;
  if (answer_ && answerHit_ < answer_->hits.size()) item = answer_->hits[answerHit_++];
  else item = defaultItem_ ? defaultItem_ : cancelItem_ ? cancelItem_ : 1;
  if (!itemAt(item))
    throw std::runtime_error("an automatic answer hits item " + std::to_string(item) + " of dialog " +
                             std::to_string(templateId_) + ", which has " + std::to_string(itemCount()) +
                             " items");
  // Gives the same change of value as a real click, without tracking the mouse.
  if (isControl(itemType(item))) hitControl(item);
  return item;
}

int Dialog::modal(const ModalFilter& filter) {
  if (!visible()) show();
  Backend& backend = host_.backend();
  for (;;) {
    int item = 0;
    // Queued events go first: an automatic answer is made when the queue is empty, so earlier
    // input and whatever a look posted take effect before the next hit.
    if (host_.answersAutomatically() && !backend.events().peek(kEveryEvent)) {
      item = automaticAnswer();
      if (!item) continue;  // a look: what it queued comes first
    } else {
      Event e = backend.waitNextEvent(kEveryEvent, backend.deliversLiveInput() ? 30 : 0);
      // Checked ahead of the filter, which therefore cannot swallow a request to quit.
      if (isQuitRequest(e)) {
        // The dialog ends as if cancelled; the request stays queued for the
        // program's quit check once the dialog is gone, still telling whether
        // anybody is there to answer its questions.
        Event quit = backend.events().nullEvent();
        quit.type = EventType::Quit;
        quit.unattended = e.type == EventType::Quit && e.unattended;
        backend.events().post(quit);
        item = dismissingItem();
        // With nothing to cancel by, the default item is reported, or item 1, so the caller still
        // gets an item number.
        if (!item) item = defaultItem_ ? defaultItem_ : 1;
        if (DialogRecord* r = record_ ? host_.recorder().find(record_) : nullptr) r->itemHit = item;
        updateRecord();
        return item;
      }
      // With no user, no script and an empty queue the loop would spin forever, so it ends in an
      // exception naming the dialog.
      if (e.type == EventType::Null && !host_.answersAutomatically() && !backend.deliversLiveInput())
        throw std::runtime_error("dialog " + std::to_string(templateId_) +
                                 " waits for input that cannot come");
      if (filter) {
        int filtered = 0;
        // A filter that returns true has consumed the event: with an item it ends the dialog and
        // handleEvent is skipped, with 0 the loop takes the next event. On false the event is
        // handled as usual.
        if (filter(*this, e, filtered)) {
          if (!filtered) continue;
          item = filtered;
        }
      }
      if (!item && !handleEvent(e, item)) continue;
    }
    if (DialogRecord* r = record_ ? host_.recorder().find(record_) : nullptr) r->itemHit = item;
    // Done after the hit has been applied, so the record holds the texts as the caller will find
    // them.
    updateRecord();
    return item;
  }
}

int Dialog::poll(const ModalFilter& filter) {
  Backend& backend = host_.backend();
  // Just these kinds are taken, so other events stay queued for the program to find after its long
  // operation.
  const EventMask mask = kMouseEvents | kKeyEvents | maskOf(EventType::Update);
  for (;;) {
    Event e = backend.waitNextEvent(mask, 0);
    // An empty queue ends the call with 0 instead of waiting, so a long operation can call this
    // between its steps. Unlike modal it does not show the dialog.
    if (e.type == EventType::Null) return 0;
    // A long operation is running: clicks elsewhere mean nothing now.
    if (e.type == EventType::MouseDown && findWindow(backend.screen(), e.where).window != &window()) continue;
    int item = 0;
    if (filter && filter(*this, e, item)) {
      if (!item) continue;
    } else if (!handleEvent(e, item)) {
      // Reached when handleEvent found no usable button for the key; here any cancel item number
      // will do.
      if (isCancelKey(e) && cancelItem_) item = cancelItem_;  // even when it is not a button
      if (!item) continue;
    }
    if (DialogRecord* r = record_ ? host_.recorder().find(record_) : nullptr) r->itemHit = item;
    updateRecord();
    return item;
  }
}

}  // namespace platform
