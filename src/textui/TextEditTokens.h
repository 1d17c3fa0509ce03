// The handlers of the text's editing steps: a character typed (310), a deletion (311), cut (316),
// paste (317) and clear (318) at a selection, the conversions to layers (312) and shapes (313),
// and the typed and deleted shapes of older scripts (178, 177). Each prints, reads back, lists and
// plays its token; the steps that edit a text act on the current text layer and, without one, are
// skipped.
#pragma once

#include "scripting/tokens/ScriptHandler.h"

bool proc_text_char(short mode, session_channel* channel, token_header* header, char** text, bool);
bool proc_text_delete(short mode, session_channel* channel, token_header* header, char** text, bool);
bool proc_text_cut(short mode, session_channel* channel, token_header* header, char** text, bool);
bool proc_text_paste(short mode, session_channel* channel, token_header* header, char** text, bool);
bool proc_text_clear(short mode, session_channel* channel, token_header* header, char** text, bool);
bool proc_text_to_layers(short mode, session_channel* channel, token_header* header, char** text, bool);
bool proc_text_to_shapes(short mode, session_channel* channel, token_header* header, char** text, bool);
bool proc_type_character(short mode, session_channel* channel, token_header* header, char** text, bool);
bool proc_text_backspace(short mode, session_channel* channel, token_header* header, char** text, bool);
