// The document as the display composites it, kept tile by tile between redraws: the document's
// colour plane with every layer composited over it, at the document's own resolution. A redraw that
// shows nothing but position-independent pixel layers samples these tiles instead of compositing
// every layer again for every window pixel; a tile is made afresh when a change is noted in its area
// (DisplayChanges.h) or when the layers it was made from change (their signature). A change keeps the
// part of a tile it covered stale, so that a stroke's refresh makes afresh only the dabs' area.
//
// A zoomed-out view with area averaging samples reduced tiles: a kept tile averaged block by block
// for that zoom, kept beside it (a level per block size). While such a view is shown the whole tiles
// are only the sources of the reduced ones, and only kMostSources of them stay, the ones used last:
// a whole tile goes once its reduced copy is up to date, unless a stroke's refresh reduced parts of
// it again in the last two redraws (a wide brush's dabs meet many tiles at once).
//
// A tile of one value throughout (blank paper, mostly) holds no pixels of its own: it reads one
// buffer of that value shared by every such tile.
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
  // The whole tiles kept while a reduced level is shown (about 1.8 MB), besides the ones a stroke's
  // refreshes are using: a tile a stroke reaches first is made whole once.
  static constexpr int kMostSources = 8;
  // Level 0: the tiles at the document's resolution; others name a reduction (ReducedLevel).
  static constexpr int kWhole = 0;

  // A redraw showing `level` begins.
  void Showing(int level);
  // The kept tile (tx, ty) of `level` when it is up to date, else null.
  uint32_t const* Find(int tx, int ty, int level = kWhole);
  // Room for tile (tx, ty) of `level`, `words` pixels, to be made in; null without memory. The tile
  // counts as up to date once Made is called.
  uint32_t* Room(int tx, int ty, int level = kWhole, long words = kTileWords);
  // The tile is up to date; its pixels from now on (another place when it holds one value).
  uint32_t const* Made(int tx, int ty, int level = kWhole);
  // The kept tile (tx, ty) of `level` when a change made part of it stale, with that part in
  // `stale` (tile pixels, the tile's corner at 0, 0); null when it is up to date, wholly stale or
  // not kept (or without memory for pixels of its own). The part made afresh, the tile counts as up
  // to date once Made is called.
  uint32_t* PartlyStale(int tx, int ty, int level, Rect* stale);
  // Whole tile (tx, ty) had its reduced copy made; with `part` a part of it was reduced again (a
  // stroke's refresh). Whole tiles past kMostSources go then.
  void Reduced(int tx, int ty, bool part);

  // Takes in the changes noted for `doc` and the signature of what its tiles are made from: a
  // different signature drops every tile.
  void Update(canvas const* doc, uint64_t signature);
  // Marks the tiles of every level that meet `area` (document coordinates) to be made afresh.
  void MarkStale(Rect const& area);
  void Clear() {
    tiles_.clear();
    uniforms_.clear();
    words_ = 0;
    wholes_ = 0;
  }

  int TilesKept() const { return int(tiles_.size()); }
  // How many whole tiles are kept, and how many tiles of any level hold one value (for tests).
  int WholeTilesKept() const { return wholes_; }
  int UniformTilesKept() const;
  long WordsKept() const { return words_; }
  // How many tiles were made since the document was opened (for tests).
  uint64_t TilesMade() const { return made_; }
  // How many document pixels were composited into whole tiles since then (for tests).
  uint64_t PixelsMade() const { return pixels_made_; }

 private:
  struct Tile {
    std::unique_ptr<uint32_t[]> own;   // null while the tile holds one value
    uint32_t const* pixels = nullptr;  // own, or the shared buffer of `value`
    uint32_t value = 0;
    long words = 0;
    uint64_t used = 0;
    uint64_t pass = 0;                       // the redraw that used it last
    bool source = false;                     // a refresh reduced part of it
    Rect stale{0, 0, kTileSide, kTileSide};  // empty: up to date
  };
  // A buffer of one value, as long as a whole tile, and how many tiles read it.
  struct Uniform {
    std::unique_ptr<uint32_t[]> pixels;
    int readers = 0;
  };
  using Tiles = std::unordered_map<uint64_t, Tile>;

  static bool Current(Tile const& t) {
    return t.stale.top >= t.stale.bottom || t.stale.left >= t.stale.right;
  }
  static uint64_t Key(int tx, int ty, int level) {
    return uint64_t(uint32_t(level)) << 32 | uint64_t(uint16_t(ty)) << 16 | uint16_t(tx);
  }
  static int LevelOf(uint64_t key) { return int(key >> 32); }
  void Use(Tile& t) {
    t.used = ++clock_;
    t.pass = passes_;
  }
  // Pixels of the tile's own to write in (its value in each when it held one); null without memory.
  uint32_t* Own(Tile& t);
  // Lets the tile read the shared buffer of its value when it holds one throughout (checking `part`,
  // tile pixels at the whole tile's resolution, first: where a change is).
  void ShareWhenUniform(Tile& t, int level, Rect const& part);
  void LetGo(Tile& t);
  Tiles::iterator Erase(Tiles::iterator it);
  // Drops the longest unused tiles until `words` more fit, keeping the one used last.
  void MakeRoomFor(long words);
  // While a reduced level is shown, drops whole tiles past kMostSources whose reduced copy is up to
  // date, longest unused first: never the one used last nor one a refresh reduced part of in the
  // last two redraws.
  void TrimSources();

  Tiles tiles_;
  std::unordered_map<uint32_t, Uniform> uniforms_;
  uint32_t levels_ = 0;  // a bit for each level ever made
  long words_ = 0;
  int wholes_ = 0;
  int showing_ = kWhole;
  uint64_t passes_ = 0;
  uint64_t signature_ = 0;
  uint64_t clock_ = 0;
  uint64_t made_ = 0;
  uint64_t pixels_made_ = 0;
};

// The document's kept composite, made on first use when `make`; null when there is none or memory for
// it cannot be had.
KeptComposite* kept_composite_of(canvas const* doc, bool make = true);
