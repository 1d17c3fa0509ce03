// The pixel value shown around a document, outside its canvas.
#pragma once

#include <cstdint>

extern uint32_t window_background_color;
