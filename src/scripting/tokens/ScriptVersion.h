// The script version a recording declares, and how a playing script's version picks the form its
// tokens were written in.
#pragma once

#include <cstdint>

#include "scripting/Playback.h"
#include "scripting/tokens/ScriptHandler.h"
#include "scripting/text/ScriptText.h"

// What this program's recordings declare (its version text "1.0").
constexpr short kScriptVersion = 1;

// The first version of the older numbering whose material and variant tokens name their library.
constexpr std::uint16_t kFirstNamedLibraryVersion = 7;

// Whether a script of this declared version was written in the older forms: below version 7 of the
// older numbering, and no version at all. A script that declares this program's own version was
// written by it, in the current form of every token, so it is not an old one though its number is
// small.
constexpr bool pre_ver7_script(std::uint16_t version) {
  return version < kFirstNamedLibraryVersion && version != std::uint16_t(kScriptVersion);
}

// The same for the script a handler plays (the fourth argument of mode 3), or for the version the
// text playback keeps when there is no playback state.
inline bool pre_ver7_script_playing(char** text) {
  const playback_state* state = playback_of(text);
  return pre_ver7_script(state ? state->script_version : std::uint16_t(playback_script_version()));
}
