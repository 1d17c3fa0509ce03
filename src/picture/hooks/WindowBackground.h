// The pixel value shown around a document, outside its canvas. The document window sets it; the
// extended compositor reads it.
#pragma once

#include <cstdint>

extern uint32_t window_background_color;
