// The document as the display composites it, kept tile by tile between redraws: the document's
// colour plane with every layer composited over it, at the document's own resolution. A redraw that
// shows nothing but position-independent pixel layers samples these tiles instead of compositing
// every layer again for every window pixel; a tile is made afresh when a change is noted in its area
// (DisplayChanges.h) or when the layers it was made from change (their signature). A change keeps the
// part of a tile it covered stale, so that a stroke's refresh makes afresh only the dabs' area.
//
// A zoomed-out view with area averaging samples reduced tiles: a kept tile averaged block by block
// for that zoom, kept beside it (a level per block size).
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "raster/RasterTypes.h"

class canvas;

class KeptComposite {
 public:
  // The most pixels kept for one document: 256 whole tiles (about 57 MB). Past it the longest unused
  // tile goes, never the one used last.
  static constexpr long kMostWords = 256L * kTileWords;
  // Level 0: the tiles at the document's resolution; others name a reduction (ReducedLevel).
  static constexpr int kWhole = 0;

  // The kept tile (tx, ty) of `level` when it is up to date, else null.
  uint32_t const* Find(int tx, int ty, int level = kWhole);
  // Room for tile (tx, ty) of `level`, `words` pixels, to be made in; null without memory. The tile
  // counts as up to date once Made is called.
  uint32_t* Room(int tx, int ty, int level = kWhole, long words = kTileWords);
  void Made(int tx, int ty, int level = kWhole);
  // The kept tile (tx, ty) of `level` when a change made part of it stale, with that part in
  // `stale` (tile pixels, the tile's corner at 0, 0); null when it is up to date, wholly stale or
  // not kept. The part made afresh, the tile counts as up to date once Made is called.
  uint32_t* PartlyStale(int tx, int ty, int level, Rect* stale);

  // Takes in the changes noted for `doc` and the signature of what its tiles are made from: a
  // different signature drops every tile.
  void Update(canvas const* doc, uint64_t signature);
  // Marks the tiles of every level that meet `area` (document coordinates) to be made afresh.
  void MarkStale(Rect const& area);
  void Clear() {
    tiles_.clear();
    words_ = 0;
  }

  int TilesKept() const { return int(tiles_.size()); }
  long WordsKept() const { return words_; }
  // How many tiles were made since the document was opened (for tests).
  uint64_t TilesMade() const { return made_; }
  // How many document pixels were composited into whole tiles since then (for tests).
  uint64_t PixelsMade() const { return pixels_made_; }

 private:
  struct Tile {
    std::unique_ptr<uint32_t[]> pixels;
    long words = 0;
    uint64_t used = 0;
    Rect stale{0, 0, kTileSide, kTileSide};  // empty: up to date
  };
  static bool Current(Tile const& t) {
    return t.stale.top >= t.stale.bottom || t.stale.left >= t.stale.right;
  }
  static uint64_t Key(int tx, int ty, int level) {
    return uint64_t(uint32_t(level)) << 32 | uint64_t(uint16_t(ty)) << 16 | uint16_t(tx);
  }
  // Drops the longest unused tiles until `words` more fit, keeping the one used last.
  void MakeRoomFor(long words);

  std::unordered_map<uint64_t, Tile> tiles_;
  uint32_t levels_ = 0;  // a bit for each level ever made
  long words_ = 0;
  uint64_t signature_ = 0;
  uint64_t clock_ = 0;
  uint64_t made_ = 0;
  uint64_t pixels_made_ = 0;
};

// The document's kept composite, made on first use when `make`; null when there is none or memory for
// it cannot be had.
KeptComposite* kept_composite_of(canvas const* doc, bool make = true);
