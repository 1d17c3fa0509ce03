// The transfer tables of the tonal-adjustment previews, as the display reads them.
#include <gtest/gtest.h>

#include "effects/core/TransferTables.h"
#include "picture/display/RasterizeTransfer.h"

namespace {

// Each test sets up the shared table globals, then reads, changes or disposes of them and compares
// what the globals and the display's view give. The two must agree, since both lead to the same
// four tables and one unity flag. TearDown disposes again even after a test that has already done
// so.
class TransferTablesTest : public ::testing::Test {
 protected:
  void TearDown() override { dispose_transfer_tables(); }
};

TEST_F(TransferTablesTest, MadeAsTheIdentityAndSeenByTheDisplay) {
  ASSERT_TRUE(setup_transfer_tables());
  for (uint8_t* table :
       {transfer_table_red, transfer_table_green, transfer_table_blue, transfer_table_alpha}) {
    ASSERT_NE(table, nullptr);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(table[i], i);
  }
  EXPECT_TRUE(unity_transfer);
  TransferTableSet const& seen = transfer_tables();
  EXPECT_EQ(seen.red, transfer_table_red);
  EXPECT_EQ(seen.green, transfer_table_green);
  EXPECT_EQ(seen.blue, transfer_table_blue);
  EXPECT_EQ(seen.alpha, transfer_table_alpha);
}

TEST_F(TransferTablesTest, AFilledTableIsResetToUnity) {
  ASSERT_TRUE(setup_transfer_tables());
  for (int i = 0; i < 256; ++i) transfer_table_green[i] = uint8_t(255 - i);
  // Writing through the table pointer cannot lower the flag, so it is lowered by hand; entry 10
  // now holds 255 - 10 = 245.
  unity_transfer = false;
  EXPECT_FALSE(transfer_tables().unity);
  EXPECT_EQ(transfer_tables().green[10], 245);
  set_unity_transfer();
  EXPECT_TRUE(transfer_tables().unity);
  EXPECT_EQ(transfer_table_green[10], 10);
}

TEST_F(TransferTablesTest, MakingThemAgainKeepsTheSameTables) {
  ASSERT_TRUE(setup_transfer_tables());
  uint8_t* red = transfer_table_red;
  // The mark separates two promises: the second setup keeps the pointer but refills the table, so
  // entry 3 goes from 99 back to 3.
  red[3] = 99;
  ASSERT_TRUE(setup_transfer_tables());
  EXPECT_EQ(transfer_table_red, red);
  EXPECT_EQ(red[3], 3);
}

TEST_F(TransferTablesTest, DisposedTablesLeaveTheDisplayWithout) {
  ASSERT_TRUE(setup_transfer_tables());
  dispose_transfer_tables();
  EXPECT_EQ(transfer_tables().red, nullptr);
  EXPECT_EQ(transfer_table_alpha, nullptr);
  EXPECT_TRUE(unity_transfer);
}

}  // namespace
