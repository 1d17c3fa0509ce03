// What every brush tool test puts aside and gets back: the hooks the tool reaches (each left empty
// for the test to fill), the current variant and the draw-point processor's sink.
#pragma once

#include "brushlibrary/BrushVariables.h"
#include "docwindow/BrushTool.h"
#include "docwindow/DocWindowHost.h"
#include "docwindow/DrawPointProcessor.h"
#include "docwindow/EditPointer.h"
#include "picture/hooks/ScopedHook.h"
#include "strokes/Spooler.h"

struct BrushToolScope {
  ScopedHook<DocWindowHost> docHost{docwindow_host(), DocWindowHost{}};
  ScopedHook<EditPointerHost> pointerHost{edit_pointer_host(), EditPointerHost{}};
  ScopedHook<BrushToolHost> toolHost{brush_tool_host(), BrushToolHost{}};
  ScopedHook<SpoolerHost> spoolerHost{spooler_host(), SpoolerHost{}};
  BrushDefinition savedBrush = bdef;
  Vonti::Tessary::Tools::DrawPointSink savedSink =
      Vonti::Tessary::Tools::DrawPointProcessor::Instance().GetSink();

  ~BrushToolScope() {
    Vonti::Tessary::Tools::DrawPointProcessor::Instance().SetSink(savedSink);
    bdef = savedBrush;
  }
};
