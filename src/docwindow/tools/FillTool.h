// The paint bucket (tool 28): a press fills at once or starts a drag whose rectangle, centred on
// the press, limits a colour or cel fill; the release fills. Command combinations adjust layers
// and Option picks a colour, as with the other tools; a locked layer is not filled.
#pragma once

#include "docwindow/tools/Tool.h"
#include "raster/RasterTypes.h"

class canvas;

// Frames smaller than this on the screen (both ways) do not limit the fill.
constexpr short kBucketLimitMinimum = 16;
constexpr short kBucketDragCursor = 2;
constexpr short kBucketCursor = 200;  // shown in colour over the document, and while a fill runs
constexpr short kBucketLockedCursor = 160;
constexpr short kBucketLockedAlert = 606;

// The limit rectangle of a drag from centre `c` to the pointer at `p` (target coordinates): the
// pointer and its mirror image through the centre are opposite corners.
Rect bucket_limit_of(Point c, Point p);
// A press at target point (x, y) of `doc`: fills at once (false) or asks for the drag (true).
// During playback the point is taken as it stands and the limit as played back. A click on a
// layer just converted to an image layer fills at once without a limit.
bool bucket_click(canvas* doc, short x, short y, bool playback, bool converted = false);
// The current layer of `doc` made an image layer the bucket can fill, when it is of another kind
// (asking first, but not during playback); false when the click is to do nothing. `converted`
// tells whether a conversion happened.
bool bucket_make_fillable(canvas* doc, bool playback, bool& converted);
// The end of a drag: `frame` is the limit's frame in window pixels (its size decides whether the
// limit holds); the limit is clipped to the target, the fill runs and is recorded.
void bucket_release(canvas* doc, Rect const& frame);

class CFillTool : public CTool {
 public:
  void OnMouseDown(DocEvent const& event) override;
  void OnMouseMove(DocEvent const& event) override;
  void OnMouseUp(DocEvent const& event) override;
  void OnTrackCursor(DocEvent const& event) override;
  bool ChangePaletteState() override;
  void BeginTool(short previousTool) override;

 private:
  Rect screen{0, 0, 0, 0};  // the frame shown, document coordinates
  bool shown = false;
  bool picking = false;  // Option pressed: the dropper has the drag
};
