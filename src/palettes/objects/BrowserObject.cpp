/*
 * Runs a browser pane in a container window that stands over a card's rectangle in a palette. The
 * pane is made late, when drawing or showing finds the palette's window visible, and hiding
 * destroys it rather than keeping it. Creation hooks the container's keyboard and mouse events to
 * the two static handlers, and Release undoes this while the pane still exists. A shared list of
 * live objects lets palette code bring the panes along when a palette moves or comes forward.
 */
#include "palettes/objects/BrowserObject.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/hooks/HooksRegistry.h"
#include "palettes/WindowObjects.h"
#include "palettes/scorecards/ScoreCards.h"
#include "palettes/windows/PaletteClicks.h"
#include "palettes/windows/PaletteResizing.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Screen.h"
#include "platform/windows/Window.h"

JOT_HOOKS_RECORD(BrowserObjectHooks, browser_object_hooks)

namespace palettes {

namespace {

constexpr char32_t kTab = 9;

// The pane's window to the front of its layer, as a click on it would.
void select_window(platform::Window* window) {
  platform::Backend* backend = window_object_hooks().backend;
  if (backend && window) backend->screen().bringToFront(window->id());
}

// Every browser control, so that the panes follow their palettes' windows.
std::vector<browser_object*>& live_browsers() {
  static std::vector<browser_object*> live;
  return live;
}

void activate_document() {
  if (auto activate = browser_object_hooks().activate_document) activate();
}

}  // namespace

browser_object::browser_object(const std::uint8_t*& cursor, std::size_t size, bool* ok)
    : palette_obj(cursor, size, ok) {
  Initialize();
  live_browsers().push_back(this);
}

browser_object::browser_object(short id, short type, std::int32_t flags, palettes::palette* owner,
                               palette_state* state, const ::picture* pic)
    : palette_obj(id, type, flags, owner, state, pic) {
  Initialize();
  live_browsers().push_back(this);
}

// Leaves the shared list first, so that browsers_follow_palette cannot reach a dying object.
// Release needs the pane's container to drop the tracking region, so the pane goes last.
browser_object::~browser_object() {
  std::erase(live_browsers(), this);
  Release();
  m_pane.reset();
}

void browser_object::Initialize() {
  m_pane.reset();
  m_address.clear();
  m_disabled = m_showPending = false;
  m_region = 0;
  m_controlHandler = m_windowHandler = 0;
}

// A longer address is cut at the limit without notice. A pane already made is not told; the text
// is used when the next one is created.
void browser_object::SetAddress(std::string address) {
  if (address.size() > kBrowserAddressMax) address.resize(kBrowserAddressMax);
  m_address = std::move(address);
}

platform::Window* browser_object::GetWindowHandle() const {
  if (!score_card || !score_card->palette) return nullptr;
  return score_card->palette->window;
}

// The ids return to 0 because this runs again in the destructor after HideWebControl, and nothing
// may be released twice.
void browser_object::Release() {
  platform::Window* container = m_pane ? m_pane->Container() : nullptr;
  if (container && m_region) container->views().releaseTrackingRegion(m_region);
  m_region = 0;
  platform::removeEventHandler(m_controlHandler);
  platform::removeEventHandler(m_windowHandler);
  m_controlHandler = m_windowHandler = 0;
}

void browser_object::CreateWebControl() {
  platform::Window* window = GetWindowHandle();
  auto make = browser_object_hooks().make_pane;
  // Giving up here leaves m_pane empty, so a later draw tries again once the palette's window is
  // visible.
  if (!window || !window->visible() || !make) return;
  m_pane = make(window, rect, m_address);
  platform::Window* container = m_pane ? m_pane->Container() : nullptr;
  if (!container) return;
  platform::EventTarget& target = container->views().eventTarget();
  m_controlHandler = target.install(
      ControlEventHandler,
      {{platform::kClassKeyboard, platform::kRawKeyDown}, {platform::kClassKeyboard, platform::kRawKeyUp}},
      this);
  m_windowHandler = target.install(
      WindowEventHandler,
      {{platform::kClassMouse, platform::kMouseEntered}, {platform::kClassMouse, platform::kMouseDown}},
      this);
  const platform::Rect b = container->bounds();
  // Entering this region is what sends WindowEventHandler the event that raises the pane.
  m_region = container->views().addTrackingRegion({0, 0, b.width, b.height}, kBrowserRegionSignature,
                                                  kBrowserRegionId);
  // The pane stands over its palette, in front of it.
  MoveIntoPlace();
  select_window(container);
  m_pane->Show(true);
  set_obj_with_focus(this);
  activate_document();
}

void browser_object::ShowWebControl() {
  if (!m_pane) CreateWebControl();
  else m_pane->Show(true);
}

// m_address survives, so showing the object again makes a new pane from the same address.
void browser_object::HideWebControl() {
  if (!m_pane) return;
  m_pane->Show(false);
  Release();
  m_pane.reset();
}

// Works from the card's rectangle and the palette's present content rectangle, not from a distance
// moved, which is why translatedeep can ignore its arguments.
void browser_object::MoveIntoPlace() {
  if (!m_pane || !score_card) return;
  Rect content{};
  palette_get_content_rect(score_card->palette, content);
  m_pane->Move(rect, content);
}

bool browser_object::draw(char** offscreen, const Rect* area, short pass) {
  (void)offscreen;
  (void)area;
  // Finishes an Enable that was put off, in whichever pass comes first.
  if (m_showPending && m_pane && m_pane->Container()) {
    m_pane->Show(true);
    m_showPending = false;
  }
  if (pass != 3) return false;
  // A disabled object still reports pass 3 as drawn, but makes no pane.
  if (m_disabled) return true;
  if (!m_pane) CreateWebControl();
  MoveIntoPlace();
  return true;
}

void browser_object::translatedeep(short dx, short dy) {
  (void)dx;
  (void)dy;
  MoveIntoPlace();
}

void browser_object::ShowHide(bool show) {
  if (show) ShowWebControl();
  else HideWebControl();
}

void browser_object::OnPaletteVisibilityChange(bool visible) { ShowHide(visible); }

// Enabling with `now` false waits for the next draw to show the pane; disabling hides it at once
// whatever `now` says. The pane is kept, unlike in HideWebControl.
void browser_object::Enable(bool enable, bool now) {
  if (m_disabled == !enable) return;
  m_disabled = !enable;
  if (enable && !now) {
    m_showPending = true;
    return;
  }
  if (m_pane && m_pane->Container()) m_pane->Show(enable);
}

// The pane was made for the old palette's window, so it is torn down and made anew for the present
// one. If that window is hidden, the pane waits for a later draw.
void browser_object::MoveToPalette(palettes::palette* p) {
  (void)p;
  if (!m_pane) return;
  HideWebControl();
  ShowWebControl();
}

int browser_object::ControlEventHandler(platform::UiEvent& event, void* self) {
  (void)self;
  // The dispatcher offers a key to the focused window first: the key handed on comes back here,
  // and is then left to the dispatcher's own key path.
  static bool forwarding = false;
  if (event.type.eventClass != platform::kClassKeyboard || forwarding) return platform::kEventNotHandled;
  platform::Event key = event.source;
  key.type =
      event.type.kind == platform::kRawKeyUp ? platform::EventType::KeyUp : platform::EventType::KeyDown;
  // A Tab let go in the view moves on as a Tab pressed.
  if (key.type == platform::EventType::KeyUp && (key.character == kTab || key.keyCode == kTab))
    key.type = platform::EventType::KeyDown;
  if (auto dispatch = browser_object_hooks().dispatch) {
    forwarding = true;
    dispatch(key);
    forwarding = false;
  }
  // Reported as handled even when no dispatch hook is set, so such a key is dropped.
  return platform::kEventHandled;
}

int browser_object::WindowEventHandler(platform::UiEvent& event, void* self) {
  auto* object = static_cast<browser_object*>(self);
  if (event.type.eventClass != platform::kClassMouse) return platform::kEventNotHandled;
  if (event.type.kind == platform::kMouseEntered) {
    if (object && object->m_pane) select_window(object->m_pane->Container());
    return platform::kEventNotHandled;
  }
  // A press takes the pane's window forward: the document window is active again, and the page
  // still has the press.
  if (event.type.kind == platform::kMouseDown) activate_document();
  return platform::kEventNotHandled;
}

// Walks the live list itself, so nothing called from FollowPalette may create or destroy a browser
// object, which would invalidate the loop.
void browsers_follow_palette(const palette* p) {
  for (browser_object* b : live_browsers())
    if (b->score_card && b->score_card->palette == p) b->FollowPalette();
}

void browser_object::FollowPalette() {
  MoveIntoPlace();
  if (m_pane) select_window(m_pane->Container());
}

}  // namespace palettes
