#pragma once
// The crop tool's place in the program: its ants animated while it is current (and taken off the
// screen otherwise), its rectangle freed with its document, and the property bar's ratio
// operations bound by name.

namespace app {

void install_crop_hooks();

}  // namespace app
