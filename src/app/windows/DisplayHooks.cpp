#include "app/windows/DisplayHooks.h"

#include <algorithm>

#include "app/base/ShellGlobals.h"
#include "app/selection/SelectionHooks.h"
#include "app/shapes/ShapeHooks.h"
#include "colour/TessaryCMM.h"
#include "docwindow/grids/ViewOverlays.h"
#include "docwindow/view/TsryEditArea.h"
#include "documents/FrameStack.h"
#include "materials/patterns/PatternState.h"
#include "picture/hooks/BandImagingHooks.h"
#include "picture/hooks/DisplayHooks.h"
#include "picture/display/DrawPicture.h"
#include "picture/display/TileRasterizer.h"

namespace app {

namespace {

DisplayArea* DisplayAreaOf(TsryEditArea* area) { return area; }
bool ScriptPlaying() { return full_playback; }
int32_t OutputPreview(uint32_t* pixels, int width, Rect const& r) {
  return GetTessaryCMM().OutputPreview(CMBitMap{pixels, width * 4}, pixels,
                                       CMRect{r.top, r.left, r.bottom, r.right});
}

}  // namespace

void install_frame_stack_hooks() { band_imaging_hooks().tracing_frames = tracing_frames; }

bool connectDisplay(AppContext&, std::string&) {
  display_hooks().display_area = DisplayAreaOf;
  display_hooks().script_playing = ScriptPlaying;
  display_hooks().output_preview = OutputPreview;
  // The library's pattern is drawn and cloned from at its scale, never as a document.
  display_hooks().current_pattern = GetCurrentPatternFromLibrary;
  display_hooks().pattern_scale = GetPatternScale;
  // What the band imaging asks of the selection (masks shown, blends of restored pixels) and of
  // the documents (onion-skin frames).
  install_mask_restore_hooks();
  install_mask_display_hooks();
  install_frame_stack_hooks();
  init_movies();  // no frame stack is open yet
  install_shape_display();
  // The grid and the guides lie over the picture in every band.
  display_hooks().overlays_shown = view_overlays_shown;
  display_hooks().draw_overlays = draw_view_overlays;
  // The colour management (its profiles and the preview transform) is made by the workspace
  // interface's step, still before the first document is drawn: made here too, its profile
  // search and its styles file would be done twice at every start.
  return true;
}

void pushDisplaySettings(const prefs_record& prefs) {
  display_settings().colour_managed_preview = prefs.color_management_on != 0;
  display_settings().tracing_opacity = std::clamp(prefs.tracing_paper_opacity, 0.0f, 1.0f);
  rasterizer_settings().area_averaging = (prefs.option_bits & kPrefAveragedDisplay) != 0;
}

void releaseDisplay() { deinitializeDisplayCode(); }

}  // namespace app
