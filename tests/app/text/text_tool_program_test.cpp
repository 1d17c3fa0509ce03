// The text tool on the program started in process, as a user drives it: the toolbox command picks
// the tool and the property bar shows the text settings; a click makes a layer "Text" and typing
// fills it; the bar's font pop-up, shadow pop-up and size slider restyle it, each one undo step,
// and Ctrl+Z takes the size back, then the shadow. The screens are compared with reviewed
// references. Run with JOT_WRITE_REFERENCES=1 to write them anew (then look at them before
// keeping them).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AlertRecorder.h"
#include "EventBuilders.h"
#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/edit/ClipboardTokens.h"
#include "app/menus/CommandsTable.h"
#include "colour/ColorSets.h"
#include "colour/CurrentColors.h"
#include "documents/Clipboard.h"
#include "docwindow/Documents.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/tools/TextTool.h"
#include "docwindow/view/Guides.h"
#include "kvcore/dejavu_fixture.h"
#include "palettes/controls/Fields.h"
#include "palettes/controls/TextObject.h"
#include "palettes/controls/MenuControls.h"
#include "palettes/windows/PaletteClicks.h"
#include "palettes/windows/PaletteWindows.h"
#include "palettes/windows/ThemeText.h"
#include "palettes/scorecards/PropertyBar.h"
#include "palettes/sliders/SliderControl.h"
#include "palettes/UpdateTable.h"
#include "palettes/WindowObjects.h"
#include "picture/hooks/ViewAbort.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "raster/Queue.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/tokens/TokenStream.h"
#include "scripting/script_stream_support.h"
#include "shapes/float/CurveTransformation.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/windows/Frame.h"
#include "platform/menus/PopupMenu.h"
#include "text/TextObject.h"
#include "text/TextPlacement.h"
#include "textui/FontMenu.h"
#include "textui/TextSettings.h"
#include "workspace/PaletteVisibility.h"

namespace {

using namespace inprocess;

constexpr int kTolerance = 8;
constexpr int kWidth = 800, kHeight = 600;
// Faces every machine that builds the program has (the DejaVu fonts come with its libraries).
constexpr char kFirstFont[] = "DejaVu Sans";
constexpr char kSecondFont[] = "DejaVu Serif";

// The font menu lists the same faces on every machine, whatever else is installed (the print
// tests' Ghostscript brings fonts of its own), before any test starts the program.
class CoreFacesOnly : public ::testing::Environment {
 public:
  void SetUp() override { dejavu::UseCoreFacesOnly(); }
};
[[maybe_unused]] ::testing::Environment* const core_faces =
    ::testing::AddGlobalTestEnvironment(new CoreFacesOnly);

class TextToolProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    ASSERT_NE(program.Area(), nullptr);
    bar = CPaletteMgr::GetAt(palettes::kPropertyBarPalette);
    ASSERT_NE(bar, nullptr) << "the property bar is built at start-up";
  }
  void Look(std::string const& name) {
    program.Settle();
    referencescreens::ExpectLikeReference(program.Screen(), name, kTolerance);
  }
  void Press(platform::Point down, std::vector<platform::Point> const& path, std::uint16_t modifiers = 0) {
    Event e;
    e.modifiers = modifiers;
    e.type = EventType::MouseDown;
    e.where = down;
    e.button = 1;
    e.buttons = platform::kLeftButton;
    std::vector<Event> events{e};
    for (platform::Point p : path) {
      e.type = EventType::MouseMoved;
      e.where = p;
      events.push_back(e);
    }
    e.type = EventType::MouseUp;
    e.buttons = 0;
    events.push_back(e);
    program.Stroke(events);
  }
  void Type(char const* text) {
    for (char const* c = text; *c; ++c) program.Key(char32_t(*c), 0);
  }
  platform::Point BarPoint(short h, short v) const {
    const platform::Rect c = platform::contentRect(*bar->window);
    return {c.x + h, c.y + v};
  }
  // A press on the pop-up of the category and a release over its item `item`.
  void Choose(short category, short item) {
    auto* popup = dynamic_cast<palettes::popup_object*>(palettes::get_popup_object(category));
    ASSERT_NE(popup, nullptr) << category;
    ASSERT_NE(popup->find_menu(), nullptr) << category;
    const Rect& r = popup->popup.item_rect;
    const platform::Rect menu = platform::popupMenuBounds(
        program.context.backend->screen(), *popup->popup.menu, BarPoint(r.left, r.top), popup->popup.value);
    const platform::Point over{menu.x + 20, menu.y + 1 + (item - 1) * platform::kPopupItemHeight + 5};
    Press(BarPoint(short(r.left + 10), short(r.top + 5)), {over});
  }
  // Picks the font menu's entry of that name as a user would, so the screens do not depend on
  // which face the menu happens to list first on this machine or after earlier runs.
  void ChooseFont(std::string const& name) {
    for (int i = 0; i < font_list().getCFontCount(); ++i) {
      unsigned char listed[256];
      build_font_name(font_list().getCFont(i), listed);
      if (name == std::string(reinterpret_cast<char const*>(listed + 1), listed[0])) {
        Choose(kCatFont, short(i + 1));
        ASSERT_EQ(text_settings.font_index, i + 1) << name;
        return;
      }
    }
    FAIL() << "no font " << name << " in the menu";
  }
  // A drag of the slider of the category from its thumb to where `value` (16.16) sits.
  void Drag(short category, long value) {
    auto* s = dynamic_cast<palettes::slider_object*>(palettes::get_slider_object(category));
    ASSERT_NE(s, nullptr) << category;
    slider* legacy = s->sldr.get();
    auto centre = [&](long v) {
      const Rect r = palettes::slider_indicator_rect(legacy, palettes::slider_position_for(legacy, v));
      return BarPoint(short((r.left + r.right) / 2), short((r.top + r.bottom) / 2));
    };
    const platform::Point from = centre(s->GetFixed()), to = centre(value);
    Press(from, {{(from.x + to.x) / 2, from.y}, to});
  }
  // The text the label of the category shows.
  std::string Label(short category) {
    auto* label = dynamic_cast<palettes::text_object*>(palettes::get_next_obj_in_upd_cat(nullptr, category));
    if (!label) return "(no label)";
    unsigned char shown[256];
    label->GetString(shown);
    return palettes::pascal_to_utf8(shown);
  }
  // The screen's pixel at a point of the bar, 0xRRGGBB.
  uint32_t BarPixel(short h, short v) {
    program.Settle();
    const platform::Point p = BarPoint(h, v);
    return program.Screen().pixel(p.x, p.y) & 0xFFFFFF;
  }
  text_cruiser* Current() {
    cruiser* c = canvas::main_buffer ? canvas::main_buffer->current_layer : nullptr;
    return c && kind_of(c).text_item ? static_cast<text_cruiser*>(c) : nullptr;
  }

  // Picks the text tool and the first font, clicks on the page and types `typed`: the text layer
  // made, or null.
  text_cruiser* StartText(char const* typed) {
    if (execute_command("Toolbox|Text", CMDParams(0, 0, true)) != CommandStatus::ran) return nullptr;
    ChooseFont(kFirstFont);
    Press(program.ScreenPoint(40, 70), {});
    text_cruiser* t = Current();
    if (t) Type(typed);
    return t;
  }
  palettes::slider_object* PointSizeSlider() {
    return dynamic_cast<palettes::slider_object*>(palettes::get_slider_object(kCatPointSize));
  }

  Program program{kWidth, kHeight};
  palette* bar = nullptr;
};

TEST_F(TextToolProgram, TypingThenStylingFromTheBarWithUndo) {
  EXPECT_TRUE(palettes::is_palette_visible(bar)) << "the brush's settings show";
  ASSERT_NE(bar->current_state, nullptr);
  EXPECT_EQ(bar->current_state->number, 1) << "the brush tool's state";
  ASSERT_EQ(execute_command("Toolbox|Text", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  EXPECT_EQ(CToolSelector::CurrentTool(), kTextToolNumber);
  EXPECT_TRUE(palettes::is_palette_visible(bar));
  ASSERT_NE(bar->current_state, nullptr);
  EXPECT_EQ(bar->current_state->number, kTextToolNumber);
  ChooseFont(kFirstFont);

  Press(program.ScreenPoint(40, 70), {});
  text_cruiser* t = Current();
  ASSERT_NE(t, nullptr) << "a click makes a text layer";
  EXPECT_EQ(t->name.ToUTF8(), "Text");
  Type("Hello");
  program.Deliver(testevents::Key(platform::kKeyReturn, 0, U'\r'));
  Type("page");
  EXPECT_STREQ(t->text->text, "Hello\rpage");
  EXPECT_TRUE(view_abort_hooks().typing_text()) << "a space typed now is text, not the hand tool";
  Look("text-typed.png");

  const int before = countqueue(&canvas::main_buffer->undo_list);
  CFont* const firstFont = t->text->font;
  ChooseFont(kSecondFont);
  CFont* const secondFont = font_list().getCFont(text_settings.font_index - 1);
  EXPECT_EQ(t->text->font, secondFont);
  EXPECT_NE(t->text->font, firstFont);

  auto* shadow = dynamic_cast<palettes::popup_object*>(palettes::get_popup_object(kCatShadow));
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(shadow->GetShort(), 2) << "the bar showed \"No Shadow\" from the start";
  Choose(kCatShadow, 2);  // "Drop Shadow"
  EXPECT_EQ(t->text->shadow_method, 1);
  EXPECT_EQ(GetTextSettingsFor(), 1) << "a new shadow takes the settings";

  Drag(kCatPointSize, 48 << 16);
  const float size = t->text->point_size;
  EXPECT_NEAR(size, 48.0f, 4.0f);
  EXPECT_EQ(float(text_settings.slider_value[kTextSlider_point_size]) / 65536.0f, size);
  EXPECT_EQ(countqueue(&canvas::main_buffer->undo_list), before + 3) << "one step each, the drag too";
  Look("text-styled.png");

  program.Key('z', platform::kControl);
  EXPECT_EQ(t->text->point_size, 24.0f) << "the size is undone first";
  EXPECT_EQ(t->text->shadow_method, 1);
  program.Key('z', platform::kControl);
  EXPECT_EQ(t->text->shadow_method, 0) << "then the shadow";
  EXPECT_EQ(t->text->font, secondFont) << "the font stays";
  Choose(kCatAlignment, 1);  // "Right", listed first as the category shows 2 less the value
  EXPECT_EQ(t->text->justification, 2);

  ASSERT_EQ(execute_command("Toolbox|Grabber", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  EXPECT_FALSE(palettes::is_palette_visible(bar)) << "the grabber has no settings in the bar";
  EXPECT_FALSE(view_abort_hooks().typing_text());
}

TEST_F(TextToolProgram, TheAngleReadoutAndTheColourSwatch) {
  text_cruiser* t = StartText("Swatch");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(Label(kCatAngle), "0\xC2\xB0") << "the new text's angle in whole degrees";
  const uint32_t body = t->text->colour.v & 0xFFFFFF;
  EXPECT_EQ(BarPixel(608, 15), body) << "the swatch shows the text's colour";

  Choose(kCatShadow, 2);  // "Drop Shadow" moves the settings to the shadow
  ASSERT_EQ(GetTextSettingsFor(), 1);
  const int before = countqueue(&canvas::main_buffer->undo_list);
  // A press on the swatch opens the colour set as a grid of swatches; a press on the third picks it.
  ASSERT_FALSE(
      read_color_set_text("R: 010, G:020, B:030 HV:0.00, SV:0.00, VV:0.00 Ink\n"
                          "R: 250, G:240, B:230 HV:0.00, SV:0.00, VV:0.00 Paper\n"
                          "R: 200, G:040, B:010 HV:0.00, SV:0.00, VV:0.00 Vermilion\n"));
  struct ForgetSet {
    ~ForgetSet() {
      color_set_state() = ColorSetState{};
      colour_state.color_set_handle = nullptr;
      colour_state.n_colors_in_set = 0;
    }
  } forget;
  const uint32_t picked = 0xC8280A;
  Press(BarPoint(608, 15), {});
  ASSERT_TRUE(glSelectorWindow && glSelectorWindow->visible()) << "the colour list opens";
  const platform::Rect list = platform::contentRect(*glSelectorWindow);
  Press({list.x + 4 + 2 * 17 + 8, list.y + 4 + 8}, {});
  EXPECT_FALSE(glSelectorWindow->visible()) << "a pick closes the list";
  EXPECT_EQ(t->text->shadow_colour.v & 0xFFFFFF, picked) << "the list picks the shadow's colour";
  EXPECT_EQ(t->text->colour.v & 0xFFFFFF, body);
  EXPECT_EQ(countqueue(&canvas::main_buffer->undo_list), before + 1);
  EXPECT_EQ(BarPixel(608, 15), picked);
  Look("text-swatch.png");

  set_text_settings_for(0);
  EXPECT_EQ(BarPixel(608, 15), body) << "back on the text, the swatch shows its colour";
  program.Key('z', platform::kControl);
  EXPECT_EQ(t->text->shadow_colour.v & 0xFFFFFF, 0u) << "Ctrl+Z takes the shadow's colour back";
}

// The Window menu's Show and Hide Property Bar is the user's choice: with the grabber, which has
// no settings in the bar, the item is grey and no empty bar shows; the text tool then shows it or
// not as chosen.
// Edit > Copy, Cut, Paste and Clear with the text tool on a text work on its characters and the
// system clipboard's text (Paste is enabled by the text there): no layer is copied or pasted, and
// each change is one undo step.
TEST_F(TextToolProgram, EditCommandsWorkOnTheEditedTextsCharacters) {
  text_cruiser* t = StartText("Hello");
  ASSERT_NE(t, nullptr);
  CTextObject& x = *text_object(t);
  canvas* doc = canvas::main_buffer;
  const int layers = countqueue(&doc->members);
  auto run = [](char const* key) { return execute_command(key, CMDParams(0, 0, true)); };
  auto steps = [doc] { return countqueue(&doc->undo_list); };
  const int before = steps();

  x.SetSelection(1, 4);
  ASSERT_EQ(run("MenuEdit|Copy"), CommandStatus::ran);
  EXPECT_EQ(read_text_scrap(), "ell");
  EXPECT_STREQ(t->text->text, "Hello");
  EXPECT_EQ(steps(), before) << "a copy is no step";

  ASSERT_EQ(run("MenuEdit|Cut"), CommandStatus::ran);
  EXPECT_STREQ(t->text->text, "Ho");
  EXPECT_EQ(read_text_scrap(), "ell");
  x.SetSelection(2, 2);
  ASSERT_EQ(run("MenuEdit|Paste"), CommandStatus::ran);
  EXPECT_STREQ(t->text->text, "Hoell");
  x.SetSelection(0, 1);
  // The menu's rule keeps Clear disabled on a text layer; its handler's clear takes the text case.
  EXPECT_EQ(run("MenuEdit|Clear"), CommandStatus::disabled);
  clear_and_record();
  EXPECT_STREQ(t->text->text, "oell");
  EXPECT_EQ(steps(), before + 3);
  EXPECT_EQ(countqueue(&doc->members), layers) << "no layer was copied or pasted";
  EXPECT_EQ(Current(), t);

  program.Key('z', platform::kControl);
  EXPECT_STREQ(t->text->text, "Hoell") << "the clear is undone";
  program.Key('z', platform::kControl);
  EXPECT_STREQ(t->text->text, "Ho") << "then the paste";
}

// A click that makes a text and the typing and deleting that follow are recorded as steps;
// played back, they make a second text layer with the same text.
TEST_F(TextToolProgram, ATextMadeTypedAndEditedReplaysFromItsSteps) {
  ASSERT_EQ(execute_command("Toolbox|Text", CMDParams(0, 0, true)), CommandStatus::ran);
  ChooseFont(kFirstFont);
  auto recording = open_memory_writer(true);
  Press(program.ScreenPoint(40, 70), {});
  text_cruiser* t = Current();
  ASSERT_NE(t, nullptr);
  Type("Hallo");
  program.Deliver(testevents::Key(platform::kKeyArrowLeft, 0, 0));
  program.Deliver(testevents::Key(platform::kKeyBackspace, 0, 0));
  program.Deliver(testevents::Key(platform::kKeyReturn, 0, U'\r'));
  Type("ok");
  const picturetest::Bytes session = picturetest::bytes_of(*recording);
  recording.reset();
  ASSERT_STREQ(t->text->text, "Hal\roko") << "typed, then the l before the caret deleted and a line broken";
  const std::string printed = picturetest::print_stream(session);
  EXPECT_EQ(printed.rfind("text_create x ", 0), 0u) << printed;
  EXPECT_NE(printed.find("text_delete start 4 end 4\n"), std::string::npos) << printed;

  const int layers = countqueue(&canvas::main_buffer->members);
  ASSERT_TRUE(picturetest::run_stream(session, kHandlerPlayBack));
  text_cruiser* replayed = Current();
  ASSERT_NE(replayed, nullptr);
  EXPECT_NE(replayed, t);
  EXPECT_EQ(countqueue(&canvas::main_buffer->members), layers + 1);
  EXPECT_STREQ(replayed->text->text, t->text->text);
}

TEST_F(TextToolProgram, TheWindowMenuNeverShowsAnEmptyBar) {
  ASSERT_EQ(execute_command("Toolbox|Grabber", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  ASSERT_FALSE(palettes::is_palette_visible(bar));
  auto toggle = [&] {
    ASSERT_EQ(execute_command("MenuWindow|ShowHide_Property_Bar", CMDParams(0, 0, true)), CommandStatus::ran);
    program.Settle();
  };
  EXPECT_EQ(execute_command("MenuWindow|ShowHide_Property_Bar", CMDParams(0, 0, true)),
            CommandStatus::disabled)
      << "with the grabber";
  program.Settle();
  EXPECT_FALSE(palettes::is_palette_visible(bar)) << "with the grabber";
  const bool chosen = workspace::PaletteVisibility::instance().isVisible(0);
  ASSERT_EQ(execute_command("Toolbox|Text", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  EXPECT_EQ(palettes::is_palette_visible(bar), chosen);
  if (!chosen) {
    toggle();
    EXPECT_TRUE(palettes::is_palette_visible(bar)) << "shown again with the text tool";
  }
  ASSERT_NE(bar->current_state, nullptr);
  EXPECT_EQ(bar->current_state->number, kTextToolNumber);
  toggle();
  EXPECT_FALSE(palettes::is_palette_visible(bar)) << "the user hides it";
  ASSERT_EQ(execute_command("Toolbox|Grabber", CMDParams(0, 0, true)), CommandStatus::ran);
  ASSERT_EQ(execute_command("Toolbox|Text", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  EXPECT_FALSE(palettes::is_palette_visible(bar)) << "and it stays hidden until the user shows it";
  toggle();
  EXPECT_TRUE(palettes::is_palette_visible(bar));
  ASSERT_EQ(execute_command("Toolbox|Brush", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
}

// The size typed into the bar's size field as a user does: a click on the field selects its
// value, the keys replace it and Return or Tab applies it, each one undo step; Escape drops what was
// typed, as does a text that is no number; keys after the field lets go type into the text again.
TEST_F(TextToolProgram, TypingASizeIntoTheBarsField) {
  // The sizes typed here stay the next text's: the cases that run later start from the defaults.
  ScopedRestore<TextSettingsState> keepSettings(text_settings);
  text_cruiser* t = StartText("Hi");
  ASSERT_NE(t, nullptr);
  auto* size = PointSizeSlider();
  ASSERT_NE(size, nullptr);
  ASSERT_NE(size->field, nullptr);
  const Rect field = size->ro_rect;
  const platform::Point onField =
      BarPoint(short((field.left + field.right) / 2), short((field.top + field.bottom) / 2));
  auto undoSteps = [] { return countqueue(&canvas::main_buffer->undo_list); };
  const float start = t->text->point_size;

  struct Case {
    const char* typed;
    std::uint32_t key;  // what ends the typing; 0: a press on the page
    float size;         // the text's size after it
    int steps;          // undo steps it adds
    bool refused;       // told as no number, the field keeps the keys
  } const cases[] = {
      {"36", platform::kKeyReturn, 36.0f, 1, false},
      {"12", platform::kKeyEscape, 36.0f, 0, false},
      {"20", platform::kKeyTab, 20.0f, 1, false},
      {"abc", platform::kKeyReturn, 20.0f, 0, true},
      {"30", 0, 30.0f, 2, false},  // the press also makes a new text
  };
  AlertRecorder alerts;
  AlertPresenter* const shownBefore = GetAlertPresenter();
  SetAlertPresenter(&alerts);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const int before = undoSteps();
    const float previous = t->text->point_size;
    Press(onField, {});
    ASSERT_EQ(palettes::get_obj_with_focus(), size) << "the click gives the field the keys";
    Type(c.typed);
    EXPECT_EQ(size->field->text(), c.typed) << "the keys replace the selected value";
    EXPECT_EQ(t->text->point_size, previous) << "typing alone applies nothing";
    if (c.key != 0) program.Deliver(testevents::Key(c.key, 0, char32_t(c.key)));
    else Press(program.ScreenPoint(300, 300), {});
    EXPECT_EQ(alerts.shown.size(), c.refused ? 1u : 0u);
    EXPECT_NE(size->field->text(), c.typed) << "the field shows the value again";
    EXPECT_NEAR(t->text->point_size, c.size, 0.05f);
    EXPECT_EQ(undoSteps(), before + c.steps);
    if (c.refused) {
      EXPECT_EQ(palettes::get_obj_with_focus(), size) << "another try";
      program.Deliver(testevents::Key(platform::kKeyEscape, 0, U'\x1b'));
      alerts.shown.clear();
    }
    EXPECT_EQ(palettes::get_obj_with_focus(), nullptr) << "the field lets go";
    if (c.key == 0) break;
    Type("!");
    EXPECT_EQ(std::string(t->text->text).back(), '!') << "the next key types into the text again";
  }
  SetAlertPresenter(shownBefore);
  EXPECT_NE(start, 36.0f) << "the first size typed is a change";
}

TEST_F(TextToolProgram, TypingASizeIntoAnEditFieldCopyingTheSlider) {
  ScopedRestore<TextSettingsState> keepSettings(text_settings);
  text_cruiser* t = StartText("Hi");
  ASSERT_NE(t, nullptr);
  auto* size = PointSizeSlider();
  ASSERT_NE(size, nullptr);
  // An edit field copying the size slider takes its place in the bar, last in the state so that
  // a click there reaches it; taken out again at the end.
  auto* field = new palettes::edit_text_object(*size, bar, size->state, 0);
  size->state->objects.PushBack(field);
  struct TakeOut {
    palettes::edit_text_object* f;
    ~TakeOut() {
      TQueue::Remove(f);
      delete f;
    }
  } takeOut{field};
  const platform::Point onField = BarPoint(short((field->rect.left + field->rect.right) / 2),
                                           short((field->rect.top + field->rect.bottom) / 2));
  auto undoSteps = [] { return countqueue(&canvas::main_buffer->undo_list); };

  struct Case {
    const char* typed;
    std::uint32_t key;
    float size;  // the text's size after it
    int steps;   // undo steps it adds
    bool refused;
  } const cases[] = {
      {"36", platform::kKeyReturn, 36.0f, 1, false},   {"12", platform::kKeyEscape, 36.0f, 0, false},
      {"20pt", platform::kKeyTab, 20.0f, 1, false},    {"abc", platform::kKeyReturn, 20.0f, 0, true},
      {"900", platform::kKeyReturn, 500.0f, 1, false},
  };
  AlertRecorder alerts;
  AlertPresenter* const shownBefore = GetAlertPresenter();
  SetAlertPresenter(&alerts);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const int before = undoSteps();
    const float previous = t->text->point_size;
    Press(onField, {});
    ASSERT_EQ(palettes::get_obj_with_focus(), field) << "the click gives the field the keys";
    Type(c.typed);
    EXPECT_EQ(field->field->text(), c.typed) << "the keys replace the selected value";
    EXPECT_EQ(t->text->point_size, previous) << "typing alone applies nothing";
    program.Deliver(testevents::Key(c.key, 0, char32_t(c.key)));
    EXPECT_EQ(alerts.shown.size(), c.refused ? 1u : 0u);
    EXPECT_NEAR(t->text->point_size, c.size, 0.05f);
    EXPECT_NEAR(size->GetFixed() / 65536.0, c.size, 0.05) << "the slider shows the setting";
    EXPECT_NEAR(field->GetFixed() / 65536.0, c.size, 0.05) << "and the field its value";
    EXPECT_EQ(undoSteps(), before + c.steps);
    if (c.refused) {
      EXPECT_EQ(palettes::get_obj_with_focus(), field) << "another try";
      program.Deliver(testevents::Key(platform::kKeyEscape, 0, U'\x1b'));
      alerts.shown.clear();
    }
    EXPECT_EQ(palettes::get_obj_with_focus(), nullptr) << "the field lets go";
    Type("!");
    EXPECT_EQ(std::string(t->text->text).back(), '!') << "the next key types into the text again";
  }
  SetAlertPresenter(shownBefore);
}

TEST_F(TextToolProgram, EachDragOfAnEditFieldsDropDownSliderIsOneUndoStep) {
  ScopedRestore<TextSettingsState> keepSettings(text_settings);
  text_cruiser* t = StartText("Hi");
  ASSERT_NE(t, nullptr);
  auto* size = PointSizeSlider();
  ASSERT_NE(size, nullptr);
  // A drop-down field copying the size slider, sized to its numbers, its arrow strip at its right;
  // last in the state so that a press there reaches it. Taken out again at the end.
  auto* field = new palettes::edit_text_object(*size, bar, size->state, 0);
  field->IdealResize();
  size->state->objects.PushBack(field);
  struct TakeOut {
    palettes::edit_text_object* f;
    ~TakeOut() {
      TQueue::Remove(f);
      delete f;
    }
  } takeOut{field};
  auto undoSteps = [] { return countqueue(&canvas::main_buffer->undo_list); };
  const platform::Point strip = BarPoint(short((field->ro_rect.left + field->ro_rect.right) / 2),
                                         short((field->ro_rect.top + field->ro_rect.bottom) / 2));
  std::vector<float> sizes{t->text->point_size};
  for (int dx : {-30, 25}) {
    SCOPED_TRACE(dx);
    const int before = undoSteps();
    // Sideways off the strip opens the slider under the field; the pointer then moves along it.
    Press(strip, {{strip.x + dx / 3, strip.y + 20},
                  {strip.x + 2 * dx / 3, strip.y + 20},
                  {strip.x + dx, strip.y + 20}});
    EXPECT_EQ(undoSteps(), before + 1) << "the whole drag is one step";
    sizes.push_back(t->text->point_size);
    EXPECT_NE(sizes.back(), sizes[sizes.size() - 2]) << "the drag changed the size";
    EXPECT_NEAR(field->GetFixed() / 65536.0, sizes.back(), 0.05) << "the field shows it";
    EXPECT_NEAR(size->GetFixed() / 65536.0, sizes.back(), 0.05) << "and so does the slider";
    EXPECT_FALSE(glSelectorWindow && glSelectorWindow->visible()) << "closed at the release";
  }
  program.Key('z', platform::kControl);
  EXPECT_FLOAT_EQ(t->text->point_size, sizes[1]) << "undo takes back the second drag alone";
  program.Key('z', platform::kControl);
  EXPECT_FLOAT_EQ(t->text->point_size, sizes[0]);
}

}  // namespace

TEST_F(TextToolProgram, ACtrlDragOnTheTextsPathBendsItAsOneStepAndOneToken) {
  ASSERT_EQ(execute_command("Toolbox|Text", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  ChooseFont(kFirstFont);
  Press(program.ScreenPoint(60, 260), {});
  text_cruiser* t = Current();
  ASSERT_NE(t, nullptr);
  Type("Along the arch");
  Choose(kCatCurveStyle, 2);  // "Bent"
  ASSERT_EQ(t->text->curve_mode, 1);
  DTCurveTransformation& curve = *t->text->curve;
  auto state = [&] {
    std::string s(std::size_t(text_object(t)->GetPackedCurveSize()), '\0');
    char* at = s.data();
    text_object(t)->PackCurveData(at);
    Vector2D c;
    text_object(t)->GetCenter(c);
    return s + std::to_string(c.x) + "," + std::to_string(c.y);
  };
  const std::string before = state();
  const Vector2D end = curve.Shown().beziers.Pointer(0)->anchor;
  cruiser* const layers = static_cast<cruiser*>(canvas::main_buffer->members.prev);
  const int frames = countqueue(&canvas::main_buffer->undo_list);

  // Ctrl and a press away from the text and its path: no new layer, no step.
  Press(program.ScreenPoint(700, 80), {}, platform::kControl);
  EXPECT_EQ(canvas::main_buffer->members.prev, layers) << "the press went to the point tools";
  EXPECT_EQ(countqueue(&canvas::main_buffer->undo_list), frames);

  // Ctrl and a drag of the path's end point, recorded.
  auto recording = open_memory_writer(true);
  Press(program.ScreenPoint(end.x, end.y),
        {program.ScreenPoint(end.x + 10, end.y + 20), program.ScreenPoint(end.x + 20, end.y + 80)},
        platform::kControl);
  const Vector2D moved = curve.Shown().beziers.Pointer(0)->anchor;
  EXPECT_NEAR(moved.x, end.x + 20, 1.0f);
  EXPECT_NEAR(moved.y, end.y + 80, 1.0f);
  EXPECT_EQ(countqueue(&canvas::main_buffer->undo_list), frames + 1) << "one undo step";
  const picturetest::Bytes token = picturetest::bytes_of(*recording);
  recording.reset();
  ASSERT_EQ(token.size(), 20u + 12 + 28) << "one path token";
  EXPECT_EQ(token[0] << 8 | token[1], 315);
  const std::string bent = state();
  EXPECT_EQ(CToolSelector::CurrentTool(), kTextToolNumber) << "the text tool stays";
  {
    // The page alone (no window frame, no bar), from its top-left corner.
    program.Settle();
    const platform::Surface screen = program.Screen();
    const platform::Point corner = program.ScreenPoint(0, 0);
    platform::Surface page(600, 370);
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) page.setPixel(x, y, screen.pixel(corner.x + x, corner.y + y));
    page.markDirty();
    referencescreens::ExpectLikeReference(page, "text-curve-dragged.png", kTolerance);
  }

  program.Key('z', platform::kControl);
  EXPECT_EQ(state(), before) << "undo puts the path back exactly";
  ASSERT_TRUE(picturetest::run_stream(token, kHandlerPlayBack));
  EXPECT_EQ(state(), bent) << "the recorded step plays back the drag";

  ASSERT_EQ(execute_command("Toolbox|Brush", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
}

// On a text that follows a path the add-point and remove-point tools edit the text's path: a
// press adds a point (one step, one path token), a press on a point removes it, and undo takes
// each back; the text keeps its shapes' points as they were.
TEST_F(TextToolProgram, TheAddAndRemovePointToolsEditTheTextsPath) {
  constexpr short kAddPointTool = 16, kRemovePointTool = 17;
  ASSERT_EQ(execute_command("Toolbox|Text", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  ChooseFont(kFirstFont);
  Press(program.ScreenPoint(60, 260), {});
  text_cruiser* t = Current();
  ASSERT_NE(t, nullptr);
  Type("Onapath");            // no blank: a held space bar would lend the hand tool to the shape tools
  Choose(kCatCurveStyle, 2);  // "Bent"
  ASSERT_EQ(t->text->curve_mode, 1);
  DTCurveTransformation& curve = *t->text->curve;
  const uint32_t segments = curve.SegmentCount();
  // The middle of the path's first segment: on the path, away from the layer's handles.
  DTBezier const& b = *curve.Shown().beziers.Pointer(0);
  const Vector2D start = curve.Shown().start;
  const Vector2D added = (start + b.wing1 * 3 + b.wing2 * 3 + b.anchor) * 0.125f;
  const int frames = countqueue(&canvas::main_buffer->undo_list);

  CToolSelector::Instance().SetNewTool(kAddPointTool);
  program.Settle();
  ASSERT_EQ(CToolSelector::CurrentTool(), kAddPointTool);
  ASSERT_EQ(canvas::main_buffer->current_layer, t) << "the text stays current";
  auto recording = open_memory_writer(true);
  Press(program.ScreenPoint(added.x, added.y), {});
  EXPECT_EQ(curve.SegmentCount(), segments + 1) << "a point added to the path";
  EXPECT_EQ(countqueue(&canvas::main_buffer->undo_list), frames + 1);
  const picturetest::Bytes token = picturetest::bytes_of(*recording);
  recording.reset();
  ASSERT_GE(token.size(), 2u);
  EXPECT_EQ(token[0] << 8 | token[1], 315) << "the path's token";
  EXPECT_EQ(Current(), t) << "no new layer, no shape";

  CToolSelector::Instance().SetNewTool(kRemovePointTool);
  Press(program.ScreenPoint(added.x, added.y + 40), {});
  EXPECT_EQ(curve.SegmentCount(), segments + 1) << "nothing under the press";
  EXPECT_EQ(countqueue(&canvas::main_buffer->undo_list), frames + 1);
  Press(program.ScreenPoint(added.x, added.y), {});
  EXPECT_EQ(curve.SegmentCount(), segments) << "the point removed";
  EXPECT_EQ(countqueue(&canvas::main_buffer->undo_list), frames + 2);

  program.Key('z', platform::kControl);
  EXPECT_EQ(curve.SegmentCount(), segments + 1);
  program.Key('z', platform::kControl);
  EXPECT_EQ(curve.SegmentCount(), segments);
  ASSERT_EQ(execute_command("Toolbox|Brush", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
}

// A click a few pixels from a vertical guide starts the new text on the guide when the guides
// are shown and snapping is on, and where the pointer is otherwise.
TEST_F(TextToolProgram, AClickNearAGuideStartsTheTextOnIt) {
  ASSERT_EQ(execute_command("Toolbox|Text", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  ChooseFont(kFirstFont);
  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc->guides, nullptr);
  constexpr double kGuideX = 100;
  one_guide_rec* guide = add_guide_direct(doc, int32_t(kGuideX * 65536), true);
  ASSERT_NE(guide, nullptr);
  doc->guides->shown = 1;
  auto startOf = [&](short y, uint8_t snap) {
    doc->guides->snap = snap;
    Press(program.ScreenPoint(kGuideX - 3, y), {});
    text_cruiser* t = Current();
    EXPECT_NE(t, nullptr);
    return t && t->text && t->text->curve ? t->text->curve->Shown().beziers.Pointer(0)->anchor.x : -1.0f;
  };
  float const free = startOf(70, 0);
  float const pulled = startOf(300, 1);
  EXPECT_NEAR(pulled - free, 3.0, 1.0) << "the press moved onto the guide";
  remqueue(guide);
  delete guide;
  doc->guides->shown = doc->guides->snap = 0;
  ASSERT_EQ(execute_command("Toolbox|Brush", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
}

// An edited text shows its caret (or the highlight of a selection), the cross at its base point,
// its box and, on a path, the path with its handles; the cross keeps its size at every zoom.
TEST_F(TextToolProgram, AnEditedTextShowsItsCaretSelectionBoxAndPathHandles) {
  ASSERT_EQ(execute_command("Toolbox|Text", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  ChooseFont(kFirstFont);
  Press(program.ScreenPoint(60, 260), {});
  text_cruiser* t = Current();
  ASSERT_NE(t, nullptr);
  Type("Along the arch");
  CTextPlacement* placement = t->text->placement;
  ASSERT_NE(placement, nullptr);
  // A part of the screen around a document point, taken after the program has settled.
  auto around = [&](Vector2D at, int width, int height) {
    program.Settle();
    const platform::Surface screen = program.Screen();
    const platform::Point centre = program.ScreenPoint(at.x, at.y);
    platform::Surface part(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        part.setPixel(x, y, screen.pixel(centre.x - width / 2 + x, centre.y - height / 2 + y));
    part.markDirty();
    return part;
  };
  const Vector2D page(300, 190);
  for (short mode = 0; mode <= 2; ++mode) {
    Choose(kCatCurveStyle, short(mode + 1));
    ASSERT_EQ(t->text->curve_mode, mode);
    placement->InitCaretBlink();
    referencescreens::ExpectLikeReference(
        around(page, 600, 380), "text-decorations-mode-" + std::to_string(mode) + ".png", kTolerance);
  }

  // A drag across the straight text from its third character to its eighth highlights them.
  Choose(kCatCurveStyle, 1);
  auto middle = [&](uint32_t i) {
    DTBounds const& b = placement->Character(i)->BoundsAfterCurveTransform();
    return Vector2D((b.left + b.right) / 2, (b.top + b.bottom) / 2);
  };
  const Vector2D from = middle(2), to = middle(8);
  Press(program.ScreenPoint(from.x - 3, from.y),
        {program.ScreenPoint(to.x, to.y), program.ScreenPoint(to.x + 3, to.y)});
  uint32_t start = 0, end = 0;
  placement->GetSelection(start, end);
  EXPECT_EQ(start, 2u);
  EXPECT_EQ(end, 9u);
  referencescreens::ExpectLikeReference(around(page, 600, 380), "text-decorations-selection.png", kTolerance);

  // The cross about the base point at half and at twice the size: its arms stay as long.
  placement->SetSelection(placement->Count(), placement->Count());
  Vector2D base;
  DTFullTransform(*placement, Vector2D(0, 0), placement->GetBasePoint())
      .TransformPoint(placement->GetBasePoint(), base);
  const DocPoint centre{short(base.x), short(base.y)};
  for (long zoom : {0x8000L, 0x20000L}) {
    zoom_window(zoom, program.Area(), &centre);
    placement->InitCaretBlink();
    referencescreens::ExpectLikeReference(
        around(base, 120, 120), "text-origin-" + std::to_string(zoom * 100 / 0x10000) + ".png", kTolerance);
  }
  zoom_window(0x10000, program.Area(), &centre);
  ASSERT_EQ(execute_command("Toolbox|Brush", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
}
