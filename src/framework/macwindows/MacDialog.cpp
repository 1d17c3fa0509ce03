/*
 * Gives a dialog its modal window and runs it until a button ends it. create() must come before
 * performDoModal(), which returns null when there is no window. The run shows the dialog, hands
 * the platform's loop a set of callbacks into this object, and hides the dialog when the loop
 * returns. Two things end it: processCommand() clears `running`, or a button press sets
 * `clickedButton`, which is also the result.
 */
#include "framework/macwindows/MacDialog.h"

#include <algorithm>

#include "framework/FrameworkHost.h"
#include "framework/controls/Button.h"
#include "framework/windows/Group.h"
#include "kvcore/strings/KVString.h"
#include "platform/backends/Backend.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/windows/Frame.h"
#include "platform/windows/ModalWindow.h"
#include "platform/windows/Window.h"

namespace Vonti::Tessary::Framework::Mac {

namespace {

// Values beyond 16 bits stop at the limit, so 40000 becomes 32767 and a far-off window keeps its
// side of the screen.
short Clip16(long value) { return static_cast<short>(std::clamp<long>(value, -32768, 32767)); }

}  // namespace

Dialog::~Dialog() {
  // The children (and their controls) go while the window is still there.
  for (IFrameworkObject* child : children) delete child;
  // The list is emptied so that the base class destructor finds no deleted children in it.
  children.clear();
  if (window)
    if (platform::Backend* b = backend()) b->screen().closeWindow(window->id());
  window = nullptr;
}

platform::Backend* Dialog::backend() const {
  auto backendOf = framework_host_hooks().backend;
  return backendOf ? backendOf() : nullptr;
}

void Dialog::create() {
  // The position is settled first, because the window is made from x and y; there is no window yet
  // for this call to move.
  onParentSizeChanged();
  if (platform::Backend* b = backend()) {
    const short left = Clip16(x), top = Clip16(y);
    const short right = Clip16(x + width), bottom = Clip16(y + height);
    // Clipping can bring both edges to the same value, for instance 32767, so width and height are
    // kept at 1 or more.
    const platform::Rect bounds{left, top, std::max(1, right - left), std::max(1, bottom - top)};
    window = &b->screen().createWindow(platform::WindowLayer::Modal, w_to_utf8(caption), bounds, false);
    window->setFrameBoxes(false, false);
    installWindowEventHandler({{platform::kClassMouse, platform::kMouseDown}});
  }
  Framework::Dialog::create();
}

void Dialog::show() {
  Object::show();
  if (!window) return;
  window->setVisible(true);
  if (platform::Backend* b = backend()) b->screen().bringToFront(window->id());
}

void Dialog::hide() {
  Object::hide();
  if (!window) return;
  window->setVisible(false);
  // What the dialog covered shows again at once, not at the next thing that happens to draw.
  if (platform::Backend* b = backend()) b->present();
}

void Dialog::moveAndSize(long newX, long newY, long newWidth, long newHeight) {
  // The object takes the values first, and the lines below read the stored x, y, width and height
  // instead of the arguments.
  Object::moveAndSize(newX, newY, newWidth, newHeight);
  if (!window) return;
  const platform::FrameStyle style = platform::frameStyle(*window);
  window->moveTo({int(x), int(y)});
  // Width and height describe the content, while resize() takes the outer size, so the frame's
  // share is added according to the window's style.
  const platform::Rect structure =
      platform::structureForContent(style, {int(x), int(y), int(width), int(height)});
  window->resize(structure.width, structure.height);
}

Rect Dialog::getClientRect() const {
  if (!window) return Object::getClientRect();
  const platform::Rect content = platform::contentRect(*window);
  // Content of 400 by 300 with a border padding of 10 leaves 380 by 280. A button row 20 high
  // takes another 20 + 10, which leaves 250.
  Rect client(borderPadding, borderPadding, content.width - 2 * borderPadding,
              content.height - 2 * borderPadding);
  if (buttonGroup) client.height -= buttonGroup->getObjectRect().height + borderPadding;
  return client;
}

void Dialog::onParentSizeChanged() {
  Object::onParentSizeChanged();
  if (window) window->moveTo({int(x), int(y)});
}

int Dialog::windowEventHandler(platform::UiEvent& event) {
  if (event.type.eventClass == platform::kClassMouse && event.type.kind == platform::kMouseDown)
    platform::applicationTarget().send(event);
  return platform::kEventNotHandled;
}

bool Dialog::processCommand(std::uint32_t command) {
  Framework::Button* button = nullptr;
  if (command == platform::kCommandCancel) button = cancelButton;
  else if (command == platform::kCommandOK) button = okButton;
  // A command whose button the dialog lacks is refused, and the run goes on.
  if (!button) return false;
  buttonWasClicked(button);
  running = false;
  return true;
}

Framework::Button* Dialog::performDoModal() {
  // A button left from an earlier run would make `finished` true at once and be returned as this
  // run's answer.
  clickedButton = nullptr;
  platform::Backend* b = backend();
  if (!b || !window) return nullptr;
  platform::ModalWindowRun run;
  run.hasDefaultButton = getDialogDefaultButton() != nullptr;
  run.hasCancelButton = cancelButton != nullptr;
  // The callbacks hold `this` and are handed over for the modal call below, so the dialog must
  // outlive that call.
  run.command = [this](std::uint32_t command) { return processCommand(command); };
  run.pressNamed = [this](const std::string& text) {
    const std::wstring wanted = utf8_to_w(text);
    // The search walks the whole tree with its own stack, starting from the last child. The
    // caption must match exactly, and when several buttons share it the first one found is
    // pressed.
    std::vector<IFrameworkObject*> pending(children.begin(), children.end());
    while (!pending.empty()) {
      IFrameworkObject* object = pending.back();
      pending.pop_back();
      if (auto* button = dynamic_cast<Framework::Button*>(object); button && button->getCaption() == wanted) {
        button->directDispatch(Framework::Button::DirectHit, nullptr);
        return true;
      }
      pending.insert(pending.end(), object->getChildren().begin(), object->getChildren().end());
    }
    return false;
  };
  run.finished = [this] { return !running || clickedButton != nullptr; };
  // This has to be set before the loop starts, since `finished` reads a false value as the end of
  // the run.
  running = true;
  show();
  platform::runModalWindow(*b, platform::DialogHost::current(), *window, run);
  hide();
  running = false;
  return clickedButton;
}

}  // namespace Vonti::Tessary::Framework::Mac
