#include "materials/LibraryBrowser.h"

#include <sys/stat.h>

#include <memory>

#include "base/ParamText.h"
#include "platform/Dialog.h"
#include "platform/DialogHost.h"

namespace {

constexpr int kOpen = 1;
constexpr int kCancel = 2;
constexpr int kPathField = 3;

// The kinds offered, with the name the dialog gives them.
struct LibraryKindName {
  short kind;
  const char* name;
};
constexpr LibraryKindName kOfferedKinds[] = {{1, "paper"}, {kLibraryKindScripts, "script"}, {6, "gradient"}};

const char* offered_kind_name(short kind) {
  for (const LibraryKindName& k : kOfferedKinds)
    if (k.kind == kind) return k.name;
  return nullptr;
}

bool is_file(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

bool library_browser(short kind, std::string& path) {
  const char* kindName = offered_kind_name(kind);
  platform::DialogHost* host = platform::DialogHost::current();
  if (!kindName || !host) return false;
  std::string error;
  std::unique_ptr<platform::Dialog> dialog =
      platform::Dialog::load(*host, kLibraryBrowserDialog, error, platform::Dialog::Showing::Hidden);
  if (!dialog) return false;
  platform::setParamText(0, kindName);
  dialog->setItemText(kPathField, path);
  dialog->show();
  for (;;) {
    dialog->setItemEnabled(kOpen, !dialog->itemText(kPathField).empty());
    const int hit = dialog->modal();
    if (hit == kCancel || hit <= 0) return false;
    if (hit != kOpen) continue;
    // Only a file that exists can be opened; anything else leaves the dialog up.
    const std::string chosen = dialog->itemText(kPathField);
    if (!is_file(chosen)) {
      host->beep();
      continue;
    }
    path = chosen;
    return true;
  }
}
