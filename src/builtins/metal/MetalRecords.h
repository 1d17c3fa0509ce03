// The liquid-metal layer's metaballs: the record-chunk allocator that holds them, the list they
// live in while its dialog is up, the settings, and the packed floater data (a 36-byte header, 28
// bytes a metaball and a 4-byte trailer, big-endian at rest). Built, not installed: no layer kind
// is registered for it and no menu reaches it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "raster/RasterTypes.h"

namespace LiquidMetal {

struct Metaball {
  Metaball* next = nullptr;
  Metaball* prev = nullptr;
  float x = 0, y = 0;
  float reserved = 0;
  float radius = 0;
  float smoothness = 0;
  float amount = 0;
  uint8_t negative = 0;
  uint8_t selected = 0;
  float left = 0, top = 0, right = 0, bottom = 0;
  float inner_radius = 0, outer_radius = 0, inner_radius_sq = 0, outer_radius_sq = 0, inv_band = 0;
  Rect radius_rect{}, radius_frect{}, outer_rect{}, handle_rect{}, handle_frect{};
  Point center{};
};

struct RecTable;

// A table of records of `record_size` bytes, `slots` a chunk, with its first chunk; none when it
// cannot be had.
RecTable* init_rectab(size_t record_size, uint16_t slots);
// A record, or none when no further chunk can be had.
void* allocrec(RecTable* table);
// 0; 1 for a record of another table, 2 for one outside its chunk's slots, 3 for one not taken.
int freerec(RecTable* table, void* record);
void term_rectab(RecTable* table);
// The first index in [start, limit) whose bit is clear (bit i of byte i / 8, lowest first), or limit.
int ffclr(const uint8_t* bitmap, int limit, int start);
// How many chunks the table's ring holds.
int chunk_count(RecTable const* table);

struct Settings {
  int16_t tool = 3;
  int16_t metal_type = 1;
  int32_t global_scale = 65536;
  int32_t global_smoothness = 39322;
  int32_t global_size = 0;
  int32_t global_amount = 65536;
  int32_t global_spacing = 52953;
  int32_t global_refraction = 0;
  uint8_t show_handles = 0;
  uint8_t surface_tension = 1;
  float global_threshold = 0.5f;
  float emap_zscale = 10.0f;
  float global_tolerance = 1.0f;
  float global_maxval = 1.0f;
  float brush_radius = 10.0f;
  float brush_smoothness = 1.0f;
  float brush_amount = 0.83f;
  int16_t dialog_x = 100, dialog_y = 100;
};

// The list and its allocator, alive while the dialog is up.
struct Balls {
  Metaball head;  // the sentinel: head.next is the first
  RecTable* table = nullptr;
};

Settings& settings();
Balls& balls();

// The list made empty with a table of `slots` a chunk; false when no table can be had.
bool start_balls(uint16_t slots);
// A new metaball at the list's tail, zeroed; none without memory.
Metaball* append_ball();
void dispose_balls();
long lcountqueue(Metaball const& head);
void calc_dependents(Metaball& m);

constexpr size_t kHeaderSize = 36, kPackedBall = 28, kTrailerSize = 4;

// The list and settings as new floater data; none when no handle can be had.
char** pack_metaballs();
// The settings and a metaball for each record appended. 'PARM', nothing changed, for data shorter
// than its header or than 36 + 28·n; '!MEM' when a record cannot be had (those read stay).
int32_t unpack_metaballs(char** handle);

}  // namespace LiquidMetal
