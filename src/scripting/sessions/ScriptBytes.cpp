#include "scripting/sessions/ScriptBytes.h"

#include <algorithm>
#include <new>
#include <span>
#include <vector>

#include "scripting/sessions/ScriptFileSession.h"
#include "scripting/sessions/Sessions.h"

namespace {

constexpr long kMoveBlock = 32000;

ScriptFileSession* script_of(session_channel* channel) {
  if (!channel || channel->storage != kStorageScriptFile) return nullptr;
  return dynamic_cast<ScriptFileSession*>(channel->script_file);
}

bool take_buffer(std::vector<std::uint8_t>& buffer) {
  try {
    buffer.resize(kMoveBlock);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// Copies `count` bytes from `from` to `to` (at most one block).
bool move_block(ScriptFileSession& script, std::vector<std::uint8_t>& buffer, long from, long to,
                long count) {
  const auto n = static_cast<std::size_t>(count);
  return script.address(static_cast<std::int32_t>(from)) && script.get_bytes(buffer.data(), n) &&
         script.address(static_cast<std::int32_t>(to)) && script.put_bytes(std::span(buffer.data(), n));
}

}  // namespace

bool insert_session_bytes(session_channel* channel, long offset, const char* data, long count) {
  if (count == 0) return true;
  ScriptFileSession* script = script_of(channel);
  if (!script || count < 0 || !data) return false;
  std::vector<std::uint8_t> buffer;
  if (!take_buffer(buffer)) return false;
  const long size = static_cast<long>(script->size());
  if (offset < 0 || offset > size) return false;
  // From the end down, so that no block overwrites bytes not yet moved.
  for (long end = size; end > offset;) {
    const long n = std::min(kMoveBlock, end - offset);
    const long start = end - n;
    if (!move_block(*script, buffer, start, start + count, n)) return false;
    end = start;
  }
  if (!script->address(static_cast<std::int32_t>(offset))) return false;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
  for (long done = 0; done < count;) {
    const long n = std::min(kMoveBlock, count - done);
    if (!script->put_bytes(std::span(bytes + done, static_cast<std::size_t>(n)))) return false;
    done += n;
  }
  return true;
}

bool delete_session_bytes(session_channel* channel, long offset, long count) {
  if (count == 0) return true;
  ScriptFileSession* script = script_of(channel);
  if (!script || count < 0) return false;
  std::vector<std::uint8_t> buffer;
  if (!take_buffer(buffer)) return false;
  const long size = static_cast<long>(script->size());
  if (offset < 0 || offset + count > size) return false;
  for (long from = offset + count; from < size;) {
    const long n = std::min(kMoveBlock, size - from);
    if (!move_block(*script, buffer, from, from - count, n)) return false;
    from += n;
  }
  if (!script->address(static_cast<std::int32_t>(size - count))) return false;
  script->truncate();
  return script->address(static_cast<std::int32_t>(offset));
}
