// The burn, tear and bevel layers' record: the factory defaults of each kind, saved defaults kept
// per kind, the fields that stay in the writer's order, and the three kinds registered; the host's
// render request leaves their pixels alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "builtins/edges/BurnAndTear.h"
#include "builtins/frame/BuiltinFrame.h"
#include "builtins_fixture.h"
#include "memory_defaults.h"
#include "framework/IndexString.h"
#include "picture/commands/LayerListCommands.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/hooks/UndoHooks.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture_test_support.h"
#include "plugins/FloaterSuite.h"
#include "plugins/PluginLayers.h"
#include "plugins/PluginRegistry.h"
#include "plugins/PluginResults.h"
#include "plugins/PluginShellHooks.h"
#include "raster/MemoryHelpers.h"

using namespace builtintest;
using namespace BurnAndTear;

namespace {

// Zeroed apart from the kind, which set_defaults needs in place to pick its values. Offsets that a
// test expects to be 0 rely on the zero fill.
std::vector<char> Fresh(int32_t kind) {
  std::vector<char> r(kRecordSize, 0);
  builtin::write_native32(r.data() + kKind, kind);
  return r;
}

// Puts an in-memory store in place of the current defaults store, so saved defaults neither come
// from outside nor leak from one test into the next.
class EdgeRecords : public BuiltinHost {
 protected:
  void SetUp() override {
    BuiltinHost::SetUp();
    // defaults_store() returns a reference, so the old pointer is kept here and put back in
    // TearDown, while the replacement member is still alive.
    saved_store = defaults_store();
    defaults_store() = &store;
  }
  void TearDown() override {
    defaults_store() = saved_store;
    BuiltinHost::TearDown();
  }
  MemoryStore store;
  DefaultsStore* saved_store = nullptr;
};

TEST_F(EdgeRecords, EachKindStartsFromItsFactoryDefaults) {
  struct Case {
    int32_t kind;
    size_t offset;
    int width;
    int32_t value;
  };
  // Sizes and angles are 16.16 fixed point: 13107 is about 0.2, 16384 is 0.25 and 120 * 65536 is
  // 120. The width says how many bytes to read at the offset.
  Case const cases[] = {
      {kBurn, 26, 1, 0},           {kTear, 26, 1, 1},           {kBevel, 26, 1, 0},
      {kBurn, 28, 4, 13107},       {kTear, 28, 4, 13107},       {kBevel, 28, 4, 16384},
      {kBurn, 32, 4, 3276},        {kBurn, 40, 2, 49344},       {kTear, 42, 2, 52685},
      {kBevel, 44, 2, 4112},       {kBevel, 48, 4, 65536},      {kBevel, 52, 4, 120 * 65536},
      {kTear, 52, 4, 0},           {kBevel, 76, 4, 45 * 65536}, {kBevel, 92, 2, 61680},
      {kBevel, 96, 4, 60 * 65536}, {kBevel, 100, 4, 32768},     {kBurn, 100, 4, 0},
      {kBurn, 14, 2, -1},          {kTear, 16, 2, -1},          {kBevel, 10, 1, 1},
      {kBurn, 24, 1, 1},           {kBevel, 60, 4, 0},
  };
  for (Case const& c : cases) {
    std::vector<char> r = Fresh(c.kind);
    ASSERT_EQ(set_defaults(r.data()), 0);
    int32_t const got = c.width == 1   ? int32_t(uint8_t(r[c.offset]))
                        : c.width == 2 ? int32_t(builtin::read_native16(r.data() + c.offset))
                                       : builtin::read_native32(r.data() + c.offset);
    // Two-byte fields are read as signed, while the table lists them unsigned. 49344 becomes 49344
    // - 65536 = -16192 on both sides, and -1 stays -1.
    int32_t const want = c.width == 2 ? int32_t(int16_t(uint16_t(c.value))) : c.value;
    EXPECT_EQ(got, want) << "kind " << c.kind << " at " << c.offset;
  }
  // Another kind gets the common settings only, and 'PARM'.
  std::vector<char> odd = Fresh(7);
  // An unknown kind is reported, yet the record has already been partly filled: the preview flag
  // is set while the margin keeps its zero.
  EXPECT_EQ(set_defaults(odd.data()), kPluginBadParameter);
  EXPECT_EQ(odd[kPreview], 1);
  EXPECT_EQ(builtin::read_native32(odd.data() + kMargin), 0);
}

TEST_F(EdgeRecords, SavedDefaultsBelongToTheirKind) {
  std::vector<char> tear = Fresh(kTear);
  ASSERT_EQ(set_defaults(tear.data()), 0);
  builtin::write_native32(tear.data() + kMargin, 40000);
  // Set to show that saving a record does not carry the layer's size into the next one, which must
  // still read 0.
  builtin::write_native16(tear.data() + kRows, 77);  // sizes are not defaults
  save_defaults(tear.data());
  std::vector<char> next = Fresh(kTear);
  ASSERT_EQ(set_defaults(next.data()), 0);
  EXPECT_EQ(builtin::read_native32(next.data() + kMargin), 40000);
  EXPECT_EQ(builtin::read_native16(next.data() + kRows), 0);
  EXPECT_EQ(builtin::read_native32(next.data() + kKind), kTear);
  // The burn keeps its factory defaults.
  std::vector<char> burn = Fresh(kBurn);
  ASSERT_EQ(set_defaults(burn.data()), 0);
  EXPECT_EQ(builtin::read_native32(burn.data() + kMargin), 13107);
  // A saved record cut short counts as none.
  char** short_record = FullNewHandle(20);
  ASSERT_EQ(kdwSetDefaults(reinterpret_cast<const unsigned char*>("\x14KDW ZW Bevel Floater"), short_record),
            0);
  FullDisposeHandle(short_record);
  std::vector<char> bevel = Fresh(kBevel);
  // The short record is refused here, and set_defaults then falls back on the factory values
  // instead of failing.
  EXPECT_EQ(get_saved_defaults(bevel.data()), kPluginCannot);
  ASSERT_EQ(set_defaults(bevel.data()), 0);
  EXPECT_EQ(builtin::read_native32(bevel.data() + kMargin), 16384);
}

TEST_F(EdgeRecords, KindAndLayerStayInTheWritersOrderAtRest) {
  std::vector<char> r = Fresh(kBevel);
  ASSERT_EQ(set_defaults(r.data()), 0);
  std::vector<char> const native = r;
  swap_bytes_floater_data(r.data());
  // The kind still reads correctly in native order after the swap, so code can tell what a record
  // is before converting the rest.
  EXPECT_EQ(builtin::read_native32(r.data() + kKind), kBevel);
  EXPECT_EQ(uint8_t(r[kMargin]), 0);  // 16384 big-endian: 00 00 40 00
  EXPECT_EQ(uint8_t(r[kMargin + 2]), 0x40);
  // The swap is its own inverse, so one function serves for both storing and loading; a field
  // swapped in one direction alone would show up here.
  swap_bytes_floater_data(r.data());
  EXPECT_EQ(r, native);
}

TEST_F(EdgeRecords, TheThreeKindsAreRegisteredAndARenderRequestChangesNothing) {
  for (std::string_view id : kIdentifiers) EXPECT_NE(KindOf(id), nullptr) << id;
  std::vector<char> r = Fresh(kBurn);
  ASSERT_EQ(set_defaults(r.data()), 0);
  // A layer stores its record in the swapped order, so a native one is converted before it is
  // handed over.
  swap_bytes_floater_data(r.data());
  cruiser_plugin* l = MakeLayer(KindOf(kIdentifiers[0]), std::vector<uint8_t>(r.begin(), r.end()));
  ASSERT_NE(l, nullptr);
  // A marker colour that would change if the request drew anything. The render call must still
  // return 0, as success with nothing to do.
  picturetest::set_pixel(l, kColourPlane, 2, 3, 0x00ABCDEFu);
  EXPECT_EQ(Render(l), 0);
  EXPECT_EQ(picturetest::get_pixel(l, kColourPlane, 2, 3), 0x00ABCDEFu);
  EXPECT_EQ(Record(l), std::vector<uint8_t>(r.begin(), r.end()));
}

// What the edge dialog stands in for: it sees the record, may change it, and answers.
struct DialogPlay {
  // 0 is OK; the cancel test sets kPluginCancelled.
  int32_t answer = 0;
  int32_t margin = -1;  // written into the record when not -1
  int calls = 0;
  int32_t seen_outside = -1;
  std::vector<short> alerts;
};
// Static because the dialog and alert callbacks take no context of their own. It outlives each
// test, so SetUp has to reset it.
DialogPlay& play() {
  static DialogPlay p;
  return p;
}

int32_t Playing(char* record) {
  DialogPlay& p = play();
  ++p.calls;
  // Read before the margin is changed, so it is the value the effect passed in. The dialog works
  // on the record in native order.
  p.seen_outside = builtin::read_native32(record + kOutsidePortion);
  if (p.margin != -1) builtin::write_native32(record + kMargin, p.margin);
  return p.answer;
}

class EdgeRounds : public EdgeRecords {
 protected:
  void SetUp() override {
    EdgeRecords::SetUp();
    // Cleared before the dialog is installed, so calls, alerts and answers from an earlier test do
    // not count in this one.
    play() = {};
    set_edge_dialog(Playing);
  }
  void TearDown() override {
    set_edge_dialog(nullptr);
    EdgeRecords::TearDown();
  }
  // Makes a layer with an empty record and runs the first round on it, which opens the dialog if
  // the layer is large enough. The answer must therefore be OK and the margin unset unless a test
  // wants them otherwise.
  cruiser_plugin* NewEdge(int32_t kind, short height, short width) {
    // Kinds count from 1 and the identifiers from 0, so kBevel finds its name at index 2.
    cruiser_plugin* l = MakeLayer(KindOf(kIdentifiers[size_t(kind - 1)]), {}, height, width, 12, 16);
    if (l) {
      // Not fatal, so the layer is still returned and the caller can go on to check it.
      EXPECT_EQ(one_pack_round(kind, l, 0), 0);
    }
    return l;
  }
  // The stored record in native order.
  static std::vector<char> Stored(cruiser_plugin* l) {
    std::vector<uint8_t> const bytes = Record(l);
    std::vector<char> r(bytes.begin(), bytes.end());
    // A short or empty record is returned unconverted, since swapping it would reach past its end.
    if (r.size() == kRecordSize) swap_bytes_floater_data(r.data());
    return r;
  }
  // Replaces the alert with a recorder of its id, so a test can see which alert was raised without
  // anything being shown. The old function comes back when the fixture is destroyed.
  ScopedHook<void (*)(short, const char*, const char*)> alert{
      plugin_shell_hooks().stop_alert,
      [](short id, const char*, const char*) { play().alerts.push_back(id); }};
  ScopedHook<void (*)(undo_record*, bool)> private_undo{undo_hooks().pf_private_undo, pf_private_undo};
};

TEST_F(EdgeRounds, ANewLayerKeepsItsSizeAndALayerTooSmallForAnEdgeSkipsTheDialog) {
  struct Case {
    short height, width;
    bool renders;
  };
  // Two pixels each way is the smallest size that renders: 2 × 1 is refused and 2 × 2 accepted.
  Case const cases[] = {{1, 3, false}, {2, 1, false}, {2, 2, true}, {6, 9, true}};
  for (Case const& c : cases) {
    play().calls = 0;
    cruiser_plugin* l = NewEdge(kTear, c.height, c.width);
    ASSERT_NE(l, nullptr);
    std::vector<char> const r = Stored(l);
    ASSERT_EQ(r.size(), kRecordSize);
    // A layer that is too small still gets a complete record; this flag is what tells later calls
    // that its first rendering did not happen.
    EXPECT_EQ(r[kRenderOk], c.renders ? 1 : 0) << c.height << "x" << c.width;
    EXPECT_EQ(play().calls, c.renders ? 1 : 0) << c.height << "x" << c.width;
    EXPECT_EQ(builtin::read_native32(r.data() + kKind), kTear);
    EXPECT_EQ(builtin::read_native16(r.data() + kRows), c.height);
    EXPECT_EQ(builtin::read_native16(r.data() + kRows + 2), c.width);
    // The longer side is stored after rows and columns; for 6 × 9 it is 9.
    EXPECT_EQ(builtin::read_native16(r.data() + kRows + 4), std::max(c.height, c.width));
    EXPECT_EQ(builtin::read_native32(r.data() + kMargin), 13107);
  }
}

TEST_F(EdgeRounds, CancellingANewLayersDialogStoresNothing) {
  play().answer = kPluginCancelled;
  // Made directly and not through NewEdge, which expects the round to succeed.
  cruiser_plugin* l = MakeLayer(KindOf(kIdentifiers[0]), {}, 6, 6, 12, 16);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(one_pack_round(kBurn, l, 0), kPluginCancelled);
  EXPECT_TRUE(Record(l).empty());
}

TEST_F(EdgeRounds, OptionsOnALayerWhoseFirstRenderingFailedRefuseAndChangeNothing) {
  cruiser_plugin* l = NewEdge(kBevel, 1, 3);
  ASSERT_NE(l, nullptr);
  std::vector<uint8_t> const before = Record(l);
  // The checkpoint is compared again at the end to show that a refusal leaves no undo step behind.
  void* const checkpoint = get_undo_checkpoint();
  EXPECT_EQ(pf_options(l), kPluginCannot);
  EXPECT_EQ(play().alerts, std::vector<short>{kEdgeAlert});
  // Zero covers both moments: the dialog stayed closed when the layer was made and again when its
  // options were asked for.
  EXPECT_EQ(play().calls, 0);
  EXPECT_EQ(Record(l), before);
  EXPECT_EQ(get_undo_checkpoint(), checkpoint);
}

TEST_F(EdgeRounds, OkIsOneUndoStepNamedAfterTheKindAndUndoAndRedoRenderAgain) {
  struct Case {
    int32_t kind;
    int32_t margin;  // -1: OK without a change
    const char* name;
  };
  // The burn is confirmed without a change, and that must still record an undo step although its
  // record stays the same.
  Case const cases[] = {{kBevel, 30000, "bevel"}, {kBurn, -1, "burn"}};
  for (Case const& c : cases) {
    cruiser_plugin* l = NewEdge(c.kind, 6, 8);
    ASSERT_NE(l, nullptr);
    std::vector<uint8_t> const before = Record(l);
    // Set after the layer is made, so the new margin comes from the options dialog and the record
    // saved in before still has the default.
    play().margin = c.margin;
    void* const checkpoint = get_undo_checkpoint();
    EXPECT_EQ(pf_options(l), 0);
    // Back to unset, or the next layer's first dialog would write this margin too.
    play().margin = -1;
    EXPECT_NE(get_undo_checkpoint(), checkpoint) << c.name;
    std::wstring named;  // entry `kind` of the layers' names
    GetIndexString(named, 15250, short(c.kind));
    EXPECT_EQ(std::wstring(top_undo_frame(doc)->menu_text), named) << c.name;
    std::vector<uint8_t> const after = Record(l);
    if (c.margin != -1) EXPECT_EQ(builtin::read_native32(Stored(l).data() + kMargin), c.margin);
    else EXPECT_EQ(after, before);
    // A pixel changed behind the effect's back shows that Undo and Redo render the layer again (the
    // bevel renders alike each time).
    uint32_t const rendered = picturetest::get_pixel(l, kColourPlane, 2, 3);
    // The XOR flips every colour bit, so the spoiled pixel cannot match the rendered one by
    // chance.
    picturetest::set_pixel(l, kColourPlane, 2, 3, rendered ^ 0x00FFFFFFu);
    undo(false);
    EXPECT_EQ(Record(l), before) << c.name;
    if (c.kind == kBevel) {
      EXPECT_EQ(picturetest::get_pixel(l, kColourPlane, 2, 3), rendered) << c.name;
    }
    // Spoiled a second time, because Undo has just repaired it and Redo needs its own proof.
    picturetest::set_pixel(l, kColourPlane, 2, 3, rendered ^ 0x00FFFFFFu);
    redo();
    // Redo must bring back the record as it stood after OK; for the bevel that means a margin of
    // 30000 again.
    EXPECT_EQ(Record(l), after) << c.name;
    if (c.kind == kBevel) {
      EXPECT_EQ(picturetest::get_pixel(l, kColourPlane, 2, 3), rendered) << c.name;
    }
  }
}

TEST_F(EdgeRounds, CancelledOptionsStoreNothingAndOnlyTheBevelKeepsItsOutsidePortion) {
  struct Case {
    int32_t kind;
    int32_t seen;
  };
  // Each kind has 5000 stored, but the burn and the tear must show their dialog 0.
  Case const cases[] = {{kBurn, 0}, {kTear, 0}, {kBevel, 5000}};
  for (Case const& c : cases) {
    cruiser_plugin* l = NewEdge(c.kind, 5, 5);
    ASSERT_NE(l, nullptr);
    std::vector<char> r = Stored(l);
    builtin::write_native32(r.data() + kOutsidePortion, 5000);
    swap_bytes_floater_data(r.data());
    // Written straight into the layer's storage in the stored byte order, bypassing the effect.
    // This relies on the first round having stored a full-size record.
    std::memcpy(*l->pack_data, r.data(), kRecordSize);
    std::vector<uint8_t> const before = Record(l);
    play().answer = kPluginCancelled;
    void* const checkpoint = get_undo_checkpoint();
    EXPECT_EQ(pf_options(l), kPluginCancelled);
    // Back to OK before the next pass, whose first round would otherwise be cancelled.
    play().answer = 0;
    EXPECT_EQ(play().seen_outside, c.seen) << c.kind;
    // For the burn and the tear this also shows that the zero given to the dialog was a change to
    // the working copy alone; the layer still holds 5000.
    EXPECT_EQ(Record(l), before) << c.kind;
    EXPECT_EQ(get_undo_checkpoint(), checkpoint) << c.kind;
  }
}

TEST_F(EdgeRounds, ARecordCutShortIsNeitherReadNorRendered) {
  // Far shorter than a record, and filled with a value that would show if it were rewritten.
  cruiser_plugin* l = MakeLayer(KindOf(kIdentifiers[2]), std::vector<uint8_t>(20, 0x11));
  ASSERT_NE(l, nullptr);
  picturetest::set_pixel(l, kColourPlane, 2, 3, 0x00ABCDEFu);
  char record[kRecordSize] = {};
  EXPECT_EQ(unpack_edge_floater(l, record), kPluginBadParameter);
  // A damaged record gives a different error from a layer whose first rendering failed, which
  // returns kPluginCannot.
  EXPECT_EQ(pf_options(l), kPluginBadParameter);
  EXPECT_EQ(play().calls, 0);
  EXPECT_EQ(Record(l), std::vector<uint8_t>(20, 0x11));
  EXPECT_EQ(picturetest::get_pixel(l, kColourPlane, 2, 3), 0x00ABCDEFu);
}

struct Resized {
  std::vector<std::vector<short>> calls;
};
Resized& resized() {
  static Resized r;
  return r;
}

TEST_F(EdgeRounds, TheBevelsOuterBandResizesTheLayerOnEverySide) {
  // Records the amounts for top, left, bottom and right and resizes nothing, so the layer keeps
  // its 6 × 8 throughout.
  ScopedHook<void (*)(bool, short, short, short, short)> size{layer_command_hooks().canvas_size,
                                                              [](bool, short t, short l, short b, short r) {
                                                                resized().calls.push_back({t, l, b, r});
                                                              }};
  struct Case {
    int32_t outside;
    std::vector<std::vector<short>> calls;
  };
  // 6 × 8 with a bevel width of 0.25 × 8 = 2 pixels: the band adds 2 × 2 × the portion.
  Case const cases[] = {{0, {}}, {32768, {{1, 1, 1, 1}}}, {16384, {{0, 0, 1, 1}}}, {65536, {{2, 2, 2, 2}}}};
  for (Case const& c : cases) {
    cruiser_plugin* l = NewEdge(kBevel, 6, 8);
    ASSERT_NE(l, nullptr);
    // Emptied after the layer is made, so the list holds just what the effect below asks for.
    resized() = {};
    std::vector<char> r = Stored(l);
    builtin::write_native32(r.data() + kOutsidePortion, c.outside);
    swap_bytes_floater_data(r.data());
    std::memcpy(*l->pack_data, r.data(), kRecordSize);
    char record[kRecordSize];
    // Fills the uninitialised record in native order, the form do_edge_effect is given; the
    // assertion stops the test before a failed read could be used.
    ASSERT_EQ(unpack_edge_floater(l, record), 0);
    EXPECT_EQ(do_edge_effect(record), 0) << c.outside;  // the host left the size as it was
    EXPECT_EQ(resized().calls, c.calls) << c.outside;
  }
}

TEST_F(EdgeRounds, ANewLayerNeedsSomethingToFloat) {
  PluginList const& kinds = plugin_registry().plugin_floater_pcps;
  for (std::string_view id : kIdentifiers) {
    short index = 0;
    // The menu index counts from 1, which leaves 0 to mean that the kind was not found.
    for (size_t i = 0; i < kinds.size(); ++i)
      if (kinds[i] == KindOf(id)) index = short(i + 1);
    ASSERT_NE(index, 0) << id;
    auto const count = [this] {
      std::size_t n = 0;
      // The members form a ring through the document's own node, so the walk ends on returning to
      // it, and an empty document counts 0.
      for (queue* q = doc->members.next; q != &doc->members; q = q->next) ++n;
      return n;
    };
    std::size_t const members = count();
    EXPECT_EQ(invoke_AIplugin_floater(index), kPluginCannot) << id;
    // An unchanged count shows that the refused command left no half-made layer in the document.
    EXPECT_EQ(count(), members) << id;
    EXPECT_EQ(play().calls, 0) << id;
  }
}

}  // namespace
