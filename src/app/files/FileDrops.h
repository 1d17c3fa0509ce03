#pragma once
// Files dragged from the desktop and let go over the program: over a document window an image
// file becomes a layer where it was let go; a document of the program's own, or a file let go
// anywhere else but a palette, opens as usual; palettes take nothing. While files are dragged over
// the screen the document window under the pointer shows where they would go.

#include "app/base/AppleEventTargets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace app {

AppleEventTargets::Dropped drop_file(const std::string& path, int x, int y);
// A drag of files: its first report tells whether they can be dropped (every item a file); while
// they can, the page under the pointer shows the frame; the drag gone, no window does.
void drag_report(std::uint32_t phase, const std::vector<std::string>& files, int x, int y);
void install_file_drops();

}  // namespace app
