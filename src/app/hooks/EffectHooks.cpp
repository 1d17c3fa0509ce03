#include "app/hooks/EffectHooks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "app/core/DialogPopups.h"
#include "app/menus/MenuChoices.h"
#include "app/core/Prefs.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/DialogServices.h"
#include "app/dialogs/NumberText.h"
#include "app/dialogs/NumericFields.h"
#include "app/effects/PreviewPane.h"
#include "app/base/DispatcherHooks.h"
#include "app/dialogs/Cursor.h"
#include "brushengine/clone/CloneReads.h"
#include "effects/core/EffectsHooks.h"
#include "materials/PaperGrain.h"
#include "palettes/sliders/LegacySlider.h"
#include "palettes/sliders/SliderProcedures.h"
#include "palettes/UpdateTable.h"
#include "picture/model/Picture.h"
#include "plugins/PluginLayers.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/windows/Frame.h"

namespace app {

namespace {

// Where the last press in an effect dialog landed (content coordinates): a slider is tracked from it.
platform::Point lastPress;

platform::Dialog* LoadDialog(short id) {
  platform::DialogHost* host = platform::DialogHost::current();
  if (!host) return nullptr;
  std::string error;
  return platform::Dialog::load(*host, id, error, platform::Dialog::Showing::Hidden).release();
}

// A press in the preview pane drags the part it shows until the button goes up; the pane is then
// drawn again with the effect.
void DragPreview(platform::Dialog& d, platform::Point start) {
  CCursor::set_cursor(preview_cursor(Point{short(lastPress.y), short(lastPress.x)}, false));
  platform::Point last = start;
  platform::trackMouse(d.host().backend(), start, [&](platform::Point at) {
    preview_scroll(short(at.x - last.x), short(at.y - last.y));
    last = at;
    CCursor::set_cursor(preview_cursor(Point{short(lastPress.y), short(lastPress.x)}, false));
  });
  CCursor::set_cursor(CCursor::kArrow);
  preview_inval();
}

int ModalDialog(platform::Dialog* dialog) {
  if (!dialog) return 0;
  const platform::ModalFilter keys = StandardModalFilter();
  return dialog->modal([&keys](platform::Dialog& d, platform::Event& e, int& hit) {
    if (e.type == platform::EventType::MouseDown) {
      const platform::Rect content = d.contentBounds();
      lastPress = platform::Point{e.where.x - content.x, e.where.y - content.y};
      if (preview_hit(Point{short(lastPress.y), short(lastPress.x)})) {
        DragPreview(d, e.where);
        hit = 0;
        return true;
      }
    }
    return keys(d, e, hit);
  });
}

bool GetDoubleText(platform::Dialog* dialog, int item, double* value, double min, double max, bool alert) {
  if (!dialog) return false;
  DialogEditText field(*dialog, item);
  return GetDoubleIText(field, value, min, max, alert);
}

void PutDoubleText(platform::Dialog* dialog, int item, double value, short decimals) {
  if (!dialog) return;
  DialogEditText field(*dialog, item);
  PutDoubleITextPrec(field, value, decimals);
}

slider* MakeSlider(Rect* bounds, long min, long max, long* value, platform::Dialog* dialog, void (*change)(),
                   const char* title, long step) {
  return palettes::make_slider(bounds, min, max, value, dialog, change, title, palettes::percent_report_proc,
                               step);
}

// A 16.16 angle in radians, shown in whole degrees.
void AngleReportProc(long value, unsigned char* text, bool) {
  char line[16];
  const int n = std::snprintf(line, sizeof line, "%ld",
                              std::lround(double(value) / 65536.0 * 180.0 / 3.14159265358979));
  text[0] = static_cast<unsigned char>(std::max(n, 0));
  std::copy_n(line, text[0], text + 1);
}

slider* MakeSliderReadout(Rect* bounds, long min, long max, long* value, platform::Dialog* dialog,
                          void (*change)(), const char* title, long step, short readout) {
  const palettes::slider_report_proc report = readout == kReadoutTwoDecimals ? palettes::f42_report_proc
                                              : readout == kReadoutDegrees   ? AngleReportProc
                                                                             : palettes::percent_report_proc;
  return palettes::make_slider(bounds, min, max, value, dialog, change, title, report, step);
}

void TrackSlider(slider* s, Point* where) {
  Point from{short(lastPress.y), short(lastPress.x)};
  palettes::track_slider(s, where ? where : &from);
}

void TrackPress(platform::Dialog* d, const std::function<void(Point)>& moved) {
  if (!d) return;
  moved(Point{short(lastPress.y), short(lastPress.x)});
  const platform::Rect content = d->contentBounds();
  platform::trackMouse(d->host().backend(), platform::Point{content.x + lastPress.x, content.y + lastPress.y},
                       [&](platform::Point at) {
                         moved(Point{short(at.y - content.y), short(at.x - content.x)});
                       });
}

short SliderTitleWidth(short list, short index) {
  palettes::slider_space = 0;
  palettes::slider_space_ind(list, index, 3, 9);
  return palettes::slider_space;
}

short SliderReadoutWidth(const char* text) {
  unsigned char p[256] = {};
  const std::string t = text ? text : "";
  p[0] = static_cast<unsigned char>(std::min<size_t>(t.size(), 255));
  std::copy_n(t.begin(), p[0], p + 1);
  return palettes::slider_space_string(p, 4, 9);
}

void PopupInstall(popup_record* popup, platform::Dialog* dialog, short item, short menu_id,
                  short* selection) {
  dialog_popup::popup_install(popup, dialog, item, dialog_popup::kNoItem, menu_id, nullptr, selection, {},
                              true);
}

bool HasCloneSource() { return clone_source != nullptr; }
bool CloneSourceIsPattern() { return clone_source && clone_source->wrap_enabled; }

}  // namespace

bool connectEffects(AppContext&, std::string&) {
  installEffectsHooks();
  return true;
}

// The pointer over the dialog reaches the pane through the events the dialog leaves alone.
void install_preview_pane_hooks() { dispatcher_hooks().preview_null_event = preview_null_event; }

void installEffectsHooks() {
  EffectsHooks& host = effects_hooks();
  host.load_dialog = LoadDialog;
  host.modal_dialog = ModalDialog;
  host.modal_menu_state = modal_menu_state;
  host.get_double_text = GetDoubleText;
  host.put_double_text = PutDoubleText;
  host.string = EntryText;
  host.preview_init = preview_init;
  host.preview_clip_rect = preview_clip_rect;
  host.preview_write_start = preview_write_start;
  host.preview_write_next_scan = preview_write_next_scan;
  host.preview_write_end = preview_write_end;
  host.draw_preview = draw_preview;
  host.preview_inval = preview_inval;
  host.preview_term = preview_term;
  host.make_slider = MakeSlider;
  host.make_slider_readout = MakeSliderReadout;
  host.draw_slider = palettes::draw_slider;
  host.pt_in_slider = palettes::pt_in_slider;
  host.track_slider = TrackSlider;
  host.track_press = TrackPress;
  host.dispose_slider = palettes::dispose_slider;
  host.slider_title_width = SliderTitleWidth;
  host.slider_readout_width = SliderReadoutWidth;
  host.popup_install = PopupInstall;
  host.resize_popup = dialog_popup::resize_popup;
  host.popup_respond = dialog_popup::popup_respond;
  host.popup_terminate = dialog_popup::popup_terminate;
  host.preserve_transparency = get_prefs_preserve_transparency;
  host.set_preserve_transparency = set_prefs_preserve_transparency;
  host.update_short_dispatcher = palettes::update_short_dispatcher;
  host.update_void_dispatcher = palettes::update_void_dispatcher;
  host.has_clone_source = HasCloneSource;
  host.grain_get = grain_get;
  host.clone_get = clone_get;
  host.clone_get_lum = clone_get_lum;
  host.clone_source_is_pattern = CloneSourceIsPattern;
  host.pf_resize = [](cruiser* item, short top, short left, short bottom, short right) {
    if (is_plugin_layer(item)) pf_resize(static_cast<cruiser_plugin*>(item), top, left, bottom, right);
  };
}

}  // namespace app
