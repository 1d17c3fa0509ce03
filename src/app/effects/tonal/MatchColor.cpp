// Match Color: its command, its transfer over a picture's rows and dialog 550. The pane (item 4)
// shows the transfer while the colour weight (7) and variance (8), the luminance weight (9) and
// variance (10) and the intensity (11) move; pop-up 6 chooses the source among the open documents
// and Reset (3) puts the sliders back to no change.
#include "app/effects/tonal/MatchColor.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/effects/EffectDialogKit.h"
#include "autopaint/MatchColour.h"
#include "docwindow/Documents.h"
#include "docwindow/view/TsryEditArea.h"
#include "effects/core/EffectFrame.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureState.h"
#include "picture/pixels/SelectionWrites.h"
#include "platform/dialogs/Dialog.h"
#include "platform/menus/Menu.h"
#include "platform/windows/Window.h"
#include "selection/SelectionQueries.h"

namespace {

constexpr int kOk = 1, kCancel = 2, kReset = 3, kPane = 4, kSourceItem = 6;
constexpr short kBusyCursor = 4, kArrowCursor = -1;

// The five sliders, each over one setting (16.16 while the dialog is open); Reset puts each back
// to `reset`, no change.
struct SliderRow {
  int item;
  double MatchColourSettings::*setting;
  long min;
  short title;
  long reset;
};
constexpr std::array<SliderRow, 5> kSliders = {{
    {7, &MatchColourSettings::cbcr, 0, 183, 0},
    {8, &MatchColourSettings::cbcr_std, -0x10000, 184, 0},
    {9, &MatchColourSettings::y, 0, 185, 0},
    {10, &MatchColourSettings::y_std, -0x10000, 186, 0},
    {11, &MatchColourSettings::intensity, 0, 18, 0x10000},
}};
constexpr std::array<short, kSliders.size()> kTitles = [] {
  std::array<short, kSliders.size()> titles{};
  for (std::size_t i = 0; i < kSliders.size(); ++i) titles[i] = kSliders[i].title;
  return titles;
}();

// What the open dialog keeps: the sliders' values, the sliders, the listed sources and the chosen
// one, and whether the result merges through the selection.
struct OpenDialog {
  std::array<long, kSliders.size()> values{};
  std::array<slider*, kSliders.size()> sliders{};
  std::vector<canvas*> sources;
  short chosen = 1;  // gCurSelDoc
  bool use_mask = false;
};
OpenDialog& open() {
  static OpenDialog state;
  return state;
}

canvas* ChosenSource() {
  const OpenDialog& o = open();
  if (o.chosen < 1 || std::size_t(o.chosen) > o.sources.size()) return nullptr;
  return o.sources[std::size_t(o.chosen - 1)];
}

// The sliders into the settings.
void StoreSliders() {
  for (std::size_t i = 0; i < kSliders.size(); ++i)
    match_colour_settings().*kSliders[i].setting = double(open().values[i]) / 65536.0;
}

void mc_changed() {
  StoreSliders();
  if (effect_dialog_kit().preview_inval) effect_dialog_kit().preview_inval();
}

void mc_useritemproc(platform::Dialog&, int item, cairo_t* cr) {
  EffectDialogKit& host = effect_dialog_kit();
  if (item == kPane) {
    host_set_cursor(kBusyCursor);
    picture* pic = nullptr;
    Rect r{0, 0, 0, 0};
    if (host.preview_clip_rect) host.preview_clip_rect(&pic, &r, false);
    if (pic && ChosenSource()) mc_rect(ChosenSource(), pic, r, open().use_mask, true);
    host_set_cursor(kArrowCursor);
    if (host.draw_preview) host.draw_preview(cr);
    return;
  }
  for (std::size_t i = 0; i < kSliders.size(); ++i)
    if (kSliders[i].item == item && open().sliders[i] && host.draw_slider)
      host.draw_slider(open().sliders[i]);
}

}  // namespace

std::vector<canvas*> match_color_sources() {
  std::vector<canvas*> out;
  for (canvas* doc : open_documents())
    if (doc && doc->GetEditArea() && !doc->is_scratch_pad) out.push_back(doc);
  return out;
}

bool mc_rect(canvas* source, picture* target, const Rect& rect, bool merge, bool preview) {
  const int width = rect.right - rect.left;
  if (!source || !target || width <= 0 || rect.bottom <= rect.top) return true;
  IPictureDatabase* from = source->plane(kColourPlane);
  IPictureDatabase* to = target->plane(kColourPlane);
  if (!from || !to) return false;
  // The source's statistics over the whole of it, the target's over the rectangle alone.
  ChannelStatistics wanted, own;
  const int sourceWidth = source->width;
  if (!ycbcr_statistics(
          0, source->height, sourceWidth,
          [&](int y, std::uint32_t* row) { return from->pb_get(y, 0, sourceWidth, row); }, wanted))
    return false;
  if (!ycbcr_statistics(
          rect.top, rect.bottom, width,
          [&](int y, std::uint32_t* row) { return to->pb_get(y, rect.left, width, row); }, own))
    return false;
  const ChannelStatistics aim = match_colour_aim(own, wanted, match_colour_settings());

  EffectDialogKit& host = effect_dialog_kit();
  std::uint32_t* const base = preview && host.preview_write_start ? host.preview_write_start() : nullptr;
  if (preview && (!base || !host.preview_write_next_scan)) return false;
  std::vector<std::uint32_t> row(static_cast<std::size_t>(width)), old(merge ? row.size() : 0);
  std::uint32_t* at = base;
  short rows = 0;
  bool ok = true;
  for (short y = rect.top; y < rect.bottom; ++y) {
    if (!to->pb_get(y, rect.left, width, row.data())) {
      ok = false;
      break;
    }
    if (merge) old = row;
    match_colour_row(row, aim, own);
    if (merge) restore_frisket_mask(target, y, rect.left, short(width), row.data(), old.data(), false);
    if (base) {
      std::copy(row.begin(), row.end(), at);
      at += host.preview_write_next_scan(at, short(width));
      ++rows;
    } else if (!to->pb_put(y, rect.left, width, row.data())) {
      ok = false;
      break;
    }
  }
  if (base && host.preview_write_end) host.preview_write_end(base, rows);
  return ok;
}

bool match_color_dialog(picture* target, const Rect& rect, bool use_mask, canvas** source) {
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.load_dialog || !host.modal_dialog || !target || !source) return false;
  OpenDialog& o = open();
  MatchColourSettings& settings = match_colour_settings();
  const MatchColourSettings kept = settings;
  o = OpenDialog{};
  o.use_mask = use_mask;
  o.sources = match_color_sources();
  if (o.sources.empty()) return false;
  // The source pop-up: menu 211 with one item for each listed document, titled as its window.
  platform::MenuList& menus = platform::MenuList::instance();
  menus.remove(kMatchColorSourceMenu);
  platform::Menu* menu = menus.load(kMatchColorSourceMenu, platform::MenuList::Placement::Off);
  if (!menu) return false;
  for (canvas* doc : o.sources) {
    platform::Window* window = doc->GetEditArea()->GetWindow();
    menu->appendItem(window ? window->title() : std::string());
  }

  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(kMatchColorDialog));
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  d.setUserItemDraw(kPane, mc_useritemproc);
  for (const SliderRow& row : kSliders) d.setUserItemDraw(row.item, mc_useritemproc);
  const Rect pane = legacy_rect(d.itemRect(kPane));
  Rect area = rect;
  if (host.preview_init && !host.preview_init(&d, target, &area, &pane, false, false, false)) return false;

  if (settings.using_item < 1 || std::size_t(settings.using_item) > o.sources.size()) settings.using_item = 1;
  o.chosen = settings.using_item;
  popup_record source_popup{};
  if (host.popup_install)
    host.popup_install(&source_popup, &d, kSourceItem, kMatchColorSourceMenu, &o.chosen);
  auto close = [&] {
    if (host.preview_term) host.preview_term();
    dispose_sliders(o.sliders);
    if (host.popup_terminate) host.popup_terminate(&d);
    if (host.modal_menu_state) host.modal_menu_state(false);
    host_menu_update();
  };
  auto cancel = [&] {
    close();
    settings = kept;
    o.sources.clear();
    return false;
  };
  if (host.resize_popup) host.resize_popup(&source_popup);

  for (std::size_t i = 0; i < kSliders.size(); ++i) {
    const SliderRow& row = kSliders[i];
    o.values[i] = long(settings.*row.setting * 65536.0 + 0.5);
    ::Rect bounds = effect_slider_bounds(d, row.item, kTitles, "99.00");
    const std::string title = effect_slider_title(row.title);
    if (host.make_slider_readout)
      o.sliders[i] = host.make_slider_readout(&bounds, row.min, 0x10000, &o.values[i], &d, mc_changed,
                                              title.c_str(), 256, kReadoutPercent);
    else if (host.make_slider)
      o.sliders[i] =
          host.make_slider(&bounds, row.min, 0x10000, &o.values[i], &d, mc_changed, title.c_str(), 256);
    if (!o.sliders[i]) {
      host_stop_alert(kAlertEffectOutOfMemory);
      return cancel();
    }
  }
  d.show();
  if (host.modal_menu_state) host.modal_menu_state(true);
  for (;;) {
    const int item = host.modal_dialog(&d);
    if (item == 0 || item == kCancel) return cancel();
    if (item == kOk) {
      StoreSliders();
      settings.using_item = o.chosen;
      *source = ChosenSource();
      close();
      o.sources.clear();
      return *source != nullptr;
    }
    if (item == kReset) {
      for (std::size_t i = 0; i < kSliders.size(); ++i) o.values[i] = kSliders[i].reset;
      for (slider* s : o.sliders)
        if (s && host.draw_slider) host.draw_slider(s);
      mc_changed();
    } else if (item == kSourceItem) {
      if (host.popup_respond) host.popup_respond(&source_popup);
      settings.using_item = o.chosen;
      if (host.preview_inval) host.preview_inval();
    } else {
      for (std::size_t i = 0; i < kSliders.size(); ++i) {
        if (kSliders[i].item != item) continue;
        if (host.track_slider) host.track_slider(o.sliders[i], nullptr);
        mc_changed();
      }
    }
  }
}

void forget_lost_match_source(canvas* c) {
  short& item = match_colour_settings().using_item;
  const bool rendered = c && (are_rendered_friskets(c) || c->selection_rendered);
  if ((item == 4 && !clone_source) || (item == 5 && !rendered)) item = 1;
}

bool do_match_color(short noDialog, MatchColorDialog dialog) {
  if (!canvas::main_buffer) return false;
  forget_lost_match_source(canvas::main_buffer);
  effects::EffectTarget t;
  if (!effects::resolve_target(t, noDialog != 0)) return false;
  const bool use_mask = !t.plain;
  canvas* source = nullptr;
  if (!dialog) return false;
  if (!dialog(t.pic, t.rect, use_mask, &source) || !source) return true;
  if (!effects::save_target_for_undo(t, t.rect, kMatchColorUndo)) return true;
  if (!mc_rect(source, t.pic, t.rect, use_mask, false)) host_stop_alert(kAlertEffectOutOfMemory);
  effects::finish_effect(t, nullptr);
  return true;
}
