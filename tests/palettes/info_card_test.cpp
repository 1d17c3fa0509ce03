// The Info card: the document field's lines in pixels and in other units, the colour numbers in
// the three formats, the rectangle of the page preview, which icons show under which tool, and the
// card drawn for a document (compared with reviewed reference pictures).
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "PaletteDrawingFixture.h"
#include "RecordingControl.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/core/Prefs.h"
#include "app/dialogs/NumericFields.h"
#include "app/windows/InfoPalette.h"
#include "app/windows/InfoPrintPage.h"
#include "documents/print/PrintState.h"
#include "app/windows/PaletteCommands.h"
#include "colour/CurrentColors.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVString.h"
#include "palettes/ControlProcedures.h"
#include "palettes/UpdateTable.h"
#include "palettes/WindowObjects.h"
#include "palettes/controls/QuickDrawRect.h"
#include "palettes/layers/InfoReadout.h"
#include "palettes/layers/Thumbnails.h"
#include "palettes/objects/ObjectFactory.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/scorecards/StandardCards.h"
#include "palettes/windows/PaletteDrawing.h"
#include "picture/hooks/CanvasHooks.h"
#include "picture/hooks/ToolTrackingHooks.h"
#include "picture/model/Canvas.h"
#include "picture/picture_test_support.h"
#include "text_outline/OutlineState.h"

namespace {

using namespace palettes;

// The card's texts as the program's string lists 6 and 9878 give them.
const unsigned char* Strings(short list, short index) {
  // Built once and kept for the whole run, so the pointers handed out stay valid after the call
  // returns.
  static std::map<std::pair<short, short>, std::string> texts = [] {
    std::map<std::pair<short, short>, std::string> t;
    const char* units[] = {"pixels", "inches", "cm", "points", "picas", "columns", "percent"};
    // Indexes count from 1 and agree with the unit numbers used below: 1 is pixels, 2 inches, 3
    // cm. Index 8 has no text, so asking for it gives null.
    for (short i = 0; i < 7; ++i) t[{6, short(i + 1)}] = units[i];
    t[{6, 9}] = "Width";
    t[{6, 10}] = "Height";
    t[{6, 11}] = "Resolution";
    t[{6, 12}] = "pixels per inch";
    t[{6, 13}] = "pixels per cm";
    // Letters repeat because position decides the meaning: 6 to 9 are the edges T, L, B, R, then
    // come R, G, B and H, S, V.
    const char* labels[] = {":", "X", "Y", "W", "H", "T", "L", "B", "R", "R", "G", "B", "H", "S", "V"};
    for (short i = 0; i < 15; ++i) t[{9878, short(i + 1)}] = labels[i];
    // Puts the length byte in front, as the callers expect strings that carry their length:
    // "Width" becomes 5 followed by its letters. It has to run after all the texts are in, and
    // only once.
    for (auto& [key, text] : t) text.insert(text.begin(), char(text.size()));
    return t;
  }();
  auto found = texts.find({list, index});
  return found == texts.end() ? nullptr : reinterpret_cast<const unsigned char*>(found->second.c_str());
}

// Stands in for the program's current tool. A test changes tool by assigning to the result; the
// value outlives the test, so SetUp puts it back to 1.
short& tool() {
  static short current = 1;
  return current;
}

class InfoCard : public PaletteDrawingFixture {
 protected:
  // Members are constructed before SetUp and destroyed after TearDown, so these guards span
  // everything a test changes in the globals they hold.
  ScopedRestore<ToolTrackingHooks> tools_{tool_tracking_hooks()};
  ScopedRestore<ColourState> colours_{colour_state};
  ScopedRestore<canvas*> current_{canvas::main_buffer};
  ScopedRestore<CanvasHooks> canvas_hooks_{canvas_hooks()};
  ScopedRestore<ControlProcTable> procs_{control_procedures()};
  ScopedRestore<std::uint16_t> units_{prefs.units};

  void SetUp() override {
    PaletteDrawingFixture::SetUp();
    SetIndexStringSource(Strings);
    SetDecimalSeparator('.');
    tool() = 1;
    tool_tracking_hooks().current_tool = [] { return tool(); };
    colour_state.cur_rgb_color = colour_state.cur_hsv_color = nullptr;
    prefs.units = 1;
    InfoPalSetRGBMode(0);
    InfoPal_SetPreviewMode(0);
  }
  // The colour format, preview mode, decimal separator and string source have no guard among the
  // members, so they are put back by hand, before the base fixture goes.
  void TearDown() override {
    InfoPalSetRGBMode(0);
    InfoPal_SetPreviewMode(0);
    SetDecimalSeparator(0);
    SetIndexStringSource(nullptr);
    PaletteDrawingFixture::TearDown();
  }
};

// The height is passed before the width, though the width is listed first. At 100 pixels per inch,
// 500 pixels are 5.00 inches or 12.70 cm, and the resolution per cm is 100 / 2.54 = 39.4. In
// pixels the two bracketed lines stay empty, since they would repeat the size.
TEST_F(InfoCard, TheDocumentFieldInPixelsAndInOtherUnits) {
  using Lines = std::array<std::string, 8>;
  struct Case {
    short units;
    bool perInch;
    char point;
    Lines lines;
  } const cases[] = {
      {1,
       true,
       '.',
       {"Width", "500 pixels", "", "Height", "300 pixels", "", "Resolution", "100.0 pixels per inch"}},
      {2,
       true,
       '.',
       {"Width", "5.00 inches", "(500 pixels)", "Height", "3.00 inches", "(300 pixels)", "Resolution",
        "100.0 pixels per inch"}},
      {3,
       false,
       ',',
       {"Width", "12,70 cm", "(500 pixels)", "Height", "7,62 cm", "(300 pixels)", "Resolution",
        "39,4 pixels per cm"}},
  };
  for (const Case& c : cases) {
    // The separator reaches the sizes and the resolution alike, as in "12,70" and "39,4".
    SetDecimalSeparator(c.point);
    EXPECT_EQ(info_dimension_lines(300, 500, 100.0, c.perInch, c.units), c.lines) << c.units;
  }
}

TEST_F(InfoCard, ColourNumbersInTheThreeFormats) {
  // Mode 0 is decimal, 1 a percentage of 255 and 2 hexadecimal without a leading zero. 128 / 255
  // is 50.2, shown as 50%, and 10 is "A", not "0A".
  struct Case {
    short mode;
    short value;
    const char* text;
  } const cases[] = {
      {0, 255, "255"}, {1, 255, "100%"}, {2, 255, "FF"},  {0, 0, "0"},  {1, 0, "0%"},
      {2, 0, "0"},     {0, 128, "128"},  {1, 128, "50%"}, {2, 10, "A"},
  };
  for (const Case& c : cases) {
    InfoPalSetRGBMode(c.mode);
    char text[16];
    FormatRGBValue(text, c.value);
    EXPECT_STREQ(text, c.text) << c.mode << " " << c.value;
  }
  // The hue byte counts in 256ths, saturation and value in 255ths.
  using Values = std::array<std::string, 3>;
  // Hue, saturation and value are the three upper bytes, from the top down. A hue of FF is 255 /
  // 256 = 99.6, cut to 99%, while the same byte as saturation is 255 / 255 = 100%.
  EXPECT_EQ(info_hsv_values(0xFFFFFF00), (Values{"99%", "100%", "100%"}));
  EXPECT_EQ(info_hsv_values(0x80008000), (Values{"50%", "0%", "50%"}));
}

// SetUp has already chosen format 0, so the first call changes nothing. Only the step to 2 may
// tell the field, and asking for 2 again must not add a second notice.
TEST_F(InfoCard, SettingTheColourFormatInForceRefreshesNothing) {
  init_update_table();
  RecordingControl field(1);
  insert_into_update_array(kInfoBRCategory, &field);
  InfoPalSetRGBMode(0);
  EXPECT_TRUE(field.told.empty());
  InfoPalSetRGBMode(2);
  EXPECT_EQ(field.told.size(), 1u);
  EXPECT_EQ(InfoPal_GetRGBMode(), 2);
  InfoPalSetRGBMode(2);
  EXPECT_EQ(field.told.size(), 1u);
  // The field is a local, so it has to leave the update table before it is destroyed.
  leave_every_update_category(&field);
}

// The paper is scaled to fit the field: 792 points become 100 pixels, and 612 become 77. A page
// with no height gives two empty rectangles instead of a division by zero.
TEST_F(InfoCard, ThePagePreviewPlacesTheImageOnThePaper) {
  const Rect field{0, 0, 100, 100};
  struct Case {
    const char* what;
    InfoPrintPage page;
    short height, width;
    double resolution;
    Rect paper;
  } const cases[] = {
      // Letter paper with half-inch margins; a 288 x 144 pixel document at 72 ppi is 4 x 2 inches.
      {"at its resolution", {{36, 36, 756, 576}, {0, 0, 792, 612}, false}, 288, 144, 72, {0, 0, 100, 77}},
      {"fitted to the page", {{36, 36, 756, 576}, {0, 0, 792, 612}, true}, 288, 144, 72, {0, 0, 100, 77}},
      {"a page under a point", {{0, 0, 0, 576}, {0, 0, 792, 612}, false}, 288, 144, 72, {0, 0, 0, 0}},
  };
  // The expected images: at 72 ppi 288 points high, centred on the page; fitted, the page's height.
  const double f = 100.0 / 792;
  // Takes edges in points and rounds each one by itself, so 252 becomes 31.8 and then 32.
  auto scaled = [f](double top, double left, double bottom, double right) {
    return Rect{short(std::lround(top * f)), short(std::lround(left * f)), short(std::lround(bottom * f)),
                short(std::lround(right * f))};
  };
  // The page's centre is at 396 down and 306 across, so an image of 288 by 144 points spans 252 to
  // 540 and 234 to 378. Fitted, the height allows 720 / 288 = 2.5 and the width 540 / 144 = 3.75;
  // the smaller wins, giving 720 by 360.
  const Rect expected[] = {scaled(252, 234, 540, 378), scaled(36, 126, 756, 486), Rect{0, 0, 0, 0}};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    Rect paper, image;
    info_layout(c.page, c.height, c.width, c.resolution, field, paper, image);
    auto edges = [](const Rect& r) { return std::tuple(r.top, r.left, r.bottom, r.right); };
    EXPECT_EQ(edges(paper), edges(c.paper)) << c.what;
    EXPECT_EQ(edges(image), edges(expected[i])) << c.what;
  }
}

// The page comes from the page setup: the paper as it lies, its printable area 18 points in, at
// whatever resolution the setup prints; the print dialog's size-to-fit choice with it.
TEST_F(InfoCard, ThePrintedPageIsThePageSetups) {
  PrintingState& s = printing_state();
  // Moving the setup out leaves both pointers null; each case below then installs its own, and the
  // earlier ones return at the end.
  std::unique_ptr<PageFormat> format_before = std::move(s.page_format);
  std::unique_ptr<PrintSettings> settings_before = std::move(s.print_settings);
  const bool setup_before = s.has_setup, fit_before = s.size_to_fit;
  struct Case {
    const char* what;
    int paper;
    short orientation;
    double resolution;
    bool fit;
    // Both are in points. Upright Letter gives 792 - 18 = 774 and 612 - 18 = 594; on its side the
    // two lengths change places. A4 gives 824 and 577.
    Rect page, sheet;
  } const cases[] = {
      {"letter upright", 0, kPortrait, 72, false, {18, 18, 774, 594}, {0, 0, 792, 612}},
      {"letter on its side, printed at 300 dpi",
       0,
       kLandscape,
       300,
       true,
       {18, 18, 594, 774},
       {0, 0, 612, 792}},
      {"A4 fitted", 2, kPortrait, 150, true, {18, 18, 824, 577}, {0, 0, 842, 595}},
      {"a paper the list lacks is the first", 99, kPortrait, 72, false, {18, 18, 774, 594}, {0, 0, 792, 612}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.has_setup = true;
    // Fresh objects for each case, so that no paper, orientation or fit carries over from the one
    // before.
    s.page_format = std::make_unique<PageFormat>();
    s.page_format->paper = c.paper;
    s.page_format->orientation = c.orientation;
    // The 300 dpi case expects the same kind of numbers as the 72 dpi ones, so the resolution must
    // not scale the rectangles.
    s.page_format->hres = s.page_format->vres = c.resolution;
    s.print_settings = std::make_unique<PrintSettings>();
    s.print_settings->size_to_fit = c.fit;
    const std::optional<InfoPrintPage> page = info_print_page();
    ASSERT_TRUE(page);
    auto edges = [](const Rect& r) { return std::tuple(r.top, r.left, r.bottom, r.right); };
    EXPECT_EQ(edges(page->page), edges(c.page));
    EXPECT_EQ(edges(page->paper), edges(c.sheet));
    EXPECT_EQ(page->sizeToFit, c.fit);
  }
  s.page_format = std::move(format_before);
  s.print_settings = std::move(settings_before);
  s.has_setup = setup_before;
  s.size_to_fit = fit_before;
}

// Adds a real document and a palette holding just the Info card, so that tests can read icon
// states and drawn pixels.
class InfoCardDrawn : public InfoCard {
 protected:
  palette* card = nullptr;
  std::unique_ptr<canvas> doc_;

  void SetUp() override {
    InfoCard::SetUp();
    std::string error;
    ASSERT_TRUE(init_object_procs(TKVDynamicString("DejaVu Sans"), error)) << error;
    // A skip here still runs TearDown, which therefore has to work with no card and no document
    // made.
    if (!UI_font) GTEST_SKIP() << "DejaVu Sans is not installed";
    register_info_palette_procedures();
    canvas_hooks().create_thumbnail_container = CreateThumbnailContainer;
    // 300 high and 500 wide; with the resolution of 100 set below, that is 3 by 5 inches.
    doc_.reset(picturetest::make_document(300, 500, 0x00FFFFFF));
    ASSERT_NE(doc_, nullptr);
    // The document holds a plain pointer to its cache, so the old one is freed before it is
    // replaced.
    delete doc_->thumbnails;
    doc_->thumbnails = new CThumbnailCache;
    doc_->resolution = 100;
    doc_->resolution_unit = 1;
    picturetest::add(doc_.get(), picturetest::make_layer(50, 100, 200, 300, 0x002060C0));
    // Only borrowed: doc_ keeps ownership, and TearDown clears this pointer before it frees the
    // document.
    canvas::main_buffer = doc_.get();
    ASSERT_NE(build_standard_card_states(), nullptr);
    score_card_element_descriptor d;
    d.card_number = kInfoCardNumber;
    d.open = true;
    const score_card_element_descriptor list[] = {d};
    card = build_new_score_card_palette(7, list);
    ASSERT_NE(card, nullptr);
  }
  // Goes in reverse: the palettes before the card states they were built from, then the document,
  // and the object procedures last, once nothing drawn with them is left.
  void TearDown() override {
    dispose_palettes_of_cards();
    dispose_standard_card_states();
    canvas::main_buffer = nullptr;
    doc_.reset();
    term_object_procs();
    FcConfigSetCurrent(nullptr);
    InfoCard::TearDown();
  }
  // Refreshes the card's values before drawing, so a test sets tool, units and colours first and
  // then calls this. It may be called again after a change.
  void show() {
    UpdateInfoPalette();
    card->window->moveTo({40, 30});
    card->window->setVisible(true);
    platform::drawFrame(*card->window, true);
    draw_palette(card, nullptr, 0);
    backend.screen().compose();
  }
  // Passing null starts the walk at the first object of the category; passing an object gives the
  // one after it.
  palette_obj* first(short category) { return get_next_obj_in_upd_cat(nullptr, category); }
};

// The preview field lays the document out on the page setup's paper: Letter upright, the
// 300 x 500 document at 100 ppi is 3 x 5 inches, centred.
TEST_F(InfoCardDrawn, ThePagePreviewTakesThePageSetupsPaper) {
  PrintingState& s = printing_state();
  std::unique_ptr<PageFormat> format_before = std::move(s.page_format);
  std::unique_ptr<PrintSettings> settings_before = std::move(s.print_settings);
  const bool setup_before = s.has_setup;
  s.has_setup = true;
  // Left at its defaults, which the numbers below take to be upright Letter, 792 by 612 points.
  s.page_format = std::make_unique<PageFormat>();
  s.print_settings = std::make_unique<PrintSettings>();
  palette_obj* preview = first(kInfoPreviewCategory);
  ASSERT_NE(preview, nullptr);
  Rect paper, image;
  GetLayoutParams(preview, paper, image);
  // The scale is taken from the paper as it was laid out, so the checks hold for any size of
  // preview field. The tolerance of 1 pixel allows for rounding of the edges.
  const double f = double(paper.bottom) / 792;
  EXPECT_GT(paper.bottom, 0);
  EXPECT_NEAR(paper.right, 612 * f, 1);
  EXPECT_NEAR(image.bottom - image.top, 216 * f, 1) << "three inches";
  EXPECT_NEAR(image.right - image.left, 360 * f, 1) << "five inches";
  // 300 pixels at 100 ppi are 216 points, which leaves (792 - 216) / 2 = 288 points above the
  // image.
  EXPECT_NEAR(image.top, (792 - 216) / 2 * f, 1);
  s.page_format = std::move(format_before);
  s.print_settings = std::move(settings_before);
  s.has_setup = setup_before;
}

// State 0 shows an icon and -1 hides it. The dropper, tool 27, comes up twice so that the way back
// from another tool is tested too.
TEST_F(InfoCardDrawn, TheDropperShowsTheColourIconsAndAnyOtherToolTheCorners) {
  struct Case {
    short tool;
    short colour, corners;
  } const cases[] = {{27, 0, -1}, {3, -1, 0}, {27, 0, -1}};
  for (const Case& c : cases) {
    tool() = c.tool;
    // Assigning tool() only stores a number; this call is what makes the icons follow.
    UpdateInfoPalette();
    EXPECT_EQ(first(kInfoHSVIconCategory)->state_number, c.colour) << c.tool;
    EXPECT_EQ(first(kInfoRGBIconCategory)->state_number, c.colour) << c.tool;
    EXPECT_EQ(first(kInfoTLIconCategory)->state_number, c.corners) << c.tool;
    EXPECT_EQ(first(kInfoBRIconCategory)->state_number, c.corners) << c.tool;
  }
}

TEST_F(InfoCardDrawn, TheCardInPixelsAndInInchesWithHexadecimalColours) {
  set_background(0xE6E6E6);
  backend.screen().setDesktopColor(0xFF5A6470);
  InfoPal_SetMousePt(Point{120, 240});
  // The edges run top, left, bottom, right, so the selection is 100 high and 200 wide.
  InfoPal_SetSelRect(Rect{40, 60, 140, 260});
  // The rectangle selection: the pointer and the selection's size and corners.
  tool() = 3;
  show();
  referencescreens::ExpectLikeReference(backend.screen().surface(), "info-card-pixels.png", 24);
  // The dropper in inches: the colour in hexadecimal in place of the corners.
  prefs.units = 2;
  // The two colours are set independently and don't describe the same one: the value byte is 80,
  // although the largest RGB byte is FF. This shows that each field reads its own variable.
  fore_rgb_color = 0x00FF8010;
  fore_hsv_color = 0xFFFF8000;
  InfoPalSetRGBMode(2);
  tool() = 27;
  show();
  referencescreens::ExpectLikeReference(backend.screen().surface(), "info-card-inches-hex.png", 24);
}

TEST_F(InfoCardDrawn, UnderToolTwentyThreeThePointerFieldShowsOnlyItsLabels) {
  set_background(0xE6E6E6);
  InfoPal_SetMousePt(Point{1234, 5678});
  // Redraws the card under the current tool and counts the dark pixels where the numbers belong.
  auto inked = [&] {
    show();
    const quickdraw_rect_object* xy = nullptr;
    // Walks the whole category, so xy ends up as the last object in it.
    for (palette_obj* o = first(kInfoXYCategory); o; o = get_next_obj_in_upd_cat(o, kInfoXYCategory))
      xy = dynamic_cast<quickdraw_rect_object*>(o);
    int count = 0;
    // The value's part of the field: past the label and the separator.
    for (int y = xy->rect.top; y < xy->rect.bottom; ++y)
      for (int x = xy->rect.left + 30; x < xy->rect.right; ++x) {
        const std::uint32_t p = at(card, x, y);
        // Counts a pixel whose channels add up to less than 480, an average below 160. The
        // background, E6 in each channel, adds up to 690 and is left out.
        count += (p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF) < 3 * 160;
      }
    return count;
  };
  tool() = 1;
  // Proves that numbers do land in the counted area; without it, the zero expected under tool 23
  // could pass for an area that is always blank.
  EXPECT_GT(inked(), 0) << "the numbers show";
  tool() = 23;
  EXPECT_EQ(inked(), 0) << "only the labels and separators";
}

// Window > Info shows the card in a palette of its own, whose menu is the Info menu, and hides it.
TEST_F(InfoCard, WindowInfoShowsTheCardInAPaletteOfItsOwnAndHidesIt) {
  // This test uses the plain fixture because the command itself has to make the palette; with
  // InfoCardDrawn the card would already exist. The object procedures and card states are
  // therefore set up here and taken down at the end.
  std::string error;
  ASSERT_TRUE(init_object_procs(TKVDynamicString("DejaVu Sans"), error)) << error;
  ASSERT_NE(build_standard_card_states(), nullptr);
  ASSERT_EQ(find_score_card(kInfoCardNumber), nullptr);
  CMDToggleInfo(CMDParams(0, 0, true));
  score_card_object* info = find_score_card(kInfoCardNumber);
  ASSERT_NE(info, nullptr);
  ASSERT_NE(info->palette, nullptr);
  EXPECT_TRUE(info->Visible());
  EXPECT_TRUE(info->palette->window->visible());
  EXPECT_EQ(info->menu_id, 53);
  CMDToggleInfo(CMDParams(0, 0, true));
  // Hiding must keep the card object alive, as info is still read here. Either the card or its
  // window being hidden is enough.
  EXPECT_FALSE(info->Visible() && info->palette->window->visible());
  dispose_palettes_of_cards();
  dispose_standard_card_states();
  term_object_procs();
  FcConfigSetCurrent(nullptr);
}

}  // namespace
