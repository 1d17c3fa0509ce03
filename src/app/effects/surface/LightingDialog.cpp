// Dialog 87 of Apply Lighting: a reduced image of the target on which lights are placed, moved and
// turned; the current light's brightness, distance, elevation, spread and colour; exposure and
// ambient light; the library's setups as thumbnails, saved (dialog 88) and opened from other
// files. It edits the light list and the globals directly.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <cairo.h>

#include "app/commands/CommandsMenuState.h"
#include "app/core/FileDialogs.h"
#include "app/dialogs/DialogServices.h"
#include "app/effects/EffectDialogs.h"
#include "app/effects/surface/LightingEdits.h"
#include "app/effects/surface/LightingLibrary.h"
#include "colour/ColourHooks.h"
#include "documents/files/SavedSFState.h"
#include "materials/libraries/LibraryKinds.h"
#include "materials/libraries/LibraryMover.h"
#include "effects/surface/Lighting.h"
#include "palettes/sliders/LegacySlider.h"
#include "palettes/sliders/SliderProcedures.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/PictureComposites.h"
#include "picture/model/Sampling.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/windows/Frame.h"
#include "raster/tiles/PictureDatabase.h"

namespace {

using effects::lighting_record;
using lighting_dialog::kOne;

constexpr short kDialog = 87;
constexpr short kOutOfMemory = 11, kSliderLabels = 2;
constexpr int kOk = 1, kCancel = 2, kPreviewItem = 3, kLightSwatch = 8, kExposureItem = 9, kAmbientItem = 10;
constexpr int kAmbientSwatch = 11, kSaveItem = 12, kListItem = 13, kStyleName = 14, kOpenItem = 15;
constexpr int kMoverItem = 16;
constexpr short kAmbientPrompt = 383, kLightPrompt = 384, kAngleFormat = 373, kOpenPrompt = 315;
constexpr short kUntitled = 6;
constexpr int kCellWidth = 70, kCellHeight = 84;

// The sliders: item, label in list 2, range and step (16.16), readout in degrees.
struct SliderRow {
  int item;
  short label;
  long min, max, step;
  bool angle;
};
// Indexes kSliderRows, value and sliders alike, so the order here must match the rows of that
// table. The last name is the count.
enum Slider { kBrightness, kDistance, kElevation, kSpread, kAmbient, kExposure, kSliders };
constexpr SliderRow kSliderRows[kSliders] = {
    {4, 41, 0, 2 * kOne, kOne / 128, false},        {5, 42, 6553, 10 * kOne, kOne / 10, false},
    {6, 43, 1143, 102944, kOne / 100, true},        {7, 44, 655, 205888, kOne / 100, true},
    {kAmbientItem, 45, 0, kOne, kOne / 100, false}, {kExposureItem, 46, 0, 2 * kOne, kOne / 100, false},
};

// State of one open dialog. The sliders hold the addresses of elements of value, and the drawing
// procedures hold a reference to the whole, so it must not be copied or moved while they exist.
struct Lighting {
  platform::Dialog* d = nullptr;
  Rect image{0, 0, 0, 0};  // content coordinates
  bool use_mask = false;
  // Points at a record in the shared light list, or is null when there is none. It has to be set
  // again whenever the list is reloaded or this light is deleted.
  lighting_record* cur = nullptr;
  // No slider shows the direction, so it is kept here: turning a light updates it, and
  // slider_moved hands it back when the light is rebuilt from its sliders.
  lighting_dialog::Direction direction;
  float ambient_colour[3] = {1, 1, 1};  // largest component 1
  std::array<long, kSliders> value{};
  std::array<slider*, kSliders> sliders{};
  short rows = 0, columns = 0;
  // The reduced target and its lit copy, row after row, rows * columns pixels each. Lighting is
  // computed from source into lit, so edits do not build on an earlier result.
  std::vector<uint32_t> source, lit;

  ~Lighting() {
    for (slider* s : sliders)
      if (s) palettes::dispose_slider(s);
  }
};
// The slider callback takes no arguments and finds the dialog's state here. Null means that no
// dialog is ready, and slider_moved then returns at once.
Lighting*& open_dialog() {
  static Lighting* open = nullptr;
  return open;
}

// Turns 16.16 radians into whole degrees: 102944 / 65536 is 1.5708, shown as 90, and 205888 is
// shown as 180. The result is a Pascal string, its length in the first byte.
void angle_report_proc(long value, unsigned char* text, bool) {
  char c[64];
  const std::string format = EntryText(1, kAngleFormat);
  std::snprintf(c, sizeof c, format.empty() ? "%d" : format.c_str(),
                int(std::lround(double(value) / kOne * 180 / std::numbers::pi)));
  // Slider texts are in the system's Mac Roman, where the degree sign is 0xA1.
  std::string shown;
  // The format's degree sign is two bytes in UTF-8, C2 B0; the pair becomes one byte, and the
  // extra increment skips the second.
  for (size_t i = 0; c[i]; ++i) {
    if (c[i] == '\xC2' && c[i + 1] == '\xB0') {
      shown += '\xA1';
      ++i;
    } else {
      shown += c[i];
    }
  }
  // One length byte can count no more than 255 characters, so longer text is cut.
  const size_t n = std::min<size_t>(shown.size(), 255);
  text[0] = uint8_t(n);
  std::memcpy(text + 1, shown.data(), n);
}

// The lights are not passed along: changes must already be in the shared list and globals when
// this is called.
void relight(Lighting& l) {
  effects::compute_subsamples(l.source.data(), l.lit.data(), l.rows, l.columns, l.use_mask);
  l.d->drawItem(kPreviewItem);
}

// The value is stored even while the slider does not exist yet. Clamping keeps a light from a file
// or a drag within the range its slider can show.
void set_slider(Lighting& l, Slider s, long v) {
  l.value[s] = std::clamp(v, kSliderRows[s].min, kSliderRows[s].max);
  if (l.sliders[s]) palettes::set_slider(l.sliders[s], l.value[s]);
}

// Makes `light` current and shows its values.
void light_change(Lighting& l, lighting_record* light) {
  // With no light, the four sliders and the direction keep their last values, which then serve as
  // the starting elevation for the next light placed.
  if (light) {
    const lighting_dialog::LightSliders s = lighting_dialog::light_sliders(light);
    set_slider(l, kBrightness, s.brightness);
    set_slider(l, kDistance, s.distance);
    set_slider(l, kSpread, s.spread);
    set_slider(l, kElevation, s.elevation);
    l.direction = s.direction;
  }
  l.cur = light;
  l.d->drawItem(kLightSwatch);
  relight(l);
}

// The exposure and ambient sliders and colour from the globals.
void show_globals(Lighting& l) {
  // Splits the ambient light into a level and a colour. Components 0.2, 0.4 and 0.1 give the level
  // 0.4 and the colour 0.5, 1, 0.25; set_ambient multiplies them together again.
  const effects::LightingState& g = effects::lighting_state();
  const float top = std::max({g.red_ambient, g.green_ambient, g.blue_ambient});
  set_slider(l, kAmbient, std::lround(double(top) * kOne));
  // Black has no colour to recover and would divide by zero, so white is taken; raising the slider
  // from 0 then gives a neutral ambient light.
  if (top == 0) l.ambient_colour[0] = l.ambient_colour[1] = l.ambient_colour[2] = 1;
  else
    l.ambient_colour[0] = g.red_ambient / top, l.ambient_colour[1] = g.green_ambient / top,
    l.ambient_colour[2] = g.blue_ambient / top;
  set_slider(l, kExposure, std::lround(double(g.exposure) * kOne));
}

void set_ambient(Lighting& l) {
  effects::LightingState& g = effects::lighting_state();
  const float a = float(l.value[kAmbient]) / kOne;
  g.red_ambient = l.ambient_colour[0] * a, g.green_ambient = l.ambient_colour[1] * a;
  g.blue_ambient = l.ambient_colour[2] * a;
}

// Callback of the six sliders. It does not learn which one moved, so it writes them all back; the
// four belonging to a light are skipped when none is current.
void slider_moved() {
  if (!open_dialog()) return;
  Lighting& l = *open_dialog();
  if (l.cur)
    for (Slider s : {kBrightness, kDistance, kElevation, kSpread})
      lighting_dialog::slider_to_light(*l.cur, kSliderRows[s].item, l.value[s], l.direction);
  effects::lighting_state().exposure = float(l.value[kExposure]) / kOne;
  set_ambient(l);
  relight(l);
}

// After a library entry was loaded: its values in the dialog.
void show_loaded(Lighting& l) {
  // The globals come first because light_change relights the preview, which needs them in place.
  // The loaded setup's first light becomes current, or none if it has no lights.
  show_globals(l);
  light_change(l, effects::lights().empty() ? nullptr : &effects::lights().front());
  l.d->drawItem(kAmbientSwatch);
  const LightingLibrary& lib = lighting_library();
  std::string name;
  // The current setup is known by its key, while the text shows its display name. Without a match
  // the name is left empty.
  for (const LightingLibrary::Entry& e : lib.entries)
    if (e.key == lib.cur_lighting_style_name) name = e.display;
  l.d->setItemText(kStyleName, name);
  l.d->drawItem(kListItem);
}

void set_colour(cairo_t* cr, uint32_t rgb) {
  cairo_set_source_rgb(cr, (rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

void paint_pixels(cairo_t* cr, const uint32_t* pixels, int columns, int rows, double x, double y) {
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, columns, rows);
  const int stride = cairo_image_surface_get_stride(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  // Cairo chooses the stride, which may be wider than the pixels of a row, so rows are copied one
  // at a time. RGB24 uses 32 bits a pixel and ignores the top byte.
  for (int r = 0; r < rows; ++r)
    std::copy_n(pixels + size_t(r) * size_t(columns), columns,
                reinterpret_cast<uint32_t*>(data + r * stride));
  // Cairo must be told that the pixels were written directly, or it may paint from stale cached
  // data.
  cairo_surface_mark_dirty(image);
  cairo_set_source_surface(cr, image, x, y);
  cairo_paint(cr);
  cairo_surface_destroy(image);
}

void oval(cairo_t* cr, double top, double left, double bottom, double right, uint32_t rgb) {
  // The scaling applies just while the path is built. Restoring before the stroke keeps the
  // outline one unit wide all round; the path itself survives cairo_restore.
  cairo_save(cr);
  cairo_translate(cr, (left + right) / 2, (top + bottom) / 2);
  cairo_scale(cr, (right - left) / 2, (bottom - top) / 2);
  cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
  cairo_restore(cr);
  set_colour(cr, rgb);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void draw_preview(Lighting& l, cairo_t* cr) {
  const platform::Rect r = l.d->itemRect(kPreviewItem);
  cairo_save(cr);
  cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
  paint_pixels(cr, l.lit.data(), l.columns, l.rows, l.image.left, l.image.top);
  for (lighting_record& light : effects::lights()) {
    const lighting_dialog::Markers m = lighting_dialog::light_markers(light, l.image);
    const uint32_t rgb = light.color & 0xFFFFFF;
    // A black line three wide goes under the coloured line one wide, leaving a dark edge that
    // keeps the light's colour visible on a similar background. The markers come last, covering
    // the line's ends.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, m.p.h - 1 + 1.5, m.p.v - 1 + 1.5);
    cairo_line_to(cr, m.e.h + 0.5, m.e.v + 0.5);
    cairo_stroke(cr);
    set_colour(cr, rgb);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, m.p.h + 0.5, m.p.v + 0.5);
    cairo_line_to(cr, m.e.h + 0.5, m.e.v + 0.5);
    cairo_stroke(cr);
    // The position marker is 7 pixels across and the other 5, both centred on the middle of their
    // pixel, which is where the coloured line's half-pixel offsets put its ends.
    oval(cr, m.p.v - 3, m.p.h - 3, m.p.v + 4, m.p.h + 4, rgb);
    oval(cr, m.e.v - 2, m.e.h - 2, m.e.v + 3, m.e.h + 3, rgb);
  }
  cairo_restore(cr);
}

void draw_swatch(platform::Dialog& d, int item, uint32_t rgb, cairo_t* cr) {
  const platform::Rect r = d.itemRect(item);
  cairo_save(cr);
  // The half-pixel inset puts the one-wide outline on whole pixels inside the item, so it is drawn
  // sharp.
  cairo_rectangle(cr, r.x + 0.5, r.y + 0.5, r.width - 1, r.height - 1);
  set_colour(cr, rgb);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

uint32_t ambient_rgb(const Lighting& l) {
  // The level is left out: the swatch shows the ambient colour itself, so it does not darken as
  // the ambient slider goes down.
  auto byte = [](float v) { return uint32_t(std::clamp(std::lround(v * 255), 0L, 255L)); };
  return byte(l.ambient_colour[0]) << 16 | byte(l.ambient_colour[1]) << 8 | byte(l.ambient_colour[2]);
}

// The first cell the list shows: the current cell stays in view with one more after it, so
// choosing the last cell shown brings the next one in.
int first_cell(int width) {
  const LightingLibrary& lib = lighting_library();
  const int shown = std::max(1, width / kCellWidth);
  // With a width of 350, five cells fit. Cell 4 of 10 gives 4 - 3 = 1, so cells 1 to 5 show and
  // the current one has a neighbour after it. The clamp stops the row at both ends.
  return std::clamp(lib.cl_index - (shown - 2), 0, std::max(0, lib.cl_count - shown));
}

// The library's thumbnails in a row of cells, the current one framed.
void draw_list(Lighting& l, cairo_t* cr) {
  const platform::Rect r = l.d->itemRect(kListItem);
  const LightingLibrary& lib = lighting_library();
  cairo_save(cr);
  cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  // The clip cuts off cells that run past the item's right edge, as the loop goes on to the last
  // entry. The path is preserved for the white fill.
  cairo_clip_preserve(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
  const int first = first_cell(r.width);
  for (size_t i = size_t(first); i < lib.entries.size(); ++i) {
    const double x = r.x + double(int(i) - first) * kCellWidth, y = r.y;
    platform::ResourceHandle pict = lighting_thumbnail(lib.entries[i].key);
    std::vector<uint32_t> pixels;
    short rows = 0, columns = 0;
    // A thumbnail that is absent or cannot be read becomes a grey box of the same 65 by 64 size,
    // so the entry can still be seen and chosen.
    if (pict && read_litp_picture(pict->data, &pixels, &rows, &columns)) {
      cairo_save(cr);
      cairo_translate(cr, x + 3, y + 3);
      cairo_scale(cr, 65.0 / columns, 64.0 / rows);
      paint_pixels(cr, pixels.data(), columns, rows, 0, 0);
      cairo_restore(cr);
    } else {
      cairo_rectangle(cr, x + 3, y + 3, 65, 64);
      cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
      cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 9);
    cairo_text_extents_t ext;
    const std::string& name = lib.entries[i].display;
    cairo_text_extents(cr, name.c_str(), &ext);
    // Centres the name: one 30 wide starts (70 - 30) / 2 = 20 into the cell. A name too wide to
    // centre starts 3 in and runs on to the right.
    cairo_move_to(cr, x + std::max(3.0, (kCellWidth - ext.x_advance) / 2), y + kCellHeight - 5);
    cairo_show_text(cr, name.c_str());
    if (short(i) == lib.cl_index) {
      cairo_set_line_width(cr, 2);
      cairo_rectangle(cr, x + 2, y + 2, 67, 66);
      cairo_stroke(cr);
    }
  }
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, r.x + 0.5, r.y + 0.5, r.width - 1, r.height - 1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Tracks the press until release: the light is moved (on its position marker) or turned.
void drag_light(Lighting& l, lighting_record& light, bool move, Point press) {
  platform::DialogHost& host = l.d->host();
  const platform::Rect content = l.d->contentBounds();
  Point last = press;
  // Read once at the press, so turning a light changes its direction while the elevation stays
  // what the slider showed.
  const double elevation = double(l.value[kElevation]) / kOne;
  auto step = [&](Point p) {
    if (move) lighting_dialog::move_light(light, p, l.image);
    else lighting_dialog::turn_light(light, p, l.image, elevation, &l.direction);
    l.d->drawItem(kPreviewItem);
  };
  // Turning begins with the press itself. Moving waits for the pointer to leave the pressed point,
  // so a plain click on a position marker selects the light without shifting it.
  if (!move) step(press);
  // Tracking runs in screen coordinates and the lights in content coordinates, so the content
  // origin is added here and taken off again inside. Point takes the vertical coordinate first.
  platform::trackMouse(host.backend(), {content.x + press.h, content.y + press.v},
                       [&](platform::Point screen) {
                         const Point p{short(screen.y - content.y), short(screen.x - content.x)};
                         if (p.h == last.h && p.v == last.v) return;
                         last = p;
                         step(p);
                       });
  // During the drag just the markers move over the old lighting. The light is made current, its
  // sliders set and the image relit once, after the release.
  light_change(l, &light);
}

void press_preview(Lighting& l, Point press) {
  bool on_position = false;
  // Markers are tested before the image bounds, so a light whose marker lies outside the image can
  // still be caught.
  if (lighting_record* hit = lighting_dialog::light_at(press, l.image, &on_position)) {
    drag_light(l, *hit, on_position, press);
    return;
  }
  if (press.h < l.image.left || press.h >= l.image.right || press.v < l.image.top ||
      press.v >= l.image.bottom)
    return;
  lighting_record* made =
      lighting_dialog::place_light(press, l.image, l.cur, double(l.value[kElevation]) / kOne);
  if (!made) return;
  l.d->drawItem(kPreviewItem);
  // A new light is turned, not moved: the press places it and the same drag aims it.
  drag_light(l, *made, false, press);
}

bool choose(uint32_t rgb, uint32_t* out, short prompt) {
  // A missing chooser counts as a cancelled choice, so callers keep their colour when this is
  // false.
  auto chooser = colour_hooks().choose_local_color;
  const std::string text = EntryText(1, prompt);
  return chooser && chooser(rgb & 0xFFFFFF, out, text.c_str());
}

// Dialog 88: a name of fewer than 32 characters; false when cancelled.
bool get_lighting_name(platform::DialogHost& host, std::string& name) {
  std::string error;
  std::unique_ptr<platform::Dialog> d =
      platform::Dialog::load(host, kLightingNameDialog, error, platform::Dialog::Showing::Hidden);
  if (!d) return false;
  d->setItemText(3, name);
  d->selectText(3, 0, 32767);
  d->show();
  for (;;) {
    // OK is refreshed once per pass, not at each keystroke, so an empty name can still arrive with
    // it and is tested again below.
    d->setItemEnabled(kOk, !d->itemText(3).empty());
    const int hit = d->modal();
    if (hit == kCancel || hit <= 0) return false;
    if (hit != kOk) continue;
    const std::string chosen = d->itemText(3);
    if (chosen.empty()) continue;
    if (!lighting_name_acceptable(chosen)) {
      stop_alrt(kAlertLightingNameTooLong);
      continue;
    }
    // The caller's name is replaced here alone, after acceptance. A refused name leaves the dialog
    // open with its text for correction.
    name = chosen;
    return true;
  }
}

// Handed to save_lighting as its question. Answer 2 refuses; other answers let the replacement go
// ahead.
bool confirm_replace(const std::string& name) {
  ParamText(name.c_str(), "", "", "");
  return caution_alrt(kAlertReplaceLighting) != 2;
}

void save_setup(Lighting& l) {
  std::string name = EntryText(1, kUntitled);
  if (!get_lighting_name(l.d->host(), name) || !save_lighting(name, confirm_replace)) return;
  init_cl_list(name.c_str(), 0);
  show_loaded(l);
}

void open_library(Lighting& l) {
  std::string path;
  std::uint32_t type = 0;
  const std::uint32_t types[] = {platform::MakeResType("QZLZ"), platform::MakeResType("TPRE")};
  // A cancelled choice or a file that fails to open leaves the current setup and lights as they
  // were; the list item is redrawn in either case.
  if (POpenFileDialog(&path, type, EntryText(1, kOpenPrompt), 2, types, SavedSFState::Lightings()) &&
      open_lighting_file(path)) {
    init_cl_list(nullptr, 0);
    show_loaded(l);
  }
  l.d->drawItem(kListItem);
}

void click_list(Lighting& l, Point press) {
  LightingLibrary& lib = lighting_library();
  const platform::Rect r = l.d->itemRect(kListItem);
  if (lib.cl_count == 0) return;
  // With cell 1 shown first, a press 150 to the right of the item's edge gives 1 + 150 / 70 = 3. A
  // press beyond the last cell counts as the last one.
  const short column =
      short(std::min<int>(first_cell(r.width) + (press.h - r.x) / kCellWidth, lib.cl_count - 1));
  // A press on the current setup is ignored, so it does not reload the setup over edits made to
  // the lights.
  if (column < 0 || column == lib.cl_index) return;
  // The index and name must be set before restore_lighting, which takes no arguments and works
  // from the shared library state.
  lib.cl_index = column;
  lib.cur_lighting_style_name = lib.entries[size_t(column)].key;
  restore_lighting();
  show_loaded(l);
}

::Rect slider_bounds(platform::Dialog& d, int item) {
  const platform::Rect r = d.itemRect(item);
  ::Rect b{short(r.y + 1), short(r.x), short(r.y + r.height - 1), short(r.x + r.width)};
  // The label measure is shared, so it starts from 0. Measuring the labels of all rows, whichever
  // slider is asked for, gives the sliders the same left indent.
  palettes::slider_space = 0;
  for (const SliderRow& row : kSliderRows) palettes::slider_space_ind(kSliderLabels, row.label, 3, 9);
  b.left = short(b.left + palettes::slider_space);
  // A Pascal string of length 4 in Mac Roman, used to reserve room for the readout. The literal is
  // split because the digits after \x04 would otherwise be read as part of the hex escape.
  static const unsigned char kReadout[] =
      "\x04"
      "180\xA1";
  b.right = short(b.right - palettes::slider_space_string(kReadout, 4, 9));
  return b;
}

platform::ModalFilter lighting_filter(Lighting& l, Point& press) {
  // Delete and Backspace remove the current light and are consumed here; the light that
  // delete_light returns becomes current. Other events go to the filter that notes the press
  // position, which the item handlers need.
  return [&l, notes = PressNotingModalFilter(press)](platform::Dialog& d, platform::Event& e, int& hit) {
    if (e.type == platform::EventType::KeyDown &&
        (e.keyCode == platform::kKeyDelete || e.keyCode == platform::kKeyBackspace)) {
      if (l.cur) light_change(l, lighting_dialog::delete_light(l.cur));
      return true;
    }
    return notes(d, e, hit);
  };
}

}  // namespace

// True on OK, false on Cancel or when the dialog cannot be set up. The edits go straight into the
// shared lights and globals, and Cancel does not undo them here.
bool collect_lighting(picture* target, const Rect& rect, bool use_mask) {
  platform::DialogHost* host = platform::DialogHost::current();
  if (!host || !target) return false;
  std::unique_ptr<platform::Dialog> d = GetCenterDialogNoShow(*host, kDialog);
  if (!d) {
    host_stop_alert(kOutOfMemory);
    return false;
  }
  // Declared after the dialog and so destroyed before it: the sliders are disposed while their
  // dialog still exists.
  Lighting l;
  l.d = d.get(), l.use_mask = use_mask;
  l.cur = effects::lights().empty() ? nullptr : &effects::lights().front();
  const platform::Rect pr = d->itemRect(kPreviewItem);
  const Rect item{short(pr.y), short(pr.x), short(pr.y + pr.height), short(pr.x + pr.width)};
  const short w = short(rect.right - rect.left), h = short(rect.bottom - rect.top);
  l.image = lighting_dialog::preview_image(item, w, h);
  // The item shrinks to the fitted image plus a frame on each side, so presses on the frame reach
  // press_preview but place no light there.
  d->setItemRect(kPreviewItem,
                 platform::Rect{l.image.left - lighting_dialog::kFrame, l.image.top - lighting_dialog::kFrame,
                                l.image.right - l.image.left + 2 * lighting_dialog::kFrame,
                                l.image.bottom - l.image.top + 2 * lighting_dialog::kFrame});
  l.rows = short(l.image.bottom - l.image.top), l.columns = short(l.image.right - l.image.left);
  l.source.resize(size_t(l.rows) * size_t(l.columns));
  l.lit.resize(l.source.size());
  // A layer shows over the paper colour, as it will look.
  canvas* doc = canvas::main_buffer;
  const bool layer = doc && !target->is_document;
  for (short i = 0; i < l.rows; ++i) {
    const short y = lighting_dialog::sampled(rect.top, i, l.rows, h);
    for (short j = 0; j < l.columns; ++j) {
      const short x = lighting_dialog::sampled(rect.left, j, l.columns, w);
      l.source[size_t(i) * size_t(l.columns) + size_t(j)] =
          (layer ? load_pixel_with_paper(doc, target, x, y) : load_pixel(target, x, y)) & 0xFFFFFF;
    }
  }
  show_globals(l);
  const lighting_dialog::LightSliders s = lighting_dialog::light_sliders(l.cur);
  l.value[kBrightness] = s.brightness, l.value[kDistance] = s.distance;
  // Without a light the elevation starts at 32768, which is 0.5 radians and reads as 29 degrees.
  // The first light placed takes its elevation from this value.
  l.value[kElevation] = l.cur ? s.elevation : 32768;
  l.value[kSpread] = s.spread;
  l.direction = s.direction;
  for (int i = 0; i < kSliders; ++i) {
    const SliderRow& row = kSliderRows[i];
    ::Rect b = slider_bounds(*d, row.item);
    const std::string title = EntryText(kSliderLabels, row.label);
    // Values are brought into range before the slider is made, as it gets the address of the value
    // along with the limits.
    l.value[size_t(i)] = std::clamp(l.value[size_t(i)], row.min, row.max);
    l.sliders[size_t(i)] =
        palettes::make_slider(&b, row.min, row.max, &l.value[size_t(i)], d.get(), slider_moved, title.c_str(),
                              row.angle ? angle_report_proc : palettes::f42_report_proc, row.step);
    // Sliders already made are disposed by the Lighting destructor, and open_dialog has not been
    // set yet, so there is nothing else to undo.
    if (!l.sliders[size_t(i)]) {
      host_stop_alert(kOutOfMemory);
      return false;
    }
    d->setUserItemDraw(row.item, [sl = l.sliders[size_t(i)]](platform::Dialog&, int, cairo_t*) {
      palettes::draw_slider(sl);
    });
  }
  d->setUserItemDraw(kPreviewItem, [&l](platform::Dialog&, int, cairo_t* cr) { draw_preview(l, cr); });
  d->setUserItemDraw(kLightSwatch, [&l](platform::Dialog& dd, int item, cairo_t* cr) {
    draw_swatch(dd, item, l.cur ? l.cur->color & 0xFFFFFF : 0xFFFFFF, cr);
  });
  d->setUserItemDraw(kAmbientSwatch, [&l](platform::Dialog& dd, int item, cairo_t* cr) {
    draw_swatch(dd, item, ambient_rgb(l), cr);
  });
  d->setUserItemDraw(kListItem, [&l](platform::Dialog&, int, cairo_t* cr) { draw_list(l, cr); });
  effects::compute_subsamples(l.source.data(), l.lit.data(), l.rows, l.columns, use_mask);
  // Published after the sliders and the first lit image are ready; until then a slider callback
  // has no effect.
  open_dialog() = &l;
  init_cl_list(nullptr, lighting_library().cl_index);
  if (!lighting_library().entries.empty()) show_loaded(l);
  d->show();
  modal_menu_state(true);
  Point press{0, 0};
  const platform::ModalFilter filter = lighting_filter(l, press);
  bool ok = false;
  for (;;) {
    const int hit = d->modal(filter);
    if (hit == kCancel || hit <= 0) break;
    if (hit == kOk) {
      ok = true;
      break;
    }
    switch (hit) {
      case kPreviewItem:
        press_preview(l, press);
        break;
      case kLightSwatch: {
        uint32_t chosen = 0;
        if (l.cur && choose(l.cur->color, &chosen, kLightPrompt)) {
          // The colour record's top byte is kept, and just its lower 24 bits take the chosen
          // colour.
          l.cur->color = (l.cur->color & 0xFF000000u) | (chosen & 0xFFFFFF);
          d->drawItem(kLightSwatch);
          relight(l);
        }
        break;
      }
      case kAmbientSwatch: {
        uint32_t chosen = 0;
        if (choose(ambient_rgb(l), &chosen, kAmbientPrompt)) {
          l.ambient_colour[0] = float(chosen >> 16 & 0xFF) / 255;
          l.ambient_colour[1] = float(chosen >> 8 & 0xFF) / 255;
          l.ambient_colour[2] = float(chosen & 0xFF) / 255;
          set_ambient(l);
          d->drawItem(kAmbientSwatch);
          relight(l);
        }
        break;
      }
      case kSaveItem:
        save_setup(l);
        break;
      case kListItem:
        click_list(l, press);
        break;
      case kOpenItem:
        open_library(l);
        break;
      case kMoverItem: {
        // The mover works on the library files; the list is read again from the one open.
        const LightingLibrary& lib = lighting_library();
        // The dialog is hidden while the mover runs. Since the mover may have changed the entries,
        // the list is rebuilt before a setup is shown again.
        d->hide();
        mv_dialog(kLibraryKindLightings, {lib.rsrcid, lib.file_name});
        d->show();
        init_cl_list(nullptr, lighting_library().cl_index);
        if (!lighting_library().entries.empty()) show_loaded(l);
        d->drawItem(kListItem);
        break;
      }
      default:
        // The item's rectangle also holds the label and the readout, so the noted press must fall
        // in the slider itself before tracking starts.
        for (int i = 0; i < kSliders; ++i)
          if (kSliderRows[i].item == hit && palettes::pt_in_slider(press, l.sliders[size_t(i)]))
            palettes::track_slider(l.sliders[size_t(i)], &press);
        break;
    }
  }
  // The pointer is static and would outlive l, so it is cleared before this function returns.
  open_dialog() = nullptr;
  modal_menu_state(false);
  if (ok) host_menu_update();
  return ok;
}
