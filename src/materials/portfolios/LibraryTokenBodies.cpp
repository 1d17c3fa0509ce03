#include "materials/portfolios/LibraryTokenBodies.h"

#include "materials/MaterialHooks.h"
#include "scripting/Playback.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/tokens/TokenStream.h"

bool read_library_token_body(session_channel* channel, const token_header* header, std::uint32_t limit,
                             short no_memory_alert, std::vector<std::uint8_t>& out) {
  if (!header || header->length < kTokenHeaderSize || header->length - kTokenHeaderSize > limit) return false;
  const int result = session_get_body(channel, header->length - kTokenHeaderSize, out);
  if (result == kBodyNoMemory) material_stop_alert(no_memory_alert);
  return result == kReadOk;
}

bool stop_library_playback() {
  playback_globals().aborted = true;
  return false;
}

bool list_library_token_name(session_channel* channel, short label, std::int32_t end) {
  const std::int32_t at = get_session_offset(channel);
  std::uint8_t length = 0;
  if (session_get_bytes(channel, &length, 1, kValueBytes) != kReadOk) return false;
  const std::int32_t stored = std::int32_t(padded_name_size(length));
  if (at + stored > end) return false;
  add_sl_pascal_string(label, at, short(stored));
  return session_get_bytes(channel, nullptr, stored - 1, kValueBytes) == kReadOk;
}
