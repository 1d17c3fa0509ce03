// A document whose current layer is a selected text layer "Settings", with the undo stack of the
// picture tests and the text settings and font menu restored afterwards.
#pragma once

#include "ScopedRestore.h"
#include "TextObjectFixture.h"
#include "picture/records/CanvasRecords.h"
#include "textui/FontMenu.h"
#include "textui/TextSettings.h"
#include "undo_test_support.h"
#include "text/TextObject.h"

namespace textuitest {

class TextSettings : public texttest::TextObjectTest {
 protected:
  void SetUp() override {
    TextObjectTest::SetUp();
    undo_.SetUp();
    reset_font_menu();
    text_ = Make(120, 100);
    ASSERT_NE(text_, nullptr);
    layers_.back().release();  // the document owns it
    layers_.pop_back();
    picturetest::add(undo_.doc, text_);
    undo_.doc->current_layer = text_;
    text_->selected = true;
    text_object(text_)->ChangeText("Settings");
  }
  void TearDown() override {
    reset_font_menu();
    undo_.TearDown();
    TextObjectTest::TearDown();
  }
  int Frames() { return countqueue(&undo_.doc->undo_list); }
  CTextObject& X() { return *text_object(text_); }

  struct Undo : picturetest::UndoTest {
    void TestBody() override {}
    using UndoTest::doc;
    using UndoTest::SetUp;
    using UndoTest::TearDown;
  } undo_;
  ScopedRestore<TextSettingsState> restoreSettings_{text_settings};
  text_cruiser* text_ = nullptr;
};

}  // namespace textuitest
