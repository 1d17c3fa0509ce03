/*
 * Creates, edits and redraws layers whose edges are burnt, torn or bevelled. ENTRYPOINT sorts the
 * host's messages: a menu hit makes a layer and runs one_pack_round at level 0, an options request
 * runs it at level 1, and undo or redo unpacks the stored record and renders again. do_edge_effect
 * reads the base picture, passes it through the bevel or the burn and tear renderer and hands the
 * result to the host. The record is in native byte order while in use and is swapped just before
 * it is packed. Rendering takes its layer from state(), so set_layer must run first.
 */
#include "builtins/edges/BurnAndTear.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "builtins/edges/EdgeBevel.h"
#include "builtins/edges/EdgeDialog.h"
#include "builtins/edges/EdgeGeometry.h"
#include "builtins/edges/EdgeShave.h"
#include "plugins/ArtMaterialSuite.h"
#include "builtins/frame/BuiltinFrame.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoRedo.h"
#include "plugins/PluginCalls.h"
#include "plugins/PluginShellHooks.h"
#include "plugins/FloaterSuite.h"
#include "plugins/PluginLayers.h"
#include "plugins/PluginResults.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"

namespace BurnAndTear {

namespace {

// By width: `floater` and `kind` as bytes (never reversed), the flags, the positions and sizes,
// the flags, three fractions, the colour, two unused bytes, ten values, the light colour, two
// unused bytes, four values.
constexpr std::array<uint8_t, 51> kFields{1, 1, 1, 1, 1, 1, 1, 1,        // floater, kind
                                          1, 1, 1, 1, 1, 1,              // render_ok .. 13
                                          2, 2, 2, 2, 2,                 // dialog_h .. size
                                          1, 1, 1, 1,                    // interior_edges .. 27
                                          4, 4, 4,                       // margin .. jaggedness
                                          2, 2, 2, 1, 1,                 // color, unused
                                          4, 4, 4, 4, 4, 4, 4, 4, 4, 4,  // intensity .. smoothing
                                          2, 2, 2, 1, 1,                 // light_color, unused
                                          4, 4, 4, 4};                   // light_height .. reflection
// The byte swap walks the record by these widths, so a list that did not add up to the record's
// size would misplace the fields; the build stops instead.
static_assert(builtin::record_size(kFields) == kRecordSize);

// No factory value equals INT32_MIN, so it can mark the entries to leave alone.
constexpr int32_t kUnset = INT32_MIN;
// Angles are stored in 65536ths of a degree: 45 degrees is 2949120.
constexpr int32_t kDegree = 65536;

// The factory defaults per kind (burn, tear, bevel); kUnset keeps what the record held.
struct DefaultRow {
  // `offset` counts bytes from the start of the record, `width` is 1, 2 or 4 bytes, and `value` is
  // indexed by kind minus one.
  uint8_t offset, width;
  int32_t value[3];
};
constexpr DefaultRow kFactory[] = {
    {26, 1, {0, 1, 0}},                       // use_paper_grain
    {28, 4, {13107, 13107, 16384}},           // margin
    {32, 4, {3276, 0, kUnset}},               // outer_margin
    {36, 4, {32768, 32768, kUnset}},          // jaggedness
    {40, 2, {49344, 53970, 57568}},           // color
    {42, 2, {37008, 52685, 4112}},            //
    {44, 2, {16448, 49858, 4112}},            //
    {48, 4, {32768, 32768, 65536}},           // intensity
    {52, 4, {0, kUnset, 120 * kDegree}},      // direction
    {56, 4, {0, kUnset, kUnset}},             // wind_strength
    {64, 4, {kUnset, kUnset, 32768}},         // cliff_height
    {68, 4, {kUnset, kUnset, 0}},             // rim_slope
    {72, 4, {kUnset, kUnset, 32768}},         // cliff_portion
    {76, 4, {kUnset, kUnset, 45 * kDegree}},  // cliff_wall_slope
    {80, 4, {kUnset, kUnset, 45 * kDegree}},  // cliff_base_slope
    {84, 4, {kUnset, kUnset, 0}},             // smoothing
    {88, 2, {kUnset, kUnset, 65535}},         // light_color
    {90, 2, {kUnset, kUnset, 65535}},         //
    {92, 2, {kUnset, kUnset, 61680}},         //
    {96, 4, {kUnset, kUnset, 60 * kDegree}},  // light_height
    {100, 4, {kUnset, kUnset, 32768}},        // scatter
    {104, 4, {kUnset, kUnset, 32768}},        // shine
    {108, 4, {kUnset, kUnset, 0}},            // reflection
};

// One instance is shared by all the calls, so the record and the layer in hand must belong
// together; set_layer and unpack_edge_floater see to that.
struct EdgeState {
  builtin::FrameState frame;
  // The layer of the record in hand: the record keeps only 4 bytes of it.
  void* layer = nullptr;
  EdgeDialog dialog = nullptr;  // tests stand in for the dialog
};
EdgeState& state() {
  static EdgeState s;
  return s;
}

int32_t kind_of(const char* record) { return builtin::read_native32(record + kKind); }

// Builds a string with a leading length byte, the form the defaults calls are given. The kind must
// be 1 to 3, since it indexes the identifiers unchecked; both callers test it first.
std::basic_string<unsigned char> key_of(int32_t kind) {
  std::string_view const id = kIdentifiers[size_t(kind - 1)];
  std::basic_string<unsigned char> key(1, static_cast<unsigned char>(id.size()));
  key.append(id.begin(), id.end());
  return key;
}

// Bytes 0 to 9 and 18 to 23 stay the caller's: the layer, the kind, the render flag and the
// layer's measured sizes belong to this layer, not to the saved settings.
void copy_saved(char* record, const char* saved) {
  std::memcpy(record + 10, saved + 10, 8);
  std::memcpy(record + 24, saved + 24, kRecordSize - 24);
}

// These two only fill the callback slots of kSpec. The working defaults come from set_defaults and
// the rendering from do_edge_effect.
void no_defaults(char* native) { std::memset(native, 0, kRecordSize); }
int32_t no_render(void*, char*) { return 0; }

constexpr short kNameList = 15250;
constexpr short kAlertList = 15251, kAlertEntry = 23;

// Without an alert hook this does nothing, so callers still have to return an error of their own.
void edge_alert() {
  auto alert = plugin_shell_hooks().stop_alert;
  if (!alert) return;
  TKVStringUTF8 text;
  GetIndexString(text, kAlertList, kAlertEntry);
  std::string const utf8 = text.ToUTF8();
  alert(kEdgeAlert, utf8.c_str(), nullptr);
}

// Sets both copies together. The record's four bytes cannot hold a 64-bit pointer, so the code
// that renders uses the one in state().
void set_layer(char* record, void* layer) {
  state().layer = layer;
  builtin::write_native32(record, int32_t(uint32_t(reinterpret_cast<uintptr_t>(layer))));
}

// The kind doubles as the entry number in the name list.
std::string undo_name(int32_t kind) {
  TKVStringUTF8 text;
  GetIndexString(text, kNameList, short(kind));
  return text.ToUTF8();
}

// The host's undo step holding the layer's data as it was, then the new data stored.
int32_t pack_and_save_for_undo(void* layer, char** handle, int32_t kind) {
  FloaterSuite const* floater = state().frame.suites.floater;
  PFloaterControlUndo u;
  u.layer = layer;
  char** current = nullptr;
  // The undo step gets a copy of the present data, taken before Pack stores the new record. A
  // layer without data leaves pack_data unset.
  if (int32_t e = floater->GetPackData(layer, &current)) return e;
  if (current) {
    long const n = GetHandleSize(current);
    u.pack_data = FullNewHandle(n);
    if (!u.pack_data) return kPluginCannot;
    std::memcpy(*u.pack_data, *current, size_t(n));
  }
  Rect r{0, 0, 0, 0};
  if (int32_t e = floater->GetSize(layer, &r)) {
    // Until InitUndo succeeds the copy belongs to this function, so both error paths release it;
    // after that it is left to the undo step.
    if (u.pack_data) FullDisposeHandle(u.pack_data);
    return e;
  }
  // Height goes in the upper 16 bits and width in the lower: 200 by 300 gives 200 * 65536 + 300 =
  // 13107500.
  u.words[1] = (uintptr_t(uint16_t(r.bottom - r.top)) << 16) | uint16_t(r.right - r.left);
  std::string const name = undo_name(kind);
  // `text` points into `name`, which must therefore outlive the InitUndo call.
  u.text = name.c_str();
  if (int32_t e = floater->InitUndo(&u)) {
    if (u.pack_data) FullDisposeHandle(u.pack_data);
    return e;
  }
  return floater->Pack(layer, handle, nullptr);
}

// The bevel's outer band grows the layer on every side (half the difference on top and left,
// the rest on bottom and right); removing the band shrinks it back. `rows` and `cols` become the
// layer's size after it.
int32_t resize_for_bevel(const char* record, int& rows, int& cols) {
  // The margin is a 65536th fraction of the size field, which one_pack_round set to the longer
  // side, so it is equally wide on all four sides.
  float const imargin = float(builtin::read_native32(record + kMargin)) / 65536.f *
                        float(builtin::read_native16(record + kRows + 4));
  float const overhang = float(builtin::read_native32(record + kOutsidePortion)) / 65536.f;
  // Starts from the sizes recorded at creation, not the present ones, so repeated renders do not
  // keep growing the layer. For 200 by 300 with a margin of 16384 and an outside portion of 32768,
  // the band is 37.5 pixels and the layer becomes 275 by 375.
  int const want_rows = int(float(builtin::read_native16(record + kRows)) + 2 * imargin * overhang);
  int const want_cols = int(float(builtin::read_native16(record + kRows + 2)) + 2 * imargin * overhang);
  if (want_rows == rows && want_cols == cols) return 0;
  if (want_rows < 1 || want_cols < 1) return 0;  // a record without its sizes keeps the layer's
  int const dv = want_rows - rows, dh = want_cols - cols;
  // An odd difference gives its extra pixel to the bottom or right: 75 splits into 37 and 38.
  // Negative differences split the same way and shrink the layer.
  Rect margins{short(dv / 2), short(dh / 2), short(dv - dv / 2), short(dh - dh / 2)};
  FloaterSuite const* floater = state().frame.suites.floater;
  if (int32_t e = floater->SetSize(state().layer, &margins)) return e;
  // The size the host made.
  Rect r{0, 0, 0, 0};
  if (int32_t e = floater->GetSize(state().layer, &r)) return e;
  rows = r.bottom - r.top, cols = r.right - r.left;
  return 0;
}

int32_t go_update_undo(PFloaterMessage* message) {
  if (!message || !message->layer) return 0;
  char record[kRecordSize];
  // Unpacking also puts the layer into state(), which the render needs. A failure of either step
  // is not reported to the host.
  if (unpack_edge_floater(message->layer, record) == 0) do_edge_effect(record);
  return 0;
}

int32_t go_menu_item_hit(PFloaterMessage* message) {
  if (!message) return kPluginBadParameter;
  // The plug-in reference is the kind number itself, as registered in startup.
  auto const kind = int32_t(reinterpret_cast<uintptr_t>(message->d.plugin));
  if (kind < kBurn || kind > kBevel) return kPluginBadParameter;
  // Taken before the layer exists, so that reverting to it also removes the new layer.
  void* const checkpoint = get_undo_checkpoint();
  char** h = FullNewHandle(long(kRecordSize));
  if (!h) return kPluginCannot;
  std::memset(*h, 0, kRecordSize);
  // The kind must be in place before set_defaults, which uses it to find the saved settings and
  // the factory column. The swap comes last because set_defaults writes native values.
  builtin::write_native32(*h + kKind, kind);
  set_defaults(*h);
  swap_bytes_floater_data(*h);
  TKVStringUTF8 name;
  GetIndexString(name, kNameList, short(kind));
  if (int32_t e = state().frame.suites.floater->NewFloater(message->d.plugin, &message->layer, name,
                                                           long(kPluginFromCurrent), 0, 0, h)) {
    // The handle is released here only when no layer was made; after success this function leaves
    // it alone.
    FullDisposeHandle(h);
    return e;
  }
  int32_t const result = one_pack_round(kind, message->layer, 0);
  // A cancelled dialog ends up here. A first render that fails does not by itself: one_pack_round
  // notes it in the record and goes on to pack.
  if (result == kPluginCancelled || result == kPluginCannot) revert_to_undo_checkpoint(checkpoint);
  return result;
}

// Used by start_frame and by run_entry for the selectors that ENTRYPOINT does not handle itself.
// It carries the first kind's names; startup registers all three kinds separately.
builtin::EffectSpec const kSpec{
    .identifier = kIdentifiers[0],
    .ui_item_key = "Plugins|Burn",
    .pich_id = 15250,
    .name = {15250, 1},
    .undo = {15250, 1},
    .fields = kFields,
    .defaults = no_defaults,
    .traits = builtin::kArtMaterial | builtin::kReloadCopiesSuites | builtin::kWatchOnReload |
              builtin::kRevertFailedCreate,
    .update = builtin::UpdateKind::kWhole,
    .compute = no_render,
    .dialog = nullptr,
};

builtin::BuiltinRegistration const plugin{ENTRYPOINT, builtin::kRankBurnAndTear};

// The three kinds, in the order 1, 2, 3, each with its number as the plug-in reference that the
// host hands back with every message about a layer of it.
int32_t startup(AIPluginMessage* message) {
  builtin::FrameState& f = state().frame;
  // The frame must be started first, since register_kind works on it.
  if (int32_t e = builtin::start_frame(kSpec, f, message)) return e;
  struct KindRow {
    const char* key;
    short pich;
  };
  constexpr KindRow kKinds[] = {
      {"Plugins|Burn", 15250}, {"Plugins|Tear", 15251}, {"Plugins|Vuzed_Udeze", 15252}};
  for (int k = 0; k < 3; ++k) {
    auto* reference = reinterpret_cast<_t_AIPluginOpaque*>(uintptr_t(k + 1));
    if (int32_t e =
            builtin::register_kind(f, reference, kKinds[k].key, kKinds[k].pich, kIdentifiers[size_t(k)], 1))
      return e;
  }
  return 0;
}

}  // namespace

// Reversing twice restores the record, so one function serves both packing and unpacking. One-byte
// fields, and with them the kind, read the same either way.
void swap_bytes_floater_data(char* record) { builtin::reverse_fields(record, kFields); }

// Needs the kind set in the record. On failure the record is unchanged, which lets set_defaults
// fall back to the factory values.
int32_t get_saved_defaults(char* record) {
  int32_t const kind = kind_of(record);
  if (kind < kBurn || kind > kBevel) return kPluginBadParameter;
  FloaterSuite const* floater = state().frame.suites.floater;
  if (!floater) return kPluginCannot;
  char** saved = nullptr;
  std::basic_string<unsigned char> const key = key_of(kind);
  if (int32_t e = floater->GetDefaults(key.c_str(), &saved)) return e;
  if (!saved) return kPluginCannot;
  int32_t result = kPluginCannot;
  // A saved block shorter than a record is refused, since copy_saved reads to the record's full
  // length.
  if (size_t(GetHandleSize(saved)) >= kRecordSize) {
    copy_saved(record, *saved);
    result = 0;
  }
  FullDisposeHandle(saved);
  return result;
}

void save_defaults(const char* record) {
  int32_t const kind = kind_of(record);
  FloaterSuite const* floater = state().frame.suites.floater;
  if (kind < kBurn || kind > kBevel || !floater) return;
  char** h = FullNewHandle(long(kRecordSize));
  if (!h) return;
  // Saved in native order without a swap, matching copy_saved, which reads it back without one.
  // The local handle is released once SetDefaults returns.
  std::memcpy(*h, record, kRecordSize);
  std::basic_string<unsigned char> const key = key_of(kind);
  floater->SetDefaults(key.c_str(), h);
  FullDisposeHandle(h);
}

int32_t set_defaults(char* record) {
  // Saved settings win outright; the common and factory values below apply only when none could be
  // read.
  if (get_saved_defaults(record) == 0) return 0;
  // The settings common to every kind.
  record[kPreview] = 1;
  record[11] = 0, record[12] = 0;
  builtin::write_native16(record + kDialogH, -1);
  builtin::write_native16(record + kDialogH + 2, -1);
  record[24] = 1, record[25] = 1;
  builtin::write_native32(record + 60, 0);
  int32_t const kind = kind_of(record);
  if (kind < kBurn || kind > kBevel) return kPluginBadParameter;
  for (DefaultRow const& row : kFactory) {
    int32_t const v = row.value[kind - 1];
    if (v == kUnset) continue;
    // Colours above 32767 keep their bit pattern in the 16-bit field: 49344 is stored as 0xC0C0.
    if (row.width == 1) record[row.offset] = char(v);
    else if (row.width == 2) builtin::write_native16(record + row.offset, int16_t(uint16_t(v)));
    else builtin::write_native32(record + row.offset, v);
  }
  return 0;
}

void set_edge_dialog(EdgeDialog dialog) { state().dialog = dialog; }

// `record` must have room for kRecordSize bytes. The handle stays the host's and is not disposed
// of here.
int32_t unpack_edge_floater(void* layer, char* record) {
  char** h = nullptr;
  if (int32_t e = state().frame.suites.floater->GetPackData(layer, &h)) return e;
  // A damaged document may hold less than a record: nothing is read from it.
  if (!h || size_t(GetHandleSize(h)) < kRecordSize) return kPluginBadParameter;
  std::memcpy(record, *h, kRecordSize);
  swap_bytes_floater_data(record);
  // Replaces the layer bytes that were stored when the record was packed, which need not match the
  // layer in hand.
  set_layer(record, layer);
  return 0;
}

int32_t do_edge_effect(char* record) {
  FloaterSuite const* floater = state().frame.suites.floater;
  void* const layer = state().layer;
  if (!floater || !layer) return kPluginBadParameter;
  Rect r{0, 0, 0, 0};
  if (int32_t e = floater->GetSize(layer, &r)) return e;
  int rows = r.bottom - r.top, cols = r.right - r.left;
  if (rows < 1 || cols < 1) return kPluginCannot;
  // Must come before the pixel buffer is made, because it may change the rows and columns that
  // size it.
  if (kind_of(record) == kBevel) {
    if (int32_t e = resize_for_bevel(record, rows, cols)) return e;
  }
  std::vector<uint32_t> pixels;
  try {
    pixels.resize(size_t(rows) * size_t(cols));
  } catch (std::bad_alloc const&) {
    edge_alert();
    return kPluginNoMemory;
  }
  PFloaterPicture block;
  block.height = short(rows), block.width = short(cols), block.pixels = pixels.data();
  Rect all{0, 0, short(rows), short(cols)};
  if (int32_t e = floater->GetBaseFloaterRect(layer, &all, &block)) return e;
  // A layer too small to have an edge shows its base picture.
  if (rows * cols < 4) {
    floater->Render(layer, &block);
    // The error makes one_pack_round store a render flag of 0 for a new layer, and later attempts
    // to edit it then stop with the alert.
    return kPluginCannot;
  }
  EdgeGrid grid;
  // Vertices are the corners of the pixels, one more than the pixels each way: 2 by 3 pixels have
  // 3 by 4 = 12 vertices.
  grid.p_rows = rows, grid.p_cols = cols, grid.v_rows = rows + 1, grid.v_cols = cols + 1;
  grid.vertex.assign(size_t(grid.v_rows) * size_t(grid.v_cols), 0);
  prepare_trigonometry_arrays();
  bool const all_contours = record[kInteriorEdges] != 0;
  int32_t const kind = kind_of(record);
  if (kind == kBevel) {
    BevelParams const p = bevel_params(record);
    std::vector<uint32_t> mirrored;
    BevelPattern pattern;
    // The pattern is fetched only for a reflection above zero, so a bevel without one works even
    // when the art suite is absent.
    if (p.reflection > 0) {
      KDWArtMaterialSuite const* art = state().frame.suites.art;
      short pr = 0, pc = 0;
      int32_t e = art ? art->kdwGetPatternSize(&pr, &pc) : kPluginNoSuite;
      if (e == 0) {
        pattern.rows = std::clamp(int(pr), 2, rows), pattern.cols = std::clamp(int(pc), 2, cols);
        mirrored.assign(size_t(pattern.rows) * size_t(pattern.cols), 0);
        AM4Data request{Rect{0, 0, short(pattern.rows), short(pattern.cols)}, mirrored.data()};
        e = art->kdwGetPattern(&request);
      }
      if (e) {
        // Without its pattern the bevel is not drawn: the layer shows its base picture and the
        // error goes back to the caller.
        floater->Render(layer, &block);
        floater->Redraw(layer, &all);
        return e;
      }
      pattern.pixels = mirrored.data();
    }
    // The pixels are moved, not copied, so the renderer changes them in place without a second
    // full buffer.
    grid.pixels = std::move(pixels);
    // Shown after this branch's last early return, so control goes on to show_arrow below.
    builtin::show_watch(state().frame);
    render_bevel(p, grid, all_contours, pattern);
  } else {
    ShaveParams const p = shave_params(record);
    std::vector<uint8_t> paper;
    if (p.use_paper) {
      KDWArtMaterialSuite const* art = state().frame.suites.art;
      // One byte per pixel, preset to 255 before the suite is asked for the paper.
      paper.assign(pixels.size(), 255);
      AM1Data request{all, paper.data()};
      int32_t const e = art ? art->kdwGetPaper(&request) : kPluginNoSuite;
      if (e) {
        floater->Render(layer, &block);
        floater->Redraw(layer, &all);
        return e;
      }
    }
    grid.pixels = std::move(pixels);
    builtin::show_watch(state().frame);
    // A null paper pointer tells the renderer that no grain is used.
    render_burn_tear(p, grid, all_contours, paper.empty() ? nullptr : paper.data());
  }
  builtin::show_arrow();
  // The buffer comes back from the grid, and the block is pointed at it again before it is handed
  // to the host.
  pixels = std::move(grid.pixels);
  block.pixels = pixels.data();
  if (int32_t e = floater->Render(layer, &block)) return e;
  Rect redraw = all;
  floater->Redraw(layer, &redraw);
  return 0;
}

AIKDWUserSuite const* edge_user_suite() { return state().frame.suites.user; }

// Puts the untreated base picture on show at the layer's present size, without resizing for a
// bevel. It works on the layer in state().
int32_t copy_base_to_result() {
  FloaterSuite const* floater = state().frame.suites.floater;
  void* const layer = state().layer;
  if (!floater || !layer) return kPluginBadParameter;
  Rect r{0, 0, 0, 0};
  if (int32_t e = floater->GetSize(layer, &r)) return e;
  int const rows = r.bottom - r.top, cols = r.right - r.left;
  if (rows < 1 || cols < 1) return kPluginCannot;
  std::vector<uint32_t> pixels;
  try {
    pixels.resize(size_t(rows) * size_t(cols));
  } catch (std::bad_alloc const&) {
    return kPluginNoMemory;
  }
  PFloaterPicture block;
  block.height = short(rows), block.width = short(cols), block.pixels = pixels.data();
  Rect all{0, 0, short(rows), short(cols)};
  if (int32_t e = floater->GetBaseFloaterRect(layer, &all, &block)) return e;
  if (int32_t e = floater->Render(layer, &block)) return e;
  floater->Redraw(layer, &all);
  return 0;
}

int32_t edge_dialog(char* record) {
  int32_t const kind = kind_of(record);
  if (kind < kBurn || kind > kBevel) return kPluginBadParameter;
  EdgeDialog const dialog = state().dialog;
  // A dialog set through set_edge_dialog takes the place of the built-in one.
  return dialog ? dialog(record) : run_edge_dialog(record);
}

// Level 0 sets up a new layer, any other level edits an existing one. `kind` counts only at level
// 0; an edit takes the kind from the stored record.
int32_t one_pack_round(int32_t kind, void* layer, int level) {
  FloaterSuite const* floater = state().frame.suites.floater;
  if (!floater || !layer) return kPluginBadParameter;
  char record[kRecordSize];
  if (level == 0) {
    Rect r{0, 0, 0, 0};
    if (int32_t e = floater->GetSize(layer, &r)) return e;
    std::memset(record, 0, kRecordSize);
    int16_t const rows = int16_t(r.bottom - r.top), cols = int16_t(r.right - r.left);
    builtin::write_native16(record + kRows, rows);
    builtin::write_native16(record + kRows + 2, cols);
    // The longer side, at least 1. These three sizes are measured once, at creation, and
    // set_defaults leaves them alone.
    builtin::write_native16(record + kRows + 4, std::max<int16_t>({rows, cols, int16_t(1)}));
  } else {
    if (int32_t e = unpack_edge_floater(layer, record)) return e;
    // Burn and tear records carry no outside band, whatever the stored record held.
    if (kind_of(record) != kBevel) builtin::write_native32(record + kOutsidePortion, 0);
  }
  set_layer(record, layer);
  if (level == 0) {
    builtin::write_native32(record + kKind, kind);
    set_defaults(record);
    // The effect is rendered before the dialog opens. A failure is recorded rather than returned,
    // and the dialog is then skipped.
    record[kRenderOk] = do_edge_effect(record) == 0 ? 1 : 0;
    // For a new layer only a cancel stops the round; after any other dialog result the record is
    // packed.
    if (record[kRenderOk] && edge_dialog(record) == kPluginCancelled) return kPluginCancelled;
  } else {
    if (!record[kRenderOk]) {
      edge_alert();
      return kPluginCannot;
    }
    // Any error, a cancel included, leaves the stored record as it was, since nothing has been
    // packed yet.
    if (int32_t e = edge_dialog(record)) return e;
  }
  char** h = FullNewHandle(long(kRecordSize));
  if (!h) return kPluginCannot;
  // From here on `record` is in stored order and its wider fields must not be read as native
  // values.
  swap_bytes_floater_data(record);
  std::memcpy(*h, record, kRecordSize);
  // A new layer is packed directly; an edit first records an undo step with the old data.
  if (level == 0) return floater->Pack(layer, h, nullptr);
  // The kind can still be read after the swap because its bytes are not reversed.
  return pack_and_save_for_undo(layer, h, kind_of(record));
}

// Selectors needing special treatment are caught here before the shared run_entry sees them.
int32_t ENTRYPOINT(const char* selector, void* message) {
  builtin::Selector const which = builtin::match_selector(selector);
  auto* words = static_cast<AIPluginMessage*>(message);
  switch (which) {
    case builtin::Selector::kStartup:
      return startup(words);
    // The layers' pixels change only when this effect renders them, never on the host's request;
    // what lies under them is not theirs to follow.
    case builtin::Selector::kRender:
    case builtin::Selector::kUpdateRect:
      return 0;
    case builtin::Selector::kMenuHit:
      return go_menu_item_hit(static_cast<PFloaterMessage*>(message));
    case builtin::Selector::kOptions: {
      auto* m = static_cast<PFloaterMessage*>(message);
      if (!m || !m->layer) return kPluginBadParameter;
      return one_pack_round(int32_t(reinterpret_cast<uintptr_t>(m->d.plugin)), m->layer, 1);
    }
    default:
      // Undo and redo are handled alike: by now the host holds the record to be shown, so the
      // layer is rendered from it.
      if (selector &&
          (std::strcmp(selector, kSelFloaterUndo) == 0 || std::strcmp(selector, kSelFloaterRedo) == 0))
        return go_update_undo(static_cast<PFloaterMessage*>(message));
      // A resize is accepted without drawing anything.
      if (selector && std::strcmp(selector, kSelFloaterResize) == 0) return 0;
      return builtin::run_entry(kSpec, state().frame, selector, message);
  }
}

}  // namespace BurnAndTear
