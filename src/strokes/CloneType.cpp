#include "strokes/CloneType.h"

uint8_t clone_type = 0;
bool reset_clone_points_on_brush_build = true;

void set_clone_type(uint8_t type, bool from_variant, bool reset_points) {
  (void)from_variant;  // the clone palette follows the type once it exists
  (void)reset_points;
  clone_type = type;
}
