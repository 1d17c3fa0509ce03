/*
 * Builds a dialog's buttons from its attributes and runs it modally around a snapshot of the data
 * it edits. The attributes must be read before create, which makes the buttons they ask for and,
 * when it can, puts them in a group; layout then has that group follow the dialog's size. A click
 * travels through buttonHandler to buttonWasClicked, which records it in clickedButton. The run
 * itself is left to performDoModal, and doModal decides from the button it returns whether the
 * changed data stays.
 */
#include "framework/windows/Dialog.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "framework/DataCheckpoint.h"
#include "framework/FrameworkHost.h"
#include "framework/ItemFactory.h"
#include "framework/Messages.h"
#include "framework/StringTable.h"
#include "framework/Units.h"
#include "framework/controls/Button.h"
#include "framework/windows/Group.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "platform/PlatformLog.h"
#include "platform/windows/DialogPlacement.h"
#include "platform/windows/ScreenMetrics.h"

namespace Vonti::Tessary::Framework {

namespace {

constexpr short kButtonAlignment = 68;           // centred, fit
constexpr unsigned int kButtonGroupAnchor = 12;  // right and bottom

std::string AttributeText(const std::map<std::string, std::string>& attributes, const char* name) {
  const auto it = attributes.find(name);
  return it == attributes.end() ? std::string() : it->second;
}

// An empty value takes the fallback key from the "Dialogs" table, and a value without a bar is
// shown literally. So "Save" appears as written, while "Dialogs|OK" is looked up in the string
// table.
std::wstring CaptionOf(const std::string& value, const wchar_t* fallbackKey) {
  const String::Table& table = String::Table::instance();
  if (value.empty()) return table.getString(L"Dialogs", fallbackKey);
  if (value.find('|') == std::string::npos) return utf8_to_w(value);
  return table.getString(value);
}

// The field changes only when the text starts with a number that fits a long: "12pt" gives 12,
// while "wide" or an overflowing number leaves the earlier value. errno is cleared first because
// strtol sets it on overflow but never resets it.
void ReadPadding(const std::string& text, long& field) {
  if (text.empty()) return;
  const char* start = text.c_str();
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(start, &end, 10);
  if (end != start && errno == 0) field = value;
}

void LogUnavailable(const std::string& name, const std::string& why) {
  platform::platform_log("The dialog \"" + name + "\" is not available: " + why + ".");
}

// The main screen less its menu bar.
Rect UsableScreen() {
  Rect screen = Rect::getScreenRect();
  screen.height -= platform::kMenuBarHeight;
  return screen;
}

// Where a dialog of that size opens: over the document window in front when there is a screen.
platform::Point DefaultPlace(const Rect& size) {
  // The backend hook may be unset or may return null; both cases fall through to plain centring.
  // There, a dialog 640 wide on a screen 1000 wide gets x = (1000 - 640) / 2 = 180.
  auto backendOf = framework_host_hooks().backend;
  if (platform::Backend* b = backendOf ? backendOf() : nullptr)
    return platform::centredOverDocument(b->screen(), {0, 0, int(size.width), int(size.height)});
  const Rect screen = UsableScreen();
  return {int((screen.width - size.width) / 2), int((screen.height - size.height) / 2)};
}

}  // namespace

Dialog* Dialog::load(const TKVStringUTF8& nameText) {
  const std::string name = nameText.ToUTF8();
  // A name shorter than four characters is compared whole, which keeps the substr offset from
  // wrapping below zero. "Prefs" yields "refs" and so becomes "Prefs.xml"; "Prefs.XML" also gets
  // the suffix, since case counts.
  const std::string extension = name.size() >= 4 ? name.substr(name.size() - 4) : name;
  auto folderOf = framework_host_hooks().interface_folder;
  const std::string folder = folderOf ? folderOf() : std::string();
  if (folder.empty()) {
    LogUnavailable(name, "there is no interface folder");
    return nullptr;
  }
  std::string path = folder + "/Dialogs/" + name;
  if (extension != ".xml") path += ".xml";
  std::error_code ec;
  // The error_code overload reports a failed file query as false instead of throwing, so it ends
  // in the log line below.
  if (!std::filesystem::is_regular_file(path, ec)) {
    LogUnavailable(name, "there is no file " + path);
    return nullptr;
  }
  IFrameworkObject* root = ItemFactory::instance()->loadLocal(TKVStringUTF8(path));
  auto* dialog = dynamic_cast<Dialog*>(root);
  if (!dialog) {
    // The cast also fails for a null root, and deleting null does nothing. An object of another
    // kind is owned here and has to be freed.
    delete root;
    LogUnavailable(name, path + " describes no dialog");
    return nullptr;
  }
  return dialog;
}

Dialog::Dialog(IFrameworkObject* parent) : Object(parent) {}

Dialog::~Dialog() = default;

void Dialog::initializeAttributes(std::map<std::string, std::string>& attributes) {
  Object::initializeAttributes(attributes);
  const std::string ok = AttributeText(attributes, "ok-button");
  // Both words are searched for anywhere in the value, so "true default" makes a button that is
  // also the default. "default" alone sets the flag without a button, and getDialogDefaultButton
  // then returns null without trying Cancel.
  hasOKButton = ok.find("true") != std::string::npos;
  okIsDefault = ok.find("default") != std::string::npos;
  const std::string cancel = AttributeText(attributes, "cancel-button");
  hasCancelButton = cancel.find("true") != std::string::npos;
  cancelIsDefault = cancel.find("default") != std::string::npos;
  okCaption = CaptionOf(AttributeText(attributes, "ok-caption"), L"OK");
  cancelCaption = CaptionOf(AttributeText(attributes, "cancel-caption"), L"Cancel");
  const long baseUnit = static_cast<long>(screenMeasures().baseUnit);
  const std::string border = AttributeText(attributes, "border-padding");
  if (border.empty()) borderPadding = baseUnit;
  else ReadPadding(border, borderPadding);
  const std::string between = AttributeText(attributes, "between-padding");
  if (between.empty()) betweenPadding = static_cast<long>(screenMeasures().baseUnit / 2);
  else ReadPadding(between, betweenPadding);
}

// Centred over the document window in front (the screen below the menu bar without one).
long Dialog::getDefaultX() const { return DefaultPlace(getObjectRect()).x; }
long Dialog::getDefaultY() const { return DefaultPlace(getObjectRect()).y; }

void Dialog::create() {
  Group* group = nullptr;
  if (hasOKButton || hasCancelButton) {
    group = dynamic_cast<Group*>(ItemFactory::instance()->createObject("group", this));
    if (group) {
      group->setAnchorStyle(kButtonGroupAnchor);
      group->setFlowDirection(getButtonDirection());
      group->setFlowable(false);
      group->setControlSpacingX(betweenPadding);
      group->preCreate();  // a place to offset its buttons from until it is anchored
      group->create();
    }
  }
  // Without a group the dialog owns the buttons directly, so they exist either way.
  IFrameworkObject* owner = group ? static_cast<IFrameworkObject*>(group) : this;
  if (hasOKButton) okButton = createButton(okCaption, owner, okIsDefault);
  if (hasCancelButton) cancelButton = createButton(cancelCaption, owner, cancelIsDefault);
  if (group) {
    // The group is finished only after its buttons are in it. buttonGroup stays null until then,
    // so a layout during creation skips the group.
    group->postCreate();
    buttonGroup = group;
  }
  Object::create();
}

Button* Dialog::createButton(const std::wstring& text, IFrameworkObject* owner, bool isDefault) {
  auto* button = dynamic_cast<Button*>(ItemFactory::instance()->createObject("button", owner));
  if (!button) return nullptr;
  // The handler is a member of the dialog, so this registration is good only while the dialog
  // lives.
  button->clickEvent().registerForEvent(&buttonHandler, button);
  button->setCaption(text);
  button->setTextAlignment(kButtonAlignment);
  button->setDefault(isDefault);
  // A one by one placeholder to create the button with; its real rectangle is applied by
  // moveAndSize after validateRect.
  Rect rect(0, 0, 1, 1);
  button->create(rect, Button::PushButton, nullptr, false);
  button->validateRect(rect);
  button->moveAndSize(rect);
  return button;
}

bool Dialog::layout() {
  const bool laidOut = Object::layout();
  if (laidOut && buttonGroup) {
    Group* group = buttonGroup;
    // Clearing the member keeps a layout triggered by the group's own resizing from entering this
    // block again. Until it is put back, getButtonGroup returns null.
    buttonGroup = nullptr;
    group->onParentSizeChanged();
    buttonGroup = group;
  }
  return laidOut;
}

Button* Dialog::getDialogDefaultButton() const {
  if (okIsDefault) return okButton;
  if (cancelIsDefault) return cancelButton;
  return nullptr;
}

void Dialog::buttonWasClicked(const Button* button) {
  if (button && (button == okButton || button == cancelButton)) clickedButton = const_cast<Button*>(button);
}

void Dialog::DialogButtonEventHandler::onClick(const Object* sender) {
  if (const auto* button = dynamic_cast<const Button*>(sender)) dialog->buttonWasClicked(button);
}

Button* Dialog::doModal() {
  DataCheckpoint checkpoint(this);
  // The snapshot has to precede the run, since Restore goes back to the values held at this point.
  checkpoint.MakeSnapshot();
  auto menus = framework_host_hooks().modal_menu_state;
  if (menus) menus(true);
  ItemFactory::instance()->notify(Messages::kShowModalDialog);
  Button* result = performDoModal();
  if (menus) menus(false);
  ItemFactory::instance()->notify(Messages::kCloseModalDialog);
  // The null test matters for a dialog without an OK button: okButton is null there, so a run
  // ending in null would compare equal and keep the changes. Restore needs the snapshot, so it is
  // removed last.
  if (result != okButton || !result) checkpoint.Restore();
  checkpoint.RemoveSnapshot();
  return result;
}

}  // namespace Vonti::Tessary::Framework
