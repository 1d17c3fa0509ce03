#pragma once
// The program's resource service: typed, numbered resources kept in resource
// files (the layout of ResourceMap.h) that are opened into one chain.
//
// Lookups start at the current file and go on to the files opened before it,
// so a file opened later overrides the ones beneath it. A resource that has been
// fetched is shared: every fetch of the same resource gives the same object until
// it is released or detached. Resource data stays big-endian on disk; a flipper
// registered for a type turns it into native order when it is fetched and back
// when it is written.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "base/ResourceMap.h"

namespace platform {

class ResourceStore;

class Resource {
 public:
  std::vector<std::uint8_t> data;  // native byte order; change it, then MarkChanged

  ResType type() const { return type_; }
  std::int16_t id() const { return id_; }
  const std::string& name() const { return name_ ? *name_ : kNoName; }
  bool hasName() const { return name_.has_value(); }
  std::uint8_t attributes() const { return attributes_; }
  // The reference number of the file it belongs to, or -1 once detached.
  std::int16_t homeFile() const { return home_; }

 private:
  friend class ResourceStore;
  static const std::string kNoName;
  ResType type_ = 0;
  std::int16_t id_ = 0;
  std::optional<std::string> name_;
  std::uint8_t attributes_ = 0;
  std::int16_t home_ = -1;
};

using ResourceHandle = std::shared_ptr<Resource>;

// Turns the data of one resource type between disk (big-endian) and native
// order in place. Returns 0 or an error code, which fails the fetch or write.
using ResourceFlipper = std::function<short(ResType type, std::int16_t id, std::uint8_t* data,
                                            std::size_t size, bool currentlyNative)>;

enum ResourcePermission : std::uint8_t {
  kResPermDefault = 0,  // read and write when the file allows it, else read only
  kResPermRead = 1,
  kResPermWrite = 2,
  kResPermReadWrite = 3,
};

class ResourceStore {
 public:
  ResourceStore();
  ~ResourceStore();  // closes every file, writing the changed ones
  ResourceStore(const ResourceStore&) = delete;
  ResourceStore& operator=(const ResourceStore&) = delete;

  // The store the whole program shares.
  static ResourceStore& Instance();

  // The result of the last operation (kResOK after success).
  short LastError() const { return lastError_; }

  // --- Files -----------------------------------------------------------------
  // Writes a new empty resource file; kResDuplicateFile when the path exists.
  short CreateFile(const std::string& path);
  // Opens a file into the chain and makes it current. An already open file keeps
  // its place and number. Returns the reference number, or -1 (see LastError).
  std::int16_t OpenFile(const std::string& path, ResourcePermission permission = kResPermDefault);
  // The same for a file just made as a copy of `original`: while both have the same size and
  // `original` is a big file under the mapped folder, the bytes are taken from its mapping rather
  // than read again from the copy (a first start's copies of the shipped libraries).
  std::int16_t OpenCopiedFile(const std::string& path, const std::string& original,
                              ResourcePermission permission);
  // Writes the file when it has changes, then takes it out of the chain. When the
  // write fails the file stays open and the error is returned.
  short CloseFile(std::int16_t file);
  // Closes every file (writing changed ones where possible).
  void CloseAll();
  short UseFile(std::int16_t file);
  std::int16_t CurrentFile() const;  // -1 when none is open
  std::string FilePath(std::int16_t file) const;
  // The reference of the file at `path` when it is open already (without making it current), -1
  // when it is not.
  std::int16_t OpenReference(const std::string& path) const;
  // Big files under `folder` opened to be read only are mapped rather than read from then on. Only
  // for a folder whose files are replaced, never rewritten in place, while the program runs (the
  // program's own resources): a mapped file cut short under it would end the program at the next
  // fetch. Files anywhere else are read whole, so that their bytes stay what they were.
  void MapFilesUnder(const std::string& folder);
  // Whether a file at `path` (made canonical) lies under that folder: others that map big files
  // keep to the same folder.
  bool MapsFilesAt(const std::string& path) const;

  // Writes the file if anything in it changed: through a temp file in the same
  // folder, flushed to disk, that then replaces the old file.
  short UpdateFile(std::int16_t file);
  // Start-up stores its settings one by one, each store a flushed rewrite of the same file. While
  // writes are held, a file already written once since the hold began (so shown writable) keeps
  // further writes in memory, every read seeing them as written; ReleaseWrites puts each such
  // file on disk once and returns the first error (the file then stays pending for the next
  // update or its close). Closing a file writes it at once.
  void HoldWrites();
  short ReleaseWrites();
  // The file's latest bytes wait in memory for the hold to end (flushing its file on disk now
  // would flush the bytes before them).
  bool WriteWaits(std::int16_t file) const;

  // --- Fetching (Get* search the chain, GetOne* the current file only) -------
  ResourceHandle Get(ResType type, std::int16_t id);
  ResourceHandle GetOne(ResType type, std::int16_t id);
  ResourceHandle GetNamed(ResType type, const std::string& name);
  ResourceHandle GetOneNamed(ResType type, const std::string& name);
  int Count(ResType type);
  int CountOne(ResType type);
  // index counts from 1.
  ResourceHandle GetIndexed(ResType type, int index);
  ResourceHandle GetOneIndexed(ResType type, int index);
  int CountTypes();
  int CountOneTypes();
  std::optional<ResType> GetIndexedType(int index);
  std::optional<ResType> GetOneIndexedType(int index);
  // Size of the resource's data as it stands in its file; -1 when unknown.
  long SizeOnDisk(const ResourceHandle& res);

  // --- Changing --------------------------------------------------------------
  // Adds native-order data as a new resource of the current file, marked changed.
  // An id already used in that file for the type gives kResAddFailed.
  ResourceHandle Add(std::vector<std::uint8_t> data, ResType type, std::int16_t id,
                     std::optional<std::string> name = std::nullopt);
  short MarkChanged(const ResourceHandle& res);
  short Remove(const ResourceHandle& res);
  short SetInfo(const ResourceHandle& res, std::int16_t id, std::optional<std::string> name);
  // Writes the resource's file (the layout is written whole).
  short Write(const ResourceHandle& res);
  // Forget the fetched object; the next fetch makes a new one from the file.
  // Refused (kResAttrErr) for a resource marked changed.
  short Release(const ResourceHandle& res);
  // As Release, but the caller keeps the object as plain data.
  short Detach(const ResourceHandle& res);

  // An id of at least 128 that no file of the chain (UniqueID) or the current
  // file (UniqueOneID) uses for the type: the smallest free one.
  std::int16_t UniqueID(ResType type);
  std::int16_t UniqueOneID(ResType type);

  // --- Byte order ------------------------------------------------------------
  void SetFlipper(ResType type, ResourceFlipper flipper);  // an empty function removes it

 private:
  struct Slot;
  struct File;

  File* FindFile(std::int16_t ref);
  const File* FindFile(std::int16_t ref) const;
  // Files to search, newest first: from the current one (only it when oneOnly).
  std::vector<File*> SearchOrder(bool oneOnly);
  ResourceHandle Fetch(File& file, Slot& slot);
  ResourceHandle Find(ResType type, bool oneOnly, const std::function<bool(const Slot&)>& match);
  int CountIn(ResType type, bool oneOnly);
  ResourceHandle IndexedIn(ResType type, int index, bool oneOnly);
  std::vector<ResType> TypesIn(bool oneOnly);
  std::int16_t UniqueIn(ResType type, bool oneOnly);
  bool Locate(const ResourceHandle& res, File*& file, std::size_t& index);
  short Forget(const ResourceHandle& res);
  short WriteFile(File& file, bool now = false);
  short Fail(short error);
  bool UnderMappedFolder(const std::string& canonical) const;

  std::vector<std::unique_ptr<File>> files_;  // oldest first
  std::int16_t current_ = -1;
  std::int16_t nextRef_ = 1;
  std::map<ResType, ResourceFlipper> flippers_;
  short lastError_ = kResOK;
  bool holding_ = false;
  std::vector<std::string> createdInHold_;  // canonical paths: their creation showed them writable
  std::string mappedFolder_;                // canonical, ending in '/'; empty: nothing is mapped
  // Canonical paths of files made in a hold without waiting for the disk, not opened since: the
  // hold's end (or opening, then closing, the file) waits for it.
  std::vector<std::string> unflushedMade_;
};

// Makes a resource file current for the scope's lifetime, then restores the
// file that was current before (when there was one). Without a file it only
// keeps the current file across what happens inside, such as OpenFile, which
// makes the opened file current.
class CurrentResourceFileScope {
 public:
  CurrentResourceFileScope() : CurrentResourceFileScope(ResourceStore::Instance()) {}
  explicit CurrentResourceFileScope(ResourceStore& store) : store_(store), previous_(store.CurrentFile()) {}
  explicit CurrentResourceFileScope(std::int16_t file)
      : CurrentResourceFileScope(file, ResourceStore::Instance()) {}
  CurrentResourceFileScope(std::int16_t file, ResourceStore& store);
  ~CurrentResourceFileScope();
  CurrentResourceFileScope(const CurrentResourceFileScope&) = delete;
  CurrentResourceFileScope& operator=(const CurrentResourceFileScope&) = delete;

  // The file the scope was asked to make current (-1 when none).
  std::int16_t file() const { return file_; }
  // True when that file is open and is the current one.
  bool ok() const { return file_ != -1 && store_.CurrentFile() == file_; }

 private:
  ResourceStore& store_;
  std::int16_t previous_;
  std::int16_t file_ = -1;
};

// How far a write waits for the disk. A cache, rebuilt when it is missing or damaged, need not
// wait: it still goes through a temp file, so no reader ever sees half of it.
enum class WriteDurability { kFlushed, kCache };

// Writes bytes to path through a temp file in the same folder, flushed to disk (unless `durability`
// says it is a cache), that replaces the old file only when complete. Returns 0 or an error code.
short WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes,
                          WriteDurability durability = WriteDurability::kFlushed);

// The system calls the atomic file write uses; tests replace them to make each
// step fail. Every one reports failure like the system call (-1 and errno).
struct AtomicWriteIO {
  ssize_t (*write)(int fd, const void* buf, size_t n);
  int (*fsync)(int fd);
  int (*close)(int fd);
  int (*rename)(const char* from, const char* to);
};
void SetAtomicWriteIO(const AtomicWriteIO* io);  // none restores the system calls
const AtomicWriteIO& GetAtomicWriteIO();

// Removes the temp files that writes of `path` interrupted by a crash or a
// kill left beside it (".<name>.XXXXXX", as WriteFileAtomically names them);
// nothing else is touched. Returns how many were removed.
int RemoveLeftoverTempFiles(const std::string& path);
// The same in `folder` for every file name that `target` accepts (the name without the leading
// dot and the six letters), for writers whose files have many names.
int RemoveLeftoverTempFilesIn(const std::string& folder, const std::function<bool(std::string_view)>& target);

}  // namespace platform
