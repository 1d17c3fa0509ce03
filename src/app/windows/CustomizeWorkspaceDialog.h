// Workspace ▸ Customize Workspace: dialog 122 shows the current workspace's element tree. The
// collections are rows of a tree (5); the items of the selected one are a list (6) where a click
// in an item's box hides or shows it, a drag moves it, and the selected item shows its preview (7,
// a click cycles the preview mode) and its name to edit (8). The pop-up (11, menu 209) switches
// workspaces; 12 adds one (dialog 123), 13 deletes the one shown (alert 500); Import and Export
// pack and unpack workspaces. Done (Return, Enter, Escape) saves the workspace's settings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/commands/CommandsTypes.h"
#include "base/Geometry.h"

class CWSMElement;
namespace platform {
class Dialog;
class DialogHost;
}  // namespace platform

constexpr short kCustomizeWorkspaceDialog = 122;
constexpr short kCustomizeWorkspaceMenu = 209;
constexpr short kDeleteWorkspaceAlert = 500;

class CustomizeDlg {
 public:
  enum Item : int {
    kDone = 1,
    kImport = 2,
    kExport = 3,
    kTreeFrame = 4,
    kTree = 5,
    kItems = 6,
    kPreview = 7,
    kName = 8,
    kWorkspaces = 11,
    kAddWorkspace = 12,
    kDeleteWorkspace = 13,
  };
  static constexpr int kTreeRowHeight = 18;
  static constexpr int kDisclosureWidth = 14;

  // One row of the tree: an element, whether it has child rows, its parent row (0 for a top row,
  // else its id), its depth. Ids follow a depth-first walk from 1.
  struct Row {
    CWSMElement* element = nullptr;
    bool container = false;
    std::uint32_t parent = 0;
    std::uint16_t level = 0;
    bool open = false;
  };

  static void CMDCustomizeWorkspace(const CMDParams& params);

  // The rows of a tree: every child of the root, and below an expandable one its children that
  // are not stubs, depth first.
  static std::vector<Row> InitData(CWSMElement* root);
  // The rows shown: top rows, and the rows of every open container under an open parent.
  static std::vector<std::uint32_t> ShownRows(const std::vector<Row>& rows);

  // The dialog: true when it ended through Done, false when it could not be had (alert 217).
  bool CustomizeWorkspace(platform::DialogHost& host);
};
