// The composition tools: the divine-proportion tool (21) moves the document's golden-ratio grid
// and the proportional-grid tool (22) its layout grid, by dragging on the picture while the guide
// is on. Reset restores the current document's guide to its defaults, switched off.
#pragma once

#include "docwindow/tools/Tool.h"
#include "docwindow/view/DocPoints.h"

class canvas;

class CCompositionTool : public CTool {
 public:
  void OnMouseDown(DocEvent const& event) override;
  void OnMouseMove(DocEvent const& event) override;
  void OnMouseUp(DocEvent const& event) override;
  void OnTrackCursor(DocEvent const& event) override;
  bool ChangePaletteState() override { return CTool::ChangePaletteState(); }

 protected:
  // The guide's switch and centre fractions in `doc`.
  virtual bool GuideOn(canvas const& doc) const = 0;
  virtual void MoveGuide(canvas& doc, double dx, double dy) const = 0;

 private:
  DocPoint lastPoint;
};

class CGoldenTool : public CCompositionTool {
 public:
  void ResetTool() override;

 protected:
  bool GuideOn(canvas const& doc) const override;
  void MoveGuide(canvas& doc, double dx, double dy) const override;
};

class CProportionalGridTool : public CCompositionTool {
 public:
  void ResetTool() override;

 protected:
  bool GuideOn(canvas const& doc) const override;
  void MoveGuide(canvas& doc, double dx, double dy) const override;
};
