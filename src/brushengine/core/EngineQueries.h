// Read-only questions that stores, wells and plug-in brushes ask of the engine: the clone source
// and its offset, the clone buffers, the current radius and the stroke direction.
#pragma once

#include <cstdint>

#include "picture/model/Picture.h"

// The clone source (none when there is none), the clone offset, and whether the source is a
// pattern, whose reads wrap around.
void get_clone_info(picture** source, short* delta_h, short* delta_v, bool* is_pattern);
// The clone buffer with its rows and columns, and the composited row buffer with its width.
void get_brush_buffers(uint32_t** clone_buffer, short* height, short* width, uint32_t** composite_buffer,
                       short* composite_width);
int32_t get_brush_radius();  // 16.16 pixels
int32_t get_stroke_direction();
// The stroke output's direction and pressure at the current dab, which the stores read too.
constexpr float kNoStrokeDirection = 100.0f;
extern float stroke_direction;   // radians in [0, 2 pi); kNoStrokeDirection before one is known
extern int32_t stroke_pressure;  // 16.16  // 16.16 radians; 100.0 while the stroke has no direction yet
