// Creating, opening and closing a frame stack file, and moving frames between it and pictures one
// row at a time through the record's frame buffer.
#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <sys/stat.h>

#include "base/ParamText.h"
#include "documents/DocumentsHooks.h"
#include "documents/FrameStack.h"
#include "documents/files/EzFiles.h"
#include "documents/riff/RiffWrite.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"
#include "picture/pixels/TemporaryRasters.h"
#include "raster/RIP.h"

namespace {

// Asked for on top of one frame's bytes when a stack is opened.
constexpr unsigned long long kFrameMemoryMargin = 128000;
constexpr int kThumbMaxWidth = 89;
constexpr int kThumbMaxHeight = 67;

// Pixel values of depths 1 and 2 are swapped when the file's order is not the host's.
bool pixels_swapped(multiframe_file const* mf) {
  // On a little-endian host a byte_order of 0 gives true and 0xFFFF gives false; a big-endian host
  // gives the opposite.
  return (mf->header.byte_order == 0) != (std::endian::native == std::endian::big);
}

std::uint8_t* buffer_bytes(multiframe_file* mf) {
  return reinterpret_cast<std::uint8_t*>(mf->frame_buffer.data());
}

long frame_offset(multiframe_file const* mf, long index) {
  // With 614400-byte frames, frame 2 starts at 20 + 1228800 = 1228820. An index equal to the count
  // gives the end of the last frame, where the next one is appended.
  return static_cast<long>(mf->header.data_offset) + index * static_cast<long>(mf->header.frame_size);
}

// Stop alert 20 on a full disk, ours for any other failure of a write.
void report_write_error(short error) {
  host_stop_alert(error == kEzDiskFull ? kAlertDiskFull : kAlertFrameStackNotWritten);
}

std::string name_text(unsigned char const* name) {
  return name ? std::string(reinterpret_cast<char const*>(name + 1), name[0]) : std::string();
}

void close_file(EzFile* file) {
  // The record is deleted here only when ezclose reports an error; after a success it is not
  // touched again.
  if (file && ezclose(file) != kEzNoErr) delete file;  // the descriptor is gone either way
}

// For records that never reached the `movies` queue; a linked one goes through
// close_multiframe_file instead.
void free_record(multiframe_file* mf) {
  close_file(mf->file);
  delete mf;
}

void place_slots(multiframe_file* mf, short slot_count, short current_slot) {
  const auto& h = mf->header;
  // Compares the frame's shape with the 89 by 67 box by cross-multiplying, which avoids rounding.
  // A frame 640 wide and 480 high gives 42880 > 42720, so the width is fixed at 89 and the height
  // becomes 66. The lower bound of 1 keeps a very thin frame from getting an empty thumbnail.
  if (long{h.width} * kThumbMaxHeight <= long{h.height} * kThumbMaxWidth) {
    mf->thumb_height = kThumbMaxHeight;
    mf->thumb_width = static_cast<short>(std::max(1L, long{h.width} * kThumbMaxHeight / h.height));
  } else {
    mf->thumb_width = kThumbMaxWidth;
    mf->thumb_height = static_cast<short>(std::max(1L, long{h.height} * kThumbMaxWidth / h.width));
  }
  mf->owner_canvas = canvas::main_buffer;
  int sheet = 0;
  for (int k = 0; k < slot_count && k < kFrameStackSlots; ++k) {
    mf->slots[k].thumbnail.assign(std::size_t(mf->thumb_height) * std::size_t(mf->thumb_width), 0);
    // A record being opened has no sheets yet, so the other slots stay null until init_sheets
    // assigns theirs.
    mf->slots[k].shown = k == current_slot ? static_cast<picture*>(mf->owner_canvas) : mf->sheets[sheet++];
  }
}

}  // namespace

bool make_multiframe_file(unsigned char const* name, std::string const& folder, short height, short width,
                          short depth, std::uint32_t frame_count) {
  multiframe_file_header header;
  header.frame_count = frame_count;
  header.height = height;
  header.width = width;
  header.depth = depth;
  // Multiplied as long because large sides pass the range of int: 30000 * 30000 * 4 is 3.6
  // billion.
  header.frame_size = static_cast<std::uint32_t>(long{height} * long{width} * frame_bytes_per_pixel(depth));
  EzFile* file = ezmake(name, folder, kFrameStackFileType, kFrameStackCreator) == kEzNoErr
                     ? ezopen(name, folder, kEzWrite)
                     : nullptr;
  if (!file) {
    platform::setParamText(1, name_text(name));
    show_message_box(kFileNotCreatedKey, kMessageInformation);
    return false;
  }
  std::uint8_t bytes[kFrameStackHeaderBytes];
  encode_multiframe_header(header, bytes);
  ezseek(file, 0);
  short r = ezwrite(file, bytes, sizeof bytes);
  const short closed = ezclose(file);
  if (closed != kEzNoErr) delete file;
  // A failed close counts as a failed write, but an earlier write error takes precedence in the
  // alert.
  if (r == kEzNoErr) r = closed;
  if (r != kEzNoErr) report_write_error(r);
  return r == kEzNoErr;
}

multiframe_file* open_multiframe_file(unsigned char const* name, std::string const& folder,
                                      bool with_thumbnails, short slot_count, short current_slot) {
  // Opening for writing would make a missing file; a stack must exist already.
  EzFile* probe = ezopen(name, folder, kEzRead);
  if (!probe) return nullptr;
  close_file(probe);
  auto* mf = new (std::nothrow) multiframe_file;
  if (!mf) return nullptr;
  mf->file = ezopen(name, folder, kEzReadWrite);
  std::uint8_t bytes[kFrameStackHeaderBytes];
  struct stat info {};
  // The order of the tests matters: the bytes must be read before they are decoded, and the header
  // must be valid before its count and size are used. Three frames of 614400 bytes need a file of
  // at least 1843220 bytes; a longer file is accepted.
  if (!mf->file || ezread(mf->file, bytes, sizeof bytes) != kEzNoErr ||
      !decode_multiframe_header(bytes, mf->header) || ::fstat(mf->file->fd, &info) != 0 ||
      static_cast<unsigned long long>(info.st_size) <
          kFrameStackDataOffset + std::uint64_t{mf->header.frame_count} * mf->header.frame_size ||
      !RIP_memory_prep(mf->header.frame_size + kFrameMemoryMargin)) {
    free_record(mf);
    return nullptr;
  }
  try {
    // Rounded up to whole words, so a 5-byte frame gets 2 words.
    mf->frame_buffer.resize((mf->header.frame_size + 3) / 4);
    mf->slot_count = slot_count;
    mf->current_slot = current_slot;
    if (with_thumbnails) place_slots(mf, slot_count, current_slot);
  } catch (std::bad_alloc const&) {
    free_record(mf);
    return nullptr;
  }
  // Packing a cube frame reads these tables, so they are built before the stack can be stored to.
  if (mf->header.depth == kFrameDepthCube) init_pack();
  // Cut to 63 bytes, since the first of the 64 holds the length.
  const std::size_t length = std::min<std::size_t>(name[0], sizeof mf->name - 1);
  mf->name[0] = static_cast<unsigned char>(length);
  std::memcpy(mf->name + 1, name + 1, length);
  mf->folder = folder;
  // Linked only once nothing more can fail, because the failure paths above delete the record
  // without unlinking it.
  insqueue(movies.prev, &mf->link);
  return mf;
}

void close_multiframe_file(multiframe_file* mf) {
  if (!mf) return;
  // Swapping with an empty vector gives the memory back, which clear() would not do.
  for (auto& slot : mf->slots) std::vector<std::uint32_t>().swap(slot.thumbnail);
  std::vector<std::uint32_t>().swap(mf->frame_buffer);
  close_file(mf->file);
  mf->file = nullptr;
  // A null link means the record was never queued or is already closed, so closing twice does not
  // unlink it twice.
  if (mf->link.next) remqueue(&mf->link);
  mf->link = {};
  if (mf == frame_chan) {
    frame_window_dispose();  // the window belongs to the current stack
    frame_chan = nullptr;
  }
}

bool load_frame_from_file(multiframe_file* mf, long index, picture* into) {
  if (!load_frame_at(mf, index, into, 0, 0)) return false;
  // The canvas now matches the file, so save_current_frame will not write the frame back unless
  // something changes it. A sheet that is no canvas has no flag to clear.
  if (auto* doc = dynamic_cast<canvas*>(into)) doc->changed = false;
  return true;
}

bool load_frame_at(multiframe_file* mf, long index, picture* into, short top, short left) {
  // The index must name a frame already counted; the one just past the end is valid only for
  // storing.
  if (!mf || !into || index < 0 || index >= long{mf->header.frame_count}) return false;
  const auto& h = mf->header;
  ezseek(mf->file, frame_offset(mf, index));
  // The whole frame is read before any row is put, so a failed read leaves the picture as it was.
  if (ezread(mf->file, buffer_bytes(mf), h.frame_size) != kEzNoErr) return false;
  IPictureDatabase* plane = into->plane(kColourPlane);
  const int width = h.width;
  const bool swapped = pixels_swapped(mf);
  // Depth 1 rows go straight from the frame buffer and need no row of their own; the 16-bit row is
  // sized for depth 2 alone.
  std::vector<std::uint32_t> row(h.depth == kFrameDepth32 ? 0 : width);
  std::vector<std::uint16_t> row16(h.depth == kFrameDepth16 ? width : 0);
  for (int v = 0; v < h.height; ++v) {
    switch (h.depth) {
      case kFrameDepth32: {
        std::uint32_t* pixels = mf->frame_buffer.data() + std::size_t(v) * width;
        if (swapped)
          for (int i = 0; i < width; ++i) pixels[i] = swap_bytes(pixels[i]);
        RIP_pb_put(plane, short(top + v), left, width, pixels);
        // Skips the shared put below the switch, as `row` is empty at this depth.
        continue;
      }
      case kFrameDepth16:
        // Copied out because the buffer's storage is 32-bit words, which may not be read through a
        // 16-bit pointer.
        std::memcpy(row16.data(), buffer_bytes(mf) + std::size_t(v) * width * 2, std::size_t(width) * 2);
        if (swapped)
          for (auto& value : row16) value = swap_bytes(value);
        unpack_16_to_32(row16.data(), row.data(), width);
        break;
      case kFrameDepthCube:
        unpack_8_to_32(buffer_bytes(mf) + std::size_t(v) * width, row.data(), width);
        break;
      default:
        unpack_8_gray_to_32(buffer_bytes(mf) + std::size_t(v) * width, row.data(), width);
        break;
    }
    RIP_pb_put(plane, short(top + v), left, width, row.data());
  }
  return true;
}

bool store_frame_to_file(multiframe_file* mf, long index, canvas* doc) {
  if (!mf || !doc || index < 0 || index > long{mf->header.frame_count}) return false;
  const auto& h = mf->header;
  const int width = h.width;
  const bool swapped = pixels_swapped(mf);
  composite_start();
  // The temporary rasters made here are released after the row loop, so a return added in between
  // would have to release them too.
  if (movie_auto_drop) rasterize_all_shapes_temporary(doc, false);
  std::vector<std::uint32_t> row(width);
  for (int v = 0; v < h.height; ++v) {
    // With movie_auto_drop the stored row is the composite of the document; otherwise it is the
    // colour plane alone.
    if (movie_auto_drop)
      pb_get_composited(doc, static_cast<short>(v), 0, static_cast<short>(width), row.data(), false);
    else RIP_pb_get(doc->plane(kColourPlane), v, 0, width, row.data());
    // Rows are packed without padding: row 10 of a 640-wide depth 2 frame starts at byte 12800.
    std::uint8_t* out = buffer_bytes(mf) + std::size_t(v) * width * frame_bytes_per_pixel(h.depth);
    switch (h.depth) {
      case kFrameDepth16: {
        std::vector<std::uint16_t> packed(width);
        pack_32_to_16(row.data(), packed.data(), width);
        if (swapped)
          for (auto& value : packed) value = swap_bytes(value);
        std::memcpy(out, packed.data(), std::size_t(width) * 2);
        break;
      }
      case kFrameDepthCube:
        pack_32_to_8(row.data(), out, width);
        break;
      case kFrameDepthGrey:
        pack_32_to_8_gray(row.data(), out, width);
        break;
      default:
        // Changes only the local copy of the row, which the next pass refills; the document keeps
        // its pixels.
        if (swapped)
          for (auto& value : row) value = swap_bytes(value);
        std::memcpy(out, row.data(), std::size_t(width) * 4);
        break;
    }
  }
  if (movie_auto_drop) release_all_shapes_temporary(doc);
  // An index equal to the count writes past the last frame, but the header does not include it
  // until increment_number_of_frames runs.
  ezseek(mf->file, frame_offset(mf, index));
  if (const short r = ezwrite(mf->file, buffer_bytes(mf), h.frame_size); r != kEzNoErr) {
    report_write_error(r);
    return false;
  }
  // Reached only after a successful write, so a failed one leaves the document marked as it was.
  doc->changed = false;
  return true;
}

bool increment_number_of_frames(multiframe_file* mf) {
  if (!mf) return false;
  // Taken before the count changes, so that a failed header write can cut the file back to this
  // length.
  const long old_end = frame_offset(mf, mf->header.frame_count);
  // Sets the length to hold one more frame; when store_frame_to_file has just appended that frame,
  // the file already ends there.
  if (const short r = ezseteof(mf->file, frame_offset(mf, long{mf->header.frame_count} + 1)); r != kEzNoErr) {
    report_write_error(r);
    return false;
  }
  // Raised before encoding because the header bytes are made from this record.
  ++mf->header.frame_count;
  std::uint8_t bytes[kFrameStackHeaderBytes];
  encode_multiframe_header(mf->header, bytes);
  ezseek(mf->file, 0);
  if (const short r = ezwrite(mf->file, bytes, sizeof bytes); r != kEzNoErr) {
    // Undoes both steps, the count in memory and the file's length, before the alert is shown.
    --mf->header.frame_count;
    ezseteof(mf->file, old_end);
    report_write_error(r);
    return false;
  }
  return true;
}
