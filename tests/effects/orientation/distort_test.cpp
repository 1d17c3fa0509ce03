// Distort: the square-to-quadrilateral map and its inverse, the convex corner drag, the edge drag
// and the turn; the layer resampled into a new one that takes the old one's place in one undo
// step; the refusals (a degenerate quadrilateral, a new layer or row that cannot be had) that
// change and record nothing; the token that prints, parses and plays back the same change.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "effects/effect_document.h"
#include "effects/core/EffectsHooks.h"
#include "effects/orientation/Distort.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "transform/ReferenceMapping.h"

namespace effecttest {
namespace {

// Corners run clockwise from the top left and sit on the last pixel, not on the exclusive edge:
// Rect{0, 0, 11, 21}, read as top, left, bottom, right, gives p2 at (20, 10). The quad therefore
// spans one pixel less each way than the layer it came from.
quad Square(Rect r) {
  quad q;
  init_quad(&q, r);
  return q;
}

void Set(double* p, double x, double y) {
  p[0] = x;
  p[1] = y;
}

// Takes a position in the quad back to source pixels through the capital-letter matrix. Both
// results share the divisor w, which varies over the quad when it is in perspective. The matrix
// has to be filled by calculate_quad first.
void Inverse(quad const& q, double x, double y, double* su, double* sv) {
  double const w = q.C * x + q.F * y + q.I;
  *su = (q.A * x + q.D * y + q.G) / w;
  *sv = (q.B * x + q.E * y + q.H) / w;
}

TEST(DistortMap, CornersMapBackAndOnlyAPerspectiveQuadMovesTheEdgeHandles) {
  struct Case {
    const char* name;
    double p2x, p2y;  // the bottom-right corner of the 10..109 x 20..69 rectangle
    bool affine;
  } const cases[] = {
      {"rectangle", 109, 69, true},
      {"corner pulled out", 130, 90, false},
      {"corner pushed in", 100, 60, false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    quad q = Square(Rect{20, 10, 70, 110});
    Set(q.p2, c.p2x, c.p2y);
    ASSERT_TRUE(calculate_quad(&q, 100, 50));
    // g and h are the perspective terms of the forward map. They vanish for a parallelogram, where
    // p0 + p2 equals p1 + p3; with p2 at (130, 90) the sums are (140, 110) and (119, 89), so the
    // map is no longer affine.
    EXPECT_EQ(q.g == 0 && q.h == 0, c.affine);
    double const* corners[4] = {q.p0, q.p1, q.p2, q.p3};
    double const unit[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
      double out[2];
      quad_forward(q, unit[k][0], unit[k][1], out);
      EXPECT_NEAR(out[0], corners[k][0], 1e-9);
      EXPECT_NEAR(out[1], corners[k][1], 1e-9);
      double su, sv;
      Inverse(q, corners[k][0], corners[k][1], &su, &sv);
      EXPECT_NEAR(su, unit[k][0] * 100, 1e-9) << "the inverse is in source pixels";
      EXPECT_NEAR(sv, unit[k][1] * 50, 1e-9);
    }
    // The handle is the image of the source edge's middle, which perspective shifts away from the
    // midpoint of the drawn edge. With p2 at (130, 90) the average of the two x values is 119.5,
    // while the handle lies near 118.5.
    calculate_quad_midpoints(&q);
    double const average = (q.p1[0] + q.p2[0]) / 2;
    EXPECT_EQ(std::abs(q.m12[0] - average) < 1e-9, c.affine) << "perspective-correct edge handles";
  }
}

TEST(DistortMap, DegenerateQuadrilateralsAreRefused) {
  // The last case puts p2 at (1, 1), inside the triangle of the other three. Solving the map gives
  // g = h = -1.125, so the divisor at p1 is 1 + g = -0.125 while at p0 it is 1: it crosses zero
  // within the quad, and points there have no finite image.
  struct Case {
    const char* name;
    double p[4][2];
  } const cases[] = {
      {"three corners in a line", {{0, 0}, {10, 0}, {20, 0}, {0, 10}}},
      {"all corners at one point", {{5, 5}, {5, 5}, {5, 5}, {5, 5}}},
      {"a corner past the vanishing line", {{0, 0}, {10, 0}, {1, 1}, {0, 10}}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    quad q;
    Set(q.p0, c.p[0][0], c.p[0][1]);
    Set(q.p1, c.p[1][0], c.p[1][1]);
    Set(q.p2, c.p[2][0], c.p[2][1]);
    Set(q.p3, c.p[3][0], c.p[3][1]);
    EXPECT_FALSE(calculate_quad(&q, 10, 10));
  }
}

TEST(DistortMap, CornerDragStopsAtTheLastConvexPosition) {
  // Corner 2 must stay on its own side of the line from p1 to p3. (59.5, 44.5) is the exact
  // midpoint of (109, 20) and (10, 69), so it tests the limit itself, where the quad collapses to
  // a triangle. Corner 0 at x = 120 crosses the line x = 109 through p1 and p2.
  struct Case {
    const char* name;
    int corner;
    double to[2];
    bool moved;
  } const cases[] = {
      {"out along the diagonal", 2, {140, 90}, true},
      {"in, still convex", 2, {80, 60}, true},
      {"onto the diagonal of its neighbours", 2, {59.5, 44.5}, false},
      {"across the diagonal", 2, {30, 30}, false},
      {"past a neighbour's line", 0, {120, 10}, false},
      {"top-left moved up and left", 0, {0, 0}, true},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    quad q = Square(Rect{20, 10, 70, 110});  // corners (10,20) (109,20) (109,69) (10,69)
    quad const before = q;
    EXPECT_EQ(drag_quad_corner(&q, c.corner, c.to), c.moved);
    double const* p = c.corner == 0 ? q.p0 : q.p2;
    double const* was = c.corner == 0 ? before.p0 : before.p2;
    // A refused drag puts the corner back where it was; it is not moved part of the way to the
    // nearest convex position.
    EXPECT_EQ(p[0], c.moved ? c.to[0] : was[0]);
    EXPECT_EQ(p[1], c.moved ? c.to[1] : was[1]);
  }
}

TEST(DistortMap, EdgeDragMovesItsTwoCornersAndATurnKeepsTheMiddle) {
  quad q = Square(Rect{0, 0, 11, 21});  // (0,0) (20,0) (20,10) (0,10)
  // Edge 1 joins p1 and p2, and the last two arguments are an offset, not a position: (20, 0)
  // becomes (25, -2) and (20, 10) becomes (25, 8).
  drag_quad_edge(&q, 1, 5, -2);         // the right edge
  EXPECT_EQ(q.p1[0], 25);
  EXPECT_EQ(q.p1[1], -2);
  EXPECT_EQ(q.p2[0], 25);
  EXPECT_EQ(q.p2[1], 8);
  EXPECT_EQ(q.p0[0], 0) << "the other corners stay";
  EXPECT_EQ(q.p3[1], 10);

  quad r = Square(Rect{0, 0, 11, 21});
  rotate_quad(&r, std::numbers::pi / 2);
  // Centre (10, 5): the top-left corner (-10, -5) from it turns to (5, -10).
  EXPECT_NEAR(r.p0[0], 15, 1e-3);
  EXPECT_NEAR(r.p0[1], -5, 1e-3);
  double cx = (r.p0[0] + r.p1[0] + r.p2[0] + r.p3[0]) / 4;
  double cy = (r.p0[1] + r.p1[1] + r.p2[1] + r.p3[1]) / 4;
  EXPECT_NEAR(cx, 10, 1e-9);
  EXPECT_NEAR(cy, 5, 1e-9);
  // Many small steps add up to the whole turn, as a drag gives them.
  quad s = Square(Rect{0, 0, 11, 21});
  // The tolerance is wider than for the single turn because the error of each of the 90 one-degree
  // steps is carried into the next.
  for (int i = 0; i < 90; ++i) rotate_quad(&s, std::numbers::pi / 180);
  EXPECT_NEAR(s.p0[0], 15, 0.05);
  EXPECT_NEAR(s.p0[1], -5, 0.05);
}

// The helpers drive proc_distort by its handler code: Recorded yields the token do_distort wrote,
// Printed turns it into text, Parsed turns text into a token again, and Play applies one to the
// document.
class DistortTest : public EffectDocument {
 protected:
  // -1 means that no request is refused. The fault counter is shared state, so it is cleared on
  // both sides of a test; one left armed would fail requests in a later test.
  void SetUp() override {
    EffectDocument::SetUp();
    transform_faults().Reset(-1);
  }
  void TearDown() override {
    transform_faults().Reset(-1);
    EffectDocument::TearDown();
  }
  layer* Current() const { return static_cast<layer*>(doc->current_layer); }
  layer* Selected(Rect r) {
    layer* l = AddLayer(r);
    l->selected = true;
    set_floating_picture(doc, l);
    return l;
  }
  // x and y are document coordinates, made relative to the layer's origin here. GetPixel takes the
  // row before the column.
  uint32_t PixelAt(layer const* l, int x, int y) const {
    return l->color_db->GetPixel(short(y - l->origin_v), short(x - l->origin_h));
  }
  // The text and size from open_memstream are reliable only after a flush or close, so the stream
  // is closed before the string is built. The buffer then belongs to the caller and is freed here.
  // The header is read first because the handler expects the reader to stand just behind it.
  static std::string Printed(Bytes const& bytes) {
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    script_output_file() = out;
    auto reader = open_memory_reader(bytes);
    token_header h{};
    EXPECT_EQ(session_get_bytes(reader.get(), &h, sizeof h, kValueHeader), 0);
    EXPECT_TRUE(proc_distort(kHandlerPrintText, reader.get(), &h, nullptr, false));
    script_output_file() = nullptr;
    std::fclose(out);
    std::string s(text, size);
    std::free(text);
    return s;
  }
  // The first line, its continuation lines coming from `more`.
  static Bytes Parsed(std::string line, std::string const& more, bool* ok) {
    // The handler pulls continuation lines from this local stream, so term_scriptin_stream must
    // run before the function returns. The cursor points into line, which is taken by value to
    // give the parser a buffer of its own.
    std::istringstream in(more);
    init_scriptin_stream(in);
    char* cursor = line.data();
    auto writer = open_memory_writer(false);
    *ok = proc_distort(kHandlerParseText, writer.get(), nullptr, &cursor, false);
    term_scriptin_stream();
    return bytes_of(*writer);
  }
  static bool Play(Bytes const& bytes) {
    auto reader = open_memory_reader(bytes);
    token_header h{};
    EXPECT_EQ(session_get_bytes(reader.get(), &h, sizeof h, kValueHeader), 0);
    return proc_distort(kHandlerPlayBack, reader.get(), &h, nullptr, false);
  }
  Bytes Recorded() const { return bytes_of(*recording); }
};

TEST_F(DistortTest, TheUntouchedQuadRedrawsTheLayerInPlaceScaledByOnePixel) {
  Rect const r{5, 10, 25, 50};  // 40 x 20
  layer* l = Selected(r);
  quad q = Square(r);
  q.pic = l;
  ASSERT_TRUE(perform_distort(&q, false));
  layer* made = Current();
  ASSERT_NE(made, l);
  EXPECT_EQ(Frames(), 1);
  // The new layer ends where its pixels do: its last column and row read the source at W and H,
  // outside it.
  EXPECT_EQ(made->bounds.top, r.top);
  EXPECT_EQ(made->bounds.left, r.left);
  EXPECT_EQ(made->bounds.bottom, r.bottom - 1);
  EXPECT_EQ(made->bounds.right, r.right - 1);
  EXPECT_EQ(PixelAt(made, r.left, r.top), PixelAt(l, r.left, r.top)) << "the first pixel lands exactly";
  EXPECT_EQ(PixelAt(made, r.left - 1, r.top) >> 24, 0u) << "outside the source: its background";
  // Across, the source runs W / (W - 1) times as fast: column 20 reads source column 20.51.
  uint32_t const mid = PixelAt(made, r.left + 20, r.top);
  // Either neighbour of 20.51 is accepted, so the check does not depend on how the sample between
  // two source columns is rounded.
  EXPECT_GE(mid & 0xFF, 20u);
  EXPECT_LE(mid & 0xFF, 21u);
  // The very same layer object returns, so the undo step has to keep the replaced layer alive.
  undo(false);
  EXPECT_EQ(Current(), l);
}

TEST_F(DistortTest, OversamplingAUniformLayerGivesItsColourExactly) {
  Rect const r{4, 4, 36, 56};
  layer* l = Selected(r);
  for (short y = 0; y < 32; ++y)
    for (short x = 0; x < 52; ++x) {
      // Averaging equal samples must return the same value, so weights that do not add up to one,
      // or a rounding loss in a channel, would show as a changed colour.
      uint32_t v = 0xFF3366C9;
      l->color_db->pb_put(short(y + l->content_top), short(x + l->content_left), 1, &v);
    }
  quad q = Square(r);
  Set(q.p1, 50, 8);
  Set(q.p2, 45, 30);
  q.pic = l;
  ASSERT_TRUE(perform_distort(&q, true));
  layer* made = Current();
  // These points lie well inside the quad, away from its border, where samples could mix with the
  // transparent background.
  for (auto [x, y] : {std::pair{20, 15}, std::pair{30, 20}, std::pair{12, 25}})
    EXPECT_EQ(PixelAt(made, x, y), 0xFF3366C9u) << x << "," << y;
  EXPECT_EQ(PixelAt(made, 52, 32) >> 24, 0u) << "beyond the pulled-in corner";
}

TEST_F(DistortTest, RefusalsLeaveTheLayerAndRecordNothing) {
  // The collinear case puts p2 at (29.5, 14.5), midway between p1 (49, 5) and p3 (10, 24). It is
  // refused without an alert, unlike a failed allocation.
  struct Case {
    const char* name;
    int fail_at;  // the transform request refused: 0 the new layer, 1 its row
    double p2[2];
    short alert;
    bool done;
  } const cases[] = {
      {"no new layer", 0, {40, 20}, kAlertDistortNoLayer, false},
      {"no row buffer", 1, {40, 20}, kAlertDistortNoLayer, false},
      {"three corners in a line", -1, {29.5, 14.5}, 0, false},
      {"made: replaced and recorded", -1, {40, 20}, 0, true},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    log.alerts.clear();
    Rect const r{5, 10, 25, 50};
    layer* l = Selected(r);
    quad q = Square(r);
    Set(q.p2, c.p2[0], c.p2[1]);
    q.pic = l;
    // A fresh recording for each case keeps an earlier token from counting as this one's.
    recording = open_memory_writer(true);
    // Armed after the source layer exists, so that request 0 is the first one the distortion
    // itself makes.
    transform_faults().Reset(c.fail_at);
    distort_state().distortQ = q;
    do_distort([] { return true; });
    transform_faults().Reset(-1);
    EXPECT_EQ(Current() == l, !c.done) << "the old layer stays";
    EXPECT_EQ(Frames(), c.done ? 1 : 0);
    EXPECT_EQ(Recorded().empty(), !c.done) << "recorded only when made";
    if (c.alert) EXPECT_EQ(log.alerts, std::vector<short>{c.alert});
    else EXPECT_TRUE(log.alerts.empty());
    if (c.done) {
      // Undo brings l back as the current layer, and dropping the remaining frames lets the next
      // case count from zero.
      undo(false);
      while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
    }
    remqueue(l);
    dispose_picture(l);
  }
}

// A layer's wet watercolour cannot follow the distortion: the layer is handed to be dried, without
// asking, before the dialog; a declined drying leaves everything as it was.
TEST_F(DistortTest, TheCurrentLayersWetPaintIsDriedFirst) {
  struct Dried {
    std::vector<picture*> pictures;
    bool answer = true;
  };
  // Static because the hook's lambda captures nothing; the reset that follows clears what an
  // earlier run in the same process left.
  static Dried dried;
  dried = Dried{};
  ScopedRestore<EffectsHooks> keep{effects_hooks()};
  effects_hooks().dry_digital_wet = [](picture* p, bool ask) {
    EXPECT_FALSE(ask);
    dried.pictures.push_back(p);
    return dried.answer;
  };
  Rect const r{5, 10, 25, 50};
  layer* l = Selected(r);
  quad q = Square(r);
  Set(q.p1, 45, 8);
  calculate_quad(&q, 40, 20);
  calculate_quad_midpoints(&q);
  q.pic = l;
  distort_state().distortQ = q;
  static bool asked = false;
  asked = false;
  dried.answer = false;
  // The callback stands for the dialog: it notes that it was reached and answers yes.
  do_distort([] { return asked = true; });
  EXPECT_FALSE(asked) << "declined: no dialog";
  EXPECT_EQ(Current(), l);
  ASSERT_EQ(dried.pictures.size(), 1u);
  EXPECT_EQ(dried.pictures[0], static_cast<picture*>(l));
  dried.answer = true;
  do_distort([] { return asked = true; });
  EXPECT_TRUE(asked);
  EXPECT_NE(Current(), l) << "dried, then distorted";
  undo(false);
}

TEST_F(DistortTest, TokenPrintsParsesAndPlaysBackTheSameChange) {
  script_handler const handlers[] = {proc_distort};
  ASSERT_TRUE(initialize_scripts(handlers));
  recording = open_memory_writer(true);  // the channels opened before the tables are dropped
  Rect const r{5, 10, 25, 50};
  layer* l = Selected(r);
  quad q = Square(r);
  Set(q.p1, 45, 8);
  calculate_quad(&q, 40, 20);
  calculate_quad_midpoints(&q);
  q.pic = l;
  distort_state().distortQ = q;
  distort_state().distort_oversampled = 1;
  do_distort([] { return true; });
  ASSERT_NE(Current(), l);
  // Bounds and a sample pixel are copied now, because the undo below takes this layer out of the
  // document before playback is compared with it.
  Rect const bounds = Current()->bounds;
  uint32_t const sample = PixelAt(Current(), 30, 15);
  Bytes const token = Recorded();
  ASSERT_FALSE(token.empty());
  std::string const printed = Printed(token);
  EXPECT_EQ(printed.substr(0, printed.find('\n') + 1),
            "distort top 5 left 10 bottom 25 right 50 oversampled\n");
  EXPECT_NE(printed.find("quad1 p0X   10.000 p0Y    5.000 p1X   45.000 p1Y    8.000"), std::string::npos);
  EXPECT_NE(printed.find("\nquad2 p01X"), std::string::npos);

  undo(false);
  ASSERT_EQ(Current(), l);
  EXPECT_TRUE(Play(token));
  EXPECT_EQ(Current()->bounds.top, bounds.top);
  EXPECT_EQ(Current()->bounds.right, bounds.right);
  EXPECT_EQ(PixelAt(Current(), 30, 15), sample);
  undo(false);

  // The text form read back: the first line's "oversampled" is optional.
  std::string const first = printed.substr(std::string("distort").size(), printed.find('\n') - 7);
  // The first line was cut after the seven letters of "distort", so it keeps its leading space;
  // this keeps the quad lines that the parser asks for as continuations.
  std::string const rest = printed.substr(printed.find('\n') + 1);
  bool ok = false;
  Bytes const parsed = Parsed(first + "\r", rest, &ok);
  ASSERT_TRUE(ok);
  // Compared as text because printing keeps three decimals, so the parsed token may differ from
  // the recorded one in finer digits.
  EXPECT_EQ(Printed(parsed), printed);
  std::string plain = first.substr(0, first.find(" oversampled"));
  Bytes const without = Parsed(plain + "\r", rest, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(Printed(without).find("oversampled"), std::string::npos);
  struct Bad {
    const char* name;
    std::string line, more;
  } const bad[] = {
      {"no quad lines", " top 5 left 10 bottom 25 right 50\r", ""},
      {"wrong continuation", " top 5 left 10 bottom 25 right 50\r", "quad2 p01X 1\n"},
      {"missing right", " top 5 left 10 bottom 25\r", rest},
  };
  for (Bad const& b : bad) {
    SCOPED_TRACE(b.name);
    ok = true;
    Parsed(b.line, b.more, &ok);
    EXPECT_FALSE(ok);
  }

  // A played token whose corners fall in a line fails and changes nothing.
  Bytes const degenerate = Parsed(
      " top 5 left 10 bottom 25 right 50\r",
      "quad1 p0X 10 p0Y 5 p1X 20 p1Y 5 p2X 30 p2Y 5 p3X 10 p3Y 24\nquad2 p01X 0 p01Y 0 p12X 0 p12Y 0 p23X 0 "
      "p23Y 0 p30X 0 p30Y 0\n",
      &ok);
  // Parsing accepts the token although p0, p1 and p2 all have y = 5: the geometry is judged at
  // playback, not when the text is read.
  ASSERT_TRUE(ok);
  recording = open_memory_writer(true);
  // The count is compared with its earlier value, since this test has already made and undone
  // changes.
  int const frames = Frames();
  EXPECT_FALSE(Play(degenerate));
  EXPECT_EQ(Current(), l);
  EXPECT_EQ(Frames(), frames);
  EXPECT_TRUE(Recorded().empty());
  terminate_scripts();
}

}  // namespace
}  // namespace effecttest
