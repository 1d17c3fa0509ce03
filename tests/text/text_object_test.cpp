// The text object of a text layer: its initial settings, the small-change rule, scaling, the
// text it holds and what it refuses, copies, and the record it is saved as.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "TextObjectFixture.h"
#include "base/BigEndian.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"
#include "picture/model/UndoFrame.h"
#include "picture/records/OffsetAffine2D.h"
#include "shapes/float/CurveTransformation.h"
#include "text/TextObject.h"

using platform::loadBE16;
using platform::loadBE32;
using platform::storeBE16;
using platform::storeBE32;

namespace {

using texttest::TextObjectTest;

// Reads four bytes as a big-endian integer and copies the bits into a float, since the record
// stores floats that way. memcpy keeps the bit pattern without breaking the aliasing rules. There
// is no bounds check, so the caller must keep at + 4 within the vector.
float FloatAt(std::vector<uint8_t> const& r, std::size_t at) {
  const uint32_t bits = loadBE32(r.data() + at);
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}

// The inverse of FloatAt: it overwrites four bytes in place and leaves the record's length alone.
// Because it copies raw bits, it can also plant NaN and infinity, which the damaged-record cases
// depend on.
void PutFloatAt(std::vector<uint8_t>& r, std::size_t at, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  storeBE32(r.data() + at, bits);
}

// Copies the handle's contents into a vector that outlives it. The handle still belongs to the
// caller, so the tests take this copy first and dispose of the handle straight after.
std::vector<uint8_t> Bytes(char** h) {
  auto const* p = reinterpret_cast<uint8_t const*>(*h);
  return std::vector<uint8_t>(p, p + GetHandleSize(h));
}

// A handle holding exactly these bytes.
struct Handle {
  // Owns the handle for the length of a scope. UnpackData leaves its handle to the caller, so the
  // destructor here does the disposal. The copy is skipped for an empty vector, whose data() may
  // be null.
  explicit Handle(std::vector<uint8_t> const& bytes) : h(FullNewHandle(long(bytes.size()))) {
    if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  }
  ~Handle() { FullDisposeHandle(h); }
  char** h;
};

class TextObject : public TextObjectTest {};

// ---- the object ----

TEST_F(TextObject, ANewTextHasTheInitialSettings) {
  // The fractions lie on either side of a half to show that the origin is rounded and not cut:
  // 100.6 becomes 101 while 80.4 becomes 80.
  text_cruiser* t = Make(100.6f, 80.4f);
  ASSERT_NE(t, nullptr);
  CTextObject const& x = *text_object(t);
  EXPECT_EQ(t->kind, kCruiserText);
  EXPECT_EQ(t->depth, 1) << "the text-layer word";
  EXPECT_EQ(t->name.ToUTF8(), "Text");
  EXPECT_EQ(t->origin_h, 101);
  EXPECT_EQ(t->origin_v, 80);
  EXPECT_EQ(x.ratio, 0.5f);
  EXPECT_EQ(x.leading, 1.0f);
  EXPECT_EQ(x.opacity, 1.0f);
  EXPECT_EQ(x.shadow_opacity, 1.0f);
  EXPECT_EQ(x.shadow_position.h, 4);
  EXPECT_EQ(x.shadow_position.v, 4);
  EXPECT_EQ(x.justification, 0);
  EXPECT_EQ(x.placement->GetHJust(), 0);
  EXPECT_EQ(x.shadow_colour.v, 0u);
  EXPECT_EQ(x.first_flag, 1);
  EXPECT_EQ(x.second_flag, 0);
  EXPECT_EQ(x.point_size, 24.0f) << "no text settings installed";
  EXPECT_EQ(x.font, Font("DejaVu Sans")) << "the default font of string list 3004";
}

// The layer tree makes plain settings for a layer it was handed; only the text code's layers carry a
// text object, and a copy gets one of its own.
TEST_F(TextObject, OnlyTheTextCodesLayersCarryATextObject) {
  text_cruiser plain;
  EXPECT_EQ(text_object(&plain), nullptr);
  EXPECT_EQ(text_object(nullptr), nullptr);
  text_cruiser* made = Make();
  ASSERT_NE(made, nullptr);
  ASSERT_NE(text_object(made), nullptr);
  // The layer holds its text as a CText pointer and text_object hands back the same object as the
  // derived CTextObject, so the two must compare equal after the upcast.
  EXPECT_EQ(static_cast<CText*>(text_object(made)), made->text);
  text_cruiser* copy = Adopt(copytext(made));
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(text_object(copy), nullptr);
  EXPECT_NE(text_object(copy), text_object(made));
}

TEST_F(TextObject, SettingsTakeTheHostsFontSizeAndColour) {
  // A lambda without captures can read a static local but not an automatic one, so the font the
  // hook returns is kept in a static. It is assigned separately from its declaration so that each
  // run of the test looks the font up again.
  static CFont* serif = nullptr;
  serif = Font("DejaVu Serif");
  // The hooks have to be in place before Make, because a new text takes its font, size and colour
  // from them while it is being created.
  text_host_hooks().current_text_font = [] { return serif; };
  text_host_hooks().current_point_size = [] { return 48.0f; };
  text_host_hooks().main_colour = [] { return 0x00336699u; };
  text_cruiser* t = Make();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->text->font, serif);
  EXPECT_EQ(t->text->point_size, 48.0f);
  EXPECT_EQ(t->text->colour.v, 0x00336699u);
}

// Runs one rule over six setters: a value too close to the one held is refused with false and the
// field stays as it was. A change of 0.004 is ignored and one of 0.006 is taken, so the limit lies
// between the two.
TEST_F(TextObject, SmallChangesOfOpacityAndBlurAreIgnored) {
  struct Case {
    char const* what;
    bool (CTextObject::*set)(float);
    // The setters belong to CTextObject and the fields to its base CText. A pointer to a base
    // member can be applied to the derived object, so one table drives both.
    float CText::*field;
  } const cases[] = {
      {"opacity", &CTextObject::SetOpacity, &CText::opacity},
      {"shadow opacity", &CTextObject::SetShadowOpacity, &CText::shadow_opacity},
      {"blur", &CTextObject::SetBlurAmplitude, &CText::blur_amplitude},
      {"direction", &CTextObject::SetMotionDirection, &CText::motion_direction},
      {"shadow blur", &CTextObject::SetShadowBlurAmplitude, &CText::shadow_blur_amplitude},
      {"shadow direction", &CTextObject::SetShadowMotionDirection, &CText::shadow_motion_direction},
  };
  text_cruiser* t = Make();
  ASSERT_NE(t, nullptr);
  CTextObject& x = *text_object(t);
  for (Case const& c : cases) {
    (x.*c.set)(0.5f);
    EXPECT_FALSE((x.*c.set)(0.504f)) << c.what;
    EXPECT_EQ(x.*c.field, 0.5f) << c.what;
    // The comparison is with the value still held, 0.5, and not with the refused 0.504. If the
    // refused value had been stored, this step would be only 0.002 and would be ignored too, so a
    // row of tiny changes could not add up.
    EXPECT_TRUE((x.*c.set)(0.506f)) << c.what;
    EXPECT_EQ(x.*c.field, 0.506f) << c.what;
  }
}

TEST_F(TextObject, RatioScalesTheNarrowerAxis) {
  struct Case {
    float ratio;
    double sx, sy, size;  // size as a share of the pixel size
  } const cases[] = {{0.5f, 1, 1, 0.5 / 12}, {0.75f, 1, 1.0 / 3, 0.75 / 12}, {0.25f, 1.0 / 3, 1, 0.75 / 12}};
  text_cruiser* t = Make();
  ASSERT_NE(t, nullptr);
  CTextObject& x = *text_object(t);
  for (Case const& c : cases) {
    x.SetRatio(c.ratio);
    DTMasterAffine2D const& m = x.placement->GetMaster();
    EXPECT_NEAR(m.scaleX, c.sx, 1e-6) << c.ratio;
    EXPECT_NEAR(m.scaleY, c.sy, 1e-6) << c.ratio;
    EXPECT_NEAR(m.scale, double(x.pixel_size) * c.size, 1e-5) << c.ratio;
  }
}

TEST_F(TextObject, PointAndPixelSizesFollowEachOther) {
  text_cruiser* t = Make();
  ASSERT_NE(t, nullptr);
  CTextObject& x = *text_object(t);
  // Pixels for one point of size, about 0.6808. So 36 points come to about 24.51 pixels, and 30
  // pixels to about 44.07 points. The tolerances below allow for the fields being floats while
  // this is a double.
  const double perPoint = 72.0 / 72.27 * 2.05 / 3.0;  // no document: 72 pixels per inch
  x.SetPointSize(36);
  EXPECT_NEAR(x.pixel_size, 36 * perPoint, 1e-4);
  // Setting either size must recompute the other; if one setter left its partner alone, the two
  // fields would describe different sizes.
  x.SetPixelSize(30);
  EXPECT_NEAR(x.point_size, 30 / perPoint, 1e-4);
}

TEST_F(TextObject, TheAngleTurnsTheLayoutOnlyWithoutCharacterByCharacterPath) {
  text_cruiser* t = Make();
  ASSERT_NE(t, nullptr);
  CTextObject& x = *text_object(t);
  x.SetAngle(0.5f);
  EXPECT_FLOAT_EQ(float(x.placement->GetMaster().angle), 0.5f);
  // The layout already carries the angle 0.5 when the mode changes, so the zero expected in
  // `before` shows that SetCurveMode itself clears the turn of the whole layout.
  x.SetCurveMode(2);
  const DTMasterAffine2D before = x.placement->GetMaster();
  x.SetAngle(1.0f);
  // The setting is still stored in curve mode 2, and only the placement ignores it. Storing and
  // turning are checked separately for that reason.
  EXPECT_EQ(x.angle, 1.0f);
  EXPECT_EQ(x.placement->GetMaster().angle, before.angle);
  EXPECT_EQ(before.angle, 0.0) << "a curved layout is not turned as a whole";
}

TEST_F(TextObject, TextChangesAndWhatIsRefused) {
  text_cruiser* t = Make();
  ASSERT_NE(t, nullptr);
  CTextObject& x = *text_object(t);
  EXPECT_TRUE(x.ChangeText("Hello\rpage"));
  EXPECT_STREQ(x.text, "Hello\rpage");
  // Five letters, the carriage return and four more letters: a line break counts as one character.
  EXPECT_EQ(x.GetCharCount(), 10u);
  EXPECT_FALSE(x.ChangeText("Hello\rpage")) << "the same text";
  // The buffer starts with a visible character, so the check fails if GetText writes nothing. The
  // size passed to GetText includes the terminator: a size of 1 gives an empty string and a size
  // of 4 gives three characters.
  char one[1] = {'x'};
  x.GetText(one, 1);
  EXPECT_EQ(one[0], 0) << "GetText with room for the terminator only";
  char four[4];
  x.GetText(four, 4);
  EXPECT_STREQ(four, "Hel");

  // One byte past the limit, the smallest text that has to be refused. It is refused whole and not
  // cut to fit, so the earlier text stays.
  const std::string tooLong(kTextBytes + 1, 'a');
  EXPECT_FALSE(x.ChangeText(tooLong.c_str()));
  EXPECT_STREQ(x.text, "Hello\rpage") << "a text longer than the record holds changes nothing";
}

TEST_F(TextObject, TypingStopsAtTheRecordsLimit) {
  text_cruiser* t = Make();
  ASSERT_NE(t, nullptr);
  CTextObject& x = *text_object(t);
  // A text of exactly kTextBytes is still accepted, which fixes the limit as inclusive. The test
  // needs the text full to the last byte so that one more character is too many.
  const std::string full(kTextBytes, 'i');
  ASSERT_TRUE(x.ChangeText(full.c_str()));
  // With the caret at the end and nothing selected, an insertion can only lengthen the text. It is
  // refused with false and one beep.
  x.SetCaretPos(kTextBytes);
  EXPECT_FALSE(x.InsertCharacter('j', false));
  EXPECT_EQ(texttest::beeps, 1);
  EXPECT_EQ(std::strlen(x.text), std::size_t(kTextBytes));
  // Replacing a selection keeps within the limit and is allowed.
  x.SetSelection(0, 1);
  // The selected character goes as the new one comes in, so the length is unchanged. The limit
  // must therefore be judged on the resulting length and not on the length before typing.
  EXPECT_TRUE(x.InsertCharacter('j', false));
  EXPECT_EQ(x.text[0], 'j');
  EXPECT_EQ(std::strlen(x.text), std::size_t(kTextBytes));
}

TEST_F(TextObject, NothingIsDrawnBelowTheSmallestOpacityButTheShadowStillHasCoverage) {
  text_cruiser* t = Make(20, 40);
  ASSERT_NE(t, nullptr);
  CTextObject& x = *text_object(t);
  x.ChangeText("HH");
  x.SetShadowMethod(1);
  // The shadow is switched on and its own opacity is still the initial 1, so a buffer left
  // untouched shows that the body's opacity holds back the shadow as well.
  x.SetOpacity(0.001f);
  std::vector<uint32_t> pixels(64 * 64, 0xFFFFFFFFu);
  Rect clip{0, 0, 64, 64};
  // The buffer was filled with 0xFFFFFFFF beforehand, so any pixel written with another value
  // shows up in the loop that follows.
  x.RenderAll(DTAffine2D{}, pixels.data(), 64, 64, &clip);
  for (uint32_t p : pixels) ASSERT_EQ(p, 0xFFFFFFFFu);

  // One pixel inside the shadow of the first H's left stem (the shadow is 4 pixels down and right).
  DTBounds b;
  // The bounds of the shadow must not collapse when the text is too faint to draw, because the
  // search for a covered pixel runs inside them.
  x.GetShadowDisplayBounds(b);
  ASSERT_FALSE(b.Null());
  unsigned char body = 9, shadow = 0;
  bool outside = false;
  bool found = false;
  for (int y = int(b.MinY()); y < int(b.MaxY()) && !found; ++y)
    for (int xx = int(b.MinX()); xx < int(b.MaxX()) && !found; ++xx) {
      DTAffine2D at;
      // Shifts the text by (-xx, -y), which brings the window pixel (xx, y) to the origin, where
      // RenderMasksOnePixel takes its sample. Both loops end at the first pixel the shadow covers
      // fully.
      at.Init(1.f, 0.f, 0.f, 1.f, float(-xx), float(-y));
      x.RenderMasksOnePixel(at, &body, &shadow, outside);
      found = shadow == 255;
    }
  EXPECT_TRUE(found) << "the shadow keeps its coverage";
  EXPECT_TRUE(outside);
}

// ChangeFont has three results: -1 for a null font, 1 for a change and 0 when the font is already
// set. TryToChangeFont looks the font up by name and returns 1 when it finds it.
TEST_F(TextObject, FontChanges) {
  text_cruiser* t = Make();
  ASSERT_NE(t, nullptr);
  CTextObject& x = *text_object(t);
  CFont* mono = Font("DejaVu Sans Mono");
  EXPECT_EQ(x.ChangeFont(nullptr), -1);
  EXPECT_EQ(x.ChangeFont(mono), 1);
  EXPECT_EQ(x.ChangeFont(mono), 0);
  EXPECT_EQ(x.TryToChangeFont("DejaVu Serif"), 1);
  EXPECT_EQ(x.font, Font("DejaVu Serif"));
  // The 0 here does not mean that the font stayed as it was: the text has moved from DejaVu Serif
  // to the first font in the list. A caller that needs to know which font is in use has to look at
  // the field.
  EXPECT_EQ(x.TryToChangeFont("No Such Face Anywhere"), 0) << "falls back to the first font";
  // Fonts() is the head of a queue, so the element after the head is the first font.
  EXPECT_EQ(x.font, static_cast<CFont*>(CQueue::Next(&list_->Fonts())));
}

TEST_F(TextObject, ACopyHasItsOwnTextWithTheSameSettings) {
  text_cruiser* t = Make(120, 90);
  ASSERT_NE(t, nullptr);
  text_object(t)->ChangeText("copy me");
  text_object(t)->SetShadowMethod(2);
  text_object(t)->SetPointSize(40);
  text_cruiser* c = Adopt(copytext(t));
  ASSERT_NE(c, nullptr);
  EXPECT_NE(c->text, t->text);
  // The copied text must point back to the new layer. A pointer carried over from the original
  // would tie the copy to a layer that is not its own.
  EXPECT_EQ(c->text->owner, c);
  EXPECT_STREQ(c->text->text, "copy me");
  EXPECT_EQ(c->text->shadow_method, 2);
  EXPECT_EQ(c->text->point_size, 40.0f);
  // The centre is compared as well as the settings, since it depends on the layout; equal centres
  // show that the copy is placed where the original is.
  Vector2D a, b;
  text_object(t)->GetCenter(a);
  text_object(c)->GetCenter(b);
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
}

TEST_F(TextObject, TranslateMovesByWholePixels) {
  text_cruiser* t = Make(50, 50);
  ASSERT_NE(t, nullptr);
  text_object(t)->ChangeText("m");
  Vector2D before, after;
  text_object(t)->GetCenter(before);
  // The offsets are 16.16 fixed point with the horizontal one first. 2.6 pixels round to 3 and
  // -1.4 round to -1, so the layer moves by whole pixels although the drag did not.
  const int32_t delta[2] = {int32_t(2.6 * 65536), int32_t(-1.4 * 65536)};
  translate_text(t, delta);
  text_object(t)->GetCenter(after);
  EXPECT_EQ(after.x - before.x, 3.0f);
  EXPECT_EQ(after.y - before.y, -1.0f);
}

// Rounding to the nearest pixel: half a pixel moves the layer, anything less leaves it.
TEST_F(TextObject, TranslateRoundsHalfAPixelUp) {
  struct Case {
    int32_t delta;
    // The expected moves are those of adding half a pixel and rounding down. 0x8000 + 0x8000 is
    // one whole pixel, and 0x7FFF falls one unit short. On the negative side -0x8000 comes to
    // exactly 0 and stays put, while -0x8001 drops to -1, so halves go upwards for either sign.
    float moved;
  } const cases[] = {{0x8000, 1.0f}, {0x7FFF, 0.0f}, {-0x8000, 0.0f}, {-0x8001, -1.0f}};
  for (Case const& c : cases) {
    // Each case gets a fresh layer, so that one move cannot carry over into the next.
    text_cruiser* t = Make(50, 50);
    ASSERT_NE(t, nullptr);
    text_object(t)->ChangeText("m");
    Vector2D before, after;
    text_object(t)->GetCenter(before);
    const int32_t delta[2] = {c.delta, c.delta};
    translate_text(t, delta);
    text_object(t)->GetCenter(after);
    EXPECT_EQ(after.x - before.x, c.moved) << c.delta;
    EXPECT_EQ(after.y - before.y, c.moved) << c.delta;
  }
}

// ---- the record ----

class TextRecord : public TextObjectTest {
 protected:
  // Builds the short text the record tests share. The text \"abc\" and the 11-character font name
  // fix the offsets used below: text at 76, font name at 79, colours at 90. It returns null on
  // failure because gtest's ASSERT macros need a function returning void; the callers assert
  // instead.
  text_cruiser* Sample() {
    text_cruiser* t = Make(130.7f, 60.2f);
    if (!t) return nullptr;
    CTextObject& x = *text_object(t);
    x.ChangeText("abc");
    x.ChangeFont(Font("DejaVu Sans"));
    return t;
  }
};

TEST_F(TextRecord, AVersionFourRecordHasItsLayout) {
  text_cruiser* t = Sample();
  ASSERT_NE(t, nullptr);
  CTextObject& x = *text_object(t);
  x.SetJustification(2);
  x.SetShadowMethod(1);
  x.SetBlurMethod(1);
  x.ColorChange(0x00112233u);
  x.ShadowColorChange(0x00445566u);
  x.SetCompositeMethod(5);
  char** h = x.PackData();
  ASSERT_NE(h, nullptr);
  const std::vector<uint8_t> r = Bytes(h);
  FullDisposeHandle(h);
  const std::size_t T = 3, F = std::strlen("DejaVu Sans"), n = 1;  // the default arch
  // The 90 fixed bytes are a 76-byte header, 2 bytes after the colours and 12 at the end. To them
  // come the text, the font name, 5 bytes for each of two plain colours, 12 bytes that open the
  // curve and 28 for each of its pieces. Here that is 90 + 3 + 11 + 10 + 12 + 28 = 154.
  ASSERT_EQ(r.size(), 90 + T + F + 10 + 12 + 28 * n);
  EXPECT_EQ(loadBE16(r.data()), 4);
  // The second word holds the length of the whole record, so whoever splices bytes in or out must
  // rewrite it to get a record that matches a packed one.
  EXPECT_EQ(loadBE16(r.data() + 2), r.size());
  EXPECT_EQ(loadBE16(r.data() + 4), T);
  EXPECT_EQ(loadBE16(r.data() + 6), F);
  EXPECT_EQ(FloatAt(r, 8), 24.0f);
  EXPECT_EQ(FloatAt(r, 12), 0.5f);
  Vector2D centre;
  x.GetCenter(centre);
  // The centre is stored vertical first, as 16-bit whole numbers cut toward zero, so its fraction
  // is lost on saving.
  EXPECT_EQ(int16_t(loadBE16(r.data() + 44)), int16_t(std::trunc(centre.y)));
  EXPECT_EQ(int16_t(loadBE16(r.data() + 46)), int16_t(std::trunc(centre.x)));
  EXPECT_EQ(loadBE16(r.data() + 60), 4);
  EXPECT_EQ(loadBE16(r.data() + 62), 4);
  EXPECT_EQ(r[64], 0);
  // The justification is stored here in steps of 64, so 2 becomes 128. A version 1 record uses the
  // same scale, where 0x40 means 1.
  EXPECT_EQ(r[65], 2 * 64);
  EXPECT_EQ(r[69], 0);
  EXPECT_EQ(r[70], 1);
  EXPECT_EQ(r[71], 1);
  EXPECT_EQ(r[73], 1);
  EXPECT_EQ(r[74], 2);
  EXPECT_EQ(std::string(r.begin() + 76, r.begin() + 79), "abc");
  EXPECT_EQ(std::string(r.begin() + 79, r.begin() + 79 + long(F)), "DejaVu Sans");
  const std::size_t colours = 79 + F;
  // Each fill opens with a kind byte, 0 for a plain colour, followed by the colour as four
  // big-endian bytes. The body comes first and the shadow second.
  const std::vector<uint8_t> pieces = {0, 0, 0x11, 0x22, 0x33, 0, 0, 0x44, 0x55, 0x66};
  EXPECT_EQ(std::vector<uint8_t>(r.begin() + long(colours), r.begin() + long(colours) + 10), pieces);
  const std::size_t curve = colours + 12;
  EXPECT_EQ(loadBE32(r.data() + curve), n);
  EXPECT_EQ(FloatAt(r, curve + 12 + 16), 200.0f) << "the arch ends 200 units along";
  // The last 12 bytes are found from the end, because the lengths of the text, font name, fills
  // and curve move them. After the composite method come the x and y of the shadow offset as
  // floats.
  EXPECT_EQ(loadBE16(r.data() + r.size() - 12), 5);
  EXPECT_EQ(FloatAt(r, r.size() - 8), 4.0f);
  EXPECT_EQ(FloatAt(r, r.size() - 4), 4.0f);
}

// Where the initial value is known from the first test, the value set here differs from it. A
// field that packing or unpacking forgot would then come back with its initial value and fail the
// comparison.
TEST_F(TextRecord, EveryFieldRoundTrips) {
  text_cruiser* t = Sample();
  ASSERT_NE(t, nullptr);
  CTextObject& x = *text_object(t);
  x.ChangeFont(Font("DejaVu Serif Bold"));
  x.SetPointSize(31.5f);
  x.SetRatio(0.6f);
  x.SetAngle(0.25f);
  x.SetSlant(0.1f);
  x.SetTracking(0.2f);
  x.SetLeading(1.5f);
  x.SetJustification(1);
  x.SetOpacity(0.75f);
  x.SetBlurAmplitude(1.25f);
  x.SetMotionDirection(0.5f);
  x.SetBlurMethod(1);
  x.SetColorMethod(3);
  x.SetCompositeMethod(12);
  x.SetShadowMethod(2);
  x.SetShadowOpacity(0.4f);
  x.SetShadowBlurAmplitude(2.5f);
  x.SetShadowMotionDirection(1.5f);
  x.SetShadowBlurMethod(1);
  x.SetShadowColorMethod(5);
  x.SetShadowCompositeMethod(3);
  x.SetShadowPosition(Point{-7, 9});
  // Point is written (v, h) and Vector2D (x, y), so this agrees with the position above: 9.5 goes
  // with h = 9 and -7.25 with v = -7. The record has to carry both forms for the fractions to
  // survive.
  x.SetShadowOffset(Vector2D(9.5f, -7.25f));  // the finer offset a drag leaves
  x.ColorChange(0x00A0B0C0u);
  x.ShadowColorChange(0x00010203u);
  x.SetCurveMode(1);
  x.SetTextOffset(0.3f);
  x.second_flag = 1;
  x.first_flag = 0;
  x.ChangeText("two\rlines");

  char** h = x.PackData();
  ASSERT_NE(h, nullptr);
  // Starts at another position with the initial settings, so whatever matches afterwards came out
  // of the record.
  text_cruiser* u = Make(10, 10);
  ASSERT_NE(u, nullptr);
  ASSERT_TRUE(text_object(u)->UnpackData(h, false));
  FullDisposeHandle(h);
  CTextObject const& y = *text_object(u);
  EXPECT_EQ(y.font, x.font);
  EXPECT_STREQ(y.text, "two\rlines");
  EXPECT_STREQ(y.requested_text, "two\rlines");
  EXPECT_EQ(y.point_size, x.point_size);
  EXPECT_EQ(y.pixel_size, x.pixel_size);
  EXPECT_EQ(y.ratio, x.ratio);
  EXPECT_EQ(y.angle, x.angle);
  EXPECT_EQ(y.slant, x.slant);
  EXPECT_EQ(y.tracking, x.tracking);
  EXPECT_EQ(y.leading, x.leading);
  EXPECT_EQ(y.justification, x.justification);
  EXPECT_EQ(y.opacity, x.opacity);
  EXPECT_EQ(y.blur_amplitude, x.blur_amplitude);
  EXPECT_EQ(y.motion_direction, x.motion_direction);
  EXPECT_EQ(y.blur_method, x.blur_method);
  EXPECT_EQ(y.color_method, x.color_method);
  EXPECT_EQ(y.curve_mode, x.curve_mode);
  EXPECT_EQ(y.composite_method, x.composite_method);
  EXPECT_EQ(y.shadow_method, x.shadow_method);
  EXPECT_EQ(y.shadow_opacity, x.shadow_opacity);
  EXPECT_EQ(y.shadow_blur_amplitude, x.shadow_blur_amplitude);
  EXPECT_EQ(y.shadow_motion_direction, x.shadow_motion_direction);
  EXPECT_EQ(y.shadow_blur_method, x.shadow_blur_method);
  EXPECT_EQ(y.shadow_color_method, x.shadow_color_method);
  EXPECT_EQ(y.shadow_composite_method, x.shadow_composite_method);
  EXPECT_EQ(y.shadow_position.h, x.shadow_position.h);
  EXPECT_EQ(y.shadow_position.v, x.shadow_position.v);
  EXPECT_EQ(y.colour.v, x.colour.v);
  EXPECT_EQ(y.shadow_colour.v, x.shadow_colour.v);
  EXPECT_EQ(y.first_flag, 0);
  EXPECT_EQ(y.second_flag, 1);
  EXPECT_EQ(y.GetTextOffset(), x.GetTextOffset());
  Vector2D offset;
  y.GetShadowOffset(offset);
  EXPECT_EQ(offset.x, 9.5f) << "the float offset is not rounded away by the whole-pixel one";
  EXPECT_EQ(offset.y, -7.25f);
  Vector2D a, b;
  x.GetCenter(a);
  y.GetCenter(b);
  EXPECT_EQ(b.x, std::trunc(a.x)) << "the position comes back in whole pixels";
  EXPECT_EQ(b.y, std::trunc(a.y));
}

TEST_F(TextRecord, OlderVersionsReadAsTheyWereWritten) {
  text_cruiser* t = Sample();
  ASSERT_NE(t, nullptr);
  text_object(t)->SetPointSize(30);
  char** h = text_object(t)->PackData();
  ASSERT_NE(h, nullptr);
  const std::vector<uint8_t> v4 = Bytes(h);
  FullDisposeHandle(h);
  const double perPoint = 72.0 / 72.27 * 2.05 / 3.0;

  struct Case {
    int16_t version;
    bool sizeIsPixels;
  } const cases[] = {{2, true}, {3, false}, {7, false}, {10, false}};
  for (Case c : cases) {
    std::vector<uint8_t> r = v4;
    // Only the version word changes and the bytes keep the version 4 layout. Version 2 takes the
    // stored 30 as pixels, which is about 44.07 points. Version 3 and the later numbers 7 and 10
    // take it as points.
    storeBE16(r.data(), uint16_t(c.version));
    Handle in(r);
    text_cruiser* u = Make(0, 0);
    ASSERT_NE(u, nullptr);
    ASSERT_TRUE(text_object(u)->UnpackData(in.h, false)) << c.version;
    if (c.sizeIsPixels) EXPECT_NEAR(u->text->point_size, 30 / perPoint, 1e-4) << c.version;
    else EXPECT_EQ(u->text->point_size, 30.0f) << c.version;
    EXPECT_STREQ(u->text->text, "abc") << c.version;
  }

  // Version 1: a 68-byte header, the flags as bits of byte 64, nothing after the colours.
  std::vector<uint8_t> r(v4.begin(), v4.begin() + 68);
  storeBE16(r.data(), 1);
  r[64] = 0x08 | 0x20 | 0x80;  // shadow, first flag, directional blur
  r[65] = 0x40;                // centred
  // Appends the 3 bytes of text, 11 of font name and 10 of colours, making 68 + 24 = 92 bytes. The
  // length word still holds the version 4 size, and the load is expected to succeed all the same.
  r.insert(r.end(), v4.begin() + 76, v4.begin() + 76 + 3 + 11 + 10);
  Handle in(r);
  text_cruiser* u = Make(0, 0);
  ASSERT_NE(u, nullptr);
  ASSERT_TRUE(text_object(u)->UnpackData(in.h, false));
  EXPECT_STREQ(u->text->text, "abc");
  EXPECT_EQ(u->text->shadow_method, 1);
  EXPECT_EQ(u->text->first_flag, 1);
  EXPECT_EQ(u->text->blur_method, 1);
  EXPECT_EQ(u->text->justification, 1);
  // A version 1 record ends with the colours and so has no curve to read; the mode has to come out
  // as 0.
  EXPECT_EQ(u->text->curve_mode, 0);
  EXPECT_NEAR(u->text->point_size, 30 / perPoint, 1e-4);
}

TEST_F(TextRecord, AMissingFontLoadsWithTheFirstFont) {
  text_cruiser* t = Sample();
  ASSERT_NE(t, nullptr);
  char** h = text_object(t)->PackData();
  ASSERT_NE(h, nullptr);
  std::vector<uint8_t> r = Bytes(h);
  FullDisposeHandle(h);
  // The replacement is exactly as long as \"DejaVu Sans\", 11 bytes, so the stored lengths and the
  // offsets after the name stay valid. The only thing wrong with the record is that no such font
  // exists, and that must not make the load fail.
  std::memcpy(r.data() + 79, "Nowhere Sa!", 11);
  Handle in(r);
  text_cruiser* u = Make(0, 0);
  ASSERT_TRUE(text_object(u)->UnpackData(in.h, false));
  EXPECT_EQ(u->text->font, static_cast<CFont*>(CQueue::Next(&list_->Fonts())));
  EXPECT_STREQ(u->text->text, "abc");
}

TEST_F(TextRecord, DamagedRecordsFailAndChangeNothing) {
  text_cruiser* t = Sample();
  ASSERT_NE(t, nullptr);
  char** h = text_object(t)->PackData();
  ASSERT_NE(h, nullptr);
  const std::vector<uint8_t> good = Bytes(h);
  FullDisposeHandle(h);
  const std::size_t colours = 79 + 11, curve = colours + 12;

  struct Case {
    char const* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  // Copies the good record and applies one change to it, so each failure can be put down to that
  // change alone. The vector is copied again into the case, which leaves `good` as it was for the
  // next one.
  auto with = [&](char const* what, auto change) {
    std::vector<uint8_t> r = good;
    change(r);
    cases.push_back({what, r});
  };
  with("text longer than 1023", [](auto& r) { storeBE16(r.data() + 4, 1024); });
  with("font name longer than 63", [](auto& r) { storeBE16(r.data() + 6, 64); });
  // 0xFFFF is -1 as a signed 16-bit number. A reader that checked only the upper limit on a signed
  // length would let it through.
  with("negative text length", [](auto& r) { storeBE16(r.data() + 4, 0xFFFF); });
  with("curve count past the end", [&](auto& r) { storeBE32(r.data() + curve, 1000); });
  with("negative curve count", [&](auto& r) { storeBE32(r.data() + curve, 0x80000000u); });
  // Turns the body's fill into a pattern by its kind byte and sets the bottom and right of its
  // rectangle to 300. At four bytes a pixel that asks for 360000 bytes from a record of 154.
  with("pattern rectangle past the end", [&](auto& r) {
    r[colours] = 1;
    storeBE16(r.data() + colours + 5, 300);
    storeBE16(r.data() + colours + 7, 300);
  });
  // Numbers no control sets: the path's flattening or the layout would never end, or overflow.
  const float nan = std::nanf(""), inf = INFINITY;
  with("a setting not a number", [&](auto& r) { PutFloatAt(r, 8 + 4 * 4, nan); });
  with("an infinite size", [&](auto& r) { PutFloatAt(r, 8, -inf); });
  with("a shadow offset not a number", [&](auto& r) { PutFloatAt(r, r.size() - 4, nan); });
  with("a path point not a number", [&](auto& r) { PutFloatAt(r, curve + 12, nan); });
  with("an infinite path point", [&](auto& r) { PutFloatAt(r, curve + 12 + 20, inf); });
  // This value is finite, so a check for NaN and infinity alone would accept it; points on the
  // path need a limit on their size as well.
  with("a path point 10^8 units away", [&](auto& r) { PutFloatAt(r, curve + 12 + 8, 1e8f); });
  with("a path angle not a number", [&](auto& r) { PutFloatAt(r, curve + 4, nan); });
  with("an infinite position on the path", [&](auto& r) { PutFloatAt(r, curve + 8, inf); });
  // Cuts the record at each length from 1 to 120, which covers the header, text, font name,
  // colours and the start of the curve, and then at 127, 134, 141 and 148. The length word inside
  // still says 154, so the reader has to go by the real size of the handle.
  for (std::size_t n = 1; n < good.size(); n += (n < 120 ? 1 : 7))
    cases.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.begin() + long(n))});

  for (Case const& c : cases) {
    text_cruiser* u = Make(0, 0);
    ASSERT_NE(u, nullptr);
    // A text and a size that differ from the record's show whether anything was applied before the
    // failure. The record has to be checked completely before the first field is changed.
    text_object(u)->ChangeText("kept");
    Handle in(c.bytes);
    EXPECT_FALSE(text_object(u)->UnpackData(in.h, false)) << c.what << " " << c.bytes.size();
    EXPECT_STREQ(u->text->text, "kept") << c.what;
    EXPECT_EQ(u->text->point_size, 24.0f) << c.what;
  }
}

// A record whose body or shadow is a pattern keeps it: written back byte for byte until a
// different colour is chosen.
TEST_F(TextRecord, APatternFillIsWrittenBackUntilAnotherColourIsChosen) {
  text_cruiser* t = Sample();
  ASSERT_NE(t, nullptr);
  text_object(t)->ColorChange(0x00112233u);
  text_object(t)->ShadowColorChange(0x00445566u);
  char** h = text_object(t)->PackData();
  ASSERT_NE(h, nullptr);
  const std::vector<uint8_t> plain = Bytes(h);
  FullDisposeHandle(h);
  const std::size_t colours = 79 + 11;
  // 2 rows by 3 columns.
  std::vector<uint8_t> piece = {1, 0, 0, 0, 0, 0, 2, 0, 3};
  for (uint8_t i = 0; i < 24; ++i) piece.push_back(uint8_t(0x40 + i));

  struct Case {
    bool shadow;
  } const cases[] = {{false}, {true}};
  for (Case c : cases) {
    std::vector<uint8_t> r = plain;
    const auto at = r.begin() + long(colours + (c.shadow ? 5 : 0));
    // Swaps the 5-byte plain fill for the pattern. erase returns the place just after the removed
    // bytes, which is where the piece goes in. The record grows by 33 - 5 = 28 bytes, from 154 to
    // 182.
    r.insert(r.erase(at, at + 5), piece.begin(), piece.end());
    // The repacked record is compared with this one byte for byte, the length word included, so
    // the word must state the new size.
    storeBE16(r.data() + 2, uint16_t(r.size()));
    Handle in(r);
    text_cruiser* u = Make(0, 0);
    ASSERT_NE(u, nullptr);
    CTextObject& x = *text_object(u);
    ASSERT_TRUE(x.UnpackData(in.h, false)) << c.shadow;
    EXPECT_EQ((c.shadow ? x.shadow_pattern : x.body_pattern).IsPattern(), true) << c.shadow;
    // The fill that was not replaced must keep its plain colour. This would catch a reader that
    // steps over a pattern by the wrong number of bytes and reads the next fill from the wrong
    // place.
    EXPECT_EQ(c.shadow ? x.colour.v : x.shadow_colour.v, c.shadow ? 0x00112233u : 0x00445566u) << c.shadow;

    // The same colour set again (as an undo does) keeps the pattern; another drops it.
    const uint32_t held = c.shadow ? x.shadow_colour.v : x.colour.v;
    c.shadow ? x.ShadowColorChange(held) : x.ColorChange(held);
    char** again = x.PackData();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Bytes(again), r) << c.shadow;
    FullDisposeHandle(again);
    c.shadow ? x.ShadowColorChange(0x00010203u) : x.ColorChange(0x00010203u);
    char** dropped = x.PackData();
    ASSERT_NE(dropped, nullptr);
    const std::vector<uint8_t> d = Bytes(dropped);
    FullDisposeHandle(dropped);
    // With the pattern gone the fill takes 5 bytes again, and the record returns to the size it
    // had with two plain colours.
    ASSERT_EQ(d.size(), plain.size()) << c.shadow;
    const std::size_t changed = colours + (c.shadow ? 5 : 0);
    EXPECT_EQ(d[changed], 0) << c.shadow;
    EXPECT_EQ(loadBE32(d.data() + changed + 1), 0x00010203u) << c.shadow;
  }
}

// Finite settings beyond any control's range are held to it, and the text still lays out, each
// character after the one before, however far a long text reaches.
TEST_F(TextRecord, SettingsPastAnyControlAreHeldAndTheLayoutMovesForward) {
  text_cruiser* t = Sample();
  ASSERT_NE(t, nullptr);
  // A text of 1023 wide letters, the longest a record may hold, makes positions grow as far as
  // they can. Small errors in the spacing have the most room to show there.
  text_object(t)->ChangeText(std::string(1023, 'W').c_str());
  char** h = text_object(t)->PackData();
  ASSERT_NE(h, nullptr);
  const std::vector<uint8_t> good = Bytes(h);
  FullDisposeHandle(h);

  struct Case {
    char const* what;
    std::size_t at;  // from the end when `fromEnd`
    bool fromEnd;
    float written;
    // The offsets count four-byte floats from byte 8: size at 8, slant at 20, tracking at 24,
    // leading at 28 and blur at 36. The shadow's blur stands apart at 52, and the shadow offset's
    // x is 8 bytes before the end.
    float CTextObject::*field;  // null for the shadow offset's x
    float held;
  } const cases[] = {
      {"tracking", 8 + 4 * 4, false, 1e30f, &CTextObject::tracking, 32767},
      {"backwards tracking", 8 + 4 * 4, false, -1e30f, &CTextObject::tracking, -32767},
      {"leading", 8 + 5 * 4, false, 3e38f, &CTextObject::leading, 32767},
      {"size", 8, false, 1e20f, &CTextObject::point_size, 32767},
      {"slant", 8 + 3 * 4, false, -1e9f, &CTextObject::slant, -32767},
      {"shadow offset", 8, true, 9.7e11f, nullptr, 32767},
      {"blur, to the Blur control's top", 8 + 7 * 4, false, 32767, &CTextObject::blur_amplitude, 20},
      {"shadow blur", 52, false, -3e38f, &CTextObject::shadow_blur_amplitude, -20},
  };
  for (Case const& c : cases) {
    std::vector<uint8_t> r = good;
    PutFloatAt(r, c.fromEnd ? r.size() - c.at : c.at, c.written);
    text_cruiser* u = Make(0, 0);
    ASSERT_NE(u, nullptr);
    Handle in(r);
    ASSERT_TRUE(text_object(u)->UnpackData(in.h, false)) << c.what;
    CTextObject const& y = *text_object(u);
    if (c.field) {
      EXPECT_EQ(y.*c.field, c.held) << c.what;
    } else {
      Vector2D offset;
      y.GetShadowOffset(offset);
      EXPECT_EQ(offset.x, c.held) << c.what;
    }
    ASSERT_NE(y.placement, nullptr);
    ASSERT_EQ(y.placement->Count(), 1023u) << c.what;
    // Only backwards tracking turns the line around. The slant and shadow blur cases are negative
    // too, but they do not change the order of the characters, so the test looks at the field as
    // well as the sign.
    const float direction = c.written < 0 && c.field == &CTextObject::tracking ? -1.0f : 1.0f;
    for (uint32_t i = 1; i < y.placement->Count(); ++i) {
      const float step = direction * (y.placement->Character(i)->GetCharPoint().x -
                                      y.placement->Character(i - 1)->GetCharPoint().x);
      // A step must be strictly positive in the direction of writing. A NaN fails the comparison,
      // an overflow fails isfinite, and a step lost to float rounding far along the line would
      // come out as 0 and fail too.
      ASSERT_TRUE(std::isfinite(step) && step > 0) << c.what << " character " << i;
    }
  }
}

TEST_F(TextRecord, ANullHandleChangesNothing) {
  text_cruiser* t = Sample();
  ASSERT_NE(t, nullptr);
  // No handle means nothing to load, which counts as success. A false here would look the same to
  // the caller as a damaged record.
  EXPECT_TRUE(text_object(t)->UnpackData(nullptr, false));
  EXPECT_STREQ(t->text->text, "abc");
}

}  // namespace

namespace {

class TextUndoRecords : public texttest::TextObjectTest {};

TEST_F(TextUndoRecords, ASettingsRecordUndoneAndRedoneGivesBothStatesExactly) {
  text_cruiser* t = Make(70, 70);
  ASSERT_NE(t, nullptr);
  CTextObject& x = *text_object(t);
  x.ChangeText("undo");
  text_parameters saved;
  // The state is saved before the first change, because this is what undoing has to bring back.
  save_text_parameters(t, saved);
  char** before = x.PackData();
  x.SetPointSize(48);
  x.SetShadowMethod(1);
  x.SetOpacity(0.502f);
  x.SetBlurAmplitude(0.003f);  // below the small-change rule: stays 0
  x.ChangeFont(Font("DejaVu Serif"));
  x.ColorChange(0x00FF0000u);
  char** after = x.PackData();

  undo_record r;
  r.rec_kind = kRecTextParameters;
  r.item = t;
  // The record is given only the old state. Since the redo below must produce the new one, undoing
  // has to keep the settings it replaces.
  r.text_params = new text_parameters(saved);
  text_record(&r, true);
  char** undone = x.PackData();
  text_record(&r, false);
  char** redone = x.PackData();
  // The sizes are compared first, so memcmp does not read past the end of the shorter handle when
  // they differ.
  auto same = [](char** a, char** b) {
    return GetHandleSize(a) == GetHandleSize(b) && std::memcmp(*a, *b, std::size_t(GetHandleSize(a))) == 0;
  };
  EXPECT_TRUE(same(before, undone));
  EXPECT_TRUE(same(after, redone));
  for (char** h : {before, after, undone, redone}) FullDisposeHandle(h);
  // The test allocated these parameters and frees them itself. The pointer is cleared so that the
  // record does not go out of scope still pointing at freed memory.
  delete r.text_params;
  r.text_params = nullptr;
}

// A colour chosen over a pattern drops the pattern; undoing the choice gives it back, redoing
// drops it again, the body's and the shadow's alike.
TEST_F(TextUndoRecords, APatternDroppedByAColourComesBackOnUndo) {
  text_cruiser* t = Make(70, 70);
  ASSERT_NE(t, nullptr);
  CTextObject& x = *text_object(t);
  x.ChangeText("fill");
  for (CColorPattern* p : {&x.body_pattern, &x.shadow_pattern}) {
    ASSERT_TRUE(p->AllocPattern(Rect{0, 0, 2, 3}));
    // The factors 1 and 7 make the two patterns differ from the second pixel on; the last is
    // 0x00102035 in the body and 0x00102053 in the shadow. A mix-up of the two on undo would then
    // show in the bytes.
    for (uint32_t i = 0; i < 6; ++i) p->PatternPixels()[i] = 0x00102030u + i * (p == &x.body_pattern ? 1 : 7);
  }
  char** before = x.PackData();
  text_parameters saved;
  // Saved while both patterns are still there. The colour changes that follow remove them from the
  // text, so undoing can only restore what was captured here.
  save_text_parameters(t, saved);
  x.ColorChange(0x00FF0000u);
  x.ShadowColorChange(0x0000FF00u);
  ASSERT_FALSE(x.body_pattern.IsPattern());
  ASSERT_FALSE(x.shadow_pattern.IsPattern());
  char** after = x.PackData();

  undo_record r;
  r.rec_kind = kRecTextParameters;
  r.item = t;
  r.text_params = new text_parameters(saved);
  text_record(&r, true);
  EXPECT_TRUE(x.body_pattern.IsPattern());
  EXPECT_TRUE(x.shadow_pattern.IsPattern());
  char** undone = x.PackData();
  text_record(&r, false);
  EXPECT_FALSE(x.body_pattern.IsPattern());
  EXPECT_FALSE(x.shadow_pattern.IsPattern());
  char** redone = x.PackData();
  auto same = [](char** a, char** b) {
    return GetHandleSize(a) == GetHandleSize(b) && std::memcmp(*a, *b, std::size_t(GetHandleSize(a))) == 0;
  };
  EXPECT_TRUE(same(before, undone)) << "the patterns byte for byte";
  EXPECT_TRUE(same(after, redone));
  for (char** h : {before, after, undone, redone}) FullDisposeHandle(h);
  delete r.text_params;
  r.text_params = nullptr;
}

// The records are made by hand, without any typing. Undoing an insertion takes its characters out
// at pos and undoing a deletion puts them back there; redoing does the reverse. Each case ends at
// \"Hello page\", which the next one starts from.
TEST_F(TextUndoRecords, TypedAndDeletedCharactersComeBack) {
  text_cruiser* t = Make(70, 70);
  ASSERT_NE(t, nullptr);
  CTextObject& x = *text_object(t);
  x.ChangeText("Hello page");
  struct Case {
    short kind;
    uint16_t pos;
    char const* chars;
    char const* undone;
  } const cases[] = {
      {kRecTextInsert, 5, " ", "Hellopage"},
      {kRecTextInsert, 0, "He", "llo page"},
      {kRecTextDelete, 5, "\r", "Hello\r page"},
      {kRecTextDelete, 10, "s", "Hello pages"},
  };
  for (Case const& c : cases) {
    undo_record r;
    r.rec_kind = c.kind;
    r.item = t;
    r.pos = c.pos;
    // The characters are a string literal, which may be neither written nor freed. The cast only
    // satisfies the field's type, and the pointer is cleared again before the record goes out of
    // scope.
    r.chars = const_cast<char*>(c.chars);
    text_record(&r, true);
    EXPECT_STREQ(x.text, c.undone) << c.chars;
    text_record(&r, false);
    EXPECT_STREQ(x.text, "Hello page") << c.chars;
    r.chars = nullptr;
  }
}

}  // namespace

namespace {

class TextMaskPixels : public texttest::TextObjectTest {};

TEST_F(TextMaskPixels, OnePixelAsAViewShowsIt) {
  text_cruiser* t = Make(30, 60);
  ASSERT_NE(t, nullptr);
  text_object(t)->ChangeText("I");
  text_object(t)->SetShadowMethod(1);
  DTBounds b;
  text_object(t)->GetTextDisplayBounds(b);
  ASSERT_FALSE(b.Null());
  // The most covered window pixel of the stem, through the identity view.
  const COffsetAffine2D identity;
  Point inside{0, 0};
  unsigned char body = 0, shadow = 0, best = 0;
  bool outside = false;
  // Searches the bounds for the pixel with the highest coverage. A pixel on the edge of the stem
  // could fall to zero through a slight shift, so the comparisons below need one from its middle.
  for (short y = short(b.MinY()); y < short(b.MaxY()); ++y)
    for (short x = short(b.MinX()); x < short(b.MaxX()); ++x) {
      text_mask_pixels(identity, t, &body, &shadow, outside, Point{y, x}, nullptr);
      if (body > best) {
        best = body;
        inside = Point{y, x};
      }
    }
  ASSERT_GT(best, 200);
  EXPECT_TRUE(outside);
  // Moved 40 pixels right by a drag, the stem is 40 pixels further along.
  const Point drag{0, 40};
  // With the drag applied, the place where the stem stood is empty. The same coverage must appear
  // 40 pixels to the right, exactly equal, because a move by whole pixels does not change how the
  // outline meets the pixel grid.
  text_mask_pixels(identity, t, &body, &shadow, outside, inside, &drag);
  EXPECT_EQ(body, 0);
  text_mask_pixels(identity, t, &body, &shadow, outside, Point{inside.v, short(inside.h + 40)}, &drag);
  EXPECT_EQ(body, best);
  // A view at twice the size shows the stem at twice the coordinates.
  COffsetAffine2D zoom;
  // The matrix entries are 16.16 fixed point, so 2 * 65536 is a scale of 2. The point passed in is
  // a position in the view, which is why the coordinates of the stem are doubled for the next
  // call.
  zoom.Init(2 * 65536, 0, 0, 2 * 65536, 0, 0, 0, 0);
  text_mask_pixels(zoom, t, &body, &shadow, outside, Point{short(2 * inside.v), short(2 * inside.h)},
                   nullptr);
  // Only some coverage is asked for, because at twice the size the outline meets the pixel grid
  // differently and the value need not equal the unzoomed one.
  EXPECT_GT(body, 0);
  // In the doubled view this position corresponds to half its coordinates in the picture. The
  // layer was made at (30, 60), so that is near (15, 30), well away from the stem.
  text_mask_pixels(zoom, t, &body, &shadow, outside, inside, nullptr);
  EXPECT_EQ(body, 0) << "the stem is not where the unzoomed view has it";
}

}  // namespace
