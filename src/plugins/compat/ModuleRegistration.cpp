/*
 * Scans one folder for module files, reads the description inside each library and keeps a record
 * and a command for every file that passes. A library is open only while its description is being
 * copied and is loaded again for a run. Each registration replaces the previous one entirely, and
 * the files are handled in sorted order.
 */
#include "plugins/compat/ModuleRegistration.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "kvcore/files/KVFile.h"
#include "plugins/PluginShellHooks.h"
#include "plugins/compat/ModuleRecords.h"
#include "plugins/compat/PSCommands.h"

namespace {

constexpr const char* kModuleExtensions[] = {".8bf", ".8ba", ".8be", ".8bi"};

// Owns the commands. The registry receives plain pointers to them, which survive growth of the
// vector because each command is allocated separately.
std::vector<std::unique_ptr<TPSPlugin>>& Commands() {
  static std::vector<std::unique_ptr<TPSPlugin>> commands;
  return commands;
}

void Report(const std::string& text) {
  if (auto report = plugin_shell_hooks().error_report) report(text.c_str());
}

bool IsModuleFile(const std::filesystem::path& path) {
  // The comparison is exact, so "blur.8bf" is accepted and "blur.8BF" is not.
  std::string const ext = path.extension().string();
  return std::any_of(std::begin(kModuleExtensions), std::end(kModuleExtensions),
                     [&](const char* e) { return ext == e; });
}

// Null gives an empty string, and strnlen stops at the limit, so a text without a terminator is
// not read past it.
std::string Text(const char* s, size_t limit) {
  if (!s) return {};
  return std::string(s, strnlen(s, limit));
}

// The record of a module file from its description; none (reported) when it has none.
std::unique_ptr<sPluginInfo> Describe(const std::string& path) {
  ModuleLoader& loader = module_loader();
  std::string const file = std::filesystem::path(path).filename().string();
  void* library = loader.open ? loader.open(path.c_str()) : nullptr;
  if (!library) {
    Report("The plug-in " + file + " could not be loaded: " + module_load_problem() + ".");
    return nullptr;
  }
  auto const* d =
      static_cast<const psapi::ModuleDescription*>(loader.symbol(library, psapi::kDescriptionSymbol));
  std::unique_ptr<sPluginInfo> info;
  uint32_t const kinds[] = {psapi::kFilterKind, psapi::kAcquireKind, psapi::kExportKind, psapi::kFormatKind};
  if (!d) {
    Report("The plug-in " + file + " has no description, so it cannot be used.");
  } else if (d->version != psapi::kDescriptionVersion ||
             std::find(std::begin(kinds), std::end(kinds), d->kind) == std::end(kinds) || !d->name ||
             !d->name[0]) {
    Report("The plug-in " + file + " has a description this program cannot read, so it cannot be used.");
  } else {
    info = std::make_unique<sPluginInfo>();
    // Everything is copied, because the description lies inside the library and is gone once that
    // is closed below.
    info->file = path;
    info->name = Text(d->name, 255);
    info->category = Text(d->category, 255);
    info->kind = d->kind;
    info->entryName = Text(d->entryName, 255);
    std::copy_n(d->modeFlags, 4, info->modeFlags);
    std::copy_n(d->inHandling, 8, info->inHandling);
    std::copy_n(d->outHandling, 8, info->outHandling);
    std::copy_n(d->noHostMask, 8, info->noHostMask);
    info->maxExportPlanes = d->maxExportPlanes;
    info->canRead = d->canRead != 0;
    info->canSave = d->canSave != 0;
    // Without a registration time no run could tell whether the file has changed, so the record is
    // dropped.
    if (!module_file_time(path, info->modTime)) info.reset();
  }
  // Reached by accepted and refused descriptions alike, so a loaded library is not left open.
  loader.close(library);
  return info;
}

}  // namespace

std::string ps_modules_folder() {
  TKVStringUTF8 folder;
  if (TKVFile::GetAppPath(folder, false) != kKVNoErr) return {};
  return folder.ToUTF8() + "/plugins";
}

int register_ps_modules(const std::string& folder) {
  forget_ps_modules();  // a new start: the registry's lists were emptied with them
  if (folder.empty()) return 0;
  // With an error code, a missing folder yields no entries instead of an exception. Subfolders are
  // not searched.
  std::error_code ec;
  std::vector<std::string> files;
  for (auto const& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec) && IsModuleFile(entry.path())) files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());  // the same menus whatever order the folder lists
  int registered = 0;
  for (std::string const& path : files) {
    std::unique_ptr<sPluginInfo> info = Describe(path);
    if (!info) continue;
    // Taken before the move empties info. The address stays good, since the list moves only its
    // owning pointers.
    sPluginInfo* record = info.get();
    aPluginInfoArrayBase().push_back(std::move(info));
    Commands().push_back(std::make_unique<TPSPlugin>(record));
    TPSPlugin* command = Commands().back().get();
    // A format module matches none of these branches: it keeps its record and command and is
    // counted, but is not passed to the registry.
    if (record->kind == psapi::kFilterKind) add_foreign_filter(command, record->category, record->name);
    else if (record->kind == psapi::kAcquireKind) add_foreign_file_module(command, true, record->name);
    else if (record->kind == psapi::kExportKind) add_foreign_file_module(command, false, record->name);
    ++registered;
  }
  return registered;
}

void forget_ps_modules() {
  // Commands were built with pointers to the records, so they go first.
  Commands().clear();
  aPluginInfoArrayBase().clear();
}
