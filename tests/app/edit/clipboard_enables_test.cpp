// The Edit menu's enable states for Cut, Copy and Paste: worked out from the menu update
// categories, published in "enable-cut", "enable-copy" and "enable-paste", and followed by an
// interface element whose "enabled" attribute names one of them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "app/edit/ClipboardCommands.h"
#include "app/menus/MenuChoices.h"
#include "app/commands/CommandsMenuState.h"
#include "documents/Clipboard.h"
#include "framework/DataSource.h"
#include "framework/FrameworkProbe.h"
#include "picture/hooks/UndoHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Shape.h"
#include "picture/picture_test_support.h"
#include "picture/undo_test_support.h"

namespace {

using namespace picturetest;

class ClipboardEnables : public UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    canvas::main_buffer = doc;
    clipboard_state = {};  // whatever an earlier test left comes back when this one ends
    // A program run in an earlier test ended the registry the sources were listed in.
    register_cut_copy_paste_sources();
  }
  void TearDown() override {
    dispose_scrap();
    RemoveLayers();
    set_cut_copy_paste_state({});
    UndoTest::TearDown();
  }
  cruiser* SelectedLayer(bool shapeLayer) {
    cruiser* l = shapeLayer ? static_cast<cruiser*>(new shape) : make_layer(10, 10, 20, 20, 0xFF00FF00);
    l->bounds = {10, 10, 30, 30};
    insqueue(doc->members.prev, l);
    l->selected = true;
    doc->current_layer = l;
    added_.push_back(l);
    return l;
  }
  void RemoveLayers() {
    doc->current_layer = nullptr;
    for (cruiser* l : added_) {
      remqueue(l);
      dispose_cruiser(l);
    }
    added_.clear();
  }
  void SelectRectangle(Rect r) {
    doc->selection_active = true;
    doc->rectangle_selection = 1;
    doc->effect_rect = r;
  }
  static CutCopyPasteState Published() {
    return {enable_cut_source().getValue(), enable_copy_source().getValue(),
            enable_paste_source().getValue()};
  }

  ScopedRestore<ClipboardState> scrap_{clipboard_state};
  std::vector<cruiser*> added_;
};

TEST_F(ClipboardEnables, CutCopyAndPasteFollowTheCategories) {
  enum Setup { kNoDocument, kNothing, kSelection, kImageLayer, kShapeLayer, kTwoLayers, kScrapNoDocument };
  const struct {
    const char* what;
    Setup setup;
    bool withScrap;
    CutCopyPasteState expected;
  } cases[] = {
      {"no document", kNoDocument, false, {false, false, false}},
      {"no document, a scrap", kScrapNoDocument, true, {false, false, false}},
      {"nothing selected", kNothing, false, {false, false, false}},
      {"nothing selected, a scrap", kNothing, true, {false, false, true}},
      {"a selection", kSelection, false, {true, true, false}},
      {"an image layer: copied, not cut", kImageLayer, false, {false, true, false}},
      {"a shape layer: cut as well", kShapeLayer, true, {true, true, true}},
      {"two layers selected", kTwoLayers, false, {false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    canvas::main_buffer = doc;
    if (c.withScrap) {
      SelectRectangle({1, 1, 4, 4});
      ASSERT_TRUE(copy());
    }
    doc->selection_active = false;
    switch (c.setup) {
      case kSelection:
        SelectRectangle({2, 2, 8, 8});
        break;
      case kImageLayer:
        SelectedLayer(false);
        break;
      case kShapeLayer:
        SelectedLayer(true);
        break;
      case kTwoLayers:
        SelectedLayer(false);
        SelectedLayer(false);
        break;
      default:
        break;
    }
    if (c.setup == kNoDocument || c.setup == kScrapNoDocument) canvas::main_buffer = nullptr;
    // Each row starts from the opposite of what it expects, so every source has to change.
    set_cut_copy_paste_state({!c.expected.cut, !c.expected.copy, !c.expected.paste});
    update_cut_copy_paste_state();
    const CutCopyPasteState s = Published();
    EXPECT_EQ(s.cut, c.expected.cut);
    EXPECT_EQ(s.copy, c.expected.copy);
    EXPECT_EQ(s.paste, c.expected.paste);
    dispose_scrap();
    canvas::main_buffer = doc;
    RemoveLayers();
  }
}

// An element bound by name follows the clipboard: Paste greys out without a scrap, comes on when
// Copy has filled it, whichever way the refresh is reached (the undo stack's hook, a menu update).
TEST_F(ClipboardEnables, AnElementBoundByNameFollowsTheClipboard) {
  ScopedRestore<UndoHooks> hooks{undo_hooks()};
  undo_hooks().update_cut_copy_paste_state = update_cut_copy_paste_state;
  ScopedRestore<bool> modal{in_modal_menu_state};
  in_modal_menu_state = false;
  update_cut_copy_paste_state();

  Probe paste(nullptr);
  std::map<std::string, std::string> attributes{{"enabled", "data-source:enable-paste"}};
  paste.initializeAttributes(attributes);
  paste.preCreate();
  paste.create();
  EXPECT_FALSE(paste.isEnabled()) << "nothing to paste yet";

  SelectRectangle({2, 2, 8, 8});
  ASSERT_TRUE(copy());
  undo_hooks().update_cut_copy_paste_state();
  EXPECT_TRUE(paste.isEnabled()) << "the scrap holds the copy";

  dispose_scrap();
  menu_update();
  EXPECT_FALSE(paste.isEnabled()) << "a menu update brings it back";
}

}  // namespace
