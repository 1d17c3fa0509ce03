// Movie ▸ Make Nozzle From Movie: every frame laid out in a grid document whose note tells the
// image hose its cells.
#pragma once

#include "app/commands/CommandsTypes.h"

class canvas;
struct multiframe_file;

// The largest side a grid document may have.
inline constexpr int kLargestNozzleSide = 16382;

struct NozzleGrid {
  int rows = 1;
  int columns = 1;
};
// The most nearly square grid of at least `frames` cells: 1 → 1 × 1, 3 → 2 × 2, 7 → 2 × 4.
NozzleGrid movie_nozzle_grid(int frames);

// The grid document of the movie, filled black and then with the frames, paper white, changed,
// with the image hose's note; none when the movie has no frame or the document would be too large
// or could not be made.
canvas* movie_nozzle_document(multiframe_file* mf, float resolution);
// The grid document of the current movie, opened in its window; none when there is no movie, the
// document would be too large or could not be made.
canvas* movie_to_structured_clone();

void CMDMakeNozzleFromMovie(const CMDParams& params);
