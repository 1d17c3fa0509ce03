// What the weave's script steps need of the weave library and palette: the current library, its
// names across platforms, adding a carried weave, choosing a weave, the sliders and colour sets.
// The library and palette install them at start-up; until then the least forms below serve.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WeaveHooks {
  // The current weave library: its resource file, file name and folder.
  std::int16_t (*library_file)() = nullptr;
  std::string (*library_name)() = nullptr;
  std::string (*library_folder)() = nullptr;
  // Opens the library of that file name in the current library's folder (alert and false when it
  // cannot be opened, the previous library staying current) and refreshes the selector.
  bool (*open_library)(const std::string& name) = nullptr;
  // Library names: the old settings and presets names mapped to the default library, and the
  // platform and common forms.
  void (*preprocess_library)(std::string& name) = nullptr;
  void (*mac_to_common)(std::string& name) = nullptr;
  void (*common_to_mac)(std::string& name) = nullptr;
  // Whether library `library` in `folder` holds weave `name`; unless `checkOnly`, adds `data` (the
  // stored form, native order) when it does not.
  bool (*assure_weaving)(bool checkOnly, const std::string& library, const std::string& folder,
                         const std::string& name, const std::vector<std::uint8_t>& data) = nullptr;
  // Makes the named weave of the current library current through the selector, unrecorded.
  void (*goto_weaving_by_key)(const std::string& key) = nullptr;
  // After a script replaced the current weave's texts or tie-up: evaluate, redraw, record.
  void (*weaving_draft_update)() = nullptr;
  // A slider value from a script (parameter 67 to 70, 16.16): stored and responded to.
  void (*play_fiber_slider)(short parameter, std::int32_t value) = nullptr;
  // The fibre check box from a script.
  void (*fiber_type_changeproc)(bool shaded) = nullptr;
  // The colour-set commands.
  void (*put_weaving_color_set)() = nullptr;
  void (*get_weaving_color_set)() = nullptr;
};

WeaveHooks& weave_hooks();

// The callers, with the least forms: no library (file -1, empty names), names unchanged, nothing
// to assure, the weave read from the library file and made current, the texts re-evaluated.
std::int16_t weave_library_file();
std::string weave_library_name();
std::string weave_library_folder();
bool weave_open_library(const std::string& name);
void weave_preprocess_library(std::string& name);
void weave_mac_to_common(std::string& name);
void weave_common_to_mac(std::string& name);
bool weave_assure(bool checkOnly, const std::string& library, const std::string& folder,
                  const std::string& name, const std::vector<std::uint8_t>& data);
void weave_goto_by_key(const std::string& key);
void weave_draft_update();
