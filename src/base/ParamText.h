#pragma once
// The four text parameters ^0 to ^3 that static texts of dialogs and alerts
// show in place of the markers. One set for the whole program; a dialog
// substitutes them each time it draws, so a change shows at the next redraw.

#include <array>
#include <string>

namespace platform {

constexpr int kParamTextCount = 4;

// Sets all four (UTF-8).
void setParamText(std::string p0, std::string p1, std::string p2, std::string p3);
// Sets one parameter (0 to 3); other indexes are ignored.
void setParamText(int index, std::string text);
const std::string& paramText(int index);  // empty for indexes out of range

// `text` with every ^0 to ^3 replaced by its parameter; a "^" before anything
// else stays as it is. Markers inside a parameter are replaced once more (so a
// message in ^0 can name a file given in ^3), with the parameters as they
// stand: never deeper, so a parameter that names itself cannot loop.
std::string substituteParamText(const std::string& text);

}  // namespace platform
