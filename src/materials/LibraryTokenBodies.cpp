/*
 * Reads a library token's body within a size limit, and marks playback as aborted.
 */
#include "materials/LibraryTokenBodies.h"

#include "materials/MaterialHooks.h"
#include "scripting/Playback.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/tokens/TokenStream.h"

bool read_library_token_body(session_channel* channel, const token_header* header, std::uint32_t limit,
                             short no_memory_alert, std::vector<std::uint8_t>& out) {
  // The lower bound is tested first so that the subtraction cannot go below zero; limit counts the
  // body alone, without the header.
  if (!header || header->length < kTokenHeaderSize || header->length - kTokenHeaderSize > limit) return false;
  const int result = session_get_body(channel, header->length - kTokenHeaderSize, out);
  if (result == kBodyNoMemory) material_stop_alert(no_memory_alert);
  return result == kReadOk;
}

bool stop_library_playback() {
  playback_globals().aborted = true;
  return false;
}
