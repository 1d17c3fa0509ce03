// What the art materials need of the application above them: its numbered alerts with their
// texts and its message boxes. The application installs the record at start-up; until then an
// alert answers 1 (its first item) and nothing is shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct LibraryDialogRequest;
struct portfolio_port;

struct MaterialHooks {
  // The program's open dialog as the library browser shows it: true with the chosen file in
  // `chosen`; a custom button pressed ends it with false and the button (from 0) in `pressed`.
  bool (*open_library_dialog)(const LibraryDialogRequest& request, std::string& chosen,
                              int& pressed) = nullptr;
  // The save dialog of a new library of `fileType` (the name gets the type's extension): true
  // with the path chosen.
  bool (*save_library_dialog)(const std::string& prompt, const std::string& name, std::uint32_t fileType,
                              const std::string& folder, std::string& chosen) = nullptr;
  // Opens a web address in the user's browser.
  void (*open_web_address)(const std::string& address) = nullptr;
  // The portfolio files the program keeps open while it runs (the image portfolio, the pattern
  // and nozzle libraries): the browser and the mover use them and never close them.
  std::vector<portfolio_port*> (*global_ports)() = nullptr;
  // The settings file's resource reference (-1 without one): the mover never removes the default
  // gradient kept there.
  std::int16_t (*settings_file)() = nullptr;
  // Stop alert `id` with `text` as its first text (^0); the item that closed it.
  short (*stop_alert)(short id, const std::string& text) = nullptr;
  // Caution alert `id` with two texts (^0, ^1); the item that closed it.
  short (*caution_alert)(short id, const std::string& text0, const std::string& text1) = nullptr;
  // Note alert `id` with two texts (^0, ^1).
  short (*note_alert)(short id, const std::string& text0, const std::string& text1) = nullptr;
  // The message box of string-table group `group`, key `key`, with `parameter`.
  void (*message_box)(const std::string& group, const std::string& key,
                      const std::string& parameter) = nullptr;
  // The current key of a legacy display string of string-substitution group `group`; false when
  // the name is not one.
  bool (*legacy_key)(short group, const std::string& name, std::string& key) = nullptr;
  // The name a user sees for an item kept under `key` (a string-substitution key shows its
  // localized text).
  std::string (*display_name)(const std::string& key) = nullptr;
  // Brings the menu items and palette buttons of a menu update category up to date.
  void (*update_menu_category)(short category) = nullptr;
  // Shows a text in the palette objects of update category `category` (the nozzle's name).
  void (*update_text)(short category, const std::string& text) = nullptr;
  // The current paper is now `name`: what shows the current paper follows it.
  void (*paper_tracker)(const std::string& name) = nullptr;
  // The name of the next new document ("Untitled-3"); the running number grows with each call.
  std::string (*untitled_name)() = nullptr;
  // The cloning code's side of a new clone source: tracing paper taken away (the documents
  // redrawn when it showed), the source points moved to the source's corners, the impasto
  // reflection renewed; the Clone Source menu checks item `item` alone.
  void (*clear_clone_tracing)() = nullptr;
  void (*clone_points_to_corners)() = nullptr;
  void (*impasto_new_clone)() = nullptr;
  void (*check_clone_source_item)(short item) = nullptr;
  // Captures a pattern from the current document into the user's pattern library with the
  // capture state's type, offset and name; `quiet` asks nothing (script playback).
  void (*capture_pattern)(bool quiet) = nullptr;
  // Makes `with` what Effects > Fill fills with (3: the current weave); the fill lives in the
  // effects above.
  void (*set_fill_source)(short with) = nullptr;
};

MaterialHooks& material_hooks();

// Senders that answer 1 (and show nothing) while the hook is not installed.
short material_stop_alert(short id, const std::string& text = {});
short material_caution_alert(short id, const std::string& text0 = {}, const std::string& text1 = {});
short material_note_alert(short id, const std::string& text0, const std::string& text1);
void material_message_box(const std::string& group, const std::string& key, const std::string& parameter);
bool material_legacy_key(short group, const std::string& name, std::string& key);
// The key itself while the hook is not installed.
std::string material_display_name(const std::string& key);
void material_update_menu_category(short category);
void material_update_text(short category, const std::string& text);
void update_paper_tracker(const std::string& name);
// "Untitled-1", "Untitled-2", ... while the hook is not installed.
std::string material_untitled_name();
