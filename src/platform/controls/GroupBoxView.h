#pragma once
// The theme's group box: a rounded frame with a light inside, and an optional title set into its
// top edge. A primary box is a little darker inside than a secondary one (a box in a box).

#include <string>

#include "platform/controls/View.h"

namespace platform {

class GroupBoxView : public View {
 public:
  GroupBoxView(Rect bounds, std::string title, bool primary)
      : View(bounds), title_(std::move(title)), primary_(primary) {}

  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }
  bool primary() const { return primary_; }

 protected:
  void drawLook(cairo_t* cr) override;

 private:
  std::string title_;
  bool primary_;
};

}  // namespace platform
