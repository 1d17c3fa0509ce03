// The program started in process, as the benchmarks need it: the whole start-up on a backend of
// their own (a 1920 x 1080 screen whose pump replays pen strokes), then a document of their size
// open in its window as the only one shown.
#pragma once

#include "app/base/AppContext.h"
#include "pump_backend.h"

class canvas;
class TsryEditArea;

class BenchApp {
 public:
  static constexpr int kScreenWidth = 1920, kScreenHeight = 1080;

  // Started at the first call; null (with the reason on standard error) when start-up failed.
  static BenchApp* instance();

  PumpBackend& backend() { return *backend_; }
  app::AppContext& context() { return context_; }
  canvas* document() const { return doc_; }
  TsryEditArea* area() const;

  // Sizes the document's window so that its view (the picture area inside the scroll bars) is
  // width x height; false when the screen cannot hold it.
  bool sizeView(int width, int height);
  // Zooms the document's view to fit its window, or to 100 % (or `percent`) about its centre, and
  // shows it.
  void fit();
  void actualPixels() { zoomTo(100); }
  void zoomTo(int percent);
  // Replays `stroke` with the pen, handling events as the main loop does until all are taken.
  void runStroke(std::vector<PenSample> stroke);
  // Handles what is queued until the program idles.
  void settle();
  // Takes back what the last stroke painted and shows the document again.
  void undoStroke();
  // Redraws the document in its window and presents the screen.
  void redraw();

 private:
  BenchApp() = default;
  bool start();

  app::AppContext context_;
  PumpBackend* backend_ = nullptr;
  canvas* doc_ = nullptr;
};
