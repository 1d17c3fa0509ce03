// The sources of the preferences dialog ("Preferences Dialog"): what opens at launch, the scroll
// bars, the brush cursor, the mail program and the update check. Each is persistent and mirrored
// into its PreferencesData static, which the rest of the program reads. Built once at start-up
// (so the stored values reach the statics) and for each run of the dialog.
#pragma once

#include <cstdint>

#include "framework/Bindings.h"
#include "framework/DataSource.h"
#include "framework/GeneralInitializer.h"
#include "workspace/PreferencesData.h"

class PrefsDialogData {
 public:
  static constexpr const char* kAtLaunch = "Dialog-Prefs-AtLaunch";
  static constexpr const char* kShowScrolls = "Dialog-Prefs-ShowScrolls";
  static constexpr const char* kCursor = "Dialog-Prefs-Cursor";
  static constexpr const char* kMailClient = "Dialog-Prefs-Mac-Client";
  static constexpr const char* kUpdate = "Dialog-Prefs-Update";
  // The user default the update check reads.
  static constexpr const char* kUpdateDefault = "CheckForUpdatesAtLaunch";
  // The Shapes… button's responder.
  static constexpr const char* kShapePreferencesResponder = "onShapePreferences";

  // Reads the stored values (an at-launch choice outside 0-3 or a cursor outside 0-2 takes its
  // default) and copies them into the statics.
  PrefsDialogData();
  // The bindings go first; then each source writes its value.
  ~PrefsDialogData() = default;
  PrefsDialogData(const PrefsDialogData&) = delete;
  PrefsDialogData& operator=(const PrefsDialogData&) = delete;

  std::uint8_t getBrushCursorChoice() const;
  void enforceScrollbars() const;
  void enforceDoUpdates() const;
  // The painting cursor's kind and ghost switches by the cursor choice, then the cursor anew.
  void enforceBrushCursor() const;

  template <class T>
  using Source = Vonti::Tessary::Framework::DataSource<T>;

  Source<short> atLaunch{kAtLaunch, PreferencesData::mgAtLaunch, true};
  Source<bool> showScrolls{kShowScrolls, false, true};
  Source<short> cursor{kCursor, 0, true};
  Source<short> mailClient{kMailClient, 0, true};
  Source<bool> update{kUpdate, true, true};

 private:
  template <class V>
  using Binding = Vonti::Tessary::Framework::AttributeBinding<V, PrefsDialogData>;
  Binding<short> atLaunchBinding;
  Binding<bool> showScrollsBinding;
  Binding<short> cursorBinding;
  Binding<short> mailClientBinding;
  Binding<bool> updateBinding;
};

// Runs the preferences dialog; `page` (the preference command's page) is not used: every page is
// the one dialog. OK applies the scroll bars, the cursor and the update check.
void activate_prefs_dialog(std::int16_t page);
