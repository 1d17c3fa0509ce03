// Rows written top to bottom straight into a plane's tiles. The tiles of one tile row are taken
// when its first row arrives and kept in memory until its last: a tile the rows will cover whole
// is neither filled nor read first, and a row made in the one row buffer is copied once, into the
// tiles, while it is still in the cache. A row out of that order is put on its own. However the
// rows stop, the plane ends up as if each row had been put on its own.
#pragma once

#include <cstdint>
#include <vector>

class IPictureDatabase;
class ITile;

class TileRows {
 public:
  // Rows of `width` values at `left` of `db`, from row `top` on.
  TileRows(IPictureDatabase* db, int top, int left, int width);
  ~TileRows();  // gives the tiles back
  TileRows(TileRows const&) = delete;
  TileRows& operator=(TileRows const&) = delete;

  // A row of width values to make row v in before it is put; null when there was no room for it.
  std::uint32_t* Buffer(int v);
  // Puts row v of the plane; false when the plane could not take it.
  bool Put(int v, std::uint32_t const* pixels);
  // Gives back the tiles taken; rows of a tile taken unfilled that were never put get the value
  // the tile had.
  void Flush();

 private:
  struct Held {
    ITile* tile;
    int x0, x1;          // the columns of the rows that go into it
    bool unfilled;       // taken without its pixels: rows not put must be filled
    std::uint32_t fill;  // the tile's value before it was taken unfilled
    bool wasLocked;
  };
  bool Take(int v);

  IPictureDatabase* db_;
  int left_;
  int width_;
  int next_;         // the row that continues the tile row held
  int tileTop_ = 0;  // the first row of the tile row held
  std::vector<Held> held_;
  std::vector<std::uint32_t> row_;
};
