// The script token "save_as_eps" (171): the current document written under a recorded path in a
// recorded type, with the EPS writer's options, without asking for a name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scripting/tokens/ScriptHandler.h"

inline constexpr std::uint16_t kSaveAsEpsToken = 171;

struct SaveAsEpsValues {
  std::string path;
  std::int16_t type = 0;
  std::int16_t flags = 0;   // bit 0 the writer's alpha option, bit 1 an uncompressed save
  std::int16_t flags2 = 0;  // the EPS options' bits
  std::int16_t spotType = 0;
};

// The path as a length byte and its bytes padded to an even size, then the four values as
// big-endian words; empty for a path longer than 255 bytes.
std::vector<std::uint8_t> save_as_eps_payload(SaveAsEpsValues const& values);

// Played back without a document nothing changes. A path into a folder that does not exist, or
// onto a file that is there and that the user does not agree to replace (played unattended,
// nobody agrees), fails the token with nothing written and the document's name kept.
bool proc_save_as_eps(short mode, session_channel* channel, token_header* header, char** text,
                      bool alternate);
