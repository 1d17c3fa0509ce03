/*
 * Tests that derive from the fixture get dialogs that travel the whole route: a template is built
 * in memory, encoded, stored in a resource file under an id, then loaded by that id and shown.
 * Input goes in through the backend as events, at screen points worked out from the dialog's own
 * item rectangles. The set-up must store the templates before a dialog is opened, and the backend,
 * store and host live as long as the test object.
 */
#pragma once
// A headless screen, a resource file of dialog templates in a temp folder and
// a dialog host on both, with helpers to inject mouse and key events.

#include "EventBuilders.h"
#include "ScratchRoot.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "base/DialogTemplate.h"
#include "platform/backends/HeadlessBackend.h"
#include "base/ParamText.h"
#include "base/ResourceStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace platform::testing {

// Items of the sample dialog, by number.
enum SampleItem {
  // Numbers start at 1 and follow the order of the item list in sampleDialog, so item n is items[n
  // - 1]: kLater is 10 and sits at index 9. An item inserted or moved there must be inserted or
  // moved here as well.
  kOk = 1,
  kCancel,
  kCheck,
  kRadioA,
  kRadioB,
  kFirstField,
  kSecondField,
  kLabel,
  kUser,
  kLater,
};

// Static text, icons and pictures start disabled; the other types, user items among them, start
// enabled.
inline DialogTemplateItem item(DialogItemType type, Rect r, std::string text = {}) {
  DialogTemplateItem i;
  i.type = type;
  i.x = r.x;
  i.y = r.y;
  i.width = r.width;
  i.height = r.height;
  i.text = std::move(text);
  i.enabled =
      type != DialogItemType::StaticText && type != DialogItemType::Icon && type != DialogItemType::Picture;
  return i;
}

inline DialogTemplate sampleDialog() {
  DialogTemplate t;
  t.title = "Sample";
  t.width = 320;
  t.height = 200;
  t.defaultItem = kOk;
  t.cancelItem = kCancel;
  // The dialog starts hidden; the fixture's open() shows it after loading.
  t.visible = false;
  t.items = {
      item(DialogItemType::Button, {226, 164, 78, 22}, "OK"),
      item(DialogItemType::Button, {136, 164, 78, 22}, "Cancel"),
      item(DialogItemType::CheckBox, {16, 16, 140, 18}, "Keep layers"),
      item(DialogItemType::RadioButton, {16, 40, 140, 18}, "Pixels"),
      item(DialogItemType::RadioButton, {16, 62, 140, 18}, "Inches"),
      item(DialogItemType::EditText, {180, 16, 100, 18}, "12"),
      item(DialogItemType::EditText, {180, 48, 100, 18}, ""),
      item(DialogItemType::StaticText, {16, 96, 280, 18}, "Width of ^0:"),
      item(DialogItemType::UserItem, {16, 124, 100, 20}),
      item(DialogItemType::Button, {16, 164, 78, 22}, "Later"),
  };
  // The two radio buttons share group 1 and the first starts switched on, so exactly one of the
  // group is on at the start.
  t.items[kRadioA - 1].group = 1;
  t.items[kRadioA - 1].on = true;
  t.items[kRadioB - 1].group = 1;
  t.items[kLater - 1].enabled = false;
  return t;
}

// The text is the placeholder ^0, so what the alert says comes from the first string given to
// setParamText.
inline DialogTemplate messageAlert(DialogKind kind = DialogKind::Stop) {
  DialogTemplate t;
  t.kind = kind;
  t.width = 420;
  t.height = 124;
  t.defaultItem = 1;
  t.cancelItem = 2;
  t.stages = alertStagesFor(1);
  t.items = {
      item(DialogItemType::Button, {326, 90, 78, 22}, "OK"),
      item(DialogItemType::Button, {236, 90, 78, 22}, "Cancel"),
      item(DialogItemType::StaticText, {64, 16, 340, 64}, "^0"),
  };
  return t;
}

class DialogFixture : public ::testing::Test {
 protected:
  static constexpr std::int16_t kSampleId = 130;
  static constexpr std::int16_t kAlertId = 146;

  void SetUp() override {
    // Process id and test name together give each test its own folder, and anything an earlier run
    // left under the same name is removed before the file is created.
    dir_ = ScratchRoot() / ("dialog-test-" + std::to_string(::getpid()) + "-" +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    const std::string path = (dir_ / "templates.rsrc").string();
    ASSERT_EQ(store_.CreateFile(path), kResOK);
    ASSERT_GE(store_.OpenFile(path, kResPermReadWrite), 0);
    addTemplate(MakeResType("DLOG"), kSampleId, sampleDialog());
    addTemplate(MakeResType("ALRT"), kAlertId, messageAlert());
    // The texts are set through a free function and not through a member, so they are emptied here
    // to keep one test's words out of the next.
    setParamText("", "", "", "");
  }
  void TearDown() override {
    // The store lets go of its files before their folder is deleted.
    store_.CloseAll();
    std::filesystem::remove_all(dir_);
  }

  // A failed ASSERT leaves only this helper, not the function that called it, though the test is
  // still marked as failed.
  void addTemplate(ResType type, std::int16_t id, const DialogTemplate& t) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(encodeDialogTemplate(t, bytes, error)) << error;
    ASSERT_TRUE(store_.Add(bytes, type, id));
  }

  std::unique_ptr<Dialog> open(std::int16_t id = kSampleId) {
    std::string error;
    // A function that returns a value cannot use ASSERT, so a failed load is recorded with EXPECT
    // and a null pointer is returned, which the caller has to check before use.
    auto d = Dialog::load(host_, id, error);
    EXPECT_TRUE(d) << error;
    if (d) d->show();
    return d;
  }

  // Screen point at the centre of an item (or at an offset from its top left).
  static Point at(Dialog& d, int item) {
    // Item rectangles are relative to the dialog's content, so its origin is added. For the
    // sample's OK button at {226, 164, 78, 22} the point is 226 + 39 = 265 across and 164 + 11 =
    // 175 down from that origin.
    const Rect c = d.contentBounds(), r = d.itemRect(item);
    return {c.x + r.x + r.width / 2, c.y + r.y + r.height / 2};
  }
  static Point at(Dialog& d, int item, int dx, int dy) {
    const Rect c = d.contentBounds(), r = d.itemRect(item);
    return {c.x + r.x + dx, c.y + r.y + dy};
  }

  void mouse(EventType type, Point p, std::uint16_t modifiers = 0) {
    Event e;
    e.type = type;
    e.where = p;
    // Button 1 is set for every type sent through here, moves included.
    e.button = 1;
    e.modifiers = modifiers;
    backend_.inject(e);
  }
  void click(Point p, std::uint16_t modifiers = 0) {
    mouse(EventType::MouseDown, p, modifiers);
    mouse(EventType::MouseUp, p, modifiers);
  }
  void key(std::uint32_t keyCode, char32_t character, std::uint16_t modifiers = 0) {
    backend_.inject(keyEvent(keyCode, character, modifiers));
  }
  void type(const std::u32string& text) {
    // ASCII characters serve as their own key code; others, such as U+00E9 (233), are sent with
    // key code 0 and only the character.
    for (char32_t c : text) key(c < 128 ? c : 0, c);
  }
  static Event keyEvent(std::uint32_t keyCode, char32_t character, std::uint16_t modifiers = 0) {
    return testevents::Key(keyCode, modifiers, character);
  }

  // The order of these members matters: the host is built on the backend and the store, so it is
  // declared last, constructed after both and destroyed before them.
  std::filesystem::path dir_;
  HeadlessBackend backend_{640, 480};
  ResourceStore store_;
  DialogHost host_{backend_, store_};
};

}  // namespace platform::testing
