// The palette object factories: an object of the class its type code names (ObjectClasses.def),
// made from a stored record or from a picture for a palette or one of its states.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "palettes/PaletteObj.h"

class picture;

namespace palettes {

// Reads the object whose record starts at `cursor`, `size` bytes being left there: the 76-byte
// header, then the record of the class its type names. Moves the cursor past both. Null after
// stop alert 11, the cursor where it was, for a type that names no class, a record shorter than
// its class's (header included), a record its class refuses or no memory; nothing past `size` is
// read.
palette_obj* unpack_object(const std::uint8_t*& cursor, std::size_t size, palettes::palette* owner,
                           TQueue* rb_groups);

// Makes an object of `type` from a picture (its bounds, its name), with `id` and flags 0, for
// `state` of `owner` or, without a state, for the palette itself, and links it first in that list.
// Types 1 and 3 also take `flag_a`, 2 and 30 `flag_a` and `group`, 9 and 11 `flag_b` (a picture
// menu, 29, has no use for it), 24 `group`. Null after reporting "no memory for object record" for a type
// that names no class made from a picture, or no memory.
palette_obj* add_object(palettes::palette* owner, palette_state* state, rb_group* group, short type, short id,
                        const ::picture* pic, bool flag_a, bool flag_b);

// Whether a type code has a class the factories make: from a record, from a picture.
bool object_class_from_record(short type);
bool object_class_from_picture(short type);

// The type codes with a class, in the table's order, with the size of their class record.
struct ObjectClassSize {
  short type;
  std::size_t record_size;
};
std::span<const ObjectClassSize> object_class_sizes();

}  // namespace palettes
