// The pictures every legacy palette shares, read from resources when the workspace's palettes are
// set up: the background pattern behind palette objects and the drawer bottom ('T3BP'), the parts
// of the standard button and the narrow slider ('T3BB') and the button's shadow ('T3BS'). They are
// kept in palettes_state; a picture that is missing or damaged leaves its place empty, and what
// draws with it draws nothing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace palettes {

// A 'T3BP' resource as read (host order): the pixel size, two colours, the size, the pixels.
struct PatternPicture {
  char** picture = nullptr;  // a pic buffer header (0, 0, rows, columns), then the pixels
  bool one_byte = false;     // one byte a pixel (grey), else four
  std::uint32_t color_1 = 0, color_2 = 0;
};
// Turns 'T3BP' data into a pattern. False, nothing made, for data shorter than its header or its
// pixels, a pixel size other than 0 (four bytes) or 1 (one), a size below 1 or no memory.
bool read_pattern_picture(const std::uint8_t* data, std::size_t size, PatternPicture& out);

// 'T3BP' 0, searched from the settings file through every open resource file, becomes the palette
// background. When the resource is there the previous background goes, even when the new one
// cannot be read.
void restore_palette_background();
// 'T3BP' 7 of the settings file (of the program's resources while the settings file has none)
// becomes the drawer bottom, in the same way.
void restore_drawer_bottom();
// 'T3BB' 1 to 4 and 'T3BS' 4 to 6 of the application's resource file become the button's left,
// right and middle, the narrow slider and the three shadow parts, in that order, the first
// missing or damaged one ending the reading; the sizes come from their frames.
void restore_button_parts();
// Lets every interface picture go (shut-down, tests).
void dispose_interface_pictures();

}  // namespace palettes
