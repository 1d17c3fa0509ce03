// The modal loops' event wait: pointer moves come back as null events, other
// events as they are, in order.
#include <gtest/gtest.h>

#include "app/dialogs/ShellDialogs.h"
#include "app/dialogs/SysBeep.h"
#include "platform/backends/HeadlessBackend.h"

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

TEST(ShellDialogs, SysBeepSoundsTheCurrentDialogHostOnly) {
  platform::HeadlessBackend backend(100, 100);
  platform::DialogHost host(backend);
  platform::DialogHost* const saved = platform::DialogHost::current();
  platform::DialogHost::setCurrent(nullptr);
  SysBeep(30);  // no host: nothing to sound, nothing breaks
  platform::DialogHost::setCurrent(&host);
  SysBeep(1);
  SysBeep(1);
  platform::DialogHost::setCurrent(saved);
  EXPECT_EQ(host.beepCount(), 2);
}

}  // namespace
