/*
 * Turns an old one-file brush library, kept as typed resources, into a folder tree in the user's
 * brushes folder. ImportBrushLibrary reads the whole file into memory, finds a folder name not yet
 * in use, then converts the variants and after them the category icons. A variant's cached form
 * and pen picture are separate resources tied to it by the same id, while its resource name gives
 * the category. Paths are computed from Pascal strings, which PName makes from ordinary ones.
 */
#include "app/brushes/BrushLibraryImport.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/core/FileDialogs.h"
#include "base/ParamText.h"
#include "base/ResourceForkFile.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/files/LegacyVariantRecord.h"
#include "brushlibrary/files/LibraryImport.h"
#include "brushlibrary/variants/PenPictures.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "documents/DocumentsHooks.h"
#include "documents/byteorder/ResourceByteOrder.h"
#include "documents/files/SavedSFState.h"
#include "documents/riff/RiffWrite.h"
#include "framework/IndexString.h"
#include "picture/pixels/TemporaryRasters.h"

namespace {

namespace fs = std::filesystem;
using platform::ResourceEntry;
using platform::ResourceFileImage;

constexpr short kPromptsList = 400, kImportPrompt = 137;
const std::uint32_t kLibraryFileType = platform::fourCharCode("QZPB");
const std::uint32_t kVariantType = platform::fourCharCode("QZVG");
const std::uint32_t kCachedVariantType = platform::fourCharCode("BCVG");
const std::uint32_t kPenPictureType = platform::fourCharCode("PPIC");
const std::uint32_t kIconType = platform::fourCharCode("QZBI");
// The clash count is one character counting up from '1'; past '~' no name is left to try.
constexpr int kLastClash = '~' - '0';

// A Pascal string built from a std::string: the length byte, then at most 255 bytes of text, so
// 300 bytes are cut to 255. The pointer it converts to is into the object itself and lasts only as
// long as it does; a temporary PName serves for the call it is passed to, not longer.
struct PName {
  unsigned char bytes[256] = {};
  explicit PName(std::string const& text) {
    const std::size_t n = std::min<std::size_t>(text.size(), 255);
    bytes[0] = static_cast<unsigned char>(n);
    std::copy_n(text.begin(), n, bytes + 1);
  }
  operator unsigned char const*() const { return bytes; }
};

std::string prompt() {
  TKVStringUTF8 text;
  GetIndexString(text, kPromptsList, kImportPrompt);
  return text.ToUTF8();
}

std::string leaf(std::string const& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Returns false in every case, so that a caller can show the message and fail in one statement.
bool cannot_make(std::string const& path) {
  platform::setParamText(1, path);
  show_message_box(kFileNotCreatedKey, kMessageInformation);
  return false;
}

bool make_folder(std::string const& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  // The answer comes from looking at the path, since create_directories also returns false when
  // the folder already exists, which counts as success here.
  return fs::is_directory(path, ec);
}

// Ids are unique only within a type, so both are compared. The result points into the image's
// entries and holds while they are unchanged; null means there is no such resource.
const ResourceEntry* find(ResourceFileImage const& image, std::uint32_t type, std::int16_t id) {
  for (ResourceEntry const& e : image.entries)
    if (e.type == type && e.id == id) return &e;
  return nullptr;
}

// The resource's data in host order, as the resource store would hand it over.
std::vector<std::uint8_t> host_order(ResourceEntry const& e) {
  // Swapped in a copy, so the entry in the image keeps the byte order of the file.
  std::vector<std::uint8_t> data = e.data;
  ByteSwapper(1, static_cast<unsigned long>(e.type), long(data.size()), reinterpret_cast<char*>(data.data()));
  return data;
}

void import_variant(PName const& library, ResourceFileImage const& image, ResourceEntry const& variant) {
  // A record too short for its fields is not one the library wrote: it goes with its companions.
  if (variant.data.size() < kLegacyVariantRecordSize) return;
  resume_mem_with_mainbuf();
  const PName category(clean_import_name(variant.name.value_or("")));
  const std::string name = clean_import_name(legacy_record_name(variant.data));
  const PName key(name);
  // Reused by each step below. A step whose path cannot be computed is skipped on its own, and the
  // others still run.
  std::string path;
  // The category folder first: the category data file goes into it.
  if (compute_library_category_path(library, category, path, kUserDomain)) make_folder(path);
  if (legacy_record_is_current(variant.data) && compute_library_category_data_path(library, category, path))
    save_category_data_file(key, path);
  if (compute_library_base_variant_path(library, category, key, path, kUserDomain))
    convert_resource_to_xml_file(variant.data, path, name);
  // The cached form and the pen picture are optional: without a resource of the same id, that file
  // is simply not written.
  if (const ResourceEntry* cached = find(image, kCachedVariantType, variant.id);
      cached && compute_library_cached_variant_path(library, category, key, path))
    convert_resource_to_xml_file(cached->data, path, name);
  if (const ResourceEntry* picture = find(image, kPenPictureType, variant.id);
      picture && compute_library_pen_picture_path(library, category, key, path, kUserDomain))
    save_JPEG_pen_picture_from_resource(host_order(*picture), path);
}

}  // namespace

bool ImportBrushLibrary(unsigned char* libraryName, TKVStringUTF8 const* path) {
  std::string file;
  if (path) {
    file = path->ToUTF8();
  } else {
    std::uint32_t type = 0;
    // Cancelling the dialog ends the import without a message, as does an unreadable file below;
    // failures to make a folder are reported.
    if (!POpenFileDialog(&file, type, prompt(), 1, &kLibraryFileType, SavedSFState::BrushLibrary()))
      return false;
  }
  ResourceFileImage image;
  if (file.empty() || platform::ReadResourceForkFile(file, image) != platform::kResOK) return false;

  std::string folder;
  if (!compute_brushes_path(folder, kUserDomain)) return cannot_make(folder);
  if (!make_folder(folder)) return cannot_make(folder);

  unsigned char converted[256] = {};
  convert_library_file_name_to_directory_name(PName(leaf(file)), converted);
  const std::string base(reinterpret_cast<char const*>(converted + 1), converted[0]);
  std::string name = base;
  // The plain name is tried first, then one numbered name per round. The last, for clash 78, ends
  // the count at '~' ('0' is 48, '~' is 126); if that is taken too, the next round gives up. A
  // name passes only if the check itself succeeded, so a folder that cannot be examined counts as
  // taken.
  for (int clash = 1;; ++clash) {
    if (!compute_library_path(PName(name), folder, kUserDomain)) return cannot_make(name);
    std::error_code ec;
    if (!fs::exists(folder, ec) && !ec) break;
    if (clash > kLastClash) return cannot_make(folder);
    name = import_folder_name(base, clash);
  }
  if (!make_folder(folder)) return cannot_make(folder);

  const PName library(name);
  // Results of single variants are not collected: once the library's folder exists, the import
  // reports success.
  for (ResourceEntry const& e : image.entries)
    if (e.type == kVariantType) import_variant(library, image, e);
  // Icons are matched to categories by name. It is cleaned by the same function as in
  // import_variant, so an icon and its variants arrive at the same category name.
  for (ResourceEntry const& e : image.entries) {
    std::string icon;
    if (e.type == kIconType && compute_library_category_icon_path(
                                   library, PName(clean_import_name(e.name.value_or(""))), icon, kUserDomain))
      save_JPEG_icon_from_resource(host_order(e), icon);
  }
  // One more than the name's length is copied, to take the length byte along.
  if (libraryName) std::copy_n(library.bytes, name.size() + 1, libraryName);
  return true;
}

void CMDImportBrushLibrary(const CMDParams&) {
  unsigned char name[64] = {};
  // Unlike the dialog's Import button, this command asks for the new name and opens the library at
  // once.
  if (ImportBrushLibrary(name, nullptr))
    open_brush_library(std::string(reinterpret_cast<char*>(name + 1), name[0]));
}
