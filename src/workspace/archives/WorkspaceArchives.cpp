// The workspace manager's export and import of workspace archives.
#include <filesystem>
#include <string>

#include "framework/StringTable.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "workspace/IndexEntry.h"
#include "workspace/MessageBox.h"
#include "workspace/WorkspaceHost.h"
#include "workspace/WorkspaceManager.h"
#include "workspace/WorkspaceNames.h"
#include "workspace/archives/ArchiveNames.h"
#include "workspace/archives/Compression.h"

namespace {

constexpr short kArchiveStrings = 1005;
constexpr short kImportPrompt = 13;
constexpr short kExportPrompt = 14;

// Looks up "Error Messages|" plus `key`. An empty result, or one that is just the key again,
// counts as no translation and gives way to `shipped`. Both texts passed in here carry one %s, the
// place for m_archiveProblem.
std::string ErrorText(const char* key, const char* shipped) {
  const std::string text = TKVStringUTF8(Vonti::Tessary::Framework::String::Table::instance().getString(
                                             std::string("Error Messages|") + key))
                               .ToUTF8();
  return text.empty() || text == key ? shipped : text;
}

}  // namespace

bool CWorkspaceManager::ExportWorkspace() {
  // The named overload packs what lies in the workspace's folder on disk, so the current workspace
  // is written out first. Exporting by name does not do this.
  SerializeCurrentWorkspace();
  return ExportWorkspace(m_currentWorkspace);
}

bool CWorkspaceManager::ExportWorkspace(const std::string& name) {
  m_archiveProblem.clear();
  // An invalid name, a missing chooser and a cancelled choice all return false without a message
  // and leave m_archiveProblem empty; only a packing failure reaches the message box.
  if (!IsValidWorkspaceName(name)) return false;
  auto choose = workspace_host_hooks().choose_archive_to_save;
  std::string path;
  const std::string prompt = IndexEntryOr(kArchiveStrings, kExportPrompt, "Export the workspace as:");
  if (!choose || !choose(prompt, name + ".tws", path) || path.empty()) return false;
  const std::string source = m_workspacesFolder + "/" + name;
  if (Compression::Compress(source.c_str(), path.c_str(), nullptr, &m_archiveProblem) == 0) return true;
  MessageBox::Show(
      ErrorText("Workspace Not Exported", "The workspace could not be exported: %s. No archive was written."),
      m_archiveProblem);
  return false;
}

// Picks the first free workspace name for the archive and unpacks into that folder. `nameOut` is
// written only on success, and an empty `file` means asking the user for one.
bool CWorkspaceManager::ImportWorkspace(std::string& nameOut, const std::string& file) {
  m_archiveProblem.clear();
  if (!m_initialized) {
    // Start-up has not come far enough to switch workspaces: after it.
    if (!file.empty()) {
      // There is one slot, so a later request before start-up ends replaces an earlier one. The
      // caller gets false although the import is only put off.
      m_pendingImportFile = file;
      m_pendingImport = true;
    }
    return false;
  }
  std::string archive = file;
  if (archive.empty()) {
    auto choose = workspace_host_hooks().choose_archive_to_open;
    const std::string prompt = IndexEntryOr(kArchiveStrings, kImportPrompt, "Choose a workspace archive:");
    if (!choose || !choose(prompt, archive) || archive.empty()) return false;
  }
  // Only the last extension goes: "Trip.tws" gives "Trip", while "Trip.v2.tws" gives "Trip.v2".
  const std::string base = std::filesystem::path(archive).stem().string();
  std::optional<std::string> name;
  // Each step of this chain runs only if the one before passed, and each failure leaves its reason
  // in m_archiveProblem for the message below.
  if (!IsValidWorkspaceName(base)) m_archiveProblem = "its name cannot be a workspace's name";
  else if (!(name = FreeArchiveNameIn(m_workspacesFolder, base)))
    m_archiveProblem = "every name from \xE2\x80\x9C" + base + "\xE2\x80\x9D to \xE2\x80\x9C" + base +
                       std::to_string(kArchiveNameCandidates - 1) + "\xE2\x80\x9D is taken";
  else if (Compression::Decompress(archive.c_str(), nullptr, (m_workspacesFolder + "/" + *name).c_str(),
                                   &m_archiveProblem) == 0) {
    nameOut = *name;
    BuildMenu();
    return true;
  }
  MessageBox::Show(ErrorText("Workspace Not Imported",
                             "The workspace archive could not be imported: %s. Nothing was changed."),
                   m_archiveProblem);
  return false;
}

// Unlike the two-argument form, this one also switches to the imported workspace, so false can
// also mean that the import worked but the selection failed.
bool CWorkspaceManager::ImportWorkspace(const std::string& file) {
  std::string name;
  return ImportWorkspace(name, file) && SelectWorkspaceByName(name);
}

void CWorkspaceManager::DelayImportWorkspace() {
  if (!m_initialized || !m_pendingImport) return;
  // Flag and file name are both cleared before the import runs, so a failed import is not tried
  // again on the next call.
  m_pendingImport = false;
  const std::string file = std::move(m_pendingImportFile);
  m_pendingImportFile.clear();
  ImportWorkspace(file);
}
