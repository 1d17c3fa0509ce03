// Text layers converted into image layers and into shapes: which layers and groups take the text's
// place and in what order, their names and opacities, the pixels filled tile by tile, refusals that
// leave the document as it was, and one undo step that gives the text layer back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "framework/IndexString.h"
#include "kvcore/dejavu_fixture.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/LayerMask.h"
#include "picture/model/TextCruiser.h"
#include "picture/tree/LayerCollapseHooks.h"
#include "picture/tree/LayerConvert.h"
#include "picture_test_support.h"
#include "shapes/float/ColorPattern.h"
#include "shapes/float/PatternFill.h"
#include "text/TextConvert.h"
#include "text/TextHostHooks.h"
#include "text/TextObject.h"
#include "text/TextPlacement.h"
#include "text_outline/FontList.h"
#include "text_outline/OutlineState.h"
#include "scripting/script_stream_support.h"
#include "raster/RIP.h"
#include "undo_test_support.h"

namespace {

using picturetest::name_of;

// Stands in for the program's string lists. The results are Pascal strings, a length byte followed
// by the characters, so each first byte has to match its text: 4 for Text, 6 for Shadow. They are
// static because the caller receives a bare pointer, and any other list or index gives null.
unsigned char const* Strings(short list, short index) {
  static unsigned char const name[] = "\x04Text";
  // The length, 0x0B = 11, is a literal of its own because a hex escape takes in every hex digit
  // that follows. Written as one literal, the D of the font's name would become part of the
  // number.
  static unsigned char const font[] =
      "\x0B"
      "DejaVu Sans";
  static unsigned char const shadow[] = "\x06Shadow";
  if (list == kTextLayerNameList && index == kTextLayerNameItem) return name;
  if (list == kDefaultFontList && index == kDefaultFontItem) return font;
  if (list == kShadowNameList && index == kShadowNameItem) return shadow;
  return nullptr;
}

// The top byte stays zero in both colours because layer pixels keep the mask there: 0 is fully
// covered, 255 is not covered. The tests therefore compare colour with 0xFFFFFF and coverage with
// a shift by 24.
constexpr uint32_t kInk = 0x00203080;
constexpr uint32_t kShade = 0x00A04020;

// Gives each test a document, a working font list and the real conversion hooks. The globals set
// in SetUp point at objects that the fixture owns, so they are valid only while the fixture lives.
// Tests with several cases call Fresh after each one, since Items, Top and Recorded assume a
// document that holds a single case.
class TextConvert : public picturetest::UndoTest {
 protected:
  static void SetUpTestSuite() { dejavu::UseCoreFacesOnly(); }
  void SetUp() override {
    UndoTest::SetUp();
    ASSERT_TRUE(converter_);
    the_scan_converter = converter_.get();
    // The list is built on the converter and must be filled before a text is made, because a text
    // needs an outline font to lay out its characters.
    list_ = std::make_unique<CFontList>(TFontList::GetFontList(), converter_.get());
    list_->AddAllOutlineFonts();
    the_font_list = list_.get();
    SetIndexStringSource(Strings);
    install_text_renderer_hooks();
    install_text_conversions();
    text_renderer_hooks().draw_bounds = nullptr;  // nothing on screen to redraw
  }
  void TearDown() override {
    SetIndexStringSource(nullptr);
    UndoTest::TearDown();
  }

  // A selected, current text layer of the document.
  text_cruiser* Text(char const* chars, float size = 24) {
    // The position is in 16.16 fixed point: 60 << 16 = 3932160 stands for 60 with no fraction.
    const int32_t at[2] = {int32_t(60 << 16), int32_t(80 << 16)};
    text_cruiser* t = new_text(at, doc, nullptr);
    // The ASSERT macros return without a value and cannot be used in a function that returns a
    // pointer. The failure is recorded here and null goes back to the caller.
    EXPECT_NE(t, nullptr);
    if (!t) return nullptr;
    CTextObject* x = text_object(t);
    x->SetPointSize(size);
    x->ColorChange(kInk);
    x->ShadowColorChange(kShade);
    x->ChangeText(chars);
    // Comes after the size and the characters are set, so that the bounds describe the final text
    // before the layer joins the document.
    x->UpdateFloaterBounds();
    // Inserting behind the last member puts the text on top, where Top looks for it.
    insqueue(doc->members.prev, t);
    t->selected = true;
    // convert_text_to_shapes takes no argument and works on the current layer, so being linked and
    // selected would not be enough.
    set_floating_picture(doc, t);
    return t;
  }
  static CTextObject* X(text_cruiser* t) { return text_object(t); }
  // A new document with empty undo stacks for the next case; the old one goes with its layers.
  void Fresh() {
    // Pointers to the case's text and to what it was converted into are invalid from here on. The
    // undo vector is released and set up again so that the frame counts of the next case start at
    // zero.
    delete doc;
    release_undo_vector();
    ASSERT_TRUE(init_undo_vector(kUndoPoolCapacity));
    doc = picturetest::make_document(480, 720, 0xFF000000);
    // A new stream is needed because Recorded reads the first two bytes only and would otherwise
    // report the token of an earlier case.
    recording = open_memory_writer(true);
  }
  // The token recorded since the last case: its number, or 0 for none.
  int Recorded() const {
    // The number is stored high byte first: the bytes 0x12 0x34 give 0x1234 = 4660.
    picturetest::Bytes const b = picturetest::bytes_of(*recording);
    return b.size() >= 2 ? b[0] << 8 | b[1] : 0;
  }
  // Counts the top level only, so a group with two layers in it is one item.
  int Items() const { return countqueue(&doc->members); }
  // The member list is a ring whose head is doc->members, so the head's prev is the topmost item.
  // With an empty document this would be the head itself, which is no cruiser; callers make sure
  // that something is there.
  cruiser* Top() const { return static_cast<cruiser*>(doc->members.prev); }
  // The names of a group's members, bottom first.
  static std::vector<std::string> Members(cruiser* item) {
    // The item must be a group, since the result of as_group is used unchecked. An empty group
    // gives an empty vector, because its head then points to itself.
    std::vector<std::string> out;
    auto* g = as_group(item);
    for (queue* q = g->members.next; q != &g->members; q = q->next)
      out.push_back(name_of(static_cast<cruiser*>(q)));
    return out;
  }
  // Whether some pixel of the layer is covered at least half.
  static bool Inked(layer* l) {
    // The bounds are in document coordinates while get_pixel takes a row and column counted from
    // the layer's origin, hence the subtraction. A low mask byte means ink, so the test is for
    // less than 128.
    for (short v = l->bounds.top; v < l->bounds.bottom; ++v)
      for (short h = l->bounds.left; h < l->bounds.right; ++h)
        if (picturetest::get_pixel(l, kColourPlane, v - l->origin_v, h - l->origin_h) >> 24 < 128)
          return true;
    return false;
  }

  // These members are constructed before SetUp runs and so see the hook tables before the installs
  // change them. Members are destroyed in reverse order: the font list goes before the converter
  // it was built on, and both go before these restorers.
  ScopedRestore<OutlineState> restoreOutline_{outline_state};
  ScopedRestore<TextRendererHooks> restoreRenderer_{text_renderer_hooks()};
  ScopedRestore<TextHostHooks> restoreHost_{text_host_hooks()};
  ScopedRestore<UndoHooks> restoreUndo_{undo_hooks()};
  ScopedRestore<LayerConvertHooks> restoreConvert_{layer_convert_hooks()};
  ScopedRestore<LayerCollapseHooks> restoreCollapse_{layer_collapse_hooks()};
  // Replaces the selection's own answer: a document counts as floating as soon as it has a current
  // layer, and a null document does not.
  ScopedHook<bool (*)(canvas*)> floating_{layer_selection_hooks().is_floating,
                                          [](canvas* d) { return d && d->current_layer != nullptr; }};
  std::unique_ptr<CScanConverter> converter_{CScanConverter::Create()};
  std::unique_ptr<CFontList> list_;
  SessionChannelPtr recording = open_memory_writer(true);
};

// A part is made only if it can be seen: the body needs an opacity above 0, the shadow needs a
// method other than 0 and an opacity above 0. No part means refusal, one part becomes a plain
// layer, and two become a group named after the text.
TEST_F(TextConvert, TextBecomesTheLayersOfItsBodyAndShadowInOneUndoStep) {
  struct Case {
    char const* what;
    char const* chars;
    float opacity;
    uint8_t shadow;  // 0 none, 1 drop, 2 inside
    float shadowOpacity;
    bool converts;
    std::vector<std::string> members;  // empty: one layer takes the text's place
    std::string single;                // the name of that layer
  } const cases[] = {
      {"opacity 0 without shadow", "Jot", 0, 0, 1, false, {}, ""},
      {"opacity 0 with a transparent shadow", "Jot", 0, 1, 0, false, {}, ""},
      {"empty text", "", 1, 1, 1, false, {}, ""},
      {"body alone", "Jot", 1, 0, 1, true, {}, "Jot"},
      {"a shadow alone", "Jot", 0, 1, 1, true, {}, "Shadow"},
      {"drop shadow under the body", "Jot", 1, 1, 1, true, {"Shadow", "Jot"}, ""},
      {"inside shadow over the body", "Jot", 1, 2, 1, true, {"Jot", "Shadow"}, ""},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    text_cruiser* t = Text(c.chars);
    ASSERT_NE(t, nullptr);
    X(t)->SetOpacity(c.opacity);
    X(t)->SetShadowMethod(c.shadow);
    X(t)->SetShadowOpacity(c.shadowOpacity);
    // Read after the setters, so that the comparison below measures the conversion alone.
    auto const frames = stacks(doc).first;
    EXPECT_EQ(convert_text_to_layers(t, true), c.converts);
    EXPECT_EQ(Recorded(), c.converts ? kMenuTextTextToLayers : 0);
    if (!c.converts) {
      EXPECT_EQ(Top(), t) << "the text stays";
      EXPECT_EQ(stacks(doc).first, frames) << "no undo step";
      Fresh();
      continue;
    }
    ASSERT_EQ(stacks(doc).first, frames + 1);
    EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kMenuTextTextToLayers);
    ASSERT_EQ(Items(), 1) << "the text's place is taken";
    cruiser* made = Top();
    EXPECT_EQ(doc->current_layer, made);
    EXPECT_TRUE(made->selected);
    if (c.members.empty()) {
      EXPECT_TRUE(kind_of(made).real_picture);
      EXPECT_EQ(name_of(made), c.single);
      EXPECT_TRUE(Inked(static_cast<layer*>(made)));
    } else {
      ASSERT_TRUE(kind_of(made).group);
      EXPECT_EQ(name_of(made), "Jot");
      EXPECT_EQ(Members(made), c.members);
      auto* g = as_group(made);
      // Members run from bottom to top. A drop shadow (1) is therefore the first member and the
      // body the last, while an inside shadow (2) lies over the body and swaps the two.
      auto* body = static_cast<layer*>(c.shadow == 1 ? g->last_member() : g->first_member());
      auto* shadow = static_cast<layer*>(c.shadow == 1 ? g->first_member() : g->last_member());
      EXPECT_TRUE(Inked(body));
      EXPECT_TRUE(Inked(shadow));
      if (c.shadow == 2) {
        Rect const b = body->bounds, s = shadow->bounds;
        EXPECT_TRUE(s.top <= b.top && s.left <= b.left && s.bottom >= b.bottom && s.right >= b.right)
            << "an inside shadow covers the body";
      }
    }
    picturetest::expect_tree_consistent(doc);
    undo(false);
    ASSERT_EQ(Items(), 1);
    // Compares pointers: undo has to bring back the same text object, so the conversion must keep
    // it alive rather than dispose of it.
    EXPECT_EQ(Top(), t) << "undo gives the text layer back";
    redo();
    EXPECT_NE(Top(), t);
    Fresh();
  }
}

// An opacity of 0.5 becomes 0x8000 = 32768 and 1.0 becomes 0xFFFF. In names a carriage return
// turns into a space, and the 40 letters of the last case are cut to 31.
TEST_F(TextConvert, LayerNamesAndOpacities) {
  struct Case {
    char const* chars;
    float opacity;
    std::string name;
    uint16_t layerOpacity;
  } const cases[] = {
      {"Jot", 1.0f, "Jot", 0xFFFF},
      {"Jot", 0.5f, "Jot", 0x8000},
      {"one\rtwo", 1.0f, "one two", 0xFFFF},
      {"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN", 1.0f, "abcdefghijklmnopqrstuvwxyzABCDE", 0xFFFF},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.chars);
    text_cruiser* t = Text(c.chars);
    ASSERT_NE(t, nullptr);
    X(t)->SetOpacity(c.opacity);
    // Room for a length byte and 31 characters. There is no terminating zero to rely on, so the
    // string below is built from the length.
    unsigned char name[32];
    conversion_name(t, name);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), c.name);
    layer *body = nullptr, *shadow = nullptr;
    bool separate = false;
    ASSERT_TRUE(X(t)->RasterizeTextIntoLayers(body, shadow, separate, name));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(shadow, nullptr);
    EXPECT_EQ(name_of(body), c.name);
    EXPECT_EQ(body->opacity, c.layerOpacity);
    EXPECT_FALSE(body->selected);
    // RasterizeTextIntoLayers hands back layers that are not in the document, so deleting the
    // document would not free them.
    dispose_picture(body);
    Fresh();
  }
}

// A text larger than a tile: every tile is filled with what a whole rendering gives.
TEST_F(TextConvert, TilesHoldWhatAWholeRenderingGives) {
  text_cruiser* t = Text("Wg", 300);
  ASSERT_NE(t, nullptr);
  unsigned char name[32];
  conversion_name(t, name);
  layer *body = nullptr, *shadow = nullptr;
  bool separate = false;
  ASSERT_TRUE(X(t)->RasterizeTextIntoLayers(body, shadow, separate, name));
  ASSERT_NE(body, nullptr);
  Rect const r = body->bounds;
  ASSERT_GT(r.right - r.left, kTileSide) << "the text spans tiles";
  long const w = r.right - r.left, h = r.bottom - r.top;
  // Starts as ink with the mask at 255, nothing covered. That way the colour comparison also holds
  // for pixels that no character touches.
  std::vector<uint32_t> whole(std::size_t(w * h), kInk | 0xFF000000u);
  DTAffine2D toWhole;
  // Moves the top left corner of the layer's bounds to the buffer's first pixel: with r.left = 50,
  // document column 50 lands in column 0.
  toWhole.Init(1.0f, 0.0f, 0.0f, 1.0f, float(-r.left), float(-r.top));
  X(t)->RenderTextOnly(toWhole, whole.data(), w, h, nullptr);
  int differ = 0, inked = 0;
  for (long v = 0; v < h; ++v)
    for (long x = 0; x < w; ++x) {
      uint32_t const got = picturetest::get_pixel(body, kColourPlane, int(r.top + v - body->origin_v),
                                                  int(r.left + x - body->origin_h));
      uint32_t const want = whole[std::size_t(v * w + x)];
      // The same colour; the coverage may round one step apart where the tiles' offsets differ.
      int const apart = std::abs(int(got >> 24) - int(want >> 24));
      // A mask of 100 against 101 passes and 100 against 102 counts as a difference; the colour
      // has to match exactly.
      if (((got ^ want) & 0xFFFFFF) || apart > 1) ++differ;
      inked += (want >> 24) < 255;
    }
  EXPECT_EQ(differ, 0);
  // Two blank renderings would also agree, so a fair amount of ink is required as well.
  EXPECT_GT(inked, 1000);
  dispose_picture(body);
}

// A pattern body fills its layer's pixels as the pattern lies in the document, tile after tile;
// the characters still cut the mask byte.
TEST_F(TextConvert, APatternFillsTheLayerWhereItLiesInTheDocument) {
  text_cruiser* t = Text("Wg", 300);
  ASSERT_NE(t, nullptr);
  CColorPattern& fill = X(t)->body_pattern;
  // The rectangle measures 2 by 3, which gives the six pixels set below. Its corner is away from
  // the origin, so that a fill that ignores the pattern's position shows up.
  ASSERT_TRUE(fill.AllocPattern(Rect{1, 2, 3, 5}));
  // Six different colours with a zero top byte, from 0x00204060 up to 0x00754060 for i = 5, so
  // that a shift by one pixel changes the colour.
  for (uint32_t i = 0; i < 6; ++i) fill.PatternPixels()[i] = 0x00204060u + 0x00110000u * i;
  unsigned char name[32];
  conversion_name(t, name);
  layer *body = nullptr, *shadow = nullptr;
  bool separate = false;
  ASSERT_TRUE(X(t)->RasterizeTextIntoLayers(body, shadow, separate, name));
  ASSERT_NE(body, nullptr);
  Rect const r = body->bounds;
  ASSERT_GT(r.right - r.left, kTileSide) << "the text spans tiles";
  PatternFill const inDocument(&fill, DTAffine2D());
  int differ = 0, inked = 0;
  for (long v = r.top; v < r.bottom; ++v)
    for (long x = r.left; x < r.right; ++x) {
      uint32_t const got =
          picturetest::get_pixel(body, kColourPlane, int(v - body->origin_v), int(x - body->origin_h));
      // The expected colour is taken at document coordinates, not relative to the layer or a tile.
      // A pattern that started again at a tile's edge would differ here. The mask byte is left
      // out, since the characters determine it.
      differ += ((got ^ inDocument.At(x, v, CPixel{0}).v) & 0xFFFFFF) != 0;
      inked += (got >> 24) < 255;
    }
  EXPECT_EQ(differ, 0);
  EXPECT_GT(inked, 1000);
  dispose_picture(body);
}

// Without tiles the filling stops at once: the layer is still made, with a new layer's name and
// opacity.
TEST_F(TextConvert, ATileThatCannotBeHadEndsTheFilling) {
  text_cruiser* t = Text("Jot");
  X(t)->SetOpacity(0.5f);
  // Takes tiles until none is left, so that the first request of the filling fails.
  std::vector<ITile*> grabbed;
  while (ITile* tile = RIP_grab_tile()) grabbed.push_back(tile);
  unsigned char name[32];
  conversion_name(t, name);
  layer *body = nullptr, *shadow = nullptr;
  bool separate = false;
  bool const made = X(t)->RasterizeTextIntoLayers(body, shadow, separate, name);
  // The tiles go back before the first assertion that can leave the test; an early return would
  // otherwise leave later tests without tiles. The result is kept in a variable for the same
  // reason.
  for (ITile* tile : grabbed) RIP_ungrab_tile(tile);
  ASSERT_TRUE(made);
  ASSERT_NE(body, nullptr);
  EXPECT_NE(name_of(body), "Jot");
  // 0x8000 is what an opacity of 0.5 gives once the filling has run to its end.
  EXPECT_NE(body->opacity, 0x8000);
  dispose_picture(body);
}

TEST_F(TextConvert, ConvertingInsideTheBatchCollapsesIntoOneLayer) {
  text_cruiser* t = Text("Jot");
  X(t)->SetShadowMethod(1);
  // The frame has to be open first: with false as its second argument, convert_text_to_layers
  // opens none and its changes join the caller's step.
  ASSERT_TRUE(init_operations_undo(kMenuTextTextToLayers));
  ASSERT_TRUE(convert_text_to_layers(t, false));
  ASSERT_EQ(Items(), 1);
  // With true the same text and drop shadow would end as a group of two layers.
  EXPECT_TRUE(kind_of(Top()).real_picture);
  EXPECT_FALSE(kind_of(Top()).group);
  EXPECT_EQ(name_of(Top()), "Jot");
  EXPECT_EQ(stacks(doc).first, 1) << "the caller's frame only";
  undo(false);
  EXPECT_EQ(Top(), t);
}

// The text keeps its own mask for undo; what replaces it, selected or not, gets a copy.
TEST_F(TextConvert, TheTextsLayerMaskGoesWithWhatReplacesIt) {
  for (bool selected : {true, false}) {
    SCOPED_TRACE(selected ? "selected" : "not selected");
    text_cruiser* t = Text("Jot");
    X(t)->SetShadowMethod(1);
    ASSERT_TRUE(initialize_layer_mask(t, Rect{0, 0, 480, 720}, t->bounds, 200));
    ::layer_mask* const own = t->layer_mask;
    // The other layer goes in at the bottom, so the text remains on top while no longer being
    // current. The conversion gets the text as an argument and must leave its replacement
    // unselected.
    if (!selected) {
      t->selected = false;
      layer* other = picturetest::make_layer(0, 0, 4, 4, 0);
      insqueue(&doc->members, other);
      set_floating_picture(doc, other);
    }
    ASSERT_TRUE(convert_text_to_layers(t, true));
    cruiser* made = Top();
    ASSERT_TRUE(kind_of(made).group);
    ASSERT_NE(made->layer_mask, nullptr);
    EXPECT_NE(made->layer_mask, own);
    EXPECT_EQ(made->selected, selected);
    undo(false);
    EXPECT_EQ(Top(), t);
    EXPECT_NE(t->layer_mask, nullptr) << "the text comes back with its mask";
    Fresh();
  }
}

// The array has room for the most a text can give, body and shadow. The order is that of stacking:
// a drop shadow comes before the body, an inside shadow after it.
TEST_F(TextConvert, TheCollapseRasterizesTextLowerLayerFirst) {
  struct Case {
    uint8_t shadow;
    int count;
    bool shadowFirst;
  } const cases[] = {{0, 1, false}, {1, 2, true}, {2, 2, false}};
  for (Case const& c : cases) {
    text_cruiser* t = Text("Jot");
    X(t)->SetShadowMethod(c.shadow);
    layer* rasters[2] = {nullptr, nullptr};
    int count = 0;
    ASSERT_EQ(rasterizer_of(t)(t, rasters, &count), RasterOutcome::kMade);
    ASSERT_EQ(count, c.count);
    EXPECT_EQ(name_of(rasters[0]), c.shadowFirst ? "Shadow" : "Jot");
    for (int i = 0; i < count; ++i) dispose_picture(rasters[i]);
    Fresh();
  }
}

// A blur forbids the conversion if its amplitude is not 0 and its method is 0 or 1; method 2 does
// not. The shadow's blur counts only while the shadow is on. Unlike the conversion to layers, an
// empty text is accepted and leaves an empty group with an empty name.
TEST_F(TextConvert, TextBecomesShapesInOneUndoStepUnlessBlurred) {
  struct Case {
    char const* what;
    char const* chars;
    uint8_t shadow;
    float blur, shadowBlur;
    uint8_t blurMethod, shadowBlurMethod;
    bool converts;
    std::vector<std::string> members;  // the group's, bottom first; "*" any number of shapes
  } const cases[] = {
      {"blurred body", "Jo", 0, 2, 0, 0, 0, false, {}},
      {"blurred shadow", "Jo", 1, 0, 2, 0, 1, false, {}},
      {"blur of method 2 is converted", "Jo", 0, 2, 0, 2, 0, true, {"*"}},
      {"a blurred shadow that is off", "Jo", 0, 0, 2, 0, 0, true, {"*"}},
      {"empty text", "", 0, 0, 0, 0, 0, true, {}},
      {"drop shadow group under the body group", "Jo", 1, 0, 0, 0, 0, true, {"Shadow", "Jo"}},
      {"inside shadow group over the body group", "Jo", 2, 0, 0, 0, 0, true, {"Jo", "Shadow"}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    text_cruiser* t = Text(c.chars);
    ASSERT_NE(t, nullptr);
    X(t)->SetShadowMethod(c.shadow);
    X(t)->SetBlurMethod(c.blurMethod);
    X(t)->SetShadowBlurMethod(c.shadowBlurMethod);
    X(t)->SetBlurAmplitude(c.blur);
    X(t)->SetShadowBlurAmplitude(c.shadowBlur);
    auto const frames = stacks(doc).first;
    EXPECT_EQ(convert_text_to_shapes(), c.converts);
    EXPECT_EQ(Recorded(), c.converts ? kMenuTextTextToShapes : 0);
    if (!c.converts) {
      EXPECT_EQ(Top(), t);
      EXPECT_EQ(stacks(doc).first, frames);
      Fresh();
      continue;
    }
    ASSERT_EQ(stacks(doc).first, frames + 1);
    EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kMenuTextTextToShapes);
    ASSERT_EQ(Items(), 1);
    cruiser* g = Top();
    ASSERT_TRUE(kind_of(g).group);
    EXPECT_EQ(name_of(g), c.chars);
    EXPECT_EQ(doc->current_layer, g);
    std::vector<std::string> const members = Members(g);
    // Without a shadow the shapes lie directly in the text's group. With one, the group holds two
    // inner groups, and the other branch checks that neither is empty.
    if (c.members == std::vector<std::string>{"*"}) {
      EXPECT_FALSE(members.empty());
      for (queue* q = as_group(g)->members.next; q != &as_group(g)->members; q = q->next)
        EXPECT_TRUE(kind_of(static_cast<cruiser*>(q)).shape_item);
    } else {
      EXPECT_EQ(members, c.members);
      for (queue* q = as_group(g)->members.next; q != &as_group(g)->members; q = q->next)
        EXPECT_GT(countqueue(&as_group(static_cast<cruiser*>(q))->members), 0) << "shapes in each group";
    }
    undo(false);
    EXPECT_EQ(Top(), t) << "undo gives the text layer back";
    Fresh();
  }
}

// Covers both refusals, no current layer and a current layer that is not text; neither may leave
// an undo step behind.
TEST_F(TextConvert, ShapesNeedACurrentTextLayer) {
  EXPECT_FALSE(convert_text_to_shapes()) << "no current layer";
  layer* l = picturetest::make_layer(0, 0, 10, 10, 0);
  insqueue(doc->members.prev, l);
  set_floating_picture(doc, l);
  EXPECT_FALSE(convert_text_to_shapes());
  EXPECT_EQ(stacks(doc).first, 0);
}

}  // namespace
