// What the document window hands to the Brush Creator whose edit area it shows: the creator lays
// its own views around the scratch pad and answers the window's events before the document does.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class BrushLabEvents {
 public:
  virtual ~BrushLabEvents() = default;
  // The window's content is being drawn (before the picture and the controls).
  virtual void windowUpdate() = 0;
  // Content coordinates. False: the click goes on to the document (the user paints on the pad).
  virtual bool windowMouseDown(Point local, uint32_t modifiers) = 0;
  // True: the creator set the cursor, and the document's brush outline goes.
  virtual bool windowTrackCursor(Point local, uint32_t modifiers) = 0;
  virtual void windowToolTip(Point local) = 0;
  virtual void windowActivate(bool active) = 0;
  // The window's content grew by (dw, dh).
  virtual void windowResized(int dw, int dh) = 0;
  // Another document became current, or the creator did again.
  virtual void documentSwitchedAway() = 0;
  virtual void documentSwitchedTo() = 0;
  // The tool current before the creator took the brush tool; -1 none.
  virtual short getSaveTool() const = 0;
  // The scratch pad filled again with its background.
  virtual void clearScratchPad() = 0;
};
