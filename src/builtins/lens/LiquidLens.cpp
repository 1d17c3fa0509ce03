/*
 * Handles the host's messages for the lens layer: it gets the suites, creates a layer, runs the
 * dialog and renders. ENTRYPOINT matches the selector and calls one handler; each handler works on
 * the one Work and the one Settings, so fetch_layer has to run before a layer is touched and
 * free_buffers after. The displacement field is kept in the layer's base picture, while the
 * 24-byte record carries just the settings. The dialog edits the field directly and puts the old
 * one back on Cancel. While it runs, nested_drawing makes render messages return at once, so they
 * can't disturb the shared buffers.
 */
#include "builtins/lens/LiquidLens.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <cairo.h>

#include "base/Event.h"
#include "base/ResourceStore.h"
#include "brushengine/PluginBrushSuite.h"
#include "builtins/frame/BuiltinFrame.h"
#include "builtins/frame/BuiltinHooks.h"
#include "builtins/frame/WindowTools.h"
#include "builtins/lens/LensField.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "palettes/sliders/LegacySlider.h"
#include "palettes/sliders/SliderProcedures.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoRedo.h"
#include "platform/backends/Backend.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/surfaces/Png.h"
#include "platform/surfaces/Surface.h"
#include "plugins/BlockSuite.h"
#include "plugins/FloaterSuite.h"
#include "plugins/ModalSuites.h"
#include "plugins/PictureSuite.h"
#include "plugins/PluginLayers.h"
#include "plugins/PluginResults.h"
#include "plugins/PluginTrack.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"

namespace LiquidLens {

namespace {

// Byte widths of the record's fields in order, 24 in all: the tool at 0, three unused bytes, four
// 32-bit values at 4, 8, 12 and 16, and the dialog position at 20 and 22. reverse_fields swaps by
// these widths, so a change here must go with one in both pack_metaballs and unpack_metaballs.
constexpr std::array<uint8_t, 9> kFields{1, 1, 2, 4, 4, 4, 4, 2, 2};
static_assert(builtin::record_size(kFields) == kRecordSize);

// The six suites in the order they are kept.
struct Kept {
  // startup copies this struct byte for byte into a block and reload copies it back, so both must
  // agree on the order and number of the pointers.
  AIBlockSuite* block;
  FloaterSuite* floater;
  KDWArtMaterialSuite* art;
  PictureSuite* picture;
  AIBrushSuite* brush;
  AIKDWUserSuite* user;
};

void no_defaults(char*) {}
int32_t no_compute(void*, char*) { return 0; }

// ENTRYPOINT handles the menu, options and render messages itself, which is why the defaults and
// compute procedures do nothing and there is no dialog here. The spec serves go_update_rect and
// the selectors that fall through to run_entry.
builtin::EffectSpec const kSpec{
    .identifier = kIdentifier,
    .ui_item_key = "Plugins|Liquid_Lens",
    .pich_id = 15200,
    .name = {kStrings, 2},
    .undo = {kStrings, 1},
    .fields = kFields,
    .defaults = no_defaults,
    .traits = builtin::kArtMaterial | builtin::kRevertFailedCreate,
    .update = builtin::UpdateKind::kWhole,
    .compute = no_compute,
    .dialog = nullptr,
};

builtin::BuiltinRegistration const plugin{ENTRYPOINT, builtin::kRankLiquidLens};

constexpr int kWatch = 4;

// Gets the suites, saves their pointers in a block for reload, and registers the layer kind last.
// Any failure returns its code at once, so the kind is not registered with a suite missing.
int32_t startup(AIPluginMessage* m) {
  Work& w = work();
  builtin::FrameSuites& s = w.frame.suites;
  if (int32_t e = builtin::acquire_suites(m->basic, s, true)) return e;
  if (!m->basic || !m->basic->AcquireSuite) return kPluginNoSuite;
  if (int32_t e = m->basic->AcquireSuite(kBrushSuiteName, 2, reinterpret_cast<void**>(&w.brush))) return e;
  void* block = w.frame.g;
  // A block already held is written over; a new one is allocated only when there is none.
  if (!block) {
    if (int32_t e = s.block->kdwAllocateBlock(long(sizeof(Kept)), &block)) return e;
  }
  Kept const kept{s.block, s.floater, s.art, s.picture, w.brush, s.user};
  std::memcpy(block, &kept, sizeof kept);
  w.frame.g = block;
  return builtin::register_kind(w.frame, m->plugin, kSpec.ui_item_key, kSpec.pich_id, kIdentifier, 0);
}

// Takes the suite pointers back from the block startup filled, instead of acquiring them again.
// With no block it leaves Work's suites as they are and still reports success.
int32_t reload(AIPluginMessage* m) {
  Work& w = work();
  w.frame.g = reinterpret_cast<void*>(m->globals);
  if (!w.frame.g) return 0;
  Kept kept{};
  std::memcpy(&kept, w.frame.g, sizeof kept);
  builtin::FrameSuites& s = w.frame.suites;
  s.block = kept.block, s.floater = kept.floater, s.art = kept.art, s.picture = kept.picture;
  s.user = kept.user;
  w.brush = kept.brush;
  w.frame.clock_cursor = kWatch;
  return 0;
}

int32_t shutdown(AIPluginMessage* m) {
  Work& w = work();
  // The brush suite was acquired apart from the frame's suites, so it is released apart from them
  // too.
  if (w.brush && m->basic && m->basic->ReleaseSuite) m->basic->ReleaseSuite(w.brush);
  return builtin::release_suites(m->basic, w.frame.suites, false);
}

// Creates a lens layer and opens its dialog. The undo checkpoint is taken before the layer exists,
// so that going back to it on Cancel, or when no layer was made, removes whatever was added. Any
// other dialog result, errors included, is returned with the layer left in place.
int32_t go_menu_item_hit(PFloaterMessage* m) {
  Work& w = work();
  void* const checkpoint = get_undo_checkpoint();
  TKVStringUTF8 title;
  GetIndexString(title, kStrings, 2);
  void* layer = nullptr;
  // A lens (4) with a base of its own size (2) that cannot be resized (8), over the selection's
  // bounds or the canvas.
  int32_t result = w.frame.suites.floater->NewFloater(
      m->d.plugin, &layer, title, kPluginIsLens | kPluginOwnBase | kPluginResizing, 0, 0, nullptr);
  if (result == 0 && layer) {
    m->layer = layer;
    // Redraws during the dialog can send render messages. go_render returns at once while this is
    // set; otherwise it would fetch the layer again and free the row buffers the dialog is still
    // using.
    w.nested_drawing = true;
    result = liquid_metal_dialog(layer, true, m->d.plugin);
    w.nested_drawing = false;
    if (result != kPluginCancelled) return result;
  } else if (result == 0) {
    // NewFloater reported success but gave no layer, so the result becomes an error before the
    // revert below.
    result = kPluginCannot;
  }
  revert_to_undo_checkpoint(checkpoint);
  return result;
}

// Reopens the dialog on an existing layer. Only Cancel goes back to the checkpoint; after OK the
// dialog's own undo step stands.
int32_t go_options(PFloaterMessage* m) {
  if (!m->layer) return kPluginBadParameter;
  Work& w = work();
  void* const checkpoint = get_undo_checkpoint();
  w.nested_drawing = true;
  int32_t const result = liquid_metal_dialog(m->layer, false, m->d.plugin);
  w.nested_drawing = false;
  if (result == kPluginCancelled) revert_to_undo_checkpoint(checkpoint);
  return result;
}

// Renders the whole layer from its stored field. A layer that can't be fetched gives 0 with
// nothing drawn, while a failure to get the row buffers is passed on as an error.
int32_t go_render(PFloaterMessage* m) {
  Work& w = work();
  if (w.nested_drawing) return 0;
  if (fetch_layer(m->layer, false) != 0) return 0;
  if (int32_t e = allocate_rows()) {
    free_buffers();
    return e;
  }
  // A layer without a record (its first dialog failed) renders with the settings as they stand.
  char** data = nullptr;
  // The record is read into the settings shared by all lens layers, so rendering one layer changes
  // what settings() holds. A record that is too short changes nothing.
  if (w.frame.suites.floater->GetPackData(m->layer, &data) == 0 && data) unpack_metaballs(data);
  w.nested_drawing = true;
  m2d_render(w.global_clip_rect);
  w.nested_drawing = false;
  free_buffers();
  return 0;
}

// --- The dialog ---------------------------------------------------------------------------

constexpr int kOK = 1, kReset = 2, kClear = 3, kRaindrops = 4, kScale = 5, kSmooth = 6, kSize = 7,
              kSpacing = 8, kFirstTool = 9, kLastTool = 15, kCancel = 16;
constexpr uint16_t kOptionKey = 0x0800;
constexpr int kUnattendedDrops = 40;
constexpr int kCreateCursor = 15203, kStrokeCursor = 15204;
constexpr short kSliderLabels = 15201;  // the sliders' labels

// The picture of the tool of button `item` from the program's resources (empty when there is
// none); the brush's picture is 15204 and the clockwise twirl's 15203.
platform::Surface tool_picture(int item) {
  // Indexed by item - 9: item 9 takes 15201, item 11 takes 15204 and item 15 takes 15207. The
  // clamp keeps an item outside 9 to 15 within the table.
  static constexpr std::array<short, 7> kPictures{15201, 15202, 15204, 15203, 15205, 15206, 15207};
  short const id = kPictures[size_t(std::clamp(item - kFirstTool, 0, 6))];
  platform::Surface picture;
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  if (platform::ResourceHandle res = store.Get(platform::MakeResType("PICT"), id)) {
    std::string why;
    picture = platform::readPngData(res->data.data(), res->data.size(), "'PICT' " + std::to_string(id), why);
    store.Release(res);
  }
  return picture;
}

// One slider: its dialog item, its range and step in 16.16 units, and the setting it edits through
// a pointer to member.
struct SliderRow {
  int item;
  short label;  // entry of list 15201
  long min, max, step;
  palettes::slider_report_proc report;
  int32_t Settings::*value;
};
// Rows must follow the item numbers, since the dialog finds a row as item - kScale and Reset knows
// smoothness as 1 and size as 2. In 16.16 a step of 6554 is about 0.1, 655 about 0.01, 32768 is
// 0.5 and 66 about 0.001. Spacing starts at 66 and not at 0.
std::array<SliderRow, 4> const kSliders{{
    {kScale, 1, -5 * 65536, 5 * 65536, 6554, palettes::f41_report_proc, &Settings::global_scale},
    {kSmooth, 2, 0, 2 * 65536, 655, palettes::percent_report_proc, &Settings::global_smoothness},
    {kSize, 3, 0, 100 * 65536, 32768, palettes::f41_report_proc, &Settings::global_size},
    {kSpacing, 5, 66, 2 * 65536, 66, palettes::f43_report_proc, &Settings::global_spacing},
}};

// Passes a press in the document to the current tool. Tool 1 makes a metaball with a drag followed
// through `mouse`; the others lay a stroke of the kind in the table, so tool 4 gives kTwirlCW.
// `tool` must be below 8, the table's length.
void tool_down(int tool, AIEventRecord& e, platform::DialogHost* host) {
  if (tool == 1) {
    // Belongs to this one press, so each drag starts with the button counted as down.
    bool released = false;
    auto mouse = [&](Point& at) { return builtin::next_drag_point(host, work().doc_window, released, at); };
    metaball_create_down(&e, mouse);
    return;
  }
  static constexpr std::array<uint8_t, 8> kKinds{0, 0, kErase, kLoad, kTwirlCW, kTwirlCCW, kBulge, kPinch};
  metaball_stroke_down(&e, kKinds[size_t(tool)]);
}

}  // namespace

char** pack_metaballs() {
  Settings const& s = settings();
  char** h = FullNewHandle(long(kRecordSize));
  if (!h) return nullptr;
  char* r = *h;
  // Zeroing first gives the three unused bytes after the tool a fixed value, so equal settings
  // give equal records.
  std::memset(r, 0, kRecordSize);
  r[0] = char(s.tool & 0xFF);
  builtin::write_native32(r + 4, s.global_scale);
  builtin::write_native32(r + 8, s.global_smoothness);
  builtin::write_native32(r + 12, s.global_size);
  builtin::write_native32(r + 16, s.global_spacing);
  builtin::write_native16(r + 20, s.dialog_x);
  builtin::write_native16(r + 22, s.dialog_y);
  // The values above were written in the machine's order; this turns each one, by its own width,
  // into the record's order.
  builtin::reverse_fields(r, kFields);
  return h;
}

int32_t unpack_metaballs(char** h) {
  // A damaged document's short record is not read past its end.
  if (!h || !*h || size_t(GetHandleSize(h)) < kRecordSize) return kPluginBadParameter;
  Settings& s = settings();
  char* r = *h;
  // The record is reversed in place for reading and reversed back at the end, so the caller's
  // handle finishes with the bytes it came with. A return added between the two calls would leave
  // it swapped.
  builtin::reverse_fields(r, kFields);
  // The tool is a signed byte, so 0xFF reads as -1.
  s.tool = int16_t(int8_t(r[0]));
  s.global_scale = builtin::read_native32(r + 4);
  s.global_smoothness = builtin::read_native32(r + 8);
  s.global_size = builtin::read_native32(r + 12);
  s.global_spacing = builtin::read_native32(r + 16);
  s.dialog_x = builtin::read_native16(r + 20);
  s.dialog_y = builtin::read_native16(r + 22);
  builtin::reverse_fields(r, kFields);
  return 0;
}

// Runs the dialog from setup to the packed record: fetch the layer, get the buffers, clear or keep
// the field, loop over the items hit, then restore on Cancel or pack on OK. The tools draw
// straight into the layer while the loop runs.
int32_t liquid_metal_dialog(void* layer, bool is_new, void*) {
  Work& w = work();
  Settings& s = settings();
  builtin::FrameSuites const& suites = w.frame.suites;
  int32_t result = fetch_layer(layer, true);
  // Its destructor frees the buffers on every return from here on, including the one just below
  // for a failed fetch_layer.
  struct Freed {
    ~Freed() { free_buffers(); }
  } const freed;
  if (result) return result;
  if ((result = allocate_rows())) return result;
  if (is_new) {
    builtin::set_tool_cursor(kWatch);
    suites.picture->AllocateTempLayer(w.base, true);
    clear_field();
    builtin::set_tool_cursor(-1);
  } else {
    char** data = nullptr;
    if (suites.floater->GetPackData(layer, &data) == 0 && data) unpack_metaballs(data);
  }
  if ((result = allocate_dab_buffer())) return result;
  // The dabs keep no undo frames: Cancel puts back the field the dialog opened with.
  size_t const cols = size_t(std::max<short>(w.display_ncols, 0));
  // Each row holds its dx values and then its dy values. With 100 columns, row 3 starts at 600 and
  // its dy half at 700. A new layer keeps nothing, as its caller goes back to the undo checkpoint.
  std::vector<uint32_t> kept_field;
  if (!is_new) {
    kept_field.resize(cols * size_t(std::max<short>(w.display_nrows, 0)) * 2);
    for (short v = 0; v < w.display_nrows; ++v) {
      uint32_t* const at = kept_field.data() + size_t(v) * cols * 2;
      suites.picture->GetPictureRow(w.base, kColourPlane, v, 0, w.display_ncols, at);
      suites.picture->GetPictureRow(w.base, kWetPlane, v, 0, w.display_ncols, at + cols);
    }
  }
  // Copied after the record was read, so Reset returns to this layer's values and not to those of
  // the layer edited before it.
  Settings const opening = s;

  platform::DialogHost* host = platform::DialogHost::current();
  std::string error;
  std::unique_ptr<platform::Dialog> dialog = host ? platform::Dialog::load(*host, kDialogId, error) : nullptr;
  if (!dialog) return kPluginCannot;
  dialog->moveTo({s.dialog_x, s.dialog_y});

  std::array<long, 4> values{};
  std::array<slider*, 4> sliders{};
  // One label column as wide as the widest label, one value column as wide as "99.00".
  palettes::slider_space = 0;
  for (SliderRow const& row : kSliders) palettes::slider_space_ind(kSliderLabels, row.label, 3, 9);
  short const label_width = palettes::slider_space;
  // A length-prefixed string: the byte 5, then five characters. The literal is split because a hex
  // escape takes in all the hex digits that follow, so the 9s would otherwise become part of it.
  static unsigned char const kValueSample[] =
      "\x05"
      "99.00";
  short const value_width = palettes::slider_space_string(kValueSample, 4, 9);
  for (size_t i = 0; i < kSliders.size(); ++i) {
    SliderRow const& row = kSliders[i];
    values[i] = s.*row.value;
    TKVStringUTF8 label;
    GetIndexString(label, kSliderLabels, row.label);
    std::string const text = label.ToUTF8();
    // The slider is given the address of its entry in `values`, a long, and set_values later
    // copies that into the 32-bit setting. `values` therefore has to outlive the sliders.
    sliders[i] = builtin::item_slider(*dialog, row.item, label_width, value_width, row.min, row.max,
                                      &values[i], text.c_str(), row.report, row.step);
  }
  for (int item = kFirstTool; item <= kLastTool; ++item) {
    // Captures just the item number and reads the current tool at drawing time, so a redraw shows
    // a changed choice. Item 9 is tool 1 and item 15 is tool 7.
    dialog->setUserItemDraw(item, [item](platform::Dialog& d, int, cairo_t* cr) {
      platform::Rect const r = d.itemRect(item);
      bool const current = settings().tool == item - 8;
      // The tool's picture inside the button, then its frame: red for the current tool.
      platform::Surface const picture = tool_picture(item);
      if (picture.cairoSurface()) {
        cairo_save(cr);
        cairo_rectangle(cr, r.x + 2, r.y + 2, r.width - 4, r.height - 4);
        cairo_clip(cr);
        cairo_set_source_surface(cr, picture.cairoSurface(), r.x + 2, r.y + 2);
        cairo_paint(cr);
        cairo_restore(cr);
      } else {
        cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
        cairo_rectangle(cr, r.x + 2, r.y + 2, r.width - 4, r.height - 4);
        cairo_fill(cr);
      }
      // Green and blue drop to 0 for the current tool, which leaves red; the other frames come out
      // white.
      cairo_set_source_rgb(cr, 1.0, current ? 0.0 : 1.0, current ? 0.0 : 1.0);
      for (platform::Rect const& bar :
           {platform::Rect{r.x, r.y, r.width, 2}, platform::Rect{r.x, r.y, 2, r.height},
            platform::Rect{r.x, r.y + r.height - 2, r.width, 2},
            platform::Rect{r.x + r.width - 2, r.y, 2, r.height}})
        cairo_rectangle(cr, bar.x, bar.y, bar.width, bar.height);
      cairo_fill(cr);
      cairo_set_source_rgb(cr, 0, 0, 0);
    });
  }
  AIKDWUserSuite const* user = suites.user;
  dialog->show();
  if (user) user->kdwEnterModalMenuState(true);

  auto set_values = [&] {
    for (size_t i = 0; i < kSliders.size(); ++i) s.*kSliders[i].value = int32_t(values[i]);
  };
  auto redraw_whole = [&] {
    m2d_render(w.global_clip_rect);
    suites.floater->Redraw(layer, &w.global_clip_rect);
  };
  // Where the last press in the dialog fell. The filter sets it, and the loop reads it once modal
  // returns the slider's item.
  std::optional<Point> press;
  // Sees each event before the dialog does. A press in the dialog is noted and left for the dialog
  // to handle; any other press is used up here, and reaches a tool only if to_document places it
  // in the document window.
  platform::ModalFilter const filter = [&](platform::Dialog& d, platform::Event& e, int& item) {
    if (e.type == platform::EventType::KeyDown)
      return builtin::tool_dialog_key(d, e, item, kOK, redraw_whole, user, suites.picture);
    if (e.type == platform::EventType::Null) {
      // Over the document the current tool's cursor.
      auto const to_window = builtin_plugin_hooks().document_window_point;
      Point over{short(e.where.y), short(e.where.x)};
      if (to_window && to_window(w.doc_window, over))
        builtin::set_tool_cursor(s.tool == 1 ? kCreateCursor : kStrokeCursor);
      return false;
    }
    if (e.type != platform::EventType::MouseDown) return false;
    if (std::optional<Point> const at = builtin::press_in_dialog(d, e)) {
      press = at;
      return false;
    }
    // Point takes the vertical coordinate first. to_document then changes it in place from screen
    // to document window coordinates.
    Point local{short(e.where.y), short(e.where.x)};
    if (!builtin::to_document(w.doc_window, local)) return true;
    AIEventRecord record{1, 0, uint32_t(e.when), local,
                         uint16_t((e.modifiers & platform::kAlt) ? kOptionKey : 0)};
    tool_down(s.tool, record, host);
    return true;
  };
  // Kept outside the lambda so that the count lasts from one call of `pressed` to the next.
  int unattended_drops = 0;
  auto pressed = [&] { return builtin::raindrops_stopped(host, unattended_drops, kUnattendedDrops); };

  int item = 0;
  for (;;) {
    press.reset();
    item = dialog->modal(filter);
    // An item of 0 also ends the loop, and is treated like Cancel because it isn't kOK.
    if (item == kOK || item == kCancel || item == 0) break;
    if (item == kReset) {
      for (size_t i : {size_t(3), size_t(0), size_t(1), size_t(2)}) {
        int32_t const was = opening.*kSliders[i].value;
        if (s.*kSliders[i].value == was) continue;
        s.*kSliders[i].value = was;
        // The slider's own copy has to follow the setting: set_values writes all four entries back
        // after any slider is used, and an old entry would undo the reset.
        values[i] = was;
        if (sliders[i]) palettes::set_slider(sliders[i], was);
        if (i == 1) {
          smoothness_changeproc();
          allocate_dab_buffer();
        }
        if (i == 2) size_changeproc();
      }
      if (s.tool != opening.tool) {
        s.tool = opening.tool;
        dialog->draw();
      }
    } else if (item == kClear) {
      builtin::set_tool_cursor(kWatch);
      clear_field();
      // clear_field has already made the colour transparent to match the zero field, so a redraw
      // is enough and nothing needs rendering.
      suites.floater->Redraw(layer, &w.global_clip_rect);
      builtin::set_tool_cursor(-1);
    } else if (item == kRaindrops) {
      raindrops(pressed);
    } else if (item >= kScale && item <= kSpacing) {
      size_t const i = size_t(item - kScale);
      if (sliders[i] && press && palettes::pt_in_slider(*press, sliders[i]))
        palettes::track_slider(sliders[i], &*press);
      // Comes before the change procedures, which take no arguments and work from the settings.
      // The dab buffer is then sized for the radius and smoothness they leave.
      set_values();
      if (item == kSmooth) smoothness_changeproc();
      if (item == kSize) size_changeproc();
      if (item == kSmooth || item == kSize) allocate_dab_buffer();
    } else if (item >= kFirstTool && item <= kLastTool) {
      builtin::choose_tool(*dialog, s.tool, item, 8);
    }
  }
  // The window's place is read while the dialog still exists, and is remembered for the run even
  // after Cancel.
  platform::Rect const at = dialog->windowBounds();
  s.dialog_x = short(at.x);
  s.dialog_y = short(at.y);
  for (slider* made : sliders)
    if (made) palettes::dispose_slider(made);
  dialog.reset();
  if (user) user->kdwExitModalMenuState();
  // Puts `field` in the base and renders it; with `was`, what the base held goes there first.
  auto put_field = [&](std::vector<uint32_t> const& field, std::vector<uint32_t>* was) {
    if (was) was->resize(field.size());
    for (short v = 0; v < w.display_nrows; ++v) {
      size_t const at = size_t(v) * cols * 2;
      // Each row is read out before it is overwritten, so a single pass both saves the present
      // field and puts in the other.
      if (was) {
        suites.picture->GetPictureRow(w.base, kColourPlane, v, 0, w.display_ncols, was->data() + at);
        suites.picture->GetPictureRow(w.base, kWetPlane, v, 0, w.display_ncols, was->data() + at + cols);
      }
      suites.picture->PutPictureRow(w.base, kColourPlane, v, 0, w.display_ncols,
                                    const_cast<uint32_t*>(field.data() + at));
      suites.picture->PutPictureRow(w.base, kWetPlane, v, 0, w.display_ncols,
                                    const_cast<uint32_t*>(field.data() + at + cols));
    }
    m2d_render(w.global_clip_rect);
  };
  // Cancel restores an existing layer's field and renders from it. For a new layer there is
  // nothing to restore, and the result alone tells go_menu_item_hit to revert.
  if (item != kOK) {
    if (!is_new) {
      put_field(kept_field, nullptr);
      suites.floater->Redraw(layer, &w.global_clip_rect);
    }
    return kPluginCancelled;
  }
  char** record = pack_metaballs();
  if (!record) return kPluginNoMemory;
  TKVStringUTF8 undo;
  GetIndexString(undo, kStrings, 1);
  std::string const name = undo.ToUTF8();
  // A new layer is packed without an undo name and needs no exchange of fields, since it had no
  // earlier field to keep.
  if (is_new) {
    suites.floater->Pack(layer, record, nullptr);
    return 0;
  }
  // The undo step keeps the field and pixels as the dialog found them: they are put back while
  // the step is made, then the edited ones again.
  std::vector<uint32_t> edited;
  put_field(kept_field, &edited);
  suites.floater->Pack(layer, record, name.c_str());
  put_field(edited, nullptr);
  suites.floater->Redraw(layer, &w.global_clip_rect);
  return 0;
}

// The one message pointer is viewed as either of two types, and the selector tells which is meant:
// startup, reload and shutdown use the plug-in message, the layer selectors the floater message.
// Selectors not listed go to the frame's run_entry.
int32_t ENTRYPOINT(const char* selector, void* message) {
  builtin::Selector const which = builtin::match_selector(selector);
  auto* m = static_cast<PFloaterMessage*>(message);
  auto* words = static_cast<AIPluginMessage*>(message);
  switch (which) {
    case builtin::Selector::kStartup:
      return startup(words);
    case builtin::Selector::kReload:
      return words ? reload(words) : 0;
    case builtin::Selector::kShutdown:
      return shutdown(words);
    case builtin::Selector::kMenuHit:
      return go_menu_item_hit(m);
    case builtin::Selector::kOptions:
      return go_options(m);
    case builtin::Selector::kRender:
      return go_render(m);
    case builtin::Selector::kUpdateRect:
      return builtin::go_update_rect(kSpec, work().frame, m);
    default:
      return builtin::run_entry(kSpec, work().frame, selector, message);
  }
}

}  // namespace LiquidLens
