/*
 * Moves named lighting setups between resources and the live light list of the effects. Saving
 * packs the current setup with lite_record and adds a rendered thumbnail; loading finds the record
 * by key, unpacks it and creates its lights anew. The single LightingLibrary object holds the file
 * in use, the current key and the list of entries. open_lighting_file changes only the file, so
 * init_cl_list has to run afterwards to rebuild the entries and the reverse table that
 * save_lighting looks names up in.
 */
#include "app/effects/surface/LightingLibrary.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "app/base/ResourceFiles.h"
#include "base/ResourceStore.h"
#include "materials/libraries/LibraryKinds.h"
#include "materials/libraries/LibraryMover.h"
#include "effects/core/EffectFrame.h"
#include "effects/surface/Lighting.h"
#include "picture/hooks/PictureHooks.h"
#include "platform/surfaces/Png.h"
#include "workspace/ContentsManager.h"
#include "workspace/StringSubstitution.h"

namespace {

constexpr ResType kLiteType = platform::MakeResType("LITE");
constexpr ResType kLitpType = platform::MakeResType("LITP");
constexpr ResType kPictType = platform::MakeResType("PICT");
// Sizes in bytes. Writer and reader share them, so a record with three lights takes 60 + 3 * 80 =
// 300 bytes.
constexpr std::size_t kHeader = 60, kLight = 80, kPictureHeader = 10;

template <class T>
void Put(std::vector<std::uint8_t>& out, std::size_t at, T v) {
  // Copying bytes works at any alignment. Nothing checks the range here, so the caller sizes the
  // buffer first; Get relies on the same.
  std::memcpy(out.data() + at, &v, sizeof v);
}
template <class T>
T Get(const std::vector<std::uint8_t>& in, std::size_t at) {
  T v;
  std::memcpy(&v, in.data() + at, sizeof v);
  return v;
}

platform::ResourceStore& Store() { return platform::ResourceStore::Instance(); }

// The library's own resource of `type` named `name` (only that file).
platform::ResourceHandle Named(ResType type, const std::string& name) {
  const LightingLibrary& lib = lighting_library();
  if (lib.rsrcid == -1) return Store().GetNamed(type, name);
  platform::CurrentResourceFileScope scope(lib.rsrcid);
  // If the library file cannot be made current the result is null, with no fallback to the other
  // open files.
  return scope.ok() ? Store().GetOneNamed(type, name) : nullptr;
}

}  // namespace

std::vector<std::uint8_t> lite_record(const LightingSetup& s) {
  // The zero fill defines the bytes that no Put reaches: 0 to 1 and 20 to 59 of the header, and 0
  // to 3 and 40 to 79 of each light.
  std::vector<std::uint8_t> out(kHeader + kLight * s.lights.size(), 0);
  Put<std::int16_t>(out, 2, std::int16_t(s.lights.size()));
  Put(out, 4, s.exposure), Put(out, 8, s.red), Put(out, 12, s.green), Put(out, 16, s.blue);
  std::size_t at = kHeader;
  for (const LightingSetup::Light& l : s.lights) {
    const float f[8] = {l.x, l.y, l.dist, l.vx, l.vy, l.vz, l.spread, l.brightness};
    // For the second light, brightness (k = 7) lands at 140 + 4 + 28 = 172 and the colour follows
    // at 176. The order of f must stay the same as in read_lite_record.
    for (int k = 0; k < 8; ++k) Put(out, at + 4 + 4 * size_t(k), f[k]);
    Put(out, at + 36, l.color);
    at += kLight;
  }
  return out;
}

bool read_lite_record(const std::vector<std::uint8_t>& data, LightingSetup* out) {
  // This test makes the fixed offsets below valid. 60 bytes is a setup without lights, 140 has one
  // light, and 100 is refused.
  if (data.size() < kHeader || (data.size() - kHeader) % kLight != 0) return false;
  // The number of lights comes from the length; the count stored at offset 2 is not consulted.
  const std::size_t n = (data.size() - kHeader) / kLight;
  // Filled locally and moved out at the end, so a refused record leaves *out as it was.
  LightingSetup s;
  s.exposure = Get<float>(data, 4), s.red = Get<float>(data, 8), s.green = Get<float>(data, 12);
  s.blue = Get<float>(data, 16);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t at = kHeader + kLight * i;
    LightingSetup::Light l{};
    float* f[8] = {&l.x, &l.y, &l.dist, &l.vx, &l.vy, &l.vz, &l.spread, &l.brightness};
    for (int k = 0; k < 8; ++k) *f[k] = Get<float>(data, at + 4 + 4 * size_t(k));
    l.color = Get<std::uint32_t>(data, at + 36);
    s.lights.push_back(l);
  }
  *out = std::move(s);
  return true;
}

LightingSetup current_lighting_setup() {
  const effects::LightingState& state = effects::lighting_state();
  // Initialised by position, so this order must follow the members of LightingSetup.
  LightingSetup s{state.exposure, state.red_ambient, state.green_ambient, state.blue_ambient, {}};
  for (const effects::lighting_record& l : state.lights)
    s.lights.push_back({l.x, l.y, l.dist, l.vx, l.vy, l.vz, l.spread, l.brightness, l.color});
  return s;
}

std::vector<std::uint8_t> litp_picture(const std::vector<std::uint32_t>& pixels, short rows, short columns) {
  // `pixels` must hold at least rows * columns values. A picture of 2 rows and 3 columns takes 10
  // + 18 = 28 bytes.
  std::vector<std::uint8_t> out(kPictureHeader + size_t(rows) * size_t(columns) * 3, 0);
  const std::int16_t words[5] = {1, 0, 0, rows, columns};
  std::memcpy(out.data(), words, sizeof words);
  std::size_t at = kPictureHeader;
  for (std::size_t i = 0; i < size_t(rows) * size_t(columns); ++i) {
    // The top byte of a pixel is dropped: 0x00123456 is stored as 0x12, 0x34, 0x56.
    out[at++] = std::uint8_t(pixels[i] >> 16);
    out[at++] = std::uint8_t(pixels[i] >> 8);
    out[at++] = std::uint8_t(pixels[i]);
  }
  return out;
}

bool read_litp_picture(const std::vector<std::uint8_t>& data, std::vector<std::uint32_t>* pixels, short* rows,
                       short* columns) {
  if (data.size() < kPictureHeader) return false;
  std::int16_t w[5];
  std::memcpy(w, data.data(), sizeof w);
  // Taking differences also accepts a frame whose top left corner is not at zero.
  const int h = w[3] - w[1], c = w[4] - w[2];
  // The length must match exactly, since the loop below indexes without further checks. The
  // outputs are still untouched when this returns false.
  if (w[0] != 1 || h <= 0 || c <= 0 || data.size() != kPictureHeader + size_t(h) * size_t(c) * 3)
    return false;
  pixels->resize(size_t(h) * size_t(c));
  std::size_t at = kPictureHeader;
  for (std::uint32_t& p : *pixels) {
    p = std::uint32_t(data[at]) << 16 | std::uint32_t(data[at + 1]) << 8 | data[at + 2];
    at += 3;
  }
  *rows = short(h), *columns = short(c);
  return true;
}

platform::ResourceHandle lighting_thumbnail(const std::string& key) { return Named(kLitpType, key); }

LightingLibrary& lighting_library() {
  static LightingLibrary library;
  return library;
}

const std::string& GetLightingFileName() { return lighting_library().file_name; }
short GetLightingRsrcid() { return lighting_library().rsrcid; }

bool open_lighting_file(const std::string& path) {
  LightingLibrary& lib = lighting_library();
  const short previous = lib.rsrcid;
  short ref = -1;
  {
    platform::CurrentResourceFileScope keep;
    ref = open_resource_file(path, kPermReadWrite);
    // A file that cannot be written is still opened for reading, so its setups can be loaded.
    if (ref == -1) ref = open_resource_file(path, kPermRead);
  }
  if (ref == -1) {
    host_stop_alert(kAlertLibraryNotOpened);
    return false;
  }
  // The new file is recorded before the old one is closed, so the library does not refer to a
  // closed file. Opening the file already in use gives no close when the reference is the same.
  lib.rsrcid = ref;
  lib.file_name = path;
  // The presets file opened as a library stays open: the contents manager owns it.
  if (previous != -1 && previous != ref &&
      previous != ContentsManager::GetInstance().GetTessaryPresets().GetFRefNum())
    Store().CloseFile(previous);
  return true;
}

bool restore_lighting() {
  LightingLibrary& lib = lighting_library();
  platform::ResourceHandle r = Named(kLiteType, lib.cur_lighting_style_name);
  LightingSetup s;
  // Lookup and decoding both finish before term_lights, so a failure here keeps the lighting that
  // was in effect.
  if (!r || !read_lite_record(r->data, &s)) return false;
  effects::term_lights();
  effects::LightingState& state = effects::lighting_state();
  state.exposure = s.exposure;
  state.red_ambient = s.red, state.green_ambient = s.green, state.blue_ambient = s.blue;
  // A new light goes to the front of the list, so a stored order A, B, C becomes C, B, A, and
  // saving that and loading it again turns it back.
  for (const LightingSetup::Light& l : s.lights)
    effects::create_light(l.x, l.y, l.dist, l.vx, l.vy, l.vz, l.spread, l.brightness, l.color);
  return true;
}

void init_cl_list(const char* display, short index) {
  LightingLibrary& lib = lighting_library();
  lib.entries.clear();
  lib.reverse_table.clear();
  {
    // Without a library of its own the program's resources give the entries.
    const bool own = lib.rsrcid != -1;
    std::unique_ptr<platform::CurrentResourceFileScope> scope;
    if (own) scope = std::make_unique<platform::CurrentResourceFileScope>(lib.rsrcid);
    // An open library is counted and indexed by itself, otherwise the whole chain is. Count and
    // index calls must be of the same kind, or the indexes, which start at 1, would not match.
    const int n = own ? Store().CountOne(kLitpType) : Store().Count(kLitpType);
    for (int i = 1; i <= n; ++i)
      if (platform::ResourceHandle r =
              own ? Store().GetOneIndexed(kLitpType, i) : Store().GetIndexed(kLitpType, i))
        lib.entries.push_back({r->id(), r->name(), r->name()});
  }
  // Sorting comes before the loop below because `index` means the position in id order, not in
  // file order.
  std::sort(lib.entries.begin(), lib.entries.end(),
            [](const LightingLibrary::Entry& a, const LightingLibrary::Entry& b) { return a.id < b.id; });
  lib.cl_count = short(lib.entries.size());
  for (std::size_t i = 0; i < lib.entries.size(); ++i) {
    LightingLibrary::Entry& e = lib.entries[i];
    CStringSubstitution::getInstance().getDisplayString(e.key, e.display, lib.reverse_table);
    // A given display name takes precedence over `index`. The loop does not stop at a match, so
    // the last of several equal names wins, and it must go on anyway to give each entry its
    // display name. Without a match the earlier key and index stay.
    if ((!display && short(i) == index) || (display && e.display == display)) {
      lib.cur_lighting_style_name = e.key;
      lib.cl_index = short(i);
    }
  }
  if (lib.entries.empty()) return;
  // The result is not used: an entry whose record is absent or refused becomes current while the
  // lights stay as they were.
  restore_lighting();
}

bool lighting_name_acceptable(const std::string& name) {
  return !name.empty() && name.size() < kLightingNameLimit;
}

bool compute_lighting_thumbnail(std::vector<std::uint32_t>* pixels, short* rows, short* columns) {
  platform::ResourceHandle sample = Store().Get(kPictType, kLightingSamplePicture);
  if (!sample) return false;
  std::string why;
  platform::Surface s = platform::readPngData(sample->data.data(), sample->data.size(), "'PICT' 128", why);
  if (s.empty()) return false;
  *rows = short(s.height()), *columns = short(s.width());
  std::vector<std::uint32_t> source(size_t(s.width()) * size_t(s.height()));
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x)
      source[size_t(y) * size_t(s.width()) + size_t(x)] = s.pixel(x, y) & 0xFFFFFF;
  pixels->resize(source.size());
  // No setup is passed in, so the picture shows the lighting in effect at the time of the call.
  effects::compute_subsamples(source.data(), pixels->data(), *rows, *columns, false);
  return true;
}

bool save_lighting(const std::string& name, bool (*confirm_replace)(const std::string& name)) {
  LightingLibrary& lib = lighting_library();
  std::string key;
  lib.reverse_table.getKey(name, key);
  // Asked before anything is changed, so refusing leaves the file alone. A null callback replaces
  // without asking.
  if (Named(kLiteType, key) && confirm_replace && !confirm_replace(name)) return false;
  // Declared outside the block so the library stays the current file for the lookups and additions
  // down to the end.
  std::unique_ptr<platform::CurrentResourceFileScope> scope;
  if (lib.rsrcid != -1) {
    scope = std::make_unique<platform::CurrentResourceFileScope>(lib.rsrcid);
    if (!scope->ok()) return false;
  }
  // Read after the scope is set: the library if one is open, otherwise the file that was already
  // current.
  const short file = Store().CurrentFile();
  // Removed before adding, so that the file does not hold two records under one key.
  if (platform::ResourceHandle old = Store().GetOneNamed(kLiteType, key)) Store().Remove(old);
  std::vector<std::uint8_t> record = lite_record(current_lighting_setup());
  short id = -1;
  if (!add_resource(file, record, kLiteType, id, key.c_str(), false)) return false;
  std::vector<std::uint32_t> lit;
  short rows = 0, columns = 0;
  if (!compute_lighting_thumbnail(&lit, &rows, &columns)) {
    host_stop_alert(kAlertEffectOutOfMemory);
    return true;
  }
  if (platform::ResourceHandle old = Store().GetOneNamed(kLitpType, name)) Store().Remove(old);
  std::vector<std::uint8_t> picture = litp_picture(lit, rows, columns);
  short pid = -1;
  add_resource(file, picture, kLitpType, pid, name.c_str(), false);
  // One update after both additions covers the record and its thumbnail.
  Store().UpdateFile(file);
  return true;
}

// Lightings have no selector to refresh: the lighting dialog reads its list when it opens.
void CMDMoverLightings(const CMDParams&) {
  const LightingLibrary& lib = lighting_library();
  mv_dialog(kLibraryKindLightings, {lib.rsrcid, lib.file_name});
}
