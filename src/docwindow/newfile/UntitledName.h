// Names of new documents before they are saved: "Untitled-1", "Untitled-2", ... from the string
// table's "File New Dialog|Default Document Name" with "{0}" replaced by a running number.
#pragma once

#include <string>

// The next name; the running number grows by one with each call.
std::wstring get_untitled_name();
// The number the next name takes (1 at start); tests put it back.
int& untitled_index();
