// A temporary XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME and HOME for one test: the user's
// folders of the program (the sketchbook's Documents among them) go there and
// are removed afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

class TempDataHome {
 public:
  TempDataHome() {
    char pattern[] = "/tmp/jot-home-XXXXXX";
    root_ = mkdtemp(pattern);
    Save("XDG_DATA_HOME", dataOld_);
    Save("XDG_CONFIG_HOME", configOld_);
    Save("XDG_CACHE_HOME", cacheOld_);
    Save("HOME", homeOld_);
    setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root_ + "/cache").c_str(), 1);
    setenv("HOME", (root_ + "/home").c_str(), 1);
  }
  ~TempDataHome() {
    Restore("XDG_DATA_HOME", dataOld_);
    Restore("XDG_CONFIG_HOME", configOld_);
    Restore("XDG_CACHE_HOME", cacheOld_);
    Restore("HOME", homeOld_);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempDataHome(const TempDataHome&) = delete;
  TempDataHome& operator=(const TempDataHome&) = delete;

  const std::string& root() const { return root_; }
  // The program's folder in the data home (its alert log).
  std::string folder() const { return root_ + "/data/Jotterine"; }
  // The versioned folder of the user's workspaces, and the default workspace's folder in it,
  // where the settings, the preferences and the user's brushes live.
  std::string workspaces() const { return folder() + "/1.0"; }
  std::string workspace() const { return workspaces() + "/Default"; }

 private:
  static void Save(const char* name, std::optional<std::string>& old) {
    if (const char* v = std::getenv(name)) old = v;
  }
  static void Restore(const char* name, const std::optional<std::string>& old) {
    if (old) setenv(name, old->c_str(), 1);
    else unsetenv(name);
  }
  std::string root_;
  std::optional<std::string> dataOld_, configOld_, cacheOld_, homeOld_;
};
