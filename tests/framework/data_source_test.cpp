// Data sources: who is told what, and when.

#include <gtest/gtest.h>

#include <memory>
#include <string>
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

namespace {

using Vonti::Tessary::Framework::IDataListener;
using Vonti::Tessary::Framework::IDataSource;

// Remembers what it was told, as the interface objects that watch a source do.
class Watcher : public IDataListener {
 public:
  void onSourceChanged(const IDataSource* source) override { told.push_back(source->name()); }
  std::vector<std::string> told;
};

TEST(DataSourceObjectListener, ToldOnChangesAndReadsTheValueThroughTheSource) {
  DataSource<bool> enableRedo("enable-redo");
  DataSource<long> count("count", 7);
  Watcher watcher;
  enableRedo.registerForChangeNotifications(&watcher, true);
  EXPECT_EQ(watcher.told, std::vector<std::string>{"enable-redo"});
  EXPECT_EQ(watcher.getDataSource(), &enableRedo);
  enableRedo = false;  // unchanged: nobody is told
  enableRedo = true;
  EXPECT_EQ(watcher.told.size(), 2u);
  EXPECT_TRUE(static_cast<bool>(enableRedo));
  const long n = count;
  EXPECT_EQ(n, 7);
}

TEST(DataSourceObjectListener, EitherSideMayGoFirst) {
  auto watcher = std::make_unique<Watcher>();
  {
    DataSource<bool> shortLived("short-lived");
    shortLived.registerForChangeNotifications(watcher.get(), false);
  }
  EXPECT_EQ(watcher->getDataSource(), nullptr);  // the source forgot it on the way out
  watcher.reset();                               // and its destructor touches nothing

  DataSource<bool> source("enable-undo");
  {
    Watcher goesFirst;
    source.registerForChangeNotifications(&goesFirst, false);
    EXPECT_EQ(source.listenerCount(), 1u);
  }
  EXPECT_EQ(source.listenerCount(), 0u);
  source = true;  // would reach a destroyed listener if it had stayed
}

TEST(DataSourceObjectListener, MovingToAnotherSourceLeavesTheFirst) {
  DataSource<bool> first("first");
  DataSource<bool> second("second");
  Watcher watcher;
  first.registerForChangeNotifications(&watcher, false);
  second.registerForChangeNotifications(&watcher, false);
  first = true;
  second = true;
  EXPECT_EQ(watcher.told, std::vector<std::string>{"second"});
  EXPECT_EQ(first.listenerCount(), 0u);
}

// A listener removed by an earlier one in the same round is not told: it may be gone.
class Remover : public IDataListener {
 public:
  void onSourceChanged(const IDataSource*) override {
    delete victim;
    victim = nullptr;
  }
  Watcher* victim = nullptr;
};

TEST(DataSourceObjectListener, ListenerDestroyedDuringTheRoundIsNotTold) {
  DataSource<short> source("size");
  Remover remover;
  remover.victim = new Watcher;
  source.registerForChangeNotifications(&remover, false);
  source.registerForChangeNotifications(remover.victim, false);
  source = 3;  // the sanitizer build catches a call into the deleted watcher
  EXPECT_EQ(remover.victim, nullptr);
  EXPECT_EQ(source.listenerCount(), 1u);
}

}  // namespace
