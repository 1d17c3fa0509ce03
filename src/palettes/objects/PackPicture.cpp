/*
 * Puts a picture's bytes into the current resource file and reports back the id they went under.
 * pack_object_picture calls pack_pic, which settles the id, clears the place and adds the bytes
 * through err_addresource. New ids come from the counter in palettes_state, which every caller
 * passing -1 shares.
 */
#include "palettes/objects/PackPicture.h"

#include <cstdio>
#include <string>

#include "palettes/PalettesState.h"
#include "palettes/WindowObjects.h"
#include "raster/HandleSize.h"

namespace palettes {
namespace {

void report(const char* text) {
  if (auto error = window_object_hooks().error) error(text);
}

}  // namespace

short err_addresource(const std::vector<std::uint8_t>& data, platform::ResType type, short id,
                      const unsigned char* name) {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  std::optional<std::string> named;
  // The first byte is the length and the text follows it: 3, 'a', 'b', 'c' gives "abc".
  if (name) named.emplace(reinterpret_cast<const char*>(name + 1), name[0]);
  if (store.Add(data, type, id, named)) return 0;
  if (named && store.Add(data, type, id)) return 0;
  const short error = store.LastError() ? store.LastError() : short(platform::kResAddFailed);
  const std::string code = platform::ResTypeToString(type);
  char text[128];
  std::snprintf(text, sizeof text, "AddResource error %d\n type '%4.4s', id %d", int(error), code.c_str(),
                int(id));
  report(text);
  return error;
}

short pack_pic(char** picture, short id, const unsigned char* name, platform::ResType type) {
  if (!picture || !*picture) return -1;
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  if (id != -1) {
    // The old resource has to go before the add, or two would claim the same type and id.
    if (platform::ResourceHandle old = store.GetOne(type, id)) store.Remove(old);
  } else {
    // With the counter at 200 the picture gets 200 and the next one 201; a failed add still uses
    // the number up.
    id = palettes_state.T3PC_id++;
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(*picture);
  const std::vector<std::uint8_t> data(bytes, bytes + GetHandleSize(picture));
  if (const short error = err_addresource(data, type, id, name)) return error;
  // Written at once and let go: the store keeps no second copy beside the caller's buffer.
  if (platform::ResourceHandle added = store.GetOne(type, id)) {
    store.Write(added);
    store.Detach(added);
  }
  return id;
}

short pack_object_picture(char** picture, short& id, const unsigned char* name, platform::ResType type) {
  const short stored = pack_pic(picture, id, name, type);
  id = stored < 0 ? short(-1) : stored;
  return id;
}

}  // namespace palettes
