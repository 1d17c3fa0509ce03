#pragma once
// Files dragged from the desktop and let go over the program: over a document window an image
// file becomes a layer where it was let go; a document of the program's own, or a file let go
// anywhere else but a palette, opens as usual; palettes take nothing.

#include "app/base/AppleEventTargets.h"

#include <string>

namespace app {

AppleEventTargets::Dropped drop_file(const std::string& path, int x, int y);
void install_file_drops();

}  // namespace app
