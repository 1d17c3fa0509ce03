// The handle drags of a text layer: scaling, slanting and turning change the text's own size,
// ratio, slant, angle and centre from the values at the press.
#include <cmath>

#include "TextObjectFixture.h"
#include "text/TextHandleDrags.h"
#include "text/TextObject.h"

namespace texttest {
namespace {

constexpr float kPi = 3.14159265f;

class TextHandleDrags : public TextObjectTest {
 protected:
  void SetUp() override {
    TextObjectTest::SetUp();
    layer = Make(100, 80);
    ASSERT_NE(layer, nullptr);
    text = text_object(layer);
    text->SetPointSize(30);
    text->SetRatio(0.5f);
    text->SetCenter(Vector2D(100, 50));
  }
  // A drag on a rectangle of 200 x 100 at the origin (twice as wide as tall).
  short Start(TextDrag drag, short handle, Vector2D press, bool shift = false) {
    return text_drag_start(*text, drag, handle, Rect{0, 0, 100, 200}, press, shift, &start);
  }
  Vector2D Center() const {
    Vector2D c;
    text->GetCenter(c);
    return c;
  }
  float WidthShare() const { return text->point_size * text->ratio; }
  float HeightShare() const { return text->point_size * (1 - text->ratio); }

  text_cruiser* layer = nullptr;
  CTextObject* text = nullptr;
  TextDragStart start;
};

TEST_F(TextHandleDrags, ScalingByHandleMovesTheCentreAndTheShares) {
  struct Case {
    short handle;
    Vector2D press, pointer;
    bool shift;
    short cursor;
    float width_share, height_share;
    Vector2D center;
  } const cases[] = {
      // Right middle by the rectangle's width: the width share doubles, the height share stays.
      {5, {200, 50}, {400, 50}, false, 118, 30, 15, {200, 50}},
      // Bottom-right with Shift on a wide text: y follows the size of the x factor (1.5).
      {6, {200, 100}, {300, 120}, true, 121, 22.5f, 22.5f, {150, 75}},
      // Without Shift each axis by its own factor.
      {6, {200, 100}, {300, 120}, false, 121, 22.5f, 18, {150, 60}},
      // Top-left dragged past its anchor: a mirror, the width share goes negative.
      {2, {0, 0}, {300, 0}, false, 117, -7.5f, 15, {250, 50}},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(testing::Message() << "handle " << c.handle << " shift " << c.shift);
    text->SetPointSize(30);
    text->SetRatio(0.5f);
    text->SetCenter(Vector2D(100, 50));
    EXPECT_EQ(Start(TextDrag::kAdjust, c.handle, c.press, c.shift), c.cursor);
    ASSERT_TRUE(text_adjust_step(*text, start, c.pointer));
    EXPECT_NEAR(WidthShare(), c.width_share, 1e-3);
    EXPECT_NEAR(HeightShare(), c.height_share, 1e-3);
    EXPECT_NEAR(Center().x, c.center.x, 1e-2);
    EXPECT_NEAR(Center().y, c.center.y, 1e-2);
  }
}

TEST_F(TextHandleDrags, PassesThatCannotScaleChangeNothing) {
  Start(TextDrag::kAdjust, 6, {200, 100});
  EXPECT_FALSE(text_adjust_step(*text, start, {0, 0})) << "the pointer on the anchor";
  EXPECT_FALSE(text_adjust_step(*text, start, {0, 150})) << "a zero factor";
  // Handle 5 with the width share cancelling the height share: a size of 0 has no ratio.
  Start(TextDrag::kAdjust, 5, {200, 50});
  EXPECT_FALSE(text_adjust_step(*text, start, {-200, 50}));
  EXPECT_FLOAT_EQ(text->point_size, 30);
  EXPECT_FLOAT_EQ(text->ratio, 0.5f);
  // The drag goes on after such a pass.
  EXPECT_TRUE(text_adjust_step(*text, start, {100, 50}));
  EXPECT_NEAR(WidthShare(), 7.5f, 1e-3);
}

TEST_F(TextHandleDrags, SlantingByTheSides) {
  // Bottom middle moved right by half the height: the slant grows by a half, the size stays.
  EXPECT_EQ(Start(TextDrag::kSkew, 7, {100, 100}), 122);
  ASSERT_TRUE(text_skew_step(*text, start, {150, 100}));
  EXPECT_NEAR(text->slant, 0.5f, 1e-5);
  EXPECT_NEAR(text->point_size, 30, 1e-4);
  EXPECT_NEAR(Center().x, 125, 1e-2) << "the centre follows by its share of the height";
  // Right middle turned down by 45 degrees about the left middle at the same distance.
  text->SetSlant(0);
  text->SetAngle(0);
  text->SetCenter(Vector2D(100, 50));
  EXPECT_EQ(Start(TextDrag::kSkew, 5, {200, 50}), 123);
  float const r = 200 / std::sqrt(2.0f);
  ASSERT_TRUE(text_skew_step(*text, start, {r, 50 + r}));
  EXPECT_NEAR(text->angle, 2 * kPi - kPi / 4, 1e-4) << "kept within one turn";
  EXPECT_NEAR(text->slant, 1, 1e-4);
  EXPECT_FALSE(text_skew_step(*text, start, {0, 50})) << "the pointer on the anchor";
  // Square to the side's line the slant would be infinite: that pass is left out.
  EXPECT_FALSE(text_skew_step(*text, start, {0, 250}));
  EXPECT_NEAR(text->slant, 1, 1e-4);
}

TEST_F(TextHandleDrags, TurningAboutThePivotWithAndWithoutShift) {
  EXPECT_EQ(Start(TextDrag::kRotate, 4, {200, 50}), 217);
  float previous = start.angle;
  EXPECT_FALSE(text_rotate_step(*text, start, {100, 50}, &previous, true)) << "the pointer on the pivot";
  // Up the screen from the pivot is a quarter turn counter-clockwise.
  ASSERT_TRUE(text_rotate_step(*text, start, {100, -50}, &previous, true));
  EXPECT_NEAR(text->angle, kPi / 2, 1e-5);
  EXPECT_NEAR(Center().x, 100, 1e-2) << "the centre on the pivot stays";
  // Down the screen: three quarters, within 0 .. 2 pi.
  ASSERT_TRUE(text_rotate_step(*text, start, {100, 150}, &previous, true));
  EXPECT_NEAR(text->angle, 3 * kPi / 2, 1e-5);
  EXPECT_FLOAT_EQ(previous, text->angle);
  // Shift snaps to an eighth of a turn.
  text->SetAngle(0);
  Start(TextDrag::kRotate, 4, {200, 50}, true);
  previous = 0;
  ASSERT_TRUE(text_rotate_step(*text, start, {200, 50 - 55}, &previous, true));  // about 29 degrees up
  EXPECT_NEAR(text->angle, kPi / 4, 1e-5);
  ASSERT_TRUE(text_rotate_step(*text, start, {200, 50 + 10}, &previous, true));  // a little down
  EXPECT_NEAR(text->angle, 0, 1e-5);
  EXPECT_GE(text->angle, 0);
}

}  // namespace
}  // namespace texttest
