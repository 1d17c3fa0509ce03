// The text tool: a press away from the current text makes a text layer there with one undo step;
// keys type, break lines, delete and move the caret in the selected text layer, each typed
// character an undo step of its own; nothing happens without a selected text layer.
#include <gtest/gtest.h>

#include <string>

#include "TextObjectFixture.h"
#include "base/Event.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/tools/TextTool.h"
#include "kvcore/strings/KVTextEncoding.h"
#include "picture/model/UndoRedo.h"
#include "textui/TextSettings.h"
#include "undo_test_support.h"
#include "text/TextObject.h"

namespace {

// Answers the layer name format itself and passes other requests on to texttest::Strings. The
// string is length-prefixed: the byte 2 counts the two characters of %s. With no words around the
// %s, the tests can compare a layer's name with the typed text alone.
unsigned char const* ToolStrings(short list, short index) {
  static unsigned char const format[] = "\x02%s";
  if (list == 1 && index == kTextLayerNameFormat) return format;
  return texttest::Strings(list, index);
}

class TextTool : public texttest::TextObjectTest {
 protected:
  // The beep hook has to go in last: set before undo_.SetUp() it would be lost, and
  // KeysEditAtTheCaret could not count refused characters.
  void SetUp() override {
    TextObjectTest::SetUp();
    SetIndexStringSource(ToolStrings);
    undo_.SetUp();
    picture_hooks().sys_beep = [] { ++texttest::beeps; };  // the undo fixture's host replaced it
  }
  // Unwinds in the reverse order of SetUp, the undo host before the text fixture under it.
  void TearDown() override {
    undo_.TearDown();
    TextObjectTest::TearDown();
  }
  canvas* Doc() { return undo_.doc; }
  // Gives null both when there is no current layer and when it is not text; the kind check comes
  // first because it is what makes the static_cast valid.
  text_cruiser* Current() {
    cruiser* c = Doc()->current_layer;
    return c && kind_of(c).text_item ? static_cast<text_cruiser*>(c) : nullptr;
  }
  void Press(short x, short y, std::uint32_t modifiers = 0) {
    DocEvent e;
    e.doc = Doc();
    e.docPoint = DocPoint(x, y);
    e.modifiers = modifiers;
    text_layer_down(e);
  }
  // The result tells whether the tool took the key, not whether the text changed. Keys such as
  // Return and the arrows pass no character.
  bool Key(std::uint32_t code, char32_t character = 0, std::uint16_t modifiers = 0) {
    platform::Event e;
    e.type = platform::EventType::KeyDown;
    e.keyCode = code;
    e.character = character;
    e.modifiers = modifiers;
    return text_tool_key(Doc(), e);
  }
  // Sends one key per byte, so it suits ASCII strings. A failed ASSERT_TRUE leaves this helper but
  // not the calling test, which goes on with the text typed so far.
  void Type(char const* s) {
    for (char const* p = s; *p; ++p) ASSERT_TRUE(Key(std::uint32_t(*p), char32_t(*p)));
  }
  int Frames() { return countqueue(&Doc()->undo_list); }

  // Makes a second gtest fixture usable as a member: the empty TestBody lets it be instantiated,
  // and the using lines open its members to TextTool, which then drives SetUp and TearDown by
  // hand.
  struct Undo : picturetest::UndoTest {
    void TestBody() override {}
    using UndoTest::doc;
    using UndoTest::SetUp;
    using UndoTest::TearDown;
  } undo_;
  ScopedRestore<TextSettingsState> restoreSettings_{text_settings};
};

TEST_F(TextTool, APressMakesATextLayerAndTypingFillsIt) {
  Press(100, 120);
  text_cruiser* t = Current();
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->selected);
  EXPECT_EQ(Doc()->members.prev, static_cast<queue*>(t)) << "on top of the list";
  EXPECT_EQ(t->name.ToUTF8(), "Text");
  EXPECT_EQ(Frames(), 1);
  Type("Hello");
  ASSERT_TRUE(Key(platform::kKeyReturn));
  Type("page");
  EXPECT_STREQ(t->text->text, "Hello\rpage");
  EXPECT_EQ(t->name.ToUTF8(), "Hello page") << "the line break becomes a blank";
  // One step for the press, then ten for the keys: five letters, Return and four letters.
  EXPECT_EQ(Frames(), 1 + 10);
  undo(false);
  EXPECT_STREQ(t->text->text, "Hello\rpag");
  EXPECT_EQ(t->name.ToUTF8(), "Hello pag") << "undo renames the layer";
  redo();
  EXPECT_STREQ(t->text->text, "Hello\rpage");
}

// Two arrows left in "abcd" put the caret between b and c, so Backspace takes the b and leaves the
// caret after a. X goes in there, and the é after it lands at index 2.
TEST_F(TextTool, KeysEditAtTheCaret) {
  Press(50, 60);
  text_cruiser* t = Current();
  ASSERT_NE(t, nullptr);
  Type("abcd");
  ASSERT_TRUE(Key(platform::kKeyArrowLeft));
  ASSERT_TRUE(Key(platform::kKeyArrowLeft));
  ASSERT_TRUE(Key(platform::kKeyBackspace));
  EXPECT_STREQ(t->text->text, "acd");
  Type("X");
  EXPECT_STREQ(t->text->text, "aXcd");
  EXPECT_FALSE(Key('z', U'z', platform::kControl)) << "a shortcut stays a shortcut";
  const std::uint32_t beeps = texttest::beeps;
  // A refused character still counts as handled: the key is taken, one beep sounds and the text
  // stays as it was.
  EXPECT_TRUE(Key(0x4E2D, U'\u4E2D')) << "a character the document cannot hold";
  EXPECT_EQ(texttest::beeps, int(beeps) + 1);
  EXPECT_STREQ(t->text->text, "aXcd");
  EXPECT_TRUE(Key(0xE9, U'\u00E9')) << "é is a Mac Roman byte";
  // The cast matters where char is signed: there the stored byte reads as a negative number and
  // would not equal the int 0x8E.
  EXPECT_EQ(t->text->text[2], char(0x8E));
}

TEST_F(TextTool, ShiftArrowsGrowAndShrinkTheSelection) {
  Press(50, 60);
  text_cruiser* t = Current();
  ASSERT_NE(t, nullptr);
  Type("abcdef");
  text_object(t)->SetSelection(2, 2);
  struct Step {
    char arrow;
    // The steps run on from a caret at 2, which stays the fixed end: 29 moves the other end right
    // to 4, 28 brings it back to 2 and then past it to 1, and 30 changes nothing.
    unsigned s, e;
  } const steps[] = {{29, 2, 3}, {29, 2, 4}, {28, 2, 3}, {28, 2, 2}, {28, 1, 2}, {29, 2, 2}, {30, 2, 2}};
  for (Step st : steps) {
    text_arrow_key_select(Doc(), st.arrow);
    unsigned s, e;
    text_object(t)->GetSelection(s, e);
    EXPECT_EQ(s, st.s) << int(st.arrow);
    EXPECT_EQ(e, st.e) << int(st.arrow);
  }
  // At the start of the text there is nothing further left to take in, so the selection stays
  // empty at 0.
  text_object(t)->SetSelection(0, 0);
  text_arrow_key_select(Doc(), 28);
  unsigned s, e;
  text_object(t)->GetSelection(s, e);
  EXPECT_EQ(s, 0u);
  EXPECT_EQ(e, 0u);
}

TEST_F(TextTool, APressInTheCurrentTextPlacesTheCaretAndAPressElsewhereMakesAnother) {
  Press(50, 60);
  text_cruiser* first = Current();
  ASSERT_NE(first, nullptr);
  Type("Some words");
  DTBounds b;
  text_object(first)->GetDisplayBounds(&b);
  Press(short((b.MinX() + b.MaxX()) / 2), short(b.MaxY() - 4));
  EXPECT_EQ(Current(), first);
  unsigned s, e;
  text_object(first)->GetSelection(s, e);
  // Typing the ten characters left the caret at 10, so a smaller start shows that the press moved
  // it.
  EXPECT_LT(s, 10u);
  Press(300, 400);
  EXPECT_NE(Current(), first);
  EXPECT_EQ(countqueue(&Doc()->members), 2);
}

// Picking the tool shows the bar's values; it neither opens an undo step nor leaves a slider's
// step open, so the next drag is one step of its own and undoing it goes back to before the drag.
TEST_F(TextTool, PickingTheToolOpensNoStepAndTheNextDragIsItsOwn) {
  Press(50, 60);
  text_cruiser* t = Current();
  ASSERT_NE(t, nullptr);
  Type("ab");
  const int before = Frames();
  CTextTool tool;
  tool.BeginTool(1);
  EXPECT_EQ(Frames(), before);
  for (bool open : text_settings.slider_open) EXPECT_FALSE(open);
  const float size = t->text->point_size;
  // Sizes are passed in 16.16 fixed point, hence the shift. The three changes stand for one drag,
  // and point_size_respond_proc ends it, so a single step is added.
  for (long s : {30, 40, 50}) {
    set_point_size(s << 16);
    point_size_change_proc();
  }
  point_size_respond_proc();
  EXPECT_EQ(Frames(), before + 1);
  EXPECT_EQ(t->text->point_size, 50.0f);
  undo(false);
  // Undo has to return to the size before the drag, not to 40, the value before its last change.
  EXPECT_EQ(t->text->point_size, size);
  EXPECT_STREQ(t->text->text, "ab") << "the typing is a step of its own";
}

TEST_F(TextTool, NothingIsTypedWithoutASelectedTextLayer) {
  EXPECT_FALSE(Key('a', U'a'));
  Press(50, 60);
  text_cruiser* t = Current();
  ASSERT_NE(t, nullptr);
  t->selected = false;
  EXPECT_FALSE(Key('a', U'a'));
  // Calls the insertion directly as well, since a key refused earlier on would not show that the
  // insertion itself leaves an unselected layer alone.
  insert_text_character(Doc(), 'a', 0);
  EXPECT_STREQ(t->text->text, "");
}

}  // namespace
