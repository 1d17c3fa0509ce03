#pragma once
// The window-system twin of `Button`, and what the element "button" makes. A push or bevel
// button is the theme's own control; an iconic button is a plain pane that the twin draws itself
// (background, picture, caption, overlay, badge). The twin tracks the pointer (hover, press,
// drag start, double click), runs the hold timer of click-and-hold and makes the cropped and
// outlined thumbnails of image-list buttons.

#include "framework/controls/Button.h"
#include "framework/mac/EventLoopTimer.h"
#include "framework/mac/MacEventHandler.h"
#include "platform/surfaces/EdgeRect.h"

namespace platform {
class ThemeButton;
}

namespace Vonti::Tessary::Framework::Mac {

// Where an image goes in a button of size W x H: the offset of its bottom-left corner from the
// button's bottom-left corner, its drawn size, and how far it grows beyond that on each side.
struct ImagePlacement {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  double growX = 0;
  double growY = 0;
};

class Button : public Framework::Button, public EventHandler {
 public:
  // The signature and id of every button's tracking region.
  static constexpr std::uint32_t kTrackingSignature = platform::fourCC("QLRD");
  static constexpr std::uint32_t kTrackingId = 5;
  // A press becomes a drag once the pointer is more than this far from it on either axis.
  static constexpr long kDragThreshold = 9;

  explicit Button(IFrameworkObject* parent);
  ~Button() override;

  using Framework::Button::create;
  void create() override;
  void initializeAttributes(std::map<std::string, std::string>& attributes) override;
  void show() override;
  void hide() override;
  void enable() override;
  void disable() override;
  using Framework::Button::moveAndSize;
  void moveAndSize(long newX, long newY, long newWidth, long newHeight) override;
  void onParentSizeChanged() override;
  void initialize() override;
  void invalidate() override;
  void updateBounds() override;
  long getDefaultNormalWidth() const override { return getDefaultNormalSize().width; }
  long getDefaultSmallWidth() const override { return 30; }
  long getDefaultToolboxWidth() const override { return 48; }
  long getDefaultNormalHeight() const override { return getDefaultNormalSize().height; }
  long getDefaultSmallHeight() const override { return 30; }
  long getDefaultToolboxHeight() const override { return 34; }
  Size measureCaption() override;
  void startHoldTimer() override;
  void stopHoldTimer() override;
  void updatePicture() override;
  NativePicture* createCropImage(const NativePicture* source) override;
  void createThumbnailOutlines() override;
  void directDispatch(ButtonDirectEvent kind, void* event) override;
  void postDestroyButton() override;
  void setButtonAsDragSubviewTarget() override;

  // The theme's push-button height, and three and a half times it for the width.
  virtual Size getDefaultNormalSize() const;
  platform::Window* getWindowRef() override;
  platform::Control* getControlRef() const override;
  bool requiresEmbedding() const override { return false; }
  int controlEventHandler(platform::UiEvent& event) override;
  int windowEventHandler(platform::UiEvent& event) override;

  // Draws the iconic button; without a context, straight into its window.
  void onDraw(cairo_t* context);
  // Shows the button held down (darkened) until released, whatever the pointer does.
  void SetButtonHold(bool hold);
  bool isHeld() const { return held; }
  // Whether a content point lies on the badge's picture (strict comparisons).
  bool PtInBadgeRect(const Point& point) const;
  static ImagePlacement calculateImagePosition(ImageAlignOptions align, long padding, const Size& button,
                                               const Size& image, const NativePicture* buttonPicture);
  // A path of a rectangle with rounded corners of the given sizes (square when either is 0).
  static void addRoundedRectToPath(cairo_t* cr, const RectF& rect, double cornerWidth, double cornerHeight);

  // For tests and owners.
  const platform::EdgeRect& getBounds() const { return bounds; }
  bool isPressed() const { return pressed; }
  bool hasHoldTimer() const { return bool(holdTimer); }
  bool hasHoldFired() const { return holdFired; }
  platform::TrackingRegionId getTrackingRegion() const { return trackingRegion; }
  NativePicture* getOutlinedThumbnail(int index) const { return outlinedThumbnails[index]; }

 private:
  void updateTrackingRegion();
  void releaseTrackingRegion();
  void drawBitmap(cairo_t* cr, const NativePicture* image, ImageAlignOptions align, long padding);
  static void eventLoopTimerCallback(void* button);
  Framework::Button* dispatchTarget(const Point& point);
  int trackControlClick(platform::UiEvent& event);

  platform::ThemeButton* control = nullptr;
  platform::EdgeRect bounds;
  EventLoopTimerRef holdTimer;
  bool holdFired = false;
  platform::TrackingRegionId trackingRegion = 0;
  bool compositing = false;
  bool pressed = false;
  bool held = false;
  // The window the control and the tracking region were made in.
  platform::Window* controlWindow = nullptr;
  platform::Window* regionWindow = nullptr;
};

}  // namespace Vonti::Tessary::Framework::Mac
