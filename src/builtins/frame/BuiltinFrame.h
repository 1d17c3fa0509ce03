// What every built-in effect shares: the entry that dispatches selectors, the suites it keeps per
// call or for the run, the globals block the host hands back, the registration of its layer kind,
// the menu hit that makes a new layer, the options frame around its dialog, rendering and the
// update rectangle. A layer's record crosses to the host big-endian; each field is reversed by its
// width to native order for one computation and back afterwards, also when the computation fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "plugins/PluginCalls.h"
#include "plugins/PluginRecords.h"

struct FloaterSuite;
struct PictureSuite;
struct AIBlockSuite;
struct AIKDWUserSuite;
struct KDWArtMaterialSuite;
struct PFloaterMessage;
struct Rect;
struct Point;
struct canvas;

namespace builtin {

// The installation ranks of the effects: the order in which the host starts them.
enum Rank : int {
  kRankBrightnessContrast = 1,
  kRankEqualize = 2,
  kRankBurnAndTear = 3,
  kRankKaleidoscope = 4,
  kRankLiquidLens = 5,
  kRankGlassDistortion = 6,
  kRankPosterize = 7,
};

// The base of each effect's `Plugin`: one static object of its source file joins the host's list
// before start-up, carrying the effect's rank. Made const, so that nothing changes it after it joined.
class BuiltinRegistration : public AI_Integrated_Plugin {
 public:
  BuiltinRegistration(AIPluginEntry entry, Rank rank) : AI_Integrated_Plugin(entry, rank) {}
};

// The selectors an effect answers, in the order they are tested.
enum class Selector : uint8_t {
  kUnload,
  kReload,
  kStartup,
  kShutdown,
  kAbout,
  kMenuHit,
  kOptions,
  kRender,
  kUpdateRect,
  kNone,
};
// Whole zero-terminated strings compared; kNone for anything else (also for a null selector).
Selector match_selector(const char* selector);

// The suites the frame uses, in the order they are asked for, so that the globals block keeps them
// in that order too.
struct FrameSuites {
  AIBlockSuite* block = nullptr;
  FloaterSuite* floater = nullptr;
  PictureSuite* picture = nullptr;
  KDWArtMaterialSuite* art = nullptr;  // only for the effects that read art materials
  AIKDWUserSuite* user = nullptr;
};
// Asks the basic suite for each (the art material suite when `art`); stops at the first failure
// and answers its code.
int32_t acquire_suites(AIBasicSuite* basic, FrameSuites& suites, bool art = false);
// Hands each held suite back; with `clear`, empties each slot released.
int32_t release_suites(AIBasicSuite* basic, FrameSuites& suites, bool clear);

// What the host keeps for an effect between calls.
struct GlobalsBlock {
  FrameSuites suites;
};

// The record's fields by width: 4 and 2 reversed in place, 1 left alone.
constexpr size_t record_size(std::span<const uint8_t> widths) {
  size_t n = 0;
  for (uint8_t w : widths) n += w;
  return n;
}
void reverse_fields(char* record, std::span<const uint8_t> widths);

// Big-endian field access of a stored record, and native access of a reversed one.
int32_t read_native32(const char* at);
int16_t read_native16(const char* at);
void write_native32(char* at, int32_t v);
void write_native16(char* at, int16_t v);

enum class UpdateKind : uint8_t { kIntersect, kWhole };

// How the frame treats an effect: each effect's spec names the ones it takes.
enum Trait : uint16_t {
  kSuitesPerCall = 1 << 0,       // the suites are asked for and handed back around each call
  kArtMaterial = 1 << 1,         // also asks for the art material suite
  kClearReleased = 1 << 2,       // empties slots on release
  kReloadCopiesSuites = 1 << 3,  // Reload restores the suite slots from the globals block
  kWatchOnReload = 1 << 4,       // Reload loads the watch cursor
  kRenderNewFirst = 1 << 5,      // the menu hit renders the new layer before its dialog
  kRevertFailedCreate = 1 << 6,  // a failed creation reverts to the checkpoint
  kMenuHitAnswersZero = 1 << 7,
};

// Entry `entry` of string list `list`.
struct ListEntry {
  short list = 0, entry = 0;
};

// The effect's side of the frame.
struct EffectSpec {
  std::string_view identifier;  // stored with every layer; its length counts
  const char* ui_item_key;      // the menu text
  short pich_id;
  ListEntry name;  // new-layer name
  ListEntry undo;  // undo name of an existing layer's change
  std::span<const uint8_t> fields;
  void (*defaults)(char* native);  // writes the defaults in native order
  uint16_t traits;                 // of Trait
  UpdateKind update;
  // The layer's pixels from a native-order record.
  int32_t (*compute)(void* layer, char* record);
  // The options dialog; answers whether anything changed and sets `result`. None: not offered.
  bool (*dialog)(void* layer, char** working, bool is_new, int32_t& result);
  // copy_params of a whole record; none: every byte.
  void (*copy)(char* destination, const char* source) = nullptr;

  bool has(Trait t) const { return (traits & t) != 0; }
};

// Each effect's state of calls: valid for one call or one dialog, re-read on each Reload.
struct FrameState {
  void* g = nullptr;  // the GlobalsBlock, in a block of the host's
  FrameSuites suites;
  bool in_dialog = false;
  int clock_cursor = 0;  // 4, or 0 for the platform's busy cursor
};

// The entry of an effect: dispatches `selector` with the effect's spec and state.
int32_t run_entry(EffectSpec const& spec, FrameState& state, const char* selector, void* message);

// The pieces, for the effects' own handlers and dialogs.
int32_t startup_plugin(EffectSpec const& spec, FrameState& state, AIPluginMessage* message);
// Start-up without the registration: the suites kept and the globals block.
int32_t start_frame(EffectSpec const& spec, FrameState& state, AIPluginMessage* message);
int32_t reload_plugin(EffectSpec const& spec, FrameState& state, AIPluginMessage* message);
// Registers one layer kind: the menu text of the UI item key, the 'PICH' icon, the identifier.
int32_t register_kind(FrameState const& state, _t_AIPluginOpaque* plugin, const char* ui_item_key,
                      short pich_id, std::string_view identifier, long options);
int32_t go_menu_item_hit(EffectSpec const& spec, FrameState& state, PFloaterMessage* message);
int32_t do_options(EffectSpec const& spec, FrameState& state, PFloaterMessage* message, bool is_new);
int32_t go_options(EffectSpec const& spec, FrameState& state, PFloaterMessage* message);
int32_t go_render(EffectSpec const& spec, FrameState& state, PFloaterMessage* message);
int32_t go_update_rect(EffectSpec const& spec, FrameState& state, PFloaterMessage* message);
// A new record with the defaults in native order; none when no handle can be had.
char** create_floater_handle(EffectSpec const& spec, FrameState const& state);
// Field by field; nothing when either is missing or shorter than the record.
void copy_params(EffectSpec const& spec, char** destination, char** source);
// The layer's record when it holds a whole one, else none ('PARM' for the caller).
char** layer_record(EffectSpec const& spec, FrameState const& state, void* layer);
// A point of a layer lying at `layer` in `doc` as a window point, and a window point as one of
// the layer's; without a document (the suite is then not asked for), the document's own points.
Point layer_point_to_window(PictureSuite const& (*pictures)(), canvas* doc, Rect const& layer, Point p);
Point window_point_to_layer(PictureSuite const& (*pictures)(), canvas* doc, Rect const& layer, Point p);
// The watch cursor, or the platform's busy cursor when the watch is missing; and the arrow.
void show_watch(FrameState const& state);
void show_arrow();

}  // namespace builtin
