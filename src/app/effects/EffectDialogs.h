// The effects' dialogs: each asks the settings of its operation (in effects/) and answers true on
// OK with them written where the operation takes them, false on Cancel or when the dialog cannot
// be had (the settings as they were). The effects table names them in its dialog column.
#pragma once

#include <vector>

#include "app/effects/EffectCommandDialog.h"
#include "app/effects/GridOptionsDialog.h"
#include "raster/RasterTypes.h"

class canvas;
class picture;
struct BlobSettings;
struct MazeSettings;
struct queue;
struct element;
struct DropShadowSettings;
struct GlassSettings;
struct PlaceSettings;
struct ResizeRequest;

// Tonal control.
// Dialog 1185: the Huemotive editor; true on OK with the line built, ended by the end element.
bool huemotive_edit_dialog(std::vector<element>& line);
// Dialog 186: help on element name n (1-103), stepping with Previous and Next.
void element_help_dialog(short n);
bool cc_dialog();                                          // dialog 307: the document previews the curves
bool bc_dialog();                                          // dialog 2: the document previews the curve
bool hue_shift_dialog(picture* target, const Rect& rect);  // dialog 137 with its pane
// Dialog 138 with its pane; a press in the document picks the colour.
bool selective_color_dialog(picture* target, const Rect& rect);
// Dialog 139 of Colour Mask (titled so) or, with `select`, Colour Select.
bool color_mask_dialog(picture* target, const Rect& rect, bool select);
bool fade_dialog(const Rect& rect, picture* pic, short* percentage);  // dialog 26 with its pane
bool eq_dialog(bool layer, bool* entire);  // dialog 67: the document previews the table
// Dialog 104: the pane shows the target through the printer's separation.
bool enforce_printables_dialog(picture* target, const Rect& rect, bool obey_selection);
// Dialog 68: the number of levels with a pane.
bool posterize_dialog(picture* target, const Rect& rect, bool obey_selection);

// Fill: dialog 222 over pb_picture and totrect.
bool run_fill_dialog();

// Focus: Motion Blur's dialog 103 with its pane, Super Soften's dialog 192.
bool disc_filter_settings(picture* pic, Rect* rect, short kind, float* radius, float* a, float* b,
                          bool obey_selection);
bool get_soften(long* radius, bool* wrap);
// Dialog 90 of Glass Distortion over a live preview of `rect` of `pic`; OK stores the settings,
// Cancel puts them back (the mean slope keeps the last preview's).
bool glass_distortion_dialog(picture* pic, const Rect* rect, GlassSettings* settings);

// Surface Control: Apply Lighting's dialog 87 over a reduced image of the target; OK leaves the
// light list and the globals as it edited them.
bool collect_lighting(picture* target, const Rect& rect, bool use_mask);
// Apply Surface Texture's dialog 33 with its pane and light editor; Cancel puts back every
// setting and light.
bool surface_texture_dialog(picture* target, const Rect& rect);

// Spot Color's dialog 533, which makes spot layers until OK keeps or Cancel takes them back.
bool spot_color_dialog(picture* target, const Rect& rect);

// Esoterica: Blobs' plain dialog 86 (no preview); OK stores all six settings.
bool blobs_dialog(BlobSettings* settings);
// Esoterica: the Maze's dialog 404; OK stores the pattern, solution, seed and thickness and the
// two colours the swatches chose.
bool maze_dialog(MazeSettings* settings);
// Custom Tile's dialog 156 with its pane over `rect` of `target`; OK keeps the settings it moved,
// Cancel (and the program's quitting) puts every one back.
bool custom_tile_dialog(picture* target, const Rect& rect);
// Apply Marbling's dialog 80 over `area` of `source` (`document` unused): true on OK with the
// recipe and quality replaced.
bool collect_marbling(picture* source, picture* document, Rect* area, queue* steps, short* quality);

// Surface Control: Quick Warp's dialog 207 over the whole target in quick_warp_state(): true on
// OK with the three values stored. quick_warp_dialog_values reads the open dialog's values.
bool collect_quick_warp(double* power, double* angle_factor, short* type);
void quick_warp_dialog_values(short* type, long* power, long* angle);

// Objects: Create Drop Shadow's dialog 161 (alert 217 when it cannot be made); OK stores the
// settings field by field.
bool get_drop_shadow_parameters(DropShadowSettings* settings);

// Esoterica: Place Elements' dialog 403 (alert 217 when it cannot be made); OK stores every setting
// once the iteration count reads.
bool place_elements_dialog(PlaceSettings* settings);
// Esoterica: Growth's dialog 41 over `target` (the document or its current layer): presses in the
// document's window grow figures until OK keeps them or Cancel takes them back. False when the
// dialog could not be shown.
bool growth_dialog(canvas* doc, picture* target);

// Selection and masks: dialog 191 (above 50 pixels alert 403 keeps it open) and dialog 118.
bool get_feather_mask(long* amount, bool selection);
bool get_generate_settings(bool selection);

// Canvas: Resize (dialog 62), Rotate Canvas (dialog 42) and Canvas Size (dialog 163, alert 217
// when it cannot be had; margins that would cut away every row or column keep one).
bool resize_dialog(ResizeRequest& request);
bool rotate_canvas_dialog(double* degrees);
bool get_canvas_size_parameters(picture* target, short* top, short* left, short* bottom, short* right);

// Orientation: Rotate (dialog 42) and Scale (dialog 96), each with the selection's outline over the
// document that its handles drag; the settings go into the commands' state.
bool rotate_selection();
bool scale_selection();

// Focus: Path Blur's dialog 402, its Bias over a preview while a drag in the document draws the
// path; true on OK with the bias stored (Cancel puts the bias back and keeps a drawn path).
bool path_blur_dialog(picture* target, const Rect& rect);
// Surface Control: Image Warp's dialog 148, its view warped by each drag; true on OK with the
// fields in image_warp_settings().
bool image_warp_dialog(picture* source, const Rect& rect);
// Dialog 63 of Distort over the quadrilateral drawn on the document; OK shapes distort_state().
bool distort_selection();
// Dialog 64 of Make Fractal Pattern over its preview; OK writes fractal_settings().
bool fractal_dialog();
// Focus: Zoom Blur's dialog 401, the effect frame's, with a press in the document window picking
// the centre; the pane follows each pick.
namespace effects {
bool zoom_blur_dialog(const EffectCommand& effect, picture* target, const Rect& rect);
}  // namespace effects
