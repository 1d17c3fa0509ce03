// Stroke points in scripts: which tokens a recorded stroke becomes and how long they are, the
// compressed multi-point form read back, the older point forms, the text line both ways, and
// damaged point tokens refused with an error.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "scripting/tokens/ScriptHandler.h"
#include "scripting/text/ScriptText.h"
#include "scripting/ScriptingHooks.h"
#include "scripting/tokens/TokenStream.h"
#include "strokes/MediaLayers.h"
#include "strokes/StrokePoints.h"
#include "strokes/StrokeTokens.h"

namespace {

// 1.0 in 16.16 fixed point, the unit of positions, pressure, tilt and wheel here: kOne / 2 is
// 0x8000, and 10.5 pixels are 10 * kOne + 0x8000.
constexpr std::int32_t kOne = 0x10000;

// One token taken apart. length counts the 8 header bytes too, so payload holds length - 8 bytes:
// a single point of length 40 has 32, eight 4-byte fields.
struct Token {
  std::uint16_t number = 0, flags = 0;
  std::uint32_t length = 0;
  std::vector<std::uint8_t> payload;
};

// The tokens of a stream, read straight from its big-endian bytes.
std::vector<Token> TokensOf(std::span<const std::uint8_t> bytes) {
  std::vector<Token> out;
  std::size_t at = 0;
  while (at + 8 <= bytes.size()) {
    Token t;
    // The high byte comes first, whatever the machine's own order: bytes 0x01 0x4F give 335.
    t.number = std::uint16_t(bytes[at] << 8 | bytes[at + 1]);
    t.flags = std::uint16_t(bytes[at + 2] << 8 | bytes[at + 3]);
    t.length = std::uint32_t(bytes[at + 4]) << 24 | std::uint32_t(bytes[at + 5]) << 16 |
               std::uint32_t(bytes[at + 6]) << 8 | bytes[at + 7];
    // A length under 8 could not even cover the header, and 0 would keep the loop in place for
    // ever; one past the end would copy bytes beyond the span. Either ends the walk with the
    // tokens found so far.
    if (t.length < 8 || at + t.length > bytes.size()) break;
    t.payload.assign(bytes.begin() + long(at + 8), bytes.begin() + long(at + t.length));
    out.push_back(t);
    at += t.length;
  }
  return out;
}

std::vector<std::uint16_t> NumbersOf(const std::vector<Token>& tokens) {
  std::vector<std::uint16_t> out;
  for (const Token& t : tokens) out.push_back(t.number);
  return out;
}

// A point a pen would give: position in whole and half pixels, a tick apart.
BrushSavePnt Pen(double x, double y, std::int32_t ticks, std::int32_t pressure = kOne / 2) {
  // The fields run x, y, ticks, pressure, tilt, bearing, wheel, rotation. The wheel rests at 1.0
  // and the other optional fields at 0, so a stroke of plain Pen points needs no optional field in
  // its runs.
  return BrushSavePnt{std::int32_t(x * 65536), std::int32_t(y * 65536), ticks, pressure, 0, 0, kOne, 0};
}

// Hooks that keep the scripting errors; the stroke queue and the hooks come back afterwards.
class StrokeTokens : public ::testing::Test {
 protected:
  void SetUp() override {
    // The hook's lambda captures nothing and reaches errors because it is static. Being static,
    // the list also outlives each test, so it has to be emptied here.
    errors.clear();
    scripting_hooks().error = [](const char* message) { errors.emplace_back(message); };
  }
  // The stream a stroke of `points` records, from start to end.
  std::vector<Token> Record(const std::vector<BrushSavePnt>& points) {
    // The rec_ calls take no channel, so the writer must be open before the stroke starts and stay
    // open until its end has been recorded.
    SessionChannelPtr writer = open_memory_writer(true);
    rec_stroke_start();
    for (const BrushSavePnt& p : points) rec_point(&p);
    rec_stroke_end();
    const auto bytes = memory_stream_bytes(*writer);
    recorded.assign(bytes.begin(), bytes.end());
    return TokensOf(recorded);
  }
  // Every point the recorded stream holds, read back by the point handlers' reader.
  std::vector<BrushSavePnt> ReadBack() {
    SessionChannelPtr reader = open_memory_reader(recorded);
    std::vector<BrushSavePnt> all, some;
    token_header h;
    while (session_get_bytes(reader.get(), &h, sizeof h, kValueHeader) == kReadOk) {
      // The start and end tokens carry no points and are stepped over; whatever else is in the
      // stream has to be a point token. The reader consumes that token whole, which leaves the
      // channel at the next header.
      if (h.token == kTokenStrokeStart || h.token == kTokenStrokeEnd) {
        EXPECT_EQ(skip_token(reader.get(), &h), kReadOk);
        continue;
      }
      EXPECT_TRUE(read_stroke_points(reader.get(), h, some)) << h.token;
      all.insert(all.end(), some.begin(), some.end());
    }
    return all;
  }

  // Both restorers take their copies when the fixture is constructed, before SetUp replaces the
  // error hook, and put them back when it is destroyed, even after a failed assertion.
  ScopedRestore<ScriptingHooks> hooks{scripting_hooks()};
  ScopedRestore<StrokesState> queue{strokes_state};
  std::vector<std::uint8_t> recorded;
  static inline std::vector<std::string> errors;
};

TEST_F(StrokeTokens, AStrokeBecomesItsStartPointRunsOfTwentyAndItsEnd) {
  // A run's 42 bytes are the 8-byte header, a 2-byte count and the first point in full, 32 bytes.
  // 45 points split into 20, 20 and 5, giving lengths 156, 156 and 66; with 21 the one left over
  // takes the single-point token of 40 bytes.
  struct Case {
    int points;
    std::vector<std::uint16_t> tokens;
    std::vector<std::uint32_t> lengths;
  } const cases[] = {
      {1, {1, 334, 3}, {8, 40, 8}},
      // Narrow x and y, a time byte and a pressure byte: 6 bytes a further point, 42 + (n - 1) 6.
      {2, {1, 335, 3}, {8, 48, 8}},
      {20, {1, 335, 3}, {8, 42 + 19 * 6, 8}},
      {21, {1, 335, 334, 3}, {8, 42 + 19 * 6, 40, 8}},
      {45, {1, 335, 335, 335, 3}, {8, 42 + 19 * 6, 42 + 19 * 6, 42 + 4 * 6, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    std::vector<BrushSavePnt> points;
    // Steps of 0.5 and 0.25 pixel are 128 and 64 units of 1/256, and the default pressure 0x8000
    // is 128 * 256, so nothing is rounded and the points can be compared byte for byte.
    for (int i = 0; i < c.points; ++i) points.push_back(Pen(10 + i * 0.5, 20 + i * 0.25, 100 + i));
    const std::vector<Token> tokens = Record(points);
    EXPECT_EQ(NumbersOf(tokens), c.tokens);
    std::vector<std::uint32_t> lengths;
    for (const Token& t : tokens) lengths.push_back(t.length);
    EXPECT_EQ(lengths, c.lengths);
    // The counts of the runs: 20 and what is left.
    int counted = 0;
    for (const Token& t : tokens)
      if (t.number == kTokenMultiPoint32) counted += t.payload[0] << 8 | t.payload[1];
      else if (t.number == kTokenPoint32) ++counted;
    EXPECT_EQ(counted, c.points);
    // Points on the form's grid (1/256 pixel, pressure in 1/256) come back exactly.
    const std::vector<BrushSavePnt> back = ReadBack();
    ASSERT_EQ(back.size(), points.size());
    for (std::size_t i = 0; i < back.size(); ++i)
      EXPECT_EQ(std::memcmp(&back[i], &points[i], sizeof back[i]), 0) << "point " << i;
  }
  EXPECT_EQ(strokes_state.nrecpoint, 0) << "the end empties the queue";
}

TEST_F(StrokeTokens, FlagsWidenTheAxesThatJumpAndAddTheFieldsThatChange) {
  struct Case {
    const char* what;
    std::vector<BrushSavePnt> points;
    std::uint16_t flags;
  };
  // A narrow step is a signed 16-bit count of 1/256 pixel, so it ends just short of 128 pixels.
  // 200 pixels are 51200 units, over 32767. The flag belongs to the whole token: the two 1-pixel
  // steps in this run are stored wide as well.
  std::vector<BrushSavePnt> jump = {Pen(10, 10, 1), Pen(11, 10, 2), Pen(211, 10, 3), Pen(212, 10, 4)};
  std::vector<BrushSavePnt> down = {Pen(10, 10, 1), Pen(10, 300, 2)};
  std::vector<BrushSavePnt> tilted = {Pen(10, 10, 1), Pen(11, 10, 2), Pen(12, 10, 3)};
  tilted[2].tilt = kOne / 4;
  std::vector<BrushSavePnt> every = tilted;
  every[1].bearing = 100, every[1].rotation = 200, every[2].wheel = kOne / 2;
  // Each step is under the limit, but the first leaves a remainder of 255 units that the second
  // difference carries past a 16-bit quotient.
  std::vector<BrushSavePnt> remainder = {Pen(0, 0, 1), Pen(0, 0, 2), Pen(0, 0, 3)};
  // 0xFF is less than one unit of 256, so a narrow first step would be 0 and the reader would stay
  // at 0. The next step would then be 0x8000FD rather than 0x7FFFFE, and its quotient 0x8000 is
  // one more than a signed 16-bit value holds.
  remainder[1].x = 0xFF;
  remainder[2].x = 0xFF + 0x7FFFFE;
  const Case cases[] = {
      {"a point 200 pixels right", jump, kMultiWideX},
      {"a point 290 pixels down", down, kMultiWideY},
      {"a tilt that changes", tilted, kMultiTilt},
      {"every optional field", every, kMultiTilt | kMultiBearing | kMultiRotation | kMultiWheel},
      {"a remainder past 16 bits", remainder, kMultiWideX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Token> tokens = Record(c.points);
    // Start, one run and end: tokens[1] is looked at below only because the count is known to be
    // three.
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[1].number, kTokenMultiPoint32);
    EXPECT_EQ(tokens[1].flags, c.flags);
    // Bytes of each further point: 2 or 4 for each axis, one each for time and pressure, and 2 for
    // each optional field flagged. The jump gives 4 + 2 + 2 = 8 and a length of 42 + 3 * 8 = 66;
    // every optional field gives 14 and 42 + 2 * 14 = 70.
    int s = (c.flags & kMultiWideX ? 4 : 2) + (c.flags & kMultiWideY ? 4 : 2) + 2;
    for (std::uint16_t bit : {kMultiTilt, kMultiBearing, kMultiRotation, kMultiWheel})
      s += c.flags & bit ? 2 : 0;
    EXPECT_EQ(tokens[1].length, 42u + std::uint32_t(c.points.size() - 1) * std::uint32_t(s));
    const std::vector<BrushSavePnt> back = ReadBack();
    ASSERT_EQ(back.size(), c.points.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
      EXPECT_EQ(back[i].x, c.points[i].x) << i;
      EXPECT_EQ(back[i].y, c.points[i].y) << i;
      EXPECT_EQ(back[i].tilt, c.points[i].tilt) << i;
      EXPECT_EQ(back[i].bearing, c.points[i].bearing) << i;
      EXPECT_EQ(back[i].rotation, c.points[i].rotation) << i;
      EXPECT_EQ(back[i].wheel, c.points[i].wheel) << i;
    }
  }
}

TEST_F(StrokeTokens, FurtherPointsKeepWhatTheirBytesHold) {
  // Off the grid: positions come back within 1/256 pixel (the writer follows the reader's running
  // value, so the error never adds up), pressure as its high byte, 1.0 as 255, time as a byte.
  std::vector<BrushSavePnt> points;
  for (int i = 0; i < 20; ++i) points.push_back(Pen(10 + i * 0.3, 40 - i * 0.7, 100 + 3 * i, kOne * i / 19));
  points[5].pressure = kOne / 2;
  points[6].pressure = kOne;
  points[7].ticks = points[6].ticks + 1000;  // beyond a byte: 255
  // Later ticks are counted on from point 7, at 1118. Left as the first loop set them, point 8
  // would be at 124, a step back in time.
  for (int i = 8; i < 20; ++i) points[std::size_t(i)].ticks = points[7].ticks + (i - 7);
  Record(points);
  const std::vector<BrushSavePnt> back = ReadBack();
  ASSERT_EQ(back.size(), points.size());
  // The expected time is summed from the stored bytes, not taken from the points. Point 6 is at
  // 118, so point 7 reads back as 118 + 255 = 373 instead of 1118, and the points after it stay
  // behind by the same 745.
  std::int32_t ticks = points[0].ticks;
  // Point 0 is stored in full, so only the points after it go through the byte-sized fields.
  for (std::size_t i = 1; i < back.size(); ++i) {
    EXPECT_LT(std::abs(back[i].x - points[i].x), 256) << i;
    EXPECT_LT(std::abs(back[i].y - points[i].y), 256) << i;
    // 1.0 is 0x10000 and its high part would not fit a byte, so it is held to 0xFFFF, giving 255,
    // which reads back as 1.0. Other bytes are multiplied by 256: 0.5 gives 128 and returns as
    // 0x8000.
    const std::int32_t byte = std::min(points[i].pressure, 0xFFFF) >> 8;
    EXPECT_EQ(back[i].pressure, byte == 255 ? kOne : byte * 256) << i;
    const std::int32_t dt = points[i].ticks - points[i - 1].ticks;
    ticks += dt >= 256 ? 255 : dt;
    EXPECT_EQ(back[i].ticks, ticks) << i;
  }
  EXPECT_EQ(back[5].pressure, kOne / 2);
  EXPECT_EQ(back[6].pressure, kOne);
}

TEST_F(StrokeTokens, OlderFormsReadBackWithWheelOneAndNoRotation) {
  // Appends the low bytes of v, highest first, so the tokens are built by hand and do not depend
  // on the encoder, which writes the newer forms.
  auto be = [](std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(std::uint8_t(v >> (8 * i)));
  };
  auto token = [&](std::uint16_t number, std::uint16_t flags, const std::vector<std::uint8_t>& payload) {
    std::vector<std::uint8_t> out;
    be(out, number, 2);
    be(out, flags, 2);
    be(out, std::uint32_t(8 + payload.size()), 4);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
  };
  // x 3, y 4, time 7, pressure 0.5, tilt 0.25, bearing 0.125 (and wheel 0.75 in the 28-byte form).
  std::vector<std::uint8_t> p24, p28;
  for (std::uint32_t v : {3u << 16, 4u << 16, 7u, 0x8000u, 0x4000u, 0x2000u}) be(p24, v, 4);
  p28 = p24;
  be(p28, 0xC000, 4);
  // A run of two in the 24-byte form: the second point 1 pixel right (q 256), 2 down, time +3,
  // pressure byte 255, a tilt of 0xFFFF (1.0).
  std::vector<std::uint8_t> run;
  // Only tilt is flagged, so the second point keeps the first one's bearing of 0x2000. Its x is 3
  // + 256 / 256 = 4 pixels, its y 4 + 512 / 256 = 6 and its time 7 + 3 = 10.
  be(run, 2, 2);
  run.insert(run.end(), p24.begin(), p24.end());
  be(run, 256, 2);
  be(run, 512, 2);
  run.push_back(3);
  run.push_back(255);
  be(run, 0xFFFF, 2);
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::vector<BrushSavePnt> points;
  } const cases[] = {
      {token(kTokenPoint24, 0, p24), {{3 << 16, 4 << 16, 7, 0x8000, 0x4000, 0x2000, kOne, 0}}},
      {token(kTokenPoint28, 0, p28), {{3 << 16, 4 << 16, 7, 0x8000, 0x4000, 0x2000, 0xC000, 0}}},
      {token(kTokenMultiPoint24, kMultiTilt, run),
       {{3 << 16, 4 << 16, 7, 0x8000, 0x4000, 0x2000, kOne, 0},
        {4 << 16, 6 << 16, 10, kOne, kOne, 0x2000, kOne, 0}}},
  };
  for (const Case& c : cases) {
    SessionChannelPtr reader = open_memory_reader(c.bytes);
    token_header h;
    ASSERT_EQ(session_get_bytes(reader.get(), &h, sizeof h, kValueHeader), kReadOk);
    SCOPED_TRACE(h.token);
    std::vector<BrushSavePnt> back;
    ASSERT_TRUE(read_stroke_points(reader.get(), h, back));
    ASSERT_EQ(back.size(), c.points.size());
    for (std::size_t i = 0; i < back.size(); ++i)
      EXPECT_EQ(std::memcmp(&back[i], &c.points[i], sizeof back[i]), 0) << "point " << i;
  }
}

TEST_F(StrokeTokens, DamagedPointTokensAreRefusedWithAnError) {
  std::vector<BrushSavePnt> points;
  for (int i = 0; i < 5; ++i) points.push_back(Pen(10 + i, 10, i + 1));
  // Five points one pixel apart make one narrow run of 42 + 4 * 6 = 66 bytes. Bytes 2 and 3 hold
  // its flags, 4 to 7 its length and 8 and 9 its count, which is what the cases below change.
  const std::vector<std::uint8_t> good = encode_stroke_points(points);
  auto with = [&](auto change) {
    std::vector<std::uint8_t> bytes = good;
    change(bytes);
    return bytes;
  };
  // Six points would need 72 bytes, and a tilt in each further point 74, against the 66 the header
  // gives. The short single point has both its length and its data cut to 38, so the stream is
  // complete and the token itself is wrong. In the last case the header still says 66 but only 63
  // bytes follow from its start.
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool error;  // a damaged token, rather than a stream that ends early
  } const cases[] = {
      {"a count beyond the length", with([](auto& b) { b[9] = 6; }), true},
      {"a count of zero", with([](auto& b) { b[9] = 0; }), true},
      {"flags that change the point size", with([](auto& b) { b[3] = kMultiTilt; }), true},
      {"a single point two bytes short",
       [] {
         std::vector<std::uint8_t> b = encode_stroke_points(std::vector<BrushSavePnt>{Pen(1, 1, 1)});
         b[7] = 38;
         b.resize(38);
         return b;
       }(),
       true},
      {"a stream cut inside the token", with([](auto& b) { b.resize(b.size() - 3); }), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The list is shared by the cases, and each one is checked for exactly one message or none.
    errors.clear();
    SessionChannelPtr reader = open_memory_reader(c.bytes);
    token_header h;
    ASSERT_EQ(session_get_bytes(reader.get(), &h, sizeof h, kValueHeader), kReadOk);
    std::vector<BrushSavePnt> back;
    EXPECT_FALSE(read_stroke_points(reader.get(), h, back));
    EXPECT_EQ(errors.size(), c.error ? 1u : 0u);
  }
}

// The text line: what prints for a point, and what a parsed line queues.
class StrokePointText : public StrokeTokens {
 protected:
  // Parses one line through the "pnt" keyword's handler into a fresh channel and ends the stroke.
  bool Parse(const std::string& text, std::vector<BrushSavePnt>& points) {
    strokes_state.nrecpoint = 0;
    reset_script_parse_error();
    SessionChannelPtr writer = open_memory_writer(false);
    std::string line = text + char(kScriptLineEnd);
    char* cursor = line.data();
    const bool parsed = proc_point(kHandlerParseText, writer.get(), nullptr, &cursor, false);
    // The handler queues its point instead of writing it; ending the stroke is what moves the
    // queue into the writer. After a refused line the queue is empty and no point token comes out.
    rec_stroke_end_direct(writer.get());
    const auto bytes = memory_stream_bytes(*writer);
    recorded.assign(bytes.begin(), bytes.end());
    points = ReadBack();
    return parsed;
  }
};

TEST_F(StrokePointText, ALineParsesToItsPointAndNothingElse) {
  // A missing prs reads as 0 and a missing whl as 1.0. Pressure 1.5 is held to 1.0 and bearing -2
  // to 0. x, y and time are required, and tlt without the fields that follow it is refused, as is
  // any word left over.
  struct Case {
    const char* line;
    bool parses;
    BrushSavePnt point;
  } const cases[] = {
      {"x 10 y 20 time 5", true, {10 * kOne, 20 * kOne, 5, 0, 0, 0, kOne, 0}},
      {"x -1.5 y 700.25 time 9 prs 0.5",
       true,
       {-kOne * 3 / 2, 700 * kOne + kOne / 4, 9, kOne / 2, 0, 0, kOne, 0}},
      {"x 1 y 2 time 3 prs 1.5 tlt 0.25 brg -2 whl 0.5 rot 0.75",
       true,
       {kOne, 2 * kOne, 3, kOne, kOne / 4, 0, kOne / 2, kOne * 3 / 4}},
      {"x 1 y 2", false, {}},
      {"x 1 time 3", false, {}},
      {"x 1 y 2 time 3 prs 0.5 tlt 0.25", false, {}},
      {"x 1 y 2 time 3 extra", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<BrushSavePnt> points;
    EXPECT_EQ(Parse(c.line, points), c.parses);
    if (!c.parses) {
      EXPECT_TRUE(points.empty()) << "nothing queued";
      EXPECT_NE(script_parse_error().code, 0);
      continue;
    }
    ASSERT_EQ(points.size(), 1u);
    // The point is eight 4-byte fields with no padding, so comparing bytes compares every field,
    // the defaults included.
    EXPECT_EQ(std::memcmp(&points[0], &c.point, sizeof c.point), 0);
  }
}

TEST_F(StrokePointText, EveryPointOfAStrokePrintsAsOneLine) {
  std::vector<BrushSavePnt> points = {Pen(10, 20, 5, kOne), Pen(10.5, 21, 6, kOne / 2)};
  Record(points);
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  ASSERT_NE(out, nullptr);
  ScopedRestore<std::FILE*> output(script_output_file());
  script_output_file() = out;
  SessionChannelPtr reader = open_memory_reader(recorded);
  token_header h;
  while (session_get_bytes(reader.get(), &h, sizeof h, kValueHeader) == kReadOk) {
    // There is no skip_token in this loop: each handler has to read its own payload to the end for
    // the next header to be found. The two points share one token, which prints both of their
    // lines.
    script_handler handler = h.token == kTokenStrokeStart ? proc_stroke_start
                             : h.token == kTokenStrokeEnd ? proc_stroke_end
                                                          : proc_stroke_multipoint_9;
    ASSERT_TRUE(handler(kHandlerPrintText, reader.get(), &h, nullptr, false)) << h.token;
  }
  std::fclose(out);
  const std::string printed(text, size);
  std::free(text);
  EXPECT_EQ(printed,
            "stroke_start\n"
            "pnt x   10.00 y   20.00 time 5 prs 1.00 tlt 0.00 brg 0.00 whl 1.00 rot 0.00\n"
            "pnt x   10.50 y   21.00 time 6 prs 0.50 tlt 0.00 brg 0.00 whl 1.00 rot 0.00\n"
            "stroke_end\n");
}

}  // namespace
