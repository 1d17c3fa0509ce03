// Woodcut's and Sketch's dialogs beyond their sliders, headless with scripted answers. Presets in
// a scratch presets file: Save names the settings in the name dialog and stores them big-endian,
// the pop-up chooses them back into the sliders, radios and check boxes, a factory preset's
// display name stores under its key after the question, and a replacement whose write fails keeps
// the old one. Woodcut's palette: swatches laid out to fit, chosen by a press or by the Control
// dropper in the preview, repainted through the colour chooser, and the sliders of a switched-off
// output dimmed.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "TestPaths.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/DialogServices.h"
#include "app/dialogs/ResourceNameDialog.h"
#include "app/effects/EffectCommands.h"
#include "app/effects/EffectDialogKit.h"
#include "app/effects/EffectDialogsState.h"
#include "app/effects/focus/WoodcutDialog.h"
#include "app/effects/PreviewPane.h"
#include "app/hooks/EffectHooks.h"
#include "base/ReverseLookup.h"
#include "base/ResourceStore.h"
#include "colour/ColourHooks.h"
#include "colour/CurrentColors.h"
#include "documents/byteorder/ResourceByteOrder.h"
#include "effect_document.h"
#include "effects/NamedPresets.h"
#include "effects/PresetHooks.h"
#include "effects/core/EffectsHooks.h"
#include "effects/focus/Sketch.h"
#include "effects/focus/Woodcut.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/dialogs/Dialog.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/surfaces/Png.h"
#include "resources/ResourceIds.h"

namespace effecttest {
namespace {

namespace fs = std::filesystem;
using namespace effects;
using platform::ResourceStore;

// Item numbers in the dialogs. Item 3 is the name field in the name dialog but the preview in
// Woodcut's, where it is written as a plain 3 below.
constexpr int kOk = 1, kCancel = 2, kNameField = 3;
constexpr int kWoodcutPopup = 5, kWoodcutSave = 6, kSketchPopup = 10, kSketchSave = 11;

// What the application would answer, set by each case.
std::int16_t g_file = -1;
// Menu items count from 1.
short g_choice = 1;                // the item the presets' pop-up is let go over
std::vector<std::string> g_asked;  // the names the replace question was shown with
bool g_factory = false;            // "sk-fine" shows as "Fine Pencil"
// Set from a look step while the dialog is open, because the item rectangles are known only then;
// the next scripted press reads it.
Point g_press{0, 0};               // where a tracked press in a dialog is (content coordinates)

// Behaves like write on a full disk: the comma expression sets errno first and then returns -1.
ssize_t FailingWrite(int, const void*, size_t) { return errno = ENOSPC, -1; }

// Runs the real dialogs on a headless screen against a presets file of its own. The hooks answer
// from the file-scope values above, so a test steers the pop-up, the press and the display name by
// setting them before the command runs or in a look step.
class EffectPresetsTest : public EffectDocument {
 protected:
  void SetUp() override {
    EffectDocument::SetUp();
    resources = ResourceStore::Instance().OpenFile(BinaryDir() + "/resources/Jotterine.rsrc");
    ASSERT_NE(resources, -1) << "the program's resource file is missing";
    InstallFlippers();
    // The process id keeps test processes running side by side from sharing a file; a leftover of
    // the same name is removed first.
    path_ = ScratchRoot() / ("effect-presets-" + std::to_string(::getpid()) + ".rsrc");
    fs::remove(path_);
    ASSERT_EQ(ResourceStore::Instance().CreateFile(path_), platform::kResOK);
    g_file = ResourceStore::Instance().OpenFile(path_, platform::kResPermReadWrite);
    ASSERT_NE(g_file, -1);
    g_choice = 1;
    g_asked.clear();
    g_factory = false;
    SetAlertPresenter(&presenter);
    platform::DialogHost::setCurrent(&host);
    // The application's own hooks go in first; the assignments that follow replace single ones
    // with scripted answers, so the order matters.
    app::installEffectsHooks();
    effects_hooks().has_clone_source = [] { return false; };
    effects_hooks().preserve_transparency = [] { return false; };
    PresetHooks& hooks = preset_hooks();
    // Reads g_file when called, so the handle that Reopened gets is the one used from then on.
    hooks.presets_file = [](bool) { return g_file; };
    hooks.entry_text = [](short, short) { return std::string("Untitled"); };
    // Gives the name to show for a stored key and records the way back, so that choosing or typing
    // "Fine Pencil" finds "sk-fine".
    hooks.display_string = [](const std::string& key, std::string& display, CReverseLookup& lookup) {
      display = g_factory && key == "sk-fine" ? "Fine Pencil" : key;
      lookup.add(display, key);
    };
    // Notes the name the question was shown with and answers 1, which lets the replacement go
    // ahead.
    hooks.caution_alert = [](short alert, const std::string& name) {
      EXPECT_EQ(alert, 538);
      g_asked.push_back(name);
      return short(1);
    };
    hooks.name_dialog = [](short dialog, std::string& name, bool empty_by_return) {
      return run_resource_name_dialog(dialog, name, empty_by_return);
    };
    // The pop-up's menu is let go over item g_choice.
    effect_dialog_kit().popup_respond = [](popup_record* popup) {
      // An item beyond the menu's end counts as nothing chosen. Otherwise the choice goes both to
      // the caller's selection, when there is one, and to the pop-up's own value.
      if (!popup || !popup->menu || g_choice > popup->menu->itemCount()) return false;
      if (popup->selection) *popup->selection = g_choice;
      popup->value = g_choice;
      return true;
    };
    // A whole press is reduced to one report of g_press, with no dragging.
    effect_dialog_kit().track_press = [](platform::Dialog*, const std::function<void(Point)>& moved) {
      moved(g_press);
    };
    sketch_settings() = SketchSettings{};
    woodcut_settings() = WoodcutSettings{};
    // A dark field with a grid of bright dots.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) Put(x, y, (x % 12 == 6 && y % 8 == 4) ? 0x00FFF0C0u : 0x00203040u);
  }
  void TearDown() override {
    // The normal file functions come back before the file is closed, so a failing writer installed
    // by a test takes no part in the close.
    platform::SetAtomicWriteIO(nullptr);
    ResourceStore::Instance().CloseFile(g_file);
    fs::remove(path_);
    // The host and the presenter are members that die after this method; the global pointers to
    // them are cleared first.
    platform::DialogHost::setCurrent(nullptr);
    SetAlertPresenter(nullptr);
    ResourceStore::Instance().CloseFile(resources);
    EffectDocument::TearDown();
    FcConfigSetCurrent(nullptr);
  }

  // The presets of `type` the file holds, by name, in index order.
  std::vector<std::string> Stored(platform::ResType type) {
    // CountOne and GetOneIndexed look in the current resource file, so the presets file is made
    // current for the length of this method. Indexes start at 1.
    platform::CurrentResourceFileScope scope(g_file);
    std::vector<std::string> out;
    for (int i = 1; i <= ResourceStore::Instance().CountOne(type); ++i) {
      platform::ResourceHandle res = ResourceStore::Instance().GetOneIndexed(type, i);
      out.push_back(res->name());
      // The name was copied out above, so the handle can be released here.
      ResourceStore::Instance().Release(res);
    }
    return out;
  }
  // The file as the disk holds it, closed and opened again.
  std::vector<char> Reopened() {
    platform::SetAtomicWriteIO(nullptr);
    ResourceStore::Instance().CloseFile(g_file);
    std::ifstream in(path_, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    g_file = ResourceStore::Instance().OpenFile(path_, platform::kResPermReadWrite);
    return bytes;
  }
  // Opens `dialog`, presses Save, names the preset `name` and cancels the effect.
  void SaveThroughDialog(void (*command)(const CMDParams&), short dialog, int save, const std::string& name) {
    platform::DialogAnswer effect = platform::DialogAnswer::hit(save, dialog);
    effect.thenHit(kCancel);
    host.script().push(effect);
    host.script().push(platform::DialogAnswer::hit(kOk, short(kPresetNameDialog)).type(kNameField, name));
    command(CMDParams(0, 0, true));
    // An empty script shows that both dialogs really opened; the clear keeps a leftover answer
    // from reaching the next command.
    EXPECT_TRUE(host.script().empty());
    host.script().clear();
  }
  // Opens `dialog`, chooses item `item` of the presets' pop-up and answers OK; the document is
  // then put back.
  void ChooseThroughDialog(void (*command)(const CMDParams&), short dialog, int popup, short item) {
    // Set before the command runs, since the pop-up hook reads it while the dialog is up.
    g_choice = item;
    platform::DialogAnswer answer = platform::DialogAnswer::hit(popup, dialog);
    answer.thenHit(kOk);
    host.script().push(answer);
    command(CMDParams(0, 0, true));
    EXPECT_TRUE(host.script().empty());
    host.script().clear();
    // OK applies the effect as one undo step. It is undone and the stack emptied, so that a second
    // call starts from the same picture and count.
    EXPECT_EQ(Frames(), 1);
    undo(false);
    while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
  }
  // Renders the effect into a preview as large as the document and compares the pixels shown with
  // a stored picture.
  void ExpectPaneLikeReference(bool (*worker)(picture*, Rect*, bool, bool), const char* name) {
    const Rect area{0, 0, kHeight, kWidth};
    const Rect pane{0, 0, kHeight, kWidth};
    ASSERT_TRUE(preview_init(nullptr, doc, &area, &pane, false, false, false));
    picture* pic = nullptr;
    Rect shown{};
    effect_dialog_kit().preview_clip_rect(&pic, &shown, false);
    ASSERT_TRUE(worker(pic, &shown, false, true));
    // A reference into the preview's own storage, so the pixels are copied to the surface before
    // preview_term runs.
    const std::vector<uint32_t>& seen = preview_displayed();
    const int w = shown.right - shown.left, h = shown.bottom - shown.top;
    ASSERT_EQ(seen.size(), size_t(w * h));
    // The preview's words carry no usable alpha for an image file; the top byte is set to opaque
    // for each pixel.
    platform::Surface got(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) got.row(y)[x] = 0xFF000000u | seen[size_t(y * w + x)];
    preview_term();
    const std::string reference = TestDataDir() + "/" + name;
    // With this variable set the picture is written as the new reference and the test is skipped,
    // so nothing is compared in that run.
    if (std::getenv("JOT_WRITE_REFERENCES")) {
      std::string error;
      ASSERT_TRUE(platform::writePng(got, reference, error)) << error;
      GTEST_SKIP() << "reference written anew: " << reference;
    }
    const platform::ImageCompareResult same = platform::compareWithReference(got, reference);
    EXPECT_TRUE(same.same) << same.message;
  }

  // These copies are taken when the fixture is constructed, before SetUp installs its hooks, and
  // are put back after TearDown.
  ScopedRestore<EffectsHooks> host_{effects_hooks()};
  ScopedRestore<EffectDialogKit> kit_{effect_dialog_kit()};
  ScopedRestore<PresetHooks> presets_{preset_hooks()};
  ScopedRestore<SketchSettings> sketch_{sketch_settings()};
  ScopedRestore<WoodcutSettings> woodcut_{woodcut_settings()};
  ScopedRestore<WoodcutPalette> palette_{woodcut_palette()};
  ScopedRestore<ColourHooks> colours_{colour_hooks()};
  ScopedRestore<uint32_t> fore_{fore_rgb_color};
  // The order of these three matters: the host refers to the backend and the presenter to the
  // host. Members are destroyed in reverse, so each goes before the one it refers to.
  platform::HeadlessBackend backend{1024, 768};
  platform::DialogHost host{backend};
  DialogAlertPresenter presenter{host};
  std::int16_t resources = -1;
  fs::path path_;
};

// The big-endian bytes of a float.
void PutBig(std::vector<char>& out, float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  for (int shift : {24, 16, 8, 0}) out.push_back(char(v >> shift & 0xFF));
}

// Looks for the bytes anywhere in the file, so the tests do not depend on the layout around a
// preset.
bool Contains(const std::vector<char>& hay, const std::vector<char>& needle) {
  return std::search(hay.begin(), hay.end(), needle.begin(), needle.end()) != hay.end();
}

TEST_F(EffectPresetsTest, AWoodcutPresetIsSavedAndChosenBack) {
  WoodcutSettings saved;
  saved.output_black = 0;
  saved.output_color = 1;
  saved.color_source = 1;
  saved.n_colors = 3;
  saved.erosion_time = 2;
  saved.black_edge = 20.0f;
  saved.erosion_edge = 5.0f;
  saved.heaviness = 0.75f;
  saved.color_edge = 1.0f;
  woodcut_settings() = saved;
  SaveThroughDialog(CMDWoodcut, resources::kDlogWoodcut, kWoodcutSave, "Heavy ink");
  EXPECT_EQ(Stored(kWoodcutPresetType), std::vector<std::string>{"Heavy ink"});
  EXPECT_TRUE(g_asked.empty()) << "a new name asks nothing";
  EXPECT_EQ(Frames(), 0) << "saving a preset changes no picture";

  // On the disk the two flags come first, then big-endian shorts and floats.
  std::vector<char> record = {0, 1, 0, 1, 0, 3, 0, 2};
  // The eight bytes above are black off, colour on, then source 1, 3 colours and erosion time 2 as
  // two-byte numbers. The four floats bring the record to 24 bytes.
  for (float f : {20.0f, 5.0f, 0.75f, 1.0f}) PutBig(record, f);
  EXPECT_TRUE(Contains(Reopened(), record));

  // Settings other than the preset's in every radio and check box.
  woodcut_settings() = WoodcutSettings{};
  // Opposite to the preset's 1 and 1, so the controls have to move when it is chosen.
  woodcut_settings().color_source = 0;
  woodcut_settings().output_color = 0;
  std::vector<std::pair<bool, int>> seen;  // radios 13 and 14, boxes 7 and 8
  g_choice = 1;
  platform::DialogAnswer answer = platform::DialogAnswer::hit(kWoodcutPopup, resources::kDlogWoodcut);
  // The look runs between the pop-up and OK, while the controls exist; this is why the test
  // scripts its own answer instead of using ChooseThroughDialog.
  answer.thenLook([&](platform::Dialog& d) {
    for (int item : {13, 14, 7, 8}) seen.emplace_back(d.itemEnabled(item), d.itemValue(item));
  });
  answer.thenHit(kOk);
  host.script().push(answer);
  CMDWoodcut(CMDParams(0, 0, true));
  host.script().clear();
  const WoodcutSettings& g = woodcut_settings();
  EXPECT_EQ(g.output_black, 0);
  EXPECT_EQ(g.output_color, 1);
  EXPECT_EQ(g.color_source, 1);
  EXPECT_EQ(g.n_colors, 3);
  EXPECT_EQ(g.erosion_time, 2);
  EXPECT_FLOAT_EQ(g.black_edge, 20.0f);
  EXPECT_FLOAT_EQ(g.erosion_edge, 5.0f);
  EXPECT_FLOAT_EQ(g.heaviness, 0.75f);
  EXPECT_FLOAT_EQ(g.color_edge, 1.0f);
  // The entries are indexed below, so a look that did not run has to end the test here.
  ASSERT_EQ(seen.size(), 4u);
  // Radios 13 and 14 must show exactly the preset's colour source, the second one on.
  EXPECT_EQ(seen[0].second, 0);
  EXPECT_EQ(seen[1].second, 1) << "From Image";
  EXPECT_EQ(seen[2].second, 0) << "black output off";
  EXPECT_EQ(seen[3].second, 1) << "colour output on";
  ASSERT_EQ(Frames(), 1) << "OK runs the chosen settings in one step";
  undo(false);
  while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
  // The effect has been undone, so the preview works on the original picture with the preset's
  // settings still in force.
  ExpectPaneLikeReference(woodcut_rect, "woodcut_pane_preset.png");
}

TEST_F(EffectPresetsTest, ASketchPresetRoundTripsAndAFactoryNameStoresUnderItsKey) {
  g_factory = true;
  sketch_settings().sensitivity = 3.0f;
  // Stores the factory preset directly under its key, without the dialog, and with a sensitivity
  // of 3.0 that neither the defaults above nor the later preset supply.
  ASSERT_TRUE(save_resource(
      kSketchPresetType, "sk-fine", g_file, kSketchPresetSize,
      [](std::span<uint8_t> body) { std::memcpy(body.data(), &sketch_settings(), kSketchPresetSize); },
      nullptr, 0));
  SketchSettings mine;
  // These values are exact in binary, so the byte comparison at the end is exact too.
  mine.sensitivity = 2.5f;
  mine.smoothing = 4.0f;
  mine.grain = 0.5f;
  mine.threshold_high = 0.625f;
  mine.threshold_low = 0.25f;
  sketch_settings() = mine;
  // A name of 40 characters is kept with its first 31.
  SaveThroughDialog(CMDSketch, resources::kDlogSketch, kSketchSave,
                    "Soft graphite on rough paper, 40 chars!");
  // The cut falls inside the number 40: its first digit is the 31st character.
  const std::string cut = "Soft graphite on rough paper, 4";
  EXPECT_EQ(Stored(kSketchPresetType), (std::vector<std::string>{"sk-fine", cut}));

  // Back to the defaults, so that the values checked next must have come through the pop-up.
  sketch_settings() = SketchSettings{};
  ChooseThroughDialog(CMDSketch, resources::kDlogSketch, kSketchPopup, 2);
  EXPECT_FLOAT_EQ(sketch_settings().sensitivity, 2.5f);
  EXPECT_FLOAT_EQ(sketch_settings().smoothing, 4.0f);
  EXPECT_FLOAT_EQ(sketch_settings().grain, 0.5f);
  EXPECT_FLOAT_EQ(sketch_settings().threshold_high, 0.625f);
  EXPECT_FLOAT_EQ(sketch_settings().threshold_low, 0.25f);

  ChooseThroughDialog(CMDSketch, resources::kDlogSketch, kSketchPopup, 1);
  EXPECT_FLOAT_EQ(sketch_settings().sensitivity, 3.0f) << "the factory preset, shown by its display name";

  // Saving under the factory preset's display name asks, then replaces it under its key.
  sketch_settings() = mine;
  SaveThroughDialog(CMDSketch, resources::kDlogSketch, kSketchSave, "Fine Pencil");
  // The question names the key although the display name was typed, which shows that the lookup
  // ran before the search for an existing preset.
  EXPECT_EQ(g_asked, std::vector<std::string>{"sk-fine"});
  // The replaced preset now comes last in index order, so the pop-up item chosen below is 2 and no
  // longer 1.
  EXPECT_EQ(Stored(kSketchPresetType), (std::vector<std::string>{cut, "sk-fine"}))
      << "one resource of the key";
  sketch_settings() = SketchSettings{};
  ChooseThroughDialog(CMDSketch, resources::kDlogSketch, kSketchPopup, 2);
  EXPECT_FLOAT_EQ(sketch_settings().sensitivity, 2.5f);

  // Big-endian floats on the disk.
  std::vector<char> record;
  // The order on the disk is sensitivity, smoothing, grain, high threshold, low threshold; 2.5f
  // starts the record as 40 20 00 00.
  for (float f : {2.5f, 4.0f, 0.5f, 0.625f, 0.25f}) PutBig(record, f);
  EXPECT_TRUE(Contains(Reopened(), record));
}

TEST_F(EffectPresetsTest, AReplacementWhoseWriteFailsKeepsTheOldPreset) {
  woodcut_settings().black_edge = 30.0f;
  SaveThroughDialog(CMDWoodcut, resources::kDlogWoodcut, kWoodcutSave, "Heavy ink");
  // Writing fails while sync, close and rename stay real. The table is static because the setter
  // is given its address, which must outlive this call and last until Reopened puts the normal
  // functions back.
  static const platform::AtomicWriteIO kFull{FailingWrite, ::fsync, ::close, ::rename};
  platform::SetAtomicWriteIO(&kFull);
  woodcut_settings().black_edge = 60.0f;
  SaveThroughDialog(CMDWoodcut, resources::kDlogWoodcut, kWoodcutSave, "Heavy ink");
  EXPECT_EQ(g_asked, std::vector<std::string>{"Heavy ink"}) << "the replacement was asked for";
  // Discards what is in memory and loads the file again, so the checks below see what survived on
  // the disk.
  Reopened();
  EXPECT_EQ(Stored(kWoodcutPresetType), std::vector<std::string>{"Heavy ink"});
  // Neither the stored 30 nor the attempted 60, so the value read back tells which preset the file
  // holds.
  woodcut_settings().black_edge = 1.0f;
  ASSERT_TRUE(restore_resource(kWoodcutPresetType, "Heavy ink", g_file, woodcut_preset_unpacker, false));
  EXPECT_FLOAT_EQ(woodcut_settings().black_edge, 30.0f) << "the old preset is whole";
}

TEST_F(EffectPresetsTest, AShortBodyChangesNothing) {
  struct Case {
    void (*apply)(std::span<const uint8_t>);
    size_t size;
  } const cases[] = {{woodcut_preset_unpacker, kWoodcutPresetSize - 1},
                     {sketch_preset_unpacker, kSketchPresetSize - 1}};
  for (const Case& c : cases) {
    // One byte too few, all 0xFF. Four such bytes make a NaN, which equals nothing, so a single
    // float taken from the body would fail the checks.
    const std::vector<uint8_t> body(c.size, 0xFF);
    c.apply(body);
    EXPECT_FLOAT_EQ(woodcut_settings().black_edge, WoodcutSettings{}.black_edge);
    EXPECT_FLOAT_EQ(sketch_settings().sensitivity, SketchSettings{}.sensitivity);
  }
}

TEST_F(EffectPresetsTest, ThePresetsOfOursShipInRange) {
  const std::int16_t shipped =
      ResourceStore::Instance().OpenFile(BinaryDir() + "/resources/Presets", platform::kResPermRead);
  ASSERT_NE(shipped, -1) << "the shipped presets file is missing";
  std::vector<std::string> names;
  {
    // The block ends the scope before the presets are restored; restore_resource is given the file
    // explicitly.
    platform::CurrentResourceFileScope scope(shipped);
    // Woodcut's names are collected first, so the loop below can take indexes 0 to 2 as Woodcut
    // and 3 to 5 as Sketch. A different split would make restore_resource look for a name under
    // the wrong type.
    for (platform::ResType type : {kWoodcutPresetType, kSketchPresetType})
      for (int i = 1; i <= ResourceStore::Instance().CountOne(type); ++i) {
        platform::ResourceHandle res = ResourceStore::Instance().GetOneIndexed(type, i);
        ASSERT_TRUE(res);
        names.push_back(res->name());
        ResourceStore::Instance().Release(res);
      }
  }
  ASSERT_EQ(names.size(), 6u);
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    if (i < 3) {
      ASSERT_TRUE(restore_resource(kWoodcutPresetType, names[i], shipped, woodcut_preset_unpacker, false));
      const WoodcutSettings& g = woodcut_settings();
      // With both outputs off a preset would draw nothing, so at least one has to be on.
      EXPECT_TRUE(g.output_black || g.output_color);
      EXPECT_TRUE(g.n_colors >= 1 && g.n_colors <= 256 && g.erosion_time >= 0 && g.erosion_time <= 20);
      EXPECT_TRUE(g.heaviness >= 0 && g.heaviness <= 1 && g.black_edge >= 1 && g.black_edge <= 100);
    } else {
      ASSERT_TRUE(restore_resource(kSketchPresetType, names[i], shipped, sketch_preset_unpacker, false));
      const SketchSettings& g = sketch_settings();
      EXPECT_TRUE(g.sensitivity >= 1 && g.sensitivity <= 4 && g.smoothing >= 1 && g.smoothing <= 6);
      EXPECT_TRUE(g.grain >= 0 && g.grain <= 2 && g.threshold_low <= g.threshold_high);
    }
  }
  ResourceStore::Instance().CloseFile(shipped);
}

// The pitch is the size plus 2. For 16 colours in 408 x 44 a pitch of 25 puts all in one row, 400
// wide; 26 would fit 15 in a row and need a second row, 52 high. For 256 a pitch of 7 gives 58
// columns and 6 rows, while 8 gives 51 * 5 = 255, one too few.
TEST(WoodcutSwatches, TheLargestSizeAtWhichAllFit) {
  struct Case {
    short width, height, n;
    WoodcutSwatchLayout layout;
  } const cases[] = {
      {408, 44, 16, {23, 25, 16, 1}},  // the dialog's palette, one row
      {408, 44, 256, {5, 7, 58, 6}},   // all of them
      {10, 10, 1, {8, 10, 1, 1}},      // one colour fills the rectangle
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    const WoodcutSwatchLayout got = woodcut_swatch_layout(c.width, c.height, c.n);
    EXPECT_EQ(got.size, c.layout.size);
    EXPECT_EQ(got.pitch, c.layout.pitch);
    EXPECT_EQ(got.columns, c.layout.columns);
    EXPECT_EQ(got.rows, c.layout.rows);
    EXPECT_GE(got.columns * got.rows, c.n);
  }
}

// Swatch i owns columns 25 * i to 25 * i + 24, frame included: 24 is still swatch 0, 25 is swatch
// 1, 399 is swatch 15 and 400 is past the end. Points are written vertical first.
TEST(WoodcutSwatches, APressFindsTheSwatchWithinItsFrame) {
  const Rect r{0, 0, 44, 408};  // 16 swatches of 23 at a pitch of 25, from (1, 1)
  struct Case {
    short v, h, swatch;
  } const cases[] = {
      {10, 10, 0},   {0, 0, 0},    {10, 24, 0},    // inside and on the frame
      {10, 25, 1},   {24, 49, 1},  {10, 399, 15},  // the next one's frame, the last one
      {10, 400, -1}, {25, 10, -1},                 // past the last one, below the row
  };
  for (const Case& c : cases)
    EXPECT_EQ(woodcut_swatch_at(r, 16, Point{c.v, c.h}), c.swatch) << c.v << "," << c.h;
  // With three colours the height limits the pitch to 44, so the swatches end at column 132 and
  // 300 lies beyond them.
  EXPECT_EQ(woodcut_swatch_at(r, 3, Point{10, 300}), -1) << "only n swatches exist";
}

TEST(WoodcutSwatches, TheNearestFillColourTheFirstOfEquals) {
  const uint32_t fill[] = {0x000000, 0xFF0000, 0x00FF00, 0xFF0000};
  struct Case {
    uint32_t rgb;
    // The count n limits the search: pure red is entry 1 among four colours, but entry 0 when only
    // the first is considered. 0x7F0000 is 127 from black and 128 from red, so black wins.
    short n, nearest;
  } const cases[] = {{0x101010, 4, 0}, {0xF00000, 4, 1}, {0x00E010, 4, 2},
                     {0x7F0000, 4, 0}, {0xFF0000, 4, 1}, {0xFF0000, 1, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(woodcut_nearest_fill(c.rgb, fill, c.n), c.nearest) << std::hex << c.rgb;
}

// One scripted visit to the dialog walks through every step in order: select, repaint, pick from
// the preview, switch off both outputs, cancel. The look steps copy the state out while the dialog
// is open, and the checks follow after it has closed.
TEST_F(EffectPresetsTest, WoodcutsPaletteIsChosenRepaintedAndDimmed) {
  // The palette as it stands: six known colours.
  woodcut_settings().color_source = 2;
  woodcut_settings().n_colors = 6;
  const uint32_t colours[] = {0x203040, 0xFFF0C0, 0x808080, 0x2040C0, 0xC04020, 0x40C040};
  // Match and fill start equal, so a later difference shows which of the two a step changed.
  for (short i = 0; i < 6; ++i) woodcut_palette().match[i] = woodcut_palette().fill[i] = colours[i];
  colour_hooks().choose_local_color = [](uint32_t, uint32_t* out, const char*) {
    *out = 0x00FF8000;
    return true;
  };
  // -2 means the look step has not run; it differs from -1, the answer for no swatch.
  short picked = -2, repainted = -2, dropped = -2;
  uint32_t picker = 0, dropped_pixel = 0;
  std::vector<bool> dimmed;  // after box 8, then box 7: the six sliders, then radio 13
  platform::DialogAnswer answer;
  answer.templateId = resources::kDlogWoodcut;
  answer.thenLook([&](platform::Dialog& d) {
    const platform::Rect p = d.itemRect(kWoodcutPaletteItem);
    // The dialog's palette holds six swatches of 42 at a pitch of 44: the third one's middle.
    g_press = Point{short(p.y + 20), short(p.x + 1 + 2 * 44 + 20)};
  });
  answer.thenHit(kWoodcutPaletteItem);
  answer.thenLook([&](platform::Dialog& d) {
    // Choosing a swatch also loads its fill into the current colour, which is checked after the
    // dialog as 0x808080.
    picked = woodcut_selected_swatch();
    picker = fore_rgb_color;
    // Brings the composed screen up to date before its pixels are read.
    backend.screen().compose();
    const std::string reference = TestDataDir() + "/woodcut_dialog_swatch.png";
    if (std::getenv("JOT_WRITE_REFERENCES")) {
      std::string error;
      EXPECT_TRUE(platform::writePng(backend.screen().surface(), reference, error)) << error;
      return;
    }
    platform::ImageCompareOptions options;
    options.tolerance = 24;
    const platform::ImageCompareResult same =
        platform::compareWithReference(backend.screen().surface(), reference, options);
    EXPECT_TRUE(same.same) << same.message;
    (void)d;
  });
  answer.thenHit(kWoodcutPaletteItem);  // the chosen one again: the chooser repaints it
  answer.thenLook([&](platform::Dialog&) { repainted = woodcut_selected_swatch(); });
  // The dropper: Control held over the preview.
  answer.thenLook([&](platform::Dialog& d) {
    const platform::Rect pane = d.itemRect(3);
    g_press = Point{short(pane.y + pane.height / 2), short(pane.x + pane.width / 2)};
    // Takes the pixel under the press in advance, so that the expected swatch can be worked out
    // independently afterwards.
    EXPECT_TRUE(preview_get_pixel(g_press, &dropped_pixel));
    // The modifiers must be in place before the scripted press on the preview, which reads them to
    // tell a dropper press from an ordinary one.
    effect_dialogs_state().last_modifiers = 0x0100;
  });
  answer.thenHit(3);
  answer.thenLook([&](platform::Dialog&) { dropped = woodcut_selected_swatch(); });
  // Box 8 switches the colour output off, and box 7 below the black output. The first dims the
  // colour sliders and the radio, the second the remaining sliders too.
  answer.thenHit(8);
  answer.thenLook([&](platform::Dialog& d) {
    for (slider* s : effect_dialogs_state().effect_command.sliders) dimmed.push_back(s->disabled);
    dimmed.push_back(!d.itemEnabled(13));
  });
  answer.thenHit(7);
  answer.thenLook([&](platform::Dialog& d) {
    for (slider* s : effect_dialogs_state().effect_command.sliders) dimmed.push_back(s->disabled);
    dimmed.push_back(!d.itemEnabled(13));
  });
  answer.thenHit(kCancel);
  host.script().push(answer);
  CMDWoodcut(CMDParams(0, 0, true));
  EXPECT_TRUE(host.script().empty());
  host.script().clear();
  EXPECT_EQ(picked, 2);
  EXPECT_EQ(picker, 0x808080u) << "the picker edits the chosen fill colour";
  EXPECT_EQ(repainted, 2);
  EXPECT_EQ(woodcut_palette().fill[2], 0x00FF8000u) << "repainted by the chooser, kept after Cancel";
  EXPECT_EQ(woodcut_palette().match[2], 0x808080u) << "its match colour stays";
  uint32_t fills[6];
  std::copy_n(woodcut_palette().fill, 6, fills);
  // The repaint came before the dropper, so the fills compared here already include the orange of
  // swatch 2. The mask removes the pixel's top byte.
  EXPECT_EQ(dropped, woodcut_nearest_fill(dropped_pixel & 0x00FFFFFFu, fills, 6));
  EXPECT_EQ(dimmed, (std::vector<bool>{false, false, false, false, true, true, true,  // colour off
                                       true, true, true, true, true, true, true}))    // black off too
      << "sliders 9-12, 15, 16, then the radios";
  EXPECT_EQ(Frames(), 0);
  // Cancel restores the settings but not the palette, whose repainted fill was checked above.
  EXPECT_EQ(woodcut_settings().output_color, 1) << "Cancel put the outputs back";
}

// The order of the cases matters: the first must leave the file without a preset, and the second
// then adds the one with the empty name.
TEST_F(EffectPresetsTest, ReturnSavesUnderAnEmptyNameWhereOkCannot) {
  struct Case {
    const char* how;
    bool by_return;  // else a press on the dimmed OK
    std::vector<std::string> stored;
  } const cases[] = {
      {"OK is dimmed while the name is empty", false, {}},
      {"Return accepts the empty name", true, {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // Save opens the name dialog; the Cancel after it closes Woodcut's dialog once the name dialog
    // is gone.
    platform::DialogAnswer effect = platform::DialogAnswer::hit(kWoodcutSave, resources::kDlogWoodcut);
    effect.thenHit(kCancel);
    host.script().push(effect);
    platform::DialogAnswer name;
    name.templateId = short(kPresetNameDialog);
    name.type(kNameField, "");
    if (c.by_return) {
      // The key goes in through the backend, so it passes through the dialog's own key handling
      // instead of being scripted as a press on OK.
      name.thenLook([&](platform::Dialog&) {
        platform::Event key;
        key.type = platform::EventType::KeyDown;
        key.keyCode = platform::kKeyReturn;
        key.character = U'\r';
        backend.inject(key);
      });
    } else {
      // A press on the dimmed button has no effect, so the dialog stays open until the Cancel
      // below.
      name.thenHit(kOk);
    }
    name.thenHit(kCancel);  // ends the dialog when the name was not taken
    host.script().push(name);
    CMDWoodcut(CMDParams(0, 0, true));
    EXPECT_TRUE(host.script().empty());
    host.script().clear();
    EXPECT_EQ(Stored(kWoodcutPresetType), c.stored);
  }
  Reopened();
  EXPECT_EQ(Stored(kWoodcutPresetType), std::vector<std::string>{""}) << "the empty name is kept on the disk";
  EXPECT_EQ(Frames(), 0);
}

// A press outside the dialog changes the current colour, and the open dialog must notice it. With
// no swatch selected the palette stays as it was; with one selected, its fill takes the new
// colour, in the data and on the screen.
TEST_F(EffectPresetsTest, TheColourPickerBehindTheDialogRepaintsTheSelectedSwatch) {
  woodcut_settings().color_source = 2;
  woodcut_settings().n_colors = 6;
  const uint32_t colours[] = {0x203040, 0xFFF0C0, 0x808080, 0x2040C0, 0xC04020, 0x40C040};
  for (short i = 0; i < 6; ++i) woodcut_palette().match[i] = woodcut_palette().fill[i] = colours[i];
  // The colour picker stands behind the dialog: a press there sets the current colour.
  static uint32_t s_picked = 0;
  host.setForeignEventHandler([](platform::Dialog&, platform::Event& e) {
    if (e.type == platform::EventType::MouseDown) fore_rgb_color = s_picked;
  });
  const auto pressPicker = [&](uint32_t rgb) {
    // Set before the events are injected, because the handler reads it when the press is
    // delivered.
    s_picked = rgb;
    platform::Event down;
    down.type = platform::EventType::MouseDown;
    down.button = 1;
    down.where = {4, 760};  // the screen's corner, away from the centred dialog
    backend.inject(down);
    platform::Event up = down;
    up.type = platform::EventType::MouseUp;
    backend.inject(up);
  };
  std::vector<uint32_t> fills;  // swatch 2 after each step
  uint32_t drawn = 0;           // the middle of swatch 2 on the screen
  platform::DialogAnswer answer;
  answer.templateId = resources::kDlogWoodcut;
  answer.thenLook([&](platform::Dialog& d) {
    // Injected before a swatch is selected; the next look step records that fill 2 is still
    // 0x808080.
    pressPicker(0x0000FF);  // no swatch chosen yet: the palette stays
    const platform::Rect p = d.itemRect(kWoodcutPaletteItem);
    g_press = Point{short(p.y + 20), short(p.x + 1 + 2 * 44 + 20)};
  });
  answer.thenLook([&](platform::Dialog&) { fills.push_back(woodcut_palette().fill[2]); });
  answer.thenHit(kWoodcutPaletteItem);
  // The press gets a step of its own. The dialog handles the injected events after this step
  // returns, so the result is read in the following one.
  answer.thenLook([&](platform::Dialog&) { pressPicker(0x123456); });
  answer.thenLook([&](platform::Dialog& d) {
    fills.push_back(woodcut_palette().fill[2]);
    backend.screen().compose();
    const platform::Rect p = d.itemRect(kWoodcutPaletteItem);
    const platform::Rect content = d.contentBounds();
    // The content's origin, the palette's position in it and the offset into swatch 2 add up to a
    // screen position. The top byte is masked off to compare the colour alone.
    drawn =
        backend.screen().surface().row(content.y + p.y + 20)[content.x + p.x + 1 + 2 * 44 + 20] & 0x00FFFFFFu;
  });
  answer.thenHit(kCancel);
  host.script().push(answer);
  CMDWoodcut(CMDParams(0, 0, true));
  EXPECT_TRUE(host.script().empty());
  host.script().clear();
  // The first entry is from the press without a selection, the second from the press with swatch 2
  // selected.
  EXPECT_EQ(fills, (std::vector<uint32_t>{0x808080, 0x123456}));
  EXPECT_EQ(drawn, 0x123456u) << "the palette is drawn again with the new colour";
  EXPECT_EQ(woodcut_palette().fill[1], 0xFFF0C0u) << "only the selected swatch changes";
  EXPECT_EQ(woodcut_palette().fill[2], 0x123456u) << "kept after Cancel, as the palette always is";
  EXPECT_EQ(woodcut_palette().match[2], 0x808080u);
  EXPECT_EQ(Frames(), 0);
}

}  // namespace
}  // namespace effecttest
