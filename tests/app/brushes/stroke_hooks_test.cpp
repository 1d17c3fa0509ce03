// The stroke driver's cancel key: Escape or Ctrl+. taken from the queue, nothing else disturbed.

#include <gtest/gtest.h>

#include "app/hooks/StrokeHooks.h"

namespace {

// Key events are made by hand and run through takeStrokeCancelKey from a table. The candidate sits
// between two plain keys, and the return value, the queue's size and its first key-down are
// compared afterwards.
platform::Event Key(std::uint32_t code, std::uint16_t modifiers = 0,
                    platform::EventType type = platform::EventType::KeyDown) {
  platform::Event e;
  e.type = type;
  e.keyCode = code;
  e.character = char32_t(code);
  e.modifiers = modifiers;
  return e;
}

TEST(StrokeCancelKey, EscapeOrCtrlPeriodIsTakenAloneFromTheQueue) {
  const struct {
    platform::Event event;
    bool cancels;
  } cases[] = {
      {Key(platform::kKeyEscape), true},
      {Key('.', platform::kControl), true},
      {Key('.', platform::kCommand), true},
      {Key('.'), false},
      {Key('a', platform::kControl), false},
      {Key(platform::kKeyEscape, 0, platform::EventType::KeyUp), false},
  };
  for (auto const& c : cases) {
    platform::EventQueue q;
    // With 'x' posted first, the candidate is never at the head: looking at the front event alone
    // would fail the three rows that cancel.
    q.post(Key('x'));
    q.post(c.event);
    q.post(Key('y'));
    EXPECT_EQ(app::takeStrokeCancelKey(q), c.cancels) << c.event.keyCode;
    EXPECT_EQ(q.size(), c.cancels ? 2u : 3u);
    // The others keep their order.
    ASSERT_NE(q.peek(platform::maskOf(platform::EventType::KeyDown)), nullptr);
    EXPECT_EQ(q.peek(platform::maskOf(platform::EventType::KeyDown))->keyCode, 'x');
  }
}

}  // namespace
