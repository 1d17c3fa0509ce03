#include "workspace/PrefsDialogData.h"

#include <memory>

#include "framework/Events.h"
#include "framework/controls/Button.h"
#include "framework/windows/Dialog.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "platform/UserDefaults.h"
#include "workspace/DialogHooks.h"

namespace {

// Builds the sources once at start-up, after the registry has read the stored values.
const Vonti::Tessary::Framework::FireUpOnes<PrefsDialogData> gFireUpPrefs;

void KeepWithin(PrefsDialogData::Source<short>& source, short last, short fallback) {
  if (source.getValue() < 0 || source.getValue() > last) source.setValue(fallback);
}

struct CursorRow {
  short kind;
  bool brushGhost;
  bool enhancedGhost;
};
constexpr CursorRow kCursorRows[] = {{1, true, true}, {2, false, false}, {7, false, false}};

}  // namespace

PrefsDialogData::PrefsDialogData() {
  // A hand-edited preferences file may hold anything.
  KeepWithin(atLaunch, 3, 1);
  KeepWithin(cursor, 2, 0);
  atLaunchBinding.bind(kAtLaunch, &PreferencesData::mgAtLaunch, this, nullptr);
  showScrollsBinding.bind(kShowScrolls, &PreferencesData::mgShowScrollbars, this, nullptr);
  cursorBinding.bind(kCursor, &PreferencesData::mgBrushCursor, this, nullptr);
  mailClientBinding.bind(kMailClient, &PreferencesData::mgMacMailClient, this, nullptr);
  updateBinding.bind(kUpdate, &PreferencesData::mgUpdates, this, nullptr);
}

std::uint8_t PrefsDialogData::getBrushCursorChoice() const {
  return static_cast<std::uint8_t>(cursor.getValue() & 0xFF);
}

void PrefsDialogData::enforceScrollbars() const {
  if (auto show = workspace_dialog_hooks().show_scroll_bars) show(showScrolls.getValue());
}

void PrefsDialogData::enforceDoUpdates() const {
  const std::string path = platform::UserDefaultsPath();
  if (path.empty()) return;
  std::string problem;
  platform::UserDefaults(path).set(kUpdateDefault, update.getValue(), problem);
}

void PrefsDialogData::enforceBrushCursor() const {
  const std::uint8_t choice = getBrushCursorChoice();
  if (choice >= std::size(kCursorRows)) return;
  const CursorRow& row = kCursorRows[choice];
  if (auto set = workspace_dialog_hooks().set_brush_cursor) set(row.kind, row.brushGhost, row.enhancedGhost);
}

void activate_prefs_dialog(std::int16_t) {
  using Vonti::Tessary::Framework::Dialog;
  PrefsDialogData data;
  // The Shapes… button's responder, registered before the dialog's controls look for it.
  struct ShapesButton : Vonti::Tessary::Framework::EventResponder {
    ShapesButton() : EventResponder(PrefsDialogData::kShapePreferencesResponder) {}
    void onClick(const Vonti::Tessary::Framework::Object*) override {
      if (auto run = workspace_dialog_hooks().shape_preferences) run();
    }
  } shapes;
  std::unique_ptr<Dialog> dialog(Dialog::load(TKVStringUTF8("Preferences Dialog")));
  if (!dialog) return;
  const auto* ended = dialog->doModal();
  if (ended && ended == dialog->getOKButton()) {
    data.enforceScrollbars();
    data.enforceBrushCursor();
    data.enforceDoUpdates();
  }
}
