// A row of the clone source as the destination sees it: count pixels for destination row `row`
// from `column`, through the current clone mapping, wrapping around a source that is a pattern.
// Nothing is read without a clone source.
#pragma once

#include <cstdint>

// The source's colour store; outside an offset-cloned source, the source's paper colour when it is
// a document, else white.
void clone_get(short row, short column, short count, uint32_t* out);
// The source document's composited image instead of its colour store.
void clone_get_composited(short row, short column, short count, uint32_t* out);
// As clone_get, with 0 outside an offset-cloned source.
void clone_get_lum(short row, short column, short count, uint32_t* out);
