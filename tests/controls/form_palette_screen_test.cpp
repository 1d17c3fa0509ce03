// One description with every form control in a palette, loaded as the program loads its
// interface, drawn in its states and compared with reference pictures (JOT_WRITE_REFERENCES=1
// writes them anew): enabled, disabled, a focused field, the pop-up list open, the flyout open
// and a help tag after the rest. Tab then walks the fields and commits the one it leaves.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "ReferenceScreens.h"
#include "FormControlsFixture.h"
#include "framework/DataSource.h"
#include "framework/mac/MacComboBox.h"
#include "framework/macwindows/MacFlyout.h"
#include "framework/mac/MacMaskedEdit.h"
#include "framework/macwindows/MacPalette.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "platform/windows/Frame.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/surfaces/Png.h"
#include "platform/menus/PopupMenu.h"
#include "platform/windows/Screen.h"

namespace Vonti::Tessary::Framework {
namespace {

// Loads a palette of form controls anew for each test, keeps typed pointers to the controls it
// needs, and drives them with platform events or direct calls. The data sources held as members
// supply the values shown and receive what a field commits, so a test reads the source to see what
// typing did. For a picture the windows are drawn into their own surfaces, then composed on the
// screen and copied from there. After a failed load palette stays null, so each test asserts it
// before touching a control.
class FormPalette : public FormControlsTest {
 protected:
  FormPalette() {
    writePicture("pencil.png", 30, 30, 0x3366CC);
    writePicture("chalk.png", 30, 30, 0xCC6633);
    writePicture("crayon.png", 30, 30, 0x33CC66);
    IFrameworkObject* root =
        ItemFactory::instance()->loadLocal(TKVStringUTF8((TestDataDir() + "/form-palette.xml").c_str()));
    palette.reset(dynamic_cast<Mac::Palette*>(root));
    if (!palette) return;
    tool = 5;  // shows the palette: its command id is unset, so the common visibility counts
    palette->show();
    for (IFrameworkObject* child : palette->getChildren()) {
      // Until percent is found a child is tried for that alone, so only a later child can become
      // path and one field never fills both. A failed cast leaves the pointer null for the next
      // child. The order of the children decides which field is which.
      if (!percent) percent = dynamic_cast<Mac::MaskedEdit*>(child);
      else if (!path) path = dynamic_cast<Mac::MaskedEdit*>(child);
      if (!combo) combo = dynamic_cast<Mac::ComboBox*>(child);
      if (!flyout) flyout = dynamic_cast<Mac::Flyout*>(child);
    }
  }
  // The palette goes while the data sources and the base fixture's members still exist.
  ~FormPalette() override { palette.reset(); }

  platform::Window& paletteWindow() { return *palette->getWindowRef(); }
  platform::Event at(platform::EventType type, int cx, int cy) {
    const platform::Rect content = platform::contentRect(paletteWindow());
    platform::Event e;
    e.type = type;
    e.where = {content.x + cx, content.y + cy};
    e.when = clock.ticks();
    e.button = 1;
    return e;
  }
  void pressAt(int cx, int cy) {
    platform::dispatchMouseDown(paletteWindow(), at(platform::EventType::MouseDown, cx, cy));
    platform::dispatchMouseUp(paletteWindow(), at(platform::EventType::MouseUp, cx, cy));
  }
  int typeInPalette(std::uint32_t keyCode, char32_t character = 0, std::uint16_t modifiers = 0) {
    return platform::dispatchKey(paletteWindow(), testevents::Key(keyCode, modifiers, character));
  }

  void drawWindow(platform::Window& w) {
    w.surface().fill(0xFFD8D8D8);
    platform::drawFrame(w, true);
    platform::drawViews(w);
  }

  void shoot(const std::string& name) {
    drawWindow(paletteWindow());
    if (flyout && flyout->getVisibility()) drawWindow(*flyout->getWindowRef());
    backend.screen().compose();
    platform::Surface shot(400, 300);
    {
      platform::CairoContext cr(shot);
      // Only the top left 400 by 300 of the screen is copied, so whatever lies beyond goes
      // uncompared.
      cairo_set_source_surface(cr, backend.screen().surface().cairoSurface(), 0, 0);
      cairo_paint(cr);
    }
    referencescreens::ExpectLikeReference(shot, name, 2, "jot-controls-diffs");
  }

  DataSource<long> opacity{"Form Opacity", 32768};
  DataSource<std::wstring> folder{"Form Folder", L"/home/painter/Pictures/Sketches/winter"};
  DataSource<long> size{"Form Size", 4 * 65536};
  DataSource<bool> wet{"Form Wet", true};
  DataSource<std::wstring> medium{"Form Medium", L"water"};
  DataSource<std::wstring> grain{"Form Grain", L"fine"};
  // Starts away from 5 so that the constructor's assignment is a real change of value.
  DataSource<short> tool{"Form Tool", 41};
  std::unique_ptr<Mac::Palette> palette;
  // These four point at children of the palette and are not deleted here. Each stays null if no
  // child has its type.
  Mac::MaskedEdit* percent = nullptr;
  Mac::MaskedEdit* path = nullptr;
  Mac::ComboBox* combo = nullptr;
  Mac::Flyout* flyout = nullptr;
};

TEST_F(FormPalette, EveryControlDrawsEnabledAndDisabled) {
  ASSERT_NE(palette, nullptr);
  ASSERT_NE(flyout, nullptr);
  EXPECT_EQ(percent->getText(), L"50%");
  EXPECT_EQ(combo->getSelectedItem(), 0);  // a key source shows the first entry until it changes
  shoot("form-palette-enabled.png");
  for (IFrameworkObject* child : palette->getChildren()) child->disable();
  shoot("form-palette-disabled.png");
}

TEST_F(FormPalette, AFocusedFieldAndTheOpenListAndFlyout) {
  ASSERT_NE(palette, nullptr);
  pressAt(20, 30);
  ASSERT_TRUE(percent->getEditText()->focused());
  shoot("form-palette-focused.png");

  // The list as it drops over the combo box, its current entry under the pointer.
  platform::PopupButton* popup = combo->getPopup();
  const platform::Rect content = platform::contentRect(paletteWindow());
  const platform::Point topLeft{content.x + popup->bounds().x, content.y + popup->bounds().y};
  const platform::Rect bounds =
      platform::popupMenuBounds(backend.screen(), *popup->menu(), topLeft, short(popup->value()));
  platform::Window& list = backend.screen().createWindow(platform::WindowLayer::Modal, "", bounds, true);
  list.setFrameBoxes(false, false);
  // The list has to be drawn here, because shoot repaints only the palette and a visible flyout
  // before it composes the screen.
  platform::drawPopupMenu(list, *popup->menu(), short(popup->value()));
  shoot("form-palette-popup.png");
  // Closed before the next picture, which would otherwise still show the list over the combo box.
  backend.screen().closeWindow(list.id());

  flyout->onClickAndHold(nullptr);
  ASSERT_TRUE(flyout->getWindowRef()->visible());
  shoot("form-palette-flyout.png");
}

TEST_F(FormPalette, ATagShowsAfterTheRest) {
  ASSERT_NE(palette, nullptr);
  platform::HelpTags::instance().pointerMoved(backend, at(platform::EventType::MouseMoved, 225, 58));
  advance(500);
  ASSERT_NE(platform::HelpTags::instance().shownTip(backend), nullptr);
  shoot("form-palette-tag.png");
}

TEST_F(FormPalette, TabWalksTheFieldsAndCommitsTheOneItLeaves) {
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(typeInPalette(platform::kKeyTab, U'\t'), platform::kEventHandled);
  ASSERT_TRUE(percent->getEditText()->focused());
  // With the old text selected, the first digit replaces it instead of joining the 50% already
  // there.
  percent->getEditText()->editing().selectAll();
  typeInPalette('2', U'2');
  typeInPalette('5', U'5');
  typeInPalette(platform::kKeyTab, U'\t');
  EXPECT_TRUE(path->getEditText()->focused());
  // Since 32768 shows as 50%, an exact quarter would be 16384, but the field's conversion of 25
  // stores 16387. The comparison allows no tolerance, so a change in that arithmetic fails here.
  EXPECT_EQ(opacity.getValue(), 16387);
  typeInPalette(platform::kKeyTab, U'\t');  // the slider's value field comes next
  // Some view must hold the focus, or the next check would also pass when Tab merely dropped it.
  ASSERT_NE(paletteWindow().views().focus(), nullptr);
  EXPECT_FALSE(path->getEditText()->focused());
  EXPECT_EQ(folder.getValue(), L"/home/painter/Pictures/Sketches/winter");  // a path commits unchanged
}

}  // namespace
}  // namespace Vonti::Tessary::Framework
