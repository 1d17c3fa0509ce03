// Trimming: a layer is cut down to the rectangle of its pixels that are not fully transparent.
#pragma once

class cruiser;
class layer;

// A group trims each member in turn (groups recursively) and takes the rectangle of the result;
// any other item goes to trim_item. The caller opens the undo frame.
void trim_proc(cruiser* item);

// An image layer without the floating margin loses its fully transparent rows and columns on every
// side; a layer with nothing opaque, and any other kind of layer, is left as it is.
void trim_item(layer* item);
