#include "materials/LibraryBrowser.h"

#include <sys/stat.h>

#include <memory>

#include "base/ParamText.h"
#include "materials/MaterialStrings.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"

namespace {

constexpr int kOpen = 1;
constexpr int kCancel = 2;
constexpr int kPathField = 3;

// The kinds offered, with the name the dialog gives them.
struct LibraryKindName {
  short kind;
  const char* name;
};
constexpr LibraryKindName kOfferedKinds[] = {{1, "paper"},
                                             {kLibraryKindSelections, "selection"},
                                             {kLibraryKindLooks, "brush looks"},
                                             {kLibraryKindScripts, "script"},
                                             {kLibraryKindPortfolio, "image portfolio"},
                                             {6, "gradient"},
                                             {7, "weave"},
                                             {9, "pattern"},
                                             {10, "nozzle"}};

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

namespace {

// The kinds' names in the lost-item message, as string list and index.
struct LostItemKind {
  short kind;
  short list, index;
  const char* shipped;
};
constexpr LostItemKind kLostItemKinds[] = {
    {1, 400, 36, "paper"},           {2, 1, 289, "path"},     {3, 400, 25, "brush look"},
    {4, 400, 28, "script"},          {5, 1, 233, "image"},    {6, 400, 27, "gradient"},
    {7, 400, 26, "weave"},           {9, 1, 358, "pattern"},  {10, 400, 29, "nozzle"},
    {11, 400, 135, "brush library"}, {12, 400, 136, "brush"},
};

// The texts of each mode: message format, first button, second button.
struct LostItemTexts {
  short message, go_on, stop;
  const char* shipped[3];
};
constexpr LostItemTexts kLostItemTexts[] = {
    {30,
     32,
     33,
     {"The script uses the %s \u201C%s\u201D, which the current library does not hold. Go on with the "
      "current %s?",
      "Go On", "Stop Script"}},
    {31,
     34,
     35,
     {"The %s \u201C%s\u201D cannot be found. Go on without it, keeping the current %s?", "Skip It",
      "Stop Script"}},
};

constexpr int kGoOn = 1;
constexpr int kStop = 2;
constexpr int kMessage = 3;

}  // namespace

std::string lost_item_message(const std::string& format, const std::string& kindName,
                              const std::string& item) {
  // Only "%s" is taken from the format, so that a string table cannot reach other conversions.
  const std::string fill[3] = {kindName, item, kindName};
  std::string out;
  int next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's' && next < 3) {
      out += fill[next++];
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

bool handle_lost_lib_item(short kind, const std::string& item, short mode) {
  platform::DialogHost* host = platform::DialogHost::current();
  if (!host) return false;
  std::string error;
  std::unique_ptr<platform::Dialog> dialog =
      platform::Dialog::load(*host, kLostItemDialog, error, platform::Dialog::Showing::Hidden);
  if (!dialog) return false;
  std::string kindName;
  for (const LostItemKind& k : kLostItemKinds)
    if (k.kind == kind) kindName = material_string(k.list, k.index, k.shipped);
  const LostItemTexts& texts = kLostItemTexts[mode == 1 ? 1 : 0];
  dialog->setItemText(kGoOn, material_string(400, texts.go_on, texts.shipped[1]));
  dialog->setItemText(kStop, material_string(400, texts.stop, texts.shipped[2]));
  dialog->setItemText(
      kMessage, lost_item_message(material_string(400, texts.message, texts.shipped[0]), kindName, item));
  dialog->show();
  for (;;) {
    const int hit = dialog->modal();
    if (hit == kGoOn) return true;
    if (hit == kStop || hit <= 0) return false;
  }
}
