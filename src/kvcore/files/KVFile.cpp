// The portable half of the file object: names, types and copying.
#include "kvcore/files/KVFile.h"

#include <memory>
#include <string>

#include "kvcore/memory/KVMemory.h"
#include "kvcore/files/KVVolume.h"

namespace {

using U16 = std::u16string;

U16 Units(TKVStringUTF8 const& s) { return s.GetUTF16(); }

TKVStringUTF8 FromUnits(U16 const& u) {
  TKVStringUTF8 s;
  s.FromUTF16(u);
  return s;
}

constexpr char16_t kSep = u'/';

// Releases a counted file when the scope ends.
struct FileRef {
  // Must start null, because TKVFile::Create releases whatever the pointer already holds.
  TKVFile* p = nullptr;
  ~FileRef() { ReleaseIfNotNull(&p); }
};

}  // namespace

// Replaces separators one for one, so the length stays the same; the string is rebuilt only if
// something changed.
void TKVFile::CleanPathName(TKVStringUTF8& path) {
  U16 u = Units(path);
  bool changed = false;
  for (char16_t& c : u) {
    if (c == u'\\' || c == u':') {
      c = kSep;
      changed = true;
    }
  }
  if (changed) path = FromUnits(u);
}

void TKVFile::JustPathFromPathName(TKVStringUTF8& path) {
  U16 u = Units(path);
  std::size_t last = u.rfind(kSep);
  // Keeps the last separator: "/a/b.txt" gives "/a/", a folder path "/a/b/" stays whole, and a
  // name without a separator gives an empty path.
  path = FromUnits(last == U16::npos ? U16() : u.substr(0, last + 1));
}

KVResult TKVFile::CurrentFileInfo(APIFileInfo& info) const {
  info = fInfo;
  return kKVNoErr;
}

bool TKVFile::IsDirectory() const {
  // Asks through the virtual CurrentFileInfo, so a derived class that overrides it also decides
  // the answer here.
  APIFileInfo info;
  CurrentFileInfo(info);
  return info.fIsFolder != 0;
}

KVResult TKVFile::GetPhysicalSize(unsigned long& size) {
  GetSize(size);
  return kKVNoErr;
}

KVResult TKVFile::GetPermissions(EFilePermission& p) const {
  p = fPermission;
  return kKVNoErr;
}

KVResult TKVFile::GetFileFreeSpace(unsigned long long& bytes) {
  std::unique_ptr<TKVVolume> volume(TKVVolume::Create());
  KVResult r = volume->SetVolumeFromFile(this);
  // On failure the caller's value is left untouched, so the result must be checked before bytes is
  // used.
  if (r == kKVNoErr) bytes = volume->GetFreeDiskSpace();
  return r;
}

// --- Names -------------------------------------------------------------------

KVResult TKVFile::GetPathName(TKVStringUTF8& out) const {
  out = fPath;
  JustPathFromPathName(out);
  return kKVNoErr;
}

KVResult TKVFile::GetFileFullPathName(TKVStringUTF8& out) const {
  out = fPath;
  CleanPathName(out);
  return kKVNoErr;
}

KVResult TKVFile::GetFileName(TKVStringUTF8& out) const {
  TKVStringUTF8 cleaned = fPath;
  CleanPathName(cleaned);
  U16 u = Units(cleaned);
  if (IsDirectory()) {
    if (!u.empty() && u.back() == kSep) {
      // The search starts before the trailing separator: for "/a/b/" it finds index 2, the erase
      // leaves "b/", and the pop below gives "b".
      std::size_t before = u.size() >= 2 ? u.rfind(kSep, u.size() - 2) : U16::npos;
      if (before != U16::npos) u.erase(0, before + 1);
      if (!u.empty() && u.back() == kSep) u.pop_back();
    }
  } else {
    std::size_t last = u.rfind(kSep);
    if (last != U16::npos && last != 0) u.erase(0, last + 1);
  }
  out = FromUnits(u);
  return kKVNoErr;
}

KVResult TKVFile::GetBaseName(TKVStringUTF8& out) const {
  GetFileName(out);
  U16 u = Units(out);
  std::size_t dot = u.rfind(u'.');
  // Only the last dot counts, so "a.tar.gz" gives "a.tar".
  if (dot != U16::npos) out = FromUnits(u.substr(0, dot));
  return kKVNoErr;
}

KVResult TKVFile::SetBaseName(TKVStringUTF8 const& name) {
  TKVStringUTF8 cleaned = name;
  CleanPathName(cleaned);
  U16 u = Units(fPath);
  std::size_t last = u.rfind(kSep);
  // Everything after the last separator goes, the extension included: "/a/b.txt" with the name "c"
  // becomes "/a/c".
  if (last != U16::npos) fPath = FromUnits(u.substr(0, last + 1) + Units(cleaned));
  else fPath = cleaned;
  return kKVNoErr;
}

KVResult TKVFile::GetExtension(TKVStringUTF8& out) const {
  out.Empty();
  U16 u = Units(fPath);
  std::size_t sep = u.rfind(kSep);
  std::size_t dot = u.rfind(u'.');
  // A dot in a folder name is no extension: "/a.b/c" leaves out empty.
  if (dot != U16::npos && (sep == U16::npos || dot > sep)) out = FromUnits(u.substr(dot + 1));
  return kKVNoErr;
}

// Cuts the base name so that name + '.' + ext keeps within fgBaseNameLength + 1 + ext.
KVResult TKVFile::SetExtension(TKVStringUTF8 const& ext) {
  U16 u = Units(fPath);
  std::size_t sep = u.rfind(kSep);
  std::size_t start = sep == U16::npos ? 0 : sep + 1;
  std::size_t dot = u.rfind(u'.');
  // Only a dot in the last component is cut, so "/d.x/photo" keeps its folder name.
  // "/d/photo.jpeg" with "png" becomes "/d/photo.png".
  if (dot != U16::npos && dot >= start) u.erase(dot);
  // The limit counts UTF-16 units of the last component, not bytes, and is applied after the old
  // extension has gone.
  if (u.size() - start > fgBaseNameLength) u.erase(start + fgBaseNameLength);
  u += u'.';
  u += Units(ext);
  fPath = FromUnits(u);
  return kKVNoErr;
}

KVResult TKVFile::GetRelativeFileName(TKVStringUTF8& out, TKVStringUTF8 const& base) {
  out = fPath;
  TKVStringUTF8 upperPath = fPath, upperBase = base;
  upperPath.ToUpper();
  upperBase.ToUpper();
  U16 p = Units(upperPath), b = Units(upperBase);
  // Letter case is ignored in the comparison, but the result is cut from the original path. A path
  // that is not below base is returned whole.
  if (!b.empty() && p.compare(0, b.size(), b) == 0) {
    U16 u = Units(fPath);
    // Base is expected to end with a separator, which the result keeps: "/Docs/a.txt" with base
    // "/docs/" gives "/a.txt". SetWithRelativeFileName relies on that leading separator.
    out = FromUnits(u.substr(b.size() - 1));
  }
  return kKVNoErr;
}

KVResult TKVFile::SetWithRelativeFileName(TKVStringUTF8& rel, TKVStringUTF8 const& base, bool isFolder) {
  // Changes the caller's string as well, since rel is passed by reference.
  CleanPathName(rel);
  U16 r = Units(rel);
  TKVStringUTF8 path = rel;
  if (!r.empty() && r[0] == kSep) {
    U16 b = Units(base);
    // Drops the separator at the end of base, as rel brings its own: "/docs/" and "/a.txt" make
    // "/docs/a.txt". A rel without a leading separator is used as the path by itself.
    if (!b.empty()) b.pop_back();
    path = FromUnits(b + r);
  }
  return SetWithFullPathName(path, isFolder);
}

bool TKVFile::IsSameAs(IKVFile const& other) {
  TKVStringUTF8 a, b;
  // Compares the cleaned paths as text, case included, without asking the file system.
  GetFileFullPathName(a);
  other.GetFileFullPathName(b);
  return a == b;
}

bool TKVFile::IsValidDirectory() {
  if (!IsDirectory()) return false;
  TKVStringUTF8 name;
  GetFileName(name);
  return !(name == TKVStringUTF8(".svn"));
}

// --- Types ---------------------------------------------------------------------

KVResult TKVFile::GetKVFileType(unsigned long& id) const {
  unsigned long platformType = 0;
  KVResult r = GetPlatformFileType(platformType);
  if (r != kKVNoErr) return r;
  TKVFileTypeList* all = TKVFileType::GetAllTypes();
  if (!all) return kKVErrNotOpen;
  TKVFileType* entry = all->FindKVFileTypeThatContainsPlatformType(platformType);
  // A missing list and an unknown platform type give the same error, and id is written only on
  // success.
  if (!entry) return kKVErrNotOpen;
  id = entry->GetID();
  return kKVNoErr;
}

KVResult TKVFile::SetKVFileType(unsigned long const& id) {
  TKVFileTypeList* all = TKVFileType::GetAllTypes();
  TKVFileType* entry = all ? all->FindKVFileTypeByID(id) : nullptr;
  if (!entry) return kKVErrNotOpen;
  unsigned long current = 0;
  KVResult r = GetPlatformFileType(current);
  if (r != kKVNoErr) return r;
  // A file that already carries one of the entry's codes keeps it, even if it is not the first
  // one; an entry without codes has nothing to set. Both count as success.
  if (entry->ContainsPlatformType(current) || entry->CountPlatformTypes() == 0) return kKVNoErr;
  return SetPlatformFileType(entry->GetFirstPlatformType());
}

// --- Copying -------------------------------------------------------------------

// Copies the content into dest, then cuts dest to the copied length so that no
// tail of an older, longer file survives. A copy onto the file itself is refused
// (it would destroy the content). The result is the first error met.
KVResult TKVFile::CopyTo(IKVFile& dest, bool dataFromResource) {
  if (IsSameAs(dest)) return kKVErrFailed;
  EFilePermission destPermission = kReadWrite, ownPermission = kReadWrite;
  dest.GetPermissions(destPermission);
  GetPermissions(ownPermission);
  KVResult r = dest.SetPermissions(kWrite);
  if (r != kKVNoErr) return r;
  SetPermissions(kRead);
  // Once both permissions have been switched, each way out has to run this, or the two file
  // objects would keep the copy's one-way permissions.
  auto restore = [&] {
    dest.SetPermissions(destPermission);
    SetPermissions(ownPermission);
  };

  if (!dest.Exists()) {
    APIFileInfo own;
    GetFileInfo(own);
    APIFileInfo info;
    // Only these fields are carried over; the times and the read-only and invisible flags keep the
    // defaults of APIFileInfo.
    info.fIsFolder = own.fIsFolder;
    info.fDataSize = own.fDataSize;
    info.fResourceSize = own.fResourceSize;
    info.fType = own.fType;
    info.fCreator = own.fCreator;
    if (dataFromResource && own.fResourceSize != 0) {
      info.fDataSize = own.fResourceSize;
      info.fResourceSize = 0;
    }
    r = dest.CreateOnDisk();
    if (r == kKVNoErr) r = dest.SetFileInfo(info);
    if (r != kKVNoErr) {
      restore();
      return r;
    }
  }

  // Remembers who opened what, so that files the caller had open stay open afterwards.
  const bool openedDest = !dest.IsOpen();
  const bool openedOwn = !IsOpen();
  if (openedDest) r = dest.Open();
  if (r == kKVNoErr && openedOwn) r = Open();

  unsigned long size = 0;
  unsigned long copied = 0;
  if (r == kKVNoErr) r = GetSize(size);
  void* buffer = nullptr;
  unsigned long bufferSize = 16384;
  if (r == kKVNoErr) {
    while (!(buffer = KVmalloc(bufferSize)) && bufferSize > 512) bufferSize /= 2;
    if (!buffer) r = kKVErrOutOfMemory;
  }
  // A file that was already open may stand anywhere, so both are set to the start.
  if (r == kKVNoErr) r = dest.Seek(0, kFromStart);
  if (r == kKVNoErr) r = Seek(0, kFromStart);
  while (r == kKVNoErr && copied < size) {
    // The last round asks only for the rest: 40000 bytes go as 16384, 16384 and 7232.
    unsigned long want = size - copied < bufferSize ? size - copied : bufferSize;
    unsigned long got = 0;
    KVResult readResult = Read(buffer, want, &got);
    if (readResult != kKVNoErr && readResult != kKVErrEndOfFile) {
      r = readResult;
      break;
    }
    unsigned long written = 0;
    if (got > 0) r = dest.Write(buffer, got, &written);
    copied += written;
    if (r == kKVNoErr && readResult == kKVErrEndOfFile && copied < size)
      r = kKVErrEndOfFile;  // the source ended early: the copy is incomplete
  }
  if (r == kKVNoErr) r = dest.SetEOF(copied);
  if (buffer) KVfree(buffer);

  KVResult closeResult = kKVNoErr;
  if (openedOwn && IsOpen()) Close();
  if (openedDest && dest.IsOpen()) closeResult = dest.Close();
  // Closing the destination can fail too; that error counts only if nothing failed earlier.
  if (r == kKVNoErr) r = closeResult;
  restore();
  unsigned long typeID = 0;
  // The result is ignored, so a type that cannot be carried over does not fail the copy.
  if (GetKVFileType(typeID) == kKVNoErr) dest.SetKVFileType(typeID);
  return r;
}

// The source goes only after a complete copy.
KVResult TKVFile::MoveTo(IKVFile& dest) {
  KVResult r = CopyTo(dest, false);
  if (r != kKVNoErr) return r;
  // An error from here means that the copy is complete but the source could not be removed.
  return Remove(false);
}

KVResult TKVFile::CopyRecursive(IKVFile& dest) {
  if (!Exists() || IsDirectory() != dest.IsDirectory()) return kKVErrCopyMismatch;
  if (!IsDirectory()) return CopyTo(dest, false);

  // A folder copied into itself would never end.
  TKVStringUTF8 own, target;
  GetFileFullPathName(own);
  dest.GetFileFullPathName(target);
  U16 o = Units(own), t = Units(target);
  // Own ends with a separator, so "/a/b/" matches the target "/a/b/c/" but not the sibling
  // "/a/bc/". The folder itself as target is refused as well.
  if (t.compare(0, o.size(), o) == 0) return kKVErrCopyMismatch;

  KVResult r = kKVNoErr;
  if (!dest.Exists()) r = dest.CreateOnDisk();
  if (r != kKVNoErr) return r;
  std::unique_ptr<TKVFileIterator> it(TKVFileIterator::Create(own, nullptr, false));
  // One pair of file objects serves the whole loop and is renamed for each entry; both are
  // released on every return.
  FileRef entry, copy;
  if (Create(&entry.p) != kKVNoErr || Create(&copy.p) != kKVNoErr) return kKVErrOutOfMemory;
  for (it->First(entry.p); it->More() && r == kKVNoErr; it->Next(entry.p)) {
    TKVStringUTF8 name;
    entry.p->GetFileName(name);
    bool folder = entry.p->IsDirectory();
    copy.p->SetWithFullPathName(target + name, folder);
    // Subfolders come back through this method and files end in CopyTo. The first error stops the
    // walk, and what was copied before it stays.
    r = entry.p->CopyRecursive(*copy.p);
  }
  return r;
}

// --- File types ------------------------------------------------------------------

namespace {
// Borrowed: SetAllTypes neither copies the list nor frees the one it replaces, so the installer
// must keep it alive while it is in use.
TKVFileTypeList* gAllFileTypes = nullptr;
}

TKVFileType::TKVFileType(TKVFileType const& other)
    : fPlatformTypes(other.fPlatformTypes), fID(other.fID), fName(other.fName), fExtra(other.fExtra) {}

TKVFileType& TKVFileType::operator=(TKVFileType const& other) {
  if (this != &other) {
    fPlatformTypes = other.fPlatformTypes;
    fID = other.fID;
    fName = other.fName;
    fExtra = other.fExtra;
  }
  return *this;
}

bool TKVFileType::ContainsPlatformType(unsigned long const& code) const {
  for (std::uint32_t i = 0; i < fPlatformTypes.GetElemCount(); ++i)
    if (fPlatformTypes[i] == code) return true;
  return false;
}

bool TKVFileType::AddPlatformType(unsigned long const& code) {
  if (ContainsPlatformType(code)) return true;
  // The order of adding matters, because SetKVFileType writes the first code to files that have
  // none of them.
  return fPlatformTypes.AddElem(code);
}

unsigned long TKVFileType::GetFirstPlatformType() const {
  // 0 stands for "no codes"; SetKVFileType checks the count beforehand and so never writes this 0.
  return fPlatformTypes.GetElemCount() ? fPlatformTypes[0] : 0;
}

unsigned long TKVFileType::CountPlatformTypes() const { return fPlatformTypes.GetElemCount(); }

TKVFileTypeList* TKVFileType::GetAllTypes() { return gAllFileTypes; }

void TKVFileType::SetAllTypes(TKVFileTypeList* list) { gAllFileTypes = list; }

TKVFileType* TKVFileTypeList::FindKVFileTypeByID(unsigned long id) const {
  // Returns the list's own element, not a copy, so the pointer must not be kept across changes
  // that move the storage.
  for (std::uint32_t i = 0; i < GetElemCount(); ++i)
    if (Pointer(i)->GetID() == id) return Pointer(i);
  return nullptr;
}

TKVFileType* TKVFileTypeList::FindKVFileTypeThatContainsPlatformType(unsigned long const& code) const {
  // If several entries hold the same code, the first in list order wins, so that order decides
  // which ID GetKVFileType reports.
  for (std::uint32_t i = 0; i < GetElemCount(); ++i)
    if (Pointer(i)->ContainsPlatformType(code)) return Pointer(i);
  return nullptr;
}

std::uint32_t ExtractFileExtension(TKVStringUTF8 const& path) {
  U16 u = Units(path);
  std::size_t sep = u.rfind(kSep);
  std::size_t dot = u.rfind(u'.');
  if (dot == U16::npos || (sep != U16::npos && dot < sep)) return 0;
  U16 ext = u.substr(dot + 1);
  // Three characters are all that fit below the dot's byte; "jpeg" has four and gives 0.
  if (ext.empty() || ext.size() > 3) return 0;
  std::uint32_t code = std::uint32_t('.') << 24;
  // Characters fill the bytes from high to low: "jpg" becomes 0x2E4A5047, and "c" becomes
  // 0x2E430000 with the unused bytes left 0.
  int shift = 16;
  for (char16_t c : ext) {
    if (c > 0x7F) return 0;  // a code holds bytes; other characters have no code
    // Upper-cases ASCII letters only, so the code does not depend on the locale, and "jpg" and
    // "JPG" match.
    if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
    code |= std::uint32_t(c) << shift;
    shift -= 8;
  }
  return code;
}
