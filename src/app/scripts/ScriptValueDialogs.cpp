/*
 * Lets the user edit the value of one script list row in a modal dialog picked by the row's kind.
 * edit_script_value turns the stored integer or text into what the dialog function takes and
 * stores the answer back. Each dialog function fills its items and hands run a lambda that checks
 * the input and writes the value. run calls that lambda on OK and keeps the dialog open while it
 * returns false, so a cancelled dialog never reaches the write.
 */
#include "app/scripts/ScriptValueDialogs.h"

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "app/commands/CommandsMenuState.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/DialogServices.h"
#include "app/dialogs/SysBeep.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "scripting/listeditor/ScriptValueNumbers.h"

namespace app {
namespace {

constexpr int kOk = 1;
constexpr int kCancel = 2;

// The label is a Pascal string: byte 0 is the length and the text starts at byte 1, with no
// terminating zero to rely on. A length byte of 5 copies bytes 1 to 5.
std::string label_of(const script_list_element& row) {
  return std::string(reinterpret_cast<const char*>(row.label + 1), row.label[0]);
}

// Runs the dialog until OK is taken by `accept` (which beeps for what it refuses) or Cancel.
template <typename Accept>
bool run(platform::Dialog& dialog, Accept accept) {
  dialog.show();
  ModalMenus modal;
  for (;;) {
    const int hit = dialog.modal(StandardModalFilter());
    // A zero or negative result counts as Cancel, so the loop cannot spin when no item was hit.
    if (hit == kCancel || hit <= 0) return false;
    if (hit != kOk) continue;
    if (accept()) return true;
    SysBeep(1);
  }
}

// A whole number from 0 to 255.
bool colour_part(const std::string& text, unsigned long* part) {
  // strtol reads an empty string as 0 and leaves end on the terminator, so without this test a
  // blank field would pass as 0.
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  // end must have reached the terminator: "12a" and "256" are refused, "255" passes. *part stays
  // untouched on failure.
  if (errno != 0 || *end != 0 || v < 0 || v > 255) return false;
  *part = static_cast<unsigned long>(v);
  return true;
}

}  // namespace

bool get_check_box_value(platform::DialogHost& host, const std::string& label, short* value) {
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(host, kValueCheckBoxDialog);
  if (!dialog) return false;
  dialog->setItemText(3, label);
  dialog->setItemValue(3, *value ? 1 : 0);
  return run(*dialog, [&] {
    *value = static_cast<short>(dialog->itemValue(3));
    // Both states of a check box are valid, so OK closes the dialog at once.
    return true;
  });
}

bool get_number_value(platform::DialogHost& host, const script_list_element& row, ScriptRowValue* value) {
  const ScriptValueRange range = script_value_range(row);
  // The bounds go through the same formatter as the value, so they read in the same notation. Both
  // the integer and the real field are set, so either one the formatter reads holds the bound.
  if (!range.any()) {
    ScriptRowValue low, high;
    low.integer = static_cast<std::int32_t>(range.minimum);
    high.integer = static_cast<std::int32_t>(range.maximum);
    low.real = range.minimum;
    high.real = range.maximum;
    script_list_element shown = row;
    ParamText(script_value_number_text(shown, low).c_str(), script_value_number_text(shown, high).c_str(),
              nullptr, nullptr);
  }
  std::unique_ptr<platform::Dialog> dialog =
      GetCenterDialogNoShow(host, range.any() ? kValueNumberDialog : kValueRangeDialog);
  if (!dialog) return false;
  dialog->setItemText(3, script_value_number_text(row, *value));
  dialog->setItemText(4, label_of(row));
  dialog->setFocus(3);
  return run(*dialog, [&] { return read_script_value_number(row, dialog->itemText(3), *value); });
}

// The colour is packed as 0xRRGGBB: 0x336699 fills the three fields with 51, 102 and 153.
bool get_Pixel_value(platform::DialogHost& host, unsigned long* value) {
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(host, kValueColourDialog);
  if (!dialog) return false;
  dialog->setItemText(3, std::to_string((*value >> 16) & 0xFF));
  dialog->setItemText(4, std::to_string((*value >> 8) & 0xFF));
  dialog->setItemText(5, std::to_string(*value & 0xFF));
  dialog->setFocus(3);
  return run(*dialog, [&] {
    // All three parts are read into locals first, so a bad blue field leaves the old colour whole.
    unsigned long r = 0, g = 0, b = 0;
    if (!colour_part(dialog->itemText(3), &r) || !colour_part(dialog->itemText(4), &g) ||
        !colour_part(dialog->itemText(5), &b))
      return false;
    *value = (r << 16) | (g << 8) | b;
    return true;
  });
}

bool get_pascal_string_value(platform::DialogHost& host, const std::string& label, std::string* value) {
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(host, kValueTextDialog);
  if (!dialog) return false;
  dialog->setItemText(3, *value);
  dialog->setItemText(4, label);
  dialog->setFocus(3);
  return run(*dialog, [&] {
    const std::string& text = dialog->itemText(3);
    // 255 is the most a Pascal string's length byte can hold; longer text beeps and stays in the
    // field.
    if (text.size() > 255) return false;
    *value = text;
    return true;
  });
}

bool edit_script_value(const script_list_element* row, ScriptRowValue* value) {
  platform::DialogHost* host = platform::DialogHost::current();
  if (!row || !value || !host) return false;
  switch (row->kind) {
    case kSlCharCheckBox:
    case kSlCheckBox: {
      short on = static_cast<short>(value->integer != 0);
      if (!get_check_box_value(*host, label_of(*row), &on)) return false;
      value->integer = on;
      return true;
    }
    case kSlPixel: {
      // Going through uint32_t keeps a negative integer from being sign-extended where unsigned
      // long has 64 bits.
      unsigned long colour = static_cast<std::uint32_t>(value->integer);
      if (!get_Pixel_value(*host, &colour)) return false;
      value->integer = static_cast<std::int32_t>(colour);
      return true;
    }
    case kSlPascalString:
      return get_pascal_string_value(*host, label_of(*row), &value->text);
    // These kinds have no dialog here and answer as if the user had cancelled.
    case kSlCommand:
    case kSlWordString:
    case kSlParameter:
    case kSlStringBlock:
      return false;
    default:
      return get_number_value(*host, *row, value);
  }
}

}  // namespace app
