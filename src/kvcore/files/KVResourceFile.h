#pragma once
// The foundation library's view of resource files: a thin layer over the
// platform base's resource store. Each file is opened read-only in a store of
// its own (so it never joins or changes the program's chain of resource
// files); the store reads and checks the whole file. Resources are copied out
// on request; a loaded resource is a TKVResource with a client count.
//
// Files form a chain through SetNext; GetIndString walks it. One file may be
// registered as the current one, which KVGetIndString reads.

#include <cstdint>
#include <vector>

#include "kvcore/KVCounted.h"
#include "kvcore/files/KVFile.h"  // KVFourCC
#include "kvcore/arrays/KVPtrArray.h"
#include "kvcore/KVResult.h"
#include "kvcore/strings/KVString.h"
#include "base/ResourceStore.h"

class TKVResourceFile;

// One type of the file and, per type, one reference per resource, in the
// order of the file's map.
struct SResType {
  std::uint32_t fType = 0;
  std::int16_t fCountMinusOne = 0;
};

struct SResRef {
  std::int16_t fID = 0;
  std::uint8_t fAttributes = 0;  // as the store gives them (a changed bit on disk is dropped)
  class TKVResource* fResource = nullptr;
};

constexpr std::uint8_t kKVResAttrChanged = 0x02;

class TKVResource {
 public:
  // Keeps data, or allocates size bytes when data is null and size is not 0.
  TKVResource(void* data, unsigned long size, short id, unsigned long type, TKVString& name,
              TKVResourceFile& file);
  ~TKVResource();
  TKVResource(TKVResource const&) = delete;
  TKVResource& operator=(TKVResource const&) = delete;

  void* GetData() const { return fData; }
  unsigned long GetSize() const { return fSize; }
  short GetID() const { return fID; }
  unsigned long GetType() const { return fType; }
  TKVString255 const& GetName() const { return fName; }
  std::int32_t GetClients() const { return fClients; }
  void AddClient() { ++fClients; }
  // Marks the reference that holds this resource as changed: whoever changes the bytes in
  // memory says so, and the file then refuses to release the resource until it is written.
  void MarkChanged();
  // One client less; the last one destroys the resource (through its file
  // while it is attached).
  void ReleaseResource();

 private:
  friend class TKVResourceFile;

  TKVResourceFile* fFile;
  std::uint32_t fSize;
  void* fData;
  std::int16_t fID;
  std::uint32_t fType;
  std::uint32_t fReserved = 0;
  std::int32_t fClients = 0;
  TKVString255 fName;
  bool fDetached = false;
};

class TKVResourceFile {
 public:
  ~TKVResourceFile();

  // Opens a resource file. A damaged file gives kKVErrFailed, a missing one
  // kKVErrNotFound, and no object. The file joins the list of opened files,
  // which ShutDown frees.
  static KVResult Open(TKVStringUTF8 const& path, TKVResourceFile*& out);

  static void InitCurrentRessourceFile();
  static void SetCurrentResourceFile(TKVResourceFile* file);
  static TKVResourceFile* GetCurrentResourceFile();
  static void ShutDown();

  void SetNext(TKVResourceFile* next) { fNext = next; }
  TKVResourceFile* GetNext() const { return fNext; }

  KVResult FindType(unsigned long type, SResType*& out) const;
  KVResult FindResource(TKVResource const& res, long* typeIndex, long* refIndex, SResRef*& out) const;
  KVResult GetOneResource(unsigned long type, long id, TKVResource*& out, bool loadData);
  KVResult LoadResource(SResRef& ref, unsigned long type, bool loadData);
  KVResult ReleaseResource(TKVResource const& res, bool destroy);
  KVResult GetIndString(TKVString& str, short id, short index, bool thisFileOnly);

 private:
  friend class TKVResource;
  TKVResourceFile() = default;
  void Forget(TKVResource const& res);
  std::vector<SResRef>& RefsOf(std::size_t typeIndex) { return fRefs[typeIndex]; }

  platform::ResourceStore fStore;  // holds this file alone
  std::vector<SResType> fTypes;
  std::vector<std::vector<SResRef>> fRefs;
  TKVResourceFile* fNext = nullptr;

  static TKVResourceFile* sCurResFile;
};

struct TResFileReference {
  TKVResourceFile* fFile = nullptr;
};

// String index (counting from 1) of string list id of the current resource
// file and the files chained after it. 0x800100C0 when there is no current
// file, index is below 1, or no such string exists; str changes only on success.
KVResult KVGetIndString(TKVString& str, short id, short index);
