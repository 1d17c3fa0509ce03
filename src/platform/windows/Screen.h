#pragma once
// The one screen: windows in layers (documents, then floating palettes, then
// modal dialogs), back to front within each layer, composed into one surface.

#include "platform/surfaces/Surface.h"
#include "platform/windows/Window.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Screen {
 public:
  static constexpr std::uint32_t kDefaultDesktopColor = 0xFF5A6470;  // slate grey

  Screen(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  // Makes the screen anew at this size; the windows keep their places and sizes.
  void resize(int width, int height);

  // A new window goes in front of the others of its layer.
  Window& createWindow(WindowLayer layer, std::string title, Rect bounds, bool visible = true);
  // Removes and destroys the window; unknown ids are ignored.
  void closeWindow(WindowId id);
  Window* find(WindowId id);
  const Window* find(WindowId id) const;

  // Moves the window in front of the others of its own layer only.
  void bringToFront(WindowId id);
  // Visible and hidden windows, bottom layer first, back to front.
  std::vector<Window*> windowsBackToFront() const;
  // The front-most visible window of a layer, or nullptr.
  Window* frontWindow(WindowLayer layer) const;
  // The front-most visible window under a screen point, or nullptr.
  Window* windowAt(Point p) const;

  // The front-most visible window that asks to be drawn; its request is
  // cleared. Empty when none asks.
  std::optional<WindowId> takeUpdate();
  // Whether a visible window asks to be drawn (takeUpdate would return one).
  bool updatePending() const;

  void setDesktopColor(std::uint32_t premultipliedArgb) { desktopColor_ = premultipliedArgb; }
  // Draws the desktop, then every visible window back to front, into surface(): all of it, or
  // only what lies within `area` (screen pixels), the rest left as it was.
  void compose();
  void compose(const Rect& area);
  // Where nothing shows the composed screen (no display), composing waits until it is read: the
  // whole screen, or only the parts asked for, are composed then from the windows as they are.
  void composeWhenRead() { wholeOwed_ = true; }
  void composeWhenRead(const Rect& area);
  bool composeOwed() const { return wholeOwed_ || !owedParts_.empty(); }
  // The composed screen, composed first when that was left for the reader (the screen's windows
  // are not const to it); transparent before anything was composed.
  const Surface& surface() const;
  // The composed pixels as they stand, for a backend that does not look at them.
  const Surface& surfaceAsComposed() const { return surface_; }
  // How often the whole screen has been composed.
  int wholeComposes() const { return wholeComposes_; }

 private:
  using Layer = std::vector<std::unique_ptr<Window>>;
  Layer& layerOf(WindowLayer layer) { return layers_[static_cast<int>(layer)]; }
  std::unique_ptr<Window>* slotOf(WindowId id);
  // Composes the visible windows of `windows` from `first` on, back to front, then the menu bar.
  void composeWindows(cairo_t* cr, const std::vector<Window*>& windows, std::size_t first = 0) const;
  // Copies the front-most window that takes in all of the area into it, when every pixel of it
  // there is opaque; the index of the first window in front of it, or 0 (nothing copied that counts).
  std::size_t copyOpaqueCover(const std::vector<Window*>& windows, int left, int top, int right, int bottom);
  // Inverts the composed pixels under each window's exclusive-or overlay, within `area`.
  void invertOverlays(const Rect& area);
  // The composed screen's pixels are made when first drawn or read: a screen nobody looks at
  // takes no memory for them.
  void makeSurface();
  // Composes what waits for a read.
  void composeWhatIsOwed();

  std::array<Layer, kWindowLayerCount> layers_;
  WindowId nextId_ = 1;
  std::uint32_t desktopColor_ = kDefaultDesktopColor;
  int width_ = 0, height_ = 0;
  Surface surface_;
  bool wholeOwed_ = false;
  // Kept apart, not joined: joined, they would compose pixels no present asked for.
  std::vector<Rect> owedParts_;
  int wholeComposes_ = 0;
};

}  // namespace platform
