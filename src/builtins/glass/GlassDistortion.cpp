/*
 * Runs the glass distortion layer from its menu command through its dialog to its renders.
 * ENTRYPOINT handles render and menu selectors itself and passes the others to the shared frame
 * with kSpec. Records are kept big-endian, so code here turns one to native order in place, works
 * on it and turns it back. Each render goes through updateFloater, which copies the composite in
 * afresh and then refracts it. One static GlassState holds the frame's state and the remembered
 * settings.
 */
#include "builtins/glass/GlassDistortion.h"

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "builtins/frame/BuiltinFrame.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "palettes/sliders/LegacySlider.h"
#include "palettes/sliders/SliderProcedures.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "plugins/ModalSuites.h"
#include "raster/math/FixedMath.h"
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
  // The refraction grows with the square of this, see refraction_scale.
  float amount = 1.5f;
  short samples = 2;
  // 0 makes the refraction measure the average gradient from the height map itself.
  float average = 0;
  uint8_t invert = 0, preview = 1;
  // A 16.16 radius; 0 chooses the pass without softening.
  int32_t soften = 0;
  // 1 is paper, 2 the canvas pixels' top byte, 3 the image's luminance, 4 the clone source's.
  short source = 1;
};

struct GlassState {
  builtin::FrameState frame;
  Remembered remembered;
};
// Built on first use, so it doesn't depend on the order in which static objects are set up.
GlassState& state() {
  static GlassState s;
  return s;
}

// Copied bytewise, because a char buffer may not be read through a float pointer.
float read_single(const char* at) {
  float f;
  std::memcpy(&f, at, 4);
  return f;
}
void write_single(char* at, float f) { std::memcpy(at, &f, 4); }

// Fills a record in native order. The floated byte stays 0 from the memset, and go_menu_item_hit
// sets it when it tries to float a selection.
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

// 30 bytes reach to the end of the dialog's position at offset 28; the record's last two bytes are
// not copied.
void copy(char* destination, const char* source) { std::memcpy(destination, source, 30); }

int32_t render(void* layer, char* record) { return updateFloater(layer, record); }

// Declared ahead because kSpec needs its address.
bool glass_distortion_options(void* layer, char** working, bool is_new, int32_t& result);

// The `name` pair is the string that go_menu_item_hit also gives a plain lens. `fields` is the
// table the reversals here use, so a change of the record's layout must reach kFields, defaults,
// copy and refraction_of together.
builtin::EffectSpec const kSpec{
    .identifier = kIdentifier,
    .ui_item_key = "Plugins|Glass_Distortion",
    .pich_id = 15290,
    .name = {15291, 2},
    .undo = {15291, 1},
    .fields = kFields,
    .defaults = defaults,
    .traits = builtin::kArtMaterial | builtin::kReloadCopiesSuites | builtin::kWatchOnReload |
              builtin::kRevertFailedCreate,
    .update = builtin::UpdateKind::kWhole,
    .compute = render,
    .dialog = glass_distortion_options,
    .copy = copy,
};

builtin::BuiltinRegistration const plugin{ENTRYPOINT, builtin::kRankGlassDistortion};

// A render answers 0 while the dialog is up; otherwise what the render step answers.
int32_t go_render(PFloaterMessage* m) {
  if (state().frame.in_dialog) return 0;
  char** const h = builtin::layer_record(kSpec, state().frame, m->layer);
  if (!h) return kPluginBadParameter;
  // The same call undoes itself, so the two must stay paired around the render; a return between
  // them would leave the stored record in native order.
  builtin::reverse_fields(*h, kFields);
  int32_t const done = updateFloater(m->layer, *h);
  builtin::reverse_fields(*h, kFields);
  return done;
}

// Makes the layer, renders it once and opens its options. It first asks for a lens made from the
// current selection, and on kPluginCannot for a plain one.
int32_t go_menu_item_hit(PFloaterMessage* m) {
  builtin::FrameState& f = state().frame;
  // Taken before anything is made, so that going back to it removes the new layer as well.
  void* const checkpoint = get_undo_checkpoint();
  char** h = builtin::create_floater_handle(kSpec, f);
  if (!h) return kPluginCannot;
  (*h)[0] = 1;
  // NewFloater gets the record in stored order. The floated flag can still be changed after this,
  // since a single byte has no order.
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
  // An answer of 0 without a layer counts as a failure too, and is turned into kPluginCannot
  // below.
  if (made != 0 || !m->layer) {
    revert_to_undo_checkpoint(checkpoint);
    if (made != kPluginCancelled) FullDisposeHandle(h);
    return made ? made : kPluginCannot;
  }
  builtin::show_watch(f);
  // The handle is used again after NewFloater has had it, and on success it is not disposed of
  // here.
  builtin::reverse_fields(*h, kFields);
  updateFloater(m->layer, *h);
  builtin::reverse_fields(*h, kFields);
  builtin::show_arrow();
  int32_t const result = builtin::do_options(kSpec, f, m, true);
  // Cancelling the options of a new layer takes the layer away, not just the edits.
  if (result == kPluginCancelled) revert_to_undo_checkpoint(checkpoint);
  return result;
}

// Item numbers of dialog 15291; they must agree with its resource.
constexpr int kOK = 1, kDefaults = 2, kAmount = 3, kSamples = 4, kSoften = 5, kInvert = 6, kSource = 8,
              kPreview = 9, kSave = 10, kCancel = 11;

// What the dialog's sliders edit: log2 of the amount, the samples and the soften radius, 16.16.
struct Locals {
  long amount_log = 0, samples = 0, soften = 0;
};

// Brings the record's values into slider units; the record must be in native order.
void load_locals(Locals& l, const char* record) {
  float const amount = std::fabs(read_single(record + 4));
  // The sign is dropped and an amount of 0 is read as 1, because neither has a logarithm. The
  // default 1.5 gives 0.585 * 65536, stored as 38336.
  l.amount_log = long(std::trunc(std::log(amount > 0 ? amount : 1.0f) / std::log(2.0) * 65536 + 0.5));
  l.samples = long(builtin::read_native16(record + 8)) * 65536;
  l.soften = builtin::read_native32(record + 20);
}

// The slider changes `*value` while it is tracked, so the variable must outlive it. The bounds lie
// one pixel inside the item.
slider* make_glass_slider(platform::Dialog& d, int item, long min, long max, long* value,
                          void (*report)(long, unsigned char*, bool), long step) {
  platform::Rect const r = d.itemRect(item);
  Rect bounds{short(r.y + 1), short(r.x + 1), short(r.y + r.height - 1), short(r.x + r.width - 1)};
  return palettes::make_slider(&bounds, min, max, value, &d, nullptr, nullptr, report, step);
}

// Edits the working record in place and answers whether it was changed. The record is in native
// order from the first reversal on, so each later way out has to reverse it again.
bool glass_distortion_options(void* layer, char** working, bool is_new, int32_t& result) {
  if (!working) {
    result = kPluginBadParameter;
    return false;
  }
  GlassState& g = state();
  char* const record = *working;
  builtin::reverse_fields(record, kFields);
  // Taken after the reversal, so Cancel can copy it straight back over the native record.
  std::vector<char> const opening(record, record + kRecordSize);
  platform::DialogHost* host = platform::DialogHost::current();
  std::string error;
  std::unique_ptr<platform::Dialog> dialog = host ? platform::Dialog::load(*host, 15291, error) : nullptr;
  // A missing host ends here as well, with the same result as a dialog that fails to load.
  if (!dialog) {
    builtin::reverse_fields(record, kFields);
    result = kPluginNoMemory;
    return false;
  }
  // A new record holds just the default position, so the dialog then stays where its resource puts
  // it.
  if (!is_new) dialog->moveTo({builtin::read_native16(record + 26), builtin::read_native16(record + 28)});
  Locals l;
  load_locals(l, record);
  // Radius 0 to 50 in 16.16, in steps of a third of a pixel.
  slider* soften =
      make_glass_slider(*dialog, kSoften, 0, 50 * 65536, &l.soften, palettes::f41_report_proc, 65536 / 3);
  // The range of -1 to 4 in log2 means amounts of 0.5 to 16; a step of 1/50 multiplies the amount
  // by about 1.014.
  slider* amount = make_glass_slider(*dialog, kAmount, -65536, 4 * 65536, &l.amount_log,
                                     palettes::f42_report_proc, FixRatio(1, 50));
  // 1 to 20 in whole steps, the same limits that refraction_of enforces.
  slider* samples =
      make_glass_slider(*dialog, kSamples, 65536, 20 * 65536, &l.samples, palettes::f42_report_proc, 65536);
  for (auto [item, s] :
       {std::pair{kAmount, amount}, std::pair{kSamples, samples}, std::pair{kSoften, soften}})
    dialog->setUserItemDraw(item, [s = s](platform::Dialog&, int, cairo_t*) {
      if (s) palettes::draw_slider(s);
    });
  // Sets the source and the two check boxes; the sliders are brought up to date separately through
  // set_slider.
  auto show_values = [&] {
    dialog->setItemValue(kSource, builtin::read_native16(record + 24));
    dialog->setItemValue(kInvert, record[16] ? 1 : 0);
    dialog->setItemValue(kPreview, record[17] ? 1 : 0);
  };
  show_values();
  AIKDWUserSuite const* user = g.frame.suites.user;
  // Undone by kdwExitModalMenuState after the loop, which every way out of the loop reaches.
  if (user) user->kdwEnterModalMenuState(false);
  dialog->show();
  // updateFloater begins again from the composite, so repeated previews don't pile one refraction
  // on another.
  auto recompute = [&] {
    builtin::show_watch(g.frame);
    updateFloater(layer, record);
    g.frame.suites.floater->Redraw(layer, nullptr);
    builtin::show_arrow();
  };
  std::optional<Point> press;
  // Notes where the button went down, in content coordinates, and answers false so that the dialog
  // still handles the event itself.
  platform::ModalFilter const watch_presses = [&press](platform::Dialog& d, platform::Event& e, int&) {
    if (e.type == platform::EventType::MouseDown) {
      platform::Rect const content = d.contentBounds();
      press = Point{short(e.where.y - content.y), short(e.where.x - content.x)};
    }
    return false;
  };
  // Tracks only when the noted press lies on the slider itself, not merely in its item.
  auto track = [&](slider* s) {
    if (s && press && palettes::pt_in_slider(*press, s)) palettes::track_slider(s, &*press);
  };
  // Set while edits wait to be rendered. With the preview off it stays set, so switching the
  // preview on renders them on the next turn.
  bool pending = is_new;
  int item = 0;
  for (;;) {
    if (record[17] && pending) {
      pending = false;
      recompute();
    }
    // Forgets the earlier press, or a slider could be tracked from a stale point.
    press.reset();
    item = dialog->modal(watch_presses);
    // Item 0 also ends the loop and is then treated as Cancel.
    if (item == kOK || item == kCancel || item == 0) break;
    switch (item) {
      // Restores the remembered settings but leaves the average, the floated flag and the dialog's
      // position alone.
      case kDefaults: {
        Remembered const& r = g.remembered;
        write_single(record + 4, r.amount);
        builtin::write_native16(record + 8, r.samples);
        builtin::write_native32(record + 20, r.soften);
        builtin::write_native16(record + 24, r.source);
        record[16] = char(r.invert), record[17] = char(r.preview);
        load_locals(l, record);
        if (amount) palettes::set_slider(amount, l.amount_log);
        if (samples) palettes::set_slider(samples, l.samples);
        if (soften) palettes::set_slider(soften, l.soften);
        show_values();
        dialog->draw();
        recompute();  // whether or not the preview is on
        break;
      }
      case kAmount:
        track(amount);
        // Undoes the logarithm: 65536 gives 2.0, and -65536 gives 0.5.
        write_single(record + 4, float(std::pow(2.0, double(l.amount_log) / 65536)));
        pending = true;
        break;
      case kSamples:
        track(samples);
        // Rounds to the nearest whole count: 2.4 in 16.16 gives 2, and 2.5 gives 3.
        builtin::write_native16(record + 8, int16_t((l.samples + 32768) >> 16));
        pending = true;
        break;
      case kSoften:
        track(soften);
        builtin::write_native32(record + 20, int32_t(l.soften));
        pending = true;
        break;
      case kInvert:
      case kPreview: {
        char& flag = record[item == kInvert ? 16 : 17];
        flag = flag ? 0 : 1;
        dialog->setItemValue(item, flag);
        pending = true;
        break;
      }
      case kSource: {
        int const chosen = dialog->itemValue(kSource);
        // A value outside the four sources leaves the record's source unchanged.
        if (chosen >= 1 && chosen <= 4) builtin::write_native16(record + 24, int16_t(chosen));
        pending = true;
        break;
      }
      // Keeps the current settings for Defaults and for new records until the program ends. The
      // dialog stays open and nothing is rendered.
      case kSave: {
        Remembered& r = g.remembered;
        r.amount = read_single(record + 4);
        r.samples = int16_t((l.samples + 32768) >> 16);
        r.soften = int32_t(l.soften);
        r.source = builtin::read_native16(record + 24);
        r.invert = uint8_t(record[16]), r.preview = uint8_t(record[17]);
        break;
      }
      default:
        break;
    }
  }
  bool changed = false;
  if (item == kOK) {
    platform::Rect const at = dialog->windowBounds();
    // Read back by moveTo the next time this record's options are opened.
    builtin::write_native16(record + 26, int16_t(at.x));
    builtin::write_native16(record + 28, int16_t(at.y));
    builtin::write_native16(record + 8, int16_t((l.samples + 32768) >> 16));
    builtin::write_native32(record + 20, int32_t(l.soften));
    changed = true;
    result = 0;
  } else {
    // Cancelled: the opening values, rendered again; nothing is packed.
    std::memcpy(record, opening.data(), kRecordSize);
    result = kPluginCancelled;
  }
  // The sliders were made with the dialog's address, so they go before the dialog does.
  for (slider* s : {amount, samples, soften})
    if (s) palettes::dispose_slider(s);
  dialog.reset();
  if (user) user->kdwExitModalMenuState();
  builtin::show_watch(g.frame);
  // Rendered on both ways out: after OK the preview may have been off, and after Cancel the layer
  // may still show edited values.
  updateFloater(layer, record);
  g.frame.suites.floater->Redraw(layer, nullptr);
  builtin::show_arrow();
  builtin::reverse_fields(record, kFields);
  return changed;
}

}  // namespace

// Samples are held to 1 to 20, as gl_line divides by them. The source isn't checked: an unknown
// one leaves the height rows at zero, so nothing is displaced.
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
  // Without a base picture a floated layer is handled like a plain lens.
  if (record[0]) s.picture->GetFloaterBasePicture(layer, &base);
  for (short v = 0; v < height; ++v) {
    s.picture->GetCompositeRow(layer, v, 0, width, row.data());
    if (base) {
      // A floated selection keeps its shape: the top bytes of the floated pixels.
      s.picture->GetPictureRow(base, kColourPlane, v, 0, width, base_row.data());
      for (short h = 0; h < width; ++h)
        row[size_t(h)] = (row[size_t(h)] & 0x00FFFFFF) | (base_row[size_t(h)] & 0xFF000000);
    } else {
      // A plain lens has no shape of its own, so its top bytes are cleared.
      for (short h = 0; h < width; ++h) row[size_t(h)] &= 0x00FFFFFF;
    }
    // All rows must be in the picture before the refraction starts, since it samples this picture
    // at rows above and below.
    s.picture->PutPictureRow(pict, kColourPlane, v, 0, width, row.data());
  }
  Refraction const r = refraction_of(record);
  // A radius between 0 and 1 still takes the softening pass; its blur then does nothing, but
  // sampling reads an unaltered layer.
  if (r.soften <= 0) apply_glass_distortion(f, layer, r);
  else apply_glass_distortion_soften(f, layer, r);
  return 1;
}

int32_t ENTRYPOINT(const char* selector, void* message) {
  builtin::Selector const which = builtin::match_selector(selector);
  auto* m = static_cast<PFloaterMessage*>(message);
  if (which == builtin::Selector::kRender) return go_render(m);
  if (which == builtin::Selector::kMenuHit) return go_menu_item_hit(m);
  // run_entry gets the original selector rather than the matched one.
  return builtin::run_entry(kSpec, state().frame, selector, message);
}

}  // namespace GlassDistortion
