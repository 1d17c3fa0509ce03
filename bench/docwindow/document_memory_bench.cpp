// Resident memory of one 4000 x 3000 document, opened beside the benchmark program's own document:
// after opening it (white paper; a picture, every pixel its own; or white paper with a new layer over
// it that the strokes go on), after six strokes across it of which five are undone, and after closing
// it. Figures are the growth over the resident memory before it opened, in units of its pixels
// (4000 x 3000 x 4 bytes, 48 MB); "closed_pct" is what closing leaves of the growth, against the memory
// before it opened (goal: within 5 %). The growth after the strokes is parted into the tiles, the
// display's kept composite and the window's surface, in the same units, with what the undo frames
// keep of the tiles the strokes changed beside the tiles. One pass: memory is measured, not timed.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "stroke_events.h"
#include "bench_app.h"
#include "docwindow/DocWindow.h"
#include "docwindow/Documents.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/tools/Tool.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/view/TsryEditArea.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/model/Canvas.h"
#include "picture/display/KeptComposite.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/tree/LayerCreate.h"
#include "platform/windows/Window.h"
#include "raster/tiles/TileManager.h"
#include "recorded_stroke.h"

namespace {

constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr double kPixelBytes = double(kDocWidth) * kDocHeight * 4;

// What the program holds of the allocator's memory, in bytes.
double HeldBytes() {
  const struct mallinfo2 info = mallinfo2();
  return double(info.uordblks + info.hblkhd);
}

double TileBytes() { return double(ITileManager::instance()->GetNTiles()) * double(kTileBytes); }

double ResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) * 1024.0;
  return 0;
}

// One stroke across the document, a row at `top`, with the current tool.
void Stroke(TsryEditArea& area, double top) {
  CTool* tool = CToolSelector::GetCurrentTool();
  std::vector<DocEvent> events;
  for (StrokeSample const& s : serpentine_samples({100, top, 3800, 1, 0})) events.push_back(EventAt(area, s));
  tool->OnMouseDown(events.front());
  for (size_t i = 1; i + 1 < events.size(); ++i) tool->OnMouseMove(events[i]);
  tool->OnMouseUp(events.back());
}

// What the document's undo frames keep of the tiles their strokes changed, outside the tiles.
double UndoPatchBytes(canvas const* doc) {
  double bytes = 0;
  for (int i = 0; i < kUndoPoolCapacity; ++i) {
    undo_stack_entry const* f = undo_vector_entry(i);
    if (!f || f->document != doc) continue;
    for (picture_database const* d : {&f->ud, &f->uwd, &f->udd, &f->ufd, &f->utd})
      if (d->valid()) bytes += double((*d)->PatchedWords()) * 4;
  }
  return bytes;
}

// A picture's pixels, no two neighbours alike.
uint32_t PicturePixel(int x, int y) {
  return uint32_t((x * 7 + y * 3) & 0xFF) << 16 | uint32_t((x ^ y) & 0xFF) << 8 | uint32_t((x * y) & 0xFF);
}

void BM_DocumentMemory(benchmark::State& state) {
  // 0: white paper; 1: a picture; 2: white paper with a new layer over it, where the strokes go.
  bool const picture = state.range(0) == 1, layered = state.range(0) == 2;
  state.SetLabel(picture ? "a picture" : layered ? "a new layer over white paper" : "white paper");
  BenchApp* app = BenchApp::instance();
  if (!app) {
    state.SkipWithError("the program did not start");
    return;
  }
  double before = 0, opened = 0, painted = 0, closed = 0;
  double heldBefore = 0, heldOpened = 0, heldPainted = 0, heldClosed = 0;
  // Where the growth after the strokes goes: the tile manager's tiles (the document's pixels and the
  // undo steps' copies of the tiles the strokes touched), the display's kept composite and the
  // document window's surface.
  double tilesBefore = 0, tilesPainted = 0, keptPainted = 0, windowBytes = 0, patchesPainted = 0;
  for (auto _ : state) {
    app->settle();
    before = ResidentBytes();
    heldBefore = HeldBytes();
    tilesBefore = TileBytes();
    canvas* doc = make_picture(short(kDocHeight), short(kDocWidth), TKVStringUTF8("Memory"), kWhite, false);
    if (doc && picture) {
      std::vector<uint32_t> row(kDocWidth);
      for (int y = 0; y < kDocHeight; ++y) {
        for (int x = 0; x < kDocWidth; ++x) row[size_t(x)] = PicturePixel(x, y);
        doc->color_db->pb_put(y, 0, kDocWidth, row.data());
      }
    }
    if (!doc || !make_edit_window(doc, false)) {
      state.SkipWithError("cannot open the document");
      return;
    }
    if (layered && !create_floater(doc, 0, 0, kDocWidth, kDocHeight, false, true, kNewLayerFill, true)) {
      state.SkipWithError("cannot make the layer");
      return;
    }
    app->settle();
    opened = ResidentBytes();
    heldOpened = HeldBytes();
    for (int i = 0; i < 6; ++i) Stroke(*doc->edit_area, 300 + 400 * i);
    for (int i = 0; i < 5; ++i) undo(false);
    app->settle();
    painted = ResidentBytes();
    heldPainted = HeldBytes();
    tilesPainted = TileBytes();
    if (KeptComposite* kept = kept_composite_of(doc, false)) keptPainted = double(kept->WordsKept()) * 4;
    patchesPainted = UndoPatchBytes(doc);
    if (platform::Window* w = doc->edit_area->GetWindow())
      windowBytes = double(w->surface().strideBytes()) * w->surface().height();
    doc->edit_area->GetDocWindow()->CloseFile(false);
    app->settle();
    closed = ResidentBytes();
    heldClosed = HeldBytes();
  }
  state.counters["start_MB"] = before / 1e6;
  state.counters["open_x_px"] = (opened - before) / kPixelBytes;
  state.counters["strokes_x_px"] = (painted - before) / kPixelBytes;
  state.counters["closed_pct"] = 100 * (closed - before) / before;
  // The same from the allocator's count of the blocks in use: resident pages aside.
  state.counters["held_open_x_px"] = (heldOpened - heldBefore) / kPixelBytes;
  state.counters["held_strokes_x_px"] = (heldPainted - heldBefore) / kPixelBytes;
  state.counters["held_closed_MB"] = (heldClosed - heldBefore) / 1e6;
  state.counters["tiles_strokes_x_px"] = (tilesPainted - tilesBefore) / kPixelBytes;
  state.counters["display_strokes_x_px"] = keptPainted / kPixelBytes;
  state.counters["undo_patches_x_px"] = patchesPainted / kPixelBytes;
  state.counters["window_x_px"] = windowBytes / kPixelBytes;
  // What the allocator keeps of the freed memory, beside what the program still holds.
  malloc_trim(0);
  state.counters["trimmed_pct"] = 100 * (ResidentBytes() - before) / before;
}
BENCHMARK(BM_DocumentMemory)
    ->ArgName("picture")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
