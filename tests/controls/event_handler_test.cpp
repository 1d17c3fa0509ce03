// The twins' handler slots: what installing, sending and destroying do with them.

#include <gtest/gtest.h>

#include <vector>

#include "ControlsFixture.h"
#include "framework/mac/MacEventHandler.h"
#include "platform/controls/View.h"

namespace Vonti::Tessary::Framework {
namespace {

// A twin that counts what reaches each of its handlers.
class Twin : public Object, public Mac::EventHandler {
 public:
  Twin(IFrameworkObject* parent, platform::Window* w) : Object(parent), window(w) {}
  // This body runs before the base destructors, so the control leaves the window while the handler
  // slots still exist. A twin that never called makeControl has a null control and skips the
  // removal.
  ~Twin() override {
    if (control && window) window->removeControl(control);
  }
  platform::Window* getWindowRef() override { return window; }
  platform::Control* getControlRef() const override { return control; }
  bool requiresEmbedding() const override { return false; }
  // Records the kind first and then returns whatever answer holds, so one twin can either pass an
  // event on or end the chain.
  int controlEventHandler(platform::UiEvent& e) override {
    controlKinds.push_back(e.type.kind);
    return answer;
  }
  // Records the kind and declines, so an event that gets here still travels on to the next
  // handler.
  int windowEventHandler(platform::UiEvent& e) override {
    windowKinds.push_back(e.type.kind);
    return platform::kEventNotHandled;
  }
  int drawEventHandler(cairo_t*) override {
    ++draws;
    return platform::kEventHandled;
  }
  // The window takes ownership of the pane through the unique_ptr; the twin keeps a plain pointer,
  // which its destructor uses to take the control out again.
  void makeControl() {
    control = &window->addControl(std::make_unique<platform::ThemeButton>(platform::ThemeButton::Kind::Pane,
                                                                          platform::Rect{10, 10, 40, 30}));
  }
  using Mac::EventHandler::contentView;

  platform::Window* window;
  platform::Control* control = nullptr;
  int answer = platform::kEventNotHandled;
  std::vector<std::uint32_t> controlKinds, windowKinds;
  int draws = 0;
};

class EventHandlerSlots : public ControlsTest {};

// The event carries a class and a kind and nothing else. For a draw event that means no drawing
// context, which the context test below relies on.
platform::UiEvent ControlEvent(std::uint32_t kind) {
  platform::UiEvent e;
  e.type = {platform::kClassControl, kind};
  return e;
}

TEST_F(EventHandlerSlots, AControlHandlerInstalledTwiceTakesBothLists) {
  Twin twin(nullptr, window);
  twin.makeControl();
  EXPECT_EQ(twin.installControlEventHandler(Mac::Mac_ControlDrawEvents), 0);
  // The handler reference is kept to show that the second install extends the existing handler. A
  // new one would change the reference and raise the count to 2.
  const platform::HandlerRef first = twin.getControlHandler();
  EXPECT_EQ(twin.installControlEventHandler(Mac::Mac_ButtonEvents), 0);
  EXPECT_EQ(twin.getControlHandler(), first);
  EXPECT_EQ(twin.control->eventTarget().handlerCount(), 1u);
  for (std::uint32_t kind : {platform::kControlDraw, platform::kControlClick, platform::kControlDragEnter}) {
    platform::UiEvent e = ControlEvent(kind);
    twin.control->eventTarget().send(e);
  }
  // The draw kind comes from the first list and the click from the second. The drag kind is in
  // neither, so it was sent but did not arrive.
  EXPECT_EQ(twin.controlKinds, (std::vector<std::uint32_t>{platform::kControlDraw, platform::kControlClick}));
}

TEST_F(EventHandlerSlots, UnansweredEventsGoOnDownTheChain) {
  Twin twin(nullptr, window);
  twin.makeControl();
  twin.installControlEventHandler(Mac::Mac_ButtonEvents);
  twin.installWindowEventHandler(Mac::Mac_ButtonEvents);
  std::vector<int> objectSaw;
  // This stands at the end of the chain, after the control's and the window's handlers, and it
  // answers, which makes the whole send return handled.
  window->views().objectHandler = [&](platform::UiEvent& e) {
    objectSaw.push_back(int(e.type.kind));
    return platform::kEventHandled;
  };
  platform::UiEvent e = ControlEvent(platform::kControlClick);
  EXPECT_EQ(platform::sendEventToChain(*window, twin.control, e), platform::kEventHandled);
  EXPECT_EQ(twin.controlKinds.size(), 1u);
  EXPECT_EQ(twin.windowKinds.size(), 1u);
  EXPECT_EQ(objectSaw.size(), 1u);
  // An answer ends the chain where it is given.
  twin.answer = platform::kEventHandled;
  // With answer now set to handled, the control's handler stops this click. The window and object
  // counts below therefore stay at 1 from the first send.
  platform::UiEvent again = ControlEvent(platform::kControlClick);
  platform::sendEventToChain(*window, twin.control, again);
  EXPECT_EQ(twin.windowKinds.size(), 1u);
  EXPECT_EQ(objectSaw.size(), 1u);
  // The base handlers pass everything on.
  Mac::EventHandler& base = twin;
  platform::UiEvent other = ControlEvent(platform::kControlClick);
  // The qualified name calls the base body directly, without virtual dispatch.
  EXPECT_EQ(base.Mac::EventHandler::applicationEventHandler(other), platform::kEventNotHandled);
}

TEST_F(EventHandlerSlots, ADrawEventWithoutAContextIsNotHandled) {
  Twin twin(nullptr, window);
  ASSERT_EQ(twin.installCompositedDrawHandler(window, Rect(0, 0, 320, 200)), 0);
  ASSERT_NE(twin.getContentView(), nullptr);
  EXPECT_EQ(twin.getContentView()->bounds(), (platform::Rect{0, 0, 320, 200}));
  platform::UiEvent bare = ControlEvent(platform::kControlDraw);
  // The event goes straight to the view's target, bypassing drawViews, so nothing supplies a
  // context and drawEventHandler is not reached.
  EXPECT_EQ(twin.getContentView()->eventTarget().send(bare), platform::kEventNotHandled);
  EXPECT_EQ(twin.draws, 0);
  platform::drawViews(*window);  // the view hands its handlers a context
  EXPECT_EQ(twin.draws, 1);
  twin.contentView = nullptr;  // the window keeps the view
}

TEST_F(EventHandlerSlots, DestroyingANeverCreatedTwinRemovesNothing) {
  // The count is taken as a baseline, so the checks measure what the twins add or remove and not
  // what the window already had.
  const std::size_t before = window->views().eventTarget().handlerCount();
  {
    Twin idle(nullptr, window);
    EXPECT_EQ(idle.getControlHandler(), 0u);
    EXPECT_EQ(idle.getWindowHandler(), 0u);
    EXPECT_EQ(idle.getApplicationHandler(), 0u);
    EXPECT_EQ(idle.getDrawHandler(), 0u);
    // Without a control there is no target to install on, so the call reports an error code.
    EXPECT_EQ(idle.installControlEventHandler(Mac::Mac_ButtonEvents), Mac::kParamErr);  // no control
  }
  Twin other(nullptr, window);
  other.installWindowEventHandler(Mac::Mac_CustomButtonWindowEvents);
  EXPECT_EQ(window->views().eventTarget().handlerCount(), before + 1);
  { Twin gone(nullptr, window); }
  // The twin called gone installed nothing, so its destruction must leave the handler of other in
  // place; a drop to the baseline would mean it removed one that was not its own.
  EXPECT_EQ(window->views().eventTarget().handlerCount(), before + 1);
}

TEST_F(EventHandlerSlots, TheDestructorEmptiesEverySlot) {
  // The application's target is shared beyond this test, so its count is compared with a starting
  // value, while the window's handlers are counted outright as 1 and then 0.
  const std::size_t app = platform::applicationTarget().handlerCount();
  {
    Twin twin(nullptr, window);
    twin.makeControl();
    twin.installControlEventHandler(Mac::Mac_ButtonEvents);
    twin.installWindowEventHandler(Mac::Mac_ButtonEvents);
    twin.installApplicationEventHandler(Mac::Mac_ButtonEvents);
    EXPECT_EQ(platform::applicationTarget().handlerCount(), app + 1);
    EXPECT_EQ(window->views().eventTarget().handlerCount(), 1u);
  }
  EXPECT_EQ(platform::applicationTarget().handlerCount(), app);
  EXPECT_EQ(window->views().eventTarget().handlerCount(), 0u);
}

}  // namespace
}  // namespace Vonti::Tessary::Framework
