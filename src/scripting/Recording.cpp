/*
 * Writes and reads the tokens that frame a recorded script: version, artist name, start and end
 * time, reference rectangle and random seeds. A recording runs from start_recording_session, which
 * writes these opening tokens to a new channel, to end_recording_session, which closes the
 * channel, asks for a name and then keeps or deletes what was stored. Each proc_ function serves
 * one token in several modes: registering itself, parsing its text line into a token, printing it
 * as text, and playing it back or skipping it. During playback several of them broadcast the token
 * again, so a recording made meanwhile receives it too. The seeds, the storage type and the open
 * session file are shared state that outlives a single call.
 */
#include "scripting/Recording.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "base/ResourceStore.h"
#include "kvcore/KVRandom.h"
#include "raster/RandomStreams.h"
#include "scripting/Playback.h"
#include "scripting/Recorders.h"
#include "scripting/sessions/ScriptDataFile.h"
#include "scripting/sessions/ScriptFileSession.h"
#include "scripting/text/ScriptDates.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/ScriptingHooks.h"
#include "scripting/ScriptSessionHooks.h"
#include "scripting/ScriptingState.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"

using platform::CurrentResourceFileScope;
using platform::ResourceStore;

namespace {

// Writes one token to `channel`, or to every recording channel when it is null.
void put_token(session_channel* channel, std::uint16_t token, const void* payload, std::int32_t size,
               short kind) {
  // The length counts the header as well as the payload, so a 2-byte version gives
  // kTokenHeaderSize + 2, the same sum proc_script_version_number tests for when it reads the
  // token back. A new payload size must be changed on both sides.
  const token_header header{token, 0, static_cast<std::uint32_t>(kTokenHeaderSize + size)};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  // A token without payload, such as kTokenIsTessary3, is a header alone; its payload pointer is
  // null and must not be used.
  if (size) token_put_to(channel, payload, size, kind);
}

// Shared body of proc_start_time and proc_end_time. They differ only in token and keyword, and
// pass themselves as `self` so that the row registered is their own and not this helper.
bool time_handler(std::uint16_t token, const char* keyword, short mode, session_channel* channel,
                  token_header* header, char** text, script_handler self) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(static_cast<short>(token), self);
      return true;
    case kHandlerParseText: {
      DateTimeRec dt;
      if (!string2DTR(text, &dt)) return false;
      put_token(channel, token, &dt, sizeof dt, kValueShorts);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      DateTimeRec dt;
      // A payload of another size is skipped whole, which leaves the channel at the next token.
      // Playback then carries on as if the token were absent, while printing reports failure.
      if (header->length != kTokenHeaderSize + sizeof dt)
        return skip_token(channel, header) == kReadOk && mode == kHandlerPlayBack;
      // The payload has to be read in playback too, although the time is not used there; otherwise
      // the next read would start in the middle of this token.
      if (session_get_bytes(channel, &dt, sizeof dt, kValueShorts) != kReadOk) return false;
      if (mode == kHandlerPrintText) {
        unsigned char date[256];
        DTR2string(&dt, date);
        // Large enough for the longest case: the 10 letters of "start_time", a space, 255 date
        // characters, the newline and the closing zero make 268 bytes.
        char line[300];
        std::snprintf(line, sizeof line, "%s %.*s\n", keyword, int{date[0]},
                      reinterpret_cast<char*>(date + 1));
        script_output(line);
      }
      return true;
    }
    default:
      return skip_token(channel, header) == kReadOk;
  }
}

// Tokens whose payload is one length-prefixed string.
bool string_handler(std::uint16_t token, const char* keyword, short mode, session_channel* channel,
                    token_header* header, char** text, script_handler self, unsigned char* played) {
  // In playback the string is handed out through `played` when the caller gives a buffer; with
  // null, as for the artist name and the instruction string, it is read and dropped. The whole
  // 256-byte buffer is copied, so `played` must have room for all of it.
  switch (mode) {
    case kHandlerRegister:
      register_token_row(static_cast<short>(token), self);
      return true;
    case kHandlerParseText: {
      unsigned char s[256] = {};
      // Both checks come before the write, so a line with a bad string or with text after it
      // leaves no token in the channel.
      if (!input_qstring(text, s) || !assure_eol(text)) return false;
      rec_pascal_string_direct(channel, token, s);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      unsigned char s[256] = {};
      if (session_get_pstring(channel, header, s) != kReadOk) return false;
      if (mode == kHandlerPrintText) {
        std::string line =
            std::string(keyword) + " \"" + std::string(reinterpret_cast<char*>(s + 1), s[0]) + "\"\n";
        script_output(line.c_str());
      } else if (played) {
        std::memcpy(played, s, sizeof s);
      }
      return true;
    }
    default:
      return skip_token(channel, header) == kReadOk;
  }
}

// Builds the text from the length byte and not from a terminating zero, so the result has 0 to 255
// characters and an empty name gives an empty string.
std::string pascal_text(const unsigned char* name) {
  return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

// The first-chunk id of the script session named `name` in the scripts resource file, or -1.
short resource_script_named(const unsigned char* name, short except) {
  // Makes the session file current for the search, since CountOne and GetOneIndexed look at one
  // file only. Resource indexes start at 1, hence the bounds of the loop.
  CurrentResourceFileScope scope(scripting_state().session_rsrc_file);
  if (!scope.ok()) return -1;
  ResourceStore& store = ResourceStore::Instance();
  const int count = store.CountOne(kScriptFirstChunk);
  for (int i = 1; i <= count; ++i) {
    auto res = store.GetOneIndexed(kScriptFirstChunk, i);
    if (!res) continue;
    // The id and the name are read before the release, because the resource must not be used after
    // it. `except` lets a recording leave itself out of the search.
    const short id = res->id();
    const bool match = res->name() == pascal_text(name) && id != except;
    store.Release(res);
    if (match) return id;
  }
  return -1;
}

// Removes a resource-stored session and its thumbnail.
void delete_resource_session(short id) {
  CurrentResourceFileScope scope(scripting_state().session_rsrc_file);
  if (!scope.ok()) return;
  ResourceStore& store = ResourceStore::Instance();
  if (auto thumb = store.GetOne(kSessionThumbnail, id)) store.Remove(thumb);
  if (auto first = store.GetOne(kScriptFirstChunk, id)) store.Remove(first);
  // The chunks after the first have consecutive ids and their own type, so the first gap ends the
  // session. With a first chunk at 200 and further ones at 201 and 202, the loop stops at 203,
  // even if 203 is the first chunk of another session, because that has the other type.
  for (short next = static_cast<short>(id + 1);; ++next) {
    auto chunk = store.GetOne(kScriptChunk, next);
    if (!chunk) break;
    store.Remove(chunk);
  }
  store.UpdateFile(scripting_state().session_rsrc_file);
}

// Gives -1 for a channel that does not write to a script file, a null script_file included, so
// callers test the result before they use it as an index.
short script_index_of(const session_channel* channel) {
  const auto* io = dynamic_cast<const ScriptFileSession*>(channel->script_file);
  return io ? io->header_index() : -1;
}

// Asks until the name is free or the user agrees to replace the old script; false on cancel.
bool name_recording(session_channel* channel, unsigned char* name) {
  ScriptSessionHooks& host = script_session_hooks();
  for (;;) {
    // Without a hook to ask for the name the result is the same as a cancel, and
    // end_recording_session then deletes the recording.
    if (!host.ask_script_name || !host.ask_script_name(name)) return false;
    short clash = -1;
    if (channel->storage == kStorageScriptFile) {
      scr_file* file = GetSessionScriptFile();
      const short own = script_index_of(channel);
      clash = file ? lookup_named_script(file, name) : -1;
      if (clash == own) clash = -1;  // the recording itself, still without a name
    } else if (channel->storage == kStorageChunks) {
      // The recording's own first chunk is already stored by now, so its id is left out of the
      // search.
      clash = resource_script_named(name, channel->first_chunk_id);
    }
    if (clash < 0) return true;
    // Any answer but 1, or no alert hook at all, goes back to asking for another name. The old
    // script is deleted only after the user agrees.
    if (!host.alert_choice || host.alert_choice(kAlertScriptNameTaken, name) != 1) continue;
    if (channel->storage == kStorageScriptFile) delete_script(GetSessionScriptFile(), clash);
    else delete_resource_session(clash);
    return true;
  }
}

}  // namespace

// The null test matters: put_token takes a null channel as a broadcast, so without it a missing
// channel would put a start time into every running recording. The end time, the direct version
// number and the direct seeds are guarded for the same reason.
void rec_start_time(session_channel* channel) {
  const DateTimeRec dt = current_date_time();
  if (channel) put_token(channel, kTokenStartTime, &dt, sizeof dt, kValueShorts);
}

void rec_end_time(session_channel* channel) {
  const DateTimeRec dt = current_date_time();
  if (channel) put_token(channel, kTokenEndTime, &dt, sizeof dt, kValueShorts);
}

// Records an empty string, a single zero length byte, so the token is present but carries no name.
void rec_artist_name(session_channel* channel) {
  const unsigned char empty[1] = {0};
  rec_pascal_string_direct(channel, kTokenArtistName, empty);
}

// Broadcast form, used when a version token is played back, so that recordings running at that
// moment receive the version too.
void rec_script_version_number(short version) {
  put_token(nullptr, kTokenScriptVersion, &version, sizeof version, kValueShorts);
}

void rec_script_version_number_direct(session_channel* channel, short version) {
  if (channel) put_token(channel, kTokenScriptVersion, &version, sizeof version, kValueShorts);
}

namespace {

// Starts the random streams from recorded seeds. The places of the seeded generators are part of
// that state (the airbrush table the dithered dabs draw from, the brush objects' generator the
// spatter and bristles draw from), so every live one restarts from the global seed here, where a
// recording starts and where its replay does, and both lay the same grains.
void restart_random_streams(std::int32_t global, std::int32_t engine, bool with_engine) {
  RIP::RRandomData::instance();  // made before the reset, so that it is among them
  for (IRandomInitializer* generator : RandomResetController::instance()->Initializers())
    generator->Reset(global);
  // Set after the generators are reset, so the global seed ends at the recorded value whatever the
  // resets did to it. Both seeds come in by value, so a reset cannot alter them on the way.
  rnd_seed() = global;
  // An older token may hold only the global seed; the engine seed then keeps its present value
  // instead of being overwritten with 0.
  if (with_engine) eng_rnd_seed() = engine;
}

}  // namespace

// Records the seeds as they stand, so it must run before anything draws from the streams again, or
// the replay would start from a different place than the recording.
void rec_start_rnd() {
  const std::int32_t seeds[2] = {rnd_seed(), eng_rnd_seed()};
  put_token(nullptr, kTokenStartRandom, seeds, sizeof seeds, kValueLongs3);
}

void rec_start_rnd_direct(session_channel* channel) {
  const std::int32_t seeds[2] = {rnd_seed(), eng_rnd_seed()};
  if (channel) put_token(channel, kTokenStartRandom, seeds, sizeof seeds, kValueLongs3);
}

void rec_playback_reference(session_channel* channel, const std::int16_t rect[4]) {
  put_token(channel, kTokenPlaybackReference, rect, 8, kValueShorts);
}

// Does nothing when no hook is installed. A null channel is passed on to the hook, which is how
// record_state_stuff asks for a broadcast.
void record_state_stuff_direct(session_channel* channel) {
  if (script_session_hooks().record_state_entries) script_session_hooks().record_state_entries(channel);
}

void record_state_stuff() { record_state_stuff_direct(nullptr); }

// The opening tokens go out through the direct forms, so they reach the new channel alone and do
// not disturb other recordings in progress. The caller owns the returned channel and gives it back
// to end_recording_session, which deletes it.
session_channel* start_recording_session(bool with_state) {
  session_channel* channel =
      token_start(static_cast<short>(scripting_state().session_storage_type), kPurposeScript);
  if (!channel) return nullptr;
  // Makes the channel a receiver of the broadcast recorders, the ones that name no channel; the
  // direct writes below do not depend on it.
  channel->flags |= kChannelBroadcastReceiver;
  rec_script_version_number_direct(channel, kScriptVersion);
  rec_artist_name(channel);
  rec_start_time(channel);
  std::int16_t rect[4];
  // Without a rectangular selection no reference token is written, and playback gets no rectangle
  // to map coordinates from.
  if (script_session_hooks().rectangular_selection && script_session_hooks().rectangular_selection(rect))
    rec_playback_reference(channel, rect);
  if (with_state) {
    // The order counts: new seeds are chosen, written to the channel, and only then used to
    // restart the streams. The live streams thus begin at the very values a replay will read from
    // the token.
    start_rnd();
    rec_start_rnd_direct(channel);
    restart_random_streams(rnd_seed(), eng_rnd_seed(), true);
    record_state_stuff_direct(channel);
  }
  return channel;
}

// The channel record itself stays alive and still belongs to the caller. A recording in chunks is
// removed from the file its own chunk store names, which need not be the one in the scripting
// state.
void delete_last_recording(session_channel* channel) {
  if (!channel) return;
  if (channel->storage == kStorageScriptFile) {
    if (scr_file* file = GetSessionScriptFile(); file && script_index_of(channel) >= 0)
      delete_script(file, script_index_of(channel));
    return;
  }
  if (channel->storage != kStorageChunks) return;
  const auto* chunks = dynamic_cast<const ResourceChunkStore*>(channel->chunks);
  if (!chunks) return;
  CurrentResourceFileScope scope(chunks->file());
  if (!scope.ok()) return;
  ResourceStore& store = ResourceStore::Instance();
  // The range runs from the first id up to, but not including, the next free one. With
  // first_chunk_id 200 and next_chunk_id 203, 200 is fetched by the first-chunk type and 201 and
  // 202 by the ordinary one; equal ids mean nothing was stored.
  for (short id = channel->first_chunk_id; id < channel->next_chunk_id; ++id)
    if (auto res =
            store.GetOne(id == channel->first_chunk_id ? channel->first_chunk_type : channel->chunk_type, id))
      store.Remove(res);
  store.UpdateFile(chunks->file());
}

bool name_new_recording(session_channel* channel, unsigned char* name) {
  return channel && name_recording(channel, name);
}

void end_recording_session(session_channel* channel) {
  if (!channel) return;
  // The end time must precede token_end, since the channel takes no more tokens once it is closed.
  // The name comes last, so the recording is complete before the user is asked.
  rec_end_time(channel);
  token_end(channel);
  unsigned char name[256] = {};
  if (!name_recording(channel, name)) {
    // On cancel the stored data goes first, because the deletion needs the channel's storage type
    // and indexes; the channel is deleted after that.
    delete_last_recording(channel);
    if (scr_file* file = GetSessionScriptFile(); file && channel->storage == kStorageScriptFile)
      sync_script_file_header(file);
    delete channel;
    return;
  }
  if (channel->storage == kStorageScriptFile) {
    if (scr_file* file = GetSessionScriptFile()) {
      // The name is set before the thumbnail is saved, and the header is synchronised and the file
      // flushed after both, so that what is written out includes them.
      set_script_name(file, script_index_of(channel), name);
      save_session_thumbnail(channel, name);
      sync_script_file_header(file);
      flush_script_file(file);
    }
  } else if (channel->storage == kStorageChunks) {
    set_session_resource_name(channel, name);
    save_session_thumbnail(channel, name);
  }
  delete channel;
}

bool proc_start_time(short mode, session_channel* channel, token_header* header, char** text, bool) {
  return time_handler(kTokenStartTime, "start_time", mode, channel, header, text, proc_start_time);
}

bool proc_end_time(short mode, session_channel* channel, token_header* header, char** text, bool) {
  return time_handler(kTokenEndTime, "end_time", mode, channel, header, text, proc_end_time);
}

bool proc_artist_name(short mode, session_channel* channel, token_header* header, char** text, bool) {
  return string_handler(kTokenArtistName, "artist_name", mode, channel, header, text, proc_artist_name,
                        nullptr);
}

bool proc_instruction_string(short mode, session_channel* channel, token_header* header, char** text, bool) {
  return string_handler(kTokenInstructionString, "instruction_string", mode, channel, header, text,
                        proc_instruction_string, nullptr);
}

// Plays another script from within this one. string_handler does the work for the other modes and
// fills `name` only in playback.
bool proc_playback(short mode, session_channel* channel, token_header* header, char** text, bool) {
  unsigned char name[256] = {};
  if (!string_handler(kTokenPlaybackSession, "playback_session", mode, channel, header, text, proc_playback,
                      name))
    return false;
  if (mode != kHandlerPlayBack) return true;
  // Nesting is limited so that a script that plays itself, directly or through others, ends with
  // an alert and a failed token and does not recurse without end.
  if (playback_depth() >= kPlaybackNestingLimit) {
    scripting_stop_alert(kAlertPlaybackNestedTooDeep);
    return false;
  }
  // In playback `text` is not a line of text but leads to the running playback's state, here and
  // in the other handlers that call playback_of. The result can be null, so it is tested before
  // use.
  const playback_state* state = playback_of(text);
  short index = -1;
  // The nested script is looked up in the same kind of storage as the script that names it; for
  // any other storage the index stays -1 and the token is passed over.
  if (channel->storage == kStorageScriptFile) {
    const auto* io = dynamic_cast<const ScriptFileSession*>(channel->script_file);
    if (io) index = lookup_named_script(io->file(), name);
  } else if (channel->storage == kStorageChunks) {
    index = resource_script_named(name, -1);
  }
  if (index < 0) return true;  // a missing script is skipped
  const short storage = static_cast<short>(scripting_state().session_storage_type);
  // The global storage type is switched only around playback_init, so that during the call it
  // agrees with the storage the index was found in. The nested playback takes over the mode of the
  // outer one, or 1 when there is none.
  scripting_state().session_storage_type = static_cast<short>(channel->storage);
  playback_init(index, state ? state->mode : 1);
  scripting_state().session_storage_type = storage;
  return true;
}

// Lets a script recorded over one selection be replayed over another: playback maps from the
// recorded rectangle to the current selection.
bool proc_playback_reference(short mode, session_channel* channel, token_header* header, char** text, bool) {
  std::int16_t rect[4] = {};
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenPlaybackReference, proc_playback_reference);
      return true;
    case kHandlerParseText: {
      const char* keys[4] = {"top", "left", "bottom", "right"};
      for (int i = 0; i < 4; ++i)
        if (!kw_short(text, keys[i], &rect[i], -32767, 32767)) return false;
      if (!assure_eol(text)) return false;
      rec_playback_reference(channel, rect);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      if (header->length != kTokenHeaderSize + 8)
        return skip_token(channel, header) == kReadOk && mode == kHandlerPlayBack;
      if (session_get_bytes(channel, rect, 8, kValueShorts) != kReadOk) return false;
      if (mode == kHandlerPrintText) {
        char line[128];
        std::snprintf(line, sizeof line, "playback_reference_rectangle top %d left %d bottom %d right %d\n",
                      rect[0], rect[1], rect[2], rect[3]);
        script_output(line);
        return true;
      }
      playback_state* state = playback_of(text);
      std::int16_t current[4];
      const bool selection = script_session_hooks().rectangular_selection &&
                             script_session_hooks().rectangular_selection(current);
      if (!state) return true;
      // No selection at replay time turns mapping off, so coordinates are used as they were
      // recorded.
      if (!selection) {
        state->map_coordinates = false;
      } else if (!set_playback_mapping(state, rect, current)) {
        return true;  // a rectangle without width or height maps nothing: the token is refused
      }
      // The rectangle passed on is the recorded one, not the current selection. The refused case
      // above returns earlier and broadcasts nothing.
      rec_playback_reference(nullptr, rect);
      return true;
    }
    default:
      return skip_token(channel, header) == kReadOk;
  }
}

// Playback has no case of its own and falls to the default, so a recorded angle can be parsed and
// printed but is skipped in a replay.
bool proc_view_rot_angle(short mode, session_channel* channel, token_header* header, char** text, bool) {
  std::int32_t angle = 0;
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenViewRotAngle, proc_view_rot_angle);
      return true;
    case kHandlerParseText:
      if (!kw_long(text, nullptr, &angle, 1, 0) || !assure_eol(text)) return false;
      put_token(channel, kTokenViewRotAngle, &angle, 4, kValueLongs3);
      return true;
    case kHandlerPrintText:
      if (session_get_bytes(channel, &angle, 4, kValueLongs3) != kReadOk) return false;
      {
        char line[64];
        // The angle is stored as fixed point with 16 fraction bits: 2949120 / 65536 prints as
        // 45.000000.
        std::snprintf(line, sizeof line, "view_rot_angle \"%f\"\n", angle / 65536.0);
        script_output(line);
      }
      return true;
    default:
      return skip_token(channel, header) == kReadOk;
  }
}

bool proc_start_rnd(short mode, session_channel* channel, token_header* header, char** text, bool) {
  std::int32_t seeds[2] = {};
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenStartRandom, proc_start_rnd);
      return true;
    case kHandlerParseText: {
      if (!kw_long(text, nullptr, &seeds[0], 1, 0)) return false;
      // The second value is optional, and its failed read leaves a parse error behind, which has
      // to be cleared or a valid one-value line would count as an error.
      const bool second = kw_long(text, nullptr, &seeds[1], 1, 0);
      reset_script_parse_error();  // a line with one value is as good as one with two
      // Parsing changes the live seeds, because rec_start_rnd_direct takes its values from there
      // and not from arguments. With one value on the line, the engine seed written is the one
      // currently in force, so the token always gets two seeds.
      rnd_seed() = seeds[0];
      if (second) eng_rnd_seed() = seeds[1];
      rec_start_rnd_direct(channel);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      // Two payload sizes are accepted: 4 bytes for the global seed alone and 8 for both. Any
      // other length is skipped.
      const bool both = header->length >= kTokenHeaderSize + 8;
      if (header->length != kTokenHeaderSize + 4 && header->length != kTokenHeaderSize + 8)
        return skip_token(channel, header) == kReadOk && mode == kHandlerPlayBack;
      if (session_get_bytes(channel, seeds, both ? 8 : 4, kValueLongs3) != kReadOk) return false;
      if (mode == kHandlerPrintText) {
        char line[64];
        if (both) std::snprintf(line, sizeof line, "start_random %ld %ld\n", long{seeds[0]}, long{seeds[1]});
        else std::snprintf(line, sizeof line, "start_random %ld\n", long{seeds[0]});
        script_output(line);
        return true;
      }
      restart_random_streams(seeds[0], seeds[1], both);
      // Runs after the restart so that a recording in progress gets the seeds now in force,
      // including an engine seed the played token did not carry.
      rec_start_rnd();
      return true;
    }
    default:
      return skip_token(channel, header) == kReadOk;
  }
}

bool proc_is_tessary_3(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenIsTessary3, proc_is_tessary_3);
      return true;
    case kHandlerParseText:
      if (!assure_eol(text)) return false;
      put_token(channel, kTokenIsTessary3, nullptr, 0, kValueBytes);
      return true;
    case kHandlerPrintText:
      script_output("is_tessary_3\n");
      return skip_token(channel, header) == kReadOk;
    case kHandlerPlayBack:
      // Marks the version as known but leaves script_version as it was, unlike
      // proc_script_version_number, which sets both.
      if (playback_state* state = playback_of(text)) state->version_known = true;
      put_token(nullptr, kTokenIsTessary3, nullptr, 0, kValueBytes);
      return skip_token(channel, header) == kReadOk;
    default:
      return skip_token(channel, header) == kReadOk;
  }
}

bool proc_script_version_number(short mode, session_channel* channel, token_header* header, char** text,
                                bool) {
  short version = 0;
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenScriptVersion, proc_script_version_number);
      return true;
    case kHandlerParseText:
      // Text may name versions from 1 to kScriptVersion only, so a script written for a later
      // version is refused at this line.
      if (!kw_short(text, "version", &version, 1, kScriptVersion) || !assure_eol(text)) return false;
      rec_script_version_number_direct(channel, version);
      return true;
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      if (header->length != kTokenHeaderSize + 2)
        return skip_token(channel, header) == kReadOk && mode == kHandlerPlayBack;
      if (session_get_bytes(channel, &version, 2, kValueShorts) != kReadOk) return false;
      if (mode == kHandlerPrintText) {
        char line[64];
        std::snprintf(line, sizeof line, "script_version_number version %d\n", version);
        script_output(line);
        return true;
      }
      if (playback_state* state = playback_of(text)) {
        state->version_known = true;
        state->script_version = static_cast<std::uint16_t>(version);
      }
      // The version is kept in two places, the playback's own state and this global one, and both
      // must change together. The global is set even when there is no playback state.
      playback_script_version() = version;
      rec_script_version_number(version);
      return true;
    }
    default:
      return skip_token(channel, header) == kReadOk;
  }
}

// The array is static, so the returned span stays valid after the call. A handler left out of it
// is not among those the caller receives.
std::span<const script_handler> session_script_handlers() {
  static constexpr script_handler handlers[] = {
      proc_start_time,         proc_end_time,
      proc_artist_name,        proc_playback,
      proc_playback_reference, proc_view_rot_angle,
      proc_instruction_string, proc_start_rnd,
      proc_is_tessary_3,       proc_script_version_number,
  };
  return handlers;
}
