// Data sources: who is told what, and when.

#include <gtest/gtest.h>

#include <vector>

#include "framework/DataSource.h"

namespace {

using Vonti::Tessary::Framework::DataSource;

TEST(DataSource, AssignmentTellsOnlyChangesSetValueAlways) {
  DataSource<short> source("size", 5);
  std::vector<short> told;
  source.registerForChangeNotifications([&](const short& v) { told.push_back(v); }, false);
  source = 5;  // unchanged
  source = 6;
  source.setValue(6);
  source.notify();
  EXPECT_EQ(told, (std::vector<short>{6, 6, 6}));
  EXPECT_EQ(source.value(), 6);
  EXPECT_EQ(source.name(), "size");
}

TEST(DataSource, ListenersMayComeAndGoWhileBeingTold) {
  DataSource<bool> source("enable-undo");
  std::vector<int> told;
  DataSource<bool>::ListenerId second = 0;
  const auto first = source.registerForChangeNotifications(
      [&](const bool&) {
        told.push_back(1);
        source.unregisterForChangeNotifications(second);  // removes the next one for later calls
      },
      false);
  second = source.registerForChangeNotifications([&](const bool&) { told.push_back(2); }, true);
  EXPECT_EQ(told, std::vector<int>{2});  // told at once
  source = true;
  EXPECT_EQ(told, (std::vector<int>{2, 1, 2}));  // this round still reaches the one it removed
  source = false;
  EXPECT_EQ(told, (std::vector<int>{2, 1, 2, 1}));
  source.unregisterForChangeNotifications(first);
  EXPECT_EQ(source.listenerCount(), 0u);
}

}  // namespace
