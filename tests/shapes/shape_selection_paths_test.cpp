// Selection paths: the full path (selected layers and picked shape points), the item path (layers
// alone, the current layer marked), the control-point path, their refusals, and the two script
// steps that carry a path.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/hooks/SelectionPathHooks.h"
#include "picture/tree_fixture.h"
#include "picture/undo_test_support.h"
#include "scripting/script_stream_support.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "shape_fixture.h"
#include "shapes/selection/ControlPointSelection.h"
#include "shapes/selection/SelectionPath.h"
#include "shapes/selection/SelectionPathTokens.h"

namespace {

using namespace shapetest;
using picturetest::Bytes;
using picturetest::bytes_of;

std::vector<short>& alerts() {
  static std::vector<short> shown;
  return shown;
}

// Takes the hooks by value and replaces one entry, so whatever else is installed when the fixture
// is built keeps working.
PictureHooks Recording(PictureHooks h) {
  h.stop_alert = [](short id) { alerts().push_back(id); };
  return h;
}

// An anchor that is picked and shows its wings, which Digits writes as 3.
constexpr uint32_t kPicked = kAnchorSelected | kWingsShown;

// Bottom first: an image layer, a rectangle, a closed group of a rectangle with a hole and a
// triangle, and an open group holding one rectangle.
class SelectionPaths : public picturetest::UndoTest {
 protected:
  // The base SetUp runs first because doc is used below. Indices in a path count from 0 in the
  // order built here: image 0, a 1, the closed group 2 and the open group 3. Inside the closed
  // group b is 0 and c is 1, and the hole is 0 within b. Reordering these lines changes the
  // expected texts.
  void SetUp() override {
    UndoTest::SetUp();
    alerts().clear();
    image = picturetest::leaf("image");
    a = rectangle(px(1), px(1), px(5), px(5));
    b = rectangle(px(10), px(10), px(20), px(20));
    hole = rectangle(px(12), px(12), px(14), px(14));
    insqueue(b->subshapes.prev, hole);
    c = polygon({{0, 0}, {px(6), 0}, {px(3), px(4)}});
    closed = picturetest::group("closed", {b, c});
    d = rectangle(px(30), px(30), px(40), px(40));
    open = picturetest::group("open", {d}, true);
    picturetest::fill(doc, {image, a, closed, open});
  }
  void TearDown() override {
    // Tests make one of the layers current, so the current layer is cleared while doc and its
    // layers still exist, before the base class tears down.
    set_floating_picture(doc, nullptr);
    UndoTest::TearDown();
  }
  // Each record's two bits as digits, the closing copy left out.
  static std::string Digits(shape const* s) {
    std::string out;
    for (int i = 0; i < s->point_count; ++i) {
      uint32_t const f = s->points[std::size_t(i)].flags;
      out += char('0' + ((f & kAnchorSelected) ? 1 : 0) + ((f & kWingsShown) ? 2 : 0));
    }
    return out;
  }
  bool NothingSelected() const {
    // The casts give the list a single element type, as cruiser and shape pointers can't be mixed
    // in it. Layer flags and point flags are separate, so a shape may have picked points without
    // being selected, and both have to be looked at.
    for (cruiser const* item : {static_cast<cruiser const*>(image), static_cast<cruiser const*>(a),
                                static_cast<cruiser const*>(closed), static_cast<cruiser const*>(b),
                                static_cast<cruiser const*>(hole), static_cast<cruiser const*>(c),
                                static_cast<cruiser const*>(open), static_cast<cruiser const*>(d)})
      if (item->selected) return false;
    for (shape const* s : {a, b, hole, c, d})
      if (Digits(s) != std::string(std::size_t(s->point_count), '0')) return false;
    return true;
  }

  ScopedHook<PictureHooks> host{picture_hooks(), Recording(picture_hooks())};
  ScopedHook<SelectionPathHooks> saved{selection_path_hooks(), selection_path_hooks()};

 public:
  // Public because the lambdas in a test's table reach these through a SelectionPaths reference.
  // Protected members would be refused there, as the test is a derived class and the reference is
  // to the base.
  cruiser *image = nullptr, *closed = nullptr, *open = nullptr;
  shape *a = nullptr, *b = nullptr, *hole = nullptr, *c = nullptr, *d = nullptr;
};

TEST_F(SelectionPaths, OnePointOfAnUnselectedShapeAndNothingAtAll) {
  EXPECT_EQ(create_full_selection_path(doc), "~~") << "nothing selected: two end marks";
  a->points[2].flags |= kAnchorSelected;
  std::string const text = create_full_selection_path(doc);
  // 1 is the layer's index, the star says that the layer itself is not selected, and the braces
  // hold one digit per anchor; the third anchor gives 0010.
  EXPECT_EQ(text, "(1*{0010})~~");
  a->points[2].flags = 0;
  // A different selection is set up before reading, so the result can't be a leftover from
  // writing.
  image->selected = true;
  ASSERT_TRUE(interpret_full_selection_path(doc, text));
  EXPECT_EQ(Digits(a), "0010");
  EXPECT_FALSE(a->selected);
  EXPECT_FALSE(image->selected) << "everything else was deselected first";
  ASSERT_TRUE(interpret_full_selection_path(doc, "~~"));
  EXPECT_TRUE(NothingSelected());
}

TEST_F(SelectionPaths, FullPathsReadBackToWhatWrote) {
  struct Case {
    char const* what;
    // A plain function pointer, which a lambda without captures converts to. The fixture is
    // therefore passed in as an argument.
    void (*pick)(SelectionPaths&);
    char const* text;
  } const cases[] = {
      {"a selected layer", [](SelectionPaths& t) { t.image->selected = true; }, "(0)~"},
      {"every record with both bits",
       [](SelectionPaths& t) {
         t.a->selected = true;
         for (auto& p : t.a->points) p.flags |= kPicked;
       },
       "(1{all+})~"},
      {"wings inside a closed group",
       [](SelectionPaths& t) {
         t.c->points[0].flags |= kWingsShown;
         // The triangle has three anchors, and record 3 repeats record 0. Flags set by hand must
         // go to both, or the outline would disagree with itself at its start. The path names
         // three digits: wings 2, both 3, none 0.
         t.c->points[3].flags |= kWingsShown;  // the closing copy
         t.c->points[1].flags |= kPicked;
       },
       "(2*(1*{230}))~"},
      {"a hole's point",
       [](SelectionPaths& t) {
         // Square brackets hold holes as parentheses hold members. Here b has no star, being
         // selected itself, while its hole has one and just the fourth anchor picked.
         t.hole->points[3].flags |= kAnchorSelected;
         t.b->selected = true;
       },
       "(2*(0[0*{0001}]))~"},
      {"a selected hole", [](SelectionPaths& t) { t.hole->selected = true; }, "(2*(0*[0]))~"},
      {"two lists",
       [](SelectionPaths& t) {
         t.image->selected = true;
         t.d->points[1].flags |= kAnchorSelected;
       },
       "(0,3*(0*{0100}))~~"},
  };
  for (Case const& k : cases) {
    // A bare end mark is a valid path that names nothing, so it clears what the previous case
    // left. Reading accepts one end mark or two.
    ASSERT_TRUE(interpret_full_selection_path(doc, "~"));
    k.pick(*this);
    std::string const text = create_full_selection_path(doc);
    EXPECT_EQ(text, k.text) << k.what;
    std::vector<std::string> before;
    // Keeps points and layer flag in one string, such as 0010 or 3333+, so that a single
    // comparison covers both.
    for (shape const* s : {a, b, hole, c, d}) before.push_back(Digits(s) + (s->selected ? "+" : ""));
    // Clearing in between proves that the second reading restores the selection and does not
    // merely find it still there.
    ASSERT_TRUE(interpret_full_selection_path(doc, "~"));
    EXPECT_TRUE(NothingSelected());
    ASSERT_TRUE(interpret_full_selection_path(doc, text)) << k.what;
    std::vector<std::string> after;
    for (shape const* s : {a, b, hole, c, d}) after.push_back(Digits(s) + (s->selected ? "+" : ""));
    EXPECT_EQ(after, before) << k.what;
    // The text has no digit for the closing copy, so reading must carry the first record's flags
    // over to it.
    EXPECT_EQ(c->points[3].flags, c->points[0].flags) << "the closing copy follows";
  }
  // The list is not cleared inside the loop, so this covers the clearing paths as well as the ones
  // written.
  EXPECT_TRUE(alerts().empty());
}

TEST_F(SelectionPaths, AllSelectsAnchorsAndClearsWings) {
  ASSERT_TRUE(interpret_full_selection_path(doc, "(1{all})~~"));
  // Without the plus sign, all stands for digit 1 on every anchor; all+ would have given 3333.
  // There is no star after the index, so the layer is selected too.
  EXPECT_EQ(Digits(a), "1111");
  EXPECT_TRUE(a->selected);
}

TEST_F(SelectionPaths, PathsThatDoNotFitLeaveNothingSelected) {
  struct Case {
    char const* text;
    // Two kinds of refusal: a path that can be parsed but names something the document does not
    // have, and one whose text is malformed. The digit 4 belongs to the first kind, as two bits
    // reach no further than 3.
    short alert;
  } const cases[] = {
      {"(5)~", kAlertPathNotInDocument},         // index 5 of four
      {"(1{00001})~", kAlertPathNotInDocument},  // a fifth digit of four anchors
      {"(1{4})~", kAlertPathNotInDocument},
      {"(2*(0[1]))~", kAlertPathNotInDocument},  // one hole only
      {"(0*(0))~", kAlertPathNotInDocument},     // an image layer without members
      {"", kAlertPathUnreadable},
      {"(1", kAlertPathUnreadable},
      {"(1)", kAlertPathUnreadable},
      {"(1)~x", kAlertPathUnreadable},
      {"(1;2)~", kAlertPathUnreadable},
      {"(1{0010)~", kAlertPathUnreadable},
      {"(,1)~", kAlertPathUnreadable},
      {"(1{al})~", kAlertPathUnreadable},
  };
  for (Case const& k : cases) {
    // Something is selected before each case, a layer and a point, so a refused path is seen to
    // clear the old selection too, even when its text can't be read at all.
    image->selected = true;
    d->points[0].flags |= kAnchorSelected;
    alerts().clear();
    EXPECT_FALSE(interpret_full_selection_path(doc, k.text)) << k.text;
    EXPECT_EQ(alerts(), std::vector<short>{k.alert}) << k.text;
    EXPECT_TRUE(NothingSelected()) << k.text;
  }
}

TEST_F(SelectionPaths, ItemPathsNameLayersAndTheCurrentOne) {
  a->selected = true;
  d->selected = true;
  b->selected = true;  // inside the closed group: not entered
  set_floating_picture(doc, d);
  std::string const text = create_item_selection_path(doc);
  // The number sign marks the current layer. Members of an open group are listed, but b is missing
  // although it is selected, because its group is closed.
  EXPECT_EQ(text, "(1,3*(0#))~~");
  // The last argument says whether the points of the named shapes are picked as well. An empty
  // path also leaves the document without a current layer.
  ASSERT_TRUE(interpret_item_selection_path(doc, "~", false));
  EXPECT_EQ(doc->current_layer, nullptr);
  EXPECT_FALSE(a->selected);

  ASSERT_TRUE(interpret_item_selection_path(doc, text, true));
  EXPECT_TRUE(a->selected);
  EXPECT_TRUE(d->selected);
  EXPECT_EQ(doc->current_layer, d) << "the marked one";
  EXPECT_EQ(Digits(d), "1111") << "every point of a selected shape";
  EXPECT_EQ(Digits(c), "000") << "points of shapes not named stay";

  ASSERT_TRUE(interpret_item_selection_path(doc, "(0 1)~~", false));
  // No entry is marked here, so the first one named becomes current.
  EXPECT_EQ(doc->current_layer, image) << "the first selected; entries may be parted by a space";
  EXPECT_TRUE(a->selected);
  EXPECT_FALSE(d->selected);
  // The points still hold what the call with true gave them, although d itself is no longer
  // selected.
  EXPECT_EQ(Digits(d), "1111") << "without all points, points are left alone";

  alerts().clear();
  EXPECT_FALSE(interpret_item_selection_path(doc, "(9)~~", false));
  EXPECT_EQ(alerts(), std::vector<short>{kAlertPathNotInDocument});
  // The image was selected by the path before, so a refused item path clears the earlier selection
  // as well.
  EXPECT_FALSE(image->selected);
}

TEST_F(SelectionPaths, ControlPointPathsFindTheirShape) {
  struct Case {
    shape* s;
    // Slashes lead down through the layers, a colon introduces a hole, and the two numbers after
    // the semicolon are handed back unchanged. So /2/0:0;3.2 is layer 2, member 0, its hole 0,
    // then 3 and 2.
    char const* text;
  } const cases[] = {{a, "/1;3.2~~"}, {c, "/2/1;3.2~~"}, {hole, "/2/0:0;3.2~~"}, {d, "/3/0;3.2~~"}};
  for (Case const& k : cases) {
    std::string const text = control_point_path(doc, k.s, 3, 2);
    EXPECT_EQ(text, k.text);
    shape* found = nullptr;
    int first = 0, second = 0;
    ASSERT_TRUE(interpret_control_point_path(doc, text, found, first, second)) << text;
    EXPECT_EQ(found, k.s);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 2);
  }
  std::unique_ptr<shape> stray(rectangle(0, 0, px(1), px(1)));
  // A shape outside the document has no index to write, so the result is empty and not a partial
  // path.
  EXPECT_EQ(control_point_path(doc, stray.get(), 0, 0), "") << "not in the document";

  struct Bad {
    char const* text;
    short alert;
  } const bad[] = {{"/0;1.0~", kAlertPathNotInDocument},    // an image layer, no shape
                   {"/7;1.0~", kAlertPathNotInDocument},    // no such index
                   {"/1:0;1.0~", kAlertPathNotInDocument},  // a rectangle without holes
                   {"/1/0;1.0~", kAlertPathNotInDocument},  // a shape is no group
                   {";1.0~", kAlertPathUnreadable},        {"/1;1~", kAlertPathUnreadable},
                   {"/1;1.0", kAlertPathUnreadable},       {"/1;1.0~~~", kAlertPathUnreadable}};
  for (Bad const& k : bad) {
    alerts().clear();
    // The outputs start with values that a failure must replace: a real shape becomes null, and 0
    // becomes 0xffff. A caller can thus tell a failure from point 0.
    shape* found = a;
    int first = 0, second = 0;
    EXPECT_FALSE(interpret_control_point_path(doc, k.text, found, first, second)) << k.text;
    EXPECT_EQ(alerts(), std::vector<short>{k.alert}) << k.text;
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(first, 0xffff);
  }
}

class SelectionPathTokens : public SelectionPaths {
 protected:
  void SetUp() override {
    SelectionPaths::SetUp();
    // The base fixture comes first, since it builds the doc that becomes the main buffer. The
    // recording calls take no document argument and work on that buffer.
    ASSERT_TRUE(initialize_scripts(selection_path_script_handlers()));
    canvas::main_buffer = doc;
  }
  void TearDown() override {
    terminate_scripts();
    SelectionPaths::TearDown();
  }
  bool parse_line(session_channel* channel, std::string line, std::string const& more) {
    std::istringstream rest(more);
    // The reader takes the data lines from a local stream. It has to be ended before returning,
    // while the stream still exists, and the result is kept until then.
    init_scriptin_stream(rest);
    bool const ok = picturetest::parse_script_line(channel, std::move(line));
    term_scriptin_stream();
    return ok;
  }
};

TEST_F(SelectionPathTokens, TheyParsePrintAndPlay) {
  struct Case {
    char const* line;
    char const* data;
    // 12 bytes come before the text: 2 for the code, 2 more, 4 for the total and 4 for the text
    // length. A 12-character path therefore makes 24 bytes. In the last case 5 and 3 characters on
    // two data lines are joined to 8, giving 20, and printed as one line.
    std::size_t bytes;
    char const* printed;
  } const cases[] = {
      {"full_selection_path size 12", "  string_data  (1*{0010})~~\n", 24,
       "full_selection_path size 12\n  string_data  (1*{0010})~~\n"},
      {"item_selection_path size 4", "  string_data  (1)~\n", 16,
       "item_selection_path size 4\n  string_data  (1)~\n"},
      {"item_selection_path all_cpts size 8", "  string_data  (3*(0\n  string_data  ))~\n", 20,
       "item_selection_path all_cpts size 8\n  string_data  (3*(0))~\n"},
  };
  for (Case const& k : cases) {
    auto writer = open_memory_writer(false);
    ASSERT_TRUE(parse_line(writer.get(), k.line, k.data)) << k.line << " error " << script_parse_error().code;
    Bytes const token = bytes_of(*writer);
    ASSERT_EQ(token.size(), k.bytes) << k.line;
    // The total is stored high byte first and counts the header too.
    EXPECT_EQ(std::size_t(token[4] << 24 | token[5] << 16 | token[6] << 8 | token[7]), k.bytes);
    EXPECT_EQ(picturetest::print_stream(token), k.printed) << k.line;
  }

  // Played back: the path is interpreted and the token recorded again.
  auto writer = open_memory_writer(false);
  ASSERT_TRUE(parse_line(writer.get(), cases[2].line, cases[2].data));
  Bytes const token = bytes_of(*writer);
  // Opened before the playback, since playing the token records it again and that copy is wanted
  // here.
  auto recording = open_memory_writer(true);
  EXPECT_TRUE(picturetest::run_stream(token, kHandlerPlayBack));
  EXPECT_TRUE(d->selected);
  EXPECT_EQ(Digits(d), "1111") << "all_cpts";
  // Equal to the byte, so the all_cpts option and the text survive being read, carried out and
  // written anew.
  EXPECT_EQ(bytes_of(*recording), token);
}

TEST_F(SelectionPathTokens, BadTokensAndLinesAreRefused) {
  // A text length beyond the token's total.
  Bytes const longer = {0, 217, 0, 0, 0, 0, 0, 14, 0, 0, 0, 4, '~', '~'};
  EXPECT_FALSE(picturetest::run_stream(longer, kHandlerPlayBack));
  // Searching backwards from position 0 can match nowhere but at the start, so this asks whether
  // the output begins with the word.
  EXPECT_EQ(picturetest::print_stream(longer).rfind("(failed)", 0), 0u);
  // The total of 8 agrees with the bytes given but ends before the text length, so a correct total
  // alone is not enough.
  Bytes const short_header = {0, 218, 0, 0, 0, 0, 0, 8};
  EXPECT_FALSE(picturetest::run_stream(short_header, kHandlerPrintText));

  struct Case {
    char const* line;
    char const* data;
  } const cases[] = {
      {"full_selection_path size -1", ""},
      {"full_selection_path size 100000001", ""},
      {"full_selection_path", ""},
      {"full_selection_path all_cpts size 2", "  string_data  ~~\n"},  // the item path's alone
      {"item_selection_path size 2 more", "  string_data  ~~\n"},
      {"item_selection_path size 2", "  string_data  ~\x01\n"},  // a control character
      {"item_selection_path size 4", "  string_data  ~~\n"},     // the data ends early
  };
  for (Case const& k : cases) {
    auto writer = open_memory_writer(false);
    // The error is shared state, so it is cleared before each line; one refusal must not be taken
    // for the next.
    reset_script_parse_error();
    EXPECT_FALSE(parse_line(writer.get(), k.line, k.data)) << k.line;
    // A refused line leaves no bytes behind, even when the fault shows up in the data after a
    // well-formed first line.
    EXPECT_TRUE(bytes_of(*writer).empty()) << k.line;
  }
}

TEST_F(SelectionPathTokens, RecordingTheCurrentSelection) {
  a->points[2].flags |= kAnchorSelected;
  auto recording = open_memory_writer(true);
  // Recorded while a has one picked point and is not selected, which gives the star in the text.
  // The next lines select it and make it current, so the item path has the mark and no star, 6
  // characters in all.
  rec_full_selection_path();
  a->selected = true;
  set_floating_picture(doc, a);
  rec_item_selection_path(true);
  EXPECT_EQ(picturetest::print_stream(bytes_of(*recording)),
            "full_selection_path size 12\n  string_data  (1*{0010})~~\n"
            "item_selection_path all_cpts size 6\n  string_data  (1#)~~\n");
}

}  // namespace
