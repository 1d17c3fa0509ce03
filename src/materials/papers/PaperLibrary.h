// The paper library: a resource file of paper items ('QZPG', or old-style 'QZFP'), their 30 x 30
// icons ('QZPI', same id and name), the per-paper settings ('PDTA') and a 'MODI' marker once the
// user changed it. The user works on a copy of their own in their contents folder; choosing
// another library file replaces that copy.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/ResourceMap.h"

constexpr platform::ResType kPaperItemType = platform::ResType(0x515A5047);     // 'QZPG'
constexpr platform::ResType kOldPaperItemType = platform::ResType(0x515A4650);  // 'QZFP'
constexpr platform::ResType kPaperIconType = platform::ResType(0x515A5049);     // 'QZPI'
constexpr platform::ResType kPaperStateType = platform::ResType(0x50445441);    // 'PDTA'
constexpr platform::ResType kModifiedMarkType = platform::ResType(0x4D4F4449);  // 'MODI'
constexpr platform::ResType kPaperFileType = platform::ResType(0x515A5050);     // 'QZPP'
constexpr int kPaperIconSize = 30;
// Items added from a script take the first free id from here on.
constexpr std::int16_t kFirstScriptItemId = 1024;
// The string-substitution group of the papers' legacy display names.
constexpr short kLegacyPaperGroup = 17500;

// Where the open paper library is.
struct PaperLibraryState {
  std::int16_t file = -1;   // its resource file, -1 before one is open
  std::string path;         // its full path
  std::string workingCopy;  // the user's own copy: the default name in their contents folder
  std::string defaultName;  // the default paper library's file name
};

extern PaperLibraryState paper_library;

// Tells the papers where the user's working copy lives (the contents folder and the default
// library name); the workspace does this before it opens the library.
void set_paper_working_copy(const std::string& folder, const std::string& defaultName);

// Makes the file at `path` the paper library. A file elsewhere than the working copy is copied
// over the working copy first (through a temporary beside it: a failed copy leaves the user's
// copy as it was and open). False, with alert 14 or 143, when it cannot be opened or holds no
// papers; the previous library then stays.
bool open_grain_file(const std::string& path);
std::int16_t GetGrainRsrcid();
// Takes a library file that the contents manager opened.
void SetGrainRsrcid(std::int16_t file);

// A copy of the named paper item (native order), or none with the "Paper Resource Not Found"
// message; the caller frees it with FullDisposeHandle.
char** get_paper_handle_by_name(const std::string& name);
// Loads the named paper into the grain; false when it is missing or damaged.
bool load_fill_pattern(const std::string& name);
// The names of the library's papers in index order.
std::vector<std::string> paper_names();
// The name of the library's first paper; none when it has none.
std::optional<std::string> first_paper_name();

// Adds `item` under `name` (a new id), then removes an older paper of that name: a failed add
// loses nothing. Interactive: caution alert 97 first (answer 2 keeps the old one), alert 562 on
// a failure. `rebuildIcons` rebuilds the icons afterwards.
bool save_texture(const std::vector<std::uint8_t>& item, const std::string& name, bool rebuildIcons,
                  bool interactive);

// Builds every missing or misnamed icon, removes icons without a paper, adds the 'MODI' marker
// when the library counts as changed; the current paper is loaded again afterwards.
void build_paper_icons();
// The icon of the named paper: a picture of width x height filled with its grain (the paper is
// loaded into the grain; the caller restores the current one).
std::vector<std::uint8_t> build_one_paper_icon(const std::string& name, int width, int height);
// The icons, the selector and the changed mark after the library changed.
void change_paper_lib();

// Makes sure the library file `library` in `folder` holds the paper `paperName`: true when it
// does or when it was added from `item` (create mode, the file made when missing). Check-only
// mode changes nothing. A library name that is empty, "." or "..", or holds a '/', is refused.
bool assure_paper(bool checkOnly, const std::string& library, const std::string& folder,
                  const std::string& paperName, const std::vector<std::uint8_t>& item);
// A legacy display name turned into its key; false when `name` is not one.
bool is_legacy_paper(std::string& name);

// Library file names between their form here and their common form (scripts, workspaces).
void Mac2Common_grain_library(std::string& name);
void Common2Mac_grain_library(std::string& name);

// Whether a library name from outside may become a file name in a folder.
bool library_name_is_safe(const std::string& name);
