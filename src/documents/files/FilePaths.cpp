/*
 * Turns file references, folder-and-name pairs and length-prefixed names into UTF-8 paths, and
 * answers a few questions about the files behind them. Most conversions pass through NodePath,
 * which needs an existing node; for a file yet to be made, its folder is resolved and the name
 * appended. In these paths a trailing "/" marks a folder. Functions returning bool write their
 * result only on success, except the char buffer form, which empties its buffer first. The install
 * folders are looked up once and kept in documents_state.
 */
#include "documents/files/FilePaths.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

#include "documents/DocumentsHooks.h"
#include "documents/DocumentsState.h"

namespace {

std::string WithSeparator(std::string path) {
  // An empty path becomes "/", the root, so callers for whom empty means "no folder" must test for
  // that first.
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// A length-prefixed name (system encoding) as UTF-8.
std::string FromPString(unsigned char const* name) {
  return name ? TKVStringUTF8(name).ToUTF8() : std::string();
}

TKVStringUTF8 Utf8(std::string const& text) {
  TKVStringUTF8 s;
  s.FromCPtr(text.c_str());
  return s;
}

// The canonical path of an existing node, "/" after a folder.
std::optional<std::string> NodePath(std::string const& path) {
  if (path.empty()) return std::nullopt;
  // Resolves links, "." and ".."; the result is allocated by realpath and must be freed.
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return std::nullopt;
  std::string result = real;
  std::free(real);
  struct stat st {};
  if (::stat(result.c_str(), &st) != 0) return std::nullopt;
  if (S_ISDIR(st.st_mode)) result = WithSeparator(result);
  // The limit is applied after the "/" has been added, so that byte counts too.
  if (result.size() > kNodePathBytes) return std::nullopt;
  return result;
}

std::string Join(FSSpec const& spec) {
  // An empty name makes the spec stand for the folder itself.
  return spec.name.empty() ? spec.folder : WithSeparator(spec.folder) + spec.name;
}

}  // namespace

bool GetPathFromFSRef(TKVStringUTF8& out, FSRef const* ref) {
  if (!ref) return false;
  auto path = NodePath(ref->path);
  if (!path) return false;
  out.FromCPtr(path->c_str());
  return true;
}

// Only the folder has to exist; the child is appended as given and not looked up. Folder "/a/b"
// and child "c" give "/a/b/c", or "/a/b/c/" with isFolder.
bool GetPathFromFSRef(TKVStringUTF8& out, FSRef const* folder, TKVStringUTF8 const& child, bool isFolder) {
  if (!folder) return false;
  auto path = NodePath(folder->path);
  if (!path) return false;
  std::string result = WithSeparator(*path) + child.ToUTF8();
  if (isFolder) result += '/';
  if (result.size() > kChildPathBytes) return false;
  out.FromCPtr(result.c_str());
  return true;
}

bool GetPathFromFSSpec(TKVStringUTF8& out, FSSpec const* spec) {
  if (!spec) return false;
  FSRef item{Join(*spec)};
  if (GetPathFromFSRef(out, &item)) return true;
  struct stat st {};
  // Goes on only when nothing at all has that name. lstat also finds a dangling link, which is
  // refused here, as is any error other than ENOENT, such as a folder that may not be searched.
  if (::lstat(item.path.c_str(), &st) == 0 || errno != ENOENT || spec->name.empty()) return false;
  FSRef parent;
  if (!GetFSRefParentFromFSSpec(spec, &parent)) return false;
  return GetPathFromFSRef(out, &parent, Utf8(spec->name), false);
}

bool GetPathFromFSSpec(char* buffer, unsigned long size, FSSpec const* spec) {
  if (!buffer || size == 0) return false;
  // Emptied first, so the caller finds an empty string after a failure.
  buffer[0] = 0;
  TKVStringUTF8 path;
  if (!GetPathFromFSSpec(path, spec)) return false;
  // The bytes of the UTF-8 text, not its UTF-16 units: a multi-byte name takes more room.
  std::string const bytes = path.ToUTF8();
  // One byte more for the terminator: a path of 10 bytes needs a size of 11. A path that does not
  // fit is refused, never cut.
  if (bytes.size() + 1 > size) return false;
  std::memcpy(buffer, bytes.c_str(), bytes.size() + 1);
  return true;
}

bool GetPathFromParams(TKVStringUTF8& out, TKVStringUTF8 const& folder, unsigned char const* name) {
  FSSpec spec{folder.ToUTF8(), FromPString(name)};
  return GetPathFromFSSpec(out, &spec);
}

bool GetPathAndFileNameFromParams(TKVStringUTF8& folderOut, TKVStringUTF8& nameOut,
                                  TKVStringUTF8 const& folder, unsigned char const* name) {
  TKVStringUTF8 path;
  if (!GetPathFromParams(path, folder, name)) return false;
  std::string const text = path.ToUTF8();
  // "/a/b/c.tif" splits into "/a/b/" and "c.tif". When the item is a folder, its path ends in "/"
  // and the name comes out empty.
  std::size_t const slash = text.rfind('/');
  folderOut.FromCPtr(text.substr(0, slash + 1).c_str());
  nameOut.FromCPtr(text.substr(slash + 1).c_str());
  return true;
}

TKVStringUTF8 GetUserFolderFile(TKVStringUTF8 const& name) {
  auto folder = documents_hooks().user_folder;
  std::string const base = folder ? folder() : std::string();
  // Without a user folder the name is returned as it came.
  if (base.empty()) return name;
  return Utf8(WithSeparator(base) + name.ToUTF8());
}

bool make_local_FSRef(FSRef* out, unsigned char const* name) {
  if (!out || !name) return false;
  std::string const leaf(reinterpret_cast<char const*>(name + 1), name[0]);
  // Only a plain name passes, so the result always lies directly in the user folder. Whether the
  // file exists is not checked.
  if (leaf.empty() || leaf == "." || leaf == ".." || leaf.find('/') != std::string::npos) return false;
  auto folder = documents_hooks().user_folder;
  std::string const base = folder ? folder() : std::string();
  if (base.empty()) return false;
  out->path = WithSeparator(base) + leaf;
  return true;
}

bool pathname_to_cfs(unsigned char const* path, FSSpec* spec) {
  if (!path || !spec) return false;
  std::string const text(reinterpret_cast<char const*>(path + 1), path[0]);
  std::size_t const slash = text.rfind('/');
  // Takes absolute paths with something after the last "/": "/a/b" gives folder "/a/" and name
  // "b", while "/a/" is refused. The test for empty comes first because front() needs a character.
  if (text.empty() || text.front() != '/' || slash == text.size() - 1) return false;
  std::string const leaf = text.substr(slash + 1);
  if (leaf == "." || leaf == "..") return false;
  std::string const folder = text.substr(0, slash + 1);
  struct stat st {};
  // The folder must exist, but the file itself need not.
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  spec->folder = folder;
  spec->name = leaf;
  return true;
}

bool GetFSRefParentFromFSSpec(FSSpec const* spec, FSRef* parent) {
  if (!spec || !parent) return false;
  struct stat st {};
  if (spec->folder.empty() || ::stat(spec->folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  parent->path = spec->folder;
  return true;
}

// Returns 0 or an errno value, not one of the classic file codes. The child must exist, though a
// dangling link counts as existing.
int FSMakeFSRefChild(FSRef const* folder, TKVStringUTF8 const& name, FSRef* child) {
  if (!folder || !child) return EINVAL;
  std::string const path = WithSeparator(folder->path) + name.ToUTF8();
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return errno;
  child->path = path;
  return 0;
}

bool GetInstallFolderFSRef(FSRef* out, bool executableFolder) {
  if (!out) return false;
  DocumentsState& s = documents_state;
  if (!s.installFoldersFound) {
    // Set before the attempt, so a failed lookup is not repeated and later calls return false from
    // the empty strings.
    s.installFoldersFound = true;
    char buffer[PATH_MAX + 1];
    ssize_t const n = ::readlink("/proc/self/exe", buffer, PATH_MAX);
    if (n > 0) {
      // readlink adds no terminator, so the string is built from the length it returned.
      std::string const exe(buffer, std::size_t(n));
      std::size_t const slash = exe.rfind('/');
      if (slash != std::string::npos) {
        s.executableFolder = exe.substr(0, slash + 1);
        // "/opt/app/bin/prog" gives "/opt/app/bin/" as executable folder and "/opt/app/" as
        // install folder. A program directly in "/" has no folder above, and the install folder
        // stays empty.
        std::size_t const above = slash > 0 ? exe.rfind('/', slash - 1) : std::string::npos;
        if (above != std::string::npos) s.installFolder = exe.substr(0, above + 1);
      }
    }
  }
  std::string const& found = executableFolder ? s.executableFolder : s.installFolder;
  if (found.empty()) return false;
  out->path = found;
  return true;
}

bool FSIsFileReadOnly(FSRef const* ref) {
  struct stat st {};
  // A file that is missing or cannot be examined counts as read only.
  if (!ref || ::stat(ref->path.c_str(), &st) != 0) return true;
  // Looks at the owner's write bit alone, whoever the current user is.
  return (st.st_mode & S_IWUSR) == 0;
}

bool FSIsFileReadOnly(TKVStringUTF8 const& folder, unsigned char const* name) {
  FSRef const parent{folder.ToUTF8()};
  FSRef item;
  if (parent.path.empty() || FSMakeFSRefChild(&parent, Utf8(FromPString(name)), &item) != 0) return true;
  return FSIsFileReadOnly(&item);
}

// Nothing is stored; the arguments are ignored and each call reports 0.
int SetFiletypeAndCreator(FSSpec const*, std::uint32_t, std::uint32_t) { return 0; }

void DeleteFile(TKVStringUTF8 const& path) {
  std::string const p = path.ToUTF8();
  struct stat st {};
  // lstat does not follow links, so a link is removed itself and its target stays. Folders are
  // left alone, and the caller is not told of a failure.
  if (p.empty() || ::lstat(p.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return;
  ::unlink(p.c_str());
}
