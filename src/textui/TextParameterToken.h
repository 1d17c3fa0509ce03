// The token of a text layer's settings (314, "text_parameter_change"): every setting of the layer
// in the order of its undo record, the font as its name. One settings step of the property bar
// records one such token; playing it gives the current text layer those settings.
#pragma once

#include <cstdint>
#include <span>

#include "scripting/tokens/ScriptHandler.h"

class text_cruiser;

inline constexpr std::uint16_t kTextParameterToken = 314;
// The whole token: the header and 164 bytes of values.
inline constexpr std::uint32_t kTextParameterTokenLength = 172;

// Writes the layer's settings as token 314 to every recording channel.
void rec_text_parameter_change(text_cruiser* text);
// The same token to one channel.
void rec_text_parameter_change_direct(session_channel* channel, text_cruiser* text);

bool proc_text_parameter_change(short mode, session_channel* channel, token_header* header, char** text,
                                bool alternate);

// The text tokens' handlers, in registration order.
std::span<const script_handler> text_script_handlers();
