// The Edit commands on a text's characters: copy, cut, clear, paste and the Delete key at a caret
// or a selection, with the clipboard's text, the step each records, its one undo step and what
// undoing it gives back; a paste longer than the text's record holds is cut to it.
#include <gtest/gtest.h>

#include <string>

#include "ScopedRestore.h"
#include "kvcore/strings/KVTextEncoding.h"
#include "TextSettingsFixture.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "scripting/script_stream_support.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "text/TextHostHooks.h"
#include "text/TextPlacement.h"
#include "textui/TextParameterToken.h"

namespace {

// It lives at namespace scope because the hooks installed in SetUp capture nothing. Its value
// carries over from one test to the next, so a test sets it, or cuts text into it, before relying
// on it.
std::string gClipboard;
int gClipboardWrites = 0;

// kPaste takes its text from the clipboard hook, while kPasteInner is handed it directly. That
// lets a row paste an empty string over a selection, which kPaste cannot do: with an empty
// clipboard it leaves the text alone.
enum class Op { kCopy, kCut, kClear, kPaste, kPasteInner, kDelete };

// Drives the text of the fixture's layer, reached through X(), with the clipboard and the beep
// replaced by the globals above and by texttest::beeps. The text script handlers are registered as
// well, so that a command's recorded step can be printed and compared as a line of text.
class TextEditing : public textuitest::TextSettings {
 protected:
  void SetUp() override {
    TextSettings::SetUp();
    // A failed assertion here makes gtest skip the test body, but TearDown still runs.
    ASSERT_TRUE(initialize_scripts(text_script_handlers()));
    text_host_hooks().write_clipboard_text = [](char const* s) {
      gClipboard = s;
      ++gClipboardWrites;
      return true;
    };
    text_host_hooks().read_clipboard_text = [] { return gClipboard; };
    picture_hooks().sys_beep = [] { ++texttest::beeps; };
    gClipboardWrites = 0;
  }
  // Undoes SetUp in reverse: the scripts end while the base fixture is still standing.
  void TearDown() override {
    terminate_scripts();
    TextSettings::TearDown();
  }
  void Run(Op op, char const* argument = "") {
    switch (op) {
      case Op::kCopy:
        X().Copy();
        break;
      case Op::kCut:
        X().Cut();
        break;
      case Op::kClear:
        X().Clear();
        break;
      case Op::kPaste:
        X().Paste();
        break;
      case Op::kPasteInner:
        X().PasteInner(argument);
        break;
      case Op::kDelete:
        X().DeleteCharacter(true);
        break;
    }
  }
  // Gives 0 when the stack has no frame, the same value the case table uses for a command without
  // an undo step.
  short TopMenuText() {
    undo_stack_entry* f = top_undo_frame(undo_.doc);
    return f ? f->menu_text_id : 0;
  }
  std::pair<unsigned, unsigned> Selection() {
    unsigned s = 0, e = 0;
    X().GetSelection(s, e);
    return {s, e};
  }

  // Members are built before SetUp runs and destroyed after TearDown, so these two keep the hooks
  // as they were before the test replaced them and put them back last.
  ScopedRestore<TextHostHooks> restoreHooks_{text_host_hooks()};
  ScopedRestore<PictureHooks> restorePictureHooks_{picture_hooks()};
};

TEST_F(TextEditing, EachCommandChangesRecordsAndUndoesAsItShould) {
  struct Case {
    char const* name;
    char const* text;
    // Either order is allowed. 4 and 1 select the same "ett" as 1 and 4, and the step records the
    // two numbers in the order given.
    unsigned start, end;
    Op op;
    char const* argument;   // PasteInner's text
    char const* clipboard;  // before
    char const* after;
    char const* clipboardAfter;
    short menuText;    // 0: no undo step
    // Independent of menuText: Delete at index 0 of "Settings" records "text_delete start 0 end 0"
    // but opens no undo step, while Delete in an empty text does neither.
    char const* step;  // the recorded step as printed, "" for none
    // The selection after the command, in characters from the start. Cutting 1 to 4 leaves the
    // caret at 1; pasting "ab" over 0 to 3 leaves it at 2, behind what went in.
    std::pair<unsigned, unsigned> selection;
  } const cases[] = {
      {"copy a selection", "Settings", 0, 3, Op::kCopy, "", "old", "Settings", "Set", 0, "", {0, 3}},
      {"copy a caret", "Settings", 2, 2, Op::kCopy, "", "old", "Settings", "old", 0, "", {2, 2}},
      {"cut a caret", "Settings", 2, 2, Op::kCut, "", "old", "Settings", "old", 0, "", {2, 2}},
      {"clear a caret", "Settings", 2, 2, Op::kClear, "", "old", "Settings", "old", 0, "", {2, 2}},
      {"cut",
       "Settings",
       1,
       4,
       Op::kCut,
       "",
       "old",
       "Sings",
       "ett",
       kUndoTextCut,
       "text_cut start 1 end 4\n",
       {1, 1}},
      {"cut backwards",
       "Settings",
       4,
       1,
       Op::kCut,
       "",
       "old",
       "Sings",
       "ett",
       kUndoTextCut,
       "text_cut start 4 end 1\n",
       {1, 1}},
      {"clear",
       "Settings",
       4,
       8,
       Op::kClear,
       "",
       "old",
       "Sett",
       "old",
       kUndoTextClear,
       "text_clear start 4 end 8\n",
       {4, 4}},
      {"paste an empty clipboard", "Settings", 1, 4, Op::kPaste, "", "", "Settings", "", 0, "", {1, 4}},
      {"paste over a selection",
       "Settings",
       0,
       3,
       Op::kPaste,
       "",
       "ab",
       "abtings",
       "ab",
       kUndoTextPaste,
       "text_paste start 0 end 3 text \"ab\"\n",
       {2, 2}},
      {"paste line breaks",
       "Settings",
       8,
       8,
       Op::kPaste,
       "",
       "x\ry",
       "Settingsx\ry",
       "x\ry",
       kUndoTextPaste,
       "text_paste start 8 end 8 text \"x\ry\"\n",
       {11, 11}},
      {"paste nothing over a selection",
       "Settings",
       1,
       4,
       Op::kPasteInner,
       "",
       "old",
       "Sings",
       "old",
       kUndoTextPaste,
       "text_paste start 1 end 4 text \"\"\n",
       {1, 1}},
      {"delete at index 0",
       "Settings",
       0,
       0,
       Op::kDelete,
       "",
       "old",
       "Settings",
       "old",
       0,
       "text_delete start 0 end 0\n",
       {0, 0}},
      {"delete inside",
       "Settings",
       3,
       3,
       Op::kDelete,
       "",
       "old",
       "Setings",
       "old",
       kUndoTextDelete,
       "text_delete start 3 end 3\n",
       {2, 2}},
      {"delete at the end",
       "Settings",
       8,
       8,
       Op::kDelete,
       "",
       "old",
       "Setting",
       "old",
       kUndoTextDelete,
       "text_delete start 8 end 8\n",
       {7, 7}},
      {"delete a selection",
       "Settings",
       2,
       5,
       Op::kDelete,
       "",
       "old",
       "Sengs",
       "old",
       kUndoTextDelete,
       "text_delete start 2 end 5\n",
       {2, 2}},
      {"delete in an empty text", "", 0, 0, Op::kDelete, "", "old", "", "old", 0, "", {0, 0}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    X().ChangeText(c.text);
    ASSERT_STREQ(X().text, c.text);
    X().SetSelection(c.start, c.end);
    gClipboard = c.clipboard;
    // Rows share one undo stack, so the count is taken just before the command and only the
    // difference is checked.
    const int frames = Frames();
    // Opened after the text and selection are set, so that the stream holds the command's own step
    // and none of the preparation.
    auto recording = open_memory_writer(true);
    Run(c.op, c.argument);
    const std::string printed = picturetest::print_stream(picturetest::bytes_of(*recording));
    // The printed copy is already taken; closing the writer here keeps the undo below outside the
    // recording.
    recording.reset();
    EXPECT_STREQ(X().text, c.after);
    EXPECT_EQ(gClipboard, c.clipboardAfter);
    EXPECT_EQ(printed, c.step);
    EXPECT_EQ(Selection(), c.selection);
    EXPECT_EQ(Frames(), frames + (c.menuText ? 1 : 0));
    // Such a command left no step of its own, so there is nothing of this row to undo.
    if (c.menuText == 0) continue;
    EXPECT_EQ(TopMenuText(), c.menuText);
    undo(false);
    EXPECT_STREQ(X().text, c.text) << "one undo step gives the text back";
  }
}

TEST_F(TextEditing, APasteIsCutToWhatTheTextHolds) {
  ASSERT_STREQ(X().text, "Settings");
  X().SetSelection(8, 8);
  // Must be longer than kTextBytes - 8, the room left behind the eight characters of "Settings",
  // or nothing would be cut.
  gClipboard = std::string(1100, 'a');
  const int beeps = texttest::beeps;
  auto recording = open_memory_writer(true);
  X().Paste();
  const std::string printed = picturetest::print_stream(picturetest::bytes_of(*recording));
  recording.reset();
  const std::string kept(kTextBytes - 8, 'a');
  EXPECT_EQ(std::string(X().text), "Settings" + kept);
  // The text is filled to the last byte: 8 characters that were there plus kTextBytes - 8 pasted
  // ones.
  EXPECT_EQ(X().GetCharCount(), unsigned(kTextBytes));
  EXPECT_EQ(texttest::beeps, beeps + 1) << "the rest is refused with one beep";
  EXPECT_EQ(printed, "text_paste start 8 end 8 text \"" + kept + "\"\n") << "the step holds what went in";
  undo(false);
  EXPECT_STREQ(X().text, "Settings") << "undo takes out exactly what went in";

  // A full text takes nothing more, and undoing the empty paste changes nothing.
  const std::string full(kTextBytes, 'b');
  // Emptied first so that a paste of exactly kTextBytes characters fits whole.
  ASSERT_TRUE(X().ChangeText(""));
  X().PasteInner(full.c_str());
  ASSERT_EQ(std::string(X().text), full);
  X().SetSelection(3, 3);
  X().PasteInner("xyz");
  EXPECT_EQ(std::string(X().text), full) << "nothing was inserted";
  undo(false);
  EXPECT_EQ(std::string(X().text), full);
}

TEST_F(TextEditing, DeletingAFinalLineBreakPutsTheCaretAtTheEndOfTheLineBefore) {
  ASSERT_TRUE(X().ChangeText("ab"));
  X().SetSelection(2, 2);
  // A copy taken while the text is just "ab"; it is the point the caret has to return to once the
  // line break is gone.
  const Vector2D endOfLine = X().placement->GetCaretPoint();
  ASSERT_TRUE(X().ChangeText("ab\r"));
  X().SetSelection(3, 3);
  // Makes sure the break really moved the caret to another line. Without that the comparisons
  // after the delete would prove nothing.
  ASSERT_NE(X().placement->GetCaretPoint().y, endOfLine.y);
  EXPECT_TRUE(X().DeleteCharacter(true));
  EXPECT_STREQ(X().text, "ab");
  EXPECT_EQ(X().placement->GetCaretPoint().x, endOfLine.x);
  EXPECT_EQ(X().placement->GetCaretPoint().y, endOfLine.y);
  // The caret's point alone could be right while its index is wrong; an inserted character shows
  // where the index stands.
  X().InsertCharacter('c', false);
  EXPECT_STREQ(X().text, "abc") << "typing goes on on that line";
}

TEST_F(TextEditing, ADoubleByteCharacterIsCopiedUndoneAndPastedWhole) {
  // Switches the two-byte reading of text on for this test. The destructor puts the former setting
  // back even when a failed ASSERT leaves the test early.
  struct Japanese {
    bool was = KVSetJapanSystem(true);
    ~Japanese() { KVSetJapanSystem(was); }
  } japanese;
  const std::string wide = "\x82\xA0";  // one character of two bytes
  X().ChangeText(("A" + wide + "B").c_str());
  // Characters are counted, not bytes: "A", the wide one and "B" make 3 characters in 4 bytes.
  ASSERT_EQ(X().GetCharCount(), 3u);
  // Selection positions count characters too, so 1 to 2 takes in both bytes of the wide one.
  X().SetSelection(1, 2);
  X().Cut();
  EXPECT_EQ(gClipboard, wide);
  EXPECT_STREQ(X().text, "AB");
  undo(false);
  EXPECT_EQ(std::string(X().text), "A" + wide + "B");
  X().SetSelection(3, 3);
  X().Paste();
  EXPECT_EQ(std::string(X().text), "A" + wide + "B" + wide);
  EXPECT_EQ(X().GetCharCount(), 4u) << "the two bytes read back as one character";

  // One byte of room left: the character is not split.
  X().ChangeText(std::string(kTextBytes - 1, 'a').c_str());
  // The limit is in bytes. With kTextBytes - 1 of them used, a cut made by bytes alone would store
  // the first half of the character, so the paste has to drop it entirely.
  X().SetSelection(0, 0);
  X().PasteInner(wide.c_str());
  EXPECT_EQ(std::string(X().text), std::string(kTextBytes - 1, 'a'));
}

}  // namespace
