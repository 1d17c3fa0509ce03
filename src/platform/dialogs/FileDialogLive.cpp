/*
 * Builds a modal window from a request, runs it until the user chooses or cancels, and answers a
 * path or an empty string. Template lays the items out in the order of their numbers and
 * RunLiveFileDialog finds them again by constants, so the two must change together. While it runs,
 * a LiveState holds the folder and its entries: showFolder refills it and the list's text callback
 * reads it. A modal filter notes presses in the list before the loop receives the hit they cause.
 */
#include "platform/dialogs/FileDialogLive.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>
#include <vector>

#include "base/DialogTemplate.h"
#include "platform/backends/Backend.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/controls/ListView.h"
#include "platform/menus/Menu.h"
#include "platform/windows/ScreenMetrics.h"
#include "platform/windows/WindowViews.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The size of a plain dialog. Format row, custom area and preview pane are added to it, while the
// listing and the name field stay laid out by kWidth.
constexpr int kWidth = 460, kHeight = 360;
// Below the name field: the format row, then the custom area, as wide as the listing.
// The pop-ups' own menus, in no menu list.
constexpr short kLocalMenuId = -1;
constexpr int kFormatRowTop = 316, kFormatRowHeight = 34, kCustomLeft = 16;

DialogTemplateItem Item(DialogItemType type, int x, int y, int w, int h, std::string text = {}) {
  DialogTemplateItem item;
  item.type = type;
  item.x = x, item.y = y, item.width = w, item.height = h;
  item.text = std::move(text);
  return item;
}

// Formats given with an open request are ignored, since items 9 and up are its own buttons there.
bool HasFormats(const FileDialogRequest& request) { return request.save && !request.formats.empty(); }

// 316 without the format row, 350 with it.
int CustomTop(const FileDialogRequest& request) {
  return kFormatRowTop + (HasFormats(request) ? kFormatRowHeight : 0);
}

// The lowest edge of the controls plus a gap of 8, or 0 without controls. Controls may overlap or
// come in any order, as the largest bottom counts and not the last one.
int CustomHeight(const FileDialogRequest& request) {
  if (!request.save) return 0;
  int bottom = 0;
  for (const FileDialogControl& c : request.controls) bottom = std::max(bottom, c.top + c.height);
  return bottom > 0 ? bottom + 8 : 0;
}

// Both a draw function and a positive width are needed. The layout, the window's position and the
// run all ask here, so they agree on whether the pane exists.
bool HasPreview(const FileDialogRequest& request) {
  return !request.save && request.preview && request.previewWidth > 0;
}

// The window's width: the preview pane stands right of the listing.
int Width(const FileDialogRequest& request) {
  // A pane of 200 gives 460 + 216 = 676: it starts at 460, ends at 660 and leaves a margin of 16.
  return kWidth + (HasPreview(request) ? request.previewWidth + 16 : 0);
}

// An item's number is its place in the list, counted from 1. Whatever is absent in front of a
// numbered item needs an empty text in its place, or the later numbers shift.
DialogTemplate Template(const FileDialogRequest& request) {
  DialogTemplate t;
  const int height = LiveFileDialogHeight(request);
  const int width = Width(request);
  t.width = width, t.height = height;
  // Hidden at first, so that the window can be placed and filled before show() brings it up.
  t.visible = false;
  t.defaultItem = kLiveFileChoose;
  t.cancelItem = kLiveFileCancel;
  t.title = request.title;
  t.items = {
      Item(DialogItemType::Button, width - 100, height - 36, 84, 24, request.save ? "Save" : "Open"),
      Item(DialogItemType::Button, width - 192, height - 36, 84, 24, "Cancel"),
      Item(DialogItemType::StaticText, 16, 14, kWidth - 150, 18),
      Item(DialogItemType::Button, kWidth - 126, 10, 110, 24, "Enclosing Folder"),
      Item(DialogItemType::UserItem, 16, 44, kWidth - 32, 224),
      Item(DialogItemType::StaticText, 16, 284, 48, 18, "Name:"),
      Item(DialogItemType::EditText, 66, 282, kWidth - 82, 22),
  };
  // Item 8 is the extra button or, when there is none, an empty text that keeps the numbers.
  if (!request.save && !request.extraButton.empty())
    t.items.push_back(Item(DialogItemType::Button, 16, height - 36, 100, 24, request.extraButton));
  else t.items.push_back(Item(DialogItemType::StaticText, 0, 0, 0, 0));
  if (!request.save) {
    // The open dialog's own buttons along the bottom, after the extra one; then the preview.
    int left = request.extraButton.empty() ? 16 : 124;
    // The width is estimated at 7 a character plus 20, at least 84: a caption of 12 characters
    // gets 104, one of 8 gets 84. The first button starts at 124 when the extra one takes 16 to
    // 116.
    for (const FileDialogButton& b : request.buttons) {
      const int width = std::max(84, int(b.caption.size()) * 7 + 20);
      t.items.push_back(Item(DialogItemType::Button, left, height - 36, width, 24, b.caption));
      left += width + 8;
    }
    // Pushed last, so its number is the first button's plus the count of buttons, which is how
    // previewItem is computed.
    if (HasPreview(request))
      t.items.push_back(Item(DialogItemType::UserItem, kWidth, 44, request.previewWidth, 260));
  }
  if (request.save) {
    const bool formats = HasFormats(request);
    // Without formats, two empty texts hold items 9 and 10 so that the custom controls still begin
    // at 11.
    t.items.push_back(formats ? Item(DialogItemType::PopupButton, 130, kFormatRowTop, 200, 22)
                              : Item(DialogItemType::StaticText, 0, 0, 0, 0));
    t.items.push_back(formats ? Item(DialogItemType::StaticText, 66, kFormatRowTop + 3, 62, 18, "Format:")
                              : Item(DialogItemType::StaticText, 0, 0, 0, 0));
    const int top = CustomTop(request);
    for (const FileDialogControl& c : request.controls)
      t.items.push_back(Item(c.popup ? DialogItemType::PopupButton : DialogItemType::CheckBox,
                             kCustomLeft + c.left, top + c.top, c.width, c.height, c.title));
  }
  return t;
}

// What the window shows and how the pointer last pressed in the list.
struct LiveState {
  std::string folder;
  // Row r of the list shows entries[r - 1]; row 0 means no row.
  std::vector<FileDialogEntry> entries;
  std::uint64_t lastPressTicks = 0;
  // In content coordinates, like the list's bounds. The loop passes it to the list when the hit
  // arrives.
  Point lastPress{};
  // The row last clicked in this folder, 0 after a folder is shown afresh.
  std::uint32_t lastRow = 0;
  // Presses in quick succession at nearly the same spot; 2 or more can make a double click.
  int clicks = 0;
};

}  // namespace

// With formats and one control of height 20 at top 0: 360 + 34 + 28 = 422. The buttons at the
// bottom then start at 386, below the control, which ends at 370.
int LiveFileDialogHeight(const FileDialogRequest& request) {
  if (!request.save) return kHeight;
  return kHeight + (HasFormats(request) ? kFormatRowHeight : 0) + CustomHeight(request);
}

// On a screen of 1024 by 768, x is 282 and y is 136, unless the menu bar plus 24 reaches lower.
Point LiveFileDialogOrigin(int screenWidth, int screenHeight) {
  return {std::max(0, (screenWidth - kWidth) / 2),
          std::max(kMenuBarHeight + 24, (screenHeight - kHeight) / 3)};
}

// Over a window at x 100 that is 800 wide, x is 100 + 170 = 270. The upper bounds are raised to
// the lower ones where the screen is too small, because std::clamp needs them in order.
Point LiveFileDialogOrigin(const Rect& over, int height, int screenWidth, int screenHeight) {
  const int x = over.x + (over.width - kWidth) / 2;
  const int y = over.y + 24;
  return {std::clamp(x, 0, std::max(0, screenWidth - kWidth)),
          std::clamp(y, kMenuBarHeight + 24, std::max(kMenuBarHeight + 24, screenHeight - height))};
}

std::string RunLiveFileDialog(DialogHost& host, const FileDialogRequest& request) {
  Dialog dialog(host, Template(request), request.save ? kSaveFileDialogId : kOpenFileDialogId);
  const Screen& screen = host.backend().screen();
  Point origin =
      request.over.width > 0 && request.over.height > 0
          ? LiveFileDialogOrigin(request.over, LiveFileDialogHeight(request), screen.width(), screen.height())
          : LiveFileDialogOrigin(screen.width(), screen.height());
  // A preview pane widens the window on both sides of where it would stand.
  origin.x = std::max(0, origin.x - (Width(request) - kWidth) / 2);
  dialog.moveContentTo(origin);
  LiveState state;
  // The callback reads state by reference, so rows show the new folder's names as soon as
  // showFolder has replaced the entries.
  ListView list({{"Name", kWidth - 48}}, [&state](std::uint32_t row, int) {
    if (row == 0 || row > state.entries.size()) return std::string();
    const FileDialogEntry& e = state.entries[row - 1];
    return e.folder ? e.name + "/" : e.name;
  });
  const Rect listBounds = dialog.itemRect(kLiveFileList);
  // The preview shows the file last clicked.
  std::string previewed;
  // Also the end of the button range in the loop below, so it is computed even when there is no
  // preview.
  const int previewItem = kLiveFileFirstButton + int(request.buttons.size());
  if (HasPreview(request)) {
    const Rect pane = dialog.itemRect(previewItem);
    // The pane is copied because it is local to this block; previewed is held by reference so that
    // a redraw sees the latest choice.
    dialog.setUserItemDraw(previewItem, [&request, &previewed, pane](Dialog&, int, cairo_t* cr) {
      request.preview(cr, pane, previewed);
    });
  }
  if (!request.save)
    for (std::size_t i = 0; i < request.buttons.size(); ++i)
      dialog.setItemEnabled(kLiveFileFirstButton + int(i), request.buttons[i].enabled);
  dialog.setUserItemDraw(kLiveFileList, [&](Dialog&, int, cairo_t* cr) { list.draw(cr, listBounds); });

  // Clearing the row and the click count keeps the double click that opened a folder from counting
  // towards a row of the new listing.
  const auto showFolder = [&](const std::string& folder) {
    state.folder = folder;
    state.entries = FileDialogListing(folder, request.show);
    list.clear();
    for (std::uint32_t i = 0; i < state.entries.size(); ++i) list.addRow(i + 1, 0, false);
    state.lastRow = 0;
    state.clicks = 0;
    dialog.setItemText(kLiveFileFolder, folder);
    // "/" has no relative part, so the button is disabled at the root; "/home" has one.
    dialog.setItemEnabled(kLiveFileUp, fs::path(folder).has_relative_path());
    dialog.drawItem(kLiveFileList);
  };
  // With an error code, is_directory answers false for a folder that can't be examined, where the
  // other overload would throw.
  std::error_code ec;
  showFolder(!request.folder.empty() && fs::is_directory(request.folder, ec) ? request.folder
                                                                             : FileDialogHomeFolder());
  if (request.save)
    dialog.setItemText(kLiveFileName,
                       request.editName ? request.editName(request.saveName) : request.saveName);

  // The format pop-up and the custom controls, with menus of their own for as long as the
  // dialog runs.
  int format = request.format;
  // A working copy, as the request is const and both the user and formatChosen change the
  // controls. It stays empty when opening, where item 11 can be one of the dialog's own buttons.
  std::vector<FileDialogControl> controls =
      request.save ? request.controls : std::vector<FileDialogControl>{};
  Menu formatMenu(kLocalMenuId, "");
  // The dialog is given plain pointers to these menus. Holding each by unique_ptr keeps its
  // address fixed while the vector grows.
  std::vector<std::unique_ptr<Menu>> controlMenus;
  // Copies values and active states from the working copy to the window, at the start and again
  // after formatChosen may have changed them.
  const auto showControls = [&] {
    for (std::size_t i = 0; i < controls.size(); ++i) {
      const int item = kLiveFileFirstControl + int(i);
      dialog.setItemValue(item, controls[i].value);
      dialog.setItemEnabled(item, controls[i].active);
    }
  };
  if (HasFormats(request)) {
    for (const std::string& name : request.formats) formatMenu.appendItem(name);
    dialog.setItemMenu(kLiveFileFormat, &formatMenu, kLocalMenuId);
    dialog.setItemMaximum(kLiveFileFormat, int(request.formats.size()));
    // The request counts formats from 0, the pop-up from 1.
    dialog.setItemValue(kLiveFileFormat, format + 1);
  }
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const int item = kLiveFileFirstControl + int(i);
    if (controls[i].popup) {
      controlMenus.push_back(std::make_unique<Menu>(kLocalMenuId, ""));
      for (const std::string& text : controls[i].items) controlMenus.back()->appendItem(text);
      dialog.setItemMenu(item, controlMenus.back().get(), kLocalMenuId);
      dialog.setItemMaximum(item, int(controls[i].items.size()));
    }
  }
  showControls();
  const auto forgetMenus = [&] {
    if (HasFormats(request)) dialog.setItemMenu(kLiveFileFormat, nullptr, 0);
    for (std::size_t i = 0; i < controls.size(); ++i)
      if (controls[i].popup) dialog.setItemMenu(kLiveFileFirstControl + int(i), nullptr, 0);
  };
  // Detaches the menus on every way out, exceptions included. Declared after the menus, it is
  // destroyed before them, so the dialog is not left pointing at a menu that is gone.
  struct MenuGuard {
    std::function<void()> done;
    ~MenuGuard() { done(); }
  } menuGuard{forgetMenus};

  // A press in the list is counted here (a second one soon after on the same row is a double
  // click); the dialog reports the click as a hit on the list once the button comes up.
  const ModalFilter filter = [&](Dialog& dlg, Event& event, int&) {
    if (event.type != EventType::MouseDown) return false;
    const Rect content = dlg.contentBounds();
    // From screen to content coordinates, which listBounds uses.
    const Point at{event.where.x - content.x, event.where.y - content.y};
    if (!listBounds.contains(at)) return false;
    // Only time and distance are compared here. Two quick presses across the border of two rows
    // count as 2, and the loop's test of the row then rejects them.
    const bool again = state.clicks > 0 && event.when - state.lastPressTicks <= kDoubleClickTicks &&
                       std::abs(at.x - state.lastPress.x) <= kDoubleClickSlop &&
                       std::abs(at.y - state.lastPress.y) <= kDoubleClickSlop;
    state.clicks = again ? state.clicks + 1 : 1;
    state.lastPressTicks = event.when;
    state.lastPress = at;
    // The press is only noted; false lets the dialog go on handling it.
    return false;
  };

  dialog.show();
  for (;;) {
    const int hit = dialog.modal(filter);
    if (hit == kLiveFileCancel) return {};
    // With two buttons previewItem is 11, so items 9 and 10 report as 0 and 1.
    if (!request.save && hit >= kLiveFileFirstButton && hit < previewItem) {
      if (request.buttonPressed) request.buttonPressed(hit - kLiveFileFirstButton);
      return {};
    }
    // A picked file must pass the same test as a typed one. An empty or refused answer leaves the
    // dialog open in the same folder.
    if (hit == kLiveFileExtra && request.extraAction) {
      const std::string picked = request.extraAction(state.folder);
      if (!picked.empty() && FileDialogAccepts(request, picked)) return picked;
      continue;
    }
    if (hit == kLiveFileUp) {
      showFolder(fs::path(state.folder).parent_path().string());
      continue;
    }
    // In an open dialog without buttons of its own, item 9 may be the preview pane, hence the
    // second test.
    if (hit == kLiveFileFormat && HasFormats(request)) {
      const int chosen = dialog.itemValue(kLiveFileFormat) - 1;
      // Choosing the current format again changes nothing, so the typed name is not rewritten.
      if (chosen >= 0 && chosen < int(request.formats.size()) && chosen != format) {
        std::string name = dialog.itemText(kLiveFileName);
        if (request.formatChosen) name = request.formatChosen(chosen, name, controls);
        format = chosen;
        dialog.setItemText(kLiveFileName, name);
        showControls();
      }
      continue;
    }
    if (hit >= kLiveFileFirstControl && hit < kLiveFileFirstControl + int(controls.size())) {
      FileDialogControl& c = controls[std::size_t(hit - kLiveFileFirstControl)];
      // A check box is flipped here, while a pop-up's value is taken as the dialog left it.
      // Reading it back keeps the working copy current for showControls and accepted.
      if (!c.popup) dialog.setItemValue(hit, c.value ? 0 : 1);
      c.value = dialog.itemValue(hit);
      continue;
    }
    if (hit == kLiveFileList) {
      // The hit comes after the button is up, so the list is asked about the point the filter
      // stored.
      const ListView::Hit click = list.click(listBounds, state.lastPress);
      dialog.drawItem(kLiveFileList);
      if (click.part != ListView::Part::Row || click.row == 0 || click.row > state.entries.size()) continue;
      const bool twice = state.clicks >= 2 && click.row == state.lastRow;
      state.lastRow = click.row;
      const FileDialogEntry entry = state.entries[click.row - 1];
      const std::string path = (fs::path(state.folder) / entry.name).string();
      // A single click on a folder selects it and leaves the name field alone.
      if (entry.folder) {
        if (twice) showFolder(path);
        continue;
      }
      dialog.setItemText(kLiveFileName, request.editName ? request.editName(entry.name) : entry.name);
      // Clicking the same file again does not draw the preview anew.
      if (HasPreview(request) && previewed != path) {
        previewed = path;
        dialog.drawItem(previewItem);
      }
      if (twice && FileDialogAccepts(request, path)) {
        if (request.save && request.accepted) request.accepted(format, controls);
        return path;
      }
      continue;
    }
    if (hit != kLiveFileChoose) continue;
    std::string name = dialog.itemText(kLiveFileName);
    // An empty name would join to the folder itself and merely show it again, so it is refused
    // first.
    if (name.empty()) {
      host.beep();
      continue;
    }
    const fs::path typed(name);
    // "a.txt" typed in "/home/u" means "/home/u/a.txt"; "/tmp/a.txt" stands as it is.
    const fs::path path = typed.is_absolute() ? typed : fs::path(state.folder) / typed;
    // Tested before the path can be an answer: a typed folder is opened, when saving too, and the
    // field is emptied for a name inside it.
    if (fs::is_directory(path, ec)) {
      showFolder(path.string());
      dialog.setItemText(kLiveFileName, {});
      continue;
    }
    if (FileDialogAccepts(request, path.string())) {
      if (request.save && request.accepted) request.accepted(format, controls);
      return path.string();
    }
    // A refused path keeps the window open with the text still in the field.
    host.beep();
  }
}

}  // namespace platform
