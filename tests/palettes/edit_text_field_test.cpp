// Numeric edit fields (type 27) made from a slider control: how a typed text reads as a value
// through the slider's report, and typing as a user does — Return or Tab commits once, Escape
// drops the typing, a text that is no number is refused and changes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "framework/NumberLocale.h"
#include "palettes/controls/Fields.h"
#include "palettes/windows/PaletteClicks.h"
#include "palettes/PaletteRecords.h"
#include "palettes/PalettesState.h"
#include "palettes/WindowObjects.h"
#include "platform/windows/Frame.h"
#include "platform/surfaces/Text.h"
#include "platform/windows/Window.h"

namespace {

using namespace palettes;

// One whole in 16.16 fixed point: the upper 16 bits count wholes and the lower 16 count 65536ths,
// so kOne / 2 is a half and 2.25 is 147456. The top whole number a signed 32-bit value can hold
// this way is 32767.
constexpr long kOne = 65536;

TEST(UnreportValue, UndoesEachReportKind) {
  struct Case {
    short report;
    long typed;
    long expected;
  };
  // Reports -1 and 3 pass the number through. Report 7 divides by 100: 3.0 is 196608, which cuts
  // to 1966. Report 10 divides the same way and adds one whole, so 50 gives 98304, or 1.5. The
  // lowest value is written as a subtraction because 2147483648 does not fit a 32-bit long.
  const Case cases[] = {
      {-1, 3 * kOne, 3 * kOne},
      {3, 12 * kOne, 12 * kOne},
      {1, 180 * kOne, 205887},  // degrees to radians, π as 205888 / 65536, cut twice
      {1, 0, 0},
      {7, 3 * kOne, 3 * kOne / 100},  // per cent
      {7, 50 * kOne, kOne / 2},
      {10, 50 * kOne, kOne / 2 + kOne},
      {8, kOne, 0},                           // ln 1
      {9, long(std::exp(1.0) * kOne), kOne},  // ln e
      {2, 2 * kOne, 0},                       // ln of the half
      {8, 0, -2147483647L - 1},               // no logarithm: the lowest
      {2, -4 * kOne, -2147483647L - 1},
  };
  // One unit, 1/65536, is allowed either way, because the conversions and the expected values can
  // cut their last digit differently.
  for (const Case& c : cases)
    EXPECT_NEAR(unreport_value(c.report, c.typed), c.expected, 1)
        << "report " << c.report << " value " << c.typed;
}

TEST(TypedFixed, ReadsTheNumberAtTheTextsStart) {
  struct Case {
    const char* text;
    bool ok;
    long expected;
  };
  // Reading stops at the first character that cannot continue the number, so "1e9" is 1, with no
  // exponent. Fractions go to the nearest unit on both sides of zero: 0.1 * 65536 = 6553.6 gives
  // 6554, and -0.1 gives -6554. A number too large for the format is held at the highest value
  // instead of wrapping round.
  const Case cases[] = {
      {"36", true, 36 * kOne},   {"12abc", true, 12 * kOne},
      {".5", true, kOne / 2},    {"2.25 pt", true, 147456},
      {"-0.5", true, -kOne / 2}, {" 7", true, 7 * kOne},
      {"abc", false, 0},         {"", false, 0},
      {".", false, 0},           {"-", false, 0},
      {"0.1", true, 6554},       {"-0.1", true, -6554},
      {"1e9", true, kOne},       {"99999999", true, 2147483647L},
  };
  for (const Case& c : cases) {
    // Starts at a value no case expects, so a refused text passes only if the call really stores 0
    // besides returning false.
    long v = -1;
    EXPECT_EQ(typed_fixed(c.text, &v), c.ok) << c.text;
    EXPECT_EQ(v, c.expected) << c.text;
  }
}

// One call of the slider's procedure, with the value the field gave at that moment. The number of
// entries tells how often a text was applied.
struct Ran {
  std::string name;
  long value;
  short modifiers;
};
// The procedure hook captures nothing, so it reaches the running test through these two pointers.
// SetUp aims them at the fixture's own members, and they are good only as long as that fixture
// lives.
std::vector<Ran>* ran = nullptr;
slider_object* bound = nullptr;

class EditTextField : public ::testing::Test {
 protected:
  ScopedRestore<PalettesState> state_{palettes_state};
  ScopedRestore<std::vector<Ran>*> ran_{ran};
  ScopedRestore<slider_object*> bound_{bound};
  ScopedWindowObjectHooks host_{[] {
    WindowObjectHooks h;
    // The slider's procedure, as the program's: the setting takes the field's value.
    h.run_procedure = [](const unsigned char* name, palette_obj* control, long, short modifiers) {
      // Takes the value from the field, not from the slider, and stores it in the slider the field
      // was made from. A commit therefore shows up both as an entry in runs and as a new
      // size.value.
      const long v = control->GetFixed();
      // The name is length-prefixed: its first byte is the count and the characters follow, with
      // no reliance on a closing zero.
      ran->push_back({std::string(reinterpret_cast<const char*>(name + 1), name[0]), v, modifiers});
      bound->value = v;
    };
    return h;
  }()};
  std::vector<Ran> runs;
  slider_object size;

  // Gives a slider from 1 to 500 in steps of 1, set to 12. Tests that need another range, report
  // or value change size before they build their field, since the constructor reads it.
  void SetUp() override {
    ran = &runs;
    bound = &size;
    size.rect = Rect{5, 200, 21, 390};
    size.minimum = kOne;
    size.maximum = 500 * kOne;
    size.increment = kOne;
    size.value = 12 * kOne;
    const char procedure[] = "Set Size";
    // sizeof counts the closing zero too, so one is taken off: "Set Size" gives 8 in the length
    // byte and 8 characters copied behind it.
    size.procedure[0] = sizeof procedure - 1;
    std::memcpy(size.procedure + 1, procedure, sizeof procedure - 1);
  }

  // Keys that type nothing, such as Return or the arrows, leave character at 0.
  static platform::Event key(std::uint32_t code, char32_t character = 0) {
    platform::Event e;
    e.type = platform::EventType::KeyDown;
    e.keyCode = code;
    e.character = character;
    return e;
  }
  static platform::Event press() {
    platform::Event e;
    e.type = platform::EventType::MouseDown;
    // 220 across and 10 down, inside the slider rectangle of SetUp, whose order is top, left,
    // bottom, right.
    e.where = {220, 10};
    return e;
  }
  // Sends one key press per byte straight to the field, so the text must be plain ASCII. Nothing
  // is committed until a further key or a loss of focus.
  static void type(edit_text_object& f, const char* text) {
    for (const char* c = text; *c; ++c) f.keydown(key(std::uint32_t(*c), char32_t(*c)));
  }
};

TEST_F(EditTextField, CopiesTheSliderAndShowsItsVariable) {
  edit_text_object f(size, nullptr, nullptr, 4);
  EXPECT_EQ(f.type, kEditTextType);
  EXPECT_TRUE(f.HasRORect());
  EXPECT_TRUE(f.HasShort());
  EXPECT_FALSE(f.HasString());
  EXPECT_EQ(f.field->text(), "12.000");
  EXPECT_EQ(f.GetFixed(), 12 * kOne);
  EXPECT_EQ(f.GetShort(), 12);
}

TEST_F(EditTextField, EachCommittingKeyAppliesTheTypedValueOnce) {
  struct Case {
    const char* typed;
    std::uint32_t key;
    long stored;
    const char* shown;  // the field's text after it
  };
  const Case cases[] = {
      {"36", platform::kKeyReturn, 36 * kOne, "36.000"},
      {"20", platform::kKeyTab, 20 * kOne, "20.000"},
      {"24.5", platform::kKeyEnter, 24 * kOne + kOne / 2, "24.500"},
      {"900", platform::kKeyReturn, 500 * kOne, "500.000"},  // held to the maximum
      {"0", platform::kKeyReturn, kOne, "1.000"},            // and to the minimum
      {"18pt", platform::kKeyReturn, 18 * kOne, "18.000"},
  };
  for (const Case& c : cases) {
    runs.clear();
    size.value = 12 * kOne;
    // The last argument comes back as the modifiers the procedure is run with, checked below.
    edit_text_object f(size, nullptr, nullptr, 4);
    ASSERT_TRUE(f.hit(press()));
    EXPECT_EQ(get_obj_with_focus(), &f);
    type(f, c.typed);  // the first click selected it all: typing replaces it
    EXPECT_TRUE(runs.empty()) << "nothing applied while typing";
    f.keydown(key(c.key));
    // Return, Tab and Enter also give up the focus, and losing the focus commits by itself.
    // Exactly one run shows that the two do not both apply the text.
    ASSERT_EQ(runs.size(), 1u) << c.typed;
    EXPECT_EQ(runs[0].name, "Set Size");
    EXPECT_EQ(runs[0].modifiers, 4);
    EXPECT_EQ(size.value, c.stored) << c.typed;
    EXPECT_EQ(f.field->text(), c.shown) << "the field shows the setting again";
    EXPECT_EQ(get_obj_with_focus(), nullptr);
    EXPECT_FALSE(f.editing);
  }
}

TEST_F(EditTextField, EscapeDropsTheTypingAndShowsTheValue) {
  edit_text_object f(size, nullptr, nullptr, 0);
  f.hit(press());
  type(f, "99");
  f.keydown(key(platform::kKeyEscape));
  EXPECT_TRUE(runs.empty());
  EXPECT_EQ(size.value, 12 * kOne);
  EXPECT_EQ(f.field->text(), "12.000");
  EXPECT_EQ(get_obj_with_focus(), nullptr);
  deactivate_obj_with_focus();  // a later end of focus commits nothing
  EXPECT_TRUE(runs.empty());
}

TEST_F(EditTextField, TextThatIsNoNumberIsRefusedWhateverEndsTheTyping) {
  edit_text_object f(size, nullptr, nullptr, 0);
  f.hit(press());
  type(f, "abc");
  f.keydown(key(platform::kKeyReturn));
  EXPECT_TRUE(runs.empty());
  EXPECT_EQ(size.value, 12 * kOne);
  EXPECT_EQ(f.field->text(), "12.000");  // shown again, selected for another try
  EXPECT_EQ(get_obj_with_focus(), &f);
  // This replaces the selected "12.000". Were the text not selected, the "x" would land beside it,
  // and a text like "12.000x" reads as 12 and would be applied.
  type(f, "x");
  deactivate_obj_with_focus();  // the focus leaving: still nothing applied, never the minimum
  EXPECT_TRUE(runs.empty());
  EXPECT_EQ(size.value, 12 * kOne);
  EXPECT_EQ(f.field->text(), "12.000");
  f.hit(press());
  type(f, "30");
  deactivate_obj_with_focus();  // a good text commits on the focus leaving
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(size.value, 30 * kOne);
}

TEST_F(EditTextField, ArrowsStepADropDownFieldWithinTheRange) {
  // Half a step below the maximum: 499.5 + 1 is held to 500, and the next step down starts from
  // there, giving 499 and not 499.5.
  size.value = 499 * kOne + kOne / 2;
  edit_text_object f(size, nullptr, nullptr, 0);
  f.hit(press());
  f.keydown(key(platform::kKeyArrowUp));
  EXPECT_EQ(f.GetFixed(), 500 * kOne);
  f.keydown(key(platform::kKeyArrowUp));
  EXPECT_EQ(f.GetFixed(), 500 * kOne);  // at the maximum it stays
  EXPECT_EQ(f.field->text(), "500.000");
  EXPECT_EQ(f.field->selection_start(), 0u);
  EXPECT_EQ(f.field->selection_end(), f.field->text().size());  // all of it selected
  f.keydown(key(platform::kKeyArrowDown));
  EXPECT_EQ(f.GetFixed(), 499 * kOne);
  f.keydown(key(0x7D1F));  // the arrows' key messages step as well
  EXPECT_EQ(f.GetFixed(), 498 * kOne);
  f.keydown(key(0x7E1E));
  EXPECT_EQ(f.GetFixed(), 499 * kOne);
  EXPECT_TRUE(runs.empty());  // stepping shows; the commit applies
}

TEST_F(EditTextField, APerCentReportReadsTypedPerCents) {
  size.minimum = 0;
  size.maximum = kOne;
  size.report_number = 7;
  size.value = kOne;
  edit_text_object f(size, nullptr, nullptr, 0);
  f.hit(press());
  type(f, "3");
  // GetFixed reads the text as it stands, before any commit: "3" is 3 per cent, 1966 of 65536.
  // Taken as a plain 3 it would lie above this range's maximum of 1.
  EXPECT_EQ(f.GetFixed(), 3 * kOne / 100);
  f.keydown(key(platform::kKeyReturn));
  EXPECT_EQ(size.value, 3 * kOne / 100);
}

TEST_F(EditTextField, DrawsItsNumberInsideTheFieldAndMovesWithIt) {
  platform::Window window{1, platform::WindowLayer::Floating, "", {50, 50, 420, 80}, true};
  palette p;
  p.window = &window;
  edit_text_object f(size, &p, nullptr, 0);
  f.translate(-190, 4);                                       // now at (9, 10, 25, 200)
  const platform::Point o = platform::contentOrigin(window);  // content points in the surface
  // Shifts content coordinates to surface coordinates and masks off the alpha byte, so only the
  // colour is compared.
  auto pixel = [&](int x, int y) { return window.surface().pixel(o.x + x, o.y + y) & 0xFFFFFF; };
  auto darkInRow = [&](int y, int from, int to) {
    int n = 0;
    // Looks at the lowest colour byte alone, which is enough for dark text on white or grey.
    for (int x = from; x < to; ++x) n += (pixel(x, y) & 0xFF) < 0x80;
    return n;
  };
  // The grey's bytes are exactly 0x80, just not below the limit in darkInRow, so untouched
  // background never counts as dark.
  window.surface().fill(0xFF808080);
  ASSERT_TRUE(f.draw(nullptr, nullptr, 3));
  EXPECT_EQ(pixel(12, 12), 0xFFFFFFu) << "the field is white";
  int dark = 0;
  for (int y = 10; y < 25; ++y) dark += darkInRow(y, 10, 200);
  // A loose lower bound, so the test does not hang on the exact shapes of the digits.
  EXPECT_GT(dark, 10) << "\"12.000\" shows inside the field";
  EXPECT_EQ(darkInRow(40, 0, 300), 0) << "nothing below it";
}

// Writes a rectangle as top, left, bottom, right, so that a failed comparison prints all four
// edges.
std::string text(const Rect& r) {
  return std::to_string(r.top) + "," + std::to_string(r.left) + "," + std::to_string(r.bottom) + "," +
         std::to_string(r.right);
}

// The user's decimal separator for a case, given back after it.
class UserDecimalPoint {
 public:
  // The old separator is saved in the initializer, before the body replaces it.
  explicit UserDecimalPoint(wchar_t point) : saved_(Vonti::Tessary::Framework::userDecimalPoint()) {
    Vonti::Tessary::Framework::setUserDecimalPoint(point);
  }
  ~UserDecimalPoint() { Vonti::Tessary::Framework::setUserDecimalPoint(saved_); }

 private:
  wchar_t saved_;
};

TEST_F(EditTextField, TheUsersDecimalSeparatorIsShownAndReadBack) {
  struct Case {
    wchar_t point;
    long value;
    const char* shown;
    const char* typed;
    long read;
  } const cases[] = {
      {L',', 12 * kOne + kOne / 2, "12,500", "24,5", 24 * kOne + kOne / 2},
      {L',', 12 * kOne, "12,000", "24.25", 24 * kOne + kOne / 4},  // the point still reads
      {L',', 12 * kOne, "12,000", ",5", kOne},                     // held to the minimum
      {L'.', 12 * kOne + kOne / 4, "12.250", "3.5", 3 * kOne + kOne / 2},
      {L'.', 12 * kOne, "12.000", "3,5", 3 * kOne},  // a comma is no separator here
  };
  for (const Case& c : cases) {
    // Must come before the field, whose constructor already writes its text with the separator.
    // Being declared first, it is also destroyed last, after the field.
    UserDecimalPoint point(c.point);
    runs.clear();
    size.value = c.value;
    edit_text_object f(size, nullptr, nullptr, 0);
    EXPECT_EQ(f.field->text(), c.shown);
    f.hit(press());
    type(f, c.typed);
    // The range is applied here already, before Return: ",5" is a half, below the minimum, and
    // reads as 1. With the point as separator, "3,5" stops at the comma and reads as 3.
    EXPECT_EQ(f.GetFixed(), c.read) << c.typed;
    f.keydown(key(platform::kKeyReturn));
    ASSERT_EQ(runs.size(), 1u) << c.typed;
    EXPECT_EQ(size.value, c.read) << c.typed;
  }
}

// Whole numbers are shown without decimals, and report 11 adds "px". The -7 shows although the
// slider's minimum is 1, so the text set this way is not held to the range. The caret ends at the
// start with nothing selected.
TEST_F(EditTextField, SetShortShowsAWholeNumberThroughTheReport) {
  struct Case {
    short report;
    short value;
    bool as_bool;
    const char* shown;
  } const cases[] = {
      {-1, 42, false, "42"}, {-1, -7, false, "-7"}, {11, 42, false, "42px"},
      {-1, 1, true, "1"},    {-1, 0, true, "0"},
  };
  for (const Case& c : cases) {
    size.report_number = c.report;
    edit_text_object f(size, nullptr, nullptr, 0);
    if (c.as_bool) f.SetBool(c.value != 0, false);
    else f.SetShort(c.value, false);
    EXPECT_EQ(f.field->text(), c.shown) << c.value;
    EXPECT_EQ(f.field->selection_start(), 0u);
    EXPECT_EQ(f.field->selection_end(), 0u);
  }
}

TEST_F(EditTextField, IdealResizeFitsTheWidestTextAndKeepsItsPlaceWhenRepeated) {
  for (short report : {short(-1), short(11)}) {
    size.report_number = report;
    edit_text_object f(size, nullptr, nullptr, 0);
    const platform::FontSpec font{.size = 10};
    double widest = platform::textWidth("99.999", font);
    if (report == 11) widest = std::max(widest, platform::textWidth("999px", font));
    // Two pixels of margin on each side of the widest text, rounded up to whole pixels.
    const short w = short(std::ceil(widest) + 4);
    // The second pass must give the same rectangles. A size worked out from the current rectangle,
    // or a strip added to the already widened one, would drift with each call.
    for (int again = 0; again < 2; ++again) {
      f.IdealResize();
      EXPECT_EQ(text(f.rect), text(Rect{5, 200, 25, short(200 + w)})) << report << " sized " << again + 1;
      EXPECT_EQ(text(f.update_rect), text(Rect{4, 200, 26, short(210 + w)}));
      EXPECT_EQ(text(f.ro_rect), text(Rect{4, short(200 + w), 26, short(210 + w)}));
      EXPECT_EQ(f.field->view_rect().left, 202);
      EXPECT_EQ(f.field->view_rect().right, 198 + w);
    }
  }
}

TEST_F(EditTextField, ResizingThePaletteAnchorsTheTextAndTheStripTogether) {
  struct Case {
    std::int32_t flags;
    short dx, dy;
    const char* rect;
    const char* strip;
  } const cases[] = {
      {kLeftStays | kTopStays, 30, 10, "5,200,25,230", "4,230,26,240"},
      {kLeftStays | kRightFollows | kTopStays, 30, 10, "5,200,25,260", "4,260,26,270"},  // stretches
      {kRightFollows | kTopStays, 30, 10, "5,230,25,260", "4,260,26,270"},               // moves along
      {kLeftStays | kBottomFollows, 30, 10, "15,200,35,230", "14,230,36,240"},
      {kLeftStays | kTopStays | kBottomFollows, 30, 10, "5,200,35,230", "4,230,36,240"},
  };
  for (const Case& c : cases) {
    edit_text_object f(size, nullptr, nullptr, 0);
    // A field 30 wide with a 10 wide strip at its right. Anchoring left and right stretches it by
    // dx, to 260, and the strip starts there; anchoring right alone moves both edges, 200 to 230
    // and 230 to 260. Top and bottom work the same way with dy.
    f.rect = Rect{5, 200, 25, 230};
    f.update_rect = Rect{4, 200, 26, 240};
    f.ro_rect = Rect{4, 230, 26, 240};
    f.field->set_rects(Rect{7, 202, 23, 228}, Rect{7, 202, 23, 228});
    // Replaces the flags copied at construction, so the anchors of the case are the only ones set.
    f.flags = c.flags | kSliderAsEditField;
    f.OnParentResize(c.dx, c.dy);
    EXPECT_EQ(text(f.rect), c.rect) << c.flags;
    EXPECT_EQ(text(f.ro_rect), c.strip) << c.flags;
    // The text keeps inside the field, 2 pixels in.
    EXPECT_EQ(f.field->view_rect().left, f.rect.left + 2) << c.flags;
    EXPECT_EQ(f.field->view_rect().right, f.rect.right - 2) << c.flags;
    EXPECT_EQ(f.field->view_rect().top, f.rect.top + 2) << c.flags;
  }
}

TEST_F(EditTextField, ADisabledFieldTakesNoClicksNorKeysAndDropsItsTyping) {
  edit_text_object f(size, nullptr, nullptr, 0);
  f.hit(press());
  type(f, "40");
  // Disabling also takes the focus away, yet "40" is a good text that an ordinary loss of focus
  // would commit. The typing has to be dropped before the focus goes, or the value would be
  // applied.
  f.Enable(false, false);
  EXPECT_EQ(get_obj_with_focus(), nullptr) << "the focus is let go";
  EXPECT_FALSE(f.editing);
  EXPECT_EQ(f.field->text(), "12.000") << "the typing is dropped";
  EXPECT_TRUE(runs.empty()) << "and nothing applied";
  EXPECT_FALSE(f.hit(press()));
  EXPECT_EQ(get_obj_with_focus(), nullptr);
  EXPECT_FALSE(f.keydown(key('5', U'5'))) << "a key is left to whoever comes next";
  EXPECT_FALSE(f.keydown(key(platform::kKeyArrowUp)));
  EXPECT_EQ(f.field->text(), "12.000");
  deactivate_obj_with_focus();
  EXPECT_TRUE(runs.empty());
  // Enabled again, the same field takes a click, typing and a commit as before, so nothing of the
  // disabled state stays behind.
  f.Enable(true, false);
  EXPECT_TRUE(f.hit(press()));
  type(f, "40");
  f.keydown(key(platform::kKeyReturn));
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(size.value, 40 * kOne);
}

// Built without a slider, the field has no range and no arrow strip, so it offers its content as a
// string and not as a number.
TEST(PlainEditField, WithoutARangeIsAStringField) {
  edit_text_object f;
  EXPECT_TRUE(f.HasString());
  EXPECT_FALSE(f.HasShort());
  EXPECT_FALSE(f.HasRORect());
}

}  // namespace
