// The alert presenter and the progress window on the platform's dialogs.
#pragma once

#include <memory>

#include "app/dialogs/Alerts.h"
#include "app/dialogs/DialogHelpers.h"
#include "app/dialogs/Progress.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "raster/RasterTypes.h"
#include "resources/ResourceIds.h"

// --- Placement on the screen ---------------------------------------------------
// Loads dialog `id` without showing it, centred across the screen and `percent`
// of the free height down; null when the template cannot be loaded.
std::unique_ptr<platform::Dialog> GetPositionDialogNoShow(platform::DialogHost& host, short id, int percent);
std::unique_ptr<platform::Dialog> GetCenterDialogNoShow(platform::DialogHost& host, short id);
// The same, shown.
std::unique_ptr<platform::Dialog> GetCenterDialog(platform::DialogHost& host, short id);
void CenterWindow(platform::Dialog& dialog);
// Moves the dialog so that it stays on the screen (left at least 0, top at least `menuBarHeight`).
void SetDialogPosition(platform::Dialog& dialog, int h, int v, int menuBarHeight = 0);
// The screen position of the dialog's content.
void GetDialogPosition(const platform::Dialog& dialog, int* h, int* v);

// Draws a frame around `box` (content coordinates) for grouping items: the box
// is framed in black and, when `titled`, the text of item `item` + 1 stands on
// its top edge over a strip of the dialog's background; the items inside are
// left as they are. Meant for a user item's drawing hook; `cr` as that hook
// receives it.
void frame_the_titled_box(platform::Dialog& dialog, cairo_t* cr, platform::Rect box, int item, bool titled);
// The same, titled.
void frame_the_titled_group(platform::Dialog& dialog, cairo_t* cr, platform::Rect box, int item);

// The standard key filter of modal dialogs (modal_event_filter) for Dialog::modal.
platform::ModalFilter StandardModalFilter();
// The standard filter that also notes where in the content each press lands, so that a slider's
// drag can be tracked from there.
platform::ModalFilter PressNotingModalFilter(Point& press);

// Handles one event for a modal dialog the way its own loop does (clicks,
// typing, Tab between fields, updates); true with `item` set when an item was
// hit, and true when a key went to the focused field.
bool myDialogSelect(const platform::Event& event, platform::Dialog& dialog, short* item);

// --- A platform dialog as the numeric-field helpers see it -----------------------
class DialogEditText : public EditTextItem {
 public:
  DialogEditText(platform::Dialog& dialog, int item) : dialog_(dialog), item_(item) {}
  std::string text() const override { return dialog_.itemText(item_); }
  void setText(const std::string& text) override { dialog_.setItemText(item_, text); }
  void selectAll() override { dialog_.selectText(item_, 0, 32767); }

 private:
  platform::Dialog& dialog_;
  int item_;
};

class DialogItemsAdapter : public DialogItemsView {
 public:
  explicit DialogItemsAdapter(platform::Dialog& dialog) : dialog_(dialog) {}
  bool isActiveButton(short item) const override;
  EditTextItem* editText(short item) override;

 private:
  platform::Dialog& dialog_;
  std::vector<std::unique_ptr<DialogEditText>> texts_;
};

class DialogAlertPresenter : public AlertPresenter {
 public:
  explicit DialogAlertPresenter(platform::DialogHost& host) : host_(host) {}
  bool hasTemplate(short id) const override;
  short show(AlertKind kind, short id, const AlertTexts& texts) override;
  void beep() override { host_.beep(); }
  short showStandard(const std::string& caption, const std::string& text, const std::string& first,
                     const std::string& second) override;

 private:
  platform::DialogHost& host_;
};

class DialogProgressUi : public ProgressUi {
 public:
  static constexpr std::int16_t kProgressDialog = resources::kDlogProgress;
  static constexpr int kBarItem = 3;

  explicit DialogProgressUi(platform::DialogHost& host) : host_(host) {}
  ProgressWindow* open(const std::string& title) override;
  void close(ProgressWindow* window) override;
  void showBusyCursor(int frame) override;
  void endBusyCursor() override;
  bool cancelPending() override;

 private:
  platform::DialogHost& host_;
};
