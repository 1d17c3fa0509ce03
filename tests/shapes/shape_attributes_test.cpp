// Shape attributes: the scan that finds which values the selected shapes share, the setters (a
// group passes them on), the property bar's handlers for the selected shapes and for the defaults
// of each tool, the defaults taken from the working values and stored, undo of attributes, the
// marquee switch, and the stored preference record's byte order.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ScopedRestore.h"
#include "base/ResourceMap.h"
#include "colour/CurrentColors.h"
#include "documents/byteorder/ResourceByteOrder.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoFrame.h"
#include "picture/undo_test_support.h"
#include "selection/hooks/SelectionViewHooks.h"
#include "scripting/script_stream_support.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/text/ScriptText.h"
#include "shape_fixture.h"
#include "shapes/ShapeAttrTokens.h"
#include "shapes/ShapeAttributes.h"
#include "shapes/ShapeBounds.h"
#include "shapes/ShapeCreate.h"
#include "shapes/ShapeMemory.h"
#include "shapes/ShapePrefs.h"
#include "shapes/ShapePropertyBar.h"
#include "shapes/ShapesState.h"

namespace {

using namespace shapetest;

// What reached the palettes and the screen.
struct Seen {
  std::vector<std::pair<short, bool>> bools;
  std::vector<short> voids;
  std::vector<std::pair<short, bool>> enabled;
  std::vector<Rect> redrawn;  // the item's bounds as it was redrawn
  std::vector<std::vector<std::uint8_t>> saved;
  short tool = 0;
};
Seen* seen = nullptr;

class ShapeAttributes : public picturetest::UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    seen = &log_;
    ASSERT_TRUE(init_shape_defaults());
    a = Add(&doc->members, 0x112233);
    b = Add(&doc->members, 0x445566);
    group = make_empty_cruiser_group();
    group->selected = true;
    insqueue(doc->members.prev, group);
    in_group = Add(&group->members, 0x112233);
    in_group->selected = false;
    other = Add(&doc->members, 0x778899);
    other->selected = false;
    canvas::main_buffer = doc;
  }
  void TearDown() override {
    term_shape_defaults();
    seen = nullptr;
    UndoTest::TearDown();
  }
  shape* Add(queue* list, std::uint32_t fill) {
    shape* s = rectangle(px(2), px(3), px(20), px(30));
    s->flags |= kCruiserFilled | kCruiserStroked;
    s->fill_color = fill;
    s->stroke_width = px(4);
    s->cap_join = 0x21;
    s->flatness = 2;
    s->name.FromCPtr("Box");
    s->selected = true;
    recompute_shape_bounds(s);
    insqueue(list->prev, s);
    return s;
  }
  static PaletteHooks Palettes() {
    PaletteHooks h;
    h.update_bool_dispatcher = [](short c, bool v, bool) { seen->bools.push_back({c, v}); };
    h.update_void_dispatcher = [](short c, bool) { seen->voids.push_back(c); };
    h.enable_disable_category = [](bool on, short c, bool) { seen->enabled.push_back({c, on}); };
    return h;
  }
  static PictureHooks Screen(PictureHooks h) {
    h.inval_floating_selection = [](canvas*, cruiser* item) { seen->redrawn.push_back(item->bounds); };
    return h;
  }

  Seen log_;
  ScopedRestore<ShapesState> state_{shapes_state};
  ScopedRestore<shape_working_values> working_{shape_working()};
  ScopedRestore<ColourState> colours_{colour_state};
  ScopedHook<PaletteHooks> palettes_{palette_hooks(), Palettes()};
  ScopedHook<PictureHooks> screen_{picture_hooks(), Screen(picture_hooks())};
  ScopedHook<SelectionViewHooks> tool_{selection_view_hooks(), [] {
                                         SelectionViewHooks h = selection_view_hooks();
                                         h.current_tool = [] { return seen->tool; };
                                         return h;
                                       }()};
  ScopedHook<ShapeHostHooks> host_{shape_host_hooks(), [] {
                                     ShapeHostHooks h = shape_host_hooks();
                                     h.save_shape_prefs = [](std::vector<std::uint8_t> const& bytes) {
                                       seen->saved.push_back(bytes);
                                       return true;
                                     };
                                     return h;
                                   }()};
  shape *a = nullptr, *b = nullptr, *in_group = nullptr, *other = nullptr;
  cruiser_group* group = nullptr;
};

TEST_F(ShapeAttributes, TheScanMarksWhatTheSelectedShapesShare) {
  UpdateShapePB(nullptr);
  shape_working_values const& w = shape_working();
  EXPECT_FALSE(w.shape_scan_first);
  EXPECT_FALSE(w.sn_is_single_fill) << "two fill colours: the swatch shows a cross";
  EXPECT_EQ(w.sn_fill, 0x112233u) << "the first shape's";
  EXPECT_TRUE(w.sn_is_single_stroke_width);
  EXPECT_EQ(w.sn_stroke_width, px(4));
  EXPECT_EQ(w.sn_cap, 1);
  EXPECT_EQ(w.sn_join, 2);
  EXPECT_EQ(w.sn_flatness, 2 << 16);
  EXPECT_TRUE(w.sn_is_single_name);
  EXPECT_EQ(std::string(reinterpret_cast<char const*>(w.sn_name + 1), w.sn_name[0]), "Box");
  EXPECT_EQ(log_.enabled, (std::vector<std::pair<short, bool>>{{kCatShapeStroke, true},
                                                               {kCatShapeFillBox, true},
                                                               {kCatShapeFillColour, true},
                                                               {kCatShapeStrokeColour, true}}));

  // Each value that differs clears its mark alone.
  struct Case {
    char const* what;
    void (*change)(shape*);
    bool shape_working_values::*single;
  } const cases[] = {
      {"fill on", [](shape* s) { s->flags &= ~kCruiserFilled; },
       &shape_working_values::sn_is_single_has_fill},
      {"stroke on", [](shape* s) { s->flags &= ~kCruiserStroked; },
       &shape_working_values::sn_is_single_has_stroke},
      {"winding", [](shape* s) { s->flags |= kShapeEvenOdd; },
       &shape_working_values::sn_is_single_even_odd_fill},
      {"cap", [](shape* s) { s->cap_join = 0x22; }, &shape_working_values::sn_is_single_cap},
      {"join", [](shape* s) { s->cap_join = 0x11; }, &shape_working_values::sn_is_single_join},
      {"stroke colour", [](shape* s) { s->stroke_color = 1; }, &shape_working_values::sn_is_single_stroke},
      {"fill opacity", [](shape* s) { s->fill_opacity = 7; },
       &shape_working_values::sn_is_single_fill_opacity},
      {"stroke opacity", [](shape* s) { s->stroke_opacity = 7; },
       &shape_working_values::sn_is_single_stroke_opacity},
      {"width", [](shape* s) { s->stroke_width = px(1); }, &shape_working_values::sn_is_single_stroke_width},
      {"miter", [](shape* s) { s->miter_limit = px(1); }, &shape_working_values::sn_is_single_miter_limit},
      {"flatness", [](shape* s) { s->flatness = 9; }, &shape_working_values::sn_is_single_flatness},
      {"name", [](shape* s) { s->name.FromCPtr("Boxes"); }, &shape_working_values::sn_is_single_name},
  };
  b->fill_color = a->fill_color;
  for (Case const& c : cases) {
    shape saved_b;
    saved_b = *b;
    c.change(b);
    UpdateShapePB(nullptr);
    EXPECT_FALSE(w.*c.single) << c.what;
    EXPECT_TRUE(w.sn_is_single_fill) << c.what;
    *b = saved_b;
  }
}

TEST_F(ShapeAttributes, WithoutShapesTheControlsAreDisabled) {
  for (shape* s : {a, b}) s->selected = false;
  group->selected = false;
  UpdateShapePB(nullptr);
  EXPECT_EQ(log_.enabled, (std::vector<std::pair<short, bool>>{{kCatShapeStroke, false},
                                                               {kCatShapeFillBox, false},
                                                               {kCatShapeFillColour, false},
                                                               {kCatShapeStrokeColour, false}}));
  EXPECT_TRUE(log_.bools.empty());
  log_.enabled.clear();
  UpdateShapePB(other);
  EXPECT_TRUE(log_.enabled.front().second) << "the item given is scanned";
}

TEST_F(ShapeAttributes, SettersReachShapesThroughGroupsAndRoundTheFlatness) {
  shape_working_values& w = shape_working();
  w.sn_flatness = 0x28000;  // 2.5 rounds up
  set_flatness_proc(group);
  EXPECT_EQ(in_group->flatness, 3);
  w.sn_flatness = 0x27FFF;
  set_flatness_proc(in_group);
  EXPECT_EQ(in_group->flatness, 2);
  w.sn_cap = 2;
  set_cap_proc(group);
  EXPECT_EQ(in_group->cap_join, 0x22) << "the join's bits stay";
  w.sn_join = 0;
  set_join_proc(in_group);
  EXPECT_EQ(in_group->cap_join, 0x02);
  w.sn_even_odd_fill = 1;
  set_even_odd_fill_proc(group);
  EXPECT_TRUE(in_group->even_odd());
  w.sn_name[0] = 3;
  std::memcpy(w.sn_name + 1, "Sky", 3);
  set_name_proc(group);
  EXPECT_EQ(in_group->name.ToUTF8(), "Sky");
  layer* image = picturetest::make_layer(0, 0, 2, 2, 0);
  set_fill_proc(image);  // another kind: nothing, no crash
  dispose_cruiser(image);
}

TEST_F(ShapeAttributes, TurningTheStrokeOffRedrawsTheOldAreaFirst) {
  Rect const stroked = a->bounds;
  set_pb_shape_stroke(false);
  EXPECT_FALSE(a->stroked());
  EXPECT_FALSE(in_group->stroked()) << "a selected group's shapes";
  EXPECT_TRUE(other->stroked()) << "unselected shapes keep theirs";
  ASSERT_FALSE(log_.redrawn.empty());
  EXPECT_EQ(log_.redrawn.front().left, stroked.left) << "the stroke's area is redrawn before it shrinks";
  EXPECT_LT(a->bounds.right - a->bounds.left, stroked.right - stroked.left);
  EXPECT_TRUE(doc->changed);
  EXPECT_EQ(log_.bools.back(), (std::pair<short, bool>{kCatShapeStroke, false}));

  set_pb_shape_fill_color(0xFFABCDEF);
  EXPECT_EQ(b->fill_color, 0xABCDEFu);
  EXPECT_EQ(other->fill_color, 0x778899u);
  EXPECT_EQ(log_.voids.back(), kCatShapeFillColour);
}

TEST_F(ShapeAttributes, EachToolKeepsItsOwnDefaults) {
  struct Case {
    short tool;
    std::uint32_t fill_bits, stroke_bits;          // of tool_flags
    std::uint32_t template_fill, template_stroke;  // of the template's flag word
  } const cases[] = {
      {9, kPenShapesFill | kClosingFills, kPenShapesStroke | kClosingStrokes, 0, 0},
      {10, kPenShapesFill | kClosingFills, kPenShapesStroke | kClosingStrokes, 0, 0},
      {11, 0, 0, kCruiserFilled, kCruiserStroked},
      {12, 0, 0, kCruiserFilled, kCruiserStroked},
      {3, 0, 0, 0, 0},
  };
  for (Case const& c : cases) {
    log_.tool = c.tool;
    shapes_preferences.tool_flags = 0;
    shape_defaults->flags = 0;
    set_pb_shape_default_fill(true);
    EXPECT_EQ(shapes_preferences.tool_flags, c.fill_bits) << c.tool;
    EXPECT_EQ(shape_defaults->flags, c.template_fill) << c.tool;
    set_pb_shape_default_fill(false);
    set_pb_shape_default_stroke(true);
    EXPECT_EQ(shapes_preferences.tool_flags, c.stroke_bits) << c.tool;
    EXPECT_EQ(shape_defaults->flags, c.template_stroke) << c.tool;
    EXPECT_EQ(GetDefaultPenShapeStroke(), c.stroke_bits != 0) << c.tool;
    EXPECT_EQ(GetDefaultRectShapeStroke(), c.template_stroke != 0) << c.tool;
  }
  EXPECT_TRUE(a->filled()) << "no selected shape changes";

  log_.tool = 11;
  fore_rgb_color = 0x0000FF;
  back_rgb_color = 0x00FF00;
  ResetShapePB();
  EXPECT_EQ(GetDefaultShapeStrokeColor(), 0x0000FFu);
  EXPECT_EQ(GetDefaultShapeFillColor(), 0x00FF00u);
  EXPECT_TRUE(GetDefaultRectShapeFill());
  EXPECT_FALSE(GetDefaultRectShapeStroke());
  log_.tool = 9;
  ResetShapePB();
  EXPECT_FALSE(GetDefaultPenShapeFill());
  EXPECT_TRUE(GetDefaultPenShapeStroke());
}

TEST_F(ShapeAttributes, SetAsDefaultsMakesNewRectanglesUseTheValues) {
  log_.tool = 11;
  shape_working_values& w = shape_working();
  w.sn_has_fill = 0;
  w.sn_has_stroke = 1;
  w.sn_fill = 0x010203;
  w.sn_stroke = 0x0A0B0C;
  w.sn_stroke_width = px(6.5);
  w.sn_miter_limit = px(2);
  w.sn_cap = 2;
  w.sn_join = 1;
  w.sn_flatness = 0x38000;
  w.sn_fill_opacity = 100;
  w.sn_stroke_opacity = 200;
  set_shape_defaults();
  Rect const r{10, 10, 40, 60};
  std::unique_ptr<shape> made(make_shape(doc, &r, kShapeRectangle, 4, -1));
  ASSERT_TRUE(made);
  EXPECT_FALSE(made->filled());
  EXPECT_TRUE(made->stroked());
  EXPECT_EQ(made->stroke_color, 0x0A0B0Cu);
  EXPECT_EQ(made->stroke_width, px(6.5));
  EXPECT_EQ(made->cap_join, 0x12);
  EXPECT_EQ(made->flatness, 4);
  EXPECT_EQ(made->stroke_opacity, 200);
  EXPECT_EQ(fore_rgb_color, 0x0A0B0Cu) << "the palette shows the stroke as foreground";
  EXPECT_EQ(back_rgb_color, 0x010203u);
  EXPECT_EQ(a->stroke_color, 0u) << "the palette's change did not reach the selected shapes";
  ASSERT_EQ(log_.saved.size(), 1u) << "the preferences were saved";
  shapes_prefs stored;
  DecodeShapePrefs(log_.saved[0].data(), stored);
  EXPECT_EQ(stored.stroke_width, std::uint32_t(px(6.5)));
  EXPECT_EQ(stored.line_cap, 2);
  EXPECT_EQ(stored.line_join, 1);
  EXPECT_EQ(stored.flatness, 4);
  EXPECT_EQ(stored.flag_word & (kCruiserFilled | kCruiserStroked), kCruiserStroked);
}

TEST_F(ShapeAttributes, UndoGivesBackEveryAttributeAndALongName) {
  std::string const long_name = "A name well beyond thirty-one bytes";
  a->name.FromCPtr(long_name.c_str());
  undo_shape_attr record;
  record.shape = a;
  save_shape_attributes(&record);
  a->fill_color = 5;
  a->flags &= ~kCruiserFilled;
  a->stroke_opacity = 9;
  a->name.FromCPtr("Short");
  a->flags |= kShapePointsLocked;  // a walk holds the points as undo runs
  swap_shape_attributes(&record);
  EXPECT_EQ(a->fill_color, 0x112233u);
  EXPECT_TRUE(a->filled());
  EXPECT_EQ(a->stroke_opacity, 65535);
  EXPECT_EQ(a->name.ToUTF8(), long_name);
  EXPECT_TRUE(a->flags & kShapePointsLocked) << "the lock stays the live shape's";
  swap_shape_attributes(&record);  // redo
  EXPECT_EQ(a->fill_color, 5u);
  EXPECT_EQ(a->name.ToUTF8(), "Short");
}

TEST_F(ShapeAttributes, TheMarqueeSwitchFlipsAndRefreshes) {
  bool const before = display_shape_marquee;
  toggle_display_shape_marquee();
  EXPECT_NE(display_shape_marquee, before);
  EXPECT_EQ(log_.bools.back(), (std::pair<short, bool>{kCatShapeMarquee, !before}));
  EXPECT_EQ(log_.redrawn.size(), 3u) << "the selected layers: two shapes and the group";
  toggle_display_shape_marquee();
  EXPECT_EQ(display_shape_marquee, before);
}

TEST(ShapePrefsRecord, OnDiskTheWordsAreBigEndianAndTheLastTwoBytesStay) {
  shapes_prefs r;
  r.tool_flags = 0x01020304;
  r.flatness = 0x0506;
  r.pick_distance = 0x0A0B0C0D;
  r.pick_hidden = 0x11;
  std::vector<std::uint8_t> bytes = EncodeShapePrefs(r);
  ASSERT_EQ(bytes.size(), kShapePrefsSize);
  bytes[61] = 0x22;
  std::vector<std::uint8_t> disk = bytes;
  ASSERT_TRUE(ByteSwapper(0, static_cast<unsigned long>(platform::MakeResType("SHPF")), long(disk.size()),
                          reinterpret_cast<char*>(disk.data())));
  struct Case {
    std::size_t at;
    std::vector<std::uint8_t> expected;
  } const cases[] = {
      {0, {1, 2, 3, 4}}, {8, {0x00, 0x60, 0x60, 0xFF}},  {40, {0, 7, 0, 0}},
      {48, {5, 6}},      {56, {0x0A, 0x0B, 0x0C, 0x0D}}, {60, {0x11, 0x22}},  // bytes, as they are
  };
  for (Case const& c : cases)
    EXPECT_EQ(
        std::vector<std::uint8_t>(disk.begin() + long(c.at), disk.begin() + long(c.at + c.expected.size())),
        c.expected)
        << c.at;
  ASSERT_TRUE(ByteSwapper(1, static_cast<unsigned long>(platform::MakeResType("SHPF")), long(disk.size()),
                          reinterpret_cast<char*>(disk.data())));
  EXPECT_EQ(disk, bytes) << "read back as written";
}

}  // namespace

namespace {

// The attribute steps against the same shapes: a and b selected, other not.
class ShapeAttributeSteps : public ShapeAttributes {
 protected:
  void SetUp() override {
    ShapeAttributes::SetUp();
    ASSERT_TRUE(initialize_scripts(shape_attribute_script_handlers()));
  }
  void TearDown() override {
    terminate_scripts();
    ShapeAttributes::TearDown();
  }
  static bool Parse(session_channel* channel, std::string const& text) {
    std::size_t const end = text.find('\n');
    std::istringstream rest(text.substr(end + 1));
    init_scriptin_stream(rest);
    bool const ok = picturetest::parse_script_line(channel, text.substr(0, end));
    term_scriptin_stream();
    return ok;
  }
  static void Name(char const* text) {
    shape_working_values& w = shape_working();
    w.sn_name[0] = static_cast<unsigned char>(std::strlen(text));
    std::memcpy(w.sn_name + 1, text, w.sn_name[0]);
  }
};

TEST_F(ShapeAttributeSteps, WhatTheDialogChangedPrintsReadsBackAndPlaysOnTheSelection) {
  shape_working_values& w = shape_working();
  w.sn_stroke_opacity = 0xffff;
  w.sn_fill = 0x010203;
  Name("Big");
  bool present[kShapeAttrCount] = {};
  present[kAttrStrokeOpacity] = present[kAttrFillColor] = present[kAttrName] = true;
  auto recording = open_memory_writer(true);
  rec_set_shape_attributes(present);
  picturetest::Bytes const token = picturetest::bytes_of(*recording);
  EXPECT_EQ(token.size(), 34u + 4 + 4 + 4);
  std::string const text =
      "set_shape_attr recordlist 0 0 0 1 0 0 0 0 1 0 0 0 1\n"
      "stroke_opacity 1.000\n"
      "fill_color red 1 green 2 blue 3\n"
      "shape_name \"Big\"\n"
      "end_shape_attributes\n";
  EXPECT_EQ(picturetest::print_stream(token), text);

  auto writer = open_memory_writer(false);
  ASSERT_TRUE(Parse(writer.get(), text)) << script_parse_error().code;
  picturetest::Bytes const read = picturetest::bytes_of(*writer);
  ASSERT_EQ(read.size(), token.size());
  a->stroke_opacity = 7;
  ASSERT_TRUE(picturetest::run_stream(read, kHandlerPlayBack));
  for (shape* s : {a, b}) {
    EXPECT_EQ(s->stroke_opacity, 0xffff) << "1.000 read back is 0xffff";
    EXPECT_EQ(s->fill_color, 0x010203u);
    EXPECT_EQ(s->name.ToUTF8(), "Big");
  }
  EXPECT_EQ(other->fill_color, 0x778899u) << "a shape not selected keeps its colour";
}

TEST_F(ShapeAttributeSteps, ANameTakesItsLengthByteAndTextPaddedToEven) {
  struct Case {
    char const* name;
    std::size_t length;
  } const cases[] = {{"", 36}, {"abc", 38}, {"abcd", 40}};
  bool present[kShapeAttrCount] = {};
  present[kAttrName] = true;
  for (Case const& k : cases) {
    Name(k.name);
    auto recording = open_memory_writer(true);
    rec_set_shape_attributes(present);
    picturetest::Bytes const token = picturetest::bytes_of(*recording);
    EXPECT_EQ(token.size(), k.length) << '"' << k.name << '"';
    EXPECT_EQ(picturetest::print_stream(token).find(std::string("shape_name \"") + k.name + "\"\n") !=
                  std::string::npos,
              true);
  }
}

TEST_F(ShapeAttributeSteps, TheDefaultsReadBackToTheSameStepAndBecomeTheDefaults) {
  shape_working_values& w = shape_working();
  w.sn_has_stroke = 1;
  w.sn_stroke = 0x0A0B0C;
  w.sn_stroke_width = px(6.5);
  w.sn_stroke_opacity = 0x8000;
  w.sn_cap = 2;
  w.sn_join = 1;
  w.sn_miter_limit = px(4);
  w.sn_has_fill = 0;
  w.sn_fill = 0x102030;
  w.sn_fill_opacity = 0x4000;
  w.sn_even_odd_fill = 1;
  w.sn_flatness = px(3);
  auto recording = open_memory_writer(true);
  rec_set_default_shape_attributes();
  picturetest::Bytes const token = picturetest::bytes_of(*recording);
  ASSERT_EQ(token.size(), 46u);
  std::string const text =
      "set_def_shape_attr stroke 1 s_color red 10 green 11 blue 12\n"
      "set_def_shape_attr2 s_width  6.5 s_opacity 0.500 cap 2 join 1 m_limit  4.0 fill 0\n"
      "set_def_shape_attr3 f_color red 16 green 32 blue 48\n"
      "set_def_shape_attr4 f_opacity 0.250 eo_fill 1 flatness   3\n"
      "end_def_shape_attr\n";
  EXPECT_EQ(picturetest::print_stream(token), text);
  auto writer = open_memory_writer(false);
  ASSERT_TRUE(Parse(writer.get(), text)) << script_parse_error().code;
  EXPECT_EQ(picturetest::bytes_of(*writer), token);

  w = shape_working_values{};
  ASSERT_TRUE(picturetest::run_stream(token, kHandlerPlayBack));
  EXPECT_EQ(shape_working().sn_stroke_width, px(6.5));
  EXPECT_EQ(shape_working().sn_fill_opacity, 0x4000);
  ASSERT_EQ(log_.saved.size(), 1u) << "the defaults were stored";
  Rect const r{10, 10, 40, 60};
  std::unique_ptr<shape> made(make_shape(doc, &r, kShapeRectangle, 4, -1));
  ASSERT_TRUE(made);
  EXPECT_EQ(made->stroke_color, 0x0A0B0Cu);
  EXPECT_EQ(made->stroke_width, px(6.5));
}

TEST_F(ShapeAttributeSteps, MalformedTextFailsAndWritesNothing) {
  char const* const cases[] = {
      "set_shape_attr recordlist 1 0 0 0 0 0 0 0 0 0 0 0\n",                                  // twelve flags
      "set_shape_attr 1 0 0 0 0 0 0 0 0 0 0 0 0\n",                                           // no recordlist
      "set_shape_attr recordlist 1 0 0 0 0 0 0 0 0 0 0 0 0\nfill 1\nend_shape_attributes\n",  // wrong line
      "set_shape_attr recordlist 1 0 0 0 0 0 0 0 0 0 0 0 0\nstroke 1\n",  // no closing line
      "set_shape_attr recordlist 0 0 0 0 0 0 0 0 0 0 0 0 1\nshape_name Big\nend_shape_attributes\n",  // unquoted
      "set_def_shape_attr stroke 1 s_color red 10 green 11 blue 12\n"
      "set_def_shape_attr3 f_color red 16 green 32 blue 48\n",  // a line missing
      "set_def_shape_attr stroke 1 s_color red 10 green 11\n",  // blue missing
  };
  for (char const* text : cases) {
    auto writer = open_memory_writer(false);
    reset_script_parse_error();
    EXPECT_FALSE(Parse(writer.get(), text)) << text;
    EXPECT_NE(script_parse_error().code, 0) << text;
    EXPECT_TRUE(picturetest::bytes_of(*writer).empty()) << text;
  }
  // A name reaching past the step's length.
  picturetest::Bytes damaged = {0, 214, 0, 0, 0, 0, 0, 36};
  for (int i = 0; i < 12; ++i) damaged.insert(damaged.end(), {0, 0});
  damaged.insert(damaged.end(), {0, 1, 9, 'x', 'y', 'z'});
  damaged[7] = std::uint8_t(damaged.size());
  EXPECT_EQ(picturetest::print_stream(damaged).rfind("(failed)", 0), 0u);
}

}  // namespace
