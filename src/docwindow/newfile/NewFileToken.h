// The script token "new_3" (139) that a new document leaves in the recording: its size,
// resolution, units and paper colour, whether it is a movie and of how many frames, and its name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scripting/tokens/ScriptHandler.h"

inline constexpr std::uint16_t kNewFileToken = 19;
inline constexpr std::uint16_t kNewFile3Token = 139;

// What the token says of one document.
struct NewFileTokenValues {
  std::int16_t width = 0, height = 0;
  double resolution = 72.0;
  std::int16_t widthUnit = 0, heightUnit = 0, resolutionUnit = 0;
  std::uint32_t paperColour = 0;  // 0x00RRGGBB
  bool movie = false;
  std::int16_t frames = 1;
  std::string name;  // its first 255 bytes are kept
};

// The payload after the token's header, every word big-endian: width, height, the resolution as a
// 12-byte extended real, the three units, the paper colour, the movie flag, the frame count, then
// the name as a length byte and its bytes padded with a zero byte to an even size.
std::vector<std::uint8_t> new_file_token_payload(NewFileTokenValues const& values);

// Records "new_3" for the current document (with the movie flag and frame count of the
// new-document settings); nothing without one.
void rec_new_file_tessary3();

// "new_3": the text line with the quoted name first, then every value after its keyword; played
// back, a document of the recorded size and name is made (a movie is not: frame stacks are not
// made here) and recorded again. A document that cannot be made lets playback go on.
bool proc_new_file_tessary3(short mode, session_channel* channel, token_header* header, char** text,
                            bool alternate);

// "new" (19), the older form: size, resolution, units and paper colour only. Played back, an
// untitled document of that size is made and recorded as "new_3".
bool proc_new_file(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
