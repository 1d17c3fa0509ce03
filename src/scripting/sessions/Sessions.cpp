#include "scripting/sessions/Sessions.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "base/BigEndian.h"
#include "base/ResourceStore.h"
#include "scripting/sessions/ScriptDataFile.h"
#include "scripting/sessions/ScriptFileSession.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/ScriptingHooks.h"
#include "scripting/ScriptSessionHooks.h"
#include "scripting/ScriptingState.h"

using platform::CurrentResourceFileScope;
using platform::ResourceStore;

namespace {

ResourceStore& store() { return ResourceStore::Instance(); }

std::string name_text(const unsigned char* name) {
  return std::string(reinterpret_cast<const char*>(name + 1), std::min<std::size_t>(name[0], 31));
}

struct ChunkTypes {
  FourCharCode first;
  FourCharCode continuation;
  short file;
};

ChunkTypes types_for_script(bool script) {
  return script ? ChunkTypes{kScriptFirstChunk, kScriptChunk, scripting_state().session_rsrc_file}
                : ChunkTypes{kBrushLookFirstChunk, kBrushLookChunk, scripting_state().brush_looks_file};
}

// The highest id of either chunk type in the file, or `floor` when there is none higher.
std::int16_t highest_chunk_id(const ChunkTypes& types, std::int16_t floor) {
  CurrentResourceFileScope scope(types.file);
  if (!scope.ok()) return floor;
  std::int16_t highest = floor;
  for (FourCharCode type : {types.first, types.continuation}) {
    const int count = store().CountOne(type);
    for (int i = 1; i <= count; ++i)
      if (auto res = store().GetOneIndexed(type, i)) {
        highest = std::max(highest, res->id());
        store().Release(res);
      }
  }
  return highest;
}

// Whether `bytes` begin with a header that can be right in the long (8-byte) or compact form.
bool token_known(std::uint16_t token) {
  if (token >= kTokenCount) return false;
  const ScriptTables* tables = script_tables();
  if (!tables) return true;
  const token_entry& entry = tables->to_table[token];
  return entry.handler != nullptr || token == kTokenLongParameterChange ||
         token == kTokenShortParameterChange;
}

bool plausible_long(std::span<const std::uint8_t> bytes, bool continues) {
  if (bytes.size() < kTokenHeaderSize) return false;
  const std::uint32_t length = platform::loadBE32(bytes.data() + 4);
  return token_known(platform::loadBE16(bytes.data())) && length >= kTokenHeaderSize && !(length & 1) &&
         (continues || length <= bytes.size());
}

// A compact header's 16-bit length counts its own 4 bytes; read back it becomes that plus 4, as
// if the header had 8 bytes.
bool plausible_compact(std::span<const std::uint8_t> bytes, bool continues) {
  if (bytes.size() < 4) return false;
  const auto shortLength = static_cast<std::int16_t>(platform::loadBE16(bytes.data() + 2));
  std::int64_t stored = shortLength;
  if (shortLength == -1) {
    if (bytes.size() < 8) return false;
    stored = std::int64_t{platform::loadBE32(bytes.data() + 4)};
  }
  return token_known(bytes[0]) && stored >= 4 && !(stored & 1) &&
         (continues || stored <= static_cast<std::int64_t>(bytes.size()));
}

void store_written_chunk(session_channel* channel) {
  const std::int32_t used = channel->capacity - channel->free;
  if (used <= 0 || !channel->chunks) return;
  store_chunk(*channel, static_cast<std::size_t>(used));
}

void write_resource_thumbnail(session_channel* channel, std::vector<std::uint8_t> thumbnail,
                              const unsigned char* name) {
  if (channel->storage == kStorageScriptFile) {
    if (auto* io = dynamic_cast<ScriptFileSession*>(channel->script_file))
      add_script_thumbnail(io->file(), io->header_index(), thumbnail);
    return;
  }
  if (channel->storage != kStorageChunks) return;
  CurrentResourceFileScope scope(scripting_state().session_rsrc_file);
  if (!scope.ok()) return;
  if (auto old = store().GetOne(kSessionThumbnail, channel->first_chunk_id)) store().Remove(old);
  if (auto added =
          store().Add(std::move(thumbnail), kSessionThumbnail, channel->first_chunk_id, name_text(name))) {
    store().Write(added);
    store().Detach(added);
  }
}

}  // namespace

bool ResourceChunkStore::add_chunk(FourCharCode type, std::int16_t id, std::span<const std::uint8_t> bytes) {
  CurrentResourceFileScope scope(file_);
  if (!scope.ok()) return false;
  if (auto old = store().GetOne(type, id)) store().Remove(old);
  auto res =
      store().Add(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), type, id,
                  type == kScriptFirstChunk || type == kBrushLookFirstChunk ? std::optional<std::string>("")
                                                                            : std::nullopt);
  if (!res) return false;
  const bool written = store().Write(res) == 0;
  store().Detach(res);
  return written;
}

std::optional<std::vector<std::uint8_t>> ResourceChunkStore::load_chunk(FourCharCode type, std::int16_t id) {
  CurrentResourceFileScope scope(file_);
  if (!scope.ok()) return std::nullopt;
  auto res = store().GetOne(type, id);
  if (!res) return std::nullopt;
  std::vector<std::uint8_t> bytes = res->data;
  store().Release(res);
  return bytes;
}

bool ResourceChunkStore::has_chunk(FourCharCode type, std::int16_t id) const {
  CurrentResourceFileScope scope(file_);
  if (!scope.ok()) return false;
  auto res = store().GetOne(type, id);
  if (!res) return false;
  store().Release(res);
  return true;
}

session_channel* token_start(short storage, short purpose) {
  const ChunkTypes types = types_for_script(purpose == kPurposeScript);
  std::int16_t id = 0;
  if (storage == kStorageChunks) {
    if (types.file < 0) return nullptr;
    id = static_cast<std::int16_t>(highest_chunk_id(types, purpose == kPurposeScript ? -1 : 0) + 1);
  }
  scripting_memory_prep(131072);
  auto* channel = new (std::nothrow) session_channel;
  if (!channel) return nullptr;
  channel->flags = kChannelWriter | kChannelFirstChunkPending | kChannelHasData;
  channel->storage = static_cast<std::uint16_t>(storage);
  if (storage == kStorageScriptFile) {
    scr_file* file = GetSessionScriptFile();
    if (!file) {
      delete channel;
      return nullptr;
    }
    auto io = std::make_unique<ScriptFileSession>(file, channel);
    if (!io->allocate() || !io->record_init()) {
      delete channel;
      return nullptr;
    }
    channel->script_file = io.get();
    channel->owned_script_file = std::move(io);
    channel->buffer.assign(1, 0);  // marks the channel as holding a buffer
  } else {
    try {
      channel->buffer.assign(kSessionChunkSize, 0);
    } catch (const std::bad_alloc&) {
      delete channel;
      return nullptr;
    }
    if (storage == kStorageChunks) {
      channel->owned_chunks = std::make_unique<ResourceChunkStore>(types.file);
      channel->chunks = channel->owned_chunks.get();
      channel->next_chunk_id = id;
      channel->first_chunk_id = id;
      channel->first_chunk_type = types.first;
      channel->chunk_type = types.continuation;
    }
    channel->free = kSessionChunkSize;
    channel->readable = 0;
  }
  channel->capacity = kSessionChunkSize;
  channel->cursor = 0;
  channel->flags |= kChannelBroadcastReceiver;
  session_channels().push_back(channel);
  return channel;
}

void token_end(session_channel* channel) {
  if (!channel || channel->buffer.empty()) return;
  if (channel->storage == kStorageScriptFile) {
    if (channel->script_file) channel->script_file->end_session(true);
    channel->buffer.clear();
  } else if (channel->storage == kStorageMemory) {
    const std::int32_t used = std::max(channel->capacity - channel->free, 0);
    channel->buffer.resize(static_cast<std::size_t>(used));
    channel->capacity = used;
    channel->free = 0;
  } else {
    store_written_chunk(channel);
    channel->buffer.clear();
  }
  std::erase(session_channels(), channel);
}

session_channel* session_init(short storage, short index, short mode, unsigned char* name) {
  auto* channel = new (std::nothrow) session_channel;
  if (!channel) return nullptr;
  channel->flags = 0;
  channel->storage = static_cast<std::uint16_t>(storage);
  if (storage == kStorageScriptFile) {
    scr_file* file = GetSessionScriptFile();
    if (!file) {
      delete channel;
      return nullptr;
    }
    auto io = std::make_unique<ScriptFileSession>(file, channel);
    if (!io->allocate() || !io->play_init(index, name)) {
      delete channel;
      return nullptr;
    }
    channel->script_file = io.get();
    channel->owned_script_file = std::move(io);
    channel->buffer.assign(1, 0);
    return channel;
  }
  if (storage != kStorageChunks) return channel;
  const ChunkTypes types = types_for_script(mode == 1 || mode == 3);
  auto chunks = std::make_unique<ResourceChunkStore>(types.file);
  std::optional<std::vector<std::uint8_t>> first;
  std::string chunkName;
  {
    CurrentResourceFileScope scope(types.file);
    if (scope.ok())
      if (auto res = store().GetOne(types.first, index)) {
        first = res->data;
        chunkName = res->name();
        store().Release(res);
      }
  }
  if (!first) {
    delete channel;
    return nullptr;
  }
  const auto id = static_cast<std::int16_t>(index);
  channel->first_chunk_id = id;
  channel->next_chunk_id = static_cast<std::int16_t>(id + 1);
  channel->first_chunk_type = types.first;
  channel->chunk_type = types.continuation;
  const bool continues = chunks->has_chunk(types.continuation, channel->next_chunk_id);
  if (!continues) channel->flags |= kChannelLastChunk;
  // Old recordings have 4-byte headers: a stream is read in the form whose first header can be
  // right, the 8-byte form when both can.
  if (!plausible_long(*first, continues) && plausible_compact(*first, continues))
    channel->flags |= kChannelCompactHeaders;
  if (name) {
    std::memset(name, 0, 256);
    name[0] = static_cast<unsigned char>(std::min<std::size_t>(chunkName.size(), 255));
    std::memcpy(name + 1, chunkName.data(), name[0]);
  }
  channel->buffer = std::move(*first);
  channel->chunks = chunks.get();
  channel->owned_chunks = std::move(chunks);
  channel->flags |= kChannelHasData;
  channel->readable = static_cast<std::int32_t>(channel->buffer.size());
  channel->capacity = 0;
  channel->free = 0;
  channel->cursor = 0;
  return channel;
}

bool session_address(session_channel* channel, std::int32_t position) {
  if (!channel) return false;
  if (channel->storage == kStorageScriptFile)
    return channel->script_file && channel->script_file->address(position);
  if (channel->storage == kStorageMemory) {
    const auto size = static_cast<std::int32_t>(channel->buffer.size());
    if (position < 0 || position > size) return false;
    channel->cursor = position;
    channel->readable = channel->free = size - position;
    return true;
  }
  if (channel->storage != kStorageChunks || !channel->chunks) return true;
  const auto id = static_cast<std::int16_t>(static_cast<std::uint32_t>(position) >> 16);
  const auto offset = static_cast<std::int32_t>(position & 0xFFFF);
  if (id != channel->next_chunk_id - 1 || channel->buffer.empty()) {
    channel->flags &= ~kChannelHasData;
    channel->buffer.clear();
    auto chunk = channel->chunks->load_chunk(
        id == channel->first_chunk_id ? channel->first_chunk_type : channel->chunk_type, id);
    if (!chunk) {
      if (scripting_hooks().beep) scripting_hooks().beep();
      return false;
    }
    channel->next_chunk_id = static_cast<std::int16_t>(id + 1);
    if (channel->chunks->has_chunk(channel->chunk_type, channel->next_chunk_id))
      channel->flags &= ~kChannelLastChunk;
    else channel->flags |= kChannelLastChunk;
    channel->buffer = std::move(*chunk);
    channel->flags |= kChannelHasData;
  }
  const auto size = static_cast<std::int32_t>(channel->buffer.size());
  if (offset > size) return false;
  channel->readable = size - offset;
  channel->free = channel->capacity - offset;
  channel->cursor = offset;
  return true;
}

std::int32_t get_session_offset(session_channel* channel) {
  if (!channel) return 0;
  if (channel->storage == kStorageScriptFile)
    return channel->script_file ? channel->script_file->offset() : 0;
  if (channel->storage == kStorageMemory) return channel->cursor;
  std::int32_t offset = channel->cursor;
  std::int32_t id = channel->next_chunk_id - 1;
  if (!(channel->flags & kChannelLastChunk) && channel->readable == 0) {
    id = channel->next_chunk_id;
    offset = 0;
  }
  return id * 65536 + offset;
}

std::int32_t get_session_size(short script, short mode) {
  const short storage = scripting_state().session_storage_type;
  if (storage == kStorageScriptFile) {
    scr_file* file = GetSessionScriptFile();
    return file ? static_cast<std::int32_t>(get_script_size(file, script)) : 0;
  }
  if (storage != kStorageChunks) return 0;
  const ChunkTypes types = types_for_script(mode == 1 || mode == 3);
  CurrentResourceFileScope scope(types.file);
  if (!scope.ok()) return 0;
  std::int64_t size = 0;
  FourCharCode type = types.first;
  for (std::int32_t id = script; id <= INT16_MAX; ++id, type = types.continuation) {
    auto res = store().GetOne(type, static_cast<std::int16_t>(id));
    if (!res) break;
    size += static_cast<std::int64_t>(res->data.size());
    store().Release(res);
  }
  return static_cast<std::int32_t>(std::min<std::int64_t>(size, INT32_MAX));
}

void session_term(session_channel* channel) {
  if (!channel) return;
  if (channel->storage == kStorageScriptFile && channel->script_file && !channel->buffer.empty())
    channel->script_file->end_session(false);
  channel->buffer.clear();
}

void kill_all_sessions() {
  auto channels = std::move(session_channels());
  session_channels().clear();
  ScriptingState& state = scripting_state();
  for (session_channel* channel : channels) {
    if (state.rec_chan == channel) {
      state.rec_chan = nullptr;
      state.full_recording = false;
    }
    session_term(channel);
    delete channel;
  }
}

bool set_session_resource_name(const session_channel* channel, const unsigned char* name) {
  if (!channel || channel->storage != kStorageChunks) return false;
  const auto* chunks = dynamic_cast<const ResourceChunkStore*>(channel->chunks);
  if (!chunks) return false;
  CurrentResourceFileScope scope(chunks->file());
  if (!scope.ok()) return false;
  auto res = store().GetOne(channel->first_chunk_type, channel->first_chunk_id);
  if (!res) return false;
  bool ok = store().SetInfo(res, res->id(), name_text(name)) == 0;
  ok = store().UpdateFile(chunks->file()) == 0 && ok;
  store().Release(res);
  return ok;
}

std::vector<std::uint8_t> blank_thumbnail() {
  std::vector<std::uint8_t> thumbnail(8 + 4 * kThumbnailSide * kThumbnailSide, 0xFF);
  const std::int16_t rect[4] = {0, 0, kThumbnailSide, kThumbnailSide};
  std::memcpy(thumbnail.data(), rect, sizeof rect);
  return thumbnail;
}

void save_blank_thumbnail(session_channel* channel, const unsigned char* name) {
  if (!channel) return;
  std::vector<std::uint8_t> thumbnail;
  try {
    thumbnail = blank_thumbnail();
  } catch (const std::bad_alloc&) {
    return;
  }
  write_resource_thumbnail(channel, std::move(thumbnail), name);
}

void save_session_thumbnail(session_channel* channel, const unsigned char* name) {
  if (!channel) return;
  std::vector<std::uint8_t> thumbnail;
  std::vector<std::uint32_t> pixels;
  try {
    thumbnail = blank_thumbnail();
    pixels.assign(std::size_t(kThumbnailSide) * kThumbnailSide, 0xFFFFFFFF);
  } catch (const std::bad_alloc&) {
    return;
  }
  if (auto draw = script_session_hooks().draw_document_thumbnail; draw && draw(pixels.data()))
    std::memcpy(thumbnail.data() + 8, pixels.data(), pixels.size() * sizeof pixels[0]);
  write_resource_thumbnail(channel, std::move(thumbnail), name);
}

std::optional<std::vector<std::uint8_t>> convertSESP(std::vector<std::uint8_t> thumbnail) {
  if (thumbnail.size() < 8) return std::nullopt;
  std::int16_t rect[4];
  std::memcpy(rect, thumbnail.data(), sizeof rect);
  const std::int64_t width = rect[3] - rect[1];
  const std::int64_t height = rect[2] - rect[0];
  if (width < 0 || height < 0 || width * height > 1024 * 1024) return std::nullopt;
  const auto pixels = static_cast<std::size_t>(width * height);
  if (thumbnail.size() >= 8 + 4 * pixels) return thumbnail;
  if (thumbnail.size() < 8 + 2 * pixels) return std::nullopt;
  std::vector<std::uint8_t> converted(8 + 4 * pixels);
  std::memcpy(converted.data(), rect, sizeof rect);
  for (std::size_t i = 0; i < pixels; ++i) {
    std::uint16_t p;
    std::memcpy(&p, thumbnail.data() + 8 + 2 * i, 2);
    const std::uint32_t r = ((p >> 10) & 31u) * 33 >> 2;
    const std::uint32_t g = ((p >> 5) & 31u) * 33 >> 2;
    const std::uint32_t b = (p & 31u) * 33 >> 2;
    const std::uint32_t out = (r << 16) | (g << 8) | b;
    std::memcpy(converted.data() + 8 + 4 * i, &out, 4);
  }
  return converted;
}
