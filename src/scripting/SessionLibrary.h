// The session file and what the script library does with its sessions: opening a script data
// file or an older scripts resource file, listing, finding, measuring, deleting and describing
// sessions, importing and exporting them as text, and the script shortcut. Names here are the
// stored names; the library dialog turns display names back into them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scripting/text/ScriptDates.h"

constexpr short kAlertSessionFileUnopenable = 174;
// A script data file this short holds no scripts yet and may be made afresh.
constexpr std::uintmax_t kEmptyScriptFileSize = 999;

// Makes the file at `path` the current session file: a script data file (`data_file`) or a scripts
// resource file. A data file that is missing, or no longer than kEmptyScriptFileSize bytes, is
// made afresh; any other that cannot be opened gives alert 174 and stays as it is, and the
// previous session file stays current.
bool open_session_file(const std::string& path, bool data_file);

// The script version a recording carries.
short GetScriptVersionNumber();

struct SessionEntry {
  std::string name;  // stored name
  short id = -1;     // resource id or script index
};
// The sessions of the current storage, sorted by their names compared as signed bytes (a name
// after its prefixes); empty for another storage.
std::vector<SessionEntry> session_list();
bool session_names_before(const std::string& a, const std::string& b);
// The session of that stored name in the current storage; -1 when none.
short session_id_named(const std::string& name);
// Whether the script of the data file is being recorded now (resource sessions never are).
bool session_being_recorded(short id);

// Deletes the session of that name; false when there is none, or it is the script the list
// editor shows.
bool delete_session(const std::string& name);
// Deletes the brush look of that name with its pictures.
void delete_brush_look(const std::string& name);

struct SessionInfo {
  std::string artist;
  DateTimeRec start;
  std::int32_t size = 0;
};
// The artist name and start time among the first six tokens of the session; false when either is
// missing (the caller beeps).
bool get_session_info(const std::string& name, SessionInfo& info);

// Reads the script text file at `path` as a new script named `name` in the current storage; a
// session of that name goes first (the caller asked). False, with no script left behind, when
// the text cannot be read.
bool import_script_text(const std::string& path, const std::string& name);
// Writes session `id` as text to `path`; false when the file cannot be made.
bool export_script_text(short id, const std::string& path);

// The first session whose name ends with a backslash and `key` (either case); -1 when none.
short script_for_shortcut(char key);
