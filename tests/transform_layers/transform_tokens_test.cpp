// The free transform script steps: stored bytes, text forms that print and parse back, the
// clamps of parsing, playback on reference and other layers, and steps that cannot be played.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "scripting/script_stream_support.h"
#include "reference_document.h"
#include "scripting/ScriptErrors.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/ScriptingHooks.h"
#include "transform/StandardXform.h"
#include "transform_layers/PlaceHooks.h"
#include "transform_layers/ReferenceLayers.h"
#include "transform_layers/TransformTokens.h"

namespace transformtest {
namespace {

// The transforms hold fixed-point numbers with 16 fraction bits, so 65536 stands for 1.0 and 3 *
// kOne / 2 for 1.5.
constexpr int32_t kOne = 65536;

// Registers the handlers of the transform steps for the length of each test. TearDown undoes SetUp
// in reverse: first the script input stream, then the scripts, and the document they act on last.
class TransformTokensTest : public ReferenceDocument {
 protected:
  void SetUp() override {
    ReferenceDocument::SetUp();
    // The table is static so that it outlives SetUp and is still there while the test body parses,
    // prints and plays.
    static script_handler const handlers[] = {proc_free_transform, proc_commit_transform, proc_set_transform,
                                              proc_place, proc_set_duplicate_transform};
    ASSERT_TRUE(initialize_scripts(handlers));
    reset_script_parse_error();
  }
  void TearDown() override {
    term_scriptin_stream();
    terminate_scripts();
    ReferenceDocument::TearDown();
  }
  // Parses the text form, continuation lines and all, into a fresh stream; empty on failure.
  Bytes Parse(std::string const& text) {
    // The first line goes to the parser directly and the rest is served as the input stream for
    // continuation lines. For text without a newline, find gives npos and npos + 1 wraps to 0, so
    // the stream holds that one line again.
    std::istringstream in(text.substr(text.find('\n') + 1));
    init_scriptin_stream(in);
    auto writer = open_memory_writer(false);
    // The result is kept rather than returned at once, because the input stream must be ended on
    // both outcomes before the local `in` goes away.
    bool const ok = picturetest::parse_script_line(writer.get(), text.substr(0, text.find('\n')));
    term_scriptin_stream();
    return ok ? picturetest::bytes_of(*writer) : Bytes{};
  }
  // Gives each of the twelve fields its own value, a quarter apart from -1.25 to 1.5, so that
  // swapped fields show. Quarters are exact in both fixed point and five decimals, which lets the
  // text round trip compare byte for byte.
  static ref_trans Sample() {
    ref_trans t;
    int32_t v = -3 * kOne / 2;
    for (int32_t* w :
         {&t.source_x, &t.source_y, &t.forwards_xx, &t.forwards_xy, &t.forwards_yx, &t.forwards_yy,
          &t.backwards_xx, &t.backwards_xy, &t.backwards_yx, &t.backwards_yy, &t.dest_x, &t.dest_y})
      *w = (v += kOne / 4);
    return t;
  }
};

TEST_F(TransformTokensTest, SetTransformIsRecordedWithAZeroOriginAndItsTextRoundTrips) {
  auto writer = open_memory_writer(true);
  ref_trans t = Sample();
  // The sample's origin is (-1.25, -1.0), so the zeros expected in bytes 12 to 19 come from the
  // recording and not from the input.
  rec_set_transform(&t, true, 1);
  Bytes const stored = bytes_of(*writer);
  // An 8-byte head whose last byte holds the length, two 2-byte options and twelve 4-byte numbers:
  // 8 + 4 + 48 = 60.
  ASSERT_EQ(stored.size(), 60u);
  EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 20),
            (Bytes{0, 183, 0, 0, 0, 0, 0, 60, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));  // zero origin
  std::string const text = picturetest::print_stream(stored);
  EXPECT_EQ(
      text,
      "set_transform retain_mask 1 interpolation 1 source_x  0.00000 source_y  0.00000 forwards_xx -0.75000 "
      "forwards_xy -0.50000\n"
      "settransform2 forwards_yx -0.25000 forwards_yy  0.00000 backwards_xx  0.25000 backwards_xy  0.50000\n"
      "settransform3 backwards_yx  0.75000 backwards_yy  1.00000 dest_x  1.25000 dest_y  1.50000\n");
  EXPECT_EQ(Parse(text), stored);
  // A line that lacks its continuation, or carries another, is refused.
  EXPECT_TRUE(Parse(text.substr(0, text.find("settransform3"))).empty());
  std::string wrong = text;
  wrong.replace(wrong.find("settransform2"), 13, "place2");
  EXPECT_TRUE(Parse(wrong).empty());
  // retain_mask is clamped to 0 or 1; interpolation is taken as it stands.
  std::string clamped = text;
  clamped.replace(clamped.find("retain_mask 1 interpolation 1"), 29, "retain_mask 7 interpolation 9");
  Bytes const parsed = Parse(clamped);
  ASSERT_EQ(parsed.size(), 60u);
  // Options are stored high byte first, so byte 9 is the low byte of retain_mask and byte 11 that
  // of interpolation.
  EXPECT_EQ(parsed[9], 1);
  EXPECT_EQ(parsed[11], 9);
}

TEST_F(TransformTokensTest, PlaceCarriesItsPathPaddedToAnEvenCountAndChecksItFits) {
  struct Case {
    std::string path;
    size_t padding;
  } const cases[] = {{"ab", 1}, {"abc", 0}};  // length byte plus characters: 3 gets one zero, 4 none
  for (auto const& c : cases) {
    SCOPED_TRACE(c.path);
    auto writer = open_memory_writer(true);
    // Paths are length-prefixed: the count sits in the first byte and the characters follow
    // without a terminator.
    unsigned char path[256] = {uint8_t(c.path.size())};
    std::copy(c.path.begin(), c.path.end(), path + 1);
    ref_trans const t = identity_ref_trans(0, 0);
    ASSERT_TRUE(rec_place(path, &t, false, true));
    Bytes const stored = picturetest::bytes_of(*writer);
    // Both cases come to 64 bytes: 60 + 1 + 2 + 1 for "ab" and 60 + 1 + 3 for "abc".
    ASSERT_EQ(stored.size(), 60 + 1 + c.path.size() + c.padding);
    EXPECT_EQ(stored[7], stored.size());
    if (c.padding) {
      EXPECT_EQ(stored.back(), 0);
    }
    std::string const text = picturetest::print_stream(stored);
    EXPECT_EQ(text.substr(0, text.find(" retain")), "place \"" + c.path + "\"");
    EXPECT_EQ(Parse(text), stored);
  }
  // A stored length that the path does not fill, or overruns, fails the step.
  auto writer = open_memory_writer(true);
  unsigned char path[256] = {3, 'a', 'b', 'c'};
  ref_trans const t = identity_ref_trans(0, 0);
  rec_place(path, &t, false, false);
  Bytes stored = picturetest::bytes_of(*writer);
  for (uint8_t length_byte : {uint8_t(1), uint8_t(200)}) {
    Bytes bad = stored;
    // Byte 60 is the path's length byte, right after the fixed part. The step has 4 bytes from
    // there on: a length of 1 accounts for only 2 of them, padding included, and 200 runs past the
    // end.
    bad[60] = length_byte;
    EXPECT_EQ(picturetest::print_stream(bad).substr(0, 8), "(failed)") << int(length_byte);
  }
  Bytes shorter = stored;
  // The length in the head is lowered along with the bytes, so the step agrees with itself and
  // fails only for want of a path.
  shorter[7] = 60;  // no room for any path
  shorter.resize(60);
  EXPECT_EQ(picturetest::print_stream(shorter).substr(0, 8), "(failed)");
}

TEST_F(TransformTokensTest, DuplicateTransformParsesWithItsClampsAndPrintsBack) {
  // Four values lie outside their ranges: h_scale 20 comes down to 10, v_scale 0.001 goes up to
  // 0.01, slant 100 becomes 90 and angle 400 becomes 360. The offsets pass unchanged.
  Bytes const stored = Parse(
      "set_duplicate_transform h_offset 3.25 v_offset -1.5 h_scale 20 v_scale 0.001 slant 100 angle 400");
  ASSERT_EQ(stored.size(), 64u);
  EXPECT_EQ(
      picturetest::print_stream(stored),
      "set_duplicate_transform h_offset 3.25 v_offset -1.50 h_scale   10.000 v_scale    0.010 slant 90.00 "
      "angle 360.00\n");
  // The angle is missing, and a missing value refuses the line instead of taking a default.
  EXPECT_TRUE(Parse("set_duplicate_transform h_offset 1 v_offset 1 h_scale 1 v_scale 1 slant 0").empty());
}

TEST_F(TransformTokensTest, ARightAngleSlantFailsAndAnotherBecomesTheDuplicateTransform) {
  // The hook is a plain function pointer, so its lambda can capture nothing and reaches the local
  // list through this static pointer.
  static std::vector<short>* seen = nullptr;
  std::vector<short> errors;
  seen = &errors;
  ScopedHook<void (*)(short)> hook(scripting_hooks().error_scripting,
                                   [](short code) { seen->push_back(code); });
  // The duplicate transform is shared state outside the document, so it is put back when the test
  // ends.
  ScopedRestore<ref_trans> duplicate{dup_transform()};
  ref_trans const before = dup_transform();
  // Parsing lets a slant of 90 through, as it is the end of the clamped range; the refusal comes
  // at playback.
  EXPECT_FALSE(picturetest::run_stream(
      Parse("set_duplicate_transform h_offset 0 v_offset 0 h_scale 1 v_scale 1 slant 90 angle 0"),
      kHandlerPlayBack));
  EXPECT_EQ(errors, (std::vector<short>{kScriptErrorRightAngleSlant}));
  EXPECT_EQ(dup_transform(), before) << "refused, nothing stored";

  Bytes const stored =
      Parse("set_duplicate_transform h_offset 12.5 v_offset -3 h_scale 2 v_scale 0.5 slant 10 angle 90");
  auto again = open_memory_writer(true);
  ASSERT_TRUE(picturetest::run_stream(stored, kHandlerPlayBack));
  EXPECT_EQ(picturetest::bytes_of(*again), stored) << "recorded again as it plays";
  ref_trans const& t = dup_transform();
  EXPECT_EQ(t.dest_x, 12 * 65536 + 32768);
  // -3 * 65536 is -196608; adding 0.5 gives -196607.5, which truncates to -196607. For 12.5 the
  // half falls away and the value stays exact.
  EXPECT_EQ(t.dest_y, -3 * 65536 + 1) << "the half is added before the truncation toward zero";
  standard_xform s;
  transform_to_standard_xform(&t, &s);
  EXPECT_NEAR(s.h_scale / 65536.0, 2.0, 1e-3);
  EXPECT_NEAR(s.v_scale / 65536.0, 0.5, 1e-3);
  // The step gives its angles in degrees, while the decomposed transform holds radians in fixed
  // point: 90 becomes about 1.5708 and the slant of 10 about 0.1745.
  EXPECT_NEAR(s.rotation / 65536.0, 3.14159265 / 2, 1e-3);
  EXPECT_NEAR(s.skew / 65536.0, 10 * 3.14159265 / 180, 1e-3);
  EXPECT_EQ(Members(), 0);
}

// A recorded Place reads its file again through the place hook and lays the picture with the
// recorded transform and options, recording itself once more; a file that cannot be read (or no
// reader at all) places nothing, says nothing, and the script goes on.
TEST_F(TransformTokensTest, PlacePlaysBackThroughTheReaderOrPlacesNothing) {
  static std::vector<std::string>* asked = nullptr;
  std::vector<std::string> paths;
  asked = &paths;
  static std::vector<short>* seen = nullptr;
  std::vector<short> errors;
  seen = &errors;
  ScopedHook<void (*)(short)> hook(scripting_hooks().error_scripting,
                                   [](short code) { seen->push_back(code); });
  unsigned char path[256] = {9, '/', 'a', ' ', 'b', '/', 'p', '.', 'p', 'n'};
  ref_trans t = identity_ref_trans(0, 0);
  t.forwards_xx = 2 * kOne;
  t.dest_x = 7 * kOne;
  t.dest_y = 5 * kOne;
  // The forward matrix was edited by hand, so the backward one must be worked out again before the
  // transform is recorded.
  ASSERT_TRUE(recompute_backwards(&t));
  auto writer = open_memory_writer(true);
  rec_place(path, &t, true, false);
  Bytes const stored = bytes_of(*writer);
  // Ends this recording before playback, since a step records itself again as it plays.
  writer.reset();

  EXPECT_TRUE(picturetest::run_stream(stored, kHandlerPlayBack)) << "no reader: the script goes on";
  {
    // The inner scope takes this reader away before the one that returns a picture is installed.
    ScopedHook<picture* (*)(unsigned char const*)> reader(
        place_hooks().read_placed_file, [](unsigned char const* p) -> picture* {
          asked->emplace_back(reinterpret_cast<char const*>(p + 1), p[0]);
          return nullptr;
        });
    EXPECT_TRUE(picturetest::run_stream(stored, kHandlerPlayBack)) << "an unreadable file";
  }
  // Only the second run could ask for a file, hence one entry after two playbacks.
  EXPECT_EQ(paths, (std::vector<std::string>{"/a b/p.pn"}));
  EXPECT_EQ(Members(), 0);
  EXPECT_EQ(Frames(), 0);

  ScopedHook<picture* (*)(unsigned char const*)> reader(
      place_hooks().read_placed_file, [](unsigned char const* p) -> picture* {
        asked->emplace_back(reinterpret_cast<char const*>(p + 1), p[0]);
        // One pixel wide, with no bounds of its own yet: the whole picture is placed.
        picture* read = make_picture(6, 1, TKVStringUTF8(), 0x00112233, false);
        // With empty bounds the placed size has to come from the picture itself, 6 high and 1
        // wide; the checks below expect 2 by 6 after doubling the width.
        if (read) read->bounds = Rect{0, 0, 0, 0};
        return read;
      });
  auto again = open_memory_writer(true);
  EXPECT_TRUE(picturetest::run_stream(stored, kHandlerPlayBack));
  EXPECT_EQ(paths.size(), 2u);
  EXPECT_EQ(paths.back(), "/a b/p.pn");
  ASSERT_EQ(Members(), 1);
  auto* placed = static_cast<layer*>(doc->current_layer);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->reference_kind, 1);
  EXPECT_EQ(placed->reference_transform.dest_x, 7 * kOne);
  EXPECT_EQ(placed->reference_transform.forwards_xx, 2 * kOne);
  EXPECT_EQ(placed->bounds.left, 7);
  EXPECT_EQ(placed->bounds.top, 5);
  EXPECT_EQ(placed->bounds.right - placed->bounds.left, 2) << "twice as wide";
  EXPECT_EQ(placed->bounds.bottom - placed->bounds.top, 6);
  EXPECT_EQ(Frames(), 1) << "one undo step";
  // The picture read has no mask channel to use: recorded again with the mask not used.
  Bytes expected = stored;
  // Byte 9 is the low byte of the mask option, recorded as true above; it is the one byte that may
  // differ.
  expected[9] = 0;
  EXPECT_EQ(picturetest::bytes_of(*again), expected) << "recorded again as it was placed";
  EXPECT_TRUE(errors.empty());
}

TEST_F(TransformTokensTest, SetTransformPlaysOnAReferenceLayerKeepingItsOriginAndNowhereElse) {
  layer* plain = AddLayer(Rect{4, 4, 14, 24});
  ref_trans t = identity_ref_trans(0, 0);
  t.forwards_xx = 2 * kOne;
  t.dest_x = 4 * kOne;
  t.dest_y = 4 * kOne;
  ASSERT_TRUE(recompute_backwards(&t));
  auto writer = open_memory_writer(true);
  rec_set_transform(&t, false, 0);
  Bytes const stored = bytes_of(*writer);
  writer.reset();
  // On an ordinary layer nothing changes and nothing is recorded again.
  auto again = open_memory_writer(true);
  // The step still reports success on an ordinary layer, so a script carries on past it.
  EXPECT_TRUE(picturetest::run_stream(stored, kHandlerPlayBack));
  EXPECT_EQ(Frames(), 0);
  EXPECT_TRUE(picturetest::bytes_of(*again).empty());
  // On a reference layer the layer's own origin stands for the zero of the step.
  layer* ref = floater_to_reference();
  ASSERT_NE(ref, nullptr);
  auto replay = open_memory_writer(true);
  EXPECT_TRUE(picturetest::run_stream(stored, kHandlerPlayBack));
  ref_trans want = t;
  // The layer's top left corner is (4, 4). Only the origin comes from the layer; the matrix and
  // destination are those of the step.
  want.source_x = 4 * kOne;
  want.source_y = 4 * kOne;
  EXPECT_EQ(ref->reference_transform, want);
  // The layer is 20 wide and starts at 4, so doubling the width puts its right edge at 44.
  EXPECT_EQ(ref->bounds.right, 4 + 40);
  // Column 6 lies 2 past the left edge, which is 1 in the source, so it shows column 5; the row is
  // not scaled.
  EXPECT_EQ(At(ref, 6, 5), Pattern(5, 5));
  // The layer now holds an origin of 4, yet the step is recorded with zero again, which keeps it
  // usable on a layer placed elsewhere.
  EXPECT_EQ(picturetest::bytes_of(*replay), stored);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kMenuTextSetTransform);
  (void)plain;
}

}  // namespace
}  // namespace transformtest
