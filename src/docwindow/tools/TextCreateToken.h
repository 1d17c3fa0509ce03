// The step of a new text layer (309, "text_create"): the press point in 16.16 picture pixels.
// Playing it makes the layer there as the text tool does, through the document's view.
#pragma once

#include <span>

#include "scripting/tokens/ScriptHandler.h"

bool proc_text_create(short mode, session_channel* channel, token_header* header, char** text, bool);

std::span<const script_handler> text_create_script_handlers();
