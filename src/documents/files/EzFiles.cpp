/*
 * Gives simple file access through small blocks that hold a descriptor, a path and a position.
 * Names come as length-prefixed strings and are joined to a folder by path_of, which turns down
 * names that could leave it. Reads and writes use the block's own position instead of the
 * descriptor's, so ezseek makes no system call. Creation goes through TKVFile, which carries the
 * type and creator codes, and system errors are mapped to the kEz codes by ez_error.
 */
#include "documents/files/EzFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kvcore/files/KVFile.h"

namespace {

constexpr std::uint32_t kTextType = KVFourCC("TEXT");
constexpr std::uint32_t kProgramCreator = KVFourCC("QLRD");

// The file's path, or empty when the name could lead anywhere but into the folder.
std::string path_of(const unsigned char* name, const std::string& folder) {
  if (!name || name[0] == 0) return {};
  const std::string leaf(reinterpret_cast<const char*>(name + 1), name[0]);
  if (leaf == "." || leaf == ".." || leaf.find('/') != std::string::npos ||
      leaf.find('\0') != std::string::npos)
    return {};
  return folder.empty() || folder.back() == '/' ? folder + leaf : folder + "/" + leaf;
}

// The caller owns the result and must Release it. Creator comes before type here but after it in
// `create`; both are plain integers, so the compiler would not notice a mix-up.
TKVFile* kv_file(const std::string& path, std::uint32_t creator, std::uint32_t type) {
  TKVFile* file = nullptr;
  TKVFile::Create(&file, creator, type);
  if (!file) return nullptr;
  TKVStringUTF8 p;
  p.FromCPtr(path.c_str());
  file->SetWithFullPathName(p, false);
  return file;
}

short create(const std::string& path, std::uint32_t type, std::uint32_t creator) {
  TKVFile* file = kv_file(path, creator, type);
  if (!file) return kEzIOErr;
  const KVResult r = file->CreateOnDisk();
  file->Release();
  // ez_error(0) means success, so a failure that left errno at 0 is reported as EIO.
  return r == kKVNoErr ? kEzNoErr : ez_error(errno ? errno : EIO);
}

short fsync_path(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ez_error(errno);
  const int rc = ::fsync(fd);
  // Saved at once, because close may overwrite errno.
  const int error = errno;
  ::close(fd);
  // Some file systems cannot sync a folder; that loses nothing.
  return rc == 0 || error == EINVAL || error == EROFS ? kEzNoErr : ez_error(error);
}

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  // "/a" gives "/", since cutting at the slash would leave an empty path.
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

// Syncs the file and then its folder, because syncing a file does not by itself make its directory
// entry durable.
short flush_volume(const std::string& path) {
  if (path.empty()) return kEzNoErr;
  if (const short r = fsync_path(path); r != kEzNoErr) return r;
  return fsync_path(folder_of(path));
}

short ez_error(int error) {
  switch (error) {
    case 0:
      return kEzNoErr;
    case ENOENT:
    case ENOTDIR:
      return kEzNotFound;
    case ETXTBSY:
    case EBUSY:
      return kEzBusy;
    case EACCES:
    case EPERM:
    case EROFS:
      return kEzPermission;
    case ENOSPC:
    case EDQUOT:
      return kEzDiskFull;
    default:
      return kEzIOErr;
  }
}

short ezmake(const unsigned char* name, const std::string& folder, std::uint32_t fileType,
             std::uint32_t creator) {
  const std::string path = path_of(name, folder);
  if (path.empty()) return kEzBadName;
  TKVFile* old = kv_file(path, 0, 0);
  APIFileInfo info;
  // `info` is filled only when the whole chain succeeds, and it must be read before the unlink
  // below removes the file.
  const bool had = old && old->Exists() && old->GetFileInfo(info) == kKVNoErr;
  if (old) old->Release();
  if (!had) return create(path, fileType, creator);
  if (::unlink(path.c_str()) != 0) return ez_error(errno);
  // Made anew, the file keeps the type and creator it had.
  return create(path, info.fType, info.fCreator);
}

EzFile* ezopen(const unsigned char* name, const std::string& folder, short permission) {
  const std::string path = path_of(name, folder);
  if (path.empty()) return nullptr;
  const int flags = permission == kEzRead ? O_RDONLY : permission == kEzWrite ? O_WRONLY : O_RDWR;
  int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    // Only an open that may write creates a missing file; for reading, absence is a failure.
    if (permission == kEzRead || create(path, kTextType, kProgramCreator) != kEzNoErr) return nullptr;
    fd = ::open(path.c_str(), flags | O_CLOEXEC);
  }
  if (fd < 0) return nullptr;
  // The caller owns the block until ezclose deletes it.
  return new EzFile{fd, path, 0};
}

void ezseek(EzFile* block, long offset) {
  if (block) block->position = offset < 0 ? 0 : offset;
}

// Repeats until all bytes are out, as pwrite may take fewer than asked. The position moves only on
// full success; after an error it stays put, though some bytes may already be written.
short ezwrite(EzFile* block, const void* buffer, long count) {
  if (!block || count < 0) return kEzIOErr;
  const auto* bytes = static_cast<const char*>(buffer);
  long done = 0;
  while (done < count) {
    const ssize_t n =
        ::pwrite(block->fd, bytes + done, static_cast<std::size_t>(count - done), block->position + done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // EBADF is what the system gives for writing through a descriptor opened read-only, hence a
      // permission error.
      return errno == EBADF ? kEzPermission : ez_error(errno);
    }
    done += n;
  }
  block->position += done;
  return kEzNoErr;
}

short ezread(EzFile* block, void* buffer, long count) {
  if (!block || count < 0) return kEzIOErr;
  auto* bytes = static_cast<char*>(buffer);
  long done = 0;
  while (done < count) {
    const ssize_t n =
        ::pread(block->fd, bytes + done, static_cast<std::size_t>(count - done), block->position + done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno == EBADF ? kEzPermission : ez_error(errno);
    }
    if (n == 0) {
      // At the end of the file the position still moves past what was read: asking for 8 bytes at
      // 6 in a 10-byte file reads 4, leaves the position at 10 and returns kEzEOF.
      block->position += done;
      return kEzEOF;
    }
    done += n;
  }
  block->position += done;
  return kEzNoErr;
}

short ezclose(EzFile* block) {
  if (!block) return kEzIOErr;
  if (::close(block->fd) != 0 && errno != EINTR) return ez_error(errno);
  block->fd = -1;
  // Works by path, so it can run after the descriptor is closed. The block is deleted only when
  // this succeeds too.
  const short flushed = flush_volume(block->path);
  if (flushed != kEzNoErr) return flushed;
  delete block;
  return kEzNoErr;
}

short ezseteof(EzFile* block, long length) {
  if (!block || length < 0) return kEzIOErr;
  // Leaves the block's position alone, even when it now lies past the end. ftruncate may report a
  // descriptor not open for writing as either EBADF or EINVAL.
  if (::ftruncate(block->fd, length) != 0)
    return errno == EBADF || errno == EINVAL ? kEzPermission : ez_error(errno);
  return kEzNoErr;
}
