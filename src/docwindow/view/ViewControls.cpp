/*
 * Hands a view's redraws, bounds and visibility on to its platform control, and skips the control
 * while the pointer is still null.
 */
#include "docwindow/view/ViewControls.h"

#include "platform/controls/Control.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

static platform::Rect platformRect(TKVRect const& r) {
  return platform::Rect{r.left, r.top, int(r.GetWidth()), int(r.GetHeight())};
}

void TsryControl::Invalidate() const {
  if (!controlRef) return;
  TsryWindow* root = GetTsryWindow();
  if (root && root->GetWindowRef()) platform::invalidateContent(*root->GetWindowRef(), platformRect(bounds));
}

void TsryControl::BoundsChanged() {
  if (controlRef) controlRef->setBounds(platformRect(bounds));
}

void TsryControl::Show(bool visible) {
  if (controlRef) controlRef->setShown(visible);
  // The view's own state changes even when there is no control yet.
  TsryView::Show(visible);
}
