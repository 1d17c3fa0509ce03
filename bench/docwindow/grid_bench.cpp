// The grid's cost. Grid paper: the rows of a 3000 x 2000 layer rendered (kind 1, spacing 12,
// thickness 2) and laid behind its pixels, against a plain loop writing the same pixels. The shown
// grid: a full redraw of a 3000 x 2000 document at 100 % with the grid shown, against the same
// redraw without it; and the same pair in the view a window first gives the document, fitted a hair
// under 100 %, where each line is blended into the two columns or rows it falls between.
#include <benchmark/benchmark.h>

#include <vector>

#include "docwindow/DocWindow.h"
#include "docwindow/Documents.h"
#include "docwindow/DocumentWindow.h"
#include "docwindow/grids/GridPaper.h"
#include "docwindow/grids/GridPaperRows.h"
#include "docwindow/grids/ViewOverlays.h"
#include "docwindow/view/MacEditArea.h"
#include "palettes/WindowObjects.h"
#include "picture/display/DisplayArea.h"
#include "picture/display/DrawPicture.h"
#include "picture/hooks/DisplayHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoFrame.h"
#include "picture/records/CanvasTransforms.h"
#include "picture/records/GridDefinition.h"
#include "platform/backends/HeadlessBackend.h"

namespace {

constexpr int kWidth = 3000, kHeight = 2000;

grid_def PaperGrid() {
  grid_def d;
  d.kind = kGridLines;
  d.spacingX = d.spacingY = 12;
  d.thickness = 2;
  d.lineColor = 0x00304050u;
  d.paperColor = 0x00FFFFFFu;
  return d;
}

void BM_GridPaperRows(benchmark::State& state) {
  grid_paper_definition = PaperGrid();
  std::vector<uint32_t> layer(size_t(kWidth) * kHeight, 0x00FFFFFFu), grid(kWidth);
  for (auto _ : state) {
    for (int y = 0; y < kHeight; ++y) {
      get_grid(short(y), 0, short(kWidth), grid.data());
      combine_grid_row(layer.data() + size_t(y) * kWidth, grid.data(), kWidth, false);
    }
    benchmark::DoNotOptimize(layer.data());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_GridPaperRows)->Unit(benchmark::kMillisecond);

// The same pixels from a loop that knows the pattern: lines two pixels wide every 12, the first
// at column and row -1 and 0.
void BM_PlainGridLoop(benchmark::State& state) {
  std::vector<uint32_t> layer(size_t(kWidth) * kHeight, 0x00FFFFFFu);
  for (auto _ : state) {
    for (int y = 0; y < kHeight; ++y) {
      uint32_t* row = layer.data() + size_t(y) * kWidth;
      bool const line_row = (y + 1) % 12 < 2;
      for (int x = 0; x < kWidth; ++x) row[x] = line_row || (x + 1) % 12 < 2 ? 0x00304050u : 0x00FFFFFFu;
    }
    benchmark::DoNotOptimize(layer.data());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_PlainGridLoop)->Unit(benchmark::kMillisecond);

// A 3000 x 2000 document in a window showing all of it at 100 %, or as the window first shows it:
// fitted to a screen a little too small, a hair under 100 %, where every line falls between pixels.
struct ShownDocument {
  explicit ShownDocument(bool actual_pixels)
      : backend(actual_pixels ? kWidth + 200 : kWidth + 40, actual_pixels ? kHeight + 200 : kHeight + 60) {
    Show(actual_pixels);
  }
  platform::HeadlessBackend backend;
  ScopedWindowObjectHooks host{{.backend = &backend, .fill_edit_slots = fill_document_window_slots}};
  canvas* doc = nullptr;
  void Show(bool actual_pixels) {
    init_undo_vector(8);
    make_window_queue();
    display_hooks().display_area = [](TsryEditArea* a) -> DisplayArea* { return a; };
    display_hooks().overlays_shown = view_overlays_shown;
    display_hooks().draw_overlays = draw_view_overlays;
    doc = make_picture(kHeight, kWidth, "bench", 0x00FFFFFF, false);
    if (doc) make_edit_window(doc);
    if (actual_pixels && doc && doc->edit_area) {
      DocPoint const centre{doc->width / 2, doc->height / 2};
      zoom_window(0x10000, doc->edit_area, &centre);
    }
  }
  ~ShownDocument() {
    while (!open_documents().empty()) open_documents().front()->edit_area->GetDocWindow()->CloseFile(false);
    reset_window_queue();
    release_undo_vector();
  }
};

void Redraw(benchmark::State& state, bool grid, bool actual_pixels) {
  ShownDocument shown(actual_pixels);
  if (!shown.doc || !shown.doc->edit_area) {
    state.SkipWithError("no document window");
    return;
  }
  // The whole picture in view, at 100 % one window pixel to a picture pixel.
  DisplayArea const& area = *shown.doc->edit_area;
  Rect image = area.GetImageRect(), seen{0, 0, 0, 0};
  area.GetTransforms().window_rect_to_picture_rect(&image, &seen);
  int32_t const step[2] = {0x10000, 0x10000};
  int32_t shown_step[2] = {0, 0};
  area.GetTransforms().picture_fixed_to_window_fixed_vector(step, shown_step);
  if ((actual_pixels && (shown_step[0] != step[0] || shown_step[1] != step[1])) || seen.top > 0 ||
      seen.left > 0 || seen.bottom < kHeight || seen.right < kWidth) {
    state.SkipWithError("the document does not show whole at the zoom asked");
    return;
  }
  global_grid_definition = PaperGrid();
  global_grid_definition.thickness = 1;
  grid_tracing = grid;
  for (auto _ : state) draw_picture(shown.doc, nullptr, nullptr);
  grid_tracing = false;
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
void BM_RedrawWithGrid(benchmark::State& state) { Redraw(state, true, true); }
void BM_RedrawWithoutGrid(benchmark::State& state) { Redraw(state, false, true); }
void BM_FittedRedrawWithGrid(benchmark::State& state) { Redraw(state, true, false); }
void BM_FittedRedrawWithoutGrid(benchmark::State& state) { Redraw(state, false, false); }
BENCHMARK(BM_RedrawWithGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawWithoutGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FittedRedrawWithGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FittedRedrawWithoutGrid)->Unit(benchmark::kMillisecond);

}  // namespace
