// A row of clone-source pixels for a row of destination pixels, through the mapping of two or more
// control-point pairs. out holds count pixels for destination (h, v) to (h + count - 1, v); a pixel
// whose source position falls outside a source that is not a pattern keeps its value with the top
// byte set to 0xFF (fully outside the selection). Nothing changes without a clone source.
#pragma once

#include <cstdint>

void get_affine_clone_span(short h, short v, short count, uint32_t* out);
void get_perspective_clone_span(short h, short v, short count, uint32_t* out);
void get_bilinear_clone_span(short h, short v, short count, uint32_t* out);
