// The stacking-order commands of the Layers menu: one step forwards or back past the next item
// that overlaps, and to the top or bottom of the item's own list. An item never leaves its list:
// a group's member moves among that group's members, a group moves with all of its members.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class cruiser;

constexpr std::uint16_t kTokenFloatingFrontBack = 94;
constexpr std::uint16_t kTokenFloatingForwardBackward = 95;

// Each opens one undo frame (kind 5) labelled with its token, moves, redraws and rebuilds the list.
void forwards_one(cruiser* item);
void back_one(cruiser* item);
void bring_to_front(cruiser* item);
void send_to_back(cruiser* item);

// The menu commands: on the current document's current layer, then recorded; nothing without one.
void forwards_btn_proc();
void backwards_btn_proc();
void front_btn_proc();
void back_btn_proc();

// Token 95 (1 forward, 0 backward) and token 94 (1 front, 0 back), the direction in the flag field.
void rec_float_forward_backward(short forward);
void rec_float_front_back(short front);

// Rectangles' extents (signed 16-bit sides, 32-bit results).
long RectWidth(Rect const* r);
long RectHeight(Rect const* r);
