#pragma once
// The one FreeType library of the process: every face the program opens, for drawing, outlines or
// listing, comes from it, so its modules are set up once.

#include <ft2build.h>
#include FT_FREETYPE_H

// Null when FreeType could not start; callers then draw or list without faces. Kept for the
// process's life: faces made from it stay open in the callers' caches until exit.
FT_Library KVFreeTypeLibrary();
