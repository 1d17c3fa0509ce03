// The substituted brush tools on the program started in process: E and a stroke erasing a layer's
// paint with the eraser's own brush (the variant untouched); Alt held over the document giving the
// soft eraser and its release the hard one back; dodge and burn strokes lightening and darkening a
// grey band; a resized eraser kept over a quit and a restart; the pen's eraser end erasing; the
// cloner showing the cloner category and giving the one before back; the property bar's hard and
// soft buttons of the eraser and the rubber stamp and the brush row after them, which widens the
// bar to hold it and follows the variant and the tool's own brush. The screens are
// compared with reviewed references; run with JOT_WRITE_REFERENCES=1 to write them anew (then look
// at them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/menus/CommandsTable.h"
#include "app/brushes/BrushPropBar.h"
#include "app/core/Prefs.h"
#include "brushlibrary/BrushDefinition.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/settings/BrushSizeSettings.h"
#include "brushlibrary/settings/SubstitutionListeners.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "colour/CurrentColors.h"
#include "docwindow/brushghost/BrushGhost.h"
#include "docwindow/brushtool/BrushSubstitution.h"
#include "docwindow/brushtool/PenEnds.h"
#include "docwindow/brushtool/SubstitutedBrushTools.h"
#include "docwindow/tools/ToolSelector.h"
#include "palettes/PaletteMgr.h"
#include "palettes/controls/Fields.h"
#include "palettes/controls/TextObject.h"
#include "palettes/objects/Dividers.h"
#include "palettes/windows/PaletteWindows.h"
#include "palettes/scorecards/PropertyBar.h"
#include "picture/model/Canvas.h"
#include "platform/windows/Frame.h"

namespace {

using namespace inprocess;

constexpr int kTolerance = 8;
constexpr short kBrushTool = 1, kDodgeTool = 19, kBurnTool = 20, kClonerTool = 24, kRubberStampTool = 25,
                kEraserTool = 26;

std::string CategoryKey() {
  unsigned char const* key = CurrentBrushSelection::getCategoryKey();
  return std::string(reinterpret_cast<char const*>(key + 1), key[0]);
}

// Brightness of the screen under a picture point (the green byte).
int Level(Program& program, platform::Surface const& screen, double h, double v) {
  const platform::Point p = program.ScreenPoint(h, v);
  return int((screen.pixel(p.x, p.y) >> 8) & 0xFF);
}

class SubstitutedToolsProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    program = std::make_unique<Program>(kScreenWidth, kScreenHeight, home);
    ASSERT_TRUE(program->started) << program->failure;
    ASSERT_NE(program->Area(), nullptr);
  }
  void TearDown() override {
    if (program && program->started) {
      CToolSelector::Instance().SetNewTool(kBrushTool);
      CEraserTool::SetMode(false);
      CRubberStampTool::SetMode(false);
      forget_end_states();
    }
    program.reset();
  }
  // Quits as a user would (the quit steps and the preferences), then starts again on the same
  // user folders.
  void Restart() {
    can_quit = true;  // the main loop between two events
    ASSERT_TRUE(quit_check_unattended());
    program.reset();
    SetUp();
  }
  void Look(std::string const& name) {
    program->Settle();
    referencescreens::ExpectLikeReference(program->Screen(), name, kTolerance);
  }
  void Paint(std::vector<Sample> const& path, std::uint16_t modifiers = 0) {
    std::vector<Event> events = StrokeEvents(*program, path, false);
    for (Event& e : events) e.modifiers = modifiers;
    program->Stroke(events);
  }
  static std::vector<Sample> Row(double v, double h0, double h1) {
    std::vector<Sample> path;
    for (double h = h0; h <= h1; h += 6) path.push_back({h, v, 1.0});
    return path;
  }
  // A hover over the document with these modifiers.
  void Hover(double h, double v, std::uint16_t modifiers) {
    Event move;
    move.type = EventType::MouseMoved;
    move.where = program->ScreenPoint(h, v);
    move.modifiers = modifiers;
    program->Deliver(move);
  }
  // A solid band of paint in `colour` across the document, with the shipped variant in use.
  void Band(std::uint32_t colour, double v) {
    set_fg_bg_colors(colour, 0x00FFFFFF);
    // From clear of the "Brushes" palette along the screen's left edge.
    for (double dv = -12; dv <= 12; dv += 1) Paint(Row(v + dv, 60, 360));
  }
  // A press and release at a screen point.
  void Click(platform::Point at) {
    Event e;
    e.type = EventType::MouseDown;
    e.where = at;
    e.button = 1;
    e.buttons = platform::kLeftButton;
    std::vector<Event> events{e};
    e.type = EventType::MouseUp;
    e.buttons = 0;
    events.push_back(e);
    program->Stroke(events);
  }
  CSubstitutedBrushTool* Tool() {
    return dynamic_cast<CSubstitutedBrushTool*>(CToolSelector::GetCurrentTool());
  }

  std::shared_ptr<TempDataHome> home = std::make_shared<TempDataHome>();
  std::unique_ptr<Program> program;
  ScopedRestore<ColourState> colours{colour_state};
};

// E erases the layer's paint with the eraser's shipped brush; the variant stays as it was.
TEST_F(SubstitutedToolsProgram, EErasesOnALayer) {
  execute_command("MenuLayers|New_Layer", CMDParams(0, 0, true));
  ASSERT_NE(canvas::main_buffer->current_layer, nullptr);
  Band(0x00202020, 120);
  const BrushDefinition variant = bdef;
  const std::string variantName = installed_variant;
  program->Key('e', 0);
  ASSERT_EQ(CToolSelector::CurrentTool(), kEraserTool);
  ASSERT_NE(Tool(), nullptr);
  EXPECT_EQ(Tool()->ToolBrushIdInUse(), kEraserSoftBrush);
  EXPECT_EQ(std::string(reinterpret_cast<char const*>(Tool()->ToolBrush().variant_name + 1),
                        Tool()->ToolBrush().variant_name[0]),
            "Soft Eraser")
      << "the shipped brush, found behind the settings file";
  for (int pass = 0; pass < 4; ++pass) Paint(Row(120, 120, 280));
  const platform::Surface screen = program->Screen();
  EXPECT_LT(Level(*program, screen, 80, 120), 0x60) << "paint outside the stroke stays";
  EXPECT_GT(Level(*program, screen, 200, 120), 0xC0) << "erased down to the white canvas";
  EXPECT_FALSE(BrushSubstitution::instance().isSubstituted()) << "the main brush is back after the stroke";
  EXPECT_FALSE(bdef != variant);
  EXPECT_EQ(installed_variant, variantName);
  Look("substituted-eraser-on-layer.png");
}

// With the hard eraser picked, Alt alone over the document swaps in the soft brush; Alt with
// another key does not; letting go gives the hard one back.
TEST_F(SubstitutedToolsProgram, AltHeldGivesTheSoftEraser) {
  // Above the property bar, which the eraser's brush row widens across the document.
  Band(0x00202020, 140);
  program->Key('e', 0);
  CEraserTool::SetMode(true);
  ASSERT_EQ(Tool()->ToolBrushIdInUse(), kEraserHardBrush);
  struct HoverCase {
    std::uint16_t modifiers;
    short id;
  };
  const HoverCase cases[] = {
      {platform::kAlt, kEraserSoftBrush},
      {0, kEraserHardBrush},
      {platform::kAlt | platform::kShift, kEraserHardBrush},
      {platform::kAlt, kEraserSoftBrush},
  };
  for (HoverCase const& c : cases) {
    Hover(200, 140, c.modifiers);
    EXPECT_EQ(Tool()->ToolBrushIdInUse(), c.id) << c.modifiers;
  }
  // A stroke with Alt held erases with the soft brush; Alt does not also pick a colour.
  Paint(Row(140, 120, 280), platform::kAlt);
  EXPECT_EQ(fore_rgb_color & 0x00FFFFFF, 0x00202020u) << "no colour picked";
  EXPECT_EQ(Tool()->ToolBrushIdInUse(), kEraserSoftBrush);
  const platform::Surface screen = program->Screen();
  EXPECT_GT(Level(*program, screen, 200, 140), Level(*program, screen, 80, 140) + 0x20);
}

// Dodge lightens and burn darkens a grey band; the variant is untouched by either.
TEST_F(SubstitutedToolsProgram, DodgeAndBurn) {
  Band(0x00808080, 160);
  const platform::Surface before = program->Screen();
  const int grey = Level(*program, before, 200, 160);
  const std::string variantName = installed_variant;
  program->Key('o', 0);
  ASSERT_EQ(CToolSelector::CurrentTool(), kDodgeTool);
  for (int pass = 0; pass < 6; ++pass) Paint(Row(160, 60, 180));
  program->Key('O', platform::kShift);
  ASSERT_EQ(CToolSelector::CurrentTool(), kBurnTool);
  for (int pass = 0; pass < 6; ++pass) Paint(Row(160, 220, 340));
  const platform::Surface after = program->Screen();
  EXPECT_GT(Level(*program, after, 120, 160), grey + 8) << "dodged lighter than " << grey;
  EXPECT_LT(Level(*program, after, 280, 160), grey - 8) << "burnt darker than " << grey;
  EXPECT_EQ(installed_variant, variantName);
  Look("substituted-dodge-burn.png");
}

// The eraser resized with ] keeps its size into the next run, whatever tool was current at the
// quit; the variant keeps its own.
TEST_F(SubstitutedToolsProgram, AResizedEraserIsKeptOverARestart) {
  const float variantRadius = bdef.radius;
  const std::string variantName = installed_variant;
  program->Key('e', 0);
  const float shipped = BrushSubstitution::instance().getCurrentBrush().radius;
  for (int i = 0; i < 5; ++i) program->Key(']', 0);
  const float resized = BrushSubstitution::instance().getCurrentBrush().radius;
  ASSERT_GT(resized, shipped);
  EXPECT_EQ(bdef.radius, variantRadius) << "the keys sized the eraser, not the variant";
  Restart();
  EXPECT_EQ(installed_variant, variantName);
  EXPECT_NEAR(bdef.radius, variantRadius, 0.01);
  program->Key('e', 0);
  EXPECT_NEAR(BrushSubstitution::instance().getCurrentBrush().radius, resized, 0.01);
}

// The pen turned over: its eraser end picks the eraser and erases.
TEST_F(SubstitutedToolsProgram, ThePensEraserEndErases) {
  Band(0x00202020, 240);
  auto near = [&](std::uint8_t pointerType, bool entering) {
    platform::TabletProximity p = PenProximity(entering);
    p.pointerType = pointerType;
    p.vendorId = platform::kWacomVendorId;
    p.vendorPointerType = 0x0802;
    p.pointerSerial = 0x5B;
    program->backend().events().postProximity(p);
    program->Settle();
  };
  near(platform::kPointerPen, true);
  near(platform::kPointerPen, false);
  near(platform::kPointerEraser, true);
  EXPECT_EQ(CToolSelector::CurrentTool(), kEraserTool);
  // The band's grain leaves its pixels well below white, at no one level.
  const int painted = Level(*program, program->Screen(), 80, 240);
  EXPECT_LT(painted, 0x80) << "the band";
  for (int pass = 0; pass < 4; ++pass) Paint(Row(240, 120, 280));
  const platform::Surface screen = program->Screen();
  EXPECT_GT(Level(*program, screen, 200, 240), 0xC0);
  EXPECT_EQ(Level(*program, screen, 80, 240), painted) << "paint beyond the stroke stays as it was";
  near(platform::kPointerEraser, false);
  near(platform::kPointerPen, true);
  EXPECT_EQ(CToolSelector::CurrentTool(), kBrushTool);
}

// C shows the cloner category; C again keeps the first category saved; B or E gives it back. A
// category picked while the cloner is current stays.
TEST_F(SubstitutedToolsProgram, TheClonerShowsItsCategoryAndGivesTheOldOneBack) {
  const std::string before = CategoryKey();
  ASSERT_NE(before, "Cloners");
  program->Key('c', 0);
  EXPECT_EQ(CToolSelector::CurrentTool(), kClonerTool);
  EXPECT_EQ(CategoryKey(), "Cloners");
  goto_brush_by_key("Cloners");
  EXPECT_EQ(CToolSelector::CurrentTool(), kClonerTool) << "the cloner category's variant keeps the cloner";
  program->Key('c', 0);
  program->Key('b', 0);
  EXPECT_EQ(CToolSelector::CurrentTool(), kBrushTool);
  EXPECT_EQ(CategoryKey(), before);

  // Leaving for a tool with a brush of its own gives the category back as well.
  program->Key('c', 0);
  program->Key('e', 0);
  EXPECT_EQ(CategoryKey(), before);

  program->Key('c', 0);
  goto_brush_by_key("Blenders");
  EXPECT_EQ(CToolSelector::CurrentTool(), kBrushTool) << "another category's variant moves to the brush";
  EXPECT_EQ(CategoryKey(), "Blenders") << "the user's pick stays";
}

// The hard and soft buttons of the eraser and the rubber stamp on the property bar: picking the
// tool shows its state with the mode's button selected; a press on the other button paints with
// the other tool brush, and the ghost made of the old brush is taken away and made anew over the
// document. Alt held with the eraser shows the swapped mode on the bar while it lasts.
TEST_F(SubstitutedToolsProgram, ThePropertyBarsHardAndSoftButtonsPickTheToolBrush) {
  struct ModeCase {
    const char* name;
    char key;
    short tool, soft, hard;
  };
  const ModeCase cases[] = {
      {"eraser", 'e', kEraserTool, kEraserSoftBrush, kEraserHardBrush},
      {"rubber stamp", 's', kRubberStampTool, kRubberStampSoftBrush, kRubberStampHardBrush},
  };
  constexpr short kHard = 0, kSoft = 1;
  palette* bar = CPaletteMgr::GetAt(palettes::kPropertyBarPalette);
  ASSERT_NE(bar, nullptr);
  prefs.brush_ghost = 1;
  prefs.enhanced_brush_cursor = 0;
  auto button = [&](short position) {
    const platform::Rect c = platform::contentRect(*bar->window);
    return platform::Point{c.x + 34 + 64 * position, c.y + 14};
  };
  for (ModeCase const& c : cases) {
    SCOPED_TRACE(c.name);
    program->Key(c.key, 0);
    ASSERT_EQ(CToolSelector::CurrentTool(), c.tool);
    ASSERT_TRUE(palettes::is_palette_visible(bar));
    ASSERT_NE(bar->current_state, nullptr);
    ASSERT_EQ(bar->current_state->number, c.tool);
    ASSERT_FALSE(bar->current_state->rb_groups.Empty());
    auto* group = static_cast<rb_group*>(bar->current_state->rb_groups.Begin());
    EXPECT_EQ(group->value, kSoft) << "soft, as the tool starts";
    EXPECT_EQ(Tool()->ToolBrushIdInUse(), c.soft);
    Hover(200, 140, 0);
    CBrushGhost* ghost = program->Area()->brushGhostIfAny();
    ASSERT_NE(ghost, nullptr);
    ASSERT_TRUE(ghost->isGhostVisible());

    Click(button(kHard));
    EXPECT_EQ(group->value, kHard);
    EXPECT_EQ(Tool()->ToolBrushIdInUse(), c.hard);
    EXPECT_FALSE(ghost->isGhostVisible()) << "off the document while the bar is used";
    EXPECT_FALSE(ghost->isValid()) << "the soft brush's ghost is not shown for the hard one";
    Hover(200, 140, 0);
    EXPECT_TRUE(ghost->isGhostVisible());
    EXPECT_TRUE(ghost->isValid());
    EXPECT_FALSE(BrushSubstitution::instance().isSubstituted()) << "the main brush current between strokes";

    if (c.tool == kEraserTool) {
      Hover(200, 140, platform::kAlt);
      EXPECT_EQ(Tool()->ToolBrushIdInUse(), c.soft);
      EXPECT_EQ(group->value, kSoft) << "the bar shows the swapped brush while Alt is held";
      Hover(202, 140, 0);
      EXPECT_EQ(group->value, kHard);
    }
    Click(button(kSoft));
    EXPECT_EQ(group->value, kSoft);
    EXPECT_EQ(Tool()->ToolBrushIdInUse(), c.soft);
  }
}

// The brush row after the eraser's and the rubber stamp's buttons: it starts 6 pixels past the
// state's own objects with the size label, runs left to right, and building it again (a method
// pick does) leaves one row, not two; the controls are bound while the tool's brush is edited.
TEST_F(SubstitutedToolsProgram, TheSubstitutedToolsStatesCarryOneBrushRow) {
  palette* bar = CPaletteMgr::GetAt(palettes::kPropertyBarPalette);
  ASSERT_NE(bar, nullptr);
  const std::pair<char, short> tools[] = {{'e', kEraserTool}, {'s', kRubberStampTool}};
  for (auto [key, tool] : tools) {
    SCOPED_TRACE(tool);
    program->Key(key, 0);
    ASSERT_EQ(CToolSelector::CurrentTool(), tool);
    ASSERT_NE(bar->current_state, nullptr);
    auto row = [&] {
      std::vector<palettes::palette_obj*> objects;
      for (TQueue* q = bar->current_state->objects.Begin(); q != &bar->current_state->objects; q = q->next)
        if (auto* o = static_cast<palettes::palette_obj*>(q); o->flags & kTempBrushObjectFlag)
          objects.push_back(o);
      return objects;
    };
    const auto first = row();
    ASSERT_FALSE(first.empty()) << "picking the tool builds the row";
    EXPECT_EQ(first.front()->rect.left, 128 + 6) << "6 pixels past the Soft button";
    auto* label = dynamic_cast<palettes::text_object*>(first.front());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(label->name + 1), label->name[0]), "Size");
    for (std::size_t i = 1; i < first.size(); ++i)
      EXPECT_GT(first[i]->rect.left, first[i - 1]->rect.left) << "object " << i;
    EXPECT_FALSE(subst_controls_on) << "cleared once the row is built";

    UpdateBrushPropBar();
    EXPECT_EQ(row().size(), first.size()) << "built again, one row";
    EXPECT_EQ(row().front()->rect.left, 128 + 6);
  }
}

// The bar as it shows, cut out of the screen.
platform::Surface BarPicture(platform::Surface const& screen, platform::Window const& window) {
  const platform::Rect b = window.bounds();
  platform::Surface cut(b.width, b.height);
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) cut.setPixel(x, y, screen.pixel(b.x + x, b.y + y));
  cut.markDirty();
  return cut;
}

// The labels of the bar's brush row, in order; "|" for a divider, "[]" for an unlabelled control.
std::vector<std::string> RowLabels(palettes::palette_state const& state) {
  std::vector<std::string> labels;
  bool labelled = false;
  for (TQueue const* q = state.objects.Begin(); q != &state.objects; q = q->next) {
    auto const* o = static_cast<palettes::palette_obj const*>(q);
    if (!(o->flags & kTempBrushObjectFlag)) continue;
    if (auto const* label = dynamic_cast<palettes::text_object const*>(o)) {
      labels.emplace_back(reinterpret_cast<const char*>(label->name + 1), label->name[0]);
      labelled = true;
    } else if (dynamic_cast<vertical_divider_object const*>(o)) {
      labels.emplace_back("|");
    } else {
      if (!labelled) labels.emplace_back("[]");
      labelled = false;
    }
  }
  return labels;
}

// The text of the row's field labelled `label` ("" when the row has no such field).
std::string FieldAfter(palettes::palette_state const& state, std::string const& label) {
  bool next = false;
  for (TQueue const* q = state.objects.Begin(); q != &state.objects; q = q->next) {
    auto const* o = static_cast<palettes::palette_obj const*>(q);
    if (!(o->flags & kTempBrushObjectFlag)) continue;
    if (auto const* text = dynamic_cast<palettes::text_object const*>(o)) {
      next = std::string(reinterpret_cast<const char*>(text->name + 1), text->name[0]) == label;
    } else if (auto const* field = dynamic_cast<edit_text_object const*>(o); field && next) {
      unsigned char shown[256] = {};
      field->GetString(shown);
      return std::string(reinterpret_cast<const char*>(shown + 1), shown[0]);
    }
  }
  return {};
}

// The row fits the variant (its dab type and method) while the brush that paints decides the grain
// pair: neither the stamp's nor the eraser's brush uses grain, so no grain control and no gap for
// it; with the brush tool the variant's own grain decides. The bar widens to hold the whole row;
// the screen is wide enough for the longest.
TEST_F(SubstitutedToolsProgram, TheBarWidensToTheRowOfEachVariant) {
  program.reset();
  program = std::make_unique<Program>(900, kScreenHeight, home);
  ASSERT_TRUE(program->started) << program->failure;
  palette* bar = CPaletteMgr::GetAt(palettes::kPropertyBarPalette);
  ASSERT_NE(bar, nullptr);
  struct RowCase {
    const char *category, *variant;
    char key;
    std::vector<std::string> labels;
    const char* reference;
  };
  const RowCase cases[] = {
      {"Bristles",
       "CamelHair",
       'b',
       {"Size", "Opacity", "|", "Resat", "Bleed", "Feature"},
       "property-bar-brush-camelhair.png"},
      {"Oils",
       "Digital Oil",
       'b',
       {"Size", "Opacity", "Grain", "|", "[]", "|", "Viscosity", "Blend", "Wetness"},
       "property-bar-brush-digital-oil.png"},
      {"Scrivelle",
       "Airbrush",
       'b',
       {"Size", "Opacity", "|", "Spread", "Flow", "Feature"},
       "property-bar-brush-airbrush.png"},
      {"Oils",
       "Blending Bristle",
       'b',
       {"Size", "Opacity", "|", "Feature", "Blend"},
       "property-bar-brush-blend.png"},
      {"Bristles",
       "CamelHair",
       's',
       {"Size", "Opacity", "|", "Resat", "Bleed", "Feature"},
       "property-bar-stamp-camelhair.png"},
      {"Oils",
       "Digital Oil",
       's',
       {"Size", "Opacity", "|", "[]", "|", "Viscosity", "Blend", "Wetness"},
       "property-bar-stamp-digital-oil.png"},
      {"Scrivelle",
       "Airbrush",
       's',
       {"Size", "Opacity", "|", "Spread", "Flow", "Feature"},
       "property-bar-stamp-airbrush.png"},
      {"Scrivelle",
       "Pencil",
       'e',
       {"Size", "Opacity", "|", "Resat", "Bleed", "Jitter"},
       "property-bar-eraser-pencil.png"},
  };
  for (RowCase const& c : cases) {
    SCOPED_TRACE(c.variant);
    CToolSelector::Instance().SetNewTool(kBrushTool);
    goto_brush_by_key(c.category, c.variant);
    ASSERT_EQ(installed_variant, c.variant);
    program->Key(c.key, 0);
    ASSERT_NE(bar->current_state, nullptr);
    EXPECT_EQ(bar->current_state->number, CToolSelector::CurrentTool());
    EXPECT_EQ(RowLabels(*bar->current_state), c.labels);
    if (c.key == 'b') {
      // The brush tool's fields edit the variant itself.
      EXPECT_FALSE(BrushSubstitution::instance().isSubstituted());
      EXPECT_EQ(FieldAfter(*bar->current_state, "Opacity"),
                std::to_string(std::lround(bdef.opacity * 100)) + "%");
    } else {
      // The size and opacity fields are bound to the substitute's sources: they hold the tool's
      // brush, not the variant that was current before the switch back to the main brush.
      BrushDefinition const& toolBrush = BrushSubstitution::instance().getCurrentBrush();
      EXPECT_NEAR(std::exp(subst_max_radius_log_source().getValue() / 65536.0), toolBrush.radius, 0.05);
      EXPECT_NEAR(subst_opacity_source().getValue() / 65536.0, toolBrush.opacity, 0.01);
    }
    palettes::palette_obj const* last =
        static_cast<palettes::palette_obj const*>(bar->current_state->objects.prev);
    EXPECT_GE(bar->current_state->width, std::max(last->rect.right, last->update_rect.right))
        << "the state holds its row";
    EXPECT_GE(platform::contentRect(*bar->window).width, bar->current_state->width) << "the bar shows it";
    program->Settle();
    referencescreens::ExpectLikeReference(BarPicture(program->Screen(), *bar->window), c.reference,
                                          kTolerance);
  }
}

// The eraser's Hard button brings in the hard brush: the row is built again for it, so that its
// opacity field shows and edits the hard brush's full opacity, not the soft one's.
TEST_F(SubstitutedToolsProgram, AModeSwitchBuildsTheRowForTheToolsNewBrush) {
  palette* bar = CPaletteMgr::GetAt(palettes::kPropertyBarPalette);
  ASSERT_NE(bar, nullptr);
  program->Key('e', 0);
  ASSERT_NE(bar->current_state, nullptr);
  EXPECT_EQ(FieldAfter(*bar->current_state, "Opacity"), "30%") << "the soft eraser";
  const platform::Rect c = platform::contentRect(*bar->window);
  Click({c.x + 34, c.y + 14});  // Hard
  ASSERT_EQ(Tool()->ToolBrushIdInUse(), kEraserHardBrush);
  EXPECT_EQ(FieldAfter(*bar->current_state, "Opacity"), "100%") << "the hard eraser";
}

}  // namespace
