// The token of a text layer's path (315, "text_curve_change"): the text's centre, then the packed
// path (segment count, angle, centering and each segment's two wings, anchor and kind). A drag of
// the path's points records one; playing it gives the current text layer that path.
#pragma once

#include <cstdint>

#include "scripting/tokens/ScriptHandler.h"

class text_cruiser;

inline constexpr std::uint16_t kTextCurveToken = 315;
// The most segments a token may carry; the text form refuses more.
inline constexpr std::int32_t kTextCurveMaxSegments = 4096;

// Writes the layer's path as token 315 to every recording channel.
void rec_text_curve_change(text_cruiser* text);
// The same token to one channel.
void rec_text_curve_change_direct(session_channel* channel, text_cruiser* text);

bool proc_text_curve_change(short mode, session_channel* channel, token_header* header, char** text,
                            bool alternate);
