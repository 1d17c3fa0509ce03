// Small helpers for reading what a channel holds and for building raw streams.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "scripting/sessions/SessionChannel.h"

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytes_of(const session_channel& channel) {
  const auto span = memory_stream_bytes(channel);
  return Bytes(span.begin(), span.end());
}

// Chunks kept in a map, as numbered resources of one file would be.
class MapChunkStore : public ChunkStore {
 public:
  bool add_chunk(FourCharCode type, std::int16_t id, std::span<const std::uint8_t> bytes) override {
    chunks[{type, id}] = Bytes(bytes.begin(), bytes.end());
    return true;
  }
  std::optional<Bytes> load_chunk(FourCharCode type, std::int16_t id) override {
    const auto it = chunks.find({type, id});
    if (it == chunks.end()) return std::nullopt;
    return it->second;
  }
  bool has_chunk(FourCharCode type, std::int16_t id) const override { return chunks.count({type, id}) != 0; }

  std::map<std::pair<FourCharCode, std::int16_t>, Bytes> chunks;
};
