/*
 * Reads resource files: opening one checks its whole map and keeps it in memory, while the data of
 * each resource is read from disk when first asked for. A reference in the map points to its
 * loaded resource and the resource points back to its file, so both links must be cut together.
 * Clients are counted on the resource; after the last release the file drops it, unless it is
 * marked changed. Opened files go into one list, which is emptied at shutdown, and indexed strings
 * are found by starting at the current file and following the chain of next files.
 */
#include "kvcore/KVResourceFile.h"

#include <algorithm>
#include <memory>

#include "kvcore/KVMemory.h"
#include "kvcore/KVStream.h"
#include "platform/base/BigEndian.h"

namespace {

// Null until the first successful open and again after ShutDown. The array only borrows its
// pointers, so ShutDown deletes both the entries and their files.
TKVPtrArray<TResFileReference>* sOpenedFiles = nullptr;

using platform::loadBE16;
using platform::loadBE32;

// [offset, offset + length) inside [0, limit)?
bool Inside(std::uint64_t offset, std::uint64_t length, std::uint64_t limit) {
  // Comparing the length with the room left avoids a sum that could wrap, and the first test keeps
  // the subtraction from going below zero. With limit 12, offset 10 and length 5 fail, since 5 >
  // 2.
  return offset <= limit && length <= limit - offset;
}

constexpr std::uint32_t kMapHeaderSize = 28;

}  // namespace

// Borrowed, not owned; the destructor of the file clears it when it is the current one.
TKVResourceFile* TKVResourceFile::sCurResFile = nullptr;

// --- TKVResource ------------------------------------------------------------------

TKVResource::TKVResource(void* data, unsigned long size, short id, unsigned long type, TKVString& name,
                         TKVResourceFile& file)
    : fFile(&file),
      fSize(std::uint32_t(size)),
      fData(data),
      fID(id),
      fType(std::uint32_t(type)),
      fName(name) {
  // The resource takes over the data and frees it with KVfree, so a caller must pass memory from
  // KVmalloc. A size without data gets a buffer whose contents are still to be filled in.
  if (!fData && size != 0) fData = KVmalloc(size);
}

TKVResource::~TKVResource() {
  // An attached resource clears the reference that points to it, so the file is not left with a
  // dangling pointer. A detached one has no reference left to clear.
  if (!fDetached && fFile) fFile->Forget(*this);
  if (fData) KVfree(fData);
}

void TKVResource::ReleaseResource() {
  // With two clients the first release stops here with one left; only the last one goes on to free
  // the resource.
  if (fClients > 0 && --fClients > 0) return;
  if (fDetached || !fFile) {
    delete this;
    return;
  }
  // On success the file has already deleted this object, so no member may be touched after the
  // call except under the two error results below.
  fDetached = true;
  const KVResult r = fFile->ReleaseResource(*this, true);
  if (r == kKVErrResourceNotFound)
    delete this;                              // no reference of its file holds it: nobody else would free it
  else if (r != kKVNoErr) fDetached = false;  // kept by its file (changed): stays attached
}

// --- Opening ----------------------------------------------------------------------

KVResult TKVResourceFile::Open(TKVStringUTF8 const& path, TKVResourceFile*& out) {
  // Each failure leaves out null, and the counted pointer then lets go of the file.
  out = nullptr;
  TKVCountedPtr<TKVFile> file;
  KVResult r = TKVFile::Create(&file);
  if (r != kKVNoErr) return r;
  file->SetWithPathName(path, false);
  file->SetPermissions(IKVFile::kRead);
  if ((r = file->Open()) != kKVNoErr) return r;
  unsigned long fileSize = 0;
  if ((r = file->GetSize(fileSize)) != kKVNoErr) return r;
  std::uint8_t header[16];
  if (fileSize < sizeof header) return kKVErrFailed;
  if ((r = file->Read(header, sizeof header, nullptr)) != kKVNoErr) return r;
  // The header is four big-endian words: data offset, map offset, data length, map length. The two
  // extra bytes required of the map hold the type count.
  const std::uint32_t dataOffset = loadBE32(header), mapOffset = loadBE32(header + 4);
  const std::uint32_t dataLength = loadBE32(header + 8), mapLength = loadBE32(header + 12);
  if (!Inside(dataOffset, dataLength, fileSize) || !Inside(mapOffset, mapLength, fileSize) ||
      mapLength < kMapHeaderSize + 2)
    return kKVErrFailed;

  std::vector<std::uint8_t> map(mapLength);
  if ((r = file->Seek(long(mapOffset), IKVFile::kFromStart)) != kKVNoErr ||
      (r = file->Read(map.data(), mapLength, nullptr)) != kKVNoErr)
    return r;

  auto* res = new TKVResourceFile();
  // Until the file is listed, each early return below deletes it through this guard.
  std::unique_ptr<TKVResourceFile> guard(res);
  res->fDataOffset = dataOffset;
  res->fDataLength = dataLength;
  // Both offsets count from the start of the map and are signed 16-bit values, so negative ones
  // are refused before they are used as indexes.
  const std::int16_t typeList = std::int16_t(loadBE16(&map[24]));
  const std::int16_t nameList = std::int16_t(loadBE16(&map[26]));
  if (typeList < 0 || nameList < 0 || !Inside(std::uint32_t(typeList), 2, mapLength) ||
      std::uint32_t(nameList) > mapLength)
    return kKVErrFailed;
  // The count is stored less one: -1 means no types at all, and 0 means one.
  const int typeCount = std::int16_t(loadBE16(&map[typeList])) + 1;
  if (typeCount < 0) return kKVErrFailed;
  res->fNames.assign(map.begin() + nameList, map.end());
  std::uint32_t totalRefs = 0;
  for (int t = 0; t < typeCount; ++t) {
    // Type entries of 8 bytes follow the 2-byte count. With the type list at 28, the second entry
    // (t = 1) is at 28 + 2 + 8 = 38.
    const std::uint32_t at = std::uint32_t(typeList) + 2 + 8 * std::uint32_t(t);
    if (!Inside(at, 8, mapLength)) return kKVErrFailed;
    SResType type;
    type.fType = loadBE32(&map[at]);
    type.fCountMinusOne = std::int16_t(loadBE16(&map[at + 4]));
    type.fRefListOffset = std::int16_t(loadBE16(&map[at + 6]));
    if (type.fCountMinusOne < -1 || type.fRefListOffset < 0) return kKVErrFailed;
    // Reference lists of a sound map do not overlap, so all of them together
    // fit in the map; overlapping ones could describe a vast number.
    totalRefs += std::uint32_t(type.fCountMinusOne + 1);
    // Tested before the list is read, so a false count cannot make the loop below run long. A map
    // of 100 bytes allows 8 references (96 bytes); a ninth would need 108.
    if (std::uint64_t(totalRefs) * 12 > mapLength) return kKVErrFailed;
    std::vector<SResRef> refs;
    for (int k = 0; k <= type.fCountMinusOne; ++k) {
      // The offset of a reference list counts from the type list, not from the start of the map.
      const std::uint32_t ref =
          std::uint32_t(typeList) + std::uint32_t(type.fRefListOffset) + 12 * std::uint32_t(k);
      if (!Inside(ref, 12, mapLength)) return kKVErrFailed;
      SResRef entry;
      entry.fID = std::int16_t(loadBE16(&map[ref]));
      entry.fNameOffset = std::int16_t(loadBE16(&map[ref + 2]));
      entry.fAttributesAndOffset = loadBE32(&map[ref + 4]);
      // -1 means no name. Otherwise a length byte and that many characters must lie in the name
      // list: offset 5 with length byte 3 needs bytes 6 to 8. LoadResource relies on this and does
      // not test again.
      if (entry.fNameOffset != -1) {
        const std::size_t name = std::size_t(std::uint16_t(entry.fNameOffset));
        if (entry.fNameOffset < 0 || name >= res->fNames.size() ||
            !Inside(name + 1, res->fNames[name], res->fNames.size()))
          return kKVErrFailed;
      }
      // The low 24 bits are the offset in the data area, the top byte the attributes. Only the
      // 4-byte length field is checked here; the length itself is checked when the resource is
      // loaded.
      if (!Inside(entry.fAttributesAndOffset & 0xFFFFFF, 4, dataLength)) return kKVErrFailed;
      refs.push_back(entry);
    }
    res->fTypes.push_back(type);
    res->fRefs.push_back(std::move(refs));
  }
  res->fFile = file;

  if (!sOpenedFiles) sOpenedFiles = new TKVPtrArray<TResFileReference>();
  auto* entry = new TResFileReference{res};
  if (!sOpenedFiles->AddElem(entry)) {
    delete entry;
    return kKVErrOutOfMemory;
  }
  // The list now holds the file, so the guard must let go; ShutDown deletes it.
  guard.release();
  out = res;
  return kKVNoErr;
}

TKVResourceFile::~TKVResourceFile() {
  // Resources that clients still hold live on, detached, until released;
  // the others (such as changed ones that refused a release) go with the file.
  for (auto& refs : fRefs)
    for (SResRef& ref : refs)
      if (TKVResource* res = ref.fResource) {
        ref.fResource = nullptr;
        // Detached before any delete, so that the resource's destructor does not call Forget on a
        // file that is itself being destroyed.
        res->fDetached = true;
        res->fFile = nullptr;
        if (res->fClients == 0) delete res;
      }
  if (sCurResFile == this) sCurResFile = nullptr;
}

void TKVResourceFile::InitCurrentRessourceFile() { sCurResFile = nullptr; }
void TKVResourceFile::SetCurrentResourceFile(TKVResourceFile* file) { sCurResFile = file; }
TKVResourceFile* TKVResourceFile::GetCurrentResourceFile() { return sCurResFile; }

void TKVResourceFile::ShutDown() {
  if (!sOpenedFiles) return;
  // Deleting a file does not change the list, so walking it by index stays valid. A later open
  // starts a new list.
  for (std::uint32_t i = 0; i < sOpenedFiles->GetElemCount(); ++i) {
    TResFileReference* entry = (*sOpenedFiles)[i];
    delete entry->fFile;
    delete entry;
  }
  delete sOpenedFiles;
  sOpenedFiles = nullptr;
  sCurResFile = nullptr;
}

// --- Lookups ----------------------------------------------------------------------

KVResult TKVResourceFile::FindType(unsigned long type, SResType*& out) const {
  for (SResType const& t : fTypes) {
    if (t.fType == type) {
      out = const_cast<SResType*>(&t);
      return kKVNoErr;
    }
  }
  return kKVErrResourceNotFound;
}

// Matches by the address of the object, not by type and ID. Either index pointer may be null, and
// out is left alone when nothing is found.
KVResult TKVResourceFile::FindResource(TKVResource const& res, long* typeIndex, long* refIndex,
                                       SResRef*& out) const {
  for (std::size_t t = 0; t < fRefs.size(); ++t) {
    for (std::size_t k = 0; k < fRefs[t].size(); ++k) {
      if (fRefs[t][k].fResource == &res) {
        if (typeIndex) *typeIndex = long(t);
        if (refIndex) *refIndex = long(k);
        out = const_cast<SResRef*>(&fRefs[t][k]);
        return kKVNoErr;
      }
    }
  }
  return kKVErrResourceNotFound;
}

KVResult TKVResourceFile::Read(unsigned long offset, unsigned long length, void* dst) const {
  KVResult r = fFile->Seek(long(offset), IKVFile::kFromStart);
  if (r == kKVNoErr) r = fFile->Read(dst, length, nullptr);
  return r;
}

// A length that would run past the data area is refused (kKVErrEndOfFile)
// before anything is allocated or read.
KVResult TKVResourceFile::LoadResource(SResRef& ref, unsigned long type, bool loadData) {
  // Nothing to do when the data is present, or when the caller wants only the resource object and
  // it exists.
  if (ref.fResource && (ref.fResource->GetData() || !loadData)) return kKVNoErr;
  const std::uint32_t itemOffset = ref.fAttributesAndOffset & 0xFFFFFF;
  const unsigned long position = fDataOffset + itemOffset;
  std::uint32_t length = 0;
  // The reference forgets its resource; a resource that clients still hold
  // stays alive, detached, until their last release frees it.
  auto fail = [&](KVResult r) {
    // The reference is cleared first, so the next request makes a new resource instead of
    // returning the failed one.
    if (TKVResource* res = ref.fResource) {
      ref.fResource = nullptr;
      res->fDetached = true;
      if (res->fClients == 0) delete res;
    }
    return r;
  };
  if (loadData) {
    std::uint8_t lengthBytes[4];
    KVResult r = Read(position, 4, lengthBytes);
    if (r != kKVNoErr) return fail(r);
    length = loadBE32(lengthBytes);
    // The bytes begin after the 4-byte length field. In a data area of 100, an item at 40 may hold
    // at most 56 bytes, since 44 + 56 = 100.
    if (!Inside(std::uint64_t(itemOffset) + 4, length, fDataLength)) return fail(kKVErrEndOfFile);
  }
  void* data = nullptr;
  if (length > 0) {
    data = KVmalloc(length);
    if (!data) return fail(KVMemGetLastError());
  }
  TKVString255 name;
  if (ref.fNameOffset != -1) {
    const std::size_t at = std::size_t(std::uint16_t(ref.fNameOffset));
    name.FromText(reinterpret_cast<char const*>(fNames.data() + at + 1), fNames[at]);
  }
  if (!ref.fResource) {
    ref.fResource = new TKVResource(data, length, ref.fID, type, name, *this);
  } else {
    // A resource made earlier without data is filled in place, so pointers that clients already
    // hold stay valid.
    if (ref.fResource->fData) KVfree(ref.fResource->fData);
    ref.fResource->fData = data;
    ref.fResource->fSize = length;
  }
  // The resource already owns the buffer, so a failed read must not free it here; it goes when the
  // resource is destroyed.
  if (loadData && length > 0) {
    KVResult r = Read(position + 4, length, data);
    if (r != kKVNoErr) return fail(r);
  }
  return kKVNoErr;
}

// On success the caller holds one client and owes one ReleaseResource; on failure out is null.
KVResult TKVResourceFile::GetOneResource(unsigned long type, long id, TKVResource*& out, bool loadData) {
  out = nullptr;
  for (std::size_t t = 0; t < fTypes.size(); ++t) {
    if (fTypes[t].fType != type) continue;
    for (SResRef& ref : fRefs[t]) {
      // The ID is cut to 16 bits before comparing, so 65535 finds the resource with ID -1.
      if (ref.fID == std::int16_t(id)) {
        KVResult r = LoadResource(ref, type, loadData);
        if (r != kKVNoErr) return r;
        out = ref.fResource;
        out->AddClient();
        return kKVNoErr;
      }
    }
    // Only the first entry of a matching type is searched.
    return kKVErrResourceNotFound;
  }
  return kKVErrResourceNotFound;
}

// Only the pointer is cleared; the reference stays in the map, so the resource can be loaded
// again.
void TKVResourceFile::Forget(TKVResource const& res) {
  SResRef* ref = nullptr;
  if (FindResource(res, nullptr, nullptr, ref) == kKVNoErr) ref->fResource = nullptr;
}

KVResult TKVResourceFile::ReleaseResource(TKVResource const& res, bool destroy) {
  SResRef* ref = nullptr;
  if (FindResource(res, nullptr, nullptr, ref) != kKVNoErr) return kKVErrResourceNotFound;
  // A changed resource keeps its reference and its memory, and the caller is told so by the
  // result.
  if ((ref->fAttributesAndOffset >> 24) & kKVResAttrChanged) return kKVErrResourceChanged;
  ref->fResource = nullptr;
  if (destroy) {
    TKVResource* doomed = const_cast<TKVResource*>(&res);
    // The reference is already cleared, so the destructor must not go looking for it.
    doomed->fDetached = true;
    delete doomed;
  }
  return kKVNoErr;
}

// --- Indexed strings -----------------------------------------------------------------

KVResult TKVResourceFile::GetIndString(TKVString& str, short id, short index, bool thisFileOnly) {
  // A list that cannot be had here sends the search to the next file. A list that is found but has
  // no such index ends it, without trying further files.
  TKVResource* res = nullptr;
  KVResult r = GetOneResource(KVFourCC("STR#"), id, res, true);
  if (r != kKVNoErr) {
    if (!thisFileOnly && fNext) return fNext->GetIndString(str, id, index, false);
    return r;
  }
  TKVResourceStream stream(*res);
  const std::int16_t count = stream.ReadShort();
  if (stream.fail() || index < 1 || index > count) {
    r = kKVErrResourceNotFound;
  } else {
    // Strings have no index table, so the earlier ones are stepped over by their length bytes. For
    // "ab", "c", "def" and index 3, it skips 2 bytes, then 1, and then reads length 3.
    for (short i = 1; i < index && !stream.fail(); ++i) {
      unsigned char skip = 0;
      stream >> skip;
      if (!stream.fail()) stream.seek(skip, TKViostream::cur);
    }
    unsigned char length = 0;
    if (!stream.fail()) stream >> length;
    if (stream.fail()) {
      r = kKVErrResourceNotFound;
    } else {
      // A length byte is at most 255, so it always fits.
      char bytes[256];
      stream.read(bytes, length);
      if (stream.gcount() != length) {
        r = kKVErrEndOfFile;  // the string runs past the end of its list
      } else {
        str.FromText(bytes, length);
        str.TranslateAfterRead();
        r = kKVNoErr;
      }
    }
  }
  // Gives back the client added by GetOneResource; the read failures above set r instead of
  // returning, so that they reach this line too.
  res->ReleaseResource();
  return r;
}

// An index below 1 is refused before any resource is loaded; the search begins at the current file
// and may go on to those after it.
KVResult KVGetIndString(TKVString& str, short id, short index) {
  TKVResourceFile* current = TKVResourceFile::GetCurrentResourceFile();
  if (index < 1 || !current) return kKVErrResourceNotFound;
  return current->GetIndString(str, id, index, false);
}

// Needs a resource whose data is loaded: one made with loadData false has size 0 until then and
// gives an empty stream.
TKVResourceStream::TKVResourceStream(TKVResource& res)
    // An empty resource must not be taken for a NUL-terminated text.
    : TKVByteSwapStream(res.GetSize() ? static_cast<char*>(res.GetData()) : nullptr, long(res.GetSize())),
      fResource(&res) {}
