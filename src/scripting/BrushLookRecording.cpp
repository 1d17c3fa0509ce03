/*
 * Finds, records, imports, exports and deletes looks, each kept as a first chunk resource plus
 * continuation chunks under the ids that follow it. Recording, import and export run inside a
 * scope object that redirects the session file and storage type in scripting_state(), which the
 * session calls in between depend on. A new look is stored before its name is settled, so its
 * writer must end in either keep or discard. Lookup and deletion open the looks file themselves
 * and need no redirect.
 */
#include "scripting/BrushLookRecording.h"

#include <string>

#include "base/ResourceStore.h"
#include "scripting/Recorders.h"
#include "scripting/Recording.h"
#include "scripting/ScriptSessionHooks.h"
#include "scripting/ScriptingState.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptImport.h"
#include "scripting/tokens/ScriptVersion.h"
#include "scripting/tokens/TokenStream.h"

using platform::CurrentResourceFileScope;
using platform::ResourceStore;

namespace {

// The first byte is the length and the text follows without a terminator: the bytes 3, 'I', 'n',
// 'k' give "Ink".
std::string pascal_text(const unsigned char* name) {
  return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

// Points the session file at the brush-looks file for one recording and puts the scripts file and
// its storage back when it ends, whichever way it ends.
class LooksSessionScope {
 public:
  // The initializers save both old values before the body overwrites them; saving in the body
  // after the assignments would restore the looks file instead.
  LooksSessionScope()
      : file_(scripting_state().session_rsrc_file), storage_(scripting_state().session_storage_type) {
    scripting_state().session_rsrc_file = scripting_state().brush_looks_file;
    scripting_state().session_storage_type = kStorageChunks;
  }
  ~LooksSessionScope() {
    scripting_state().session_rsrc_file = file_;
    scripting_state().session_storage_type = storage_;
  }
  // A copy would run the destructor a second time and restore the saved values at the wrong
  // moment.
  LooksSessionScope(const LooksSessionScope&) = delete;
  LooksSessionScope& operator=(const LooksSessionScope&) = delete;

 private:
  short file_;
  short storage_;
};

// Removes what a finished writer stored, and frees its record.
void discard(session_channel* channel) {
  // The removal works from the channel's record, so it has to come before the delete.
  delete_last_recording(channel);
  delete channel;
}

// Names the finished look, frees its record and answers its id.
short keep(session_channel* channel, const unsigned char* name) {
  set_session_resource_name(channel, name);
  // The id is copied out first because the record that holds it is gone after the delete.
  const short id = channel->first_chunk_id;
  delete channel;
  return id;
}

// True once the name is free, after replacing the look of that name when the user (or a quiet
// import) agrees; false when the user wants another name.
bool make_room(const unsigned char* name, short own, bool quiet) {
  const short clash = brush_look_named(name);
  // A clash with `own` is the new recording itself and must not be deleted to make room for
  // itself.
  if (clash < 0 || clash == own) return true;
  if (!quiet) {
    ScriptSessionHooks& host = script_session_hooks();
    // A missing alert hook counts as a refusal, so an existing look is not replaced without an
    // answer of 1.
    if (!host.alert_choice || host.alert_choice(kAlertLookNameTaken, name) != 1) return false;
  }
  delete_brush_look(clash);
  return true;
}

}  // namespace

short brush_look_named(const unsigned char* name) {
  CurrentResourceFileScope scope(scripting_state().brush_looks_file);
  if (!scope.ok()) return -1;
  ResourceStore& store = ResourceStore::Instance();
  const std::string wanted = pascal_text(name);
  const int count = store.CountOne(kBrushLookFirstChunk);
  for (int i = 1; i <= count; ++i) {
    auto res = store.GetOneIndexed(kBrushLookFirstChunk, i);
    if (!res) continue;
    // Id and name are read while the resource is still held, and it is released before either way
    // out of the loop body.
    const short id = res->id();
    const bool match = res->name() == wanted;
    store.Release(res);
    if (match) return id;
  }
  return -1;
}

void delete_brush_look(short id) {
  const short file = scripting_state().brush_looks_file;
  CurrentResourceFileScope scope(file);
  if (!scope.ok()) return;
  ResourceStore& store = ResourceStore::Instance();
  if (auto first = store.GetOne(kBrushLookFirstChunk, id)) store.Remove(first);
  // Continuation chunks have consecutive ids, so the first gap ends the look: for id 128 with
  // chunks 129 and 130, the loop stops at 131. The test next > id also ends it when the short
  // wraps from 32767 to a negative number.
  for (short next = static_cast<short>(id + 1); next > id; ++next) {
    auto chunk = store.GetOne(kBrushLookChunk, next);
    if (!chunk) break;
    store.Remove(chunk);
  }
  store.UpdateFile(file);
}

void brush_look_to_text_file(short id, std::FILE* file) {
  LooksSessionScope scope;
  session_to_text_file(id, kPurposeBrushLook, file, false);
}

bool get_new_look_name(unsigned char* name, short& result, bool quiet) {
  if (quiet) {
    result = 1;
    return true;
  }
  ScriptSessionHooks& host = script_session_hooks();
  if (!host.ask_look_name) return false;
  return host.ask_look_name(name, result);
}

bool record_brush_look(unsigned char* name, short* id) {
  LooksSessionScope scope;
  session_channel* channel = token_start(kStorageChunks, kPurposeBrushLook);
  if (!channel) return false;
  rec_token_direct(channel, kTokenIsTessary3);
  rec_script_version_number_direct(channel, kScriptVersion);
  record_state_stuff_direct(channel);
  token_end(channel);
  // The state is recorded once, before the loop; a refused replacement only asks for another name,
  // and the recording stays as it is.
  for (;;) {
    short result = 0;
    if (!get_new_look_name(name, result, false) || result != 1) {
      discard(channel);
      return false;
    }
    if (make_room(name, channel->first_chunk_id, false)) break;
  }
  *id = keep(channel, name);
  return true;
}

bool import_brush_look(unsigned char* name, const char* path, bool quiet) {
  LooksSessionScope scope;
  // Unlike record_brush_look, each round asks for the name first and reads the text again, since a
  // refused name discards the recording. A quiet import needs one round at most, because make_room
  // then never refuses.
  for (;;) {
    short result = 0;
    if (!get_new_look_name(name, result, quiet) || result != 1) return false;
    session_channel* channel = token_start(kStorageChunks, kPurposeBrushLook);
    if (!channel) return false;
    const bool read = text_file_to_session(channel, path);
    // The writer is finished even after a failed read, because discard expects a finished one.
    token_end(channel);
    if (!read) {
      discard(channel);
      return false;
    }
    if (make_room(name, channel->first_chunk_id, quiet)) {
      keep(channel, name);
      return true;
    }
    discard(channel);
  }
}
