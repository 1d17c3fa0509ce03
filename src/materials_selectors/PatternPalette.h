// The Patterns card's own controls: the offset slider and the pattern square, which shows the
// clone source from the square's origin and moves that origin under a drag.
#pragma once

#include "raster/RasterTypes.h"

struct slider;
namespace palettes {
class palette_obj;
}
namespace platform {
struct Event;
}

// The offset slider points at the offset (0 to 1 as 16.16).
void pat_offset_stuffer(slider* s);
// While the slider moves: the pattern takes the offset, the square and the slider follow at once.
void pat_offset_changeproc();

// The pattern square (mode 2 only): each row from the clone source at the square's origin.
void compute_pattern_square(char** picture, Rect* rect, short mode);
// A drag over the square moves its origin against the pointer and draws it again as it goes.
void pattern_square_hit(palettes::palette_obj* object, const platform::Event* event);

// The card's procedures under their names and numbers.
void install_pattern_palette_procedures();
