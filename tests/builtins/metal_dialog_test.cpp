// The liquid-metal dialog answered headless on a fixture layer: as drawn, a create drag in the
// document kept by OK, Cancel leaving no trace, OK on an existing layer one undo step, the
// clone-source map falling back with its alert, Reset, Clear, and a document with the layer
// saved and reopened rendering the same; damaged data refused and kept.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "TestPaths.h"
#include "base/Event.h"
#include "builtins/frame/BuiltinHooks.h"
#include "builtins/metal/LiquidMetal.h"
#include "framework/StringTable.h"
#include "documents/riff/PluginLayerState.h"
#include "documents/riff/RiffOpen.h"
#include "documents/riff/RiffStream.h"
#include "documents/riff/RiffWrite.h"
#include "kvcore/files/KVByteStreams.h"
#include "metal_fixture.h"
#include "picture/model/UndoRedo.h"
#include "platform/dialogs/Dialog.h"
#include "plugins/PictureSuite.h"
#include "plugins/PluginLayerChunks.h"
#include "plugins/PluginResults.h"
#include "raster/MemoryHelpers.h"

using namespace metaltest;

namespace {

// Runs the metal dialog against a script of item hits and looks that is queued before the dialog
// starts and played while it is up. A look gets the live dialog and queues events, sets items or
// reads state; after queued events the tests make a further hit before they read the result. The
// dialog edits a list of metaballs and a field. OK packs the metaballs into the layer's record,
// and Cancel leaves record, pixels and field as they were. The alerts raised on the way are
// collected here.
struct Alerts {
  static std::vector<std::pair<short, short>>& seen() {
    static std::vector<std::pair<short, short>> s;
    return s;
  }
  static void record(short list, short entry) { seen().emplace_back(list, entry); }
};

// The two hook members are constructed before SetUp replaces the hooks and destroyed after
// TearDown, so they span the whole time in which the replacements are installed.
class MetalDialog : public MetalLayer {
 protected:
  static void SetUpTestSuite() {
    MetalLayer::SetUpTestSuite();
    ASSERT_TRUE(riff_init());
  }
  void SetUp() override {
    MetalLayer::SetUp();
    install_plugin_layer_state_hooks();
    builtin_plugin_hooks().stop_alert = Alerts::record;
    Alerts::seen().clear();
    // The sliders' and tools' names as shipped.
    ASSERT_TRUE(Vonti::Tessary::Framework::String::Table::instance().load(
        SourceDir() + "/resources/locale/en/StringData.xml"));
  }
  void TearDown() override {
    // main_buffer goes back to the fixture's document before the reopened one is deleted, so the
    // base teardown does not meet a dangling pointer. Keeping the canvas in a member makes this
    // work also when an assertion leaves the test early.
    if (read) {
      if (canvas::main_buffer == read) canvas::main_buffer = doc;
      delete read;
      read = nullptr;
    }
    Vonti::Tessary::Framework::String::Table::finalize();
    MetalLayer::TearDown();
  }
  void Drag(int x0, int y0, int x1, int y1) {
    auto at = [&](platform::EventType type, int x, int y) {
      platform::Event e;
      e.type = type;
      e.where = {x, y};
      e.button = 1;
      dialogs.backend.inject(e);
    };
    at(platform::EventType::MouseDown, x0, y0);
    at(platform::EventType::MouseMoved, (x0 + x1) / 2, (y0 + y1) / 2);
    at(platform::EventType::MouseUp, x1, y1);
  }
  void Key(char32_t c) {
    platform::Event e;
    e.type = platform::EventType::KeyDown;
    e.character = c;
    dialogs.backend.inject(e);
  }
  platform::Surface Shot(platform::Dialog const& d) {
    dialogs.backend.screen().compose();
    platform::Rect const frame = d.windowBounds();
    platform::Surface const& screen = dialogs.backend.screen().surface();
    platform::Surface shot(frame.width, frame.height);
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x) shot.setPixel(x, y, screen.pixel(frame.x + x, frame.y + y));
    return shot;
  }
  int32_t Run(platform::DialogAnswer answer, bool is_new, cruiser_plugin* on = nullptr) {
    // Queued first, because the call below does not return until the dialog has been answered.
    dialogs.host.script().push(std::move(answer));
    return LiquidMetal::liquid_metal_dialog(on ? on : layer, is_new, nullptr);
  }
  // A new layer with one metaball dragged out with the create tool, kept by OK.
  void MakeMetal() {
    auto answer = platform::DialogAnswer::hit(11, LiquidMetal::kDialogId).thenLook([&](platform::Dialog&) {
      Drag(14, 12, 22, 12);
    });
    // Item 11 picks the create tool and item 1 is OK. The second hit on 11 stands between the
    // queued drag and OK, so that the drag is handled while the dialog is still up.
    answer.thenHit(11).thenHit(1);
    ASSERT_EQ(Run(answer, true), 0);
  }
  // The top byte counts transparency, with 0 for opaque and 0xFF for clear, so partly transparent
  // pixels are left out.
  static int Opaque(std::vector<uint32_t> const& pixels) {
    int n = 0;
    for (uint32_t p : pixels) n += (p >> 24) == 0 ? 1 : 0;
    return n;
  }
  std::vector<float> WholeField() const {
    std::vector<float> out;
    for (short y = 0; y < kDocHeight; ++y)
      for (short x = 0; x < kDocWidth; ++x) out.push_back(Field(x, y));
    return out;
  }
  ScopedRestore<BuiltinPluginHooks> hooks{builtin_plugin_hooks()};
  ScopedRestore<PluginLayerStateHooks> state_hooks{plugin_layer_state_hooks()};
  canvas* read = nullptr;
};

TEST_F(MetalDialog, LooksAsItsReference) {
  platform::DialogAnswer answer;
  // An answer that begins with a hit is given the dialog's id there; this one begins with a look
  // and needs it set by hand.
  answer.templateId = LiquidMetal::kDialogId;
  answer.thenLook([&](platform::Dialog& d) {
    referencescreens::ExpectLikeReference(Shot(d), "metal_dialog.png", 24, "jot-image-diffs");
  });
  answer.thenHit(18);
  EXPECT_EQ(Run(answer, true), kPluginCancelled);
}

TEST_F(MetalDialog, ACreateDragIsKeptByOkWithItsMetaball) {
  MakeMetal();
  std::vector<uint8_t> const record = Record(layer);
  // A fixed header and trailer with one packed metaball between them. Byte 1 holds the tool and
  // byte 7 the number of metaballs.
  ASSERT_EQ(record.size(), LiquidMetal::kHeaderSize + LiquidMetal::kPackedBall + LiquidMetal::kTrailerSize);
  EXPECT_EQ(record[1], 1) << "the create tool";
  EXPECT_EQ(record[7], 1) << "one metaball";
  EXPECT_GT(Opaque(Pixels()), 20);
  EXPECT_EQ(List().size(), 0u) << "the list lives only while the dialog is up";
  EXPECT_GT(Field(14, 12), 0.0f);
}

TEST_F(MetalDialog, CancelOnAnExistingLayerLeavesNoTrace) {
  MakeMetal();
  std::vector<uint8_t> const record = Record(layer);
  std::vector<uint32_t> const pixels = Pixels();
  std::vector<float> const field = WholeField();
  bool changed = false;
  auto answer = platform::DialogAnswer::hit(11, LiquidMetal::kDialogId).thenLook([&](platform::Dialog&) {
    Drag(6, 20, 6, 14);
  });
  // Shows that the edit was visible before Cancel. Without this the comparisons below would also
  // pass if the drag had done nothing.
  answer.thenHit(11).thenLook([&](platform::Dialog&) { changed = Pixels() != pixels; });
  answer.thenHit(18);
  EXPECT_EQ(Run(answer, false), kPluginCancelled);
  EXPECT_TRUE(changed);
  EXPECT_EQ(Record(layer), record);
  EXPECT_EQ(Pixels(), pixels);
  // Compared as well as the pixels, because a remainder too weak to show as metal would come out
  // only in a later edit.
  EXPECT_EQ(WholeField(), field);
}

TEST_F(MetalDialog, OkOnAnExistingLayerIsOneUndoStep) {
  MakeMetal();
  std::vector<uint8_t> const first = Record(layer);
  // The brush tool, then a second metaball; OK.
  auto answer = platform::DialogAnswer::hit(11, LiquidMetal::kDialogId).thenLook([&](platform::Dialog&) {
    Drag(6, 20, 6, 17);
  });
  // Item 13 switches to tool 3 before OK, so the single undo step has to take back both the longer
  // record and the changed tool byte.
  answer.thenHit(13).thenHit(1);
  ASSERT_EQ(Run(answer, false), 0);
  std::vector<uint8_t> const second = Record(layer);
  EXPECT_EQ(second.size(), first.size() + LiquidMetal::kPackedBall);
  EXPECT_EQ(second[1], 3);
  EXPECT_EQ(kdwUndo(), 0);
  EXPECT_EQ(Record(layer), first);
  EXPECT_EQ(kdwRedo(), 0);
  EXPECT_EQ(Record(layer), second);
}

TEST_F(MetalDialog, TheCloneSourceWithoutACloneIsReportedAndResetRestoresMapAndBoxes) {
  // The starting values are ones the checks below reject, so a look that did not run would make
  // the test fail.
  int shown_map = 0, handles = -1, map_after_reset = 0, handles_after_reset = -1;
  auto answer = platform::DialogAnswer::hit(16, LiquidMetal::kDialogId).thenLook([](platform::Dialog& d) {
    // This changes the control alone; the hit on 15 that follows makes the dialog act on it. Map 4
    // is the clone source, and as none is set the dialog alerts and returns to map 1.
    d.setItemValue(15, 4);
  });
  answer.thenHit(15).thenLook([&](platform::Dialog& d) {
    shown_map = d.itemValue(15);
    handles = d.itemValue(16);
    // Map 3 needs no clone source and raises no second alert. It gives Reset, item 2, something to
    // take back, as do the handles switched on by item 16.
    d.setItemValue(15, 3);
  });
  answer.thenHit(15).thenHit(17).thenHit(2).thenLook([&](platform::Dialog& d) {
    map_after_reset = d.itemValue(15);
    handles_after_reset = d.itemValue(16);
  });
  answer.thenHit(1);
  ASSERT_EQ(Run(answer, true), 0);
  ASSERT_EQ(Alerts::seen().size(), 1u);
  EXPECT_EQ(Alerts::seen()[0], (std::pair<short, short>(1, 11)));
  EXPECT_EQ(shown_map, 1) << "back to the first map";
  EXPECT_EQ(handles, 1);
  EXPECT_EQ(map_after_reset, 1);
  EXPECT_EQ(handles_after_reset, 0);
  LiquidMetal::Settings const& s = LiquidMetal::settings();
  EXPECT_EQ(s.metal_type, 1);
  EXPECT_EQ(s.show_handles, 0);
  EXPECT_EQ(s.surface_tension, 1);
}

TEST_F(MetalDialog, ClearAfterRaindropsLeavesAnEmptyTransparentLayer) {
  size_t drops = 0, after_clear = 1;
  bool clear = false;
  // Item 4 is the raindrops and item 3 is Clear. The drops are counted between the two, so the
  // empty list afterwards is the work of Clear.
  auto answer = platform::DialogAnswer::hit(4, LiquidMetal::kDialogId).thenHit(13);
  answer.thenLook([&](platform::Dialog&) { drops = List().size(); });
  answer.thenHit(3).thenHit(13).thenLook([&](platform::Dialog&) {
    after_clear = List().size();
    clear = Opaque(Pixels()) == 0 && LiquidMetal::balls().table != nullptr;
  });
  answer.thenHit(1);
  ASSERT_EQ(Run(answer, true), 0);
  EXPECT_GT(drops, 0u);
  EXPECT_EQ(after_clear, 0u);
  EXPECT_TRUE(clear);
  // 40 bytes is a record without metaballs, and -0.5 is the field's value where nothing adds to
  // it.
  EXPECT_EQ(Record(layer).size(), 40u);
  EXPECT_FLOAT_EQ(Field(10, 10), -0.5f);
}

TEST_F(MetalDialog, ASavedDocumentComesBackAndRendersTheSame) {
  MakeMetal();
  std::vector<uint32_t> const shown = Pixels();
  std::vector<uint8_t> const record = Record(layer);
  TKVMemoryStream out;
  ASSERT_FALSE(write_RIFF(&out, doc, true, false, false));
  std::vector<uint8_t> bytes = out.bytes();
  TKVMemoryStream in(std::move(bytes));
  read = open_RIFF(&in, TKVStringUTF8("read"), false, true, false, false, false);
  ASSERT_NE(read, nullptr);
  cruiser_plugin* back = nullptr;
  // The members form a ring closed by the list head, so the walk ends on coming back to it. The
  // head is no layer and must not be cast to one.
  for (queue* q = read->members.next; q != &read->members; q = q->next)
    if (is_plugin_layer(static_cast<cruiser*>(q))) back = static_cast<cruiser_plugin*>(q);
  ASSERT_NE(back, nullptr);
  // The reopened document has to be the current one before its layer's dialog runs on it; TearDown
  // switches back.
  canvas::main_buffer = read;
  EXPECT_EQ(Record(back), record);
  auto pixels_of = [](cruiser_plugin* l) {
    std::vector<uint32_t> p;
    for (int v = 0; v < l->height; ++v)
      for (int h = 0; h < l->width; ++h) p.push_back(picturetest::get_pixel(l, kColourPlane, v, h));
    return p;
  };
  // The stored pixels are compared first, with no render in between. They alone would not show
  // whether the metaballs and the field survived, which is what the dialog run is for.
  EXPECT_EQ(pixels_of(back), shown);
  // Its dialog renders it anew ("a") from the metaballs and field that came back.
  std::vector<uint32_t> rendered;
  auto answer =
      platform::DialogAnswer::hit(13, LiquidMetal::kDialogId).thenLook([&](platform::Dialog&) { Key(U'a'); });
  answer.thenHit(13).thenLook([&](platform::Dialog&) { rendered = pixels_of(back); });
  answer.thenHit(18);
  EXPECT_EQ(Run(answer, false, back), kPluginCancelled);
  EXPECT_EQ(rendered, shown);
}

}  // namespace

namespace {

TEST_F(MetalDialog, DamagedDataIsReportedAndLeftAsItIs) {
  MakeMetal();
  std::vector<uint8_t> record = Record(layer);
  record[7] = 3;  // three metaballs claimed, one there
  char** damaged = FullNewHandle(long(record.size()));
  std::memcpy(*damaged, record.data(), record.size());
  // The record now claims more metaballs than its length can hold, and the dialog has to notice
  // this before it opens.
  kdwPack(layer, damaged, nullptr);
  std::vector<uint32_t> const pixels = Pixels();
  // No answer is queued: the dialog must not open.
  EXPECT_EQ(LiquidMetal::liquid_metal_dialog(layer, false, nullptr), kPluginBadParameter);
  ASSERT_EQ(Alerts::seen().size(), 1u);
  EXPECT_EQ(Alerts::seen()[0], (std::pair<short, short>(LiquidMetal::kLabels, LiquidMetal::kDamagedEntry)));
  EXPECT_EQ(Record(layer), record);
  EXPECT_EQ(Pixels(), pixels);
  EXPECT_EQ(List().size(), 0u);
}

}  // namespace

namespace {

TEST_F(MetalDialog, BackspaceDeletesTheSelectedMetaballs) {
  MakeMetal();  // its metaball stays selected in the layer's data
  size_t before = 0, after = 1;
  int opaque = -1;
  auto answer = platform::DialogAnswer::hit(13, LiquidMetal::kDialogId).thenLook([&](platform::Dialog&) {
    // Counted before the key is queued, so this still includes the metaball that character 8, the
    // backspace, then deletes.
    before = List().size();
    Key(8);
  });
  answer.thenHit(13).thenLook([&](platform::Dialog&) {
    after = List().size();
    opaque = Opaque(Pixels());
  });
  answer.thenHit(1);
  ASSERT_EQ(Run(answer, false), 0);
  EXPECT_EQ(before, 1u);
  EXPECT_EQ(after, 0u);
  EXPECT_EQ(opaque, 0);
  EXPECT_EQ(Record(layer).size(), 40u);
}

}  // namespace

namespace {

TEST_F(MetalDialog, TheSteepnessSliderSetsTheShadingAndResetTakesItBack) {
  LiquidMetal::Settings const& s = LiquidMetal::settings();
  int32_t dragged = 0, after_reset = 0;
  float zscale = 0, zscale_after_reset = 0;
  auto answer = platform::DialogAnswer::hit(13, LiquidMetal::kDialogId).thenLook([&](platform::Dialog& d) {
    // A press near the slider's right end, released where it was.
    platform::Rect const content = d.contentBounds(), r = d.itemRect(5);
    for (auto type : {platform::EventType::MouseDown, platform::EventType::MouseUp}) {
      platform::Event e;
      e.type = type;
      e.where = {content.x + r.x + r.width - 70, content.y + r.y + r.height / 2};
      e.button = 1;
      dialogs.backend.inject(e);
    }
  });
  answer.thenHit(13).thenLook([&](platform::Dialog&) {
    // Copied while the dialog is up, because s refers to the live settings and Reset changes them
    // in the next step.
    dragged = s.global_scale;
    zscale = s.emap_zscale;
  });
  answer.thenHit(2).thenLook([&](platform::Dialog&) {
    after_reset = s.global_scale;
    zscale_after_reset = s.emap_zscale;
  });
  answer.thenHit(1);
  ASSERT_EQ(Run(answer, true), 0);
  EXPECT_GT(dragged, 65536);
  // The shading factor is 10 times the slider's 16.16 value: 65536 gives 10, and 98304, which is
  // 1.5, would give 15.
  EXPECT_FLOAT_EQ(zscale, float(10.0 * dragged / 65536.0));
  EXPECT_EQ(after_reset, 65536);
  EXPECT_FLOAT_EQ(zscale_after_reset, 10.0f);
}

}  // namespace
