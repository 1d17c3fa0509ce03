// What the weave palette (its selector, sliders and colour sets) does for the weave's script
// steps and the library. The palette installs them; until then the least forms below serve.
#pragma once

#include <cstdint>
#include <string>

struct WeaveHooks {
  // Selects the named weave of the current library in the selector, making it current.
  void (*goto_weaving_by_key)(const std::string& key) = nullptr;
  // Reads the weave selector again.
  void (*update_weave_selector)() = nullptr;
  // After a script replaced the current weave's texts or tie-up: evaluate, redraw, record.
  void (*weaving_draft_update)() = nullptr;
  // A slider value from a script (parameter 67 to 70, 16.16): stored and responded to.
  void (*play_fiber_slider)(short parameter, int32_t value) = nullptr;
  // The fibre check box from a script.
  void (*fiber_type_changeproc)(bool shaded) = nullptr;
  // The colour-set commands.
  void (*put_weaving_color_set)() = nullptr;
  void (*get_weaving_color_set)() = nullptr;
};

WeaveHooks& weave_hooks();

// The callers: each uses the hook when installed, else the least form (the weave made current
// from the library, the texts evaluated and the drawdown rebuilt, the record's fibre type set).
void goto_weaving_by_key(const std::string& key);
void update_weave_selector();
void weaving_draft_update();
