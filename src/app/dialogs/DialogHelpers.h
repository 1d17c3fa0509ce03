// Helpers shared by the program's modal dialogs: the standard key filter,
// up and down arrow stepping of numeric fields, placement on the active
// screen, right alignment of a control, and number punctuation for the
// data formatters.
#pragma once

#include <locale>
#include <memory>
#include <vector>

#include "app/dialogs/NumericFields.h"
#include "base/Event.h"
#include "base/Geometry.h"

// The items of one modal dialog as these helpers see them.
class DialogItemsView {
 public:
  virtual ~DialogItemsView() = default;
  // Whether `item` is a button that is enabled and active.
  virtual bool isActiveButton(short item) const = 0;
  // The edit-text item `item`, or null.
  virtual EditTextItem* editText(short item) = 0;
};

// Return, and Enter without Control, choose item 1; Escape chooses item 2;
// each only when that item is an active button. True with `item` set.
bool modal_event_filter(const platform::Event& event, DialogItemsView& dialog, short* item);

class EditControlHelper {
 public:
  enum Kind : unsigned char { kReal = 1, kInteger = 2 };

  struct S_EditControl {
    short item = 0;
    unsigned char suspend = 0;  // a suspended record is ignored
    unsigned char kind = 0;
    short* units = nullptr;        // the dialog's current unit, or none
    double* resolution = nullptr;  // pixels per inch, or none
    double dmin = 0, dmax = 0, dstep = 0;
    long lmin = 0, lmax = 0, lstep = 0;
    EditTextItem* text = nullptr;
  };

  explicit EditControlHelper(DialogItemsView* dialog = nullptr) : dialog_(dialog) {}
  virtual ~EditControlHelper() = default;
  void Init(DialogItemsView* dialog) { dialog_ = dialog; }

  // Throws a C string when there is no dialog or the record cannot be made.
  S_EditControl* AddNewItem(short item, short* units, double* resolution);
  void TrapUpDownArrow(short item, long min, long max, long step);
  void TrapUpDownArrow(short item, double min, double max, double step, short* units, double* resolution);
  // Steps the field of `item` on Up and Down Arrow; true when the key was taken.
  bool HandleEvent(short item, const platform::Event& event);
  bool HandleUpDownArrows(S_EditControl* record, const platform::Event& event);

 private:
  DialogItemsView* dialog_;
  std::vector<std::unique_ptr<S_EditControl>> records_;
};

// Where a dialog of the given size stands on `monitor`: centred across, and
// `percent` of the free height from the top.
platform::Point DialogPositionOnMonitor(const platform::Rect& monitor, int width, int height, int percent);
// A position moved so that the dialog stays on screen: left at least 0, top at
// least below the menu bar, right and bottom inside `limits`.
platform::Point ClampDialogPosition(platform::Point wanted, int width, int height, int menuBarHeight,
                                    const platform::Rect& limits);
// The control moved to meet the area's right edge, centred vertically; the
// control as it was when it does not fit the area.
platform::Rect RightAlignInArea(const platform::Rect& control, const platform::Rect& area);

// Number punctuation of the user's locale, or a given decimal point.
class LocalePunctuation : public std::numpunct<wchar_t> {
 public:
  LocalePunctuation();

 protected:
  wchar_t do_decimal_point() const override { return point_; }

 private:
  wchar_t point_;
};

class ForcedPunctuation : public std::numpunct<wchar_t> {
 public:
  explicit ForcedPunctuation(wchar_t point) : point_(point) {}

 protected:
  wchar_t do_decimal_point() const override { return point_; }

 private:
  wchar_t point_;
};

struct CLocaleHelper {
  static std::locale getUserLocale();
  static std::locale getLocale(wchar_t point);
};
