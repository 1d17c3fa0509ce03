// The path of a text layer as a script step and as a drag: token 315 recorded, printed, read back
// and played onto the current text layer, damaged tokens and lines refused with the layer left
// alone; the curve-point drags' dead zone, whole-text carry, corner toggle, added and removed
// points, each one undo step that gives the path back exactly.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "TextSettingsFixture.h"
#include "picture/model/UndoRedo.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/tokens/TokenStream.h"
#include "scripting/script_stream_support.h"
#include "shapes/float/CurveTransformation.h"
#include "text/TextCurveDrags.h"
#include "textui/TextCurveToken.h"
#include "textui/TextParameterToken.h"

namespace {

using picturetest::Bytes;
using picturetest::bytes_of;

// Reads four bytes with the high byte first, so 01 3B 00 00 gives 315 << 16. There is no bounds
// check: at + 3 has to lie inside the bytes, and the size assertion in the token test comes first
// for that reason.
uint32_t word_at(Bytes const& b, std::size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}
// The inverse of word_at: the shifts run 24, 16, 8, 0, so the high byte lands at the lowest
// offset. It overwrites in place and never grows the token.
void put_word(Bytes& b, std::size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = uint8_t(v >> (24 - 8 * i));
}

// Point takes v before h, so the arguments swap here. The casts drop any fraction toward zero:
// 60.75 becomes 60.
Point At(float h, float v) { return Point{short(v), short(h)}; }

class TextCurve : public textuitest::TextSettings {
 protected:
  void SetUp() override {
    TextSettings::SetUp();
    // Parse looks the keyword up in the registered tables and run_stream plays through them, so
    // the handlers have to be registered before a test body runs. TearDown undoes this in the
    // reverse order, input stream first, before the base fixture takes the document down.
    ASSERT_TRUE(initialize_scripts(text_script_handlers()));
    reset_script_parse_error();
    X().SetCurveMode(1);
    X().TotalUpdate();
  }
  void TearDown() override {
    term_scriptin_stream();
    terminate_scripts();
    TextSettings::TearDown();
  }
  DTCurveTransformation& Curve() { return *X().curve; }
  Vector2D Start() { return Curve().Shown().start; }
  // Takes the anchor of the last segment, at count minus one, so the path needs at least one
  // segment.
  Vector2D End() { return Curve().Shown().beziers.Pointer(Curve().SegmentCount() - 1)->anchor; }
  // The path and the centre as the undo record keeps them.
  std::string State() {
    std::string s(std::size_t(X().GetPackedCurveSize()), '\0');
    char* at = s.data();
    X().PackCurveData(at);
    // The centre is appended as raw float bytes, so comparing two states is a comparison of bits.
    // A path that came back with the slightest rounding would count as changed.
    Vector2D c;
    X().GetCenter(c);
    s.append(reinterpret_cast<char const*>(&c), sizeof c);
    return s;
  }
  Bytes Recorded() {
    // With false the writer receives what is handed to it directly. The tests open one with true
    // when the played step has to find the recording by itself.
    auto writer = open_memory_writer(false);
    rec_text_curve_change_direct(writer.get(), text_);
    return bytes_of(*writer);
  }
  // Splits a printed step the way the handler reads it: the rest of the first line through the
  // cursor, the segment lines through the script input stream. The text must start with the
  // keyword and hold a newline, because both substr calls use its position.
  bool Parse(std::string const& printed, session_channel* to) {
    const std::size_t eol = printed.find('\n');
    std::string first = printed.substr(0, eol) + "\r";
    lines_.str(printed.substr(eol + 1));
    // str() replaces the text but keeps the end and fail flags. Without clear() a parse that ran
    // to the end would leave the next one unable to read a line.
    lines_.clear();
    init_scriptin_stream(lines_);
    char* cursor = first.data() + std::strlen("text_curve_change");
    const int index = find_keyword("text_curve_change");
    if (index < 0) return false;
    return script_tables()->kw_table[std::size_t(index)].handler(kHandlerParseText, to, nullptr, &cursor,
                                                                 false);
  }
  // A path of two segments at whole and half pixels, so its text form loses nothing.
  void TwoSegments() {
    Curve().SetMoveCurveTextFlag(false);
    // Points count from the start of the path: 0 is the start and point i is the end of segment i
    // - 1. The path had one segment, so the appended point is number 2, and the MoveHandle call
    // below shifts the joint between the two segments.
    ASSERT_EQ(Curve().AddBezierPoint(At(Start().x + 300, Start().y + 40)), 2);
    ASSERT_TRUE(Curve().MoveHandle(1, At(Start().x + 150, Start().y - 20), false, false));
    X().TotalUpdate();
  }

  std::istringstream lines_;
};

TEST_F(TextCurve, ATokenPrintsReadsBackAndPlaysTheSamePath) {
  TwoSegments();
  const std::string before = State();
  const Bytes token = Recorded();
  // A head of 20 bytes, 12 bytes ahead of the segments and 28 bytes for each segment: with two
  // segments 20 + 12 + 56 = 88.
  ASSERT_EQ(token.size(), 20u + 12 + 2 * 28);
  EXPECT_EQ(word_at(token, 0), 315u << 16);
  EXPECT_EQ(word_at(token, 4), 20u + 12 + 2 * 28);
  EXPECT_EQ(word_at(token, 16), 12u + 2 * 28) << "the packed size";
  EXPECT_EQ(word_at(token, 20), 2u) << "the segment count";

  const std::string printed = picturetest::print_stream(token);
  std::vector<std::string> lines;
  for (std::size_t at = 0, eol; (eol = printed.find('\n', at)) != std::string::npos; at = eol + 1)
    lines.push_back(printed.substr(at, eol - at));
  ASSERT_EQ(lines.size(), 3u) << printed;
  // rfind with position 0 can match only at the start, so this tests a prefix. The end point was
  // added 300 right of and 40 below the start, and the last line prints it as just those offsets.
  EXPECT_EQ(
      lines[0].rfind("text_curve_change origin x 120.00 y 100.00 n_beziers 2 angle  0.00 centering  0.00", 0),
      0u)
      << lines[0];
  EXPECT_EQ(lines[1].rfind(" control_point_1 x ", 0), 0u) << lines[1];
  EXPECT_NE(lines[2].find("end_point x 300.00 y 40.00 bezier_type 1"), std::string::npos) << lines[2];

  auto writer = open_memory_writer(false);
  ASSERT_TRUE(Parse(printed, writer.get()));
  EXPECT_EQ(bytes_of(*writer), token) << "values at whole and half pixels survive two decimals";

  // Played onto the same layer after its path was reset and the text moved: the path comes back.
  Curve().ResetCurve();
  X().SetCenter(Vector2D(10, 20));
  X().TotalUpdate();
  // Without this check the equality after playback could hold because nothing had changed in the
  // first place.
  ASSERT_NE(State(), before);
  auto recording = open_memory_writer(true);
  ASSERT_TRUE(picturetest::run_stream(token, kHandlerPlayBack));
  EXPECT_EQ(State(), before);
  EXPECT_EQ(bytes_of(*recording), token) << "playback records the step again";
}

TEST_F(TextCurve, DamagedTokensAndLinesAreRefusedAndChangeNothing) {
  TwoSegments();
  const Bytes good = Recorded();
  const std::string before = State();
  // The layer now differs from what the good token describes, so a damaged token that was applied
  // even in part would show up as a state other than the reset one.
  Curve().ResetCurve();
  X().TotalUpdate();
  const std::string reset = State();
  const float nan = std::nanf("");
  struct Case {
    const char* what;
    // Byte offset of the word to overwrite: 4 is the token length, 8 the origin, 16 the packed
    // size, 20 the segment count and 32 the first word of the first segment. For example, a count
    // of 3 would need 12 + 84 = 96 packed bytes, while the size still says 68.
    std::size_t at;
    uint32_t value;
    std::size_t cut = 0;
  } const cases[] = {
      {"a size that is not 12 + 28 n", 16, 12 + 28, 0},
      {"a count that does not match the size", 20, 3, 0},
      {"a token length other than 20 + size", 4, 20 + 12 + 28, 0},
      {"a coordinate that is not a number", 32, std::bit_cast<uint32_t>(nan), 0},
      {"an origin that is not a number", 8, std::bit_cast<uint32_t>(nan), 0},
      {"the stream cut short", 0, 0, 10},
      {"the last kind cut short", 0, 0, 2},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bad = good;
    // A cut takes the place of an overwrite, so at and value are ignored in those cases. The
    // length word inside the token keeps its old 88 while fewer bytes follow.
    if (c.cut) bad.resize(bad.size() - c.cut);
    else put_word(bad, c.at, c.value);
    EXPECT_FALSE(picturetest::run_stream(bad, kHandlerPlayBack));
    EXPECT_EQ(State(), reset);
  }
  // The same token undamaged still plays, which shows that the refusals above came from the damage
  // and not from the setup.
  ASSERT_TRUE(picturetest::run_stream(good, kHandlerPlayBack));
  EXPECT_EQ(State(), before);

  const std::string printed = picturetest::print_stream(good);
  auto edited = [&](std::string const& from, std::string const& to) {
    std::string s = printed;
    // Replaces the first match only, so with two segments the edit falls on the first segment
    // line. The searched text has to occur in the print, otherwise replace throws out_of_range.
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  struct Line {
    const char* what;
    std::string text;
  } const lines[] = {
      {"more segments than a path may hold", edited("n_beziers 2", "n_beziers 5000")},
      {"a segment line missing", edited("n_beziers 2", "n_beziers 3")},
      {"a segment line of another keyword", edited(" control_point_1", " control_point_9")},
      {"extra words after the last value", edited("bezier_type 1\n", "bezier_type 1 more\n")},
      {"a number missing", edited("angle  0.00", "angle")},
  };
  for (Line const& l : lines) {
    SCOPED_TRACE(l.what);
    auto writer = open_memory_writer(false);
    EXPECT_FALSE(Parse(l.text, writer.get()));
    EXPECT_TRUE(bytes_of(*writer).empty());
  }
}

TEST_F(TextCurve, PlayingWithoutATextLayerSucceedsAndChangesNothing) {
  // The token is made while the layer is still current. State() goes through text_ and not through
  // current_layer, so it can still read the layer after the document has no current one.
  const Bytes token = Recorded();
  undo_.doc->current_layer = nullptr;
  const std::string before = State();
  EXPECT_TRUE(picturetest::run_stream(token, kHandlerPlayBack));
  EXPECT_EQ(State(), before);
}

TEST_F(TextCurve, DraggingAPointIsOneUndoStepPastTheDeadZone) {
  // The end is read once, and the undo at the bottom of the loop puts the point back there, so
  // each case presses on the same spot.
  const Vector2D end = End();
  const std::string before = State();
  struct Case {
    const char* what;
    int dx, dy;
    bool moved;
  } const cases[] = {
      {"within 3 pixels", 3, -3, false}, {"4 pixels across", 4, 0, true}, {"4 down", 0, 4, true}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    const int frames = Frames();
    TextCurveDrag drag;
    ASSERT_TRUE(text_curve_point_down(text_, end, int(end.x), int(end.y), 1.0f, {}, &drag));
    text_curve_point_step(drag, end + Vector2D(float(c.dx), float(c.dy)), int(end.x) + c.dx,
                          int(end.y) + c.dy);
    EXPECT_EQ(text_curve_point_up(drag), c.moved) << "recorded only when it moved";
    EXPECT_EQ(Frames(), frames + (c.moved ? 1 : 0));
    if (!c.moved) {
      EXPECT_EQ(State(), before);
      continue;
    }
    EXPECT_TRUE(End() == end + Vector2D(float(c.dx), float(c.dy)));
    undo(false);
    EXPECT_EQ(State(), before) << "undo gives the path back exactly";
  }
}

TEST_F(TextCurve, APressOnNoPointCarriesTheTextOnlyWithCommandOrControlInsideIt) {
  DTBounds shown;
  X().GetDisplayBounds(&shown);
  ASSERT_FALSE(shown.Null());
  const Vector2D inside((shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2);
  // FindHandle gives a negative number when no point is hit. If a point lay in the middle of the
  // bounds, the press would drag that point and say nothing about carrying the text.
  ASSERT_LT(Curve().FindHandle(At(inside.x, inside.y)), 0) << "the press must miss the points";
  const Vector2D outside(shown.right + 40, shown.bottom + 40);
  TextCurveKeys command;
  command.command_or_control = command.command_or_control_only = true;
  struct Case {
    const char* what;
    Vector2D at;
    TextCurveKeys keys;
    bool taken;
  } const cases[] = {
      {"inside without keys", inside, {}, false},
      {"outside with Command", outside, command, false},
      {"inside with Command", inside, command, true},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    const int frames = Frames();
    const Vector2D start = Start();
    TextCurveDrag drag;
    EXPECT_EQ(text_curve_point_down(text_, c.at, int(c.at.x), int(c.at.y), 1.0f, c.keys, &drag), c.taken);
    if (!c.taken) {
      EXPECT_EQ(Frames(), frames) << "no undo step";
      continue;
    }
    text_curve_point_step(drag, c.at + Vector2D(30, 10), int(c.at.x) + 30, int(c.at.y) + 10);
    EXPECT_TRUE(text_curve_point_up(drag));
    EXPECT_FALSE(Curve().GetMoveCurveTextFlag()) << "switched off at the release";
    // The press was in the middle of the text, well away from the start point. A path that jumped
    // to the pointer would therefore show some other offset than 30 and 10.
    const Vector2D moved = Start() - start;
    EXPECT_NEAR(moved.x, 30, 1.0f) << "the whole path moves with the pointer, not to it";
    EXPECT_NEAR(moved.y, 10, 1.0f);
    EXPECT_EQ(Frames(), frames + 1);
    undo(false);
    EXPECT_TRUE(Start() == start);
  }
}

TEST_F(TextCurve, CommandTogglesTheCornerOnTheFirstMoveOnly) {
  // The arch split at its middle: point 1 is smooth.
  const Vector2D middle = Start() + Vector2D(100, -52);
  // The position lies on the arch, so the segment is split and the new point is number 1. A point
  // appended past the end would have been number 2. Kind 1 is a smooth point and kind 2 a corner.
  ASSERT_EQ(Curve().AddBezierPoint(At(middle.x, middle.y)), 1);
  ASSERT_EQ(Curve().Shown().beziers.Pointer(0)->anchorKind, 1);
  ASSERT_TRUE(Curve().SelectBezierPoint(1));
  const int n = int(Curve().SegmentCount());
  // With n segments the points are numbered 0 to n, so n + 2 lies past them, among the wings of
  // the selected point. That is why point 1 is selected first; FindIndex turns the number into a
  // place in the handle list.
  DTHandle const* wing = Curve().HandleAt(uint32_t(Curve().FindIndex(n + 2)));
  ASSERT_NE(wing, nullptr);
  const Vector2D at(wing->where.h, wing->where.v);
  TextCurveKeys command;
  command.command_or_control = command.command_or_control_only = true;
  TextCurveDrag drag;
  ASSERT_TRUE(text_curve_point_down(text_, at, int(at.x), int(at.y), 1.0f, command, &drag));
  // Ten pixels is past the dead zone, so this is the first move that counts. The step below keeps
  // the same drag, whose state has to remember that the toggle is done.
  ASSERT_TRUE(text_curve_point_step(drag, at + Vector2D(10, 0), int(at.x) + 10, int(at.y)));
  EXPECT_EQ(Curve().Shown().beziers.Pointer(0)->anchorKind, 2) << "now a corner";
  ASSERT_TRUE(text_curve_point_step(drag, at + Vector2D(20, 5), int(at.x) + 20, int(at.y) + 5));
  EXPECT_EQ(Curve().Shown().beziers.Pointer(0)->anchorKind, 2) << "the second move does not toggle back";
  EXPECT_TRUE(text_curve_point_up(drag));
}

TEST_F(TextCurve, AddingAPointAlwaysRecordsAndRemovingOneIsAClick) {
  const std::string before = State();
  const int frames = Frames();
  const Vector2D far = End() + Vector2D(60, 60);
  TextCurveDrag drag;
  ASSERT_TRUE(text_curve_add_down(text_, far, int(far.x), int(far.y), 1.0f, {}, &drag));
  EXPECT_EQ(Curve().SegmentCount(), 2u);
  EXPECT_EQ(Curve().GetSelected(), 2) << "the new point is selected";
  EXPECT_TRUE(text_curve_point_up(drag)) << "recorded without a move";
  EXPECT_EQ(Frames(), frames + 1);

  // A second press at the same place now meets the point just added, so it is refused and leaves
  // the undo stack as it was.
  TextCurveDrag onPoint;
  EXPECT_FALSE(text_curve_add_down(text_, far, int(far.x), int(far.y), 1.0f, {}, &onPoint))
      << "a point is there";
  EXPECT_EQ(Frames(), frames + 1);

  EXPECT_FALSE(text_curve_remove_down(text_, far + Vector2D(100, 100), 1.0f)) << "no point there";
  EXPECT_EQ(Frames(), frames + 1);
  // Removing takes no drag and no release: the undo step exists as soon as the call returns.
  ASSERT_TRUE(text_curve_remove_down(text_, far, 1.0f));
  EXPECT_EQ(Curve().SegmentCount(), 1u);
  EXPECT_EQ(Frames(), frames + 2);
  // The steps come off in reverse: the first undo brings back the removed point, giving two
  // segments, and the second takes back the added one.
  undo(false);
  EXPECT_EQ(Curve().SegmentCount(), 2u);
  undo(false);
  EXPECT_EQ(State(), before);
}

}  // namespace
