/*
 * Keeps Boolean switches in a text file that is read again on every call, with no copy held in
 * memory. Setting one switch reads them all, changes one and writes the whole file back through a
 * temporary file. The free functions at the end find the path in the environment and send write
 * failures to the platform log.
 */
#include "platform/UserDefaults.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/PlatformLog.h"

namespace platform {

namespace {

// Refuses the characters that would break the line format, so any key accepted here reads back as
// the same key.
bool IsKey(const std::string& key) {
  return !key.empty() && key.find_first_of("=\r\n", 0) == std::string::npos &&
         key.find('\0') == std::string::npos;
}

// One "key=true|false" a line; false when any line is not.
bool Parse(const std::string& text, std::map<std::string, bool>& values) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    // The first "=" splits the line, so "a=b=true" gives key "a" and value "b=true", which is
    // refused. When a key occurs twice, the later line wins.
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (!IsKey(key) || (value != "true" && value != "false")) return false;
    values[key] = value == "true";
  }
  return true;
}

bool WriteWhole(const std::string& path, const std::string& text, std::string& problem) {
  // The temporary file lies beside the target, so the rename stays within one file system and
  // replaces the old file in one step.
  const std::string temp = path + ".new";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    problem = "cannot write " + temp + ": " + std::strerror(errno);
    return false;
  }
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    // A signal may interrupt a write before any byte is taken; that is retried, while a partial
    // write goes on from `done`.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += std::size_t(n);
  }
  // Synced before the rename, so that the new name does not come to stand for data not yet on
  // disk.
  const bool written = done == text.size() && ::fsync(fd) == 0;
  // Saved now because close may change errno. The message below uses this value for a failed write
  // or sync, and the current errno for a failed rename.
  const int err = errno;
  ::close(fd);
  if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
    problem = "cannot write " + path + ": " + std::strerror(written ? errno : err);
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace

std::map<std::string, bool> UserDefaults::read() const {
  std::map<std::string, bool> values;
  std::ifstream in(path_, std::ios::binary);
  // A file that cannot be opened, as on a first run, reads as empty and is not set aside.
  if (!in) return values;
  std::ostringstream text;
  text << in.rdbuf();
  if (Parse(text.str(), values)) return values;
  // Kept for the user to look at; the switches start again from their defaults.
  std::error_code ec;
  std::filesystem::rename(path_, path_ + ".damaged", ec);
  platform_log("The user defaults " + path_ + " could not be read; kept as " + path_ + ".damaged");
  // Parse may have stored the lines before the bad one; they are dropped too.
  return {};
}

bool UserDefaults::get(const std::string& key) const {
  if (!IsKey(key)) return false;
  const std::map<std::string, bool> values = read();
  const auto found = values.find(key);
  return found != values.end() && found->second;
}

bool UserDefaults::set(const std::string& key, bool value, std::string& problem) {
  if (!IsKey(key)) {
    problem = "\"" + key + "\" cannot be a user default's key";
    return false;
  }
  std::map<std::string, bool> values = read();
  values[key] = value;
  std::string text;
  for (const auto& [k, v] : values) text += k + (v ? "=true\n" : "=false\n");
  std::error_code ec;
  // A failure here is not reported by itself: opening the temporary file then fails and gives the
  // reason.
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
  return WriteWhole(path_, text, problem);
}

std::string UserDefaultsPath() {
  // A variable that is set but empty counts as unset.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
    return std::string(data) + "/Jotterine/UserDefaults.txt";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/Jotterine/UserDefaults.txt";
  return {};
}

}  // namespace platform

void SetUserDefault(const char* key, bool value) {
  const std::string path = platform::UserDefaultsPath();
  if (path.empty() || !key) return;
  std::string problem;
  if (!platform::UserDefaults(path).set(key, value, problem)) platform::platform_log(problem);
}

bool GetUserDefault(const char* key) {
  const std::string path = platform::UserDefaultsPath();
  // With no path or a null key the answer is false and no file is touched.
  return !path.empty() && key && platform::UserDefaults(path).get(key);
}
