#pragma once
// The background window (element "background-window"): a borderless window over the whole main
// screen in the backdrop layer, behind the documents. In mode 0 it paints a coloured margin only
// behind the containers docked at the left, top and right edges (with the drawer's closed strip),
// leaving the free working area, with rounded inner corners, clear; in any other mode it paints
// the whole screen. The mode follows a short data source and is kept in the main preferences.

#include <map>
#include <string>

#include "framework/FrameworkObject.h"
#include "framework/mac/MacEventHandler.h"

namespace Vonti::Tessary::Framework::Mac {

class Background_Window : public Object, public EventHandler {
 public:
  explicit Background_Window(IFrameworkObject* parent);
  ~Background_Window() override;

  // "color" (hexadecimal ARGB), "padding", "corner-radius", "drawer-corner-radius",
  // "no-background-window" ("yes").
  void initializeAttributes(std::map<std::string, std::string>& attributes) override;
  void create() override;
  // Only a short source: the new mode, stored in the preferences at once.
  void onSourceChanged(const IDataSource* source) override;
  using Object::notify;
  // "application-loaded": the stored mode (0 without a background window), and the window shows.
  void notify(const std::string& message, std::map<std::string, std::string>& parameters) override;

  // A container's rectangle, wider by the closed width of its first child that is a drawer.
  static Rect getCompleteBounds(IFrameworkObject* container);
  // Adds the mode-0 margin (the full rectangle and the free area's figure) to the context, in
  // window coordinates with y downwards; filled even-odd it paints the margin.
  void CreatePath(cairo_t* context, double width, double height) const;
  void Paint(cairo_t* context) const;

  int drawEventHandler(cairo_t* context) override;
  platform::Window* getWindowRef() override { return window; }
  platform::Control* getControlRef() const override { return nullptr; }
  bool requiresEmbedding() const override { return false; }

  short getMode() const { return mode; }
  unsigned long getColour() const { return colour; }

 private:
  unsigned long colour = 0xFFFFFFFFul;
  long padding = 7;
  long cornerRadius = 8;
  long drawerCornerRadius = 15;
  bool noBackgroundWindow = false;
  platform::Window* window = nullptr;
  platform::WindowId windowId = 0;
  long leftInset = 0;
  long bottomInset = 0;
  long rightInset = 0;
  short mode = 1;
};

}  // namespace Vonti::Tessary::Framework::Mac
