// Effects ▸ Focus ▸ Depth of Field, Zoom Blur, Soften and Sharpen, Esoterica ▸ High Pass and
// Surface Control ▸ Sketch and Woodcut, headless with scripted answers: OK applies in one Undo step named by
// the effect, Cancel leaves everything as it was, a press in the document
// window while Zoom Blur's dialog is open picks the centre that OK then uses, and the panes show
// Depth of Field over a mask source and Zoom Blur from the picked centre as the references do.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ScopedRestore.h"
#include "TestPaths.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/DialogServices.h"
#include "app/effects/EffectCommands.h"
#include "app/effects/EffectDialogKit.h"
#include "app/effects/PreviewPane.h"
#include "app/hooks/EffectHooks.h"
#include "base/ResourceStore.h"
#include "effect_document.h"
#include "effects/core/EffectsHooks.h"
#include "effects/focus/DepthOfField.h"
#include "effects/focus/ImageProcessor.h"
#include "effects/focus/Sketch.h"
#include "effects/focus/Woodcut.h"
#include "effects/focus/ZoomBlur.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/dialogs/Dialog.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/surfaces/Png.h"
#include "resources/ResourceIds.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskStore.h"

namespace effecttest {
namespace {

using namespace effects;

// Item numbers that the scripted answers hit in each dialog: 1 applies the effect, 2 leaves the
// dialog without applying it.
constexpr int kOk = 1, kCancel = 2;

// Runs the real dialog commands against a headless backend. The commands read and write
// process-wide settings and hooks, so SetUp puts known values there and the ScopedRestore members
// bring the former ones back after each test. Pixels, undo frames, the recording and the alert log
// come from EffectDocument.
class FocusBlurDialogsTest : public EffectDocument {
 protected:
  void SetUp() override {
    EffectDocument::SetUp();
    resources = platform::ResourceStore::Instance().OpenFile(BinaryDir() + "/resources/Jotterine.rsrc");
    // A failed ASSERT leaves SetUp here, before a presenter or dialog host is set.
    ASSERT_NE(resources, -1) << "the program's resource file is missing";
    SetAlertPresenter(&presenter);
    platform::DialogHost::setCurrent(&host);
    // The program's hooks go in first; the assignments that follow must come after them, or the
    // install could overwrite the test's own answers.
    app::installEffectsHooks();
    effects_hooks().has_clone_source = [] { return false; };
    effects_hooks().preserve_transparency = [] { return false; };
    // The document's window stands at (600, 100) of the screen at full size.
    effect_dialog_kit().document_point = [](platform::Point global, Point* at) {
      // Turns a screen point into a document point: (645, 112) becomes (45, 12). Outside the
      // document it returns false and leaves *at alone. Point takes the vertical coordinate first,
      // hence y before x in the assignment.
      const int x = global.x - 600, y = global.y - 100;
      if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return false;
      *at = Point{short(y), short(x)};
      return true;
    };
    // The settings outlive a dialog and a test, so each test starts from the defaults and then
    // changes just the fields it is about.
    dof_settings() = DofSettings{};
    zoom_settings() = ZoomSettings{};
    image_processor_settings() = ImageProcessorSettings{};
    sketch_settings() = SketchSettings{};
    woodcut_settings() = WoodcutSettings{};
    // A dark field with a grid of bright dots.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) Put(x, y, (x % 12 == 6 && y % 8 == 4) ? 0x00FFF0C0u : 0x00203040u);
  }
  // The host and the presenter are members of this fixture, so the global pointers to them are
  // cleared while both still exist. The resource file is closed once no dialog can be run from it.
  void TearDown() override {
    platform::DialogHost::setCurrent(nullptr);
    SetAlertPresenter(nullptr);
    platform::ResourceStore::Instance().CloseFile(resources);
    EffectDocument::TearDown();
    // Lets go of fontconfig's current configuration, which is process-wide and would otherwise
    // stay loaded after the test.
    FcConfigSetCurrent(nullptr);
  }
  // A press at document point (x, y), queued for the dialog.
  void Press(int x, int y) {
    platform::Event down;
    down.type = platform::EventType::MouseDown;
    down.button = 1;
    // The inverse of the document_point hook: Press(45, 12) queues an event at screen (645, 112),
    // which the hook maps back to (45, 12).
    down.where = {600 + x, 100 + y};
    backend.inject(down);
    // The release is a copy of the press, with the same button and place, so the queue holds a
    // complete click.
    platform::Event up = down;
    up.type = platform::EventType::MouseUp;
    backend.inject(up);
  }
  // The pane over the whole document, as the worker shows it, against a reference image.
  void ExpectPaneLikeReference(bool (*worker)(picture*, Rect*, bool, bool), const char* name) {
    // Rect is top, left, bottom, right. Area and pane have the same size, so the reference images
    // hold the document pixel for pixel.
    const Rect area{0, 0, kHeight, kWidth};
    const Rect pane{0, 0, kHeight, kWidth};
    ASSERT_TRUE(preview_init(nullptr, doc, &area, &pane, false, false, false));
    picture* pic = nullptr;
    Rect shown{};
    // Supplies the picture and the rectangle that the worker is to draw, so the worker gets the
    // same arguments as in a live preview; the last argument to it, true, asks for a preview.
    effect_dialog_kit().preview_clip_rect(&pic, &shown, false);
    ASSERT_EQ(pic, doc);
    ASSERT_TRUE(worker(pic, &shown, false, true));
    // This is a reference and not a copy, so the pixels are moved into the surface before
    // preview_term ends the preview.
    const std::vector<uint32_t>& seen = preview_displayed();
    const int w = shown.right - shown.left, h = shown.bottom - shown.top;
    // Checked before the copy, which indexes seen as y * w + x and would read past its end if the
    // preview were smaller.
    ASSERT_EQ(seen.size(), size_t(w * h));
    // Document pixels carry 0 in their top byte; the copy sets it to 0xFF so that the PNG is
    // opaque.
    platform::Surface got(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) got.row(y)[x] = 0xFF000000u | seen[size_t(y * w + x)];
    preview_term();
    const std::string reference = TestDataDir() + "/" + name;
    // With JOT_WRITE_REFERENCES set, the image is written and nothing is compared. GTEST_SKIP
    // returns from this helper alone, so a test that calls it in a loop goes on and writes its
    // other references too.
    if (std::getenv("JOT_WRITE_REFERENCES")) {
      std::string error;
      ASSERT_TRUE(platform::writePng(got, reference, error)) << error;
      GTEST_SKIP() << "reference written anew: " << reference;
    }
    const platform::ImageCompareResult same = platform::compareWithReference(got, reference);
    EXPECT_TRUE(same.same) << same.message;
    EXPECT_EQ(Frames(), 0) << "a preview changes nothing";
  }

  // These members copy the globals when the fixture is constructed, which is before SetUp changes
  // them, and are destroyed after TearDown.
  ScopedRestore<EffectsHooks> host_{effects_hooks()};
  ScopedRestore<EffectDialogKit> kit_{effect_dialog_kit()};
  ScopedRestore<DofSettings> dof_{dof_settings()};
  ScopedRestore<ZoomSettings> zoom_{zoom_settings()};
  ScopedRestore<ImageProcessorSettings> processor_{image_processor_settings()};
  ScopedRestore<SketchSettings> sketch_{sketch_settings()};
  ScopedRestore<WoodcutSettings> woodcut_{woodcut_settings()};
  ScopedRestore<WoodcutPalette> palette_{woodcut_palette()};
  // The order of declaration matters: host is built on backend and presenter on host, and they are
  // destroyed in reverse.
  platform::HeadlessBackend backend{1024, 768};
  platform::DialogHost host{backend};
  DialogAlertPresenter presenter{host};
  std::int16_t resources = -1;
};

// Each command runs twice from the same pixels, first cancelled and then accepted, so the Cancel
// checks see a document that no effect has touched.
TEST_F(FocusBlurDialogsTest, OkBlursInOneStepAndCancelLeavesEverything) {
  struct Case {
    const char* name;
    void (*command)(const CMDParams&);
    short dialog;
    short undo;
    // Length in bytes of the token that an accepted run records, header included.
    size_t token_size;
  } const cases[] = {
      {"depth of field", CMDDepthOfField, resources::kDlogDepthOfField, short(kTokenDepthOfField), 18},
      {"zoom blur", CMDZoomBlur, resources::kDlogZoomBlur, short(kTokenZoomBlur), 30},
      {"soften", CMDSoften, resources::kDlogSoften, kImageProcessorUndo[kImageSoften], 30},
      {"sharpen", CMDSharpen, resources::kDlogSharpen, kImageProcessorUndo[kImageSharpen], 30},
      {"high pass", CMDHighpass, resources::kDlogHighPass, kImageProcessorUndo[kImageHighPass], 30},
      {"sketch", CMDSketch, resources::kDlogSketch, short(kTokenSketch), 28},
      {"woodcut", CMDWoodcut, resources::kDlogWoodcut, short(kTokenWoodcut), woodcut_token_length(16)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint32_t> before = All();
    // A new recorder for each case, so that the size checked after OK counts one token and not
    // those of earlier cases.
    recording = open_memory_writer(true);
    host.script().push(platform::DialogAnswer::hit(kCancel, c.dialog));
    c.command(CMDParams(0, 0, true));
    // An empty script shows that the dialog opened and took its answer; had the command returned
    // early, the answer would still be waiting.
    EXPECT_TRUE(host.script().empty());
    EXPECT_EQ(All(), before);
    EXPECT_EQ(Frames(), 0);
    EXPECT_TRUE(bytes_of(*recording).empty());

    host.script().push(platform::DialogAnswer::hit(kOk, c.dialog));
    c.command(CMDParams(0, 0, true));
    EXPECT_TRUE(host.script().empty());
    EXPECT_NE(All(), before);
    ASSERT_EQ(Frames(), 1);
    EXPECT_EQ(top_undo_frame(doc)->menu_text_id, c.undo);
    // The cancelled run wrote nothing to this same recorder, so its whole content is the token of
    // the accepted run.
    EXPECT_EQ(bytes_of(*recording).size(), c.token_size);
    // After the pixels are checked, the loop below disposes of whatever frames top_undo_frame
    // still finds, because the next case expects a count of 0 after its Cancel.
    undo(false);
    EXPECT_EQ(All(), before);
    while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
    EXPECT_TRUE(log.alerts.empty());
  }
}

TEST_F(FocusBlurDialogsTest, APressInTheDocumentPicksTheZoomCentre) {
  zoom_settings().amount = 0.3;
  platform::DialogAnswer answer;
  answer.templateId = resources::kDlogZoomBlur;
  // The steps of one answer run in order: the click is queued while the dialog is open, and only
  // then is OK hit, so the dialog has the event before it closes.
  answer.thenLook([&](platform::Dialog&) { Press(45, 12); });
  answer.thenHit(kOk);
  host.script().push(answer);
  CMDZoomBlur(CMDParams(0, 0, true));
  host.script().clear();
  // The centre is kept in 16.16 fixed point: column 45 is stored as 45 * 65536 = 2949120 and row
  // 12 as 786432.
  EXPECT_EQ(zoom_settings().cen_x, 45 << 16);
  EXPECT_EQ(zoom_settings().cen_y, 12 << 16);
  ASSERT_EQ(Frames(), 1);
  const std::vector<uint32_t> picked = All();
  undo(false);
  while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
  // The same run from a script with that centre.
  do_zoomblur(1);
  EXPECT_EQ(All(), picked);
  // Undone before the pane is drawn, so that the preview starts from unblurred pixels and the
  // helper's check for no undo frames can hold.
  undo(false);
  // The lambda fits a five-argument worker to the helper's signature by passing the shown
  // rectangle twice.
  ExpectPaneLikeReference([](picture* p, Rect* r, bool m, bool pv) { return zoomblur_rect(p, r, *r, m, pv); },
                          "zoom_blur_pane_picked.png");
}

TEST_F(FocusBlurDialogsTest, ThePaneShowsDepthOfFieldOverAMaskSource) {
  // A mask channel black on the left half (the largest radius) and white on the right.
  user_mask* channel = new_user_mask(doc, doc, nullptr);
  ASSERT_NE(channel, nullptr);
  ASSERT_NE(new_mask(doc, doc, kMaskUser, nullptr, channel), nullptr);
  for (short y = 0; y < kHeight; ++y) {
    std::vector<uint32_t> row(kWidth);
    for (int x = 0; x < kWidth; ++x) row[size_t(x)] = x < kWidth / 2 ? 0u : 255u;
    put_mask_span(channel, y, 0, kWidth, row.data(), 0);
  }
  // Radii are in 16.16 fixed point too, so these are 4 and 1 pixels.
  dof_settings().max_radius = 4 << 16;
  dof_settings().min_radius = 1 << 16;
  dof_settings().using_source = 6;  // the first mask after the separator
  ExpectPaneLikeReference(
      [](picture* p, Rect* r, bool m, bool pv) { return depth_of_field_rect(p, r, *r, m, pv); },
      "depth_of_field_pane_mask.png");
  // The right half is sharp: its dots stay as they were.
  EXPECT_EQ(At(54, 4), 0x00FFF0C0u);
}

TEST_F(FocusBlurDialogsTest, SharpensChannelBoxesAreDimmedForTheCircularAperture) {
  image_processor_settings().aperture_type = 1;
  // The stored flag is 0, so a box that shows 1 can only be displaying the circular aperture's
  // state and not the setting.
  image_processor_settings().sharpen_red = 0;
  std::vector<std::pair<bool, int>> seen;  // box 9: enabled, value
  platform::DialogAnswer answer;
  answer.templateId = resources::kDlogSharpen;
  answer.thenLook([&](platform::Dialog& d) { seen.emplace_back(d.itemEnabled(9), d.itemValue(9)); });
  // Item 5 switches the open dialog to the Gaussian aperture; the looks before and after it catch
  // box 9 in both states.
  answer.thenHit(5);
  answer.thenLook([&](platform::Dialog& d) { seen.emplace_back(d.itemEnabled(9), d.itemValue(9)); });
  answer.thenHit(kCancel);
  host.script().push(answer);
  CMDSharpen(CMDParams(0, 0, true));
  host.script().clear();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::make_pair(false, 1)) << "circular: dimmed and shown checked";
  EXPECT_EQ(seen[1], std::make_pair(true, 0)) << "Gaussian: the flag as it is";
  // The dialog had moved to aperture 0 by then, so a 1 here proves that Cancel restores the
  // setting.
  EXPECT_EQ(image_processor_settings().aperture_type, 1) << "Cancel put the aperture back";
  EXPECT_EQ(Frames(), 0);
}

TEST_F(FocusBlurDialogsTest, ThePaneShowsSoftenByEachAperture) {
  struct Case {
    short aperture;
    const char* reference;
  } const cases[] = {{0, "soften_pane_gaussian.png"}, {1, "soften_pane_circular.png"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    // The worker is called directly here and takes the operation from the settings, which
    // do_image_processor would otherwise fill in from its argument.
    image_processor_settings().operation = kImageSoften;
    image_processor_settings().aperture_type = c.aperture;
    image_processor_settings().amount = 3.0f;
    ExpectPaneLikeReference(image_processor_rect, c.reference);
  }
}

TEST_F(FocusBlurDialogsTest, ThePaneShowsTheSketch) {
  // Set explicitly, so that the reference image does not depend on the default sensitivity.
  sketch_settings().sensitivity = 2.0f;
  ExpectPaneLikeReference(sketch_rect, "sketch_pane.png");
}

}  // namespace
}  // namespace effecttest
