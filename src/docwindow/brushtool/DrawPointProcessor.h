// Between the brush tool and the stroke driver: holds back the points of a straight run whose
// tablet values do not change, so the engine gets fewer, longer segments where a stroke is
// straight. Points are 16.16 picture coordinates.
#pragma once

#include "brushengine/core/BrushTracking.h"

namespace Vonti::Tessary::Tools {

// Where the processor hands its points: the stroke driver, unless a test puts a recorder there.
struct DrawPointSink {
  void (*first)(BrushSavePnt* point);
  void (*next)(BrushSavePnt* point);
};
// The stroke driver's draw_first_point and draw_next_point.
DrawPointSink stroke_driver_sink();

class DrawPointProcessor {
 public:
  // The one processor, made on first use.
  static DrawPointProcessor& Instance();

  // Starts a stroke at the point, drawing a run held from before first.
  void QueueFirst(BrushSavePnt* point);
  // Continues the stroke: the point is drawn now or held as the newest point of a straight run.
  void QueueNext(BrushSavePnt* point);
  // Draws the held point now (the pointer rests, or the button came up).
  void DrawRemaining();
  // Forgets the held point without drawing it (an aborted stroke).
  void Clear();
  // Turns thinning on; called at every stroke start.
  void CheckBrush();

  // The run from `last` through `a` goes on to `b`: it turns by no more than about 1.8 degrees
  // and `b` lies within the current brush's reach of `a`.
  static bool CheckLine(BrushSavePnt const& last, BrushSavePnt const& a, BrushSavePnt const& b);
  // Each tablet value of `p` lies within 2 % of the last drawn point's; a 0 stays exactly 0.
  static bool CheckTabletParams(BrushSavePnt const& last, BrushSavePnt const& p);

  // Tests record the calls instead of painting.
  void SetSink(DrawPointSink sink) { sink_ = sink; }
  DrawPointSink GetSink() const { return sink_; }
  bool IsPending() const { return pending_; }

 private:
  DrawPointProcessor();
  void Draw(BrushSavePnt const& point);

  DrawPointSink sink_;
  BrushSavePnt last_{};       // the last point handed to the driver
  bool pending_ = false;      // a run of held points exists
  BrushSavePnt run_start_{};  // the first undrawn point after the last drawn one
  BrushSavePnt held_{};       // the newest point of the run, not yet drawn
  bool thinning_ = false;     // clear: every point goes straight on
};

}  // namespace Vonti::Tessary::Tools
