// Data sources: who is told what, and when; and the registry that finds them by name.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/DataSource.h"
#include "framework/FrameworkHost.h"
#include "ScopedRestore.h"

namespace {

using Vonti::Tessary::Framework::DataSource;
using Vonti::Tessary::Framework::DataSourceRegistry;
using Vonti::Tessary::Framework::FrameworkHostHooks;
using Vonti::Tessary::Framework::IDataListener;
using Vonti::Tessary::Framework::IDataSource;

// Remembers what it was told, as the interface objects that watch a source do.
class Watcher : public IDataListener {
 public:
  void onSourceChanged(const IDataSource* source) override {
    told.push_back(source->getName());
    std::wstring text;
    const_cast<IDataSource*>(source)->toString(text);
    values.push_back(text);
  }
  std::vector<std::string> told;
  std::vector<std::wstring> values;  // the source's value as text, each time it was told
};

// The global registry as a case leaves it is ended; no file is kept (no user folder).
class DataSourceCase : public ::testing::Test {
 protected:
  ~DataSourceCase() override {
    if (DataSourceRegistry* registry = DataSourceRegistry::existing()) registry->finalize();
  }
  ScopedRestore<FrameworkHostHooks> hooks{Vonti::Tessary::Framework::framework_host_hooks()};
};

TEST_F(DataSourceCase, OnlyRealChangesAreToldOncePerChange) {
  DataSource<short> source("size", 5);
  Watcher watcher;
  source.registerForChangeNotifications(&watcher, false);
  source = 5;  // unchanged
  source.setValue(5);
  source = 6;
  source.setValue(6);
  EXPECT_EQ(watcher.values, std::vector<std::wstring>{L"6"});
  source.notify();  // an explicit notify tells even without a change
  EXPECT_EQ(watcher.values, (std::vector<std::wstring>{L"6", L"6"}));
  EXPECT_EQ(source.getValue(), 6);
  EXPECT_TRUE(source == short(6));
  EXPECT_EQ(source.getName(), "size");
}

TEST_F(DataSourceCase, ListenersAreToldInAddressOrderOnceEach) {
  DataSource<bool> source("enable-undo", false);
  auto watchers = std::make_unique<Watcher[]>(3);  // ascending addresses
  std::vector<int> order;
  struct Marker : IDataListener {
    std::vector<int>* order = nullptr;
    int id = 0;
    void onSourceChanged(const IDataSource*) override { order->push_back(id); }
  } markers[3];
  for (int i = 0; i < 3; ++i) markers[i].order = &order, markers[i].id = i;
  // Registered out of order, one of them twice.
  source.registerForChangeNotifications(&markers[2], false);
  source.registerForChangeNotifications(&markers[0], false);
  source.registerForChangeNotifications(&markers[1], false);
  source.registerForChangeNotifications(&markers[2], false);
  EXPECT_EQ(source.listenerCount(), 3u);
  source = true;
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  // Telling at once reaches the new listener only.
  source.registerForChangeNotifications(&watchers[0], true);
  EXPECT_EQ(watchers[0].values, std::vector<std::wstring>{L"1"});
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

// Takes another listener off the source during a round.
class Remover : public IDataListener {
 public:
  void onSourceChanged(const IDataSource*) override {
    ++told;
    if (victim) victim->getDataSource()->unregisterForChangeNotifications(victim);
  }
  IDataListener* victim = nullptr;
  int told = 0;
};

TEST_F(DataSourceCase, AListenerTakenOffDuringARoundIsNotToldAgain) {
  DataSource<bool> source("enable-undo", false);
  struct Pair {
    Remover remover;  // the lower address: told first
    Watcher watcher;
  } pair;
  pair.remover.victim = &pair.watcher;
  source.registerForChangeNotifications(&pair.remover, false);
  source.registerForChangeNotifications(&pair.watcher, false);
  source = true;
  EXPECT_EQ(pair.remover.told, 1);
  EXPECT_TRUE(pair.watcher.told.empty());
  EXPECT_EQ(pair.watcher.getDataSource(), nullptr);
  pair.remover.victim = nullptr;
  source = false;
  EXPECT_EQ(pair.remover.told, 2);
  EXPECT_TRUE(pair.watcher.told.empty());
}

TEST_F(DataSourceCase, EitherSideMayGoFirst) {
  auto watcher = std::make_unique<Watcher>();
  {
    DataSource<bool> shortLived("short-lived", false);
    shortLived.registerForChangeNotifications(watcher.get(), false);
  }
  EXPECT_EQ(watcher->getDataSource(), nullptr);  // the source let it go on the way out
  watcher.reset();                               // and its destructor touches nothing

  DataSource<bool> source("enable-undo", false);
  {
    Watcher goesFirst;
    source.registerForChangeNotifications(&goesFirst, false);
    EXPECT_EQ(source.listenerCount(), 1u);
  }
  EXPECT_EQ(source.listenerCount(), 0u);
  source = true;  // would reach a destroyed listener if it had stayed
}

// A listener bound to a second source leaves the first: the first no longer tells it, and when the
// listener goes, neither source keeps a pointer to it.
TEST_F(DataSourceCase, AListenerBoundToTwoSourcesBelongsToTheSecond) {
  DataSource<bool> first("first", false);
  DataSource<bool> second("second", false);
  {
    Watcher watcher;
    first.registerForChangeNotifications(&watcher, false);
    second.registerForChangeNotifications(&watcher, false);
    EXPECT_EQ(watcher.getDataSource(), &second);
    first.unregisterForChangeNotifications(&watcher);  // not bound to the first: binding left alone
    EXPECT_EQ(watcher.getDataSource(), &second);
    first = true;
    second = true;
    EXPECT_EQ(watcher.told, std::vector<std::string>{"second"});
  }
  EXPECT_EQ(first.listenerCount(), 0u);
  EXPECT_EQ(second.listenerCount(), 0u);
  first = false;  // the sanitizer build catches a call into the destroyed watcher
  second = false;
}

// A listener removed by an earlier one in the same round is not told: it may be gone.
class Deleter : public IDataListener {
 public:
  void onSourceChanged(const IDataSource*) override {
    delete victim;
    victim = nullptr;
  }
  Watcher* victim = nullptr;
};

TEST_F(DataSourceCase, ListenerDestroyedDuringTheRoundIsNotTold) {
  DataSource<short> source("size", 0);
  Deleter deleter;
  deleter.victim = new Watcher;
  source.registerForChangeNotifications(&deleter, false);
  source.registerForChangeNotifications(deleter.victim, false);
  source = 3;  // the sanitizer build catches a call into the deleted watcher
  EXPECT_EQ(deleter.victim, nullptr);
  EXPECT_EQ(source.listenerCount(), 1u);
}

TEST_F(DataSourceCase, TextsGoThroughTheValueConversions) {
  DataSource<long> opacity("layer-opacity", 65535);
  Watcher watcher;
  opacity.registerForChangeNotifications(&watcher, false);
  std::wstring text;
  opacity.toString(text);
  EXPECT_EQ(text, L"65535");
  opacity.fromString(L"-12");
  EXPECT_EQ(opacity.getValue(), -12);
  EXPECT_THROW(opacity.fromString(L"12 "), VntPref::Detail::BadConversion);
  EXPECT_EQ(opacity.getValue(), -12);
  opacity.fromString(L"-12");  // unchanged: nobody is told
  EXPECT_EQ(watcher.values, std::vector<std::wstring>{L"-12"});

  DataSource<std::vector<TKVDynamicString>> fonts(std::vector<TKVDynamicString>{"Serif"});
  fonts.fromString(L"<4>Sans<4>Mono");
  ASSERT_EQ(fonts->size(), 2u);
  EXPECT_EQ(static_cast<std::wstring>((*fonts.operator->())[1]), L"Mono");
}

TEST_F(DataSourceCase, RemoveNotifyLetsListenersGoWithoutTellingThem) {
  DataSource<bool> source("enable-copy", false);
  Watcher a, b;
  source.registerForChangeNotifications(&a, false);
  source.registerForChangeNotifications(&b, false);
  source.removeNotify();
  EXPECT_EQ(a.getDataSource(), nullptr);
  EXPECT_EQ(b.getDataSource(), nullptr);
  EXPECT_TRUE(a.told.empty());
  source = true;
  EXPECT_TRUE(a.told.empty() && b.told.empty());
}

TEST_F(DataSourceCase, EditsInPlaceTellNobodyUntilNotify) {
  DataSource<long> size("size", 10);
  Watcher watcher;
  size.registerForChangeNotifications(&watcher, false);
  *size.address() = 11;
  EXPECT_TRUE(watcher.told.empty());
  size.notify();
  EXPECT_EQ(watcher.values, std::vector<std::wstring>{L"11"});
}

TEST_F(DataSourceCase, AnonymousSourcesAreNeverRegistered) {
  DataSource<bool> anonymous(true);
  EXPECT_EQ(anonymous.getName(), "");
  EXPECT_EQ(DataSourceRegistry::instance().find(""), nullptr);
}

// The registry.

TEST_F(DataSourceCase, TheRegistryFindsNamedSourcesUntilTheyAreFinalised) {
  DataSourceRegistry& registry = DataSourceRegistry::instance();
  DataSource<bool> undo("enable-undo", false);
  EXPECT_EQ(registry.find("enable-undo"), &undo);
  EXPECT_EQ(registry.find("enable-redo"), nullptr);
  EXPECT_EQ(registry.find("current-color-picture"), nullptr);  // reserved: no source is made
  Watcher watcher;
  undo.registerForChangeNotifications(&watcher, false);
  undo.finalize();
  EXPECT_EQ(registry.find("enable-undo"), nullptr);
  EXPECT_EQ(watcher.getDataSource(), nullptr);
}

TEST_F(DataSourceCase, ADuplicateNameTakesTheEntryAndTheOlderSourceCannotRemoveIt) {
  DataSourceRegistry& registry = DataSourceRegistry::instance();
  auto older = std::make_unique<DataSource<long>>("brush-size", 1);
  Watcher watcher;
  older->registerForChangeNotifications(&watcher, false);
  DataSource<long> newer("brush-size", 2);
  EXPECT_EQ(registry.find("brush-size"), &newer);
  *older = 5;  // the older one lives on with its listeners
  EXPECT_EQ(watcher.values, std::vector<std::wstring>{L"5"});
  older.reset();  // finalised by its destructor
  EXPECT_EQ(registry.find("brush-size"), &newer);
  EXPECT_EQ(watcher.getDataSource(), nullptr);
}

TEST_F(DataSourceCase, AWaitingListenerIsRegisteredWhenItsSourceComes) {
  DataSourceRegistry& registry = DataSourceRegistry::instance();
  Watcher first, last;
  registry.wait("layers-thumbnail-source", &first);
  registry.wait("layers-thumbnail-source", &last);  // only the last one waits
  DataSource<long> source("layers-thumbnail-source", 4);
  EXPECT_EQ(last.values, std::vector<std::wstring>{L"4"});  // told at once
  EXPECT_EQ(last.getDataSource(), &source);
  EXPECT_EQ(first.getDataSource(), nullptr);
  EXPECT_TRUE(first.told.empty());
  // A name already there: nothing waits, the caller registers itself.
  Watcher late;
  registry.wait("layers-thumbnail-source", &late);
  DataSource<long> again("layers-thumbnail-source", 5);
  EXPECT_EQ(late.getDataSource(), nullptr);
}

TEST_F(DataSourceCase, AListenerDestroyedWhileWaitingIsForgotten) {
  DataSourceRegistry& registry = DataSourceRegistry::instance();
  {
    Watcher gone;
    registry.wait("current-layer", &gone);
  }
  DataSource<long> source("current-layer", 1);  // would register a destroyed listener
  EXPECT_EQ(source.listenerCount(), 0u);
}

TEST_F(DataSourceCase, FinalisingTheRegistryFinalisesEverySourceAndEndsIt) {
  DataSource<bool> a("a", false), b("b", false);
  Watcher watcher;
  b.registerForChangeNotifications(&watcher, false);
  DataSourceRegistry::instance().finalize();
  EXPECT_EQ(DataSourceRegistry::existing(), nullptr);
  EXPECT_EQ(watcher.getDataSource(), nullptr);
  EXPECT_EQ(DataSourceRegistry::instance().find("a"), nullptr);  // a new, empty registry
}

}  // namespace
