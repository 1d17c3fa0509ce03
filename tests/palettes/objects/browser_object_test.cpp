// The browser control: its pane is made only over a shown palette window of a score card, follows
// the control's rectangle within the palette's content, shows late after a deferred enable, is
// made anew when the control moves to another palette, and hands the view's keys to the
// dispatcher (a Tab let go as a Tab pressed).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "palettes/FloatingPalettes.h"
#include "ScopedRestore.h"
#include "palettes/objects/BrowserObject.h"
#include "palettes/scorecards/ScoreCards.h"
#include "palettes/windows/PaletteClicks.h"
#include "platform/windows/Screen.h"

namespace {

using namespace palettes;

// Notes what the control asks of its pane and of the hooks, so that tests can check it without a
// real view. The control reaches the fake only through browser_object_hooks(): make_pane builds a
// FakePane, the pane's Show and Move write here, and dispatch and activate_document add their
// calls. Tests reset the log midway to count from a known point. Destroying a pane writes here as
// well, so the control has to go before TearDown clears pane_log.
struct PaneLog {
  int made = 0;
  int destroyed = 0;
  std::vector<bool> shows;
  std::vector<Rect> moves;
  std::vector<platform::Event> dispatched;
  int activations = 0;
  bool windowless = false;
};
// The lambdas put into the hooks capture nothing, so they find the running test's log through this
// pointer. It is set in SetUp and null again once TearDown is through.
PaneLog* pane_log = nullptr;

// Stands in for a pane with a window opened on the test screen. The pane keeps a plain pointer to
// that window and closes it by its id when it goes.
class FakePane : public BrowserPane {
 public:
  FakePane(platform::Screen& screen, bool windowless) : screen_(screen) {
    // With windowless set no window is opened, window_ stays null and Container answers null,
    // which the control has to cope with.
    if (!windowless) window_ = &screen.createWindow(platform::WindowLayer::Modal, "", {0, 0, 80, 60}, false);
  }
  ~FakePane() override {
    if (window_) screen_.closeWindow(window_->id());
    ++pane_log->destroyed;
  }
  platform::Window* Container() const override { return window_; }
  void Show(bool show) override { pane_log->shows.push_back(show); }
  void Move(const Rect& rect, const Rect& clip) override {
    (void)clip;
    pane_log->moves.push_back(rect);
  }

 private:
  platform::Screen& screen_;
  platform::Window* window_ = nullptr;
};

// The first byte is the length: 3, then three characters. kNoCategory is a length of zero and
// nothing more.
const unsigned char kTitle[] = {3, 'W', 'e', 'b'};
const unsigned char kNoCategory[] = {0};

class BrowserObject : public FloatingPalettes {
 protected:
  void SetUp() override {
    // The base comes first, as the screen is taken from its backend. The screen pointer is static
    // so that make_pane can use it without a capture.
    FloatingPalettes::SetUp();
    pane_log = &log;
    screen = &backend.screen();
    BrowserObjectHooks& h = browser_object_hooks();
    h.make_pane = [](platform::Window*, const Rect&, const std::string&) -> std::unique_ptr<BrowserPane> {
      ++pane_log->made;
      return std::make_unique<FakePane>(*screen, pane_log->windowless);
    };
    h.dispatch = [](const platform::Event& e) { pane_log->dispatched.push_back(e); };
    h.activate_document = [] { ++pane_log->activations; };
  }
  void TearDown() override {
    // The order matters. A drawn control holds the focus, so the focus is dropped before the
    // control is freed; the control goes before the card it points at; and each card is unlinked
    // before it is freed, because the palette's list holds plain pointers to them. pane_log is
    // cleared last, since the pane's destructor counts through it.
    set_obj_with_focus(nullptr);
    browser.reset();
    for (auto& c : cards) TQueue::Remove(c.get());
    cards.clear();
    FloatingPalettes::TearDown();
    pane_log = nullptr;
  }
  // A browser control in a card of palette `p`.
  browser_object* Browser(palette* p) {
    const Rect bar{0, 0, 17, 200};
    cards.push_back(std::make_unique<score_card_object>(short(1), kScoreCardType, kClickable, p, &bar, kTitle,
                                                        short(0), kNoCategory));
    if (p) p->objects.PushBack(cards.back().get());
    const std::uint8_t* none = nullptr;
    // Made from no record, so its type, palette, card and rectangle are set by hand below. The
    // assignment also destroys the control of an earlier call, together with any pane it still
    // has.
    browser = std::make_unique<browser_object>(none, 0);
    browser->type = kBrowserType;
    browser->palette = p;
    browser->score_card = cards.back().get();
    // Top, left, bottom, right: 100 high and 180 wide.
    browser->rect = {20, 10, 120, 190};
    return browser.get();
  }

  inline static platform::Screen* screen = nullptr;
  // Built before SetUp runs, so it is handed the hooks as they were before the test's own lambdas
  // go in.
  ScopedRestore<BrowserObjectHooks> hooks_{browser_object_hooks()};
  PaneLog log;
  // Cards pile up until TearDown when a test calls Browser more than once, so a control's card
  // outlives the control.
  std::vector<std::unique_ptr<score_card_object>> cards;
  std::unique_ptr<browser_object> browser;
};

// The answer of draw and the making of a pane are separate things: the window pass, 3, answers
// true even where no pane can be made, so each row states both.
TEST_F(BrowserObject, APaneIsMadeOnlyInTheWindowPassOverAShownPaletteOfACard) {
  struct Case {
    const char* what;
    bool with_palette;
    bool shown;
    bool in_card;
    short pass;
    bool drew;
    int made;
  } const cases[] = {
      {"shown palette, window pass", true, true, true, 3, true, 1},
      {"shown palette, offscreen pass", true, true, true, 2, false, 0},
      {"hidden palette", true, false, true, 3, true, 0},
      {"held by no card", true, true, false, 3, true, 0},
      {"card without a palette", false, true, true, 3, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The control of the row before is still alive here. Its pane goes only when Browser replaces
    // it, so log.destroyed may count that one and is not checked.
    log = {};
    palette* p = c.with_palette ? add(40, 40, 220, 200) : nullptr;
    if (p) p->window->setVisible(c.shown);
    browser_object* b = Browser(p);
    if (!c.in_card) b->score_card = nullptr;
    EXPECT_EQ(b->draw(nullptr, nullptr, c.pass), c.drew);
    EXPECT_EQ(log.made, c.made);
    EXPECT_EQ(b->GetWebControl() != nullptr, c.made == 1);
    if (c.made) {
      EXPECT_EQ(get_obj_with_focus(), b) << "the view takes the keyboard";
      EXPECT_EQ(log.activations, 1) << "the document window is active again";
      ASSERT_FALSE(log.moves.empty());
      // These are the control's own numbers, with no offset of the palette's window added to them.
      EXPECT_EQ(log.moves.back().top, 20);
      EXPECT_EQ(log.moves.back().right, 190);
      ASSERT_FALSE(log.shows.empty());
      EXPECT_TRUE(log.shows.back());
      platform::Window* container = b->GetWebControl()->Container();
      ASSERT_NE(container, nullptr);
      EXPECT_EQ(container->views().eventTarget().handlerCount(), 2u);
    }
    // The next round's Browser call frees this control, so the focus must not stay on it.
    set_obj_with_focus(nullptr);
  }
}

// Enable takes the state and whether to act at once. Disabling with true hides the pane
// immediately, while enabling with false only leaves a pending show, which ShowPending reports and
// the next draw carries out.
TEST_F(BrowserObject, ADeferredEnableShowsThePaneOnlyAtTheNextDraw) {
  palette* p = add(40, 40, 220, 200);
  browser_object* b = Browser(p);
  ASSERT_TRUE(b->draw(nullptr, nullptr, 3));
  ASSERT_EQ(log.made, 1);
  log.shows.clear();
  b->Enable(false, true);
  EXPECT_EQ(log.shows, std::vector<bool>{false}) << "hidden at once";
  b->Enable(false, true);
  EXPECT_EQ(log.shows.size(), 1u) << "the same state changes nothing";
  b->Enable(true, false);
  EXPECT_EQ(log.shows.size(), 1u) << "not shown yet";
  EXPECT_TRUE(b->ShowPending());
  // The offscreen pass still answers false, yet it is the one that carries out the pending show.
  EXPECT_FALSE(b->draw(nullptr, nullptr, 2));
  EXPECT_EQ(log.shows, (std::vector<bool>{false, true})) << "shown at the next draw, whatever its pass";
  EXPECT_FALSE(b->ShowPending());
  // Disabled, the window pass neither makes nor moves a pane.
  b->Enable(false, true);
  // Drops the pane first, so that the draw below would have to make a new one if being disabled
  // did not stop it. With the old pane in place, a count of 0 would prove nothing.
  b->HideWebControl();
  log = {};
  EXPECT_TRUE(b->draw(nullptr, nullptr, 3));
  EXPECT_EQ(log.made, 0);
  EXPECT_TRUE(log.moves.empty());
}

TEST_F(BrowserObject, ShowingHidingAndMovingToAPaletteMakeThePaneAnew) {
  palette* p = add(40, 40, 220, 200);
  browser_object* b = Browser(p);
  b->MoveToPalette(p);
  EXPECT_EQ(log.made, 0) << "no pane yet: nothing to move";
  b->ShowHide(true);
  EXPECT_EQ(log.made, 1);
  b->ShowHide(true);
  EXPECT_EQ(log.made, 1) << "shown again, not made again";
  palette* other = add(300, 40, 220, 200);
  // A palette's window moving takes its own panes along, no other's.
  log.moves.clear();
  // The other palette goes first: a move logged here would mean the call reaches controls that are
  // not its own.
  browsers_follow_palette(other);
  EXPECT_TRUE(log.moves.empty());
  browsers_follow_palette(p);
  EXPECT_EQ(log.moves.size(), 1u);
  // The old pane is destroyed and a second one made, though the control still names p as its
  // palette.
  b->MoveToPalette(other);
  EXPECT_EQ(log.made, 2);
  EXPECT_EQ(log.destroyed, 1);
  EXPECT_EQ(b->palette, p) << "the control's palette stays";
  b->OnPaletteVisibilityChange(false);
  EXPECT_EQ(b->GetWebControl(), nullptr);
  EXPECT_EQ(log.destroyed, 2);
  // A pane without a window takes no handlers and is shown by nothing.
  log = {};
  // Set after the reset, because log = {} turns windowless off again. The next pane made then has
  // no container.
  log.windowless = true;
  b->OnPaletteVisibilityChange(true);
  ASSERT_NE(b->GetWebControl(), nullptr);
  EXPECT_TRUE(log.shows.empty());
  b->Enable(false, true);
  EXPECT_TRUE(log.shows.empty());
}

// Keys are answered as handled and passed to dispatch; a mouse press is answered as not handled,
// so it can go on to the page, but makes the document active. Each row sends one event to the
// pane's own event target.
TEST_F(BrowserObject, TheViewsKeysGoToTheDispatcher) {
  palette* p = add(40, 40, 220, 200);
  browser_object* b = Browser(p);
  ASSERT_TRUE(b->draw(nullptr, nullptr, 3));
  ASSERT_NE(b->GetWebControl(), nullptr);
  platform::Window* container = b->GetWebControl()->Container();
  ASSERT_NE(container, nullptr);
  struct Case {
    const char* what;
    platform::UiEventType type;
    char32_t character;
    int answer;
    int dispatched;
    platform::EventType as;
  } const cases[] = {
      {"a key pressed",
       {platform::kClassKeyboard, platform::kRawKeyDown},
       'a',
       platform::kEventHandled,
       1,
       platform::EventType::KeyDown},
      {"a key let go",
       {platform::kClassKeyboard, platform::kRawKeyUp},
       'a',
       platform::kEventHandled,
       1,
       platform::EventType::KeyUp},
      {"a Tab let go",
       {platform::kClassKeyboard, platform::kRawKeyUp},
       9,
       platform::kEventHandled,
       1,
       platform::EventType::KeyDown},
      {"a press on the page",
       {platform::kClassMouse, platform::kMouseDown},
       0,
       platform::kEventNotHandled,
       0,
       platform::EventType::Null},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the dispatched events are cleared. Activations add up over the rows: one from making
    // the pane and one from the press give the 2 checked after the loop.
    log.dispatched.clear();
    platform::UiEvent e;
    e.type = c.type;
    e.source.character = c.character;
    e.source.keyCode = std::uint32_t(c.character);
    EXPECT_EQ(container->views().eventTarget().send(e), c.answer);
    // Stops the test on a wrong count, as the lines below read element 0.
    ASSERT_EQ(log.dispatched.size(), std::size_t(c.dispatched));
    if (c.dispatched) {
      EXPECT_EQ(log.dispatched[0].type, c.as);
      EXPECT_EQ(log.dispatched[0].character, c.character);
    }
  }
  EXPECT_EQ(log.activations, 2) << "made, then the press";
  // The dispatcher offers the key handed on to the focused window again: it is left to the
  // dispatcher then, not handed on once more.
  static platform::Window* again = nullptr;
  // Static, like the window above, so that the lambda can use both without capturing them.
  static int answer = 0;
  again = container;
  // Sends the key back to the same target while the first send is still running. If the control
  // handed it on again, the two would call each other without end; instead the inner send answers
  // not handled, the outer one handled, and one event is logged.
  browser_object_hooks().dispatch = [](const platform::Event& e) {
    pane_log->dispatched.push_back(e);
    platform::UiEvent back;
    back.type = {platform::kClassKeyboard, platform::kRawKeyDown};
    back.source = e;
    answer = again->views().eventTarget().send(back);
  };
  log.dispatched.clear();
  platform::UiEvent key;
  key.type = {platform::kClassKeyboard, platform::kRawKeyDown};
  key.source.character = 'b';
  EXPECT_EQ(container->views().eventTarget().send(key), platform::kEventHandled);
  EXPECT_EQ(log.dispatched.size(), 1u);
  EXPECT_EQ(answer, platform::kEventNotHandled);
  // The pointer coming in brings the pane's window to the front of its layer.
  platform::Window& cover = screen->createWindow(platform::WindowLayer::Modal, "", {0, 0, 10, 10}, true);
  // The cover has to be in front beforehand, or the check after the pointer comes in would hold
  // without any reordering.
  ASSERT_EQ(screen->frontWindow(platform::WindowLayer::Modal), &cover);
  container->setVisible(true);
  platform::UiEvent entered;
  entered.type = {platform::kClassMouse, platform::kMouseEntered};
  EXPECT_EQ(container->views().eventTarget().send(entered), platform::kEventNotHandled);
  EXPECT_EQ(screen->frontWindow(platform::WindowLayer::Modal), container);
  screen->closeWindow(cover.id());
  // Released, the handlers are gone with the pane.
  b->HideWebControl();
  EXPECT_EQ(b->GetWebControl(), nullptr);
}

}  // namespace
