// The brush tool: turns pointer and tablet input into brush strokes. A press checks that the
// brush may paint on the current layer and starts the stroke; every tablet packet while the
// button is held is damped, filled in with in-between points along a cubic, optionally held to a
// line or pulled onto a vector shape, and handed to the draw-point processor; the release drains
// the packets, lays the last point and ends the stroke. The same tool answers the modifier
// shortcuts of painting (layer adjuster, dropper, brush resizing, clone points).
#pragma once

#include <cstdint>

#include "brushengine/core/BrushTracking.h"
#include "docwindow/tools/Tool.h"
#include "raster/RasterTypes.h"
#include "strokes/StrokeDriver.h"

struct BrushDefinition;
class canvas;

// What a press (or a hover) with these modifiers does; see BrushToolModifiers.h.
enum class BrushClickAction : std::uint8_t {
  kPaint,
  kResize,
  kLayerAdjust,
  kDropper,
  kCloneSource,
  kCloneDest
};

// The stroke state: one set for the program, since one stroke runs at a time.
struct BrushStrokeState {
  bool tracking = false;                 // a freehand stroke runs between press and release
  bool straightLine = false;             // strokes are straight segments between clicks
  bool constrained = false;              // Shift at the press: the stroke keeps to a line
  int32_t constraintOrigin[2] = {0, 0};  // 16.16 picture point of the stroke start
  double constraintAngle = 0;            // radians, chosen once per constrained stroke
  bool constraintAngleSet = false;
  bool jitterPassed = false;       // the pointer has left the 10-pixel circle around the origin
  int32_t lastWindow[2] = {0, 0};  // the last packet position accepted, 16.16 window
  BrushSavePnt ring[4] = {};       // the last four packets (window coordinates, damped)
  BrushSavePnt newestRaw = {};     // the newest packet before damping: where the pointer was
  int ringWrite = 0;               // the next entry written
  int ringCount = 0;               // packets this stroke
  std::uint32_t modifiers = 0;     // the press's modifier bits
  bool strokeAny = false;          // a stroke point has been produced
  bool snapping = false;           // points are pulled onto a vector shape
  bool fromPackets = false;        // the spooler delivers this stroke's points; else the events do
  BrushSavePnt lastPacket = {};    // the last packet read, as the spooler gave it
  uint64_t lastLaidTicks = 0;      // when a packet was last laid, in the program's ticks

  // The straight-line style: a polyline of straight segments, one a click.
  bool segmentOriginSet = false;   // the polyline's first point is placed
  Point rubber[2] = {};            // the rubber band shown: segment start and pointer, window
  int32_t segmentOrigin[2] = {};   // 16.16 picture point of the first click
  int32_t lastSegmentEnd[2] = {};  // 16.16 picture point where the last segment ended
  Point originWindow = {};         // the origin marker's centre, window
  bool rubberDrawn = false;
  bool originMarkerDrawn = false;

  // The newest ring entry, and the one before it.
  BrushSavePnt& Newest() { return ring[(ringWrite + 3) % 4]; }
  BrushSavePnt& BeforeNewest() { return ring[(ringWrite + 2) % 4]; }
  // Entry `i` of the four, oldest first (meaningful once four are in).
  BrushSavePnt const& Oldest(int i) const { return ring[(ringWrite + i) % 4]; }
};
BrushStrokeState& brush_stroke_state();

// What the tool asks of the shell above the document window, installed at start-up. A missing
// entry: no alert shows, no build problem is known, the variant is not rebuilt, the align-to-path
// toggle is off.
struct BrushToolHooks {
  short (*stop_alrt)(short id) = nullptr;     // a plain stop alert template
  short (*stop_alert)(short id) = nullptr;    // a stop alert showing message `id`
  short (*caution_alrt)(short id) = nullptr;  // a caution alert template: the item hit
  // The current brush cannot be built now (the user was told when it matters).
  bool (*build_problem)() = nullptr;
  void (*build_current_variant)(bool interactive) = nullptr;
  bool (*toggle_to_path)() = nullptr;  // the align-to-path toggle
  // Where a stroke ends; the stroke driver's draw_end unless a test records it.
  void (*stroke_end)() = nullptr;
  // A line for the program's log (a tool brush that could not be stored).
  void (*log_message)(char const* text) = nullptr;
  // A press that resizes the brush by dragging; true while the drag lasts.
  bool (*resize_brush)(DocEvent const& event) = nullptr;
};
BrushToolHooks& brush_tool_hooks();

class CBrushTool : public CTool {
 public:
  ~CBrushTool() override;

  void OnMouseDown(DocEvent const& event) override;
  void OnMouseMove(DocEvent const& event) override;
  void OnMouseUp(DocEvent const& event) override;
  void OnTrackCursor(DocEvent const& event) override;
  void BeginTool(short previousTool) override;
  void EndTool(short nextTool) override;
  void EraseGhost(TsryEditArea* area, bool redraw) override;
  void AbortAction() override;
  void ResetAction() override;
  // Closes a straight-line polyline back to its first click; false when none is open.
  bool OnEnterKey() override;
  bool IsBrushingTool() override { return true; }

  // Starts a freehand stroke: true when one started.
  bool track_down(DocEvent const& event);
  // Lays the points of every packet waiting; the number of new packets.
  int track_move(DocEvent const& event);
  // Drains the packets, lays the tail on to where the button came up and ends the stroke.
  void track_up(DocEvent const& event);

  // The straight-line style's twins: a click places the origin or starts a segment, the drag
  // shows the rubber band, the release lays the segment.
  bool track_down_segmented(DocEvent const& event);
  void track_move_segmented(DocEvent const& event);
  void track_up_segmented(DocEvent const& event);

  bool EraserDabSwitched() const { return eraserDab; }

 protected:
  // The paint checks of a press, in order; false when one refused (its alert shown).
  bool PaintChecks(DocEvent const& event);
  // Puts an eraser's dab type back after a stroke that switched it for a liquid-ink layer.
  void RestoreEraserDab();
  // One packet in window coordinates through damping, the line constraint and the in-betweens.
  void LayPacket(DocEvent const& event, BrushSavePnt packet);
  // The in-betweens of the segment between the middle two of four packets (window coordinates),
  // from the `from`th on, each to the picture, onto the constraint line and through shape snapping.
  void QueueInBetweens(DocEvent const& event, BrushSavePnt const (&four)[4], int from);
  // The stroke's tail: the curve on through the packets it has not reached, to the release point.
  void LayTail(DocEvent const& event);
  // A picture point through shape snapping to the draw-point processor.
  void QueueSnapped(BrushSavePnt point);
  // The shape snapping flag from these modifiers; `atStart` also shows it when Option+Shift
  // turned it on (the press); later only the Option+Shift case is shown.
  bool SnappingFor(DocEvent const& event, std::uint32_t modifiers, bool atStart);

  bool eraserDab = false;  // an eraser's dab type was switched to liquid ink for this stroke
};

// The current brush: the substitute brush in force, else the current variant.
BrushDefinition& brush_in_use();

// The brush property bar's draw style: true for straight segments between clicks.
void external_set_draw_style_brush(bool straight);
bool get_draw_style_brush_value();
// Holds the segment from `from` to `to` (window points) to the nearest multiple of 45 degrees.
void constrain45(Point* from, Point* to);
// Takes the straight-line origin marker off the window (when it shows).
void remove_segment_origin(TsryEditArea& area);

// In the brush creator's preview area: makes the right layer current for the brush in use.
void activate_proper_layer(canvas* doc);
