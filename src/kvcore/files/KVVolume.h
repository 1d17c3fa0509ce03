#pragma once
// Mounted volumes, described from statvfs and the mount table.

#include <cstdint>

#include "kvcore/KVResult.h"
#include "kvcore/strings/KVString.h"

class TKVFile;

class TKVVolume {
 public:
  static TKVVolume* Create();  // the caller deletes it
  virtual ~TKVVolume() = default;

  // The volume that holds the file's folder (the nearest folder that exists).
  virtual KVResult SetVolumeFromFile(TKVFile const* file) = 0;
  // The mounted volume with that name: its mount point, or the last part of
  // it ("/" for the root). A trailing ':' is ignored.
  virtual KVResult SetVolumeByName(TKVString const& name) = 0;

  void Initialize();
  void GetVolumeName(TKVString& name) const { name = fName; }
  bool GetReadOnly() const { return fReadOnly != 0; }
  bool GetNetwork() const { return fNetwork != 0; }
  bool GetEjected() const { return fEjected != 0; }
  std::uint64_t GetFreeDiskSpace() const { return fFreeBytes; }
  std::uint64_t GetTotalDiskSpace() const { return fTotalBytes; }
  std::uint64_t GetUsedDiskSpace() const { return fUsedBytes; }

 protected:
  TKVVolume() = default;

  std::uint8_t fReadOnly = 0;
  std::uint8_t fHardwareLocked = 0;
  std::uint8_t fNetwork = 0;
  std::uint8_t fEjected = 0;
  std::uint64_t fFreeBytes = 0;
  std::uint64_t fUsedBytes = 0;
  std::uint64_t fTotalBytes = 0;
  TKVDynamicString fName;
};

class TKVVolumeIterator {
 public:
  static TKVVolumeIterator* Create();  // the caller deletes it
  virtual ~TKVVolumeIterator() = default;
  virtual void First(TKVVolume& volume);
  virtual void Next(TKVVolume& volume) = 0;
  virtual bool More() { return fMore; }

 protected:
  TKVVolumeIterator() = default;
  bool fFirst = true;
  bool fMore = true;
  unsigned fIndex = 0;
};
