// The kaleidoscope layer: the eight-fold mirror of its wedge, white where the wedge lies beyond
// the canvas, the sizes allowed, and resizing as one size change of the layer.
#include <gtest/gtest.h>

#include <vector>

#include "builtins/kaleidoscope/KaleidoLens.h"
#include "builtins_fixture.h"
#include "picture/commands/LayerListCommands.h"
#include "picture/hooks/ScopedHook.h"
#include "picture_test_support.h"
#include "plugins/PluginCalls.h"
#include "plugins/PluginRegistry.h"
#include "platform/dialogs/Dialog.h"
#include "plugins/PluginLayers.h"
#include "plugins/PluginResults.h"

using namespace builtintest;

namespace {

// Columns fold to side - 1 - x but rows to side - y, and the smaller result becomes the row. For
// side 8, pixel (5, 6) folds to 3 and 1 and so reads row 1, column 3. With an odd side the middle
// column repeats its left neighbour: for side 9, x = 4 reads column 3.
TEST(KaleidoscopeMapping, EveryPixelTakesItsWedgeSource) {
  struct Case {
    int side, y, x, row, column;
  };
  Case const cases[] = {
      {8, 0, 0, 0, 0}, {8, 0, 3, 0, 3}, {8, 0, 4, 0, 3}, {8, 0, 7, 0, 0}, {8, 3, 1, 1, 3},
      {8, 4, 0, 0, 4}, {8, 7, 0, 0, 1}, {8, 5, 6, 1, 3}, {9, 0, 4, 0, 3}, {9, 0, 5, 0, 3},
      {9, 0, 3, 0, 3}, {9, 5, 2, 2, 4}, {9, 4, 2, 2, 4}, {9, 8, 8, 0, 1},
  };
  for (Case const& c : cases) {
    int row = -1, column = -1;
    KaleidoLens::source_of(c.side, c.y, c.x, row, column);
    EXPECT_EQ(row, c.row) << c.side << " " << c.y << "," << c.x;
    EXPECT_EQ(column, c.column) << c.side << " " << c.y << "," << c.x;
  }
}

TEST(KaleidoscopeSizes, FromEightToTheCanvasSmallerSide) {
  struct Case {
    short size;
    bool allowed;
  };
  // The canvas is 24 by 32, so 24 is the last side allowed although the width would take more.
  Case const cases[] = {{7, false}, {8, true}, {24, true}, {25, false}, {0, false}, {-8, false}};
  for (Case const& c : cases) EXPECT_EQ(KaleidoLens::size_allowed(c.size, 24, 32), c.allowed) << c.size;
}

class KaleidoscopeLayer : public BuiltinHost {
 protected:
  // Every pixel shows the document at its wedge source, white beyond the canvas; the edges agree.
  void ExpectMirrored(cruiser_plugin* l, int side) {
    ASSERT_EQ(l->width, side);
    ASSERT_EQ(l->height, side);
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        // The expectation uses the same mapping as the layer, which the mapping test pins with
        // literal numbers; this check covers the origin, the canvas bounds and the pixels written.
        int row = 0, column = 0;
        KaleidoLens::source_of(side, y, x, row, column);
        int const v = l->origin_v + row, h = l->origin_h + column;
        // The bounds are tested before Under is called, so a source outside the canvas is never
        // looked up.
        uint32_t const want =
            v < 0 || h < 0 || v >= kDocHeight || h >= kDocWidth ? 0x00FFFFFFu : Under(v, h) & 0x00FFFFFFu;
        ASSERT_EQ(picturetest::get_pixel(l, kColourPlane, y, x), want) << side << ": " << y << "," << x;
      }
    // The first and last columns both fold to 0, so they must match.
    for (int y = 0; y < side; ++y)
      EXPECT_EQ(picturetest::get_pixel(l, kColourPlane, y, 0),
                picturetest::get_pixel(l, kColourPlane, y, side - 1));
    // Rows fold by side - y, so the last row matches row 1 and not row 0.
    for (int x = 0; x < side; ++x)
      EXPECT_EQ(picturetest::get_pixel(l, kColourPlane, side - 1, x),
                picturetest::get_pixel(l, kColourPlane, 1, x));
  }
};

TEST_F(KaleidoscopeLayer, MirrorsItsWedgeEightFold) {
  struct Case {
    short side, centre_v, centre_h;
  };
  // The last three cases centre the layer near the top edge, the right edge and the top left
  // corner, so that it hangs over the canvas there.
  Case const cases[] = {{8, 12, 16}, {9, 12, 16}, {16, 12, 16}, {12, 2, 16}, {12, 12, 30}, {11, 1, 1}};
  for (Case const& c : cases) {
    NewDocument();
    cruiser_plugin* l =
        MakeLayer(KindOf(KaleidoLens::kIdentifier), {}, c.side, c.side, c.centre_v, c.centre_h);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(Render(l), 0);
    ExpectMirrored(l, c.side);
  }
}

TEST_F(KaleidoscopeLayer, AnUpdateAnywhereRedrawsTheWholeLayer) {
  cruiser_plugin* l = MakeLayer(KindOf(KaleidoLens::kIdentifier), {}, 10, 10, 12, 16);
  ASSERT_NE(l, nullptr);
  // One changed pixel can show up in several mirrored places, so the needed area must grow to the
  // full 10 by 10. It starts empty, which shows that the call filled it in.
  Rect changed{8, 8, 9, 9}, needed{0, 0, 0, 0};
  EXPECT_EQ(pf_update_rect(l, &changed, &needed), 0);
  EXPECT_EQ(needed.bottom, 10);
  EXPECT_EQ(needed.right, 10);
}

struct Resized {
  std::vector<short> margins;
};
// The size hook is a lambda without captures, so it leaves the margins here, in the order top,
// left, bottom, right.
Resized& resized() {
  static Resized r;
  return r;
}

TEST_F(KaleidoscopeLayer, ResizingGrowsOrShrinksAtBottomAndRight) {
  cruiser_plugin* l = MakeLayer(KindOf(KaleidoLens::kIdentifier), {}, 10, 10, 12, 16);
  ASSERT_NE(l, nullptr);
  // The hook stands in for the real size change, so the layer keeps its side of 10 throughout.
  // That is why 8 after 14 still expects 8 - 10 = -2 and not -6.
  ScopedHook<void (*)(bool, short, short, short, short)> size{layer_command_hooks().canvas_size,
                                                              [](bool, short t, short lft, short b, short r) {
                                                                resized().margins = {t, lft, b, r};
                                                              }};
  struct Case {
    short size;
    int32_t result;
    std::vector<short> margins;
  };
  Case const cases[] = {
      {10, kPluginBadParameter, {}},
      {0, kPluginBadParameter, {}},
      {14, 0, {0, 0, 4, 4}},
      {8, 0, {0, 0, -2, -2}},
  };
  for (Case const& c : cases) {
    // Cleared for each case, so that empty margins prove a refused size never reached the hook.
    resized() = {};
    // The suites are the entry's to acquire: a render first leaves them in place.
    ASSERT_EQ(Render(l), 0);
    EXPECT_EQ(KaleidoLens::goResize(l, c.size), c.result) << c.size;
    EXPECT_EQ(resized().margins, c.margins) << c.size;
  }
  EXPECT_EQ(KaleidoLens::goResize(nullptr, 12), kPluginBadParameter);
}

TEST_F(KaleidoscopeLayer, OptionsWithoutALayerAnswerParm) {
  // The message carries the basic suite but no layer is set in it, and the options selector must
  // answer with an error instead of opening anything.
  PFloaterMessage m;
  m.d.basic = &plugin_calls().gBasicSuite;
  EXPECT_EQ(KaleidoLens::ENTRYPOINT(kSelFloaterOptions, &m), kPluginBadParameter);
  // No shutdown row: answered as a selector that matches none.
  EXPECT_EQ(KaleidoLens::ENTRYPOINT("AI Shutdown Plug-in", &m), 0);
}

}  // namespace

namespace {

// The size dialog, answered headless: a new layer of the typed side, an existing one resized.
class KaleidoscopeDialog : public KaleidoscopeLayer {
 protected:
  void SetUp() override {
    KaleidoscopeLayer::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so no dialog is tried without its
    // resources.
    ASSERT_NE(dialogs.resources, -1);
  }
  // The position in the registry counted from 1, as invoke_AIplugin_floater expects it; 0 means
  // the kind was not found.
  short Index() {
    PluginList const& kinds = plugin_registry().plugin_floater_pcps;
    for (size_t i = 0; i < kinds.size(); ++i)
      if (kinds[i] == KindOf(KaleidoLens::kIdentifier)) return short(i + 1);
    return 0;
  }
  std::vector<cruiser_plugin*> Layers() {
    std::vector<cruiser_plugin*> out;
    // The members form a ring through the document's own head, so the walk ends on coming back to
    // it; an empty document yields no layers.
    for (queue* q = doc->members.next; q != &doc->members; q = q->next)
      if (is_plugin_layer(static_cast<cruiser*>(q))) out.push_back(static_cast<cruiser_plugin*>(q));
    return out;
  }

  HeadlessDialogs dialogs;
  // Refers into dialogs and must stay declared after it, since members are initialised in
  // declaration order.
  platform::DialogHost& host = dialogs.host;
};

TEST_F(KaleidoscopeDialog, ANewLayerTakesTheTypedSideFromEightToTheCanvasSmallerSide) {
  struct Case {
    const char* typed;
    short side;  // 0: refused, then cancelled
  };
  Case const cases[] = {{"8", 8}, {"24", 24}, {"13", 13}, {"7", 0}, {"25", 0}, {"ten", 0}};
  for (Case const& c : cases) {
    NewDocument();
    bool ok_enabled = true;
    // Item 4 is the text field, item 1 OK and item 2 Cancel. The look comes after the typing and
    // before OK, so it sees whether the typed text alone enabled or disabled the button.
    auto answer = platform::DialogAnswer::hit(4, 15300).type(4, c.typed);
    answer.thenLook([&](platform::Dialog& d) { ok_enabled = d.itemEnabled(1); });
    if (c.side) answer.thenHit(1);
    else answer.thenHit(1).thenHit(2);
    // With a refused side the hit on OK must leave the dialog up, because the script still has
    // Cancel to play. The empty script checked below proves that both hits were used.
    host.script().push(answer);
    int32_t const result = invoke_AIplugin_floater(Index());
    EXPECT_TRUE(host.script().empty()) << c.typed;
    EXPECT_EQ(ok_enabled, c.side != 0) << c.typed;
    std::vector<cruiser_plugin*> const made = Layers();
    if (c.side) {
      EXPECT_EQ(result, 0) << c.typed;
      ASSERT_EQ(made.size(), 1u) << c.typed;
      ExpectMirrored(made[0], c.side);
    } else {
      EXPECT_EQ(result, kPluginCancelled) << c.typed;
      EXPECT_TRUE(made.empty()) << c.typed;
    }
  }
}

TEST_F(KaleidoscopeDialog, ANewLayerDialogOpensAtOneHundredEvenAfterAnotherSide) {
  host.script().push(platform::DialogAnswer::hit(4, 15300).type(4, "12").thenHit(1));
  ASSERT_EQ(invoke_AIplugin_floater(Index()), 0);
  // A look before the first hit sees the text the dialog opened with.
  std::string opened;
  // Built without an opening hit, so the template has to be named by hand.
  platform::DialogAnswer look;
  look.templateId = 15300;
  look.thenLook([&](platform::Dialog& d) { opened = d.itemText(4); }).thenHit(2);
  host.script().push(look);
  EXPECT_EQ(invoke_AIplugin_floater(Index()), kPluginCancelled);
  // The text is 100 although the side before was 12 and this canvas allows no more than 24.
  EXPECT_EQ(opened, "100");
  EXPECT_EQ(Layers().size(), 1u);
}

TEST_F(KaleidoscopeDialog, WithoutADocumentNothingIsAsked) {
  // The checks below don't abort the test, so the line that puts the document back is reached even
  // when one fails.
  canvas::main_buffer = nullptr;
  EXPECT_EQ(invoke_AIplugin_floater(Index()), kPluginNoDocument);
  EXPECT_TRUE(host.script().empty());
  canvas::main_buffer = doc;
}

TEST_F(KaleidoscopeDialog, OptionsResizeAnExistingLayerOnlyToAnotherSide) {
  cruiser_plugin* l = MakeLayer(KindOf(KaleidoLens::kIdentifier), {}, 10, 10, 12, 16);
  ASSERT_NE(l, nullptr);
  ScopedHook<void (*)(bool, short, short, short, short)> size{layer_command_hooks().canvas_size,
                                                              [](bool, short t, short lft, short b, short r) {
                                                                resized().margins = {t, lft, b, r};
                                                              }};
  struct Case {
    const char* typed;
    std::vector<short> margins;
  };
  // Accepting the side the layer already has answers 0 and changes nothing, whereas goResize
  // refuses the same side with kPluginBadParameter. The other margins count from 10, since the
  // hook leaves the layer's size alone.
  Case const cases[] = {{"10", {}}, {"14", {0, 0, 4, 4}}, {"8", {0, 0, -2, -2}}};
  for (Case const& c : cases) {
    resized() = {};
    host.script().push(platform::DialogAnswer::hit(4, 15300).type(4, c.typed).thenHit(1));
    EXPECT_EQ(pf_options(l), 0);
    EXPECT_EQ(resized().margins, c.margins) << c.typed;
  }
}

}  // namespace
