// The value dialogs of the script list editor: a check box (310), a number without a range (311)
// or within one (312), a colour (313) and a text (314). Each is centred, filled before it shows,
// and returns true when the user confirmed; a number outside its range beeps and the dialog stays.
#pragma once

#include <string>

namespace platform {
class DialogHost;
}
struct script_list_element;
struct ScriptRowValue;

namespace app {

constexpr short kValueCheckBoxDialog = 310;
constexpr short kValueNumberDialog = 311;
constexpr short kValueRangeDialog = 312;
constexpr short kValueColourDialog = 313;
constexpr short kValueTextDialog = 314;

bool get_check_box_value(platform::DialogHost& host, const std::string& label, short* value);
// Dialog 312 when the row has a range, else 311, for kinds 3 to 14.
bool get_number_value(platform::DialogHost& host, const script_list_element& row, ScriptRowValue* value);
bool get_Pixel_value(platform::DialogHost& host, unsigned long* value);
bool get_pascal_string_value(platform::DialogHost& host, const std::string& label, std::string* value);

// The dialog of a row's kind over its value; false when cancelled or without a dialog host.
bool edit_script_value(const script_list_element* row, ScriptRowValue* value);

}  // namespace app
