// The burn, tear and bevel layers' dialog answered headless: its items as the tables give them,
// each kind drawn as its reference, the light dragged on the sphere, the colour chooser, preview
// off until OK, review original, Reset after Save, a stored value outside a slider's range, OK as
// one undo step and Cancel leaving record and pixels; and the bevel's profile box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ReferenceScreens.h"
#include "TestPaths.h"
#include "builtins/edges/BurnAndTear.h"
#include "builtins/edges/EdgeDialog.h"
#include "builtins/edges/EdgeGeometry.h"
#include "builtins/edges/EdgeProfile.h"
#include "builtins/edges/EdgeShave.h"
#include "builtins/frame/BuiltinFrame.h"
#include "builtins_fixture.h"
#include "colour/ColourHooks.h"
#include "framework/BundleResources.h"
#include "framework/StringTable.h"
#include "memory_defaults.h"
#include "palettes/sliders/LegacySlider.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/hooks/UndoHooks.h"
#include "picture/model/UndoRedo.h"
#include "picture_test_support.h"
#include "platform/dialogs/Dialog.h"
#include "plugins/PictureAccess.h"
#include "plugins/PictureSuite.h"
#include "plugins/PluginLayers.h"
#include "plugins/PluginResults.h"
#include "plugins/PluginShellHooks.h"
#include "scripting/tokens/ChangedMask.h"

using namespace builtintest;
using namespace BurnAndTear;

namespace {

// One degree in the 16.16 fixed point that the records and sliders use for angles.
constexpr int32_t kDegree = 65536;

// Runs the edge dialog without a user. A test makes a layer with NewEdge, pushes a DialogAnswer
// whose looks and hits happen in the order they were added, and then calls pf_options, which takes
// that answer. Looks run while the dialog is up and hits stand for clicks on items.
class EdgeDialogs : public BuiltinHost {
 protected:
  void SetUp() override {
    BuiltinHost::SetUp();
    // The dialogs member opened the resource file at construction; -1 means that it failed, and no
    // dialog template could be loaded.
    ASSERT_NE(dialogs.resources, -1);
    saved_store = defaults_store();
    // Save as default writes to this test's own memory store, so saved values do not carry over to
    // the next test. TearDown puts the old pointer back before the store is destroyed.
    defaults_store() = &store;
    prepare_trigonometry_arrays();
    UseTexts(SourceDir() + "/resources");
  }
  void TearDown() override {
    UseTexts("");
    defaults_store() = saved_store;
    BuiltinHost::TearDown();
  }
  // The labels and prompts from the program's string table, read again from the folder.
  static void UseTexts(std::string const& folder) {
    Vonti::Tessary::Framework::SetBundleResourceFolder(folder);
    Vonti::Tessary::Framework::String::Table::finalize();
  }
  // Entry 0 of a kind's table is not an item but holds the dialog's template number; the items
  // start at index 1.
  static short ResourceOf(int32_t kind) { return factory_items(kind)[0].label_list; }
  // A layer of the kind made with its dialog closed at once.
  cruiser_plugin* NewEdge(int32_t kind) {
    // Kinds count from 1 and the identifiers from 0. The layer is 12 high and 16 wide about the
    // document's middle, which leaves room around it.
    cruiser_plugin* l = MakeLayer(KindOf(kIdentifiers[size_t(kind - 1)]), {}, 12, 16, 12, 16);
    if (!l) return nullptr;
    host.script().push(platform::DialogAnswer::hit(1, ResourceOf(kind)));
    EXPECT_EQ(one_pack_round(kind, l, 0), 0);
    // An empty script proves that the dialog came up and used the answer. One left over would be
    // taken by the next dialog of the test.
    EXPECT_TRUE(host.script().empty());
    return l;
  }
  // The stored record in native order.
  static std::vector<char> Stored(cruiser_plugin* l) {
    std::vector<uint8_t> const bytes = Record(l);
    std::vector<char> r(bytes.begin(), bytes.end());
    // A record of another length is returned as stored, since the swap works on a whole record.
    if (r.size() == kRecordSize) swap_bytes_floater_data(r.data());
    return r;
  }
  // `at` is a byte offset into the record. The temporary from Stored lives until the read is done.
  static int32_t Field(cruiser_plugin* l, size_t at) { return builtin::read_native32(Stored(l).data() + at); }
  static std::vector<uint32_t> Pixels(cruiser_plugin* l) {
    std::vector<uint32_t> out;
    for (int v = 0; v < l->height; ++v)
      for (int h = 0; h < l->width; ++h) out.push_back(picturetest::get_pixel(l, kColourPlane, v, h));
    return out;
  }
  // The picture beneath the layer at the layer's size, fetched through the plug-in calls in the
  // same row order as Pixels, so the two can be compared directly.
  static std::vector<uint32_t> Base(cruiser_plugin* l) {
    picture* base = nullptr;
    kdwGetFloaterBasePicture(l, &base);
    std::vector<uint32_t> out(size_t(l->height) * size_t(l->width));
    for (short v = 0; v < l->height; ++v)
      kdwGetPictureRow(base, kColourPlane, v, 0, l->width, out.data() + size_t(v) * size_t(l->width));
    return out;
  }
  // The slider of an item of the dialog that is up: the dialog makes them in item order, last.
  static slider* SliderOf(int32_t kind, int item) {
    std::span<DialogItem const> const items = factory_items(kind);
    size_t total = 0, before = 0;
    for (size_t i = 1; i < items.size(); ++i) {
      // `before` counts the sliders with a lower item number and `total` those of the whole
      // dialog. A kItemSlider2 item is not counted, so it cannot be looked up here.
      if (items[i].kind != kItemSlider) continue;
      if (int(i) < item) ++before;
      ++total;
    }
    std::vector<slider*> const& all = palettes::sliders();
    // Other sliders may stand ahead of the dialog's own. With 10 in the list, 8 of them the
    // dialog's and 2 before the item, the index is 10 - 8 + 2 = 4. A list shorter than the
    // dialog's count gives null.
    return all.size() >= total ? all[all.size() - total + before] : nullptr;
  }
  // A look that sets an item's slider, and the hit on the item that reads it.
  static void SetSlider(platform::DialogAnswer& a, int32_t kind, int item, long value) {
    // The slider is looked up inside the look because it exists only while the dialog is up. The
    // values are captured by copy, as the look runs after this function has returned.
    a.thenLook([=](platform::Dialog&) { palettes::set_slider(SliderOf(kind, item), value); });
    a.thenHit(item);
  }
  // A press at (dx, dy) of an item and its release there.
  void Click(platform::Dialog& d, int item, int dx, int dy) {
    // Item rectangles are relative to the dialog's content while events use screen positions, so
    // both offsets are added.
    platform::Rect const content = d.contentBounds(), r = d.itemRect(item);
    platform::Event down, up;
    down.type = platform::EventType::MouseDown;
    down.where = {content.x + r.x + dx, content.y + r.y + dy};
    down.button = 1;
    up.type = platform::EventType::MouseUp;
    up.where = down.where;
    dialogs.backend.events().post(down);
    // The release is queued right behind the press, so code that tracks the mouse finds it
    // waiting.
    dialogs.backend.events().post(up);
  }
  static platform::DialogAnswer Opening(int32_t kind) {
    platform::DialogAnswer a;
    a.templateId = ResourceOf(kind);
    return a;
  }

  MemoryStore store;
  DefaultsStore* saved_store = nullptr;
  // The percentages as the shell writes them.
  ScopedHook<void (*)(short, unsigned char*, bool)> percent{
      palettes::slider_hooks().percent_to_pstring, [](short value, unsigned char* text, bool) {
        // The first byte is the length. A short with its percent sign takes at most 7 characters,
        // as in -32768%, so the limit of 16 never cuts it.
        text[0] = uint8_t(std::snprintf(reinterpret_cast<char*>(text + 1), 16, "%d%%", value));
      }};
  // The host's Undo and Redo of a layer's step reach the effect, as in the program.
  ScopedHook<void (*)(undo_record*, bool)> private_undo{undo_hooks().pf_private_undo, pf_private_undo};
  // Declared after the hooks and the store, so it is destroyed before them, and built before SetUp
  // checks its resource file.
  HeadlessDialogs dialogs;
  platform::DialogHost& host = dialogs.host;
};

TEST_F(EdgeDialogs, EachDialogHoldsTheItemsOfItsTable) {
  // Buttons, check boxes and titles are standard items; the rest, such as sliders and colour
  // boxes, are user items.
  auto const type_of = [](ItemKind k) {
    switch (k) {
      case kItemOk:
      case kItemReset:
      case kItemSave:
      case kItemCancel:
        return platform::DialogItemType::Button;
      case kItemCheckBox:
        return platform::DialogItemType::CheckBox;
      case kItemColorTitle:
      case kItemGroupTitle:
        return platform::DialogItemType::StaticText;
      default:
        return platform::DialogItemType::UserItem;
    }
  };
  for (int32_t kind : {kBurn, kTear, kBevel}) {
    std::string error;
    std::unique_ptr<platform::Dialog> d =
        platform::Dialog::load(host, ResourceOf(kind), error, platform::Dialog::Showing::Hidden);
    ASSERT_NE(d, nullptr) << error;
    EXPECT_EQ(d->itemCount(), item_max(kind)) << kind;
    std::span<DialogItem const> const items = factory_items(kind);
    // The template and the table must agree one to one from item 1 on, with an end marker straight
    // after the last item.
    EXPECT_EQ(items[size_t(item_max(kind)) + 1].kind, kItemEnd);
    for (int i = 1; i <= item_max(kind); ++i) {
      EXPECT_EQ(d->itemType(i), type_of(items[size_t(i)].kind))
          << kind << " item " << i << " " << items[size_t(i)].name;
      if (items[size_t(i)].kind == kItemColorTitle) {
        EXPECT_TRUE(d->itemEnabled(i)) << "a title opens the chooser";
      }
    }
    EXPECT_EQ(d->defaultItem(), 1);
    // OK is item 1 in every kind and Cancel is the last, which is why the tests cancel with
    // item_max(kind) or, for the bevel, with 29.
    EXPECT_EQ(d->cancelItem(), item_max(kind));
  }
  struct Find {
    int32_t kind;
    ItemKind item_kind;
    int16_t field;
    int item;
  };
  // An item of 0 means that nothing was found: the burn has no slider for the outside portion, and
  // 4 is not a kind.
  Find const finds[] = {
      {kBurn, kItemSlider, int16_t(kDirection), 13},     {kBevel, kItemSlider, int16_t(kDirection), 19},
      {kBevel, kItemSlider2, int16_t(kLightHeight), 20}, {kTear, kItemColorBox, int16_t(kColor), 8},
      {kBevel, kItemColorBox, int16_t(kLightColor), 18}, {kBevel, kItemColorTitle, int16_t(kColor), 7},
      {kBurn, kItemSlider, int16_t(kOutsidePortion), 0}, {4, kItemSlider, int16_t(kMargin), 0},
  };
  for (Find const& f : finds)
    EXPECT_EQ(find_item_kind(f.kind, f.item_kind, f.field), f.item) << f.kind << "/" << f.field;
  EXPECT_EQ(item_max(4), 0);
  struct Step {
    int32_t kind;
    int item;
    long increment;
  };
  // The direction moves by a whole degree. The other two are hundredths rounded down: 65536 / 100
  // is 655 and (131072 - 6553) / 100 is 1245.
  Step const steps[] = {{kBurn, 13, 65536}, {kBevel, 10, 655}, {kBevel, 21, (131072 - 6553) / 100}};
  for (Step const& s : steps) EXPECT_EQ(slider_increment(factory_items(s.kind)[size_t(s.item)]), s.increment);
}

TEST_F(EdgeDialogs, AnotherKindOrNoDialogIsRefusedAndChangesNothing) {
  cruiser_plugin* l = NewEdge(kBevel);
  ASSERT_NE(l, nullptr);
  std::vector<uint8_t> const record = Record(l);
  std::vector<uint32_t> const pixels = Pixels(l);
  // The checkpoint changes when an undo step is recorded, so an equal value at the end shows that
  // none was.
  void* const before = get_undo_checkpoint();
  // A copy with an unknown kind goes straight to run_edge_dialog, leaving the layer's own record
  // alone. No answers are pushed, because neither call gets as far as a dialog.
  std::vector<char> other = Stored(l);
  builtin::write_native32(other.data() + kKind, 4);
  EXPECT_EQ(run_edge_dialog(other.data()), kPluginBadParameter);
  // Without a place to show dialogs the dialog cannot be made.
  platform::DialogHost::setCurrent(nullptr);
  EXPECT_EQ(pf_options(l), kPluginCannot);
  // Put back at once, as the fixture's host is expected to be current for the rest of its life.
  platform::DialogHost::setCurrent(&host);
  EXPECT_EQ(Record(l), record);
  EXPECT_EQ(Pixels(l), pixels);
  EXPECT_EQ(get_undo_checkpoint(), before);
}

TEST_F(EdgeDialogs, DegreeReadoutsAreWholeDegreesInTheListsFormat) {
  struct Case {
    long value;
    bool long_form;
    const char* text;  // in the system encoding
  };
  // Values round to the nearest degree with halves going up: 26214 / 65536 is 0.4 and drops away,
  // while 89.5 becomes 90. The degree sign appears only in the long form.
  Case const cases[] = {
      {120 * kDegree + 26214, true, "120\xA1"},  // 120.4 degrees, the degree sign in the legacy encoding
      {-45 * kDegree - 32768, true, "-45\xA1"},  // -45.5 rounds up
      {89 * kDegree + 32768, false, "90"},
      {0, false, "0"},
  };
  for (Case const& c : cases) {
    unsigned char text[256] = {};
    degrees4_report_proc(c.value, text, c.long_form);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), c.text) << c.value;
  }
  unsigned char text[256] = {};
  // 40000 / 65536 is about 0.61, so 7.61 rounds to 8. This readout has no degree sign even when
  // the long form is asked for.
  short4_report_proc(7 * kDegree + 40000, text, true);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "8");
}

TEST_F(EdgeDialogs, EachKindIsDrawnAsItsReference) {
  char const* const names[] = {"edge-dialog-burn.png", "edge-dialog-tear.png", "edge-dialog-bevel.png"};
  for (int32_t kind : {kBurn, kTear, kBevel}) {
    NewDocument();
    cruiser_plugin* l = NewEdge(kind);
    ASSERT_NE(l, nullptr);
    platform::DialogAnswer a = Opening(kind);
    // The window is compared from inside a look, since it is gone once pf_options returns.
    a.thenLook([&](platform::Dialog& d) {
      referencescreens::ExpectLikeReference(d.window().surface(), names[kind - 1], 8, "jot-image-diffs");
    });
    // Closing with Cancel makes pf_options answer kPluginCancelled.
    a.thenHit(item_max(kind));
    host.script().push(a);
    EXPECT_EQ(pf_options(l), kPluginCancelled);
  }
}

TEST_F(EdgeDialogs, TheLightFollowsADragOnTheSphere) {
  struct Case {
    const char* name;
    int dx, dy;
    int direction, height;
  };
  // The sphere is 101 pixels across, its centre at 50.
  Case const cases[] = {
      {"centre: straight above", 50, 50, 0, 90},
      {"0.7 of the radius right: the horizon", 85, 50, 0, 0},
      {"0.7 up: the horizon behind", 50, 15, 90, 0},
      {"0.7 left", 15, 50, 180, 0},
  };
  for (Case const& c : cases) {
    NewDocument();
    cruiser_plugin* l = NewEdge(kBevel);
    ASSERT_NE(l, nullptr);
    platform::DialogAnswer a = Opening(kBevel);
    // Item 24 is the sphere. The look only queues the click, which the dialog handles before the
    // OK that follows.
    a.thenLook([&](platform::Dialog& d) { Click(d, 24, c.dx, c.dy); });
    a.thenHit(1);
    host.script().push(a);
    EXPECT_EQ(pf_options(l), 0) << c.name;
    // A pixel position cannot give an exact angle, so the height may be off by up to a degree. The
    // direction is rounded by adding half a degree before the shift, so 89.6 counts as 90.
    EXPECT_NEAR(Field(l, kLightHeight), c.height * kDegree, kDegree) << c.name;
    EXPECT_EQ(table_degree((Field(l, kDirection) + 32768) >> 16), c.direction) << c.name;
  }
}

TEST_F(EdgeDialogs, AColourBoxOrItsTitleOpensTheChooser) {
  struct Chooser {
    bool accept = true;
    std::string prompt;
    uint32_t offered = 0;
  };
  // Static because the hook is a plain function pointer: its lambda can capture nothing and
  // reaches only static data.
  static Chooser chooser;
  ScopedHook<bool (*)(uint32_t, uint32_t*, const char*)> hook{
      colour_hooks().choose_local_color, [](uint32_t rgb, uint32_t* out, const char* prompt) {
        // The new colour is written even when the chooser answers false, so the refused case
        // proves that the dialog heeds the answer and not the value.
        chooser.offered = rgb;
        chooser.prompt = prompt ? prompt : "";
        *out = 0x336699;
        return chooser.accept;
      }};
  struct Case {
    int32_t kind;
    int item;
    size_t field;
    bool accept;
    const char* prompt;
  };
  Case const cases[] = {
      {kBurn, 8, kColor, true, "Choose the burn color:"},
      {kBevel, 7, kColor, true, "Choose the bevel color:"},
      {kBevel, 18, kLightColor, true, "Choose the light color:"},
      {kTear, 8, kColor, false, "Choose the tear color:"},
  };
  for (Case const& c : cases) {
    NewDocument();
    cruiser_plugin* l = NewEdge(c.kind);
    ASSERT_NE(l, nullptr);
    std::vector<char> const before = Stored(l);
    chooser = Chooser{};
    chooser.accept = c.accept;
    // OK closes the dialog in the refused case too, so an unchanged colour there cannot be put
    // down to Cancel.
    host.script().push(Opening(c.kind).thenHit(c.item).thenHit(1));
    EXPECT_EQ(pf_options(l), 0);
    std::vector<char> const after = Stored(l);
    EXPECT_EQ(chooser.prompt, c.prompt) << "the colour box's prompt, also for its title";
    // A channel is stored in 16 bits and the chooser gets its high byte, so 0xE0E0 is offered as
    // 0xE0. The unsigned cast stops the sign from spreading in the shift. Only red is compared.
    uint32_t const was = uint32_t(uint16_t(builtin::read_native16(before.data() + c.field)) >> 8) << 16;
    EXPECT_EQ(chooser.offered >> 16, was >> 16) << c.prompt;
    std::vector<uint16_t> shown;
    for (size_t i = 0; i < 3; ++i)
      shown.push_back(uint16_t(builtin::read_native16(after.data() + c.field + 2 * i)));
    if (c.accept) {
      // Each chosen byte fills both halves of its channel, 0x33 becoming 0x3333.
      EXPECT_EQ(shown, (std::vector<uint16_t>{0x3333, 0x6666, 0x9999})) << c.prompt;
    } else {
      // Six bytes are the three 16-bit channels.
      EXPECT_EQ(std::memcmp(after.data() + c.field, before.data() + c.field, 6), 0) << c.prompt;
    }
  }
}

TEST_F(EdgeDialogs, OkIsOneUndoStepAndCancelLeavesRecordAndPixels) {
  // The same edit is closed once with OK, item 1, and once with Cancel, item 29.
  for (int last : {1, 29}) {
    NewDocument();
    cruiser_plugin* l = NewEdge(kBevel);
    ASSERT_NE(l, nullptr);
    std::vector<uint8_t> const record = Record(l);
    std::vector<uint32_t> const pixels = Pixels(l);
    void* const before = get_undo_checkpoint();
    std::vector<uint32_t> during;
    platform::DialogAnswer a = Opening(kBevel);
    SetSlider(a, kBevel, 9, 6553);  // a bevel width of 0.1
    a.thenLook([&](platform::Dialog&) { during = Pixels(l); });
    a.thenHit(last);
    host.script().push(a);
    EXPECT_EQ(pf_options(l), last == 1 ? 0 : kPluginCancelled);
    // Checked for both endings: Cancel proves something only if the preview had already changed
    // the pixels.
    EXPECT_NE(during, pixels) << "the preview follows the slider";
    if (last == 1) {
      EXPECT_EQ(Field(l, kMargin), 6553);
      EXPECT_EQ(Pixels(l), during);
      EXPECT_NE(get_undo_checkpoint(), before);
      // Undo goes through the private_undo hook, which leads back into the effect, so record and
      // pixels return together.
      undo(false);
      EXPECT_EQ(Record(l), record);
      EXPECT_EQ(Pixels(l), pixels) << "Undo renders the record it puts back";
      redo();
      EXPECT_EQ(Pixels(l), during);
    } else {
      EXPECT_EQ(Record(l), record);
      EXPECT_EQ(Pixels(l), pixels);
      // A cancelled dialog must not leave an undo step behind, even though its preview drew on the
      // layer.
      EXPECT_EQ(get_undo_checkpoint(), before);
    }
  }
}

TEST_F(EdgeDialogs, APressOnASlidersTrackMovesItAndThePreviewFollows) {
  cruiser_plugin* l = NewEdge(kBevel);
  ASSERT_NE(l, nullptr);
  std::vector<uint32_t> const pixels = Pixels(l);
  platform::DialogAnswer a = Opening(kBevel);
  // Far right on the bevel width's track, left of its readout.
  a.thenLook([&](platform::Dialog& d) { Click(d, 9, d.itemRect(9).width - 60, 10); });
  a.thenHit(1);
  host.script().push(a);
  EXPECT_EQ(pf_options(l), 0);
  int32_t const margin = Field(l, kMargin);
  // The exact value depends on the track's width in pixels, so only a span is checked: above 0.25
  // and at most 0.5.
  EXPECT_GT(margin, 16384);
  EXPECT_LE(margin, 32768);
  EXPECT_NE(Pixels(l), pixels);
}

TEST_F(EdgeDialogs, WithThePreviewOffOnlyTheCloseRenders) {
  cruiser_plugin* l = NewEdge(kBevel);
  ASSERT_NE(l, nullptr);
  std::vector<uint32_t> const pixels = Pixels(l);
  std::vector<uint32_t> during;
  // A new layer starts with the preview on, so this one hit on item 4 turns it off.
  platform::DialogAnswer a = Opening(kBevel).thenHit(4);
  SetSlider(a, kBevel, 9, 6553);
  a.thenLook([&](platform::Dialog&) { during = Pixels(l); });
  a.thenHit(1);
  host.script().push(a);
  EXPECT_EQ(pf_options(l), 0);
  EXPECT_EQ(during, pixels) << "nothing while the preview is off";
  EXPECT_NE(Pixels(l), pixels) << "OK renders the final values";
  EXPECT_EQ(Stored(l)[kPreview], 0);
  std::vector<uint32_t> const closed = Pixels(l);
  // Rendering the unpacked record once more must change nothing, which shows that OK stored the
  // very values it drew.
  char record[kRecordSize];
  ASSERT_EQ(unpack_edge_floater(l, record), 0);
  ASSERT_EQ(do_edge_effect(record), 0);
  EXPECT_EQ(Pixels(l), closed) << "as the stored record renders";
}

TEST_F(EdgeDialogs, ReviewOriginalShowsTheBasePictureUntilItIsTurnedOff) {
  cruiser_plugin* l = NewEdge(kBevel);
  ASSERT_NE(l, nullptr);
  std::vector<uint32_t> const pixels = Pixels(l), base = Base(l);
  // If the bevel looked like the picture beneath it, the comparisons below would prove nothing.
  ASSERT_NE(pixels, base);
  std::vector<uint32_t> reviewed, again;
  // Item 5 is a switch: the first hit shows the base picture and the second brings the edge back.
  platform::DialogAnswer a = Opening(kBevel).thenHit(5);
  a.thenLook([&](platform::Dialog&) { reviewed = Pixels(l); });
  a.thenHit(5);
  a.thenLook([&](platform::Dialog&) { again = Pixels(l); });
  a.thenHit(29);
  host.script().push(a);
  EXPECT_EQ(pf_options(l), kPluginCancelled);
  EXPECT_EQ(reviewed, base);
  EXPECT_EQ(again, pixels);
}

TEST_F(EdgeDialogs, APaperChosenMeanwhileTearsTheEdgeAnewButLeavesTheBurn) {
  // A click in the program's windows that chooses another paper.
  ScopedHook<int32_t (*)(platform::Event const&, void*, bool)> click{plugin_shell_hooks().modal_click,
                                                                     [](platform::Event const&, void*, bool) {
                                                                       changed_mask() |= 4;
                                                                       return int32_t(0);
                                                                     }};
  struct Case {
    int32_t kind;
    bool renders;
  };
  Case const cases[] = {{kTear, true}, {kBurn, false}};
  for (Case const& c : cases) {
    NewDocument();
    cruiser_plugin* l = NewEdge(c.kind);
    ASSERT_NE(l, nullptr);
    // A mark in the middle that only a rendering takes away.
    picturetest::set_pixel(l, kColourPlane, 6, 8, 0x00ABCDEFu);
    uint32_t seen = 0;
    platform::DialogAnswer a = Opening(c.kind);
    a.thenLook([&](platform::Dialog& d) {
      platform::Rect const w = d.windowBounds();
      platform::Event down;
      down.type = platform::EventType::MouseDown;
      // The press has to land outside the dialog. With more than 10 pixels free on its left it
      // goes to (2, 2), otherwise 2 pixels past its right side.
      down.where = {w.x > 10 ? 2 : w.x + w.width + 2, 2};
      down.button = 1;
      dialogs.backend.events().post(down);
    });
    // Read while the dialog is still up, as Cancel may bring back other pixels.
    a.thenLook([&](platform::Dialog&) { seen = picturetest::get_pixel(l, kColourPlane, 6, 8); });
    a.thenHit(item_max(c.kind));
    host.script().push(a);
    EXPECT_EQ(pf_options(l), kPluginCancelled);
    EXPECT_EQ(seen != 0x00ABCDEFu, c.renders) << c.kind;
  }
}

TEST_F(EdgeDialogs, FourClicksOnPreviewShowTheBareKernelAndTheNextEndsIt) {
  cruiser_plugin* l = NewEdge(kBevel);
  ASSERT_NE(l, nullptr);
  std::vector<uint32_t> const pixels = Pixels(l);
  std::vector<uint32_t> kernel, after;
  // Each hit also flips the box, so after four the preview is on as at the start, and the fifth
  // leaves it off. That is why 0 is stored at the end.
  platform::DialogAnswer a = Opening(kBevel).thenHit(4).thenHit(4).thenHit(4).thenHit(4);
  a.thenLook([&](platform::Dialog&) { kernel = Pixels(l); });
  a.thenHit(4);
  a.thenLook([&](platform::Dialog&) { after = Pixels(l); });
  a.thenHit(1);
  host.script().push(a);
  EXPECT_EQ(pf_options(l), 0);
  EXPECT_NE(kernel, pixels);
  EXPECT_EQ(after, pixels) << "the fifth click shows the edge again, though the preview is off";
  std::vector<char> const r = Stored(l);
  EXPECT_EQ(r[kShowEdger], 0) << "never stored";
  EXPECT_EQ(r[kPreview], 0);
}

TEST_F(EdgeDialogs, ResetAfterSaveAsDefaultPutsTheSavedValuesBack) {
  cruiser_plugin* l = NewEdge(kBevel);
  ASSERT_NE(l, nullptr);
  long shown = -1;
  platform::DialogAnswer a = Opening(kBevel);
  // 9830 / 65536 is 0.15. The slider moves again after the save, so Reset has a different value to
  // replace.
  SetSlider(a, kBevel, 9, 9830);  // 0.15, saved
  a.thenHit(3);
  SetSlider(a, kBevel, 9, 26214);  // 0.4
  a.thenHit(2);
  // The slider itself is read, to show that Reset moves the control and not just the record.
  a.thenLook([&](platform::Dialog&) { shown = *SliderOf(kBevel, 9)->value; });
  a.thenHit(1);
  host.script().push(a);
  EXPECT_EQ(pf_options(l), 0);
  EXPECT_EQ(shown, 9830);
  EXPECT_EQ(Field(l, kMargin), 9830);
  // A new layer of the kind starts from them too, and the factory's other kinds do not.
  NewDocument();
  cruiser_plugin* next = NewEdge(kBevel);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(Field(next, kMargin), 9830);
  cruiser_plugin* burn = NewEdge(kBurn);
  ASSERT_NE(burn, nullptr);
  // 13107 is 0.2, the burn's factory value: defaults are saved for each kind on its own.
  EXPECT_EQ(Field(burn, kMargin), 13107);
}

TEST_F(EdgeDialogs, AStoredValueOutsideASlidersRangeWidensIt) {
  cruiser_plugin* l = NewEdge(kBevel);
  ASSERT_NE(l, nullptr);
  std::vector<char> r = Stored(l);
  builtin::write_native32(r.data() + 68, 100 * kDegree);  // rim slope, the slider's range ends at 89
  // Stored returned a native copy, so it is swapped back before it overwrites the layer's data.
  // The handle already has kRecordSize bytes from NewEdge.
  swap_bytes_floater_data(r.data());
  std::memcpy(*l->pack_data, r.data(), kRecordSize);
  long shown = -1, top = -1;
  platform::DialogAnswer a = Opening(kBevel);
  a.thenLook([&](platform::Dialog&) {
    shown = *SliderOf(kBevel, 11)->value;
    top = SliderOf(kBevel, 11)->max;
  });
  // The hit makes the dialog read the slider back. Had the range still ended at 89, this would
  // have lowered the stored 100.
  a.thenHit(11).thenHit(1);
  host.script().push(a);
  EXPECT_EQ(pf_options(l), 0);
  EXPECT_EQ(shown, 100 * kDegree);
  EXPECT_EQ(top, 100 * kDegree);
  EXPECT_EQ(Field(l, 68), 100 * kDegree) << "kept, not clipped";
  EXPECT_EQ(dialog_items(kBevel)[11].maximum, 100 * kDegree) << "the table keeps the widened range";
  // The factory ranges again for the cases that follow.
  std::ranges::copy(factory_items(kBevel), dialog_items(kBevel).begin());
}

TEST(EdgeKernel, TheBareKernelIsCrossedByDashedLinesThroughTheCentre) {
  // These tests have no fixture, so they prepare the trigonometry arrays themselves before any
  // geometry is worked out.
  prepare_trigonometry_arrays();
  std::vector<char> r(kRecordSize, 0);
  builtin::write_native32(r.data() + kKind, kTear);
  builtin::write_native16(r.data() + 22, 20);
  builtin::write_native32(r.data() + kMargin, 13107);
  builtin::write_native32(r.data() + 36, 32768);
  builtin::write_native32(r.data() + kIntensity, 32768);
  r[kShowEdger] = 1;
  ShaveParams p = shave_params(r.data());
  p.use_paper = false;
  EXPECT_TRUE(p.show_edger);
  EdgeGrid g;
  // 20 by 20 pixels lie between 21 by 21 vertices, one more each way, and both arrays must match
  // these counts.
  g.p_rows = g.p_cols = 20, g.v_rows = g.v_cols = 21;
  g.vertex.assign(21 * 21, 0);
  g.pixels.assign(400, 0x00808080u);
  render_burn_tear(p, g, true, nullptr);
  auto at = [&](int row, int column) { return g.pixels[size_t(row) * 20 + size_t(column)]; };
  struct Case {
    int row, column;
    bool removed;
  };
  // Along row 10 and column 10: dashes of two pixels every eight, (p / 2) mod 4 = 2 cut away.
  Case const cases[] = {{10, 0, false}, {10, 4, true}, {9, 5, true},  {10, 1, false},
                        {4, 10, true},  {13, 9, true}, {0, 0, false}, {19, 19, false}};
  // A top byte of 255 marks a removed pixel. Each line is two pixels wide, here rows 9 and 10:
  // column 5 gives 5 / 2 = 2 and is cut, and row 13 gives 6, which is 2 mod 4, and is cut too. The
  // corners lie off both lines and stay.
  for (Case const& c : cases)
    EXPECT_EQ(at(c.row, c.column) >> 24, c.removed ? 255u : 0u) << c.row << "," << c.column;
  EXPECT_NE(at(10, 10), 0x00808080u) << "the kernel at the centre";
}

TEST(EdgeProfile, TheProfileRisesFromTheOuterEdgeToItsPlateau) {
  prepare_trigonometry_arrays();
  std::vector<char> r(kRecordSize, 0);
  builtin::write_native32(r.data() + kKind, kBevel);
  builtin::write_native16(r.data() + 22, 100);
  struct Case {
    const char* name;
    int32_t outside;
    int32_t smoothing;
  };
  Case const cases[] = {{"factory", 0, 0}, {"half outside", 32768, 0}, {"smoothed", 0, 65536}};
  for (Case const& c : cases) {
    builtin::write_native32(r.data() + kMargin, 16384);
    builtin::write_native32(r.data() + kOutsidePortion, c.outside);
    builtin::write_native32(r.data() + 64, 32768);  // cliff height
    builtin::write_native32(r.data() + 72, 32768);  // cliff portion
    builtin::write_native32(r.data() + 76, 45 * kDegree);
    builtin::write_native32(r.data() + 80, 45 * kDegree);
    builtin::write_native32(r.data() + 84, c.smoothing);
    builtin::write_native16(r.data() + kColor, int16_t(0xE0E0));
    std::vector<float> const z = profile_samples(r.data(), 170);
    // The box keeps 10 pixels free on each side, so a width of 170 leaves 150 samples.
    ASSERT_EQ(z.size(), 150u) << c.name;
    // Smoothing can lift the first sample above zero, so only the unsmoothed cases must start
    // there.
    if (c.smoothing == 0) {
      EXPECT_EQ(z.front(), 0.f) << c.name;
    }
    EXPECT_GT(z.back(), z.front()) << c.name;
    std::vector<uint32_t> px;
    profile_draw(r.data(), 170, 80, px);
    ASSERT_EQ(px.size(), size_t(170 * 80));
    auto at = [&](int row, int column) { return px[size_t(row) * 170 + size_t(column)]; };
    EXPECT_EQ(at(0, 0), 0x00FFFFFFu) << c.name << ": white above";
    EXPECT_EQ(at(79, 0), 0x00909090u) << c.name << ": grey left of the bevel";
    EXPECT_EQ(at(79, 169), 0x00909090u) << c.name << ": and right of it";
    // Column 12 lies just inside the left margin, on the outer edge. Only red is set in the
    // record, hence 0xE00000, and with no outside portion the same spot is black.
    EXPECT_EQ(at(79, 12), c.outside ? 0x00E00000u : 0u) << c.name << ": the outside band in the bevel colour";
    EXPECT_EQ(at(79, 150), 0u) << c.name;
  }
  std::vector<uint32_t> none;
  // A width of 20 is used up by the two margins, leaving no samples, so the box is filled white.
  profile_draw(r.data(), 20, 80, none);
  EXPECT_EQ(none, std::vector<uint32_t>(20 * 80, 0x00FFFFFF)) << "a box too small for its margins";
}

}  // namespace
