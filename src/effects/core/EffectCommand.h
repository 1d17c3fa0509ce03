// The command frame of the focus, surface and distortion effects. An effect is one row of data:
// its settings in token order, the sliders and pop-ups of its dialog bound to them, its token,
// keyword, dialog and progress title, and its worker over a rectangle. From that row the frame
// runs the command (target, the dialog it is handed, undo, progress and stop, token, redraw), the
// recorder and the script handler; the dialog with its live pane is app/effects'
// (EffectCommandDialog.h). An effect's own do_X, X_rect, rec_X and proc_X are one-line calls into
// it.
#pragma once

#include <cstdint>
#include <span>

#include "raster/RasterTypes.h"
#include "scripting/tokens/ScriptHandler.h"

class picture;

namespace effects {

// How a setting is stored and travels in the token.
enum class SettingKind : uint8_t {
  Short,   // int16_t, token kind 1
  Long,    // int32_t, token kind 3
  Fixed,   // int32_t 16.16, token kind 3
  Float,   // float, token kind 4
  Double,  // double, token kind 5 (an extended number in the token)
  Flag,    // unsigned char 0 or 1, token kind 0 (one raw byte; a token of odd length ends in a pad)
  Colour,  // uint32_t 0x00RRGGBB, token kind 2
};

// One setting, in the token's order: its keyword in the text form and the range that form takes,
// and how the script list edits it (label of string list 24, step and readout of its slider; a
// step of 0 lists it as a plain number).
struct EffectSetting {
  const char* name;
  SettingKind kind;
  void* value;
  double min, max;
  short label;
  double step;
  short display;
  // The printf field of the text form (null: "%.5f" for numbers, "%ld" for whole ones).
  const char* print = nullptr;
  // A played-back token's value is taken as it stands, not held to the text form's range.
  bool played_as_is = false;
};

// A slider of the dialog over setting `setting` (an index into the settings), with its range and
// step in 16.16, its label (string list 2) and readout (a SliderReadout).
struct EffectSlider {
  int item;
  int setting;
  long min, max, step;
  short label;
  short readout;
};

// A pop-up of the dialog over a Short setting holding the chosen item (from 1) of menu `menu_id`.
struct EffectPopup {
  int item;
  int setting;
  short menu_id;
  short editor_menu = 0;  // the menu the script list shows it with (0: the same)
};

// Radio buttons on items first..first+count-1 over a Short setting holding the chosen one (from 0).
struct EffectRadios {
  int first;
  int count;
  int setting;
};

// A colour swatch on a user item over a Colour setting; a click asks for a colour with prompt
// `prompt` (an entry of string list `prompt_list`).
struct EffectSwatch {
  int item;
  int setting;
  short prompt;
  short prompt_list = 1;
};

// A check box over a Short or Flag setting (0 or 1): a click toggles the setting at once.
struct EffectCheckBox {
  int item;
  int setting;
  // While setting `off_setting` holds `off_value` the box is dimmed and shown checked, its own
  // setting kept (-1: never).
  int off_setting = -1;
  short off_value = 0;
};

// The named presets of a dialog: a pop-up (menu `menu_id`) of the presets of resource type `type`
// in the user's presets file, and a Save button. A preset's body is the first `size` bytes of the
// settings record `record`; `apply` takes a stored one back into the settings, which the dialog
// then shows and previews.
struct EffectPresets {
  uint32_t type;
  void* record;
  size_t size;
  short menu_id;
  int label_item, popup_item, save_item;
  int16_t (*resource_id)();
  void (*apply)(std::span<const uint8_t> body);
};

struct EffectTarget;

struct SourceMenu;

struct EffectCommand {
  uint16_t token;
  const char* keyword;
  short dialog;
  short progress_title;  // entry of the progress titles
  std::span<const EffectSetting> settings;
  std::span<const EffectSlider> sliders;
  std::span<const EffectPopup> popups;
  // X_rect: the worker over `rect` of `pic` (its coordinates); true when every row was done.
  bool (*worker)(picture* pic, Rect* rect, bool use_mask, bool preview);
  // proc_X, which registers itself for the token and keyword.
  script_handler handler;
  // The effect's use-mask byte: not a plain rectangle of selection, set by each run.
  bool* use_mask;
  // The widest readout the slider column must hold ("99.00" unless an effect says otherwise).
  const char* readout_sample = "99.00";
  std::span<const EffectRadios> radios = {};
  std::span<const EffectSwatch> swatches = {};
  // The source pop-up's menu (null: no strength source): the dialog opens it on a usable choice.
  const SourceMenu* sources = nullptr;
  int source_setting = -1;
  // The stop alert when the dialog cannot be had (0: none).
  short load_alert = 0;
  // The command routine a played token runs (null: do_effect without a dialog).
  void (*run)(short from_script) = nullptr;
  std::span<const EffectCheckBox> checks = {};
  // Runs once the target is known, before any dialog, also from a script; false: nothing happens.
  bool (*prepare)(const EffectTarget& target) = nullptr;
  const EffectPresets* presets = nullptr;
};

// What the frame's dialog answers: true on OK with the settings as its sliders and pop-ups left
// them; false on Cancel or failure with every setting as it was when it opened.
using EffectCommandDialog = bool (*)(const EffectCommand& effect, picture* target, const Rect& rect);

// do_X: nothing without a document, on a layer group or when a layer is not committed; `dialog`
// asks when `from_script` is 0 (none: nothing happens); then the worker under an undo frame
// labelled with the token, and on success the token recorded and the area redrawn. A stop or a
// failure opens no undo step and records nothing.
void do_effect(const EffectCommand& effect, short from_script, EffectCommandDialog dialog = nullptr);

// rec_X: the token with the current settings, to every recording channel.
void rec_effect(const EffectCommand& effect);
// proc_X: register, parse, print, play and edit the token; an op outside 0..4 answers true.
bool proc_effect(const EffectCommand& effect, short op, session_channel* channel, token_header* header,
                 char** line);

}  // namespace effects
