// The paper palette's controls: the scale, contrast and brightness sliders, Invert and
// Directional, and the preview square that a drag moves over the paper without moving the grain
// that brushes paint with.
#pragma once

#include "raster/RasterTypes.h"

struct slider;
namespace palettes {
class palette_obj;
}
namespace platform {
struct Event;
}

// Tells every paper control the current values.
void init_paper_textures();

void pp_scale_stuffer(slider* s);
void pp_contrast_stuffer(slider* s);
void pp_brightness_stuffer(slider* s);
// While a slider moves: the value into the paper, the grain reloaded and the controls told.
void pp_scale_changeproc();
void pp_contrast_changeproc();
void pp_brightness_changeproc();
// On release: reloaded, told, and recorded as a parameter change.
void pp_scale_respond();
void pp_contrast_respond();
void pp_brightness_respond();

void toggle_invert_grain();
void toggle_directional_paper_grain();

// The preview square (mode 2 only): each row from the grain at the preview's own origin.
void compute_paper_square(char** picture, Rect* rect, short mode);
// A drag over the preview moves its origin by the pointer's movement and draws it again.
void paper_square_hit(palettes::palette_obj* object, const platform::Event* event);
// The preview's origin, apart from the grain's.
struct PaperPreviewOrigin {
  short x = 0;
  short y = 0;
};
extern PaperPreviewOrigin local_paper_org;

// The palette's procedures under their names and numbers.
void install_paper_palette_procedures();
