/*
 * Switches the session file between two kinds of storage and works on the sessions inside it by
 * name. open_session_file sets the storage type together with either the script data file or the
 * resource file reference, and the other functions branch on that type. A name is first turned
 * into an id by session_id_named: a script index in a data file, a resource id otherwise. Ids
 * therefore hold only for the storage they were looked up in.
 */
#include "scripting/SessionLibrary.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "base/ResourceStore.h"
#include "scripting/BrushLookRecording.h"
#include "scripting/Recording.h"
#include "scripting/ScriptingHooks.h"
#include "scripting/ScriptingState.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/ScriptDataFile.h"
#include "scripting/sessions/ScriptFileSession.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptImport.h"
#include "scripting/tokens/ScriptVersion.h"
#include "scripting/tokens/TokenStream.h"

using platform::CurrentResourceFileScope;
using platform::ResourceStore;

namespace {

ResourceStore& store() { return ResourceStore::Instance(); }

// `out` must have room for 256 bytes, as the whole of it is cleared. Text beyond 255 bytes is cut,
// so that the length fits its byte: "abc" becomes 3, a, b, c and zeros.
void to_pascal(const std::string& text, unsigned char* out) {
  std::memset(out, 0, 256);
  out[0] = static_cast<unsigned char>(std::min<std::size_t>(text.size(), 255));
  std::memcpy(out + 1, text.data(), out[0]);
}

std::string from_pascal(const unsigned char* name) {
  return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

// A script data file may be made afresh only when nothing of value can be in it.
bool may_create(const std::string& path) {
  struct stat info {};
  // Only a path that does not exist counts as missing. Another failure, such as a refused
  // directory, may hide a real file and so answers false.
  if (::stat(path.c_str(), &info) != 0) return errno == ENOENT;
  // A regular file of 999 bytes still qualifies, one of 1000 does not; a directory never does.
  return S_ISREG(info.st_mode) && static_cast<std::uintmax_t>(info.st_size) <= kEmptyScriptFileSize;
}

// Every named resource of `type` in the current resource file: its name and id.
std::vector<SessionEntry> named_resources(FourCharCode type) {
  std::vector<SessionEntry> entries;
  // Resource indexes run from 1 to the count, inclusive.
  const int count = store().CountOne(type);
  for (int i = 1; i <= count; ++i)
    if (auto res = store().GetOneIndexed(type, i)) {
      entries.push_back({res->name(), res->id()});
      store().Release(res);
    }
  return entries;
}

// Removes a session stored as a first chunk under `id` and continuation chunks under id + 1, id +
// 2 and so on, up to the first id that is not there. The test next > id also ends the loop when
// the short wraps round after 32767.
void remove_chain(FourCharCode first, FourCharCode continuation, short id) {
  if (auto res = store().GetOne(first, id)) store().Remove(res);
  for (short next = static_cast<short>(id + 1); next > id; ++next) {
    auto chunk = store().GetOne(continuation, next);
    if (!chunk) break;
    store().Remove(chunk);
  }
}

// The sessions of the current storage in their stored order: script index, or resource index.
std::vector<SessionEntry> stored_sessions() {
  std::vector<SessionEntry> entries;
  const ScriptingState& s = scripting_state();
  if (s.session_storage_type == kStorageScriptFile) {
    scr_file* file = GetSessionScriptFile();
    if (!file) return entries;
    const short count = get_number_scripts(file);
    for (short ordinal = 0; ordinal < count; ++ordinal) {
      // The ordinal is only a position among the stored scripts; the index it maps to is what the
      // other script file calls take, and so becomes the entry's id.
      const short index = get_scriptid_ind(file, ordinal);
      unsigned char name[256] = {};
      get_script_name(file, index, name);
      entries.push_back({from_pascal(name), index});
    }
  } else if (s.session_storage_type == kStorageChunks) {
    CurrentResourceFileScope scope(s.session_rsrc_file);
    // Listing first chunks alone gives a session of several chunks one entry.
    if (scope.ok()) entries = named_resources(kScriptFirstChunk);
  }
  return entries;
}

}  // namespace

bool open_session_file(const std::string& path, bool data_file) {
  ScriptingState& s = scripting_state();
  // The previous storage is remembered here and let go only after the new one is open, so that the
  // failing returns below leave it current.
  scr_file* const previous_file = GetSessionScriptFile();
  const short previous_rsrc = s.session_rsrc_file;
  if (data_file) {
    scr_file* file = open_script_file(path, kScriptFileReadWrite);
    // Creation is tried only after a plain open failed and may_create agreed, so a longer file
    // that cannot be opened is not overwritten.
    if (!file && may_create(path) && create_script_file(path))
      file = open_script_file(path, kScriptFileReadWrite);
    if (!file) {
      scripting_stop_alert(kAlertSessionFileUnopenable);
      return false;
    }
    SetSessionScriptFile(file);
    ++file->use_count;
    s.session_storage_type = kStorageScriptFile;
    s.session_rsrc_file = -1;
  } else {
    short ref = -1;
    {
      CurrentResourceFileScope keep(-1);
      ref = store().OpenFile(path, platform::kResPermReadWrite);
      // A file that cannot be opened for writing is still tried for reading.
      if (ref < 0) ref = store().OpenFile(path, platform::kResPermRead);
    }
    if (ref < 0) {
      scripting_stop_alert(kAlertSessionFileUnopenable);
      return false;
    }
    s.session_rsrc_file = ref;
    s.session_storage_type = kStorageChunks;
    SetSessionScriptFile(nullptr);
  }
  // The reference may be the same when the current file is opened again; closing it then would
  // close the new session file too.
  if (previous_rsrc >= 0 && previous_rsrc != s.session_rsrc_file) store().CloseFile(previous_rsrc);
  if (previous_file && previous_file != GetSessionScriptFile()) {
    // Gives back the use counted when the file became current; it is closed only when no other use
    // remains.
    if (previous_file->use_count > 0) --previous_file->use_count;
    if (previous_file->use_count == 0) close_script_file(previous_file);
  }
  return true;
}

short GetScriptVersionNumber() { return kScriptVersion; }

bool session_names_before(const std::string& a, const std::string& b) {
  // As signed bytes, codes from 128 up are negative and sort before ASCII: 0xE9 is -23 and comes
  // before A, which is 65.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<signed char>(x) < static_cast<signed char>(y);
  });
}

std::vector<SessionEntry> session_list() {
  std::vector<SessionEntry> entries = stored_sessions();
  // A stable sort keeps sessions of equal names in their stored order, so a lookup by name finds
  // the first stored one.
  std::stable_sort(entries.begin(), entries.end(), [](const SessionEntry& a, const SessionEntry& b) {
    return session_names_before(a.name, b.name);
  });
  return entries;
}

// Resource sessions are compared byte for byte, so case matters. In a data file the name is first
// cut to 255 bytes and then looked up by the file's own routine.
short session_id_named(const std::string& name) {
  const ScriptingState& s = scripting_state();
  if (s.session_storage_type == kStorageScriptFile) {
    scr_file* file = GetSessionScriptFile();
    unsigned char pascal[256];
    to_pascal(name, pascal);
    return file ? lookup_named_script(file, pascal) : -1;
  }
  for (const SessionEntry& entry : session_list())
    if (entry.name == name) return entry.id;
  return -1;
}

bool session_being_recorded(short id) {
  scr_file* file = GetSessionScriptFile();
  return scripting_state().session_storage_type == kStorageScriptFile && file &&
         (get_script_flags(file, id) & kScriptBeingRecorded) != 0;
}

bool delete_session(const std::string& name) {
  const ScriptingState& s = scripting_state();
  const short id = session_id_named(name);
  if (id < 0) return false;
  if (s.session_storage_type == kStorageScriptFile) {
    // The list editor keeps its script index unsigned, hence the cast before comparing.
    if (static_cast<std::uint16_t>(id) == script_list_model().current_script) return false;
    delete_script(GetSessionScriptFile(), id);
    return true;
  }
  CurrentResourceFileScope scope(s.session_rsrc_file);
  if (!scope.ok()) return false;
  // The thumbnail is stored under the same id as the session's first chunk and goes with it.
  if (auto thumb = store().GetOne(kSessionThumbnail, id)) store().Remove(thumb);
  remove_chain(kScriptFirstChunk, kScriptChunk, id);
  store().UpdateFile(s.session_rsrc_file);
  return true;
}

void delete_brush_look(const std::string& name) {
  unsigned char pascal[256];
  to_pascal(name, pascal);
  if (const short id = brush_look_named(pascal); id >= 0) delete_brush_look(id);
  const short file = scripting_state().brush_looks_file;
  CurrentResourceFileScope scope(file);
  if (!scope.ok()) return;
  // The picture may be stored under either type, so both are tried by name.
  for (FourCharCode picture : {four_char_code("PIKT"), four_char_code("PICT")})
    if (auto res = store().GetOneNamed(picture, name)) store().Remove(res);
  store().UpdateFile(file);
}

bool get_session_info(const std::string& name, SessionInfo& info) {
  const short id = session_id_named(name);
  if (id < 0) return false;
  unsigned char stored[256] = {};
  session_channel* reader = session_init(scripting_state().session_storage_type, id, 1, stored);
  if (!reader) return false;
  bool artist = false, start = false;
  // Reads at most six tokens and stops sooner once both are found. A failed read leaves the loop
  // by break rather than return, so the reader is still closed below.
  for (int tokens = 0; tokens < 6 && !(artist && start); ++tokens) {
    token_header header{};
    if (session_get_bytes(reader, &header, sizeof header, kValueHeader) != kReadOk) break;
    if (header.token == kTokenArtistName) {
      unsigned char text[256] = {};
      if (session_get_pstring(reader, &header, text) != kReadOk) break;
      info.artist = from_pascal(text);
      artist = true;
    } else if (header.token == kTokenStartTime && header.length == kTokenHeaderSize + sizeof(DateTimeRec)) {
      // Reached only when the token's length is exactly a header and a DateTimeRec; a start time
      // of another length is skipped like an unrelated token.
      if (session_get_bytes(reader, &info.start, sizeof info.start, kValueShorts) != kReadOk) break;
      start = true;
    } else if (skip_token(reader, &header) != kReadOk) {
      break;
    }
  }
  session_term(reader);
  delete reader;
  // The size is filled in even when the artist or the start time was not found.
  info.size = get_session_size(id);
  return artist && start;
}

bool import_script_text(const std::string& path, const std::string& name) {
  const ScriptingState& s = scripting_state();
  if (session_id_named(name) >= 0) delete_session(name);
  session_channel* channel = token_start(s.session_storage_type, kPurposeScript);
  if (!channel) return false;
  const bool read = text_file_to_session(channel, path.c_str());
  token_end(channel);
  unsigned char pascal[256];
  to_pascal(name, pascal);
  if (!read) {
    // The channel has already been ended but still identifies the recording, so the partial script
    // can be removed before the channel is deleted.
    delete_last_recording(channel);
  } else if (channel->storage == kStorageScriptFile) {
    // The new script is named by its index in the file, which only the data file's kind of session
    // knows.
    const auto* io = dynamic_cast<const ScriptFileSession*>(channel->script_file);
    if (scr_file* file = GetSessionScriptFile(); file && io)
      set_script_name(file, io->header_index(), pascal);
  } else {
    set_session_resource_name(channel, pascal);
  }
  if (read) save_blank_thumbnail(channel, pascal);
  if (scr_file* file = GetSessionScriptFile(); file && channel->storage == kStorageScriptFile) {
    // Runs after a failed import as well, so that the removal of the partial script is also
    // written out.
    sync_script_file_header(file);
    flush_script_file(file);
  }
  delete channel;
  return read;
}

bool export_script_text(short id, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) return false;
  session_to_text_file(id, 1, file, false);
  // Buffered text may reach the disk only at the close, so a failure there makes the export fail.
  return std::fclose(file) == 0;
}

// Goes through the sessions in stored order, not sorted order. A session named Wash\b answers to
// both b and B; where two names end alike, the one stored first wins.
short script_for_shortcut(char key) {
  // toupper needs a value in the unsigned char range; a plain char above 127 could be negative.
  const int wanted = std::toupper(static_cast<unsigned char>(key));
  for (const SessionEntry& entry : stored_sessions()) {
    const std::string& n = entry.name;
    if (n.size() >= 2 && n[n.size() - 2] == '\\' &&
        std::toupper(static_cast<unsigned char>(n.back())) == wanted)
      return entry.id;
  }
  return -1;
}
