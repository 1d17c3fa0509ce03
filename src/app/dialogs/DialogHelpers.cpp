/*
 * Provides the key handling, field stepping and placement arithmetic that dialogs share, working
 * on DialogItemsView and plain rectangles and not on a real dialog. For stepping, a dialog first
 * registers its fields with TrapUpDownArrow and then offers key events to HandleEvent, which finds
 * the field's record and rewrites its text. The placement functions only compute positions; moving
 * anything is left to the caller.
 */
#include "app/dialogs/DialogHelpers.h"

#include <algorithm>
#include <cmath>
#include <new>

bool modal_event_filter(const platform::Event& event, DialogItemsView& dialog, short* item) {
  if (event.type != platform::EventType::KeyDown) return false;
  short chosen = 0;
  const bool control = (event.modifiers & platform::kControl) != 0;
  // Control+Enter chooses nothing, while Control+Return still chooses item 1.
  if (event.keyCode == platform::kKeyReturn || (event.keyCode == platform::kKeyEnter && !control)) chosen = 1;
  else if (event.keyCode == platform::kKeyEscape) chosen = 2;
  if (chosen == 0 || !dialog.isActiveButton(chosen)) return false;
  if (item) *item = chosen;
  return true;
}

// The units and resolution pointers are kept and read again at each key press, so a change of unit
// takes effect at once, but both variables must outlive the helper's use. Records are held by
// unique_ptr, so the returned pointer survives growth of the vector.
EditControlHelper::S_EditControl* EditControlHelper::AddNewItem(short item, short* units,
                                                                double* resolution) {
  if (!dialog_) throw "AddNewItem: you forgot to specify a DialogRef";
  auto record = std::unique_ptr<S_EditControl>(new (std::nothrow) S_EditControl);
  if (!record) throw "AddNewItem: could not create new_item";
  record->item = item;
  record->units = units;
  record->resolution = resolution;
  // Looked up once, here. If it is null, the arrow keys are not taken for this item.
  record->text = dialog_->editText(item);
  records_.push_back(std::move(record));
  return records_.back().get();
}

void EditControlHelper::TrapUpDownArrow(short item, long min, long max, long step) {
  S_EditControl* r = AddNewItem(item, nullptr, nullptr);
  r->kind = kInteger;
  r->lmin = min, r->lmax = max, r->lstep = step;
}

// For a field with a convertible unit, min, max and step are in pixels, whatever unit the field
// shows.
void EditControlHelper::TrapUpDownArrow(short item, double min, double max, double step, short* units,
                                        double* resolution) {
  S_EditControl* r = AddNewItem(item, units, resolution);
  r->kind = kReal;
  r->dmin = min, r->dmax = max, r->dstep = step;
}

bool EditControlHelper::HandleEvent(short item, const platform::Event& event) {
  for (auto& record : records_) {
    // The first record for an item decides: a suspended one ends the search even if a later record
    // has the same item.
    if (record->item != item) continue;
    if (record->suspend) return false;
    return HandleUpDownArrows(record.get(), event);
  }
  return false;
}

bool EditControlHelper::HandleUpDownArrows(S_EditControl* r, const platform::Event& event) {
  using platform::EventType;
  if (event.type != EventType::KeyDown && event.type != EventType::AutoKey) return false;
  double min, max, step;
  if (r->kind == kReal) min = r->dmin, max = r->dmax, step = r->dstep;
  else if (r->kind == kInteger) min = double(r->lmin), max = double(r->lmax), step = double(r->lstep);
  else throw "HandleUpDownArrows: undefined UnitType";
  if (!r->text) return false;
  const bool down = event.keyCode == platform::kKeyArrowDown;
  const bool up = event.keyCode == platform::kKeyArrowUp;
  if (!down && !up) return false;

  // A percent field steps in percent: its base would be the value itself.
  const bool convert = r->units && r->resolution && *r->units != kUnitPercent;
  const short unit = convert ? *r->units : short(kUnitPixels);
  const double res = convert ? *r->resolution : 0.0;
  // The text holds the shown unit, so the pixel limits are converted before the value is read
  // against them.
  const double shownMin = convert ? pixels2units(min, unit, res, 0.0) : min;
  const double shownMax = convert ? pixels2units(max, unit, res, 0.0) : max;
  double value = 0.0;
  if (!GetDoubleIText(*r->text, &value, shownMin, shownMax, false)) return false;

  // Stepping happens in pixels, so one key press moves the same distance in every convertible
  // unit.
  double pixels = convert ? units2pixels(value, unit, res, 0.0) : value;
  // Only the limit in the direction of travel is applied. With a minimum of 0 and a step of 5,
  // Down turns 3 into 0 and not into -2.
  pixels = down ? std::max(pixels - step, min) : std::min(pixels + step, max);
  value = convert ? pixels2units(pixels, unit, res, 0.0) : pixels;

  if (r->kind == kInteger) PutLongIText(*r->text, static_cast<long>(std::trunc(value)));
  else if (r->units) PutDoubleUText(*r->text, value, *r->units);
  else PutDoubleIText(*r->text, value);
  r->text->selectAll();
  return true;
}

// On a 640 by 480 monitor at the origin, a 300 by 200 dialog at 25 percent goes to x = 340 / 2 =
// 170 and y = 280 * 25 / 100 = 70.
platform::Point DialogPositionOnMonitor(const platform::Rect& monitor, int width, int height, int percent) {
  return platform::Point{monitor.x + (monitor.width - width) / 2,
                         monitor.y + (monitor.height - height) * percent / 100};
}

platform::Point ClampDialogPosition(platform::Point wanted, int width, int height, int menuBarHeight,
                                    const platform::Rect& limits) {
  platform::Point p = wanted;
  if (p.x < 0) p.x = 0;
  if (p.y < menuBarHeight) p.y = menuBarHeight;
  // The right and bottom limits are applied last, so they win over the left edge and the menu bar
  // when the dialog is too large to meet both.
  if (p.x + width > limits.x + limits.width) p.x = limits.x + limits.width - width;
  if (p.y + height > limits.y + limits.height) p.y = limits.y + limits.height - height;
  return p;
}

// An 80 by 20 control in a 300 by 40 area at the origin moves to x = 220, y = 10.
platform::Rect RightAlignInArea(const platform::Rect& control, const platform::Rect& area) {
  if (control.width > area.width || control.height > area.height) return control;
  platform::Rect r = control;
  r.x = area.x + area.width - control.width;
  r.y = area.y + (area.height - control.height) / 2;
  return r;
}

// Going through unsigned char keeps a separator byte above 0x7F from being sign-extended when it
// is widened to wchar_t.
LocalePunctuation::LocalePunctuation() : point_(static_cast<unsigned char>(GetDecimalSeparator())) {}

// The new locale owns the facet through its reference count, so nothing here deletes it. The other
// facets come from the current global locale, and digit grouping stays at numpunct's default of
// none.
std::locale CLocaleHelper::getUserLocale() { return std::locale(std::locale(), new LocalePunctuation); }

std::locale CLocaleHelper::getLocale(wchar_t point) {
  return std::locale(std::locale(), new ForcedPunctuation(point));
}
