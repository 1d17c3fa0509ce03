// The document as the display composites it, kept tile by tile between redraws: the document's
// colour plane with every layer composited over it, at the document's own resolution. A redraw that
// shows nothing but position-independent pixel layers samples these tiles instead of compositing
// every layer again for every window pixel; a tile is made afresh when a change is noted in its area
// (DisplayChanges.h) or when the layers it was made from change (their signature).
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "raster/RasterTypes.h"

class canvas;

class KeptComposite {
 public:
  // The most tiles kept for one document (about 57 MB); past it the longest unused goes.
  static constexpr int kMostTiles = 256;

  // The kept tile (tx, ty) when it is up to date, else null.
  uint32_t const* Find(int tx, int ty);
  // Room for tile (tx, ty) to be made in (240 x 240 pixels, rows 240 apart); null without memory.
  // The tile counts as up to date once Made is called.
  uint32_t* Room(int tx, int ty);
  void Made(int tx, int ty);

  // Takes in the changes noted for `doc` and the signature of what its tiles are made from: a
  // different signature drops every tile.
  void Update(canvas const* doc, uint64_t signature);
  // Marks the tiles that meet `area` (document coordinates) to be made afresh.
  void MarkStale(Rect const& area);
  void Clear() { tiles_.clear(); }

  int TilesKept() const { return int(tiles_.size()); }
  // How many tiles were made since the document was opened (for tests).
  uint64_t TilesMade() const { return made_; }

 private:
  struct Tile {
    std::unique_ptr<uint32_t[]> pixels;
    uint64_t used = 0;
    bool current = false;
  };
  static int Key(int tx, int ty) { return ty << 10 | tx; }

  std::unordered_map<int, Tile> tiles_;
  uint64_t signature_ = 0;
  uint64_t clock_ = 0;
  uint64_t made_ = 0;
};

// The document's kept composite, made on first use when `make`; null when there is none or memory for
// it cannot be had.
KeptComposite* kept_composite_of(canvas const* doc, bool make = true);
