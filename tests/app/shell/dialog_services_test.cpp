// Dialog placement on the screen and the titled frame that groups items, on
// real platform dialogs without a display.

#include <gtest/gtest.h>

#include "app/dialogs/DialogServices.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogArt.h"
#include "platform/backends/HeadlessBackend.h"
#include "base/ResourceStore.h"
#include "TestPaths.h"

namespace {

// The tests build dialogs against an 800 by 600 headless backend and check either their window
// bounds or the pixels they draw. Placement tests take a template from the resource file that the
// fixture opens for each test and closes afterwards. Frame tests build their template in code,
// attach the frame as an item's draw callback, call draw() and read the window's surface. Where a
// pixel has no simple expected value, a second dialog from the same template without the callback
// serves as the reference.
class DialogServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resources = platform::ResourceStore::Instance().OpenFile(BinaryDir() + "/resources/Jotterine.rsrc");
    ASSERT_NE(resources, -1) << "the program's resource file is missing";
  }
  void TearDown() override { platform::ResourceStore::Instance().CloseFile(resources); }

  // Must stay declared before the host, which is constructed from it; members are destroyed in
  // reverse order, so the backend also outlives the host.
  platform::HeadlessBackend backend{800, 600};
  platform::DialogHost host{backend};
  std::int16_t resources = -1;
};

TEST_F(DialogServicesTest, DialogsStandCentredAcrossAndAtTheirShareOfTheFreeHeight) {
  struct Case {
    // GetCenterDialog takes no percentage, so the 50 in the last row only feeds the expected
    // height below.
    int percent;
    bool centre;  // through GetCenterDialog, which also shows it
  } cases[] = {{25, false}, {50, false}, {50, true}};
  for (const Case& c : cases) {
    auto dialog = c.centre ? GetCenterDialog(host, DialogProgressUi::kProgressDialog)
                           : GetPositionDialogNoShow(host, DialogProgressUi::kProgressDialog, c.percent);
    ASSERT_TRUE(dialog);
    const platform::Rect b = dialog->windowBounds();
    EXPECT_EQ(b.x, (800 - b.width) / 2) << c.percent;
    // Multiplying before dividing keeps the share in whole pixels: a window 200 high at 25 percent
    // stands at 400 * 25 / 100 = 100.
    EXPECT_EQ(b.y, (600 - b.height) * c.percent / 100) << c.percent;
    EXPECT_EQ(dialog->visible(), c.centre);
  }
  EXPECT_FALSE(GetPositionDialogNoShow(host, 1999, 25));  // no such template
}

TEST_F(DialogServicesTest, AMovedDialogStaysOnTheScreen) {
  auto dialog = GetCenterDialogNoShow(host, DialogProgressUi::kProgressDialog);
  ASSERT_TRUE(dialog);
  const platform::Rect size = dialog->windowBounds();
  struct Case {
    int h, v;
    int x, y;  // where the window then stands
  } cases[] = {
      {-50, -50, 0, 22},
      {100, 100, 100, 100},
      {5000, 5000, 800 - size.width, 600 - size.height},
  };
  for (const Case& c : cases) {
    SetDialogPosition(*dialog, c.h, c.v, 22);
    EXPECT_EQ(dialog->windowBounds().x, c.x) << c.h;
    EXPECT_EQ(dialog->windowBounds().y, c.y) << c.v;
  }
  int h = 0, v = 0;
  // The position read back is the content's corner, whereas the cases above compare the window's.
  GetDialogPosition(*dialog, &h, &v);
  EXPECT_EQ(h, dialog->contentBounds().x);
  EXPECT_EQ(v, dialog->contentBounds().y);
  // The last case left the window in the bottom right corner, so centring has to move it.
  CenterWindow(*dialog);
  EXPECT_EQ(dialog->windowBounds().x, (800 - size.width) / 2);
  EXPECT_EQ(dialog->windowBounds().y, (600 - size.height) / 2);
}

TEST_F(DialogServicesTest, ATitledBoxIsFramedWithItsTitleOnTheTopEdge) {
  platform::DialogTemplate t;
  t.width = 240;
  t.height = 140;
  t.visible = false;
  platform::DialogTemplateItem box;
  box.x = 20, box.y = 40, box.width = 200, box.height = 80;
  platform::DialogTemplateItem title;
  title.type = platform::DialogItemType::StaticText;
  title.x = 300, title.y = 0, title.width = 60, title.height = 16;  // drawn by the frame only
  title.hidden = true;
  title.text = "Grain";
  // Items are numbered from 1 in this order: the box is 1 and its title 2. The callback passes
  // only the box's number, so the title's text has to come from the dialog.
  t.items = {box, title};
  platform::Dialog dialog(host, t, 700, platform::Dialog::Showing::Hidden);
  dialog.setUserItemDraw(1, [](platform::Dialog& d, int item, cairo_t* cr) {
    frame_the_titled_box(d, cr, d.itemRect(item), item, true);
  });
  dialog.draw();

  const platform::Surface& s = dialog.window().surface();
  // Surface pixels count from the window's corner and item rectangles from the content's; this
  // offset converts between them.
  const int ox = dialog.contentBounds().x - dialog.windowBounds().x;
  const int oy = dialog.contentBounds().y - dialog.windowBounds().y;
  auto at = [&](int x, int y) { return s.pixel(ox + x, oy + y); };
  // The end coordinates are excluded, as in the loops.
  auto inked = [&](int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (at(x, y) != platform::kDialogBackground) return true;
    return false;
  };
  constexpr std::uint32_t kBlack = 0xFF000000;
  // The last row of the box is 40 + 80 - 1 = 119; likewise its last column is 20 + 200 - 1 = 219.
  EXPECT_EQ(at(120, 119), kBlack);  // bottom edge
  EXPECT_EQ(at(20, 80), kBlack);    // left edge, below the title
  EXPECT_EQ(at(219, 80), kBlack);   // right edge
  EXPECT_EQ(at(200, 40), kBlack);   // top edge, right of the title
  EXPECT_TRUE(inked(20, 28, 60, 40)) << "the title stands above the top edge";
  // Columns 21 to 218 and rows 41 to 118 leave out the four edge lines themselves.
  EXPECT_FALSE(inked(21, 41, 219, 119)) << "nothing inside the box";
  EXPECT_FALSE(inked(0, 0, 240, 26)) << "nothing more than 12 pixels above the box";

  // A box near the top keeps its title inside the content: the dialog's own
  // frame is drawn as it would be without the box.
  t.items[0].y = 4;
  // With the box at 4, a title reaching 12 pixels above it would start at row -8, in the window's
  // own frame.
  platform::Dialog framed(host, t, 701, platform::Dialog::Showing::Hidden);
  framed.setUserItemDraw(1, [](platform::Dialog& d, int item, cairo_t* cr) {
    frame_the_titled_box(d, cr, d.itemRect(item), item, true);
  });
  framed.draw();
  platform::Dialog plain(host, t, 702, platform::Dialog::Showing::Hidden);
  plain.draw();
  const platform::Surface& a = framed.window().surface();
  const platform::Surface& b = plain.window().surface();
  bool same = true;
  // Rows 0 to oy - 1 lie above the content; oy comes from the first dialog, whose template had the
  // same size.
  for (int y = 0; y < oy; ++y)
    for (int x = 0; x < a.width(); ++x) same = same && a.pixel(x, y) == b.pixel(x, y);
  EXPECT_TRUE(same);
}

// A group's frame comes after the items it holds (items are drawn in number order): the items
// inside must still show once the frame is drawn.
TEST_F(DialogServicesTest, AGroupFrameLeavesTheItemsInsideIt) {
  platform::DialogTemplate t;
  t.width = 240;
  t.height = 140;
  t.visible = false;
  platform::DialogTemplateItem field;
  field.type = platform::DialogItemType::EditText;
  field.x = 40, field.y = 60, field.width = 100, field.height = 20;
  field.text = "12.5";
  platform::DialogTemplateItem box;
  box.x = 20, box.y = 40, box.width = 200, box.height = 80;
  platform::DialogTemplateItem title;
  title.type = platform::DialogItemType::StaticText;
  title.x = 300, title.y = 0, title.width = 60, title.height = 16;
  title.hidden = true;
  title.text = "Scale";
  // The field is item 1 and the box item 2, so the callback goes on 2 here.
  t.items = {field, box, title};
  platform::Dialog framed(host, t, 703, platform::Dialog::Showing::Hidden);
  framed.setUserItemDraw(2, [](platform::Dialog& d, int item, cairo_t* cr) {
    frame_the_titled_box(d, cr, d.itemRect(item), item, true);
  });
  framed.draw();
  platform::Dialog plain(host, t, 704, platform::Dialog::Showing::Hidden);
  plain.draw();
  const platform::Surface& a = framed.window().surface();
  const platform::Surface& b = plain.window().surface();
  const int ox = framed.contentBounds().x - framed.windowBounds().x;
  const int oy = framed.contentBounds().y - framed.windowBounds().y;
  int differing = 0;
  // The compared area is the field with 4 pixels around it (rows 60 to 79 become 56 to 83), well
  // inside the box so that its edges don't count as differences.
  for (int y = 56; y < 84; ++y)
    for (int x = 36; x < 144; ++x) differing += a.pixel(ox + x, oy + y) != b.pixel(ox + x, oy + y);
  EXPECT_EQ(differing, 0) << "the field drawn before the frame is kept";
}

}  // namespace
