// Effects ▸ Fill end to end, headless with scripted answers: OK fills and offers one Undo step,
// Cancel after the slider moved the preview puts the settings back, a stop during the fill leaves
// document, undo list and script as they were, and the preview pane shows the fill at 0, 50 and
// 100 % as the reference images do.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "IccTestProfiles.h"
#include "PreviewStyle.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "TempDataHome.h"
#include "TestPaths.h"
#include "app/effects/EffectCommands.h"
#include "app/effects/PreviewPane.h"
#include "app/core/Prefs.h"
#include "app/base/DispatcherHooks.h"
#include "app/dialogs/Cursor.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/DialogServices.h"
#include "app/hooks/EffectHooks.h"
#include "base/ResourceStore.h"
#include "colour/CurrentColors.h"
#include "colour/TessaryCMM.h"
#include "effect_document.h"
#include "app/effects/EffectDialogKit.h"
#include "effects/core/EffectsHooks.h"
#include "effects/fill/Fill.h"
#include "app/effects/FillDialog.h"
#include "outside/kodakcms/KodakCms.h"
#include "picture/hooks/DisplayHooks.h"
#include "platform/dialogs/Dialog.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/surfaces/ImageCompare.h"
#include "resources/ResourceIds.h"
#include "selection/fills/RegionFills.h"

namespace effecttest {
namespace {

constexpr uint32_t kBlue = 0x000000FF;
constexpr int kOk = 1, kCancel = 2, kSlider = 7;

// What the preview showed while the dialog was up: the fill's opacity each time it was drawn.
std::vector<double> opacitiesSeen;
void (*realInval)() = nullptr;
void SeeInval() {
  opacitiesSeen.push_back(fill_opacity);
  realInval();
}
// A press inside the opacity slider's slide, queued when the dialog is loaded.
platform::HeadlessBackend* pressOn = nullptr;
platform::Dialog* (*realLoad)(short) = nullptr;
platform::Dialog* LoadAndPress(short id) {
  platform::Dialog* d = realLoad(id);
  if (d && pressOn) {
    const platform::Rect content = d->contentBounds(), slider = d->itemRect(kSlider);
    platform::Event down;
    down.type = platform::EventType::MouseDown;
    down.button = 1;
    down.where = {content.x + slider.x + slider.width / 3, content.y + slider.y + slider.height / 2};
    pressOn->inject(down);
    platform::Event up = down;
    up.type = platform::EventType::MouseUp;
    up.button = 1;
    pressOn->inject(up);
  }
  return d;
}

class FillDialogTest : public EffectDocument {
 protected:
  void SetUp() override {
    EffectDocument::SetUp();
    resources = platform::ResourceStore::Instance().OpenFile(BinaryDir() + "/resources/Jotterine.rsrc");
    ASSERT_NE(resources, -1) << "the program's resource file is missing";
    SetAlertPresenter(&presenter);
    platform::DialogHost::setCurrent(&host);
    app::installEffectsHooks();
    realInval = effect_dialog_kit().preview_inval;
    effect_dialog_kit().preview_inval = SeeInval;
    realLoad = effect_dialog_kit().load_dialog;
    effect_dialog_kit().load_dialog = LoadAndPress;
    opacitiesSeen.clear();
    fore_rgb_color = kBlue;
    fill_with = kFillColour;
    fill_opacity = 1.0;
    Paint();
  }
  void TearDown() override {
    pressOn = nullptr;
    platform::DialogHost::setCurrent(nullptr);
    SetAlertPresenter(nullptr);
    platform::ResourceStore::Instance().CloseFile(resources);
    EffectDocument::TearDown();
    FcConfigSetCurrent(
        nullptr);  // the slider's text made a font configuration; it is made again when asked for
  }

  ScopedRestore<EffectsHooks> host_{effects_hooks()};
  ScopedRestore<EffectDialogKit> kit_{effect_dialog_kit()};
  ScopedRestore<short> with_{fill_with};
  ScopedRestore<double> opacity_{fill_opacity};
  ScopedRestore<uint32_t> colour_{fore_rgb_color};
  platform::HeadlessBackend backend{1024, 768};
  platform::DialogHost host{backend};
  DialogAlertPresenter presenter{host};
  std::int16_t resources = -1;
};

TEST_F(FillDialogTest, OkFillsTheSelectionAndUndoOffersOneStep) {
  struct Case {
    const char* name;
    void (*select)(FillDialogTest&);
  } const cases[] = {
      {"rectangle",
       [](FillDialogTest& t) {
         t.SelectRectangle(Rect{4, 4, 20, 30});
       }},
      {"whole canvas", [](FillDialogTest&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Paint();
    c.select(*this);
    const std::vector<uint32_t> before = All();
    host.script().push(platform::DialogAnswer::hit(kOk, resources::kDlogFill));
    CMDFill(CMDParams(0, 0, true));
    EXPECT_EQ(At(5, 5), kBlue);
    ASSERT_EQ(Frames(), 1);
    EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kMenuTextFill);
    undo(false);
    EXPECT_EQ(All(), before);
    doc->selection_active = doc->rectangle_selection = 0;
  }
  EXPECT_TRUE(log.alerts.empty());
}

TEST_F(FillDialogTest, CancelAfterTheSliderMovedPutsTheSettingsBack) {
  fill_opacity = 1.0;
  pressOn = &backend;
  host.script().push(platform::DialogAnswer::hit(kCancel, resources::kDlogFill));
  const std::vector<uint32_t> before = All();
  CMDFill(CMDParams(0, 0, true));
  ASSERT_FALSE(opacitiesSeen.empty()) << "the pane followed the slider";
  EXPECT_LT(opacitiesSeen.back(), 1.0);
  EXPECT_GT(opacitiesSeen.back(), 0.0);
  EXPECT_EQ(fill_opacity, 1.0);
  EXPECT_EQ(fill_with, kFillColour);
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0);
  EXPECT_TRUE(bytes_of(*recording).empty());
}

// The slide leaves room for the title at its left and the readout "99.00" at its right, both
// measured in the slider's fonts, and is inset one pixel at top and bottom.
::Rect madeWith{};
platform::Rect itemWas{};
slider* (*realMake)(::Rect*, long, long, long*, platform::Dialog*, void (*)(), const char*, long) = nullptr;
slider* SeeMake(::Rect* bounds, long min, long max, long* value, platform::Dialog* d, void (*change)(),
                const char* title, long step) {
  madeWith = *bounds;
  itemWas = d->itemRect(kSlider);
  return realMake(bounds, min, max, value, d, change, title, step);
}

TEST_F(FillDialogTest, TheSliderLeavesRoomForItsTitleAndReadout) {
  realMake = effect_dialog_kit().make_slider;
  effect_dialog_kit().make_slider = SeeMake;
  host.script().push(platform::DialogAnswer::hit(kCancel, resources::kDlogFill));
  CMDFill(CMDParams(0, 0, true));
  const short title = effect_dialog_kit().slider_title_width(2, 59);  // list 2, the opacity title
  const short readout = effect_dialog_kit().slider_readout_width("99.00");
  ASSERT_GT(title, 0);
  ASSERT_GT(readout, 0);
  EXPECT_EQ(madeWith.left, itemWas.x + title);
  EXPECT_EQ(madeWith.right, itemWas.x + itemWas.width - readout);
  EXPECT_EQ(madeWith.top, itemWas.y + 1);
  EXPECT_EQ(madeWith.bottom, itemWas.y + itemWas.height - 1);
}

TEST_F(FillDialogTest, EscapeWhileFillingLeavesEverythingAsItWas) {
  host.script().push(platform::DialogAnswer::hit(kOk, resources::kDlogFill));
  log.stopAfter = 5;  // the user stops the fill after a few rows
  const std::vector<uint32_t> before = All();
  CMDFill(CMDParams(0, 0, true));
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0);
  EXPECT_TRUE(bytes_of(*recording).empty());
  EXPECT_TRUE(log.alerts.empty()) << "a stop is no failure";
}

// The pane over the document's top-left corner, drawn for each opacity, against its reference.
TEST_F(FillDialogTest, ThePaneShowsTheFillAsTheReferencesDo) {
  for (int percent : {0, 50, 100}) {
    SCOPED_TRACE(percent);
    pb_picture = doc;
    totrect = Rect{0, 0, kHeight, kWidth};
    fill_opacity = percent / 100.0;
    const Rect pane{10, 10, 40, 50};  // 30 high, 40 wide: smaller than the document
    ASSERT_TRUE(preview_init(nullptr, doc, &totrect, &pane, false, false, false));
    fw_useritemproc(nullptr, 8);
    const std::vector<uint32_t>& shown = preview_displayed();
    ASSERT_EQ(shown.size(), size_t(30 * 40));
    platform::Surface got(40, 30);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) got.row(y)[x] = 0xFF000000u | shown[size_t(y * 40 + x)];
    // The pane is centred on the document: its first pixel is the document's (10, 5).
    if (percent == 0) {
      EXPECT_EQ(shown[0], At(10, 5) & 0xFFFFFF);
    } else if (percent == 100) {
      EXPECT_EQ(shown[size_t(29 * 40 + 39)], kBlue);
    }
    const std::string reference = TestDataDir() + "/fill_pane_" + std::to_string(percent) + ".png";
    const platform::ImageCompareResult same = platform::compareWithReference(got, reference);
    EXPECT_TRUE(same.same) << same.message;
    preview_term();
  }
  EXPECT_EQ(Frames(), 0) << "a preview changes nothing";
}

// The pane's geometry: centred on an area larger than itself, dragged no further than the area's
// edges; an area smaller than the pane sits at its top-left with white beside and below it.
TEST_F(FillDialogTest, ThePaneStaysOverTheAreaWhenDragged) {
  const Rect area{0, 0, kHeight, kWidth};
  const Rect small{0, 0, 10, 20};
  ASSERT_TRUE(preview_init(nullptr, doc, &area, &small, false, false, false));
  EXPECT_EQ(preview_visible().left, kWidth / 2 - 10);
  EXPECT_EQ(preview_visible().top, kHeight / 2 - 5);
  preview_scroll(1000, 1000);  // dragged far right and down: the part shown moves to the top-left
  EXPECT_EQ(preview_visible().left, 0);
  EXPECT_EQ(preview_visible().top, 0);
  preview_scroll(-1000, -1000);
  EXPECT_EQ(preview_visible().right, kWidth);
  EXPECT_EQ(preview_visible().bottom, kHeight);
  uint32_t pixel = 0x12345678;
  EXPECT_FALSE(preview_get_pixel(Point{short(11), short(0)}, &pixel));
  EXPECT_EQ(pixel, 0x12345678u) << "outside the pane the pixel is left alone";
  preview_term();

  const Rect big{0, 0, 60, 80};
  const Rect corner{0, 0, 20, 30};
  ASSERT_TRUE(preview_init(nullptr, doc, &corner, &big, false, false, false));
  fill_opacity = 1.0;
  fw_useritemproc(nullptr, 8);
  EXPECT_EQ(preview_displayed()[0], kBlue);
  EXPECT_EQ(preview_displayed()[size_t(19 * 80 + 29)], kBlue);
  EXPECT_EQ(preview_displayed()[size_t(19 * 80 + 30)], 0x00FFFFFFu) << "white to the right";
  EXPECT_EQ(preview_displayed()[size_t(20 * 80)], 0x00FFFFFFu) << "and below";
  preview_term();
}

// Dragging the pane shows the document's own pixels under the part it moves to, stopping at the
// area's edge; when the drag ends the effect shows again there.
TEST_F(FillDialogTest, ADraggedPaneShowsThePictureUntilReleasedAndStopsAtTheEdge) {
  pb_picture = doc;
  totrect = Rect{0, 0, kHeight, kWidth};
  const Rect pane{10, 10, 30, 40};  // 20 high, 30 wide
  ASSERT_TRUE(preview_init(nullptr, doc, &totrect, &pane, false, false, false));
  auto look = [](std::string const& name) {
    const std::vector<uint32_t>& shown = preview_displayed();
    platform::Surface got(30, 20);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 30; ++x) got.row(y)[x] = 0xFF000000u | shown[size_t(y * 30 + x)];
    got.markDirty();
    referencescreens::ExpectLikeReference(got, name, 0);
  };
  fw_useritemproc(nullptr, 8);
  EXPECT_EQ(preview_displayed()[0], kBlue);
  look("fill-pane-drag-before.png");

  preview_begin_drag();
  preview_scroll(4, 2);  // the part shown moves left and up
  EXPECT_EQ(preview_visible().left, kWidth / 2 - 15 - 4);
  EXPECT_EQ(preview_displayed()[0], At(preview_visible().left, preview_visible().top) & 0xFFFFFF)
      << "the picture as it is, not the fill";
  fw_useritemproc(nullptr, 8);
  EXPECT_NE(preview_displayed()[0], kBlue) << "no effect while dragging";
  preview_scroll(1000, 1000);  // far past the top-left corner
  EXPECT_EQ(preview_visible().left, 0);
  EXPECT_EQ(preview_visible().top, 0);
  EXPECT_EQ(preview_displayed()[0], At(0, 0) & 0xFFFFFF);
  look("fill-pane-drag-during.png");

  preview_end_drag();
  fw_useritemproc(nullptr, 8);
  EXPECT_EQ(preview_displayed()[0], kBlue) << "the effect renders again where the drag left it";
  look("fill-pane-drag-after.png");
  preview_term();
}

// With colour management on, the pane shows the effect's rows as the printer will give them (as
// the document window shows the document); off, as they are.
TEST_F(FillDialogTest, ThePaneMatchesItsRowsWhenColourManagementIsOn) {
  TempDataHome home;
  const std::vector<std::string> folders = SpGetSystemProfileFolders();
  SpSetSystemProfileFolders({});
  icctest::WriteProfile(home.folder() + "/Color Profiles/printer.icc", icctest::kNarrow, cmsSigOutputClass,
                        "printer");
  WritePreviewStyle(home.folder(), "printer");  // the style shows the printer on screen
  GetTessaryCMM().Initialize();
  ScopedRestore<std::uint8_t> managed{prefs.color_management_on};
  ScopedRestore<bool> shownManaged{display_settings().colour_managed_preview};
  constexpr uint32_t kRed = 0x00FF0000;
  fore_rgb_color = kRed;
  fill_opacity = 1.0;
  pb_picture = doc;
  totrect = Rect{0, 0, kHeight, kWidth};
  const Rect pane{0, 0, 10, 20};
  const std::vector<uint32_t> before = All();
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "managed" : "as it is");
    prefs.color_management_on = on ? 1 : 0;
    display_settings().colour_managed_preview = on;  // as View's toggle pushes it
    ASSERT_TRUE(preview_init(nullptr, doc, &totrect, &pane, false, false, false));
    fw_useritemproc(nullptr, 8);
    const uint32_t shown = preview_displayed()[0];
    if (on) {
      EXPECT_LE(icctest::ChannelDistance(shown, icctest::Proof(kRed, icctest::kNarrow)), 2)
          << std::hex << shown;
      EXPECT_GT(icctest::ChannelDistance(shown, kRed), 20) << "red prints duller";
    } else {
      EXPECT_EQ(shown, kRed);
    }
    EXPECT_EQ(preview_displayed()[size_t(9 * 20 + 19)], shown) << "every row is matched";
    preview_term();
  }
  EXPECT_EQ(All(), before) << "only the pane is matched";
  std::filesystem::remove_all(home.folder() + "/Color Profiles");
  GetTessaryCMM().Initialize();
  SpSetSystemProfileFolders(folders);
}

// The pointer over an effect dialog: the hand over the pane, the dropper there while Command is
// held when the effect takes colours from it, the arrow elsewhere and without a previewed picture.
TEST_F(FillDialogTest, ThePointerOverThePaneShowsTheHandOrTheDropper) {
  ScopedRestore<DispatcherHooks> hooks{dispatcher_hooks()};
  app::install_preview_pane_hooks();
  ASSERT_NE(dispatcher_hooks().preview_null_event, nullptr);
  std::string error;
  std::unique_ptr<platform::Dialog> dialog =
      platform::Dialog::load(host, resources::kDlogFill, error, platform::Dialog::Showing::Hidden);
  ASSERT_NE(dialog, nullptr) << error;
  const platform::Rect content = dialog->contentBounds();
  const Rect area{0, 0, kHeight, kWidth}, pane{20, 30, 50, 70};
  const struct Case {
    const char* name;
    short h, v;  // in the dialog
    bool command, dropper;
    int cursor;
  } cases[] = {
      {"inside", 31, 21, false, false, 205},
      {"last pixel inside", 69, 49, false, false, 205},
      {"right of it", 70, 30, false, false, CCursor::kArrow},
      {"above it", 40, 19, false, false, CCursor::kArrow},
      {"Command without the dropper", 40, 30, true, false, 205},
      {"the dropper without Command", 40, 30, false, true, 205},
      {"the dropper with Command", 40, 30, true, true, 204},
      {"the dropper with Command outside", 10, 10, true, true, CCursor::kArrow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(preview_init(dialog.get(), doc, &area, &pane, false, false, false));
    EXPECT_FALSE(preview_gets_dropper) << "each pane starts without it";
    preview_gets_dropper = c.dropper;
    platform::Event moved;
    moved.type = platform::EventType::MouseMoved;
    moved.where = {content.x + c.h, content.y + c.v};
    moved.modifiers = c.command ? platform::kCommand : 0;
    CCursor::set_cursor(CCursor::kWait);
    dispatcher_hooks().preview_null_event(moved);
    EXPECT_EQ(CCursor::current(), c.cursor);
    preview_term();
    CCursor::set_cursor(CCursor::kWait);
    dispatcher_hooks().preview_null_event(moved);
    EXPECT_EQ(CCursor::current(), CCursor::kArrow) << "no previewed picture";
  }
  CCursor::set_cursor(CCursor::kArrow);
}

}  // namespace
}  // namespace effecttest
