// A picture's wrap-around settings: a pattern that tiles the plane seamlessly, plainly (mode 1),
// with rows of tiles shifted sideways (mode 2) or columns shifted down (mode 3) by `shift` pixels.
//
// The settings are kept beside the picture, keyed by the picture, until the picture record carries
// them itself; everything reads and writes them through these three functions only.
#pragma once

#include <cstdint>

class picture;

struct picture_wrap {
  bool enabled = false;
  short mode = 0;
  short shift = 0;
  short extra[2] = {0, 0};  // further pattern values kept with the settings
};

picture_wrap wrap_of(const picture* p);
// Settings that do not wrap and carry nothing are simply forgotten.
void set_wrap(const picture* p, const picture_wrap& wrap);
// A picture that goes away forgets its settings, so that a new one at its address starts plain.
void forget_wrap(const picture* p);
