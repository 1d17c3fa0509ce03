// The Underpainting card in the started program: Window ▸ Underpainting shows it (compared with its
// reviewed reference; JOT_WRITE_REFERENCES=1 writes it anew). Driven by the pointer while the
// document paints from its own image (brightness, the jagged edge, colour scheme 3, then the smart
// blur, whose change always makes the clone source again), the clone source takes the effect
// (compared with its reference); Apply leaves it so with nothing pending, and Ctrl+Z takes the
// document's own image back. The menu conditions that grey the card (several layers, a group, a
// mask being edited, a layer that is no plain image) grey its controls; a condition that does not
// apply (2) greys nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "InProcessProgram.h"
#include "PanelPixels.h"
#include "ReferenceScreens.h"
#include "app/autopaint/UnderpaintingManager.h"
#include "app/autopaint/UnderpaintingControls.h"
#include "app/menus/CommandsTable.h"
#include "app/menus/UpdateCategories.h"
#include "autopaint/AutoPaintingHooks.h"
#include "palettes/UpdateTable.h"
#include "palettes/controls/Buttons.h"
#include "palettes/controls/MenuControls.h"
#include "palettes/scorecards/ScoreCardLayout.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/scorecards/ScoreCards.h"
#include "palettes/scorecards/StandardCards.h"
#include "palettes/sliders/SliderControl.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureState.h"
#include "platform/menus/Menu.h"
#include "platform/menus/PopupMenu.h"
#include "platform/windows/Window.h"

namespace {

using namespace inprocess;
using palettes::popup_object;
using palettes::slider_object;

// The fixture owns one started program, the document it opened and, once ShowCard has succeeded,
// the card's panel. Control filters on that panel and At reads its window, so a test must call
// ShowCard before it drags or picks. Drag and Pick turn a wanted setting into screen points and
// hand them to PressAlong, which sends the pointer events and lets the program settle, so a test
// can read the manager's settings straight afterwards.
class UnderpaintingCardProgram : public ::testing::Test {
 protected:
  // The manager is reached through a global function, not held by the fixture, so its controls are
  // reset here before each test. A failed ASSERT in SetUp also keeps the test body from running
  // without a document.
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    doc_ = canvas::main_buffer;
    ASSERT_NE(doc_, nullptr);
    app::g_underpaint().ResetUI(false);
  }
  // Both resets are needed: ResetEffect deals with a pending effect but leaves the controls as
  // they are when nothing is pending, so ResetUI must follow. The document is made current again
  // first, in case a test has switched buffers.
  void TearDown() override {
    canvas::main_buffer = doc_;
    app::g_underpaint().ResetEffect();
    app::g_underpaint().ResetUI(false);
  }
  bool ShowCard() {
    // EXPECT is used here because the ASSERT macros return without a value, which a function
    // returning bool cannot do.
    EXPECT_EQ(execute_command("MenuWindow|ShowHide_Underpainting", CMDParams(0, 0, true)),
              CommandStatus::ran);
    program.Settle();
    score_card_object* card = palettes::find_score_card(palettes::kUnderpaintingCard);
    if (!card || !card->palette) return false;
    panel = card->palette;
    return panel->window && panel->window->visible();
  }
  // Several objects may share an update category, so this walks the category's list and takes the
  // first one lying on the card's own panel. It gives null when there is none, which the callers
  // check after their cast.
  palettes::palette_obj* Control(short category) const {
    for (palettes::palette_obj* o = palettes::get_next_obj_in_upd_cat(nullptr, category); o;
         o = palettes::get_next_obj_in_upd_cat(o, category))
      if (o->palette == panel) return o;
    return nullptr;
  }
  // Turns a position inside the panel's content into a screen point. The content rectangle is read
  // at each call, so the result follows a moved window: with the content at (300, 200), At(10, 5)
  // gives (310, 205).
  platform::Point At(int h, int v) const {
    const platform::Rect c = platform::contentRect(*panel->window);
    return {c.x + h, c.y + v};
  }
  // Plays one press: down, a move through each point of the path, and a release at the last of
  // them. An empty path makes it a plain click, released where it was pressed.
  void PressAlong(platform::Point down, const std::vector<platform::Point>& path) {
    std::vector<Event> events{Program::Pointer(EventType::MouseDown, down)};
    for (platform::Point p : path) {
      Event e = Program::Pointer(EventType::MouseMoved, p);
      // The moves must carry the held button, or they would read as hovering instead of dragging.
      e.buttons = platform::kLeftButton;
      events.push_back(e);
    }
    events.push_back(Program::Pointer(EventType::MouseUp, path.empty() ? down : path.back()));
    // The pointer first travels to the press point with no button down, so the press does not
    // arrive from wherever the last stroke ended.
    program.Deliver(Program::Pointer(EventType::MouseMoved, down));
    program.Stroke(events);
    program.Settle();
  }
  // Asks slider_drag_ends where to press and release for the wanted value, then drags there
  // through a halfway point at the height of the press: from (100, 40) to (160, 42) it passes
  // (130, 40). A failed ASSERT leaves only this helper, and the calling test goes on.
  void Drag(short category, long value) {
    auto* s = dynamic_cast<slider_object*>(Control(category));
    ASSERT_NE(s, nullptr) << category;
    const auto [pressed, target] = slider_drag_ends(*s, value);
    const platform::Point from = At(pressed.h, pressed.v), to = At(target.h, target.v);
    PressAlong(from, {{(from.x + to.x) / 2, from.y}, to});
  }
  // Chooses an entry in one gesture: press on the pop-up, slide to the row, release. The menu's
  // bounds are worked out from the pop-up's current value, so they must be computed anew for each
  // pick.
  void Pick(short category, short item) {
    auto* popup = dynamic_cast<popup_object*>(Control(category));
    ASSERT_NE(popup, nullptr) << category;
    ASSERT_NE(popup->popup.menu, nullptr) << category;
    const Rect& r = popup->popup.item_rect;
    const platform::Rect menu = platform::popupMenuBounds(
        program.context.backend->screen(), *popup->popup.menu, At(r.left, r.top), popup->popup.value);
    // Items count from 1, so item 4 lies three row heights below the first; the extra 1 + 5 and
    // the 20 across put the pointer inside the row and not on its border.
    const platform::Point over{menu.x + 20, menu.y + 1 + (item - 1) * platform::kPopupItemHeight + 5};
    PressAlong(At(r.left + 10, r.top + 5), {over});
  }
  // A ramp with bars, which every step of the effect changes.
  void Paint() {
    std::vector<std::uint32_t> row(static_cast<std::size_t>(doc_->width));
    for (int v = 0; v < doc_->height; ++v) {
      for (int h = 0; h < doc_->width; ++h) {
        // Red rises from 0 at the left to 255 at the right, and green does the same downwards. The
        // max keeps a picture one pixel wide or high from dividing by zero.
        const std::uint32_t r = std::uint32_t((h * 255) / std::max(1, doc_->width - 1));
        const std::uint32_t g = std::uint32_t((v * 255) / std::max(1, doc_->height - 1));
        // Squares of 24 pixels alternate in blue: (24, 0) sums to 1 and gets 210, (24, 24) sums to
        // 2 and gets 50. The hard borders give the blur something to work on.
        const std::uint32_t b = (h / 24 + v / 24) % 2 ? 210u : 50u;
        row[std::size_t(h)] = 0xFF000000u | (r << 16) | (g << 8) | b;
      }
      doc_->color_db->pb_put(v, 0, doc_->width, row.data());
    }
  }
  // Reads the picture row by row into one vector, with pixel (h, v) at v * width + h. It takes any
  // picture, so the document and its clone source can be compared directly.
  static std::vector<std::uint32_t> Pixels(picture* p) {
    std::vector<std::uint32_t> all(std::size_t(p->width) * std::size_t(p->height));
    for (int v = 0; v < p->height; ++v)
      p->color_db->pb_get(v, 0, p->width, all.data() + std::size_t(v) * std::size_t(p->width));
    return all;
  }
  // Copies the pixels into a surface for the reference comparison, forcing the top byte to 0xFF so
  // that only colour can differ.
  static platform::Surface Picture(picture* p) {
    platform::Surface out(p->width, p->height);
    const std::vector<std::uint32_t> all = Pixels(p);
    for (int v = 0; v < p->height; ++v)
      for (int h = 0; h < p->width; ++h)
        out.setPixel(
            h, v, 0xFF000000u | (all[std::size_t(v) * std::size_t(p->width) + std::size_t(h)] & 0xFFFFFFu));
    out.markDirty();
    return out;
  }

  Program program{800, 640};
  canvas* doc_ = nullptr;
  palettes::palette* panel = nullptr;
};

// The steps build on each other: the image is recorded before the clone source is made from it,
// the clone source must be the one in use before the card is driven, and the painted result is
// kept to be compared again after Apply.
TEST_F(UnderpaintingCardProgram,
       TheCardDrivenGivesTheCloneSourceItsEffectApplyKeepsItAndUndoBringsTheImageBack) {
  Paint();
  const std::vector<std::uint32_t> image = Pixels(doc_);
  doc_->EmbedCloneSourceFromSelf();
  doc_->SwitchCloneSource(true);  // as painting from the source image does
  program.Settle();
  canvas* source = doc_->GetEmbeddedCloneSource();
  ASSERT_NE(source, nullptr);
  ASSERT_EQ(clone_source, source);
  EXPECT_EQ(Pixels(source), image) << "neutral settings leave the clone source as the image";
  ASSERT_TRUE(app::currently_photopainting());

  ASSERT_TRUE(ShowCard());
  for (short category : {app::kUPColorSchemeCategory, app::kUPStyleCategory, app::kUPEdgeTypeCategory,
                         app::kUPBrightnessCategory, app::kUPSmartBlurCategory, app::kUPEdgeAmountCategory})
    EXPECT_NE(Control(category), nullptr) << "control of category " << category;
  referencescreens::ExpectLikeReference(PanelPixels(program.Screen(), *panel), "underpainting-card.png", 8);

  app::CUnderpaintingMgr& m = app::g_underpaint();
  // 0x6000 is 24576 of 65536, or 0.375, so brightness should come to 50 + 18.75 = 68.75. The
  // tolerance of 2 allows for a drag landing on whole pixels.
  Drag(app::kUPBrightnessCategory, 0x6000);
  EXPECT_NEAR(m.style.brightness, 50 + 50 * 0x6000 / 65536.0, 2.0);
  EXPECT_EQ(Pixels(source), image) << "a brightness change alone waits for the clone source to be made again";
  // The menu's items count from 1 and the stored setting from 0, so item 4 gives 3, here and for
  // the colour scheme below.
  Pick(app::kUPEdgeTypeCategory, 4);
  EXPECT_EQ(m.edgeTypeValue, 3) << "the jagged edge";
  Pick(app::kUPColorSchemeCategory, 4);
  EXPECT_EQ(m.colorSchemeValue, 3);
  // This drag comes last because the pixels are read right after it, and by then the three earlier
  // settings must already be in place. 0x3000 is 0.1875 of the slider's range, well above the 0.1
  // checked.
  Drag(app::kUPSmartBlurCategory, 0x3000);
  EXPECT_GT(m.style.smartBlur, 0.1);
  EXPECT_FALSE(m.effectActive) << "the rebuild commits the effect";
  const std::vector<std::uint32_t> painted = Pixels(source);
  EXPECT_NE(painted, image);
  referencescreens::ExpectLikeReference(Picture(source), "underpainting-effect.png", 2);

  EXPECT_EQ(execute_command("MenuUnknown|UnderpaintingApply", CMDParams(0, 0, true)), CommandStatus::ran);
  EXPECT_FALSE(m.effectActive);
  EXPECT_EQ(Pixels(source), painted) << "Apply keeps the effect";

  program.Key('z', platform::kControl);
  program.Settle();
  EXPECT_EQ(Pixels(doc_), image) << "one undo step gives the document its own image back";
  EXPECT_FALSE(m.effectActive);
}

// The value each condition reads in a case; every other condition reads "no value".
struct Conditions {
  // The default category of -1 matches none of the conditions in the table, so a default object
  // answers "no value" to all of them.
  short category = -1, value = kNoCategoryValue;
};
// The replacement hook below captures nothing, so it reads the current case from this shared
// object.
Conditions& conditions() {
  static Conditions c;
  return c;
}

TEST_F(UnderpaintingCardProgram, TheMenuConditionsThatGreyTheCardGreyItsControls) {
  ASSERT_TRUE(ShowCard());
  AutoPaintingHooks& hooks = autopainting_hooks();
  ASSERT_NE(hooks.menu_condition, nullptr) << "the menus answer the card's conditions";
  // Before the hook is replaced, the installed one must agree with the update table for the five
  // categories used below; otherwise the cases would prove nothing about the real menus.
  for (short category : {17, 33, 25, 177, 40})
    EXPECT_EQ(hooks.menu_condition(category), get_update_cat_value(category)) << category;
  const auto installed = hooks.menu_condition;
  auto* brightness = dynamic_cast<slider_object*>(Control(app::kUPBrightnessCategory));
  auto* colour = dynamic_cast<popup_object*>(Control(app::kUPColorSchemeCategory));
  ASSERT_NE(brightness, nullptr);
  ASSERT_NE(colour, nullptr);
  app::UpdateUnderpaintingControls();
  ASSERT_FALSE(brightness->disabled) << "a plain document with an image layer";

  // The hook is global and is put back after the loop. From here on only EXPECT checks are used,
  // so a failing case cannot return early and leave the replacement installed.
  hooks.menu_condition = [](short category) {
    return category == conditions().category ? conditions().value : kNoCategoryValue;
  };
  struct Case {
    short category, value;
    bool grey;
  };
  // Each condition is tried with a value that greys and one that does not. For 25 and 40 the
  // second value is 2, so a rule that took any non-zero value as true would fail here.
  const Case cases[] = {
      {17, 1, true},  {17, 0, false}, {33, 1, true},   {33, 0, false}, {25, 1, true},
      {25, 2, false}, {177, 1, true}, {177, 0, false}, {40, 1, true},  {40, 2, false},
  };
  for (const Case& c : cases) {
    conditions() = Conditions{c.category, c.value};
    // The controls do not follow the changed answer by themselves in this test, so the update is
    // called by hand after each change.
    app::UpdateUnderpaintingControls();
    EXPECT_EQ(brightness->disabled, c.grey) << "condition " << c.category << " at " << c.value;
    EXPECT_EQ(colour->disabled != 0, c.grey) << "the colour pop-up, condition " << c.category;
  }
  hooks.menu_condition = installed;
  conditions() = Conditions{};
  app::UpdateUnderpaintingControls();
  EXPECT_FALSE(brightness->disabled);
}

}  // namespace
