#include "app/core/Volumes.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "app/core/EzFiles.h"

namespace {

short fsync_path(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ez_error(errno);
  const int rc = ::fsync(fd);
  const int error = errno;
  ::close(fd);
  // Some file systems cannot sync a folder; that loses nothing.
  return rc == 0 || error == EINVAL || error == EROFS ? kEzNoErr : ez_error(error);
}

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

short flush_volume(const std::string& path) {
  if (path.empty()) return kEzNoErr;
  if (const short r = fsync_path(path); r != kEzNoErr) return r;
  return fsync_path(folder_of(path));
}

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
