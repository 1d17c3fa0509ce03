// The Papers and Gradients cards in a palette of cards on a headless screen: the selectors, the
// paper's preview and sliders with Invert and Directional, the gradient's square and bar. A drag
// over the paper's preview moves only the preview; a click on a check box flips the paper's
// setting. Run with JOT_WRITE_REFERENCES=1 to write the images anew (then look at them).

#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <memory>
#include <string>
#include <vector>

#include "materials/MaterialAlerts.h"
#include "materials/MaterialScratch.h"
#include "ReferenceScreens.h"
#include "EventBuilders.h"
#include "TestPaths.h"
#include "ScopedRestore.h"
#include "SelectorLibraries.h"
#include "kvcore/strings/KVString.h"
#include "materials/gradients/Gradient.h"
#include "materials/gradients/GradientLibrary.h"
#include "materials/MaterialSelectorHooks.h"
#include "materials/papers/PaperChoice.h"
#include "materials/papers/PaperGrain.h"
#include "materials/papers/PaperLibrary.h"
#include "materials_selectors/GradientPalette.h"
#include "materials_selectors/MaterialSelectors.h"
#include "effects/fill/Fill.h"
#include "palettes/controls/Masked24Object.h"
#include "palettes/controls/QuickDrawRect.h"
#include "palettes/WindowObjects.h"
#include "platform/windows/Frame.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/tokens/TokenStream.h"
#include "materials_selectors/PaperPalette.h"
#include "palettes/controls/CheckBox.h"
#include "palettes/controls/MenuControls.h"
#include "palettes/ControlProcedures.h"
#include "palettes/windows/PaletteDrawing.h"
#include "palettes/PaletteDrawingFixture.h"
#include "palettes/layouts/PaletteLayoutHooks.h"
#include "palettes/layouts/PaletteLayouts.h"
#include "palettes/controls/ProgramRect.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/scorecards/ScoreCards.h"
#include "palettes/scorecards/StandardCards.h"
#include "palettes/UpdateTable.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/pixels/PicBuffers.h"
#include "platform/menus/Menu.h"
#include "platform/menus/PopupMenu.h"
#include "raster/MemoryHelpers.h"
#include "text_outline/OutlineState.h"

namespace {

using namespace palettes;
using selectortest::Ramp;
using selectortest::WriteLibrary;

// A 32 x 32 paper: `kind` 0 diagonal stripes, 1 a checkerboard of 8-pixel squares, 2 rings.
std::vector<uint8_t> PatternedPaper(int kind) {
  // All three patterns are worked out from the pixel's place alone, so the papers are the same in
  // every run and can be compared with stored images.
  std::vector<uint8_t> pixels(32 * 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      int v = 0;
      // The stripes step through 0, 32 and so on to 224 along x + y: pixel (3, 7) gives 10 % 8 =
      // 2, so 64. In the checkerboard (8, 0) is 230 and (8, 8) is 40. The rings take the squared
      // distance from (16, 16) in bands of 24: the centre is 60, five pixels out is 25 / 24 = 1,
      // so 220, and seven pixels out is 49 / 24 = 2, so 60 again.
      if (kind == 0) v = ((x + y) % 8) * 32;
      else if (kind == 1) v = ((x / 8 + y / 8) % 2) ? 230 : 40;
      else v = (((x - 16) * (x - 16) + (y - 16) * (y - 16)) / 24 % 2) ? 220 : 60;
      pixels[size_t(y * 32 + x)] = uint8_t(v);
    }
  return make_paper_item(32, 32, pixels.data());
}

// Builds a real palette with both cards open over small libraries written for the test. Tests find
// a control with find(), queue the pointer's later events with on_screen(), then call hit() with
// press(). The globals that the cards change are saved in the members and put back after TearDown.
class MaterialCards : public PaletteDrawingFixture {
 protected:
  void SetUp() override {
    PaletteDrawingFixture::SetUp();
    // The fake clock starts at the same tick in every case: an earlier case's click would pair
    // with this one's into a double click.
    palettes::last_rect_prog_mouse_up() = {};
    std::string error;
    ASSERT_TRUE(init_object_procs(TKVDynamicString("DejaVu Sans"), error)) << error;
    // A skip or a failed ASSERT leaves SetUp early, but TearDown still runs. That is why TearDown
    // checks the palette, the resource file and the font before it releases them.
    if (!UI_font) GTEST_SKIP() << "DejaVu Sans is not installed";
    palette_layout_hooks() = PaletteLayoutHooks{};
    palette_layout_state = {};
    // The hook only records the procedure's name, so a click shows what it would run without
    // running it. Names are Pascal strings: the first byte is the length and the characters
    // follow.
    window_object_hooks().run_procedure = [](const unsigned char* name, palette_obj*, long, short) {
      ran.emplace_back(reinterpret_cast<const char*>(name + 1), name[0]);
    };
    // The sliders find their procedures by their commands' numbers.
    window_object_hooks().name_to_command = [](const char* name) {
      // The text is compared through std::string, as == on two char pointers would compare
      // addresses. A name outside these three gives -1.
      const std::string n = name;
      return n == "Set Paper Brightness" ? 447
             : n == "Set Paper Contrast" ? 449
             : n == "Set Paper Scale"    ? 450
                                         : -1;
    };
    // The list is static and so outlives each fixture; without this a test would begin with the
    // names an earlier one recorded.
    ran.clear();
    // The whole screen is compared with the references, so the background and the desktop need
    // fixed colours.
    set_background(0xE6E6E6);
    backend.screen().setDesktopColor(0xFF5A6470);

    // The pop-ups' menus come from the program's resources.
    resources = platform::ResourceStore::Instance().OpenFile(BinaryDir() + "/resources/Jotterine.rsrc");
    ASSERT_NE(resources, -1) << "the program's resource file is missing";
    set_paper_working_copy(scratch.folder(), "Papers");
    install_material_selectors();
    // The order counts from here on: the library is written, then opened, then its icons are
    // built, and then a paper is chosen by name. The gradients below go through the same steps.
    WriteLibrary(
        scratch.path("Papers"), kPaperItemType,
        {{"Stripes", PatternedPaper(0)}, {"Squares", PatternedPaper(1)}, {"Rings", PatternedPaper(2)}});
    ASSERT_TRUE(open_grain_file(scratch.path("Papers")));
    build_paper_icons();
    // The starting paper and gradient are named outright, so no test depends on what opening a
    // library happens to select.
    goto_texture_by_key("Stripes");
    WriteLibrary(scratch.path("Gradients"), kGradientItemType,
                 {{"Red to blue", Ramp(0xFF0000, 0x0000FF)}, {"Black to white", Ramp(0x000000, 0xFFFFFF)}});
    ASSERT_TRUE(open_ramp_file(scratch.path("Gradients")));
    build_ramp_icons();
    goto_ramp_by_name("Red to blue");

    // The states of the standard cards are built before the palette, and TearDown disposes of them
    // after it.
    ASSERT_NE(build_standard_card_states(), nullptr);
    score_card_element_descriptor papers, gradients;
    papers.card_number = 3;
    gradients.card_number = 4;
    // Both cards start open, so that their controls are laid out and can be drawn and clicked.
    papers.open = gradients.open = true;
    const score_card_element_descriptor cards[] = {papers, gradients};
    p = build_new_score_card_palette(6, cards);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->window, nullptr);
    // A fixed place keeps the reference images stable. The clicks don't rely on it, because
    // on_screen() reads the window's content rectangle each time.
    p->window->moveTo({40, 30});
    p->window->setVisible(true);
  }
  // Roughly the reverse of SetUp: the palette goes first, then the cards and their states, then
  // the selectors. The gradient menus leave the menu list before the resource file they came from
  // is closed.
  void TearDown() override {
    if (p) DisposePalette(p);
    dispose_all_score_cards();
    dispose_standard_card_states();
    finalize_material_selectors();
    for (short menu : {kGradientTypeMenu, kGradientOrderMenu}) platform::MenuList::instance().remove(menu);
    if (resources != -1) platform::ResourceStore::Instance().CloseFile(resources);
    if (UI_font) term_object_procs();
    FcConfigSetCurrent(nullptr);
    PaletteDrawingFixture::TearDown();
  }

  template <class T>
  T* find(short type, const char* name) {
    // Looks through the palette for a control by type and label, and gives null if there is none.
    // If several match, the last one wins. T has to be the class that goes with the type, because
    // the cast is not checked.
    T* found = nullptr;
    each_object(p, [&](palette_obj* o) {
      // This test comes before the casts below, which are right only for an object of the type
      // asked for.
      if (o->type != type) return;
      // A check box is known by its name, a pop-up and a program rectangle by their category. Any
      // other type would be read as a program rectangle, so find() serves these three alone.
      const unsigned char* label = type == kCheckBoxType ? o->name
                                   : type == kPopupType  ? static_cast<popup_object*>(o)->category
                                                         : static_cast<rect_program_object*>(o)->category;
      if (std::string(reinterpret_cast<const char*>(label + 1), label[0]) == name) found = static_cast<T*>(o);
    });
    return found;
  }
  // Every object of the palette's cards.
  template <class F>
  static void each_object(palette* pal, F f) {
    // The queue is a ring whose head lies in the palette, so the walk ends when it is back at the
    // head. The next link is read after the callback, which therefore must not remove the object
    // it is given. A card is visited first, then its children, one level deep.
    for (TQueue* q = pal->objects.Begin(); q != &pal->objects; q = q->next) {
      auto* o = static_cast<palette_obj*>(q);
      f(o);
      if (o->type == kScoreCardType) {
        auto* card = static_cast<score_card_object*>(o);
        for (TQueue* c = card->children.Begin(); c != &card->children; c = c->next)
          f(static_cast<palette_obj*>(c));
      }
    }
  }
  // The event passed straight to hit(). Point lists the vertical coordinate first, while the
  // event's position takes the horizontal one first, hence the swap.
  platform::Event press(Point at) const {
    platform::Event e;
    e.type = platform::EventType::MouseDown;
    e.where = {at.h, at.v};  // palette clicks come in content coordinates
    e.when = 5000;
    e.button = 1;
    return e;
  }
  // Events put in the backend's queue are in screen coordinates, so the window's content origin is
  // added: a point 10 across and 5 down lands at c.x + 10, c.y + 5.
  platform::Event on_screen(platform::EventType type, Point at) const {
    const platform::Rect c = platform::contentRect(*p->window);
    platform::Event e;
    e.type = type;
    e.where = {c.x + at.h, c.y + at.v};
    e.button = 1;
    // The buttons still held: none once the button is released, the left one during a drag.
    e.buttons = type == platform::EventType::MouseUp ? 0 : platform::kLeftButton;
    return e;
  }
  // The frame and the palette are drawn into the window first; composing then brings the window
  // onto the screen surface that the references are compared with.
  void Draw() {
    platform::drawFrame(*p->window, true);
    draw_palette(p, nullptr, 0);
    backend.screen().compose();
  }

  // Static, so that the hooks, lambdas that capture nothing, can reach it.
  static inline std::vector<std::string> ran;
  MaterialScratch scratch;
  MaterialAlerts alerts;
  // These savers take their copies as the fixture is constructed, before SetUp changes anything,
  // and write them back when it is destroyed, after TearDown.
  ScopedRestore<MaterialSelectorHooks> keepHooks{material_selector_hooks()};
  ScopedRestore<ControlProcTable> keepProcs{control_procedures()};
  ScopedRestore<MaterialsState> keepGrain{materials_state};
  ScopedRestore<GradientState> keepGradient{gradient_state};
  ScopedRestore<PaperPreviewOrigin> keepPreview{local_paper_org};
  ScopedRestore<PaletteLayoutHooks> keepLayoutHooks{palette_layout_hooks()};
  ScopedRestore<PaletteLayoutState> keepLayout{palette_layout_state};
  palette* p = nullptr;
  std::int16_t resources = -1;
};

TEST_F(MaterialCards, BothCardsDrawAsTheReferenceShows) {
  Draw();
  referencescreens::ExpectLikeReference(backend.screen().surface(), "material-cards.png", 24);
}

TEST_F(MaterialCards, DraggingThePreviewMovesOnlyThePreview) {
  // The stripes depend on x + y alone, so 9 down and 12 across would look the same as 12 down and
  // 9 across. The rings tell the two directions apart.
  goto_texture_by_key("Rings");
  ASSERT_EQ(GetCurrentGrainName(), "Rings");
  auto* preview = find<rect_program_object>(kProgramRectType, "Paper Preview");
  ASSERT_NE(preview, nullptr);
  // Neither origin is zero, so a drag that cleared them would be noticed as well as one that moved
  // them.
  grain_row_org = 3;
  grain_col_org = 5;
  // Renders the preview into a picture of its own, apart from the screen. The pixels are copied
  // out before the handle is disposed of.
  auto preview_now = [&] {
    char** pic = make_new_pic(32, 64);
    Rect r{0, 0, 32, 64};
    compute_paper_square(pic, &r, 2);
    std::vector<uint32_t> pixels(pic_pixels(pic), pic_pixels(pic) + 32 * 64);
    FullDisposeHandle(pic);
    return pixels;
  };
  const std::vector<uint32_t> before = preview_now();
  const Point start{short(preview->rect.top + 10), short(preview->rect.left + 10)};
  // The drag is queued before the press, because hit() follows the pointer itself until it meets
  // the release. Both moves are measured from the press: the result is 12 across and 9 down, not
  // the sums 19 and 13.
  backend.inject(on_screen(platform::EventType::MouseMoved, Point{short(start.v + 4), short(start.h + 7)}));
  backend.inject(on_screen(platform::EventType::MouseMoved, Point{short(start.v + 9), short(start.h + 12)}));
  backend.inject(on_screen(platform::EventType::MouseUp, Point{short(start.v + 9), short(start.h + 12)}));
  EXPECT_TRUE(preview->hit(press(start)));
  EXPECT_EQ(local_paper_org.x, 12) << "the pointer's way across";
  EXPECT_EQ(local_paper_org.y, 9) << "the pointer's way down";
  EXPECT_EQ(grain_row_org, 3) << "painting keeps its grain origin";
  EXPECT_EQ(grain_col_org, 5);
  // The paper follows the pointer: what was at (row, column) is now 9 rows down, 12 columns right.
  const std::vector<uint32_t> after = preview_now();
  // Row 9 and column 12 are the first whose source lies inside the earlier picture: (9, 12) is
  // compared with (0, 0), and (20, 30) with (11, 18). Anything further up or left came in from
  // outside it.
  for (int row : {9, 20, 31})
    for (int column : {12, 30, 63})
      EXPECT_EQ(after[size_t(row * 64 + column)], before[size_t((row - 9) * 64 + column - 12)])
          << row << "," << column;
  Draw();
  referencescreens::ExpectLikeReference(backend.screen().surface(), "material-cards-dragged.png", 24);
}

TEST_F(MaterialCards, CheckBoxesFlipAndRunTheirCommandsAndFollowThePaper) {
  struct Case {
    const char* label;
    const char* command;
    short category;
  } const cases[] = {
      {"Invert", "Toggle Invert Paper Grain", kUpdateGrainInverted},
      {"Directional", "Toggle Directional Paper Grain", kUpdateDirectionalGrain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto* box = find<check_box_object>(kCheckBoxType, c.label);
    ASSERT_NE(box, nullptr);
    ran.clear();
    const Point at{short(box->rect.top + 5), short(box->rect.left + 5)};
    // The release is queued at the place of the press, so the click ends inside the box and
    // counts.
    backend.inject(on_screen(platform::EventType::MouseUp, at));
    EXPECT_TRUE(box->hit(press(at)));
    EXPECT_TRUE(box->GetBool());
    EXPECT_EQ(ran, std::vector<std::string>{c.command});
    // Released outside: nothing changes, nothing runs.
    ran.clear();
    // The release is now 30 pixels below the box. hit() returns false, and the box keeps the true
    // it got from the first click.
    backend.inject(on_screen(platform::EventType::MouseUp, Point{short(box->rect.bottom + 30), at.h}));
    EXPECT_FALSE(box->hit(press(at)));
    EXPECT_TRUE(box->GetBool());
    EXPECT_TRUE(ran.empty());
    // The paper's setting reaches the box through its category.
    update_bool_dispatcher(c.category, false, false);
    EXPECT_FALSE(box->GetBool());
    // A value other than 0 or 1 still counts as on: 5 reads back as true.
    box->SetShort(5, false);
    EXPECT_TRUE(box->GetBool());
  }
}

// Presses the pop-up's box and lets go over item `item` of the menu that drops there.
bool ChooseItem(platform::HeadlessBackend& backend, palette* p, popup_object& popup, short item) {
  // Works out where the menu will drop, then where the item lies in it. Items count from 1: item 3
  // is aimed at two item heights plus 6 pixels below the menu's top. The pop-up must have its
  // menu, since find_menu() is dereferenced here.
  const platform::Rect content = platform::contentRect(*p->window);
  const Rect& box = popup.popup.item_rect;
  const platform::Rect menu = platform::popupMenuBounds(
      backend.screen(), *popup.find_menu(), {content.x + box.left, content.y + box.top}, popup.popup.value);
  const platform::Point over{menu.x + 20, menu.y + 1 + (item - 1) * platform::kPopupItemHeight + 5};
  // The release over the item is queued first, since hit() does not return until the menu has been
  // left. Both points are given in screen coordinates; the press is then rewritten in content
  // coordinates, which hit() expects.
  platform::Event down = testevents::PressQueuingRelease(
      backend.events(), {content.x + box.left + 10, content.y + box.top + 5}, over);
  down.where = {short(box.left + 10), short(box.top + 5)};
  return popup.hit(down);
}

std::string ShownText(const popup_object& popup) {
  // Room for the longest Pascal string: a length byte and 255 characters.
  unsigned char text[256];
  popup.GetString(text);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

TEST_F(MaterialCards, ChoosingEachItemOfTheGradientPopupsSetsTheTypeAndOrder) {
  // The app runs the pop-ups' procedures through its legacy operations 410 and 409.
  window_object_hooks().run_procedure = [](const unsigned char* name, palette_obj* control, long, short) {
    // This hook replaces the recorder from SetUp, so it has to record the name itself before it
    // passes the pop-up's new value on to the gradient.
    const std::string n(reinterpret_cast<const char*>(name + 1), name[0]);
    ran.push_back(n);
    if (n == "Set Grad Type") external_set_ramp_type(control->GetShort());
    if (n == "Set Grad Order") external_set_ramp_grad_order(control->GetShort());
  };
  auto* type = find<popup_object>(kPopupType, "Grad Type");
  auto* order = find<popup_object>(kPopupType, "Grad Order");
  ASSERT_NE(type, nullptr);
  ASSERT_NE(order, nullptr);
  // Checked before any choosing, because ChooseItem dereferences the menu.
  ASSERT_NE(type->find_menu(), nullptr) << "menu 2173 is not among the program's resources";
  ASSERT_NE(order->find_menu(), nullptr) << "menu 2174 is not among the program's resources";
  EXPECT_EQ(type->popup.menu->itemCount(), 4);
  EXPECT_EQ(order->popup.menu->itemCount(), 6);
  struct Case {
    bool is_type;
    short item;
    const char* shown;
    // The rows build on each other: each expects the other setting as the rows before left it.
    // Choosing Radial leaves type 2, and the six rows for the order all expect that 2. A menu
    // item's value is its number less one, so item 4, Spiral, is type 3.
    int16_t type, order;  // the current gradient's afterwards
  } const cases[] = {
      {true, 2, "Circular", 1, 0},
      {true, 4, "Spiral", 3, 0},
      {true, 3, "Radial", 2, 0},
      {false, 2, "There and Back", 2, 1},
      {false, 3, "Twice", 2, 2},
      {false, 4, "Reversed", 2, 3},
      {false, 5, "Reversed There and Back", 2, 4},
      {false, 6, "Reversed Twice", 2, 5},
      {false, 1, "Once", 2, 0},
      {true, 1, "Linear", 0, 0},
  };
  for (const Case& c : cases) {
    popup_object& popup = c.is_type ? *type : *order;
    SCOPED_TRACE(c.shown);
    ran.clear();
    EXPECT_TRUE(ChooseItem(backend, p, popup, c.item));
    EXPECT_EQ(ran, std::vector<std::string>{c.is_type ? "Set Grad Type" : "Set Grad Order"});
    EXPECT_EQ(ShownText(popup), c.shown);
    // The value is checked through the getter and in the state, as the type is held in both the
    // gradient and the index.
    EXPECT_EQ(get_global_ramp_type(), c.type);
    EXPECT_EQ(gradient_state.ramp_type_index, c.type);
    EXPECT_EQ(get_global_ramp_grad_order(), c.order);
    EXPECT_EQ(gradient_state.global_ramp_name, "Red to blue") << "the gradient is changed, not replaced";
  }
  // The current item again: nothing runs.
  ran.clear();
  // The last row left the type at Linear, item 1. Choosing it again is still a completed click, so
  // hit() returns true, but there is no change to report.
  EXPECT_TRUE(ChooseItem(backend, p, *type, 1));
  EXPECT_TRUE(ran.empty());
}

TEST_F(MaterialCards, TheGradientPopupsShowTheChosenGradientsTypeAndOrder) {
  ScopedRestore<PaletteHooks> keepPaletteHooks{palette_hooks()};
  // This hook carries a changed setting from the gradient to the controls of its category; the
  // pop-ups are never touched directly in this test.
  palette_hooks().update_short_dispatcher = update_short_dispatcher;
  std::vector<uint8_t> spiral = Ramp(0x00FF00, 0xFFFF00);
  // Order 4 counts from 0 and is the fifth item, Reversed There and Back. Neither value is the one
  // the first gradient starts with, so pop-ups that stayed as they were would fail.
  const int16_t type = kRampSpiral, order = 4;
  // The type lies at byte 2 of a gradient and the order at byte 6, both in the machine's own byte
  // order. memcpy writes them without asking for alignment.
  std::memcpy(spiral.data() + 2, &type, 2);
  std::memcpy(spiral.data() + 6, &order, 2);
  WriteLibrary(scratch.path("Spirals"), kGradientItemType, {{"Green spiral", spiral}});
  ASSERT_TRUE(open_ramp_file(scratch.path("Spirals")));
  ASSERT_TRUE(set_ramp("Green spiral"));
  ASSERT_EQ(gradient_state.global_ramp_name, "Green spiral");
  auto* type_popup = find<popup_object>(kPopupType, "Grad Type");
  auto* order_popup = find<popup_object>(kPopupType, "Grad Order");
  ASSERT_NE(type_popup, nullptr);
  ASSERT_NE(order_popup, nullptr);
  EXPECT_EQ(ShownText(*type_popup), "Spiral");
  EXPECT_EQ(ShownText(*order_popup), "Reversed There and Back");
}

// The ring is found by its class and its hit name, in the cards' children only. dynamic_cast
// passes over the other controls, and the result is null if no ring is there.
masked_24_bit_object* FindRing(palette* p) {
  masked_24_bit_object* ring = nullptr;
  for (TQueue* q = p->objects.Begin(); q != &p->objects; q = q->next) {
    auto* o = static_cast<palette_obj*>(q);
    if (o->type != kScoreCardType) continue;
    auto* card = static_cast<score_card_object*>(o);
    for (TQueue* c = card->children.Begin(); c != &card->children; c = c->next)
      if (auto* m = dynamic_cast<masked_24_bit_object*>(static_cast<palette_obj*>(c)))
        if (std::string(reinterpret_cast<const char*>(m->hit_name + 1), m->hit_name[0]) == "Grad Angle Ring")
          ring = m;
  }
  return ring;
}

// Half of pi in 16.16 fixed point: 1.5708 * 65536 is 102943.7, rounded up.
constexpr std::int32_t kQuarterTurn = 102944;

// A point `radius` pixels from the ring's centre in a direction (0 right, 1 up, 2 left, 3 down).
Point OnRing(const Rect& r, int direction, int radius) {
  // Whole-number halves: the rectangle {10, 140, 64, 194} has its centre at (167, 37).
  const short cx = short((r.left + r.right) / 2), cy = short((r.top + r.bottom) / 2);
  // The vertical coordinate grows downwards, so up is -1. From that centre, direction 1 and radius
  // 20 give (167, 17).
  const short dx[] = {1, 0, -1, 0}, dy[] = {0, -1, 0, 1};
  return Point{short(cy + dy[direction] * radius), short(cx + dx[direction] * radius)};
}

TEST_F(MaterialCards, TheRingTakesTheAngleFromWherePressedAndDragged) {
  masked_24_bit_object* ring = FindRing(p);
  ASSERT_NE(ring, nullptr);
  Draw();  // the ring's picture is made as it is drawn
  // The radius that lies on the band, 6 pixels in from the edge: a ring 54 pixels wide gives 27 -
  // 6 = 21.
  const int band = (ring->rect.right - ring->rect.left) / 2 - 6;
  // Taking an angle also makes the gradient the fill, a global that the fixture does not save.
  ScopedRestore<short> keepFill{fill_with};
  struct Case {
    const char* what;
    std::vector<int> directions;  // the press, then each move
    bool taken;
    std::int32_t angle;  // afterwards, 16.16 radians
  } const cases[] = {
      {"a press right of the centre", {0}, true, 0},
      {"a press above it", {1}, true, kQuarterTurn},
      {"left, then dragged down", {2, 3}, true, 3 * kQuarterTurn},
      {"dragged round three quarters", {0, 1, 2, 3}, true, 3 * kQuarterTurn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The gradient is loaded afresh for each case, and the angle then set to one that no case
    // expects, so an angle left from before can't pass for a result.
    set_ramp("Red to blue");
    gradient_state.ramp_angle = 12345;
    gradient_state.ramp_changed = false;
    fill_with = 0;
    // The recording has to be open before the press, because the options are written when the ring
    // is released.
    auto recording = open_memory_writer(true);
    // The first direction is the press itself, so the moves start at index 1. The release comes
    // where the last move ended; a case with one direction has no moves.
    for (std::size_t i = 1; i < c.directions.size(); ++i)
      backend.inject(on_screen(platform::EventType::MouseMoved, OnRing(ring->rect, c.directions[i], band)));
    backend.inject(on_screen(platform::EventType::MouseUp, OnRing(ring->rect, c.directions.back(), band)));
    EXPECT_TRUE(ring->hit(press(OnRing(ring->rect, c.directions.front(), band))));
    // The angle comes from whole pixels and is rounded, so 2 units of 1/65536 radian are allowed
    // either way.
    EXPECT_NEAR(gradient_state.ramp_angle, c.angle, 2);
    std::int32_t stored = 0;
    // The angle is at byte 8 of the gradient's data. It must match the state's copy exactly,
    // without the tolerance above.
    std::memcpy(&stored, gradient_state.global_ramp.data() + 8, 4);
    EXPECT_EQ(stored, gradient_state.ramp_angle) << "the gradient keeps its angle";
    EXPECT_TRUE(gradient_state.ramp_changed);
    EXPECT_EQ(fill_with, 1) << "the gradient fills";
    const auto recorded = memory_stream_bytes(*recording);
    ASSERT_GE(recorded.size(), 8u);
    EXPECT_EQ(recorded[1], 121) << "the gradient's options are recorded at release";
    EXPECT_FALSE(gradient_state.spiral_tracking);
  }
  // The centre and the corners lie outside the band: nothing changes there.
  for (Point outside :
       {OnRing(ring->rect, 0, 0), Point{short(ring->rect.top + 1), short(ring->rect.left + 1)},
        OnRing(ring->rect, 1, band - 12)}) {
    gradient_state.ramp_angle = 12345;
    backend.inject(on_screen(platform::EventType::MouseUp, outside));
    ring->hit(press(outside));
    EXPECT_EQ(gradient_state.ramp_angle, 12345) << outside.h << "," << outside.v;
    // A refused press may leave its release in the queue, where it would end the next press too
    // early.
    backend.events().flush(platform::kEveryEvent);
  }
}

TEST_F(MaterialCards, WithCtrlTheRingTwistsASpiralAndLeavesItsAngle) {
  masked_24_bit_object* ring = FindRing(p);
  ASSERT_NE(ring, nullptr);
  Draw();
  const int band = (ring->rect.right - ring->rect.left) / 2 - 6;
  struct Case {
    const char* what;
    // The type decides what Ctrl does. On a spiral the drag changes the spirality by the part of a
    // turn covered, where 65536 is 1.0: half a turn anticlockwise gives 65536 + 32768. On a linear
    // gradient the drag sets the angle as usual and the spirality stays as it was.
    std::int16_t type;
    std::vector<int> directions;
    std::int32_t angle, spirality;  // afterwards
  } const cases[] = {
      {"half a turn anticlockwise adds 0.5", kRampSpiral, {0, 1, 2}, 7000, 65536 + 32768},
      {"a quarter clockwise takes 0.25", kRampSpiral, {0, 3}, 7000, 65536 - 16384},
      // Across the zero direction the short way round counts, not the long one.
      {"across the start, anticlockwise", kRampSpiral, {3, 0, 1}, 7000, 65536 + 32768},
      {"a linear gradient turns its angle", kRampLinear, {0, 1}, kQuarterTurn, 65536},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_ramp("Red to blue");
    // The type is set after the gradient is loaded, since loading brings back the type stored in
    // the library.
    external_set_ramp_type(c.type);
    gradient_state.ramp_angle = 7000;
    gradient_state.ramp_spirality = 65536;
    // For the directions 3, 0, 1 the first step goes from 270 degrees to 0. Taken as plain numbers
    // that is 270 backwards; counted the short way it is 90 forwards, and with the next 90 it
    // makes half a turn.
    for (std::size_t i = 1; i < c.directions.size(); ++i)
      backend.inject(on_screen(platform::EventType::MouseMoved, OnRing(ring->rect, c.directions[i], band)));
    backend.inject(on_screen(platform::EventType::MouseUp, OnRing(ring->rect, c.directions.back(), band)));
    platform::Event down = press(OnRing(ring->rect, c.directions.front(), band));
    // Ctrl is set on the press alone; the queued moves and the release carry no modifier.
    down.modifiers = platform::kControl;
    EXPECT_TRUE(ring->hit(down));
    EXPECT_NEAR(gradient_state.ramp_angle, c.angle, 2);
    EXPECT_NEAR(gradient_state.ramp_spirality, c.spirality, 2);
    EXPECT_FALSE(gradient_state.spiral_tracking);
  }
}

// These functions work on plain rectangles and angles, so no palette or font is needed.
TEST(GradientRing, TheMarkerAndTheDisplayFollowTheAngle) {
  // Rect lists top, left, bottom, right. Half of the 54-pixel width less 6 gives the marker's 21
  // pixels, so a quarter turn puts it at 37 - 21 = 16.
  const Rect ring{10, 140, 64, 194};  // centre (167, 37), the marker 21 pixels out
  const Rect marker{0, 0, 9, 9};
  struct Case {
    std::int32_t angle;
    // The marker is 9 pixels wide, so its centre is 4 pixels from its left and top edges, as the
    // checks below add.
    short h, v;  // the marker's centre
    int degrees;
  } const cases[] = {
      {0, 188, 37, 0},
      {kQuarterTurn, 167, 16, 90},
      {2 * kQuarterTurn, 146, 37, 180},
      {3 * kQuarterTurn, 167, 58, 270},
      {4 * kQuarterTurn - 10, 188, 37, 359},  // rounds to 360, shown as 359
      {-1000, 188, 37, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    const Rect at = grad_ring_marker_rect(ring, marker, c.angle);
    EXPECT_EQ(at.right - at.left, 9);
    EXPECT_EQ(at.left + 4, c.h);
    EXPECT_EQ(at.top + 4, c.v);
    EXPECT_EQ(grad_angle_degrees(c.angle), c.degrees);
    EXPECT_EQ(grad_angle_text(c.angle), std::to_string(c.degrees) + "\u00B0");
  }
  // A press's angle reads back as the marker's place.
  for (int direction = 0; direction < 4; ++direction) {
    // The radius is 20 here, not the marker's 21: the angle depends on the direction of the press,
    // not on its distance from the centre.
    const Point p = OnRing(ring, direction, 20);
    EXPECT_NEAR(ring_angle_at(ring, p), direction * kQuarterTurn, 2) << direction;
  }
}

TEST_F(MaterialCards, ThePaperSelectorOpensItsGridAndAPickChangesThePreview) {
  // The shared selector window of the floating layer, where the grid opens.
  ScopedRestore<platform::Window*> keepSelector{glSelectorWindow};
  // Created hidden; pressing the control is what opens the grid in it.
  platform::Window& window =
      backend.screen().createWindow(platform::WindowLayer::Floating, "", {0, 0, 200, 240}, false);
  window.setFrameBoxes(false, false);
  selector_window_obj selector;
  // The selector object is prepared and tied to the window before the global points there, so the
  // press finds it ready. The global is put back when the test ends.
  blessD(&selector, kSelectorWindowKind);
  selector.Init(&selector, &window);
  glSelectorWindow = &window;

  // find() can't be used for this control, as it would cast it to a program rectangle. The type is
  // checked here before the cast to the right class.
  quickdraw_rect_object* control = nullptr;
  each_object(p, [&](palette_obj* o) {
    if (o->type != kQuickDrawRectType) return;
    auto* q = static_cast<quickdraw_rect_object*>(o);
    if (std::string(reinterpret_cast<const char*>(q->category + 1), q->category[0]) == "Current Paper")
      control = q;
  });
  ASSERT_NE(control, nullptr);
  CPaperSelector& papers = CPaperSelector::getInstance();
  ASSERT_EQ(papers.GetCellCount(), 3);
  // No release is queued: the press alone opens the grid, which stays open until a cell is picked.
  EXPECT_TRUE(control->hit(press(Point{short(control->rect.top + 5), short(control->rect.left + 5)})));
  ASSERT_TRUE(papers.IsOpen());
  // The grid opens below the control's bottom left, in the screen's coordinates.
  const platform::Rect content = platform::contentRect(*p->window);
  // Read after the press, since opening moves the window to its place under the control.
  const platform::Rect grid = platform::contentRect(window);
  EXPECT_GT(grid.y, content.y + control->rect.bottom - 1);
  EXPECT_NEAR(grid.x, content.x + control->rect.left + 1, 2);
  Draw();
  // Draw() paints only the palette's window, so the grid's window is invalidated and the screen
  // composed once more before the comparison.
  window.invalidate();
  backend.screen().compose();
  referencescreens::ExpectLikeReference(backend.screen().surface(), "material-cards-grid-open.png", 24);

  // The third cell of the first row: Rings becomes the paper, the grid closes.
  platform::Event pick;
  pick.type = platform::EventType::MouseDown;
  const Rect& list = papers.ListRect();
  // Two whole cells and 10 pixels across fall in the third cell. Unlike a press on the palette,
  // this position is in screen coordinates, so the grid's origin is added.
  pick.where = {grid.x + list.left + 2 * CDropDownListControl::kGridCell + 10, grid.y + list.top + 10};
  papers.mouse_down_event(pick);
  EXPECT_FALSE(papers.IsOpen());
  EXPECT_EQ(papers.GetSelectedKey(), "Rings");
  // The pick has to reach the paper in use as well as the selector's own selection.
  EXPECT_EQ(GetCurrentGrainName(), "Rings");
  Draw();
  referencescreens::ExpectLikeReference(backend.screen().surface(), "material-cards-third-paper.png", 24);
  selector.Destroy(&selector);
}

}  // namespace
