// Start-up work left for after ready: idle passes run it one task at a time in order, its first
// use runs it at once and only once, and whatever still waits runs before quitting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/base/DeferredWork.h"

namespace app {
namespace {

std::vector<std::string> gRan;
void First() { gRan.push_back("first"); }
void Second() { gRan.push_back("second"); }
// A task that needs another one finds it run first, and queues one more.
void Needing() {
  runDeferredTask(First);
  gRan.push_back("needing");
  deferUntilIdle("late", Second);
}

TEST(DeferredWork, RunsOnceEachInOrderOrWhenFirstNeeded) {
  struct Case {
    const char* what;
    void (*drive)();
    std::vector<std::string> ran;
  } cases[] = {
      {"idle passes, one task each",
       [] {
         deferUntilIdle("first", First);
         deferUntilIdle("second", Second);
         deferUntilIdle("first again", First);  // waits once
         EXPECT_TRUE(runOneDeferredTask());
         EXPECT_EQ(gRan.size(), 1u);
         EXPECT_TRUE(runOneDeferredTask());
         EXPECT_FALSE(runOneDeferredTask());
       },
       {"first", "second"}},
      {"first use runs it now and not again",
       [] {
         deferUntilIdle("first", First);
         deferUntilIdle("second", Second);
         runDeferredTask(Second);
         runDeferredTask(Second);
         EXPECT_FALSE(deferredTaskWaiting(Second));
         EXPECT_TRUE(deferredTaskWaiting(First));
         runAllDeferredTasks();
       },
       {"second", "first"}},
      {"quit runs all, also what a task queues",
       [] {
         deferUntilIdle("needing", Needing);
         deferUntilIdle("first", First);
         runAllDeferredTasks();
       },
       {"first", "needing", "second"}},
      {"a failed start-up drops them",
       [] {
         deferUntilIdle("first", First);
         discardDeferredTasks();
         runAllDeferredTasks();
       },
       {}},
  };
  for (const Case& c : cases) {
    gRan.clear();
    c.drive();
    EXPECT_EQ(gRan, c.ran) << c.what;
    EXPECT_FALSE(deferredWorkWaiting()) << c.what;
    discardDeferredTasks();
  }
}

}  // namespace
}  // namespace app
