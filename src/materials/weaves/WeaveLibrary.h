// The weave library: a resource file of stored weaves ('WEAV') and their 30 x 30 icons ('QZWI'),
// reading a weave from it, writing one into it, its icons, and the library names scripts carry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/ResourceMap.h"
#include "materials/weaves/Weaving.h"

constexpr platform::ResType kWeaveItemType = platform::ResType(0x57454156);  // 'WEAV'
constexpr platform::ResType kWeaveIconType = platform::ResType(0x515A5749);  // 'QZWI'
constexpr platform::ResType kWeaveFileType = platform::ResType(0x515A575A);  // 'QZWZ'
constexpr short kLegacyWeaveGroup = 17504;
constexpr int kWeaveIconSize = 30;
// Icons are rendered at this size and shrunk.
constexpr int kWeaveIconRender = 64;

constexpr short kAlertWeaveNoMemory = 11;
constexpr short kAlertWeaveLibraryNotOpened = 313;
constexpr short kAlertScriptWeaveLibraryNotOpened = 342;

struct WeavingLibraryState {
  std::int16_t file = -1;  // weaving_rsrcid: -1 while none is open
  std::string path;
  // The contents manager's own file: adopted, never closed here.
  bool shared = false;
  // While set, choosing a weave is not recorded: playback records its step itself.
  bool choice_quiet = false;
};
WeavingLibraryState& weaving_library();

// Makes the file at `path` the weave library (read-write, else read-only). When it cannot be
// opened the previous one stays and stop alert 313 is shown: false.
bool open_weaving_file(const std::string& path);
// Makes a file the contents manager opened the weave library; it is never closed here.
void adopt_weaving_file(std::int16_t file, const std::string& path);
std::int16_t GetWeavingRsrcid();
std::string GetWeavingFileName();
std::string GetWeavingFolder();

// The names of the weaves in the library, in resource order.
std::vector<std::string> weaving_names();
// The stored form of the named weave (native order); empty when it is missing or not of the
// stored size (then `why` says so).
std::vector<std::uint8_t> read_weaving_resource(const std::string& name, std::string* why = nullptr);
// The named weave of the library, evaluated; null when it is missing, damaged or memory is short.
WeavingPtr open_weaving(const std::string& name);
// Stores `w` under `name`: a new resource is added and written first, then an older weave of
// that name and its icon go, and the icon is made. False (the library unchanged) on failure.
bool write_weaving(const weaving& w, const std::string& name);
// Removes the named weave and its icon; false when there is none.
bool remove_weaving(const std::string& name);

// A 30 x 30 icon picture (8-byte header and pixels) of `w`: rendered at 64 x 64 and shrunk.
std::vector<std::uint8_t> weaving_icon(weaving& w);
// Makes the missing icons of the library and deletes the icons without a weave. The current
// weave becomes the last one whose icon was made.
void build_weaving_icons();

// Library names across platforms and from old scripts.
void Preprocess_weaving_library(std::string& name);
void Mac2Common_weaving_library(std::string& name);
void Common2Mac_weaving_library(std::string& name);
bool is_legacy_weaving(std::string& name);
// Makes sure library `library` in `folder` holds weave `name`, adding the stored form `data`
// (native order) unless `checkOnly`. Unsafe library names and damaged forms are refused; check
// only never creates files or resources.
bool assure_weaving(bool checkOnly, const std::string& library, const std::string& folder,
                    const std::string& name, const std::vector<std::uint8_t>& data);
