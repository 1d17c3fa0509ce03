#pragma once
// What the selection commands need of the document window: the selection's hot spots, the
// current tool, the marquee's menu check and the visible part of a document
// (selection_view_hooks()).

namespace app {

void install_selection_command_hooks();

}  // namespace app
