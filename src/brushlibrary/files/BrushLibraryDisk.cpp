/*
 * Turns length-prefixed library, category and variant keys into paths under the user and
 * application folders, and reads, writes, lists and clears the brush files there. A path grows by
 * checked components, from base folder down to file, and a refusal leaves it empty. Reading a
 * variant tries the cached copy, the user's, then the shipped one; saving builds the text in
 * memory, skips an unchanged file, stores the digest, then replaces the file. The shorter forms
 * rely on brush_library_name and CurrentBrushSelection, which must be set first, and no path can
 * be built until the hooks supply base_folder.
 */
#include "brushlibrary/files/BrushLibraryDisk.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <istream>
#include <sstream>
#include <system_error>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "brushlibrary/files/BrushVariantFile.h"
#include "brushlibrary/files/CategoryData.h"
#include "brushlibrary/files/HeldBrushWrites.h"
#include "kvcore/files/KVFile.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "base/RegularFile.h"
#include "base/ResourceStore.h"
#include "base/hooks/HooksRegistry.h"

namespace fs = std::filesystem;

// A count byte followed by up to 63 characters. It starts empty, and compute_library_path refuses
// an empty name, so the forms that take no library fail until it is filled.
unsigned char brush_library_name[64] = {};

// These four buffers share one layout: a count byte, then up to 255 characters with no terminator.
// The keys are what the path functions here are given; an empty one is refused there.
unsigned char CurrentBrushSelection::m_CategoryKey[256] = {};
unsigned char CurrentBrushSelection::m_CategoryName[256] = {};
unsigned char CurrentBrushSelection::m_VariantKey[256] = {};
unsigned char CurrentBrushSelection::m_VariantName[256] = {};
// Optional: setVariant falls back to the key as the name when this is null or answers false.
bool (*CurrentBrushSelection::display_string)(short, short, unsigned char const*, unsigned char*) = nullptr;

// Each hook used below is tested before it is called. Without brushes_folder_name the folder is
// "Brushes", without the digest hooks no digest is checked or stored, and without base_folder path
// building fails.
JOT_HOOKS_RECORD(BrushDiskHooks, brush_disk_hooks)

namespace {

// Encoding doubles the length, and 2 * 127 = 254 is the largest even length that still fits the
// count byte.
constexpr size_t kMaxKeyLength = 127;  // the category data file stores two letters a byte
constexpr size_t kMaxLibraryLength = 63;
constexpr size_t kMaxVariantPath = 4999;
constexpr size_t kMaxCategoryDataPath = 2000;
constexpr char kCategoryDataName[] = "CategoryData.xml";
constexpr char kCachedPrefix[] = "c_";

// Copies the counted characters, so no terminator is needed: the bytes 3, 'O', 'i', 'l' give
// "Oil". Null gives an empty string, which the component check then refuses. A count above `cut`
// is shortened without notice.
std::string text_of(unsigned char const* name, size_t cut = 255) {
  if (!name) return {};
  return std::string(reinterpret_cast<char const*>(name + 1), std::min<size_t>(name[0], cut));
}

// `out` must have room for cut + 1 bytes, and `cut` may not pass 255 or the count byte would wrap.
// Longer text is shortened, not refused.
void set_pascal(unsigned char* out, std::string const& text, size_t cut = 255) {
  const size_t n = std::min(text.size(), cut);
  out[0] = static_cast<unsigned char>(n);
  std::memcpy(out + 1, text.data(), n);
}

// A name that may become one path component.
bool is_valid_component(std::string const& name, size_t max) {
  // An empty name would leave the path at the parent folder, and "." or ".." would stay in it or
  // climb out of it.
  if (name.empty() || name.size() > max || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    // Plain char may be signed; without the cast the bytes of a UTF-8 letter (0x80 and up) would
    // compare as negative and be refused as control characters.
    const auto u = static_cast<unsigned char>(c);
    return c == '/' || u < 0x20 || u == 0x7f;
  });
}

// The error_code form answers false where the other would throw. Links are followed, so a link to
// a plain file counts.
bool file_exists(std::string const& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// Looks at what follows the last dot and compares it whole, with case: "a.b.xml" has the extension
// "xml", while "a.XML", "a.xmlx" and "xml" do not.
bool has_extension(std::string const& name, char const* ext) {
  const size_t dot = name.rfind('.');
  return dot != std::string::npos && name.compare(dot + 1, std::string::npos, ext) == 0;
}

// Searching backwards from position 0 can match only at the start, so the rest of the name is not
// scanned.
bool starts_with(std::string const& name, char const* prefix) { return name.rfind(prefix, 0) == 0; }

void say_unreadable(std::string const& path, std::error_code const& error) {
  std::fprintf(stderr, "jotterine: %s cannot be read (%s); passed over\n", path.c_str(),
               error.message().c_str());
}

// Drops a half-built path, so that a caller who overlooks the answer holds an empty string and not
// the name of a parent folder.
bool fail(std::string& path) {
  path.clear();
  return false;
}

// The variant-level path: category folder + prefix + variant + suffix.
bool variant_path(unsigned char const* library, unsigned char const* category, unsigned char const* variant,
                  char const* prefix, char const* suffix, std::string& path, ContentDomain domain) {
  // Both keys are checked before anything is appended; whether the file exists is not asked.
  if (!is_valid_brush_key(variant) || !compute_library_category_path(library, category, path, domain))
    return fail(path);
  // The category path already ends in '/'. Variant "Flat" with prefix "c_" and suffix ".xml" adds
  // "c_Flat.xml"; with an empty prefix it adds "Flat.xml".
  path += prefix + text_of(variant) + suffix;
  // Whoever asks for a variant's file finds it written.
  write_held_brush_files_before(path);
  return true;
}

// True when the plain file at `path` holds exactly `bytes`.
bool holds_bytes(std::string const& path, std::string const& bytes) {
  const int fd = platform::OpenRegularFile(path);
  if (fd < 0) return false;
  struct stat info {};
  // Comparing sizes first means a file of another length is answered without reading any of it.
  bool same = ::fstat(fd, &info) == 0 && std::uint64_t(info.st_size) == bytes.size();
  std::string held(same ? bytes.size() : 0, '\0');
  // One read may return less than was asked for, hence the running count. An interrupted read is
  // tried again; an early end, as when the file has shrunk since its size was taken, counts as
  // different. Empty `bytes` match an empty file without a read.
  for (std::size_t done = 0; same && done < held.size();) {
    const ssize_t n = ::read(fd, held.data() + done, held.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) same = false;
    else done += std::size_t(n);
  }
  ::close(fd);
  return same && held == bytes;
}

// Writes `bytes` through a temporary file beside `path`, renamed over the old file; a file that
// holds them already is left alone (each write but a cache's is flushed to disk).
bool replace_file(std::string const& path, std::string const& bytes, platform::WriteDurability durability) {
  if (holds_bytes(path, bytes)) return true;
  // WriteFileAtomically answers 0 for success, so the comparison turns that into true.
  return platform::WriteFileAtomically(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                                       durability) == 0;
}

// Reads the variant file at `path` when it opens, after its digest check when `check` says so;
// `opened` tells whether it did. Only a plain file is opened: a named pipe under a variant's name
// is passed over at once instead of waited on.
bool read_variant_file(std::string const& path, bool check, unsigned char const* variant,
                       BrushDefinition& definition, bool& opened) {
  // Cleared first because callers pass the same variable for one copy after another.
  opened = false;
  if (path.empty()) return false;
  BrushDiskHooks const& host = brush_disk_hooks();
  // This has to come before the open: once the hook has deleted the copy, the open fails, `opened`
  // stays false and the caller goes on to the next copy. That is also why the hook's answer is not
  // needed here.
  if (check && host.check_tracker_key) host.check_tracker_key(path);  // deletes a tampered copy
  const int fd = platform::OpenRegularFile(path);
  if (fd < 0) return false;
  // Read whole: a file read again unchanged is not parsed again.
  std::string document;
  char block[16384];
  for (;;) {
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    document.append(block, std::size_t(n));
  }
  ::close(fd);
  // Set before parsing, so it means "a file was there" and not "it was good"; the return value
  // tells about the parsing.
  opened = true;
  return open_from_XML(definition, std::string_view(document), text_of(variant).c_str());
}

}  // namespace

// Accepts 1 to 127 bytes that can form one path component. The functions that build a path from a
// category or variant key go through this check, and a key that passes also fits
// encode_variant_key.
bool is_valid_brush_key(unsigned char const* key) {
  return key && is_valid_component(text_of(key), kMaxKeyLength);
}

// Refuses keys whose file would be taken for something else. A variant "c_Flat" would be stored as
// "c_Flat.xml", the cached copy of "Flat", and "CategoryData" would land on the category data
// file. The extension is added first so that the whole file name is compared.
bool is_savable_variant_key(unsigned char const* key) {
  if (!is_valid_brush_key(key)) return false;
  const std::string name = text_of(key) + ".xml";
  return !starts_with(name, kCachedPrefix) && name != kCategoryDataName;
}

unsigned char const* GetCurrentBrushLibraryName() { return brush_library_name; }

// `title` needs room for 256 bytes: up to 255 characters and the terminator, which the + 1 copies.
// A null name gives an empty title.
void prepare_brush_title(unsigned char const* name, char* title) {
  const std::string text = text_of(name);
  std::memcpy(title, text.c_str(), text.size() + 1);
}

// On success the path ends in '/', which the functions built on this one count on when they
// append. A domain other than the application's is taken as the user's.
bool compute_base_path(std::string& path, ContentDomain domain) {
  BrushDiskHooks const& host = brush_disk_hooks();
  // Without a base folder there is no library: never fall back to the file system's root.
  path = host.base_folder ? host.base_folder(domain == kApplicationDomain ? kApplicationDomain : kUserDomain)
                          : std::string();
  if (path.empty()) return false;
  if (path.back() != '/') path += '/';
  return true;
}

bool compute_brushes_path(std::string& path, ContentDomain domain) {
  BrushDiskHooks const& host = brush_disk_hooks();
  // The hook's name is cut to 31 bytes before the check, so a long one is shortened while an empty
  // one, or one with a slash, is refused.
  const std::string name = host.brushes_folder_name ? host.brushes_folder_name().substr(0, 31) : "Brushes";
  if (!is_valid_component(name, 31) || !compute_base_path(path, domain)) return fail(path);
  path += name + '/';
  return true;
}

// A library name beyond 63 bytes is cut, unlike category and variant keys, which are refused
// beyond 127.
bool compute_library_path(unsigned char const* library, std::string& path, ContentDomain domain) {
  const std::string name = text_of(library, kMaxLibraryLength);
  if (!is_valid_component(name, kMaxLibraryLength) || !compute_brushes_path(path, domain)) return fail(path);
  path += name + '/';
  return true;
}

bool compute_library_category_path(unsigned char const* library, unsigned char const* category,
                                   std::string& path, ContentDomain domain) {
  if (!is_valid_brush_key(category) || !compute_library_path(library, path, domain)) return fail(path);
  path += text_of(category) + '/';
  return true;
}

bool compute_category_path(unsigned char const* category, std::string& path, ContentDomain domain) {
  return compute_library_category_path(brush_library_name, category, path, domain);
}

// The icon lies beside the category folder, not in it: category "Oils" has the folder "Oils/" and
// the icon "Oils.jpg", both directly in the library folder.
bool compute_library_category_icon_path(unsigned char const* library, unsigned char const* category,
                                        std::string& path, ContentDomain domain) {
  if (!is_valid_brush_key(category) || !compute_library_path(library, path, domain)) return fail(path);
  path += text_of(category) + ".jpg";
  return true;
}

bool compute_category_icon_path(unsigned char const* category, std::string& path, ContentDomain domain) {
  return compute_library_category_icon_path(brush_library_name, category, path, domain);
}

bool compute_library_category_data_path(unsigned char const* library, unsigned char const* category,
                                        std::string& path) {
  // The category data is looked for on the user's side alone. The call has already emptied `path`
  // when it fails, so a plain false is enough.
  if (!compute_library_category_path(library, category, path, kUserDomain)) return false;
  path += kCategoryDataName;
  return true;
}

bool compute_category_data_path(unsigned char const* category, std::string& path) {
  return compute_library_category_data_path(brush_library_name, category, path);
}

bool compute_library_base_variant_path(unsigned char const* library, unsigned char const* category,
                                       unsigned char const* variant, std::string& path,
                                       ContentDomain domain) {
  return variant_path(library, category, variant, "", ".xml", path, domain);
}

bool compute_base_variant_path(unsigned char const* category, unsigned char const* variant, std::string& path,
                               ContentDomain domain) {
  return compute_library_base_variant_path(brush_library_name, category, variant, path, domain);
}

// The .nib and .stk files lie beside the variant's .xml; restore_category removes them when asked
// for all.
bool compute_library_variant_nib_path(unsigned char const* library, unsigned char const* category,
                                      unsigned char const* variant, std::string& path, ContentDomain domain) {
  return variant_path(library, category, variant, "", ".nib", path, domain);
}

bool compute_library_variant_stroke_path(unsigned char const* library, unsigned char const* category,
                                         unsigned char const* variant, std::string& path,
                                         ContentDomain domain) {
  return variant_path(library, category, variant, "", ".stk", path, domain);
}

bool compute_library_pen_picture_path(unsigned char const* library, unsigned char const* category,
                                      unsigned char const* variant, std::string& path, ContentDomain domain) {
  return variant_path(library, category, variant, "", ".jpg", path, domain);
}

bool compute_pen_picture_path(unsigned char const* category, unsigned char const* variant, std::string& path,
                              ContentDomain domain) {
  return compute_library_pen_picture_path(brush_library_name, category, variant, path, domain);
}

// The user's picture hides the shipped one. An empty string means that neither exists or that a
// key was refused.
std::string existing_pen_picture_path(unsigned char const* category, unsigned char const* variant) {
  for (ContentDomain domain : {kUserDomain, kApplicationDomain}) {
    std::string candidate;
    std::error_code ec;
    if (compute_pen_picture_path(category, variant, candidate, domain) &&
        std::filesystem::is_regular_file(candidate, ec))
      return candidate;
  }
  return {};
}

// Cached copies exist on the user's side only, so no domain is taken. open_variant_file tries this
// path before the others.
bool compute_library_cached_variant_path(unsigned char const* library, unsigned char const* category,
                                         unsigned char const* variant, std::string& path) {
  return variant_path(library, category, variant, kCachedPrefix, ".xml", path, kUserDomain);
}

bool compute_cached_variant_path(unsigned char const* category, unsigned char const* variant,
                                 std::string& path) {
  return compute_library_cached_variant_path(brush_library_name, category, variant, path);
}

// Tells where a variant would come from, not that it exists: the application's domain is also the
// answer when no file is found or a key is refused. Building the paths writes held files first, so
// a save still waiting is counted.
ContentDomain GetBrushDomain(unsigned char const* library, unsigned char const* category,
                             unsigned char const* variant, bool considerCache) {
  std::string path;
  if (considerCache && compute_library_cached_variant_path(library, category, variant, path) &&
      file_exists(path))
    return kUserDomain;
  if (compute_library_base_variant_path(library, category, variant, path, kUserDomain) && file_exists(path))
    return kUserDomain;
  return kApplicationDomain;
}

bool is_application_brush() {
  // The cache is left out on purpose of the question: a shipped brush with a cached copy is still
  // a shipped brush.
  return GetBrushDomain(brush_library_name, CurrentBrushSelection::getCategoryKey(),
                        CurrentBrushSelection::getVariantKey(), false) == kApplicationDomain;
}

// There are three outcomes: false for failure, true with empty `bytes` when the file is already
// right, and true with the text that must now be written. By the last one the new digest is
// already stored, so the caller has to follow with write_variant_file_bytes.
bool variant_file_bytes(BrushDefinition& definition, std::string const& path, std::string& bytes) {
  bytes.clear();
  if (path.empty() || path.size() > kMaxVariantPath) return false;
  BrushDiskHooks const& host = brush_disk_hooks();
  uint32_t foreground = 0, background = 0;
  // The current colours are taken only when the brush asks to keep them and the hook can supply
  // them; otherwise the record's own are saved. The caller's definition is changed, not a copy.
  if ((definition.pen_control_flags & kPenSaveColors) && host.current_colors &&
      host.current_colors(foreground, background)) {
    definition.foreground_color = foreground;
    definition.background_color = background;
  }
  std::ostringstream text;
  save_to_XML(definition, text, false);
  if (!text) return false;
  // The text stays in a local until every step has succeeded, so `bytes` is empty whenever false
  // is returned.
  std::string made = text.str();
  // A brush chosen again saves its cached copy unchanged: when the file already holds these bytes
  // and passes its digest check, there is nothing to write (each write is flushed to disk).
  if (holds_bytes(path, made) && (!host.check_tracker_key || host.check_tracker_key(path))) return true;
  // The digest first: a file whose digest was never stored would be deleted at its next check.
  if (host.save_tracker_key && !host.save_tracker_key(path, made)) return false;
  bytes = std::move(made);
  return true;
}

bool write_variant_file_bytes(std::string const& path, std::string const& bytes,
                              platform::WriteDurability durability) {
  // Empty bytes are variant_file_bytes' sign that nothing needs writing, so they count as success
  // and do not empty the file.
  return bytes.empty() || replace_file(path, bytes, durability);
}

bool save_variant_file(BrushDefinition& definition, std::string const& path,
                       platform::WriteDurability durability) {
  std::string bytes;
  // The order matters: the first call stores the digest and fills `bytes`, and its failure keeps
  // the old file from being replaced.
  return variant_file_bytes(definition, path, bytes) && write_variant_file_bytes(path, bytes, durability);
}

bool open_variant_file(unsigned char const* variant, BrushDefinition& definition) {
  return open_variant_file(nullptr, variant, definition);
}

bool open_variant_file(unsigned char const* category, unsigned char const* variant,
                       BrushDefinition& definition) {
  // A null category stands for the current one, which is how the shorter form calls this.
  if (!category) category = CurrentBrushSelection::getCategoryKey();
  std::string path;
  bool opened = false;
  // The first copy that opens is the one read: cached, the user's, the shipped one.
  bool result = compute_cached_variant_path(category, variant, path) &&
                read_variant_file(path, true, variant, definition, opened);
  // A copy that opened but did not parse ends the search with false; the next one is not tried in
  // its place.
  if (opened) return result;
  result = compute_base_variant_path(category, variant, path, kUserDomain) &&
           read_variant_file(path, true, variant, definition, opened);
  if (opened) return result;
  // The shipped copy is read without the digest check, which would delete a file that fails it.
  return compute_base_variant_path(category, variant, path, kApplicationDomain) &&
         read_variant_file(path, false, variant, definition, opened);
}

// Passes over the cached copy, so it gives the variant as last saved under its own name, or as
// shipped. No digest check is asked for, so this reading deletes nothing.
bool open_base_variant_file(unsigned char const* variant, BrushDefinition& definition) {
  unsigned char const* category = CurrentBrushSelection::getCategoryKey();
  std::string path;
  bool opened = false;
  const bool result = compute_base_variant_path(category, variant, path, kUserDomain) &&
                      read_variant_file(path, false, variant, definition, opened);
  if (opened) return result;
  return compute_base_variant_path(category, variant, path, kApplicationDomain) &&
         read_variant_file(path, false, variant, definition, opened);
}

// Writes each byte as two letters from 'a' to 'p', high half first: 'O' is 0x4F, so 4 gives 'e'
// and 15 gives 'p'. `encoded` needs up to 255 bytes, the count and 254 letters. An empty key is
// accepted and gives an empty result.
bool encode_variant_key(unsigned char const* key, unsigned char* encoded) {
  if (!key || key[0] > kMaxKeyLength) return false;
  encoded[0] = static_cast<unsigned char>(key[0] * 2);
  for (size_t k = 0; k < key[0]; ++k) {
    encoded[1 + 2 * k] = static_cast<unsigned char>('a' + (key[1 + k] >> 4));
    encoded[2 + 2 * k] = static_cast<unsigned char>('a' + (key[1 + k] & 15));
  }
  return true;
}

// Reverses encode_variant_key: "ep" gives 16 * 4 + 15 = 79, which is 'O'. An odd last letter is
// dropped by the halving, and at most 127 characters come out. The letters are not checked here;
// open_category_data_file checks the key they make.
void decode_variant_key(unsigned char const* encoded, unsigned char* key) {
  const size_t n = encoded[0] / 2;
  key[0] = static_cast<unsigned char>(n);
  for (size_t k = 0; k < n; ++k)
    key[1 + k] = static_cast<unsigned char>(16 * (encoded[1 + 2 * k] - 'a') + (encoded[2 + 2 * k] - 'a'));
}

bool save_category_data_file(unsigned char const* variant, std::string const& path,
                             platform::WriteDurability durability) {
  unsigned char encoded[256];
  if (path.empty() || path.size() > kMaxCategoryDataPath || !encode_variant_key(variant, encoded))
    return false;
  char* buffer = nullptr;
  size_t size = 0;
  // Writing to memory first lets replace_file compare the whole text with the file and leave an
  // unchanged one alone.
  FILE* memory = open_memstream(&buffer, &size);
  if (!memory) return false;
  save_category_data_to_XML(memory, encoded);
  // The error flag has to be read before the close, after which the stream may not be touched.
  const bool written = !std::ferror(memory);
  // The buffer and size are dependable only after a flush or close, so the copy below must follow
  // this. The buffer then belongs to the caller and is released with free.
  std::fclose(memory);
  const std::string bytes(buffer ? buffer : "", size);
  std::free(buffer);
  return written && replace_file(path, bytes, durability);
}

// `variant` is written only on success and then needs up to 128 bytes, so a caller may put a
// default there beforehand.
bool open_category_data_file(unsigned char const* category, unsigned char* variant) {
  std::string path;
  if (!compute_category_data_path(category, path) || !file_exists(path)) return false;
  TKVFile* file = nullptr;
  TKVFile::Create(&file);
  if (!file) return false;
  TKVStringUTF8 name;
  name.FromCPtr(path.c_str());
  file->SetWithFullPathName(name, false);
  bool ok = false;
  if (file->Open() == 0) {
    unsigned char encoded[256] = {};
    ok = open_category_data_from_XML(*file, encoded, text_of(category).c_str());
    file->Close();
    unsigned char key[256];
    // `key` is not initialised; the tests of `ok` keep it from being read unless it was decoded.
    // An empty key passes the check that follows, as a file that names no variant.
    if (ok) decode_variant_key(encoded, key);
    // The file is outside the program's hands: a key that cannot name a file is refused here.
    ok = ok && (key[0] == 0 || is_valid_brush_key(key));
    if (ok) std::memcpy(variant, key, key[0] + 1u);
  }
  // Reached whether or not the file opened, so the object from Create is given up on both ways.
  file->Release();
  return ok;
}

bool open_category_data_file(unsigned char* variant) {
  return open_category_data_file(CurrentBrushSelection::getCategoryKey(), variant);
}

// Only the last extension is replaced: "My.Oils.lib" becomes "My.Oils Brushes", while a name
// without a dot is kept as it is. The result is cut to 63 characters, so `directoryName` needs 64
// bytes.
void convert_library_file_name_to_directory_name(unsigned char const* fileName,
                                                 unsigned char* directoryName) {
  std::string name = text_of(fileName);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name = name.substr(0, dot) + " Brushes";
  set_pascal(directoryName, name, kMaxLibraryLength);
}

// A folder that cannot be opened gives an empty list, the same as an empty folder. Entries come
// back sorted by byte value, so "Zinc" stands before "acrylic".
std::vector<LibraryEntry> list_library_folder(std::string const& folder) {
  // Held writes go to disk first, or the listing would miss files that were already saved as far
  // as the caller knows.
  write_held_brush_files_before(folder, true);
  std::vector<LibraryEntry> out;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) {
    // A folder that is not there yet is no problem: the user's side is made as it is needed.
    if (errno != ENOENT && errno != ENOTDIR)
      say_unreadable(folder, std::error_code(errno, std::generic_category()));
    return out;
  }
  for (;;) {
    // readdir answers null both at the end and on an error, and leaves errno alone at the end;
    // clearing it before each call is what tells the two apart.
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (!entry) {
      if (errno != 0) say_unreadable(folder, std::error_code(errno, std::generic_category()));
      break;
    }
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    // The kind the folder gives is the entry's own; only a link (followed to what it names), or a
    // file system that gives none, is looked at itself.
    LibraryEntry::Kind kind = entry->d_type == DT_DIR   ? LibraryEntry::Kind::folder
                              : entry->d_type == DT_REG ? LibraryEntry::Kind::file
                                                        : LibraryEntry::Kind::other;
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat info {};
      // The 0 flag follows links, so a link to a folder is listed as a folder. A link whose target
      // is gone fails here and is reported and left out, while the rest of the listing goes on.
      if (::fstatat(::dirfd(dir), entry->d_name, &info, 0) != 0) {
        say_unreadable((fs::path(folder) / name).string(), std::error_code(errno, std::generic_category()));
        continue;
      }
      kind = S_ISDIR(info.st_mode)   ? LibraryEntry::Kind::folder
             : S_ISREG(info.st_mode) ? LibraryEntry::Kind::file
                                     : LibraryEntry::Kind::other;
    }
    out.push_back({name, kind});
  }
  ::closedir(dir);
  // The order of a listing must not depend on the disk.
  std::sort(out.begin(), out.end(), [](auto const& a, auto const& b) { return a.name < b.name; });
  return out;
}

// `entries` must be the listing of `libraryPath` itself, since the folder names are joined to it.
// The result is the sum over the library folder and its category folders.
int remove_library_leftovers(std::string const& libraryPath, std::vector<LibraryEntry> const& entries) {
  // Category icons beside the category folders; in each category folder, the variant files, their
  // cached copies and the category data (all .xml), and the pen pictures.
  int removed = platform::RemoveLeftoverTempFilesIn(
      libraryPath, [](std::string_view name) { return has_extension(std::string(name), "jpg"); });
  for (LibraryEntry const& entry : entries) {
    if (entry.kind != LibraryEntry::Kind::folder) continue;
    removed += platform::RemoveLeftoverTempFilesIn(
        (fs::path(libraryPath) / entry.name).string(), [](std::string_view name) {
          return has_extension(std::string(name), "xml") || has_extension(std::string(name), "jpg");
        });
  }
  return removed;
}

// "First" is by the listing's name order. `firstCategoryPath` is left untouched when there is no
// folder.
bool HasCategories(std::string const& libraryPath, std::string& firstCategoryPath) {
  for (LibraryEntry const& entry : list_library_folder(libraryPath)) {
    if (entry.kind == LibraryEntry::Kind::folder) {
      firstCategoryPath = (fs::path(libraryPath) / entry.name).string();
      return true;
    }
  }
  return false;
}

bool HasVariant(std::string const& categoryPath) {
  for (LibraryEntry const& entry : list_library_folder(categoryPath)) {
    if (entry.kind == LibraryEntry::Kind::folder) continue;
    // Cached copies and the category data are .xml files too, so a folder holding just those
    // counts as having no variant.
    if (has_extension(entry.name, "xml") && !starts_with(entry.name, kCachedPrefix) &&
        entry.name != kCategoryDataName)
      return true;
  }
  return false;
}

// Mirrors the folders alone, no files. create_directory makes a single level, so the user's
// library folder must exist already or each creation fails.
bool CreateUserCategoryFolders(std::string const& applicationLibraryPath,
                               std::string const& userLibraryPath) {
  bool ok = true;
  for (LibraryEntry const& entry : list_library_folder(applicationLibraryPath)) {
    if (entry.kind != LibraryEntry::Kind::folder) continue;
    std::error_code ec;
    const fs::path user = fs::path(userLibraryPath) / entry.name;
    if (fs::is_directory(user, ec)) continue;
    if (!fs::create_directory(user, ec) || ec) ok = false;  // the others are still made
  }
  return ok;
}

// Removes the cached copies and, with `all`, the .nib and .stk files; the variants' own .xml files
// stay. Passes repeat until one removes nothing. A file that cannot be removed does not set
// `removed`, so it cannot keep the loop running.
void restore_category(std::string const& categoryPath, bool all) {
  for (bool removed = true; removed;) {
    removed = false;
    for (LibraryEntry const& entry : list_library_folder(categoryPath)) {
      if (entry.kind == LibraryEntry::Kind::folder) continue;
      const bool cached = has_extension(entry.name, "xml") && starts_with(entry.name, kCachedPrefix);
      const bool derived = all && (has_extension(entry.name, "nib") || has_extension(entry.name, "stk"));
      std::error_code ec;
      if ((cached || derived) && fs::remove(fs::path(categoryPath) / entry.name, ec)) removed = true;
    }
  }
}

void CurrentBrushSelection::setCategory(unsigned char const* key) { setCategory(key, key); }

// Keys are stored unchecked; one that cannot form a path is refused later by the path functions.
// text_of copies first, so the selection's own buffers may be passed in.
void CurrentBrushSelection::setCategory(unsigned char const* key, unsigned char const* name) {
  set_pascal(m_CategoryKey, text_of(key));
  set_pascal(m_CategoryName, text_of(name));
}

void CurrentBrushSelection::setVariant(unsigned char const* key) { setVariant(key, key); }

void CurrentBrushSelection::setVariant(unsigned char const* key, unsigned char const* name) {
  set_pascal(m_VariantKey, text_of(key));
  set_pascal(m_VariantName, text_of(name));
}

// display_string has to fill `name` in the length-prefixed form, at most 256 bytes in all.
void CurrentBrushSelection::setVariant(unsigned char const* key, short listId, short index) {
  unsigned char name[256] = {};
  if (display_string && display_string(listId, index, key, name)) setVariant(key, name);
  else setVariant(key);
}
