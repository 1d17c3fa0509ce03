/*
 * Feeds hand-built SDL events to an SdlEventTranslator and checks the program events that come out
 * of its queue. Small builders fill in the union fields a test needs, and the fixture's run()
 * pushes a list through translate(), ends it with finishBatch() and drains the queue in order.
 * Expected results often differ in number from the input, since a key press and its text join into
 * one event while copied or foreign input yields none. Where the outcome is an Effect instead of a
 * queued event, the tests call translate() directly and look at its return value.
 */
#include "base/Clock.h"
#include "platform/backends/SdlEventTranslator.h"
#include "platform/events/ShortcutKeys.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

// Any type other than SDL_KEYUP is marked as pressed. A non-zero repeat is what the tests expect
// to turn a key down into an AutoKey, and place matters only to the cases that identify a key by
// its position.
SDL_Event key(Uint32 type, SDL_Keycode sym, Uint16 mod = 0, Uint8 repeat = 0,
              SDL_Scancode place = SDL_SCANCODE_UNKNOWN) {
  SDL_Event e{};
  e.key.keysym.scancode = place;
  e.type = type;
  e.key.state = type == SDL_KEYUP ? SDL_RELEASED : SDL_PRESSED;
  e.key.repeat = repeat;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // The text lives in a fixed array inside the event, so it is copied; SDL_strlcpy cuts what does
  // not fit and still terminates it.
  SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
  return e;
}

// The default which of 0 stands for a real mouse; SDL_TOUCH_MOUSEID marks the copy SDL makes of a
// touch. The button is the left one for presses and releases alike.
SDL_Event button(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// x and y are fractions of the touch surface from 0 to 1, not pixels; the fixture's mapping turns
// them into screen points. The touch device is the same for every finger, so fingers differ by id
// only.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, float pressure) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.pressure = pressure;
  return e;
}

// Only the kind of window event is set. Its data fields stay zero, so a size change built here
// carries no new size.
SDL_Event windowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

SDL_Event drop(Uint32 type, const char* file = nullptr) {
  SDL_Event e{};
  e.type = type;
  // The cast only satisfies SDL's non-const field. The event points at the caller's string, here a
  // literal, so whatever handles it must neither write to it nor free it.
  e.drop.file = const_cast<char*>(file);
  return e;
}

SDL_Event wheel(float preciseY, Uint32 direction = SDL_MOUSEWHEEL_NORMAL, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.which = which;
  e.wheel.preciseY = preciseY;
  // The whole-number field truncates towards zero: a turn of 0.4 has y 0, so the smooth scrolling
  // cases can reach a notch only through preciseY.
  e.wheel.y = int(preciseY);
  e.wheel.direction = direction;
  e.wheel.mouseX = 12;
  e.wheel.mouseY = 34;
  return e;
}

// Members are built in the order declared and destroyed in reverse, so the clock and the queue
// exist before the translator that is handed the queue, and outlast it.
class SdlEventTranslatorTest : public ::testing::Test {
 protected:
  // finishBatch() has to run before the queue is drained: a key press at the end of the list has
  // no later event to tell whether text follows it. The queue is left empty, but the translator
  // keeps its state for a second call in the same test.
  std::vector<Event> run(std::initializer_list<SDL_Event> events) {
    for (const SDL_Event& e : events) translator.translate(e);
    translator.finishBatch();
    std::vector<Event> out;
    while (auto e = queue.take(kEveryEvent)) out.push_back(*e);
    return out;
  }

  FakeClock fake;
  ClockOverride use{fake};
  EventQueue queue;
  // A 100 x 50 screen filling the window.
  SdlEventTranslator translator{queue, [](SDL_TouchID, float x, float y) {
                                  // A touch at 0.6, 0.5 becomes the point 60, 25. The conversion
                                  // to int drops fractions of a pixel.
                                  return std::optional<Point>(Point{int(x * 100), int(y * 50)});
                                }};
};

TEST_F(SdlEventTranslatorTest, KeysBecomeKeyEventsWithCodeCharacterAndModifiers) {
  struct Case {
    // All the events of one case must result in a single program event.
    std::vector<SDL_Event> in;
    EventType type;
    std::uint32_t keyCode;
    // Taken from the text event when there is one, so Alt with e can give an accented letter while
    // keyCode stays 'e'. Without text it follows the key: 'q' for Control-q, a carriage return for
    // Return, and 0 for arrows and function keys.
    char32_t character;
    std::uint16_t modifiers;
  } cases[] = {
      {{key(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT), text("A")}, EventType::KeyDown, 'a', U'A', kShift},
      {{key(SDL_KEYDOWN, SDLK_q, KMOD_LCTRL)}, EventType::KeyDown, 'q', U'q', kControl},
      {{key(SDL_KEYDOWN, SDLK_e, KMOD_RALT), text("\xC3\xA9")}, EventType::KeyDown, 'e', U'\u00E9', kAlt},
      {{key(SDL_KEYDOWN, SDLK_RETURN)}, EventType::KeyDown, kKeyReturn, U'\r', 0},
      {{key(SDL_KEYDOWN, SDLK_LEFT, KMOD_LGUI)}, EventType::KeyDown, kKeyArrowLeft, 0, kCommand},
      {{key(SDL_KEYDOWN, SDLK_F5)}, EventType::KeyDown, kKeyF5, 0, 0},
      {{key(SDL_KEYDOWN, SDLK_b, 0, 1), text("b")}, EventType::AutoKey, 'b', U'b', 0},
      {{key(SDL_KEYUP, SDLK_b, KMOD_CAPS)}, EventType::KeyUp, 'b', U'b', kCapsLock},
      {{text("\xE2\x82\xAC")}, EventType::KeyDown, 0, U'\u20AC', 0},  // from an input method
      {{key(SDL_KEYDOWN, SDLK_KP_PLUS), text("+")}, EventType::KeyDown, '+', U'+', 0},
      {{key(SDL_KEYDOWN, SDLK_KP_MINUS), text("-")}, EventType::KeyDown, '-', U'-', 0},
      // The top row's first keys: by their digit where the layout gives one, else by their place.
      {{key(SDL_KEYDOWN, SDLK_1, 0, 0, SDL_SCANCODE_1), text("1")}, EventType::KeyDown, '1', U'1', 0},
      {{key(SDL_KEYDOWN, SDLK_AMPERSAND, 0, 0, SDL_SCANCODE_1), text("&")},
       EventType::KeyDown,
       PlaceKey(kVirtualKeyTopRow1),
       U'&',
       0},
      {{key(SDL_KEYDOWN, 0xE9, 0, 0, SDL_SCANCODE_2), text("\xC3\xA9")},
       EventType::KeyDown,
       PlaceKey(kVirtualKeyTopRow2),
       U'\u00E9',
       0},
      {{key(SDL_KEYDOWN, SDLK_QUOTEDBL, 0, 0, SDL_SCANCODE_3), text("\"")},
       EventType::KeyDown,
       PlaceKey(kVirtualKeyTopRow3),
       U'"',
       0},
      {{key(SDL_KEYDOWN, SDLK_4, 0, 0, SDL_SCANCODE_4), text("4")}, EventType::KeyDown, '4', U'4', 0},
  };
  for (const Case& c : cases) {
    for (const SDL_Event& e : c.in) translator.translate(e);
    translator.finishBatch();
    // One event proves that the text joined its key press instead of adding a second. It also
    // guards the dereference below, which needs a non-empty queue.
    ASSERT_EQ(queue.size(), 1u) << c.keyCode;
    const Event e = *queue.take(kEveryEvent);
    EXPECT_EQ(e.type, c.type) << c.keyCode;
    EXPECT_EQ(e.keyCode, c.keyCode);
    EXPECT_EQ(e.character, c.character) << c.keyCode;
    EXPECT_EQ(e.modifiers, c.modifiers) << c.keyCode;
  }
}

// Five inputs give five outputs, but not one for one: x has no text and must still come out ahead
// of the click, y absorbs its own text, and "zz" belongs to no key, so it becomes two events with
// key code 0.
TEST_F(SdlEventTranslatorTest, KeyPressesKeepTheirOrderWithOtherEvents) {
  const auto out = run({key(SDL_KEYDOWN, SDLK_x), button(SDL_MOUSEBUTTONDOWN, 3, 4), key(SDL_KEYDOWN, SDLK_y),
                        text("y"), text("zz")});
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(out[0].character, U'x');
  EXPECT_EQ(out[1].type, EventType::MouseDown);
  EXPECT_EQ(out[2].keyCode, 'y');
  EXPECT_EQ(out[3].keyCode, 0u);
  EXPECT_EQ(out[3].character, U'z');
  EXPECT_EQ(out[4].character, U'z');
}

TEST_F(SdlEventTranslatorTest, TouchDrivesThePointerWithPressureAndMouseCopiesAreDropped) {
  const auto out = run({
      finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f, 0.25f),
      button(SDL_MOUSEBUTTONDOWN, 50, 25, SDL_TOUCH_MOUSEID),  // SDL's copy of the touch
      finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f, 1.0f),             // a second finger: ignored
      finger(SDL_FINGERMOTION, 7, 0.6f, 0.5f, 0.5f), finger(SDL_FINGERUP, 7, 0.6f, 0.5f, 0.0f),
      button(SDL_MOUSEBUTTONDOWN, 10, 20),  // a real mouse
  });
  // Six inputs leave four events, as the copied click and finger 8 give none. Finger 8 is never
  // lifted, yet the real mouse press at the end still gets through.
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].type, EventType::MouseDown);
  EXPECT_EQ(out[0].where, (Point{50, 25}));
  EXPECT_FLOAT_EQ(out[0].pen.pressure, 0.25f);
  EXPECT_EQ(out[0].pen.source, PointerSource::Touch);
  EXPECT_EQ(out[1].type, EventType::MouseMoved);
  EXPECT_EQ(out[1].where, (Point{60, 25}));
  EXPECT_FLOAT_EQ(out[1].pen.pressure, 0.5f);
  EXPECT_EQ(out[2].type, EventType::MouseUp);
  EXPECT_EQ(out[3].where, (Point{10, 20}));
  // A mouse button event has no pressure of its own and is reported at full pressure.
  EXPECT_FLOAT_EQ(out[3].pen.pressure, 1.0f);
  EXPECT_EQ(out[3].pen.source, PointerSource::Mouse);
  // The buttons held tell the touch's drag from a move.
  const std::uint16_t held[] = {kLeftButton, kLeftButton, 0, kLeftButton};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i].buttons, held[i]) << i;
}

TEST_F(SdlEventTranslatorTest, WindowEventsBecomeQuitAndActivate) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  const auto out =
      run({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), quit});
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].type, EventType::Activate);
  EXPECT_FALSE(out[0].active);
  EXPECT_TRUE(out[1].active);
  EXPECT_EQ(out[2].type, EventType::Quit);
  // run() discards what translate() returns, so the effects are checked by calling it directly.
  EXPECT_EQ(translator.translate(windowEvent(SDL_WINDOWEVENT_EXPOSED)), SdlEventTranslator::Effect::Redraw);
  // A window of a new size needs a screen of that size, not the old one stretched.
  EXPECT_EQ(translator.translate(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)),
            SdlEventTranslator::Effect::Resize);
}

TEST_F(SdlEventTranslatorTest, LeavingTheWindowMovesThePointerOffTheScreenUnlessAButtonIsHeld) {
  // Left with no button held: a move off every window. During a drag the pointer stays where the
  // drag took it, so a stroke gets no point from the leave.
  const auto out = run({windowEvent(SDL_WINDOWEVENT_LEAVE), button(SDL_MOUSEBUTTONDOWN, 10, 20),
                        windowEvent(SDL_WINDOWEVENT_LEAVE), button(SDL_MOUSEBUTTONUP, 10, 20)});
  // Four inputs, three events: the second leave falls between press and release and adds nothing.
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].type, EventType::MouseMoved);
  EXPECT_EQ(out[0].where, SdlEventTranslator::kPointerOffScreen);
  EXPECT_EQ(out[0].buttons, 0);
  EXPECT_EQ(out[1].type, EventType::MouseDown);
  EXPECT_EQ(out[2].type, EventType::MouseUp);
}

// Files between begin and complete are gathered into one event, in the order dropped and with
// spaces in their paths kept.
TEST_F(SdlEventTranslatorTest, DroppedFilesAskToOpenDocumentsOncePerDrop) {
  const auto out = run({
      drop(SDL_DROPBEGIN), drop(SDL_DROPFILE, "/home/ann/one.jot"),
      drop(SDL_DROPTEXT, "some text"),  // not a document
      drop(SDL_DROPFILE, "/home/ann/two words.png"), drop(SDL_DROPCOMPLETE),
      drop(SDL_DROPBEGIN),  // a drop of text only asks for nothing
      drop(SDL_DROPTEXT, "more text"), drop(SDL_DROPCOMPLETE),
      drop(SDL_DROPFILE, "/tmp/alone.jot"),  // no begin: a drop of its own
  });
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].type, EventType::OpenDocuments);
  EXPECT_EQ(out[0].documents, (std::vector<std::string>{"/home/ann/one.jot", "/home/ann/two words.png"}));
  EXPECT_EQ(out[1].type, EventType::OpenDocuments);
  EXPECT_EQ(out[1].documents, std::vector<std::string>{"/tmp/alone.jot"});
  EXPECT_TRUE(out[0].dropped && out[1].dropped) << "let go at the pointer, not named to open";
}

// A turn of -2 is one event of -2 notches, not two events. Three turns of 0.4 add up to 1.2, which
// gives one notch and keeps 0.2; 0.5 followed by -0.5 cancels out and gives nothing.
TEST_F(SdlEventTranslatorTest, WheelTurnsBecomeWholeNotchesAtThePointer) {
  struct Case {
    std::vector<SDL_Event> in;
    std::vector<int> notches;  // one wheel event each
  } cases[] = {
      {{wheel(1)}, {1}},
      {{wheel(-2)}, {-2}},
      {{wheel(1, SDL_MOUSEWHEEL_FLIPPED)}, {-1}},
      // Smooth scrolling: fractions add up to a notch, the rest waits for the next turn.
      {{wheel(0.4f), wheel(0.4f), wheel(0.4f)}, {1}},
      {{wheel(0.5f), wheel(-0.5f)}, {}},
      {{wheel(3, 0, SDL_TOUCH_MOUSEID)}, {}},  // a touch pad's copy of a finger
  };
  for (const Case& c : cases) {
    // A new translator for each case keeps a leftover fraction from counting towards the next one.
    // Its mapping finds no point for any touch, which does no harm because the wheel position
    // comes from the event's own mouse coordinates.
    SdlEventTranslator fresh{queue, [](SDL_TouchID, float, float) { return std::optional<Point>(); }};
    for (const SDL_Event& e : c.in) fresh.translate(e);
    fresh.finishBatch();
    std::vector<int> got;
    while (auto e = queue.take(kEveryEvent)) {
      EXPECT_EQ(e->type, EventType::MouseWheel);
      EXPECT_EQ(e->where, (Point{12, 34}));
      got.push_back(e->wheelNotches);
    }
    EXPECT_EQ(got, c.notches) << c.in.size() << " turns";
  }
}

TEST_F(SdlEventTranslatorTest, AWheelTurnCarriesTheModifiersHeld) {
  // Shift and Control change what the wheel does over a page, so the turn must say which are down.
  struct Case {
    SDL_Keymod held;
    std::uint16_t modifiers;
  } cases[] = {{KMOD_NONE, 0}, {KMOD_LSHIFT, kShift}, {KMOD_RCTRL, kControl}, {KMOD_LALT, kAlt}};
  for (const Case& c : cases) {
    // The wheel event built here has no field for modifiers, so they are set in SDL's keyboard
    // state, and this must happen before the turn is translated. Left and right keys give the same
    // flag.
    SDL_SetModState(c.held);
    const auto out = run({wheel(1)});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].modifiers, c.modifiers) << int(c.held);
  }
  // SDL's modifier state belongs to the whole process, not to the fixture, so it is cleared for
  // the tests that run afterwards.
  SDL_SetModState(KMOD_NONE);
}

}  // namespace
}  // namespace platform
