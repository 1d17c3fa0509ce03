// The browser control (type 31): a web view over the control's rectangle of a score-card palette.
// The view lives in a borderless window of its own that the program above the toolkit makes (the
// pane); the control keeps that window over its rectangle and in front of its palette's, hands the
// view's keys to the program's event dispatcher and gives the document window back its activation.
// It has no class record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "palettes/PaletteObj.h"
#include "platform/events/EventTargets.h"

namespace palettes {

// A web view in a window of its own over a rectangle of a host window.
class BrowserPane {
 public:
  virtual ~BrowserPane() = default;
  // The window holding the view; null when the pane could not open one.
  virtual platform::Window* Container() const = 0;
  virtual void Show(bool show) = 0;
  // Over `rect`, seen only within `clip` (both in the host's content coordinates).
  virtual void Move(const Rect& rect, const Rect& clip) = 0;
};

// The tracking region's signature and id over the pane's window.
constexpr std::uint32_t kBrowserRegionSignature = 0x514C5244;  // 'QLRD'
constexpr std::uint32_t kBrowserRegionId = 3;
constexpr std::size_t kBrowserAddressMax = 1023;

class browser_object : public palette_obj {
 public:
  explicit browser_object(const std::uint8_t*& cursor, std::size_t size, bool* ok = nullptr);
  browser_object(short id, short type, std::int32_t flags, palettes::palette* owner, palette_state* state,
                 const ::picture* pic);
  ~browser_object() override;

  // The window of the palette of the score card holding the control; null when a link is missing.
  platform::Window* GetWindowHandle() const;
  BrowserPane* GetWebControl() const { return m_pane.get(); }
  // The page the pane shows when it is made (at most 1023 bytes kept).
  void SetAddress(std::string address);
  const std::string& Address() const { return m_address; }
  bool ShowPending() const { return m_showPending; }
  bool Disabled() const { return m_disabled; }

  // The palette's window moved or came forward: the pane goes with it, in front of it.
  void FollowPalette();
  void CreateWebControl();
  void ShowWebControl();
  void HideWebControl();

  bool draw(char** offscreen, const Rect* area, short pass) override;
  void translatedeep(short dx, short dy) override;
  void ShowHide(bool show) override;
  void Enable(bool enable, bool now) override;
  void MoveToPalette(palettes::palette* p) override;
  void OnPaletteVisibilityChange(bool visible) override;

  // The handlers on the pane's view and on its window.
  static int ControlEventHandler(platform::UiEvent& event, void* self);
  static int WindowEventHandler(platform::UiEvent& event, void* self);

 private:
  void Initialize();
  // The pane over `rect` within the palette's content.
  void MoveIntoPlace();
  void Release();

  std::unique_ptr<BrowserPane> m_pane;
  std::string m_address;
  bool m_disabled = false;
  bool m_showPending = false;
  platform::TrackingRegionId m_region = 0;
  platform::HandlerRef m_controlHandler = 0;
  platform::HandlerRef m_windowHandler = 0;
};

// The panes of palette `p`'s browser controls follow its window.
void browsers_follow_palette(const palette* p);

}  // namespace palettes

// What the browser control needs of the program above the toolkit.
struct BrowserObjectHooks {
  // A pane over `rect` (content coordinates) of `host` showing `address`; null when none can be had.
  std::unique_ptr<palettes::BrowserPane> (*make_pane)(platform::Window* host, const Rect& rect,
                                                      const std::string& address) = nullptr;
  // The program's event dispatcher takes a key the view had.
  void (*dispatch)(const platform::Event& event) = nullptr;
  // The current document window, when there is one, is made active again.
  void (*activate_document)() = nullptr;
};
BrowserObjectHooks& browser_object_hooks();

using palettes::browser_object;
