#include "workspace/WorkspaceManager.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "framework/StringTable.h"
#include "materials/gradients/GradientLibrary.h"
#include "materials/papers/PaperChoice.h"
#include "materials/papers/PaperLibrary.h"
#include "kvcore/files/KVUserFile.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "workspace/ContentKeys.h"
#include "workspace/ContentsManager.h"
#include "workspace/DamagedCopies.h"
#include "workspace/IndexEntry.h"
#include "workspace/MessageBox.h"
#include "workspace/StringSubstitution.h"
#include "workspace/WorkspaceHost.h"
#include "workspace/WorkspaceNames.h"

namespace {

namespace fs = std::filesystem;

CWorkspaceManager* g_manager = nullptr;

std::string ErrorText(const char* key) {
  return TKVStringUTF8(Vonti::Tessary::Framework::String::Table::instance().getString(
                           std::string("Error Messages|") + key))
      .ToUTF8();
}

template <class Hook, class... Args>
void Run(Hook hook, Args... args) {
  if (hook) hook(args...);
}

}  // namespace

CWorkspaceManager& CWorkspaceManager::GetInstance() {
  if (!g_manager) g_manager = new CWorkspaceManager;
  return *g_manager;
}

void CWorkspaceManager::finalize() {
  delete g_manager;
  g_manager = nullptr;
}

CWorkspaceManager::CWorkspaceManager() : m_currentWorkspace(DefaultWorkspaceName()) {}
CWorkspaceManager::~CWorkspaceManager() = default;

std::string CWorkspaceManager::DefaultWorkspaceName() {
  // Without the string tables, or with a name no folder can have, the shipped name holds.
  const std::string name = IndexEntry(1006, 1);
  return IsValidWorkspaceName(name) ? name : "Default";
}

void CWorkspaceManager::SetWorkspacesFolder(const std::string& path) {
  m_workspacesFolder = path;
  m_currentWorkspace = DefaultWorkspaceName();
  LoadSelectedWorkspaceName();
}

void CWorkspaceManager::GetWorkspaceNames(std::vector<std::string>& names) const {
  std::error_code ec;
  for (fs::directory_iterator it(m_workspacesFolder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (it->is_directory(kind)) names.push_back(it->path().filename().string());
  }
}

std::string CWorkspaceManager::GetSelectedWorkspaceNameFileName() const {
  return m_workspacesFolder + "/" + kSelectedNameFile;
}

void CWorkspaceManager::LoadSelectedWorkspaceName() {
  // A regular file only (a FIFO in its place must not hold start-up), of one short line.
  std::string bytes;
  const UserFileOutcome outcome = ReadUserFile(GetSelectedWorkspaceNameFileName(), bytes, 64 * 1024);
  if (outcome.state == UserFileRead::kMissing) return;
  if (outcome.state == UserFileRead::kRefused) {
    std::fprintf(stderr, "jotterine: %s cannot be read (%s); the default workspace is used\n",
                 GetSelectedWorkspaceNameFileName().c_str(), outcome.problem.c_str());
    m_currentWorkspace = DefaultWorkspaceName();
    return;
  }
  if (bytes.size() > 1023) bytes.resize(1023);
  const std::string name = WorkspaceNameLine(bytes);
  // The name becomes a folder of the workspaces folder: one that would lead elsewhere is not
  // taken, and the default workspace stays current.
  if (!IsValidWorkspaceName(name)) {
    std::fprintf(stderr,
                 "jotterine: %s names no workspace Jotterine can open; the default workspace is used\n",
                 GetSelectedWorkspaceNameFileName().c_str());
    m_currentWorkspace = DefaultWorkspaceName();
    return;
  }
  m_currentWorkspace = name;
}

void CWorkspaceManager::SaveSelectedWorkspaceName() const {
  std::ofstream out(GetSelectedWorkspaceNameFileName(), std::ios::binary | std::ios::trunc);
  if (out) out << m_currentWorkspace << '\r';
}

// --- Start-up steps -----------------------------------------------------------------------------

bool CWorkspaceManager::InitWorkspaceFiles() {
  ContentsManager& contents = ContentsManager::GetInstance();
  const WorkspaceStepHooks& steps = workspace_step_hooks();
  // The settings file is open already (the contents manager's; settings that cannot be had
  // never stop start-up). The content keys must be there.
  std::string name;
  ContentsManager::GetDefaultFileName(name, kContentKeys);
  if (contents.GetTessaryKeys().Open(name, 0, 0, false) != kContentNoErr) return false;
  Run(steps.read_library_names);
  Run(steps.read_undo_levels);
  if (steps.init_shortcut_keys && !steps.init_shortcut_keys()) return false;
  // The shipped settings tree is copied in when the workspace has none.
  ContentsManager::GetDefaultFileName(name, kContentWorkspaceXml);
  contents.GetWorkspaceXML().Open(name, 3, 0, false);
  return true;
}

bool CWorkspaceManager::InitWorkspacePrefs() {
  ContentsManager& contents = ContentsManager::GetInstance();
  Run(workspace_step_hooks().read_preferences);
  std::string brushes;
  ContentsManager::GetDefaultFileName(brushes, kContentBrushesFolder);
  const bool brushesFolder = contents.GetBrushesFolder().Open(brushes, 3, 0, true) == kContentNoErr;
  if (!CheckShippedKeys()) {
    MessageBox::Show(ErrorText("Hashing Mismatch"), std::string("Scrivelle"));
    return false;
  }
  return brushesFolder;
}

// The palettes, the colour set, the selectors and the presets these steps set up in a workspace
// are not there yet: the steps have nothing to do.
bool CWorkspaceManager::InitWorkspacePalettes() {
  auto load = workspace_step_hooks().load_palette_layout;
  return !load || load();
}

bool CWorkspaceManager::InitWorkspaceUI() {
  auto build = workspace_step_hooks().build_palettes;
  if (build && !build()) return false;
  Run(workspace_step_hooks().init_selectors);
  Run(workspace_step_hooks().init_interface);
  return true;
}

void CWorkspaceManager::ResetSelectors(bool alsoWorkspaceLists) {
  if (auto reset = workspace_step_hooks().reset_selectors) reset(alsoWorkspaceLists);
}
bool CWorkspaceManager::InitWorkspacePresets() { return true; }

bool CWorkspaceManager::InitWorkspaceMaterials() {
  ContentsManager& contents = ContentsManager::GetInstance();
  std::string name;
  ContentsManager::GetDefaultFileName(name, kContentPapers);
  set_paper_working_copy(contents.GetUserContentsFolder(), name);
  ResourceFile& papers = contents.GetPaperTextures();
  // Painting starts on the library's first paper; the paper selector changes it when it is made.
  if (papers.Open(name, 3, kPaperFileType, false) == kContentNoErr && open_grain_file(papers.GetPath()))
    choose_first_paper();
  ContentsManager::GetDefaultFileName(name, kContentGradients);
  ResourceFile& gradients = contents.GetTessaryGradients();
  if (gradients.Open(name, 3, kGradientFileType, false) == kContentNoErr &&
      open_ramp_file(gradients.GetPath()))
    choose_first_gradient();
  return true;
}

void CWorkspaceManager::Initialize(platform::MenuRef menu) {
  m_menu = menu;
  if (m_menu) {
    m_menu->appendItem("-");
    m_lastFixedItem = m_menu->itemCount();
    BuildMenu();
  }
  m_initialized = true;
  LoadCurrentWorkspaceSettings();
}

// --- The settings tree --------------------------------------------------------------------------

CWSMRootElement* CWorkspaceManager::getRootElement() {
  if (!m_rootElement) m_rootElement = std::make_unique<CWSMRootElement>();
  return m_rootElement.get();
}

std::string CWorkspaceManager::GetCurrentWorkspaceSettingsFileName() const {
  return m_workspacesFolder + "/" + m_currentWorkspace + "/Workspace.xml";
}

void CWorkspaceManager::LoadCurrentWorkspaceSettings() {
  const std::string path = GetCurrentWorkspaceSettingsFileName();
  const UserFileOutcome outcome = getRootElement()->Load(path);
  m_settingsFileKeptBack = false;
  if (outcome.state != UserFileRead::kRefused) return;
  // A file that cannot be read (a folder, a FIFO, too large, too deep, damaged) would stop every
  // start-up: kept aside for the user, and the shipped layout used. Another Jotterine holding the
  // workspace leaves it where it is, and this one then never writes over it.
  std::error_code ec;
  if (ContentsManager::GetInstance().FolderInUse())
    ec = std::make_error_code(std::errc::device_or_resource_busy);
  const std::string kept = ec ? std::string() : workspace::keepDamagedCopy(path, ec);
  if (!ec) {
    std::fprintf(stderr, "jotterine: %s could not be read (%s); kept as %s, the shipped layout is used\n",
                 path.c_str(), outcome.problem.c_str(), kept.c_str());
    return;
  }
  m_settingsFileKeptBack = true;
  std::fprintf(
      stderr, "jotterine: %s could not be read (%s); the shipped layout is used and the file left as it is\n",
      path.c_str(), outcome.problem.c_str());
}

void CWorkspaceManager::SaveCurrentWorkspaceSettings() {
  if (m_settingsFileKeptBack) return;
  getRootElement()->Save(GetCurrentWorkspaceSettingsFileName());
}

void CWorkspaceManager::SerializeCurrentWorkspace() {
  Run(workspace_step_hooks().write_persistent_state);
  SaveCurrentWorkspaceSettings();
}

void CWorkspaceManager::ResetBrushes() {
  CWorkspaceManager& manager = GetInstance();
  CWSMRootElement* root = manager.getRootElement();
  CWSMElement* brushes = root->FindInTree("brushes", "");
  if (!brushes) brushes = root;
  brushes->cleanUp();
  brushes->loadChildren();
  manager.LoadCurrentWorkspaceSettings();
}

// --- Workspaces ---------------------------------------------------------------------------------

bool CWorkspaceManager::CreateNewWorkspace(const std::string& name, const std::string& base) {
  if (!IsValidWorkspaceName(name) || (!base.empty() && !IsValidWorkspaceName(base))) return false;
  const std::string folder = m_workspacesFolder + "/" + name;
  std::error_code ec;
  if (base.empty()) {
    if (!fs::exists(folder, ec)) fs::create_directory(folder, ec);
  } else {
    fs::copy(m_workspacesFolder + "/" + base, folder, fs::copy_options::recursive, ec);
  }
  BuildMenu();
  return fs::is_directory(folder, ec);
}

bool CWorkspaceManager::DeleteWorkspace(const std::string& name) {
  if (!IsValidWorkspaceName(name)) return false;
  std::error_code ec;
  fs::remove_all(m_workspacesFolder + "/" + name, ec);
  BuildMenu();
  return !ec;
}

bool CWorkspaceManager::SwitchTo(const std::string& name) {
  Run(workspace_step_hooks().stop_scripts);
  getRootElement()->cleanUp();
  CStringSubstitution::getInstance().clearOverrides();
  CCategoryNameLookupTable::getInstance().clearOverrides();
  // The per-paper settings go into the library being left, before it is closed.
  GrainStateArchiver::finalize();
  m_currentWorkspace = name;
  SaveSelectedWorkspaceName();
  ContentsManager::GetInstance().Reinitialize();
  getRootElement()->loadChildren();
  LoadCurrentWorkspaceSettings();
  // Every step runs, as at start-up; a failed one means the workspace could not be opened.
  bool ok = !ContentsManager::GetInstance().GetUserContentsFolder().empty();
  ok = InitWorkspaceFiles() && ok;
  ok = InitWorkspacePrefs() && ok;
  ok = InitWorkspacePalettes() && ok;
  ok = InitWorkspaceUI() && ok;
  ok = InitWorkspacePresets() && ok;
  ok = InitWorkspaceMaterials() && ok;
  ResetSelectors(true);
  Run(workspace_step_hooks().reset_color_mixer);
  ResetBrushes();
  Run(workspace_step_hooks().open_brushes);
  BuildMenu();
  return ok;
}

bool CWorkspaceManager::SelectWorkspaceByName(const std::string& name) {
  if (name == m_currentWorkspace || !IsValidWorkspaceName(name)) return false;
  const std::string previous = m_currentWorkspace;
  SerializeCurrentWorkspace();
  if (SwitchTo(name)) {
    Run(workspace_step_hooks().insure_palettes_visibility);
    return true;
  }
  // Running on with the new workspace's files closed would lose the user's changes: back to the
  // one that was open.
  MessageBox::Show(ErrorText("Workspace Not Opened"), name);
  SwitchTo(previous);
  return false;
}

void CWorkspaceManager::SelectWorkspaceFromMenu(short item) {
  if (!m_menu) return;
  if (const platform::MenuItem* entry = m_menu->item(item)) SelectWorkspaceByName(entry->text);
}

void CWorkspaceManager::BuildMenu() {
  if (!m_menu) return;
  std::vector<std::string> names;
  GetWorkspaceNames(names);
  // The items after the menu's own, rebuilt from what is on disk.
  while (m_menu->itemCount() > m_lastFixedItem) m_menu->removeItem(m_menu->itemCount());
  m_checkedItem = 0;
  for (const std::string& name : names) {
    const short item = m_menu->appendItem(name);
    if (name == m_currentWorkspace) m_checkedItem = static_cast<short>(item - m_lastFixedItem);
  }
  SelectWorkspaceInMenu(m_checkedItem);
}

void CWorkspaceManager::SelectWorkspaceInMenu(short position) {
  if (!m_menu) return;
  m_menu->checkItem(static_cast<short>(m_lastFixedItem + m_checkedItem), false);
  m_checkedItem = position;
  if (position > 0) m_menu->checkItem(static_cast<short>(m_lastFixedItem + position), true);
}
