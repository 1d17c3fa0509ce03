/*
 * Holds the shared frame stack state, translates the file header between its 20 stored bytes and
 * the host record, and ties a stack to the document that shows it. The header's own byte_order
 * field decides how its other fields are read and written, so it is handled first when decoding.
 * Lookups by document go through get_frame_stack, which tracing_frames uses to collect the onion
 * skin's sheets.
 */
#include "documents/FrameStack.h"

#include <bit>

#include "documents/files/FilePaths.h"
#include "picture/model/Canvas.h"

FrameStackState frame_stack_state;

void init_movies() {
  // open_multiframe_file links each record in through movies.prev, so the queue has to be set up
  // before the first open.
  initqueue(&movies);
  frame_chan = nullptr;
}

bool doing_frame_stack() {
  canvas const* doc = canvas::main_buffer;
  return doc && doc->frame_stack && frame_chan;
}

void swap_multiframe_header(multiframe_file_header& header) {
  header.frame_count = swap_bytes(header.frame_count);
  header.height = swap_bytes(header.height);
  header.width = swap_bytes(header.width);
  header.depth = swap_bytes(header.depth);
  header.data_offset = swap_bytes(header.data_offset);
  header.frame_size = swap_bytes(header.frame_size);
}

namespace {

// Fields are put in file order by hand, whatever the host's order.
void put(std::uint8_t* at, std::uint32_t value, int bytes, bool little) {
  // The value 20 in four bytes becomes 14 00 00 00 in little order and 00 00 00 14 in big order.
  for (int i = 0; i < bytes; ++i)
    at[little ? i : bytes - 1 - i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t get(std::uint8_t const* at, int bytes, bool little) {
  std::uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value |= std::uint32_t{at[little ? i : bytes - 1 - i]} << (8 * i);
  return value;
}

}  // namespace

void encode_multiframe_header(multiframe_file_header const& h, std::uint8_t bytes[20]) {
  // Any value other than 0 means little-endian.
  const bool little = h.byte_order != 0;
  put(bytes + 0, h.frame_count, 4, little);
  put(bytes + 4, static_cast<std::uint16_t>(h.height), 2, little);
  put(bytes + 6, static_cast<std::uint16_t>(h.width), 2, little);
  // Written in one fixed order, because a reader needs this field before it knows the order of the
  // rest.
  put(bytes + 8, h.byte_order, 2, true);
  put(bytes + 10, static_cast<std::uint16_t>(h.depth), 2, little);
  put(bytes + 12, h.data_offset, 4, little);
  put(bytes + 16, h.frame_size, 4, little);
}

bool decode_multiframe_header(std::uint8_t const bytes[20], multiframe_file_header& h) {
  h.byte_order = static_cast<std::uint16_t>(get(bytes + 8, 2, true));
  const bool little = h.byte_order != 0;
  h.frame_count = get(bytes + 0, 4, little);
  h.height = static_cast<std::int16_t>(get(bytes + 4, 2, little));
  h.width = static_cast<std::int16_t>(get(bytes + 6, 2, little));
  h.depth = static_cast<std::int16_t>(get(bytes + 10, 2, little));
  h.data_offset = get(bytes + 12, 4, little);
  h.frame_size = get(bytes + 16, 4, little);
  // Later code relies on these limits: place_slots divides by the height or the width. On failure
  // h has already been overwritten.
  if (h.height < 1 || h.width < 1 || h.depth < kFrameDepth32 || h.depth > kFrameDepthGrey) return false;
  if (h.data_offset != kFrameStackDataOffset) return false;
  // A 640 by 480 frame of depth 2 must give exactly 614400.
  return std::uint64_t{h.frame_size} ==
         std::uint64_t(h.height) * std::uint64_t(h.width) * std::uint64_t(frame_bytes_per_pixel(h.depth));
}

void set_frame_stack(canvas* doc, multiframe_file* stack) {
  if (doc) doc->frame_stack = stack;
}

multiframe_file* get_frame_stack(canvas const* doc) {
  return doc ? static_cast<multiframe_file*>(doc->frame_stack) : nullptr;
}

short tracing_frames(canvas* doc, picture* frames[kMaxTracedFrames]) {
  multiframe_file const* stack = get_frame_stack(doc);
  if (!stack || stack->tracing_depth < 2 || stack->tracing_depth > kMaxTracedFrames + 1) return 0;
  // The depth counts the current frame as well, so depth 3 hands out sheets 0 and 1. Entries
  // written before a missing sheet stay in `frames`, so only the returned value tells whether they
  // count.
  for (int k = 0; k < stack->tracing_depth - 1; ++k) {
    if (!stack->sheets[k]) return 0;
    frames[k] = stack->sheets[k];
  }
  return stack->tracing_depth;
}

std::string multiframe_file::getFullPath() const {
  FSSpec spec{folder, std::string(reinterpret_cast<char const*>(name + 1), name[0])};
  TKVStringUTF8 path;
  if (!GetPathFromFSSpec(path, &spec)) return {};
  return path.ToUTF8();
}
