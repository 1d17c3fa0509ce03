// The list's stored view state: what is written and read back, in which byte order, and which
// records and settings IDs change nothing.
#include <unistd.h>

#include "DropDownFixture.h"

namespace {

using dropdowntest::DropDownFixture;
using dropdowntest::TestList;
using State = CDropDownListControl::ControlState;

class DropDownState : public DropDownFixture {};

TEST_F(DropDownState, AStateWrittenIsReadBackAtTheNextOpening) {
  {
    TestList list(30, 7);
    // Mode 1 has rows 21 pixels high, so a bottom of 4 + 12 * 21 = 256 asks for twelve of the
    // thirty items. The inner scope destroys the list before the record is looked up, so the check
    // rests on the settings file alone.
    list.SetState(State{1, 0, {4, 4, 4 + 12 * 21, 4 + 175}});
    EXPECT_EQ(list.ViewMode(), 1);
    EXPECT_EQ(list.ListRect().bottom, 4 + 12 * 21);
  }
  State stored;
  ASSERT_TRUE(Stored(7, stored));
  EXPECT_EQ(stored.mode, 1);
  EXPECT_EQ(stored.listRect.bottom, 4 + 12 * 21);

  // A fresh list under the same settings ID starts in mode 2, which differs from the stored mode
  // 1. That difference is what shows when the record is taken in.
  TestList again(30, 7);
  EXPECT_EQ(again.ViewMode(), 2) << "read at opening, not before";
  again.ShowListWindow({10, 10, 40, 60});
  EXPECT_EQ(again.ViewMode(), 1);
  State state;
  again.GetState(state);
  EXPECT_EQ(state.mode, 1);
  EXPECT_EQ(state.listRect.top, 4);
  EXPECT_EQ(state.listRect.left, 4);
  EXPECT_EQ(state.listRect.bottom, 4 + 12 * 21);
  EXPECT_EQ(state.listRect.right, 4 + 175);
  EXPECT_EQ(window->bounds().height, 4 + 12 * 21 + 5 + 2);
}

TEST_F(DropDownState, TheRecordIsTwelveBytesMostSignificantFirst) {
  {
    TestList list(5, 9);
    list.SetState(State{2, 0, {4, 4, 4 + 3 * 35, 4 + 5 * 35}});
  }
  // Without the flippers the store hands the bytes as they lie in the file.
  const std::int16_t before = store().CurrentFile();
  store().UseFile(settings);
  store().SetFlipper(CDropDownListControl::kStateType, {});
  platform::ResourceHandle res = store().GetOne(CDropDownListControl::kStateType, 9);
  ASSERT_TRUE(res);
  // Six 16-bit fields: mode 2, a zero, then top 4, left 4, bottom 4 + 3 * 35 = 109 and right 4 + 5
  // * 35 = 179.
  const std::vector<std::uint8_t> expected{0, 2, 0, 0, 0, 4, 0, 4, 0, 109, 0, 179};
  EXPECT_EQ(res->data, expected);
  store().Release(res);
  if (before >= 0) store().UseFile(before);
}

TEST_F(DropDownState, SettingsIdOneNeitherReadsNorWrites) {
  std::vector<std::uint8_t> rows(sizeof(State));
  // The record is copied from a State in memory and so is in host byte order, unlike the
  // file-order bytes of the damaged records below. Its mode 1 and five rows differ from the list's
  // own mode 2 and from the eight rows set later, so a read or a write would each show.
  const State stored{1, 0, {4, 4, 4 + 5 * 21, 4 + 175}};
  std::memcpy(rows.data(), &stored, sizeof stored);
  Store(1, rows, false);
  TestList list(30);
  list.ShowListWindow({10, 10, 40, 60});
  EXPECT_EQ(list.ViewMode(), 2) << "the record of ID 1 is not read";
  list.SetState(State{1, 0, {4, 4, 4 + 8 * 21, 4 + 175}});
  list.WriteSettings();
  State after;
  ASSERT_TRUE(Stored(1, after));
  EXPECT_EQ(after.listRect.bottom, 4 + 5 * 21) << "nor written";
  EXPECT_EQ(StoredCount(), 1);
}

TEST_F(DropDownState, ModesOutsideOneToThreeChangeNothing) {
  for (std::int16_t mode : {0, 4, -1}) {
    SCOPED_TRACE(mode);
    TestList list(30, 12);
    const Rect before = list.ListRect();
    // The rectangle is a usable one and differs from the present one, so a state applied in part,
    // rectangle without mode, would fail the check of the bottom.
    list.SetState(State{mode, 0, {4, 4, 400, 179}});
    EXPECT_EQ(list.ViewMode(), 2);
    EXPECT_EQ(list.ListRect().bottom, before.bottom);
    EXPECT_EQ(StoredCount(), 0) << "nothing written";
  }
}

TEST_F(DropDownState, DamagedRecordsLeaveTheListAsItWas) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;  // as they lie in the file
    long mode;
    // Rejected records leave mode 2 with its four rows of 35, a bottom of 144. The upside-down one
    // has bottom 10 above top 90: its mode 1 is still taken, but the height falls back to twenty
    // rows of 21, a bottom of 424. In the overlong one, 67 is 4 + 3 * 21 and the two trailing
    // sevens are ignored.
    short bottom;
  } const cases[] = {
      {"cut short", {0, 1, 0, 0, 0, 4, 0, 4, 0, 109, 0}, 2, 4 + 4 * 35},
      {"empty", {}, 2, 4 + 4 * 35},
      {"unknown mode", {0, 9, 0, 0, 0, 4, 0, 4, 0, 109, 0, 179}, 2, 4 + 4 * 35},
      {"upside down: the mode's own rows", {0, 1, 0, 0, 0, 90, 0, 4, 0, 10, 0, 179}, 1, 4 + 20 * 21},
      {"longer than a record: its first twelve bytes",
       {0, 1, 0, 0, 0, 4, 0, 4, 0, 67, 0, 179, 7, 7},
       1,
       4 + 3 * 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store(3, c.bytes);
    TestList list(40, 3);
    list.ShowListWindow({10, 10, 40, 60});
    EXPECT_EQ(list.ViewMode(), c.mode);
    EXPECT_EQ(list.ListRect().bottom, c.bottom);
    EXPECT_TRUE(list.IsOpen());
    list.CloseList();
  }
}

}  // namespace
