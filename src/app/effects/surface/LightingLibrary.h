// The lighting library: named setups kept in a resource file as a 'LITE' record (exposure, ambient
// light and the lights) beside a 'LITP' thumbnail of the sample picture lit by it. With no library
// opened the program's own resources give the built-in setups. The Apply Lighting dialog lists
// the entries, loads one into the light list, saves the current setup and opens other files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/commands/CommandsTypes.h"
#include "base/ResourceStore.h"
#include "base/ReverseLookup.h"

constexpr short kAlertLibraryNotOpened = 312;
constexpr short kAlertLightingNameTooLong = 335;
constexpr short kAlertReplaceLighting = 89;
constexpr short kLightingNameDialog = 88;
constexpr short kLightingSamplePicture = 128;   // 'PICT' of the program's resources
constexpr std::size_t kLightingNameLimit = 32;  // names of this many characters or more are refused

// The 'LITE' record in native order, and back. A record whose length is not 60 + 80 n is refused.
struct LightingSetup {
  float exposure = 1, red = 0.3f, green = 0.3f, blue = 0.3f;
  struct Light {
    float x, y, dist, vx, vy, vz, spread, brightness;
    std::uint32_t color;
  };
  std::vector<Light> lights;
};
std::vector<std::uint8_t> lite_record(const LightingSetup& setup);
bool read_lite_record(const std::vector<std::uint8_t>& data, LightingSetup* out);
// The current globals and light list (in list order) as a setup.
LightingSetup current_lighting_setup();

// The 'LITP' picture: five 16-bit words (format 1, then the frame's top, left, bottom and right, as
// a picture frame's byte order has them) and the frame's pixels row by row as red, green and blue
// bytes.
std::vector<std::uint8_t> litp_picture(const std::vector<std::uint32_t>& pixels, short rows, short columns);
// The pixels (0x00RRGGBB) of a 'LITP' picture; false for a damaged one.
bool read_litp_picture(const std::vector<std::uint8_t>& data, std::vector<std::uint32_t>* pixels, short* rows,
                       short* columns);

struct LightingLibrary {
  short rsrcid = -1;  // the open library file; -1: the program's resources (the whole chain)
  std::string file_name;
  short cl_index = 0;  // the current entry's position in the list
  short cl_count = 0;
  std::string cur_lighting_style_name;  // the current entry's key
  CReverseLookup reverse_table;         // display names of the list back to their keys
  // The list: thumbnails' ids in ascending order with their keys and display names.
  struct Entry {
    short id;
    std::string key, display;
  };
  std::vector<Entry> entries;
};
LightingLibrary& lighting_library();
// "MenuOther|Lighting_Mover": the library mover on the open lighting library.
void CMDMoverLightings(const CMDParams& params);

// The thumbnail of the entry `key` (null when it has none).
platform::ResourceHandle lighting_thumbnail(const std::string& key);

// For the library mover.
const std::string& GetLightingFileName();
short GetLightingRsrcid();

// Makes the file the current library; a file that cannot be opened gives stop alert 312 and the
// previous library stays.
bool open_lighting_file(const std::string& path);
// Loads entry cur_lighting_style_name into the light list (stored order reversed) and globals; a
// missing or damaged record changes nothing. True when it loaded.
bool restore_lighting();
// Rebuilds the list from the library's thumbnails; the entry named `display` (or, without a
// name, the one at `index`) becomes current and is loaded.
void init_cl_list(const char* display, short index);
// Saves the current setup under `name` with the thumbnail of the sample picture lit by it;
// `confirm_replace` asks before an entry of that name is replaced (false cancels). False when
// nothing was saved.
bool save_lighting(const std::string& name, bool (*confirm_replace)(const std::string& name));
// Whether the name dialog takes `name` (not empty, fewer than 32 characters).
bool lighting_name_acceptable(const std::string& name);

// The sample picture lit by the current setup (rows x columns pixels); false without one.
bool compute_lighting_thumbnail(std::vector<std::uint32_t>* pixels, short* rows, short* columns);
