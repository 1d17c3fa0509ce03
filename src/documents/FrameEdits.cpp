/*
 * Edits a frame stack inside its own file, where frames are fixed-size records after a header.
 * Frames travel one at a time through the stack's single frame buffer, so a move, copy or blank
 * fill replaces what it held. Adding, deleting and inserting store the canvas where needed, shift
 * frames, write the header with the new count, and only then show a frame again.
 */
#include "documents/FrameEdits.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "documents/DocumentsHooks.h"
#include "documents/FrameNavigation.h"
#include "documents/FrameSheets.h"
#include "documents/FrameStack.h"
#include "documents/files/EzFiles.h"
#include "documents/riff/RiffWrite.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"

namespace {

bool little_endian_file(multiframe_file const* mf) { return mf->header.byte_order != 0; }

std::uint8_t* buffer_bytes(multiframe_file* mf) {
  return reinterpret_cast<std::uint8_t*>(mf->frame_buffer.data());
}

// An index equal to the frame count gives the end of the last frame, which grow_file and
// delete_frames use as the file's length.
long frame_offset(multiframe_file const* mf, long index) {
  return long(mf->header.data_offset) + index * long(mf->header.frame_size);
}

void report(short error) {
  host_stop_alert(error == kEzDiskFull ? kAlertDiskFull : kAlertFrameStackNotWritten);
}

bool read_raw(multiframe_file* from, long index, std::uint8_t* into) {
  ezseek(from->file, frame_offset(from, index));
  if (ezread(from->file, into, from->header.frame_size) == kEzNoErr) return true;
  host_stop_alert(kAlertFrameStackNotWritten);
  return false;
}

bool write_raw(multiframe_file* mf, long index) {
  ezseek(mf->file, frame_offset(mf, index));
  if (const short r = ezwrite(mf->file, buffer_bytes(mf), mf->header.frame_size); r != kEzNoErr) {
    report(r);
    return false;
  }
  return true;
}

bool move_frame(multiframe_file* mf, long from, long to) {
  return read_raw(mf, from, buffer_bytes(mf)) && write_raw(mf, to);
}

// A frame of `other` into this file's buffer in this file's byte order, then written at `to`.
bool copy_frame(multiframe_file* other, long from, multiframe_file* mf, long to) {
  if (!read_raw(other, from, buffer_bytes(mf))) return false;
  // Reverses each pixel's bytes: 11 22 33 44 becomes 44 33 22 11 at kFrameDepth32 and 22 11 44 33
  // at kFrameDepth16; other depths are written as read.
  if (little_endian_file(other) != little_endian_file(mf)) {
    const std::size_t bytes = mf->header.frame_size;
    if (mf->header.depth == kFrameDepth32) {
      for (std::size_t i = 0; i < bytes / 4; ++i) mf->frame_buffer[i] = swap_bytes(mf->frame_buffer[i]);
    } else if (mf->header.depth == kFrameDepth16) {
      std::uint8_t* b = buffer_bytes(mf);
      for (std::size_t i = 0; i + 1 < bytes; i += 2) std::swap(b[i], b[i + 1]);
    }
  }
  return write_raw(mf, to);
}

void fill_blank(multiframe_file* mf) {
  if (mf->header.depth != kFrameDepth32) {
    std::memset(buffer_bytes(mf), 255, mf->header.frame_size);
    return;
  }
  std::uint32_t pixel = (mf->owner_canvas ? mf->owner_canvas->paper_color : 0x00FFFFFFu) | 0xFF000000u;
  // The value is built in the host's order and swapped only when the file's differs. Paper
  // 0x00102030 becomes 0xFF102030, stored in a little-endian file as 30 20 10 FF.
  if (little_endian_file(mf) != (std::endian::native == std::endian::little)) pixel = swap_bytes(pixel);
  std::fill_n(mf->frame_buffer.begin(), mf->header.frame_size / 4, pixel);
}

bool write_header(multiframe_file* mf) {
  std::uint8_t bytes[kFrameStackHeaderBytes];
  encode_multiframe_header(mf->header, bytes);
  ezseek(mf->file, 0);
  if (const short r = ezwrite(mf->file, bytes, sizeof bytes); r != kEzNoErr) {
    report(r);
    return false;
  }
  return true;
}

// The file made long enough for `extra` more frames; alert 20 and the old end kept when it cannot.
bool grow_file(multiframe_file* mf, long extra) {
  const long count = long(mf->header.frame_count);
  if (const short r = ezseteof(mf->file, frame_offset(mf, count + extra)); r != kEzNoErr) {
    ezseteof(mf->file, frame_offset(mf, count));
    report(r);
    return false;
  }
  return true;
}

// The canvas was stored when its frame lay at or after p: the frame now at its index is loaded
// without storing the canvas over it.
void show_current_again(multiframe_file* mf, bool saved) {
  // An index before p still names the canvas's own frame, so goto_frame can store the canvas there
  // first.
  if (saved) goto_frame_unsaved(mf, mf->current_frame, false);
  else goto_frame(mf, mf->current_frame, false);
  host_menu_update();
}

}  // namespace

long insertion_position(multiframe_file const* mf, short location, long frame) {
  switch (location) {
    case kBeforeFrame:
      return frame;
    case kAfterFrame:
      return frame + 1;
    case kAtStart:
      return 0;
    default:
      return mf ? long(mf->header.frame_count) : 0;
  }
}

bool add_blank_frames(multiframe_file* mf, long n, long p) {
  if (!mf || n <= 0 || p < 0 || p > long(mf->header.frame_count)) return false;
  // Stored before anything moves, so a failed store leaves the stack as it was.
  const bool saved = mf->current_frame >= p;
  if (saved && !save_current_frame(mf)) return false;
  if (!grow_file(mf, n)) return false;
  // Read after the save, since saving a canvas that stands on a new frame can raise the count.
  const long count = long(mf->header.frame_count);
  // Last frame first, so none is overwritten before it has moved: with 5 frames, p 2 and n 2, 4
  // goes to 6, 3 to 5, 2 to 4.
  for (long f = count - 1; f >= p; --f)
    if (!move_frame(mf, f, f + n)) return false;
  fill_blank(mf);
  for (long f = p; f < p + n; ++f)
    if (!write_raw(mf, f)) return false;
  mf->header.frame_count = std::uint32_t(count + n);
  if (!write_header(mf)) {
    mf->header.frame_count = std::uint32_t(count);
    return false;
  }
  show_current_again(mf, saved);
  return true;
}

bool delete_frames(multiframe_file* mf, long first, long n) {
  if (!mf) return false;
  const long last = first + n - 1;
  if (n <= 0 || first < 0 || last >= long(mf->header.frame_count) || n >= long(mf->header.frame_count)) {
    host_stop_alert(kAlertBadFrameRange);
    return false;
  }
  if (!save_current_frame(mf)) return false;
  const long count = long(mf->header.frame_count);
  const long c = mf->current_frame;
  // First frame first here, since each target lies below its source.
  for (long f = last + 1; f < count; ++f)
    if (!move_frame(mf, f, f - n)) return false;
  // The canvas keeps its frame if that survives: deleting 2 and 3 of 6, index 5 becomes 3 and 1
  // stays. A deleted current frame gives way to the one now at `first`, or to the new last frame
  // when nothing followed the range.
  long next = c;
  if (c > last) next = c - n;
  else if (c >= first) next = first < count - n ? first : count - n - 1;
  mf->header.frame_count = std::uint32_t(count - n);
  if (!write_header(mf)) {
    mf->header.frame_count = std::uint32_t(count);
    return false;
  }
  // Cut only after the header holds the smaller count, so that the header does not count frames
  // past the end.
  ezseteof(mf->file, frame_offset(mf, count - n));
  // The canvas was stored above; storing it again now could put it over another frame that has
  // moved to its old index.
  goto_frame_unsaved(mf, short(next), false);
  clone_movie_follows(mf, short(c));
  host_menu_update();
  return true;
}

bool erase_frames(multiframe_file* mf, long first, long n) {
  if (!mf) return false;
  if (n <= 0 || first < 0 || first + n > long(mf->header.frame_count)) {
    host_stop_alert(kAlertBadFrameRange);
    return false;
  }
  // Painting on a frame kept is stored; on an erased frame it goes with the frame.
  const long c = mf->current_frame;
  if ((c < first || c >= first + n) && !save_current_frame(mf)) return false;
  fill_blank(mf);
  for (long f = first; f < first + n; ++f)
    if (!write_raw(mf, f)) return false;
  // Unsaved, because storing the canvas would put an erased current frame's painting back over the
  // blank.
  goto_frame_unsaved(mf, mf->current_frame, false);
  host_menu_update();
  return true;
}

bool insert_frames_from(multiframe_file* mf, multiframe_file* other, long p) {
  if (!mf || !other || p < 0 || p > long(mf->header.frame_count)) return false;
  if (other->header.height != mf->header.height || other->header.width != mf->header.width) {
    host_stop_alert(kAlertMovieSizeDiffers);
    return false;
  }
  if (other->header.depth != mf->header.depth) {
    host_stop_alert(kAlertMovieDepthDiffers);
    return false;
  }
  const long m = long(other->header.frame_count);
  if (m == 0) return true;
  const bool saved = mf->current_frame >= p;
  if (saved && !save_current_frame(mf)) return false;
  if (!grow_file(mf, m)) return false;
  const long count = long(mf->header.frame_count);
  const long t = count - p;
  bool ok = true;
  // The t frames from p on must move up by m, and both branches write past the old end first. With
  // 5 frames, p 4 and m 3, t is 1: new frames 1 and 2 go to 5 and 6, old 4 to 7, new 0 to 4.
  if (t < m) {
    for (long f = t; ok && f < m; ++f) ok = copy_frame(other, f, mf, count + f - t);
    for (long f = t - 1; ok && f >= 0; --f) ok = move_frame(mf, p + f, p + m + f);
    for (long f = 0; ok && f < t; ++f) ok = copy_frame(other, f, mf, p + f);
  } else {
    // With 5 frames, p 1 and m 2, t is 4: 3 and 4 go to 5 and 6, then 2 to 4 and 1 to 3, and the
    // new ones land on 1 and 2.
    for (long f = 0; ok && f < m; ++f) ok = move_frame(mf, p + t - m + f, count + f);
    for (long f = p + t - m - 1; ok && f >= p; --f) ok = move_frame(mf, f, f + m);
    for (long f = 0; ok && f < m; ++f) ok = copy_frame(other, f, mf, p + f);
  }
  if (!ok) return false;
  mf->header.frame_count = std::uint32_t(count + m);
  if (!write_header(mf)) {
    mf->header.frame_count = std::uint32_t(count);
    return false;
  }
  show_current_again(mf, saved);
  return true;
}
