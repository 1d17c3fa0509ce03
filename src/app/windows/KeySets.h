// Key sets in the settings file and in text files: the layout of a stored entry and the helpers
// the shortcuts dialog shares with the key-set calls of CSCKManager (CommandsShortcuts.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/ResourceMap.h"

inline constexpr std::size_t kKeySetEntrySize = 68;     // command key (64 bytes) and key code (4)
inline constexpr std::size_t kKeySetCommandField = 64;  // zero-terminated: at most 63 characters
inline constexpr std::size_t kKeySetLineLimit = 511;

inline const platform::ResType kFactorySetType = platform::MakeResType("SCKD");
inline const platform::ResType kKeySetType = platform::MakeResType("SCKT");
inline const platform::ResType kActiveSetType = platform::MakeResType("SCKS");
inline constexpr std::int16_t kFactorySetId = 1;
inline constexpr std::int16_t kActiveSetId = 1;
inline constexpr short kKeySetStrings = 298;
inline constexpr short kFirstSetNameString = 42;

struct KeyBinding {
  std::uint32_t keyCode = 0;
  std::string commandKey;
  bool operator==(const KeyBinding&) const = default;
};

// The entries of a table resource in native order; nothing when the data is damaged (a size that
// is not a whole number of entries, a command key without its terminating zero or empty).
std::optional<std::vector<KeyBinding>> DecodeKeySet(const std::vector<std::uint8_t>& data);
std::vector<std::uint8_t> EncodeKeySet(const std::vector<KeyBinding>& bindings);
// The lines of a key set text file ("<command key>,<key code>\r" each).
std::string KeySetText(const std::vector<KeyBinding>& bindings);
// The bindings of a key set text; nothing, with `problem` set, when the text is damaged.
std::optional<std::vector<KeyBinding>> ParseKeySetText(const std::string& text, std::string& problem);

// The settings file the key sets live in; tests point it elsewhere (-1: none).
using SettingsFileSource = std::int16_t (*)();
void SetKeySetFileSource(SettingsFileSource source);  // null: the contents manager's settings file
std::int16_t KeySetFile();

// The sets of the settings file in index order: id and name.
struct StoredKeySet {
  std::int16_t id = 0;
  std::string name;
};
std::vector<StoredKeySet> StoredKeySets();
// The id 'SCKS' 1 names, or nothing when it is missing or damaged.
std::optional<std::int16_t> ActiveKeySet();
// Writes 'SCKS' 1; 0 or an error code (told to the user).
short WriteActiveKeySet(std::int16_t setId);
// Removes 'SCKT' `setId`; 0 or an error code (told to the user; the set stays).
short DeleteKeySet(std::int16_t setId);
