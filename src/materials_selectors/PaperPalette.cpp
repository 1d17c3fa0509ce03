/*
 * Connects the paper palette's sliders, toggles and preview square to the paper settings and the
 * loaded grain. A stuffer points a slider at a value held here; as it moves, the changeproc passes
 * that value to the paper, reloads the grain and updates the palette, and the respond finishes by
 * recording the setting. The preview is drawn from the same grain but at its own origin, which
 * dragging in the square shifts.
 */
#include "materials_selectors/PaperPalette.h"

#include "base/Event.h"
#include "materials/papers/PaperGrain.h"
#include "materials/papers/PaperLibrary.h"
#include "materials/papers/PaperTokens.h"
#include "palettes/ControlProcedures.h"
#include "palettes/PaletteObj.h"
#include "palettes/PaletteRecords.h"
#include "palettes/sliders/SliderProcedures.h"
#include "palettes/WindowObjects.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/pixels/PicBuffers.h"
#include "platform/windows/Frame.h"
#include "scripting/Recorders.h"

PaperPreviewOrigin local_paper_org;

namespace {

constexpr short kPreviewMode = 2;
// In 16.16 fixed point, 0.25 to 4.0, used for both scale and contrast.
constexpr long kQuarter = 16384, kFour = 4 * 65536;

// What the sliders point at while they show the paper's settings.
long scale_value = 65536, contrast_value = 65536, brightness_value = 32768;

// Loads the current grain again by name so that changed settings reach it. It has to follow the
// set_paper_ call, and anything that reads the grain's size or draws the preview has to follow it.
void reload_grain() { load_fill_pattern(GetCurrentGrainName()); }

void tell(short category, bool tracking) { palette_update_void(category, tracking); }

// Copies the current setting into `value` before handing over its address, so the slider starts at
// the paper's real setting. The slider keeps the pointer, so `value` must be one of the file-level
// variables, not a local.
void stuff(slider* s, long& value, std::int32_t current, long min, long max) {
  if (!s) return;
  value = current;
  s->value = &value;
  s->min = min;
  s->max = max;
}

}  // namespace

void init_paper_textures() {
  palette_update_void(kUpdatePaperPreview, false);
  palette_update_text(kUpdatePaperName, GetCurrentGrainName(), false);
  palette_update_short(kUpdatePaperHeight, grain_nrows, false);
  palette_update_short(kUpdatePaperWidth, grain_ncols, false);
  palette_update_fixed(kUpdatePaperScale, GetPaperScale(), false);
  palette_update_fixed(kUpdatePaperContrast, GetPaperContrast(), false);
  palette_update_fixed(kUpdatePaperBrightness, GetPaperBrightness(), false);
}

void pp_scale_stuffer(slider* s) { stuff(s, scale_value, GetPaperScale(), kQuarter, kFour); }
void pp_contrast_stuffer(slider* s) { stuff(s, contrast_value, GetPaperContrast(), kQuarter, kFour); }
// Brightness runs from 0 to 65536, unlike the other two, so its starting value of 32768 is the
// middle.
void pp_brightness_stuffer(slider* s) { stuff(s, brightness_value, GetPaperBrightness(), 0, 65536); }

// Of the three sliders only this one also reports height and width, and it reads them after the
// reload so they belong to the grain at the new scale.
void pp_scale_changeproc() {
  set_paper_scale(std::int32_t(scale_value));
  reload_grain();
  tell(kUpdatePaperPreview, true);
  palette_update_short(kUpdatePaperHeight, grain_nrows, true);
  palette_update_short(kUpdatePaperWidth, grain_ncols, true);
  palette_update_fixed(kUpdatePaperScale, GetPaperScale(), true);
}

void pp_contrast_changeproc() {
  set_paper_contrast(std::int32_t(contrast_value));
  reload_grain();
  tell(kUpdatePaperPreview, true);
  palette_update_fixed(kUpdatePaperContrast, GetPaperContrast(), true);
}

void pp_brightness_changeproc() {
  set_paper_brightness(std::int32_t(brightness_value));
  reload_grain();
  tell(kUpdatePaperPreview, true);
  palette_update_fixed(kUpdatePaperBrightness, GetPaperBrightness(), true);
}

// Reads the paper's scale, not the slider's value, so it relies on pp_scale_changeproc having
// stored the last position. The same holds for the contrast and brightness responds.
void pp_scale_respond() {
  reload_grain();
  tell(kUpdatePaperPreview, false);
  rec_long_parameter_change(kParameterPaperScale, GetPaperScale());
}

void pp_contrast_respond() {
  reload_grain();
  tell(kUpdatePaperPreview, false);
  rec_long_parameter_change(kParameterPaperContrast, GetPaperContrast());
}

void pp_brightness_respond() {
  reload_grain();
  tell(kUpdatePaperPreview, false);
  rec_long_parameter_change(kParameterPaperBrightness, GetPaperBrightness());
}

void toggle_invert_grain() {
  // The setting is read back through its getter for the palette and the recorder, so both report
  // what the paper now holds.
  set_grain_inverted(GetGrainInverted() ? 0 : 1);
  tell(kUpdatePaperPreview, false);
  palette_update_bool(kUpdateGrainInverted, GetGrainInverted(), false);
  rec_short_parameter_change(kParameterGrainInverted, GetGrainInverted() ? 1 : 0);
}

// Changes no preview: only the check box and the recorded parameter follow the setting.
void toggle_directional_paper_grain() {
  set_directional_grain(!GetDirectionalGrain());
  palette_update_bool(kUpdateDirectionalGrain, GetDirectionalGrain(), false);
  rec_short_parameter_change(kParameterDirectionalGrain, GetDirectionalGrain() ? 1 : 0);
}

void compute_paper_square(char** picture, Rect*, short mode) {
  // Any other mode, or a null picture, leaves the pixels untouched.
  if (mode != kPreviewMode || !picture) return;
  const short rows = pic_rows(picture), columns = pic_columns(picture);
  std::uint32_t* pixels = pic_pixels(picture);
  // The preview's own origin: the grain's, that painting uses, stays where it is.
  for (short y = 0; y < rows; ++y)
    grain_get_expanded(short(y - local_paper_org.y), short(-local_paper_org.x), columns,
                       pixels + std::size_t(y) * std::size_t(columns));
}

void paper_square_hit(palettes::palette_obj* object, const platform::Event* event) {
  platform::Backend* backend = window_object_hooks().backend;
  if (!event || !backend) return;
  // The cursor hook is optional, so it is tested both here and when the drag ends.
  if (auto setCursor = window_object_hooks().set_cursor) setCursor(205);
  // The click comes in the palette's content; the drag's moves come on the screen.
  platform::Point last = event->where;
  // Brings the click into screen coordinates to match the moves. With the content at (100, 200), a
  // click at (10, 15) becomes (110, 215), and a first move to (112, 214) shifts the origin by 2
  // and -1. Left unconverted, the preview would jump by the window's position.
  if (object && object->palette && object->palette->window) {
    const platform::Rect content = platform::contentRect(*object->palette->window);
    last = platform::Point{content.x + last.x, content.y + last.y};
  }
  platform::trackMouse(*backend, event->where, [&](platform::Point at) {
    // Each move adds only the step since the previous one, so `last` must be updated every time or
    // earlier steps would be counted again.
    local_paper_org.x = short(local_paper_org.x + (at.x - last.x));
    local_paper_org.y = short(local_paper_org.y + (at.y - last.y));
    last = at;
    tell(kUpdatePaperPreview, true);
  });
  if (auto setCursor = window_object_hooks().set_cursor) setCursor(-1);
}

void install_paper_palette_procedures() {
  using palettes::ProcSlot;
  palettes::register_control_procedure<ProcSlot::compute_paper_square>(compute_paper_square);
  palettes::register_control_procedure<ProcSlot::paper_square_hit>(paper_square_hit);
  // The sliders are tied to their procedures by these strings, so the spelling matters.
  palettes::set_slider_procedures("Set Paper Brightness", pp_brightness_changeproc, pp_brightness_stuffer);
  palettes::set_slider_procedures("Set Paper Contrast", pp_contrast_changeproc, pp_contrast_stuffer);
  palettes::set_slider_procedures("Set Paper Scale", pp_scale_changeproc, pp_scale_stuffer);
}
