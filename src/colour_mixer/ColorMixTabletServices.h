// Reads pen samples for the mixer pad: from the tablet spooler's packets when there are any, else
// from the mouse (pressure, tilt and bearing 0).
#pragma once

#include "brushengine/core/ColorMixPoints.h"
#include "colour_mixer/ColorMixView.h"

class CColorMixTabletServices {
 public:
  // One sample in window coordinates; true when it came from the mouse (tilt and bearing are
  // then 0 too; a packet leaves them as they were).
  bool GetPoint(const ColorMixView& view, CColorMixTabletPoint& sample) const;
  // The newest sample: drains the packets arriving within 2 ticks, or polls the mouse for at most
  // 2 ticks. True when it came from the mouse.
  bool GetLatestPoint(const ColorMixView& view, CColorMixTabletPoint& sample) const;
};
