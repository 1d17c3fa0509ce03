#include "picture/hooks/WindowBackground.h"

// A neutral mid grey, opaque.
uint32_t window_background_color = 0x00A0A0A0;
