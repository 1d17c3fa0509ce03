// The least of the selection paths that the layer attribute commands call: removing a picture's
// representative paths, and turning its outlined paths back into rendered ones. Installed into the
// picture model's frisket hooks at start-up. Rasterising paths into the selection mask is the path
// code's and is not installed here.
#pragma once

class picture;

// Unlinks and frees every representative path (members of path groups included; member groups
// stay even when empty), then every top-level path group left empty.
void delete_all_representatives(picture* p);
// Every outlined path (flag 0x2) becomes rendered (0x2000), at any depth; the menus follow.
void rerender_all_friskets(picture* p);
