// The pictures palette records name: 'T3PC' resources holding one pic buffer (its rectangle, then
// 32-bit pixels), read from the resource chain in the program's byte order.
#pragma once

namespace palettes {

// Whether 'T3PC' `id` exists; when it does not, "T3PC loaded failed, id = <id>" is reported.
bool find_object_picture(short id);
// A pic buffer copied from 'T3PC' `id` (the caller owns it); null, reported as above, when the
// resource is missing or too short for the rectangle it gives.
char** load_object_picture(short id);
// A copy of a pic buffer given to an object (the caller owns it). Null after stop alert 11 when it
// cannot be made: an empty or inverted rectangle, a buffer shorter than its rectangle needs, or no
// memory for the copy.
char** copy_object_picture(char** pic);

}  // namespace palettes
