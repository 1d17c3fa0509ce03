#include "documents/print/TempPSFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int g_counter = 1;
bool g_folder_made = false;

std::string& FolderPath() {
  static auto* folder = new std::string;  // outlives the clean-up at exit
  return *folder;
}

std::string TempRoot() {
  struct stat st {};
  if (const char* env = std::getenv("TMPDIR"); env && *env && stat(env, &st) == 0 && S_ISDIR(st.st_mode))
    return env;
  return "/tmp";
}

// The one instance: its destructor runs at exit.
TempPSFiles g_cleanup;

}  // namespace

const std::string& TempPSFiles::Folder() {
  std::string& folder = FolderPath();
  if (!g_folder_made) {
    std::string pattern = TempRoot() + "/jotterine-print-XXXXXX";
    // mkdtemp makes the folder with mode 0700: no other user can put a file or a link there.
    if (mkdtemp(pattern.data())) {
      folder = pattern;
      g_folder_made = true;
    }
  }
  return folder;
}

int TempPSFiles::GetTempFileName(char* path, int capacity) {
  if (!path || capacity <= 0) return EINVAL;
  path[0] = 0;
  const int number = g_counter++ % 5;
  const std::string& folder = Folder();
  if (folder.empty()) return ENOENT;
  char name[32];
  std::snprintf(name, sizeof name, "ps_print%d.ps", number);
  const std::string full = folder + "/" + name;
  // A name cut short would name another file: none is given.
  if (full.size() + 1 > std::size_t(capacity)) return ENAMETOOLONG;
  std::memcpy(path, full.c_str(), full.size() + 1);
  if (access(path, F_OK) != 0) return errno == ENOENT ? 0 : errno;
  return unlink(path) == 0 ? 0 : errno;
}

void TempPSFiles::RestartRotation() { g_counter = 1; }

TempPSFiles::~TempPSFiles() {
  if (!g_folder_made) return;
  char scratch[1024];
  for (int i = 0; i < 5; ++i) GetTempFileName(scratch, sizeof scratch);
  rmdir(FolderPath().c_str());
}
