// The palette of the papers as they look applied to the canvas, in the started program: the
// Papers card's menu item shows it (checked) and hides it again; it lists one picture per paper
// of the library, each made when the list shows it, and a click on one chooses that paper.
#include <gtest/gtest.h>

#include <string>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "app/brushes/PaperCommands.h"
#include "app/menus/CommandsTable.h"
#include "framework/DataSource.h"
#include "framework/DataSourceNames.h"
#include "framework/ItemFactory.h"
#include "framework/controls/ImageListControl.h"
#include "framework/mac/MacButton.h"
#include "framework/macwindows/MacPalette.h"
#include "materials/papers/PaperGrain.h"
#include "materials_selectors/MaterialSelectors.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowViews.h"

namespace {

using inprocess::Program;
namespace fw = Vonti::Tessary::Framework;

// Drives the started program through one show, pick and hide cycle, using the same menu command to
// show and to hide. The helpers find the palette and its list by walking the live framework
// objects, and return null when there is none. The steps build on each other: the list is read
// only once the first command has shown the palette, and the last command hides it because it is
// showing.
constexpr char kShowPreviews[] = "MenuPapersPal|Texture_Previews";

// Matches on the exact caption, since the containers hold other kinds of object too; the cast
// skips those.
fw::Mac::Palette* PreviewsPalette() {
  for (fw::IFrameworkObject* container : fw::ItemFactory::instance()->getContainers()) {
    auto* palette = dynamic_cast<fw::Mac::Palette*>(container);
    if (palette && palette->getCaption() == L"Paper Previews") return palette;
  }
  return nullptr;
}

// Looks at direct children only and takes the first image list.
fw::ImageListControl* ListOf(fw::Mac::Palette& palette) {
  for (fw::IFrameworkObject* child : palette.getChildren())
    if (auto* list = dynamic_cast<fw::ImageListControl*>(child)) return list;
  return nullptr;
}

// A palette that has no window yet counts as hidden.
bool Shown(fw::Mac::Palette& palette) {
  platform::Window* window = palette.getWindowRef();
  return window && window->visible();
}

void RunCommand(Program& program) {
  CMDParams params(0, 0, true);
  EXPECT_EQ(execute_command(kShowPreviews, params), CommandStatus::ran);
  program.Settle();
}

TEST(PaperPreviewsProgram, TheCardsMenuShowsEveryPaperAppliedAndAClickChoosesIt) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  fw::Mac::Palette* palette = PreviewsPalette();
  ASSERT_NE(palette, nullptr) << "the description file made the palette";
  EXPECT_FALSE(Shown(*palette)) << "hidden at start";
  EXPECT_EQ(paper_previews_checked(), 0);
  // A null source here means that starting the program did not register one.
  EXPECT_EQ(fw::DataSourceRegistry::instance().find(fw::DataSourceNames::kTextureImageSource), nullptr)
      << "the previews wait for the palette to show";

  RunCommand(program);
  ASSERT_TRUE(Shown(*palette));
  EXPECT_EQ(paper_previews_checked(), 1);
  fw::ImageListControl* list = ListOf(*palette);
  ASSERT_NE(list, nullptr);
  CPaperSelector& papers = CPaperSelector::getInstance();
  // The click below goes to index 1, so one paper would not be enough.
  ASSERT_GE(papers.GetCellCount(), 2);
  ASSERT_EQ(list->getThumbnails().size(), std::size_t(papers.GetCellCount()));
  program.Screen();
  // Stops at the visible count, because thumbnails further down may not have a picture yet.
  for (long i = 0; i < list->getVisibleCount(); ++i)
    EXPECT_NE(list->getThumbnails()[std::size_t(i)]->getPicture(), nullptr) << "picture " << i << " made";
  referencescreens::ExpectLikeReference(palette->getWindowRef()->surface(), "paper-previews-palette.png", 8);

  // The second paper, clicked where the user sees it.
  const std::string before = GetCurrentGrainName();
  const std::string second = papers.GetKey(1);
  // If the second paper were already current, the click would prove nothing.
  ASSERT_NE(second, before);
  auto* button = dynamic_cast<fw::Mac::Button*>(list->getThumbnails()[1]);
  ASSERT_TRUE(button && button->getControlRef());
  const platform::Rect content = platform::contentRect(*palette->getWindowRef());
  const platform::Rect at = button->getControlRef()->bounds();
  // The button's bounds are relative to the window's content, so its origin is added before aiming
  // at the centre: content at 100,50 and a 40 by 40 button at 10,60 give 130,130.
  program.Click({content.x + at.x + at.width / 2, content.y + at.y + at.height / 2});
  EXPECT_EQ(GetCurrentGrainName(), second);

  RunCommand(program);
  EXPECT_FALSE(Shown(*palette));
  EXPECT_EQ(paper_previews_checked(), 0);
}

}  // namespace
