#include "platform/dialogs/FileDialogLive.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/DialogTemplate.h"
#include "platform/backends/Backend.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/controls/ListView.h"
#include "platform/windows/ScreenMetrics.h"
#include "platform/windows/WindowViews.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 460, kHeight = 360;

DialogTemplateItem Item(DialogItemType type, int x, int y, int w, int h, std::string text = {}) {
  DialogTemplateItem item;
  item.type = type;
  item.x = x, item.y = y, item.width = w, item.height = h;
  item.text = std::move(text);
  return item;
}

DialogTemplate Template(const FileDialogRequest& request) {
  DialogTemplate t;
  t.width = kWidth, t.height = kHeight;
  t.visible = false;
  t.defaultItem = kLiveFileChoose;
  t.cancelItem = kLiveFileCancel;
  t.title = request.title;
  t.items = {
      Item(DialogItemType::Button, kWidth - 100, kHeight - 36, 84, 24, request.save ? "Save" : "Open"),
      Item(DialogItemType::Button, kWidth - 192, kHeight - 36, 84, 24, "Cancel"),
      Item(DialogItemType::StaticText, 16, 14, kWidth - 150, 18),
      Item(DialogItemType::Button, kWidth - 126, 10, 110, 24, "Enclosing Folder"),
      Item(DialogItemType::UserItem, 16, 44, kWidth - 32, 224),
      Item(DialogItemType::StaticText, 16, 284, 48, 18, "Name:"),
      Item(DialogItemType::EditText, 66, 282, kWidth - 82, 22),
  };
  if (!request.save && !request.extraButton.empty())
    t.items.push_back(Item(DialogItemType::Button, 16, kHeight - 36, 100, 24, request.extraButton));
  return t;
}

// What the window shows and how the pointer last pressed in the list.
struct LiveState {
  std::string folder;
  std::vector<FileDialogEntry> entries;
  std::uint64_t lastPressTicks = 0;
  Point lastPress{};
  std::uint32_t lastRow = 0;
  int clicks = 0;
};

}  // namespace

Point LiveFileDialogOrigin(int screenWidth, int screenHeight) {
  return {std::max(0, (screenWidth - kWidth) / 2),
          std::max(kMenuBarHeight + 24, (screenHeight - kHeight) / 3)};
}

std::string RunLiveFileDialog(DialogHost& host, const FileDialogRequest& request) {
  Dialog dialog(host, Template(request), request.save ? kSaveFileDialogId : kOpenFileDialogId);
  const Screen& screen = host.backend().screen();
  dialog.moveContentTo(LiveFileDialogOrigin(screen.width(), screen.height()));
  LiveState state;
  ListView list({{"Name", kWidth - 48}}, [&state](std::uint32_t row, int) {
    if (row == 0 || row > state.entries.size()) return std::string();
    const FileDialogEntry& e = state.entries[row - 1];
    return e.folder ? e.name + "/" : e.name;
  });
  const Rect listBounds = dialog.itemRect(kLiveFileList);
  dialog.setUserItemDraw(kLiveFileList, [&](Dialog&, int, cairo_t* cr) { list.draw(cr, listBounds); });

  const auto showFolder = [&](const std::string& folder) {
    state.folder = folder;
    state.entries = FileDialogListing(folder, request.show);
    list.clear();
    for (std::uint32_t i = 0; i < state.entries.size(); ++i) list.addRow(i + 1, 0, false);
    state.lastRow = 0;
    state.clicks = 0;
    dialog.setItemText(kLiveFileFolder, folder);
    dialog.setItemEnabled(kLiveFileUp, fs::path(folder).has_relative_path());
    dialog.drawItem(kLiveFileList);
  };
  std::error_code ec;
  showFolder(!request.folder.empty() && fs::is_directory(request.folder, ec) ? request.folder
                                                                             : FileDialogHomeFolder());
  if (request.save)
    dialog.setItemText(kLiveFileName,
                       request.editName ? request.editName(request.saveName) : request.saveName);

  // A press in the list is counted here (a second one soon after on the same row is a double
  // click); the dialog reports the click as a hit on the list once the button comes up.
  const ModalFilter filter = [&](Dialog& dlg, Event& event, int&) {
    if (event.type != EventType::MouseDown) return false;
    const Rect content = dlg.contentBounds();
    const Point at{event.where.x - content.x, event.where.y - content.y};
    if (!listBounds.contains(at)) return false;
    const bool again = state.clicks > 0 && event.when - state.lastPressTicks <= kDoubleClickTicks &&
                       std::abs(at.x - state.lastPress.x) <= kDoubleClickSlop &&
                       std::abs(at.y - state.lastPress.y) <= kDoubleClickSlop;
    state.clicks = again ? state.clicks + 1 : 1;
    state.lastPressTicks = event.when;
    state.lastPress = at;
    return false;
  };

  dialog.show();
  for (;;) {
    const int hit = dialog.modal(filter);
    if (hit == kLiveFileCancel) return {};
    if (hit == kLiveFileExtra && request.extraAction) {
      const std::string picked = request.extraAction(state.folder);
      if (!picked.empty() && FileDialogAccepts(request, picked)) return picked;
      continue;
    }
    if (hit == kLiveFileUp) {
      showFolder(fs::path(state.folder).parent_path().string());
      continue;
    }
    if (hit == kLiveFileList) {
      const ListView::Hit click = list.click(listBounds, state.lastPress);
      dialog.drawItem(kLiveFileList);
      if (click.part != ListView::Part::Row || click.row == 0 || click.row > state.entries.size()) continue;
      const bool twice = state.clicks >= 2 && click.row == state.lastRow;
      state.lastRow = click.row;
      const FileDialogEntry entry = state.entries[click.row - 1];
      const std::string path = (fs::path(state.folder) / entry.name).string();
      if (entry.folder) {
        if (twice) showFolder(path);
        continue;
      }
      dialog.setItemText(kLiveFileName, request.editName ? request.editName(entry.name) : entry.name);
      if (twice && FileDialogAccepts(request, path)) return path;
      continue;
    }
    if (hit != kLiveFileChoose) continue;
    std::string name = dialog.itemText(kLiveFileName);
    if (name.empty()) {
      host.beep();
      continue;
    }
    const fs::path typed(name);
    const fs::path path = typed.is_absolute() ? typed : fs::path(state.folder) / typed;
    if (fs::is_directory(path, ec)) {
      showFolder(path.string());
      dialog.setItemText(kLiveFileName, {});
      continue;
    }
    if (FileDialogAccepts(request, path.string())) return path.string();
    host.beep();
  }
}

}  // namespace platform
