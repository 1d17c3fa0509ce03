// What the effect commands and dialogs keep between calls: the kit the dialogs are built from, the
// preview pane, each dialog's open controls, the Express in Image dialog's bias and the Last
// Effect keys. One record, reached through
// effect_dialogs_state(); a test that must start afresh assigns it a default record.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/effects/EffectDialogKit.h"
#include "app/effects/LastEffectMemory.h"
#include "base/Geometry.h"
#include "raster/Queue.h"
#include "raster/RasterTypes.h"

class picture;
struct marble_settings;
namespace platform {
class Dialog;
}
namespace effects {
struct EffectCommand;
}

struct EffectDialogsState {
  EffectDialogKit kit = program_effect_dialog_kit();
  // Where the last press in an effect dialog landed (content coordinates): a slider is tracked
  // from it.
  platform::Point last_press{};
  // The keys held at that press, as the legacy bits: control 0x0100, shift 0x0200, option 0x0800.
  uint16_t last_modifiers = 0;
  // The open dialog's taker of document colours (DocumentPicking), whether a press in the
  // document is being followed, and whether the picking cursor shows.
  std::function<void(Point picture)> document_pick;
  bool picking = false, pick_cursor = false;
  // The open dialog's follower of presses in the document's window (DocumentPressing), and
  // whether one is being followed.
  std::function<void(DocumentPress what, platform::Point window)> document_press;
  bool pressing = false;
  // A taker of whole drags instead (press 0, move 1, release 2) and the cursor over the document.
  std::function<void(Point picture, int phase)> document_drag;
  short pick_cursor_id = 204;

  // The preview pane of the open effect dialog.
  struct Pane {
    platform::Dialog* dialog = nullptr;
    Rect rect{0, 0, 0, 0};  // dialog coordinates
    picture* pic = nullptr;
    picture* whole_pic = nullptr;
    Rect area{0, 0, 0, 0};
    short xoff = 0, yoff = 0;
    bool modmask = false, colour_mask = false, error = false;
    short component = 3;
    short jj = 0;                 // row width of the images
    std::vector<uint32_t> shown;  // displayed
    std::vector<uint32_t> work;   // the source the effect reads and writes
  } pane;
  // Set by an effect that lets the user pick a colour from the pane.
  bool preview_gets_dropper = false;

  // The open dialog of the effect command frame: one at a time, as its slider procedures take no
  // arguments.
  struct EffectCommandDialog {
    const effects::EffectCommand* effect = nullptr;
    platform::Dialog* dialog = nullptr;
    std::vector<long> working;     // one per slider
    std::vector<slider*> sliders;  // one per slider
    std::vector<popup_record> popups;
    bool use_mask = false;
    // The presets' pop-up and its chosen item.
    popup_record preset_popup;
    short preset_index = 1;
    // The dialog's selected swatch of a palette, -1 for none.
    short selected_swatch = -1;
    // Run after each event the dialog passes on to the windows behind it (a press in the colour
    // picker, an update, an idle event), and the current colour as that follower last saw it.
    void (*passed_event)(platform::Dialog& d) = nullptr;
    uint32_t seen_colour = 0;
  } effect_command;

  // The open dialogs' controls and the working copies their sliders move (a slider's change
  // procedure takes no arguments).
  struct BrightnessContrast {
    platform::Dialog* window = nullptr;
    slider* contrast = nullptr;
    slider* brightness = nullptr;
  } brightness_contrast;
  struct AdjustColors {
    long hue = 0;
    std::array<slider*, 3> sliders{};
    bool obey = false;
  } adjust_colors;
  struct Equalize {
    slider* gamma = nullptr;
    short drawn_marker1 = -1, drawn_marker2 = -1;  // the points the percentages show
  } equalize;
  struct Fade {
    long amount = 0;
    slider* amount_slider = nullptr;
  } fade;
  struct PrintableColors {
    bool obey = false;  // the pane keeps what lies outside a shaped selection
  } printable_colors;
  struct SelectedColors {
    std::array<slider*, 9> sliders{};
    bool obey = false;
  } selected_colors;
  struct ColorMask {
    std::array<slider*, 6> sliders{};
  } color_mask;
  struct SpotColor {
    std::array<slider*, 6> sliders{};
    std::array<long, 6> local{};  // the sliders' 16.16 values, in the settings' order
  } spot_color;
  struct Posterize {
    bool obey = false;  // the pane keeps what lies outside a shaped selection
  } posterize;
  struct Fill {
    long opacity = 0x10000;
    short source = 0;
    slider* opacity_slider = nullptr;
    platform::Dialog* dialog = nullptr;
  } fill;
  struct MotionBlur {
    short kind = 0;
    bool use_mask = false;
    platform::Dialog* dialog = nullptr;
    long radius = 0, highlight = 0, shadow = 0;  // 16.16
    std::array<slider*, 3> sliders{};
    float *radius_setting = nullptr, *a_setting = nullptr, *b_setting = nullptr;
  } motion_blur;

  // Apply Marbling's dialog 80 while it is open: its own copy of the recipe, the step shown, the
  // edited values (16.16), the sliders and the preview sampled once; and the rake's dash pattern,
  // kept between dialogs.
  struct Marbling {
    struct Edited {
      long spacing = 0x2aab, offset = 0, waviness = 0x8000, wavelength = 0x4000, phase = 0, pull = 0x8000;
      bool horizontal = true, reversed = false;
    };
    platform::Dialog* dialog = nullptr;
    queue local{nullptr, nullptr};
    marble_settings* current = nullptr;
    int index = 0, count = 0;
    Edited v;
    long quality = 0x10000;
    std::array<slider*, 7> sliders{};
    Rect preview{0, 0, 0, 0};
    std::vector<uint32_t> pixmap;
    bool has_source = false;
  } marbling;
  int marbling_pattern = 0;
  // Quick Warp's dialog 207 while it is open: its sliders, the type and the values shown (16.16).
  struct QuickWarp {
    platform::Dialog* dialog = nullptr;
    slider* power_slider = nullptr;
    slider* angle_slider = nullptr;
    short type = 0;
    long power = 0, angle = 0;
  } quick_warp;

  // Express in Image: the bias slider, and the gradient table the preview was last drawn with.
  struct ExpressInImage {
    long slider_bias = 0;
    bool preview_mask = false;
    const uint32_t* drawn_table = nullptr;
    std::string drawn_gradient;
  } express;

  // The two effects run last, by command key.
  struct LastEffects {
    std::string last = kFirstLastEffect;
    std::string second = kFirstSecondLastEffect;
  } last_effects;
};

EffectDialogsState& effect_dialogs_state();
