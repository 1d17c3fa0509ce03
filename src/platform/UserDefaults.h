// The user's defaults: a few Boolean switches kept between runs in a key/value text file of the
// user's folder ("UserDefaults.txt" in $XDG_DATA_HOME/Jotterine), one "key=true" or "key=false"
// a line. Each write replaces the file whole (a temporary file, synced, then renamed). A file that
// cannot be read whole is kept aside as "UserDefaults.txt.damaged" and read as empty.
#pragma once

#include <map>
#include <string>

namespace platform {

class UserDefaults {
 public:
  explicit UserDefaults(std::string path) : path_(std::move(path)) {}
  const std::string& path() const { return path_; }
  // False for a key that was never written (or one that cannot be a key).
  bool get(const std::string& key) const;
  // False (nothing written, the reason in `problem`) for a key that is empty or holds "=", a line
  // break or a NUL, or when the file cannot be written; the old file then stays whole.
  bool set(const std::string& key, bool value, std::string& problem);
  // What the file holds; a damaged file is set aside first.
  std::map<std::string, bool> read() const;

 private:
  std::string path_;
};

// The file in the user's folder; empty when neither $XDG_DATA_HOME nor $HOME is set.
std::string UserDefaultsPath();

}  // namespace platform

// The defaults of the user's folder, as the interface and its description files ask for them.
void SetUserDefault(const char* key, bool value);
bool GetUserDefault(const char* key);
