// The tablet at start-up: without a tablet object the program goes on.

#include <gtest/gtest.h>

#include "app/base/Tablet.h"
#include "kvcore/KVTablet.h"

namespace {

struct FakeTablet : TKVTablet {
  FakeTablet() { has_tablet = true; }
  bool SyncOSMouseDown(long, long, long) override { return false; }
  bool ReadPacket(TKVTabletPacket&) override { return false; }
  bool ReadHoverPacket(TKVTabletPacket&) override { return false; }
};

// Installs a factory for the test's lifetime.
class FactoryScope {
 public:
  explicit FactoryScope(TKVTablet::Factory f) : previous_(TKVTablet::SetFactory(f)) {}
  ~FactoryScope() { TKVTablet::SetFactory(previous_); }

 private:
  TKVTablet::Factory previous_;
};

TEST(Tablet, WithoutATabletObjectTheProgramGoesOnWithoutATablet) {
  {
    FactoryScope none(nullptr);
    test_wacom();
    EXPECT_EQ(tablet, nullptr);
    EXPECT_FALSE(wacom_available);
  }
  {
    FactoryScope failing([]() -> TKVTablet* { return nullptr; });  // the object cannot be made
    test_wacom();
    EXPECT_EQ(tablet, nullptr);
    EXPECT_FALSE(wacom_available);
  }
  FactoryScope working([]() -> TKVTablet* { return new FakeTablet; });
  test_wacom();
  EXPECT_NE(tablet, nullptr);
  EXPECT_TRUE(wacom_available);
  close_wacom();
  EXPECT_EQ(tablet, nullptr);
  EXPECT_FALSE(wacom_available);
}

}  // namespace
