// A browser control on a test card of the started program: drawn in its palette's window it
// opens the web-window bundle's pane over its rectangle showing its page, keeps the pane over it
// when the palette's window moves, and closes the pane when it is hidden.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "InProcessProgram.h"
#include "ScratchRoot.h"
#include "TestPaths.h"
#include "palettes/custom/CustomPalettes.h"
#include "palettes/objects/BrowserObject.h"
#include "palettes/scorecards/ScoreCards.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "workspace/web/Honeyglaze.h"

namespace {

using namespace inprocess;
namespace fs = std::filesystem;
using Vonti::Tessary::UI::Palettes::CustomPalettes;

TEST(BrowserControlProgram, ThePaneShowsThePageOverTheControlAndFollowsItsPalette) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  Honeyglaze::LoadFrom(BinaryDir() + "/plugins");
  ASSERT_TRUE(Honeyglaze::GetInstance()->IsAvailable()) << Honeyglaze::GetInstance()->Problem();
  const fs::path folder = ScratchRoot() / "browser-control";
  fs::create_directories(folder);
  const std::string page = (folder / "page.html").string();
  std::ofstream(page) << "<html><body style=\"margin: 0\"><div style=\"width: 200px; height: 100px; "
                         "background-color: #ff0000;\"></div></body></html>";

  // The test card: a custom palette's card with a window, the control in its body.
  palettes::score_card_object* card = CustomPalettes::Create({200, 300, 400, 500}, -1, "Web", 120, true);
  ASSERT_NE(card, nullptr);
  ASSERT_NE(card->palette, nullptr);
  palettes::palette* p = card->palette;
  p->window->setVisible(true);
  const std::uint8_t* none = nullptr;
  browser_object browser(none, 0);
  browser.type = palettes::kBrowserType;
  browser.palette = p;
  browser.score_card = card;
  browser.rect = {short(card->rect.bottom + 10), 10, short(card->rect.bottom + 70), 110};
  browser.SetAddress(page);
  EXPECT_TRUE(browser.draw(nullptr, nullptr, 3));
  ASSERT_NE(browser.GetWebControl(), nullptr);
  platform::Window* pane = browser.GetWebControl()->Container();
  ASSERT_NE(pane, nullptr) << "the bundle opened its window";
  EXPECT_TRUE(pane->visible());
  const auto expected_place = [&] {
    const platform::Rect host = platform::contentRect(*p->window);
    return platform::Rect{host.x + browser.rect.left, host.y + browser.rect.top, 100, 60};
  };
  EXPECT_EQ(platform::contentRect(*pane), expected_place());
  const platform::Point origin = platform::contentOrigin(*pane);
  EXPECT_EQ(pane->surface().pixel(origin.x + 50, origin.y + 30) & 0xFFFFFFu, 0xFF0000u) << "the page shows";

  // The palette's window moved: the pane goes along.
  const platform::Rect before = p->window->bounds();
  p->window->moveTo({before.x + 40, before.y + 25});
  palettes::browsers_follow_palette(p);
  EXPECT_EQ(platform::contentRect(*pane), expected_place());

  browser.ShowHide(false);
  EXPECT_EQ(browser.GetWebControl(), nullptr) << "hidden, the pane is closed";
  palettes::score_card_object* cards[] = {card};
  CustomPalettes::DeleteCustomPalettes(cards, 1);
  fs::remove_all(folder);
  Honeyglaze::finalize();
}

}  // namespace
