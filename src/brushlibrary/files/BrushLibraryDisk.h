// The brush library on disk: libraries hold category folders, categories hold variant files.
// Each item may exist in the shipped resource folder (domain 0, only read) and in the user's
// contents folder (domain 3, where every write goes). Paths end with '/' for folders.
// Names are length-prefixed strings (a length byte, up to 255 characters).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/ResourceStore.h"
#include "brushlibrary/BrushDefinition.h"

using ContentDomain = short;
constexpr ContentDomain kApplicationDomain = 0;
constexpr ContentDomain kUserDomain = 3;

// What the library needs of the contents manager above it; the workspace installs it. Until
// then there is no base folder (every path function answers false) and no digests are kept.
struct BrushDiskHooks {
  // The base folder of a domain without its trailing '/'; empty when there is none.
  std::string (*base_folder)(ContentDomain domain) = nullptr;
  // The brushes folder's name.
  std::string (*brushes_folder_name)() = nullptr;
  // The variant file digests: the check deletes a file whose stored digest differs. The store
  // runs before a variant file is replaced by `bytes`, keeping the present file's digest
  // accepted too; false when it cannot be stored, and then the file is not replaced.
  bool (*check_tracker_key)(std::string const& path) = nullptr;
  bool (*save_tracker_key)(std::string const& path, std::string const& bytes) = nullptr;
  // The current colours (0x00RRGGBB), for variants that save theirs; false when there are none.
  bool (*current_colors)(uint32_t& foreground, uint32_t& background) = nullptr;
};
BrushDiskHooks& brush_disk_hooks();

// A key (a name on disk) that may be joined into a path: 1 to 127 characters, no '/', no
// control character, not "." or "..". Length-prefixed.
bool is_valid_brush_key(unsigned char const* key);
// A valid key that a variant may be saved under: its file would not be one the library keeps for
// itself in a category folder (a cached copy "c_…", the category data).
bool is_savable_variant_key(unsigned char const* key);

// The current library's folder name (length-prefixed, up to 63 characters).
extern unsigned char brush_library_name[64];
unsigned char const* GetCurrentBrushLibraryName();

// The name as the path functions append it (unchanged, as a C string).
void prepare_brush_title(unsigned char const* name, char* title /* 256 bytes */);

// Path functions: each replaces `path`. An invalid key gives false and an empty path.
bool compute_base_path(std::string& path, ContentDomain domain);
bool compute_brushes_path(std::string& path, ContentDomain domain);
bool compute_library_path(unsigned char const* library, std::string& path, ContentDomain domain);
bool compute_library_category_path(unsigned char const* library, unsigned char const* category,
                                   std::string& path, ContentDomain domain);
bool compute_category_path(unsigned char const* category, std::string& path, ContentDomain domain);
bool compute_library_category_icon_path(unsigned char const* library, unsigned char const* category,
                                        std::string& path, ContentDomain domain);
bool compute_category_icon_path(unsigned char const* category, std::string& path, ContentDomain domain);
bool compute_library_category_data_path(unsigned char const* library, unsigned char const* category,
                                        std::string& path);
bool compute_category_data_path(unsigned char const* category, std::string& path);
bool compute_library_base_variant_path(unsigned char const* library, unsigned char const* category,
                                       unsigned char const* variant, std::string& path, ContentDomain domain);
bool compute_base_variant_path(unsigned char const* category, unsigned char const* variant, std::string& path,
                               ContentDomain domain);
bool compute_library_variant_nib_path(unsigned char const* library, unsigned char const* category,
                                      unsigned char const* variant, std::string& path, ContentDomain domain);
bool compute_library_variant_stroke_path(unsigned char const* library, unsigned char const* category,
                                         unsigned char const* variant, std::string& path,
                                         ContentDomain domain);
bool compute_library_pen_picture_path(unsigned char const* library, unsigned char const* category,
                                      unsigned char const* variant, std::string& path, ContentDomain domain);
bool compute_pen_picture_path(unsigned char const* category, unsigned char const* variant, std::string& path,
                              ContentDomain domain);
// The pen picture file a variant has: the user's copy, else the shipped one; empty when neither exists.
std::string existing_pen_picture_path(unsigned char const* category, unsigned char const* variant);
bool compute_library_cached_variant_path(unsigned char const* library, unsigned char const* category,
                                         unsigned char const* variant, std::string& path);
bool compute_cached_variant_path(unsigned char const* category, unsigned char const* variant,
                                 std::string& path);

// 3 when (considering the cache) the cached file exists or the user's base file exists, else 0.
ContentDomain GetBrushDomain(unsigned char const* library, unsigned char const* category,
                             unsigned char const* variant, bool considerCache);
// The current variant has no saved user copy.
bool is_application_brush();

// Writes the variant through a temporary file beside `path`, renamed over the old one, after its
// digest is stored; false (old file intact and still accepted) when any step fails, the digest's
// included. With "SaveColors" the current colours go into the definition first. A cached copy
// (`durability` kCache) does not wait for the disk: its digest check drops a damaged one.
bool save_variant_file(BrushDefinition& definition, std::string const& path,
                       platform::WriteDurability durability = platform::WriteDurability::kFlushed);
// save_variant_file in two halves, for a write made later from the bytes of now: the bytes to
// write, their digest already stored (empty when the file holds them already); then the write.
bool variant_file_bytes(BrushDefinition& definition, std::string const& path, std::string& bytes);
bool write_variant_file_bytes(std::string const& path, std::string const& bytes,
                              platform::WriteDurability durability);
// Reads a variant of the current category: the cached copy, the user's, the shipped one.
bool open_variant_file(unsigned char const* variant, BrushDefinition& definition);
// The same in another category of the current library (null: the current category).
bool open_variant_file(unsigned char const* category, unsigned char const* variant,
                       BrushDefinition& definition);
// The same without the cache.
bool open_base_variant_file(unsigned char const* variant, BrushDefinition& definition);

// The category data file naming `variant` current, written like the variant file (one missing or
// unreadable names the category's first variant, so it may be written as a cache).
bool save_category_data_file(unsigned char const* variant, std::string const& path,
                             platform::WriteDurability durability = platform::WriteDurability::kFlushed);
// The current variant key of a category (or of the current one); false, `variant` untouched,
// when the file cannot be read or names an invalid key.
bool open_category_data_file(unsigned char const* category, unsigned char* variant /* 256 */);
bool open_category_data_file(unsigned char* variant /* 256 */);

// Encodes a key (up to 127 characters) as two letters a byte; false for a longer key.
bool encode_variant_key(unsigned char const* key, unsigned char* encoded /* 256 */);
void decode_variant_key(unsigned char const* encoded, unsigned char* key /* 256 */);

// "Oils.lib" → "Oils Brushes"; cut to 63 characters.
void convert_library_file_name_to_directory_name(unsigned char const* fileName, unsigned char* directoryName);

// One entry of a folder of the library, with the kind of what it names (a link followed).
struct LibraryEntry {
  enum class Kind { folder, file, other };
  std::string name;
  Kind kind;
};
// The entries of `folder` in name order. The folders walked are the user's, where anything may
// stand: an entry whose kind cannot be had (a link in a loop, a link into a folder that may not be
// entered) is passed over with one message on stderr naming it, and a folder that exists but
// cannot be read lists nothing, with its message. Never throws.
std::vector<LibraryEntry> list_library_folder(std::string const& folder);

// Removes what interrupted writes of the library left in the user's library folder at
// `libraryPath`, whose entries are `entries` (the category icons' temporary files), and in its
// category folders (those of variant files, cached variants, category data and pen pictures):
// the writers' exact names, plain files only. Returns how many were removed.
int remove_library_leftovers(std::string const& libraryPath, std::vector<LibraryEntry> const& entries);

bool HasCategories(std::string const& libraryPath, std::string& firstCategoryPath);
bool HasVariant(std::string const& categoryPath);
bool CreateUserCategoryFolders(std::string const& applicationLibraryPath, std::string const& userLibraryPath);
// Removes the cached variants of a category folder (with `all` also nib and stroke files).
void restore_category(std::string const& categoryPath, bool all);

// The current category and variant: keys (names on disk) and display names.
class CurrentBrushSelection {
 public:
  static unsigned char const* getCategoryKey() { return m_CategoryKey; }
  static unsigned char const* getCategoryDisplayName() { return m_CategoryName; }
  static unsigned char const* getVariantKey() { return m_VariantKey; }
  static unsigned char const* getVariantDisplayName() { return m_VariantName; }

  static void setCategory(unsigned char const* key);
  static void setCategory(unsigned char const* key, unsigned char const* name);
  static void setVariant(unsigned char const* key);
  static void setVariant(unsigned char const* key, unsigned char const* name);
  // The display name is the localized one of (listId, index, key) when there is one.
  static void setVariant(unsigned char const* key, short listId, short index);

  // Display names of (listId, index, key); installed by the workspace. False: none.
  static bool (*display_string)(short listId, short index, unsigned char const* key, unsigned char* out);

 private:
  static unsigned char m_CategoryKey[256];
  static unsigned char m_CategoryName[256];
  static unsigned char m_VariantKey[256];
  static unsigned char m_VariantName[256];
};
