// The path of Path Blur: its store, its capture from a drag, its record and the token.
#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

#include "effects/core/EffectFrame.h"
#include "effects/focus/PathBlur.h"
#include "picture/hooks/PictureHooks.h"
#include "raster/math/FixedMath.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenStream.h"

namespace effects {

// The single state is built on the first call and shared by capture, record and token code, so a
// change made through the returned reference is seen by all of them at once.
PathBlurState& path_blur_state() {
  static PathBlurState state;
  return state;
}

bool path_blur_buffer() {
  std::vector<PathPoint>& buf = path_blur_state().pb_buf;
  if (!buf.empty()) return true;
  try {
    // Room for the longest path is taken here, so later appends up to kPathBlurMaxPoints never
    // reallocate. If this fails the buffer stays empty and the next call tries again.
    buf.reserve(kPathBlurMaxPoints);
    buf.push_back(PathPoint{0, 0});
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void path_blur_first_point(PathPoint p, long) {
  if (!path_blur_buffer()) return;
  path_blur_state().pb_buf.assign(1, p);
}

void path_blur_next_point(PathPoint p, long) {
  if (!path_blur_buffer()) return;
  std::vector<PathPoint>& buf = path_blur_state().pb_buf;
  if (buf.size() < size_t(kPathBlurMaxPoints)) buf.push_back(p);
}

namespace {

// Rounds 16.16 to the nearest whole number, halves upward: 0x18000 (1.5) gives 2 and -0x18000
// gives -1. The sum is made in 64 bits so that adding the half cannot overflow.
int32_t Whole(int32_t fixed) { return int32_t((int64_t(fixed) + 0x8000) >> 16); }

}  // namespace

void PathCapture::press(const PathSample& s) {
  ring_[0] = s;
  taken_ = 1;
}

void PathCapture::drag(const PathSample& s) {
  if (taken_ == 0) return;
  const PathSample& last = ring_[(taken_ - 1) % 4];
  const int64_t dx = Whole(s.wx) - Whole(last.wx), dy = Whole(s.wy) - Whole(last.wy);
  const int64_t d2 = dx * dx + dy * dy;
  // Distances are squared whole window pixels. A move of (3, 1) gives 10 and is taken at once; (3,
  // 0) gives 9 and must come more than two ticks after the last sample; (1, 0) gives 1 and is
  // dropped however late.
  if (!((d2 > 9 || s.ticks - last.ticks > 2) && d2 > 1)) return;
  ring_[taken_ % 4] = s;
  ++taken_;
  // The old path is replaced only now, by the press point alone. The second sample is held back
  // because the third may still smooth it.
  if (taken_ == 2) {
    path_blur_first_point(ring_[0].at, 0);
    return;
  }
  if (taken_ < 3) return;
  // A, B and C are the last three samples taken. B is a reference into the ring, so its smoothed
  // position is kept there and serves as A for the next sample.
  const PathPoint& A = ring_[(taken_ - 3) % 4].at;
  PathPoint& B = ring_[(taken_ - 2) % 4].at;
  const PathPoint& C = ring_[(taken_ - 1) % 4].at;
  const int64_t len = FixedVectorLength(C.x - A.x, C.y - A.y);
  // When A and C coincide there is no line to measure from and the division would be by zero, so B
  // goes in unsmoothed.
  if (len > 0) {
    const int64_t ux = (int64_t(C.x - A.x) << 16) / len, uy = (int64_t(C.y - A.y) << 16) / len;
    // The cross product of the unit vector along A C with A B is B's signed distance from the
    // line, in 16.16. With A (0, 0), B (5, 2) and C (10, 0) it is 2 pixels, and B becomes (5, 1).
    const int64_t dist = ux * (B.y - A.y) / 65536 - uy * (B.x - A.x) / 65536;
    // Under five pixels off the line A C: B is drawn toward its neighbours.
    if (dist >= -0x4FFFF && dist <= 0x4FFFF) {
      B.x = int32_t((int64_t(A.x) + 2 * int64_t(B.x) + C.x) >> 2);
      B.y = int32_t((int64_t(A.y) + 2 * int64_t(B.y) + C.y) >> 2);
    }
  }
  path_blur_next_point(B, 0);
}

void PathCapture::release() {
  // Drags append one sample behind, so the newest is still waiting here; it goes in unsmoothed,
  // unless the path is already full.
  if (taken_ > 1) path_blur_next_point(ring_[(taken_ - 1) % 4].at, 0);
  taken_ = 0;
}

std::vector<uint8_t> pack_path_blur_data() {
  std::vector<uint8_t> record;
  if (!path_blur_buffer()) return record;
  // Eight bytes a point, x before y, highest byte first: 0x00018000 is stored as 00 01 80 00.
  for (const PathPoint& p : path_blur_state().pb_buf)
    for (const int32_t v : {p.x, p.y})
      for (int shift = 24; shift >= 0; shift -= 8) record.push_back(uint8_t(uint32_t(v) >> shift));
  return record;
}

bool unpack_path_blur_data(const std::vector<uint8_t>& record) {
  // A record of no whole point would leave a path that nothing can be averaged over.
  const size_t n = std::min(record.size() / 8, size_t(kPathBlurMaxPoints));
  // Both tests come before the clear, so a refusal leaves the old path whole. Bytes past the last
  // whole point are ignored: 20 bytes give two points.
  if (n == 0 || !path_blur_buffer()) return false;
  auto word = [&](size_t at) {
    return int32_t(uint32_t(record[at]) << 24 | uint32_t(record[at + 1]) << 16 |
                   uint32_t(record[at + 2]) << 8 | uint32_t(record[at + 3]));
  };
  std::vector<PathPoint>& buf = path_blur_state().pb_buf;
  buf.clear();
  for (size_t i = 0; i < n; ++i) buf.push_back(PathPoint{word(i * 8), word(i * 8 + 4)});
  return true;
}

namespace {

// The header, the bias (an extended number) and the size come before the record.
constexpr uint32_t kFixedBytes = kTokenHeaderSize + uint32_t(kSaneDoubleSize) + 4;
// Below one point a record is refused; above this a script's size is.
constexpr int32_t kSmallestRecord = 8, kLargestRecord = 100000000;
constexpr uint8_t kPad = 0;

// Rounds the total up to an even length. The writer stores this value and ReadToken compares
// against it, so both must use the same sum.
uint32_t TokenLength(size_t size) { return uint32_t((kFixedBytes + size + 1) & ~size_t(1)); }

// The bias, size and record of a token; false (nothing kept) on a short or damaged one.
bool ReadToken(session_channel* channel, const token_header* header, double& bias,
               std::vector<uint8_t>& record) {
  uint32_t size = 0;
  if (session_get_bytes(channel, &bias, 8, kValueExtended) != kReadOk) return false;
  if (session_get_bytes(channel, &size, 4, kValueLongs3) != kReadOk) return false;
  // Checked before the body is read, so a size that disagrees with the header is refused before
  // any record is fetched.
  if (header && header->length != TokenLength(size)) return false;
  const int got = session_get_body(channel, size, record);
  if (got == kBodyNoMemory) {
    host_stop_alert(kAlertEffectOutOfMemory);
    return false;
  }
  if (got != kReadOk) return false;
  // An odd record is followed by one pad byte, which has to be consumed too.
  if (size % 2 && session_get_bytes(channel, nullptr, 1, kValueBytes) != kReadOk) return false;
  return true;
}

}  // namespace

void handle_rec_path_blur(session_channel* channel, const std::vector<uint8_t>& record, double bias) {
  // The order of writing (header, bias, size, record, pad) is the one ReadToken relies on.
  token_header h{kTokenPathBlur, 0, TokenLength(record.size())};
  token_put_to(channel, &h, sizeof h, kValueHeader);
  token_put_to(channel, &bias, 8, kValueExtended);
  const auto size = uint32_t(record.size());
  token_put_to(channel, &size, 4, kValueLongs3);
  put_body_bytes(channel, record);
  if (record.size() % 2) token_put_to(channel, &kPad, 1, kValueBytes);
}

void rec_path_blur() { handle_rec_path_blur(nullptr, pack_path_blur_data(), path_blur_state().pb_bias); }

bool proc_path_blur(short op, session_channel* channel, token_header* header, char** text, bool) {
  switch (op) {
    case kHandlerRegister:
      register_keyword("path_blur", proc_path_blur);
      register_token(short(kTokenPathBlur), proc_path_blur, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      double bias = 0;
      int32_t size = 0;
      if (!kw_double(text, "bias", &bias, 0.0, 1.0) || !kw_long(text, "size", &size, 0, kLargestRecord))
        return false;
      // A record of no whole point would make a path that nothing can be averaged over.
      if (size < kSmallestRecord) {
        set_script_parse_error(kParseErrorSizeOutOfRange);
        return false;
      }
      if (!assure_eol(text)) return false;
      std::vector<uint8_t> record;
      try {
        // Reserved ahead so that a lack of memory is reported before any hex line is read.
        record.reserve(size_t(size));
      } catch (const std::bad_alloc&) {
        host_stop_alert(kAlertEffectOutOfMemory);
        return false;
      }
      if (!input_hex_data(size_t(size), record, true)) return false;
      handle_rec_path_blur(channel, record, bias);
      return true;
    }
    case kHandlerPrintText: {
      double bias = 0;
      std::vector<uint8_t> record;
      if (!ReadToken(channel, header, bias, record)) return false;
      char line[96];
      std::snprintf(line, sizeof line, "path_blur bias %8.5f size %ld\n", bias, long(record.size()));
      script_output(line);
      output_hex_data(record);
      return true;
    }
    case kHandlerPlayBack: {
      double bias = 0;
      std::vector<uint8_t> record;
      if (!ReadToken(channel, header, bias, record)) return false;
      // A record of no whole point fails and the path stays as it was.
      if (record.size() < size_t(kSmallestRecord) || !(bias >= 0.0 && bias <= 1.0)) return false;
      if (!unpack_path_blur_data(record)) return false;
      // The bias is stored only once the path has been accepted. do_path_blur is passed neither,
      // so both must be in the state before the call.
      path_blur_state().pb_bias = bias;
      do_path_blur(1);
      return true;
    }
    case kHandlerEditorElement:
      // The offset is taken before the read below moves the session past the bias.
      add_sl_slider_double(kPathBlurEditorLabel, get_session_offset(channel), 0.0, 1.0, 0.01, 0);
      return session_get_bytes(channel, nullptr, 8, kValueExtended) == kReadOk;
    default:
      return true;
  }
}

}  // namespace effects
