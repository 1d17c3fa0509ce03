// A mip pyramid: reduced copies of a picture, each half the size of the one before, kept in one
// extra picture and sampled at a chosen reduction level. A picture cut into a grid of cells (the
// frames of a nozzle) is reduced cell by cell, so that cells never bleed into each other; the
// pyramid follows the picture's wrap settings, so that a seamless pattern stays seamless.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "raster/RasterTypes.h"

class picture;
class layer;

// (value + mask) with the bits of `mask` cleared.
int BinaryRoundUp(int value, int mask);

class IMip {
 public:
  virtual ~IMip() = default;
  // A packed 0xAARRGGBB sample of one cell: x and y are 16.16 positions in level-0 pixels relative
  // to the cell, `level` a 16.16 level number (the nearest level is sampled).
  virtual uint32_t MipSample(long x, long y, long level, int cell) = 0;
};

// A 16.16 size.
struct FixPoint {
  int32_t h;
  int32_t v;
};

class Mip : public IMip {
 public:
  static constexpr int kMaxLevels = 13;

  Mip() = default;
  Mip(const Mip&) = delete;
  Mip& operator=(const Mip&) = delete;
  ~Mip() override { Destroy(); }

  // Lays out the levels of `source` cut into columns x rows cells (a grid of no cells, or cells of
  // no pixels, count as one cell). Computes no pixels: Update or UpdateAll follows. `weighted`
  // averages colours by their opacity (pictures with transparency).
  void Create(picture* source, bool weighted, int columns, int rows);
  // Recomputes every level of `cell` when the cell meets `changed` (null: the whole cell).
  void Update(const Rect* changed, int cell);
  void UpdateAll(const Rect* changed);
  uint32_t MipSample(long x, long y, long level, int cell) override;
  void Destroy();

  int levels() const { return levels_; }
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  const layer* pyramid() const { return pyramid_; }
  // Level 0 is the source's cell; from level 1 on a cell is one pixel wider and taller than its
  // reduced size.
  int level_start(int level) const { return start_row_[level]; }
  int cell_width(int level) const { return cell_width_[level]; }
  int cell_height(int level) const { return cell_height_[level]; }
  FixPoint exact_size(int level) const { return exact_size_[level]; }

 private:
  struct CellOrigin {
    int16_t top;
    int16_t left;
  };
  CellOrigin origin_of(int cell) const;
  void compute_mip_level(int cell, int level, std::vector<uint32_t>& row);
  bool alpha_is_opacity() const;

  picture* source_ = nullptr;
  layer* pyramid_ = nullptr;
  std::array<int, kMaxLevels> start_row_{};
  std::array<int, kMaxLevels> cell_width_{};
  std::array<int, kMaxLevels> cell_height_{};
  std::array<FixPoint, kMaxLevels> exact_size_{};
  std::vector<CellOrigin> origins_;
  int columns_ = 0;
  int rows_ = 0;
  int levels_ = 0;
  bool weighted_ = false;
};
