// The stroke driver: between the tools that make stroke points (the brush tool, script playback,
// replays) and the brush engine. It chooses the drawing target, moves each point into the
// target's coordinates, keeps the stroke for replay, hands the point to the engine, lets the user
// cancel, and at the end closes the undo frame and warns about strokes the selection hides.
#pragma once

#include <cstdint>

#include "brushengine/core/BrushTracking.h"
#include "raster/RasterTypes.h"

class picture;
struct BrushDefinition;

extern bool stroke_aborted;       // the user cancelled the current stroke
extern bool recording_stroke;     // the stroke's points are being kept
extern bool recording_for_multi;  // the stroke is a Multi guide path: kept and shown, not painted
extern bool stroking_selections;  // the stroke-selection command runs
extern bool stroke_record;        // user mode: the next stroke is kept (one stroke)
extern bool stroke_playback;      // user mode: a click replays the kept stroke
extern short stroke_modifiers;    // the stroke's event modifier bits; 0x0800 the Option key
extern Rect jitter_stroke_rect;   // the window rectangle of the Multi guide path
extern int32_t stroke_ox, stroke_oy, stroke_px, stroke_py;
extern uint32_t stroke_color;
extern uint32_t jitter_color, jitter_fore_rgb_color, jitter_fore_hsv_color;

constexpr short kOptionKeyModifier = 0x0800;
constexpr int16_t kStrokeTypeMulti = 1;

// Puts clone_source back as it was when the guard was made. With the rubber stamp tool current,
// the document being painted is its own clone source meanwhile.
class CloneSourceSaver {
 public:
  CloneSourceSaver();
  ~CloneSourceSaver();
  CloneSourceSaver(CloneSourceSaver const&) = delete;
  CloneSourceSaver& operator=(CloneSourceSaver const&) = delete;

 private:
  picture* saved;
};

// Whether the brush clones: its clone-sample flag, or a cloning method category.
bool is_cloning_brush(BrushDefinition const& brush);

// A Multi stroke of a cloning brush paints every copy in the clone colour under its start (a
// point in target coordinates): into jitter_color and jitter_fore_rgb_color.
void pick_up_multi_clone_colour(BrushSavePnt const& pt);

// The entries of a stroke; points in document coordinates, 16.16. The last three arguments of
// the first point are accepted and not used.
void draw_first_point(BrushSavePnt* pt, bool = false, picture* = nullptr, short = 0);
void draw_next_point(BrushSavePnt* pt);
void draw_end();

// The driver's own calls into the engine, `pt` in target coordinates; replays use them too.
int brush_first_point(BrushSavePnt* pt);
int brush_next_point(BrushSavePnt* pt, bool check_abort);
