// The video-legal limiter: per pixel the gamma-corrected luma and chroma amplitude of an NTSC or
// PAL signal, and the colour darkened (in linear light) just enough that the chroma stays within
// 50 IRE and luma plus chroma within 120 IRE. One set of tables a process: init, build for a
// system (as often as it changes), limit rows, dispose.
#pragma once

#include <cstdint>

constexpr short kVideoNtsc = 1, kVideoPal = 2;

// Allocates the tables anew (their contents undefined until built); false when memory is short.
bool init_video_legal_tables();
// The tables and limits of `system` (anything but PAL is NTSC); nothing without tables.
void build_video_legal_tables(short system);
// `count` pixels 0xAARRGGBB from `source` into `destination` (which may be the same), each
// illegal colour scaled down, the top byte kept; nothing without tables.
void enforce_video_legal_colors(const uint32_t* source, uint32_t* destination, short count);
void dispose_video_legal_tables();
bool video_legal_tables_ready();

// The integer square root the limiter takes (0 for x <= 0): an estimate from the top byte, then
// one Newton step.
short sqrt32(long x);
