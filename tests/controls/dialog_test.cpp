// Dialogs from description files: loading by name, the OK and Cancel buttons, the modal run with
// scripted answers and keys, and the sources a cancelled run puts back. The dialog's first look
// is compared with its reference picture (JOT_WRITE_REFERENCES=1 writes it anew).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ReferenceScreens.h"
#include "ControlsFixture.h"
#include "framework/DataSource.h"
#include "framework/StringTable.h"
#include "framework/controls/Button.h"
#include "framework/windows/Group.h"
#include "framework/macwindows/MacDialog.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/windows/ModalWindow.h"
#include "platform/PlatformLog.h"
#include "platform/surfaces/Png.h"

namespace Vonti::Tessary::Framework {
namespace {

// Three buttons bound to three sources, in a group, a container and a group box.
constexpr const char* kOptions = R"(<?xml version="1.0" encoding="UTF-8"?>
<tessary-ui>
  <dialog caption="Grid Options" width="300" height="200" ok-button="true default" cancel-button="true"
          ok-caption="OK" cancel-caption="Cancel"
          border-padding="12" between-padding="8" flow="top-to-bottom">
    <group flow="left-to-right" border="true" width="200" height="34">
      <button caption="Grid" behaviour="toggle" data-source="Test Dialog Grid" image-button-type="pushbutton"/>
      <button caption="Large" command-id="7" data-source="Test Dialog Size" image-button-type="pushbutton"/>
    </group>
    <container indent="6" spacing="4" width="260" height="60" flow="top-to-bottom">
      <groupbox caption="Colour" width="240" height="50">
        <button caption="Blue" command="blue" data-source="Test Dialog Colour" image-button-type="pushbutton"
                x="10" y="18"/>
      </groupbox>
    </container>
  </dialog>
</tessary-ui>
)";

// Fixture that writes description files into a Dialogs folder, loads them by name and runs them
// against queued events and scripted answers. The data sources are members, so they exist before a
// test loads a dialog that names them. A run goes the same way in each test: load, queue clicks or
// keys, push an answer if one is wanted, then call doModal, which works through what is waiting.
class Dialogs : public ControlsTest {
 protected:
  Dialogs() {
    // The folder has to exist before the first write, because opening an output file does not
    // create directories.
    std::filesystem::create_directories(folder / "Dialogs");
    write("Options.xml", kOptions);
    platform::DialogHost::setCurrent(&host);
    // The lambda captures nothing and writes to the static list. The hooks in force before were
    // already saved, as members are initialised before this body runs.
    platform::platform_log_hooks().log = [](const std::string& message) { logged().push_back(message); };
    logged().clear();
  }
  // The host is a member and is destroyed after this body, so the earlier host is made current
  // first; otherwise the current pointer would be left on a dead object.
  ~Dialogs() override {
    platform::DialogHost::setCurrent(previousHost);
    logged().clear();
  }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(folder / "Dialogs" / name) << text;
  }
  // One list for the whole process, not one per fixture. It outlives each test, which is why the
  // constructor, the destructor and the loading loop clear it.
  static std::vector<std::string>& logged() {
    static std::vector<std::string> lines;
    return lines;
  }
  // The caller owns the dialog. A failed load gives an empty pointer, so tests check it before
  // use.
  std::unique_ptr<Dialog> load(const char* name) {
    return std::unique_ptr<Dialog>(Dialog::load(TKVStringUTF8(name)));
  }
  // Walks the tree with its own stack, since the buttons sit at different depths: Grid lies in a
  // group, Blue in a group box inside a container. The last child is looked at first, so of two
  // siblings with the same caption the later one is returned. Objects that are not buttons are
  // passed over even if their caption matches, but their children are still searched. Null when
  // nothing matches.
  Button* buttonCalled(Dialog& dialog, const std::wstring& caption) {
    std::vector<IFrameworkObject*> pending(dialog.getChildren().begin(), dialog.getChildren().end());
    while (!pending.empty()) {
      IFrameworkObject* o = pending.back();
      pending.pop_back();
      if (auto* b = dynamic_cast<Button*>(o); b && b->getCaption() == caption) return b;
      pending.insert(pending.end(), o->getChildren().begin(), o->getChildren().end());
    }
    return nullptr;
  }
  // A press and a release in the middle of a button, queued.
  void queueClick(Dialog& dialog, Button* button) {
    platform::Window* w = dynamic_cast<Mac::Dialog&>(dialog).getWindowRef();
    const platform::Rect content = platform::contentRect(*w);
    const Point at = button->getLocationRelativeToObject(button->getParentPtr());
    const Rect r = button->getObjectRect();
    platform::Event e;
    e.type = platform::EventType::MouseDown;
    // The point is the content's origin plus the button's offset plus half its size. With content
    // at x 100, an offset of 30 and a width of 60, the click lands at 160.
    e.where = {int(content.x + at.x + r.width / 2), int(content.y + at.y + r.height / 2)};
    e.button = 1;
    backend.events().post(e);
    // The same event is posted again with only its type changed, so the release falls on the point
    // of the press. Nothing reacts yet; both wait in the queue until doModal runs.
    e.type = platform::EventType::MouseUp;
    backend.events().post(e);
  }
  void queueKey(std::uint32_t code, std::uint16_t modifiers = 0, char32_t character = 0) {
    platform::Event e;
    e.type = platform::EventType::KeyDown;
    e.keyCode = code;
    e.character = character;
    e.modifiers = modifiers;
    backend.events().post(e);
  }

  platform::DialogHost* previousHost = platform::DialogHost::current();
  platform::DialogHost host{backend};
  ScopedRestore<platform::PlatformLogHooks> logHooks{platform::platform_log_hooks()};
  DataSource<bool> grid{"Test Dialog Grid", false};
  DataSource<short> size{"Test Dialog Size", 0};
  DataSource<TKVStringUTF8> colour{"Test Dialog Colour", TKVStringUTF8("red")};
};

TEST_F(Dialogs, LoadingByName) {
  write("Plain.xml", R"(<tessary-ui><dialog caption="Plain"/></tessary-ui>)");
  write("Options.XML.xml", kOptions);
  write("NotADialog.xml", R"(<tessary-ui><group/></tessary-ui>)");
  // The dialog element is never closed, so this file fails as XML, whereas NotADialog is well
  // formed but has the wrong element inside.
  write("Broken.xml", R"(<tessary-ui><dialog caption="x">)");
  const struct {
    const char* name;
    bool made;
  } cases[] = {
      {"Options", true},  {"Options.xml", true}, {"Options.XML", true},  // ".xml" added: Options.XML.xml
      {"Missing", false}, {"NotADialog", false}, {"Broken", false},     {"options", false}};
  for (const auto& c : cases) {
    // Emptied for each case, so the count below belongs to this one load.
    logged().clear();
    std::unique_ptr<Dialog> dialog = load(c.name);
    EXPECT_EQ(dialog != nullptr, c.made) << c.name;
    // A dialog that is not made says so once, naming it.
    EXPECT_EQ(logged().size(), c.made ? 0u : 1u) << c.name;
    // EXPECT does not stop the test, so the list may still be empty here and must not be indexed
    // unchecked.
    if (!c.made && !logged().empty()) {
      EXPECT_NE(logged()[0].find(c.name), std::string::npos) << logged()[0];
    }
  }
  // Sources the failed loads bound are all still there, unchanged.
  EXPECT_FALSE(grid.getValue());
  EXPECT_EQ(colour.getValue(), TKVStringUTF8("red"));
}

TEST_F(Dialogs, ButtonsStandAtTheBottomRightAndShrinkTheClientArea) {
  std::unique_ptr<Dialog> dialog = load("Options");
  ASSERT_TRUE(dialog);
  Button* ok = dialog->getOKButton();
  Button* cancel = dialog->getCancelButton();
  // Stops before the pointers are used below, as each of these getters can return null.
  ASSERT_TRUE(ok && cancel && dialog->getButtonGroup());
  EXPECT_EQ(dialog->getDialogDefaultButton(), ok);
  EXPECT_EQ(ok->getCaption(), L"OK");
  EXPECT_EQ(dialog->getPaddingBorder(), 12);
  // OK rightmost, the two 8 apart, the row 12 from the right and bottom edges of the content.
  const Rect okRect = ok->getObjectRect(), cancelRect = cancel->getObjectRect();
  EXPECT_EQ(cancelRect.x + cancelRect.width + 8, okRect.x);
  platform::Window* w = dynamic_cast<Mac::Dialog&>(*dialog).getWindowRef();
  const platform::Rect content = platform::contentRect(*w);
  const Point okAt = ok->getLocationRelativeToObject(ok->getParentPtr());
  EXPECT_EQ(okAt.x + okRect.width, content.width - 12);
  EXPECT_EQ(okAt.y + okRect.height, content.height - 12);
  const Rect client = dialog->getClientRect();
  // Besides the padding at top and bottom, the button row takes its own height and one more
  // padding above it. For content 200 high and a row of 20 that leaves 200 - 24 - 20 - 12 = 144.
  EXPECT_EQ(client.height, content.height - 2 * 12 - dialog->getButtonGroup()->getObjectRect().height - 12);
  // Centred over the document window in front (the fixture's), kept below the menu bar.
  const platform::Rect over = platform::contentRect(*window);
  EXPECT_EQ(w->bounds().x, over.x + (over.width - w->bounds().width) / 2);
  // A dialog taller than the window it is centred over could start too high. With the window at y
  // 40 and 300 high and a dialog of 500, the middle would put it at -60, and 22 is used instead.
  EXPECT_EQ(w->bounds().y, std::max(22, over.y + (over.height - w->bounds().height) / 2));
  EXPECT_EQ(w->layer(), platform::WindowLayer::Modal);
  // Loading builds the window but leaves it hidden.
  EXPECT_FALSE(w->visible());
}

TEST_F(Dialogs, TheDialogDrawsAsItsReference) {
  std::unique_ptr<Dialog> dialog = load("Options");
  ASSERT_TRUE(dialog);
  platform::Window* w = dynamic_cast<Mac::Dialog&>(*dialog).getWindowRef();
  // A loaded dialog is still hidden, so it is shown before it is drawn and compared.
  dialog->show();
  platform::drawModalWindow(backend, *w, {});
  referencescreens::ExpectLikeReference(w->surface(), "dialog-options.png", 2, "jot-controls-diffs");
}

// One dialog is run six times, so this also checks that a finished run leaves it fit to be run
// again, with no state from the previous ending.
TEST_F(Dialogs, OKKeepsTheChangesAndEveryOtherEndingPutsThemBack) {
  std::unique_ptr<Dialog> dialog = load("Options");
  ASSERT_TRUE(dialog);
  Button* gridButton = buttonCalled(*dialog, L"Grid");
  Button* large = buttonCalled(*dialog, L"Large");
  Button* blue = buttonCalled(*dialog, L"Blue");
  ASSERT_TRUE(gridButton && large && blue);
  enum class End { OKScripted, CancelScripted, Escape, CommandPeriod, Return, CancelNamed };
  const struct {
    End end;
    bool kept;
  } cases[] = {{End::CancelScripted, false}, {End::OKScripted, true},     {End::Escape, false},
               {End::Return, true},          {End::CommandPeriod, false}, {End::CancelNamed, false}};
  for (const auto& c : cases) {
    // Each case starts from the same values. Without this the toggle would begin from what a kept
    // run left, and Grid would be switched off instead of on.
    grid = false;
    size = 0;
    colour = TKVStringUTF8("red");
    // The clicks are queued ahead of the ending, so all three sources have changed by the time the
    // dialog closes. Only then does a cancelled case prove that something was put back.
    queueClick(*dialog, gridButton);
    queueClick(*dialog, large);
    queueClick(*dialog, blue);
    switch (c.end) {
      case End::OKScripted:
        // Answer 1 stands for the OK button and 2 for Cancel, as the expected return values below
        // show.
        host.script().push(platform::DialogAnswer::hit(1));
        break;
      case End::CancelScripted:
        host.script().push(platform::DialogAnswer::hit(2));
        break;
      case End::Escape:
        queueKey(platform::kKeyEscape, 0, 27);
        break;
      case End::CommandPeriod:
        // The command key of this shortcut is given as the control modifier.
        queueKey('.', platform::kControl, U'.');
        break;
      case End::Return:
        queueKey(platform::kKeyReturn, 0, U'\r');
        break;
      case End::CancelNamed:
        host.script().push(platform::DialogAnswer::press("Cancel"));
        break;
    }
    Button* ended = dialog->doModal();
    const int end = int(c.end);
    // The run reports its ending by returning the button itself, also when a key and not a click
    // ended it.
    EXPECT_EQ(ended, c.kept ? dialog->getOKButton() : dialog->getCancelButton()) << end;
    EXPECT_EQ(grid.getValue(), c.kept) << end;
    // The large button carries command-id 7, which becomes the value of its source; the blue one
    // writes its command text in the same way, and the toggle turns false into true.
    EXPECT_EQ(size.getValue(), c.kept ? 7 : 0) << end;
    EXPECT_EQ(colour.getValue(), TKVStringUTF8(c.kept ? "blue" : "red")) << end;
    ASSERT_NE(host.recorder().last(), nullptr);
    EXPECT_EQ(host.recorder().last()->title, "Grid Options");
    EXPECT_TRUE(host.recorder().last()->closed);
    // An event or answer left over would be taken by the next case and end it wrongly.
    EXPECT_TRUE(backend.events().empty()) << end;
    EXPECT_TRUE(host.script().empty()) << end;
  }
  EXPECT_EQ(host.recorder().records().size(), 6u);
}

TEST_F(Dialogs, WithoutButtonsTheRunEndsWithNothingAndPutsTheSourcesBack) {
  write("Bare.xml", R"(<tessary-ui><dialog caption="Bare" width="200" height="100">
      <button caption="Grid" behaviour="toggle" data-source="Test Dialog Grid" image-button-type="pushbutton"/>
    </dialog></tessary-ui>)");
  write("DefaultOnly.xml",
        R"(<tessary-ui><dialog ok-button="default" cancel-button="true default"/></tessary-ui>)");
  std::unique_ptr<Dialog> bare = load("Bare");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->getButtonGroup(), nullptr);
  const platform::Rect bareContent = platform::contentRect(*dynamic_cast<Mac::Dialog&>(*bare).getWindowRef());
  // With no button row, only the top and bottom padding come off the content height.
  EXPECT_EQ(bare->getClientRect().height, bareContent.height - 2 * bare->getPaddingBorder());
  // The click turns the source on, and no answer is scripted. The false value afterwards therefore
  // comes from the ending putting it back.
  queueClick(*bare, buttonCalled(*bare, L"Grid"));
  EXPECT_EQ(bare->doModal(), nullptr);
  EXPECT_FALSE(grid.getValue());
  // "default" without "true" makes no OK button, and then nothing is the default button.
  std::unique_ptr<Dialog> defaults = load("DefaultOnly");
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->getOKButton(), nullptr);
  EXPECT_NE(defaults->getCancelButton(), nullptr);
  EXPECT_EQ(defaults->getDialogDefaultButton(), nullptr);
  // Without captions the buttons take the string table's texts.
  EXPECT_EQ(defaults->getCancelButton()->getCaption(),
            String::Table::instance().getString(L"Dialogs", L"Cancel"));
  // Unattended, it ends as cancelled.
  EXPECT_EQ(defaults->doModal(), defaults->getCancelButton());
}

TEST_F(Dialogs, AScriptThatPressesNoSuchButtonIsAnError) {
  std::unique_ptr<Dialog> dialog = load("Options");
  ASSERT_TRUE(dialog);
  // The caption is looked up among the dialog's buttons, and none is called Apply.
  host.script().push(platform::DialogAnswer::press("Apply"));
  EXPECT_THROW(dialog->doModal(), std::runtime_error);
  // The first answer must be used up although the run threw, or it would be met again here. The
  // number 5 belongs to no button either.
  host.script().push(platform::DialogAnswer::hit(5));
  EXPECT_THROW(dialog->doModal(), std::runtime_error);
}

}  // namespace
}  // namespace Vonti::Tessary::Framework
