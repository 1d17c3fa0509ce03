// Opening, positioning and closing sessions in each storage: numbered resource chunks of the
// scripts or brush-looks file, a script of the script data file, or memory; and the thumbnail
// that is kept with a recorded script.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "scripting/sessions/SessionChannel.h"

constexpr short kPurposeScript = 1;
constexpr short kPurposeBrushLook = 2;

constexpr FourCharCode kScriptFirstChunk = four_char_code("RECS");
constexpr FourCharCode kScriptChunk = four_char_code("RECC");
constexpr FourCharCode kBrushLookFirstChunk = four_char_code("BLKS");
constexpr FourCharCode kBrushLookChunk = four_char_code("BLKC");
constexpr FourCharCode kSessionThumbnail = four_char_code("SESP");
constexpr int kThumbnailSide = 64;

// Chunks as resources of one resource file; the file is made current only while one is moved.
class ResourceChunkStore : public ChunkStore {
 public:
  explicit ResourceChunkStore(short file) : file_(file) {}
  bool add_chunk(FourCharCode type, std::int16_t id, std::span<const std::uint8_t> bytes) override;
  std::optional<std::vector<std::uint8_t>> load_chunk(FourCharCode type, std::int16_t id) override;
  bool has_chunk(FourCharCode type, std::int16_t id) const override;
  short file() const { return file_; }

 private:
  short file_;
};

// A writer for `purpose` in `storage`, on the list token_put reaches; null when it cannot be opened.
session_channel* token_start(short storage, short purpose);
// Finishes a writer and takes it off the list; the caller frees the record.
void token_end(session_channel* channel);
// A reader on session `index` (a resource id, or a script index of the script data file); its
// name goes to `name` (256 bytes). Modes 1 and 3 read scripts, others brush looks. Storage 2
// gives a record to which the caller attaches a buffer.
session_channel* session_init(short storage, short index, short mode, unsigned char* name);
bool session_address(session_channel* channel, std::int32_t position);
std::int32_t get_session_offset(session_channel* channel);
// The bytes of session `script` in the current storage: its chunks in the resource file (storage
// 0; a script for modes 1 and 3, a brush look otherwise), its size in the script data file
// (storage 1); 0 otherwise or when there is none.
std::int32_t get_session_size(short script, short mode = 1);
// Lets go of the channel's buffer (not the record).
void session_term(session_channel* channel);
// Terminates and frees every channel on the list; a recording in progress ends with them.
void kill_all_sessions();

// The name of a resource-stored session's first chunk (length-prefixed, up to 31 characters).
bool set_session_resource_name(const session_channel* channel, const unsigned char* name);

// A white thumbnail: the rectangle (0, 0, 64, 64) and 64 x 64 pixels, in native order.
std::vector<std::uint8_t> blank_thumbnail();
// Stores a thumbnail of the current document (white without one) with the session.
void save_session_thumbnail(session_channel* channel, const unsigned char* name);
void save_blank_thumbnail(session_channel* channel, const unsigned char* name);
// A thumbnail in the older form of 16-bit pixels becomes the 32-bit form; one that is 32-bit
// already comes back as it is. Null when the data is too short for its own rectangle.
std::optional<std::vector<std::uint8_t>> convertSESP(std::vector<std::uint8_t> thumbnail);
