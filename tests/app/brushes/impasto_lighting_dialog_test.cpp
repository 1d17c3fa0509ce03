// Canvas ▸ Surface Lighting as a user meets it, headless: a click on the sphere adds a light and a
// drag moves it, the dialog as then drawn matches its reference; OK keeps the lights and records
// the lighting, Cancel puts back the lights and the impasto's visibility as they were.
// Run with JOT_WRITE_REFERENCES=1 to write the reference anew (then look at it before keeping it).
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "TestPaths.h"
#include "app/brushes/ImpastoLightingDialog.h"
#include "app/colour/ChooseColorDialog.h"
#include "app/dialogs/DialogServices.h"
#include "base/ResourceStore.h"
#include "colour/ColourHooks.h"
#include "framework/BundleResources.h"
#include "framework/StringTable.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoSave.h"
#include "picture/hooks/ScopedHook.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/surfaces/Png.h"
#include "raster/RIP.h"
#include "scripting/sessions/SessionChannel.h"
#include "strokes/EmapImpasto.h"
#include "strokes/ImpastoTokens.h"

namespace {

const std::string kProgramResources = BinaryDir() + "/resources/Jotterine.rsrc";
constexpr int kPreviewItem = 7, kSwatchItem = 12;
// The colour chooser and its items.
constexpr int16_t kChooser = 140;
constexpr int kChooserOk = 1, kChooserCancel = 2, kRed = 6, kGreen = 8, kBlue = 10;

class ImpastoLightingDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GE(store.OpenFile(kProgramResources, platform::kResPermRead), 0) << kProgramResources;
    // The sliders' titles come from the program's string table.
    Vonti::Tessary::Framework::SetBundleResourceFolder(BinaryDir() + "/resources");
    Vonti::Tessary::Framework::String::Table::finalize();
    platform::DialogHost::setCurrent(&host);
    ASSERT_TRUE(RIP_init());
    ASSERT_TRUE(init_undo_vector(4));
    doc = make_picture(40, 60, TKVStringUTF8(), 0x00FFFFFF, false);
    ASSERT_NE(doc, nullptr);
    doc->is_document = true;
    canvas::main_buffer = doc;
    ASSERT_TRUE(create_impasto(doc));
    lighting = static_cast<emap_impasto*>(doc->impasto);
    ASSERT_EQ(lighting->nlights, 1);
  }
  void TearDown() override {
    host.setForeignEventHandler({});
    platform::DialogHost::setCurrent(nullptr);
    Vonti::Tessary::Framework::SetBundleResourceFolder("");
    Vonti::Tessary::Framework::String::Table::finalize();
    canvas::main_buffer = nullptr;
    delete doc;
    release_undo_vector();
    FcConfigSetCurrent(nullptr);  // the sliders' titles made a font configuration
  }
  // The screen point of (dx, dy) from the preview's top left, in the dialog that will open.
  platform::Point PreviewPoint(int dx, int dy) {
    auto probe = GetProbe();
    const platform::Rect content = probe->contentBounds(), preview = probe->itemRect(kPreviewItem);
    return {content.x + preview.x + dx, content.y + preview.y + dy};
  }
  // The dialog that will open, centred the same way.
  std::unique_ptr<platform::Dialog> GetProbe() {
    lighting->dialog_position[0] = emap_impasto::kCentred;
    return GetCenterDialogNoShow(host, 299);
  }
  void Inject(platform::EventType type, platform::Point at) {
    platform::Event e;
    e.type = type;
    e.button = 1;
    e.where = at;
    backend.inject(e);
  }
  // A click on the sphere at (dx, dy), then a drag of the new light's marker to (tx, ty).
  void AddAndDrag(int dx, int dy, int tx, int ty) {
    const platform::Point add = PreviewPoint(dx, dy), to = PreviewPoint(tx, ty);
    Inject(platform::EventType::MouseDown, add);
    Inject(platform::EventType::MouseUp, add);
    Inject(platform::EventType::MouseDown, add);
    Inject(platform::EventType::MouseMoved, {(add.x + to.x) / 2, (add.y + to.y) / 2});
    Inject(platform::EventType::MouseMoved, to);
    Inject(platform::EventType::MouseUp, to);
  }

  platform::HeadlessBackend backend{640, 480};
  platform::ResourceStore store;
  platform::DialogHost host{backend, store};
  canvas* doc = nullptr;
  emap_impasto* lighting = nullptr;
  // The swatch opens the program's colour chooser, as start-up installs it.
  ScopedHook<bool (*)(uint32_t, uint32_t*, const char*)> chooser{
      colour_hooks().choose_local_color,
      [](uint32_t rgb, uint32_t* out, const char* prompt) { return choose_local_color(rgb, out, prompt); }};
};

TEST_F(ImpastoLightingDialog, AnAddedLightDraggedAsDrawn) {
  AddAndDrag(120, 80, 140, 40);
  platform::Event outside;
  outside.type = platform::EventType::MouseDown;
  outside.where = {2, 2};
  backend.inject(outside);
  bool pictured = false;
  host.setForeignEventHandler([&](platform::Dialog&, platform::Event& e) {
    if (e.type != platform::EventType::MouseDown || pictured) return;
    pictured = true;
    backend.screen().compose();
    const std::string reference = TestDataDir() + "/impasto-lighting-dialog.png";
    if (std::getenv("JOT_WRITE_REFERENCES")) {
      std::string error;
      ASSERT_TRUE(platform::writePng(backend.screen().surface(), reference, error)) << error;
      return;
    }
    platform::ImageCompareOptions options{24, ScratchRoot().string()};
    const platform::ImageCompareResult r =
        platform::compareWithReference(backend.screen().surface(), reference, options);
    EXPECT_TRUE(r.same) << r.message;
  });
  EXPECT_EQ(impasto_dialog(host, doc), 1) << "the default item, OK, ends it";
  EXPECT_TRUE(pictured);
  ASSERT_EQ(lighting->nlights, 2);
  EXPECT_EQ(lighting->current_light, 1);
}

TEST_F(ImpastoLightingDialog, OkKeepsTheLightsAndCancelPutsThemBack) {
  struct Case {
    const char* what;
    bool cancelled;
  } const kCases[] = {{"OK", false}, {"Cancel", true}};
  for (auto const& c : kCases) {
    const emap_impasto before = *lighting;
    const uint8_t shown = doc->show_impasto;
    AddAndDrag(30, 30, 230, 80);  // dragged out past the sphere's rim
    // A click on "Show impasto", then the answer.
    auto probe = GetProbe();
    const platform::Rect content = probe->contentBounds(), box = probe->itemRect(14);
    const platform::Point check{content.x + box.x + 6, content.y + box.y + box.height / 2};
    Inject(platform::EventType::MouseDown, check);
    Inject(platform::EventType::MouseUp, check);
    if (c.cancelled) host.script().push(platform::DialogAnswer::hit(2, 299));
    SessionChannelPtr writer = open_memory_writer(true);
    EXPECT_EQ(impasto_dialog(host, doc), c.cancelled ? 0 : 1) << c.what;
    const auto bytes = memory_stream_bytes(*writer);
    if (c.cancelled) {
      EXPECT_EQ(lighting->nlights, before.nlights) << c.what;
      EXPECT_EQ(std::memcmp(lighting->lights, before.lights, sizeof before.lights), 0) << c.what;
      EXPECT_EQ(doc->show_impasto, shown) << c.what;
      EXPECT_TRUE(bytes.empty()) << c.what << ": nothing recorded";
    } else {
      ASSERT_EQ(lighting->nlights, before.nlights + 1) << c.what;
      const illuminant& added = lighting->lights[before.nlights];
      EXPECT_NEAR(added.z, -1, 1e-5) << "dragged past the rim: the light from behind";
      EXPECT_FLOAT_EQ(added.brightness, 1.2f);
      EXPECT_NE(doc->show_impasto, shown);
      // The lighting, then the changed visibility.
      ASSERT_GE(bytes.size(), impasto_lighting_length(lighting->nlights) + 10) << c.what;
      EXPECT_EQ(bytes[0] << 8 | bytes[1], kTokenImpastoLighting);
      const size_t next = impasto_lighting_length(lighting->nlights);
      EXPECT_EQ(bytes[next] << 8 | bytes[next + 1], 298);
    }
  }
}

TEST_F(ImpastoLightingDialog, TheSwatchChoosesTheCurrentLightsColour) {
  // The chooser opens on the light's colour; OK with 255, 128, 0 typed lights it so, Cancel
  // leaves it.
  struct Case {
    const char* what;
    bool typed, chosen;
    float red, green, blue;
  } const kCases[] = {
      {"shown and kept", false, true, 1, 128 / 255.f, 64 / 255.f},
      {"typed and chosen", true, true, 1, 128 / 255.f, 0},
      {"typed and cancelled", true, false, 1, 0.5f, 0.25f},
  };
  for (auto const& c : kCases) {
    illuminant& light = lighting->lights[0];
    light.red = 1, light.green = 0.5f, light.blue = 0.25f;
    platform::DialogAnswer chooser;
    chooser.templateId = kChooser;
    if (c.typed)
      chooser.type(kRed, "255")
          .type(kGreen, "128")
          .type(kBlue, "0")
          .thenHit(kRed)
          .thenHit(kGreen)
          .thenHit(kBlue);
    std::string shown;
    chooser.thenLook([&](platform::Dialog& d) {
      shown = d.itemText(kRed) + " " + d.itemText(kGreen) + " " + d.itemText(kBlue);
    });
    chooser.thenHit(c.chosen ? kChooserOk : kChooserCancel);
    host.script().push(platform::DialogAnswer::hit(kSwatchItem, 299).thenHit(1));
    host.script().push(chooser);
    EXPECT_EQ(impasto_dialog(host, doc), 1) << c.what;
    EXPECT_TRUE(host.script().empty()) << c.what;
    if (!c.typed) {
      EXPECT_EQ(shown, "255 128 64") << "the chooser opens on the light's colour";
    }
    EXPECT_FLOAT_EQ(light.red, c.red) << c.what;
    EXPECT_FLOAT_EQ(light.green, c.green) << c.what;
    EXPECT_FLOAT_EQ(light.blue, c.blue) << c.what;
  }
}

}  // namespace
