#include "builtins/glass/GlassDistortion.h"

#include <array>
#include <cstring>
#include <vector>

#include "builtins/frame/BuiltinFrame.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoRedo.h"
#include "plugins/FloaterSuite.h"
#include "plugins/PictureSuite.h"
#include "plugins/PluginLayers.h"
#include "plugins/PluginResults.h"
#include "raster/MemoryHelpers.h"

namespace GlassDistortion {

namespace {

// 4, 12 and 20 are 32-bit (the singles as words), 8, 24, 26 and 28 16-bit; the rest bytes.
constexpr std::array<uint8_t, 18> kFields{1, 1, 1, 1, 4, 2, 1, 1, 4, 1, 1, 1, 1, 4, 2, 2, 2, 2};

// The settings new records start from, for the program's run.
struct Remembered {
  float amount = 1.5f;
  short samples = 2;
  float average = 0;
  uint8_t invert = 0, preview = 1;
  int32_t soften = 0;
  short source = 1;
};

struct GlassState {
  builtin::FrameState frame;
  Remembered remembered;
};
GlassState& state() {
  static GlassState s;
  return s;
}

float read_single(const char* at) {
  float f;
  std::memcpy(&f, at, 4);
  return f;
}
void write_single(char* at, float f) { std::memcpy(at, &f, 4); }

void defaults(char* native) {
  Remembered const& r = state().remembered;
  std::memset(native, 0, kRecordSize);
  write_single(native + 4, r.amount);
  builtin::write_native16(native + 8, r.samples);
  write_single(native + 12, r.average);
  native[16] = char(r.invert);
  native[17] = char(r.preview);
  builtin::write_native32(native + 20, r.soften);
  builtin::write_native16(native + 24, r.source);
  builtin::write_native16(native + 26, 100);
  builtin::write_native16(native + 28, 100);
}

void copy(char* destination, const char* source) { std::memcpy(destination, source, 30); }

int32_t render(void* layer, char* record) { return updateFloater(layer, record); }

builtin::EffectSpec const kSpec{
    .identifier = kIdentifier,
    .ui_item_key = "Plugins|Glass_Distortion",
    .pich_id = 15290,
    .name_list = 15291,
    .name_entry = 2,
    .undo_list = 15291,
    .undo_entry = 1,
    .fields = kFields,
    .defaults = defaults,
    .suites_per_call = false,
    .art_material = true,
    .clear_released = false,
    .reload_copies_suites = true,
    .watch_cursor = true,
    .render_new_first = false,
    .revert_failed_create = true,
    .menu_hit_answers_zero = false,
    .update = builtin::UpdateKind::kWhole,
    .compute = render,
    .dialog = nullptr,
    .copy = copy,
};

class Plugin : public builtin::BuiltinRegistration {
 public:
  Plugin() : BuiltinRegistration(ENTRYPOINT, builtin::kRankGlassDistortion) {}
};
Plugin const plugin;

// A render answers 0 while the dialog is up; otherwise what the render step answers.
int32_t go_render(PFloaterMessage* m) {
  if (state().frame.in_dialog) return 0;
  char** const h = builtin::layer_record(kSpec, state().frame, m->layer);
  if (!h) return kPluginBadParameter;
  builtin::reverse_fields(*h, kFields);
  int32_t const done = updateFloater(m->layer, *h);
  builtin::reverse_fields(*h, kFields);
  return done;
}

int32_t go_menu_item_hit(PFloaterMessage* m) {
  builtin::FrameState& f = state().frame;
  void* const checkpoint = get_undo_checkpoint();
  char** h = builtin::create_floater_handle(kSpec, f);
  if (!h) return kPluginCannot;
  (*h)[0] = 1;
  builtin::reverse_fields(*h, kFields);
  int32_t made = f.suites.floater->NewFloater(m->d.plugin, &m->layer, TKVStringUTF8(""),
                                              kPluginFromCurrent | kPluginIsLens, 100, 100, h);
  if (made == kPluginCannot) {
    // Nothing to float: a lens over the selection's bounds or the canvas.
    (*h)[0] = 0;
    TKVStringUTF8 name;
    GetIndexString(name, 15291, 2);
    made = f.suites.floater->NewFloater(m->d.plugin, &m->layer, name, kPluginIsLens, 0, 0, h);
  }
  if (made != 0 || !m->layer) {
    revert_to_undo_checkpoint(checkpoint);
    if (made != kPluginCancelled) FullDisposeHandle(h);
    return made ? made : kPluginCannot;
  }
  builtin::show_watch(f);
  builtin::reverse_fields(*h, kFields);
  updateFloater(m->layer, *h);
  builtin::reverse_fields(*h, kFields);
  builtin::show_arrow();
  int32_t const result = builtin::do_options(kSpec, f, m, true);
  if (result == kPluginCancelled) revert_to_undo_checkpoint(checkpoint);
  return result;
}

}  // namespace

Refraction refraction_of(const char* record) {
  Refraction r;
  r.amount = read_single(record + 4);
  r.samples = builtin::read_native16(record + 8);
  r.average = read_single(record + 12);
  r.invert = record[16] != 0;
  r.soften = builtin::read_native32(record + 20);
  r.source = builtin::read_native16(record + 24);
  if (r.samples < 1) r.samples = 1;
  if (r.samples > 20) r.samples = 20;
  return r;
}

int32_t updateFloater(void* layer, char* record) {
  builtin::FrameState const& f = state().frame;
  builtin::FrameSuites const& s = f.suites;
  picture* pict = nullptr;
  Rect rect{0, 0, 0, 0};
  if (s.picture->GetFloaterResultPicture(layer, &pict) != 0 || !pict || s.floater->GetSize(layer, &rect) != 0)
    return 0;
  short const width = short(rect.right - rect.left), height = short(rect.bottom - rect.top);
  if (width <= 0 || height <= 0) return 0;
  std::vector<uint32_t> row(size_t(width) + 1), base_row(size_t(width) + 1);
  picture* base = nullptr;
  if (record[0]) s.picture->GetFloaterBasePicture(layer, &base);
  for (short v = 0; v < height; ++v) {
    s.picture->GetCompositeRow(layer, v, 0, width, row.data());
    if (base) {
      // A floated selection keeps its shape: the top bytes of the floated pixels.
      s.picture->GetPictureRow(base, kColourPlane, v, 0, width, base_row.data());
      for (short h = 0; h < width; ++h)
        row[size_t(h)] = (row[size_t(h)] & 0x00FFFFFF) | (base_row[size_t(h)] & 0xFF000000);
    } else {
      for (short h = 0; h < width; ++h) row[size_t(h)] &= 0x00FFFFFF;
    }
    s.picture->PutPictureRow(pict, kColourPlane, v, 0, width, row.data());
  }
  Refraction const r = refraction_of(record);
  if (r.soften <= 0) apply_glass_distortion(f, layer, r);
  else apply_glass_distortion_soften(f, layer, r);
  return 1;
}

int32_t ENTRYPOINT(const char* selector, void* message) {
  builtin::Selector const which = builtin::match_selector(selector);
  auto* m = static_cast<PFloaterMessage*>(message);
  if (which == builtin::Selector::kRender) return go_render(m);
  if (which == builtin::Selector::kMenuHit) return go_menu_item_hit(m);
  return builtin::run_entry(kSpec, state().frame, selector, message);
}

}  // namespace GlassDistortion
