// The PostScript of one page of print types 2 to 4: the procedure definitions on the job's first
// page, the image as hexadecimal sample rows, the shape layer, colour annotations and, on a
// separation plate, its screen, registration marks and colour bar. Every fragment is an entry of
// string list 5.
#pragma once

#include <cstdint>

class IPSWriter;
class canvas;
struct PageLayout;

// The printing profiles read four bytes a pixel in memory: one ignored, then red, green and blue,
// whatever the host's byte order.
void profile_order(std::uint32_t const* pixels, unsigned char* out, short count);
// Packs 32-bit pixels into red, green and blue bytes; `out` may be the pixels' own memory.
void convert4to3(std::uint32_t const* pixels, unsigned char* out, short count);
// Byte i becomes pixel i's luminance, (30 red + 59 green + 11 blue) / 100, over the buffer's start.
void luminance_extract(std::uint32_t* pixels, short count);
// Each byte becomes 255 minus itself.
void invertbuf(unsigned char* bytes, short count);

// The samples of a page's rows: 4 with the CMYK printing profile, 3 for RGB, 1 for a plate or
// greyscale (plate 0 to 3 a separation plate, -1 the composite, -2 greyscale).
int page_samples_per_pixel(short plate);

struct PostScriptPage {
  canvas* doc = nullptr;
  PageLayout const* layout = nullptr;
  short plate = -1;
  bool shape_layer = false;  // some shape or text layers print as paths
  bool annotations = true;   // colour annotations are shown
};

// Writes the page through the writer. `row` holds at least 4 x image width + 16 bytes. False when
// a session error or a cancel stopped the rows: the rest of the page is not written.
bool write_postscript_page(IPSWriter* writer, PostScriptPage const& page, std::uint32_t* row);
