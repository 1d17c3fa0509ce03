// Views that stand for a platform control: the control draws and takes the
// pointer; the view keeps it where the tree puts it.
#pragma once

#include "docwindow/view/Views.h"

struct DocEvent;
class TsryDocWindow;

class TsryControl : public TsryView {
 public:
  explicit TsryControl(TKVRect const& bounds) : TsryView(bounds) {}

  void Invalidate() const override;
  void BoundsChanged() override;
  void Show(bool visible) override;

  virtual void OnDraw() {}
  virtual void OnClick(DocEvent const*) {}
  virtual void OnSetCursor(DocEvent const*) {}

  platform::Control* GetControlRef() const { return controlRef; }

 protected:
  platform::Control* controlRef = nullptr;  // made by the subclass's Create
};

class TsryDocControl : public TsryControl {
 public:
  using TsryControl::TsryControl;
  // The document window at the root of the tree, or null under another kind of window.
  TsryDocWindow* GetDocWindow() const;
};
