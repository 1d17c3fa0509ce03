/*
 * Everything is decided in the constructor: Load checks the file, opens the library and calls its
 * __Initialize, and the first step that fails leaves its reason in problem_ for the log. Lookups
 * depend on available_ rather than on the handle, since a library that refused stays loaded until
 * the destructor closes it.
 */
#include "workspace/CocoaBundle.h"

#include <dlfcn.h>

#include <filesystem>

#include "kvcore/files/KVFile.h"
#include "workspace/WorkspaceHost.h"

namespace {

void Log(const std::string& text) {
  if (auto log = workspace_host_hooks().log_alert) log(text);
}

}  // namespace

CocoaBundle::CocoaBundle(const char* name) : CocoaBundle(name, PluginsFolder()) {}

CocoaBundle::CocoaBundle(const char* name, const std::string& pluginsFolder) {
  const std::string file = FileName(name ? name : "");
  Load(pluginsFolder + "/" + file);
  if (!available_) Log("The plug-in " + file + " is not used: " + problem_);
}

CocoaBundle::~CocoaBundle() {
  if (handle_) dlclose(handle_);
}

void CocoaBundle::Load(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    problem_ = "there is no " + path;
    return;
  }
  // RTLD_NOW makes a missing symbol fail here, with a reason to log, instead of at some later
  // call.
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* why = dlerror();
    problem_ = why ? why : "it does not load";
    return;
  }
  initialize_ = reinterpret_cast<bool (*)()>(dlsym(handle_, "__Initialize"));
  if (!initialize_) {
    problem_ = path + " has no __Initialize";
    return;
  }
  available_ = initialize_();
  if (!available_) problem_ = "its __Initialize refused";
}

void* CocoaBundle::GetFunctionPointerForName(const char* name) const {
  if (!available_ || !name) return nullptr;
  return dlsym(handle_, name);
}

std::string CocoaBundle::PluginsFolder() {
  TKVStringUTF8 folder;
  if (TKVFile::GetAppPath(folder, false) != kKVNoErr) return "plugins";
  return folder.ToUTF8() + "/plugins";
}

std::string CocoaBundle::FileName(const std::string& name) {
  // Only the last extension goes, and any folder with it: "x/a.b.bundle" gives "a.b.so".
  const std::string stem = std::filesystem::path(name).stem().string();
  return (stem.empty() ? name : stem) + ".so";
}
