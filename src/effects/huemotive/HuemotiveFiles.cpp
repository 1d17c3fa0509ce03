/*
 * Packs a program line into bytes and back, and keeps named programs as resources in the presets
 * file. Saving asks for a name and stores the packed line; loading finds the resource by name and
 * unpacks it; the name list walks the same resource type. Saving and loading both use the
 * machine's byte order, so the two calls must keep the same `native` setting.
 */
#include "effects/huemotive/HuemotiveFiles.h"

#include <algorithm>
#include <cstring>

#include "base/ResourceStore.h"
#include "effects/NamedPresets.h"
#include "effects/PresetHooks.h"

namespace {

// Big-endian as stored, or in the machine's own order (`native`).
void Put16(bool native, std::vector<uint8_t>& out, size_t at, uint16_t v) {
  // memcpy moves the two bytes without needing `at` to be an aligned address.
  if (native) std::memcpy(&out[at], &v, 2);
  else out[at] = uint8_t(v >> 8), out[at + 1] = uint8_t(v);
}
uint16_t Get16(bool native, std::span<const uint8_t> d, size_t at) {
  if (!native) return uint16_t(d[at] << 8 | d[at + 1]);
  uint16_t v = 0;
  std::memcpy(&v, &d[at], 2);
  return v;
}

constexpr platform::ResType kProgramType = platform::MakeResType("QZCM");

}  // namespace

std::vector<uint8_t> encode_program(std::span<const element> line, bool native) {
  // The count must fit a signed 16-bit number, so elements past the first 32767 are dropped.
  const size_t n = std::min<size_t>(line.size(), 0x7FFF);
  std::vector<uint8_t> out(2 + kProgramRecordSize * n, 0);
  Put16(native, out, 0, uint16_t(n));
  for (size_t k = 0; k < n; ++k) {
    const element& e = line[k];
    // The count takes two bytes, so the second record starts at 48. The first 8 bytes of a record
    // stay zero, as do the name bytes after its length.
    const size_t at = 2 + kProgramRecordSize * k;
    out[at + 8] = e.selected;
    out[at + 9] = e.list;
    Put16(native, out, at + 10, e.token);
    Put16(native, out, at + 12, uint16_t(e.value));
    const uint8_t length = std::min<uint8_t>(e.name[0], 31);
    out[at + 14] = length;
    std::copy_n(e.name + 1, length, out.begin() + long(at + 15));
  }
  return out;
}

bool decode_program(std::span<const uint8_t> data, std::vector<element>& line, bool native) {
  if (data.size() < 2) return false;
  const size_t n = Get16(native, data, 0);
  // Two elements need 2 + 2 * 46 = 94 bytes; a longer block passes and its tail is ignored.
  if (n > 0x7FFF || data.size() < 2 + kProgramRecordSize * n) return false;
  std::vector<element> read(n);
  for (size_t k = 0; k < n; ++k) {
    const size_t at = 2 + kProgramRecordSize * k;
    element& e = read[k];
    e.selected = 0;
    e.list = data[at + 9];
    e.token = Get16(native, data, at + 10);
    e.value = int16_t(Get16(native, data, at + 12));
    const uint8_t length = data[at + 14];
    // `e.name` has room for 31 characters after its length byte, so a greater length must be
    // refused before the copy.
    if (length > 31 || e.list > 4) return false;
    e.name[0] = length;
    std::copy_n(data.begin() + long(at + 15), length, e.name + 1);
  }
  // The records were read into a local vector, so a bad one half way leaves `line` as it was.
  line = std::move(read);
  return true;
}

bool save_program(std::span<const element> line) {
  const std::int16_t file = presets_file(true);
  if (file == -1) return false;
  std::string name = preset_entry_text(1, 6);
  if (!get_resource_name(kSaveProgramDialog, name)) return false;
  return store_named_resource(kProgramType, name, file, encode_program(line, true), nullptr,
                              kReplaceProgramAlert, name);
}

bool load_program(const std::string& name, std::vector<element>& line) {
  const std::int16_t file = presets_file(false);
  if (file == -1) return false;
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  platform::CurrentResourceFileScope scope(file, store);
  if (!scope.ok()) return false;
  platform::ResourceHandle found = store.GetOneNamed(kProgramType, name);
  if (!found) return false;
  // Decoded before the release, while the handle's bytes are still held.
  const bool ok = decode_program(found->data, line, true);
  store.Release(found);
  return ok;
}

std::vector<SavedProgramName> saved_program_names() {
  std::vector<SavedProgramName> out;
  const std::int16_t file = presets_file(false);
  if (file == -1) return out;
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  platform::CurrentResourceFileScope scope(file, store);
  if (!scope.ok()) return out;
  CReverseLookup& lookup = get_preset_lookup_table(kProgramType);
  for (int i = 1; i <= store.CountOne(kProgramType); ++i) {
    platform::ResourceHandle res = store.GetOneIndexed(kProgramType, i);
    if (!res) continue;
    SavedProgramName n{res->name(), res->name()};
    // Without the hook the shown name stays equal to the resource name.
    if (auto f = preset_hooks().display_string) f(n.key, n.shown, lookup);
    out.push_back(n);
    store.Release(res);
  }
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.shown < b.shown; });
  return out;
}
