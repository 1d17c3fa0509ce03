// Dragging a floater out of the image portfolio's list onto a document places it where it is let
// go: the outline the drag shows is the floater's size at the current view's scale, and the
// floater lands with that outline's centre under the pointer.
#pragma once

#include <string>

#include "materials/portfolios/PortfolioFiles.h"
#include "raster/RasterTypes.h"

// The outline's height and width (window pixels) of the floater whose record is at `pointer`;
// false without a current view or when the record is not a floater's.
bool image_tear_off_setup(attr_pointer pointer, short* height, short* width);
// Places the floater `name` (its record at `pointer`) with the outline's centre at screen point
// `global` (v, h), when that lies over a document window's page; that document becomes the current
// one. False when nothing was placed (a palette, a title bar, the desktop).
bool image_tear_off(attr_pointer pointer, const std::string& name, Point global, short height, short width);
