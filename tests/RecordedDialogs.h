// The program's own alerts and dialogs on a headless screen, answered from the host's script and
// recorded: for the object's life the program's resource file is open (with the bundle's texts
// when asked) and its alerts go through the dialog host.
#pragma once

#include <cstdint>
#include <string>

#include "TestPaths.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/DialogServices.h"
#include "base/ResourceStore.h"
#include "framework/BundleResources.h"
#include "framework/StringTable.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/DialogRecorder.h"
#include "platform/backends/HeadlessBackend.h"

struct RecordedDialogs {
  enum class Texts { ResourceFileOnly, WithBundle };

  explicit RecordedDialogs(int width = 800, int height = 600, Texts texts = Texts::ResourceFileOnly)
      : backend(width, height), bundle(texts == Texts::WithBundle) {
    resources = platform::ResourceStore::Instance().OpenFile(BinaryDir() + "/resources/Jotterine.rsrc");
    if (bundle) UseBundleFolder(BinaryDir() + "/resources");
    SetAlertPresenter(&presenter);
  }
  ~RecordedDialogs() {
    SetAlertPresenter(nullptr);
    if (bundle) UseBundleFolder("");
    if (resources != -1) platform::ResourceStore::Instance().CloseFile(resources);
  }
  RecordedDialogs(const RecordedDialogs&) = delete;
  RecordedDialogs& operator=(const RecordedDialogs&) = delete;

  // Whether the program's resource file was found (the build puts it next to the tests).
  bool ready() const { return resources != -1; }
  // How many times the dialog or alert `id` was shown.
  int shown(std::int16_t id) {
    int n = 0;
    for (auto const& r : host.recorder().records()) n += r.templateId == id;
    return n;
  }

  platform::HeadlessBackend backend;
  platform::DialogHost host{backend};
  DialogAlertPresenter presenter{host};

 private:
  // The string tables are read again from the new folder.
  static void UseBundleFolder(const std::string& folder) {
    Vonti::Tessary::Framework::SetBundleResourceFolder(folder);
    Vonti::Tessary::Framework::String::Table::finalize();
  }
  std::int16_t resources = -1;
  bool bundle;
};
