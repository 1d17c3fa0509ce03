#include "builtins/edges/BurnAndTear.h"

#include <cstring>
#include <string>

#include "builtins/frame/BuiltinFrame.h"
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
static_assert(builtin::record_size(kFields) == kRecordSize);

constexpr int32_t kUnset = INT32_MIN;
constexpr int32_t kDegree = 65536;

// The factory defaults per kind (burn, tear, bevel); kUnset keeps what the record held.
struct DefaultRow {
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

struct EdgeState {
  builtin::FrameState frame;
};
EdgeState& state() {
  static EdgeState s;
  return s;
}

int32_t kind_of(const char* record) { return builtin::read_native32(record + kKind); }

std::basic_string<unsigned char> key_of(int32_t kind) {
  std::string_view const id = kIdentifiers[size_t(kind - 1)];
  std::basic_string<unsigned char> key(1, static_cast<unsigned char>(id.size()));
  key.append(id.begin(), id.end());
  return key;
}

void copy_saved(char* record, const char* saved) {
  std::memcpy(record + 10, saved + 10, 8);
  std::memcpy(record + 24, saved + 24, kRecordSize - 24);
}

void no_defaults(char* native) { std::memset(native, 0, kRecordSize); }
int32_t no_render(void*, char*) { return 0; }

builtin::EffectSpec const kSpec{
    .identifier = kIdentifiers[0],
    .ui_item_key = "Plugins|Burn",
    .pich_id = 15250,
    .name_list = 15250,
    .name_entry = 1,
    .undo_list = 15250,
    .undo_entry = 1,
    .fields = kFields,
    .defaults = no_defaults,
    .suites_per_call = false,
    .art_material = true,
    .clear_released = false,
    .reload_copies_suites = true,
    .watch_cursor = true,
    .render_new_first = false,
    .revert_failed_create = true,
    .menu_hit_answers_zero = false,
    .update = builtin::UpdateKind::kWhole,
    .compute = no_render,
    .dialog = nullptr,
};

class Plugin : public builtin::BuiltinRegistration {
 public:
  Plugin() : BuiltinRegistration(ENTRYPOINT, builtin::kRankBurnAndTear) {}
};
Plugin const plugin;

// The three kinds, in the order 1, 2, 3, each with its number as the plug-in reference that the
// host hands back with every message about a layer of it.
int32_t startup(AIPluginMessage* message) {
  builtin::FrameState& f = state().frame;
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

void swap_bytes_floater_data(char* record) { builtin::reverse_fields(record, kFields); }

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
  std::memcpy(*h, record, kRecordSize);
  std::basic_string<unsigned char> const key = key_of(kind);
  floater->SetDefaults(key.c_str(), h);
  FullDisposeHandle(h);
}

int32_t set_defaults(char* record) {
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
    if (row.width == 1) record[row.offset] = char(v);
    else if (row.width == 2) builtin::write_native16(record + row.offset, int16_t(uint16_t(v)));
    else builtin::write_native32(record + row.offset, v);
  }
  return 0;
}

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
    // Making a layer and its options go through the edge dialog, which is not offered here.
    case builtin::Selector::kMenuHit:
    case builtin::Selector::kOptions:
      return kPluginNoMemory;
    default:
      return builtin::run_entry(kSpec, state().frame, selector, message);
  }
}

}  // namespace BurnAndTear
