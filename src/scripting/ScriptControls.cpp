/*
 * Drives recording and playback from the record, play, pause, step and stop buttons, and chooses
 * the script and the library file they work on. The buttons act on the shared scripting state,
 * where full_playback means running, play_paused means halted and single_stepping marks a run by
 * steps. Handlers change these flags and then set the buttons to match, so a button whose action
 * failed goes back up. Recording and playing both need a session file: recording opens or creates
 * the user's file when none is open, while playing looks for the current script name in what is
 * already open.
 */
#include "scripting/ScriptControls.h"
#include "scripting/listeditor/ScriptListEditor.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "base/ResourceStore.h"
#include "kvcore/files/KVFile.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "scripting/Playback.h"
#include "scripting/Recording.h"
#include "scripting/SessionLibrary.h"
#include "scripting/sessions/ScriptDataFile.h"
#include "scripting/ScriptErrors.h"
#include "scripting/sessions/ScriptFileSession.h"
#include "scripting/ScriptingHooks.h"
#include "scripting/ScriptSessionHooks.h"
#include "scripting/ScriptingState.h"
#include "scripting/sessions/Sessions.h"

namespace {

void show(short category, bool value) {
  if (script_session_hooks().update_bool_dispatcher)
    script_session_hooks().update_bool_dispatcher(category, value, true);
}

void menus_modal(bool modal) {
  if (script_session_hooks().modal_menu_state) script_session_hooks().modal_menu_state(modal);
}

// Running and paused are separate flags, and a paused playback has full_playback off, so both must
// be tested to learn whether a playback exists.
bool playing_or_paused() { return scripting_state().full_playback || scripting_state().play_paused; }

// Leaves the play button to the caller: session_pause_changeproc has to light it, while in
// session_play_changeproc it is the button just pressed.
void resume() {
  ScriptingState& s = scripting_state();
  menus_modal(true);
  s.play_paused = false;
  s.full_playback = true;
  show(kCategoryPauseButton, false);
}

// Also asks current_playback(), so a playback is stopped even when neither flag is set.
// session_finished then clears the flags and the buttons.
void stop_running_playback() {
  if (!playing_or_paused() && !current_playback()) return;
  playback_stop(true);
  session_finished();
}

// An empty result means the folder could not be found, and callers must check for it. A slash is
// added only where it is missing, so "/a/b" and "/a/b/" lead to the same file.
std::string user_script_file_path() {
  TKVStringUTF8 folder;
  if (TKVFile::GetApplicationSupportPath(folder) != kKVNoErr) return {};
  std::string path = folder.ToUTF8();
  if (!path.empty() && path.back() != '/') path += '/';
  return path + kUserScriptFileName;
}

}  // namespace

// Keeps storage that is already open, of either kind, and turns to the user's default file only
// when there is none. That file is created if it does not exist yet.
bool assure_session_script_file() {
  if (scripting_state().session_storage_type == kStorageScriptFile && GetSessionScriptFile()) return true;
  if (scripting_state().session_storage_type == kStorageChunks && scripting_state().session_rsrc_file >= 0)
    return true;
  const std::string path = user_script_file_path();
  if (path.empty()) return false;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 && !create_script_file(path)) return false;
  return open_session_file(path, true);
}

void toggle_full_recording() {
  ScriptingState& s = scripting_state();
  if (s.full_recording) {
    session_channel* channel = s.rec_chan;
    // The state lets go of the channel before end_recording_session runs, because that call asks
    // the user for a name and then deletes the channel. Nothing reached from the dialog can then
    // find a dangling rec_chan or end the recording twice.
    s.rec_chan = nullptr;
    s.full_recording = false;
    end_recording_session(channel);
    show(kCategoryRecordButton, false);
    return;
  }
  if (!assure_session_script_file()) {
    show(kCategoryRecordButton, false);
    return;
  }
  s.rec_chan = start_recording_session(s.record_state);
  // A recording that could not be opened gives null, which leaves full_recording off and puts the
  // button back up.
  s.full_recording = s.rec_chan != nullptr;
  show(kCategoryRecordButton, s.full_recording);
}

// The index means different things by storage: a position in the script file, or the resource id
// of the first chunk. playback_init receives either one, so session_storage_type must still be the
// type used for the lookup.
bool start_playing() {
  ScriptingState& s = scripting_state();
  short index = -1;
  if (s.session_storage_type == kStorageScriptFile) {
    if (scr_file* file = GetSessionScriptFile()) index = lookup_named_script(file, s.cur_session_name);
  } else if (s.session_rsrc_file >= 0) {
    platform::CurrentResourceFileScope scope(s.session_rsrc_file);
    const std::string name(reinterpret_cast<const char*>(s.cur_session_name + 1), s.cur_session_name[0]);
    if (scope.ok())
      if (auto res = platform::ResourceStore::Instance().GetOneNamed(kScriptFirstChunk, name)) {
        index = res->id();
        platform::ResourceStore::Instance().Release(res);
      }
  }
  if (index < 0) {
    show(kCategoryPlayButton, false);
    return false;
  }
  // A failed start leaves the buttons alone here; the caller resets the one that was pressed.
  if (!playback_init(index, 1)) return false;
  menus_modal(true);
  return true;
}

void session_play_changeproc(bool on) {
  // Releasing the button does nothing; ending a playback is left to session_stop_changeproc.
  if (!on) return;
  ScriptingState& s = scripting_state();
  if (s.play_paused) {
    resume();
    return;
  }
  if (start_playing()) {
    s.play_paused = false;
    s.single_stepping = false;
  } else {
    show(kCategoryPlayButton, false);
  }
}

void session_pause_changeproc(bool on) {
  ScriptingState& s = scripting_state();
  if (on) {
    if (s.full_playback) {
      // Running becomes paused by exchanging the two flags, so they are never both set afterwards.
      // scr_playback_paused is called last, when the state is already complete.
      menus_modal(false);
      s.full_playback = false;
      s.play_paused = true;
      s.single_stepping = false;
      show(kCategoryPlayButton, false);
      scr_playback_paused();
    } else {
      // With nothing running there is nothing to pause, so the button springs back.
      show(kCategoryPauseButton, false);
    }
    return;
  }
  if (s.play_paused) {
    resume();
    show(kCategoryPlayButton, true);
  }
}

void session_single_step_changeproc(bool on) {
  if (!on) return;
  ScriptingState& s = scripting_state();
  // From rest a step starts the script. single_stepping is set only after start_playing returns,
  // so a session_begin run during the start cannot clear it.
  if (!playing_or_paused()) {
    if (start_playing()) {
      s.play_paused = false;
      s.single_stepping = true;
    } else {
      show(kCategoryStepButton, false);
    }
    return;
  }
  menus_modal(true);
  // A step taken from pause makes the playback run again with single_stepping on;
  // session_exit_playback_single_step is the counterpart that puts the flags back to paused.
  s.full_playback = true;
  s.single_stepping = true;
  s.play_paused = false;
  show(kCategoryPauseButton, false);
  show(kCategoryPlayButton, false);
}

void session_stop_changeproc(bool on) {
  ScriptingState& s = scripting_state();
  if (on) {
    // Recording goes first: if a script is being played while another is recorded, one press ends
    // the recording and the playback goes on until the next.
    if (s.full_recording) {
      toggle_full_recording();
    } else if (playing_or_paused()) {
      playback_stop(true);
      session_finished();
    }
  }
}

// Does not touch full_playback, whereas session_finished clears it along with the other two flags.
void session_begin() {
  ScriptingState& s = scripting_state();
  s.single_stepping = false;
  s.play_paused = false;
  show(kCategoryPlayButton, true);
  show(kCategoryPauseButton, false);
  show(kCategoryStepButton, false);
}

void session_finished() {
  ScriptingState& s = scripting_state();
  s.full_playback = false;
  s.single_stepping = false;
  s.play_paused = false;
  show(kCategoryPlayButton, false);
  show(kCategoryPauseButton, false);
  show(kCategoryStepButton, false);
}

void session_exit_playback_single_step() {
  ScriptingState& s = scripting_state();
  s.play_paused = true;
  s.full_playback = false;
  s.single_stepping = false;
  show(kCategoryPlayButton, false);
  show(kCategoryStepButton, false);
  show(kCategoryPauseButton, true);
  menus_modal(false);
  scr_playback_paused();
}

// `name` starts with its length byte, so a name of 5 characters copies 6 bytes and the rest stays
// zero. It must not point into cur_session_name, which is cleared before the copy.
void set_script(const unsigned char* name) {
  stop_running_playback();
  ScriptingState& s = scripting_state();
  std::memset(s.cur_session_name, 0, sizeof s.cur_session_name);
  std::memcpy(s.cur_session_name, name, std::size_t{name[0]} + 1);
  if (script_session_hooks().update_text_dispatcher)
    script_session_hooks().update_text_dispatcher(kCategoryScriptName, s.cur_session_name, true);
}

bool sessions_library_btn_proc() {
  stop_running_playback();
  std::string path = user_script_file_path();
  // Cuts after the last slash, so "/a/b/file" becomes "/a/b/". If the path is empty, find_last_of
  // gives npos, npos + 1 wraps to 0 and the string stays empty.
  path.erase(path.find_last_of('/') + 1);  // the dialog starts in the user's data folder
  if (!script_session_hooks().library_browser ||
      !script_session_hooks().library_browser(kScriptLibraryKind, path))
    return false;
  return open_script_library(path);
}

namespace {

// Whether the file opens as a resource file (read only, closed again at once).
bool is_resource_file(const std::string& path) {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  platform::CurrentResourceFileScope keep(-1);
  const std::int16_t file = store.OpenFile(path, platform::kResPermRead);
  if (file < 0) return false;
  if (file != scripting_state().session_rsrc_file) store.CloseFile(file);  // not the one in use
  return true;
}

}  // namespace

// A path that does not exist is refused without creating anything. The second argument of
// open_session_file tells the kinds apart: true for a script data file, false for a resource file.
bool open_script_library(const std::string& chosen) {
  if (chosen.empty()) return false;
  struct stat info {};
  if (::stat(chosen.c_str(), &info) != 0) return false;
  // Only an empty file becomes a new library; a file with content must already be one, so a
  // short or foreign file is refused and left as it is.
  if (info.st_size == 0) {
    if (!create_script_file(chosen)) return false;
  } else if (!is_script_data_file(chosen)) {
    // An older scripts file keeps its scripts as resources.
    if (is_resource_file(chosen)) return open_session_file(chosen, false);
    // Only a file of the wrong kind raises this error; an empty path or a missing file fails
    // silently.
    show_scripting_error(kScriptErrorNotAScriptFile);
    return false;
  }
  return open_session_file(chosen, true);
}

// Does nothing for a null channel or one that is not stored in a script file. A thumbnail is saved
// when the script has none or when the stored one is blank.
void save_missing_script_thumbnail(session_channel* channel) {
  const auto* io = channel ? dynamic_cast<const ScriptFileSession*>(channel->script_file) : nullptr;
  if (!io) return;
  unsigned char name[256] = {};
  bool has = false;
  get_script_info(io->file(), io->header_index(), name, &has);
  if (has) {
    std::vector<std::uint8_t> thumbnail;
    if (!load_script_thumbnail(io->file(), io->header_index(), thumbnail)) return;
    // Blank means that every byte after the first eight is 0xFF; one differing byte is enough to
    // keep the thumbnail.
    const bool blank =
        std::all_of(thumbnail.begin() + 8, thumbnail.end(), [](std::uint8_t b) { return b == 0xFF; });
    if (!blank) return;
  }
  // `name` was filled by get_script_info above, so the thumbnail is saved under the script's
  // existing name. The header is synchronised afterwards to take in the change.
  save_session_thumbnail(channel, name);
  sync_script_file_header(io->file());
}
