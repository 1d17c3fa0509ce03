// The Layers menu's drop, drop all, collapse and trim commands with their script tokens, and what
// the layer list commands need of the subsystems above the picture model.
#pragma once

#include <cstdint>
#include <span>

#include "scripting/tokens/ScriptHandler.h"

struct session_channel;
struct token_header;
class canvas;
class cruiser;

constexpr std::uint16_t kTokenDrop = 89;
constexpr std::uint16_t kTokenDropAll = 100;
constexpr std::uint16_t kTokenCollapse = 136;
constexpr std::uint16_t kTokenTrim = 134;
constexpr short kMenuTextCollapse = 136;
constexpr short kMenuTextTrim = 134;

// What these commands need of the selection engine and the interface above the picture model.
// Without them nothing is dropped and nothing that needs committing is committed.
struct LayerCommandHooks {
  void (*drop)(canvas* doc, bool undoable) = nullptr;
  void (*drop_all)(canvas* doc) = nullptr;
  // Asks whether the items may be committed (dialog 205); false when declined.
  bool (*commit_all_dialog)(cruiser* item) = nullptr;
  // The document of the edit area that has the focus; none without one.
  canvas* (*edit_area_document)() = nullptr;
  // Trims an item to its content (a group: each member) in the focused edit area.
  void (*trim_proc)(cruiser* item) = nullptr;
  // The canvas-size command on the current layer; without `preset` its dialog asks for the margins.
  void (*canvas_size)(bool preset, short top, short left, short bottom, short right) = nullptr;
  // The document window's delete command (with `layer`: the current layer, undoably) and its token.
  void (*do_pixel_delete)(canvas* doc, bool layer, bool) = nullptr;
  void (*rec_backspace)(bool layer) = nullptr;
  // The item's layer mask is the selected entry of the mask list; deleting that mask.
  bool (*is_layer_mask_selected)(cruiser* item, canvas* doc) = nullptr;
  void (*layer_mask_delete)() = nullptr;
  // Commits the current plug-in layer (none given) into an image layer.
  void (*commit_to_floater)(cruiser* item) = nullptr;
  // Turns a reference layer into an ordinary image layer.
  void (*reference_to_floater)(cruiser* item) = nullptr;
  // Checks or unchecks the menu items of an update category.
  void (*update_menu_category)(short category, bool value) = nullptr;
  // The options dialogs of a layer by its kind; true when OK applied them.
  bool (*do_floater_options)(cruiser* item) = nullptr;
  bool (*do_liquid_ink_layer_options)(cruiser* item) = nullptr;
  bool (*do_water_color_layer_options)(cruiser* item) = nullptr;
  // A shape's name dialog and a plug-in layer's options.
  void (*shape_name_dialog)(bool create) = nullptr;
  void (*plugin_options)(cruiser* item) = nullptr;
};
LayerCommandHooks& layer_command_hooks();

// With a current layer: drops the selected layers, undoably, and records token 89.
void drop_btn_proc();
// Drops every layer unless one is locked.
void do_drop_all();
// With a current document: do_drop_all, then token 100 (also when a locked layer kept it back).
void drop_all_btn_proc();
// Collapses the one selected group, or groups the selected top-level items and collapses them
// into a layer named like the top-most of them; asks first when anything needs committing.
void collapse_btn_proc();
// Trims the current layer of the focused edit area's document (not a shape) in a kind-21 frame and
// records token 134; stop alert 249 when the frame cannot be opened.
void trim_btn_proc();

void rec_drop();
void rec_floatwin_dropall();
void rec_collapse();
void rec_trim();

// Handlers of "drop_command", "drop_all" and "collapse" (see ScriptHandler.h for the modes).
bool proc_drop(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
bool proc_floatwin_dropall(short mode, session_channel* channel, token_header* header, char** text,
                           bool alternate);
bool proc_collapse(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
bool proc_trim(short mode, session_channel* channel, token_header* header, char** text, bool alternate);

// The handlers of the layer list commands and settings (drop, drop all, collapse, trim, group and
// ungroup, drop with mask, show layer indicators), for the shell's script start-up.
std::span<script_handler const> layer_list_script_handlers();
