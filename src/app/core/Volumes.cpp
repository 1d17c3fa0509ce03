#include "app/core/Volumes.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "documents/files/EzFiles.h"

std::int64_t volume_size(const std::string& path) {
  struct statvfs s {};
  if (::statvfs(path.c_str(), &s) != 0) return ez_error(errno);
  return static_cast<std::int64_t>(s.f_blocks) * static_cast<std::int64_t>(s.f_frsize);
}

std::int64_t free_space(const std::string& path) {
  struct statvfs s {};
  if (::statvfs(path.c_str(), &s) != 0) return ez_error(errno);
  return static_cast<std::int64_t>(s.f_bavail) * static_cast<std::int64_t>(s.f_frsize);
}

bool is_locked_by_hw(const std::string& path) {
  struct statvfs s {};
  return ::statvfs(path.c_str(), &s) == 0 && (s.f_flag & ST_RDONLY) != 0;
}

bool get_subdir_info(const unsigned char* name, short& volume, std::string& folder,
                     const std::string& parent) {
  volume = kNoSubfolderVolume;
  if (!name || name[0] == 0) return false;
  const std::string leaf(reinterpret_cast<const char*>(name + 1), name[0]);
  if (leaf.find('/') != std::string::npos) return false;
  const std::string path = parent.empty() || parent.back() == '/' ? parent + leaf : parent + "/" + leaf;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  volume = 0;
  folder = path;
  return true;
}
