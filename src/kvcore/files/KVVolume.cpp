/*
 * Describes mounted volumes by joining the mount table, which gives names and types, with statvfs,
 * which gives sizes and flags. A volume is found from a file's path, by name or by iteration, and
 * all three end in Fill. The table is read afresh for each lookup, so nothing here caches mounts.
 */
#include "kvcore/files/KVVolume.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mntent.h>
#include <string>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <vector>

#include "kvcore/files/KVFile.h"
#include "kvcore/KVPlatformUtilities.h"

namespace {

struct Mount {
  std::string point;
  std::string type;
};

// File systems that hold no files of the user.
bool IsPseudo(std::string const& type) {
  static char const* const kPseudo[] = {"proc",      "sysfs",      "cgroup",  "cgroup2",     "devpts",
                                        "mqueue",    "securityfs", "debugfs", "tracefs",     "pstore",
                                        "bpf",       "configfs",   "fusectl", "binfmt_misc", "autofs",
                                        "hugetlbfs", "rpc_pipefs", "nsfs"};
  for (char const* p : kPseudo)
    if (type == p) return true;
  return false;
}

bool IsNetwork(std::string const& type) {
  static char const* const kNetwork[] = {"nfs", "nfs4", "cifs",  "smb3",      "smbfs",
                                         "9p",  "afs",  "ncpfs", "fuse.sshfs"};
  for (char const* p : kNetwork)
    if (type == p) return true;
  return false;
}

std::vector<Mount> Mounts() {
  std::vector<Mount> mounts;
  FILE* table = setmntent("/proc/self/mounts", "r");
  if (!table) return mounts;
  // getmntent reuses its storage on the next call, so the strings are copied into the Mount at
  // once.
  while (mntent* m = getmntent(table)) {
    if (!IsPseudo(m->mnt_type)) mounts.push_back({m->mnt_dir, m->mnt_type});
  }
  endmntent(table);
  return mounts;
}

std::string NameOfMount(std::string const& point) {
  // The root has no last part; without this case its name would be empty. "/media/usb" gives
  // "usb".
  if (point == "/") return "/";
  std::size_t slash = point.find_last_of('/');
  return slash == std::string::npos ? point : point.substr(slash + 1);
}

// The mount that holds path: the longest mount point that is a prefix of it.
Mount MountOf(std::string const& path) {
  // Stands when no entry matches, as with an unreadable table; the empty type then counts as not a
  // network.
  Mount best{"/", ""};
  for (Mount const& m : Mounts()) {
    const std::string& p = m.point;
    // The prefix must end at a path boundary: "/home" holds "/home/x" but not "/homework".
    bool prefix =
        path.compare(0, p.size(), p) == 0 && (p == "/" || path.size() == p.size() || path[p.size()] == '/');
    // On equal length the later entry wins, since a later mount on the same point covers the
    // earlier one.
    if (prefix && p.size() >= best.point.size()) best = m;
  }
  return best;
}

class TPOSIX_KVVolume : public TKVVolume {
 public:
  TPOSIX_KVVolume() { Initialize(); }

  KVResult Fill(std::string const& path, Mount const& mount) {
    // Clears the sizes and flags but not fName, so after a failure the earlier name remains.
    Initialize();
    struct statvfs vs {};
    if (statvfs(path.c_str(), &vs) != 0) return ErrnoToKVErr(errno);
    fTotalBytes = std::uint64_t(vs.f_blocks) * vs.f_frsize;
    // f_bavail counts the blocks open to ordinary users, so blocks reserved for root show up as
    // used: of 100 blocks with 15 available, 85 are used.
    fFreeBytes = std::uint64_t(vs.f_bavail) * vs.f_frsize;
    fUsedBytes = fTotalBytes >= fFreeBytes ? fTotalBytes - fFreeBytes : 0;
    fReadOnly = (vs.f_flag & ST_RDONLY) ? 1 : 0;
    fNetwork = IsNetwork(mount.type) ? 1 : 0;
    fName = TKVDynamicString(NameOfMount(mount.point).c_str());
    return kKVNoErr;
  }

  KVResult SetVolumeFromFile(TKVFile const* file) override {
    if (!file) return kKVErrFailed;
    TKVStringUTF8 folder;
    file->GetPathName(folder);
    std::string path = folder.ToUTF8();
    if (path.empty()) path = ".";
    // Walk up to the nearest folder that exists.
    struct statvfs vs {};
    while (statvfs(path.c_str(), &vs) != 0) {
      if (errno != ENOENT && errno != ENOTDIR) return ErrnoToKVErr(errno);
      // The search starts before the last character to step over a trailing slash: "/a/b/" becomes
      // "/a". A relative path with no slash left ends as not found.
      std::size_t slash = path.find_last_of('/', path.size() > 1 ? path.size() - 2 : 0);
      if (slash == std::string::npos) return ErrnoToKVErr(ENOENT);
      path = slash == 0 ? "/" : path.substr(0, slash);
    }
    // Mount points are compared as text, so links are resolved first; otherwise a link into
    // another volume would match the volume that holds the link.
    char resolved[PATH_MAX];
    std::string real = realpath(path.c_str(), resolved) ? resolved : path;
    return Fill(real, MountOf(real));
  }

  KVResult SetVolumeByName(TKVString const& name) override {
    std::string wanted = name;
    // A lone ":" is kept, so the wanted name does not become empty here.
    if (wanted.size() > 1 && wanted.back() == ':') wanted.pop_back();
    for (Mount const& m : Mounts())
      if (m.point == wanted || NameOfMount(m.point) == wanted) return Fill(m.point, m);
    return kKVErrNotFound;
  }
};

class TPOSIX_KVVolumeIterator : public TKVVolumeIterator {
 public:
  // fMore says whether this call filled volume, so test More() after First or Next and before
  // using the volume. Mounts that statvfs refuses are skipped. The cast requires a volume made by
  // TKVVolume::Create.
  void Next(TKVVolume& volume) override {
    fMore = false;
    std::vector<Mount> mounts = Mounts();
    while (fIndex < mounts.size()) {
      Mount const& m = mounts[fIndex++];
      if (static_cast<TPOSIX_KVVolume&>(volume).Fill(m.point, m) == kKVNoErr) {
        fMore = true;
        return;
      }
    }
  }
};

}  // namespace

void TKVVolume::Initialize() {
  fReadOnly = fHardwareLocked = fNetwork = fEjected = 0;
  fFreeBytes = fUsedBytes = fTotalBytes = 0;
}

TKVVolume* TKVVolume::Create() { return new TPOSIX_KVVolume(); }

void TKVVolumeIterator::First(TKVVolume& volume) {
  fIndex = 0;
  fFirst = false;
  Next(volume);
}

TKVVolumeIterator* TKVVolumeIterator::Create() { return new TPOSIX_KVVolumeIterator(); }
