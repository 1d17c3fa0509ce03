// Named presets: the settings of a feature kept under a name as a resource of the feature's type
// in a resource file (the user's presets file, or the settings file), and chosen again from a
// pop-up menu of that type's presets. The grids, the effects' styles and the saved strokes share
// these routines. The alerts, the name dialog and the display names of factory keys come from the
// application through preset_hooks().
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "base/ResourceMap.h"
#include "base/ReverseLookup.h"

namespace platform {
class Menu;
}

// The most characters of a name the user types.
constexpr std::size_t kPresetNameMaxChars = 31;

// The name dialog of a preset, and the question before one is replaced.
constexpr short kPresetNameDialog = 539;
constexpr short kPresetReplaceAlert = 538;

// Fills a zeroed body of the feature's size with its current settings.
using PresetPacker = std::function<void(std::span<std::uint8_t> body)>;
// Takes the settings out of a stored body (of whatever size the file holds).
using PresetUnpacker = std::function<void(std::span<const std::uint8_t> body)>;
// The id a new preset of the type is stored under.
using PresetIdFunction = std::int16_t (*)();

// What the pop-up of an update category holds before its presets.
enum CPresetPopupStyle : std::uint8_t {
  kPresetPopupPlain = 0,       // only the presets
  kPresetPopupFirstNone = 1,   // first string 4 of list 33
  kPresetPopupFirstOther = 2,  // first string 5 of list 33
};

// Stores a new body of `size` bytes, filled by `packer`, under `name` in `file`. A preset of that
// name already there is replaced, after caution alert `alertId` (0: no question) when given; its
// second button keeps the old one (false). The new preset is added and written before the old one
// is removed, so a failure (false) leaves the file as it was. The current resource file is kept.
bool save_resource(platform::ResType type, const std::string& name, std::int16_t file, std::size_t size,
                   const PresetPacker& packer, PresetIdFunction idFunction, short alertId);
// The storing step of save_resource for a body already made: stored under `key`, the question
// `alertId` shown with `shown` as its text. Also the saved strokes' store.
bool store_named_resource(platform::ResType type, const std::string& key, std::int16_t file,
                          std::vector<std::uint8_t> body, PresetIdFunction idFunction, short alertId,
                          const std::string& shown);
// Deletes the preset `name` of `file`; true when there was one.
bool remove_resource(platform::ResType type, const std::string& name, std::int16_t file);
// Hands the body of preset `name` to `unpacker`; with `useLookup` a display name is first turned
// into its key through the type's lookup. A missing preset changes nothing (false).
bool restore_resource(platform::ResType type, const std::string& name, std::int16_t file,
                      const PresetUnpacker& unpacker, bool useLookup);

// The name dialog `dialogId`, proposing `name`: true with the name typed, cut to 31 characters;
// false when cancelled or it cannot be shown, `name` unchanged. An empty name counts as cancelled
// unless `empty_by_return`, where Return or Enter accepts it.
bool get_resource_name(short dialogId, std::string& name, bool empty_by_return = false);
// The same on a length-prefixed name of 256 bytes.
bool get_resource_name(short dialogId, unsigned char* name);

// Names and saves the current settings as a preset of the user's presets file (dialog 539, alert
// 538 before a replacement) and rebuilds the pop-up of `category` with it chosen; the name goes
// to `savedName` when given. False when cancelled, declined or not saved.
bool add_preset(short category, platform::ResType type, std::size_t size, const PresetPacker& packer,
                PresetIdFunction idFunction, std::string* savedName = nullptr);
// Names the current settings (dialog 539) and saves them as a preset of the user's presets file,
// alert 538 before a replacement; a typed display name of a factory preset stores under its key.
// The name typed goes to `savedName`; `empty_by_return` lets Return save under an empty name.
// False when cancelled, declined or not saved.
bool name_and_save_preset(platform::ResType type, std::size_t size, const PresetPacker& packer,
                          PresetIdFunction idFunction, std::string* savedName = nullptr,
                          bool empty_by_return = false);
// Deletes the preset chosen in the pop-up of `category`; the pop-up is rebuilt with nothing chosen.
void delete_preset(short category, platform::ResType type);
// Fills the pop-up of `category` with the presets of `type` in the presets file's index order,
// choosing the one shown as `selectName`. Without the pop-up or its menu nothing happens.
void build_preset_popup_menu(short category, platform::ResType type, const std::string& selectName);
// Appends the display names of the presets of `type` in the presets file to `menu`, the type's
// lookup made afresh; the item (from 1) shown as `selectName`, 0 when none is.
short append_preset_items(platform::Menu& menu, platform::ResType type, const std::string& selectName);
// The chosen item of the pop-up of `category` (0 its first item); -1 without a pop-up or a choice.
short get_cur_menu_selection(short category);

void set_popup_style(short category, CPresetPopupStyle style);
CPresetPopupStyle get_popup_style(short category);
// The map from the display names of a type's presets back to their keys, made on first use.
CReverseLookup& get_preset_lookup_table(platform::ResType type);

// `name` cut to at most `chars` characters (UTF-8, never inside a character).
std::string cut_preset_name(const std::string& name, std::size_t chars = kPresetNameMaxChars);
