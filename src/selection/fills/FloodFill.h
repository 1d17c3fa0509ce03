// Finding the region a click means: every pixel 4-connected to a seed that lies in a limit
// rectangle and passes a match rule is marked in a one-bit array as large as the picture
// searched. Nothing is painted here; the fills and the magic wand turn the marks into paint or
// selection. One search runs at a time; its parameters are the program-wide fill values.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class canvas;
class picture;
struct mask_entry;

// Match rules.
enum FillMatch : short {
  kMatchColour = 1,     // the colour bytes equal the seed's
  kMatchWand = 2,       // the magic wand's colour set holds the colour
  kMatchCel = 3,        // the picture's top byte is above match_luminance_min
  kMatchTolerance = 5,  // within tolerance + feather of the seed
};

struct FillValues {
  canvas* pb_buffer = nullptr;    // the document of the fill
  picture* pb_picture = nullptr;  // the picture searched: the document or one of its layers
  Rect rt_limit{0, 0, 0, 0};      // coordinates of pb_picture
  uint8_t* bitset = nullptr;      // one bit per pixel, most significant bit first
  int bitrowbytes = 0;
  Rect totrect{0, 0, 0, 0};  // the bounds of the marks
  uint32_t seed_pix = 0;     // the seed's colour (the whole value on a mask channel)
  uint32_t seed_mask = 0;    // the seed's top byte, kept in the top 8 bits
  short match_type = kMatchColour;
  short fill_tolerance = 0;
  short fill_feather = 0;
  short fill_total_tolerance = 0;
  short match_luminance_min = 0;
  bool fill_to_user_mask = false;  // search the selected mask channel fill_mds
  mask_entry* fill_mds = nullptr;
  bool fill_visible_layer = false;      // a layer's colours compared as seen
  bool search_visibility_mask = false;  // a layer's opacity compared instead of its colour
  bool fill_incomplete = false;         // stack entries were dropped for lack of memory
};
extern FillValues fill_values;

// Entry t is 255 - t in the low byte, except entry 0, which is 0x808080.
extern uint32_t vis_mask_xlate[256];
void InitMaskSearchTable();

// Allocates the marks for pb_picture and the first stack block, cleared; false (nothing kept)
// when memory runs out.
bool zerobitset();
void disposebitset();
// The number of stack blocks held (one from zerobitset until disposebitset).
int stack_block_count();

inline bool tbit(uint8_t const* row, int x) { return (row[x >> 3] & (0x80 >> (x & 7))) != 0; }
inline void sbit(uint8_t* row, int x) { row[x >> 3] |= uint8_t(0x80 >> (x & 7)); }
// Marks the pixel and grows totrect.
void set(int x, int y);
bool is_marked(int x, int y);
// The pixel is not marked yet and passes the match rule.
bool inside(int x, int y);

int weighted_rgb_diff(uint32_t a, uint32_t b);
int mask_diff(uint32_t a, uint32_t b);

// The span search from (x, y); it returns when the region is found or the user cancels (the
// marks made so far stay).
void seed_fill_search(int x, int y);
// The same region through the effects' generic flood fill, once one is installed
// (selection_effect_hooks().flood_fill); false when none is.
bool flood_search(int x, int y);

// The value a search compares at (x, y): the mask channel's, a layer's decoded colour or
// opacity, or the picture's pixel.
uint32_t fill_value_at(int x, int y, bool channel);
