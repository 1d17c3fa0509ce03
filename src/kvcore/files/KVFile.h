#pragma once
// Files named by full paths ('/' separated, folders end with '/'), reached
// through IKVFile. TKVFile does the path and algorithm work; the platform class
// (KVFilePosix.h) does the file-system calls. TKVFile::Create is the only way to
// make one; files are counted objects released by their last owner.
//
// Type and creator codes are four-character codes. This platform keeps them in
// the user extended attributes "user.jotterine.type" and
// "user.jotterine.creator" where the file system has them, and otherwise takes
// the type from the name's extension (KVFileType.h has the table).

#include "base/BigEndian.h"

#include <cstdint>

#include "kvcore/arrays/KVArray.h"
#include "kvcore/arrays/KVClassArray.h"
#include "kvcore/KVCounted.h"
#include "kvcore/KVResult.h"
#include "kvcore/strings/KVString.h"
#include "kvcore/strings/KVStringUTF8.h"

struct TKVSystemTime {
  std::uint32_t fHigh = 0;
  std::uint32_t fSeconds = 0;  // seconds since 1970
  bool operator!=(TKVSystemTime const& o) const { return fHigh != o.fHigh || fSeconds != o.fSeconds; }
  bool operator==(TKVSystemTime const& o) const { return !(*this != o); }
};

struct APIFileInfo {
  std::uint8_t fIsFolder = 0;
  std::uint8_t fReadOnly = 0;
  std::uint8_t fInvisible = 0;
  TKVSystemTime fCreated;
  TKVSystemTime fModified;
  std::uint64_t fDataSize = 0;
  std::uint64_t fResourceSize = 0;
  std::uint32_t fType = 0;
  std::uint32_t fCreator = 0;
};

constexpr std::uint32_t KVFourCC(char const (&code)[5]) { return platform::fourCharCode(code); }

class IKVFile : public IKVUnknown {
 public:
  enum EFilePermission : std::uint8_t { kRead = 1, kWrite = 2, kReadWrite = 3 };
  enum EFileSeekType { kFromStart = 0, kFromCurrent = 1, kFromEnd = 2 };

  virtual KVResult SetWithPathName(TKVStringUTF8 const& path, bool isFolder) = 0;
  virtual KVResult SetWithFullPathName(TKVStringUTF8 const& path, bool isFolder) = 0;
  virtual KVResult SetWithFile(IKVFile const& other) = 0;
  virtual KVResult SetPermissions(EFilePermission p) = 0;
  virtual bool Exists() const = 0;
  virtual bool IsOpen() const = 0;
  virtual KVResult CurrentFileInfo(APIFileInfo& info) const = 0;
  virtual bool IsDirectory() const = 0;
  virtual KVResult GetFileInfo(APIFileInfo& info) = 0;
  virtual KVResult GetKVFileType(unsigned long& id) const = 0;
  virtual KVResult GetPlatformFileType(unsigned long& type) const = 0;
  virtual KVResult GetSize(unsigned long& size) = 0;
  virtual KVResult GetPhysicalSize(unsigned long& size) = 0;
  virtual KVResult GetPosition(unsigned long& pos) = 0;
  virtual KVResult GetPermissions(EFilePermission& p) const = 0;
  virtual KVResult GetFileFreeSpace(unsigned long long& bytes) = 0;
  virtual KVResult CreateOnDisk() = 0;
  virtual KVResult Remove(bool recursive) = 0;
  virtual KVResult Trash() = 0;
  virtual KVResult Open() = 0;
  virtual KVResult Close() = 0;
  virtual KVResult Flush() = 0;
  virtual KVResult Rename(TKVStringUTF8 const& name) = 0;
  virtual KVResult Read(void* buf, unsigned long n, unsigned long* actual) = 0;
  virtual KVResult Write(void const* buf, unsigned long n, unsigned long* actual) = 0;
  virtual KVResult Seek(long offset, EFileSeekType type) = 0;
  virtual KVResult SetEOF(unsigned long n) = 0;
  virtual KVResult GetFileName(TKVStringUTF8& out) const = 0;
  virtual KVResult GetPathName(TKVStringUTF8& out) const = 0;
  virtual KVResult GetFileFullPathName(TKVStringUTF8& out) const = 0;
  virtual KVResult GetBaseName(TKVStringUTF8& out) const = 0;
  virtual KVResult SetBaseName(TKVStringUTF8 const& name) = 0;
  virtual KVResult GetRelativeFileName(TKVStringUTF8& out, TKVStringUTF8 const& base) = 0;
  virtual KVResult SetWithRelativeFileName(TKVStringUTF8& rel, TKVStringUTF8 const& base, bool isFolder) = 0;
  virtual KVResult SetKVFileType(unsigned long const& id) = 0;
  virtual KVResult SetPlatformFileType(unsigned long const& type) = 0;
  virtual KVResult SetFileInfo(APIFileInfo const& info) = 0;
  virtual KVResult SetExtension(TKVStringUTF8 const& ext) = 0;
  virtual bool IsSameAs(IKVFile const& other) = 0;
  virtual KVResult CopyTo(IKVFile& dest, bool dataFromResource) = 0;
  virtual KVResult CopyRecursive(IKVFile& dest) = 0;
  virtual bool IsValidDirectory() = 0;
  virtual KVResult MoveTo(IKVFile& dest) = 0;
};

class TKVFile : public IKVFile, public TKVCountedObject {
 public:
  static constexpr char fgSeparator = '/';
  static constexpr unsigned fgBaseNameLength = 31;

  // Releases what *out holds and stores a new platform file (count 1). Creator
  // and type 0 select the defaults 'KVRE' and 'TEXT'.
  static KVResult Create(TKVFile** out, unsigned long creator = 0, unsigned long type = 0);

  static char GetSeparator() { return fgSeparator; }
  static char GetHFSSeparator() { return ':'; }
  static char GetPOSIXSeparator() { return '/'; }
  static unsigned long MaxPathLength() { return 5000; }
  static void CleanPathName(TKVStringUTF8& path);
  static void JustPathFromPathName(TKVStringUTF8& path);

  // Where the program and its settings live (KVPath.cpp).
  // inBundle: the executable itself, else the folder that holds it.
  static KVResult GetAppPath(TKVStringUTF8& path, bool inBundle);
  // The user's ($XDG_CONFIG_HOME/Jotterine/) or the system's preferences
  // folder, with a trailing '/'; the user's is created when missing.
  static KVResult GetPreferencesPath(TKVStringUTF8& path, bool system);
  // $XDG_DATA_HOME/Jotterine/, created when missing.
  static KVResult GetApplicationSupportPath(TKVStringUTF8& path);
  // $XDG_CACHE_HOME/Jotterine/ (~/.cache by default), for what can be rebuilt when lost; created
  // when missing.
  static KVResult GetCachesPath(TKVStringUTF8& path);
  // The same path, with nothing made: for a reader, who finds nothing when it is missing.
  static KVResult GetCachesPathUnmade(TKVStringUTF8& path);
  static KVResult ConvertPOSIXtoHFS(TKVStringUTF8 const& posix, TKVString& hfs);
  static KVResult ConvertHFStoPOSIX(TKVString const& hfs, TKVStringUTF8& posix);

  // IKVUnknown
  KVResult QueryInterface(KVGUID const& id, void** out) override {
    return TKVCountedObject::QueryInterface(id, out);
  }
  std::int32_t AddRef() override { return TKVCountedObject::AddRef(); }
  std::int32_t Release() override { return TKVCountedObject::Release(); }

  KVResult CurrentFileInfo(APIFileInfo& info) const override;
  bool IsDirectory() const override;
  KVResult GetKVFileType(unsigned long& id) const override;
  KVResult GetPhysicalSize(unsigned long& size) override;
  KVResult GetPermissions(EFilePermission& p) const override;
  KVResult GetFileFreeSpace(unsigned long long& bytes) override;
  KVResult GetFileName(TKVStringUTF8& out) const override;
  KVResult GetPathName(TKVStringUTF8& out) const override;
  KVResult GetFileFullPathName(TKVStringUTF8& out) const override;
  KVResult GetBaseName(TKVStringUTF8& out) const override;
  KVResult SetBaseName(TKVStringUTF8 const& name) override;
  KVResult GetRelativeFileName(TKVStringUTF8& out, TKVStringUTF8 const& base) override;
  KVResult SetWithRelativeFileName(TKVStringUTF8& rel, TKVStringUTF8 const& base, bool isFolder) override;
  KVResult SetKVFileType(unsigned long const& id) override;
  KVResult SetExtension(TKVStringUTF8 const& ext) override;
  bool IsSameAs(IKVFile const& other) override;
  KVResult CopyTo(IKVFile& dest, bool dataFromResource) override;
  KVResult CopyRecursive(IKVFile& dest) override;
  bool IsValidDirectory() override;
  KVResult MoveTo(IKVFile& dest) override;

  KVResult GetExtension(TKVStringUTF8& out) const;

 protected:
  TKVFile() = default;
  ~TKVFile() override = default;

  APIFileInfo fInfo;
  EFilePermission fPermission = kReadWrite;
  TKVStringUTF8 fPath;
};

// A file type: the platform codes that belong to it (type codes or extension
// codes such as '.JPG'), an identifier and a name.
class TKVFileType {
 public:
  TKVFileType() = default;
  TKVFileType(unsigned long id, char const* name) : fID(std::uint32_t(id)), fName(name) {}
  TKVFileType(TKVFileType const& other);
  TKVFileType& operator=(TKVFileType const& other);

  unsigned long GetID() const { return fID; }
  void SetID(unsigned long id) { fID = std::uint32_t(id); }
  TKVString31 const& GetName() const { return fName; }
  bool ContainsPlatformType(unsigned long const& code) const;
  // True when the code is there now (added only when absent).
  bool AddPlatformType(unsigned long const& code);
  unsigned long GetFirstPlatformType() const;
  unsigned long CountPlatformTypes() const;

  // The process-wide list of all file types; null until one is installed.
  static class TKVFileTypeList* GetAllTypes();
  static void SetAllTypes(class TKVFileTypeList* list);

 private:
  TKVArray<unsigned long> fPlatformTypes;
  std::uint32_t fID = 0;
  TKVString31 fName;
  std::uint32_t fExtra = 0;
};

class TKVFileTypeList : public TKVClassArray<TKVFileType> {
 public:
  TKVFileType* FindKVFileTypeByID(unsigned long id) const;
  TKVFileType* FindKVFileTypeThatContainsPlatformType(unsigned long const& code) const;
};

// Lists one folder. Use: First(file), then while More() read the entry from
// file and call Next(file). Iterators are independent of each other: any number
// may walk the same folder at once.
class TKVFileIterator {
 public:
  static TKVFileIterator* Create(TKVStringUTF8 const& folder, TKVFileType* filter, bool resolveAliases);
  virtual ~TKVFileIterator() = default;
  virtual void First(TKVFile* file) = 0;
  virtual void Next(TKVFile* file) = 0;
  virtual bool More() { return fMore; }

 protected:
  TKVFileIterator(TKVStringUTF8 const& folder, TKVFileType* filter, bool resolveAliases)
      : fFolder(folder), fFilter(filter), fResolveAliases(resolveAliases) {}

  TKVStringUTF8 fFolder;
  TKVFileType* fFilter = nullptr;
  bool fUsable = true;
  bool fMore = false;
  bool fResolveAliases = false;
};

// '.' in the highest byte and the upper-cased characters after the last dot of
// the last component in the following bytes, when there are one to three of
// them ('.JPG'); 0 otherwise.
std::uint32_t ExtractFileExtension(TKVStringUTF8 const& path);
