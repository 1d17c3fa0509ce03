// Colour Mask and Colour Select: the mask byte 0 at the chosen colour and 255 a far hue away (the
// other way round inverted); Colour Mask filling a new selected channel under one undo step that
// takes it back, Colour Select writing the selection with a layer's own transparency as floor; a
// stop removing only the new channel and recording nothing; both keywords printing, parsing (the
// feathers up to 2.0) and replaying; the dialog's Cancel removing the new channel, Inverted kept
// through Cancel, a pick in the document, and the pane and the selection as the references show.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "ReferenceScreens.h"
#include "ScriptListRows.h"
#include "TestPaths.h"
#include "app/effects/EffectCommands.h"
#include "app/effects/EffectDialogKit.h"
#include "app/effects/PreviewPane.h"
#include "colour/CurrentColors.h"
#include "effects/masks/ColourMask.h"
#include "effects/tonal/HsvTables.h"
#include "framework/BundleResources.h"
#include "framework/StringTable.h"
#include "effects/headless_dialogs.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/surfaces/Png.h"
#include "raster/colour/ColourModel.h"
#include "selection/marquee/MarqueeEdges.h"
#include "effects/tonal_document.h"

namespace effecttest {
namespace {

// Dialog item numbers, as the scripted answers below press them; the two buttons and the Inverted
// box of the mask dialog.
constexpr int kOk = 1, kCancel = 2, kInvertedItem = 10;

// Keeps the settings and colours these tests overwrite. The member initialisers read the globals
// when the object is made and the destructor writes them back. As a fixture member it is built
// before SetUp runs and destroyed after TearDown, so a test that fails half way still hands the
// old values on.
struct Saved {
  double hf = selcm_hfeather, he = selcm_hedge, sf = selcm_sfeather, se = selcm_sedge, vf = selcm_vfeather,
         ve = selcm_vedge;
  bool inverted = selcm_inverted;
  uint32_t colour = scm_color, fore = fore_rgb_color, fore_hsv = fore_hsv_color;
  ~Saved() {
    selcm_hfeather = hf, selcm_hedge = he, selcm_sfeather = sf, selcm_sedge = se, selcm_vfeather = vf,
    selcm_vedge = ve;
    selcm_inverted = inverted;
    scm_color = colour;
    fore_rgb_color = fore;
    fore_hsv_color = fore_hsv;
  }
};

// Gives a fully saturated colour of half lightness whose hue counts 4096 steps to the turn. The
// mask wraps what falls outside: 1000 - 1638 is -638, which becomes 3458, so callers may add or
// subtract offsets freely. The top byte is cleared because callers put a selection or transparency
// byte there.
uint32_t Hue(int hue) {
  const short hsv[3] = {short(hue & 0xFFF), 4095, 2048};  // hue, saturation, lightness
  return hsv2rgb2(hsv) & 0x00FFFFFFu;
}

// A document whose hue runs once round from left to right, with known range settings. The helpers
// return their bytes row by row from the top, so that the results of a run can be compared as
// whole vectors.
class ColorMaskTest : public TonalDocument {
 protected:
  void SetUp() override {
    TonalDocument::SetUp();
    // The hue feather is the narrow one at 0.2 and the other five values are 1.0, so in this
    // document, where only the hue varies, the hue decides the mask.
    selcm_hfeather = 0.2, selcm_hedge = 1.0, selcm_sfeather = 1.0, selcm_sedge = 1.0, selcm_vfeather = 1.0,
    selcm_vedge = 1.0;
    selcm_inverted = false;
    scm_color = Hue(1000);
    // The top byte of a pixel is its row number. It stands for an earlier selection that differs
    // from row to row, so a test can tell whether undo really brought it back.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) Put(x, y, uint32_t(y) << 24 | Hue(x * 4095 / (kWidth - 1)));
  }
  void TearDown() override {
    // Needs the document, so it comes before the base class's TearDown.
    cleanup_edges(doc);  // the marching ants of a selection made
    TonalDocument::TearDown();
  }
  // The bytes the tables give each pixel of the document.
  std::vector<uint8_t> Bytes_(bool inverted) {
    // Works out the mask pixel by pixel through selcm_byte, apart from the command under test. The
    // order matters: the working settings are made first and only then is Inverted set on them,
    // the tables are allocated before scm_changeproc, and they are disposed of after the last
    // lookup.
    selcm_make_working();
    selcm_working_inverted() = inverted;
    // An EXPECT and not an ASSERT, because an ASSERT may only stand in a function that returns
    // void.
    EXPECT_TRUE(alloc_scc_tables());
    scm_changeproc();
    std::vector<uint8_t> out;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) out.push_back(selcm_byte(At(x, y)));
    dispose_scc_tables();
    return out;
  }
  std::vector<uint8_t> ChannelBytes(user_mask* m) {
    std::vector<uint8_t> out;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) out.push_back(uint8_t(ChannelAt(m, x, y)));
    return out;
  }
  // Walks the document's ring of channels. The head lies in the document and is no channel itself;
  // the walk ends on coming back to it, so an empty ring, whose head points at itself, gives 0.
  int Channels() const {
    int n = 0;
    for (const queue* q = doc->user_masks.next; q != &doc->user_masks; q = q->next) ++n;
    return n;
  }
  // The selection is the top byte of each document pixel: 0 is selected, 255 is not.
  std::vector<uint8_t> SelectionBytes() {
    std::vector<uint8_t> out;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) out.push_back(uint8_t(At(x, y) >> 24));
    return out;
  }
  Saved saved;
};

TEST_F(ColorMaskTest, TheChosenColourIsUnmaskedAndAFarHueMaskedOrTheOtherWayInverted) {
  selcm_make_working();
  ASSERT_TRUE(alloc_scc_tables());
  scm_changeproc();
  // An offset of 1638 is about 0.4 of the turn and 2048 is the point opposite. The negative
  // offsets pass below hue 0 and wrap, so they hold only if the distance is measured round the
  // circle: 1000 - 2000 becomes 3096.
  struct Case {
    int hue_offset;
    bool inverted;
    uint8_t byte;
  } const cases[] = {{0, false, 0},  {1638, false, 255}, {-1638, false, 255}, {2048, false, 255},
                     {0, true, 255}, {1638, true, 0},    {-2000, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hue_offset);
    // Switched between cases without another scm_changeproc. The inverted cases therefore pass
    // only while the inversion takes effect at the lookup and is not fixed when the tables are
    // filled.
    selcm_working_inverted() = c.inverted;
    EXPECT_EQ(selcm_byte(Hue(1000 + c.hue_offset)), c.byte);
  }
  selcm_working_inverted() = false;
  // Hue 1400 lies 400 steps from the chosen 1000, about a tenth of the turn: outside the clear
  // core and short of the fully masked range.
  const uint8_t near = selcm_byte(Hue(1400));
  EXPECT_GT(near, 0);
  EXPECT_LT(near, 255) << "a soft fall-off between";
  dispose_scc_tables();
}

TEST_F(ColorMaskTest, ColourMaskFillsANewSelectedChannelThatUndoTakesBack) {
  const std::vector<uint32_t> before = All();
  // Computed before the command runs, from the same settings and the untouched image.
  const std::vector<uint8_t> expected = Bytes_(false);
  const short masks = num_masks(doc);
  // The second argument picks the target: false fills a new channel, true writes the selection.
  generate_selective_color_mask(1, false);
  ASSERT_EQ(num_masks(doc), masks + 1);
  ASSERT_NE(doc->selected_mask, nullptr);
  ASSERT_EQ(doc->selected_mask->type, kMaskUser);
  EXPECT_EQ(ChannelBytes(doc->selected_mask->mask), expected);
  EXPECT_EQ(All(), before) << "the image and its selection stay";
  ASSERT_EQ(Frames(), 1);
  // Each target has its own undo text, 269 for the channel and 109 for the selection.
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, 269);
  // Counts the document's own ring besides the entries of num_masks, so the check after undo looks
  // where the channel is stored.
  ASSERT_EQ(Channels(), 1);
  undo(false);
  EXPECT_EQ(Channels(), 0) << "undo takes the channel back";
}

TEST_F(ColorMaskTest, ColourSelectWritesTheSelectionWithALayersTransparencyAsFloor) {
  const std::vector<uint8_t> expected = Bytes_(false);
  generate_selective_color_mask(1, true);
  EXPECT_EQ(SelectionBytes(), expected);
  EXPECT_TRUE(doc->selection_active);
  ASSERT_EQ(Frames(), 1);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, 109);
  undo(true);
  // SetUp gave every pixel of row 7 the top byte 7. The command overwrote it, so 7 can only come
  // from undo.
  for (int x = 0; x < kWidth; ++x) ASSERT_EQ(At(x, 7) >> 24, 7u) << "undo brings the selection back";

  // A layer over part of the document: half its pixels clear (top byte 200), half opaque.
  const Rect where{5, 10, 25, 40};
  // The rectangle is given as top, left, bottom, right: 20 rows of 30 columns, with its corner at
  // column 10, row 5 of the document. The checks below add that offset again.
  layer* l = CurrentLayer(where, 0);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) {
      // Column x of the layer takes the hue of document column x + 10, so the layer shows the same
      // colours as the picture beneath it and only the transparency is new.
      const uint32_t p = (x < 15 ? 200u << 24 : 0u) | Hue((x + 10) * 4095 / (kWidth - 1));
      l->color_db->pb_put(short(y + l->content_top), short(x + l->content_left), 1, &p);
    }
  generate_selective_color_mask(1, true);
  selcm_make_working();
  ASSERT_TRUE(alloc_scc_tables());
  scm_changeproc();
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) {
      const uint32_t p = LayerAt(l, x, y);
      // The larger of mask byte and transparency wins. In the left 15 columns a matching colour
      // with mask byte 0 still gives 200, so a clear pixel is never more selected than it is
      // visible; in the opaque columns the mask byte stands alone.
      const uint8_t want = std::max<uint8_t>(selcm_byte(p), uint8_t(p >> 24));
      ASSERT_EQ(At(x + 10, y + 5) >> 24, want) << x << "," << y;
    }
  dispose_scc_tables();
}

TEST_F(ColorMaskTest, AStopRemovesOnlyTheNewChannelAndRecordsNothing) {
  script_handler const handlers[] = {proc_color_mask};
  Scripts(handlers);
  // Leaves one channel and one undo frame behind. Without them, a stop that undid one step too
  // many would go unnoticed.
  generate_selective_color_mask(1, false);  // the user's earlier step
  ASSERT_EQ(Frames(), 1);
  const short masks = num_masks(doc);
  mask_entry* earlier = doc->selected_mask;
  const std::vector<uint8_t> kept = ChannelBytes(earlier->mask);
  const auto script = Tokens();
  // The count of reports runs on from the first run, so the limit is set relative to it and the
  // stop falls inside the second run, after some of the channel's work.
  log.stopAfter = log.reports + 5;
  generate_selective_color_mask(1, false);
  EXPECT_EQ(num_masks(doc), masks);
  EXPECT_EQ(Frames(), 1) << "the earlier step stays";
  // The entry is looked up through the pointer taken before the stopped run, so it must have
  // survived that run as well as kept its bytes.
  EXPECT_EQ(ChannelBytes(earlier->mask), kept);
  EXPECT_EQ(Tokens(), script);
  // The remaining frame belongs to the earlier step, and after it the list is empty.
  undo(true);
  EXPECT_EQ(Frames(), 0);
}

TEST_F(ColorMaskTest, BothKeywordsPrintParseAndReplay) {
  script_handler const handlers[] = {proc_color_mask};
  Scripts(handlers);
  selcm_hfeather = 1.5;  // past 1.0: the dialog goes to 2.0
  selcm_inverted = true;
  // The selection is made first and the channel second; the order of the recorded tokens,
  // tokens[0] and tokens[1], follows from it.
  generate_selective_color_mask(1, true);
  const std::vector<uint8_t> selected = SelectionBytes();
  generate_selective_color_mask(1, false);
  const std::vector<uint8_t> channel = ChannelBytes(doc->selected_mask->mask);
  std::vector<std::vector<uint8_t>> tokens;
  // Both commands record under one token number, so the filter catches both, and it is the printed
  // keyword that tells them apart.
  for (const auto& t : Tokens())
    if (TokenNumber(t) == kTokenColorMask) tokens.push_back(t);
  ASSERT_EQ(tokens.size(), 2u);
  const std::string select_line = Print(tokens[0]), mask_line = Print(tokens[1]);
  // Shows the settings in force: the widened hue feather, Inverted as 1, and red 255, green 0,
  // blue 136, which is what Hue(1000) comes to.
  EXPECT_EQ(select_line,
            "color_select hf    1.50000 he    1.00000 sf    1.00000 se    1.00000 vf    1.00000 ve    "
            "1.00000 red 255 "
            "green 0 blue 136 inv 1\n");
  EXPECT_EQ(mask_line.substr(0, 11), "color_mask ");
  // Printing ends a line with a newline while the parser is given a carriage return, so the last
  // character is exchanged before the line goes back in.
  EXPECT_EQ(Parse(select_line.substr(0, select_line.size() - 1) + "\r"), tokens[0]);
  EXPECT_EQ(Parse(mask_line.substr(0, mask_line.size() - 1) + "\r"), tokens[1]);
  undo(true);
  undo(true);
  // Both settings are moved away from the recorded ones, so a replay that used the current
  // settings in place of the token's would give other bytes.
  selcm_hfeather = 0.2;
  selcm_inverted = false;
  const short masks = num_masks(doc);
  ASSERT_TRUE(Play(tokens[1]));
  EXPECT_EQ(num_masks(doc), masks + 1) << "color_mask replays as Colour Mask";
  EXPECT_EQ(ChannelBytes(doc->selected_mask->mask), channel);
  ASSERT_TRUE(Play(tokens[0]));
  EXPECT_EQ(SelectionBytes(), selected) << "color_select replays as Colour Select";
  // Playing a token also leaves its values in the current settings.
  EXPECT_DOUBLE_EQ(selcm_hfeather, 1.5);
}

// Adds the real dialogs, run without a screen and answered from a script. The document is taken to
// lie with its top left corner at global point (600, 100).
class ColorMaskDialogTest : public ColorMaskTest {
 protected:
  void SetUp() override {
    ColorMaskTest::SetUp();
    // The resource folder is set before the dialogs are built, as ready() depends on the program's
    // resource file being found.
    Vonti::Tessary::Framework::SetBundleResourceFolder(BinaryDir() + "/resources");
    Vonti::Tessary::Framework::String::Table::finalize();
    dialogs = std::make_unique<HeadlessDialogs>();
    ASSERT_TRUE(dialogs->ready()) << "the program's resource file is missing";
    // Turns a global point into a document pixel and refuses those outside, so a press elsewhere
    // is no pick. Global (630, 104) becomes column 30, row 4; Point takes the vertical value
    // first.
    effect_dialog_kit().document_point = [](platform::Point global, Point* at) {
      const int x = global.x - 600, y = global.y - 100;
      if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return false;
      *at = Point{short(y), short(x)};
      return true;
    };
  }
  void TearDown() override {
    // The dialogs go first, while the folder they were built from is still set.
    dialogs.reset();
    Vonti::Tessary::Framework::SetBundleResourceFolder("");
    Vonti::Tessary::Framework::String::Table::finalize();
    ColorMaskTest::TearDown();
    // Lets go of fontconfig's current configuration, once the dialogs are gone.
    FcConfigSetCurrent(nullptr);
  }
  // Takes document coordinates and adds the offset that document_point takes off again. The
  // release is a copy of the press, so both carry the same place and button.
  void Press(int x, int y) {
    platform::Event down;
    down.type = platform::EventType::MouseDown;
    down.button = 1;
    down.where = {600 + x, 100 + y};
    dialogs->backend.inject(down);
    platform::Event up = down;
    up.type = platform::EventType::MouseUp;
    dialogs->backend.inject(up);
  }
  void Compare(const platform::Surface& got, const std::string& name) {
    const std::string reference = TestDataDir() + "/" + name;
    // With this variable set, the reference is written from the present result and nothing is
    // compared. A failed ASSERT here leaves this helper only, not the calling test.
    if (std::getenv("JOT_WRITE_REFERENCES")) {
      std::string error;
      ASSERT_TRUE(platform::writePng(got, reference, error)) << error;
      return;
    }
    const platform::ImageCompareResult same = platform::compareWithReference(got, reference);
    EXPECT_TRUE(same.same) << same.message;
  }
  std::unique_ptr<HeadlessDialogs> dialogs;
};

TEST_F(ColorMaskDialogTest, CancelRemovesTheNewChannelAndKeepsInvertedAndThePick) {
  // An older channel filled with 10, which Cancel must leave in place with its values.
  user_mask* first = Channel(10);
  const short masks = num_masks(doc);
  const std::vector<uint32_t> before = All();
  std::vector<uint32_t> pane;
  short shown_masks = 0;
  platform::DialogAnswer answer;
  answer.templateId = kColorMaskDialog;
  answer.thenLook([&](platform::Dialog&) { Press(30, 4); });
  answer.thenHit(kInvertedItem);
  // Looks while the dialog is still open, since the new channel is gone after Cancel. The pane
  // item is drawn first so that preview_displayed has something to return.
  answer.thenLook([&](platform::Dialog& d) {
    shown_masks = num_masks(doc);
    d.drawItem(3);
    pane = preview_displayed();
    referencescreens::ExpectLikeReference(dialogs->Shot(d), "color-mask-dialog.png", 24);
  });
  answer.thenHit(kCancel);
  // The answers must be waiting before the command starts, because the command returns only when
  // its dialog is done.
  dialogs->host.script().push(answer);
  CMDColorMask(CMDParams(0, 0, true));
  dialogs->host.script().clear();
  EXPECT_EQ(shown_masks, masks + 1) << "the new channel is in the list while the dialog is open";
  EXPECT_EQ(num_masks(doc), masks);
  EXPECT_EQ(doc->selected_mask, get_nth_mask(doc, 0)) << "the first entry selected";
  EXPECT_EQ(ChannelAt(first, 3, 3), 10u);
  // SetUp left it false and the script pressed the box once.
  EXPECT_TRUE(selcm_inverted) << "the box outlives Cancel";
  EXPECT_EQ(fore_rgb_color, At(30, 4) & 0xFFFFFFu) << "the pick is the current colour";
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0);
  EXPECT_FALSE(pane.empty()) << "the pane was drawn";
}

TEST_F(ColorMaskDialogTest, ColourSelectAfterAPickSelectsAroundIt) {
  platform::DialogAnswer answer;
  answer.templateId = kColorMaskDialog;
  answer.thenLook([&](platform::Dialog&) { Press(45, 20); });
  answer.thenHit(kOk);
  dialogs->host.script().push(answer);
  CMDColorSelect(CMDParams(0, 0, true));
  dialogs->host.script().clear();
  ASSERT_EQ(Frames(), 1);
  // The command changes only top bytes, so the picked colour can still be read from the document
  // afterwards.
  EXPECT_EQ(scm_color, At(45, 20) & 0xFFFFFFu);
  EXPECT_EQ(At(45, 20) >> 24, 0u) << "the picked colour is selected";
  platform::Surface got(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t m = At(x, y) >> 24;
      // Spreads the selection byte over red, green and blue as an opaque grey: 128 becomes
      // 0xFF808080, so the selection can be kept as a picture.
      got.row(y)[x] = 0xFF000000u | m << 16 | m << 8 | m;
    }
  Compare(got, "color_select_after_pick.png");
}

TEST_F(ColorMaskDialogTest, ThePaneShowsTheMaskInTheMaskColour) {
  const Rect area{0, 0, kHeight, kWidth};
  // Top, left, bottom, right: a pane 50 wide and 30 high. The surface further down takes the width
  // first.
  const Rect pane{10, 10, 40, 60};
  ASSERT_TRUE(preview_init(nullptr, doc, &area, &pane, true, false, false));
  picture* pic = nullptr;
  Rect shown{};
  // Asks the preview which picture and which part of it the pane shows; the mask is then worked
  // out for that part alone.
  effect_dialog_kit().preview_clip_rect(&pic, &shown, false);
  selcm_make_working();
  ASSERT_TRUE(alloc_scc_tables());
  scm_changeproc();
  // The last argument sends the result to the pane and not to the document, which is why no undo
  // frame appears.
  ASSERT_TRUE(selcm_rect(pic, &shown, false, true));
  dispose_scc_tables();
  const std::vector<uint32_t>& seen = preview_displayed();
  ASSERT_EQ(seen.size(), size_t(30 * 50));
  platform::Surface got(50, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 50; ++x) got.row(y)[x] = 0xFF000000u | seen[size_t(y * 50 + x)];
  // Comes after the pixels are copied, as seen is only a reference to what the preview holds.
  preview_term();
  Compare(got, "color_mask_pane.png");
  EXPECT_EQ(Frames(), 0);
}

// The script editor names the six range fields with texts of their own: another effect's editor
// sharing these label numbers would show its field names here instead.
TEST_F(ColorMaskDialogTest, TheScriptEditorNamesTheRangeFieldsTheColourAndInverted) {
  script_handler const handlers[] = {proc_color_mask};
  Scripts(handlers);
  generate_selective_color_mask(1, false);
  std::vector<uint8_t> token;
  for (const auto& t : Tokens())
    if (TokenNumber(t) == kTokenColorMask) token = t;
  // Stops here if nothing was recorded, before an empty token is handed on.
  ASSERT_FALSE(token.empty());
  ScriptListRows listed;
  ASSERT_TRUE(ScriptListRows::describe(proc_color_mask, token));
  const char* const names[] = {"Hue feather",     "Hue edge",      "Saturation feather",
                               "Saturation edge", "Value feather", "Value edge",
                               "Color",           "Inverted"};
  // The counts must agree before the loop below uses the names' index on the rows.
  ASSERT_EQ(ScriptListRows::rows().size(), std::size(names));
  for (size_t i = 0; i < std::size(names); ++i) {
    // A label is a Pascal string: the first byte is its length and the text follows without a
    // closing zero, so the string is built with an explicit length.
    const unsigned char* label = ScriptListRows::rows()[i].label;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(label + 1), label[0]), names[i]) << i;
  }
}

}  // namespace
}  // namespace effecttest
