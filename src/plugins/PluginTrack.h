// Strokes that a plug-in brush drives itself: the pen followed through the spooler, samples that
// barely moved left out, each point smoothed from its neighbours and handed to the plug-in (or to
// the program's own drawing); and the clone-source marker moved while a plug-in clones.
#pragma once

#include <cstdint>

#include "brushengine/PluginBrushSuite.h"
#include "brushengine/core/BrushTracking.h"
#include "raster/RasterTypes.h"

class canvas;

// The mouse-down event a plug-in hands to track: position in the window of the document.
#pragma pack(push, 2)
struct AIEventRecord {
  uint16_t what;
  uint32_t message;
  uint32_t when;  // ticks
  Point where;
  uint16_t modifiers;
};
#pragma pack(pop)
static_assert(sizeof(AIEventRecord) == 16);

// The thinning and smoothing of a tracked stroke, on window samples (16.16).
class TrackSmoother {
 public:
  void start(BrushSavePnt const& first);
  // False when the sample is left out (at most 3 pixels from the last accepted one and at most 2
  // ticks after it). Accepted from the third on, `smoothed` gets the point to draw: the middle
  // of the three newest.
  bool add(BrushSavePnt const& sample, BrushSavePnt* smoothed, bool* has_smoothed);
  BrushSavePnt const& newest() const;
  int count() const { return count_; }

 private:
  BrushSavePnt ring_[4] = {};
  int write_ = 0;  // the slot after the newest
  int count_ = 0;
  int16_t last_h_ = 0, last_v_ = 0, last_time_ = 0;
};

// Suite slot 30: 0, 'DOC?' without a document view, 'STOP' when a check before the program's
// own drawing failed (its alert shown).
int32_t track(void const* event, canvas* document, PluginTrackFirstProc first, PluginTrackNextProc next,
              PluginTrackEndProc end);
// Suite slot 18 and the brush engine's host entry: the clone marker follows a cloning dab.
void clone_screen_update(Point where);

// Painting on a plug-in layer: the stroke draws on its base; the layer was locked for the stroke.
bool& plugin_floater_base_draw();
bool& plugin_floater_locked();
