// Growing and shrinking a script of the script data file in the middle: the bytes behind the
// place move up or down in blocks, so that whole tokens can be inserted or removed in place.
#pragma once

#include "scripting/sessions/SessionChannel.h"

// Inserts `count` bytes of `data` at `offset` (0 to the script's size). False when the channel is
// not on a script of the script data file, the offset lies outside the script, or a block could
// not be moved (the script may then be left partly moved).
bool insert_session_bytes(session_channel* channel, long offset, const char* data, long count);
// Removes `count` bytes at `offset`; the channel is left at `offset`. False as above, and when the
// bytes to remove do not lie within the script.
bool delete_session_bytes(session_channel* channel, long offset, long count);
