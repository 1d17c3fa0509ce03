// The caret and selection of a text being edited: clamping, arrows, words, clicks, double and
// triple clicks, shift-clicks, and the even-odd test of the text box with bent edges.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TextObjectFixture.h"
#include "base/Clock.h"
#include "text/TextObject.h"

namespace {

class TextCaret : public texttest::TextObjectTest {
 protected:
  void SetUp() override {
    TextObjectTest::SetUp();
    t_ = Make(40, 60);
    ASSERT_NE(t_, nullptr);
    x_ = text_object(t_);
    P()->InitCaretBlink();
  }
  CTextPlacement* P() { return x_->placement; }
  void Select(unsigned s, unsigned e) { x_->SetSelection(s, e); }
  std::pair<unsigned, unsigned> Selection() {
    unsigned s, e;
    x_->GetSelection(s, e);
    return {s, e};
  }
  // The document point of the gap before character i (the end of the text for i = count).
  Vector2D At(unsigned i) {
    DTFullTransform F(*P(), Vector2D(0, 0), P()->GetBasePoint());
    Vector2D local;
    if (i < P()->Count()) {
      local = P()->Character(i)->GetCharPoint();
    } else {
      CCharacter* last = P()->Character(i - 1);
      local = last->GetCharPoint() + Vector2D(last->GetWidth() + P()->TrackingAdvance(), 0);
    }
    Vector2D out;
    F.TransformPoint(local, out);
    return out + Vector2D(0, -2);  // just above the baseline
  }
  void Click(Vector2D const& p, bool shift = false) {
    ASSERT_TRUE(x_->SelectionDown(p, shift));
    x_->SelectionUp();
  }

  platform::FakeClock clock_{1000000};
  platform::ClockOverride useClock_{clock_};
  text_cruiser* t_ = nullptr;
  CTextObject* x_ = nullptr;
};

using Sel = std::pair<unsigned, unsigned>;

TEST_F(TextCaret, SelectionIndicesAreClampedToTheText) {
  x_->ChangeText("abc");
  Select(5, 9);
  EXPECT_EQ(Selection(), Sel(3, 3));
  Select(1, 2);
  EXPECT_EQ(Selection(), Sel(1, 2));
}

TEST_F(TextCaret, ArrowsMoveOrCollapse) {
  struct Case {
    Sel from;
    char key;
    Sel to;
  } const cases[] = {
      {{2, 5}, 28, {2, 2}}, {{2, 5}, 29, {5, 5}}, {{0, 0}, 28, {0, 0}}, {{6, 6}, 29, {6, 6}},
      {{3, 3}, 28, {2, 2}}, {{3, 3}, 29, {4, 4}}, {{3, 3}, 30, {3, 3}},
  };
  x_->ChangeText("abcdef");
  for (Case const& c : cases) {
    Select(c.from.first, c.from.second);
    clock_.advance(2000);
    P()->BlinkCaret();  // hides the caret once the interval passed
    x_->MoveCaret(c.key);
    EXPECT_EQ(Selection(), c.to) << int(c.key) << " from " << c.from.first << ".." << c.from.second;
    if (c.key == 28 || c.key == 29) {
      EXPECT_TRUE(P()->CaretVisible()) << "the blink restarts";
    }
  }
}

TEST_F(TextCaret, TheCaretBlinksEvery34TicksOnlyWithoutARange) {
  x_->ChangeText("ab");
  Select(1, 1);
  P()->InitCaretBlink();
  clock_.advance(platform::millisecondsFromTicks(33));
  P()->BlinkCaret();
  EXPECT_TRUE(P()->CaretVisible());
  clock_.advance(platform::millisecondsFromTicks(1));
  P()->BlinkCaret();
  EXPECT_FALSE(P()->CaretVisible());
  Select(0, 2);
  clock_.advance(platform::millisecondsFromTicks(40));
  P()->BlinkCaret();
  EXPECT_FALSE(P()->CaretVisible()) << "a range does not blink";
}

TEST_F(TextCaret, WordsAroundAnIndex) {
  struct Case {
    unsigned index;
    Sel word;
  } const cases[] = {{2, {0, 2}}, {3, {3, 5}}, {0, {0, 2}}, {5, {3, 5}}, {1, {0, 2}}};
  x_->ChangeText("ab cd");
  for (Case c : cases) {
    uint32_t s, e;
    P()->WordSearch(c.index, s, e);
    EXPECT_EQ(Sel(s, e), c.word) << c.index;
  }
}

TEST_F(TextCaret, ClicksPlaceTheCaretDoubleClicksSelectWordsAndAThirdClickStartsOver) {
  x_->ChangeText("ab cd");
  Click(At(4));
  EXPECT_EQ(Selection(), Sel(4, 4));
  clock_.advance(100);
  Click(At(4));
  EXPECT_EQ(Selection(), Sel(3, 5)) << "double click";
  clock_.advance(100);
  Click(At(4));
  EXPECT_EQ(Selection(), Sel(4, 4)) << "third click";
  clock_.advance(1000);
  Click(At(1));
  clock_.advance(1000);  // past the double-click time
  Click(At(1));
  EXPECT_EQ(Selection(), Sel(1, 1));
}

TEST_F(TextCaret, DraggingSelectsAndADoubleClickDragGrowsByWords) {
  x_->ChangeText("ab cd ef");
  ASSERT_TRUE(x_->SelectionDown(At(1), false));
  x_->SelectionDrag(At(4));
  EXPECT_EQ(Selection(), Sel(1, 4));
  x_->SelectionDrag(At(0));
  EXPECT_EQ(Selection(), Sel(0, 1));
  x_->SelectionDrag(At(1));
  EXPECT_EQ(Selection(), Sel(1, 1));
  x_->SelectionUp();

  clock_.advance(1000);
  Click(At(1));
  clock_.advance(50);
  ASSERT_TRUE(x_->SelectionDown(At(1), false));
  EXPECT_EQ(Selection(), Sel(0, 2));
  x_->SelectionDrag(At(7));
  EXPECT_EQ(Selection(), Sel(0, 8));
  x_->SelectionUp();
}

TEST_F(TextCaret, ShiftClickKeepsTheFartherEnd) {
  struct Case {
    Sel from;
    unsigned at;
    Sel to;
  } const cases[] = {{{2, 10}, 8, {2, 8}}, {{2, 10}, 4, {4, 10}}, {{2, 5}, 11, {2, 11}}, {{4, 6}, 1, {1, 6}}};
  x_->ChangeText("abcdefghijkl");
  for (Case const& c : cases) {
    Select(c.from.first, c.from.second);
    clock_.advance(1000);
    Click(At(c.at), true);
    EXPECT_EQ(Selection(), c.to) << c.at;
  }
}

TEST_F(TextCaret, AClickOutsideTheBoxIsNotTaken) {
  x_->ChangeText("abc");
  Select(1, 2);
  EXPECT_FALSE(x_->SelectionDown(At(0) + Vector2D(-200, 0), false));
  EXPECT_FALSE(x_->SelectionDown(At(0) + Vector2D(0, 300), false));
  EXPECT_EQ(Selection(), Sel(1, 2));
  EXPECT_TRUE(P()->PointInsideTextBox(At(1)));
}

TEST_F(TextCaret, CrossingsOfOneEdge) {
  struct Case {
    Vector2D p, a, b;
    short crossing;
  } const cases[] = {
      {{0, 5}, {10, 0}, {10, 10}, 1},   // edge to the right, downwards
      {{0, 5}, {10, 10}, {10, 0}, -1},  // upwards
      {{20, 5}, {10, 0}, {10, 10}, 0},  // edge to the left
      {{0, 0}, {10, 0}, {10, 10}, 0},   // at the smaller y
      {{0, 10}, {10, 0}, {10, 10}, 1},  // at the larger y
      {{0, 5}, {0, 5}, {20, 5}, 0},     // horizontal
      {{5, 5}, {0, 0}, {10, 10}, 0},    // on a slanted edge
      {{4, 5}, {0, 0}, {10, 10}, 1},    // left of it
      {{6, 5}, {0, 0}, {10, 10}, 0},    // right of it
  };
  for (Case const& c : cases) EXPECT_EQ(FindCrossing(c.p, c.a, c.b), c.crossing) << c.p.x << "," << c.p.y;
}

// Bends the line y = 0 into the parabola y = x^2 / 100; or maps everything to NaN.
class Bend : public DTPlacementTransform {
 public:
  explicit Bend(bool broken = false) : broken_(broken) {}
  void TransformPoint(Vector2D const& p, Vector2D& out, Vector2D const&) const override {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    out = broken_ ? Vector2D(nan, nan) : Vector2D(p.x, p.y + p.x * p.x / 100);
  }

 private:
  bool broken_;
};

TEST_F(TextCaret, ABentEdgeIsHalvedUntilItIsFlat) {
  Bend bend;
  DTFullTransform F(bend, Vector2D(0, 0), Vector2D(0, 0));
  Vector2D a(-10, 0), b(10, 0);
  short crossings = 0;
  // The chord runs at y = 1; the bent edge dips to y = 0 and passes right of this point once.
  PITBTransformedLine(Vector2D(0, 0.5f), crossings, a, b, F);
  EXPECT_EQ(crossings, 1);
  crossings = 0;
  PITBTransformedLine(Vector2D(0, 1.5f), crossings, a, b, F);
  EXPECT_EQ(crossings, 0);

  Bend broken(true);
  DTFullTransform G(broken, Vector2D(0, 0), Vector2D(0, 0));
  crossings = 0;
  PITBTransformedLine(Vector2D(0, 0.5f), crossings, a, b, G);  // ends without recursing forever
  EXPECT_EQ(crossings, 0);
}

TEST_F(TextCaret, BentBoxInCurveModeOne) {
  x_->ChangeText("abcdefgh");
  x_->SetCurveMode(1);
  // Every character's own point lies within the bent box; a point far above the arch does not.
  for (unsigned i = 0; i < 8; ++i) EXPECT_TRUE(P()->PointInsideTextBox(At(i) + Vector2D(1, 0))) << i;
  EXPECT_FALSE(P()->PointInsideTextBox(At(4) + Vector2D(0, -300)));
}

TEST_F(TextCaret, BackspaceDeletesTheSelectionOrThePreviousCharacter) {
  x_->ChangeText("abcd");
  Select(1, 3);
  EXPECT_TRUE(x_->DeleteCharacter(false));
  EXPECT_STREQ(x_->text, "ad");
  EXPECT_EQ(Selection(), Sel(1, 1));
  EXPECT_TRUE(x_->DeleteCharacter(false));
  EXPECT_STREQ(x_->text, "d");
  EXPECT_TRUE(x_->DeleteCharacter(false)) << "nothing before the caret: nothing deleted, and no failure";
  EXPECT_STREQ(x_->text, "d");
}

}  // namespace
