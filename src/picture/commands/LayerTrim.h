// Trimming a floating layer to its content for the plug-in interface: the content moves to the
// picture's origin and the picture shrinks to it.
#pragma once

class layer;

// Recomputes the layer's bounds, moves the content of every plane (the second plane included) to
// (0, 0), fills what it leaves with each plane's fill value, shrinks the picture to the content and
// drops the whole tiles it no longer needs. The layer stops being floating and its origin becomes
// its bounds' top-left. False when no row buffer can be had.
bool convert_layer_to_floater(layer* l);
