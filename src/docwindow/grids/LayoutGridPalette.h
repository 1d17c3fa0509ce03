// The layout grid's card (card 45): the twin of the golden-ratio grid's card for
// get_active_layout_grid(), with the two locks that keep the division counts and the sizes equal
// (turning one on copies the vertical value onto the horizontal one).
#pragma once

struct slider;

namespace layout_grid_categories {
constexpr short kPresets = 465, kAddPreset = 466, kDeletePreset = 467, kVerticalColor = 468,
                kHorizontalColor = 469, kOpacity = 470, kVertical = 471, kHorizontal = 472, kEnable = 473,
                kVerticalShown = 474, kHorizontalShown = 475, kDivisionsSync = 476, kSizesSync = 477,
                kSizeVertical = 478, kSizeHorizontal = 479, kAngle = 480;
}

void update_layout_grid_controls(bool clearPreset);

void set_enable_layout_grid(bool on);
void toggle_enable_layout_grid();
void set_layout_grid_vertdiv(long value);
void set_layout_grid_horzdiv(long value);
void set_layout_grid_vert_size(long value);
void set_layout_grid_horz_size(long value);
void set_layout_grid_angle(long value);
void set_layout_grid_opacity(long value);
void set_enable_layout_div_sync(bool on);
void set_enable_layout_size_sync(bool on);
void set_enable_layout_vert_color(bool on);
void set_enable_layout_horz_color(bool on);

struct LayoutGridSliders {
  long vert = 0, horz = 0, size_vert = 0, size_horz = 0, opacity = 0, angle = 0;
};
LayoutGridSliders& layout_grid_sliders();

void layout_grid_vertdiv_stuffingproc(slider* s);
void layout_grid_vertdiv_changeproc();
void layout_grid_horzdiv_stuffingproc(slider* s);
void layout_grid_horzdiv_changeproc();
void layout_grid_opacity_stuffingproc(slider* s);
void layout_grid_opacity_changeproc();
void layout_grid_angle_stuffingproc(slider* s);
void layout_grid_angle_changeproc();
void layout_grid_vert_size_stuffingproc(slider* s);
void layout_grid_vert_size_changeproc();
void layout_grid_horz_size_stuffingproc(slider* s);
void layout_grid_horz_size_changeproc();
