// The open list as the screen shows it: rows of names after the grow box took it shorter, the
// selected row highlighted, a cell's tip beside the pointer.
#include <unistd.h>

#include <algorithm>

#include "DropDownFixture.h"
#include "ReferenceScreens.h"
#include "platform/windows/Screen.h"

namespace {

using dropdowntest::DropDownFixture;
using dropdowntest::TestList;

class DropDownScreen : public DropDownFixture {};

TEST_F(DropDownScreen, RowsAfterAGrowBoxDragWithACellTip) {
  TestList list(12, 40);
  list.SelectByIndex(2);
  list.RedoList(1);
  list.ShowListWindow({20, 20, 50, 70});
  const Rect grow = list.GrowBoxRect();
  // Twenty rows of 21 pixels; up by 250 pixels leaves nine.
  list.mouse_down_event(PressAndRelease(short(grow.left + 7), short(grow.top + 7), 0, -250));
  ASSERT_EQ(list.ListRect().bottom, 4 + 9 * 21);

  const short h = 80, v = 4 + 4 * 21 + 10;  // over the fifth row
  for (std::uint64_t when : {100, 101, 112}) {
    platform::Event rest;
    rest.type = platform::EventType::MouseMoved;
    rest.where = {h, v};
    rest.when = when;
    list.update_tooltip(rest);
  }
  platform::Window* tip = palettes::get_global_tool_tip();
  ASSERT_NE(tip, nullptr);

  backend.screen().compose();
  const platform::Rect a = window->bounds(), b = tip->bounds();
  const int left = std::min(a.x, b.x) - 4, top = std::min(a.y, b.y) - 4;
  const int right = std::max(a.x + a.width, b.x + b.width) + 4;
  const int bottom = std::max(a.y + a.height, b.y + b.height) + 4;
  platform::Surface shot(right - left, bottom - top);
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      shot.setPixel(x, y, backend.screen().surface().pixel(left + x, top + y));
  referencescreens::ExpectLikeReference(shot, "drop-down-rows-grown-tip.png", 24);
}

}  // namespace
