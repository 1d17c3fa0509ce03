// A picture's wrap-around settings as one value: a pattern that tiles the plane seamlessly, plainly
// (mode 1), with rows of tiles shifted sideways (mode 2) or columns shifted down (mode 3) by `shift`
// pixels. The picture keeps them in its wrap fields; the samplers read them through `wrap_of`.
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
void set_wrap(picture* p, const picture_wrap& wrap);
// Back to plain: no wrap and nothing kept.
void forget_wrap(picture* p);
