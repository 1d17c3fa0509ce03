/*
 * Packs a folder into a ZIP file and unpacks one into a new folder. Both directions build their
 * result under a temporary name beside the destination and rename it into place only when it is
 * complete, while a Cleanup removes the unfinished one on an earlier return. libarchive is reached
 * through a table of function pointers that Lib() fills on first use, so both entry points look at
 * the table's error before they call through it. The helpers describe a failure in a text, which
 * Fail hands to the caller together with the failure code.
 */
#include "workspace/archives/Compression.h"

#include <archive.h>
#include <archive_entry.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The versioned run-time name: the plain "libarchive.so" usually comes only with development
// packages.
constexpr const char* kArchiveFile = "libarchive.so.13";

// libarchive is loaded when an archive is first packed or unpacked, not at program start: it and
// the compression and XML libraries it needs would cost every start-up their loading and memory.
#define JOT_ARCHIVE_FUNCTIONS(F)     \
  F(archive_entry_filetype)          \
  F(archive_entry_free)              \
  F(archive_entry_hardlink)          \
  F(archive_entry_new)               \
  F(archive_entry_pathname)          \
  F(archive_entry_set_filetype)      \
  F(archive_entry_set_mtime)         \
  F(archive_entry_set_pathname)      \
  F(archive_entry_set_perm)          \
  F(archive_entry_set_size)          \
  F(archive_error_string)            \
  F(archive_format)                  \
  F(archive_read_data)               \
  F(archive_read_free)               \
  F(archive_read_new)                \
  F(archive_read_next_header)        \
  F(archive_read_open_filename)      \
  F(archive_read_support_format_zip) \
  F(archive_write_close)             \
  F(archive_write_data)              \
  F(archive_write_free)              \
  F(archive_write_header)            \
  F(archive_write_new)               \
  F(archive_write_open_fd)           \
  F(archive_write_set_format_zip)

// One pointer for each function in the list above, under the function's own name, so a call reads
// Lib().archive_read_new(). A further function has to be added to that list only: the members and
// their lookup both expand from it.
struct ArchiveLibrary {
// The type comes from the library's header, so calls through the pointer are checked like direct
// ones.
#define JOT_ARCHIVE_POINTER(name) decltype(&::name) name = nullptr;
  JOT_ARCHIVE_FUNCTIONS(JOT_ARCHIVE_POINTER)
#undef JOT_ARCHIVE_POINTER
  std::string error;  // empty when every function was found
};

// The library's functions: Compress and Decompress see that it loaded before anything calls one.
const ArchiveLibrary& Lib() {
  // Filled once, on the first call. A failed load is remembered too: it is not tried again before
  // the program ends, and each later Compress or Decompress reports the same text.
  static const ArchiveLibrary library = [] {
    ArchiveLibrary loaded;
    // Kept loaded to the end, as a library linked at start would be.
    void* handle = dlopen(kArchiveFile, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = dlerror();
      loaded.error = std::string(kArchiveFile) + " cannot be loaded (" + (why ? why : "not found") + ")";
      return loaded;
    }
// Looks the function up by its own spelling. The lookup goes on after a missing one, but `error`
// keeps the first name that was not found.
#define JOT_ARCHIVE_RESOLVE(name)                                              \
  loaded.name = reinterpret_cast<decltype(loaded.name)>(dlsym(handle, #name)); \
  if (!loaded.name && loaded.error.empty()) loaded.error = std::string(kArchiveFile) + " has no " #name;
    JOT_ARCHIVE_FUNCTIONS(JOT_ARCHIVE_RESOLVE)
#undef JOT_ARCHIVE_RESOLVE
    return loaded;
  }();
  return library;
}

// These deleters let unique_ptr release libarchive's objects on each return path. A unique_ptr
// holding null does not call its deleter.
struct ReaderFree {
  void operator()(archive* a) const { Lib().archive_read_free(a); }
};
struct WriterFree {
  void operator()(archive* a) const { Lib().archive_write_free(a); }
};
struct EntryFree {
  void operator()(archive_entry* e) const { Lib().archive_entry_free(e); }
};

std::string Quoted(const std::string& text) { return "\xE2\x80\x9C" + text + "\xE2\x80\x9D"; }

// Adds the dot itself, so the extension is passed without one: "Archive" and "tws" give
// "Archive.tws". A null extension leaves the path as it is, and a null path counts as empty.
std::string WithExtension(const char* path, const char* extension) {
  std::string out = path ? path : "";
  if (extension) out += std::string(".") + extension;
  return out;
}

// Lets a failure be reported and returned in one statement. The text is dropped when the caller
// passed no `problem`.
std::int16_t Fail(std::string* problem, std::string text) {
  if (problem) *problem = std::move(text);
  return Compression::kFailed;
}

// Reads the text out of the archive object, so it has to be called before that object is freed.
// The library gives null when it recorded no error.
std::string ArchiveError(archive* a) {
  const char* text = Lib().archive_error_string(a);
  return text ? text : "unknown error";
}

// Removes a file or folder on every way out unless released.
class Cleanup {
 public:
  explicit Cleanup(std::string path) : m_path(std::move(path)) {}
  ~Cleanup() {
    if (m_path.empty()) return;
    std::error_code ec;
    // The error_code form does not throw on a file system error, which matters in a destructor; a
    // path that is already gone is no error.
    fs::remove_all(m_path, ec);
  }
  void release() { m_path.clear(); }
  // A copy would remove the same path a second time, even after the other one was released.
  Cleanup(const Cleanup&) = delete;
  Cleanup& operator=(const Cleanup&) = delete;

 private:
  std::string m_path;
};

// The folder's files and folders below it, by name; links are not followed nor packed (they
// would unpack as something else, or not at all). `skip` is the archive being written.
bool ListFolder(const fs::path& root, const fs::path& skip, std::vector<fs::path>& out,
                std::string& problem) {
  std::error_code ec;
  // A failing iterator becomes the end iterator, so the loop also stops on an error; the check of
  // `ec` after the loop tells that from a finished walk.
  for (fs::recursive_directory_iterator it(root, ec), end; it != end; it.increment(ec)) {
    if (ec) break;
    const fs::file_status status = it->symlink_status(ec);
    if (ec) break;
    if (fs::is_symlink(status)) {
      it.disable_recursion_pending();
      continue;
    }
    // Sockets, FIFOs and devices are passed over without failing the export; Decompress would
    // refuse them as entries.
    if (!fs::is_directory(status) && !fs::is_regular_file(status)) continue;
    if (it->path() == skip) continue;
    out.push_back(it->path().lexically_relative(root));
  }
  if (ec) {
    problem = "the folder " + Quoted(root.string()) + " cannot be read (" + ec.message() + ")";
    return false;
  }
  // Paths compare part by part, so a folder "a" comes before its file "a/b", and the order does
  // not depend on how the disk lists them.
  std::sort(out.begin(), out.end());
  return true;
}

// Writes one entry, header first and then the data. The header carries the size lstat gave, so
// exactly that many bytes have to follow.
bool AddEntry(archive* a, const fs::path& root, const fs::path& relative, std::string& problem) {
  const fs::path full = root / relative;
  struct stat st {};
  if (lstat(full.c_str(), &st) != 0) {
    problem = Quoted(full.string()) + " cannot be read (" + std::strerror(errno) + ")";
    return false;
  }
  std::unique_ptr<archive_entry, EntryFree> entry(Lib().archive_entry_new());
  const bool folder = S_ISDIR(st.st_mode);
  // Folder names end in a slash, the ZIP convention for telling them from files.
  Lib().archive_entry_set_pathname(entry.get(), (relative.generic_string() + (folder ? "/" : "")).c_str());
  Lib().archive_entry_set_filetype(entry.get(), folder ? AE_IFDIR : AE_IFREG);
  // Fixed permissions, whatever the file on disk has; only its modification time is carried over.
  Lib().archive_entry_set_perm(entry.get(), folder ? 0755 : 0644);
  Lib().archive_entry_set_mtime(entry.get(), st.st_mtime, 0);
  Lib().archive_entry_set_size(entry.get(), folder ? 0 : st.st_size);
  int fd = -1;
  if (!folder) {
    // O_NOFOLLOW makes the open fail if a link has taken the file's place since lstat.
    fd = open(full.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
      problem = Quoted(full.string()) + " cannot be read (" + std::strerror(errno) + ")";
      return false;
    }
  }
  bool ok = Lib().archive_write_header(a, entry.get()) == ARCHIVE_OK;
  if (!ok) problem = "the archive cannot be written (" + ArchiveError(a) + ")";
  char buffer[64 * 1024];
  std::int64_t left = folder ? 0 : st.st_size;
  while (ok && left > 0) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    // Zero means the file ended before the size in the header was reached, as when it was
    // shortened meanwhile; the entry could not be completed, so the export fails. An empty file
    // never enters this loop.
    if (n <= 0) {
      problem = Quoted(full.string()) + " cannot be read" +
                (n < 0 ? " (" + std::string(std::strerror(errno)) + ")" : " to its end");
      ok = false;
    } else if (Lib().archive_write_data(a, buffer, static_cast<size_t>(n)) != n) {
      problem = "the archive cannot be written (" + ArchiveError(a) + ")";
      ok = false;
    } else {
      left -= n;
    }
  }
  if (fd >= 0) close(fd);
  return ok;
}

// Makes `relative`'s folders under `root`: every one is a folder this unpack made, so no link
// stands in the way.
bool MakeFolders(const fs::path& path, std::string& problem) {
  std::error_code ec;
  fs::create_directories(path, ec);
  // The second test is for a path that exists already as a plain file. An archive with a file "a"
  // and then an entry "a/b" ends here, as "a" cannot be both.
  if (ec || !fs::is_directory(path, ec)) {
    problem = "its entries do not fit together (" + Quoted(path.filename().string()) +
              " is both a file and a folder)";
    return false;
  }
  return true;
}

// Copies the data of the entry whose header was read last into a new file. `total` runs on across
// the entries of one archive, so the limit holds for their sum. A file left half written goes when
// Decompress removes its unpacking folder.
bool WriteEntryData(archive* a, const fs::path& path, const std::string& name, std::uint64_t& total,
                    std::string& problem) {
  if (!MakeFolders(path.parent_path(), problem)) return false;
  // O_EXCL refuses a name that is there already, so a repeated entry is reported instead of
  // overwriting the first.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    problem = errno == EEXIST ? "it holds " + Quoted(name) + " twice"
                              : Quoted(name) + " cannot be written (" + std::strerror(errno) + ")";
    return false;
  }
  char buffer[64 * 1024];
  bool ok = true;
  for (;;) {
    const la_ssize_t n = Lib().archive_read_data(a, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      problem = "it is damaged at " + Quoted(name) + " (" + ArchiveError(a) + ")";
      ok = false;
      break;
    }
    // Counts the bytes really unpacked, not the sizes the archive declares, and does so before the
    // block is written.
    total += static_cast<std::uint64_t>(n);
    if (total > Compression::kMaxUnpackedBytes) {
      problem = "it unpacks to more than 4 GB";
      ok = false;
      break;
    }
    if (write(fd, buffer, static_cast<size_t>(n)) != n) {
      problem = Quoted(name) + " cannot be written (" + std::strerror(errno) + ")";
      ok = false;
      break;
    }
  }
  // Some write errors show only at close. After an earlier failure the result is ignored, so the
  // first problem stays the one reported.
  if (close(fd) != 0 && ok) {
    problem = Quoted(name) + " cannot be written (" + std::strerror(errno) + ")";
    ok = false;
  }
  return ok;
}

}  // namespace

// Gives the reason a name is refused, or an empty string for one that may be unpacked. The name is
// split at each slash and only a part that is exactly ".." is refused: "a/../b" is turned down
// although it would stay inside, while "a..b" passes.
std::string Compression::RefusedEntryName(const std::string& name) {
  if (name.empty()) return "it holds an entry without a name";
  if (name.front() == '/') return "it holds an entry with an absolute name, " + Quoted(name);
  if (name.find('\0') != std::string::npos) return "it holds an entry with a broken name";
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    const std::string part = name.substr(start, end - start);
    if (part == "..") return "it holds an entry leading out of its folder, " + Quoted(name);
    start = end + 1;
  }
  return {};
}

std::int16_t Compression::Compress(const char* source, const char* destination, const char* extension,
                                   std::string* problem) {
  if (const std::string& missing = Lib().error; !missing.empty()) return Fail(problem, missing);
  const fs::path root(source ? source : "");
  const std::string target = WithExtension(destination, extension);
  std::error_code ec;
  if (root.empty() || !fs::is_directory(root, ec))
    return Fail(problem, "the workspace folder " + Quoted(root.string()) + " is missing");
  if (target.empty()) return Fail(problem, "no archive was named");
  // Written beside the destination and renamed over it when complete.
  std::string temporary = target + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return Fail(problem, Quoted(target) + " cannot be written (" + std::strerror(errno) + ")");
  // Made after mkstemp, which writes the real name over the X's in `temporary`.
  Cleanup removeTemporary(temporary);
  std::string why;
  std::vector<fs::path> entries;
  // The temporary file exists by now, so the walk would come upon it if the destination lay inside
  // the workspace folder.
  if (!ListFolder(root, fs::absolute(temporary), entries, why)) {
    close(fd);
    return Fail(problem, why);
  }
  std::unique_ptr<archive, WriterFree> writer(Lib().archive_write_new());
  bool ok = Lib().archive_write_set_format_zip(writer.get()) == ARCHIVE_OK &&
            Lib().archive_write_open_fd(writer.get(), fd) == ARCHIVE_OK;
  if (!ok) why = "the archive cannot be written (" + ArchiveError(writer.get()) + ")";
  for (std::size_t i = 0; ok && i < entries.size(); ++i) ok = AddEntry(writer.get(), root, entries[i], why);
  // Closing writes the ZIP directory at the end of the file, so an archive is complete only if
  // this succeeds too.
  if (ok && Lib().archive_write_close(writer.get()) != ARCHIVE_OK) {
    why = "the archive cannot be written (" + ArchiveError(writer.get()) + ")";
    ok = false;
  }
  // Freed before the descriptor is closed: after a failure the writer is still open, and freeing
  // it may write to the descriptor once more.
  writer.reset();
  if (close(fd) != 0 && ok) {
    why = Quoted(target) + " cannot be written (" + std::strerror(errno) + ")";
    ok = false;
  }
  if (!ok) return Fail(problem, why);
  // mkstemp makes the file readable by its owner only; the finished archive gets ordinary
  // permissions.
  chmod(temporary.c_str(), 0644);
  if (rename(temporary.c_str(), target.c_str()) != 0)
    return Fail(problem, Quoted(target) + " cannot be written (" + std::strerror(errno) + ")");
  removeTemporary.release();
  return 0;
}

std::int16_t Compression::Decompress(const char* archivePath, const char* extension, const char* destination,
                                     std::string* problem) {
  if (const std::string& missing = Lib().error; !missing.empty()) return Fail(problem, missing);
  const std::string file = WithExtension(archivePath, extension);
  const fs::path target(destination ? destination : "");
  std::error_code ec;
  if (target.empty() || !target.has_filename()) return Fail(problem, "no folder was named to unpack into");
  // Looks at the entry itself, so a link leading nowhere counts as existing, and so does a name
  // that cannot be looked at.
  if (fs::symlink_status(target, ec).type() != fs::file_type::not_found)
    return Fail(problem, Quoted(target.filename().string()) + " exists already");
  std::unique_ptr<archive, ReaderFree> reader(Lib().archive_read_new());
  Lib().archive_read_support_format_zip(reader.get());
  if (Lib().archive_read_open_filename(reader.get(), file.c_str(), 64 * 1024) != ARCHIVE_OK) {
    // A file that can be read but is no ZIP file.
    std::error_code readable;
    if (fs::is_regular_file(file, readable) && access(file.c_str(), R_OK) == 0)
      return Fail(problem, "it is not a workspace archive (" + ArchiveError(reader.get()) + ")");
    return Fail(problem, Quoted(file) + " cannot be read (" + ArchiveError(reader.get()) + ")");
  }
  // A hidden folder beside the destination, on the same disk so that it can be renamed.
  std::string unpacking = (target.parent_path() / ".unpacking-XXXXXX").string();
  if (!mkdtemp(unpacking.data()))
    return Fail(problem, "no folder can be made beside " + Quoted(target.string()) + " (" +
                             std::strerror(errno) + ")");
  Cleanup removeUnpacking(unpacking);
  std::uint64_t total = 0;
  bool any = false;
  for (;;) {
    // The entry belongs to the reader, which uses it again for the next header; it is not freed
    // here.
    archive_entry* entry = nullptr;
    const int got = Lib().archive_read_next_header(reader.get(), &entry);
    if (got == ARCHIVE_EOF) break;
    // A mere warning lets the entry through. For worse results the wording depends on `any`:
    // before the first entry the file is taken for something other than an archive, after it for a
    // damaged one.
    if (got < ARCHIVE_WARN) {
      return Fail(problem, any ? "it is damaged (" + ArchiveError(reader.get()) + ")"
                               : "it is not a workspace archive (" + ArchiveError(reader.get()) + ")");
    }
    any = true;
    const char* rawName = Lib().archive_entry_pathname(entry);
    const std::string name = rawName ? rawName : "";
    const std::string refused = RefusedEntryName(name);
    if (!refused.empty()) return Fail(problem, refused);
    // A hard link is marked by its link target and not by its file type, hence two tests.
    if (Lib().archive_entry_hardlink(entry) || Lib().archive_entry_filetype(entry) == AE_IFLNK)
      return Fail(problem, "it holds a link, " + Quoted(name));
    // Normalising turns "a//b/./c" into "a/b/c". It comes after the check of the name, which has
    // to see a ".." before it could be folded away.
    const fs::path path = fs::path(unpacking) / fs::path(name).lexically_normal();
    std::string why;
    switch (Lib().archive_entry_filetype(entry)) {
      case AE_IFDIR:
        if (!MakeFolders(path, why)) return Fail(problem, why);
        break;
      case AE_IFREG:
        if (!WriteEntryData(reader.get(), path, name, total, why)) return Fail(problem, why);
        break;
      default:
        return Fail(problem, "it holds " + Quoted(name) + ", which is neither a file nor a folder");
    }
  }
  // An archive without entries is accepted when the library recognised its format, and becomes an
  // empty folder.
  if (!any && Lib().archive_format(reader.get()) == 0) return Fail(problem, "it is not a workspace archive");
  reader.reset();
  // The target was free at the start but may have been made since. A plain rename would replace an
  // empty folder of that name; with RENAME_NOREPLACE the call fails and the unpacked files are
  // removed.
  if (renameat2(AT_FDCWD, unpacking.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0)
    return Fail(problem,
                Quoted(target.filename().string()) + " cannot be made (" + std::strerror(errno) + ")");
  // The folder has its final name now, so there is nothing left to remove under the old one.
  removeUnpacking.release();
  return 0;
}
