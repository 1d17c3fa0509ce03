// The clone marker: a cross in the clone source's window at the place the brush takes its colour
// from while it paints. It is an overlay of its own above the window, drawn with cairo and taken
// off by showing the window under it again; the window's pixels are never touched.
#pragma once

#include "raster/RasterTypes.h"

struct CloneMarkerState {
  bool onscreen = false;
  Point picture{0, 0};  // (v, h) in the source picture
  Point window{0, 0};   // (v, h) in the source window
};
CloneMarkerState& clone_marker_state();
inline bool& clone_marker_onscreen = clone_marker_state().onscreen;
inline Point& last_clone_marker_ps = clone_marker_state().picture;
inline Point& last_clone_marker = clone_marker_state().window;

// The stroke's first point: the marker is not shown yet.
void init_clone_marker();
// Moves the marker to the source picture's point (h, v), when the source is a document with a
// window whose image area is visible.
void update_clone_marker(short h, short v);
// Draws the marker at its remembered place, clipped to the image area of the source's window.
void redraw_clone_marker();
void remove_clone_marker();

// The arm of the cross on either side of its centre, in window pixels.
constexpr short kCloneMarkerArm = 8;
