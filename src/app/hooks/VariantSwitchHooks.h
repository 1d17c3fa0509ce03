#pragma once
// What variant switching needs of the program (its stop alerts), and the first brush current at
// start-up: the preferences' library with the category and variant of string list 1004.

namespace app {

void install_variant_switch_host();
// False when the library or its first-run variant cannot be opened; the program still starts.
bool open_start_brushes();

}  // namespace app
