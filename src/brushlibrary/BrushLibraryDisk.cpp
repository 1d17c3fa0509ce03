/*
 * Turns library, category and variant names into paths under a per-domain base folder, and reads,
 * writes and clears the files there. Names arrive as Pascal strings, a length byte and then the
 * text, and a path grows from the base folder through brushes folder, library and category to the
 * file; a refused name leaves it empty. The forms without a library argument use
 * brush_library_name, and several also read CurrentBrushSelection, so both must be set first.
 * Opening a variant tries the user's cached copy, the user's base file, then the application's.
 */
#include "brushlibrary/BrushLibraryDisk.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "brushlibrary/BrushVariantFile.h"
#include "brushlibrary/CategoryData.h"
#include "kvcore/KVFile.h"
#include "kvcore/KVStringUTF8.h"
#include "base/ResourceStore.h"
#include "base/hooks/HooksRegistry.h"

namespace fs = std::filesystem;

// A length byte and up to 63 bytes of text. While it is empty, every path in the current library
// is refused.
unsigned char brush_library_name[64] = {};

unsigned char CurrentBrushSelection::m_CategoryKey[256] = {};
unsigned char CurrentBrushSelection::m_CategoryName[256] = {};
unsigned char CurrentBrushSelection::m_VariantKey[256] = {};
unsigned char CurrentBrushSelection::m_VariantName[256] = {};
// Optional: without it, or when it returns false, a variant's key also serves as its name.
bool (*CurrentBrushSelection::display_string)(short, short, unsigned char const*, unsigned char*) = nullptr;

// Hooks may be unset, so each use tests its pointer first; without base_folder no path can be
// built.
JOT_HOOKS_RECORD(BrushDiskHooks, brush_disk_hooks)

namespace {

// 127 bytes become 254 letters, which still fit a Pascal string's length byte; 128 would need 256.
constexpr size_t kMaxKeyLength = 127;  // the category data file stores two letters a byte
constexpr size_t kMaxLibraryLength = 63;
constexpr size_t kMaxVariantPath = 4999;
constexpr size_t kMaxCategoryDataPath = 2000;
constexpr char kCategoryDataName[] = "CategoryData.xml";
constexpr char kCachedPrefix[] = "c_";

std::string text_of(unsigned char const* name, size_t cut = 255) {
  if (!name) return {};
  return std::string(reinterpret_cast<char const*>(name + 1), std::min<size_t>(name[0], cut));
}

// `out` needs cut + 1 bytes, and `cut` may not exceed 255, the most a length byte can count.
// Longer text is cut and no ending zero is written.
void set_pascal(unsigned char* out, std::string const& text, size_t cut = 255) {
  const size_t n = std::min(text.size(), cut);
  out[0] = static_cast<unsigned char>(n);
  std::memcpy(out + 1, text.data(), n);
}

// A name that may become one path component.
bool is_valid_component(std::string const& name, size_t max) {
  // "." and ".." would name the folder itself or its parent instead of an entry in it.
  if (name.empty() || name.size() > max || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    // Without the cast, bytes from 0x80 up, as in UTF-8 names, could be negative and be refused as
    // control characters.
    const auto u = static_cast<unsigned char>(c);
    return c == '/' || u < 0x20 || u == 0x7f;
  });
}

bool file_exists(std::string const& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// Case counts and only the last dot matters: "a.b.xml" has the extension "xml", "a.XML" does not.
bool has_extension(std::string const& name, char const* ext) {
  const size_t dot = name.rfind('.');
  return dot != std::string::npos && name.compare(dot + 1, std::string::npos, ext) == 0;
}

bool starts_with(std::string const& name, char const* prefix) { return name.rfind(prefix, 0) == 0; }

// The entries of a folder in name order (the order of a listing must not depend on the disk).
std::vector<fs::directory_entry> entries_of(std::string const& folder) {
  std::vector<fs::directory_entry> out;
  std::error_code ec;
  // A missing folder gives an empty list, and an error midway ends it with what was read so far.
  // The list is complete before callers use it, so they may delete files while walking it.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) out.push_back(*it);
  std::sort(out.begin(), out.end(), [](auto const& a, auto const& b) { return a.path() < b.path(); });
  return out;
}

// Clears the half-built path, so a caller that ignores the result cannot use a folder in place of
// a file.
bool fail(std::string& path) {
  path.clear();
  return false;
}

// The variant-level path: category folder + prefix + variant + suffix.
bool variant_path(unsigned char const* library, unsigned char const* category, unsigned char const* variant,
                  char const* prefix, char const* suffix, std::string& path, ContentDomain domain) {
  // The category path overwrites `path`, so nothing from an earlier attempt survives. With prefix
  // "c_", variant "Oil" and suffix ".xml" the last component is "c_Oil.xml".
  if (!is_valid_brush_key(variant) || !compute_library_category_path(library, category, path, domain))
    return fail(path);
  path += prefix + text_of(variant) + suffix;
  return true;
}

// Writes `bytes` through a temporary file beside `path`, renamed over the old file.
bool replace_file(std::string const& path, std::string const& bytes) {
  return platform::WriteFileAtomically(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end())) == 0;
}

// Opens a variant file for reading, after its digest check when `check` says so.
bool open_variant_copy(std::string const& path, bool check, std::ifstream& in) {
  if (path.empty()) return false;
  BrushDiskHooks const& host = brush_disk_hooks();
  if (check && host.check_tracker_key) host.check_tracker_key(path);  // deletes a tampered copy
  // Opening comes after the check, so a deleted copy fails to open and the caller moves on to its
  // next candidate with the same stream.
  in.open(path, std::ios::binary);
  return in.is_open();
}

bool read_variant(std::ifstream& in, unsigned char const* variant, BrushDefinition& definition) {
  return open_from_XML(definition, in, text_of(variant).c_str());
}

}  // namespace

// The whole key is measured, so one over 127 bytes is refused, not shortened to another variant's
// name.
bool is_valid_brush_key(unsigned char const* key) {
  return key && is_valid_component(text_of(key), kMaxKeyLength);
}

unsigned char const* GetCurrentBrushLibraryName() { return brush_library_name; }

// `title` needs 256 bytes: up to 255 of text and the ending zero.
void prepare_brush_title(unsigned char const* name, char* title) {
  const std::string text = text_of(name);
  std::memcpy(title, text.c_str(), text.size() + 1);
}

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
  // A longer name from the hook is cut to 31 bytes, while an empty one is still refused below.
  const std::string name = host.brushes_folder_name ? host.brushes_folder_name().substr(0, 31) : "Brushes";
  if (!is_valid_component(name, 31) || !compute_base_path(path, domain)) return fail(path);
  path += name + '/';
  return true;
}

bool compute_library_path(unsigned char const* library, std::string& path, ContentDomain domain) {
  // Unlike a brush key, a library name that is too long is cut to 63 bytes before it is checked.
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

bool compute_library_category_icon_path(unsigned char const* library, unsigned char const* category,
                                        std::string& path, ContentDomain domain) {
  if (!is_valid_brush_key(category) || !compute_library_path(library, path, domain)) return fail(path);
  // The icon lies beside the category's folder, not in it: "Oils.jpg" next to "Oils/".
  path += text_of(category) + ".jpg";
  return true;
}

bool compute_category_icon_path(unsigned char const* category, std::string& path, ContentDomain domain) {
  return compute_library_category_icon_path(brush_library_name, category, path, domain);
}

bool compute_library_category_data_path(unsigned char const* library, unsigned char const* category,
                                        std::string& path) {
  // The data file is looked for in the user's domain only, even for a category the application
  // supplies.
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

// Cached copies exist only on the user's side; the prefix keeps them apart from the base file in
// the same folder.
bool compute_library_cached_variant_path(unsigned char const* library, unsigned char const* category,
                                         unsigned char const* variant, std::string& path) {
  return variant_path(library, category, variant, kCachedPrefix, ".xml", path, kUserDomain);
}

bool compute_cached_variant_path(unsigned char const* category, unsigned char const* variant,
                                 std::string& path) {
  return compute_library_cached_variant_path(brush_library_name, category, variant, path);
}

ContentDomain GetBrushDomain(unsigned char const* library, unsigned char const* category,
                             unsigned char const* variant, bool considerCache) {
  std::string path;
  if (considerCache && compute_library_cached_variant_path(library, category, variant, path) &&
      file_exists(path))
    return kUserDomain;
  if (compute_library_base_variant_path(library, category, variant, path, kUserDomain) && file_exists(path))
    return kUserDomain;
  // Also the answer when no file was found at all, so it does not prove that the application has
  // the variant.
  return kApplicationDomain;
}

bool is_application_brush() {
  // The cache is left out, so an application brush with only a cached copy still counts as the
  // application's.
  return GetBrushDomain(brush_library_name, CurrentBrushSelection::getCategoryKey(),
                        CurrentBrushSelection::getVariantKey(), false) == kApplicationDomain;
}

bool save_variant_file(BrushDefinition& definition, std::string const& path) {
  if (path.empty() || path.size() > kMaxVariantPath) return false;
  BrushDiskHooks const& host = brush_disk_hooks();
  uint32_t foreground = 0, background = 0;
  // The colours pass through locals, so a hook that returns false leaves the definition's own
  // colours alone. On success the caller's definition changes, not just the file.
  if ((definition.pen_control_flags & kPenSaveColors) && host.current_colors &&
      host.current_colors(foreground, background)) {
    definition.foreground_color = foreground;
    definition.background_color = background;
  }
  std::ostringstream text;
  save_to_XML(definition, text, false);
  // The XML is complete in memory before the disk is touched, so a failed conversion leaves the
  // old file as it was.
  if (!text || !replace_file(path, text.str())) return false;
  // Recorded only once the new file is in place, because check_tracker_key is later given this
  // same path.
  if (host.save_tracker_key) host.save_tracker_key(path);
  return true;
}

bool open_variant_file(unsigned char const* variant, BrushDefinition& definition) {
  unsigned char const* category = CurrentBrushSelection::getCategoryKey();
  std::string path;
  std::ifstream in;
  // The user's two files have their digest checked, the application's does not. The first file
  // that opens decides: if it cannot be read as a variant, the result is false and no later one is
  // tried.
  if ((compute_cached_variant_path(category, variant, path) && open_variant_copy(path, true, in)) ||
      (compute_base_variant_path(category, variant, path, kUserDomain) &&
       open_variant_copy(path, true, in)) ||
      (compute_base_variant_path(category, variant, path, kApplicationDomain) &&
       open_variant_copy(path, false, in)))
    return read_variant(in, variant, definition);
  return false;
}

// Passes over the cached copy to get the variant without its cached changes, and checks no digest.
bool open_base_variant_file(unsigned char const* variant, BrushDefinition& definition) {
  unsigned char const* category = CurrentBrushSelection::getCategoryKey();
  std::string path;
  std::ifstream in;
  if ((compute_base_variant_path(category, variant, path, kUserDomain) &&
       open_variant_copy(path, false, in)) ||
      (compute_base_variant_path(category, variant, path, kApplicationDomain) &&
       open_variant_copy(path, false, in)))
    return read_variant(in, variant, definition);
  return false;
}

// `encoded` needs up to 255 bytes. A null or overlong key is refused before anything is written.
bool encode_variant_key(unsigned char const* key, unsigned char* encoded) {
  if (!key || key[0] > kMaxKeyLength) return false;
  encoded[0] = static_cast<unsigned char>(key[0] * 2);
  for (size_t k = 0; k < key[0]; ++k) {
    // High half first, each half as a letter from a to p: 'B' is 0x42, so it becomes "ec".
    encoded[1 + 2 * k] = static_cast<unsigned char>('a' + (key[1 + k] >> 4));
    encoded[2 + 2 * k] = static_cast<unsigned char>('a' + (key[1 + k] & 15));
  }
  return true;
}

void decode_variant_key(unsigned char const* encoded, unsigned char* key) {
  // An odd last letter is dropped, and `key` needs at most 128 bytes. Letters outside a to p are
  // not refused here, so the caller must check the decoded key.
  const size_t n = encoded[0] / 2;
  key[0] = static_cast<unsigned char>(n);
  for (size_t k = 0; k < n; ++k)
    key[1 + k] = static_cast<unsigned char>(16 * (encoded[1 + 2 * k] - 'a') + (encoded[2 + 2 * k] - 'a'));
}

bool save_category_data_file(unsigned char const* variant, std::string const& path) {
  unsigned char encoded[256];
  if (path.empty() || path.size() > kMaxCategoryDataPath || !encode_variant_key(variant, encoded))
    return false;
  char* buffer = nullptr;
  size_t size = 0;
  // The XML writer needs a FILE*, and a memory stream lets the finished bytes go through
  // replace_file in one piece.
  FILE* memory = open_memstream(&buffer, &size);
  if (!memory) return false;
  save_category_data_to_XML(memory, encoded);
  const bool written = !std::ferror(memory);
  // The error flag must be read before this call, and `buffer` and `size` after it, since closing
  // brings them up to date. The buffer is then ours to free.
  std::fclose(memory);
  const std::string bytes(buffer ? buffer : "", size);
  std::free(buffer);
  return written && replace_file(path, bytes);
}

// `variant` is written only on success and needs room for 128 bytes; an empty key is accepted and
// means that no variant is named.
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
    // `key` is filled only when the XML was read; the tests below stop at `ok` before looking at
    // it otherwise.
    if (ok) decode_variant_key(encoded, key);
    // The file is outside the program's hands: a key that cannot name a file is refused here.
    ok = ok && (key[0] == 0 || is_valid_brush_key(key));
    if (ok) std::memcpy(variant, key, key[0] + 1u);
  }
  // Needed whether or not Open succeeded, to give back what Create handed out.
  file->Release();
  return ok;
}

bool open_category_data_file(unsigned char* variant) {
  return open_category_data_file(CurrentBrushSelection::getCategoryKey(), variant);
}

void convert_library_file_name_to_directory_name(unsigned char const* fileName,
                                                 unsigned char* directoryName) {
  std::string name = text_of(fileName);
  const size_t dot = name.rfind('.');
  // "Nature.lib" becomes "Nature Brushes"; a name without a dot stays as it is. The 63-byte cut
  // comes after the suffix is added, so a long name can lose part of it.
  if (dot != std::string::npos) name = name.substr(0, dot) + " Brushes";
  set_pascal(directoryName, name, kMaxLibraryLength);
}

// Takes the first folder in path order; `firstCategoryPath` is left untouched when there is none.
bool HasCategories(std::string const& libraryPath, std::string& firstCategoryPath) {
  for (auto const& entry : entries_of(libraryPath)) {
    std::error_code ec;
    if (entry.is_directory(ec)) {
      firstCategoryPath = entry.path().string();
      return true;
    }
  }
  return false;
}

bool HasVariant(std::string const& categoryPath) {
  for (auto const& entry : entries_of(categoryPath)) {
    std::error_code ec;
    if (entry.is_directory(ec)) continue;
    const std::string name = entry.path().filename().string();
    // A folder holding only cached copies and the category data file counts as having no variant.
    if (has_extension(name, "xml") && !starts_with(name, kCachedPrefix) && name != kCategoryDataName)
      return true;
  }
  return false;
}

bool CreateUserCategoryFolders(std::string const& applicationLibraryPath,
                               std::string const& userLibraryPath) {
  bool ok = true;
  for (auto const& entry : entries_of(applicationLibraryPath)) {
    std::error_code ec;
    if (!entry.is_directory(ec)) continue;
    const fs::path user = fs::path(userLibraryPath) / entry.path().filename();
    if (fs::is_directory(user, ec)) continue;
    // Makes one level only, so the user's library folder must already exist. A plain file with the
    // category's name also counts as a failure.
    if (!fs::create_directory(user, ec) || ec) ok = false;  // the others are still made
  }
  return ok;
}

void restore_category(std::string const& categoryPath, bool all) {
  // Passes repeat until one removes nothing. A file that cannot be deleted does not set `removed`,
  // so it cannot keep the loop going.
  for (bool removed = true; removed;) {
    removed = false;
    for (auto const& entry : entries_of(categoryPath)) {
      std::error_code ec;
      if (entry.is_directory(ec)) continue;
      const std::string name = entry.path().filename().string();
      const bool cached = has_extension(name, "xml") && starts_with(name, kCachedPrefix);
      // With `all` the .nib and .stk files go too; base variants, pictures and the category data
      // file stay in either case.
      const bool derived = all && (has_extension(name, "nib") || has_extension(name, "stk"));
      if ((cached || derived) && fs::remove(entry.path(), ec)) removed = true;
    }
  }
}

void CurrentBrushSelection::setCategory(unsigned char const* key) { setCategory(key, key); }

// A null key or name is stored as an empty string. Keys are not validated here; the path functions
// refuse bad ones later.
void CurrentBrushSelection::setCategory(unsigned char const* key, unsigned char const* name) {
  set_pascal(m_CategoryKey, text_of(key));
  set_pascal(m_CategoryName, text_of(name));
}

void CurrentBrushSelection::setVariant(unsigned char const* key) { setVariant(key, key); }

void CurrentBrushSelection::setVariant(unsigned char const* key, unsigned char const* name) {
  set_pascal(m_VariantKey, text_of(key));
  set_pascal(m_VariantName, text_of(name));
}

// Looks up the name to show from a string list entry, and falls back to the key so that the name
// never keeps the previous variant's text.
void CurrentBrushSelection::setVariant(unsigned char const* key, short listId, short index) {
  unsigned char name[256] = {};
  if (display_string && display_string(listId, index, key, name)) setVariant(key, name);
  else setVariant(key);
}
