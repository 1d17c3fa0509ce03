/*
 * Follows a mouse press step by step on a headless backend, with its events queued beforehand.
 * Each trackMouseStep reports a move or the release and writes the position, and a key flush
 * between two steps must leave the waiting release in the queue.
 */
#include <gtest/gtest.h>

#include "platform/windows/Frame.h"
#include "platform/backends/HeadlessBackend.h"

namespace platform {
namespace {

Event pointer(EventType type, int x, int y) {
  Event e;
  e.type = type;
  e.where = Point{x, y};
  return e;
}

TEST(TrackMouseStep, ReportsEachMoveThenTheReleaseAndDropsOnlyKeyEvents) {
  HeadlessBackend backend(200, 200);
  backend.inject(pointer(EventType::MouseMoved, 10, 20));
  Event key;
  key.type = EventType::KeyDown;
  key.keyCode = 'a';
  backend.inject(key);
  key.type = EventType::AutoKey;
  backend.inject(key);
  backend.inject(pointer(EventType::MouseUp, 30, 40));
  Point where;
  ASSERT_EQ(trackMouseStep(backend, 5, &where), TrackStep::Moved);
  EXPECT_EQ(where, (Point{10, 20}));
  // The key down and the auto key stand ahead of the mouse up in the queue; only those two may go.
  flushKeyEvents(backend);
  ASSERT_EQ(trackMouseStep(backend, 5, &where), TrackStep::Released);
  EXPECT_EQ(where, (Point{30, 40}));
  // A Null event shows the queue is empty: the keys were removed, not just passed over.
  EXPECT_EQ(backend.waitNextEvent(kEveryEvent & ~maskOf(EventType::Update), 0).type, EventType::Null);
  // Headless, with nothing queued, the press ends where the pointer last was.
  EXPECT_EQ(trackMouseStep(backend, 5, &where), TrackStep::Released);
  EXPECT_EQ(where, (Point{30, 40}));
}

}  // namespace
}  // namespace platform
