// The modal loop every effect dialog runs: item 1 is OK and item 2 Cancel (Return and Enter press
// OK, Escape and Command-period Cancel); numbers typed into edit fields are checked on OK, and a
// text that is no number (alert 87) or lies outside its range (alert 13) keeps the dialog open.
#pragma once

#include <functional>
#include <span>

namespace platform {
class Dialog;
}

namespace effects {

struct NumberField {
  int item = 0;
  double min = 0, max = 0;
  double* value = nullptr;  // written only when every field reads well
};

// Shows the dialog in the modal menu state and runs it until OK with every field good (true, the
// values written) or Cancel (false). `other` sees every other item hit (a radio button, a slider).
bool run_effect_dialog(platform::Dialog& dialog, std::span<const NumberField> fields,
                       const std::function<void(int item)>& other = {});

}  // namespace effects
