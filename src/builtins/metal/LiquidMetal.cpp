/*
 * Runs the liquid metal layer's dialog, where metaballs are made, selected and brushed in the
 * document window while sliders, a map menu and two checkboxes change how they look. The filter
 * sends presses in the document to the tools, and the loop applies the items hit in the dialog.
 * Both work on the shared Work, Settings and ball table, so the layer, the map and the table are
 * set up first and released on every way out. Cancel puts back the field and pixels copied at the
 * start; OK packs a new record.
 */
#include "builtins/metal/LiquidMetal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <cairo.h>

#include "base/Event.h"
#include "builtins/frame/BuiltinFrame.h"
#include "builtins/frame/BuiltinHooks.h"
#include "builtins/frame/WindowTools.h"
#include "builtins/lens/LensField.h"
#include "builtins/metal/MetalEditing.h"
#include "builtins/metal/MetalField.h"
#include "builtins/metal/MetalRecords.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "palettes/sliders/LegacySlider.h"
#include "palettes/sliders/SliderProcedures.h"
#include "picture/model/Picture.h"
#include "platform/backends/Backend.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/surfaces/Font.h"
#include "platform/surfaces/Png.h"
#include "platform/surfaces/Surface.h"
#include "platform/surfaces/Text.h"
#include "plugins/FloaterSuite.h"
#include "plugins/ModalSuites.h"
#include "plugins/PictureSuite.h"
#include "plugins/PluginResults.h"
#include "plugins/PluginTrack.h"

namespace LiquidMetal {

namespace {

// The sliders are items 5 to 10 and the tools 11 to 13. Both runs must stay unbroken, because
// rows, pictures and tool numbers are found by subtracting from the item.
constexpr int kOK = 1, kReset = 2, kClear = 3, kRaindrops = 4, kScale = 5, kSmooth = 6, kSize = 7,
              kAmount = 8, kSpacing = 9, kRefraction = 10, kFirstTool = 11, kLastTool = 13, kMapPopup = 15,
              kHandles = 16, kTension = 17, kCancel = 18;
constexpr uint16_t kControlKey = 0x1000;
// Indexed by item - kFirstTool, so item 12, which is tool 2, takes 15323.
constexpr std::array<int16_t, 3> kToolPictures{15321, 15323, 15324};
constexpr int kUnattendedDrops = 40;

struct SliderRow {
  int item;
  short label;
  long min, max, step;
  palettes::slider_report_proc report;
  int32_t Settings::*value;
  // Called once the setting has its new value. It is null for scale, spacing and refraction, so it
  // may be called only for the other three.
  void (*change)();
};
// In the order of the item numbers, because slider_index is item - kScale: kAmount, item 8, is row
// 3. Values are 16.16, so amount runs from 0 to 5, and a step of 655 is about 0.01.
std::array<SliderRow, 6> const kSliders{{
    {kScale, 1, -5 * 65536, 5 * 65536, 6554, palettes::f41_report_proc, &Settings::global_scale, nullptr},
    {kSmooth, 2, 0, 2 * 65536, 655, palettes::percent_report_proc, &Settings::global_smoothness,
     smoothness_changeproc},
    {kSize, 3, 0, 100 * 65536, 32768, palettes::f41_report_proc, &Settings::global_size, size_changeproc},
    {kAmount, 4, 0, 5 * 65536, 655, palettes::percent_report_proc, &Settings::global_amount,
     amount_changeproc},
    {kSpacing, 5, 66, 2 * 65536, 66, palettes::f43_report_proc, &Settings::global_spacing, nullptr},
    {kRefraction, 6, 0, 65536, 655, palettes::percent_report_proc, &Settings::global_refraction, nullptr},
}};

// The suite pointers are read from the lens's Work, so they must be in place there before anything
// in the metal dialog calls them.
builtin::FrameSuites const& suites() { return LiquidLens::work().frame.suites; }

// Shows nothing when the host has set no alert hook; callers go on either way.
void stop_alert(short list, short entry) {
  if (auto f = builtin_plugin_hooks().stop_alert) f(list, entry);
}

// Maps two opposite corners of the layer, since m2d_redraw_R takes its rectangle in window
// coordinates.
Rect whole_layer_in_window() {
  Rect const r = work().global_clip_rect;
  Point const a = floater_point_to_window_point(Point{r.top, r.left});
  Point const b = floater_point_to_window_point(Point{r.bottom, r.right});
  return Rect{a.v, a.h, b.v, b.h};
}

void render_all() {
  builtin::set_tool_cursor(kWatchCursor);
  m2d_redraw_R(whole_layer_in_window());
  builtin::set_tool_cursor(-1);
}

// Also reached when the first setup_emap fails and start_balls was therefore skipped, so both
// calls must cope with a table that was not started. Clearing the pointer keeps a finished table
// from being used again.
void end_balls() {
  dispose_balls();
  term_rectab(balls().table);
  balls().table = nullptr;
}

// Turns the platform's modifier bits into the 16-bit ones the tools read from an event record;
// other modifiers are dropped.
uint16_t tool_modifiers(uint32_t platform_modifiers) {
  uint16_t out = 0;
  if (platform_modifiers & platform::kAlt) out |= kOptionKey;
  if (platform_modifiers & platform::kShift) out |= kShiftKey;
  if (platform_modifiers & platform::kControl) out |= kControlKey;
  return out;
}

// The field and pixels the dialog opened with, for Cancel.
struct Kept {
  std::vector<uint32_t> field, pixels;
};
// Copies the colour plane of both the base and the result, row after row, one value a pixel.
// Having the pixels as well lets put_back restore the layer without rendering, at a time when the
// balls are already gone.
Kept keep_layer() {
  Work const& w = work();
  Kept k;
  // A negative size counts as 0, which gives empty buffers and loops that don't run.
  size_t const cols = size_t(std::max<short>(w.ncols, 0)), rows = size_t(std::max<short>(w.nrows, 0));
  k.field.resize(cols * rows);
  k.pixels.resize(cols * rows);
  for (short v = 0; v < w.nrows; ++v) {
    suites().picture->GetPictureRow(w.base, kColourPlane, v, 0, w.ncols, k.field.data() + size_t(v) * cols);
    suites().picture->GetPictureRow(w.result, kColourPlane, v, 0, w.ncols,
                                    k.pixels.data() + size_t(v) * cols);
  }
  return k;
}
// Must be given what keep_layer took from the same layer at the same size, as the row offsets are
// worked out again from the present column count.
void put_back(Kept& k) {
  Work const& w = work();
  size_t const cols = size_t(std::max<short>(w.ncols, 0));
  for (short v = 0; v < w.nrows; ++v) {
    suites().picture->PutPictureRow(w.base, kColourPlane, v, 0, w.ncols, k.field.data() + size_t(v) * cols);
    suites().picture->PutPictureRow(w.result, kColourPlane, v, 0, w.ncols,
                                    k.pixels.data() + size_t(v) * cols);
  }
  Rect all = w.global_clip_rect;
  suites().floater->Redraw(w.layer, &all);
}

}  // namespace

// Returns 0 after OK, kPluginCancelled after Cancel, or an error. Setup runs in a fixed order:
// layer, maps, ball table, record, a copy for Cancel, then the dialog. The exits before `finish`
// exists repeat its cleanup by hand.
int32_t liquid_metal_dialog(void* layer, bool is_new, void*) {
  Work& w = work();
  Settings& s = settings();
  unlock_private_buffers();
  w.environment_map_number = 0;
  if (int32_t e = fetch_layer(layer, true)) return e;
  collect_emaps();
  bool const mapped = setup_emap(s.metal_type);
  // When the wanted map can't be used, setup_emap falls back to another and leaves its number in
  // Work; the setting follows so that it names the map really in use.
  if (w.had_to_revert_emap) s.metal_type = int16_t(w.environment_map_number);
  // start_balls is not tried when the map failed. Both failures share one alert and one cleanup.
  if (!mapped || !start_balls(1000)) {
    stop_alert(kLabels, 7);
    end_balls();
    unlock_private_buffers();
    w.map_menu.reset();
    return kPluginNoMemory;
  }
  if (is_new) {
    builtin::set_tool_cursor(kWatchCursor);
    clear_field();
    w.interest_rect = w.global_clip_rect;
    builtin::set_tool_cursor(-1);
  } else {
    char** data = nullptr;
    // A layer without data counts as read, and the dialog opens with the settings as they stand.
    // Only data that is there but won't unpack stops it.
    int32_t const read =
        suites().floater->GetPackData(layer, &data) == 0 && data ? unpack_metaballs(data) : 0;
    if (read != 0) {
      // Damaged data is left as it is, for nothing in the dialog to overwrite.
      stop_alert(kLabels, read == kPluginBadParameter ? kDamagedEntry : 7);
      end_balls();
      unlock_private_buffers();
      w.map_menu.reset();
      return read;
    }
    // The record may name another map than the one set up above, so the map is set up again. On
    // failure the type becomes the number in use but at least 1, the first menu item: 0 gives 1.
    if (!setup_emap(s.metal_type) || w.had_to_revert_emap) {
      s.metal_type = int16_t(std::max(1, w.environment_map_number));
      setup_emap(s.metal_type);
    }
    // The whole layer is the starting value, in case GetInterestRect leaves the rectangle as it
    // is.
    w.interest_rect = w.global_clip_rect;
    suites().floater->GetInterestRect(layer, &w.interest_rect);
  }
  // Taken after the map type has been settled, so Reset can't bring back a map that was already
  // turned down.
  Settings const opening = s;
  // Ten times the 16.16 scale: 65536 gives 10.0 and 32768 gives 5.0. Moving the scale slider uses
  // the same formula, and the two must stay alike for Reset to be exact.
  float const opening_zscale = float(10.0 * s.global_scale / 65536.0);
  s.emap_zscale = opening_zscale;
  std::optional<Kept> kept;
  // Stays empty for a new layer, so Cancel skips put_back for it.
  if (!is_new) kept = keep_layer();
  check_metal_menu();
  if (s.metal_type == w.clone_source_item) invalidate_all_metaballs();

  // Shared by the exits from here on. The map menu is left out because an open dialog still points
  // to it, so each exit frees it separately.
  auto finish = [&] {
    end_balls();
    unlock_private_buffers();
    w.show_slider = nullptr;
  };
  platform::DialogHost* host = platform::DialogHost::current();
  std::string error;
  std::unique_ptr<platform::Dialog> dialog = host ? platform::Dialog::load(*host, kDialogId, error) : nullptr;
  if (!dialog) {
    finish();
    w.map_menu.reset();
    return kPluginNoMemory;
  }
  dialog->moveTo({s.dialog_x, s.dialog_y});

  std::array<long, 6> values{};
  std::array<slider*, 6> sliders{};
  std::array<std::string, 6> titles;
  // Room on the left for the widest title, on the right for a value.
  double label_width = 0;
  for (size_t i = 0; i < kSliders.size(); ++i) {
    TKVStringUTF8 label;
    GetIndexString(label, kLabels, kSliders[i].label);
    titles[i] = label.ToUTF8();
    label_width = std::max(label_width, platform::textWidth(titles[i], platform::FontSpec{9}));
  }
  auto const value_width = short(std::ceil(platform::textWidth("99.00", platform::FontSpec{9})));
  for (size_t i = 0; i < kSliders.size(); ++i) {
    SliderRow const& row = kSliders[i];
    values[i] = s.*row.value;
    sliders[i] = builtin::item_slider(*dialog, row.item, short(std::ceil(label_width)), value_width, row.min,
                                      row.max, &values[i], titles[i].c_str(), row.report, row.step);
  }
  // Valid for items 5 to 10 only: the result is unsigned, so a lower item would wrap round to a
  // huge index.
  auto slider_index = [](int item) { return size_t(item - kScale); };
  auto show = [&](int item, long value) {
    size_t const i = slider_index(item);
    values[i] = value;
    if (sliders[i]) palettes::set_slider(sliders[i], value);
  };
  // Lets code outside this function move a slider while the dialog is open. The closure refers to
  // the local `values` and `sliders`, so it must be cleared before they go.
  w.show_slider = show;
  for (int item = kFirstTool; item <= kLastTool; ++item) {
    dialog->setUserItemDraw(item, [item](platform::Dialog& d, int, cairo_t* cr) {
      platform::Rect const r = d.itemRect(item);
      // Read from the settings at drawing time. Item 11 is tool 1, so the offset is 10.
      bool const current = settings().tool == item - 10;
      cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
      cairo_rectangle(cr, r.x + 2, r.y + 2, r.width - 4, r.height - 4);
      cairo_fill(cr);
      // The tool's picture inside the frame; its name when the picture cannot be had.
      std::string why;
      platform::Surface const picture = platform::readPngResource(
          d.host().resources(), platform::MakeResType("PNGI"), kToolPictures[size_t(item - kFirstTool)], why);
      if (!picture.empty()) {
        cairo_save(cr);
        cairo_rectangle(cr, r.x + 2, r.y + 2, r.width - 4, r.height - 4);
        cairo_clip(cr);
        cairo_set_source_surface(cr, picture.cairoSurface(), r.x + (r.width - picture.width()) / 2,
                                 r.y + (r.height - picture.height()) / 2);
        cairo_paint(cr);
        cairo_restore(cr);
      } else {
        TKVStringUTF8 name;
        // The tool names start at entry 8 of the list: item 11 shows entry 8 and item 13 entry 10.
        GetIndexString(name, kLabels, short(item - kFirstTool + 8));
        std::string const text = name.ToUTF8();
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_font_size(cr, 8);
        cairo_move_to(cr, r.x + 4, r.y + r.height / 2 + 3);
        cairo_show_text(cr, text.c_str());
      }
      // The current tool is framed in red.
      cairo_set_source_rgb(cr, 1.0, current ? 0.0 : 1.0, current ? 0.0 : 1.0);
      cairo_set_line_width(cr, 2);
      cairo_rectangle(cr, r.x + 1, r.y + 1, r.width - 2, r.height - 2);
      cairo_stroke(cr);
      cairo_set_source_rgb(cr, 0, 0, 0);
    });
  }
  // The dialog gets a plain pointer while Work goes on owning the menu, so the menu has to live
  // until it is detached below.
  dialog->setItemMenu(kMapPopup, w.map_menu.get(), kMapMenu);
  dialog->setItemMaximum(kMapPopup, w.clone_source_item);
  dialog->setItemValue(kMapPopup, s.metal_type);
  dialog->setItemValue(kHandles, s.show_handles ? 1 : 0);
  dialog->setItemValue(kTension, s.surface_tension ? 1 : 0);
  AIKDWUserSuite const* user = suites().user;
  if (user) user->kdwEnterModalMenuState(true);
  dialog->show();
  reset_sliders();

  bool released = false;
  auto mouse = [&](Point& at) { return builtin::next_drag_point(host, w.doc_window, released, at); };
  std::optional<Point> press;
  uint32_t press_modifiers = 0;
  // Handles keys, the cursor and presses in the document before the dialog sees them. Returning
  // true uses the event up; presses in the dialog and idle events return false and go on to it.
  platform::ModalFilter const filter = [&](platform::Dialog& d, platform::Event& e, int& item) {
    if (e.type == platform::EventType::KeyDown) {
      // Backspace (8) and Delete (127) remove the selected metaballs and skip the common key
      // handling.
      if (e.character == 8 || e.character == 127) {
        delete_selected_metaballs();
        return false;
      }
      return builtin::tool_dialog_key(d, e, item, kOK, render_all, user, suites().picture);
    }
    if (e.type == platform::EventType::Null) {
      auto const to_window = builtin_plugin_hooks().document_window_point;
      Point over{short(e.where.y), short(e.where.x)};
      if (to_window && to_window(w.doc_window, over)) {
        bool const control = (e.modifiers & platform::kControl) != 0;
        // Follows the order in which a press picks its tool: Control or tool 2 selects and has no
        // cursor of its own, tool 1 creates, and anything else brushes.
        int const cursor = control || s.tool == 2 ? -1 : s.tool == 1 ? kCreateCursor : kBrushCursor;
        builtin::set_tool_cursor(cursor);
      }
      return false;
    }
    if (e.type != platform::EventType::MouseDown) return false;
    if (std::optional<Point> const at = builtin::press_in_dialog(d, e)) {
      press = at;
      // Kept for Raindrops, which runs after modal has returned and the event is gone.
      press_modifiers = e.modifiers;
      return false;
    }
    Point local{short(e.where.y), short(e.where.x)};
    if (!builtin::to_document(w.doc_window, local)) return true;
    uint16_t const modifiers = tool_modifiers(e.modifiers);
    AIEventRecord record{1, 0, uint32_t(e.when), local, modifiers};
    bool const control = (modifiers & kControlKey) != 0;
    // The flag outlives a drag because `mouse` is shared by all presses. Left set from the last
    // one, it would end the new drag at once.
    released = false;
    if (s.tool == 2 || control) metaball_select_down(&record, mouse);
    else if (s.tool == 1) metaball_create_down(&record, mouse);
    else metaball_brush_down(&record);
    return true;
  };
  int unattended_drops = 0;
  auto pressed = [&] { return builtin::raindrops_stopped(host, unattended_drops, kUnattendedDrops); };
  // Follows the mouse only if the press fell on the slider, then stores that slider's value
  // whether or not it moved. The caller makes the change take effect.
  auto track = [&](int item) {
    size_t const i = slider_index(item);
    if (sliders[i] && press && palettes::pt_in_slider(*press, sliders[i]))
      palettes::track_slider(sliders[i], &*press);
    s.*kSliders[i].value = int32_t(values[i]);
  };
  // Applies the type in the settings. If that map can't be used, the user is told, and both the
  // setting and the popup go to the map in use.
  auto choose_map = [&] {
    setup_emap(s.metal_type);
    if (w.had_to_revert_emap) {
      stop_alert(1, 11);
      s.metal_type = int16_t(w.environment_map_number);
      dialog->setItemValue(kMapPopup, s.metal_type);
    }
    check_metal_menu();
  };

  int item = 0;
  for (;;) {
    press.reset();
    press_modifiers = 0;
    item = dialog->modal(filter);
    if (item == kOK || item == kCancel || item == 0) break;
    switch (item) {
      case kReset: {
        // These two have no change procedure, so they are simply put back; the render at the end
        // of Reset shows the refraction.
        for (int r : {kRefraction, kSpacing}) {
          size_t const i = slider_index(r);
          s.*kSliders[i].value = opening.*kSliders[i].value;
          show(r, s.*kSliders[i].value);
        }
        if (s.global_scale != opening.global_scale) {
          s.global_scale = opening.global_scale;
          show(kScale, s.global_scale);
          s.emap_zscale = opening_zscale;
        }
        // Each of these has a change procedure, and a slider already at its opening value is
        // passed over so that its procedure doesn't run for nothing.
        for (int r : {kSmooth, kSize, kAmount}) {
          size_t const i = slider_index(r);
          if (s.*kSliders[i].value == opening.*kSliders[i].value) continue;
          s.*kSliders[i].value = opening.*kSliders[i].value;
          show(r, s.*kSliders[i].value);
          kSliders[i].change();
        }
        s.show_handles = opening.show_handles;
        s.surface_tension = opening.surface_tension;
        dialog->setItemValue(kHandles, s.show_handles ? 1 : 0);
        dialog->setItemValue(kTension, s.surface_tension ? 1 : 0);
        if (s.metal_type != opening.metal_type) {
          s.metal_type = opening.metal_type;
          choose_map();
        }
        dialog->setItemValue(kMapPopup, s.metal_type);
        check_metal_menu();
        // choose_tool takes an item number, so the opening tool is turned back into one: tool 3 is
        // item 13.
        builtin::choose_tool(*dialog, s.tool, opening.tool + 10, 10);
        render_all();
        break;
      }
      case kClear:
        builtin::set_tool_cursor(kWatchCursor);
        // Clear drops the metaballs along with the field, then starts a new set so that the tools
        // have one to work with. The interest rectangle goes back to the whole layer.
        clear_field();
        dispose_balls();
        w.interest_rect = w.global_clip_rect;
        if (!start_balls(200)) stop_alert(1, 11);
        m2d_redraw_R(whole_layer_in_window());
        builtin::set_tool_cursor(-1);
        break;
      case kRaindrops:
        raindrops(tool_modifiers(press_modifiers), pressed);
        break;
      case kScale:
        track(item);
        s.emap_zscale = float(10.0 * s.global_scale / 65536.0);
        render_all();
        break;
      case kSmooth:
      case kSize:
      case kAmount:
        track(item);
        // track has stored the new value by now, which the procedure relies on as it takes no
        // arguments. All three of these items have one.
        kSliders[slider_index(item)].change();
        break;
      // Spacing is stored and nothing is drawn again, unlike scale and refraction, which render
      // the whole layer.
      case kSpacing:
        track(item);
        break;
      case kRefraction:
        track(item);
        render_all();
        break;
      case kMapPopup: {
        int const chosen = dialog->itemValue(kMapPopup);
        // A value outside the menu is ignored, and choosing the present map again doesn't set it
        // up a second time. The layer is rendered in either case.
        if (chosen >= 1 && chosen <= w.clone_source_item && chosen != s.metal_type) {
          s.metal_type = int16_t(chosen);
          choose_map();
        }
        render_all();
        break;
      }
      case kHandles:
      case kTension: {
        // A reference to the setting itself, so one piece of code flips either checkbox and then
        // shows the new state in the dialog.
        uint8_t& flag = item == kHandles ? s.show_handles : s.surface_tension;
        flag = flag ? 0 : 1;
        dialog->setItemValue(item, flag);
        render_all();
        break;
      }
      default:
        if (item >= kFirstTool && item <= kLastTool) builtin::choose_tool(*dialog, s.tool, item, 10);
        break;
    }
  }
  platform::Rect const at = dialog->windowBounds();
  s.dialog_x = short(at.x);
  s.dialog_y = short(at.y);
  // Cleared before the sliders are disposed of, so nothing can reach them through it afterwards.
  w.show_slider = nullptr;
  for (slider* made : sliders)
    if (made) palettes::dispose_slider(made);
  // The order matters: the dialog lets go of the menu, then closes, and only then is the menu
  // freed.
  dialog->setItemMenu(kMapPopup, nullptr, 0);
  dialog.reset();
  w.map_menu.reset();
  if (user) user->kdwExitModalMenuState();
  if (item != kOK) {
    // The balls and buffers can go first, since put_back needs just the copies and the layer's two
    // pictures.
    finish();
    if (kept) put_back(*kept);
    return kPluginCancelled;
  }
  // Packed while the balls still exist, because finish() disposes of them. The result is tested
  // after finish(), so a failed pack is cleaned up in the same way.
  char** data = pack_metaballs();
  finish();
  if (!data) return kPluginNoMemory;
  TKVStringUTF8 undo;
  GetIndexString(undo, kUndoStrings, 1);
  std::string const name = undo.ToUTF8();
  // A new layer gets no undo name, while an edited one gets a named step.
  suites().floater->Pack(layer, data, is_new ? nullptr : name.c_str());
  suites().floater->SetInterestRect(layer, &w.interest_rect);
  return 0;
}

}  // namespace LiquidMetal
