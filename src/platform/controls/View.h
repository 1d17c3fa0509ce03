#pragma once
// A control that draws through its handlers: asked to draw, it offers a draw event carrying a
// cairo context (origin at its top left, clipped to its bounds) to its handlers, and draws its
// own look only when none of them took it. The theme's buttons and the plain pane that
// program-drawn controls use are views.

#include "platform/controls/Control.h"

#include <cairo.h>

#include <string>

namespace platform {

class View : public Control {
 public:
  using Control::Control;

  void draw(Surface& surface, Point origin) override;
  // The draw event on `cr`, whose origin is the view's top left; `cr` is left as it was.
  void drawInto(cairo_t* cr);

  // The value of a control that has one (an on-off button: 1 on).
  int value() const { return value_; }
  void setValue(int value) { value_ = value; }
  // Shown pressed while a press is tracked in it.
  bool highlighted() const { return highlighted_; }
  void setHighlighted(bool on) { highlighted_ = on; }
  bool enabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }

 protected:
  // The view's own look; a plain pane has none.
  virtual void drawLook(cairo_t*) {}

 private:
  int value_ = 0;
  bool highlighted_ = false;
  bool enabled_ = true;
};

// The theme's buttons: a push button (a rounded face with its caption), a bevel button (a
// square face with its picture, or its caption when it has no picture; pushed in while its
// value is 1) and the plain pane.
class ThemeButton : public View {
 public:
  enum class Kind { Push, Bevel, Pane };
  ThemeButton(Kind kind, Rect bounds, std::string caption = {});
  ~ThemeButton() override;

  Kind kind() const { return kind_; }
  const std::string& caption() const { return caption_; }
  void setCaption(std::string text) { caption_ = std::move(text); }
  // The bevel button's picture; the button keeps its own reference. Null for none.
  void setPicture(cairo_surface_t* picture);
  cairo_surface_t* picture() const { return picture_; }

 protected:
  void drawLook(cairo_t* cr) override;

 private:
  Kind kind_;
  std::string caption_;
  cairo_surface_t* picture_ = nullptr;
};

}  // namespace platform
