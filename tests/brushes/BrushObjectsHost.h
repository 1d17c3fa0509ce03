// The engine's test host with the words the brush objects reach: their globals and table, the
// gradient ramp and the colour-modify procedure; and a brush object that records its calls.
#pragma once

#include <string>
#include <vector>

#include "brushengine/TestHost.h"
#include "brushes/Brush.h"
#include "brushes/BrushInit.h"
#include "brushes/BrushMix.h"
#include "brushlibrary/BrushObjectHooks.h"
#include "app/brushes/BrushEngineHooks.h"

class BrushObjectsHost : public TestHost {
 public:
  BrushObjectsHost() : saved_hooks(brush_object_hooks()) {
    context.fBrushGlobals = &globals;
    context.fBrushes = &table;
    context.sample_ramp = &ramp;
    context.standard_colormodifyproc = &colormodifyproc;
    Install();
    app::install_brush_objects();
  }
  ~BrushObjectsHost() { brush_object_hooks() = saved_hooks; }

  CBrushGlobals* globals = nullptr;
  CBrushTable* table = nullptr;
  gradient_ramp* ramp = nullptr;
  BrushProc colormodifyproc = nullptr;

 private:
  BrushObjectHooks saved_hooks;
};

// A brush object that writes down what the engine asks of it.
class RecordingBrush : public CBrush {
 public:
  using CBrush::CBrush;
  void SetUp() override { calls.push_back("SetUp"); }
  void SetUpStroke(picture* p, canvas* c, user_mask* m) override {
    fPicture = p, fCanvas = c, fMask = m;
    calls.push_back("SetUpStroke");
  }
  void PaintVector(BrushTrackingState* previous, BrushTrackingState* current, bool first, bool,
                   bool mirror) override {
    calls.push_back(std::string(first ? "first" : "next") + (mirror ? " mirror" : ""));
    if (previous && previous->point) previous_x.push_back(previous->point->x >> 16);
    if (current && current->point) current_x.push_back(current->point->x >> 16);
  }
  void EndStroke(CRect& changed) override {
    calls.push_back("EndStroke");
    changed = end_rect;
  }
  CPixel GetColor() override { return globals->color; }
  void SetColor(CPixel) override {}

  std::vector<std::string> calls;
  std::vector<int> previous_x, current_x;
  CRect end_rect{0, 0, -1, -1};
  picture* Picture() const { return fPicture; }
  void BindMask(user_mask* m) { fMask = m; }
  void BindPicture(picture* p) { fPicture = p; }
};
