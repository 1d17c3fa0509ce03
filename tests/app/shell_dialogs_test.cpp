// The modal loops' event wait: pointer moves come back as null events, other
// events as they are, in order.
#include <gtest/gtest.h>

#include "app/ShellDialogs.h"
#include "platform/HeadlessBackend.h"

namespace {

TEST(ShellDialogs, ModalEventTurnsPointerMovesIntoNullEvents) {
  platform::HeadlessBackend backend(100, 100);
  using platform::EventType;
  struct Step {
    EventType posted;
    EventType seen;
    bool result;
  } steps[] = {
      {EventType::MouseMoved, EventType::Null, false},
      {EventType::KeyDown, EventType::KeyDown, true},
      {EventType::MouseDown, EventType::MouseDown, true},
  };
  for (const Step& s : steps) {
    platform::Event e;
    e.type = s.posted;
    e.where = {12, 34};
    e.keyCode = 'a';
    backend.inject(e);
  }
  for (const Step& s : steps) {
    platform::Event got;
    got.type = EventType::KeyUp;  // overwritten whatever comes
    EXPECT_EQ(GetModalEvent(backend, platform::kEveryEvent, &got, 0), s.result);
    EXPECT_EQ(got.type, s.seen);
    EXPECT_EQ(got.where.x, 12);
    EXPECT_EQ(got.keyCode, s.seen == EventType::Null ? 0u : std::uint32_t('a'));
  }
  platform::Event none;
  EXPECT_FALSE(GetModalEvent(backend, platform::kEveryEvent, &none, 0));
  EXPECT_EQ(none.type, EventType::Null);
}

}  // namespace
