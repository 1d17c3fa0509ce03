/*
 * Brackets each module run: preparation checks the record, loads the library, finds its entry and
 * opens its resource file; the call step enters the module with that file current; release closes
 * both again and settles the run's result. The steps communicate through the record alone, whose
 * connection, entry and resFileRef are filled by preparation and cleared by release, so they must
 * run in that order. The record list, host flags and replaceable loader calls are function-local
 * statics created on first use.
 */
#include "plugins/compat/ModuleRecords.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "base/ResourceStore.h"
#include "plugins/PluginShellHooks.h"
#include "plugins/compat/HostCallbacks.h"
#include "raster/MemoryHelpers.h"

namespace {

constexpr char kNeedsHostText[] = "This plug-in requires Photoshop to run.";
constexpr char kRunFailedText[] = "An error occurred while running plug-in.";

// One text serves the whole process. A later failure overwrites it and a success leaves it alone,
// so it is meaningful only straight after a step has failed.
std::string& LoadProblem() {
  static std::string problem;
  return problem;
}

void* OpenLibrary(const char* path) {
  // RTLD_NOW makes an unresolved function fail the load here rather than in the middle of a run,
  // and RTLD_LOCAL keeps one module's symbols from satisfying another's.
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!library) LoadProblem() = dlerror();
  return library;
}

void* FindSymbol(void* library, const char* name) {
  dlerror();
  void* symbol = dlsym(library, name);
  // A symbol whose address is null counts as missing.
  if (!symbol) LoadProblem() = std::string("the module has no symbol ") + name;
  return symbol;
}

void CloseLibrary(void* library) { dlclose(library); }

// A module that cannot be loaded stays unusable until the program starts again; say why.
void ReportLoadFailure(const sPluginInfo* info) {
  if (auto report = plugin_shell_hooks().error_report) {
    std::string const text = "The plug-in \"" + info->name + "\" could not be loaded: " + LoadProblem() + ".";
    report(text.c_str());
  }
}

// The resource file beside a module, "<module>.rsrc".
std::string ForkPath(const std::string& file) { return file + ".rsrc"; }

// An empty resource file of the module's own, in a folder of this process under the temporary
// folder, for a module that brings none.
std::string MakeOwnFork(sPluginInfo* info) {
  std::error_code ec;
  // The process id keeps two running copies of the program apart: process 4321 uses a folder
  // ending in "jotterine-modules-4321".
  auto folder = std::filesystem::temp_directory_path(ec) / ("jotterine-modules-" + std::to_string(getpid()));
  if (ec) return {};
  std::filesystem::create_directories(folder, ec);
  std::string const path =
      (folder / (std::filesystem::path(info->file).filename().string() + ".rsrc")).string();
  std::filesystem::remove(path, ec);
  if (platform::ResourceStore::Instance().CreateFile(path) != 0) return {};
  return path;
}

void RemoveOwnFork(sPluginInfo* info) {
  // A record that uses the file beside its module has no path here, so that file is left alone.
  if (info->ownForkPath.empty()) return;
  std::error_code ec;
  std::filesystem::path const path(info->ownForkPath);
  std::filesystem::remove(path, ec);
  std::filesystem::remove(path.parent_path(), ec);  // only when empty
  info->ownForkPath.clear();
}

}  // namespace

// The parameters outlive single runs, so they are freed here. The library and resource file are
// closed only if a run left them open, which ReleasePlugin shows by leaving null and 0.
sPluginInfo::~sPluginInfo() {
  if (parameters) FullDisposeHandle(parameters);
  if (connection && module_loader().close) module_loader().close(connection);
  if (resFileRef) platform::ResourceStore::Instance().CloseFile(resFileRef);
  RemoveOwnFork(this);
}

std::vector<std::unique_ptr<sPluginInfo>>& aPluginInfoArrayBase() {
  static std::vector<std::unique_ptr<sPluginInfo>> modules;
  return modules;
}

PSHostState& ps_host_state() {
  static PSHostState state;
  return state;
}

ModuleLoader& module_loader() {
  static ModuleLoader loader{OpenLibrary, FindSymbol, CloseLibrary};
  return loader;
}

std::string const& module_load_problem() { return LoadProblem(); }

bool module_file_time(const std::string& path, int64_t& time) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return false;
  // Whole nanoseconds, so 2 s and 5 ns give 2000000005. Comparisons with modTime are exact; the
  // smallest change counts.
  time = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

int32_t ReRegisterPlugin(sPluginInfo*) { return 0; }

int32_t PreparePluginForExecution(sPluginInfo* info, ePlugintype kind, ePluginsubtype subtype) {
  if (!info || info->kind != kind) return kPSHostCannot;
  // Reading needs canRead, saving needs canSave, and any other nonzero subtype is refused. Nothing
  // has been opened yet at this point.
  if (subtype == kSubtypeRead ? !info->canRead : subtype == kSubtypeSave ? !info->canSave : subtype != 0)
    return kPSHostCannot;
  if (!info->valid) return kPSHostCannot;
  // ReleasePlugin reads this flag, so one left over from an earlier run would raise the host
  // message again.
  ps_host_state().gFailedHostProc = false;
  int64_t now = 0;
  if (!module_file_time(info->file, now) || now != info->modTime) return ReRegisterPlugin(info);
  ModuleLoader& loader = module_loader();
  if (info->isFragment) {
    info->workFolder = std::filesystem::path(info->file).parent_path().string();
    info->connection = loader.open ? loader.open(info->file.c_str()) : nullptr;
    void* entry = nullptr;
    if (info->connection && !info->entryName.empty())
      entry = loader.symbol ? loader.symbol(info->connection, info->entryName.c_str()) : nullptr;
    if (!info->connection || !entry) {
      if (info->connection && info->entryName.empty()) LoadProblem() = "its description names no entry point";
      ReportLoadFailure(info);
      // Release must come before valid is cleared, because it closes the library and the resource
      // file only for a valid record.
      ReleasePlugin(info, subtype, kPSHostCannot);
      info->valid = false;
      return kPSHostCannot;
    }
    info->entry = reinterpret_cast<psapi::PluginEntry>(entry);
  }
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  platform::CurrentResourceFileScope keep(store);
  std::string fork = ForkPath(info->file);
  if (!std::filesystem::exists(fork)) {
    info->ownForkPath = MakeOwnFork(info);
    fork = info->ownForkPath;
  }
  // Writing is tried first, and only a permission error falls back to read-only. When no file of
  // the module's own could be made, the path is empty and the result is -1 without an attempt to
  // open.
  int16_t ref = fork.empty() ? int16_t(-1) : store.OpenFile(fork, platform::kResPermReadWrite);
  if (ref == -1 && !fork.empty() && store.LastError() == platform::kResPermissionErr)
    ref = store.OpenFile(fork, platform::kResPermRead);
  if (ref == -1) {
    LoadProblem() = "its resource file " + fork + " cannot be opened";
    ReportLoadFailure(info);
    ReleasePlugin(info, subtype, kPSHostCannot);
    info->valid = false;
    return kPSHostCannot;
  }
  info->resFileRef = ref;
  // The module's own idea of the current resource file starts at its fork; DoPlugIn carries it
  // from call to call.
  info->curResFile = ref;
  if (!info->isFragment) {
    store.UseFile(ref);
    info->codeResource = bool(store.GetOne(info->codeResType, info->codeResID));
    // The resource file stays open here; callers pass every preparation result to ReleasePlugin,
    // which closes it.
    if (!info->codeResource) return kPSHostCannot;
  }
  info->userAborted = false;
  return 0;
}

void DoPlugIn(sPluginInfo* info, int16_t selector, void* block, intptr_t* data, int16_t* result) {
  if (!info->valid || info->resFileRef == 0) {
    *result = 1;
    return;
  }
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  // The module may switch the current resource file during the call. Its choice is stored for its
  // next call and the host's is put back, unless there was none (-1).
  int16_t const remembered = store.CurrentFile();
  store.UseFile(info->curResFile);
  *result = 0;
  if (info->isFragment && info->connection && info->entry) info->entry(selector, block, data, result);
  else *result = 1;  // code resources are loaded but never run
  info->curResFile = store.CurrentFile();
  if (remembered != -1) store.UseFile(remembered);
}

// Can follow a failed preparation or an earlier release, since each part is closed only if it is
// open and is then marked closed.
int32_t ReleasePlugin(sPluginInfo* info, ePluginsubtype, int32_t error) {
  if (!info) return 0;
  if (info->valid) {
    if (info->connection) {
      if (module_loader().close) module_loader().close(info->connection);
      info->connection = nullptr;
      info->entry = nullptr;
    }
    if (info->resFileRef) {
      info->codeResource = false;
      platform::ResourceStore::Instance().CloseFile(info->resFileRef);
      info->resFileRef = 0;
      RemoveOwnFork(info);
    }
  }
  ProgressMeterCleanup(info);
  ReleaseOwnershipOfProgressMeter(info);
  if ((ps_host_state().gFailedHostProc || error == psapi::kBadHostErr) && info->kind != psapi::kFormatKind)
    Display_PSHostErrorMessage(psapi::kBadHostErr);
  int64_t now = 0;
  if (module_file_time(info->file, now) && now != info->modTime) {
    // A module that changed its own file keeps the time it was registered with.
    struct timespec times[2];
    // UTIME_OMIT leaves the access time as it is. A modTime of 1500000000250000000 splits into
    // 1500000000 s and 250000000 ns. Without the reset, the next preparation would take the module
    // for a changed one.
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = time_t(info->modTime / 1000000000);
    times[1].tv_nsec = long(info->modTime % 1000000000);
    utimensat(AT_FDCWD, info->file.c_str(), times, 0);
  }
  // The user's abort outranks both success and any error passed in.
  if (info->userAborted) return kPSHostCancelled;
  return ConvertErrorCodeToPSPIErrorCode(error);
}

void Display_PSHostErrorMessage(int32_t error) {
  if (auto report = plugin_shell_hooks().error_report)
    report(error == psapi::kBadHostErr ? kNeedsHostText : kRunFailedText);
}
