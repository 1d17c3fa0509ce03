// The two dialogs of the named palette layouts: the name a layout (or a palette) is saved under
// (dialog 519) and the layout to delete (dialog 518).
#pragma once

#include <string>
#include <vector>

namespace platform {
class DialogHost;
}

constexpr short kPaletteNameDialog = 519;
constexpr short kRemovePaletteLayoutDialog = 518;
constexpr short kPaletteNameTooLongMessage = 596;  // entry of the messages list; ^1 the most characters

// The most characters of a name in each mode: 0 a palette's name, 1 a palette layout's.
std::size_t palette_name_limit(short mode);

// Asks for a name: the field starts with `name`, or the standard untitled name when that is
// empty, all selected; OK only while the field is not empty. A name too long is refused with a
// message and the untitled name put back. True with `name` set on OK; false on Cancel (or when
// the dialog cannot be shown), `name` untouched.
bool do_palette_name_dlog(platform::DialogHost& host, std::string& name, short mode);

// Lists `names` and answers the one chosen (OK, Return or a double click on a row); OK only while a
// row is selected. False on Cancel or without names.
bool choose_palette_layout_to_remove(platform::DialogHost& host, const std::vector<std::string>& names,
                                     std::string& chosen);
