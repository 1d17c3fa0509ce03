/*
 * Runs the burn, tear and bevel dialogs from item tables, where an item's place in its table is
 * its number in the dialog. Controls change a working copy of the record; after a click the
 * previews are refreshed and the copy is compared with the record, which is overwritten and
 * rendered when a change is due. Everything lives in one static state, so one dialog can be up at
 * a time. Cancel uses the same path, with the opening bytes put back into the working copy.
 */
#include "builtins/edges/EdgeDialog.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "builtins/edges/BurnAndTear.h"
#include "builtins/edges/EdgeBevel.h"
#include "builtins/edges/EdgeLighting.h"
#include "builtins/edges/EdgeProfile.h"
#include "builtins/frame/BuiltinFrame.h"
#include "colour/ColourHooks.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "kvcore/strings/KVTextEncoding.h"
#include "palettes/sliders/LegacySlider.h"
#include "palettes/sliders/SliderProcedures.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogArt.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/windows/Frame.h"
#include "plugins/ModalSuites.h"
#include "plugins/PluginResults.h"

namespace BurnAndTear {

namespace {

// Fields are 16.16 fixed point: one whole is 65536, and a percent is cut down to 655, so a hundred
// percent steps make 65500.
constexpr int32_t kOne = 65536, kPercent = 655, kDegree = 65536;
constexpr int16_t kLabels = 15251, kPrompts = 15253;

constexpr DialogItem Button(ItemKind kind, const char* name) { return DialogItem{kind, name}; }
constexpr DialogItem Check(const char* name, int16_t field) { return DialogItem{kItemCheckBox, name, field}; }
constexpr DialogItem Slider(const char* name, int16_t field, Group group, int16_t label, bool live,
                            Readout readout, int32_t minimum, int32_t maximum) {
  return DialogItem{kItemSlider, name, field, group, kLabels, label, live, readout, minimum, maximum};
}
// Without a prompt of its own an item gets list 0, which choose_colour takes as no text.
constexpr DialogItem Colour(ItemKind kind, const char* name, int16_t field, Group group, int16_t prompt = 0) {
  return DialogItem{kind, name, field, group, int16_t(prompt ? kPrompts : 0), prompt};
}

// Every edge dialog opens with the same seven items and closes with Cancel and the end mark; its
// own items stand between.
template <size_t N>
constexpr std::array<DialogItem, N + 9> edge_items(const char* dialog, int16_t resource, const char* interior,
                                                   DialogItem const (&own)[N]) {
  // The extra nine are these seven, Cancel, and a last element left at its defaults as the end
  // mark. The first entry describes the dialog itself and carries its resource number in the place
  // of a label list, where run_edge_dialog reads it.
  std::array<DialogItem, N + 9> items{{
      {kItemDialog, dialog, -1, Group::kNone, resource},
      Button(kItemOk, "ok"),
      Button(kItemReset, "reset"),
      Button(kItemSave, "save as default"),
      Check("preview", kPreview),
      Check("review original", kReviewOriginal),
      Check(interior, kInteriorEdges),
  }};
  for (size_t i = 0; i < N; ++i) items[7 + i] = own[i];
  items[7 + N] = Button(kItemCancel, "cancel");
  return items;
}

// Burn dialog (resource 15251).
constexpr auto kBurnItems = edge_items(
    "burn", 15251, "burn interior edges",
    {
        Colour(kItemColorTitle, "burn color title", kColor, Group::kNone),
        Colour(kItemColorBox, "burn color box", kColor, Group::kNone, 3),
        Check("use paper grain", 26),
        Slider("burn margin", 32, Group::kNone, 1, false, Readout::kPercent, 0, kOne / 2),
        Slider("flame breadth", kMargin, Group::kNone, 2, false, Readout::kPercent, kPercent, kOne / 2),
        Slider("flame strength", kIntensity, Group::kNone, 3, false, Readout::kPercent, 0, kOne),
        Slider("wind direction", kDirection, Group::kNone, 4, false, Readout::kDegrees, -180 * kDegree,
               180 * kDegree),
        Slider("wind strength", 56, Group::kNone, 5, false, Readout::kPercent, 0, kOne),
        Slider("jaggedness", 36, Group::kNone, 6, false, Readout::kPercent, 0, kOne),
    });

// Tear dialog (resource 15252).
constexpr auto kTearItems = edge_items(
    "tear", 15252, "tear interior edges",
    {
        Check("tear color check box", 25),
        Colour(kItemColorBox, "tear color box", kColor, Group::kNone, 4),
        Slider("tear margin", kMargin, Group::kNone, 7, false, Readout::kPercent, kPercent, kOne / 2),
        Slider("tear strength", kIntensity, Group::kNone, 8, false, Readout::kPercent, kPercent, kOne),
        Slider("jaggedness", 36, Group::kNone, 6, false, Readout::kPercent, 0, kOne),
    });

// Bevel dialog (resource 15255): P the profile's group, L the lighting's.
constexpr Group P = Group::kProfile, L = Group::kLighting;
// The group decides which preview an item refreshes. Shine and reflection have none, so changing
// them redraws no preview, only the layer.
constexpr auto kBevelItems = edge_items(
    "bevel", 15255, "bevel interior edges",
    {
        Colour(kItemColorTitle, "bevel color title", kColor, P),
        Colour(kItemColorBox, "bevel color box", kColor, P, 5),
        // The profile follows the width when the slider is let go.
        Slider("bevel width", kMargin, P, 9, false, Readout::kPercent, kPercent, kOne / 2),
        Slider("outside portion", kOutsidePortion, P, 10, true, Readout::kPercent, 0, kOne),
        Slider("rim slope", 68, P, 11, true, Readout::kDegrees, -89 * kDegree, 89 * kDegree),
        Slider("cliff portion", 72, P, 12, true, Readout::kPercent, 0, kOne),
        Slider("cliff height", 64, P, 13, true, Readout::kPercent, -kOne, kOne),
        Slider("cliff wall slope", 76, P, 14, true, Readout::kDegrees, -89 * kDegree, 89 * kDegree),
        Slider("cliff base slope", 80, P, 15, true, Readout::kDegrees, -89 * kDegree, 89 * kDegree),
        Slider("smoothing", 84, P, 16, true, Readout::kPercent, 0, kOne),
        Colour(kItemColorTitle, "light color title", kLightColor, L),
        Colour(kItemColorBox, "light color box", kLightColor, L, 6),
        Slider("light direction", kDirection, L, 17, true, Readout::kDegrees, -180 * kDegree, 180 * kDegree),
        Slider("light height", kLightHeight, L, 18, true, Readout::kDegrees, 0, 90 * kDegree),
        Slider("brightness", kIntensity, L, 19, true, Readout::kTwoDecimals, 6553, 2 * kOne),
        Slider("scatter", 100, L, 20, true, Readout::kPercent, kPercent, kOne),
        Slider("shine", 104, Group::kNone, 21, false, Readout::kPercent, 0, kOne),
        {kItemPreviewBox, "lighting preview box", -1, L},
        {kItemPreviewBox, "profile preview box", -1, P},
        Slider("reflection", kReflection, Group::kNone, 22, false, Readout::kPercent, 0, kOne),
        Button(kItemGroupTitle, "Bevel Controls"),
        Button(kItemGroupTitle, "Light Controls"),
    });
// Nine shared entries plus 9, 5 and 22 own ones; a changed count must also match the dialog's
// resource.
static_assert(kBurnItems.size() == 18 && kTearItems.size() == 14 && kBevelItems.size() == 31);

// What an item holds while the dialog is up.
struct ItemRun {
  // Null for an item that is not a slider; dispose_all releases it.
  slider* s = nullptr;
  // The slider is given this field's address, so the vector of runs must not be resized while
  // sliders exist.
  long value = 0;
  platform::Rect rect;
};

// The previews' pictures and the light.
struct Previews {
  std::vector<uint32_t> profile;
  std::vector<EmapEntry> emap;
  std::vector<uint32_t> sphere;
  // Set when the map has changed and the sphere's pixels no longer match it.
  bool invalid_preview = true;
  EmapLight light;
  // The marker's centre, in the dialog's coordinates like the item rectangles.
  int marker_column = 0, marker_row = 0;
  int drawn_column = 0, drawn_row = 0;  // where the marker was drawn last
  uint32_t marker_colour = 0x00FFFFFF;
};

struct DialogState {
  // The tables, kept from one opening to the next with their widened ranges.
  std::array<DialogItem, kBurnItems.size()> burn = kBurnItems;
  std::array<DialogItem, kTearItems.size()> tear = kTearItems;
  std::array<DialogItem, kBevelItems.size()> bevel = kBevelItems;
  char dlog_floater[kRecordSize] = {};  // the working copy
  std::span<DialogItem> dlog_items;
  // Parallel to dlog_items, with the same index for the same item.
  std::vector<ItemRun> run;
  bool dlog_in_progress = false;
  // Asks for one more rendering even if no field has changed.
  bool redo_effect = false;
  platform::Dialog* dialog = nullptr;
  Previews previews;
};
DialogState& dstate() {
  static DialogState s;
  return s;
}

int32_t kind_of(const char* record) { return builtin::read_native32(record + kKind); }

int32_t read_field(const char* record, int16_t field) { return builtin::read_native32(record + field); }

uint32_t colour_rgb(const char* record, int16_t field) {
  auto const c = [&](int i) {
    return uint32_t(uint16_t(builtin::read_native16(record + field + 2 * i)) >> 8);
  };
  return c(0) << 16 | c(1) << 8 | c(2);
}
void set_colour(char* record, int16_t field, uint32_t rgb) {
  for (int i = 0; i < 3; ++i) {
    uint32_t const v = (rgb >> (16 - 8 * i)) & 0xFF;
    // Multiplying by 257 repeats the byte, AB becoming ABAB, so colour_rgb gets the same byte back
    // from the upper half.
    builtin::write_native16(record + field + 2 * i, int16_t(uint16_t(v * 257)));
  }
}

palettes::slider_report_proc report_of(Readout r) {
  switch (r) {
    case Readout::kPercent:
      return palettes::percent_report_proc;
    case Readout::kDegrees:
      return degrees4_report_proc;
    case Readout::kTwoDecimals:
      return palettes::f42_report_proc;
    case Readout::kShort:
      return short4_report_proc;
    default:
      return nullptr;
  }
}

bool is_slider(ItemKind k) { return k == kItemSlider || k == kItemSlider2; }

std::string pstring_text(const unsigned char* p) {
  return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

// The preview box of a group.
int preview_item(Group group) {
  // The search starts at 1 because entry 0 is the dialog, which leaves 0 free to mean that the
  // dialog has no such preview.
  std::span<DialogItem> const items = dstate().dlog_items;
  for (size_t i = 1; i < items.size() && items[i].kind != kItemEnd; ++i)
    if (items[i].kind == kItemPreviewBox && items[i].group == group) return int(i);
  return 0;
}

// The sliders' values into the working copy.
void sync_sliders() {
  // A slider writes to its run and not to the record, so this must come before anything reads
  // slider fields from the working copy.
  DialogState& d = dstate();
  for (size_t i = 1; i < d.dlog_items.size() && i < d.run.size(); ++i)
    if (is_slider(d.dlog_items[i].kind) && d.run[i].s)
      builtin::write_native32(d.dlog_floater + d.dlog_items[i].field, int32_t(d.run[i].value));
}

// The controls shown again from the working copy.
void show_working() {
  // Needed after the working copy was changed behind the controls' backs, as by a reset. A slider
  // left alone would put its old value back at the next sync_sliders.
  DialogState& d = dstate();
  if (!d.dialog) return;
  for (size_t i = 1; i < d.dlog_items.size() && i < d.run.size(); ++i) {
    DialogItem const& item = d.dlog_items[i];
    if (item.kind == kItemCheckBox) d.dialog->setItemValue(int(i), d.dlog_floater[item.field] ? 1 : 0);
    if (is_slider(item.kind) && d.run[i].s)
      palettes::set_slider(d.run[i].s, read_field(d.dlog_floater, item.field));
    if (item.kind == kItemColorBox) d.dialog->drawItem(int(i));
  }
}

void profile_update() {
  DialogState& d = dstate();
  int const item = preview_item(Group::kProfile);
  if (!item || !d.dialog) return;
  // During a drag this is reached from the slider itself, before the main loop has had a chance to
  // copy the new value.
  sync_sliders();
  platform::Rect const r = d.run[size_t(item)].rect;
  profile_draw(d.dlog_floater, r.width, r.height, d.previews.profile);
  d.dialog->drawItem(item);
}

void place_marker() {
  DialogState& d = dstate();
  int const item = preview_item(Group::kLighting);
  if (!item) return;
  platform::Rect const r = d.run[size_t(item)].rect;
  marker_position(d.previews.light.l, r.x, r.y, r.width, r.height, d.previews.marker_column,
                  d.previews.marker_row);
}

void redraw_sphere() {
  DialogState& d = dstate();
  int const item = preview_item(Group::kLighting);
  if (!item || !d.dialog) return;
  Previews& p = d.previews;
  platform::Rect const r = d.run[size_t(item)].rect;
  // A move of the marker alone reuses the finished sphere; its pixels are built again after
  // compute_map has run.
  if (p.invalid_preview) {
    display_emap_preview(p.emap, r.width, r.height, p.sphere);
    p.invalid_preview = false;
  }
  // The marker reaches 6 pixels past the sphere's box, farther than an item's redraw erases:
  // there the whole dialog is drawn again, so that no old marker is left behind.
  auto const beyond = [&r](int column, int row) {
    return column - 6 < r.x - platform::kItemMargin || row - 6 < r.y - platform::kItemMargin ||
           column + 7 > r.x + r.width + platform::kItemMargin ||
           row + 7 > r.y + r.height + platform::kItemMargin;
  };
  // The old place counts as well as the new one: a marker that comes back into the box still has
  // to be erased outside it.
  bool const whole = beyond(p.marker_column, p.marker_row) || beyond(p.drawn_column, p.drawn_row);
  p.drawn_column = p.marker_column, p.drawn_row = p.marker_row;
  if (whole) d.dialog->draw();
  else d.dialog->drawItem(item);
}

// The light of the working copy: its direction and height, brightness, colour and scatter.
void emap_update() {
  DialogState& d = dstate();
  if (!preview_item(Group::kLighting)) return;
  sync_sliders();
  // The same derivation as the real rendering, so the sphere and the layer agree about the light.
  BevelParams const p = bevel_params(d.dlog_floater);
  EmapLight& light = d.previews.light;
  light.l = LightVector{p.light_x, p.light_y, p.light_z};
  light.brightness = p.intensity;
  light.r = p.light_r, light.g = p.light_g, light.b = p.light_b;
  // Less scatter gives a higher exponent: 1 gives 0, 0.5 gives 4 and 0.01 gives 7.
  light.exponent = int((1 - p.scatter) * 7 + 0.5f);
  d.previews.marker_colour = colour_rgb(d.dlog_floater, kLightColor);
  compute_map(light, d.previews.emap);
  d.previews.invalid_preview = true;
  place_marker();
  redraw_sphere();
}

void profile_change_proc() { profile_update(); }
void lighting_change_proc() { emap_update(); }

// An item without a group refreshes nothing, and in burn and tear both updates return at once for
// want of a preview box.
void group_update(Group g) {
  if (g == Group::kProfile) profile_update();
  if (g == Group::kLighting) emap_update();
}

// The light follows the pointer over the sphere until the button is let go; then the direction
// and height sliders take its angles.
void emap_preview_mouse_down(platform::DialogHost& host, Point press) {
  DialogState& d = dstate();
  int const item = preview_item(Group::kLighting);
  if (!item || !d.dialog) return;
  platform::Rect const r = d.run[size_t(item)].rect;
  // Tracking reports the pointer in the same space as the content's origin, while item rectangles
  // start from that origin; hence the offsets added and taken off below.
  platform::Rect const content = d.dialog->contentBounds();
  auto follow = [&](int column, int row) {
    float x = 0, y = 0;
    box_xy(column, row, r.x, r.y, r.width, r.height, x, y);
    // Direction alone changes here; brightness, colour and exponent stay as emap_update last set
    // them.
    d.previews.light.l = light_from_xy(x, y);
    compute_map(d.previews.light, d.previews.emap);
    d.previews.invalid_preview = true;
    // The pointer may leave the box while the button is down, but the marker stays on its last
    // pixel: in a box 100 wide from 20, the column ends at 119.
    d.previews.marker_column = std::clamp(column, r.x, r.x + r.width - 1);
    d.previews.marker_row = std::clamp(row, r.y, r.y + r.height - 1);
    redraw_sphere();
  };
  follow(press.h, press.v);
  platform::trackMouse(host.backend(), {content.x + press.h, content.y + press.v},
                       [&](platform::Point at) { follow(at.x - content.x, at.y - content.y); });
  int direction = 0, height = 0;
  // The angles are whole degrees, and the main loop then computes the light again from the
  // sliders, so the marker can shift slightly on release.
  light_angles(d.previews.light.l, direction, height);
  int const direction_item = find_item_kind(kBevel, kItemSlider, kDirection);
  int const height_item = find_item_kind(kBevel, kItemSlider, kLightHeight);
  for (auto [at, degrees] : {std::pair{direction_item, direction}, std::pair{height_item, height}}) {
    // An index of 0 means that the table has no such slider.
    if (!at || !d.run[size_t(at)].s) continue;
    palettes::set_slider(d.run[size_t(at)].s, long(degrees) * kDegree);
  }
  // Brings the new angles into the working copy, where the comparison with the record will find
  // them.
  sync_sliders();
}

void choose_colour(DialogItem const& item, int at) {
  DialogState& d = dstate();
  auto const choose = colour_hooks().choose_local_color;
  // Without a chooser installed a click on a colour does nothing.
  if (!choose || !d.dialog) return;
  // The prompt is the colour box's, also for a click on its title.
  int const box = find_item_kind(kind_of(d.dlog_floater), kItemColorBox, item.field);
  DialogItem const& labelled = box ? d.dlog_items[size_t(box)] : item;
  std::string prompt;
  if (labelled.label_list) {
    TKVStringUTF8 text;
    GetIndexString(text, labelled.label_list, labelled.label_index);
    prompt = text.ToUTF8();
  }
  uint32_t chosen = 0;
  // A cancelled choice leaves the working copy as it was.
  if (!choose(colour_rgb(d.dlog_floater, item.field), &chosen, prompt.empty() ? nullptr : prompt.c_str()))
    return;
  set_colour(d.dlog_floater, item.field, chosen & 0x00FFFFFF);
  // A click on the title also redraws the box, since that is where the colour shows.
  d.dialog->drawItem(box ? box : at);
}

void blit(cairo_t* cr, std::vector<uint32_t>& pixels, platform::Rect const& r) {
  // Cairo reads width times height pixels of four bytes straight from the vector, without copying,
  // so a picture of another size, or one not made yet, is skipped.
  if (pixels.size() != size_t(r.width) * size_t(r.height) || pixels.empty()) return;
  cairo_surface_t* image = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_RGB24, r.width, r.height, r.width * 4);
  cairo_set_source_surface(cr, image, r.x, r.y);
  cairo_paint(cr);
  cairo_surface_destroy(image);
}

void rgb(cairo_t* cr, uint32_t c) {
  cairo_set_source_rgb(cr, double(c >> 16 & 0xFF) / 255, double(c >> 8 & 0xFF) / 255, double(c & 0xFF) / 255);
}

// The user items: sliders draw themselves, a colour box shows its colour framed in black, a
// preview box its picture.
void ee_useritemproc(platform::Dialog&, int at, cairo_t* cr) {
  DialogState& d = dstate();
  // Item 0 is no control, and after dispose_all there are no runs left to draw.
  if (at <= 0 || size_t(at) >= d.run.size()) return;
  DialogItem const& item = d.dlog_items[size_t(at)];
  ItemRun& run = d.run[size_t(at)];
  platform::Rect const r = run.rect;
  if (is_slider(item.kind)) {
    if (run.s) palettes::draw_slider(run.s);
  } else if (item.kind == kItemColorBox) {
    rgb(cr, colour_rgb(d.dlog_floater, item.field));
    cairo_rectangle(cr, r.x + 1, r.y + 1, r.width - 2, r.height - 2);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    // With half-pixel offsets a line one unit wide fills whole pixels instead of being spread over
    // two.
    cairo_rectangle(cr, r.x + 0.5, r.y + 0.5, r.width - 1, r.height - 1);
    cairo_stroke(cr);
  } else if (item.kind == kItemPreviewBox) {
    blit(cr, item.group == Group::kProfile ? d.previews.profile : d.previews.sphere, r);
  }
}

// Over the items: each preview box sunk into the dialog, and the light's marker over the sphere.
void decorate(platform::Dialog&, cairo_t* cr) {
  DialogState& d = dstate();
  cairo_save(cr);
  cairo_set_line_width(cr, 1);
  for (size_t i = 1; i < d.run.size(); ++i) {
    if (d.dlog_items[i].kind != kItemPreviewBox) continue;
    platform::Rect const r = d.run[i].rect;
    // The frame is a line one pixel wide with one pixel of room between it and the picture.
    double const l = r.x - 1.5, t = r.y - 1.5, rr = r.x + r.width + 1.5, b = r.y + r.height + 1.5;
    cairo_set_source_rgb(cr, 85 / 255.0, 85 / 255.0, 85 / 255.0);
    cairo_move_to(cr, l, b);
    cairo_line_to(cr, l, t);
    cairo_line_to(cr, rr, t);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 224 / 255.0, 224 / 255.0, 224 / 255.0);
    cairo_move_to(cr, rr, t);
    cairo_line_to(cr, rr, b);
    cairo_line_to(cr, l, b);
    cairo_stroke(cr);
  }
  if (preview_item(Group::kLighting)) {
    Previews const& p = d.previews;
    double const x = p.marker_column - 5, y = p.marker_row - 5;
    // The scale applies to the circle's path and is undone before the stroke; otherwise the
    // outline would be 5.5 times as thick.
    cairo_save(cr);
    cairo_translate(cr, x + 5.5, y + 5.5);
    cairo_scale(cr, 5.5, 5.5);
    cairo_arc(cr, 0, 0, 1, 0, 2 * 3.14159265358979);
    cairo_restore(cr);
    rgb(cr, p.marker_colour);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void dispose_all() {
  // Has to run while the dialog still exists, because the sliders were made with a pointer to it.
  DialogState& d = dstate();
  for (ItemRun& r : d.run)
    if (r.s) palettes::dispose_slider(r.s);
  d.run.clear();
  d.previews = Previews{};
  // The preview updates test this pointer and return early once it is null.
  d.dialog = nullptr;
}

}  // namespace

std::span<DialogItem> dialog_items(int32_t kind) {
  // These tables can be changed: run_edge_dialog widens slider ranges in them. An unknown kind
  // gives an empty span, which it answers with an error.
  DialogState& d = dstate();
  if (kind == kBurn) return d.burn;
  if (kind == kTear) return d.tear;
  if (kind == kBevel) return d.bevel;
  return {};
}

std::span<DialogItem const> factory_items(int32_t kind) {
  if (kind == kBurn) return kBurnItems;
  if (kind == kTear) return kTearItems;
  if (kind == kBevel) return kBevelItems;
  return {};
}

// Counts the real controls, without the dialog entry and the end mark: 16 for burn's 18 entries,
// and 0 for an unknown kind.
int item_max(int32_t kind) {
  std::span<DialogItem const> const items = factory_items(kind);
  int n = 0;
  while (size_t(n + 1) < items.size() && items[size_t(n + 1)].kind != kItemEnd) ++n;
  return n;
}

int find_item_kind(int32_t kind, ItemKind item_kind, int16_t field) {
  // The factory tables serve for look-ups because widening changes ranges but neither order nor
  // fields.
  std::span<DialogItem const> const items = factory_items(kind);
  for (size_t i = 1; i < items.size() && items[i].kind != kItemEnd; ++i) {
    // The two slider kinds count as one, so a caller need not know which of them the table uses.
    bool const same = items[i].kind == item_kind || (is_slider(items[i].kind) && is_slider(item_kind));
    if (same && items[i].field == field) return int(i);
  }
  return 0;
}

long slider_increment(DialogItem const& item) {
  switch (item.readout) {
    case Readout::kDegrees:
    case Readout::kShort:
      return kOne;
    case Readout::kPercent:
      return kPercent;
    default:
      // A hundredth of the range: brightness runs from 6553 to 131072 and so steps by 1245.
      return (long(item.maximum) - long(item.minimum)) / 100;
  }
}

void degrees4_report_proc(long value, unsigned char* text, bool long_form) {
  // Adding half before the shift rounds to the nearest degree: 45.5 is shown as 46, and -45.5 as
  // -45.
  int const degrees = int((value + 32768) >> 16);
  char c[64];
  if (long_form) {
    unsigned char format[256] = {};
    GetIndexString(format, kPrompts, KVIsJapanSystem() ? 7 : 1);
    std::string const f = pstring_text(format);
    // The format takes one whole number; anything else is not trusted.
    if (f.find("%d") != std::string::npos && f.find('%', f.find("%d") + 1) == std::string::npos)
      std::snprintf(c, sizeof c, f.c_str(), degrees);
    else std::snprintf(c, sizeof c, "%4d", degrees);
  } else {
    std::snprintf(c, sizeof c, "%4d", degrees);
  }
  palettes::strip_leading_blanks(c);
  size_t const n = std::min<size_t>(std::strlen(c), 255);
  // The result is a Pascal string, with its length in the first byte and no closing zero; the
  // caller's buffer needs room for both.
  text[0] = uint8_t(n);
  std::memcpy(text + 1, c, n);
}

void short4_report_proc(long value, unsigned char* text, bool) {
  char c[32];
  std::snprintf(c, sizeof c, "%4d", int((value + 32768) >> 16));
  if (auto fix = palettes::slider_hooks().fix_decimal) fix(c);
  palettes::strip_leading_blanks(c);
  size_t const n = std::strlen(c);
  text[0] = uint8_t(n);
  std::memcpy(text + 1, c, n);
}

bool possibly_redo_edge_effect(char* record, const char* working) {
  DialogState& d = dstate();
  // These three reasons redraw the layer even while the preview is off.
  bool due = d.redo_effect || record[kShowEdger] != working[kShowEdger] ||
             record[kReviewOriginal] != working[kReviewOriginal];
  // With the preview off other changes wait in the working copy. Once the dialog is no longer in
  // progress nothing is held, so the call after the main loop lets them through.
  bool const held = d.dlog_in_progress && !working[kPreview];
  // The comparison starts at byte 24, so the preview switch and the dialog's position cause no
  // rendering by themselves.
  if (!due && !held) due = std::memcmp(record + 24, working + 24, kRecordSize - 24) != 0;
  if (!due) return false;
  d.redo_effect = false;
  // The record is overwritten as a whole before it is rendered; when nothing is due it is left
  // untouched.
  std::memmove(record, working, kRecordSize);
  if (record[kReviewOriginal]) copy_base_to_result();
  else do_edge_effect(record);
  return true;
}

int32_t run_edge_dialog(char* record) {
  DialogState& d = dstate();
  int32_t const kind = kind_of(record);
  std::span<DialogItem> const items = dialog_items(kind);
  if (items.empty()) return kPluginBadParameter;
  platform::DialogHost* host = platform::DialogHost::current();
  std::string error;
  // Loaded hidden, so that values, sliders and previews are in place before the user sees it.
  std::unique_ptr<platform::Dialog> dialog =
      host ? platform::Dialog::load(*host, items[0].label_list, error, platform::Dialog::Showing::Hidden)
           : nullptr;
  if (!dialog) return kPluginCannot;
  std::memcpy(d.dlog_floater, record, kRecordSize);
  // The record is overwritten during the dialog, so Cancel needs a copy of its own.
  std::vector<char> const opening(record, record + kRecordSize);
  d.dlog_items = items;
  d.dlog_in_progress = true;
  d.redo_effect = false;
  d.dialog = dialog.get();
  d.previews = Previews{};
  int16_t const h = builtin::read_native16(record + kDialogH),
                v = builtin::read_native16(record + kDialogH + 2);
  // A negative coordinate means that no place is stored, and the dialog stays where it was loaded.
  if (h >= 0 && v >= 0) dialog->moveTo({h, v});

  // The label column: the widest slider label in the label font; the value column: "99.00" in
  // the numeric font.
  short label_column = 0;
  for (size_t i = 1; i < items.size() && items[i].kind != kItemEnd; ++i) {
    if (!is_slider(items[i].kind)) continue;
    unsigned char label[256] = {};
    GetIndexString(label, items[i].label_list, items[i].label_index);
    label_column = std::max(label_column, palettes::slider_space_string(label, 3, 9));
  }
  // One column for all, so that the sliders line up whatever the length of their labels.
  label_column = short(label_column + 8);
  // A Pascal string: the octal escape ends after three digits, giving length 5 followed by 99.00.
  static constexpr unsigned char kWidest[] = "\00599.00";
  short const value_column = short(palettes::slider_space_string(kWidest, 4, 9) + 12);

  // Sized once before the first slider is made, because each slider keeps pointing into it.
  d.run.assign(items.size(), ItemRun{});
  for (size_t i = 1; i < items.size() && items[i].kind != kItemEnd; ++i) {
    DialogItem& item = items[i];
    ItemRun& run = d.run[i];
    int const at = int(i);
    run.rect = dialog->itemRect(at);
    if (item.kind == kItemCheckBox) dialog->setItemValue(at, d.dlog_floater[item.field] ? 1 : 0);
    if (is_slider(item.kind)) {
      int32_t const value = read_field(d.dlog_floater, item.field);
      // A value from elsewhere widens the range rather than being clipped.
      item.minimum = std::min(item.minimum, value);
      item.maximum = std::max(item.maximum, value);
      run.value = value;
      // The order is top, left, bottom, right, with the label column cut off on the left and the
      // value column on the right.
      Rect bounds{short(run.rect.y + 1), short(run.rect.x + label_column),
                  short(run.rect.y + run.rect.height - 1), short(run.rect.x + run.rect.width - value_column)};
      unsigned char label[256] = {};
      GetIndexString(label, item.label_list, item.label_index);
      std::string const title = pstring_text(label);
      palettes::slider_change_proc change = nullptr;
      // A slider that is not live gets no callback, and its preview follows when the main loop
      // handles the click.
      if (item.live) change = item.group == Group::kProfile ? profile_change_proc : lighting_change_proc;
      run.s = palettes::make_slider(&bounds, item.minimum, item.maximum, &run.value, dialog.get(), change,
                                    title.c_str(), report_of(item.readout), slider_increment(item));
    }
    if (is_slider(item.kind) || item.kind == kItemColorBox || item.kind == kItemPreviewBox)
      dialog->setUserItemDraw(at, ee_useritemproc);
  }
  dialog->setDecoration(decorate);
  // The previews' set-up and first drawing.
  profile_update();
  emap_update();

  AIKDWUserSuite const* user = edge_user_suite();
  // Paired with kdwExitModalMenuState at the end; the early returns all lie before this point.
  if (user) user->kdwEnterModalMenuState(false);
  dialog->show();

  std::optional<Point> press;
  platform::ModalFilter const filter = [&](platform::Dialog& dlg, platform::Event& e, int&) {
    platform::Rect const bounds = dlg.windowBounds();
    bool const inside = bounds.contains(e.where);
    bool mine = false;
    if (e.type == platform::EventType::MouseDown && inside) {
      platform::Rect const content = dlg.contentBounds();
      // Kept in dialog coordinates, vertical first, for the slider and sphere code; returning
      // false still lets the dialog work out which item was hit.
      press = Point{short(e.where.y - content.y), short(e.where.x - content.x)};
      return false;
    }
    if (e.type == platform::EventType::KeyDown || e.type == platform::EventType::AutoKey) return false;
    if (e.type == platform::EventType::Update && e.window == dlg.windowId()) return false;
    // What is left for the program is idle time, updates of other windows and presses outside the
    // dialog.
    if (e.type != platform::EventType::Null && e.type != platform::EventType::Update &&
        !(e.type == platform::EventType::MouseDown && !inside))
      return false;
    // The program's windows and palettes meanwhile; a paper chosen there tears the edge anew.
    int16_t hit = 0;
    long changes = 0;
    if (user && user->kdwProcessModalEvent(&e, &dlg, &hit, &changes)) mine = true;
    // Renders the record and not the working copy, so changes held back by a switched-off preview
    // stay held.
    if ((changes & 4) && kind == kTear) do_edge_effect(record);
    return mine;
  };

  int preview_clicks = 0;
  int32_t result = 0;
  for (;;) {
    // A hit that comes from the keyboard must not find the place of an earlier press.
    press.reset();
    int const at = dialog->modal(filter);
    // Numbers outside the table are ignored, so the look-up below stays in bounds.
    if (at <= 0 || size_t(at) >= items.size()) continue;
    DialogItem const& item = items[size_t(at)];
    if (item.kind == kItemOk) {
      result = 0;
      break;
    }
    if (item.kind == kItemCancel) {
      // The layer shows the stored record again, so that pixels and record agree.
      std::memcpy(d.dlog_floater, opening.data(), kRecordSize);
      result = kPluginCancelled;
      break;
    }
    bool const preview_hit = item.kind == kItemCheckBox && item.field == kPreview;
    // The clicks have to follow one another; any other item starts the count again.
    if (!preview_hit) preview_clicks = 0;
    switch (item.kind) {
      case kItemReset:
        set_defaults(d.dlog_floater);
        // The controls come before the previews, because group_update reads the sliders back into
        // the working copy and would undo the reset.
        show_working();
        group_update(Group::kProfile);
        group_update(Group::kLighting);
        break;
      case kItemSave: {
        // Cleared before saving, so that this view never becomes part of the defaults.
        d.dlog_floater[kShowEdger] = 0;
        platform::Rect const w = dialog->windowBounds();
        // The dialog's present place is saved too, and set_defaults can offer it to later records.
        builtin::write_native16(d.dlog_floater + kDialogH, int16_t(w.x));
        builtin::write_native16(d.dlog_floater + kDialogH + 2, int16_t(w.y));
        save_defaults(d.dlog_floater);
        break;
      }
      case kItemCheckBox: {
        char& flag = d.dlog_floater[item.field];
        flag = flag ? 0 : 1;
        dialog->setItemValue(at, flag);
        if (preview_hit) {
          ++preview_clicks;
          // Four clicks that leave the preview on show the bare kernel; the next ends that.
          if ((flag && preview_clicks > 3) || d.dlog_floater[kShowEdger]) {
            d.dlog_floater[kShowEdger] = flag;
            preview_clicks = 0;
          } else if (flag && preview_clicks > 1) {
            // Renders again although nothing changed. If the preview was on at the start, this
            // happens on the second click, off and then on.
            d.redo_effect = true;
          }
        }
        break;
      }
      case kItemColorBox:
      case kItemColorTitle:
        choose_colour(item, at);
        break;
      case kItemSlider:
      case kItemSlider2: {
        slider* s = d.run[size_t(at)].s;
        // A press on the label or the value column is no drag; a hit without a press is skipped as
        // well.
        if (s && press && palettes::pt_in_slider(*press, s)) palettes::track_slider(s, &*press);
        sync_sliders();
        break;
      }
      case kItemPreviewBox:
        if (item.group == Group::kLighting && press) emap_preview_mouse_down(*host, *press);
        break;
      default:
        break;
    }
    // Reset has refreshed both previews already, and saving changes nothing that they show.
    if (item.kind != kItemReset && item.kind != kItemSave) group_update(item.group);
    possibly_redo_edge_effect(record, d.dlog_floater);
  }

  // Must be cleared before the call below, or changes made with the preview off would be lost on
  // OK.
  d.dlog_in_progress = false;
  d.dlog_floater[kShowEdger] = 0;
  possibly_redo_edge_effect(record, d.dlog_floater);
  platform::Rect const w = dialog->windowBounds();
  // Written after the last possible copy, which would replace the position with the working copy's
  // older one. It is stored on Cancel too.
  builtin::write_native16(record + kDialogH, int16_t(w.x));
  builtin::write_native16(record + kDialogH + 2, int16_t(w.y));
  // Sliders first, then the program's modal state, and the dialog they belong to last.
  dispose_all();
  if (user) user->kdwExitModalMenuState();
  dialog.reset();
  return result;
}

}  // namespace BurnAndTear
