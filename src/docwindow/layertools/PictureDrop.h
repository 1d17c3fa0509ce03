// A picture dropped on a document window from outside the program: it becomes a new layer of the
// document, centred where it was let go, on top and selected, one step to undo; the layer adjuster
// becomes the tool.
#pragma once

#include "base/Geometry.h"

class layer;
class picture;
class TsryEditArea;

// The layer made of `source`'s pixels (opaque) centred on the screen point; null when it cannot be
// made, and then the document is as it was.
layer* drop_picture_as_layer(TsryEditArea& area, picture const& source, platform::Point screen);
