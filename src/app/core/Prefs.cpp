/*
 * Moves preference records between the settings file and the shared core state. Most records pass
 * through ReadRecord and WriteRecord, which work on the settings file as the current resource file
 * and treat a record of the wrong size as unusable; the undo and palette readers fetch theirs
 * directly and accept more sizes. The program changes the decoded values in place, and the write
 * functions encode them again. The cursor functions depend on that state too:
 * set_paint_brush_cursor fills the table from which set_painting_cursor picks, so the preferences
 * should be loaded before init_cursors runs.
 */
#include "app/core/Prefs.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "app/base/ResourceFiles.h"
#include "app/dialogs/Cursor.h"
#include "base/ResourceStore.h"
#include "workspace/ContentsManager.h"

using platform::MakeResType;
using platform::ResourceHandle;
using platform::ResourceStore;

namespace {

const platform::ResType kMainType = MakeResType("TSRP");
const platform::ResType kLibsType = MakeResType("PLIB");
const platform::ResType kShapeType = MakeResType("SHPF");
const platform::ResType kPaletteType = MakeResType("PSTS");
const platform::ResType kUndoType = MakeResType("UNPR");
// The main and library records share id 2 and are told apart by their type.
constexpr std::int16_t kMainId = 2, kLibsId = 2, kShapeId = 1, kUndoId = 0;
constexpr short kMaxUndoLevels = 32;
constexpr char kUndoRecordName[] = "Undo Max Level";

// The settings file's reference number; a CurrentResourceFileScope on it makes
// it current, and its ok() is false when there is no settings file.
short SettingsFile() { return ContentsManager::GetInstance().GetTessarySettings().GetFRefNum(); }

// Writes one record of the settings file as (type, id): replaced in place when
// its size is right, else removed and added afresh.
bool WriteRecord(platform::ResType type, std::int16_t id, const std::vector<std::uint8_t>& bytes,
                 const char* name = nullptr) {
  platform::CurrentResourceFileScope settings(SettingsFile());
  if (!settings.ok()) return false;
  ResourceStore& store = ResourceStore::Instance();
  ResourceHandle res = store.GetOne(type, id);
  // Overwriting in place keeps the existing resource, so `name` is used only when a record is
  // added.
  if (res && res->data.size() == bytes.size()) {
    res->data = bytes;
    if (store.MarkChanged(res) != platform::kResOK) return false;
  } else {
    // The old resource has to go first, or the file would hold two with the same type and id.
    if (res && store.Remove(res) != platform::kResOK) return false;
    // A null `name` adds the record without a name, while "" adds it with an empty one.
    std::optional<std::string> resName;
    if (name) resName = name;
    res = store.Add(bytes, type, id, resName);
    if (!res) return false;
  }
  // The file is updated for each record, so true means that the update itself succeeded, not just
  // the change in memory.
  const bool written = store.UpdateFile(settings.file()) == platform::kResOK;
  store.Release(res);
  return written;
}

// The record (type, id) of the settings file alone when it has exactly `size`
// bytes; a record of another size is removed. Empty when there is none.
std::vector<std::uint8_t> ReadRecord(platform::ResType type, std::int16_t id, std::size_t size) {
  platform::CurrentResourceFileScope settings(SettingsFile());
  if (!settings.ok()) return {};
  ResourceStore& store = ResourceStore::Instance();
  ResourceHandle res = store.GetOne(type, id);
  if (!res) return {};
  // Both the loaded data and the size on disk must match. The caller gets the same empty result as
  // for a missing record.
  if (res->data.size() != size || store.SizeOnDisk(res) != static_cast<long>(size)) {
    store.Remove(res);
    return {};
  }
  // Copied out before the release, so the result does not depend on the handle.
  std::vector<std::uint8_t> bytes = res->data;
  store.Release(res);
  return bytes;
}

// The length passed on is fixed, so `field` must have room for kLibraryNameSize bytes.
void SetDefaultName(unsigned char* field, short contentType) {
  std::string name;
  ContentsManager::GetDefaultFileName(name, contentType);
  SetRecordName(field, kLibraryNameSize, name.c_str());
}

}  // namespace

prefs_record default_prefs() {
  prefs_record r;  // all bytes zero, then every default of the layout
  SetDefaultName(r.paper_library_name, kContentPapers);
  SetDefaultName(r.brush_library_name, kContentBrushes);
  SetDefaultName(r.selection_library_name, kContentSelections);
  SetDefaultName(r.portfolio_library_name, kContentPortfolio);
  SetDefaultName(r.color_set_name, kContentColorSet);
  // An empty temp-file volume lets the raster engine use the system's temp folder.
  return r;
}

void load_prefs() {
  const std::vector<std::uint8_t> bytes = ReadRecord(kMainType, kMainId, kPrefsRecordSize);
  prefs_record loaded;
  bool ok = false;
  if (!bytes.empty()) {
    DecodePrefs(bytes.data(), loaded);
    // A version above the current one is accepted too, as long as the record has the expected
    // size.
    ok = loaded.version >= kPrefsVersion;
  }
  if (ok) {
    if (loaded.count == 0) loaded.count = 1;
    // Forced on whatever the file says, so a stored 0 does not survive loading.
    loaded.auto_build_brush = 1;
    // Assigned only after the checks, so a rejected record leaves no values behind in `prefs`.
    prefs = loaded;
  } else {
    // Missing, wrong size or too old: defaults, written back at once.
    prefs = default_prefs();
    write_generic_prefs_record(kMainType, prefs);
  }
}

void load_prefs_libs() {
  const std::vector<std::uint8_t> bytes = ReadRecord(kLibsType, kLibsId, kPrefsLibsSize);
  // Reset first, so that a missing record gives defaults instead of earlier values. Unlike
  // load_prefs, nothing is written back.
  prefs_libraries = prefs_libs();
  if (!bytes.empty()) DecodePrefsLibs(bytes.data(), prefs_libraries);
}

shape_default_values shape_defaults_of(const shapes_prefs& r) {
  // The flag word holds two six-bit methods: fill in bits 20 to 25 and stroke in bits 26 to 31.
  // Each can hold up to 63, so a fill method of 30 is set to 0 while 25 is kept.
  constexpr std::uint32_t kFillMethod = 0x3Fu << 20, kStrokeMethod = 0x3Fu << 26;
  constexpr std::uint32_t kLastMethod = 25;
  shape_default_values d;
  d.flags = r.flag_word;
  if (((d.flags & kFillMethod) >> 20) > kLastMethod) d.flags &= ~kFillMethod;
  if (((d.flags & kStrokeMethod) >> 26) > kLastMethod) d.flags &= ~kStrokeMethod;
  if (!(d.flags & 0x2) && !(d.flags & 0x4)) d.flags |= 0x2;
  d.fill_color = r.fill_color;
  d.stroke_color = r.stroke_color;
  d.fill_opacity = static_cast<std::uint16_t>(r.fill_opacity);
  d.stroke_opacity = static_cast<std::uint16_t>(r.stroke_opacity);
  // The join goes in the high four bits and the cap in the low four: join 1 with cap 2 gives 0x12.
  d.cap_join = static_cast<std::uint8_t>(((r.line_join & 0xF) << 4) | (r.line_cap & 0xF));
  d.miter_limit = static_cast<std::int32_t>(r.miter_limit);
  d.stroke_width = static_cast<std::int32_t>(r.stroke_width);
  d.flatness = static_cast<short>(r.flatness);
  d.loaded = true;
  return d;
}

void load_shape_prefs() {
  const std::vector<std::uint8_t> bytes = ReadRecord(kShapeType, kShapeId, kShapePrefsSize);
  if (!bytes.empty()) {
    DecodeShapePrefs(bytes.data(), shapes_preferences);
    shape_defaults_from_prefs = shape_defaults_of(shapes_preferences);
    return;
  }
  // Missing or removed: defaults, stored at once; the shape defaults keep their own.
  shapes_preferences = shapes_prefs();
  // The result is not used: if the write fails, the defaults still hold in memory for this run.
  WriteRecord(kShapeType, kShapeId, EncodeShapePrefs(shapes_preferences));
}

bool write_shape_prefs_record(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() != kShapePrefsSize) return false;
  return WriteRecord(kShapeType, kShapeId, bytes, "");
}

void load_undo_levels() {
  // Set before anything can fail, so the early return and a missing record both leave 32 levels.
  max_undo_vector = kMaxUndoLevels;
  platform::CurrentResourceFileScope settings(SettingsFile());
  if (!settings.ok()) return;
  ResourceStore& store = ResourceStore::Instance();
  // Read without ReadRecord, so a record of any size above zero will do and only its first byte
  // counts: 0 becomes 1, and 200 becomes 32.
  if (ResourceHandle res = store.GetOne(kUndoType, kUndoId)) {
    // A stored 0 would leave the pool without a frame to take: at least one level.
    if (!res->data.empty()) max_undo_vector = std::clamp<short>(res->data[0], 1, kMaxUndoLevels);
    store.Release(res);
  }
}

bool write_undo_levels() {
  const std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(max_undo_vector & 0xFF)};
  return WriteRecord(kUndoType, kUndoId, bytes, kUndoRecordName);
}

// The caller's record is reset first, so it holds defaults when the file or the palette record
// cannot be used.
void read_palettes_settings(palette_settings_record* settings) {
  if (!settings) return;
  *settings = palette_settings_record();
  platform::CurrentResourceFileScope current(SettingsFile());
  if (!current.ok()) return;
  ResourceStore& store = ResourceStore::Instance();
  // Takes the first record of this type, whatever its id.
  if (ResourceHandle res = store.GetOneIndexed(kPaletteType, 1)) {
    // A longer record is accepted here; a shorter one is ignored but not removed.
    if (res->data.size() >= kPaletteSettingsSize) DecodePaletteSettings(res->data.data(), *settings);
    store.Release(res);
  }
}

// The type comes from the caller but the id is fixed, so another type stores a separate copy of
// the main record.
bool write_generic_prefs_record(platform::ResType type, const prefs_record& record) {
  return WriteRecord(type, kMainId, EncodePrefs(record));
}

bool write_generic_prefs_record(platform::ResType type, const prefs_libs& record) {
  return WriteRecord(type, kLibsId, EncodePrefsLibs(record));
}

bool write_prefs_records() {
  // Each record is written on its own: one that fails does not keep the other out.
  const bool main = write_generic_prefs_record(kMainType, prefs);
  const bool libs = write_generic_prefs_record(kLibsType, prefs_libraries);
  return main && libs;
}

bool write_main_prefs_record() { return write_generic_prefs_record(kMainType, prefs); }

bool get_prefs_preserve_transparency() { return prefs.preserve_transparency != 0; }
void set_prefs_preserve_transparency(bool on) { prefs.preserve_transparency = on ? 1 : 0; }

void set_painting_cursor() {
  // The index must be within 0 to 8 for the nine entries of paint_cursors. The correction is made
  // in `prefs` itself, so the next write of the main record stores it.
  if (prefs.painting_cursor_index > 8 || prefs.painting_cursor_index < 0) prefs.painting_cursor_index = 0;
  if (prefs.enhanced_brush_cursor) {
    CCursor::set_cursor(CCursor::kPainting, false);
    return;
  }
  const unsigned long colour = prefs.cursor_color;
  CCursor::set_cursor(int(paint_cursors[prefs.painting_cursor_index]), true, &colour);
}

void init_cursors() { set_paint_brush_cursor(static_cast<short>(prefs.brush_cursor_kind)); }

void set_paint_brush_cursor(short kind) {
  struct CursorSet {
    short kind;
    long first;
    std::array<long, 7> rest;
  };
  // Each PAINT_CURSORS entry of the included list becomes one row. The braced list goes through
  // __VA_ARGS__ because its commas would otherwise split it into separate macro arguments.
  static constexpr CursorSet kSets[] = {
#define PAINT_CURSORS(k, first, ...) {k, first, std::array<long, 7> __VA_ARGS__},
#include "app/core/PaintCursors.def"
#undef PAINT_CURSORS
  };
  // Kind 0 and a kind that no row has both keep the first row. The loop does not stop at a match,
  // so of two rows with the same kind the later one wins.
  const CursorSet* chosen = &kSets[0];  // the standard set
  for (const CursorSet& set : kSets)
    if (set.kind == kind && kind != 0) chosen = &set;
  paint_cursors[0] = chosen->first;
  // The seven remaining cursors fill slots 2 to 8; slot 1 is not written and keeps its value
  // whichever set is chosen.
  for (std::size_t i = 0; i < chosen->rest.size(); ++i) paint_cursors[i + 2] = chosen->rest[i];
}
