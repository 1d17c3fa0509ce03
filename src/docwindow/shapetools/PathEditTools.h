// The scissors (15), add-point (16) and remove-point (17) tools: a press cuts the path, or adds
// or removes the point, under the pointer. On a text layer that follows a path, adding and
// removing work on the text's path. With Command held the press goes to direct selection, with
// Option to the dropper.
#pragma once

#include "docwindow/tools/Tool.h"

constexpr int kScissorsCursor = 145, kScissorsCutCursor = 146, kAddPointCursor = 161,
              kRemovePointCursor = 162;

class CScissorsTool : public CTool {
 public:
  void OnMouseDown(DocEvent const& event) override;
  void OnMouseUp(DocEvent const& event) override;
  void OnTrackCursor(DocEvent const& event) override;
};

class CAddPointTool : public CTool {
 public:
  void OnMouseDown(DocEvent const& event) override;
  void OnTrackCursor(DocEvent const& event) override;
};

class CRemovePointTool : public CTool {
 public:
  void OnMouseDown(DocEvent const& event) override;
  void OnTrackCursor(DocEvent const& event) override;
};
