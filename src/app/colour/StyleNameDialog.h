// The name prompt of Save Style in the colour-management settings.
#pragma once

#include <string>

namespace platform {
class DialogHost;
}

inline constexpr short kStyleNameDialog = 15503;

// Asks for a style name: `name` receives the entered text (at most 255 bytes, whole characters,
// control characters left out, since each name is one line of the styles file), empty when
// cancelled. False only when the dialog cannot be loaded; `name` is then untouched.
bool StyleNameDialog(platform::DialogHost& host, std::string& name);
