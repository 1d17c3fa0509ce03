#include "app/effects/focus/WoodcutDialog.h"

#include <cairo.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "app/effects/EffectDialogKit.h"
#include "app/effects/EffectDialogsState.h"
#include "app/effects/PreviewPane.h"
#include "colour/ColourHooks.h"
#include "colour/ColourPicker.h"
#include "colour/CurrentColors.h"
#include "effects/focus/Woodcut.h"
#include "platform/dialogs/Dialog.h"
#include "raster/colour/ColourModel.h"

namespace effects {

namespace {

constexpr int kPane = 3, kColourOutput = 8, kFromColourSet = 13, kFromImage = 14;
// The frame's slider order: the four black sliders, then the colour count and the colour edge.
constexpr size_t kBlackSliders = 4, kCountSlider = 4, kEdgeSlider = 5;
// A press with Control held: the legacy command bit of last_modifiers.
constexpr uint16_t kCommandBit = 0x0100;

EffectDialogsState::EffectCommandDialog& Open() { return effect_dialogs_state().effect_command; }

Rect PaletteRect(const platform::Dialog& d) {
  const platform::Rect r = d.itemRect(kWoodcutPaletteItem);
  return Rect{short(r.y), short(r.x), short(r.y + r.height), short(r.x + r.width)};
}

short Count() { return std::clamp<short>(woodcut_settings().n_colors, 1, 256); }

void Fill(cairo_t* cr, const Rect& r, uint32_t rgb) {
  cairo_set_source_rgb(cr, (rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
  cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
  cairo_fill(cr);
}

void DrawPalette(platform::Dialog& d, int, cairo_t* cr) {
  if (!cr) return;
  const Rect r = PaletteRect(d);
  cairo_save(cr);
  Fill(cr, r, 0xFFFFFF);
  if (woodcut_settings().output_color) {
    const short n = Count();
    const WoodcutSwatchLayout layout =
        woodcut_swatch_layout(short(r.right - r.left), short(r.bottom - r.top), n);
    for (short i = 0; i < n && i < layout.columns * layout.rows; ++i) {
      const Rect s = woodcut_swatch_rect(r, layout, i);
      if (i == Open().selected_swatch)
        Fill(cr, Rect{short(s.top - 1), short(s.left - 1), short(s.bottom + 1), short(s.right + 1)},
             0xFF0000);
      Fill(cr, s, woodcut_palette().fill[i]);
    }
  }
  cairo_restore(cr);
}

// The colour the colour picker edits becomes a swatch's fill colour.
void ShowInPicker(uint32_t rgb) {
  fore_rgb_color = rgb & 0x00FFFFFFu;
  fore_hsv_color = rgb2hsv(fore_rgb_color);
  total_rgb_change(kEditedColour);
}

void Select(platform::Dialog& d, short i) {
  if (i < 0 || i == Open().selected_swatch) return;
  Open().selected_swatch = i;
  d.drawItem(kWoodcutPaletteItem);
  ShowInPicker(woodcut_palette().fill[i]);
  Open().seen_colour = fore_rgb_color & 0x00FFFFFFu;
}

// The user repaints the selected swatch with the colour picker behind the dialog: whatever
// changed the current colour, the swatch takes it.
void FollowPicker(platform::Dialog& d) {
  const uint32_t now = fore_rgb_color & 0x00FFFFFFu;
  if (now == Open().seen_colour) return;
  Open().seen_colour = now;
  const short i = Open().selected_swatch;
  if (i < 0 || i >= Count()) return;
  woodcut_palette().fill[i] = now;
  d.drawItem(kWoodcutPaletteItem);
}

// Dims the sliders of a switched-off output, and the colour count unless the image gives the
// colours; the radios follow the colour output.
void Dim(platform::Dialog& d) {
  const WoodcutSettings& g = woodcut_settings();
  EffectDialogKit& host = effect_dialog_kit();
  std::vector<slider*>& sliders = Open().sliders;
  for (size_t i = 0; i < sliders.size(); ++i) {
    slider* s = sliders[i];
    if (!s) continue;
    const bool off = i < kBlackSliders   ? !g.output_black
                     : i == kCountSlider ? !g.output_color || g.color_source != 1
                     : i == kEdgeSlider  ? !g.output_color
                                         : false;
    if (s->disabled == off) continue;
    s->disabled = off;
    if (host.draw_slider) host.draw_slider(s);
  }
  for (int item : {kFromColourSet, kFromImage}) d.setItemEnabled(item, g.output_color != 0);
}

void Opened(platform::Dialog& d) {
  Open().selected_swatch = -1;
  Open().seen_colour = fore_rgb_color & 0x00FFFFFFu;
  Open().passed_event = FollowPicker;
  preview_gets_dropper = true;
  d.setUserItemDraw(kWoodcutPaletteItem, DrawPalette);
  Dim(d);
}

bool Hit(platform::Dialog& d, int item) {
  EffectDialogKit& host = effect_dialog_kit();
  if (item == kWoodcutPaletteItem) {
    if (!woodcut_settings().output_color || !host.track_press) return true;
    const Rect r = PaletteRect(d);
    const short before = Open().selected_swatch;
    short first = -2;
    host.track_press(&d, [&](Point p) {
      const short i = woodcut_swatch_at(r, Count(), p);
      if (first == -2) first = i;
      Select(d, i);
    });
    // A press on the swatch already chosen repaints it with a colour the chooser gives.
    if (first >= 0 && first == before && colour_hooks().choose_local_color) {
      uint32_t chosen = 0;
      if (colour_hooks().choose_local_color(woodcut_palette().fill[first], &chosen, nullptr)) {
        woodcut_palette().fill[first] = chosen & 0x00FFFFFFu;
        d.drawItem(kWoodcutPaletteItem);
        if (host.preview_inval) host.preview_inval();
      }
    }
    return true;
  }
  if (item == kPane) {
    // The dropper: the fill colour nearest the pixel under the pointer is chosen.
    if (!(effect_dialogs_state().last_modifiers & kCommandBit) || !host.track_press) return true;
    host.track_press(&d, [&](Point p) {
      uint32_t pixel = 0;
      if (preview_get_pixel(p, &pixel))
        Select(d, woodcut_nearest_fill(pixel & 0x00FFFFFFu, woodcut_palette().fill, Count()));
    });
    return true;
  }
  return false;
}

void Changed(platform::Dialog& d, int item) {
  Dim(d);
  if (item == kColourOutput || item == kFromColourSet || item == kFromImage || item > kPane)
    d.drawItem(kWoodcutPaletteItem);
}

constexpr EffectDialogExtras kExtras[] = {{kWoodcutDialog, Opened, Hit, Changed}};

}  // namespace

const EffectDialogExtras* effect_dialog_extras(short dialog) {
  for (const EffectDialogExtras& e : kExtras)
    if (e.dialog == dialog) return &e;
  return nullptr;
}

short woodcut_selected_swatch() { return Open().selected_swatch; }

}  // namespace effects
