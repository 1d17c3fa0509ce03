#pragma once
// The file object over POSIX calls.

#include <cstdint>
#include <string>
#include <vector>

#include "kvcore/files/KVFile.h"

class TPOSIX_KVFile : public TKVFile {
 public:
  static constexpr std::uint32_t sDefaultCreator = KVFourCC("KVRE");
  static constexpr std::uint32_t sDefaultType = KVFourCC("TEXT");

  TPOSIX_KVFile(unsigned long creator, unsigned long type);
  ~TPOSIX_KVFile() override;

  KVResult SetWithPathName(TKVStringUTF8 const& path, bool isFolder) override;
  KVResult SetWithFullPathName(TKVStringUTF8 const& path, bool isFolder) override;
  KVResult SetWithFile(IKVFile const& other) override;
  KVResult SetPermissions(EFilePermission p) override;
  bool Exists() const override;
  bool IsOpen() const override { return fFd >= 0; }
  KVResult GetFileInfo(APIFileInfo& info) override;
  KVResult GetPlatformFileType(unsigned long& type) const override;
  KVResult GetSize(unsigned long& size) override;
  KVResult GetPosition(unsigned long& pos) override;
  KVResult CreateOnDisk() override;
  KVResult Remove(bool recursive) override;
  KVResult Trash() override;
  KVResult Open() override;
  KVResult Close() override;
  KVResult Flush() override;
  KVResult Rename(TKVStringUTF8 const& name) override;
  KVResult Read(void* buf, unsigned long n, unsigned long* actual) override;
  KVResult Write(void const* buf, unsigned long n, unsigned long* actual) override;
  KVResult Seek(long offset, EFileSeekType type) override;
  KVResult SetEOF(unsigned long n) override;
  KVResult SetBaseName(TKVStringUTF8 const& name) override;
  KVResult SetPlatformFileType(unsigned long const& type) override;
  KVResult SetFileInfo(APIFileInfo const& info) override;

  // Reads type, creator and size from the disk into the stored information.
  void ReadFileTypeAndCreator();
  // Fills the stored information from the disk; false when the item is missing.
  bool FillInfoFromDisk();

 private:
  // A new path starts from a fresh description, so that nothing of the item
  // named before (its type above all) carries over to one the disk says less about.
  void StartNewPath(TKVStringUTF8 const& path);

  int fFd = -1;
  std::uint32_t fDefaultCreator;
  std::uint32_t fDefaultType;
};

class TPOSIX_KVFileIterator : public TKVFileIterator {
 public:
  TPOSIX_KVFileIterator(TKVStringUTF8 const& folder, TKVFileType* filter, bool resolveAliases);
  void First(TKVFile* file) override;
  void Next(TKVFile* file) override;

 private:
  void SkipNonMatching(TKVFile* file);

  std::vector<std::string> fEntries;  // names, sorted, read at First
  std::size_t fIndex = 0;
};

// The type code that a name's extension stands for ('JPEG' for "a.jpg"), or 0.
std::uint32_t KVTypeFromExtension(TKVStringUTF8 const& path);
// Moves an item to the user's trash ($XDG_DATA_HOME/Trash, with its .trashinfo).
KVResult KVMoveToTrash(TKVStringUTF8 const& path);
