// One open token stream (a session), for writing or reading, and the list of recording channels
// that broadcast tokens reach. The stream is kept in numbered chunks of a chunk store, in the
// script data file, or in memory.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

using FourCharCode = std::uint32_t;

constexpr FourCharCode four_char_code(const char (&code)[5]) {
  return (FourCharCode(std::uint8_t(code[0])) << 24) | (FourCharCode(std::uint8_t(code[1])) << 16) |
         (FourCharCode(std::uint8_t(code[2])) << 8) | FourCharCode(std::uint8_t(code[3]));
}

enum SessionStorage : std::uint16_t {
  kStorageChunks = 0,      // numbered chunks of 64 KB in a chunk store
  kStorageScriptFile = 1,  // a script of the script data file
  kStorageMemory = 2,      // one growing block of memory
};

// Channel flags.
constexpr std::uint16_t kChannelIgnoreWrites = 0x0001;
constexpr std::uint16_t kChannelWriter = 0x0002;
constexpr std::uint16_t kChannelFirstChunkPending = 0x0004;
constexpr std::uint16_t kChannelLastChunk = 0x0008;  // nothing follows the buffer
constexpr std::uint16_t kChannelHasData = 0x0010;
constexpr std::uint16_t kChannelOutOfMemory = 0x0020;
constexpr std::uint16_t kChannelBroadcastReceiver = 0x0040;
constexpr std::uint16_t kChannelPageModified = 0x0080;
constexpr std::uint16_t kChannelCompactHeaders = 0x0100;  // old recordings: 4-byte headers

constexpr std::int32_t kSessionChunkSize = 65536;

// Where a chunked session lives: numbered chunks of two types, the first chunk of a session and
// its continuations, each chunk one block of bytes.
class ChunkStore {
 public:
  virtual ~ChunkStore() = default;
  virtual bool add_chunk(FourCharCode type, std::int16_t id, std::span<const std::uint8_t> bytes) = 0;
  virtual std::optional<std::vector<std::uint8_t>> load_chunk(FourCharCode type, std::int16_t id) = 0;
  virtual bool has_chunk(FourCharCode type, std::int16_t id) const = 0;
};

// A session kept in the script data file: the file's own reader and writer move its pages.
class ScriptFileIo {
 public:
  virtual ~ScriptFileIo() = default;
  virtual bool put_bytes(std::span<const std::uint8_t> bytes) = 0;
  // `dest` empty of data (null) skips the bytes.
  virtual bool get_bytes(std::uint8_t* dest, std::size_t count) = 0;
  // Overwrites bytes at the current position.
  virtual bool overwrite_bytes(std::span<const std::uint8_t> bytes) = 0;
  // Moves to a position that offset() gave; false when the script has no such place.
  virtual bool address(std::int32_t /*position*/) { return false; }
  virtual std::int32_t offset() const { return 0; }
  // Saves what the buffer holds and lets go of the file; a recording is marked finished.
  virtual void end_session(bool /*recording*/) {}
};

struct session_channel {
  std::uint16_t flags = 0;
  std::uint16_t storage = kStorageMemory;
  ChunkStore* chunks = nullptr;                     // storage 0
  std::unique_ptr<ChunkStore> owned_chunks;         // storage 0 opened by token_start or session_init
  ScriptFileIo* script_file = nullptr;              // storage 1
  std::unique_ptr<ScriptFileIo> owned_script_file;  // storage 1 opened by token_start or session_init
  std::vector<std::uint8_t> buffer;                 // empty: the channel has no buffer
  std::int32_t cursor = 0;                          // offset of the next byte in the buffer
  std::int32_t capacity = 0;
  std::int32_t readable = 0;  // bytes left to read in the buffer
  std::int32_t free = 0;      // bytes left to write in the buffer
  std::int16_t next_chunk_id = 0;
  std::int16_t first_chunk_id = 0;
  std::int32_t position = 0;  // within a script of the script data file
  FourCharCode first_chunk_type = 0;
  FourCharCode chunk_type = 0;
  // Storage 2: the most bytes the stream may take (0: as many as memory gives).
  std::size_t memory_limit = 0;
};

// The recording channels in the order they were opened; token_put broadcasts to them.
std::vector<session_channel*>& session_channels();

// Ends a channel: a chunk writer stores its last chunk; the channel leaves the broadcast list.
struct SessionChannelCloser {
  void operator()(session_channel* channel) const;
};
using SessionChannelPtr = std::unique_ptr<session_channel, SessionChannelCloser>;

// A memory writer; `broadcast` puts it on the list that token_put reaches.
SessionChannelPtr open_memory_writer(bool broadcast, std::size_t memory_limit = 0);
// A reader over a copy of `bytes`; `compact` reads the 4-byte headers of old recordings.
SessionChannelPtr open_memory_reader(std::span<const std::uint8_t> bytes, bool compact = false);
// The bytes a memory writer holds so far.
std::span<const std::uint8_t> memory_stream_bytes(const session_channel& channel);

// Stores the first `used` bytes of a chunk writer's buffer as its session's next chunk. A chunk
// that cannot be stored ends the recording there, keeping the chunks stored before it: later
// writes are dropped and the scripting error says the recording stopped early. False then, and
// at once once the writer has stopped.
bool store_chunk(session_channel& channel, std::size_t used);

SessionChannelPtr open_chunk_writer(ChunkStore& store, FourCharCode first_type,
                                    FourCharCode continuation_type, std::int16_t first_id, bool broadcast);
// Null when the store has no first chunk `first_id`.
SessionChannelPtr open_chunk_reader(ChunkStore& store, FourCharCode first_type,
                                    FourCharCode continuation_type, std::int16_t first_id);

SessionChannelPtr open_script_file_channel(ScriptFileIo& io, bool writer, bool broadcast);
