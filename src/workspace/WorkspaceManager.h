// The user's workspaces: named sets of content, each a folder in the workspaces folder (the
// contents manager's user folder) holding the user's copies of the content files and
// "Workspace.xml", the settings tree of its libraries. "Workspace.name" beside the workspaces
// names the workspace chosen last. The manager runs the workspace's start-up steps, switches
// workspaces (closing every content file and running the steps again) and keeps the Workspace
// menu: one item per workspace after the menu's own items, the current one checked.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/menus/Menu.h"
#include "workspace/WSMElement.h"

class CWorkspaceManager {
 public:
  static constexpr const char* kSelectedNameFile = "Workspace.name";

  static CWorkspaceManager& GetInstance();
  static void finalize();

  // The workspace's start-up steps; false stops start-up (the digest check says why itself).
  static bool InitWorkspaceFiles();
  static bool InitWorkspacePrefs();
  static bool InitWorkspacePalettes();
  static bool InitWorkspaceUI();
  static bool InitWorkspacePresets();
  // Opens the user's paper and gradient libraries (copies of the shipped ones the first time) and
  // makes the first gradient current; the paper stays flat until one is chosen. Libraries that
  // cannot be had leave no gradient; start-up goes on.
  static bool InitWorkspaceMaterials();

  // Reads the lists of every library selector again under the workspace's settings (with
  // `alsoWorkspaceLists` the lists of the workspace's own instances too).
  static void ResetSelectors(bool alsoWorkspaceLists);

  // Takes the Workspace menu (none until the menus are made), fills it and loads the current
  // workspace's settings.
  void Initialize(platform::MenuRef menu);

  // Sets the workspaces folder; the current workspace becomes the default one, unless
  // "Workspace.name" there names another.
  void SetWorkspacesFolder(const std::string& path);
  const std::string& GetWorkspacesFolder() const { return m_workspacesFolder; }
  // The current workspace's name, which is its folder's name.
  const std::string& GetCurrentWSFolderName() const { return m_currentWorkspace; }
  // The name every user starts with (string 1 of list 1006).
  static std::string DefaultWorkspaceName();
  bool IsDefaultWorkspace() const { return m_currentWorkspace == DefaultWorkspaceName(); }

  // Appends the names of the workspaces: the folders of the workspaces folder, in the order the
  // folder lists them.
  void GetWorkspaceNames(std::vector<std::string>& names) const;

  std::string GetSelectedWorkspaceNameFileName() const;
  // Reads "Workspace.name": a name that is missing or cannot be read leaves the current one; a
  // name that is not a plain folder name leaves the default workspace current.
  void LoadSelectedWorkspaceName();
  // Writes the current name to "Workspace.name"; a file that cannot be written is skipped.
  void SaveSelectedWorkspaceName() const;

  // The settings tree of the current workspace, made on first use.
  CWSMRootElement* getRootElement();
  std::string GetCurrentWorkspaceSettingsFileName() const;
  void LoadCurrentWorkspaceSettings();
  void SaveCurrentWorkspaceSettings();
  // Writes what persists between runs and the settings tree, before the workspace is left.
  void SerializeCurrentWorkspace();

  // Makes a workspace's folder (left as it is when it exists), or copies the base workspace
  // into it; then rebuilds the menu. False for a name that is not a plain folder name.
  bool CreateNewWorkspace(const std::string& name, const std::string& base = {});
  // Removes a workspace's folder with everything in it and rebuilds the menu.
  bool DeleteWorkspace(const std::string& name);
  // Switches to the workspace `name`: false when it is the current one or not a plain folder
  // name. When the new workspace cannot be opened the user is told which, and the previous one
  // is opened again.
  bool SelectWorkspaceByName(const std::string& name);
  // Switches to the workspace of item `item` of the Workspace menu; nothing without a menu.
  void SelectWorkspaceFromMenu(short item);
  void BuildMenu();
  void SelectWorkspaceInMenu(short position);
  short GetLastFixedItem() const { return m_lastFixedItem; }
  short GetCheckedItem() const { return m_checkedItem; }

  // Workspace archives (".tws"). Export writes the current workspace's state and settings first,
  // then packs it into a file the user names; false when cancelled or it failed (the user is told
  // why and no file is left).
  bool ExportWorkspace();
  bool ExportWorkspace(const std::string& name);
  // Unpacks an archive (asked for when `file` is empty) into a new workspace under the first free
  // name (Archive, Archive1 ... Archive998) and puts that name in `nameOut`. Before Initialize a
  // given file is only remembered (DelayImportWorkspace imports it) and the answer is false. A
  // damaged or hostile archive, or no free name, tells the user why and changes nothing.
  bool ImportWorkspace(std::string& nameOut, const std::string& file);
  // The same, switching to the new workspace when it succeeded.
  bool ImportWorkspace(const std::string& file);
  // The import remembered before start-up had finished, run once.
  void DelayImportWorkspace();
  // Why the last export or import failed; empty after one that did not.
  const std::string& LastArchiveProblem() const { return m_archiveProblem; }

  // Builds the brushes again and applies the workspace's settings to them.
  static void ResetBrushes();

  // Orders, renames and hides `items` (each with GetName(), its key, and SetDisplayName) as the
  // settings element of `className` and `key` says: the items it names in its order, visible
  // ones with their display names; the others after them in their order. Hiding never empties a
  // list: when every item is hidden, the first one hidden stays.
  template <class Item>
  void ApplyWorkspaceSettings(std::vector<std::unique_ptr<Item>>& items, const std::string& className,
                              const std::string& key);

 private:
  CWorkspaceManager();
  ~CWorkspaceManager();
  // Closes the current workspace and opens `name`; false when a step of opening it failed.
  bool SwitchTo(const std::string& name);

  bool m_initialized = false;
  platform::MenuRef m_menu = nullptr;
  short m_lastFixedItem = 0;
  short m_checkedItem = 0;
  std::unique_ptr<CWSMRootElement> m_rootElement;
  std::string m_workspacesFolder;
  std::string m_currentWorkspace;
  // Workspace.xml could not be read nor kept aside: it is never written over.
  bool m_settingsFileKeptBack = false;
  bool m_pendingImport = false;
  std::string m_pendingImportFile;
  std::string m_archiveProblem;
};

template <class Item>
void CWorkspaceManager::ApplyWorkspaceSettings(std::vector<std::unique_ptr<Item>>& items,
                                               const std::string& className, const std::string& key) {
  CWSMElement* element = getRootElement()->FindInTree(className, key);
  if (!element) return;
  std::vector<std::unique_ptr<Item>> ordered;
  std::unique_ptr<Item> keptAside;
  for (long i = 0; i < element->getNumStubChildren(); ++i) {
    const CWSMElement* child = element->getStubChild(i);
    const std::string childKey = child->getKey();
    const auto found = std::find_if(items.begin(), items.end(), [&](const std::unique_ptr<Item>& item) {
      return item && item->GetName() == childKey;
    });
    if (found == items.end()) continue;
    std::unique_ptr<Item> item = std::move(*found);
    items.erase(found);
    if (child->isVisible()) {
      item->SetDisplayName(child->getName());
      ordered.push_back(std::move(item));
    } else if (!keptAside) {
      keptAside = std::move(item);
    }
  }
  for (std::unique_ptr<Item>& rest : items)
    if (rest) ordered.push_back(std::move(rest));
  if (ordered.empty() && keptAside) ordered.push_back(std::move(keptAside));
  items = std::move(ordered);
}
