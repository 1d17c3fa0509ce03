// The frame stack of an animation (a movie): one file of equally sized raw frames beside the
// document that shows one of them, the current frame. A 20-byte header is followed by the frames
// back to back; the record `multiframe_file` describes an open stack. Its sheets hold the
// neighbouring frames the onion skin (tracing paper) blends and the thumbnails show; the record
// does not own the sheets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "documents/FramePacking.h"
#include "documents/FrameStackState.h"
#include "picture/hooks/BandImagingHooks.h"
#include "raster/Queue.h"

class canvas;
class picture;
struct EzFile;

inline constexpr std::uint32_t kFrameStackFileType = 0x515A4653;  // 'QZFS'
inline constexpr std::uint32_t kFrameStackCreator = 0x514C5244;   // 'QLRD'
inline constexpr std::uint16_t kFrameStackLittleEndian = 0xFFFF;  // byte_order of our own files
inline constexpr std::uint32_t kFrameStackDataOffset = 20;
inline constexpr int kFrameStackHeaderBytes = 20;
inline constexpr int kFrameStackSlots = 5;
// A frame or count that could not be written for another reason than a full disk.
inline constexpr short kAlertFrameStackNotWritten = 651;

// The header in host byte order.
struct multiframe_file_header {
  std::uint32_t frame_count = 0;
  std::int16_t height = 0;
  std::int16_t width = 0;
  std::uint16_t byte_order = kFrameStackLittleEndian;
  std::int16_t depth = kFrameDepth32;
  std::uint32_t data_offset = kFrameStackDataOffset;
  std::uint32_t frame_size = 0;
};

// A thumbnail slot: thumb_height × thumb_width pixels and the picture the slot shows.
struct frame_slot {
  std::vector<std::uint32_t> thumbnail;
  picture* shown = nullptr;
};

struct multiframe_file {
  queue link{};  // first: the record is an element of `movies`
  EzFile* file = nullptr;
  multiframe_file_header header;
  short thumb_height = 0;
  short thumb_width = 0;
  canvas* owner_canvas = nullptr;
  picture* sheets[kMaxTracedFrames] = {};
  frame_slot slots[kFrameStackSlots];
  std::vector<std::uint32_t> frame_buffer;  // frame_size bytes, kept word-aligned
  std::string folder;                       // where the file lies
  unsigned char name[64] = {};              // length-prefixed
  short current_frame = 0;                  // frame_count while the canvas shows a frame not yet in the file
  std::uint8_t clear_new_frames = 0;
  short slot_count = 0;
  short current_slot = 0;
  short tracing_depth = 2;  // frames the onion skin blends, 2 to 5

  // The UTF-8 path of the stack's file (its folder and name); empty when the folder is missing.
  std::string getFullPath() const;
};

void init_movies();
// A current document shows a frame stack and frame_chan is set.
bool doing_frame_stack();

// Converts a header between the two byte orders (all fields but byte_order).
void swap_multiframe_header(multiframe_file_header& header);
// The 20 bytes of a header in the order its byte_order names, and back; false when the bytes
// are no header this program can use (a side below 1, a depth outside 1 to 4, a data offset
// other than 20 or a frame size that does not match).
void encode_multiframe_header(multiframe_file_header const& header, std::uint8_t bytes[20]);
bool decode_multiframe_header(std::uint8_t const bytes[20], multiframe_file_header& header);

// `name` is length-prefixed. Writes only the header; the "File could not be created" message when
// the file cannot be made.
bool make_multiframe_file(unsigned char const* name, std::string const& folder, short height, short width,
                          short depth, std::uint32_t frame_count);
// None (without a message: the caller reports it) when the file cannot be opened, its header is
// damaged, it is shorter than its frames or memory is short. With thumbnails, slot current_slot
// shows the current document and the others the sheets.
multiframe_file* open_multiframe_file(unsigned char const* name, std::string const& folder,
                                      bool with_thumbnails, short slot_count, short current_slot);
// Closes the file and unlinks the record from `movies`; the caller frees the record.
void close_multiframe_file(multiframe_file* mf);

bool load_frame_from_file(multiframe_file* mf, long index, picture* into);
// The frame's rows into `into` from (top, left) on, which must hold them; `into` stays as changed
// as it was.
bool load_frame_at(multiframe_file* mf, long index, picture* into, short top, short left);
// Index frame_count appends. Alert 20 on a full disk, alert 651 on another write error.
bool store_frame_to_file(multiframe_file* mf, long index, canvas* doc);
// Grows the file by one frame and writes the new count; on failure the count stays.
bool increment_number_of_frames(multiframe_file* mf);

// Makes `stack` the frame stack of `doc` (none detaches it).
void set_frame_stack(canvas* doc, multiframe_file* stack);
multiframe_file* get_frame_stack(canvas const* doc);

// The onion skin of `doc`: its stack's tracing depth n, with the n − 1 earlier frames (the
// sheets, nearest first) into `frames`; 0 when the document is no frame of a stack, the depth is
// outside 2 to 5 or a sheet the depth asks for is missing.
short tracing_frames(canvas* doc, picture* frames[kMaxTracedFrames]);
