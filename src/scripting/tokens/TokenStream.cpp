/*
 * Moves values between memory and session channels, converting native numbers to the stored
 * big-endian and extended forms and back. Writes are converted once per channel and then go to a
 * script file or into the channel's buffer, which is stored as a chunk or enlarged when it fills
 * up. Reads take raw bytes first, fetching further chunks as needed, and convert them afterwards.
 * Buffered channels share the same bookkeeping: the cursor advances by each amount copied while
 * the free and readable counts fall by it. The token helpers at the end expect the header to have
 * been read already.
 */
#include "scripting/tokens/TokenStream.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "scripting/tokens/SaneDouble.h"
#include "scripting/ScriptingHooks.h"

namespace {

// Consulted by token_put alone; a write aimed at one particular channel goes through even while
// this is set.
bool g_broadcasting_suspended = false;

// Shifts give the same bytes on any machine: 0x1234 is stored as 12 34.
void store_u16(std::uint8_t* out, std::uint16_t v) {
  out[0] = static_cast<std::uint8_t>(v >> 8);
  out[1] = static_cast<std::uint8_t>(v);
}
void store_u32(std::uint8_t* out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}
std::uint16_t load_u16(const std::uint8_t* in) { return static_cast<std::uint16_t>((in[0] << 8) | in[1]); }
std::uint32_t load_u32(const std::uint8_t* in) {
  return (std::uint32_t(in[0]) << 24) | (std::uint32_t(in[1]) << 16) | (std::uint32_t(in[2]) << 8) | in[3];
}

bool is_longs(short kind) { return kind == kValueLongs || kind == kValueLongs3 || kind == kValueLongs4; }

// The stored form of one value.
std::vector<std::uint8_t> to_stored(const void* data, std::int32_t size, short kind) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::vector<std::uint8_t> out;
  if (kind == kValueExtended) {
    double value;
    // Copied by memcpy since the caller's data need not be aligned for a double.
    std::memcpy(&value, data, sizeof value);
    out.resize(kSaneDoubleSize);
    double_2_SANE(value, out.data());
    return out;
  }
  if (kind == kValueExtendedRecord) {
    // The first 4 stored bytes stay zero, as the field in memory that precedes the doubles is not
    // recorded.
    out.assign(kExtendedRecordStoredSize, 0);
    for (int i = 0; i < kExtendedRecordDoubles; ++i) {
      double value;
      // Doubles lie 8 bytes apart in memory and 12 in the stream: the last one, i = 32, goes from
      // offset 260 to 388 and ends at 400.
      std::memcpy(&value, bytes + 4 + 8 * i, sizeof value);
      double_2_SANE(value, out.data() + 4 + kSaneDoubleSize * i);
    }
    return out;
  }
  // A negative size yields no bytes. Kinds without a conversion below leave with this plain copy.
  out.assign(bytes, bytes + std::max(size, 0));
  if (kind == kValueShorts) {
    // Only whole values are swapped; of 5 bytes, the first 4 become two shorts and the fifth stays
    // as copied.
    for (std::size_t i = 0; i + 2 <= out.size(); i += 2) {
      std::uint16_t v;
      std::memcpy(&v, bytes + i, 2);
      store_u16(out.data() + i, v);
    }
  } else if (is_longs(kind)) {
    for (std::size_t i = 0; i + 4 <= out.size(); i += 4) {
      std::uint32_t v;
      std::memcpy(&v, bytes + i, 4);
      store_u32(out.data() + i, v);
    }
  } else if (kind == kValueHeader && out.size() >= kTokenHeaderSize) {
    token_header header;
    std::memcpy(&header, bytes, sizeof header);
    store_u16(out.data(), header.token);
    store_u16(out.data() + 2, header.second);
    store_u32(out.data() + 4, header.length);
  }
  return out;
}

// Makes room in a full writer buffer; false when the rest of the value must be dropped.
bool make_room(session_channel* channel, std::size_t wanted) {
  if (channel->storage == kStorageChunks) {
    channel->flags &= ~kChannelHasData;
    // The full buffer goes out as one chunk and is then reused from its start, so the cursor may
    // only be reset once the store has succeeded.
    if (!store_chunk(*channel, channel->buffer.size())) return false;
    channel->cursor = 0;
    channel->free = channel->capacity;
    return true;
  }
  // Memory: grow by one chunk, once more after asking for memory, else stop writing for good.
  const std::size_t grown = channel->buffer.size() + kSessionChunkSize;
  auto grow = [&] {
    // A limit of zero means no limit. Otherwise growth stops where the buffer would pass it, and
    // the second attempt fails for the same reason.
    if (channel->memory_limit && grown > channel->memory_limit) return false;
    try {
      // If resize throws, the buffer keeps its old contents, so what was recorded so far remains
      // readable.
      channel->buffer.resize(grown);
      return true;
    } catch (const std::bad_alloc&) {
      return false;
    }
  };
  (void)wanted;
  if (!grow() && !(scripting_memory_prep(kSessionChunkSize) && grow())) {
    // The ignore flag makes token_put_inner return at once from now on, so no later value can
    // follow the gap left by this one.
    channel->flags |= kChannelIgnoreWrites | kChannelOutOfMemory;
    return false;
  }
  channel->capacity += kSessionChunkSize;
  channel->free += kSessionChunkSize;
  return true;
}

void write_stored(session_channel* channel, const std::uint8_t* bytes, std::size_t count) {
  // Fills the space that is left, makes room and goes on: with 3 bytes free and 10 to write, 3 are
  // copied, then 7 after make_room. If that fails, the first 3 stay written.
  while (static_cast<std::size_t>(std::max(channel->free, 0)) < count) {
    if (channel->free > 0) {
      std::memcpy(channel->buffer.data() + channel->cursor, bytes, static_cast<std::size_t>(channel->free));
      channel->cursor += channel->free;
      bytes += channel->free;
      count -= static_cast<std::size_t>(channel->free);
    }
    // Also lifts a negative count to zero, since make_room adds to this number when a memory
    // buffer grows.
    channel->free = 0;
    if (!make_room(channel, count)) return;
    // make_room cleared this flag when it stored a chunk; the new buffer is about to receive the
    // rest.
    channel->flags |= kChannelHasData;
  }
  if (count) std::memcpy(channel->buffer.data() + channel->cursor, bytes, count);
  channel->cursor += static_cast<std::int32_t>(count);
  channel->free -= static_cast<std::int32_t>(count);
  channel->flags |= kChannelHasData;
}

// Reads raw stored bytes; kReadEnd when the stream ends first (what was there is copied).
int read_stored(session_channel* channel, std::uint8_t* dest, std::size_t count) {
  if (channel->storage == kStorageScriptFile)
    return channel->script_file && channel->script_file->get_bytes(dest, count) ? kReadOk : kReadEnd;
  // Uses up the current buffer, then loads the next chunk, until the remainder lies in one buffer.
  // A value may thus span several chunks.
  while (static_cast<std::size_t>(std::max(channel->readable, 0)) < count) {
    const auto available = static_cast<std::size_t>(std::max(channel->readable, 0));
    // With a null destination nothing is copied, but the position still advances; this is how
    // payloads are skipped.
    if (available && dest) std::memcpy(dest, channel->buffer.data() + channel->cursor, available);
    if (dest) dest += available;
    count -= available;
    channel->cursor += static_cast<std::int32_t>(available);
    channel->readable = 0;
    channel->free -= static_cast<std::int32_t>(available);
    // A memory channel has just its one buffer, so running out of it is the end of the stream.
    if (channel->storage != kStorageChunks) return kReadEnd;
    channel->flags &= ~kChannelHasData;
    channel->buffer.clear();
    if ((channel->flags & kChannelLastChunk) || !channel->chunks) return kReadEnd;
    auto chunk = channel->chunks->load_chunk(channel->chunk_type, channel->next_chunk_id);
    // The number advances before the result is looked at, so has_chunk below asks about the chunk
    // after the one just loaded.
    ++channel->next_chunk_id;
    if (!chunk) {
      channel->flags |= kChannelLastChunk;
      return kReadEnd;
    }
    // Looking ahead marks the last chunk while it is still being read, which saves a failing load
    // at its end.
    if (!channel->chunks->has_chunk(channel->chunk_type, channel->next_chunk_id))
      channel->flags |= kChannelLastChunk;
    channel->buffer = std::move(*chunk);
    channel->flags |= kChannelHasData;
    channel->capacity = static_cast<std::int32_t>(channel->buffer.size());
    channel->readable = channel->capacity;
    channel->free = channel->capacity;
    channel->cursor = 0;
  }
  if (count && dest) std::memcpy(dest, channel->buffer.data() + channel->cursor, count);
  channel->cursor += static_cast<std::int32_t>(count);
  channel->readable -= static_cast<std::int32_t>(count);
  channel->free -= static_cast<std::int32_t>(count);
  return kReadOk;
}

// Accepts even lengths from 8 up to just below 16 MiB. Callers subtract the header size from the
// length and use the rest as a byte count, so a wrong value would lead them astray in the stream.
int check_header(const token_header& header) {
  if (header.token >= kTokenCount) {
    scripting_error("session_get_bytes: bad token type");
    return kReadInvalid;
  }
  // A length below the header itself cannot be right either: it would make the reader go back.
  if ((header.length & 1) || header.length >= kTokenLengthLimit || header.length < kTokenHeaderSize) {
    scripting_error("session_get_bytes: bad token length");
    return kReadInvalid;
  }
  return kReadOk;
}

// A null `dest` skips the header; a compact one with a long length still skips its extra bytes.
int read_header(session_channel* channel, void* dest) {
  std::uint8_t raw[8];
  token_header header;
  if (channel->flags & kChannelCompactHeaders) {
    if (const int r = read_stored(channel, raw, 4); r != kReadOk) return r;
    // The compact form has one byte each for token and second, then a 16-bit length that counts a
    // 4-byte header. Adding 4 gives the length with a full header: a stored 10 becomes 14, which
    // leaves 6 bytes of payload.
    header.token = raw[0];
    header.second = raw[1];
    const auto shortLength = static_cast<std::int16_t>(load_u16(raw + 2));
    // -1 announces a 32-bit length in the next 4 bytes. Other negative values end up as odd, too
    // small or huge lengths, which check_header refuses.
    if (shortLength == -1) {
      if (const int r = read_stored(channel, raw + 4, 4); r != kReadOk) return r;
      header.length = load_u32(raw + 4) + 4;
    } else {
      header.length = static_cast<std::uint32_t>(static_cast<std::int32_t>(shortLength) + 4);
    }
  } else {
    if (const int r = read_stored(channel, raw, 8); r != kReadOk) return r;
    header.token = load_u16(raw);
    header.second = load_u16(raw + 2);
    header.length = load_u32(raw + 4);
  }
  // A skipped header is not checked either, so a bad token number or length goes unreported here.
  if (!dest) return kReadOk;
  // The header is handed over before the check, so the caller can see the values even when the
  // answer is kReadInvalid.
  std::memcpy(dest, &header, sizeof header);
  return check_header(header);
}

}  // namespace

void token_put_inner(session_channel* channel, const void* data, std::int32_t size, short kind) {
  // An empty buffer marks a channel that cannot be written to, and this holds for script file
  // channels as well, although their bytes bypass the buffer.
  if (!channel || channel->buffer.empty() || (channel->flags & kChannelIgnoreWrites)) return;
  const auto stored = to_stored(data, size, kind);
  if (channel->storage == kStorageScriptFile) {
    if (channel->script_file) channel->script_file->put_bytes(stored);
    return;
  }
  write_stored(channel, stored.data(), stored.size());
}

void token_put(const void* data, std::int32_t size, short kind) {
  if (g_broadcasting_suspended) return;
  // Both bits are required: a channel that only reads, or a writer that did not ask for
  // broadcasts, is passed over.
  constexpr std::uint16_t kReceiver = kChannelWriter | kChannelBroadcastReceiver;
  for (session_channel* channel : session_channels())
    if ((channel->flags & kReceiver) == kReceiver) token_put_inner(channel, data, size, kind);
}

void token_put_to(session_channel* channel, const void* data, std::int32_t size, short kind) {
  // A null channel means a broadcast to all receivers; a given one is written to whatever its
  // receiver flag or the suspension says.
  if (channel) token_put_inner(channel, data, size, kind);
  else token_put(data, size, kind);
}

// Returns the earlier state, to be handed to temp_resume_broadcasting. Pairs can then nest: an
// inner pair gets true and restores true, and only the outer one switches broadcasting on again.
bool temp_suspend_broadcasting() { return std::exchange(g_broadcasting_suspended, true); }
void temp_resume_broadcasting(bool previous) { g_broadcasting_suspended = previous; }
bool broadcasting_suspended() { return g_broadcasting_suspended; }

int session_get_bytes(session_channel* channel, void* dest, std::int32_t size, short kind) {
  if (!channel) return kReadEnd;
  // Headers and extended values have fixed stored sizes, so `size` is ignored for them.
  if (kind == kValueHeader) return read_header(channel, dest);
  auto* out = static_cast<std::uint8_t*>(dest);
  if (kind == kValueExtended || kind == kValueExtendedRecord) {
    const std::size_t stored = kind == kValueExtended ? kSaneDoubleSize : kExtendedRecordStoredSize;
    std::vector<std::uint8_t> raw(stored);
    // The stored form is larger than the result, so it is read into a buffer of its own; for a
    // skip, a null pointer is passed on instead.
    if (const int r = read_stored(channel, out ? raw.data() : nullptr, stored); r != kReadOk) return r;
    if (!out) return kReadOk;
    if (kind == kValueExtended) {
      const double value = SANE_2_double(raw.data());
      std::memcpy(out, &value, sizeof value);
    } else {
      // The leading field is not in the stream and is cleared, so the caller does not see leftover
      // memory.
      std::memset(out, 0, 4);
      for (int i = 0; i < kExtendedRecordDoubles; ++i) {
        const double value = SANE_2_double(raw.data() + 4 + kSaneDoubleSize * i);
        std::memcpy(out + 4 + 8 * i, &value, sizeof value);
      }
    }
    return kReadOk;
  }
  const auto count = static_cast<std::size_t>(std::max(size, 0));
  // The bytes land in the caller's memory and are swapped there. If the stream ends early, that
  // memory may hold a part of them, still in stored order.
  if (const int r = read_stored(channel, out, count); r != kReadOk) return r;
  if (!out) return kReadOk;
  if (kind == kValueShorts) {
    for (std::size_t i = 0; i + 2 <= count; i += 2) {
      const std::uint16_t v = load_u16(out + i);
      std::memcpy(out + i, &v, 2);
    }
  } else if (is_longs(kind)) {
    for (std::size_t i = 0; i + 4 <= count; i += 4) {
      const std::uint32_t v = load_u32(out + i);
      std::memcpy(out + i, &v, 4);
    }
  }
  return kReadOk;
}

int session_put_bytes(session_channel* channel, const void* data, std::int32_t size, short kind) {
  // Channels that are not script files answer kReadOk although nothing is written.
  if (!channel || channel->storage != kStorageScriptFile || !channel->script_file) return kReadOk;
  // The list editor rewrites headers in place and has to know when that failed.
  return channel->script_file->overwrite_bytes(to_stored(data, size, kind)) ? kReadOk : kReadInvalid;
}

int skip_token(session_channel* channel, const token_header* header) {
  // Raising the length to at least 8 keeps the subtraction from going below zero. A length of 20
  // skips 12 bytes, which is right only while none of the payload has been read.
  const auto payload = static_cast<std::int32_t>(std::max<std::uint32_t>(header->length, kTokenHeaderSize)) -
                       static_cast<std::int32_t>(kTokenHeaderSize);
  return session_get_bytes(channel, nullptr, payload, kValueBytes);
}

int session_get_pstring(session_channel* channel, const token_header* header, unsigned char* dest,
                        std::size_t capacity) {
  const std::uint32_t payload = header->length > kTokenHeaderSize ? header->length - kTokenHeaderSize : 0;
  std::memset(dest, 0, capacity);
  // A payload that does not fit is still read past, so the stream stands at the next token when
  // kReadInvalid is returned. One of exactly `capacity` bytes fits.
  if (payload > capacity) {
    const int r = session_get_bytes(channel, nullptr, static_cast<std::int32_t>(payload), kValueBytes);
    if (r != kReadOk) return r;
    scripting_error("session_get_pstring: the string is longer than its place");
    return kReadInvalid;
  }
  return session_get_bytes(channel, dest, static_cast<std::int32_t>(payload), kValueBytes);
}

int session_get_pstring2(session_channel* channel, unsigned char* dest) {
  if (const int r = session_get_bytes(channel, dest, 1, kValueBytes); r != kReadOk) return r;
  const int length = dest[0];
  // The length byte and the text together fill an even number of bytes: length 4 reads 5 more, pad
  // included, and length 5 also reads 5. `dest` needs room for 256 bytes, as length 255 takes them
  // all.
  return session_get_bytes(channel, dest + 1, (length & 1) ? length : length + 1, kValueBytes);
}
