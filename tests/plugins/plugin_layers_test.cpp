// Plug-in layers of the fixture's kinds: made through the suite where the view or the document
// puts them, numbered names, rendered from whole blocks only, held lens layers that keep their
// plug-in loaded, copies, the 'PGFL' chunk with its damaged forms, undo texts, and named defaults
// that survive a failed write, and a layer its plug-in resizes.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "effects/canvas/CanvasSize.h"
#include "effects/core/EffectsHooks.h"
#include "picture/commands/LayerListCommands.h"
#include "picture/hooks/CanvasHooks.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/hooks/UndoHooks.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "picture_test_support.h"
#include "plugin_fixture.h"
#include "plugins/FloaterSuite.h"
#include "plugins/PluginShellHooks.h"
#include "plugins/PluginLayers.h"
#include "plugins/PluginResults.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"
#include "raster/RIP.h"
#include "ScopedRestore.h"

using namespace plugintest;
using picturetest::get_pixel;
using picturetest::make_document;

namespace {

// Each test gets a fresh host, undo pool and 400 by 600 document, and one plug-in that registers
// two layer kinds. Tests make layers through Make and then watch two things: the model's own
// state, and the selectors the plug-in was sent, which the fixture records in order.
class PluginLayers : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(RIP_init()); }
  void SetUp() override {
    ResetHost();
    ASSERT_TRUE(init_undo_vector(kUndoPoolCapacity));
    doc = make_document(400, 600, 0x00FFFFFF);
    // The startup action has to be set before plugin.Add(), because that call runs it and fills
    // the registry read just below.
    fixture().on_startup = [](void* m) {
      RegisterLayerKind(m, U"Lens", "lens", 0);
      RegisterLayerKind(m, U"Tint", "tint", 0);
    };
    plugin.Add();
    // Kinds are listed newest first, so Lens, registered before Tint, stands at index 1 and Tint
    // at 0.
    lens = plugin_registry().plugin_floater_pcps[1];
    tint = plugin_registry().plugin_floater_pcps[0];
    // Adding the plug-in has already sent it selectors; clearing them here lets a test compare the
    // whole recorded list with its own calls alone.
    fixture().seen.clear();
  }
  // The hooks are members of the fixture and outlive TearDown, so pf_release_layer is still
  // installed while the document is deleted. The document goes before the undo vector is released,
  // and main_buffer is cleared so that nothing later finds the deleted canvas.
  void TearDown() override {
    plugin_calls().gPcp = nullptr;
    delete doc;
    canvas::main_buffer = nullptr;
    release_undo_vector();
    ResetHost();
  }

  // A layer of `kind` made as its menu item makes it; none when the suite refused.
  cruiser_plugin* Make(AI_plugin_instance* kind, long options, short height, short width,
                       int32_t* result = nullptr) {
    // kdwNewFloater takes the kind of the new layer from gPcp and not from an argument; with none
    // set it answers kPluginBadParameter.
    plugin_calls().gPcp = kind;
    // The output starts as a non-null dummy, so a null result proves that the suite wrote it. A
    // refusal that left it alone would look like a layer to the caller.
    void* made = reinterpret_cast<void*>(1);
    int32_t const r = kdwNewFloater(nullptr, &made, TKVStringUTF8(instance_name_utf8(*kind)), options, height,
                                    width, nullptr);
    if (result) *result = r;
    return static_cast<cruiser_plugin*>(made);
  }

  // The picture model tells the host when a plug-in layer goes, as the program installs it.
  ScopedHook<void (*)(cruiser_plugin*)> release{canvas_hooks().release_plugin_layer, pf_release_layer};
  ScopedHook<void (*)(undo_record*, bool)> private_undo{undo_hooks().pf_private_undo, pf_private_undo};
  AI_Integrated_Plugin plugin{FixtureEntry};
  canvas* doc = nullptr;
  AI_plugin_instance* lens = nullptr;
  AI_plugin_instance* tint = nullptr;
};

TEST_F(PluginLayers, NewLayersStandWhereTheViewOrTheDocumentPutsThem) {
  struct Case {
    short height, width;
    Rect bounds;
  };
  // The centre is in 16.16 fixed point, so 32768 adds one half. The halves are there to pin down
  // the rounding of odd and even sizes.
  doc->picture_center[0] = 300 * 65536 + 32768;  // h 300.5
  doc->picture_center[1] = 200 * 65536 + 32768;  // v 200.5
  // The expected bounds fit a centre of (201, 301), the halves rounded up, less half the size cut
  // to a whole number: 201 - 50 = 151 and 301 - 25 = 276 for 101 by 51, 201 - 5 = 196 and 301 - 5
  // = 296 for 10 by 11. A layer of the document's own size starts at 0, 0 instead of 201 - 200 =
  // 1, and a size of 0 by 0 stands for the document's size.
  for (Case c : {Case{101, 51, {151, 276, 252, 327}}, Case{400, 600, {0, 0, 400, 600}},
                 Case{0, 0, {0, 0, 400, 600}}, Case{10, 11, {196, 296, 206, 307}}}) {
    cruiser_plugin* l = Make(tint, 0, c.height, c.width);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ((std::vector<short>{l->bounds.top, l->bounds.left, l->bounds.bottom, l->bounds.right}),
              (std::vector<short>{c.bounds.top, c.bounds.left, c.bounds.bottom, c.bounds.right}))
        << c.height << " x " << c.width;
    EXPECT_EQ(l->origin_v, c.bounds.top);
    EXPECT_EQ(l->parent_canvas, doc);
    EXPECT_EQ(l->instance, tint);
    EXPECT_EQ(l->layer_composite_method, 8);
  }
}

TEST_F(PluginLayers, NamesAreNumberedPerKindAndLensesCountAndHoldTheirPlugin) {
  // This counter is not assumed to start at zero, so only its growth over the three layers is
  // compared.
  uint16_t const made_before = npfloaters;
  cruiser_plugin* a = Make(lens, kPluginIsLens | kPluginKeepLoaded, 20, 30);
  cruiser_plugin* b = Make(lens, kPluginIsLens | kPluginKeepLoaded, 20, 30);
  cruiser_plugin* c = Make(tint, 0, 20, 30);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->name.ToUTF8(), "Lens 1");
  EXPECT_EQ(b->name.ToUTF8(), "Lens 2");
  EXPECT_EQ(c->name.ToUTF8(), "Tint 1");
  EXPECT_EQ(npfloaters - made_before, 3);
  // Only the two layers made with kPluginIsLens count; the Tint layer, made with options 0, does
  // not.
  EXPECT_EQ(lensCount, 2);
  EXPECT_EQ((std::vector<short>{a->interest_rect.top, a->interest_rect.left, a->interest_rect.bottom,
                                a->interest_rect.right}),
            (std::vector<short>{0, 0, 20, 30}));
  EXPECT_EQ(lens->module->lock_count, 1) << "one lock for all the layers that hold the plug-in";
  // Keeps just the reload and unload selectors, in the order sent, so other messages to the
  // plug-in cannot upset the comparison.
  auto loads = [] {
    std::vector<std::string> out;
    for (std::string const& s : selectors())
      if (s == kSelReload || s == kSelUnload) out.push_back(s);
    return out;
  };
  // The first lens loads the plug-in and the lock keeps it there, so neither the second lens nor
  // the Tint layer causes another reload, and no unload has come yet.
  EXPECT_EQ(loads(), (std::vector<std::string>{kSelReload}));
  // The layer is taken out of the document's list before it is disposed of; otherwise the list
  // would still point at it when TearDown deletes the document.
  remqueue(a);
  dispose_picture(a);
  // The other lens still holds the plug-in, so the shared lock stays at 1. Only disposing of the
  // last holder drops it to 0 and sends the unload.
  EXPECT_EQ(lens->module->lock_count, 1);
  remqueue(b);
  dispose_picture(b);
  EXPECT_EQ(lens->module->lock_count, 0);
  EXPECT_EQ(lensCount, 0);
  EXPECT_EQ(loads(), (std::vector<std::string>{kSelReload, kSelUnload}));
}

// Three refusals, each with its own result code. In each the output must come back null, and the
// document must end with no members.
TEST_F(PluginLayers, AFailedMakeLeavesThePluginNoLayer) {
  struct Case {
    const char* what;
    bool document;
    AI_plugin_instance* kind;
    long options;
    int32_t result;
  };
  for (Case c :
       {Case{"no document", false, nullptr, 0, kPluginNoDocument},
        Case{"from the current layer, which there is not", true, nullptr, kPluginFromCurrent, kPluginCannot},
        Case{"outside a call of a layer kind", true, nullptr, 0, kPluginBadParameter}}) {
    canvas::main_buffer = c.document ? doc : nullptr;
    plugin_calls().gPcp = nullptr;
    void* made = reinterpret_cast<void*>(1);
    // The expected result picks the current kind: the kPluginBadParameter case runs with none, the
    // other two with Tint. That way each case is refused for its own reason and not for a missing
    // kind.
    AI_plugin_instance* kind = c.kind ? c.kind : (c.result == kPluginBadParameter ? nullptr : tint);
    plugin_calls().gPcp = kind;
    EXPECT_EQ(kdwNewFloater(nullptr, &made, TKVStringUTF8("x"), c.options, 5, 5, nullptr), c.result)
        << c.what;
    EXPECT_EQ(made, nullptr) << c.what;
  }
  // The first case left no current document, so it is put back before the document is checked for
  // stray layers.
  canvas::main_buffer = doc;
  EXPECT_FALSE(doc->has_members());
}

TEST_F(PluginLayers, WithNothingFloatingTheSelectionIsLiftedIntoTheBase) {
  // The marked pixel lies 5 rows and 5 columns inside the selection's top left corner: 15 - 10 and
  // 25 - 20. It is looked for at the same offset in the lifted base.
  picturetest::set_pixel(doc, kColourPlane, 15, 25, 0x00123456);
  doc->selection_active = true;
  doc->rectangle_selection = true;
  doc->selection_bounds = Rect{10, 20, 30, 50};
  ASSERT_EQ(doc->current_layer, nullptr);
  int32_t result = -1;
  // Size 0 by 0 is passed because kPluginFromCurrent takes place and size from what is lifted,
  // here 20 rows by 30 columns, and not from the arguments.
  cruiser_plugin* l = Make(tint, kPluginFromCurrent, 0, 0, &result);
  ASSERT_EQ(result, kPluginOK);
  ASSERT_NE(l, nullptr);
  // The lifted layer is the base: out of the list, its place and size taken by the new layer.
  ASSERT_NE(l->base_picture, nullptr);
  picture* base = l->base_picture;
  // The offset is added to content_top and content_left, since the base's content need not begin
  // at its pixel 0, 0. The top byte is masked off so that only the colour is compared.
  EXPECT_EQ(get_pixel(base, kColourPlane, base->content_top + 5, base->content_left + 5) & 0x00FFFFFFu,
            0x00123456u);
  EXPECT_EQ((std::vector<short>{l->bounds.top, l->bounds.left, l->bounds.bottom, l->bounds.right}),
            (std::vector<short>{10, 20, 30, 50}));
  EXPECT_EQ(doc->first_member(), l);
  // The list is circular through its head, so a next that points back at the head means there is
  // no second member and the base is no longer in the list.
  EXPECT_EQ(l->next, static_cast<queue*>(&doc->members)) << "the only layer";
  // The undo step that would put the base back and the layer each hold it: both go safely.
  EXPECT_GE(base->ref_count, 2);
}

TEST_F(PluginLayers, RenderTakesOnlyAWholeBlock) {
  cruiser_plugin* l = Make(tint, 0, 3, 4);
  ASSERT_NE(l, nullptr);
  // Twelve pixels fill the 3 by 4 layer exactly. Each value is 0x00102030 plus its index, so the
  // last one, index 11 at row 2, column 3, reads 0x0010203B and shows that the rows were laid out
  // correctly.
  std::vector<uint32_t> pixels(12);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0x00102030u + uint32_t(i);
  // The leading 1 marks the block as filled, then come height and width. Two rows for a layer of
  // three is refused outright instead of being written in part.
  PFloaterPicture shorter{1, 2, 4, pixels.data()};
  EXPECT_EQ(kdwRender(l, &shorter), kPluginCannot);
  EXPECT_EQ(get_pixel(l, kColourPlane, 0, 0), 0xFF000000u) << "nothing written";
  // An unfilled block is not an error: the call answers 0 and leaves the layer's pixels alone.
  PFloaterPicture empty{0, 3, 4, pixels.data()};
  EXPECT_EQ(kdwRender(l, &empty), 0);
  EXPECT_EQ(get_pixel(l, kColourPlane, 0, 0), 0xFF000000u) << "an unfilled block is not written";
  PFloaterPicture whole{1, 3, 4, pixels.data()};
  EXPECT_EQ(kdwRender(l, &whole), 0);
  EXPECT_EQ(get_pixel(l, kColourPlane, 2, 3), 0x0010203Bu);
  // Here the size is right and the block is marked filled, so only the missing data pointer can
  // cause the refusal.
  PFloaterPicture none{1, 3, 4, nullptr};
  EXPECT_EQ(kdwRender(l, &none), kPluginBadParameter);
}

TEST_F(PluginLayers, EntriesRefuseWhatIsNotALivePluginLayer) {
  // The vector is static because the hook is a plain function pointer and its lambda can capture
  // nothing. It is cleared in case the test runs again in the same process.
  static std::vector<short> alerts;
  alerts.clear();
  ScopedRestore host(plugin_shell_hooks());
  plugin_shell_hooks().stop_alert = [](short id, const char*, const char*) { alerts.push_back(id); };
  // This layer has the right type but was never put into a document, so it is not live. The next
  // one is in the document's list but is an ordinary layer. Both are refused, with one alert each.
  cruiser_plugin loose;
  Rect r{};
  EXPECT_EQ(kdwGetSize(&loose, &r), kPluginBadParameter);
  layer* image = picturetest::make_layer(0, 0, 2, 2, 0);
  insqueue(doc->members.prev, image);
  EXPECT_EQ(kdwGetSize(image, &r), kPluginBadParameter);
  EXPECT_EQ(alerts, (std::vector<short>{589, 589}));
  cruiser_plugin* l = Make(tint, 0, 7, 9);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(kdwGetSize(l, &r), 0);
  // For a live layer the rectangle carries the size, height in bottom and width in right, whatever
  // the layer's place in the document.
  EXPECT_EQ(r.bottom, 7);
  EXPECT_EQ(r.right, 9);
  EXPECT_EQ(kdwGetSize(l, nullptr), kPluginBadParameter);
  EXPECT_EQ(alerts.size(), 2u) << "a missing pointer gets no alert";
  // Identifiers are Pascal strings, a length byte followed by the characters.
  unsigned char const tint_id[] = {4, 't', 'i', 'n', 't'};
  unsigned char const lens_id[] = {4, 'l', 'e', 'n', 's'};
  // The question is about the document's current layer, so it has to be set first; only the
  // identifier of that layer's kind answers 1.
  doc->current_layer = l;
  EXPECT_EQ(kdwCurrentFloaterIsMine(tint_id), 1);
  EXPECT_EQ(kdwCurrentFloaterIsMine(lens_id), 0);
}

TEST_F(PluginLayers, UndoTextsUpTo255CharactersAndPackDataSwappedBack) {
  cruiser_plugin* l = Make(tint, 0, 4, 4);
  ASSERT_NE(l, nullptr);
  PFloaterControlUndo u;
  u.layer = l;
  // One character more than the 255 allowed; the whole request is refused and the text is not cut.
  std::string const too_long(256, 'u');
  u.text = too_long.c_str();
  EXPECT_EQ(kdwInitUndo(&u), kPluginBadParameter);
  char** first = FullNewHandle(3);
  std::memcpy(*first, "one", 3);
  char** second = FullNewHandle(3);
  std::memcpy(*second, "two", 3);
  // Packing installs the given handle itself, with no copy, so the checks below can compare
  // pointers. From here the layer and its undo steps hold both handles, and the test frees
  // neither. The undo text may be null.
  EXPECT_EQ(kdwPack(l, first, nullptr), 0);
  EXPECT_EQ(kdwPack(l, second, "Change Tint"), 0);
  EXPECT_EQ(l->pack_data, second);
  // Both sides are wide strings compared by content, which shows that the narrow text was
  // converted for the menu.
  EXPECT_EQ(std::wstring(top_undo_frame(doc)->menu_text), L"Change Tint");
  // Cleared so that the list below holds just what the undo sends.
  fixture().seen.clear();
  undo(false);
  EXPECT_EQ(l->pack_data, first);
  // The plug-in is not loaded at this point, so the undo message comes between a reload and an
  // unload.
  EXPECT_EQ(selectors(), (std::vector<std::string>{kSelReload, kSelFloaterUndo, kSelUnload}));
  redo();
  EXPECT_EQ(l->pack_data, second);
}

// The offsets used below: the kind's identifier as a Pascal string at 2, in a field 32 bytes long,
// a four-byte length of the pack data at 46, high byte first, the data at 50, and a closing zero
// byte. With no pack data that makes 50 + 1 = 51 bytes, with five bytes of it 56.
TEST_F(PluginLayers, ChunksCarryTheKindAndPackDataAndRefuseDamage) {
  cruiser_plugin* l = Make(lens, kPluginIsLens, 10, 20);
  ASSERT_NE(l, nullptr);
  std::string chunk;
  ASSERT_TRUE(pf_pack_save_obj(l, chunk, true, false));
  EXPECT_EQ(chunk.size(), 51u) << "no pack data";
  // The explicit length of 6 keeps the zero after the name in the comparison; a plain literal
  // would end there.
  EXPECT_EQ(chunk.substr(2, 6), std::string("\x04lens\0", 6));
  EXPECT_EQ(chunk.substr(46, 4), std::string(4, '\0'));
  l->pack_data = FullNewHandle(5);
  std::memcpy(*l->pack_data, "abcde", 5);
  ASSERT_TRUE(pf_pack_save_obj(l, chunk, true, true));
  ASSERT_EQ(chunk.size(), 56u);
  EXPECT_EQ(chunk.substr(50, 5), "abcde");
  EXPECT_EQ(chunk[55], '\0');

  struct Case {
    const char* what;
    std::string block;
    PgflResult result;
  };
  std::string longer = chunk;
  longer[49] = 6;  // one byte more than the chunk holds
  std::string unknown = chunk;
  // Index 3 is the first character after the length byte, so the identifier becomes "xens", still
  // well formed but belonging to no registered kind.
  unknown[3] = 'x';
  std::string text = chunk;
  // 0x18 is 24, the length of the name that follows, so 25 bytes are replaced and the text stays
  // within the 32-byte field. The offsets after it do not move.
  text.replace(2, 25, std::string("\x18WQN Dynamic Text Floater", 25));
  for (Case const& c :
       {Case{"whole", chunk, PgflResult::kInstalled}, Case{"too long a length", longer, PgflResult::kDamaged},
        Case{"cut short", chunk.substr(0, 50), PgflResult::kDamaged},
        Case{"kind not installed", unknown, PgflResult::kNotInstalled},
        Case{"text layer of old", text, PgflResult::kDynamicText}}) {
    auto* back = new cruiser_plugin;
    bool rendered = false, base = false;
    // The count is taken afresh in each round because the layer the chunk came from already counts
    // as a lens.
    uint16_t const lenses = lensCount;
    EXPECT_EQ(pf_unpack_save_obj(c.block, back, rendered, base), c.result) << c.what;
    // A damaged chunk must leave the layer as it was built. With an unknown kind the options and
    // both flags are still read.
    if (c.result == PgflResult::kDamaged) {
      EXPECT_EQ(back->pack_data, nullptr) << c.what;
      EXPECT_EQ(back->options, 0u) << c.what;
    } else {
      EXPECT_TRUE(rendered && base) << c.what;
      EXPECT_EQ(back->options, uint32_t(kPluginIsLens)) << c.what;
    }
    if (c.result == PgflResult::kInstalled) {
      EXPECT_EQ(back->instance, lens);
      EXPECT_EQ(lensCount, lenses + 1);
      ASSERT_NE(back->pack_data, nullptr);
      // The length comes from the handle, so a wrong size would show even if the first bytes were
      // right.
      EXPECT_EQ(std::string(*back->pack_data, size_t(GetHandleSize(back->pack_data))), "abcde");
      EXPECT_EQ(back->interest_rect.right, 20);
    }
    // This layer was never put into the document's list, so it is disposed of without remqueue.
    // Afterwards the lens count must be back where the round began, whether or not the chunk
    // raised it.
    dispose_picture(back);
    EXPECT_EQ(lensCount, lenses) << c.what;
  }
}

TEST_F(PluginLayers, AThirtyOneCharacterIdentifierFillsItsField) {
  // 31 characters and the length byte fill the 32-byte identifier field to its end, with no room
  // for a closing zero.
  std::string const id(31, 'q');
  // The lambda holds id by reference; it runs inside other.Add(), while id is still alive.
  fixture().on_startup = [&](void* m) { RegisterLayerKind(m, U"Long", id); };
  AI_Integrated_Plugin other(FixtureEntry);
  other.Add();
  // The new kind is the latest registered and so stands at index 0, ahead of the fixture's two.
  cruiser_plugin* l = Make(plugin_registry().plugin_floater_pcps[0], 0, 2, 2);
  ASSERT_NE(l, nullptr);
  std::string chunk;
  ASSERT_TRUE(pf_pack_save_obj(l, chunk, true, false));
  EXPECT_EQ(chunk.substr(2, 32), std::string(1, '\x1F') + id);
  EXPECT_EQ(uint8_t(chunk[34]), 0) << "the options follow at once";
}

TEST_F(PluginLayers, CopiesCountAsLensesAndShareTheirKind) {
  cruiser_plugin* l = Make(lens, kPluginIsLens, 6, 6);
  ASSERT_NE(l, nullptr);
  l->pack_data = FullNewHandle(2);
  std::memcpy(*l->pack_data, "pk", 2);
  cruiser_plugin* copy = pf_copy(l);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(lensCount, 2);
  EXPECT_EQ(copy->instance, lens);
  // The copy has a handle of its own with the same bytes, so disposing of one layer cannot free
  // the other's pack data.
  EXPECT_NE(copy->pack_data, l->pack_data);
  EXPECT_EQ(std::string(*copy->pack_data, 2), "pk");
  EXPECT_EQ(copy->update_rect.bottom, l->bounds.bottom);
  dispose_picture(copy);
  EXPECT_EQ(lensCount, 1);
}

// Named defaults in a store that can be told to fail its writes.
struct MemoryStore : DefaultsStore {
  // Keyed by id, not by name, so two entries may share a name for a while. That is what lets a
  // replacement be written before the old entry is removed.
  std::map<int, std::pair<std::string, std::vector<uint8_t>>> entries;
  int next = 1;
  bool fail_writes = false;
  bool add(const std::string& name, const std::vector<uint8_t>& data, int& id) override {
    // Fails before an id is taken or an entry touched, so a refused write leaves the store
    // unchanged.
    if (fail_writes) return false;
    id = next++;
    entries[id] = {name, data};
    return true;
  }
  // The map runs in ascending id, so with two entries of one name the older is found. A
  // replacement takes effect only once the old entry has been removed.
  bool find(const std::string& name, std::vector<uint8_t>& data) const override {
    for (auto const& [id, e] : entries)
      if (e.first == name) return data = e.second, true;
    return false;
  }
  std::vector<int> ids_of(const std::string& name) const override {
    std::vector<int> ids;
    for (auto const& [id, e] : entries)
      if (e.first == name) ids.push_back(id);
    return ids;
  }
  void remove(int id) override { entries.erase(id); }
  bool flush() override { return true; }
};

TEST_F(PluginLayers, DefaultsSurviveAFailedWrite) {
  MemoryStore store;
  // Declared after the store and so destroyed before it: the global pointer is put back while the
  // store it points at still exists.
  ScopedRestore keep(defaults_store());
  defaults_store() = &store;
  auto const name = Pascal("Tint");
  char** data = FullNewHandle(2);
  std::memcpy(*data, "v1", 2);
  EXPECT_EQ(kdwSetDefaults(name.data(), data), 0);
  // The same handle is overwritten in place. Reading "v1" back later shows that the store kept its
  // own bytes and not the handle.
  std::memcpy(*data, "v2", 2);
  store.fail_writes = true;
  EXPECT_EQ(kdwSetDefaults(name.data(), data), kPluginCannot);
  char** back = nullptr;
  ASSERT_EQ(kdwGetDefaults(name.data(), &back), 0);
  EXPECT_EQ(std::string(*back, 2), "v1") << "the defaults there were are kept";
  // The handle that kdwGetDefaults returns belongs to the caller.
  FullDisposeHandle(back);
  store.fail_writes = false;
  EXPECT_EQ(kdwSetDefaults(name.data(), data), 0);
  EXPECT_EQ(store.entries.size(), 1u) << "the old entry goes once the new one is written";
  auto const never = Pascal("Never");
  // A non-null dummy again: when no entry is found the output has to be nulled, not left as it
  // was.
  back = reinterpret_cast<char**>(1);
  EXPECT_EQ(kdwGetDefaults(never.data(), &back), kPluginNoCode);
  EXPECT_EQ(back, nullptr);
  FullDisposeHandle(data);
}

TEST_F(PluginLayers, APluginResizesItsLayerAsOneUndoableStepAndIsToldTheMargins) {
  static std::vector<short> alerts;
  alerts.clear();
  ScopedHook<void (*)(short)> alert{picture_hooks().stop_alert, [](short id) { alerts.push_back(id); }};
  // The resize reaches the model through hooks, which the test fills with the real functions. This
  // one stands in for the selection's answer and calls a layer floating whenever there is a
  // current one.
  ScopedHook<bool (*)(canvas*)> floating{layer_selection_hooks().is_floating,
                                         [](canvas* c) { return c && c->current_layer != nullptr; }};
  ScopedHook<void (*)(bool, short, short, short, short)> command{
      layer_command_hooks().canvas_size,
      [](bool given, short t, short l, short b, short r) { canvas_size(given, t, l, b, r); }};
  ScopedHook<void (*)(cruiser*, short, short, short, short)> told{
      effects_hooks().pf_resize, [](cruiser* item, short t, short l, short b, short r) {
        pf_resize(static_cast<cruiser_plugin*>(item), t, l, b, r);
      }};
  static std::vector<int16_t> margins;
  margins.clear();
  // The four margins lie packed as 16-bit values from the start of the message's words; memcpy
  // reads them without depending on how the words are typed or aligned.
  fixture().actions[kSelFloaterResize] = [](void* m) {
    int16_t values[4];
    std::memcpy(values, &static_cast<PFloaterMessage*>(m)->words[0], sizeof values);
    margins.assign(values, values + 4);
    return int32_t(0);
  };
  cruiser_plugin* l = Make(tint, 0, 20, 30);
  ASSERT_NE(l, nullptr);
  doc->current_layer = l;
  // The bounds before the resize serve twice, for the expected bounds after growing and for those
  // after the undo.
  Rect const before = l->bounds;
  uint32_t corner = 0x00ABCDEF;
  l->color_db->pb_put(0, 0, 1, &corner);
  // Making the layer and writing the pixel may already have marked the document changed; clearing
  // the flag ties it to the resize.
  doc->changed = false;
  // The plug-in may resize a layer the host may not: its flag is set aside for the call.
  l->options |= kPluginResizing;
  // The rectangle holds margins to add on the top, left, bottom and right, not a position. Height
  // becomes 20 + 1 + 3 = 24 and width 30 + 2 + 4 = 36, and the old corner pixel moves to row 1,
  // column 2.
  Rect grow{1, 2, 3, 4};
  EXPECT_EQ(kdwSetSize(l, &grow), kPluginOK);
  EXPECT_EQ((std::vector<short>{l->bounds.top, l->bounds.left, l->bounds.bottom, l->bounds.right}),
            (std::vector<short>{short(before.top - 1), short(before.left - 2), short(before.bottom + 3),
                                short(before.right + 4)}));
  EXPECT_EQ(l->height, 24);
  EXPECT_EQ(l->width, 36);
  EXPECT_EQ(get_pixel(l, kColourPlane, 1, 2), 0x00ABCDEFu) << "the old corner, moved in by the margins";
  EXPECT_EQ(l->options & kPluginResizing, kPluginResizing) << "the flag comes back";
  EXPECT_TRUE(doc->changed);
  EXPECT_EQ(margins, (std::vector<int16_t>{1, 3, 4, 2})) << "top, bottom, right, left in the message";
  ASSERT_NE(top_undo_frame(doc), nullptr);
  EXPECT_EQ(top_undo_frame(doc)->kind, kUndoCanvasSize);
  // One undo has to restore bounds and pixels together, so the marked corner is back at 0, 0.
  undo(false);
  EXPECT_EQ((std::vector<short>{l->bounds.top, l->bounds.left, l->bounds.bottom, l->bounds.right}),
            (std::vector<short>{before.top, before.left, before.bottom, before.right}));
  EXPECT_EQ(get_pixel(l, kColourPlane, 0, 0), 0x00ABCDEFu);
  // The host's own command respects the flag.
  margins.clear();
  // kPluginResizing is still set on the layer, so the same command called by the host is refused
  // with an alert, the height stays at the undone 20 and the plug-in hears of no margins.
  canvas_size(true, 5, 5, 5, 5);
  EXPECT_EQ(alerts, (std::vector<short>{kAlertLayerNotResizable}));
  EXPECT_EQ(l->height, 20);
  EXPECT_TRUE(margins.empty());
  Rect none{};
  EXPECT_EQ(kdwSetSize(l, nullptr), kPluginBadParameter);
  EXPECT_EQ(kdwSetSize(nullptr, &none), kPluginBadParameter);
  fixture().actions.erase(kSelFloaterResize);
}

}  // namespace
