// The outline a transform dialog draws over the current document while it is up: inverted over
// the document window (drawing it again takes it away), with small handle squares the pointer
// can take hold of.
#pragma once

#include <functional>
#include <vector>

#include "base/Geometry.h"
#include "platform/dialogs/Dialog.h"
#include "effects/orientation/LayerOutlines.h"

class TsryEditArea;
class canvas;

// What a transform dialog outlines: the selected layers' union, or the whole of `doc` when nothing
// is selected.
Rect outlined_rect(canvas* doc);

class DocumentOutline {
 public:
  // Over the current edit area; without one nothing is drawn and nothing is hit.
  DocumentOutline();
  bool ready() const { return area_ != nullptr; }
  // Inverts a 5 x 5 window-pixel square on each handle and the closed line through the corners.
  void Invert(std::vector<outline_point> const& corners, std::vector<outline_point> const& handles);
  // Whether a screen point lies in the document window's content.
  bool InContent(platform::Point screen) const;
  // The document point (pixels) under a screen point.
  outline_point PictureAt(platform::Point screen) const;
  // Whether the screen point lies in the handle square of a document point.
  bool OnHandle(outline_point handle, platform::Point screen) const;
  // The dialog's modal filter: a press over the document window outside the dialog goes to
  // `drag` (and is no item), every other event to the standard key filter.
  platform::ModalFilter PressFilter(std::function<void(platform::Point screen)> drag) const;
  // The same, handing `drag` the whole press (its modifiers too).
  platform::ModalFilter PressEventFilter(std::function<void(platform::Event const& press)> drag) const;

 private:
  platform::Point Window(outline_point p) const;  // in the window's content
  TsryEditArea* area_ = nullptr;
};
