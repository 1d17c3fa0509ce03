// The tessellation's cells as mosaic tiles: one tile per Delaunay triangle (mode 1) or per Voronoi
// (2) or centroid (3) cell around each site, coloured from the clone source or the current colour,
// shrunk by half the grout width and appended to the document's mosaic, then recorded as laid
// tiles in one undo step.
#pragma once

struct Subdivision;
class canvas;

constexpr short kTessellationTriangles = 1, kTessellationVoronoi = 2, kTessellationCentroids = 3;
constexpr short kAlertTilesNoMemory = 11;

// The number of tiles made. A tile, outline or grout outline that cannot be had ends the pass
// with stop alert 11; the tiles made before it stay, recorded and undoable. Tiles wholly off the
// canvas or lost under the inset are dropped without a word.
int subdivision_to_tiles(canvas* doc, Subdivision* s, short mode);
