#include "kvcore/files/KVFilePosix.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include "kvcore/KVPlatformUtilities.h"
#include "base/BigEndian.h"

namespace {

constexpr char kTypeAttribute[] = "user.jotterine.type";
constexpr char kCreatorAttribute[] = "user.jotterine.creator";
constexpr std::uint32_t kUnknownType = KVFourCC("????");

// Extensions and the type codes they stand for. The first row of a type gives
// its extension back where one is needed.
struct ExtensionType {
  char const* extension;
  std::uint32_t type;
};
constexpr ExtensionType kExtensionTypes[] = {
    {"txt", KVFourCC("TEXT")},  {"text", KVFourCC("TEXT")}, {"xml", KVFourCC("TEXT")},
    {"jpg", KVFourCC("JPEG")},  {"jpeg", KVFourCC("JPEG")}, {"png", KVFourCC("PNGf")},
    {"tif", KVFourCC("TIFF")},  {"tiff", KVFourCC("TIFF")}, {"psd", KVFourCC("8BPS")},
    {"pct", KVFourCC("PICT")},  {"pict", KVFourCC("PICT")}, {"gif", KVFourCC("GIFf")},
    {"bmp", KVFourCC("BMPf")},  {"eps", KVFourCC("EPSF")},  {"mov", KVFourCC("MooV")},
    {"riff", KVFourCC("RIFF")}, {"rif", KVFourCC("RIFF")},  {"rsrc", KVFourCC("rsrc")},
};

std::string Native(TKVStringUTF8 const& path) {
  std::string s = path.ToUTF8();
  // System calls take a folder without its trailing '/', so that a symbolic
  // link named as a folder is the link itself.
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

TKVStringUTF8 FromNative(std::string const& s) {
  TKVStringUTF8 t;
  t.FromCPtr(s.c_str());
  return t;
}

bool ReadCode(std::string const& path, char const* attribute, std::uint32_t& code) {
  unsigned char bytes[4];
  if (lgetxattr(path.c_str(), attribute, bytes, 4) != 4) return false;
  code = platform::loadBE32(bytes);
  return true;
}

// Keeps a code in an extended attribute; a file system without them keeps
// only what the extension says, which is not an error.
KVResult WriteCode(std::string const& path, char const* attribute, std::uint32_t code) {
  unsigned char bytes[4] = {std::uint8_t(code >> 24), std::uint8_t(code >> 16), std::uint8_t(code >> 8),
                            std::uint8_t(code)};
  if (lsetxattr(path.c_str(), attribute, bytes, 4, 0) == 0) return kKVNoErr;
  if (errno == ENOTSUP || errno == EPERM) return kKVNoErr;
  return ErrnoToKVErr(errno);
}

// A rename that never replaces an existing item. On file systems without the
// no-replace flag a file is linked under the new name and unlinked under the
// old (equally atomic); where hard links are missing too, and for folders, the
// new name is checked before a plain rename.
bool RenameNoReplace(std::string const& from, std::string const& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  struct stat st {};
  if (::lstat(from.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode)) {
    if (::link(from.c_str(), to.c_str()) == 0) return ::unlink(from.c_str()) == 0;
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK) return false;
  }
  if (::lstat(to.c_str(), &st) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

TKVSystemTime TimeFrom(std::time_t seconds) {
  TKVSystemTime t;
  t.fSeconds = std::uint32_t(seconds);
  return t;
}

}  // namespace

std::uint32_t KVTypeFromExtension(TKVStringUTF8 const& path) {
  std::string s = Native(path);
  std::size_t slash = s.find_last_of('/');
  std::size_t dot = s.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return 0;
  std::string ext = s.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  for (ExtensionType const& row : kExtensionTypes)
    if (ext == row.extension) return row.type;
  return 0;
}

// --- TKVFile factory -----------------------------------------------------------

KVResult TKVFile::Create(TKVFile** out, unsigned long creator, unsigned long type) {
  if (!out) return kKVNoErr;
  TKVCountedCreateHelperNoThrow<TKVFile> slot(out);
  slot = new TPOSIX_KVFile(creator, type);
  return kKVNoErr;
}

TPOSIX_KVFile::TPOSIX_KVFile(unsigned long creator, unsigned long type)
    : fDefaultCreator(std::uint32_t(creator ? creator : sDefaultCreator)),
      fDefaultType(std::uint32_t(type ? type : sDefaultType)) {
  fInfo.fCreator = fDefaultCreator;
  fInfo.fType = fDefaultType;
}

void TPOSIX_KVFile::StartNewPath(TKVStringUTF8 const& path) {
  if (path == fPath) return;
  fInfo = APIFileInfo();
  fInfo.fCreator = fDefaultCreator;
  fInfo.fType = fDefaultType;
}

TPOSIX_KVFile::~TPOSIX_KVFile() {
  if (fFd >= 0) ::close(fFd);
}

KVResult TPOSIX_KVFile::SetWithPathName(TKVStringUTF8 const& path, bool isFolder) {
  TKVStringUTF8 full = path;
  if (isFolder && !(full.Length() > 0 && full.IsCharAt(full.Length() - 1, '/'))) full += '/';
  StartNewPath(full);
  fPath = full;
  fInfo.fIsFolder = isFolder;
  ReadFileTypeAndCreator();
  return kKVNoErr;
}

KVResult TPOSIX_KVFile::SetWithFullPathName(TKVStringUTF8 const& path, bool isFolder) {
  TKVStringUTF8 full = path;
  if (path.FindCharPos('/', 0) < 0) {
    const TKVStringUTF8 old = fPath;
    TKVFile::SetBaseName(path);  // a bare name replaces the last component
    full = fPath;
    fPath = old;
  }
  return SetWithPathName(full, isFolder);
}

// The other file's description is taken after its path (a new path starts a
// fresh one), then brought up to date from the disk.
KVResult TPOSIX_KVFile::SetWithFile(IKVFile const& other) {
  APIFileInfo info;
  other.CurrentFileInfo(info);
  TKVStringUTF8 path;
  other.GetFileFullPathName(path);
  SetWithFullPathName(path, info.fIsFolder != 0);
  fInfo = info;
  ReadFileTypeAndCreator();
  other.GetPermissions(fPermission);
  return kKVNoErr;
}

KVResult TPOSIX_KVFile::SetPermissions(EFilePermission p) {
  fPermission = p;
  return kKVNoErr;
}

bool TPOSIX_KVFile::Exists() const {
  struct stat st {};
  return ::lstat(Native(fPath).c_str(), &st) == 0;
}

bool TPOSIX_KVFile::FillInfoFromDisk() {
  const std::string path = Native(fPath);
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return false;
  if (S_ISLNK(st.st_mode) && fInfo.fIsFolder) {
    // Named as a folder: describe what the link points at.
    struct stat target {};
    if (::stat(path.c_str(), &target) == 0) st = target;
  }
  const bool folder = S_ISDIR(st.st_mode);
  fInfo.fIsFolder = folder;
  struct statvfs vs {};
  const bool volumeLocked = ::statvfs(path.c_str(), &vs) == 0 && (vs.f_flag & ST_RDONLY);
  fInfo.fReadOnly = (volumeLocked || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) ? 1 : 0;
  std::size_t slash = path.find_last_of('/');
  fInfo.fInvisible = path.compare(slash == std::string::npos ? 0 : slash + 1, 1, ".") == 0 ? 1 : 0;
  fInfo.fCreated = TimeFrom(st.st_ctime < st.st_mtime ? st.st_ctime : st.st_mtime);
  fInfo.fModified = TimeFrom(st.st_mtime);
  fInfo.fDataSize = folder ? 0 : std::uint64_t(st.st_size);
  fInfo.fResourceSize = 0;  // no secondary content on this platform
  if (folder) {
    fInfo.fType = fInfo.fCreator = 0;
  } else {
    std::uint32_t code;
    if (ReadCode(path, kTypeAttribute, code)) fInfo.fType = code;
    else if (std::uint32_t byExtension = KVTypeFromExtension(fPath)) fInfo.fType = byExtension;
    if (ReadCode(path, kCreatorAttribute, code)) fInfo.fCreator = code;
  }
  return true;
}

void TPOSIX_KVFile::ReadFileTypeAndCreator() { FillInfoFromDisk(); }

KVResult TPOSIX_KVFile::GetFileInfo(APIFileInfo& info) {
  if (!FillInfoFromDisk()) return ErrnoToKVErr(errno);
  info = fInfo;
  return kKVNoErr;
}

KVResult TPOSIX_KVFile::GetPlatformFileType(unsigned long& type) const {
  if (!Exists()) {
    type = kUnknownType;
    return kKVNoErr;
  }
  const std::string path = Native(fPath);
  std::uint32_t code;
  if (ReadCode(path, kTypeAttribute, code)) type = code;
  else if (std::uint32_t byExtension = KVTypeFromExtension(fPath)) type = byExtension;
  else type = fInfo.fIsFolder ? 0 : fInfo.fType;
  return kKVNoErr;
}

KVResult TPOSIX_KVFile::SetPlatformFileType(unsigned long const& type) {
  fInfo.fType = std::uint32_t(type);
  if (!Exists() || fInfo.fIsFolder) return kKVNoErr;
  return WriteCode(Native(fPath), kTypeAttribute, fInfo.fType);
}

// Read-only becomes the file's write permission bits; the modification time
// is written; type and creator go to the extended attributes. Invisibility on
// this platform is a leading '.' of the name, which is not changed here.
KVResult TPOSIX_KVFile::SetFileInfo(APIFileInfo const& info) {
  fInfo = info;
  const std::string path = Native(fPath);
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return ErrnoToKVErr(errno);
  if (S_ISLNK(st.st_mode)) return kKVNoErr;
  mode_t mode = st.st_mode & 07777;
  mode_t wanted = info.fReadOnly ? (mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
  if (wanted != mode && ::chmod(path.c_str(), wanted) != 0) return ErrnoToKVErr(errno);
  if (info.fModified.fSeconds != 0) {
    struct timespec times[2];
    times[0].tv_nsec = UTIME_OMIT;
    times[0].tv_sec = 0;
    times[1].tv_sec = std::time_t(info.fModified.fSeconds);
    times[1].tv_nsec = 0;
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) return ErrnoToKVErr(errno);
  }
  if (!S_ISDIR(st.st_mode)) {
    KVResult r = WriteCode(path, kTypeAttribute, info.fType);
    if (r == kKVNoErr) r = WriteCode(path, kCreatorAttribute, info.fCreator);
    return r;
  }
  return kKVNoErr;
}

KVResult TPOSIX_KVFile::GetSize(unsigned long& size) {
  if (fFd < 0) return kKVErrNotOpen;
  struct stat st {};
  if (::fstat(fFd, &st) != 0) return ErrnoToKVErr(errno);
  size = static_cast<unsigned long>(st.st_size);
  return kKVNoErr;
}

KVResult TPOSIX_KVFile::GetPosition(unsigned long& pos) {
  if (fFd < 0) return kKVErrNotOpen;
  off_t at = ::lseek(fFd, 0, SEEK_CUR);
  if (at < 0) return ErrnoToKVErr(errno);
  pos = static_cast<unsigned long>(at);
  return kKVNoErr;
}

KVResult TPOSIX_KVFile::CreateOnDisk() {
  const std::string path = Native(fPath);
  if (fInfo.fIsFolder) {
    if (::mkdir(path.c_str(), 0777) != 0) return ErrnoToKVErr(errno);
    return kKVNoErr;
  }
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return ErrnoToKVErr(errno);
  ::close(fd);
  WriteCode(path, kTypeAttribute, fInfo.fType);
  WriteCode(path, kCreatorAttribute, fInfo.fCreator);
  return kKVNoErr;
}

// A recursive delete removes symbolic links themselves, never what they point at.
KVResult TPOSIX_KVFile::Remove(bool recursive) {
  Close();
  const std::string path = Native(fPath);
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return ErrnoToKVErr(errno);
  if (S_ISDIR(st.st_mode)) {
    if (recursive) {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
      return ec ? ErrnoToKVErr(ec.value()) : kKVNoErr;
    }
    return ::rmdir(path.c_str()) == 0 ? kKVNoErr : ErrnoToKVErr(errno);
  }
  return ::unlink(path.c_str()) == 0 ? kKVNoErr : ErrnoToKVErr(errno);
}

KVResult TPOSIX_KVFile::Trash() {
  Close();
  return KVMoveToTrash(fPath) == kKVNoErr ? kKVNoErr : kKVErrFailed;
}

KVResult TPOSIX_KVFile::Open() {
  if (fFd >= 0) return kKVNoErr;
  int flags = fPermission == kWrite ? O_WRONLY : fPermission == kReadWrite ? O_RDWR : O_RDONLY;
  // Opened without blocking, so that a named pipe at the path cannot stall the
  // program waiting for a writer; the transfers themselves block as usual.
  fFd = ::open(Native(fPath).c_str(), flags | O_CLOEXEC | O_NONBLOCK);
  if (fFd < 0) return ErrnoToKVErr(errno);
  // The kernel ignores the flag for a plain file (nearly every open): only anything else has it
  // cleared.
  struct stat opened {};
  if (::fstat(fFd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    int status = ::fcntl(fFd, F_GETFL);
    if (status >= 0) ::fcntl(fFd, F_SETFL, status & ~O_NONBLOCK);
  }
  return kKVNoErr;
}

KVResult TPOSIX_KVFile::Close() {
  if (fFd < 0) return kKVNoErr;
  int r = ::close(fFd);
  fFd = -1;
  return r == 0 ? kKVNoErr : ErrnoToKVErr(errno);
}

KVResult TPOSIX_KVFile::Flush() {
  if (fFd >= 0 && ::fsync(fFd) != 0) return ErrnoToKVErr(errno);
  return kKVNoErr;
}

// Never replaces an item that already has the new name.
KVResult TPOSIX_KVFile::Rename(TKVStringUTF8 const& name) {
  if (name.Length() > 254 || name.Length() == 0) return kKVErrFailed;
  TKVStringUTF8 target;
  const bool isPath = name.FindCharPos('/', 0) >= 0;
  if (isPath) {
    target = name;
  } else {
    target = fPath;
    std::string p = Native(fPath);
    std::size_t slash = p.find_last_of('/');
    target = FromNative(slash == std::string::npos ? std::string() : p.substr(0, slash + 1));
    target += name;
  }
  if (!RenameNoReplace(Native(fPath), Native(target))) return ErrnoToKVErr(errno);
  const bool folder = fInfo.fIsFolder != 0;
  fPath = target;
  if (folder && !fPath.IsCharAt(fPath.Length() - 1, '/')) fPath += '/';
  return kKVNoErr;
}

KVResult TPOSIX_KVFile::Read(void* buf, unsigned long n, unsigned long* actual) {
  if (actual) *actual = 0;
  if (fFd < 0) return kKVErrNotOpen;
  unsigned long done = 0;
  while (done < n) {
    ssize_t got = ::read(fFd, static_cast<char*>(buf) + done, n - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      if (actual) *actual = done;
      return ErrnoToKVErr(errno);
    }
    if (got == 0) break;
    done += static_cast<unsigned long>(got);
  }
  if (actual) *actual = done;
  return done < n ? kKVErrEndOfFile : kKVNoErr;
}

KVResult TPOSIX_KVFile::Write(void const* buf, unsigned long n, unsigned long* actual) {
  if (actual) *actual = 0;
  if (fFd < 0) return kKVErrNotOpen;
  unsigned long done = 0;
  while (done < n) {
    ssize_t put = ::write(fFd, static_cast<char const*>(buf) + done, n - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      if (actual) *actual = done;
      return ErrnoToKVErr(errno);
    }
    done += static_cast<unsigned long>(put);
  }
  if (actual) *actual = done;
  return kKVNoErr;
}

// Seeking past the end grows the file to the new position.
KVResult TPOSIX_KVFile::Seek(long offset, EFileSeekType type) {
  if (fFd < 0) return kKVErrNotOpen;
  struct stat st {};
  if (::fstat(fFd, &st) != 0) return ErrnoToKVErr(errno);
  off_t base;
  switch (type) {
    case kFromStart:
      base = 0;
      break;
    case kFromCurrent:
      base = ::lseek(fFd, 0, SEEK_CUR);
      break;
    case kFromEnd:
      base = st.st_size;
      break;
    default:
      return kKVNoErr;
  }
  off_t target = base + offset;
  if (target < 0) return kKVErrNotOpen;  // a position before the start
  if (target > st.st_size && ::ftruncate(fFd, target) != 0) return ErrnoToKVErr(errno);
  if (::lseek(fFd, target, SEEK_SET) < 0) return ErrnoToKVErr(errno);
  return kKVNoErr;
}

KVResult TPOSIX_KVFile::SetEOF(unsigned long n) {
  if (fFd < 0) return kKVErrNotOpen;
  return ::ftruncate(fFd, off_t(n)) == 0 ? kKVNoErr : ErrnoToKVErr(errno);
}

KVResult TPOSIX_KVFile::SetBaseName(TKVStringUTF8 const& name) {
  TKVStringUTF8 ext;
  GetExtension(ext);
  TKVStringUTF8 full = name;
  if (ext.Length() > 0) {
    full += '.';
    full += ext;
  }
  return TKVFile::SetBaseName(full);
}

// --- Folder iteration -----------------------------------------------------------

TKVFileIterator* TKVFileIterator::Create(TKVStringUTF8 const& folder, TKVFileType* filter,
                                         bool resolveAliases) {
  return new TPOSIX_KVFileIterator(folder, filter, resolveAliases);
}

TPOSIX_KVFileIterator::TPOSIX_KVFileIterator(TKVStringUTF8 const& folder, TKVFileType* filter,
                                             bool resolveAliases)
    : TKVFileIterator(folder, filter, resolveAliases) {}

// Each iterator reads the folder for itself, so two iterators over one folder
// see the same entries. Entries come in name order.
void TPOSIX_KVFileIterator::First(TKVFile* file) {
  fEntries.clear();
  fIndex = 0;
  fMore = false;
  const std::string folder = Native(fFolder);
  if (folder.empty() || !fUsable) return;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") fEntries.push_back(name);
  }
  ::closedir(dir);
  std::sort(fEntries.begin(), fEntries.end());
  SkipNonMatching(file);
}

void TPOSIX_KVFileIterator::Next(TKVFile* file) { SkipNonMatching(file); }

void TPOSIX_KVFileIterator::SkipNonMatching(TKVFile* file) {
  fMore = false;
  std::string folder = Native(fFolder);
  if (folder != "/") folder += '/';
  while (fIndex < fEntries.size()) {
    const std::string path = folder + fEntries[fIndex++];
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) continue;  // gone since the listing
    if (S_ISLNK(st.st_mode) && fResolveAliases) {
      struct stat target {};
      if (::stat(path.c_str(), &target) != 0) continue;  // a dangling link
      if (S_ISDIR(target.st_mode)) {
        // A link to a folder that holds the link would walk for ever.
        char resolved[PATH_MAX], here[PATH_MAX];
        if (::realpath(path.c_str(), resolved) && ::realpath(folder.c_str(), here)) {
          std::string r = std::string(resolved) + "/", h = std::string(here) + "/";
          if (h.compare(0, r.size(), r) == 0) continue;
        }
      }
      st = target;
    }
    TKVStringUTF8 entryPath = FromNative(path);
    if (entryPath.Length() == 0) continue;  // a name that is not UTF-8 cannot be named by the library
    const bool isFolder = S_ISDIR(st.st_mode);
    if (!isFolder && fFilter) {
      TPOSIX_KVFile probe(0, 0);
      probe.SetWithPathName(entryPath, false);
      unsigned long type = 0;
      probe.GetPlatformFileType(type);
      if (!fFilter->ContainsPlatformType(ExtractFileExtension(entryPath)) &&
          !fFilter->ContainsPlatformType(type))
        continue;
    }
    if (file) file->SetWithFullPathName(entryPath, isFolder);
    fMore = true;
    return;
  }
}
