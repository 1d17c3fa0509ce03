// Effects ▸ Focus ▸ Motion Blur and the feather dialog, headless with scripted answers: OK blurs
// and offers one Undo step, Cancel after the sliders were dragged puts all three settings back, a
// stop during the blur leaves document, undo list and script as they were, the pane shows the
// blur at two angles as the reference images do; the feather width takes 50 and refuses 50.01.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <string>

#include "ScopedRestore.h"
#include "TestPaths.h"
#include "app/effects/EffectCommands.h"
#include "app/effects/PreviewPane.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/DialogServices.h"
#include "app/hooks/EffectHooks.h"
#include "base/ResourceStore.h"
#include "app/effects/EffectDialogs.h"
#include "effect_document.h"
#include "effects/focus/DiscFilter.h"
#include "effects/focus/DiscFilterCommands.h"
#include "app/effects/EffectDialogKit.h"
#include "effects/core/EffectsHooks.h"
#include "effects/masks/MaskCommands.h"
#include "platform/dialogs/Dialog.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/surfaces/ImageCompare.h"
#include "resources/ResourceIds.h"

namespace effecttest {
namespace {

// Drives the motion blur and feather dialogs with button answers queued before each command runs.
// The fixture swaps two dialog kit entries: the loader, so mouse presses can be queued once a
// dialog exists, and the preview invalidation, so the radius is recorded at every redraw request.
// Both wrappers pass the call on to the entry they displaced, kept in file-level pointers that
// SetUp fills before it installs them. The tests then compare pixels, undo frames, recorded script
// bytes and alerts with their state before the command.
constexpr int kOk = 1, kCancel = 2;
constexpr int kSliderItems[] = {4, 5, 6};

// Presses inside the three sliders, queued when the dialog is loaded.
platform::HeadlessBackend* pressOn = nullptr;
platform::Dialog* (*realLoad)(short) = nullptr;
platform::Dialog* LoadAndPress(short id) {
  platform::Dialog* d = realLoad(id);
  if (d && pressOn)
    for (int item : kSliderItems) {
      // Item rectangles are relative to the dialog's content, so the content's origin is added to
      // get the point to press. Multiplying before dividing matters in integers: a width of 90
      // gives 60, while 2 / 3 taken first would give 0.
      const platform::Rect content = d->contentBounds(), slider = d->itemRect(item);
      platform::Event down;
      down.type = platform::EventType::MouseDown;
      down.button = 1;
      down.where = {content.x + slider.x + slider.width * 2 / 3, content.y + slider.y + slider.height / 2};
      pressOn->inject(down);
      // The release is a copy of the press with only its type changed, so both land on the same
      // point.
      platform::Event up = down;
      up.type = platform::EventType::MouseUp;
      pressOn->inject(up);
    }
  return d;
}
// The settings each time the pane was asked to show them again.
std::vector<float> radiiSeen;
void (*realInval)() = nullptr;
// Notes the radius on every request, whichever slider caused it, then lets the real redraw go on.
void SeeInval() {
  radiiSeen.push_back(motion_radius);
  realInval();
}

class FocusDialogsTest : public EffectDocument {
 protected:
  void SetUp() override {
    EffectDocument::SetUp();
    resources = platform::ResourceStore::Instance().OpenFile(BinaryDir() + "/resources/Jotterine.rsrc");
    ASSERT_NE(resources, -1) << "the program's resource file is missing";
    SetAlertPresenter(&presenter);
    platform::DialogHost::setCurrent(&host);
    app::installEffectsHooks();
    // Must be read before the next line replaces it: taken afterwards, the pointer would hold
    // LoadAndPress itself, which would then call itself without end. The same holds for realInval.
    realLoad = effect_dialog_kit().load_dialog;
    effect_dialog_kit().load_dialog = LoadAndPress;
    realInval = effect_dialog_kit().preview_inval;
    effect_dialog_kit().preview_inval = SeeInval;
    radiiSeen.clear();
    // Fixed starting values, which the Cancel test expects back exactly.
    motion_radius = 10.0f;
    motion_angle = 0.0f;
    motion_thinness = 0.1f;
    Dots();
  }
  // The press target, dialog host and alert presenter are globals pointing at members of this
  // fixture, so they are cleared before those members are destroyed.
  void TearDown() override {
    pressOn = nullptr;
    platform::DialogHost::setCurrent(nullptr);
    SetAlertPresenter(nullptr);
    platform::ResourceStore::Instance().CloseFile(resources);
    EffectDocument::TearDown();
    FcConfigSetCurrent(nullptr);
  }
  // A dark field with a grid of bright dots: a blur draws each into a streak along its angle.
  void Dots() {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) Put(x, y, (x % 20 == 10 && y % 10 == 5) ? 0x00FFF0C0u : 0x00202020u);
  }

  ScopedRestore<EffectsHooks> host_{effects_hooks()};
  ScopedRestore<EffectDialogKit> kit_{effect_dialog_kit()};
  ScopedRestore<float> radius_{motion_radius}, angle_{motion_angle}, thinness_{motion_thinness};
  ScopedRestore<long> feather_{feather_amount};
  // Declaration order is construction order: the host takes the backend and the presenter takes
  // the host, so these three must stay in this sequence.
  platform::HeadlessBackend backend{1024, 768};
  platform::DialogHost host{backend};
  DialogAlertPresenter presenter{host};
  std::int16_t resources = -1;
};

TEST_F(FocusDialogsTest, OkBlursAndUndoOffersOneStep) {
  const std::vector<uint32_t> before = All();
  host.script().push(platform::DialogAnswer::hit(kOk, resources::kDlogMotionBlur));
  CMDMotionBlur(CMDParams(0, 0, true));
  EXPECT_NE(All(), before);
  // Fatal, because the next line dereferences the top frame.
  ASSERT_EQ(Frames(), 1);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, short(kTokenMotionBlur));
  // 8 bytes of header and three 4-byte floats: radius, angle, thinness.
  EXPECT_EQ(bytes_of(*recording).size(), 20u);
  undo(false);
  EXPECT_EQ(All(), before);
  EXPECT_TRUE(log.alerts.empty());
}

TEST_F(FocusDialogsTest, CancelAfterTheSlidersMovedPutsAllThreeBack) {
  pressOn = &backend;
  host.script().push(platform::DialogAnswer::hit(kCancel, resources::kDlogMotionBlur));
  const std::vector<uint32_t> before = All();
  CMDMotionBlur(CMDParams(0, 0, true));
  // Fatal, because back() on an empty vector is undefined.
  ASSERT_GE(radiiSeen.size(), 3u) << "the pane followed every slider";
  // Shows that the drag really changed the radius; without it the equality below would also hold
  // if no press had arrived.
  EXPECT_NE(radiiSeen.back(), 10.0f);
  EXPECT_EQ(motion_radius, 10.0f);
  EXPECT_EQ(motion_angle, 0.0f);
  EXPECT_EQ(motion_thinness, 0.1f);
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0);
  EXPECT_TRUE(bytes_of(*recording).empty());
}

TEST_F(FocusDialogsTest, EscapeWhileBlurringLeavesEverythingAsItWas) {
  // The dialog is answered with OK, so it is the blur that gets stopped, yet the outcome must
  // match a Cancel.
  host.script().push(platform::DialogAnswer::hit(kOk, resources::kDlogMotionBlur));
  log.stopAfter = 5;
  const std::vector<uint32_t> before = All();
  CMDMotionBlur(CMDParams(0, 0, true));
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0);
  EXPECT_TRUE(bytes_of(*recording).empty());
  EXPECT_TRUE(log.alerts.empty()) << "a stop is no failure";
}

TEST_F(FocusDialogsTest, ThePaneShowsTheBlurAsTheReferencesDo) {
  struct Case {
    const char* name;
    float angle;
  } const cases[] = {{"level", 0.0f}, {"steep", 1.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rect area{0, 0, kHeight, kWidth};
    // Rect runs top, left, bottom, right, so this is 30 rows by 40 columns, the size expected of
    // the displayed pixels below.
    const Rect pane{10, 10, 40, 50};
    ASSERT_TRUE(preview_init(nullptr, doc, &area, &pane, false, false, false));
    picture* pic = nullptr;
    Rect shown{};
    effect_dialog_kit().preview_clip_rect(&pic, &shown, false);
    ASSERT_EQ(pic, doc);
    ASSERT_TRUE(apply_disc_filter(kDiscMotionBlur, pic, &shown, 6.0f, c.angle, 0.1f, false, true));
    const std::vector<uint32_t>& seen = preview_displayed();
    ASSERT_EQ(seen.size(), size_t(30 * 40));
    platform::Surface got(40, 30);
    // The pixels are stored row after row, so x 3, y 2 is element 83. The top byte is forced to
    // 0xFF to make the surface opaque.
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) got.row(y)[x] = 0xFF000000u | seen[size_t(y * 40 + x)];
    const std::string reference = TestDataDir() + "/motion_blur_pane_" + c.name + ".png";
    const platform::ImageCompareResult same = platform::compareWithReference(got, reference);
    EXPECT_TRUE(same.same) << same.message;
    preview_term();
  }
  EXPECT_EQ(Frames(), 0) << "a preview changes nothing";
}

TEST_F(FocusDialogsTest, TheFeatherWidthStopsAtFifty) {
  struct Case {
    const char* typed;
    bool accepted;
    long amount;
  } const cases[] = {
      {"50.0", true, 50 * 65536}, {"50.01", false, 3 * 65536}, {"2.5", true, 2 * 65536 + 32768}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    log.alerts.clear();
    // Amounts are 16.16 fixed point, so 2.5 is 163840. Starting from 3.0, which no accepted case
    // yields, shows that a refused width leaves the amount alone.
    feather_amount = 3 * 65536;
    long amount = feather_amount;
    // OK, and Cancel for a dialog that stays open.
    host.script().push(
        platform::DialogAnswer::hit(kOk, resources::kDlogFeather).type(3, c.typed).thenHit(kCancel));
    EXPECT_EQ(get_feather_mask(&amount, false), c.accepted);
    EXPECT_EQ(amount, c.amount);
    EXPECT_EQ(log.alerts, c.accepted ? std::vector<short>{} : std::vector<short>{kAlertFeatherTooWide});
    // An accepted width closes the dialog at OK and leaves the Cancel unused; it must not answer
    // the next case's dialog.
    host.script().clear();
  }
}

}  // namespace
}  // namespace effecttest
