// The Weaves card in a palette of cards on a headless screen: the selector, the preview, the
// weave's name and repeats, the Shaded box and the four sliders showing the chosen weave, and the
// box's click running its command. Run with JOT_WRITE_REFERENCES=1 to write the image anew (then
// look at it).

#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <string>
#include <vector>

#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "TestPaths.h"
#include "materials/MaterialAlerts.h"
#include "materials/MaterialSelectorHooks.h"
#include "materials/weaves/WeaveLibraryScratch.h"
#include "materials_selectors/MaterialSelectors.h"
#include "materials_selectors/WeaveSelector.h"
#include "palettes/ControlProcedures.h"
#include "palettes/PaletteDrawingFixture.h"
#include "palettes/WindowObjects.h"
#include "palettes/controls/CheckBox.h"
#include "palettes/controls/TextObject.h"
#include "palettes/layouts/PaletteLayoutHooks.h"
#include "palettes/layouts/PaletteLayouts.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/scorecards/ScoreCards.h"
#include "palettes/scorecards/StandardCards.h"
#include "palettes/UpdateTable.h"
#include "palettes/windows/PaletteDrawing.h"
#include "picture/hooks/PaletteHooks.h"
#include "platform/windows/Frame.h"
#include "text_outline/OutlineState.h"

namespace {

using namespace palettes;

// Fixture that puts the Weaves card alone in a new palette on the headless screen, with a
// three-weave scratch library open and "Shaded twill" chosen. The ScopedRestore members take their
// copies before SetUp changes the tables and put them back after TearDown has finished. The tests
// read the card's controls through find and Shown, and see clicks through the names collected in
// ran.
class WeavesCard : public PaletteDrawingFixture {
 protected:
  void SetUp() override {
    PaletteDrawingFixture::SetUp();
    std::string error;
    ASSERT_TRUE(init_object_procs(TKVDynamicString("DejaVu Sans"), error)) << error;
    // A skip or failed assertion here ends SetUp early but TearDown still runs, which is why
    // TearDown tests p and UI_font before releasing what depends on them.
    if (!UI_font) GTEST_SKIP() << "DejaVu Sans is not installed";
    palette_layout_hooks() = PaletteLayoutHooks{};
    palette_layout_state = {};
    // Commands are recorded, not run. The name is a Pascal string, its length in the first byte
    // and its text from the second.
    window_object_hooks().run_procedure = [](const unsigned char* name, palette_obj*, long, short) {
      ran().emplace_back(reinterpret_cast<const char*>(name + 1), name[0]);
    };
    // The four slider commands get distinct numbers; any other name gives -1.
    window_object_hooks().name_to_command = [](const char* name) {
      const std::string n = name;
      return n == "Set Weave H Scale"       ? 491
             : n == "Set Weave H Thickness" ? 492
             : n == "Set Weave V Scale"     ? 493
             : n == "Set Weave V Thickness" ? 494
                                            : -1;
    };
    // The list is static and outlives each fixture, so names left by an earlier test would
    // otherwise be compared in this one.
    ran().clear();
    PaletteHooks& hooks = palette_hooks();
    hooks.update_void_dispatcher = update_void_dispatcher;
    hooks.update_bool_dispatcher = update_bool_dispatcher;
    hooks.update_short_dispatcher = update_short_dispatcher;
    hooks.update_fixed_dispatcher = update_fixed_dispatcher;
    hooks.update_text_dispatcher = update_text_dispatcher;
    set_background(0xE6E6E6);
    backend.screen().setDesktopColor(0xFF5A6470);
    install_material_selectors();
    ASSERT_TRUE(open_weaving_file(lib.MakeLibrary("Weaves", {"Plain", "Shaded twill", "Basket"})));

    ASSERT_NE(build_standard_card_states(), nullptr);
    score_card_element_descriptor weaves;
    weaves.card_number = kWeavesCard;
    weaves.open = true;
    p = build_new_score_card_palette(6, {&weaves, 1});
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->window, nullptr);
    p->window->moveTo({40, 30});
    p->window->setVisible(true);
    // The weave is chosen once the palette exists, so that the refresh has controls to fill.
    goto_weaving_by_key("Shaded twill");
    refresh_weave_card();
  }
  // Takes things down in the reverse of their building: the palette first, then the cards, then
  // the card states, and the font procedures last.
  void TearDown() override {
    if (p) DisposePalette(p);
    dispose_all_score_cards();
    dispose_standard_card_states();
    finalize_material_selectors();
    if (UI_font) term_object_procs();
    FcConfigSetCurrent(nullptr);
    PaletteDrawingFixture::TearDown();
  }
  static std::vector<std::string>& ran() {
    static std::vector<std::string> names;
    return names;
  }
  // Walks the circular queue of the palette's objects, whose head marks the end, and looks only
  // inside score cards. A match needs both type and label; the last one wins, and null means none.
  // The cast is unchecked, so T must be the class that belongs to type.
  template <class T>
  T* find(short type, const char* label) {
    T* found = nullptr;
    for (TQueue* q = p->objects.Begin(); q != &p->objects; q = q->next) {
      auto* o = static_cast<palette_obj*>(q);
      if (o->type != kScoreCardType) continue;
      auto* card = static_cast<score_card_object*>(o);
      for (TQueue* c = card->children.Begin(); c != &card->children; c = c->next) {
        auto* child = static_cast<palette_obj*>(c);
        if (child->type != type) continue;
        // Text objects are told apart by their update category, other controls by their name.
        const unsigned char* name =
            type == kTextType ? static_cast<text_object*>(child)->category : child->name;
        if (std::string(reinterpret_cast<const char*>(name + 1), name[0]) == label)
          found = static_cast<T*>(child);
      }
    }
    return found;
  }
  std::string Shown(const char* category) {
    auto* text = find<text_object>(kTextType, category);
    // A missing field yields a text that no expectation uses, so the comparison fails readably
    // instead of following a null pointer.
    if (!text) return "(none)";
    // Room for the length byte and the longest Pascal string, 255 characters.
    unsigned char s[256];
    text->GetString(s);
    return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
  }
  // The frame and the contents are drawn separately; composing then brings them to the screen
  // surface that the reference comparison reads.
  void Draw() {
    platform::drawFrame(*p->window, true);
    draw_palette(p, nullptr, 0);
    backend.screen().compose();
  }

  WeaveLibraryScratch lib;
  MaterialAlerts alerts;
  ScopedRestore<MaterialSelectorHooks> keepHooks{material_selector_hooks()};
  ScopedRestore<ControlProcTable> keepProcs{control_procedures()};
  ScopedRestore<PaletteHooks> keepPaletteHooks{palette_hooks()};
  ScopedRestore<PaletteLayoutHooks> keepLayoutHooks{palette_layout_hooks()};
  ScopedRestore<PaletteLayoutState> keepLayout{palette_layout_state};
  palette* p = nullptr;
};

TEST_F(WeavesCard, ShowsTheChosenWeaveAsTheReferenceShows) {
  EXPECT_EQ(Shown("Weave Name"), "Shaded twill");
  // 400 threads and picks of cells 3 pixels wide (the second weave's warp is 2 + 1).
  EXPECT_EQ(Shown("Weave Columns"), "1200 px across");
  EXPECT_EQ(Shown("Weave Rows"), "1200 px down");
  auto* shaded = find<check_box_object>(kCheckBoxType, "Shaded");
  ASSERT_NE(shaded, nullptr);
  EXPECT_TRUE(shaded->GetBool());
  Draw();
  referencescreens::ExpectLikeReference(backend.screen().surface(), "weaves-card.png", 24);
}

TEST_F(WeavesCard, TheShadedBoxRunsItsCommandAndFollowsTheWeave) {
  auto* shaded = find<check_box_object>(kCheckBoxType, "Shaded");
  ASSERT_NE(shaded, nullptr);
  // SetUp left the shaded weave chosen, so the box starts checked and this change has something to
  // clear.
  goto_weaving_by_key("Plain");
  EXPECT_FALSE(shaded->GetBool()) << "a flat weave clears it";
  const platform::Rect c = platform::contentRect(*p->window);
  // Point takes the vertical coordinate first. The spot is 5 pixels inside the box's top left
  // corner, in the window's content coordinates.
  const Point at{short(shaded->rect.top + 5), short(shaded->rect.left + 5)};
  platform::Event up;
  up.type = platform::EventType::MouseUp;
  // The release is given in screen coordinates, so the content's origin is added; the press below
  // stays relative to the content.
  up.where = {c.x + at.h, c.y + at.v};
  // The release is queued before the press is handed over, since hit is called directly and
  // nothing else could supply it while that call runs.
  backend.inject(up);
  platform::Event down;
  down.type = platform::EventType::MouseDown;
  down.where = {at.h, at.v};
  down.button = 1;
  EXPECT_TRUE(shaded->hit(down));
  // Comparing the whole list also catches a command run twice or an extra one.
  EXPECT_EQ(ran(), std::vector<std::string>{"Toggle Weaving Fiber Type"});
}

}  // namespace
