// Stroke points in scripts: the older point forms, the queue that gathers a stroke's points into
// compressed multi-point tokens, the stroke start, point and end tokens, and a point's text line.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "brushengine/core/BrushTracking.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/tokens/TokenHeader.h"

// Stroke tokens.
constexpr std::uint16_t kTokenStrokeStart = 1;
constexpr std::uint16_t kTokenPoint24 = 2;  // read only
constexpr std::uint16_t kTokenStrokeEnd = 3;
constexpr std::uint16_t kTokenMultiPoint24 = 53;   // read only
constexpr std::uint16_t kTokenPoint28 = 295;       // read only
constexpr std::uint16_t kTokenMultiPoint28 = 296;  // read only
constexpr std::uint16_t kTokenPoint32 = 334;
constexpr std::uint16_t kTokenMultiPoint32 = 335;

// The older point records: x, y, time, pressure, tilt, bearing, and wheel in the second.
struct OldBrushSavePnt {
  std::int32_t x, y, time, pressure, tilt, bearing;
};
struct OldBrushSavePntP8 {
  std::int32_t x, y, time, pressure, tilt, bearing, wheel;
};
// Widened to the full point: wheel 1.0 where the form has none, rotation 0.
BrushSavePnt ConvertBSP(const OldBrushSavePnt& p);
BrushSavePnt ConvertBSP(const OldBrushSavePntP8& p);

// The points a queue flush writes as one token at most.
constexpr int kRecPointQueueSize = 20;

// Flag bits of a multi-point token: which fields of the further points are present or wide.
constexpr std::uint16_t kMultiWideX = 0x01;
constexpr std::uint16_t kMultiWideY = 0x02;
constexpr std::uint16_t kMultiTilt = 0x04;
constexpr std::uint16_t kMultiBearing = 0x08;
constexpr std::uint16_t kMultiWheel = 0x10;
constexpr std::uint16_t kMultiRotation = 0x20;

// The bytes of one further point of a multi-point token with `flags`.
int multi_point_step(std::uint16_t flags);

// Recording. The plain forms write to every recording channel, the `_direct` forms to one.
void rec_stroke_start();
void rec_stroke_start_direct(session_channel* channel);
// Queues the point; a queue of 20 points is flushed and emptied.
void rec_point(const BrushSavePnt* point);
void rec_point_direct(session_channel* channel, const BrushSavePnt* point);
// Writes the queued points as one token and leaves them queued.
void flush_stroke_buffer();
void flush_stroke_buffer_direct(session_channel* channel);
// Flushes what is queued, then writes the stroke end.
void rec_stroke_end();
void rec_stroke_end_direct(session_channel* channel);

// The token that holds `points` (1 to 20): its header and payload, big-endian, as the queue
// writes them.
std::vector<std::uint8_t> encode_stroke_points(std::span<const BrushSavePnt> points);

// Reads the payload of a point token whose header was read; every point in full. False when the
// payload cannot be read, or its length does not match what it says it holds (the rest of the
// token is then passed over).
bool read_stroke_points(session_channel* channel, const token_header& header, std::vector<BrushSavePnt>& out);

// "pnt x ... rot ..." for one point, to the script output.
void output_stroke_point(const BrushSavePnt* point);
// The rest of a "pnt" line: x, y and time required, then pressure, tilt with bearing, wheel and
// rotation while the line goes on; nothing may follow. False (the parse error set) otherwise.
bool input_stroke_point(char** line, BrushSavePnt* out);
