// The layers palette's part in documents and the main loop: each document's thumbnail cache, its
// changed flag making thumbnails stale, and the lists refreshed between events.
#pragma once

namespace app {

void install_layers_palette_hooks();

}  // namespace app
