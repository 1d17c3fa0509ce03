#include "kvcore/files/HomeEnvironment.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace kvcore {

namespace {

constexpr char const* kFolderVariables[] = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"};

bool Absolute(char const* value) { return value && value[0] == '/'; }

}  // namespace

std::string PasswdHome() {
  passwd const* entry = ::getpwuid(::getuid());
  return entry && Absolute(entry->pw_dir) ? std::string(entry->pw_dir) : std::string();
}

std::vector<std::string> SettleHomeEnvironment(std::function<std::string()> const& passwdHomeOf) {
  std::vector<std::string> refused;
  char const* home = std::getenv("HOME");
  if (!Absolute(home)) {
    std::string const passwdHome = passwdHomeOf();
    if (home && *home)
      refused.push_back("HOME is \"" + std::string(home) + "\", a relative path: not used" +
                        (passwdHome.empty() ? std::string() : "; the home folder is " + passwdHome));
    // The passwd entry's home is the user's home whatever the environment says.
    if (Absolute(passwdHome.c_str())) ::setenv("HOME", passwdHome.c_str(), 1);
    else ::unsetenv("HOME");
  }
  for (char const* name : kFolderVariables) {
    char const* value = std::getenv(name);
    if (!value || Absolute(value)) continue;
    // An empty value means "not set"; a relative one is not valid for these variables.
    if (*value) refused.push_back(std::string(name) + " is \"" + value + "\", a relative path: not used");
    ::unsetenv(name);
  }
  return refused;
}

}  // namespace kvcore
