// The tablet at start-up: without a tablet object the program goes on.

#include <gtest/gtest.h>

#include "app/Tablet.h"

namespace {

struct FakeTablet : TabletObject {
  bool HasTablet() const override { return true; }
};

TEST(Tablet, WithoutATabletObjectTheProgramGoesOnWithoutATablet) {
  test_wacom(nullptr);
  EXPECT_EQ(tablet, nullptr);
  EXPECT_FALSE(wacom_available);
  test_wacom([]() -> TabletObject* { return nullptr; });  // the object cannot be made
  EXPECT_EQ(tablet, nullptr);
  EXPECT_FALSE(wacom_available);

  test_wacom([]() -> TabletObject* { return new FakeTablet; });
  EXPECT_TRUE(wacom_available);
  close_wacom();
  EXPECT_EQ(tablet, nullptr);
  EXPECT_FALSE(wacom_available);
}

}  // namespace
