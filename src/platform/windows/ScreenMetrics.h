#pragma once
// The fixed measures of the screen's layout: the menu bar across its top and the scroll bars
// that windows leave room for. Interface lengths in base units are measured against the menu
// bar.

namespace platform {

constexpr int kMenuBarHeight = 22;
constexpr int kScrollBarWidth = 15;

}  // namespace platform
