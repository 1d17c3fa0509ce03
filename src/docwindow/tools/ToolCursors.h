// The cursors the document window's tools share (resource ids), and showing one.
#pragma once

#include "docwindow/ShowToolCursor.h"

constexpr short kResizeCursor = 2, kRotateCursor = 140, kDropperCursor = 204, kHandCursor = 205,
                kZoomInCursor = 208, kZoomOutCursor = 209;
