#include "base/ResourceStore.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string_view>
#include <set>
#include <span>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/RegularFile.h"

namespace platform {

const std::string Resource::kNoName;

struct ResourceStore::Slot {
  ResType type = 0;
  std::int16_t id = 0;
  std::optional<std::string> name;
  std::uint8_t attributes = 0;     // as on disk, without the changed bit
  std::vector<std::uint8_t> disk;  // the bytes as the file holds them
  // Until the file is written again: where those bytes stand in the file's image, not copied.
  std::span<const std::uint8_t> kept;
  ResourceHandle loaded;  // the shared object once fetched
  std::span<const std::uint8_t> bytes() const {
    return kept.data() ? kept : std::span<const std::uint8_t>(disk);
  }
};

struct ResourceStore::File {
  std::int16_t ref = 0;
  std::string path;
  bool writable = false;
  bool changed = false;  // something must be written
  std::uint16_t mapAttributes = 0;
  std::vector<Slot> slots;
  // The bytes the file held when it was last read or written, and its size and time then: a
  // write that would put back the same bytes is left out (a start-up stores many settings
  // unchanged, and each write is flushed to disk).
  std::vector<std::uint8_t> onDisk;
  // The bytes as read, which its resources' bytes are kept in until the file is written again.
  std::vector<std::uint8_t> image;
  // A big file opened for reading only is mapped instead: its resources view the mapping, and only
  // the pages they are fetched from are ever brought in (never written, so never copied out).
  const std::uint8_t* mapped = nullptr;
  std::size_t mappedSize = 0;
  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File() {
    if (mapped) ::munmap(const_cast<std::uint8_t*>(mapped), mappedSize);
  }
  // The bytes on disk are the image's (not copied to onDisk) until the file is written.
  bool onDiskInImage = false;
  std::span<const std::uint8_t> diskBytes() const {
    if (!onDiskInImage) return onDisk;
    return mapped ? std::span<const std::uint8_t>(mapped, mappedSize) : std::span<const std::uint8_t>(image);
  }
  struct stat stamp {};
  bool writtenInHold = false;  // a write went to disk since writes were held: the file can be had
  bool pendingWrite = false;   // onDisk holds bytes the file on disk is still to get
  bool flushOwed = false;      // written in the hold without waiting for the disk
};

namespace {

short ErrnoToResError(int e) {
  switch (e) {
    case ENOENT:
    case ENOTDIR:
      return kResFileNotFound;
    case EACCES:
    case EPERM:
      return kResPermissionErr;
    case EROFS:
      return kResWritePermissionErr;
    case ENOMEM:
      return kResMemFull;
    case EEXIST:
      return kResDuplicateFile;
    default:
      return kResIOErr;
  }
}

// Only a regular file is read: a named pipe at that path is refused without waiting on it.
// `info` gets the status of the file as opened, before its bytes were read.
short ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& out, struct stat& info) {
  int fd = OpenRegularFile(path, &info);
  if (fd < 0) return errno == EISDIR || errno == ENODEV ? short(kResFileNotFound) : ErrnoToResError(errno);
  out.clear();
  // Read in place, into room for the size the file has now (one more byte sees it end), so that
  // its bytes are not copied again as the buffer grows; a file that grew meanwhile is read on.
  std::size_t room = info.st_size > 0 ? std::size_t(info.st_size) + 1 : 65536;
  std::size_t used = 0;
  for (;;) {
    if (used == room) room *= 2;
    if (out.size() < room) out.resize(room);
    ssize_t n = ::read(fd, out.data() + used, room - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      short e = ErrnoToResError(errno);
      ::close(fd);
      out.clear();
      return e;
    }
    if (n == 0) break;
    used += std::size_t(n);
  }
  ::close(fd);
  out.resize(used);
  return kResOK;
}

// From this size on, a file opened for reading only under the mapped folder is mapped rather than
// read: reading it whole would fault in (and copy into) fresh memory for every page, most of which
// is never looked at.
constexpr std::size_t kMapFrom = 64 * 1024;
// A shipped file whose copy was just made is in the file cache already (the copy read it): mapped
// from a smaller size on, its pages are shared rather than copied into fresh ones.
constexpr std::size_t kMapCopiedFrom = 16 * 1024;

// Maps a plain file of at least `from` bytes for reading. False (nothing mapped, `info` possibly
// set) when it is smaller or cannot be mapped: the caller reads it instead.
bool MapBigFile(const std::string& path, const std::uint8_t*& bytes, std::size_t& size, struct stat& info,
                std::size_t from = kMapFrom) {
  const int fd = OpenRegularFile(path, &info);
  if (fd < 0) return false;
  bool done = false;
  if (info.st_size >= off_t(from)) {
    void* at = ::mmap(nullptr, std::size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (at != MAP_FAILED) {
      bytes = static_cast<const std::uint8_t*>(at);
      size = std::size_t(info.st_size);
      done = true;
    }
  }
  ::close(fd);
  return done;
}

// True when `path` is still the file `stamp` describes: same size, same change time.
bool SameStamp(const std::string& path, const struct stat& stamp) {
  struct stat now {};
  return ::stat(path.c_str(), &now) == 0 && now.st_ino == stamp.st_ino && now.st_size == stamp.st_size &&
         now.st_mtim.tv_sec == stamp.st_mtim.tv_sec && now.st_mtim.tv_nsec == stamp.st_mtim.tv_nsec;
}

const AtomicWriteIO kSystemWriteIO{::write, ::fsync, ::close, ::rename};
const AtomicWriteIO* g_writeIO = &kSystemWriteIO;

std::string CanonicalPath(const std::string& path) {
  // A file that is there: the system resolves the whole path at once, where a walk (realpath's
  // too) looks at each of its folders in turn. Only a path not there yet needs the walk that keeps
  // its missing tail as written.
  if (const int fd = ::open(path.c_str(), O_PATH | O_CLOEXEC); fd >= 0) {
    char resolved[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), resolved, sizeof resolved);
    ::close(fd);
    if (n > 0 && std::size_t(n) < sizeof resolved && resolved[0] == '/')
      return std::string(resolved, std::size_t(n));
  }
  std::error_code ec;
  std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
  return ec ? path : p.string();
}

// The temp file beside `target` that a write goes through: mkstemp fills the X's.
constexpr char kTempSuffix[] = ".XXXXXX";
std::string TempPattern(const std::filesystem::path& target) {
  return "." + target.filename().string() + kTempSuffix;
}

}  // namespace

void SetAtomicWriteIO(const AtomicWriteIO* io) { g_writeIO = io ? io : &kSystemWriteIO; }
const AtomicWriteIO& GetAtomicWriteIO() { return *g_writeIO; }

int RemoveLeftoverTempFilesIn(const std::string& folder,
                              const std::function<bool(std::string_view)>& target) {
  namespace fs = std::filesystem;
  constexpr std::size_t kLetters = sizeof kTempSuffix - 2;  // mkstemp's six
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // "." + a name of at least one letter + "." + six letters.
    if (name.size() < kLetters + 3 || name[0] != '.' || name[name.size() - kLetters - 1] != '.') continue;
    // mkstemp's letters and digits only, and a plain file, never a link or folder.
    if (!std::all_of(name.end() - long(kLetters), name.end(),
                     [](char c) { return std::isalnum((unsigned char)c); }))
      continue;
    if (!target(std::string_view(name).substr(1, name.size() - kLetters - 2))) continue;
    std::error_code typeError;
    if (!it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
    std::error_code removeError;
    if (fs::remove(it->path(), removeError)) ++removed;
  }
  return removed;
}

int RemoveLeftoverTempFiles(const std::string& path) {
  const std::filesystem::path target(path);
  const std::string name = target.filename().string();
  return RemoveLeftoverTempFilesIn(target.parent_path().string(),
                                   [&](std::string_view candidate) { return candidate == name; });
}

// Whether the file at path already holds exactly these bytes: writing them again would only cost
// a flush to disk (a start-up rewrote the same settings several times).
static bool HoldsBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // Only a plain file is read: opening a pipe or device in its place would wait or consume.
  struct stat named {};
  if (::stat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) ||
      std::uint64_t(named.st_size) != bytes.size())
    return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && std::uint64_t(st.st_size) == bytes.size();
  std::uint8_t chunk[16384];
  for (std::size_t done = 0; same && done < bytes.size();) {
    const ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) same = false;
    else {
      same = std::memcmp(chunk, bytes.data() + done, std::size_t(n)) == 0;
      done += std::size_t(n);
    }
  }
  ::close(fd);
  return same;
}

short WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes,
                          WriteDurability durability) {
  if (HoldsBytes(path, bytes)) return kResOK;
  const AtomicWriteIO& io = *g_writeIO;
  namespace fs = std::filesystem;
  const fs::path target(path);
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  std::string tempName = (folder / TempPattern(target)).string();
  int fd = ::mkstemp(tempName.data());
  if (fd < 0) return ErrnoToResError(errno);
  // Keep the permissions of the file being replaced; a new file gets the usual ones.
  struct stat old {};
  mode_t mode;
  if (::stat(path.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  short result = kResOK;
  if (::fchmod(fd, mode) != 0) result = ErrnoToResError(errno);
  std::size_t done = 0;
  while (result == kResOK && done < bytes.size()) {
    ssize_t n = io.write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      result = ErrnoToResError(errno);
    } else if (n == 0) {
      result = kResIOErr;  // no progress: give up instead of trying for ever
    } else {
      done += std::size_t(n);
    }
  }
  const bool flushed = durability == WriteDurability::kFlushed;
  if (result == kResOK && flushed && io.fsync(fd) != 0) result = ErrnoToResError(errno);
  if (io.close(fd) != 0 && result == kResOK) result = ErrnoToResError(errno);
  if (result == kResOK && io.rename(tempName.c_str(), path.c_str()) != 0) result = ErrnoToResError(errno);
  if (result != kResOK) {
    ::unlink(tempName.c_str());
    return result;
  }
  if (!flushed) return kResOK;
  // Make the rename itself durable.
  int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return kResOK;
}

namespace {

// Waits for the disk to hold the file at `path` and its folder's entry for it.
short FlushToDisk(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ErrnoToResError(errno);
  short result = kResOK;
  if (g_writeIO->fsync(fd) != 0) result = ErrnoToResError(errno);
  ::close(fd);
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return result;
}

}  // namespace

ResourceStore::ResourceStore() = default;

ResourceStore::~ResourceStore() { CloseAll(); }

ResourceStore& ResourceStore::Instance() {
  static ResourceStore store;
  return store;
}

short ResourceStore::Fail(short error) {
  lastError_ = error;
  return error;
}

ResourceStore::File* ResourceStore::FindFile(std::int16_t ref) {
  for (auto& f : files_)
    if (f->ref == ref) return f.get();
  return nullptr;
}

const ResourceStore::File* ResourceStore::FindFile(std::int16_t ref) const {
  for (auto& f : files_)
    if (f->ref == ref) return f.get();
  return nullptr;
}

short ResourceStore::CreateFile(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) return Fail(kResDuplicateFile);
  std::vector<std::uint8_t> bytes;
  short e = SerializeResourceFile(ResourceFileImage(), bytes);
  // A first launch makes its settings file in the hold: the disk is waited for once, at its end.
  if (e == kResOK)
    e = WriteFileAtomically(path, bytes, holding_ ? WriteDurability::kCache : WriteDurability::kFlushed);
  if (e == kResOK && holding_) {
    createdInHold_.push_back(CanonicalPath(path));
    unflushedMade_.push_back(createdInHold_.back());
  }
  return Fail(e);
}

void ResourceStore::MapFilesUnder(const std::string& folder) {
  mappedFolder_ = folder.empty() ? std::string() : CanonicalPath(folder);
  if (!mappedFolder_.empty() && mappedFolder_.back() != '/') mappedFolder_ += '/';
}

bool ResourceStore::MapsFilesAt(const std::string& path) const {
  return !mappedFolder_.empty() && UnderMappedFolder(CanonicalPath(path));
}

bool ResourceStore::UnderMappedFolder(const std::string& canonical) const {
  return !mappedFolder_.empty() && canonical.compare(0, mappedFolder_.size(), mappedFolder_) == 0;
}

std::int16_t ResourceStore::OpenFile(const std::string& path, ResourcePermission permission) {
  return OpenCopiedFile(path, {}, permission);
}

std::int16_t ResourceStore::OpenCopiedFile(const std::string& path, const std::string& original,
                                           ResourcePermission permission) {
  const std::string canonical = CanonicalPath(path);
  for (auto& f : files_) {
    if (f->path == canonical) {
      current_ = f->ref;
      Fail(kResOK);
      return f->ref;
    }
  }
  std::vector<std::uint8_t> bytes;
  struct stat opened {};
  const std::uint8_t* mapped = nullptr;
  std::size_t mappedSize = 0;
  short e = kResOK;
  const auto underMappedFolder = [this](const std::string& file) { return UnderMappedFolder(file); };
  const bool mappable = permission == kResPermRead && underMappedFolder(canonical);
  const std::string from = original.empty() ? std::string() : CanonicalPath(original);
  if (!from.empty() && from != canonical && underMappedFolder(from)) {
    // The copy's own status, for the next write's check; the original's mapping for its bytes.
    struct stat copied {};
    struct stat mappedInfo {};
    if (::stat(canonical.c_str(), &copied) == 0 && S_ISREG(copied.st_mode) &&
        MapBigFile(from, mapped, mappedSize, mappedInfo, kMapCopiedFrom)) {
      if (mappedInfo.st_size == copied.st_size) {
        opened = copied;
      } else {
        ::munmap(const_cast<std::uint8_t*>(mapped), mappedSize);
        mapped = nullptr;
        mappedSize = 0;
      }
    }
  }
  if (!mapped && (!mappable || !MapBigFile(canonical, mapped, mappedSize, opened)))
    e = ReadWholeFile(canonical, bytes, opened);
  if (e != kResOK) {
    Fail(e);
    return -1;
  }
  // Unmapped again on every way out until the file owns the mapping.
  std::unique_ptr<const std::uint8_t, std::function<void(const std::uint8_t*)>> mapping(
      mapped, [mappedSize](const std::uint8_t* at) { ::munmap(const_cast<std::uint8_t*>(at), mappedSize); });
  const std::span<const std::uint8_t> read =
      mapped ? std::span<const std::uint8_t>(mapped, mappedSize) : std::span<const std::uint8_t>(bytes);
  // The file keeps its bytes whole: its resources view them and are not copied out until the
  // file is written.
  const bool canWrite = ::access(canonical.c_str(), W_OK) == 0;
  ResourceFileImage image;
  e = ParseResourceFileInPlace(read.data(), read.size(), image);
  if (e != kResOK) {
    Fail(e);
    return -1;
  }
  if ((permission == kResPermWrite || permission == kResPermReadWrite) && !canWrite) {
    Fail(kResPermissionErr);
    return -1;
  }
  if (nextRef_ <= 0) {  // wrapped after 32767 opens: find a free number
    nextRef_ = 1;
    while (FindFile(nextRef_)) ++nextRef_;
  }
  auto file = std::make_unique<File>();
  file->ref = nextRef_++;
  file->path = canonical;
  file->writable = canWrite && permission != kResPermRead;
  // A file made during the hold has been written once already: its next writes wait as well.
  file->writtenInHold =
      holding_ && std::find(createdInHold_.begin(), createdInHold_.end(), canonical) != createdInHold_.end();
  if (auto made = std::find(unflushedMade_.begin(), unflushedMade_.end(), canonical);
      made != unflushedMade_.end()) {
    file->flushOwed = true;
    unflushedMade_.erase(made);
  }
  file->mapAttributes = image.mapAttributes;
  // Only a file this program may write keeps the bytes it has on disk (an unchanged file is not
  // written again): those of its image. Its stamp is that of the file the bytes came from: a change
  // made while they were read makes the next save see the file as changed.
  file->stamp = opened;
  file->onDiskInImage = file->writable;
  file->image = std::move(bytes);
  file->mapped = mapping.release();
  file->mappedSize = mappedSize;
  const std::span<const std::uint8_t> kept =
      file->mapped ? std::span<const std::uint8_t>(file->mapped, file->mappedSize)
                   : std::span<const std::uint8_t>(file->image);
  file->slots.reserve(image.entries.size());
  for (ResourceEntry& entry : image.entries) {
    Slot slot;
    slot.type = entry.type;
    slot.id = entry.id;
    slot.name = std::move(entry.name);
    slot.attributes = entry.attributes & ~kResAttrChanged;
    slot.kept = kept.subspan(entry.dataAt, entry.dataSize);
    file->slots.push_back(std::move(slot));
  }
  current_ = file->ref;
  files_.push_back(std::move(file));
  Fail(kResOK);
  return current_;
}

short ResourceStore::CloseFile(std::int16_t ref) {
  File* file = FindFile(ref);
  if (!file) return Fail(kResFileNotOpen);
  if ((file->changed || file->pendingWrite) && file->writable) {
    short e = WriteFile(*file, true);
    if (e != kResOK) return Fail(e);
  }
  if (file->flushOwed) {
    if (short e = FlushToDisk(file->path); e != kResOK) return Fail(e);
    file->flushOwed = false;
  }
  for (Slot& slot : file->slots)
    if (slot.loaded) slot.loaded->home_ = -1;
  files_.erase(std::find_if(files_.begin(), files_.end(), [&](auto& f) { return f.get() == file; }));
  if (current_ == ref) current_ = files_.empty() ? -1 : files_.back()->ref;
  return Fail(kResOK);
}

void ResourceStore::CloseAll() {
  while (!files_.empty()) {
    File& newest = *files_.back();
    if (CloseFile(newest.ref) != kResOK) {
      // The write failed: drop the file anyway, the program is shutting down.
      newest.changed = false;
      CloseFile(newest.ref);
    }
  }
  for (const std::string& path : unflushedMade_) FlushToDisk(path);
  unflushedMade_.clear();
}

short ResourceStore::UseFile(std::int16_t ref) {
  if (!FindFile(ref)) return Fail(kResFileNotOpen);
  current_ = ref;
  return Fail(kResOK);
}

std::int16_t ResourceStore::CurrentFile() const { return current_; }

std::string ResourceStore::FilePath(std::int16_t ref) const {
  const File* file = FindFile(ref);
  return file ? file->path : std::string();
}

std::int16_t ResourceStore::OpenReference(const std::string& path) const {
  const std::string canonical = CanonicalPath(path);
  for (const auto& f : files_)
    if (f->path == canonical) return f->ref;
  return -1;
}

void ResourceStore::HoldWrites() {
  holding_ = true;
  createdInHold_.clear();
  for (auto& f : files_) f->writtenInHold = false;
}

bool ResourceStore::WriteWaits(std::int16_t file) const {
  for (const auto& f : files_)
    if (f->ref == file) return f->pendingWrite;
  return false;
}

short ResourceStore::ReleaseWrites() {
  holding_ = false;
  createdInHold_.clear();
  short first = kResOK;
  for (auto& f : files_) {
    if (f->pendingWrite) {
      // A file whose first write has still to reach the disk is flushed once, below.
      const short e = WriteFileAtomically(f->path, f->onDisk,
                                          f->flushOwed ? WriteDurability::kCache : WriteDurability::kFlushed);
      if (e != kResOK) {
        if (first == kResOK) first = e;
        continue;  // still pending: the next update or the close tries again
      }
      f->pendingWrite = false;
      ::stat(f->path.c_str(), &f->stamp);
    }
    if (!f->flushOwed) continue;
    // The hold's first write did not wait for the disk; the file waits for it now, once.
    if (const short e = FlushToDisk(f->path); e != kResOK) {
      if (first == kResOK) first = e;
      continue;
    }
    f->flushOwed = false;
  }
  for (const std::string& path : unflushedMade_)
    if (const short e = FlushToDisk(path); e != kResOK && first == kResOK) first = e;
  unflushedMade_.clear();
  return Fail(first);
}

short ResourceStore::WriteFile(File& file, bool now) {
  if (!file.writable) return kResWritePermissionErr;
  ResourceFileImage image;
  image.mapAttributes = file.mapAttributes;
  std::vector<std::vector<std::uint8_t>> written;
  for (Slot& slot : file.slots) {
    ResourceEntry entry;
    entry.type = slot.type;
    entry.id = slot.id;
    entry.name = slot.name;
    entry.attributes = slot.attributes;
    if (slot.loaded && (slot.loaded->attributes_ & kResAttrChanged)) {
      entry.data = slot.loaded->data;
      auto flipper = flippers_.find(slot.type);
      if (flipper != flippers_.end()) {
        short e = flipper->second(slot.type, slot.id, entry.data.data(), entry.data.size(), true);
        if (e != kResOK) return e;
      }
    } else {
      entry.data.assign(slot.bytes().begin(), slot.bytes().end());
    }
    image.entries.push_back(std::move(entry));
  }
  std::vector<std::uint8_t> bytes;
  short e = SerializeResourceFile(image, bytes);
  if (e != kResOK) return e;
  if (file.pendingWrite || !std::ranges::equal(bytes, file.diskBytes()) ||
      !SameStamp(file.path, file.stamp)) {
    if (holding_ && !now && file.writtenInHold) {
      // Shown to be writable already: the bytes wait for the hold to end.
      file.onDisk = std::move(bytes);
      file.onDiskInImage = false;
      file.pendingWrite = true;
    } else {
      // The first write of a hold shows the file can be written; the disk is waited for once,
      // when the hold ends, not for every file's first write.
      const bool waitLater = holding_ && !now;
      e = WriteFileAtomically(file.path, bytes,
                              waitLater ? WriteDurability::kCache : WriteDurability::kFlushed);
      if (e != kResOK) return e;
      file.flushOwed = waitLater;
      file.pendingWrite = false;
      file.writtenInHold = holding_;
      file.onDisk.clear();
      file.onDiskInImage = false;
      if (::stat(file.path.c_str(), &file.stamp) == 0) file.onDisk = std::move(bytes);
    }
  }
  for (std::size_t i = 0; i < file.slots.size(); ++i) {
    Slot& slot = file.slots[i];
    slot.disk = std::move(image.entries[i].data);
    slot.kept = {};
    if (slot.loaded) slot.loaded->attributes_ &= ~kResAttrChanged;
  }
  // Every resource holds its own bytes now; the image, unless it is what the disk holds, goes.
  if (!file.onDiskInImage) {
    std::vector<std::uint8_t>().swap(file.image);
    if (file.mapped) ::munmap(const_cast<std::uint8_t*>(file.mapped), file.mappedSize);
    file.mapped = nullptr;
    file.mappedSize = 0;
  }
  file.changed = false;
  return kResOK;
}

short ResourceStore::UpdateFile(std::int16_t ref) {
  File* file = FindFile(ref);
  if (!file) return Fail(kResFileNotOpen);
  if (!file->changed && !file->pendingWrite) return Fail(kResOK);
  // Unchanged since its last write of the hold: the bytes waiting are already these.
  if (!file->changed && holding_ && file->writtenInHold) return Fail(kResOK);
  return Fail(WriteFile(*file));
}

std::vector<ResourceStore::File*> ResourceStore::SearchOrder(bool oneOnly) {
  std::vector<File*> order;
  bool started = false;
  for (auto it = files_.rbegin(); it != files_.rend(); ++it) {
    if ((*it)->ref == current_) started = true;
    if (!started) continue;
    order.push_back(it->get());
    if (oneOnly) break;
  }
  return order;
}

ResourceHandle ResourceStore::Fetch(File& file, Slot& slot) {
  if (slot.loaded) {
    Fail(kResOK);
    return slot.loaded;
  }
  auto res = std::make_shared<Resource>();
  res->data.assign(slot.bytes().begin(), slot.bytes().end());
  auto flipper = flippers_.find(slot.type);
  if (flipper != flippers_.end()) {
    short e = flipper->second(slot.type, slot.id, res->data.data(), res->data.size(), false);
    if (e != kResOK) {
      Fail(e);
      return nullptr;
    }
  }
  res->type_ = slot.type;
  res->id_ = slot.id;
  res->name_ = slot.name;
  res->attributes_ = slot.attributes;
  res->home_ = file.ref;
  slot.loaded = res;
  Fail(kResOK);
  return res;
}

ResourceHandle ResourceStore::Find(ResType type, bool oneOnly,
                                   const std::function<bool(const Slot&)>& match) {
  for (File* file : SearchOrder(oneOnly)) {
    for (Slot& slot : file->slots)
      if (slot.type == type && match(slot)) return Fetch(*file, slot);
  }
  Fail(files_.empty() ? kResFileNotOpen : kResNotFound);
  return nullptr;
}

ResourceHandle ResourceStore::Get(ResType type, std::int16_t id) {
  return Find(type, false, [id](const Slot& s) { return s.id == id; });
}
ResourceHandle ResourceStore::GetOne(ResType type, std::int16_t id) {
  return Find(type, true, [id](const Slot& s) { return s.id == id; });
}
ResourceHandle ResourceStore::GetNamed(ResType type, const std::string& name) {
  return Find(type, false, [&](const Slot& s) { return s.name && *s.name == name; });
}
ResourceHandle ResourceStore::GetOneNamed(ResType type, const std::string& name) {
  return Find(type, true, [&](const Slot& s) { return s.name && *s.name == name; });
}

int ResourceStore::CountIn(ResType type, bool oneOnly) {
  int n = 0;
  for (File* file : SearchOrder(oneOnly))
    for (const Slot& slot : file->slots) n += slot.type == type;
  Fail(kResOK);
  return n;
}
int ResourceStore::Count(ResType type) { return CountIn(type, false); }
int ResourceStore::CountOne(ResType type) { return CountIn(type, true); }

ResourceHandle ResourceStore::IndexedIn(ResType type, int index, bool oneOnly) {
  if (index >= 1) {
    int n = 0;
    for (File* file : SearchOrder(oneOnly))
      for (Slot& slot : file->slots)
        if (slot.type == type && ++n == index) return Fetch(*file, slot);
  }
  Fail(kResNotFound);
  return nullptr;
}
ResourceHandle ResourceStore::GetIndexed(ResType type, int index) { return IndexedIn(type, index, false); }
ResourceHandle ResourceStore::GetOneIndexed(ResType type, int index) { return IndexedIn(type, index, true); }

std::vector<ResType> ResourceStore::TypesIn(bool oneOnly) {
  std::vector<ResType> types;
  for (File* file : SearchOrder(oneOnly))
    for (const Slot& slot : file->slots)
      if (std::find(types.begin(), types.end(), slot.type) == types.end()) types.push_back(slot.type);
  Fail(kResOK);
  return types;
}
int ResourceStore::CountTypes() { return int(TypesIn(false).size()); }
int ResourceStore::CountOneTypes() { return int(TypesIn(true).size()); }
std::optional<ResType> ResourceStore::GetIndexedType(int index) {
  auto types = TypesIn(false);
  if (index < 1 || index > int(types.size())) return Fail(kResNotFound), std::nullopt;
  return types[index - 1];
}
std::optional<ResType> ResourceStore::GetOneIndexedType(int index) {
  auto types = TypesIn(true);
  if (index < 1 || index > int(types.size())) return Fail(kResNotFound), std::nullopt;
  return types[index - 1];
}

bool ResourceStore::Locate(const ResourceHandle& res, File*& file, std::size_t& index) {
  if (!res || res->home_ < 0) return false;
  file = FindFile(res->home_);
  if (!file) return false;
  for (index = 0; index < file->slots.size(); ++index)
    if (file->slots[index].loaded == res) return true;
  return false;
}

long ResourceStore::SizeOnDisk(const ResourceHandle& res) {
  File* file;
  std::size_t i;
  if (!Locate(res, file, i)) return Fail(kResNotFound), -1;
  Fail(kResOK);
  return long(file->slots[i].bytes().size());
}

ResourceHandle ResourceStore::Add(std::vector<std::uint8_t> data, ResType type, std::int16_t id,
                                  std::optional<std::string> name) {
  File* file = FindFile(current_);
  if (!file) return Fail(kResFileNotOpen), nullptr;
  if (!file->writable) return Fail(kResWritePermissionErr), nullptr;
  if (name && name->size() > 255) return Fail(kResAddFailed), nullptr;
  for (const Slot& slot : file->slots)
    if (slot.type == type && slot.id == id) return Fail(kResAddFailed), nullptr;
  auto res = std::make_shared<Resource>();
  res->data = std::move(data);
  res->type_ = type;
  res->id_ = id;
  res->name_ = name;
  res->attributes_ = kResAttrChanged;
  res->home_ = file->ref;
  Slot slot;
  slot.type = type;
  slot.id = id;
  slot.name = std::move(name);
  slot.loaded = res;
  file->slots.push_back(std::move(slot));
  file->changed = true;
  Fail(kResOK);
  return res;
}

short ResourceStore::MarkChanged(const ResourceHandle& res) {
  File* file;
  std::size_t i;
  if (!Locate(res, file, i)) return Fail(kResNotFound);
  if (!file->writable) return Fail(kResWritePermissionErr);
  res->attributes_ |= kResAttrChanged;
  file->changed = true;
  return Fail(kResOK);
}

short ResourceStore::Remove(const ResourceHandle& res) {
  File* file;
  std::size_t i;
  if (!Locate(res, file, i)) return Fail(kResRemoveFailed);
  if (!file->writable) return Fail(kResWritePermissionErr);
  file->slots.erase(file->slots.begin() + std::ptrdiff_t(i));
  res->home_ = -1;
  res->attributes_ &= ~kResAttrChanged;
  file->changed = true;
  return Fail(kResOK);
}

short ResourceStore::SetInfo(const ResourceHandle& res, std::int16_t id, std::optional<std::string> name) {
  File* file;
  std::size_t i;
  if (!Locate(res, file, i)) return Fail(kResNotFound);
  if (!file->writable) return Fail(kResWritePermissionErr);
  if (name && name->size() > 255) return Fail(kResAttrErr);
  for (std::size_t k = 0; k < file->slots.size(); ++k)
    if (k != i && file->slots[k].type == res->type_ && file->slots[k].id == id) return Fail(kResAttrErr);
  Slot& slot = file->slots[i];
  slot.id = res->id_ = id;
  slot.name = res->name_ = std::move(name);
  file->changed = true;
  return Fail(kResOK);
}

short ResourceStore::Write(const ResourceHandle& res) {
  File* file;
  std::size_t i;
  if (!Locate(res, file, i)) return Fail(kResNotFound);
  return Fail(file->changed ? WriteFile(*file) : short(kResOK));
}

short ResourceStore::Forget(const ResourceHandle& res) {
  File* file;
  std::size_t i;
  if (!Locate(res, file, i)) return Fail(kResNotFound);
  if (res->attributes_ & kResAttrChanged) return Fail(kResAttrErr);
  // The caller's object stays as plain data; the store forgets it.
  file->slots[i].loaded.reset();
  res->home_ = -1;
  return Fail(kResOK);
}

short ResourceStore::Release(const ResourceHandle& res) { return Forget(res); }
short ResourceStore::Detach(const ResourceHandle& res) { return Forget(res); }

std::int16_t ResourceStore::UniqueIn(ResType type, bool oneOnly) {
  std::set<std::int16_t> used;
  for (File* file : SearchOrder(oneOnly))
    for (const Slot& slot : file->slots)
      if (slot.type == type) used.insert(slot.id);
  for (int id = 128; id <= 32767; ++id)
    if (!used.count(std::int16_t(id))) return Fail(kResOK), std::int16_t(id);
  Fail(kResAddFailed);
  return -1;
}
std::int16_t ResourceStore::UniqueID(ResType type) { return UniqueIn(type, false); }
std::int16_t ResourceStore::UniqueOneID(ResType type) { return UniqueIn(type, true); }

void ResourceStore::SetFlipper(ResType type, ResourceFlipper flipper) {
  if (flipper) flippers_[type] = std::move(flipper);
  else flippers_.erase(type);
}

CurrentResourceFileScope::CurrentResourceFileScope(std::int16_t file, ResourceStore& store)
    : CurrentResourceFileScope(store) {
  file_ = file;
  store_.UseFile(file);
}

CurrentResourceFileScope::~CurrentResourceFileScope() {
  if (previous_ != -1) store_.UseFile(previous_);
}

}  // namespace platform
