// Rows written top to bottom into a plane, gathered a tile's height at a time and put as one
// rectangle: the tiles a band covers whole are taken without being filled or read first, which
// is most of the work of making a new picture row by row. A row out of that order is put at once.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class IPictureDatabase;

class RowBand {
 public:
  // Rows of `width` values at `left` of `db`, from row `top` on. Without room for a band the rows
  // are put one by one.
  RowBand(IPictureDatabase* db, int top, int left, int width);
  ~RowBand();  // puts what is gathered
  RowBand(RowBand const&) = delete;
  RowBand& operator=(RowBand const&) = delete;

  // Where row v may be made before it is put: the band's own row when v comes next (putting it
  // then copies nothing), else a spare row. Null when there is no room for a row at all.
  std::uint32_t* Buffer(int v);
  // Puts row v of the plane; false when the plane could not take it or, for a gathered row, the
  // band it completed.
  bool Put(int v, std::uint32_t const* pixels);
  // Puts row v as the row put last again (a blank page's every row): a band of one row over and
  // over is put as that row, without copies of it. False as for Put, or when no row was put yet.
  bool PutAgain(int v);
  // Puts what is gathered; false when the plane could not take it.
  bool Flush();

 private:
  IPictureDatabase* db_;
  int left_;
  int width_;
  int top_;       // the band's first row
  int rows_ = 0;  // rows gathered
  // Left unfilled: every row is made before it is put, and only put rows are read.
  std::unique_ptr<std::uint32_t[]> band_;
  std::vector<std::uint32_t> spare_;
  std::uint32_t const* last_ = nullptr;  // the row put last, where it still stands
  bool copies_ = false;                  // the band's rows after its first are the first, not written

  std::uint32_t* Slot(int row) const { return band_.get() + std::size_t(row) * std::size_t(width_); }
  bool Gathered();  // one row more in the band; it goes on at the end of a tile row
};
