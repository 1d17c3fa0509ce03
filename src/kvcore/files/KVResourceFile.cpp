#include "kvcore/files/KVResourceFile.h"

#include <cstring>
#include <memory>
#include <optional>

#include "kvcore/memory/KVMemory.h"
#include "kvcore/files/KVStream.h"

namespace {

TKVPtrArray<TResFileReference>* sOpenedFiles = nullptr;

// The store's result codes in the library's terms.
KVResult FromStoreError(short e) {
  switch (e) {
    case platform::kResOK:
      return kKVNoErr;
    case platform::kResFileNotFound:
      return kKVErrNotFound;
    case platform::kResPermissionErr:
      return kKVErrPermission;
    case platform::kResMemFull:
      return kKVErrOutOfMemory;
    case platform::kResNotFound:
      return kKVErrResourceNotFound;
    case platform::kResIOErr:
      return kKVErrVolumeIO;
    default:
      return kKVErrFailed;  // a damaged map among them
  }
}

}  // namespace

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
  if (!fData && size != 0) fData = KVmalloc(size);
}

TKVResource::~TKVResource() {
  if (!fDetached && fFile) fFile->Forget(*this);
  if (fData) KVfree(fData);
}

void TKVResource::ReleaseResource() {
  if (fClients > 0 && --fClients > 0) return;
  if (fDetached || !fFile) {
    delete this;
    return;
  }
  // The file destroys it, or keeps it attached when its reference is marked changed; when no
  // reference of the file holds it, nobody else would free it.
  if (fFile->ReleaseResource(*this, true) == kKVErrResourceNotFound) delete this;
}

void TKVResource::MarkChanged() {
  SResRef* ref = nullptr;
  if (!fDetached && fFile && fFile->FindResource(*this, nullptr, nullptr, ref) == kKVNoErr)
    ref->fAttributes |= kKVResAttrChanged;
}

// --- Opening ----------------------------------------------------------------------

KVResult TKVResourceFile::Open(TKVStringUTF8 const& path, TKVResourceFile*& out) {
  out = nullptr;
  TKVStringUTF8 utf8(path);
  auto res = std::unique_ptr<TKVResourceFile>(new TKVResourceFile());
  platform::ResourceStore& store = res->fStore;
  if (store.OpenFile(utf8.StrGet(), platform::kResPermRead) == -1) return FromStoreError(store.LastError());

  // The types and references in the order of the map. Listing a resource
  // fetches a copy, which is let go at once.
  const int typeCount = store.CountOneTypes();
  for (int t = 1; t <= typeCount; ++t) {
    const std::optional<platform::ResType> type = store.GetOneIndexedType(t);
    if (!type) return FromStoreError(store.LastError());
    const int count = store.CountOne(*type);
    std::vector<SResRef> refs;
    for (int k = 1; k <= count; ++k) {
      platform::ResourceHandle stored = store.GetOneIndexed(*type, k);
      if (!stored) return FromStoreError(store.LastError());
      refs.push_back(SResRef{stored->id(), stored->attributes(), nullptr});
      store.Release(stored);
    }
    res->fTypes.push_back(SResType{*type, std::int16_t(count - 1)});
    res->fRefs.push_back(std::move(refs));
  }

  if (!sOpenedFiles) sOpenedFiles = new TKVPtrArray<TResFileReference>();
  auto* entry = new TResFileReference{res.get()};
  if (!sOpenedFiles->AddElem(entry)) {
    delete entry;
    return kKVErrOutOfMemory;
  }
  out = res.release();
  return kKVNoErr;
}

TKVResourceFile::~TKVResourceFile() {
  // Resources that clients still hold live on, detached, until released;
  // the others (such as changed ones that refused a release) go with the file.
  for (auto& refs : fRefs)
    for (SResRef& ref : refs)
      if (TKVResource* res = ref.fResource) {
        ref.fResource = nullptr;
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

// Copies the resource out of the store (its data only when loadData).
KVResult TKVResourceFile::LoadResource(SResRef& ref, unsigned long type, bool loadData) {
  if (ref.fResource && (ref.fResource->GetData() || !loadData)) return kKVNoErr;
  // The reference forgets its resource; a resource that clients still hold
  // stays alive, detached, until their last release frees it.
  auto fail = [&](KVResult r) {
    if (TKVResource* res = ref.fResource) {
      ref.fResource = nullptr;
      res->fDetached = true;
      if (res->fClients == 0) delete res;
    }
    return r;
  };
  platform::ResourceHandle stored = fStore.GetOne(platform::ResType(type), ref.fID);
  if (!stored) return fail(FromStoreError(fStore.LastError()));
  const std::uint32_t length = loadData ? std::uint32_t(stored->data.size()) : 0;
  void* data = nullptr;
  if (length > 0) {
    data = KVmalloc(length);
    if (!data) {
      fStore.Release(stored);
      return fail(KVMemGetLastError());
    }
    std::memcpy(data, stored->data.data(), length);
  }
  TKVString255 name;
  if (stored->hasName()) name.FromText(stored->name().data(), std::uint32_t(stored->name().size()));
  fStore.Release(stored);
  if (!ref.fResource) {
    ref.fResource = new TKVResource(data, length, ref.fID, type, name, *this);
  } else {
    if (ref.fResource->fData) KVfree(ref.fResource->fData);
    ref.fResource->fData = data;
    ref.fResource->fSize = length;
  }
  return kKVNoErr;
}

KVResult TKVResourceFile::GetOneResource(unsigned long type, long id, TKVResource*& out, bool loadData) {
  out = nullptr;
  for (std::size_t t = 0; t < fTypes.size(); ++t) {
    if (fTypes[t].fType != type) continue;
    for (SResRef& ref : fRefs[t]) {
      if (ref.fID == std::int16_t(id)) {
        KVResult r = LoadResource(ref, type, loadData);
        if (r != kKVNoErr) return r;
        out = ref.fResource;
        out->AddClient();
        return kKVNoErr;
      }
    }
    return kKVErrResourceNotFound;
  }
  return kKVErrResourceNotFound;
}

void TKVResourceFile::Forget(TKVResource const& res) {
  SResRef* ref = nullptr;
  if (FindResource(res, nullptr, nullptr, ref) == kKVNoErr) ref->fResource = nullptr;
}

KVResult TKVResourceFile::ReleaseResource(TKVResource const& res, bool destroy) {
  SResRef* ref = nullptr;
  if (FindResource(res, nullptr, nullptr, ref) != kKVNoErr) return kKVErrResourceNotFound;
  if (ref->fAttributes & kKVResAttrChanged) return kKVErrResourceChanged;
  ref->fResource = nullptr;
  if (destroy) {
    TKVResource* doomed = const_cast<TKVResource*>(&res);
    doomed->fDetached = true;
    delete doomed;
  }
  return kKVNoErr;
}

// --- Indexed strings -----------------------------------------------------------------

KVResult TKVResourceFile::GetIndString(TKVString& str, short id, short index, bool thisFileOnly) {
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
  res->ReleaseResource();
  return r;
}

KVResult KVGetIndString(TKVString& str, short id, short index) {
  TKVResourceFile* current = TKVResourceFile::GetCurrentResourceFile();
  if (index < 1 || !current) return kKVErrResourceNotFound;
  return current->GetIndString(str, id, index, false);
}

TKVResourceStream::TKVResourceStream(TKVResource& res)
    // An empty resource must not be taken for a NUL-terminated text.
    : TKVByteSwapStream(res.GetSize() ? static_cast<char*>(res.GetData()) : nullptr, long(res.GetSize())),
      fResource(&res) {}

TKViostream& TKVResourceStream::write(char const* src, long count) {
  long const before = pcount();
  TKVByteSwapStream::write(src, count);
  if (pcount() != before) fResource->MarkChanged();
  return *this;
}
