// The tables the colour adjustments share, over the raster engine's 12-bit hue, saturation and
// value (each 0..4095, hue circular with blue at 0): colour-range tables that weigh how near a
// component lies to a chosen colour, saturation and value transfer tables from a slider, and the
// rule that adjusts one pixel by a hue shift and the two tables at a strength.
#pragma once

#include <cstdint>

class picture;

constexpr int kHsvLevels = 4096;
// The saturation and value sliders' range in 16.16 (about ±1.386).
constexpr long kHsvSliderLimit = 90832;

// Colour-range weights (16.16, 65536 inside the range, 0 outside); null until alloc_scc_tables.
extern int32_t*& hue_mul_table;
extern int32_t*& sat_mul_table;
extern int32_t*& val_mul_table;
// Saturation and value transfer tables (entry k: the new component for k); their owner allocates
// them (alloc_gamma_tables), and the flags say when they are the identity.
extern uint16_t*& sat_gamma_table;
extern uint16_t*& val_gamma_table;
extern bool& sat_unity_transfer;
extern bool& val_unity_transfer;
// The command's working saturation and value slider values (16.16).
extern long& local_sat;
extern long& local_val;

// All three colour-range tables, or none (false).
bool alloc_scc_tables();
void dispose_scc_tables();
bool alloc_gamma_tables();
void dispose_gamma_tables();

// 1 - 3t^2 + 2t^3 on a 16.16 argument: 65536 at 0, 0 at 65536.
long feather_function(long t);
// The width F and band E on the 12-bit scale from a 16.16 feather (0..2.0) and edge (0..1.0).
void range_widths(long feather, long edge, short* width, short* band);
// Fills the three colour-range tables around `colour` (0xAARRGGBB, its top byte ignored).
void calc_scc_tables(uint32_t colour, short hue_width, short hue_band, short sat_width, short sat_band,
                     short val_width, short val_band);
// How near a colour's (h, s, v) lies to the chosen one: the product of its three weights, 16.16.
long scc_weight(const short* hsv);

void set_sat_unity_transfer();
void set_val_unity_transfer();
// The tables from local_sat and local_val.
void sat_changeproc();
void val_changeproc();

// A hue setting in turns (-0.5..0.5) as the 16.16 shift the pixel rule takes.
long hue_setting(double turns);
// The pixel with its hue shifted by `hue` (from hue_setting) and its saturation and value through
// the tables; `strength` 0..255 weighs the change, and a negative strength is the uniform source
// (the whole change). The top byte stays.
uint32_t adjust_hsv_pixel(uint32_t pixel, long hue, int strength);

// The strength source a setting names as it can be used now: 4 (clone) without a clone source, 5
// and 0 (no source), and a mask row that is not there all become 1 (uniform).
short normalise_strength_source(short source);
// False for a mask row whose kind gives no strength (the worker then changes nothing).
bool strength_source_usable(short source);
// The strength (0..255) of each of `count` pixels of row `row` of `target` from column `column`
// (its own coordinates; `pixels` the row as read) by source 2 and up.
void strength_row(short source, picture* target, short row, short column, short count, const uint32_t* pixels,
                  uint8_t* out);
