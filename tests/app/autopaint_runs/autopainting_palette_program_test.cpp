// The Auto-Painting card in the started program: Window ▸ Auto-Painting shows it (compared with
// its reviewed reference; JOT_WRITE_REFERENCES=1 writes it anew); its Play paints the document
// from the clone source as one undo step; its sliders and switches edit the engine's settings;
// smart strokes grey the random-stroke controls; without a document the controls that need one
// are greyed; the style pop-up lists the shipped styles and its choice sets the style; the colour
// pop-up sets the underpainting's colour-scheme pop-up to the item before the one chosen.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "EventBuilders.h"
#include "InProcessProgram.h"
#include "PanelPixels.h"
#include "platform/menus/PopupMenu.h"
#include "ReferenceScreens.h"
#include "StrokePath.h"
#include "app/autopaint/AutoPaintingColour.h"
#include "app/autopaint/AutoPaintingPalette.h"
#include "app/autopaint/CustomStrokesDialog.h"
#include "app/menus/CommandsTable.h"
#include "autopaint/AutoPainting.h"
#include "palettes/UpdateTable.h"
#include "palettes/controls/Buttons.h"
#include "palettes/controls/CheckBox.h"
#include "palettes/controls/MenuControls.h"
#include "palettes/scorecards/ScoreCardLayout.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/scorecards/ScoreCards.h"
#include "palettes/scorecards/StandardCards.h"
#include "palettes/sliders/SliderControl.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureState.h"
#include "picture/picture_test_support.h"
#include "strokes/StrokeBuffer.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/menus/Menu.h"
#include "platform/windows/Window.h"

namespace {

using namespace inprocess;
using palettes::check_box_object;
using palettes::popup_object;
using palettes::push_btn_object;
using palettes::slider_object;
// The top byte is zero because RedPixels masks that byte off before it compares; a value with
// anything in the top byte would never match.
constexpr std::uint32_t kRed = 0x00FF0000;

// The card's controls by the update category that drives them.
constexpr short kPlay = 413, kStop = 414, kStylePopup = 417, kStrokePopup = 416, kSmartStroke = 426,
                kSmartSettings = 427, kCustomStrokes = 487, kRandomStrokes = 415, kSpeed = 428,
                kColourPopup = 430;
// The categories expected to be greyed while smart strokes are on. The random-strokes switch
// itself (415), the style pop-up (417) and the speed slider (428) are left out on purpose: the
// smart-stroke test makes no claim about them.
constexpr short kRandomStrokeControls[] = {416, 418, 419, 420, 421, 422, 423, 424, 425};

// The disabled flag is read through each concrete control class in turn. A null pointer fails all
// four casts, so a control missing from the card ends in the reported failure below rather than a
// crash; the false returned then is only a filler.
bool Disabled(palettes::palette_obj* o) {
  if (auto* b = dynamic_cast<push_btn_object*>(o)) return b->disabled;
  if (auto* c = dynamic_cast<check_box_object*>(o)) return c->disabled != 0;
  if (auto* p = dynamic_cast<popup_object*>(o)) return p->disabled != 0;
  if (auto* s = dynamic_cast<slider_object*>(o)) return s->disabled;
  ADD_FAILURE() << "not a control of the card";
  return false;
}

// Runs the card inside a program of its own for each test, since googletest builds a new fixture
// every time. The engine's settings and the canvas pointers are globals, however, so SetUp and
// TearDown both bring them back to a known state. ShowCard must come first in a test: it fills
// `panel`, which Control, Press, At and the helpers built on them dereference or compare against.
class AutoPaintingPaletteProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here skips the test body but not TearDown, which therefore has to cope with
    // a null doc_ and source_.
    ASSERT_TRUE(program.started) << program.failure;
    // Remembered because tests set canvas::main_buffer to null or build a second document, and
    // need the way back to this one.
    doc_ = canvas::main_buffer;
    ASSERT_NE(doc_, nullptr);
    Fresh();
  }
  void TearDown() override {
    // Cleared before the source is disposed below, so that the global never points at a canvas
    // that is gone.
    clone_source = nullptr;
    // A test that stopped early may have left main_buffer null, so the document is put back before
    // the engine is set up again.
    canvas::main_buffer = doc_;
    Fresh();
    if (source_) source_->Dispose();
  }
  // The engine as start-up leaves it with the card built: no custom style, the first style shown.
  static void Fresh() {
    AutoPainting::instance().ResetForTests();
    // Pop-up items count from 1, so this is the first style.
    AutoPainting::AttachStylePopup(1);
    app::AppendMenuWithAutoPaintingStyles(app::auto_painting_style_menu());
    app::show_autopainting_style_item();
  }
  // The card shown through its Window-menu item.
  bool ShowCard() {
    // EXPECT rather than ASSERT, because googletest's fatal assertions can only return from void
    // functions and this one reports through its bool.
    EXPECT_EQ(execute_command("MenuWindow|ShowHide_Auto-Painting", CMDParams(0, 0, true)),
              CommandStatus::ran);
    program.Settle();
    score_card_object* card = palettes::find_score_card(palettes::kAutoPaintingCard);
    if (!card || !card->palette) return false;
    // Set only once the card and its palette are known to exist; on the early return above `panel`
    // keeps its former value, so callers check the result before they touch a control.
    panel = card->palette;
    return panel->window && panel->window->visible();
  }
  // The control of `category` that this card holds.
  palettes::palette_obj* Control(short category) const {
    // The update table is walked by category alone, so a control counts only if its palette is the
    // card being tested. The first match wins, and a category the card lacks gives null.
    for (palettes::palette_obj* o = palettes::get_next_obj_in_upd_cat(nullptr, category); o;
         o = palettes::get_next_obj_in_upd_cat(o, category))
      if (o->palette == panel) return o;
    return nullptr;
  }
  // Clicks the middle of a control with real pointer events, so the test goes through the same
  // dispatch as a user's press. The assertion leaves only this helper: after a missing control the
  // calling test runs on, marked as failed.
  void Press(short category) {
    palettes::palette_obj* o = Control(category);
    ASSERT_NE(o, nullptr) << category;
    const Rect r = o->rect;
    const platform::Rect c = platform::contentRect(*panel->window);
    // Control rectangles are relative to the window's content, events to the screen. With the
    // content at x 100 and a control from 10 to 30, the press lands at 100 + 20 = 120.
    const platform::Point at{c.x + (r.left + r.right) / 2, c.y + (r.top + r.bottom) / 2};
    program.Deliver(Program::Pointer(EventType::MouseMoved, at));
    Event held = Program::Pointer(EventType::MouseMoved, at);
    // The move between press and release must carry the left button, or it would describe a
    // pointer moving with nothing held.
    held.buttons = platform::kLeftButton;
    program.Stroke(
        {Program::Pointer(EventType::MouseDown, at), held, Program::Pointer(EventType::MouseUp, at)});
    program.Settle();
  }
  platform::Point At(int h, int v) const {
    const platform::Rect c = platform::contentRect(*panel->window);
    return {c.x + h, c.y + v};
  }
  // Presses at `down`, drags through the points of `path` with the left button held and releases
  // at the last of them; an empty path releases where it pressed. All points are in screen
  // coordinates, as At gives them.
  void PressAlong(platform::Point down, const std::vector<platform::Point>& path) {
    std::vector<Event> events{Program::Pointer(EventType::MouseDown, down)};
    for (platform::Point p : path) {
      Event e = Program::Pointer(EventType::MouseMoved, p);
      e.buttons = platform::kLeftButton;
      events.push_back(e);
    }
    events.push_back(Program::Pointer(EventType::MouseUp, path.empty() ? down : path.back()));
    // The pointer is brought to the press point first, without a button, although the press
    // sequence was already built above.
    program.Deliver(Program::Pointer(EventType::MouseMoved, down));
    program.Stroke(events);
    program.Settle();
  }
  // A drag of the slider's thumb to where `value` sits.
  void Drag(short category, long value) {
    auto* s = dynamic_cast<slider_object*>(Control(category));
    ASSERT_NE(s, nullptr) << category;
    // Both ends come back in the panel's own coordinates and depend on where the thumb is now, so
    // they are worked out right before the drag.
    const auto [pressed, target] = slider_drag_ends(*s, value);
    const platform::Point from = At(pressed.h, pressed.v), to = At(target.h, target.v);
    // The drag passes a halfway point at the height of the press before it reaches the target:
    // from x 100 to 160 it goes by way of 130.
    PressAlong(from, {{(from.x + to.x) / 2, from.y}, to});
  }
  // A press on the pop-up and a release over its item `item`.
  void Pick(short category, short item) {
    auto* popup = dynamic_cast<popup_object*>(Control(category));
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->find_menu(), nullptr);
    const Rect& r = popup->popup.item_rect;
    // The menu's place is computed from the same anchor and current value that the pop-up has at
    // this moment, so this has to happen before the press; a value changed in between could put
    // the release over another item.
    const platform::Rect menu = platform::popupMenuBounds(
        program.context.backend->screen(), *popup->popup.menu, At(r.left, r.top), popup->popup.value);
    // Items count from 1 and rows are taken as equally tall: item 1 is hit 6 pixels below the
    // menu's top, item 3 two row heights further down.
    const platform::Point over{menu.x + 20, menu.y + 1 + (item - 1) * platform::kPopupItemHeight + 5};
    PressAlong(At(r.left + 10, r.top + 5), {over});
  }
  // Makes a solid red source of the document's own size, so that a full copy can turn every pixel
  // of the document red. The fixture holds one source and disposes of it in TearDown; a second
  // call in the same test would lose the first.
  void RedCloneSource() {
    source_ = picturetest::make_document(doc_->height, doc_->width, kRed);
    source_->effect_rect = Rect{0, 0, doc_->height, doc_->width};
    // Set again after make_document so that doc_ is the current document whatever that call did to
    // the global, and the red canvas serves only as the source.
    canvas::main_buffer = doc_;
    clone_source = source_;
  }
  // Counts exact red only, which suits the copy run, where the whole document must match; brush
  // strokes with soft or thin paint are counted by Reddened.
  int RedPixels() const {
    int n = 0;
    for (int v = 0; v < doc_->height; ++v)
      for (int h = 0; h < doc_->width; ++h)
        n += (picturetest::get_pixel(doc_, kColourPlane, v, h) & 0x00FFFFFF) == kRed;
    return n;
  }
  // Pixels the clone source's red reached, whole or laid thinly over the white paper.
  int Reddened() const {
    int n = 0;
    for (int v = 0; v < doc_->height; ++v)
      for (int h = 0; h < doc_->width; ++h) {
        const std::uint32_t p = picturetest::get_pixel(doc_, kColourPlane, v, h);
        const std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        // Red over white keeps the red channel full and lowers green and blue equally.
        // Half-covered paper, FF 80 80, counts, as does pure red; bare white and a faint FF F4 F4
        // do not, because of the 0xF0 limit.
        n += r == 0xFF && g == b && g < 0xF0;
      }
    return n;
  }
  // A short stroke kept with Record Stroke, its paint taken back: the shape random strokes lay.
  void KeepAStroke() {
    // Recording has to be switched on before the stroke is drawn, or there would be nothing for
    // the random run to lay.
    ASSERT_EQ(execute_command("MenuBrushPalette|Record_Stroke", CMDParams(0, 0, true)), CommandStatus::ran);
    std::vector<Sample> path;
    // Eleven samples, from x 80 to 120 in steps of 4, with y going between 80 and 83, which is
    // enough to leave more than the five points asserted below.
    for (int i = 0; i <= 10; ++i) path.push_back({80.0 + 4 * i, 80.0 + (i % 2) * 3, 0.6});
    program.Stroke(StrokeEvents(program, path, false));
    program.Settle();
    ASSERT_GT(nstroke, 5);
    // Only the paint goes; the recorded stroke stays in the buffer, and the red counted later
    // cannot come from this stroke.
    Undo();
  }
  void Undo() {
    program.Key('z', platform::kControl);
    program.Settle();
  }
  // A reference into the engine, so writing through it changes the live settings directly, without
  // going through SetSettings or moving the card's controls by itself.
  AutoPaintingSettings& Settings() { return AutoPainting::instance().GetSettings(); }

  Program program{800, 640};
  canvas* doc_ = nullptr;
  canvas* source_ = nullptr;
  // Not owned; null until ShowCard has found the card.
  palettes::palette* panel = nullptr;
};

TEST_F(AutoPaintingPaletteProgram, WindowMenuShowsTheCardAndItsPlayPaintsTheCloneSourceAsOneStep) {
  ASSERT_TRUE(ShowCard());
  for (short category : {kPlay, kStop, kStylePopup, kStrokePopup, kSmartStroke, kSmartSettings,
                         kCustomStrokes, kRandomStrokes, kSpeed, kColourPopup})
    EXPECT_NE(Control(category), nullptr) << "control of category " << category;
  // Compared before the test alters a setting or the document, so the picture shows the card as
  // Fresh left it.
  referencescreens::ExpectLikeReference(PanelPixels(program.Screen(), *panel), "autopainting-card.png", 8);

  RedCloneSource();
  set_run_mode(Settings(), 1);  // a copy of the clone source
  const int before = RedPixels();
  Press(kPlay);
  // Source and document have the same size, so a complete copy leaves no pixel of another colour.
  EXPECT_EQ(RedPixels(), doc_->height * doc_->width) << "Play on the card ran the copy";
  EXPECT_FALSE(AutoPainting::instance().isPlaying());
  EXPECT_FALSE(Disabled(Control(kPlay))) << "ready to play again";
  program.Key('z', platform::kControl);
  program.Settle();
  EXPECT_EQ(RedPixels(), before) << "one undo step takes the run back";
}

TEST_F(AutoPaintingPaletteProgram, SmartStrokesGreyTheRandomStrokeControlsAndTurnRandomStrokesOff) {
  ASSERT_TRUE(ShowCard());
  app::autopainting_update_ui(true);
  struct Case {
    bool smart;
  };
  // The three cases cover both directions, and turning on again after turning off, so a control
  // that stays greyed or fails to grey a second time is noticed.
  for (const Case c : {Case{true}, Case{false}, Case{true}}) {
    SCOPED_TRACE(c.smart);
    // A press flips the switch, so it is made only when the setting differs from the case;
    // otherwise it would move away from it.
    if (Settings().smartStrokesActive != c.smart) Press(kSmartStroke);
    EXPECT_EQ(Settings().smartStrokesActive, c.smart);
    EXPECT_EQ(Settings().randomStrokes, !c.smart);
    EXPECT_EQ(static_cast<check_box_object*>(Control(kSmartStroke))->GetBool(), c.smart);
    for (short category : kRandomStrokeControls) EXPECT_EQ(Disabled(Control(category)), c.smart) << category;
    EXPECT_EQ(Disabled(Control(kSmartSettings)), !c.smart);
  }
}

TEST_F(AutoPaintingPaletteProgram, WithoutADocumentTheControlsThatNeedOneAreGreyed) {
  ASSERT_TRUE(ShowCard());
  struct Case {
    bool document;
  };
  // The case without a document comes first, so that the second one also shows the controls coming
  // back to life.
  for (const Case c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.document);
    canvas::main_buffer = c.document ? doc_ : nullptr;
    app::autopainting_update_ui(false);
    for (short category : {kPlay, kStop, kStylePopup, kCustomStrokes, kSmartStroke, kColourPopup})
      EXPECT_EQ(Disabled(Control(category)), !c.document) << category;
    // The menu command runs twice here with no document: once directly and once inside ShowCard,
    // whose result is not checked because surviving the calls is the point.
    if (!c.document) {
      execute_command("MenuWindow|ShowHide_Auto-Painting", CMDParams(0, 0, true));  // nothing breaks
      ShowCard();
    }
  }
  canvas::main_buffer = doc_;
}

TEST_F(AutoPaintingPaletteProgram, TheSlidersSetTheSettingsAndTheSettingsMoveTheSliders) {
  ASSERT_TRUE(ShowCard());
  auto* speed = dynamic_cast<slider_object*>(Control(kSpeed));
  ASSERT_NE(speed, nullptr);
  // A document's settings coming to the front move the sliders.
  AutoPaintingSettingsRecord record = Settings();
  // Fixed-point values where 1 << 16 is one: speed becomes a half and length a quarter, two
  // different numbers so that a mix-up of the sliders would show.
  record.speed = 1 << 15;
  record.length = 1 << 14;
  // No update of the card is asked for afterwards; the sliders must follow from this call alone.
  AutoPainting::instance().SetSettings(record);
  EXPECT_EQ(speed->GetFixed(), 1 << 15);
  EXPECT_EQ(Control(420)->GetFixed(), 1 << 14) << "the length slider";
  // A drag goes into the settings, never into the style.
  Drag(kSpeed, 3 << 14);
  // Three quarters, 49152, give or take 2048 (one thirty-second), since a drag can only stop on
  // whole pixels.
  EXPECT_NEAR(Settings().speed, 3 << 14, 1 << 11);
  EXPECT_FALSE(AutoPainting::instance().IsCustomAPStyle());
}

TEST_F(AutoPaintingPaletteProgram, TheStylePopUpListsTheShippedStylesAndItsChoiceSetsTheStyle) {
  ASSERT_TRUE(ShowCard());
  platform::Menu* menu = app::auto_painting_style_menu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->itemCount(), 3) << "the three shipped styles, no custom entry";
  for (short i = 1; i <= 3; ++i) EXPECT_FALSE(menu->item(i)->text.empty()) << i;
  auto* popup = dynamic_cast<popup_object*>(Control(kStylePopup));
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->popup.menu, menu);

  Pick(kStylePopup, 2);
  EXPECT_EQ(autopainting_style_state().stylePopupValue, 2);
  AutoPaintingStyle second{};
  // Reads the values of item 2 separately, so the settings are checked against the style itself
  // and not against numbers copied into the test.
  AutoPainting::GetCurrentAutoPaintingStyle(second, 2);
  EXPECT_EQ(Settings().length, second.length) << "the style's random strokes";
  EXPECT_EQ(Settings().brushSize, second.brushSize);
}

// The underpainting's colour-scheme pop-up as the underpainting would link it, its calls logged.
struct SchemePopup {
  platform::Menu menu{208, "Color Scheme"};
  popup_record popup{};
  std::vector<std::string> calls;
};
// The link functions below capture nothing, so they reach the test's local SchemePopup through
// this static pointer. It is returned by reference so that the test can set it and clear it again.
SchemePopup*& scheme_popup() {
  static SchemePopup* shown = nullptr;
  return shown;
}

TEST_F(AutoPaintingPaletteProgram, TheColourPopUpChoosesTheUnderpaintingsColour) {
  ASSERT_TRUE(ShowCard());
  SchemePopup scheme;
  for (int i = 1; i <= 21; ++i) scheme.menu.appendItem("Scheme item " + std::to_string(i));
  scheme.popup.menu = &scheme.menu;
  scheme.popup.value = 1;
  scheme_popup() = &scheme;
  // A copy, taken before `links`, which is a reference to the same global, is overwritten; taking
  // it later would save the test's own functions.
  const app::UnderpaintingColourLinks kept = app::underpainting_colour_links();
  app::UnderpaintingColourLinks& links = app::underpainting_colour_links();
  links.scheme_popup = [] { return &scheme_popup()->popup; };
  links.set_scheme_number = [](short n) { scheme_popup()->calls.push_back("number " + std::to_string(n)); };
  links.select_scheme = [](short n) { scheme_popup()->calls.push_back("scheme " + std::to_string(n)); };
  links.set_style = [](short index, const std::string& name, bool) {
    scheme_popup()->calls.push_back("style " + std::to_string(index) + " " + name);
  };
  links.preset_name = [](short k) { return "Preset " + std::to_string(k); };
  struct Case {
    short item;   // of the card's pop-up
    short shown;  // the underpainting's pop-up then
    std::vector<std::string> calls;
  };
  // Up to item 15 the scheme goes to 0 and the style is the item less two, so 15 gives style 13.
  // At 16 the style is reset first and scheme 1 chosen, which the underpainting's pop-up shows as
  // its item 2. The cases build on each other: item 1 expects the value the case before it left.
  const Case cases[] = {
      {2, 1, {"number 0", "scheme 0", "style 0 "}},
      {1, 1, {}},  // changes nothing
      {15, 1, {"number 0", "scheme 0", "style 13 Preset 13"}},
      {16, 2, {"style 0 ", "scheme 1", "number 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    scheme.calls.clear();
    Pick(kColourPopup, c.item);
    // Whole lists are compared, so the order of the calls counts and an extra call fails too.
    EXPECT_EQ(scheme.calls, c.calls);
    EXPECT_EQ(scheme.popup.value, c.shown);
  }
  // Put back before `scheme` goes out of scope, as the test's functions would otherwise stay
  // installed and reach through a pointer that is no longer valid.
  app::underpainting_colour_links() = kept;
  scheme_popup() = nullptr;
}

// Custom...: OK without a change keeps the style; a changed switch makes the custom style with
// it; Cancel keeps the style's values. The random-strokes switch is back when the dialog closes.
TEST_F(AutoPaintingPaletteProgram, CustomStrokesMakesTheCustomStyleOnlyWhenItsValuesChange) {
  ASSERT_TRUE(ShowCard());
  struct Case {
    const char* name;
    std::vector<int> hits;
    bool custom;
    bool flipped;
  };
  // Item numbers in the dialog, used as scripted hits in the order the case lists them.
  constexpr int kOk = 1, kCancel = 2, kPressureRandom = 7;
  const Case cases[] = {
      {"OK unchanged", {kOk}, false, false},
      {"switch then OK", {kPressureRandom, kOk}, true, true},
      {"switch then Cancel", {kPressureRandom, kCancel}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts over, or the custom style made by the second would still be there in the
    // third.
    AutoPainting::instance().ResetForTests();
    AutoPainting::AttachStylePopup(1);
    autopainting_style_state().app_loaded = true;
    // Styles count from 0 here but from 1 in the pop-up and in GetCurrentAutoPaintingStyle, so
    // this 0 and the 1 below mean the same style.
    AutoPainting::instance().SetAutoPaintingStyle(0, false);
    AutoPaintingStyle style{};
    AutoPainting::GetCurrentAutoPaintingStyle(style, 1);
    // Set to the opposite on purpose: if the dialog took its start from the settings, OK without a
    // change would leave this flipped value and the check below would fail.
    Settings().randomPressure = !style.randomPressure;  // the dialog starts from the style's values
    // The first hit creates the answer and the loop adds the rest, so a case needs at least one
    // hit. The script is filled before the press that opens the dialog.
    platform::DialogAnswer answer = platform::DialogAnswer::hit(c.hits.front(), app::kCustomStrokesDialog);
    for (std::size_t i = 1; i < c.hits.size(); ++i) answer.thenHit(c.hits[i]);
    program.context.dialogs->script().push(answer);
    app::autopainting_update_ui(true);
    Press(kCustomStrokes);
    EXPECT_EQ(AutoPainting::instance().IsCustomAPStyle(), c.custom);
    EXPECT_EQ(Settings().randomPressure, c.flipped ? !style.randomPressure : style.randomPressure);
    if (c.custom) {
      EXPECT_EQ(autopainting_style_state().custom_style.randomPressure, !style.randomPressure);
    }
    EXPECT_FALSE(Disabled(Control(kRandomStrokes))) << "the random-strokes switch is back";
  }
}

// Random and smart runs from the card's Play, each one undo step.
TEST_F(AutoPaintingPaletteProgram, PlayOnTheCardRunsRandomAndSmartStrokesAsOneStepEach) {
  ASSERT_TRUE(ShowCard());
  app::autopainting_update_ui(true);
  // Done before the red source exists, so the kept stroke is recorded and undone without the clone
  // source playing a part.
  KeepAStroke();
  RedCloneSource();
  struct Case {
    const char* name;
    std::int16_t mode;
  };
  for (const Case c : {Case{"random", 3}, Case{"smart", 2}}) {
    SCOPED_TRACE(c.name);
    AutoPaintingSettings& s = Settings();
    set_run_mode(s, c.mode);
    s.brushCategory[0] = s.brushVariant[0] = 0;  // the user's brush
    s.randomness = 0;
    s.length = s.pressure = s.brushSize = s.speed = 1 << 16;
    s.numberOfStrokes = 327;  // 500 a megapixel
    // The built-in style is cut down to one level with a single pass, which keeps the smart run
    // short; the random case is given the same values.
    s.smartStyle = builtin_smart_strokes_style();
    s.smartStyle.levelCount = 1;
    s.smartStyle.loops[0] = 1 << 16;
    s.smartStyle.detailsThreshold[0] = 1 << 16;
    // Counted anew for each case, so the smart run is measured against the document as the random
    // run's undo left it.
    const int before = Reddened();
    Press(kPlay);
    EXPECT_GT(Reddened(), before + 200) << "the strokes take the clone source's red";
    Undo();
    EXPECT_EQ(Reddened(), before) << "one undo step takes the whole run back";
  }
}

}  // namespace
