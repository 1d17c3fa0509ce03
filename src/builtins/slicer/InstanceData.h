// The image slicer's instance: the sliced layer's size and place, the export settings, the cut
// lines (ascending, 1-based, extended by the layer's edges as line 0 and line n + 1) and one slice
// per grid cell in row-major order.
#pragma once

#include <cstdint>
#include <string>

#include "builtins/slicer/SliceData.h"
#include "builtins/slicer/SlicerContainers.h"
#include "raster/RasterTypes.h"

class picture;

namespace ImageSlicer {

class InstanceData {
 public:
  // One slice over the whole layer, no cut lines.
  InstanceData(int16_t height, int16_t width);
  ~InstanceData();
  InstanceData(InstanceData const&) = delete;
  InstanceData& operator=(InstanceData const&) = delete;

  int16_t NbRows() const { return int16_t(rows.GetSize() + 1); }
  int16_t NbCols() const { return int16_t(cols.GetSize() + 1); }
  int16_t NbSlices() const { return int16_t(slices.GetSize()); }
  SliceData* GetSlice(int16_t n) const { return slices.At(n); }
  SliceData* GetSlice(int16_t row, int16_t col) const { return GetSlice(SliceNumber(row, col)); }
  int16_t SliceNumber(int16_t row, int16_t col) const { return int16_t((row - 1) * NbCols() + col); }
  int16_t GetHorizontalPoint(int16_t line) const;
  int16_t GetVerticalPoint(int16_t line) const;

  void ChangeRowCoord(int16_t line, int16_t y) { rows.AtPut(line, y); }
  void ChangeColCoord(int16_t line, int16_t x) { cols.AtPut(line, x); }
  bool InsertRowBefore(int16_t line, int16_t y) { return rows.InsertBefore(line, y); }
  bool InsertColBefore(int16_t line, int16_t x) { return cols.InsertBefore(line, x); }
  bool InsertRowLast(int16_t y) { return rows.InsertLast(y); }
  bool InsertColLast(int16_t x) { return cols.InsertLast(x); }
  bool InsertSliceAfter(int16_t n, SliceData* slice) { return slices.InsertAfter(n, slice); }

  int16_t GetExportCurrentState() const { return exportState; }
  void SetExportCurrentState(int16_t state) { exportState = state; }

  void GetSliceInfoByCoord(int16_t x, int16_t y, int16_t* slice, int16_t* row, int16_t* col) const;
  int16_t GetSliceNumberOfGroup(int16_t k) const;
  void GetSliceRowsCols(int16_t n, int16_t* nrows, int16_t* ncols) const;
  void GetSliceRect(int16_t n, Rect* rect) const;
  void GetSliceRect(int16_t first, int16_t last, Rect* rect) const;
  void GetSliceIntRect(int16_t n, Rect* rect) const;
  void GetSliceIntRect(int16_t first, int16_t last, Rect* rect) const;
  // The nearest line of one direction (lower number on a tie); -1 without a cut line when the
  // edges do not count.
  int16_t GetClosestLine(int16_t coord, bool horizontal, bool with_edges) const;

  // Editing. A point adds a vertical line at x (1 to width - 2) and a horizontal one at y (1 to
  // height - 2) unless one is there; each new line splits its column or row of slices, the new
  // cells copies of those they split (their group included). False when memory ran out.
  bool AddPointInTheWeb(int16_t x, int16_t y);
  // Removes cut line `line` with the row of slices below it, or the column right of it.
  void RemoveRow(int16_t line);
  void RemoveCol(int16_t line);
  // Frees slice n, takes it from the list and ungroups the slices it mastered.
  void RemoveSlice(int16_t n);
  void RemoveMasterInSlices(int16_t n);
  // The block from `first` to the lower and righter of the two becomes one group under `first`,
  // dissolving the groups its cells were in; a block of one cell stays as it is.
  void GroupSlices(int16_t first, int16_t last);
  // No lines and one slice: the first keeps its texts and becomes an ungrouped GIF slice without
  // rollovers, named automatically for number 1.
  void Reset();
  // Numbers the slices by their places and moves every master reference along.
  void Renumber();

  int16_t height, width;
  int16_t pictureHeight = 0, pictureWidth = 0;
  picture* windowPicture = nullptr;
  picture* resultPicture = nullptr;
  int16_t originTop = 0, originLeft = 0;
  Rect layerRect{};
  void* floater = nullptr;
  bool useJavaScript = false;
  bool upperCaseTags = false;
  std::string imagesFolder, htmlFile;
  bool globalColorTable = false;
  int16_t exportState = 0;
  shortArray rows, cols;
  SliceList<SliceData> slices;

 private:
  void Inclusive(Rect* rect) const;
  void Interior(Rect* rect) const;
  // The cell rows and columns of slice n.
  int16_t RowOf(int16_t n) const { return int16_t((n - 1) / NbCols() + 1); }
  int16_t ColOf(int16_t n) const { return int16_t((n - 1) % NbCols() + 1); }
};

}  // namespace ImageSlicer
