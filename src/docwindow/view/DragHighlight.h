// The frame a document window shows while files dragged from elsewhere are over it, where a drop
// would go: one window at a time.
#pragma once

#include <cstdint>

class TsryEditArea;

// The frame's colour and width.
constexpr std::uint32_t kDragHighlightColour = 0xFF3070D0u;
constexpr int kDragHighlightWidth = 2;

// Shows the frame in `area`'s window (none: in no window), taking it from the window that had it;
// each window whose frame came or went is drawn again.
void show_drag_highlight(TsryEditArea* area);
TsryEditArea* drag_highlighted_area();
// Draws the frame inside the window's picture area when `area` has it (after the picture).
void draw_drag_highlight(TsryEditArea& area);
// A window going away takes its frame with it.
void forget_drag_highlight(TsryEditArea* area);
