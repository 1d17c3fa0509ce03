// The blends with which the mask code brings protected pixels back: each new pixel's red, green
// and blue move toward the old pixel by a mask byte w, as weight w·257 (255 restores the old
// pixel, 0 keeps the new one). Installed into the picture model's selection-obeying writes at
// start-up.
#pragma once

#include <cstdint>

// The weight is each old pixel's own top byte; the result keeps the old top byte.
void mask_restore(uint32_t* fresh, uint32_t const* old, int count);
// The weight is the frisket pixel's top byte (the document under a layer); the old top byte stays.
void mask_restore(uint32_t* fresh, uint32_t const* old, uint32_t const* frisket, int count);
// The weight is the frisket pixel's top byte, and the top byte moves like the colour channels.
void mask_restore_alpha(uint32_t* fresh, uint32_t const* old, uint32_t const* frisket, int count);
