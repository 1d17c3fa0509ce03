#include "builtins/frame/BuiltinFrame.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "builtins/frame/BuiltinHooks.h"
#include "framework/IndexString.h"
#include "kvcore/files/KVResourceFile.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/model/UndoRedo.h"
#include "plugins/BlockSuite.h"
#include "plugins/FloaterSuite.h"
#include "plugins/ModalSuites.h"
#include "picture/model/Picture.h"
#include "plugins/PictureSuite.h"
#include "plugins/PluginLayers.h"
#include "plugins/PluginResults.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"

namespace builtin {

namespace {

struct SelectorRow {
  const char* text;
  Selector selector;
};
constexpr std::array<SelectorRow, 9> kSelectors{{
    {kSelUnload, Selector::kUnload},
    {kSelReload, Selector::kReload},
    {kSelStartup, Selector::kStartup},
    {"AI Shutdown Plug-in", Selector::kShutdown},
    {kSelAbout, Selector::kAbout},
    {kSelFloaterMenuHit, Selector::kMenuHit},
    {kSelFloaterOptions, Selector::kOptions},
    {kSelFloaterRender, Selector::kRender},
    {kSelFloaterUpdateRect, Selector::kUpdateRect},
}};

template <typename T>
void** slot_of(FrameSuites& s, T* FrameSuites::*member) {
  return reinterpret_cast<void**>(&(s.*member));
}

int32_t acquire_one(AIBasicSuite* basic, const char* name, int32_t version, void** slot) {
  if (!basic || !basic->AcquireSuite) return kPluginNoSuite;
  return basic->AcquireSuite(name, version, slot);
}

void reverse_bytes(char* at, size_t width) { std::reverse(at, at + width); }

constexpr int kWatchCursor = 4;

}  // namespace

Selector match_selector(const char* selector) {
  if (!selector) return Selector::kNone;
  for (SelectorRow const& row : kSelectors)
    if (std::strcmp(selector, row.text) == 0) return row.selector;
  return Selector::kNone;
}

int32_t acquire_suites(AIBasicSuite* basic, FrameSuites& s, bool art) {
  if (int32_t e = acquire_one(basic, "AI Block Suite", 2, slot_of(s, &FrameSuites::block))) return e;
  if (int32_t e = acquire_one(basic, "KDW Plugin Floater Suite", 1, slot_of(s, &FrameSuites::floater)))
    return e;
  if (int32_t e = acquire_one(basic, "KDW Picture Suite", 2, slot_of(s, &FrameSuites::picture))) return e;
  if (art) {
    if (int32_t e = acquire_one(basic, "KDW Art Material Suite", 1, slot_of(s, &FrameSuites::art))) return e;
  }
  return acquire_one(basic, "AI KDW User Suite", 1, slot_of(s, &FrameSuites::user));
}

int32_t release_suites(AIBasicSuite* basic, FrameSuites& s, bool clear) {
  std::array<void**, 5> const slots{slot_of(s, &FrameSuites::block), slot_of(s, &FrameSuites::floater),
                                    slot_of(s, &FrameSuites::picture), slot_of(s, &FrameSuites::art),
                                    slot_of(s, &FrameSuites::user)};
  for (void** slot : slots) {
    if (!*slot) continue;
    int32_t const e = basic && basic->ReleaseSuite ? basic->ReleaseSuite(*slot) : 0;
    if (clear) *slot = nullptr;
    if (e) return e;
  }
  return 0;
}

void reverse_fields(char* record, std::span<const uint8_t> widths) {
  for (uint8_t w : widths) {
    if (w > 1) reverse_bytes(record, w);
    record += w;
  }
}

int32_t read_native32(const char* at) {
  int32_t v;
  std::memcpy(&v, at, 4);
  return v;
}
int16_t read_native16(const char* at) {
  int16_t v;
  std::memcpy(&v, at, 2);
  return v;
}
void write_native32(char* at, int32_t v) { std::memcpy(at, &v, 4); }
void write_native16(char* at, int16_t v) { std::memcpy(at, &v, 2); }

void show_watch(FrameState const& state) {
  BuiltinPluginHooks const& h = builtin_plugin_hooks();
  if (state.clock_cursor == kWatchCursor && h.show_cursor) h.show_cursor(kWatchCursor);
  else if (state.clock_cursor != kWatchCursor && h.show_busy_cursor) h.show_busy_cursor();
}

void show_arrow() {
  if (auto show = builtin_plugin_hooks().show_cursor) show(-1);
}

char** create_floater_handle(EffectSpec const& spec, FrameState const& state) {
  size_t const size = record_size(spec.fields);
  (void)state;
  // The host keeps layers' records in the program's own handles, which carry their size.
  char** h = FullNewHandle(long(size));
  if (!h) return nullptr;
  spec.defaults(*h);
  return h;
}

void copy_params(EffectSpec const& spec, char** destination, char** source) {
  if (!destination || !source) return;
  size_t const size = record_size(spec.fields);
  if (size_t(GetHandleSize(destination)) < size || size_t(GetHandleSize(source)) < size) return;
  if (spec.copy) spec.copy(*destination, *source);
  else std::memcpy(*destination, *source, size);
}

char** layer_record(EffectSpec const& spec, FrameState const& state, void* layer) {
  char** h = nullptr;
  if (!layer || !state.suites.floater || state.suites.floater->GetPackData(layer, &h) != 0 || !h)
    return nullptr;
  // A damaged document may hold less than a whole record: nothing of it is read or reversed.
  if (size_t(GetHandleSize(h)) < record_size(spec.fields)) return nullptr;
  return h;
}

int32_t start_frame(EffectSpec const& spec, FrameState& state, AIPluginMessage* message) {
  if (int32_t e = acquire_suites(message->basic, state.suites, spec.has(kArtMaterial))) return e;
  // The block lives for the run; a second start-up (a host started again) keeps the first one.
  void* block = state.g;
  if (!block) {
    if (int32_t e = state.suites.block->kdwAllocateBlock(long(sizeof(GlobalsBlock)), &block)) return e;
  }
  // The host's blocks are aligned to 4 bytes only: the block is written and read as bytes.
  GlobalsBlock const kept{state.suites};
  std::memcpy(block, &kept, sizeof kept);
  state.g = block;
  return 0;
}

int32_t startup_plugin(EffectSpec const& spec, FrameState& state, AIPluginMessage* message) {
  if (int32_t e = start_frame(spec, state, message)) return e;
  return register_kind(state, message->plugin, spec.ui_item_key, spec.pich_id, spec.identifier, 0);
}

int32_t register_kind(FrameState const& state, _t_AIPluginOpaque* plugin, const char* ui_item_key,
                      short pich_id, std::string_view identifier, long options) {
  AddFloaterData data;
  std::u32string text;
  BuiltinPluginHooks const& h = builtin_plugin_hooks();
  if (!h.ui_item_text || !h.ui_item_text(ui_item_key, text)) {
    std::string_view key(ui_item_key);
    size_t const bar = key.rfind('|');
    key = bar == std::string_view::npos ? key : key.substr(bar + 1);
    text.assign(key.begin(), key.end());
  }
  size_t const chars = std::min(text.size(), kPluginNameChars);
  std::copy_n(text.begin(), chars, data.name);
  data.name[chars] = 0;
  // The icon from the current file alone; none leaves the program's default.
  if (TKVResourceFile* file = TKVResourceFile::GetCurrentResourceFile()) {
    TKVResource* icon = nullptr;
    if (file->GetOneResource(platform::fourCharCode("PICH"), pich_id, icon, true) == kKVNoErr)
      data.icon = icon;
  }
  size_t const id_len = std::min(identifier.size(), kPluginIdentifierChars);
  data.identifier[0] = static_cast<unsigned char>(id_len);
  std::memcpy(data.identifier + 1, identifier.data(), id_len);
  return state.suites.floater->AddMenuItem(plugin, &data, options);
}

int32_t reload_plugin(EffectSpec const& spec, FrameState& state, AIPluginMessage* message) {
  state.g = reinterpret_cast<void*>(message->globals);
  if (spec.has(kReloadCopiesSuites) && state.g) {
    GlobalsBlock kept;
    std::memcpy(&kept, state.g, sizeof kept);
    state.suites = kept.suites;
  }
  if (spec.has(kWatchOnReload)) {
    // A missing watch cursor is no reason to stop: the platform's busy cursor stands in.
    auto const has = builtin_plugin_hooks().has_cursor;
    state.clock_cursor = has && has(kWatchCursor) ? kWatchCursor : 0;
  }
  return 0;
}

int32_t go_menu_item_hit(EffectSpec const& spec, FrameState& state, PFloaterMessage* message) {
  void* const checkpoint = get_undo_checkpoint();
  char** h = create_floater_handle(spec, state);
  if (!h) return kPluginCannot;
  reverse_fields(*h, spec.fields);
  TKVStringUTF8 name;
  GetIndexString(name, spec.name.list, spec.name.entry);
  int32_t const made =
      state.suites.floater->NewFloater(message->d.plugin, &message->layer, name, kPluginIsLens, 0, 0, h);
  if (made == 0 && message->layer) {
    if (spec.has(kRenderNewFirst)) {
      reverse_fields(*h, spec.fields);
      spec.compute(message->layer, *h);
      reverse_fields(*h, spec.fields);
    }
    int32_t const result = do_options(spec, state, message, true);
    if (result == kPluginCancelled) revert_to_undo_checkpoint(checkpoint);
    return spec.has(kMenuHitAnswersZero) ? 0 : result;
  }
  FullDisposeHandle(h);
  if (spec.has(kRevertFailedCreate)) revert_to_undo_checkpoint(checkpoint);
  return made;
}

int32_t do_options(EffectSpec const& spec, FrameState& state, PFloaterMessage* message, bool is_new) {
  state.in_dialog = true;
  int32_t result = 0;
  char** const stored = layer_record(spec, state, message->layer);
  char** working = stored ? create_floater_handle(spec, state) : nullptr;
  if (!stored) {
    result = kPluginBadParameter;
  } else if (!working) {
    result = kPluginCannot;
  } else {
    copy_params(spec, working, stored);
    bool changed = false;
    if (spec.dialog) changed = spec.dialog(message->layer, working, is_new, result);
    else result = kPluginNoMemory;  // no dialog to show
    if (changed) {
      std::string undo;
      if (!is_new) {
        TKVStringUTF8 text;
        GetIndexString(text, spec.undo.list, spec.undo.entry);
        undo = text.ToUTF8();
      }
      state.suites.floater->Pack(message->layer, working, is_new ? nullptr : undo.c_str());
    } else {
      FullDisposeHandle(working);
    }
  }
  state.in_dialog = false;
  return result;
}

int32_t go_options(EffectSpec const& spec, FrameState& state, PFloaterMessage* message) {
  if (!message->layer) return kPluginBadParameter;
  do_options(spec, state, message, false);
  return 0;
}

int32_t go_render(EffectSpec const& spec, FrameState& state, PFloaterMessage* message) {
  if (state.in_dialog) return 0;  // the dialog draws its own previews
  char** const h = layer_record(spec, state, message->layer);
  if (!h) return kPluginBadParameter;
  reverse_fields(*h, spec.fields);
  int32_t const result = spec.compute(message->layer, *h);
  reverse_fields(*h, spec.fields);
  return result;
}

int32_t go_update_rect(EffectSpec const& spec, FrameState& state, PFloaterMessage* message) {
  Rect whole{0, 0, 0, 0};
  state.suites.floater->GetSize(message->layer, &whole);
  auto* changed = reinterpret_cast<Rect*>(message->words[0]);
  auto* answer = reinterpret_cast<Rect*>(message->words[1]);
  if (!answer) return 0;
  if (spec.update == UpdateKind::kWhole || !changed) {
    *answer = whole;
    return 0;
  }
  Rect r{std::max(changed->top, whole.top), std::max(changed->left, whole.left),
         std::min(changed->bottom, whole.bottom), std::min(changed->right, whole.right)};
  if (r.top >= r.bottom || r.left >= r.right) r = Rect{0, 0, 0, 0};
  *answer = r;
  return 0;
}

int32_t run_entry(EffectSpec const& spec, FrameState& state, const char* selector, void* message) {
  Selector const which = match_selector(selector);
  auto* words = static_cast<AIPluginMessage*>(message);
  if (which == Selector::kUnload) {
    if (words) words->globals = reinterpret_cast<uintptr_t>(state.g);
    return 0;
  }
  if (which == Selector::kReload) return words ? reload_plugin(spec, state, words) : 0;
  if (spec.has(kSuitesPerCall)) {
    if (int32_t e = acquire_suites(words ? words->basic : nullptr, state.suites, spec.has(kArtMaterial)))
      return e;
  }
  int32_t result = 0;
  auto* m = static_cast<PFloaterMessage*>(message);
  switch (which) {
    case Selector::kStartup:
      result = startup_plugin(spec, state, words);
      break;
    case Selector::kShutdown:
      result = release_suites(words->basic, state.suites, spec.has(kClearReleased));
      break;
    case Selector::kMenuHit:
      result = go_menu_item_hit(spec, state, m);
      break;
    case Selector::kOptions:
      result = go_options(spec, state, m);
      break;
    case Selector::kRender:
      result = go_render(spec, state, m);
      break;
    case Selector::kUpdateRect:
      result = go_update_rect(spec, state, m);
      break;
    default:
      break;
  }
  if (spec.has(kSuitesPerCall))
    release_suites(words ? words->basic : nullptr, state.suites, spec.has(kClearReleased));
  return result;
}

Point layer_point_to_window(PictureSuite const& (*pictures)(), canvas* doc, Rect const& layer, Point p) {
  Point in{short(p.v + layer.top), short(p.h + layer.left)};
  Point out = in;
  if (doc) pictures().PicturePointToWindowPoint(doc, &in, &out);
  return out;
}

Point window_point_to_layer(PictureSuite const& (*pictures)(), canvas* doc, Rect const& layer, Point p) {
  Point out = p;
  if (doc) pictures().WindowPointToPicturePoint(doc, &p, &out);
  return Point{short(out.v - layer.top), short(out.h - layer.left)};
}

}  // namespace builtin
