/*
 * Turns a ring of marbling steps into a flat byte block and back, and keeps such blocks as named
 * resources in the presets file. Storing packs the ring first, and loading hands the resource's
 * bytes to the unpacker, which replaces the caller's ring only once the new steps are built.
 * Deleting and listing look in the presets file alone, by making it the current resource file for
 * a limited scope.
 */
#include "effects/esoterica/MarblingRecipes.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <span>

#include "base/ResourceStore.h"
#include "effects/NamedPresets.h"
#include "effects/PresetHooks.h"
#include "effects/esoterica/Marbling.h"

namespace {

using platform::ResourceHandle;
using platform::ResourceStore;

constexpr std::size_t kHeaderBytes = 4;

}  // namespace

std::vector<std::uint8_t> pack_recipe(const queue* steps, short quality) {
  // A null ring, or one whose head was never linked, packs as four bytes with a count of 0.
  const short count = steps && steps->next ? countqueue(steps) : 0;
  std::vector<std::uint8_t> out(kHeaderBytes + kMarbleRecordSize * std::size_t(count));
  std::memcpy(out.data(), &count, 2);
  std::memcpy(out.data() + 2, &quality, 2);
  std::size_t at = kHeaderBytes;
  if (count)
    for (const queue* q = steps->next; q != steps; q = q->next, at += kMarbleRecordSize)
      marble_to_record(*static_cast<const marble_settings*>(q), out.data() + at);
  return out;
}

bool unpack_recipe(const std::uint8_t* data, std::size_t size, queue* steps, short* quality) {
  if (!data || size < kHeaderBytes || !steps || !quality) return false;
  short count = 0, stored_quality = 1;
  std::memcpy(&count, data, 2);
  std::memcpy(&stored_quality, data + 2, 2);
  // The steps are gathered in a local ring first, so the caller's ring stays whole while the data
  // is read.
  queue read;
  initqueue(&read);
  const std::size_t whole = (size - kHeaderBytes) / kMarbleRecordSize;
  // The smaller of the stated and the whole steps wins: 100 bytes hold (100 - 4) / 42 = 2 steps
  // even if the count says 3. A negative count gives none.
  const std::size_t n = count > 0 ? std::min<std::size_t>(std::size_t(count), whole) : 0;
  for (std::size_t i = 0; i < n; ++i) {
    marble_settings step;
    marble_from_record(data + kHeaderBytes + i * kMarbleRecordSize, &step);
    marble_settings* made = new_marble_step(step);
    if (!made) break;  // the recipe opens with the steps read so far
    insqueue(read.prev, made);
  }
  if (!steps->next) initqueue(steps);
  free_marble_steps(steps);
  // Each step is unlinked before it is appended, so none keeps a link to the local head, which
  // dies on return. Appending at the tail keeps the order.
  while (!emptyqueue(&read)) {
    queue* q = read.next;
    remqueue(q);
    insqueue(steps->prev, q);
  }
  *quality = stored_quality;
  return true;
}

bool load_recipe(const std::string& key, queue* steps, short* quality) {
  // Stays false if the callback is never run.
  bool read = false;
  restore_resource(
      kRecipeType, key, presets_file(),
      [&](std::span<const std::uint8_t> body) {
        read = unpack_recipe(body.data(), body.size(), steps, quality);
      },
      false);
  return read;
}

bool store_recipe(const std::string& key, const std::string& shown, const queue* steps, short quality) {
  const std::int16_t file = presets_file(true);
  if (file == -1) return false;
  std::vector<std::uint8_t> body;
  try {
    body = pack_recipe(steps, quality);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return store_named_resource(kRecipeType, key, file, std::move(body), nullptr, kRecipeExistsAlert, shown);
}

bool delete_recipe(const std::string& key, const std::string& shown) {
  const std::int16_t file = presets_file();
  if (file == -1) return false;
  ResourceStore& store = ResourceStore::Instance();
  {
    platform::CurrentResourceFileScope scope(file, store);
    if (!scope.ok()) return false;
    // Looked up before the alert, so the user is not asked about a recipe that does not exist.
    ResourceHandle found = store.GetOneNamed(kRecipeType, key);
    if (!found) return false;
    store.Release(found);
  }
  auto alert = preset_hooks().caution_alert;
  // Without an alert hook the recipe is removed unasked.
  if (alert && alert(kRecipeDeleteAlert, shown) != 1) return false;
  return remove_resource(kRecipeType, key, file);
}

CReverseLookup& recipe_lookup() { return get_preset_lookup_table(kRecipeType); }

std::vector<std::string> recipe_display_names() {
  std::vector<std::string> names;
  CReverseLookup& lookup = recipe_lookup();
  // Cleared before the file is opened, so a failure leaves no stale names behind.
  lookup.clear();
  ResourceStore& store = ResourceStore::Instance();
  platform::CurrentResourceFileScope scope(presets_file(), store);
  if (!scope.ok()) return names;
  const int count = store.CountOne(kRecipeType);
  // Resource indices start at 1.
  for (int i = 1; i <= count; ++i) {
    ResourceHandle res = store.GetOneIndexed(kRecipeType, i);
    if (!res) break;
    const std::string key = res->name();
    store.Release(res);
    std::string display = key;
    if (auto f = preset_hooks().display_string) f(key, display, lookup);
    else lookup.add(key, key);
    names.push_back(display);
  }
  return names;
}
