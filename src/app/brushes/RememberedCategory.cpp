/*
 * Keeps one brush category key in a resource file and turns it back into a selection at the next
 * start. Reading gives either a key, possibly empty, or nothing, and apply_MRUB depends on that
 * difference: an empty key changes nothing, while nothing at all selects the defaults of a string
 * list. The selectors work with std::string and CurrentBrushSelection with a length byte followed
 * by text, so names are converted between the two forms here.
 */
#include "app/brushes/RememberedCategory.h"

#include "app/dialogs/Alerts.h"
#include "base/ResourceStore.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/variants/BrushLibraryOpen.h"
#include "materials_selectors/BrushSelectors.h"
#include "workspace/ContentsManager.h"

namespace app {
namespace {

using platform::ResourceHandle;
using platform::ResourceStore;

constexpr short kFirstBrushList = 1004;
constexpr platform::ResType kType = platform::ResType(kMRUBType);

std::int16_t settings_file() { return ContentsManager::GetInstance().GetTessarySettings().GetFRefNum(); }

// The length goes into one byte, hence the limit of 255 and the 256-byte buffer: "abc" is stored
// as 3, 'a', 'b', 'c', with no terminator. On false `out` is untouched, and the callers then skip
// setting the selection.
bool to_name(std::string const& text, unsigned char* out /* 256 */) {
  if (text.empty() || text.size() > 255) return false;
  out[0] = static_cast<unsigned char>(text.size());
  std::copy(text.begin(), text.end(), out + 1);
  return true;
}

}  // namespace

std::optional<std::string> read_MRUB(std::int16_t file) {
  // Makes `file` the current resource file for the calls below. If that fails the result is the
  // same as for a missing resource, so load_MRUB treats it as a first run.
  platform::CurrentResourceFileScope scope(file);
  if (!scope.ok()) return std::nullopt;
  ResourceStore& store = ResourceStore::Instance();
  ResourceHandle res = store.GetOne(kType, kMRUBId);
  if (!res) return std::nullopt;
  // Decoded into a string of its own before the handle is released, since res->data must not be
  // used after that.
  std::string key = decode_MRUB(res->data);
  store.Release(res);
  return key;
}

bool write_MRUB(std::int16_t file, std::string const& key) {
  platform::CurrentResourceFileScope scope(file);
  if (!scope.ok()) return false;
  ResourceStore& store = ResourceStore::Instance();
  // The old resource goes first, so that the file does not end up with two of the same type and
  // id.
  if (ResourceHandle old = store.GetOne(kType, kMRUBId)) store.Remove(old);
  ResourceHandle added = store.Add(encode_MRUB(key), kType, kMRUBId, std::string("MRUB"));
  if (!added) {
    store.UpdateFile(file);
    return false;
  }
  const short error = store.Write(added);
  store.UpdateFile(file);
  if (error == 0) store.Release(added);
  return error == 0;
}

// key[0] is the length and the text starts at key + 1; the string is built from that length
// because there is no terminator to rely on.
bool save_MRUB() {
  unsigned char const* key = CurrentBrushSelection::getCategoryKey();
  return write_MRUB(settings_file(), std::string(reinterpret_cast<char const*>(key + 1), key[0]));
}

void load_MRUB() { apply_MRUB(read_MRUB(settings_file())); }

void apply_MRUB(std::optional<std::string> const& remembered) {
  if (!CBrushSelector::exists()) return;
  CBrushSelector& categories = CBrushSelector::getInstance();
  if (remembered) {
    // An empty key selects nothing.
    if (!remembered->empty()) categories.SelectByKey(*remembered);
    return;
  }
  unsigned char key[256], name[256];
  // The chain stops at the first step that fails, so setCategory never sees a half-filled pair of
  // buffers.
  if (categories.SelectByKey(EntryText(kFirstBrushList, 1)) && to_name(categories.GetSelectedKey(), key) &&
      to_name(categories.GetSelectedDisplayName(), name))
    CurrentBrushSelection::setCategory(key, name);
  // The variant is tried even when the category could not be selected, and the two buffers are
  // used again for it.
  CVariantSelector& variants = CVariantSelector::getInstance();
  if (variants.SelectByKey(EntryText(kFirstBrushList, 2)) && to_name(variants.GetSelectedKey(), key) &&
      to_name(variants.GetSelectedDisplayName(), name))
    CurrentBrushSelection::setVariant(key, name);
}

}  // namespace app
