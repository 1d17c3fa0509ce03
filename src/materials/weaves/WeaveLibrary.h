// The current weave library: a resource file of type 'QZWZ' holding stored weaves and their icons,
// one current at a time (by default the contents' weave file, which only the contents close), the
// names it is known by on other systems and in old scripts, and adding a weave to a library from
// a script. Reading and writing the weaves of a file is the weave store's (WeaveStore.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/ResourceMap.h"

constexpr platform::ResType kWeaveFileType = platform::ResType(0x515A575A);  // 'QZWZ'
constexpr short kLegacyWeaveGroup = 17504;
// Weave names from the save dialog are shorter than this.
constexpr int kWeaveSaveNameLimit = 32;

constexpr short kAlertWeaveExists = 190;
constexpr short kAlertWeaveLibraryNotOpened = 313;
constexpr short kAlertWeaveNameTooLong = 335;

struct WeaveLibraryState {
  std::int16_t file = -1;  // weaving_rsrcid: -1 before a library is opened
  std::string path;
  bool shared = false;  // the contents' own file: never closed here
  // While set, choosing a weave is not recorded: playback records its step itself.
  bool choice_quiet = false;
};
// Opens a library waiting to be opened (see below) first.
WeaveLibraryState& weave_library();
// A start's library is opened by `open` when the library is first asked for, or by
// open_waiting_weave_library, whichever comes first; null forgets a waiting one.
void open_weave_library_at_first_use(void (*open)());
void open_waiting_weave_library();
bool weave_library_opening_waits();

// The name of the shipped weave library (content type 13).
std::string DefaultWeaveLibraryName();
// Makes the file the weave library, read-write or else read-only; the previous library stays
// (alert 313) when it cannot be opened. A previous library is closed unless it was shared.
bool open_weaving_file(const std::string& path);
// Makes a file the contents opened the weave library; it is never closed here.
void adopt_weaving_file(std::int16_t file, const std::string& path);
std::string GetWeavingFileName();
std::string GetWeavingFolder();
std::int16_t GetWeavingRsrcid();

// The stored weave of that name in the current library (native order); empty when none.
std::vector<std::uint8_t> read_weaving_record(const std::string& name);
std::vector<std::string> current_weaving_names();

enum class SaveWeaveResult { Saved, Kept, Failed };
// Stores `record`'s weave under `name` in the current library (the new weave written before the
// old one of that name goes). `ask`: caution alert 190 first when the name is taken, whose answer
// 2 keeps the library as it was.
struct weaving;
SaveWeaveResult save_weaving_as(const weaving& w, const std::string& name, bool ask);

// Library names across platforms and from old scripts.
void Preprocess_weaving_library(std::string& name);
void Mac2Common_weaving_library(std::string& name);
void Common2Mac_weaving_library(std::string& name);
bool is_legacy_weaving(std::string& name);
// Makes sure the library `library` in `folder` holds the weave `name`, adding `record` (native
// order) in create mode; check-only changes nothing. Unsafe library names and records of the
// wrong size are refused. The default library's name means the contents' weave file.
bool assure_weaving(bool checkOnly, const std::string& library, const std::string& folder,
                    const std::string& name, const std::vector<std::uint8_t>& record);

// The selector's side, through the materials' selector hooks (the weave made current directly
// until the selector installs them): read again keeping the choice, choose by name, by cell.
void update_weave_selector();
void goto_weaving_by_key(const std::string& key);
void set_weave_by_index(int index);
