// What every brush tool test puts aside and gets back: the hooks the tool reaches (each left empty
// for the test to fill), the current variant and the draw-point processor's sink.
#pragma once

#include "brushlibrary/BrushVariables.h"
#include "docwindow/brushtool/BrushTool.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/brushtool/DrawPointProcessor.h"
#include "docwindow/input/EditPointer.h"
#include "picture/hooks/ScopedHook.h"
#include "strokes/Spooler.h"

struct BrushToolScope {
  ScopedHook<DocWindowHooks> docHost{docwindow_hooks(), DocWindowHooks{}};
  ScopedHook<EditPointerHooks> pointerHost{edit_pointer_hooks(), EditPointerHooks{}};
  ScopedHook<BrushToolHooks> toolHost{brush_tool_hooks(), BrushToolHooks{}};
  ScopedHook<SpoolerHooks> spoolerHost{spooler_hooks(), SpoolerHooks{}};
  BrushDefinition savedBrush = bdef;
  Vonti::Tessary::Tools::DrawPointSink savedSink =
      Vonti::Tessary::Tools::DrawPointProcessor::Instance().GetSink();

  ~BrushToolScope() {
    Vonti::Tessary::Tools::DrawPointProcessor::Instance().SetSink(savedSink);
    bdef = savedBrush;
  }
};
