// An optional plug-in bundle: a shared library "plugins/<name>.so" beside the program, loaded at
// run time, whose "__Initialize" says whether it is usable and whose entries are bound by name.
// A bundle that is not there, does not load, or refuses in "__Initialize" is unavailable: every
// entry stays null, and the reason goes once to the alert log.
#pragma once

#include <string>

class CocoaBundle {
 public:
  // `name` as the program knows it ("Honeyglaze.bundle"); the file is its stem with ".so".
  explicit CocoaBundle(const char* name);
  // The same from another plug-ins folder.
  CocoaBundle(const char* name, const std::string& pluginsFolder);
  virtual ~CocoaBundle();
  CocoaBundle(const CocoaBundle&) = delete;
  CocoaBundle& operator=(const CocoaBundle&) = delete;

  // The executable loaded and its "__Initialize" answered true.
  bool IsAvailable() const { return available_; }
  bool IsLoaded() const { return handle_ != nullptr; }
  // The entry exported under `name`, or null (also when the bundle is not available).
  void* GetFunctionPointerForName(const char* name) const;
  // Why the bundle is not available; empty when it is.
  const std::string& Problem() const { return problem_; }

  // The plug-ins folder beside the program.
  static std::string PluginsFolder();
  // The file a bundle name stands for: "Honeyglaze.bundle" → "Honeyglaze.so".
  static std::string FileName(const std::string& name);

 private:
  void Load(const std::string& path);

  void* handle_ = nullptr;
  bool available_ = false;
  bool (*initialize_)() = nullptr;
  std::string problem_;
};
