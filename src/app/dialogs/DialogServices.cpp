/*
 * Connects the program's alerts, progress window and modal dialogs to the platform's dialog
 * classes. Alerts fill the shared parameter texts, run with AlertKeys as their filter and return
 * an item number. Other dialogs are loaded hidden, positioned with the arithmetic from
 * DialogHelpers and shown afterwards; their modal loops take a filter that wraps the dialog in a
 * DialogItemsAdapter so that the common key rules apply.
 */
#include "app/dialogs/DialogServices.h"

#include <cairo.h>

#include "app/dialogs/Cursor.h"
#include "app/dialogs/DialogHelpers.h"
#include "platform/dialogs/Alert.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogArt.h"
#include "base/ParamText.h"
#include "platform/surfaces/Text.h"

namespace {

platform::DialogKind KindOf(AlertKind kind) {
  switch (kind) {
    case AlertKind::Stop:
      return platform::DialogKind::Stop;
    case AlertKind::Caution:
      return platform::DialogKind::Caution;
    case AlertKind::Note:
      return platform::DialogKind::Note;
  }
  // Reached only by a value outside the enumerators, which is then shown as a stop alert.
  return platform::DialogKind::Stop;
}

// Owns the progress dialog and the marker's position. Moving the marker only stores the new x and
// asks for the bar item to be drawn again; the drawing itself happens in drawBar.
class DialogProgressWindow : public ProgressWindow {
 public:
  explicit DialogProgressWindow(std::unique_ptr<platform::Dialog> dialog) : dialog_(std::move(dialog)) {
    // The hook captures this, so the object must stay at its address while the dialog lives. Since
    // it owns the dialog, the two go together.
    dialog_->setUserItemDraw(DialogProgressUi::kBarItem,
                             [this](platform::Dialog& d, int item, cairo_t* cr) { drawBar(d, item, cr); });
  }
  platform::Dialog& dialog() { return *dialog_; }

  int barLeft() const override { return dialog_->itemRect(DialogProgressUi::kBarItem).x; }
  void moveMarker(int, int toX, std::uint16_t, bool) override {
    markerX_ = toX;
    dialog_->drawItem(DialogProgressUi::kBarItem);
  }
  void refresh() override {
    if (dialog_->window().needsUpdate()) dialog_->draw();
  }

 private:
  // The marker: a small diamond standing on the bar's bottom edge. The scale
  // it points at is the bar's picture (item 2), which the dialog draws first.
  void drawBar(platform::Dialog& d, int item, cairo_t* cr) {
    const platform::Rect r = d.itemRect(item);
    const double bottom = r.y + r.height;
    // A negative position means that the marker has not been moved yet, and it then stands 5
    // pixels inside the bar's left edge. For a bar whose bottom is at 56, the diamond spans 49 to
    // 55 in height and 3 pixels to each side of x.
    const double x = markerX_ < 0 ? r.x + 5 : markerX_;
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_move_to(cr, x, bottom - 1);
    cairo_line_to(cr, x + 3, bottom - 4);
    cairo_line_to(cr, x, bottom - 7);
    cairo_line_to(cr, x - 3, bottom - 4);
    cairo_close_path(cr);
    cairo_fill(cr);
  }

  std::unique_ptr<platform::Dialog> dialog_;
  int markerX_ = -1;
};

}  // namespace

// Only tests that the template exists; the handle is released at once.
bool DialogAlertPresenter::hasTemplate(short id) const {
  platform::ResourceStore& store = host_.resources();
  platform::ResourceHandle res = store.Get(platform::MakeResType("ALRT"), id);
  if (!res) return false;
  store.Release(res);
  return true;
}

// The keyboard equivalents of alert buttons, with the button shown pressed.
static bool AlertKeys(platform::Dialog& dialog, platform::Event& event, int& itemHit) {
  // Captures nothing and receives the dialog through the context pointer, which must therefore be
  // the dialog passed to alert_filter below.
  auto isButton = [](short item, void* context) {
    auto& d = *static_cast<platform::Dialog*>(context);
    return d.itemType(item) == platform::DialogItemType::Button && d.itemEnabled(item) && !d.itemHidden(item);
  };
  short item = 0;
  // Only items 1 and 2 can be the default here: any other value, such as 0 for none, becomes 1.
  const short defaultItem = static_cast<short>(dialog.defaultItem() == 2 ? 2 : 1);
  if (!alert_filter(event, defaultItem, isButton, &dialog, &item)) return false;
  dialog.pressButtonBriefly(item, 8);
  itemHit = item;
  return true;
}

short DialogAlertPresenter::show(AlertKind kind, short id, const AlertTexts& texts) {
  // The parameter texts are shared between dialogs, so all four are set each time; a skipped one
  // would still hold the text of an earlier alert.
  for (int i = 0; i < 4; ++i) platform::setParamText(i, texts[i]);
  platform::AlertOptions options;
  options.kind = KindOf(kind);
  options.filter = AlertKeys;
  std::string error;
  const std::optional<int> item = platform::runAlert(host_, id, options, &error);
  // An alert that cannot be run answers 1, the same as a press of the first button, so callers
  // cannot tell the two apart.
  return item ? static_cast<short>(*item) : 1;
}

short DialogAlertPresenter::showStandard(const std::string& caption, const std::string& text,
                                         const std::string& first, const std::string& second) {
  platform::setParamText(0, caption);
  platform::setParamText(1, text);
  platform::AlertOptions options;
  options.filter = AlertKeys;
  // Captures the arguments by reference, which holds because the options are used only for the
  // runAlert call in this function.
  options.place = [&](platform::Dialog& dialog) {
    dialog.setItemText(1, first);
    if (second.empty()) {
      // Information only: one button, which Escape presses too.
      dialog.setItemHidden(2, true);
      // With item 2 hidden, Escape would have no active button to press unless item 1 took over as
      // the cancel item.
      dialog.setCancelItem(1);
    } else {
      dialog.setItemText(2, second);
    }
    const platform::Screen& screen = host_.backend().screen();
    const platform::Rect frame = dialog.windowBounds();
    dialog.moveTo({(screen.width() - frame.width) / 2, (screen.height() - frame.height) / 2});
  };
  std::string error;
  const std::optional<int> item = platform::runAlert(host_, kStandardAlert, options, &error);
  return item ? static_cast<short>(*item) : 1;
}

ProgressWindow* DialogProgressUi::open(const std::string& title) {
  // Set before the dialog is loaded and shown, so that its first drawing already has the title.
  platform::setParamText(3, title);
  // Centred across the screen, a quarter of the free height down.
  std::unique_ptr<platform::Dialog> dialog = GetPositionDialogNoShow(host_, kProgressDialog, 25);
  if (!dialog) return nullptr;
  auto* window = new DialogProgressWindow(std::move(dialog));
  // Shown only after the constructor has installed the bar's hook, so the marker is there from the
  // first drawing.
  window->dialog().show();
  return window;
}

// Frees what open() allocated, and the dialog with it; null, which open() returns on failure, is
// harmless.
void DialogProgressUi::close(ProgressWindow* window) { delete window; }

void DialogProgressUi::showBusyCursor(int frame) {
  // The counter may go on rising: frame 10 shows cursor 300 + 10 % 8 = 302. It must not be
  // negative, since the remainder would then fall below the first frame.
  CCursor::set_cursor(CCursor::kFirstBusyFrame + frame % CCursor::kBusyFrames);
}

void DialogProgressUi::endBusyCursor() { set_arrow_cursor(); }

bool DialogProgressUi::cancelPending() { return platform::takeCancelKey(host_.backend().events()); }

namespace {

// The full screen from its origin; the menu bar is not taken off.
platform::Rect ScreenRect(platform::DialogHost& host) {
  const platform::Screen& screen = host.backend().screen();
  return {0, 0, screen.width(), screen.height()};
}

}  // namespace

// Loading it hidden lets the dialog be measured and moved before it is seen, so it does not jump.
// The caller owns the result and must show it; null means that the load failed, and the error text
// is dropped.
std::unique_ptr<platform::Dialog> GetPositionDialogNoShow(platform::DialogHost& host, short id, int percent) {
  std::string error;
  std::unique_ptr<platform::Dialog> dialog =
      platform::Dialog::load(host, id, error, platform::Dialog::Showing::Hidden);
  if (!dialog) return nullptr;
  const platform::Rect bounds = dialog->windowBounds();
  dialog->moveTo(DialogPositionOnMonitor(ScreenRect(host), bounds.width, bounds.height, percent));
  return dialog;
}

std::unique_ptr<platform::Dialog> GetCenterDialogNoShow(platform::DialogHost& host, short id) {
  return GetPositionDialogNoShow(host, id, 50);
}

std::unique_ptr<platform::Dialog> GetCenterDialog(platform::DialogHost& host, short id) {
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(host, id);
  if (dialog) dialog->show();
  return dialog;
}

// Measures the window as it is now, so it can be called again after the dialog has changed size.
void CenterWindow(platform::Dialog& dialog) {
  const platform::Rect bounds = dialog.windowBounds();
  dialog.moveTo(DialogPositionOnMonitor(ScreenRect(dialog.host()), bounds.width, bounds.height, 50));
}

void SetDialogPosition(platform::Dialog& dialog, int h, int v, int menuBarHeight) {
  const platform::Rect bounds = dialog.windowBounds();
  dialog.moveTo(
      ClampDialogPosition({h, v}, bounds.width, bounds.height, menuBarHeight, ScreenRect(dialog.host())));
}

platform::ModalFilter StandardModalFilter() {
  return [](platform::Dialog& dialog, platform::Event& event, int& itemHit) {
    // The adapter lasts for one event only, which is enough because the filter asks about buttons
    // and keeps no pointer to a field.
    DialogItemsAdapter items(dialog);
    short item = 0;
    if (!modal_event_filter(event, items, &item)) return false;
    itemHit = item;
    return true;
  };
}

// The filter writes to press by reference, so that variable must outlive it. Without a mouse
// press, press keeps its earlier value.
platform::ModalFilter PressNotingModalFilter(Point& press) {
  return
      [keys = StandardModalFilter(), &press](platform::Dialog& dialog, platform::Event& event, int& itemHit) {
        if (event.type == platform::EventType::MouseDown) {
          const platform::Rect content = dialog.contentBounds();
          // Relative to the content's corner, vertical first: a press at x 130, y 90 over content
          // at 100, 50 gives {40, 30}. The event then goes on to the key filter and is not
          // consumed here.
          press = Point{short(event.where.y - content.y), short(event.where.x - content.x)};
        }
        return keys(dialog, event, itemHit);
      };
}

bool myDialogSelect(const platform::Event& event, platform::Dialog& dialog, short* item) {
  // A key that goes to the focused field (or Tab to the next) counts as taken.
  const bool typing =
      (event.type == platform::EventType::KeyDown || event.type == platform::EventType::AutoKey) &&
      dialog.focusedItem() != 0;
  int hit = 0;
  const bool handled = dialog.handleEvent(event, hit);
  // A key that only counts as typing returns true with item untouched, so callers should give item
  // a value beforehand.
  if (handled && item) *item = static_cast<short>(hit);
  return handled || typing;
}

void GetDialogPosition(const platform::Dialog& dialog, int* h, int* v) {
  const platform::Rect content = dialog.contentBounds();
  if (h) *h = content.x;
  if (v) *v = content.y;
}

bool DialogItemsAdapter::isActiveButton(short item) const {
  return dialog_.itemType(item) == platform::DialogItemType::Button && dialog_.itemEnabled(item) &&
         !dialog_.itemHidden(item);
}

// Each call makes a new wrapper, and the adapter keeps it. Pointers from earlier calls stay valid,
// but none may be used after the adapter is gone, including those EditControlHelper stores in its
// records.
EditTextItem* DialogItemsAdapter::editText(short item) {
  if (dialog_.itemType(item) != platform::DialogItemType::EditText) return nullptr;
  texts_.push_back(std::make_unique<DialogEditText>(dialog_, item));
  return texts_.back().get();
}

void frame_the_titled_box(platform::Dialog& dialog, cairo_t* cr, platform::Rect box, int item, bool titled) {
  cairo_save(cr);
  // A user item's hook is clipped to the item; the title stands above it. It
  // may reach anywhere in the dialog's content, not into its frame.
  const platform::Rect content = dialog.contentBounds();
  // Widening the clip is undone by the cairo_restore at the end, so the items drawn next are not
  // affected.
  cairo_reset_clip(cr);
  cairo_rectangle(cr, 0, 0, content.width, content.height);
  cairo_clip(cr);
  // Items are drawn in number order and a group's frame comes after the items it holds, so only
  // the line and the title's strip are drawn: clearing the box would wipe them out.
  platform::setSourceArgb(cr, 0xFF000000);
  cairo_set_line_width(cr, 1.0);
  // The half-pixel offset puts the one-pixel line on pixel centres, so it stays sharp. A box at x
  // 10 with width 100 runs from 10.5 to 109.5 and fills columns 10 to 109.
  cairo_rectangle(cr, box.x + 0.5, box.y + 0.5, box.width - 1, box.height - 1);
  cairo_stroke(cr);
  if (titled) {
    // The title is the text of the item numbered right after the frame's own, so the two must stay
    // adjacent in the template.
    const std::string title = dialog.displayedText(item + 1);
    const double width = platform::textWidth(title, platform::kDialogFont) + 4;
    platform::setSourceArgb(cr, platform::kDialogBackground);
    // Starts 12 pixels above the box and is 13 high, so it also covers the top line behind the
    // title and leaves a gap there: for a box at y 20 it fills rows 8 to 20. The cap matters only
    // for a box less than one pixel high.
    cairo_rectangle(cr, box.x, box.y - 12, width, box.height + 12 > 13 ? 13 : box.height + 12);
    cairo_fill(cr);
    platform::drawText(cr, title, box.x, box.y, platform::kDialogFont, 0xFF000000);
  }
  cairo_restore(cr);
}

void frame_the_titled_group(platform::Dialog& dialog, cairo_t* cr, platform::Rect box, int item) {
  frame_the_titled_box(dialog, cr, box, item, true);
}
