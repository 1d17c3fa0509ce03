// Create Drop Shadow: the shadow's place, size and silhouette for an opaque layer and a layer with
// transparency, a group whose members each get their own, the collapse (and a collapse that fails,
// which undo must not trip over), one Undo step back to the layer alone, the group's name, the
// dialog's fields and alerts, and the token's text, bytes and playback.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ListedRows.h"
#include "ScopedRestore.h"
#include "TestPaths.h"
#include "app/effects/EffectDialogs.h"
#include "effect_document.h"
#include "effects/objects/DropShadow.h"
#include "effects/objects/ShadowBlur.h"
#include "framework/BundleResources.h"
#include "framework/StringTable.h"
#include "headless_dialogs.h"
#include "picture/model/Cruiser.h"
#include "picture/model/GroupBounds.h"
#include "picture/model/LayerKinds.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"

namespace effecttest {
namespace {

constexpr Rect kSource{10, 10, 18, 20};  // 8 rows, 10 columns

class DropShadowTest : public EffectDocument {
 protected:
  void SetUp() override {
    EffectDocument::SetUp();
    // The settings are global, so every test starts from the defaults. The numbers expected below
    // rest on them: offset (5, 7), opacity 40960, radius 10 and no collapse.
    drop_shadow_settings() = DropShadowSettings{};
    // The names come from the shipped string tables.
    Vonti::Tessary::Framework::SetBundleResourceFolder(BinaryDir() + "/resources");
    Vonti::Tessary::Framework::String::Table::finalize();
  }
  void TearDown() override {
    Vonti::Tessary::Framework::SetBundleResourceFolder("");
    Vonti::Tessary::Framework::String::Table::finalize();
    EffectDocument::TearDown();
  }
  // Built before SetUp resets the settings, so it restores the values that were there before the
  // test.
  ScopedRestore<DropShadowSettings> savedSettings{drop_shadow_settings()};
  layer* Source(Rect r = kSource) {
    layer* l = AddLayer(r);
    l->name.FromCPtr("Ink");
    return l;
  }
  // The list is a ring with its head as the end mark: the walk stops on coming back to head, and
  // an empty list gives an empty vector. The order is from the bottom layer to the top one.
  std::vector<cruiser*> Members(queue* head) const {
    std::vector<cruiser*> out;
    for (queue* q = head->next; q != head; q = q->next) out.push_back(static_cast<cruiser*>(q));
    return out;
  }
  // The opacity a layer carries in all: 255 - top byte, summed over its store's bounds.
  static long Mass(layer* l) {
    long m = 0;
    for (short y = 0; y < l->bounds.bottom - l->bounds.top; ++y)
      for (short x = 0; x < l->bounds.right - l->bounds.left; ++x)
        m += 255 - long(l->color_db->GetPixel(short(y + l->bounds.top - l->origin_v),
                                              short(x + l->bounds.left - l->origin_h)) >>
                        24);
    return m;
  }
};

TEST_F(DropShadowTest, AnOpaqueLayerCastsABlurredRectangleBelowItInANewGroup) {
  layer* source = Source();
  // Makes the source the current layer, so the test can see the group take over that role.
  set_floating_picture(doc, source);
  ASSERT_TRUE(drop_shadow_proc(doc, source, true));

  const std::vector<cruiser*> top = Members(&doc->members);
  ASSERT_EQ(top.size(), 1u);
  ASSERT_TRUE(kind_of(top[0]).group);
  auto* group = as_group(top[0]);
  EXPECT_EQ(doc->current_layer, group);
  EXPECT_FALSE(group->open);
  // The selection moves from the layer to the group that now holds it.
  EXPECT_TRUE(group->selected);
  EXPECT_FALSE(source->selected);
  EXPECT_EQ(group->name.ToUTF8(), "Ink with Shadow");
  const std::vector<cruiser*> inside = Members(&group->members);
  ASSERT_EQ(inside.size(), 2u);
  EXPECT_EQ(inside[1], source) << "the layer over its shadow";
  auto* shadow = static_cast<layer*>(inside[0]);
  EXPECT_EQ(shadow->name.ToUTF8(), "Shadow");
  // 40960 is 0.625 of 65536. The opacity belongs to the shadow layer and is not worked into its
  // pixels, which is why the mass below is still that of a fully opaque rectangle.
  EXPECT_EQ(shadow->opacity, 40960);
  EXPECT_TRUE(shadow->use_mask);
  // Offset by (5, 7) and grown by the kernel's reach (-9, -6, 10, 6) on each side.
  const Rect want{10 + 7 - 9, 10 + 5 - 6, 18 + 7 + 10, 20 + 5 + 6};
  EXPECT_EQ(shadow->bounds.top, want.top);
  EXPECT_EQ(shadow->bounds.left, want.left);
  EXPECT_EQ(shadow->bounds.bottom, want.bottom);
  EXPECT_EQ(shadow->bounds.right, want.right);
  // The group's bounds enclose both members: the top is the smaller of 10 and 8, the bottom the
  // larger of 18 and 35.
  EXPECT_EQ(group->bounds.top, 8);
  EXPECT_EQ(group->bounds.bottom, 35);
  // Black throughout; the blur spreads the rectangle's opacity without losing any of it (each
  // pixel rounds by at most a half).
  long black = 0;
  for (short y = 0; y < shadow->height; ++y)
    for (short x = 0; x < shadow->width; ++x) black += (shadow->color_db->GetPixel(y, x) & 0xFFFFFF) == 0;
  EXPECT_EQ(black, long(shadow->height) * shadow->width);
  // The source has 8 * 10 = 80 opaque pixels, together 20400. The bounds above span 27 rows by 22
  // columns, 594 pixels, so rounding may add up to a difference of 297.
  EXPECT_NEAR(Mass(shadow), 80 * 255, shadow->height * shadow->width / 2);
  EXPECT_EQ(shadow->color_db->GetPixel(0, 0) >> 24, 255u) << "the margin is transparent";

  const undo_stack_entry* frame = top_undo_frame(doc);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->menu_text_id, kMenuTextDropShadow);
  EXPECT_EQ(Frames(), 1);
  // A single undo must take the source out of the new group, back into the document's list, and
  // remove the group and the shadow.
  undo(false);
  EXPECT_EQ(Members(&doc->members), std::vector<cruiser*>{source});
  EXPECT_EQ(source->bounds.top, kSource.top);
}

TEST_F(DropShadowTest, TransparencyShapesTheShadowAndColourNeverReachesIt) {
  layer* source = Source();
  source->use_mask = 1;
  // A transparent layer of red pixels, one opaque column at its left edge.
  for (short y = 0; y < 8; ++y)
    for (short x = 0; x < 10; ++x) {
      // The transparent pixels carry red too, so a shadow that picked up the source's colour would
      // show it. The store may have a margin around the content, hence content_top and
      // content_left in the write.
      const uint32_t v = (x == 0 ? 0u : 0xFF000000u) | 0xFF0000u;
      source->color_db->pb_put(short(y + source->content_top), short(x + source->content_left), 1, &v);
    }
  drop_shadow_settings().radius = 0.0f;  // a one-pixel kernel: the shadow is the silhouette
  ASSERT_TRUE(drop_shadow_proc(doc, source, true));
  auto* group = as_group(Members(&doc->members)[0]);
  auto* shadow = static_cast<layer*>(Members(&group->members)[0]);
  ASSERT_EQ(shadow->width, 11) << "a one-pixel kernel reaches one column to the right";
  for (short y = 0; y < shadow->height; ++y)
    for (short x = 0; x < shadow->width; ++x) {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      const uint32_t p = shadow->color_db->GetPixel(y, x);
      EXPECT_EQ(p & 0xFFFFFF, 0u);
      // The opaque column stays at x = 0 because this kernel adds nothing on the left. Rows from 8
      // on lie below the source's height and are transparent.
      EXPECT_EQ(p >> 24, x == 0 && y < 8 ? 0u : 255u);
    }
}

TEST_F(DropShadowTest, EachMemberOfAGroupGetsItsOwnGroupInItsPlace) {
  layer* a = Source(Rect{2, 2, 8, 8});
  layer* b = Source(Rect{20, 30, 26, 40});
  cruiser_group* outer = make_empty_cruiser_group();
  // Both layers are already linked into the document's list. They must be taken out before they go
  // into the group, since a node's links can serve one ring at a time.
  remqueue(a);
  remqueue(b);
  // The first insertion goes right after the head and the second after the current tail, which
  // gives the order a, b.
  insqueue(&outer->members, a);
  insqueue(outer->members.prev, b);
  insqueue(doc->members.prev, outer);
  // Runs after both members are in, because the bounds are worked out from them.
  compute_group_rect(outer);
  set_floating_picture(doc, outer);
  ASSERT_TRUE(drop_shadow_proc(doc, outer, true));
  const std::vector<cruiser*> members = Members(&outer->members);
  ASSERT_EQ(members.size(), 2u);
  // Each layer's place in the outer group is taken by a new group holding its shadow and the layer
  // itself, and a stays before b.
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(kind_of(members[i]).group);
    const std::vector<cruiser*> pair = Members(&as_group(members[i])->members);
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(pair[1], i == 0 ? a : b);
  }
  EXPECT_EQ(doc->current_layer, outer);
  // Layer a starts at row 2. Its shadow starts at 2 + 7 - 9 = 0, so the outer bounds must have
  // been worked out again.
  EXPECT_LT(outer->bounds.top, 2) << "the group's bounds take in the shadows";
  EXPECT_EQ(Frames(), 1) << "one step for every member";
  undo(false);
  EXPECT_EQ(Members(&outer->members), (std::vector<cruiser*>{a, b}));
}

TEST_F(DropShadowTest, CollapseLeavesOneLayerAndUndoBringsBackTheSource) {
  layer* source = Source();
  set_floating_picture(doc, source);
  drop_shadow_settings().collapse = true;
  ASSERT_TRUE(drop_shadow_proc(doc, source, true));
  const std::vector<cruiser*> top = Members(&doc->members);
  ASSERT_EQ(top.size(), 1u);
  EXPECT_TRUE(kind_of(top[0]).real_picture);
  // The result is a new layer and not the source with changed pixels, so undo can bring back the
  // same source object.
  EXPECT_NE(top[0], source);
  EXPECT_EQ(doc->current_layer, nullptr) << "the source was current: no layer is current after";
  undo(false);
  EXPECT_EQ(Members(&doc->members), std::vector<cruiser*>{source});
}

TEST_F(DropShadowTest, AFailedCollapseLeavesTheSourceAndUndoTouchesNothingFreed) {
  // A wide layer whose shadow lies so far to the left that the collapsed layer's store would pass
  // 32767 columns.
  layer* source = Source(Rect{10, 0, 18, 2000});
  set_floating_picture(doc, source);
  drop_shadow_settings().x_offset = -31000;
  drop_shadow_settings().collapse = true;
  EXPECT_FALSE(drop_shadow_proc(doc, source, true));
  // One alert for the whole failure. The source also stays in place as the current layer, and no
  // token is recorded for the command.
  EXPECT_EQ(log.alerts, std::vector<short>{kAlertDropShadowGroup});
  EXPECT_EQ(Members(&doc->members), std::vector<cruiser*>{source});
  EXPECT_EQ(doc->current_layer, source);
  EXPECT_TRUE(bytes_of(*recording).empty());
  const undo_stack_entry* frame = top_undo_frame(doc);
  ASSERT_NE(frame, nullptr);
  // The frame stays on the stack but must be empty. A record left in it would point at the group
  // or the shadow, which are already freed, and undo or redo would follow that pointer.
  EXPECT_TRUE(emptyqueue(&frame->records)) << "no record of the discarded group or shadow";
  undo(false);
  EXPECT_EQ(Members(&doc->members), std::vector<cruiser*>{source});
  redo();
  EXPECT_EQ(Members(&doc->members), std::vector<cruiser*>{source});
}

TEST(DropShadowName, TheFormatTakesTheLayerNameAndIsCutTo32Characters) {
  // The result is cut at 32 characters: the long name has 31, so just the space after it still
  // fits. A doubled percent sign prints one and does not count as a conversion. A format without
  // exactly one %s, or with another conversion, gives the name alone.
  struct Case {
    const char* format;
    const char* name;
    const char* want;
  } const cases[] = {
      {"%s with Shadow", "Ink", "Ink with Shadow"},
      {"%s with Shadow", "A very long layer name indeed!!", "A very long layer name indeed!! "},
      {"100%% %s", "Ink", "100% Ink"},
      {"%d %s", "Ink", "Ink"},  // any other conversion: the name alone
      {"no conversion", "Ink", "Ink"},
      {"%s and %s", "Ink", "Ink"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    TKVStringUTF8 format, name;
    format.FromCPtr(c.format);
    name.FromCPtr(c.name);
    EXPECT_EQ(shadow_group_name(format, name).ToUTF8(), c.want);
  }
}

class DropShadowDialogTest : public DropShadowTest {
 protected:
  void SetUp() override {
    DropShadowTest::SetUp();
    ASSERT_TRUE(dialogs.ready()) << "the program's resource file is missing";
  }
  // The base class finishes first; the font configuration is dropped last.
  void TearDown() override {
    DropShadowTest::TearDown();
    FcConfigSetCurrent(nullptr);  // the dialog's texts made a font configuration
  }
  HeadlessDialogs dialogs;
};

TEST_F(DropShadowDialogTest, OkStoresEachFieldAsReadAndStopsAtTheFirstBadOne) {
  // The fields are stored in order, so a refused one keeps its default along with those after it:
  // 101 leaves opacity and radius alone, while a bad radius comes after 50 was stored as 32768
  // (half of 65536). 100 becomes 65535, since 65536 does not fit 16 bits. Text that is no number
  // is refused without an alert in the log.
  struct Case {
    const char *opacity, *radius, *thinness;
    bool accepted;
    std::vector<short> alerts;
    std::uint16_t opacityStored;
    float radiusStored;
  } const cases[] = {
      {"100", "12.5", "50", true, {}, 65535, 12.5f},
      {"0", "0", "1", true, {}, 0, 0.0f},
      {"101", "12.5", "50", false, {kAlertShadowOpacity}, 40960, 10.0f},
      {"50", "100.5", "50", false, {kAlertShadowRadius}, 32768, 10.0f},
      {"50", "20", "0.5", false, {kAlertShadowThinness}, 32768, 20.0f},
      {"fifty", "20", "50", false, {}, 40960, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opacity);
    log.alerts.clear();
    DropShadowSettings s;
    // The box toggled, OK, and Cancel for a dialog that stays open.
    dialogs.host.script().push(platform::DialogAnswer::hit(9, kDropShadowDialog)
                                   .type(3, "-4")
                                   .type(5, c.opacity)
                                   .type(6, c.radius)
                                   .type(7, "90")
                                   .type(8, c.thinness)
                                   .thenHit(1)
                                   .thenHit(2));
    EXPECT_EQ(get_drop_shadow_parameters(&s), c.accepted);
    // Throws away an unused Cancel, which would otherwise answer the next case's dialog.
    dialogs.host.script().clear();
    EXPECT_EQ(log.alerts, c.alerts);
    EXPECT_EQ(s.x_offset, -4) << "read before the field that failed";
    EXPECT_EQ(s.opacity, c.opacityStored);
    EXPECT_FLOAT_EQ(s.radius, c.radiusStored);
    if (c.accepted) {
      // The angle is typed in degrees and stored in radians: 90 becomes 1.5707963. The box starts
      // off, so the single hit turns collapse on.
      EXPECT_NEAR(s.angle, 1.5707963f, 1e-6);
      EXPECT_TRUE(s.collapse);
    }
  }
  // Cancel stores nothing.
  DropShadowSettings s;
  // The offset typed before Cancel must not reach the settings, which keep the default of 5.
  dialogs.host.script().push(platform::DialogAnswer::hit(2, kDropShadowDialog).type(3, "99"));
  EXPECT_FALSE(get_drop_shadow_parameters(&s));
  EXPECT_EQ(s.x_offset, 5);
}

// What a token prints as, from its bytes.
std::string Printed(const Bytes& bytes) {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  script_output_file() = out;
  auto reader = open_memory_reader(bytes);
  token_header header;
  EXPECT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(proc_create_drop_shadow(kHandlerPrintText, reader.get(), &header, nullptr, false));
  script_output_file() = nullptr;
  // The stream's text and size are final after the close, so the string is built after it. The
  // buffer was allocated by open_memstream and is freed by hand.
  std::fclose(out);
  std::string s(text, size);
  std::free(text);
  return s;
}

TEST_F(DropShadowTest, TheTokenPrintsParsesAndPlaysBack) {
  script_handler const handlers[] = {proc_create_drop_shadow};
  // Registers just this one handler; the keyword table used on the next line exists from here
  // until terminate_scripts.
  ASSERT_TRUE(initialize_scripts(handlers));
  const keyword_entry& e = script_tables()->kw_table[size_t(find_keyword("create_drop_shadow"))];
  // Opacity is kept as a share of 65536: 0.625 becomes 40960 and prints as 0.625, while 1.0 is
  // held at 65535, whose share of 0.99998 prints as 1.000. In the second line dx is held at
  // -32767, any collapse other than 0 becomes 1, and the angle stops at 6.28, a full turn.
  struct Case {
    const char* line;
    const char* printed;
  } const cases[] = {
      {" dx 5 dy 7 collapse 0 opacity 0.625 radius 10 angle 2 thinness 0.45\r",
       "create_drop_shadow dx 5 dy 7 collapse 0 opacity 0.625 radius 10.000 angle    2.00 thinness 0.450\n"},
      // Clamped: opacity 1.0 stores 65535 (printed as its share of 65536), radius and thinness to
      // their ranges.
      {" dx -40000 dy 3 collapse 4 opacity 1.0 radius 2000 angle 9 thinness 0\r",
       "create_drop_shadow dx -32767 dy 3 collapse 1 opacity 1.000 radius 1000.000 angle    6.28 thinness "
       "0.010\n"},
  };
  Bytes played;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string line = c.line;
    // The parser moves the cursor along the text, so each case works on its own writable copy of
    // the line.
    char* cursor = line.data();
    auto writer = open_memory_writer(false);
    ASSERT_TRUE(e.handler(kHandlerParseText, writer.get(), nullptr, &cursor, false));
    const Bytes bytes = bytes_of(*writer);
    // An 8-byte header and 20 bytes of settings. The opacity takes bytes 14 and 15, and the radius
    // starts at 16.
    ASSERT_EQ(bytes.size(), 28u);
    EXPECT_EQ(Printed(bytes), c.printed);
    // Keeps the token of the first line, whose values are used for the playback below.
    if (played.empty()) played = bytes;
  }
  // One opacity of 1.0: 65535.
  {
    std::string line = " dx 0 dy 0 collapse 0 opacity 1 radius 1 angle 0 thinness 1\r";
    char* cursor = line.data();
    auto writer = open_memory_writer(false);
    ASSERT_TRUE(e.handler(kHandlerParseText, writer.get(), nullptr, &cursor, false));
    const Bytes bytes = bytes_of(*writer);
    // Both bytes are 0xFF, so the check holds in either byte order.
    EXPECT_EQ(bytes[14], 0xFF);
    EXPECT_EQ(bytes[15], 0xFF);
  }
  // A line that stops short writes nothing.
  std::string bad = " dx 5 dy 7 collapse 0\r";
  char* cursor = bad.data();
  auto refused = open_memory_writer(false);
  EXPECT_FALSE(e.handler(kHandlerParseText, refused.get(), nullptr, &cursor, false));
  EXPECT_TRUE(bytes_of(*refused).empty());

  // Played back on the current layer: the settings, the shadow, and the same token recorded.
  drop_shadow_settings().x_offset = 99;
  layer* source = Source();
  set_floating_picture(doc, source);
  // Playback records as well. A fresh writer makes it possible to compare the recorded bytes with
  // the whole token that was played.
  recording = open_memory_writer(true);
  auto reader = open_memory_reader(played);
  token_header header;
  // As in Printed, the header is read before the handler is called.
  ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(proc_create_drop_shadow(kHandlerPlayBack, reader.get(), &header, nullptr, false));
  EXPECT_EQ(drop_shadow_settings().x_offset, 5);
  EXPECT_EQ(drop_shadow_settings().opacity, 40960);
  EXPECT_TRUE(kind_of(Members(&doc->members)[0]).group);
  EXPECT_EQ(bytes_of(*recording), played);

  // The script list: two numbers, a box and four sliders.
  bool readAll = false;
  // Lists the same token as rows of the script list; readAll tells whether the token's bytes were
  // used up.
  const std::vector<ListedRow> rows = RowsOf(proc_create_drop_shadow, played, &readAll);
  EXPECT_TRUE(readAll);
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0].label, "Horizontal offset");
  EXPECT_EQ(rows[6].label, "Thinness");
  // Row 4 is the radius, after the two offsets, the box and the opacity; its offset counts from
  // the start of the token, header included.
  EXPECT_EQ(rows[4].offset, 16);
  terminate_scripts();
}

}  // namespace
}  // namespace effecttest
