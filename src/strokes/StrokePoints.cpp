/*
 * Turns stroke points into script tokens or text lines and back. While recording, points gather in
 * the queue of strokes_state, which is shared whichever channel is given; a full queue or the
 * stroke end sends them through encode and write_token. The first point of a token is stored in
 * full and further ones as differences, with flags that tell which fields follow.
 * read_stroke_points reverses this with the same flags, so put_axis, encode, multi_point_step and
 * decode_further must agree on widths and field order.
 */
#include "strokes/StrokePoints.h"

#include <algorithm>
#include <cstdio>

#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/ScriptingHooks.h"
#include "scripting/tokens/TokenStream.h"
#include "strokes/MediaLayers.h"

namespace {

constexpr std::int32_t kOne = 0x10000;
// Consecutive differences beyond this (just under 128 pixels) take the 32-bit form.
constexpr std::int64_t kNarrowLimit = 0x7FFFFE;
constexpr std::uint32_t kMultiPrefix = kTokenHeaderSize + 2;  // the header and the count

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(std::uint8_t(v >> 8));
  out.push_back(std::uint8_t(v));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v >> 16);
  put16(out, v);
}

std::uint32_t get16(const std::uint8_t* p) { return std::uint32_t(p[0]) << 8 | p[1]; }
std::int32_t get32(const std::uint8_t* p) { return std::int32_t(get16(p) << 16 | get16(p + 2)); }

void put_point(std::vector<std::uint8_t>& out, const BrushSavePnt& p) {
  for (std::int32_t v : {p.x, p.y, p.ticks, p.pressure, p.tilt, p.bearing, p.wheel, p.rotation})
    put32(out, std::uint32_t(v));
}

// A value of 0 to 1.0 in 16 bits: 1.0 and above as 0xFFFF.
std::uint32_t clip16(std::int32_t v) { return std::uint32_t(std::min(v, 0xFFFF)) & 0xFFFF; }
std::int32_t unclip16(std::uint32_t v) { return v == 0xFFFF ? kOne : std::int32_t(v); }

// Whether the 16-bit differences of one axis, each the running remainder's quotient, all fit.
bool narrow_fits(std::span<const BrushSavePnt> points, std::int32_t BrushSavePnt::*axis) {
  // Repeats the arithmetic of put_axis in 64 bits, so that extreme coordinates cannot overflow the
  // test. The carried remainder matters: a step of 0x7FFFFE with 2 left over gives 0x800000 >> 8 =
  // 32768, one more than a signed 16-bit value holds.
  std::int64_t running = points[0].*axis;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const std::int64_t q = (std::int64_t(points[i].*axis) - running) >> 8;
    if (q < -32768 || q > 32767) return false;
    running += q * 256;
  }
  return true;
}

std::uint16_t multi_flags(std::span<const BrushSavePnt> points) {
  const BrushSavePnt& first = points[0];
  std::uint16_t flags = 0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const BrushSavePnt& p = points[i];
    const std::int64_t dx = std::int64_t(p.x) - points[i - 1].x, dy = std::int64_t(p.y) - points[i - 1].y;
    if (dx > kNarrowLimit || dx < -kNarrowLimit) flags |= kMultiWideX;
    if (dy > kNarrowLimit || dy < -kNarrowLimit) flags |= kMultiWideY;
    // A field equal to the first point's throughout is left out; one differing point makes the
    // token carry it for every further point.
    if (p.tilt != first.tilt) flags |= kMultiTilt;
    if (p.bearing != first.bearing) flags |= kMultiBearing;
    if (p.rotation != first.rotation) flags |= kMultiRotation;
    if (p.wheel != first.wheel) flags |= kMultiWheel;
  }
  if (!narrow_fits(points, &BrushSavePnt::x)) flags |= kMultiWideX;
  if (!narrow_fits(points, &BrushSavePnt::y)) flags |= kMultiWideY;
  return flags;
}

// One axis of a further point; the running value follows what the reader will decode.
void put_axis(std::vector<std::uint8_t>& out, bool wide, std::int32_t value, std::int32_t& running) {
  const std::int32_t d = std::int32_t(std::uint32_t(value) - std::uint32_t(running));
  if (wide) {
    put32(out, std::uint32_t(d));
    running = value;
    return;
  }
  // The shift drops the low 8 bits, and running keeps the decoded position so that they count in
  // the next step. From 0 to 384, q is 1 and running 256; on to 768, the difference is 512, q is 2
  // and running is exact again.
  const std::int32_t q = d >> 8;
  put16(out, std::uint32_t(q));
  running = std::int32_t(std::uint32_t(running) + std::uint32_t(q) * 256u);
}

void write_token(session_channel* channel, const token_header& header,
                 const std::vector<std::uint8_t>& payload) {
  token_put_to(channel, &header, sizeof header, kValueHeader);
  if (!payload.empty()) token_put_to(channel, payload.data(), std::int32_t(payload.size()), kValueBytes);
}

// The header and payload of the token that holds `points`.
token_header encode(std::span<const BrushSavePnt> points, std::vector<std::uint8_t>& payload) {
  payload.clear();
  // Both callers rule out an empty span, since points[0] is read without a test. A lone point
  // takes the plain 32-byte form, with no count and no flags.
  if (points.size() == 1) {
    put_point(payload, points[0]);
    return {kTokenPoint32, 0, kTokenHeaderSize + 32};
  }
  const std::uint16_t flags = multi_flags(points);
  put16(payload, std::uint32_t(points.size()));
  put_point(payload, points[0]);
  std::int32_t rx = points[0].x, ry = points[0].y;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const BrushSavePnt& p = points[i];
    put_axis(payload, flags & kMultiWideX, p.x, rx);
    put_axis(payload, flags & kMultiWideY, p.y, ry);
    const std::int32_t dt = std::int32_t(std::uint32_t(p.ticks) - std::uint32_t(points[i - 1].ticks));
    // Time is stored as the step from the previous point, in one byte. A gap of 300 ticks becomes
    // 255, so the points from there on decode 45 ticks earlier.
    payload.push_back(dt >= 256 ? 255 : std::uint8_t(dt));
    // Keeps the upper 8 of 16 bits: 0.5 (0x8000) is stored as 128, and 1.0, clipped to 0xFFFF, as
    // 255, which decode_further turns back into 1.0.
    payload.push_back(std::uint8_t(clip16(p.pressure) >> 8));
    if (flags & kMultiTilt) put16(payload, clip16(p.tilt));
    if (flags & kMultiBearing) put16(payload, clip16(p.bearing));
    // Rotation comes before wheel although its flag bit is the higher one; decode_further relies
    // on the same order.
    if (flags & kMultiRotation) put16(payload, clip16(p.rotation));
    if (flags & kMultiWheel) put16(payload, clip16(p.wheel));
  }
  return {kTokenMultiPoint32, flags, std::uint32_t(kTokenHeaderSize + payload.size())};
}

int first_point_size(std::uint16_t token) {
  switch (token) {
    case kTokenPoint24:
    case kTokenMultiPoint24:
      return 24;
    case kTokenPoint28:
    case kTokenMultiPoint28:
      return 28;
    case kTokenPoint32:
    case kTokenMultiPoint32:
      return 32;
    default:
      return 0;
  }
}

bool is_multi(std::uint16_t token) {
  return token == kTokenMultiPoint24 || token == kTokenMultiPoint28 || token == kTokenMultiPoint32;
}

// A point of 24, 28 or 32 bytes, widened.
BrushSavePnt decode_point(const std::uint8_t* p, int size) {
  std::int32_t v[8] = {};
  // 24, 28 and 32 bytes give 6, 7 and 8 words; ConvertBSP supplies the fields a shorter form
  // lacks.
  for (int i = 0; i < size / 4; ++i) v[i] = get32(p + 4 * i);
  if (size == 24) return ConvertBSP(OldBrushSavePnt{v[0], v[1], v[2], v[3], v[4], v[5]});
  if (size == 28) return ConvertBSP(OldBrushSavePntP8{v[0], v[1], v[2], v[3], v[4], v[5], v[6]});
  return BrushSavePnt{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
}

// `p` enters as the previous point, so fields without a flag bit keep the first point's value. The
// caller guarantees that multi_point_step(flags) bytes are there at `at`.
void decode_further(const std::uint8_t* at, std::uint16_t flags, BrushSavePnt& p, std::int32_t& rx,
                    std::int32_t& ry) {
  for (auto [wide, running] :
       {std::pair{bool(flags & kMultiWideX), &rx}, std::pair{bool(flags & kMultiWideY), &ry}}) {
    if (wide) {
      *running = std::int32_t(std::uint32_t(*running) + std::uint32_t(get32(at)));
      at += 4;
    } else {
      *running = std::int32_t(std::uint32_t(*running) + std::uint32_t(std::int16_t(get16(at))) * 256u);
      at += 2;
    }
  }
  p.x = rx;
  p.y = ry;
  p.ticks = std::int32_t(std::uint32_t(p.ticks) + *at++);
  const std::uint8_t pressure = *at++;
  p.pressure = pressure == 255 ? kOne : std::int32_t(pressure) * 256;
  for (auto [bit, field] :
       {std::pair{kMultiTilt, &BrushSavePnt::tilt}, std::pair{kMultiBearing, &BrushSavePnt::bearing},
        std::pair{kMultiRotation, &BrushSavePnt::rotation}, std::pair{kMultiWheel, &BrushSavePnt::wheel}}) {
    if (!(flags & bit)) continue;
    p.*field = unclip16(get16(at));
    at += 2;
  }
}

bool at_line_end(char** cursor) {
  const char c = skwhit(cursor);
  return c == kScriptLineEnd || c == 0;
}

}  // namespace

BrushSavePnt ConvertBSP(const OldBrushSavePnt& p) {
  return BrushSavePnt{p.x, p.y, p.time, p.pressure, p.tilt, p.bearing, kOne, 0};
}

BrushSavePnt ConvertBSP(const OldBrushSavePntP8& p) {
  return BrushSavePnt{p.x, p.y, p.time, p.pressure, p.tilt, p.bearing, p.wheel, 0};
}

int multi_point_step(std::uint16_t flags) {
  // Two axes, then one byte each of time and pressure: 6 bytes without flags, 18 with all six set.
  int s = (flags & kMultiWideX ? 4 : 2) + (flags & kMultiWideY ? 4 : 2) + 2;
  for (std::uint16_t bit : {kMultiTilt, kMultiBearing, kMultiRotation, kMultiWheel})
    if (flags & bit) s += 2;
  return s;
}

std::vector<std::uint8_t> encode_stroke_points(std::span<const BrushSavePnt> points) {
  std::vector<std::uint8_t> payload, out;
  if (points.empty()) return out;
  const token_header h = encode(points, payload);
  put16(out, h.token);
  put16(out, h.second);
  put32(out, h.length);
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

// Does not reset nrecpoint: rec_point_direct and rec_stroke_end_direct do so afterwards, or the
// next flush would write the same points again.
void flush_stroke_buffer_direct(session_channel* channel) {
  StrokesState& s = strokes_state;
  if (s.nrecpoint <= 0) return;
  std::vector<std::uint8_t> payload;
  const token_header h =
      encode(std::span<const BrushSavePnt>(s.rec_point_queue, std::size_t(s.nrecpoint)), payload);
  write_token(channel, h, payload);
}

void flush_stroke_buffer() { flush_stroke_buffer_direct(nullptr); }

void rec_stroke_start_direct(session_channel* channel) {
  // Drops points left from a stroke that was not ended, so they cannot enter this one.
  strokes_state.nrecpoint = 0;
  write_token(channel, {kTokenStrokeStart, 0, kTokenHeaderSize}, {});
}

void rec_stroke_start() { rec_stroke_start_direct(nullptr); }

void rec_point_direct(session_channel* channel, const BrushSavePnt* point) {
  StrokesState& s = strokes_state;
  // A null point empties the queue and adds nothing; a count out of range is reset before it is
  // used as an index.
  if (!point || s.nrecpoint < 0 || s.nrecpoint >= kRecPointQueueSize) s.nrecpoint = 0;
  if (!point) return;
  s.rec_point_queue[s.nrecpoint++] = *point;
  if (s.nrecpoint == kRecPointQueueSize) {
    flush_stroke_buffer_direct(channel);
    s.nrecpoint = 0;
  }
}

void rec_point(const BrushSavePnt* point) { rec_point_direct(nullptr, point); }

void rec_stroke_end_direct(session_channel* channel) {
  // The remaining points must go out before the end token; after a multiple of 20 points none are
  // left, and the end token alone is written.
  if (strokes_state.nrecpoint > 0) flush_stroke_buffer_direct(channel);
  strokes_state.nrecpoint = 0;
  write_token(channel, {kTokenStrokeEnd, 0, kTokenHeaderSize}, {});
}

void rec_stroke_end() { rec_stroke_end_direct(nullptr); }

bool read_stroke_points(session_channel* channel, const token_header& header,
                        std::vector<BrushSavePnt>& out) {
  out.clear();
  const int first = first_point_size(header.token);
  if (!first || header.length < kTokenHeaderSize) return false;
  std::vector<std::uint8_t> payload(header.length - kTokenHeaderSize);
  // Takes the whole payload before any check of its content, so the channel stands after this
  // token even when it proves damaged.
  if (session_get_bytes(channel, payload.data(), std::int32_t(payload.size()), kValueBytes) != kReadOk)
    return false;
  const auto damaged = [] {
    scripting_error("A stroke in this script is damaged: its points do not fill their token.");
    return false;
  };
  if (!is_multi(header.token)) {
    if (payload.size() != std::size_t(first)) return damaged();
    out.push_back(decode_point(payload.data(), first));
    return true;
  }
  if (payload.size() < std::size_t(2 + first)) return damaged();
  const std::uint32_t n = get16(payload.data());
  const std::size_t step = std::size_t(multi_point_step(header.second));
  // The length must match exactly, which keeps each read in the loop inside the payload. Three
  // points of the 32-byte form without flags need 2 + 32 + 2 * 6 = 46 bytes after the header.
  // Testing n first keeps n - 1 from wrapping.
  if (n < 1 || header.length != kMultiPrefix + std::uint32_t(first) + (n - 1) * step) return damaged();
  BrushSavePnt p = decode_point(payload.data() + 2, first);
  out.push_back(p);
  std::int32_t rx = p.x, ry = p.y;
  for (std::uint32_t i = 1; i < n; ++i) {
    decode_further(payload.data() + 2 + first + (i - 1) * step, header.second, p, rx, ry);
    out.push_back(p);
  }
  return true;
}

void output_stroke_point(const BrushSavePnt* p) {
  char line[200];
  std::snprintf(line, sizeof line,
                "pnt x %7.2f y %7.2f time %ld prs %4.2f tlt %4.2f brg %4.2f whl %4.2f rot %4.2f\n",
                p->x / 65536.0, p->y / 65536.0, long(p->ticks), p->pressure / 65536.0, p->tilt / 65536.0,
                p->bearing / 65536.0, p->wheel / 65536.0, p->rotation / 65536.0);
  script_output(line);
}

bool input_stroke_point(char** line, BrushSavePnt* out) {
  // Fields the line leaves out keep these defaults: wheel 1.0, the others 0. The result goes to
  // `out` once the whole line has been accepted, so a failed line leaves it untouched.
  BrushSavePnt p{};
  p.wheel = kOne;
  std::int32_t time = 0;
  if (!kw_fixed(line, "x", &p.x, 1, 0) || !kw_fixed(line, "y", &p.y, 1, 0) ||
      !kw_long(line, "time", &time, 1, 0))
    return false;
  p.ticks = time;
  if (!at_line_end(line) && !kw_fixed(line, "prs", &p.pressure, 0, 1)) return false;
  // Tilt and bearing come as a pair: a line that goes on after pressure must have both.
  if (!at_line_end(line) &&
      !(kw_fixed(line, "tlt", &p.tilt, 0, 1) && kw_fixed(line, "brg", &p.bearing, 0, 1)))
    return false;
  if (!at_line_end(line) && !kw_fixed(line, "whl", &p.wheel, 0, 1)) return false;
  if (!at_line_end(line) && !kw_fixed(line, "rot", &p.rotation, 0, 1)) return false;
  if (!assure_eol(line)) return false;
  *out = p;
  return true;
}
