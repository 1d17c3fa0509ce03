/*
 * Runs a modal dialog that edits a document's impasto object in place, so the document behind
 * shows each change at once. Slider values live in one Lighting record in 16.16 fixed point;
 * slider_moved() converts them into the object's own units and redraw_preview() rebuilds the light
 * tables, the sphere and the document. Presses and keys add, pick, drag, recolour or remove lights
 * through the same redraw. A copy of the object and of the visibility flag is taken before editing
 * starts; Cancel puts both back, while OK records the result for scripts.
 */
#include "app/brushes/ImpastoLightingDialog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <cairo.h>

#include "app/base/ShellGlobals.h"
#include "app/commands/CommandsMenuState.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/DialogServices.h"
#include "colour/ColourHooks.h"
#include "docwindow/view/ViewToggles.h"
#include "palettes/sliders/LegacySlider.h"
#include "palettes/sliders/SliderProcedures.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoRedo.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/windows/Frame.h"
#include "resources/ResourceIds.h"
#include "strokes/EmapImpasto.h"
#include "strokes/ImpastoToggleToken.h"
#include "strokes/ImpastoTokens.h"
#include "strokes/MediaLayers.h"

namespace {

constexpr short kDialog = 299;
constexpr short kLabels = 299;
constexpr short kOutOfMemory = 11;
constexpr int kOk = 1, kCancel = 2, kPreviewItem = 7, kSwatchItem = 12, kMarkersItem = 13, kVisibleItem = 14;
constexpr long kOne = 65536;

// The sliders: item, label in list 299, range and step (16.16).
struct SliderRow {
  int item;
  short label;
  long max, step;
};
// The order is shared: these values index kSliderRows and the value and sliders arrays in
// Lighting, so a new slider needs its row at the same place and before kSliders.
enum Slider { kAmount, kShine, kPicture, kRefl, kBrightness, kConc, kExposure, kDisplay, kSliders };
constexpr SliderRow kSliderRows[kSliders] = {
    {3, 1, 2 * kOne, kOne / 100},  {4, 2, kOne, kOne / 100},     {5, 3, kOne, kOne / 100},
    {6, 4, kOne, kOne / 100},      {8, 5, 2 * kOne, kOne / 128}, {9, 6, 7 * kOne, kOne},
    {10, 7, 2 * kOne, kOne / 128}, {11, 8, kOne, kOne / 256},
};

// The open dialog; its sliders' change procedures reach it here.
struct Lighting {
  platform::Dialog* d = nullptr;
  canvas* doc = nullptr;
  emap_impasto* e = nullptr;
  // Each slider is given the address of its entry here, so the record must stay where it is while
  // the sliders exist.
  std::array<long, kSliders> value{};
  std::array<slider*, kSliders> sliders{};
  std::vector<uint32_t> pixels;
  ::Rect preview{0, 0, 0, 0};  // content coordinates

  // Entries still null are skipped, so a dialog that fails halfway through making its sliders
  // disposes just those it made.
  ~Lighting() {
    for (slider* s : sliders)
      if (s) palettes::dispose_slider(s);
  }
  // Null when there are no lights; callers test for it before touching a light.
  illuminant* current() { return e->nlights > 0 ? &e->lights[e->current_light] : nullptr; }
};
// The change procedure takes no arguments, so the record is found through this pointer. It is null
// except while the modal loop is being set up and run, and slider_moved() then does nothing.
Lighting*& open_dialog() {
  static Lighting* open = nullptr;
  return open;
}

// The light vectors are rebuilt before the map, and the dirty flag is set before the item is
// drawn, because draw_preview() reuses its old pixels when the flag is clear.
void redraw_preview(Lighting& l) {
  l.e->init_lightvec();
  l.e->compute_map();
  l.e->preview_dirty = true;
  l.d->drawItem(kPreviewItem);
  l.d->drawItem(kSwatchItem);
  l.doc->Invalidate();
}

// The current light's sliders from the object.
void show_current(Lighting& l) {
  // Brightness is a fraction and concentration a whole number, so both are scaled to 16.16: 1.2
  // becomes 78643 and 4 becomes 262144. The other sliders belong to the whole object and need no
  // update when the light changes.
  illuminant* c = l.current();
  if (!c) return;
  l.value[kBrightness] = long(std::lround(c->brightness * kOne));
  l.value[kConc] = long(c->conc) * kOne;
  for (Slider s : {kBrightness, kConc})
    if (l.sliders[s]) palettes::set_slider(l.sliders[s], l.value[s]);
}

// Copies every slider into the object, whichever one moved. An amount of 1.5 (98304) is stored as
// 150 percent, and a shine of 0.5 (32768) as 2048: the shift by 4 makes full scale 4096, which
// fits 16 bits where 65536 would not. Brightness and concentration go to the current light alone.
void slider_moved() {
  if (!open_dialog()) return;
  Lighting& l = *open_dialog();
  emap_impasto& e = *l.e;
  e.amount = int16_t(std::lround(double(l.value[kAmount]) * 100 / kOne));
  e.shine = int16_t(l.value[kShine] >> 4);
  e.picture = int16_t(l.value[kPicture] >> 4);
  e.refl = int16_t(l.value[kRefl] >> 4);
  if (illuminant* c = l.current()) {
    c->brightness = float(l.value[kBrightness]) / kOne;
    c->conc = int16_t(std::lround(double(l.value[kConc]) / kOne));
  }
  // The exposure is kept twice, as the raw slider value for reopening the dialog and as the
  // fraction used for lighting.
  e.exposure_slider = int32_t(l.value[kExposure]);
  e.exposure = float(l.value[kExposure]) / kOne;
  e.display_factor = int16_t(l.value[kDisplay] >> 4);
  redraw_preview(l);
}

void draw_preview(Lighting& l, cairo_t* cr) {
  const int side = l.preview.right - l.preview.left;
  // The sphere is rendered as a square whose side is the item's width. The size test also catches
  // the first draw, when the pixel buffer is still empty; a plain repaint reuses the buffer.
  if (l.e->preview_dirty || int(l.pixels.size()) != side * side) {
    l.pixels.assign(size_t(side) * size_t(side), 0);
    display_emap_preview(l.pixels.data(), *l.e, short(side), l.e->display_factor);
    l.e->preview_dirty = false;
  }
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, side, side);
  // Cairo chooses the length of a row in bytes, which may exceed side * 4, so the rows are copied
  // one at a time.
  const int stride = cairo_image_surface_get_stride(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  for (int y = 0; y < side; ++y)
    std::copy_n(l.pixels.data() + size_t(y) * size_t(side), side,
                reinterpret_cast<uint32_t*>(data + y * stride));
  // Cairo must be told that the pixels were written behind its back before the image is used as a
  // source.
  cairo_surface_mark_dirty(image);
  cairo_save(cr);
  cairo_set_source_surface(cr, image, l.preview.left, l.preview.top);
  cairo_paint(cr);
  cairo_surface_destroy(image);
  if (l.e->show_markers) {
    for (int i = 0; i < l.e->nlights; ++i) {
      const ::Rect m = light_marker_rect(l.e->lights[i], l.preview);
      const uint32_t c = light_marker_colour(l.e->lights[i]);
      cairo_rectangle(cr, m.left, m.top, m.right - m.left, m.bottom - m.top);
      cairo_set_source_rgb(cr, (c >> 16 & 0xFF) / 255.0, (c >> 8 & 0xFF) / 255.0, (c & 0xFF) / 255.0);
      cairo_fill(cr);
      // The current light gets the thicker outline. The rectangle is inset by half the line width
      // because a stroke straddles its path; a width of 2 moves each edge in by 1 and the outline
      // stays within the marker.
      const double width = i == l.e->current_light ? 2 : 1;
      cairo_set_line_width(cr, width);
      cairo_rectangle(cr, m.left + width / 2, m.top + width / 2, m.right - m.left - width,
                      m.bottom - m.top - width);
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_stroke(cr);
    }
  }
  cairo_restore(cr);
}

// Shows white when there is no current light. The fill keeps its path so that the black frame
// strokes the same rectangle, and the half-pixel offset puts that one-pixel line on whole pixels.
void draw_swatch(Lighting& l, platform::Dialog& d, cairo_t* cr) {
  const platform::Rect r = d.itemRect(kSwatchItem);
  const illuminant* c = l.current();
  const uint32_t rgb = c ? light_marker_colour(*c) : 0xFFFFFF;
  cairo_save(cr);
  cairo_rectangle(cr, r.x + 0.5, r.y + 0.5, r.width - 1, r.height - 1);
  cairo_set_source_rgb(cr, (rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// A slider: the user item less a pixel at top and bottom, after the widest of the titles (so that
// the sliders line up) and before a readout as wide as "200%".
::Rect slider_bounds(platform::Dialog& d, int item) {
  const platform::Rect r = d.itemRect(item);
  ::Rect b{short(r.y + 1), short(r.x), short(r.y + r.height - 1), short(r.x + r.width)};
  // The measure is shared by all sliders, so it is cleared before the titles of this dialog are
  // measured.
  palettes::slider_space = 0;
  for (const SliderRow& row : kSliderRows) palettes::slider_space_ind(kLabels, row.label, 3, 9);
  b.left = short(b.left + palettes::slider_space);
  // A string with its length in the first byte. The two literals stay apart because a hex escape
  // would otherwise swallow the digits of 200.
  static const unsigned char kReadout[] =
      "\x04"
      "200%";
  b.right = short(b.right - palettes::slider_space_string(kReadout, 4, 9));
  return b;
}

// Left and top edges count as inside, right and bottom edges do not.
bool inside(const ::Rect& r, Point p) {
  return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

// The point must be in content coordinates, as l.preview is.
void set_direction(Lighting& l, illuminant& light, Point p) {
  float d[3];
  light_direction_from_point(p.h, p.v, l.preview, d);
  light.x = d[0], light.y = d[1], light.z = d[2];
}

// A press in the preview: on a marker it picks that light and drags it; elsewhere it adds a light
// there while there is room.
void press_preview(Lighting& l, platform::DialogHost& host, Point press) {
  emap_impasto& e = *l.e;
  int picked = -1;
  // Searched from the last light down, because draw_preview() paints later markers over earlier
  // ones: where two overlap, the press picks the one on top.
  for (int i = e.nlights - 1; i >= 0 && picked < 0; --i)
    if (inside(light_marker_rect(e.lights[i], l.preview), press)) picked = i;
  if (picked < 0) {
    // Both the object's own limit and kMaxLights must leave room before the count grows.
    if (e.nlights >= e.max_lights || e.nlights >= kMaxLights) {
      host.beep();
      return;
    }
    // The new light takes the index equal to the old count. Its starting direction is replaced at
    // once by the one under the press.
    picked = e.nlights++;
    e.lights[picked] = illuminant{0, 4, 1.2f, 0, 0, 1, 1, 1, 1};
    set_direction(l, e.lights[picked], press);
  }
  // Set before show_current(), which reads the light through this index.
  e.current_light = int16_t(picked);
  show_current(l);
  redraw_preview(l);
  const platform::Rect content = l.d->contentBounds();
  // The drag reports screen positions, so the content origin is taken off each one; Point takes
  // the vertical coordinate first. A newly added light follows the same drag as a picked one.
  platform::trackMouse(
      host.backend(), {content.x + press.h, content.y + press.v}, [&](platform::Point screen) {
        set_direction(l, e.lights[picked], Point{short(screen.y - content.y), short(screen.x - content.x)});
        redraw_preview(l);
      });
}

// The last remaining light cannot be removed. Later lights move down one place, so the index then
// names the following light, or the new last one: removing light 2 of 0 to 2 leaves light 1
// current, removing light 0 leaves the index at 0.
void remove_current(Lighting& l) {
  emap_impasto& e = *l.e;
  if (e.nlights < 2) return;
  std::copy(e.lights + e.current_light + 1, e.lights + e.nlights, e.lights + e.current_light);
  --e.nlights;
  e.current_light = int16_t(std::min<int>(e.current_light, e.nlights - 1));
  show_current(l);
  redraw_preview(l);
}

// The swatch: the colour chooser opens on the light's colour, and the colour chosen lights it.
void choose_light_colour(Lighting& l, illuminant& light) {
  uint32_t chosen = 0;
  // The chooser is a hook that may be unset; then, or when it reports no choice, the light keeps
  // its colour. The channels are stored as fractions, so 0xFF8000 becomes 1, 0.502 and 0.
  auto choose = colour_hooks().choose_local_color;
  if (!choose || !choose(light_marker_colour(light) & 0xFFFFFF, &chosen, nullptr)) return;
  light.red = float(chosen >> 16 & 0xFF) / 255, light.green = float(chosen >> 8 & 0xFF) / 255;
  light.blue = float(chosen & 0xFF) / 255;
  redraw_preview(l);
}

// Keys the dialog takes before its items: Delete and Backspace remove the current light, Ctrl+Z
// and Ctrl+Y undo and redo in the document.
platform::ModalFilter lighting_filter(Lighting& l, Point& press) {
  // Returning true ends the handling of a key here. Everything else goes to the noting filter,
  // which stores the press position that the modal loop reads. The filter refers to l and press,
  // so both must outlive it.
  return [&l, notes = PressNotingModalFilter(press)](platform::Dialog& d, platform::Event& e, int& hit) {
    if (e.type == platform::EventType::KeyDown) {
      const bool control = (e.modifiers & (platform::kControl | platform::kCommand)) != 0;
      if (!control && (e.keyCode == platform::kKeyDelete || e.keyCode == platform::kKeyBackspace)) {
        remove_current(l);
        return true;
      }
      if (control && (e.keyCode == 'z' || e.keyCode == 'y')) {
        if (e.keyCode == 'z') undo(false);
        else redo();
        l.doc->Invalidate();
        return true;
      }
    }
    return notes(d, e, hit);
  };
}

}  // namespace

short impasto_dialog(platform::DialogHost& host, canvas* doc) {
  // A missing document, or one that cannot be given an impasto, gives the same answer as Cancel.
  if (!doc || !create_impasto(doc)) return 0;
  auto* e = static_cast<emap_impasto*>(doc->impasto);
  // Taken before anything below changes the object, since the index clamp and the exposure already
  // write to it. The visibility flag belongs to the document and needs its own copy.
  const emap_impasto kept = *e;
  const uint8_t visible_before = doc->show_impasto;
  std::unique_ptr<platform::Dialog> d = GetCenterDialogNoShow(host, kDialog);
  if (!d) {
    host_stop_alert(kOutOfMemory);
    return kOutOfMemory;
  }
  if (e->dialog_position[0] != emap_impasto::kCentred)
    SetDialogPosition(*d, e->dialog_position[0], e->dialog_position[1]);

  // Declared after the dialog and so destroyed before it: the sliders are disposed while their
  // dialog still exists.
  Lighting l;
  l.d = d.get(), l.doc = doc, l.e = e;
  const platform::Rect pr = d->itemRect(kPreviewItem);
  l.preview = ::Rect{short(pr.y), short(pr.x), short(pr.y + pr.height), short(pr.x + pr.width)};
  // Keeps the index within the lights there are, and at 0 when there are none.
  e->current_light = int16_t(std::clamp<int>(e->current_light, 0, std::max<int>(e->nlights - 1, 0)));
  // The inverse of the conversions in slider_moved(). The division drops a fraction that the
  // rounding there restores: 33 percent becomes 21626, which reads back as 33.
  l.value[kAmount] = long(e->amount) * kOne / 100;
  l.value[kShine] = long(e->shine) << 4;
  l.value[kPicture] = long(e->picture) << 4;
  l.value[kRefl] = long(e->refl) << 4;
  l.value[kExposure] = e->exposure_slider;
  l.value[kDisplay] = long(e->display_factor) << 4;
  if (illuminant* c = l.current()) {
    l.value[kBrightness] = long(std::lround(c->brightness * kOne));
    l.value[kConc] = long(c->conc) * kOne;
  }
  // The exposure shown is the one the lights are lit with.
  e->exposure = float(l.value[kExposure]) / kOne;
  for (int s = 0; s < kSliders; ++s) {
    const SliderRow& row = kSliderRows[s];
    ::Rect b = slider_bounds(*d, row.item);
    const std::string title = EntryText(kLabels, row.label);
    // Clamped before the slider is made, so that it starts within its range.
    l.value[size_t(s)] = std::clamp(l.value[size_t(s)], 0L, row.max);
    l.sliders[size_t(s)] = palettes::make_slider(&b, 0, row.max, &l.value[size_t(s)], d.get(), slider_moved,
                                                 title.c_str(), palettes::percent_report_proc, row.step);
    if (!l.sliders[size_t(s)]) {
      host_stop_alert(kOutOfMemory);
      return kOutOfMemory;
    }
    // The slider pointer is captured by value because the loop moves on before the item is drawn.
    d->setUserItemDraw(row.item, [sl = l.sliders[size_t(s)]](platform::Dialog&, int, cairo_t*) {
      palettes::draw_slider(sl);
    });
  }
  d->setUserItemDraw(kPreviewItem, [&l](platform::Dialog&, int, cairo_t* cr) { draw_preview(l, cr); });
  d->setUserItemDraw(kSwatchItem, [&l](platform::Dialog& dd, int, cairo_t* cr) { draw_swatch(l, dd, cr); });
  d->setItemValue(kMarkersItem, e->show_markers ? 1 : 0);
  d->setItemValue(kVisibleItem, doc->show_impasto ? 1 : 0);
  e->init_lightvec();
  e->compute_map();
  e->preview_dirty = true;
  // Set once all sliders exist, as slider_moved() copies every value into the object.
  open_dialog() = &l;
  d->show();

  Point press{0, 0};
  const platform::ModalFilter filter = lighting_filter(l, press);
  modal_menu_state(true);
  // The current tool paints in the document behind the dialog meanwhile.
  const bool took_clicks = documents_take_clicks;
  // The earlier setting was saved so that leaving the dialog restores it and does not simply
  // switch it off.
  documents_take_clicks = true;
  short result = 0;
  for (;;) {
    const int hit = d->modal(filter);
    if (hit == kCancel || hit == 0) break;
    if (hit == kOk) {
      result = 1;
      break;
    }
    if (hit == kPreviewItem) {
      press_preview(l, host, press);
    } else if (hit == kSwatchItem) {
      if (illuminant* c = l.current()) choose_light_colour(l, *c);
    } else if (hit == kMarkersItem) {
      e->show_markers = !e->show_markers;
      d->setItemValue(kMarkersItem, e->show_markers ? 1 : 0);
      d->drawItem(kPreviewItem);
    } else if (hit == kVisibleItem) {
      doc->show_impasto = doc->show_impasto ? 0 : 1;
      d->setItemValue(kVisibleItem, doc->show_impasto);
      doc->Invalidate();
    } else {
      // What remains can be a slider's item. The press must also lie in the slider itself, because
      // the item includes the title and the readout beside it.
      for (int s = 0; s < kSliders; ++s)
        if (kSliderRows[s].item == hit && palettes::pt_in_slider(press, l.sliders[size_t(s)]))
          palettes::track_slider(l.sliders[size_t(s)], &press);
    }
  }
  documents_take_clicks = took_clicks;
  modal_menu_state(false);
  open_dialog() = nullptr;
  // Lights, exposure and display factor were written as they changed. The toggle is recorded just
  // when the visibility differs from what it was on entry.
  if (result == 1) {
    e->amount = int16_t(std::lround(double(l.value[kAmount]) * 100 / kOne));
    e->shine = int16_t(l.value[kShine] >> 4);
    e->picture = int16_t(l.value[kPicture] >> 4);
    e->refl = int16_t(l.value[kRefl] >> 4);
    rec_impasto_lighting(e);
    if (doc->show_impasto != visible_before) rec_impasto_toggle(doc->show_impasto != 0);
    int h = 0, v = 0;
    GetDialogPosition(*d, &h, &v);
    e->dialog_position[0] = int16_t(h), e->dialog_position[1] = int16_t(v);
    recompute_all_liquid_ink_layers();
    doc->changed = true;
  } else {
    doc->show_impasto = visible_before;
    *e = kept;
    // The vectors and the map were built from the edited lights, so they are computed again from
    // the restored ones.
    e->init_lightvec();
    e->compute_map();
  }
  doc->Invalidate();
  host_menu_update();
  return result;
}

// Does nothing without a dialog host; a null main buffer is turned away by impasto_dialog().
void CMDImpastoLighting(const CMDParams&) {
  platform::DialogHost* host = platform::DialogHost::current();
  if (host) impasto_dialog(*host, canvas::main_buffer);
}
