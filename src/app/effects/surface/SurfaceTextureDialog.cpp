// Dialog 33 of Apply Surface Texture: the effect pane, the source pop-up with the document's masks,
// the relief's sliders (softening, amount, diffuse, specular, reflection) and the light editor: a
// sphere showing the light set's map with one icon per light to drag, the current light's
// brightness, concentration and colour, the exposure, the sphere's display brightness and eight
// preset directions. Cancel puts every setting and light back.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <cairo.h>

#include "app/effects/EffectDialogKit.h"
#include "app/effects/EffectDialogs.h"
#include "app/effects/EffectDialogsState.h"
#include "app/effects/PreviewPane.h"
#include "app/effects/surface/SurfaceLightEdits.h"
#include "colour/ColourHooks.h"
#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsHooks.h"
#include "effects/surface/SurfaceTexture.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/menus/Menu.h"
#include "raster/BrushState.h"
#include "selection/masks/MaskList.h"
#include "strokes/EmapImpasto.h"

// The alert of a dialog that cannot be made and the modal dialogs' key filter (app/dialogs, whose
// string ids clash with the effect frame's).
short stop_alrt(short id);
platform::ModalFilter StandardModalFilter();

namespace {

using effects::surface_lights;
using effects::surface_settings;

constexpr short kDialog = 33, kSourceMenu = 55, kDialogAlert = 217, kLightPrompt = 384;
constexpr int kOk = 1, kCancel = 2, kPane = 3, kSourceItem = 5, kInvertedItem = 7, kSphere = 12;
constexpr int kSwatch = 17, kIconsItem = 18, kFirstPreset = 19;
constexpr long kOne = 65536;

// The sliders: item, label of list 2, range, step and readout.
struct SliderRow {
  int item;
  short label;
  long max, step;
  short readout;
};
enum Slider {
  kSoften,
  kAmount,
  kDiffuse,
  kSpecular,
  kReflection,
  kBrightness,
  kConc,
  kExposure,
  kDisplay,
  kSliders
};
constexpr SliderRow kSliderRows[kSliders] = {
    {6, 118, 50 * kOne, kOne / 3, kReadoutTwoDecimals}, {8, 55, 2 * kOne, kOne / 100, kReadoutPercent},
    {9, 103, kOne, kOne / 100, kReadoutPercent},        {10, 104, kOne, kOne / 100, kReadoutPercent},
    {11, 119, kOne, kOne / 100, kReadoutPercent},       {13, 41, 2 * kOne, kOne / 128, kReadoutTwoDecimals},
    {14, 89, 7 * kOne, kOne, kReadoutTwoDecimals},      {15, 46, 2 * kOne, kOne / 128, kReadoutTwoDecimals},
    {16, 90, kOne, kOne / 256, kReadoutTwoDecimals},
};

struct Editor {
  platform::Dialog* d = nullptr;
  std::array<long, kSliders> value{};
  std::array<slider*, kSliders> sliders{};
  popup_record popup{};
  short curlight = 0;
  bool show_icons = true;
  short display_exposure = 4096;
  bool invalid_preview = true;
  std::vector<uint32_t> sphere;
  Rect area{0, 0, 0, 0};
  uint32_t seen_colour = 0;  // the program's current colour as the dialog last saw it
};
Editor*& open_editor() {
  static Editor* open = nullptr;
  return open;
}

void settings_from_sliders(Editor& e) {
  effects::SurfaceSettings& s = surface_settings();
  s.soften = int32_t(e.value[kSoften]);
  s.amount = short((e.value[kAmount] * 100 + 32768) >> 16);
  s.diffuse = short(e.value[kDiffuse] >> 4);
  s.specular = short(e.value[kSpecular] >> 4);
  s.reflection = short(e.value[kReflection] >> 4);
}

void render_preview() {
  EffectDialogKit& host = effect_dialog_kit();
  picture* pic = nullptr;
  Rect r{0, 0, 0, 0};
  if (host.preview_clip_rect) host.preview_clip_rect(&pic, &r, false);
  if (!pic) return;
  const float m = effects::run_surface(pic, &r, surface_settings().use_mask, true, nullptr, false);
  surface_settings().slope_normalizer = m;
}

void preview_update() {
  if (Editor* e = open_editor()) settings_from_sliders(*e);
  if (effect_dialog_kit().preview_inval) effect_dialog_kit().preview_inval();
}

void sphere_changed(Editor& e) {
  CEmap& lights = surface_lights();
  lights.init_lightvec();
  if (!lights.compute_map()) host_stop_alert(kAlertEffectOutOfMemory);
  e.invalid_preview = true;
  e.d->drawItem(kSphere);
}

void emap_update() {
  Editor* e = open_editor();
  if (!e || surface_lights().nlights < 1) return;
  illuminant& l = surface_lights().lights[e->curlight];
  l.brightness = float(e->value[kBrightness]) / kOne;
  l.conc = int16_t((e->value[kConc] + 32768) >> 16);
  sphere_changed(*e);
}
void exposure_update() {
  Editor* e = open_editor();
  if (!e) return;
  surface_lights().exposure = float(e->value[kExposure]) / kOne;
  sphere_changed(*e);
}
void display_exposure_update() {
  Editor* e = open_editor();
  if (!e) return;
  e->display_exposure = short(e->value[kDisplay] >> 4);
  sphere_changed(*e);
}
void (*const kChange[kSliders])() = {preview_update, preview_update,  preview_update,
                                     preview_update, preview_update,  emap_update,
                                     emap_update,    exposure_update, display_exposure_update};

uint32_t light_rgb(const illuminant& l) {
  auto byte = [](float v) { return uint32_t(std::clamp(std::lround(v * 255), 0L, 255L)); };
  return byte(l.red) << 16 | byte(l.green) << 8 | byte(l.blue);
}

// After a light changed: the map, its sliders, the swatch and the pane.
void light_update(Editor& e) {
  CEmap& lights = surface_lights();
  if (lights.nlights > 0) {
    const illuminant& l = lights.lights[e.curlight];
    e.value[kBrightness] = long(l.brightness * 65536 + 0.5f);
    e.value[kConc] = long(l.conc) << 16;
  }
  sphere_changed(e);
  for (Slider s : {kBrightness, kConc}) e.d->drawItem(kSliderRows[s].item);
  e.d->drawItem(kSwatch);
  if (effect_dialog_kit().preview_inval) effect_dialog_kit().preview_inval();
}

void deselect(Editor& e) {
  if (surface_settings().lightdir >= 0) e.d->setItemValue(kFirstPreset + surface_settings().lightdir, 0);
  surface_settings().lightdir = -1;
}

void draw_sphere(Editor& e, cairo_t* cr) {
  const int w = e.area.right - e.area.left, h = e.area.bottom - e.area.top;
  if (w <= 0 || h <= 0) return;
  if (e.invalid_preview || int(e.sphere.size()) != w * w) {
    e.sphere.assign(size_t(w) * size_t(w), 0xFFFFFF);
    display_emap_preview(e.sphere.data(), surface_lights(), short(w), e.display_exposure);
    e.invalid_preview = false;
  }
  cairo_save(cr);
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, w);
  const int stride = cairo_image_surface_get_stride(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  for (int y = 0; y < w; ++y)
    std::copy_n(e.sphere.data() + size_t(y) * size_t(w), w, reinterpret_cast<uint32_t*>(data + y * stride));
  cairo_surface_mark_dirty(image);
  cairo_set_source_surface(cr, image, e.area.left, e.area.top);
  cairo_paint(cr);
  cairo_surface_destroy(image);
  const CEmap& lights = surface_lights();
  if (e.show_icons)
    for (int i = 0; i < lights.nlights; ++i) {
      const illuminant& l = lights.lights[i];
      const float d[3] = {l.x, l.y, l.z};
      const Point p = surface_editor::sphere_point(d, e.area);
      const uint32_t rgb = light_rgb(l);
      cairo_arc(cr, p.h + 0.5, p.v + 0.5, 5.5, 0, 2 * M_PI);
      cairo_set_source_rgb(cr, (rgb >> 16) / 255.0, (rgb >> 8 & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
      cairo_fill_preserve(cr);
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_set_line_width(cr, i == e.curlight ? 2 : 1);
      cairo_stroke(cr);
    }
  cairo_restore(cr);
}

// A press on the sphere: an icon under it is made current and dragged; elsewhere a light is added.
void press_sphere(Editor& e, platform::DialogHost& host) {
  CEmap& lights = surface_lights();
  EffectDialogKit& kit = effect_dialog_kit();
  int hit = -1;
  Point first{0, 0};
  bool have = false;
  if (kit.track_press)
    kit.track_press(e.d, [&](Point where) {
      if (!have) {
        have = true;
        first = where;
        if (e.show_icons)
          for (int i = 0; i < lights.nlights && hit < 0; ++i) {
            const float d[3] = {lights.lights[i].x, lights.lights[i].y, lights.lights[i].z};
            const Point p = surface_editor::sphere_point(d, e.area);
            if (std::abs(where.h - p.h) <= 5 && std::abs(where.v - p.v) <= 5) hit = i;
          }
        if (hit >= 0) e.curlight = short(hit);
        return;
      }
      if (hit < 0) return;
      const short c = std::clamp<short>(where.h, short(e.area.left + 6), short(e.area.right - 7));
      const short r = std::clamp<short>(where.v, short(e.area.top + 6), short(e.area.bottom - 7));
      float d[3];
      surface_editor::sphere_direction(c, r, e.area, d);
      illuminant& l = lights.lights[hit];
      l.x = d[0], l.y = d[1], l.z = d[2];
      sphere_changed(e);
    });
  if (!have) return;
  if (hit < 0) {
    float d[3];
    surface_editor::sphere_direction(first.h, first.v, e.area, d);
    if (!surface_editor::add_light(lights, d)) {
      host.beep();
      return;
    }
    e.curlight = short(lights.nlights - 1);
  }
  deselect(e);
  light_update(e);
}

// The effect dialogs' loop (a press in the pane drags it) with Delete and Backspace removing the
// current light, never the last one.
// A colour chosen in the palettes while the dialog is open becomes the current light's.
void follow_current_colour(Editor& e) {
  if (!pBSR || pBSR->cur_color == e.seen_colour) return;
  e.seen_colour = pBSR->cur_color;
  CEmap& lights = surface_lights();
  if (lights.nlights <= 0) return;
  illuminant& l = lights.lights[e.curlight];
  l.red = float(e.seen_colour >> 16 & 0xFF) / 255, l.green = float(e.seen_colour >> 8 & 0xFF) / 255;
  l.blue = float(e.seen_colour & 0xFF) / 255;
  light_update(e);
}

int modal_with_delete(platform::Dialog& d, Editor& e) {
  const platform::ModalFilter keys = StandardModalFilter();
  return d.modal([&keys, &e](platform::Dialog& dd, platform::Event& ev, int& hit) {
    follow_current_colour(e);
    if (ev.type == platform::EventType::KeyDown &&
        (ev.keyCode == platform::kKeyDelete || ev.keyCode == platform::kKeyBackspace)) {
      if (surface_lights().nlights > 1) {
        e.curlight = surface_editor::delete_light(surface_lights(), e.curlight);
        light_update(e);
      }
      hit = 0;
      return true;
    }
    if (ev.type == platform::EventType::MouseDown) {
      const platform::Rect content = dd.contentBounds();
      effect_dialogs_state().last_press = platform::Point{ev.where.x - content.x, ev.where.y - content.y};
      const Point at{short(ev.where.y - content.y), short(ev.where.x - content.x)};
      if (preview_hit(at)) {
        preview_drag(ev.where);
        hit = 0;
        return true;
      }
    }
    return keys(dd, ev, hit);
  });
}

}  // namespace

bool surface_texture_dialog(picture* target, const Rect& rect) {
  EffectDialogKit& host = effect_dialog_kit();
  platform::DialogHost* dialogs = platform::DialogHost::current();
  if (!host.load_dialog || !host.modal_dialog || !target || !dialogs) return false;
  effects::SurfaceSettings& s = surface_settings();
  CEmap& lights = surface_lights();
  // What Cancel puts back.
  const effects::SurfaceSettings kept = s;
  const CEmap kept_lights = lights;
  auto restore = [&] {
    const bool use_mask = s.use_mask;
    s = kept;
    s.use_mask = use_mask;
    lights = kept_lights;
    lights.init_lightvec();
    lights.compute_map();
  };
  platform::MenuList& menus = platform::MenuList::instance();
  menus.remove(kSourceMenu);
  platform::Menu* menu = menus.load(kSourceMenu, platform::MenuList::Placement::Off);
  if (!menu) return false;
  stuff_mask_menu(menu);
  const bool clone = effects_hooks().has_clone_source && effects_hooks().has_clone_source();
  for (short item : {short(2), short(4)}) {
    if (clone) menu->enableItem(item);
    else menu->disableItem(item);
  }
  s.using_source = effects::usable_surface_source(s.using_source);
  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(kDialog));
  if (!dialog) {
    stop_alrt(kDialogAlert);
    return false;
  }
  platform::Dialog& d = *dialog;
  Editor e;
  e.d = &d;
  if (pBSR) e.seen_colour = pBSR->cur_color;
  const Rect pane = legacy_rect(d.itemRect(kPane));
  Rect area = rect;
  if (host.preview_init && !host.preview_init(&d, target, &area, &pane, false, false, false)) {
    host_stop_alert(kAlertEffectOutOfMemory);
    return false;
  }
  e.value[kAmount] = (long(s.amount) << 16) / 100;
  e.value[kDiffuse] = long(s.diffuse) << 4;
  e.value[kSpecular] = long(s.specular) << 4;
  e.value[kReflection] = long(s.reflection) << 4;
  e.value[kSoften] = s.soften;
  e.value[kExposure] = 92682;  // the dialog opens at 1.41 whatever the exposure
  e.area = legacy_rect(d.itemRect(kSphere));
  e.display_exposure = compute_emap_maximum(lights);
  e.value[kDisplay] = long(e.display_exposure) << 4;
  if (lights.nlights > 0) {
    e.value[kBrightness] = long(lights.lights[0].brightness * 65536 + 0.5f);
    e.value[kConc] = long(lights.lights[0].conc) << 16;
  }
  open_editor() = &e;
  auto close = [&] {
    open_editor() = nullptr;
    if (host.preview_term) host.preview_term();
    for (slider*& sl : e.sliders)
      if (sl && host.dispose_slider) host.dispose_slider(sl), sl = nullptr;
    if (host.popup_terminate) host.popup_terminate(&d);
    platform::MenuList::instance().remove(kSourceMenu);
    if (host.modal_menu_state) host.modal_menu_state(false);
  };
  for (int i = 0; i < kSliders; ++i) {
    const SliderRow& row = kSliderRows[i];
    ::Rect b = effect_slider_bounds(d, row.item, row.label, "99.00");
    const std::string title = effect_slider_title(row.label);
    e.value[size_t(i)] = std::clamp(e.value[size_t(i)], 0L, row.max);
    e.sliders[size_t(i)] = host.make_slider_readout
                               ? host.make_slider_readout(&b, 0, row.max, &e.value[size_t(i)], &d, kChange[i],
                                                          title.c_str(), row.step, row.readout)
                               : nullptr;
    if (!e.sliders[size_t(i)]) {
      host_stop_alert(kAlertEffectOutOfMemory);
      close();
      restore();
      return false;
    }
    d.setUserItemDraw(row.item, [sl = e.sliders[size_t(i)]](platform::Dialog&, int, cairo_t*) {
      if (effect_dialog_kit().draw_slider) effect_dialog_kit().draw_slider(sl);
    });
  }
  d.setUserItemDraw(kPane, [](platform::Dialog&, int, cairo_t* cr) {
    render_preview();
    if (effect_dialog_kit().draw_preview) effect_dialog_kit().draw_preview(cr);
  });
  d.setUserItemDraw(kSphere, [&e](platform::Dialog&, int, cairo_t* cr) { draw_sphere(e, cr); });
  d.setUserItemDraw(kSwatch, [&e](platform::Dialog& dd, int item, cairo_t* cr) {
    const platform::Rect r = dd.itemRect(item);
    const CEmap& l = surface_lights();
    const uint32_t rgb = l.nlights > 0 ? light_rgb(l.lights[e.curlight]) : 0xFFFFFF;
    cairo_save(cr);
    cairo_rectangle(cr, r.x + 0.5, r.y + 0.5, r.width - 1, r.height - 1);
    cairo_set_source_rgb(cr, (rgb >> 16) / 255.0, (rgb >> 8 & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_restore(cr);
  });
  if (host.popup_install) host.popup_install(&e.popup, &d, kSourceItem, kSourceMenu, &s.using_source);
  if (host.resize_popup) host.resize_popup(&e.popup);
  d.setItemValue(kInvertedItem, s.inverted ? 1 : 0);
  d.setItemValue(kIconsItem, 1);
  for (int p = 0; p < 8; ++p) d.setItemValue(kFirstPreset + p, p == s.lightdir ? 1 : 0);
  d.show();
  if (host.modal_menu_state) host.modal_menu_state(true);
  for (;;) {
    const int item = modal_with_delete(d, e);
    if (item == 0 || item == kCancel) {
      close();
      restore();
      return false;
    }
    if (item == kOk) {
      settings_from_sliders(e);
      close();
      return true;
    }
    if (item == kSourceItem) {
      if (host.popup_respond) host.popup_respond(&e.popup);
    } else if (item == kInvertedItem) {
      s.inverted = !s.inverted;
      d.setItemValue(kInvertedItem, s.inverted ? 1 : 0);
    } else if (item == kSphere) {
      press_sphere(e, *dialogs);
    } else if (item == kSwatch && lights.nlights > 0) {
      illuminant& l = lights.lights[e.curlight];
      uint32_t chosen = 0;
      const std::string prompt = host.string ? host.string(kProgressTitles, kLightPrompt) : std::string();
      if (colour_hooks().choose_local_color &&
          colour_hooks().choose_local_color(light_rgb(l), &chosen, prompt.c_str())) {
        l.red = float(chosen >> 16 & 0xFF) / 255, l.green = float(chosen >> 8 & 0xFF) / 255;
        l.blue = float(chosen & 0xFF) / 255;
        deselect(e);
        light_update(e);
      }
    } else if (item == kIconsItem) {
      e.show_icons = !e.show_icons;
      d.setItemValue(kIconsItem, e.show_icons ? 1 : 0);
      d.drawItem(kSphere);
    } else if (item >= kFirstPreset && item < kFirstPreset + 8 && lights.nlights > 0) {
      if (s.lightdir >= 0) d.setItemValue(kFirstPreset + s.lightdir, 0);
      s.lightdir = short(item - kFirstPreset);
      d.setItemValue(item, 1);
      e.curlight = surface_editor::preset_light(lights, e.curlight, s.lightdir);
      light_update(e);
    } else {
      for (int i = 0; i < kSliders; ++i)
        if (kSliderRows[i].item == item && host.track_slider) {
          host.track_slider(e.sliders[size_t(i)], nullptr);
          if (i >= kBrightness && i <= kExposure) deselect(e);
          kChange[i]();
        }
    }
    if (host.preview_inval) host.preview_inval();
  }
}
