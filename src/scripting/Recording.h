// A full recording: how it starts and what it writes first, how it ends and is named or thrown
// away, the snapshot of the painting state it begins with, and the session tokens scripting owns.
#pragma once

#include <cstdint>
#include <span>

#include "scripting/tokens/ScriptHandler.h"
#include "scripting/tokens/ScriptVersion.h"
#include "scripting/sessions/SessionChannel.h"

// Alerts of naming a recording.
constexpr short kAlertScriptNameTaken = 83;  // item 1 replaces the old script
constexpr short kAlertScriptNameTooLong = 335;
constexpr short kAlertScriptOpenInEditor = 583;

// Session tokens.
constexpr std::uint16_t kTokenStartTime = 11;
constexpr std::uint16_t kTokenEndTime = 12;
constexpr std::uint16_t kTokenArtistName = 13;
constexpr std::uint16_t kTokenPlaybackSession = 47;
constexpr std::uint16_t kTokenPlaybackReference = 54;
constexpr std::uint16_t kTokenViewRotAngle = 80;
constexpr std::uint16_t kTokenInstructionString = 81;
constexpr std::uint16_t kTokenStartRandom = 105;
constexpr std::uint16_t kTokenIsTessary3 = 132;
constexpr std::uint16_t kTokenScriptVersion = 263;

// Starts a recording into the current storage; null when it cannot be opened.
session_channel* start_recording_session(bool with_state);
// Ends it, asks for its name and keeps it, or throws it away on cancel; frees the record.
void end_recording_session(session_channel* channel);
// Removes what a finished writer stored.
void delete_last_recording(session_channel* channel);
// Asks the name of a finished recording until it is free or the user agrees to replace the script
// of that name (which is deleted); false on cancel.
bool name_new_recording(session_channel* channel, unsigned char* name);
// The painting-state snapshot, to every recording channel or to one.
void record_state_stuff();
void record_state_stuff_direct(session_channel* channel);

void rec_start_time(session_channel* channel);
void rec_end_time(session_channel* channel);
void rec_artist_name(session_channel* channel);
void rec_script_version_number(short version);
void rec_script_version_number_direct(session_channel* channel, short version);
void rec_start_rnd();
void rec_start_rnd_direct(session_channel* channel);
// top, left, bottom, right; a null channel broadcasts.
void rec_playback_reference(session_channel* channel, const std::int16_t rect[4]);

bool proc_start_time(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
bool proc_end_time(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
bool proc_artist_name(short mode, session_channel* channel, token_header* header, char** text,
                      bool alternate);
bool proc_playback(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
bool proc_playback_reference(short mode, session_channel* channel, token_header* header, char** text,
                             bool alternate);
bool proc_view_rot_angle(short mode, session_channel* channel, token_header* header, char** text,
                         bool alternate);
bool proc_instruction_string(short mode, session_channel* channel, token_header* header, char** text,
                             bool alternate);
bool proc_start_rnd(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
bool proc_is_tessary_3(short mode, session_channel* channel, token_header* header, char** text,
                       bool alternate);
bool proc_script_version_number(short mode, session_channel* channel, token_header* header, char** text,
                                bool alternate);

// The handlers of the session tokens, in their order of registration.
std::span<const script_handler> session_script_handlers();
