// Rotate and Scale of the selected layers: the dialogs' fields and their refusals, image layers
// replaced by turned or resampled copies placed about the current layer's centre, shapes turned or
// scaled about the mean of their centres, one undo step each, and the tokens that print, parse and
// play back the same change. The outline geometry the drags use is checked on its own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "app/effects/EffectDialogs.h"
#include "effect_document.h"
#include "effects/orientation/LayerOutlines.h"
#include "effects/orientation/RotateLayers.h"
#include "effects/orientation/ScaleLayers.h"
#include "headless_dialogs.h"
#include "picture/model/Shape.h"
#include "picture/tree/LayerVisitors.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "shapes/ShapeCreate.h"

namespace effecttest {
namespace {

using platform::DialogAnswer;

// Runs the rotate and scale commands on a document held by the fixture and compares bounds,
// pixels, undo frames and recorded bytes before and after. A command is reached in three ways:
// through a dialog whose answers are queued beforehand, by setting rotate_state() or scale_state()
// and calling the perform function, or by handing token bytes to a script handler. Parsed turns a
// text line into such bytes, and Printed and Play consume them. The queue and recorder of the
// dialogs are shared state, so the dialog loops clear and refill them per case. The LayerOutlines
// tests need no document and work on corner points alone.
class RotateScaleTest : public EffectDocument {
 protected:
  void SetUp() override {
    EffectDocument::SetUp();
    // A fatal failure here makes gtest skip the test body, so no command runs without the scripted
    // dialogs.
    ASSERT_TRUE(dialogs.ready());
  }
  // The layer's pixels, row by row.
  static std::vector<uint32_t> Pixels(layer const* l) {
    std::vector<uint32_t> out;
    // Bounds are in document coordinates with bottom and right exclusive, while GetPixel is given
    // positions less the layer's origin. Two layers at different places with the same picture
    // therefore give equal vectors.
    for (short y = l->bounds.top; y < l->bounds.bottom; ++y)
      for (short x = l->bounds.left; x < l->bounds.right; ++x)
        out.push_back(l->color_db->GetPixel(short(y - l->origin_v), short(x - l->origin_h)));
    return out;
  }
  layer* Current() const { return static_cast<layer*>(doc->current_layer); }
  layer* Selected(Rect r) {
    layer* l = AddLayer(r);
    l->selected = true;
    return l;
  }
  int StopAlerts() {
    int n = 0;
    // Counts everything recorded since the last clear(), so a loop must clear the recorder before
    // each case.
    for (auto const& r : dialogs.host.recorder().records()) n += r.kind == platform::DialogKind::Stop;
    return n;
  }
  // Dividing by 2.0 keeps the half pixel of an odd size: edges 10 and 25 give 17.5.
  static double CentreX(cruiser const* c) { return (c->bounds.left + c->bounds.right) / 2.0; }
  static double CentreY(cruiser const* c) { return (c->bounds.top + c->bounds.bottom) / 2.0; }
  void ClearFrames() {
    while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
  }
  // A token's line as its handler prints it.
  static std::string Printed(script_handler proc, Bytes const& bytes) {
    // open_memstream sets text and size reliably only at a flush or close, so the string is built
    // after fclose. The buffer then belongs to this function and is released with free.
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    script_output_file() = out;
    auto reader = open_memory_reader(bytes);
    token_header h{};
    // The header is read first, which leaves the reader at the token's value when the handler
    // takes over.
    EXPECT_EQ(session_get_bytes(reader.get(), &h, sizeof h, kValueHeader), 0);
    EXPECT_TRUE(proc(kHandlerPrintText, reader.get(), &h, nullptr, false));
    // Cleared before the stream is closed, so that no later print reaches a closed file.
    script_output_file() = nullptr;
    std::fclose(out);
    std::string s(text, size);
    std::free(text);
    return s;
  }
  // The line is taken by value because the handler moves a non-const cursor through its
  // characters. Bytes come back even when parsing fails, so callers look at ok first.
  static Bytes Parsed(script_handler proc, std::string line, bool* ok) {
    char* cursor = line.data();
    auto writer = open_memory_writer(false);
    *ok = proc(kHandlerParseText, writer.get(), nullptr, &cursor, false);
    return bytes_of(*writer);
  }
  // Returns void because the ASSERT macros need it. A fatal failure leaves only Play, and the
  // calling test goes on.
  static void Play(script_handler proc, Bytes const& bytes) {
    auto reader = open_memory_reader(bytes);
    token_header h{};
    ASSERT_EQ(session_get_bytes(reader.get(), &h, sizeof h, kValueHeader), 0);
    ASSERT_TRUE(proc(kHandlerPlayBack, reader.get(), &h, nullptr, false));
  }

  // Answers go in through host.script() before a command runs, and what was shown is read from
  // host.recorder() afterwards.
  HeadlessDialogs dialogs;
};

// --- Rotate --------------------------------------------------------------------------------------

TEST_F(RotateScaleTest, RotateDialogFoldsRefusesAndReplacesTheLayerEvenAtZero) {
  struct Case {
    const char* name;
    DialogAnswer answer;
    float angle;  // the angle turned by and recorded
    int frames;
    int alerts;  // stop alerts; the dialog stays up after each
  } const cases[] = {
      {"0 replaces the layer", DialogAnswer::hit(1, kRotateDialog).type(3, "0"), 0.0f, 1, 0},
      {"190 folds to -170", DialogAnswer::hit(1, kRotateDialog).type(3, "190"), -170.0f, 1, 0},
      {"400 is refused", DialogAnswer::hit(1, kRotateDialog).type(3, "400").thenHit(2), 0, 0, 1},
      {"no number", DialogAnswer::hit(1, kRotateDialog).type(3, "ten").thenHit(2), 0, 0, 1},
      {"Cancel", DialogAnswer::hit(2, kRotateDialog).type(3, "30"), 0, 0, 0},
  };
  // Each case starts with a layer of its own and an empty undo stack, which is why the frame count
  // can be compared as an absolute number.
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    layer* l = Selected(Rect{10, 10, 20, 26});
    set_floating_picture(doc, l);
    std::vector<uint32_t> const before = Pixels(l);
    // A fresh writer per case, so the recorded bytes are those of this command alone.
    recording = open_memory_writer(true);
    dialogs.host.recorder().clear();
    dialogs.host.script().push(c.answer);
    do_rotate(rotate_selection);
    EXPECT_EQ(Frames(), c.frames);
    EXPECT_EQ(StopAlerts(), c.alerts);
    if (c.frames == 0) {
      EXPECT_EQ(Current(), l) << "nothing changed";
      EXPECT_TRUE(bytes_of(*recording).empty());
    } else {
      EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kMenuTextRotate);
      EXPECT_NE(Current(), l) << "a new layer in its place";
      // The state holds the folded angle, not the typed one: after 190 it is -170. Whole degrees
      // are exact in a float, so plain equality is enough.
      EXPECT_EQ(rotate_state().rotate_angle, c.angle);
      float const a = c.angle;
      Bytes expected{0, 44, 0, 0, 0, 0, 0, 12};
      unsigned char b[4];
      std::memcpy(b, &a, 4);
      // The float is recorded highest byte first, so the bytes of a little-endian host are
      // appended from last to first. For -170 they are C3 2A 00 00.
      for (int i = 3; i >= 0; --i) expected.push_back(b[i]);
      EXPECT_EQ(bytes_of(*recording), expected);
      if (c.angle == 0) {
        EXPECT_EQ(Pixels(Current()), before);
      }
      undo(false);
      // Undo must bring back the same layer object, not an equal copy, because the comparison is
      // of pointers.
      EXPECT_EQ(Current(), l);
      EXPECT_EQ(Pixels(l), before);
    }
    ClearFrames();
    // By now the current layer is l again, either undone or never replaced. It is unlinked before
    // it is deleted, and the pointer is cleared so that the document does not keep a dangling one.
    remqueue(doc->current_layer);
    delete doc->current_layer;
    doc->current_layer = nullptr;
  }
}

TEST_F(RotateScaleTest, ImageLayersTurnAboutTheCurrentLayersCentreAndShapesAboutTheirMeanCentre) {
  // Two image layers, a quarter turn: each turns about its own centre, and the other's centre
  // turns about the current one's (x, y) -> (cx + (y - cy), cy - (x - cx)).
  layer* a = Selected(Rect{10, 10, 20, 30});  // centre (20, 15)
  layer* b = Selected(Rect{24, 40, 30, 44});  // centre (42, 27)
  set_floating_picture(doc, a);
  rotate_state().rotate_angle = 90;
  perform_rotate();
  // One frame covers both layers, so the single undo below has to restore them together.
  EXPECT_EQ(Frames(), 1);
  layer* turnedA = Current();
  ASSERT_NE(turnedA, a);
  EXPECT_NEAR(CentreX(turnedA), 20, 0.5);
  EXPECT_NEAR(CentreY(turnedA), 15, 0.5);
  // The layer was 20 wide and 10 high, and a quarter turn swaps the two.
  EXPECT_EQ(turnedA->bounds.right - turnedA->bounds.left, 10);
  // The copy of b is looked for at the end of the list, where b stood: a replacement keeps its
  // layer's place in the order.
  layer* turnedB = static_cast<layer*>(doc->last_member());
  ASSERT_NE(turnedB, b);
  // With the numbers put in, (42, 27) goes to (32, -7), so a turned layer may lie above the
  // document's top edge. Half a pixel is allowed because bounds are whole numbers.
  EXPECT_NEAR(CentreX(turnedB), 20 + (27 - 15), 0.5);
  EXPECT_NEAR(CentreY(turnedB), 15 - (42 - 20), 0.5);
  undo(false);
  EXPECT_EQ(doc->first_member(), a);
  EXPECT_EQ(doc->last_member(), b);
  ClearFrames();
  // Both layers are still selected and would be turned along with the shapes, so they leave the
  // document first.
  for (cruiser* c : {static_cast<cruiser*>(a), static_cast<cruiser*>(b)}) {
    remqueue(c);
    delete c;
  }
  doc->current_layer = nullptr;

  // Two shapes of different sizes, a half turn: each point p goes to 2m - p about the mean m of
  // their centres, (25, 15), not about the middle of their union, (27, 17).
  shape* s1 = create_shape(doc, Rect{10, 10, 20, 20}, kShapeRectangle);  // centre (15, 15)
  shape* s2 = create_shape(doc, Rect{10, 30, 24, 44}, kShapeRectangle);  // centre (37, 17)
  ASSERT_NE(s1, nullptr);
  ASSERT_NE(s2, nullptr);
  s1->selected = s2->selected = true;
  set_floating_picture(doc, s1);
  auto centre = [](shape const* s, int axis) {
    // fixed_bounds holds 16.16 fixed-point values with the horizontal edges at 0 and 2 and the
    // vertical ones at 1 and 3. This differs from Rect, which starts with top.
    return (s->fixed_bounds[axis] + s->fixed_bounds[axis + 2]) / 2;
  };
  // The expected mean is worked out from the shapes' own bounds before the turn, since
  // perform_rotate changes them in place.
  int32_t const mx = (centre(s1, 0) + centre(s2, 0)) / 2, my = (centre(s1, 1) + centre(s2, 1)) / 2;
  int32_t const x1 = centre(s1, 0), y2 = centre(s2, 1);
  // Only the difference is checked, so the test does not depend on whether creating the shapes
  // added frames.
  int const frames = Frames();
  rotate_state().rotate_angle = 180;
  perform_rotate();
  EXPECT_EQ(Frames(), frames + 1);
  // One shape is checked across and the other down, so an error in either coordinate of the centre
  // shows. Dividing by 65536 turns fixed point into pixels.
  EXPECT_NEAR(centre(s1, 0) / 65536.0, (2 * mx - x1) / 65536.0, 0.01);
  EXPECT_NEAR(centre(s2, 1) / 65536.0, (2 * my - y2) / 65536.0, 0.01);
  undo(false);
  EXPECT_NEAR(centre(s1, 0) / 65536.0, x1 / 65536.0, 0.01);
}

TEST_F(RotateScaleTest, WithNothingToTurnTheDocumentIsStillMarkedChanged) {
  // Cleared first, so a true value afterwards can only come from perform_rotate.
  doc->changed = false;
  rotate_state().rotate_angle = 30;
  perform_rotate();
  EXPECT_TRUE(doc->changed);
  EXPECT_EQ(Frames(), 0);
}

TEST_F(RotateScaleTest, RotateTokenClampsPrintsAndReplaysTheSameTurn) {
  script_handler const handlers[] = {proc_rotate, proc_scale_selection};
  // The handler tables are read only after this call, and terminate_scripts at the end of the test
  // pairs with it.
  ASSERT_TRUE(initialize_scripts(handlers));
  EXPECT_EQ(script_tables()->to_table[kTokenRotate].requirements,
            kNeedsDocument | kNeedsSelectionOrFloatingLayer);
  struct Case {
    // The text is what follows the command word, up to a carriage return. The token clamps to
    // -360..360 where the dialog refuses: 500 becomes 360 here. A word left over after the number
    // makes the parse fail.
    std::string line;
    bool ok;
    std::string printed;
  } const cases[] = {
      {" 30\r", true, "rotate  30.00\n"},
      {" 500\r", true, "rotate 360.00\n"},
      {" -720\r", true, "rotate -360.00\n"},
      {" thirty\r", false, ""},
      {" 30 more\r", false, ""},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.line);
    bool ok = false;
    Bytes const bytes = Parsed(proc_rotate, c.line, &ok);
    EXPECT_EQ(ok, c.ok);
    if (ok) {
      EXPECT_EQ(Printed(proc_rotate, bytes), c.printed);
    }
  }

  // A full turn read from 500 copies the pixels unchanged into a new layer.
  layer* l = Selected(Rect{5, 5, 15, 12});
  set_floating_picture(doc, l);
  std::vector<uint32_t> const before = Pixels(l);
  bool ok = false;
  Play(proc_rotate, Parsed(proc_rotate, " 500\r", &ok));
  EXPECT_NE(Current(), l);
  EXPECT_EQ(Pixels(Current()), before);
  // The single frame belongs to the playback; parsing the line adds none.
  EXPECT_EQ(Frames(), 1);

  // What the command records plays back to the same layer.
  recording = open_memory_writer(true);
  rotate_state().rotate_angle = 30;
  // The starting layer is now the copy made by the playback above, so undo must lead back to this
  // one and not to l.
  layer* from = Current();
  perform_rotate();
  // perform_rotate was called without the dialog, so the token is written by a separate call, from
  // the angle still in the state.
  rec_rotate(false);
  Rect const turned = Current()->bounds;
  std::vector<uint32_t> const pixels = Pixels(Current());
  Bytes const token = bytes_of(*recording);
  undo(false);
  ASSERT_EQ(Current(), from);
  // Wiped so that the replay has to take its 30 degrees from the token; a leftover angle would
  // hide a handler that ignores its bytes.
  rotate_state().rotate_angle = 0;
  Play(proc_rotate, token);
  EXPECT_EQ(Current()->bounds.left, turned.left);
  EXPECT_EQ(Current()->bounds.top, turned.top);
  EXPECT_EQ(Current()->bounds.right, turned.right);
  // Equal widths and equally long pixel vectors also settle the height, so bottom needs no check
  // of its own.
  EXPECT_EQ(Pixels(Current()), pixels);
  terminate_scripts();
}

// --- Scale ---------------------------------------------------------------------------------------

TEST_F(RotateScaleTest, ScaleDialogKeepsProportionsRefusesAndCancelChangesNothing) {
  struct Case {
    const char* name;
    DialogAnswer answer;
    // The Rect used below runs top, left, bottom, right, so {10, 10, 18, 20} is 10 wide and 8
    // high. Typing 50 into one field alone gives 5 x 4 because the other factor follows it.
    short width, height;  // of the layer afterwards (10 x 8 before)
    int frames, alerts;
  } const cases[] = {
      {"100 % replaces the layer", DialogAnswer::hit(1, kScaleDialog), 10, 8, 1, 0},
      {"50 with proportions", DialogAnswer::hit(1, kScaleDialog).type(3, "50"), 5, 4, 1, 0},
      {"a corner dragged past its opposite", DialogAnswer::hit(1, kScaleDialog).type(3, "-50").thenHit(2), 10,
       8, 0, 1},
      {"under 0.1", DialogAnswer::hit(1, kScaleDialog).type(4, "0.05").thenHit(2), 10, 8, 0, 1},
      {"no number", DialogAnswer::hit(1, kScaleDialog).type(4, "half").thenHit(2), 10, 8, 0, 1},
      {"Cancel", DialogAnswer::hit(2, kScaleDialog).type(3, "200"), 10, 8, 0, 0},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    layer* l = Selected(Rect{10, 10, 18, 20});
    set_floating_picture(doc, l);
    std::vector<uint32_t> const before = Pixels(l);
    recording = open_memory_writer(true);
    dialogs.host.recorder().clear();
    dialogs.host.script().push(c.answer);
    // The return value agrees with the frame count: 1 after a scale, 0 after Cancel or a refusal
    // that ends in Cancel.
    EXPECT_EQ(do_scale(scale_selection), c.frames);
    EXPECT_EQ(Frames(), c.frames);
    EXPECT_EQ(StopAlerts(), c.alerts);
    layer* now = Current();
    EXPECT_EQ(now->bounds.right - now->bounds.left, c.width);
    EXPECT_EQ(now->bounds.bottom - now->bounds.top, c.height);
    if (c.frames == 0) {
      EXPECT_EQ(now, l);
      EXPECT_TRUE(bytes_of(*recording).empty());
    } else {
      EXPECT_NE(now, l);
      EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kMenuTextScale);
      EXPECT_NEAR(CentreX(now), 15, 0.5) << "scaled about its own centre";
      EXPECT_NEAR(CentreY(now), 14, 0.5);
      // Eight bytes come before the two factors, which take four bytes each.
      EXPECT_EQ(bytes_of(*recording).size(), 16u);
      // In this branch a width of 10 singles out the 100 % case, whose copy must match pixel for
      // pixel.
      if (c.width == 10) {
        EXPECT_EQ(Pixels(now), before);
      }
      undo(false);
      EXPECT_EQ(Current(), l);
    }
    ClearFrames();
    remqueue(doc->current_layer);
    delete doc->current_layer;
    doc->current_layer = nullptr;
  }
}

TEST_F(RotateScaleTest, ScaleTokenClampsBelowTheDialogsLimitAndReplays) {
  script_handler const handlers[] = {proc_rotate, proc_scale_selection};
  ASSERT_TRUE(initialize_scripts(handlers));
  EXPECT_EQ(script_tables()->to_table[kTokenScaleSelection].requirements,
            kNeedsDocument | kNeedsSelectionOrFloatingLayer);
  struct Case {
    // Both factors must be given, x before y. Values out of range are pulled in rather than
    // refused, so 5000 becomes 1000.
    std::string line;
    bool ok;
    std::string printed;
  } const cases[] = {
      {" xfactor 50 yfactor 200\r", true, "scale_selection xfactor   50.00 yfactor  200.00\n"},
      {" xfactor 0.05 yfactor 5000\r", true, "scale_selection xfactor    0.10 yfactor 1000.00\n"},
      {" xfactor 50\r", false, ""},
      {" yfactor 50 xfactor 50\r", false, ""},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.line);
    bool ok = false;
    Bytes const bytes = Parsed(proc_scale_selection, c.line, &ok);
    EXPECT_EQ(ok, c.ok);
    if (ok) {
      EXPECT_EQ(Printed(proc_scale_selection, bytes), c.printed);
    }
  }
  bool ok = false;
  Bytes const low = Parsed(proc_scale_selection, " xfactor 0.05 yfactor 100\r", &ok);
  // Fatal, because the bytes are indexed up to 11 just below.
  ASSERT_EQ(low.size(), 16u);
  float x = 0;
  // The x factor lies at bytes 8 to 11, highest first, and is reversed for a little-endian host.
  // The value 0.0999 prints as 0.10 with two decimals, so only the raw bytes show the real floor.
  unsigned char b[4] = {low[11], low[10], low[9], low[8]};
  std::memcpy(&x, b, 4);
  EXPECT_FLOAT_EQ(x, 0.0999f) << "the script's floor lies under the dialog's";

  // The recorded token plays back to the same layer.
  layer* l = Selected(Rect{10, 10, 18, 20});
  set_floating_picture(doc, l);
  Bytes const token = Parsed(proc_scale_selection, " xfactor 150 yfactor 50\r", &ok);
  Play(proc_scale_selection, token);
  Rect const scaled = Current()->bounds;
  std::vector<uint32_t> const pixels = Pixels(Current());
  // 150 % of 10 is 15 and 50 % of 8 is 4. Unequal factors would reveal a handler that swaps them.
  EXPECT_EQ(scaled.right - scaled.left, 15);
  EXPECT_EQ(scaled.bottom - scaled.top, 4);
  EXPECT_EQ(Frames(), 1);
  // The second playback must start from the original layer again; on the scaled copy it would
  // scale twice.
  undo(false);
  ASSERT_EQ(Current(), l);
  Play(proc_scale_selection, token);
  EXPECT_EQ(Current()->bounds.left, scaled.left);
  EXPECT_EQ(Current()->bounds.top, scaled.top);
  EXPECT_EQ(Pixels(Current()), pixels);
  terminate_scripts();
}

TEST_F(RotateScaleTest, ShapesScaleAboutTheMeanOfTheirCentres) {
  shape* s1 = create_shape(doc, Rect{10, 10, 20, 20}, kShapeRectangle);
  shape* s2 = create_shape(doc, Rect{10, 30, 24, 44}, kShapeRectangle);
  ASSERT_NE(s1, nullptr);
  ASSERT_NE(s2, nullptr);
  s1->selected = s2->selected = true;
  set_floating_picture(doc, s1);
  int32_t const w1 = s1->fixed_bounds[2] - s1->fixed_bounds[0];
  // Set directly, without the dialog, so the unequal factors stand as given.
  scale_state().scale_xfactor = 200;
  scale_state().scale_yfactor = 100;
  int const frames = Frames();
  perform_scale();
  EXPECT_EQ(Frames(), frames + 1);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kMenuTextScale);
  // A ratio of two fixed-point widths needs no conversion to pixels.
  EXPECT_NEAR(double(s1->fixed_bounds[2] - s1->fixed_bounds[0]) / w1, 2.0, 0.05);
  undo(false);
  // Exact equality: undo has to put the old bounds back, and scaling by the inverse factor could
  // leave a rounding error.
  EXPECT_EQ(s1->fixed_bounds[2] - s1->fixed_bounds[0], w1);
}

// --- The outlines ----------------------------------------------------------------------------------

TEST(LayerOutlines, AnglesFoldIntoAHalfTurnAndTheOutlineTurnsAboutItsMiddle) {
  struct Case {
    double given, folded;
  } const cases[] = {{190, -170}, {-190, 170}, {400, 40}, {-540, -180}, {180, 180}, {0, 0}};
  // Folding adds or takes off whole turns: 190 - 360 is -170 and -540 + 360 is -180. Both -180 and
  // 180 stay as they are. 400 folds to 40 here although the dialog refuses it, so the refusal is
  // not made by this function.
  for (auto const& c : cases) EXPECT_DOUBLE_EQ(fold_rotate_angle(c.given), c.folded) << c.given;

  Rect const r{10, 20, 31, 41};  // corners (20, 10) .. (40, 30), middle (30, 20)
  rot q;
  make_rot(&r, &q);
  // Outline corners lie on the last pixel inside, one less than the Rect's exclusive edges: 41
  // gives 40 and 31 gives 30.
  EXPECT_EQ(q.p[2].x, 40);
  EXPECT_EQ(q.p[2].y, 30);
  // The angle is in radians, and a positive one turns clockwise on the screen. That is the
  // opposite sense to perform_rotate, where 90 degrees moves a point on the right to the top.
  rotate_rot(&q, std::numbers::pi / 2, rot_centre(q));
  // A quarter turn with rows running down takes the top-left corner to the top-right.
  EXPECT_NEAR(q.p[0].x, 40, 0.01);
  EXPECT_NEAR(q.p[0].y, 10, 0.01);
  // A pointer going clockwise on the screen turns the direction up, which the dialog takes as a
  // negative angle.
  EXPECT_GT(dummy_atan2(1, 0), dummy_atan2(0, 1));
}

TEST(LayerOutlines, ScaleDragsGiveTheFactorsAndTakeAnEdgePastTheOtherBackToFivePercent) {
  // Exclusive edges 101 and 41 put the far corner at (100, 40), so pointer positions read directly
  // as percentages of the width.
  Rect const r{0, 0, 41, 101};  // 100 x 40 between the corners: r = 2.5
  struct Case {
    const char* name;
    short handle;
    bool keep, centre;
    outline_point to;  // the pointer's end, from the handle
    float xfactor, yfactor;
    // True when Finish had to replace the dragged outline. In these cases that happens for an edge
    // past its opposite, which becomes 5 %, while a crossed corner keeps its negative factors.
    bool rebuilt;
  } const cases[] = {
      {"right edge out", kRightMid, false, false, {150, 20}, 150, 100, false},
      {"right edge past the left", kRightMid, false, false, {-20, 20}, 5.0f, 100, true},
      {"corner past the opposite", 2, false, false, {-50, -20}, -50, -50, false},
      {"corner, proportions, centre", 2, true, true, {125, 50}, 150, 150, false},
      {"top edge up, proportions", kTopMid, true, false, {50, -20}, 150, 150, false},
      {"bottom edge down, proportions", kBottomMid, true, false, {50, 60}, 150, 150, false},
      {"left edge out, proportions, centre", kLeftMid, true, true, {-25, 20}, 150, 150, false},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    scl q;
    make_scl(&r, &q);
    ScaleDrag drag(q, c.handle, q.p[c.handle], c.keep, c.centre, scl_ratio(q));
    // Copied before the first Step, which moves the handle inside q.
    outline_point const from = q.p[c.handle];
    // Step takes the pointer's absolute position. For the edge dragged to -20 the positions are
    // 70, 40, 10 and -20, so it crosses only on the last move, and the result must not depend on
    // the path.
    for (int step = 1; step <= 4; ++step)
      drag.Step(&q, {from.x + (c.to.x - from.x) * step / 4, from.y + (c.to.y - from.y) * step / 4});
    double fx = 1, fy = 1;
    float x = 0, y = 0;
    EXPECT_EQ(drag.Finish(q, &fx, &fy, &x, &y), c.rebuilt);
    EXPECT_NEAR(x, c.xfactor, 0.01);
    EXPECT_NEAR(y, c.yfactor, 0.01);
    // fx is the multiplier and x the percentage of the same factor: 1.5 against 150.
    EXPECT_NEAR(fx, x / 100.0, 1e-6);
  }
}

TEST(LayerOutlines, AnOutlineOnePixelWideOrHighKeepsFiniteFactors) {
  Rect const rects[] = {{0, 0, 20, 1}, {0, 0, 1, 20}};
  for (Rect const& r : rects) {
    scl q;
    make_scl(&r, &q);
    // One pixel makes both outline edges coincide, so the side is 0 long and width over height
    // would be 0 or a division by zero. The ratio falls back to 1.
    EXPECT_EQ(scl_ratio(q), 1.0);
    for (short h : {short(2), short(kRightMid), short(kBottomMid)}) {
      SCOPED_TRACE(h);
      // A fresh copy for each handle, because Step changes the outline it is given.
      scl moved = q;
      ScaleDrag drag(moved, h, moved.p[h], true, false, scl_ratio(moved));
      // With proportions kept, a move along one axis also drives the other, so the zero side comes
      // into play whichever handle is dragged.
      drag.Step(&moved, {moved.p[h].x + 10, moved.p[h].y + 10});
      double fx = 1, fy = 1;
      float x = 0, y = 0;
      drag.Finish(moved, &fx, &fy, &x, &y);
      EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
      EXPECT_TRUE(std::isfinite(fx) && std::isfinite(fy));
    }
  }
}

}  // namespace
}  // namespace effecttest
