#include "scripting/sessions/SessionChannel.h"

#include <algorithm>

#include "scripting/ScriptErrors.h"

std::vector<session_channel*>& session_channels() {
  static std::vector<session_channel*> channels;
  return channels;
}

namespace {

void unlink_channel(session_channel* channel) { std::erase(session_channels(), channel); }

void start_writer_buffer(session_channel& channel) {
  channel.buffer.assign(kSessionChunkSize, 0);
  channel.capacity = kSessionChunkSize;
  channel.free = kSessionChunkSize;
  channel.cursor = 0;
}

void store_last_chunk(session_channel& channel) {
  const std::int32_t used = channel.capacity - channel.free;
  const bool first = (channel.flags & kChannelFirstChunkPending) != 0;
  if (!first && used <= 0) return;
  store_chunk(channel, static_cast<std::size_t>(std::max(used, 0)));
}

SessionChannelPtr track(std::unique_ptr<session_channel> channel, bool broadcast) {
  if (broadcast) {
    channel->flags |= kChannelBroadcastReceiver;
    session_channels().push_back(channel.get());
  }
  return SessionChannelPtr(channel.release());
}

}  // namespace

bool store_chunk(session_channel& channel, std::size_t used) {
  if (channel.flags & kChannelIgnoreWrites) return false;
  const bool first = (channel.flags & kChannelFirstChunkPending) != 0;
  const FourCharCode type = first ? channel.first_chunk_type : channel.chunk_type;
  if (!channel.chunks ||
      !channel.chunks->add_chunk(type, channel.next_chunk_id,
                                 std::span(channel.buffer).first(std::min(used, channel.buffer.size())))) {
    channel.flags |= kChannelIgnoreWrites;
    show_scripting_error(kScriptErrorRecordingStoppedEarly);
    return false;
  }
  if (first) channel.first_chunk_id = channel.next_chunk_id;
  ++channel.next_chunk_id;
  channel.flags &= ~kChannelFirstChunkPending;
  return true;
}

void SessionChannelCloser::operator()(session_channel* channel) const {
  if (!channel) return;
  if ((channel->flags & kChannelWriter) && channel->storage == kStorageChunks && channel->chunks &&
      !channel->buffer.empty())
    store_last_chunk(*channel);
  unlink_channel(channel);
  delete channel;
}

SessionChannelPtr open_memory_writer(bool broadcast, std::size_t memory_limit) {
  auto channel = std::make_unique<session_channel>();
  channel->storage = kStorageMemory;
  channel->flags = kChannelWriter;
  channel->memory_limit = memory_limit;
  start_writer_buffer(*channel);
  return track(std::move(channel), broadcast);
}

SessionChannelPtr open_memory_reader(std::span<const std::uint8_t> bytes, bool compact) {
  auto channel = std::make_unique<session_channel>();
  channel->storage = kStorageMemory;
  channel->buffer.assign(bytes.begin(), bytes.end());
  channel->capacity = static_cast<std::int32_t>(bytes.size());
  channel->readable = channel->capacity;
  channel->free = channel->capacity;
  channel->flags = kChannelHasData | kChannelLastChunk | (compact ? kChannelCompactHeaders : 0);
  return SessionChannelPtr(channel.release());
}

std::span<const std::uint8_t> memory_stream_bytes(const session_channel& channel) {
  const std::int32_t used = std::clamp(channel.capacity - channel.free, 0, channel.capacity);
  return std::span(channel.buffer).first(static_cast<std::size_t>(used));
}

SessionChannelPtr open_chunk_writer(ChunkStore& store, FourCharCode first_type,
                                    FourCharCode continuation_type, std::int16_t first_id, bool broadcast) {
  auto channel = std::make_unique<session_channel>();
  channel->storage = kStorageChunks;
  channel->chunks = &store;
  channel->flags = kChannelWriter | kChannelFirstChunkPending;
  channel->first_chunk_type = first_type;
  channel->chunk_type = continuation_type;
  channel->next_chunk_id = first_id;
  channel->first_chunk_id = first_id;
  start_writer_buffer(*channel);
  return track(std::move(channel), broadcast);
}

SessionChannelPtr open_chunk_reader(ChunkStore& store, FourCharCode first_type,
                                    FourCharCode continuation_type, std::int16_t first_id) {
  auto first = store.load_chunk(first_type, first_id);
  if (!first) return nullptr;
  auto channel = std::make_unique<session_channel>();
  channel->storage = kStorageChunks;
  channel->chunks = &store;
  channel->first_chunk_type = first_type;
  channel->chunk_type = continuation_type;
  channel->first_chunk_id = first_id;
  channel->next_chunk_id = static_cast<std::int16_t>(first_id + 1);
  channel->buffer = std::move(*first);
  channel->capacity = static_cast<std::int32_t>(channel->buffer.size());
  channel->readable = channel->capacity;
  channel->free = channel->capacity;
  channel->flags = kChannelHasData;
  if (!store.has_chunk(continuation_type, channel->next_chunk_id)) channel->flags |= kChannelLastChunk;
  return SessionChannelPtr(channel.release());
}

SessionChannelPtr open_script_file_channel(ScriptFileIo& io, bool writer, bool broadcast) {
  auto channel = std::make_unique<session_channel>();
  channel->storage = kStorageScriptFile;
  channel->script_file = &io;
  channel->flags = writer ? kChannelWriter : 0;
  // The script data file keeps its own page buffer; this one only marks the channel as open.
  channel->buffer.assign(1, 0);
  return track(std::move(channel), writer && broadcast);
}
