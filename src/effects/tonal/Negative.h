// Negative: inverts the target at once, without a dialog: red, green and blue become 255 minus
// themselves; with a mask channel selected its values are inverted instead, and with a layer's
// transparency selected its top bytes. Done twice it gives every pixel back exactly.
#pragma once

#include <cstdint>

#include "scripting/tokens/ScriptHandler.h"

constexpr std::uint16_t kTokenNegative = 24;

namespace effects {
struct TonalRun;
}

// The bits a row's words are exclusive-or'ed with in the run's mode.
uint32_t negative_bits(const effects::TonalRun& run);
void do_negative(bool from_script = false);
void rec_negative();
bool proc_negative(short op, session_channel* channel, token_header* header, char** text, bool alternate);
