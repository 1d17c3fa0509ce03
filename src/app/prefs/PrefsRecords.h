// The binary preference records kept in the settings file: their layout,
// defaults and byte form. Every multi-byte field is big-endian on disk and in
// host order in memory (the flippers of their types convert them as the
// settings file is read and written); a record is read and written whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr std::size_t kPrefsRecordSize = 708;  // 'TSRP' 2
constexpr std::uint8_t kPrefsVersion = 9;      // version 8 and older are discarded
constexpr std::size_t kPrefsLibsEntryCount = 7;
constexpr std::size_t kPrefsLibsEntrySize = 514;
constexpr std::size_t kPrefsLibsSize = kPrefsLibsEntryCount * kPrefsLibsEntrySize;  // 'PLIB' 2
constexpr std::size_t kPaletteSettingsSize = 16;                                    // 'PSTS', the first one
constexpr std::size_t kLibraryNameSize = 64;

// The main record ('TSRP'): the fields of PrefsMain.def.
struct prefs_record {
#define PREF_FIELD(type, name, offset, value) type name = value;
#define PREF_BYTES(name, offset, size) unsigned char name[size] = {};
#include "app/prefs/PrefsMain.def"
#undef PREF_FIELD
#undef PREF_BYTES
  // The record as last read or built; keeps the bytes that no field names.
  std::uint8_t image[kPrefsRecordSize] = {};
};

// Option bits of prefs_record::option_bits.
enum : std::uint8_t {
  kPrefShowCloneMarker = 0x01,
  kPrefNoIdleTileWrites = 0x02,  // the idle pass leaves changed tiles in memory
  kPrefAveragedDisplay = 0x08,
  kPrefPaletteStyleMask = 0x60,
};

// The library names the user chose ('PLIB'): full paths, empty for the default library.
enum PrefsLibrary : std::size_t {
  kLibPortfolio,
  kLibSelection,
  kLibBrushLooks,
  kLibGradients,
  kLibWeaves,
  kLibNozzles,
  kLibPatterns,
};

struct prefs_libs {
  prefs_libs();  // every entry empty
  char entries[kPrefsLibsEntryCount][kPrefsLibsEntrySize];
};

// The palette settings record ('PSTS'): the fields of PrefsPalette.def.
struct palette_settings_record {
#define PREF_FIELD(type, name, offset, value) type name = value;
#include "app/prefs/PrefsPalette.def"
#undef PREF_FIELD
};

// --- Byte form ---------------------------------------------------------------
// Decoding reads exactly the record's size from `bytes`, in host order.
void DecodePrefs(const std::uint8_t* bytes, prefs_record& out);
std::vector<std::uint8_t> EncodePrefs(const prefs_record& record);
void DecodePrefsLibs(const std::uint8_t* bytes, prefs_libs& out);
std::vector<std::uint8_t> EncodePrefsLibs(const prefs_libs& record);
void DecodePaletteSettings(const std::uint8_t* bytes, palette_settings_record& out);

// Copies a C string into a fixed name field, cut so that its terminator fits.
void SetRecordName(unsigned char* field, std::size_t size, const char* text);
