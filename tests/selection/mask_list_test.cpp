// A document's mask list: the order of its rows, selecting and deleting them, names and their
// counter, the channel limit, script positions and lookups, showing and hiding rows with the view
// flags that follow, and the rebuilds after the layer or the channels change.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "colour/ColourHooks.h"
#include "framework/IndexString.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerMask.h"
#include "picture/model/Picture.h"
#include "raster/RIP.h"
#include "selection/masks/MaskList.h"

namespace {

// Supplies the words from which the mask code builds its names, as strings that start with a
// length byte. The layer strings begin with a space, which the length counts, so "Ink" and " Mask"
// join to "Ink Mask". Another list or an unknown index gives null.
unsigned char const* Strings(short list, short index) {
  static unsigned char const channel[] =
      "\x07"
      "Channel";
  static unsigned char const canvas_row[] =
      "\x06"
      "Canvas";
  static unsigned char const layer_channel[] =
      "\x08"
      " Channel";
  static unsigned char const mask_row[] =
      "\x05"
      " Mask";
  if (list != kMaskStringList) return nullptr;
  switch (index) {
    case kNewChannelString:
      return channel;
    case kImageRowString:
      return canvas_row;
    case kLayerChannelString:
      return layer_channel;
    case kLayerMaskRowString:
      return mask_row;
    default:
      return nullptr;
  }
}

std::string Name(unsigned char const* p) { return std::string(reinterpret_cast<char const*>(p + 1), p[0]); }

// Checks that the text splits into whole characters. The lead byte tells the length, as 0xC3 >> 5
// is 6 and means two bytes, and the bytes after it must have the form 10xxxxxx. A name cut inside
// a character fails because its last character runs past the end.
bool ValidUtf8(std::string const& s) {
  for (size_t i = 0; i < s.size();) {
    unsigned char const c = s[i];
    size_t const n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// The hooks installed in SetUp write to these two, and SetUp also resets them, so a test sees just
// its own alerts and beeps.
std::vector<short> note_alerts;
int beeps = 0;

class MaskList : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    SetIndexStringSource(Strings);
    note_alerts.clear();
    beeps = 0;
    picture_hooks().note_alert = [](short id) { note_alerts.push_back(id); };
    picture_hooks().sys_beep = [] { ++beeps; };
    doc = make_picture(40, 60, TKVStringUTF8("doc"), 0, false);
    ASSERT_NE(doc, nullptr);
    canvas::main_buffer = doc;
  }
  void TearDown() override {
    canvas::main_buffer = nullptr;
    if (lay) {
      // The layer is unlinked before it is deleted, so the document no longer has it among its
      // members when Drop disposes of the picture.
      remqueue(lay);
      dispose_mask_params(lay);
      delete lay;
    }
    Drop(doc);
    SetIndexStringSource(nullptr);
  }

  // The picture model leaves a document's channels and rows to the mask code.
  static void Drop(canvas* d) {
    dispose_mask_params(d);
    dispose_picture(d);
  }
  user_mask* DocChannel() { return new_user_mask(doc, doc, nullptr); }
  // Adds a layer of 20 by 30 at (5, 6) to the end of the document's members and makes it current;
  // its bounds end at 5 + 20 = 25 and 6 + 30 = 36. Call it at most once per test, since lay holds
  // one layer and TearDown frees that one.
  layer* Layer(bool with_mask, int channels) {
    lay = make_picture_scrap(20, 30, 0);
    lay->origin_v = 5;
    lay->origin_h = 6;
    lay->bounds = {5, 6, 25, 36};
    lay->name = TKVStringUTF8("Ink");
    insqueue(doc->members.prev, lay);
    doc->current_layer = lay;
    if (with_mask) {
      EXPECT_TRUE(new_layer_mask(lay, doc->bounds, 255));
    }
    // These channels belong to the layer but are made for the same document, so they take their
    // numbers from the document's counter.
    for (int i = 0; i < channels; ++i) EXPECT_NE(new_user_mask(doc, lay, nullptr), nullptr);
    return lay;
  }
  // Copies the row pointers in list order. A later mask_list_reset makes new rows, so fetch them
  // again after a rebuild.
  std::vector<mask_entry*> Rows() {
    std::vector<mask_entry*> rows;
    for (int i = 0; i < num_masks(doc); ++i) rows.push_back(get_nth_mask(doc, i));
    return rows;
  }

  // Holds the hooks as they were before SetUp replaced them and puts them back when the fixture is
  // destroyed.
  ScopedRestore<PictureHooks> hooks{picture_hooks()};
  ScopedRestore<canvas*> current{canvas::main_buffer};
  canvas* doc = nullptr;
  layer* lay = nullptr;
};

TEST_F(MaskList, RowsStandInTheirFixedOrder) {
  user_mask* d1 = DocChannel();
  user_mask* d2 = DocChannel();
  user_mask* d3 = DocChannel();
  Layer(true, 2);
  // new_user_mask makes a channel without a row, so the list has to be rebuilt before its rows can
  // be checked.
  mask_list_reset();
  struct Row {
    mask_type type;
    user_mask* mask;
    char const* name;
  } const want[] = {
      {kMaskCanvas, nullptr, "Canvas"},
      {kMaskLayer, lay->layer_mask, "Ink Mask"},
      {kMaskFloaterUser, static_cast<user_mask*>(lay->user_masks.next), "Ink Channel 4"},
      {kMaskFloaterUser, static_cast<user_mask*>(lay->user_masks.next->next), "Ink Channel 5"},
      {kMaskUser, d1, "Channel 1"},
      {kMaskUser, d2, "Channel 2"},
      {kMaskUser, d3, "Channel 3"},
  };
  // The document's channels were made first and hold numbers 1 to 3, yet they stand after the
  // layer's channels 4 and 5. The place of a row depends on its kind, not on the order of
  // creation.
  std::vector<mask_entry*> const rows = Rows();
  ASSERT_EQ(rows.size(), std::size(want));
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i]->type, want[i].type);
    EXPECT_EQ(rows[i]->mask, want[i].mask);
    EXPECT_EQ(Name(rows[i]->name), want[i].name);
    EXPECT_EQ(rows[i]->owner, want[i].type == kMaskCanvas || want[i].type == kMaskUser ? nullptr : lay);
  }
  EXPECT_EQ(doc->selected_mask, rows[0]) << "the image row stays selected";
  EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](mask_entry* r) { return r->selected; }), 1);
  // Rows made directly find their places too: a layer channel goes before the document's.
  mask_entry* extra = new_mask(doc, lay, kMaskFloaterUser, nullptr, d1);
  ASSERT_NE(extra, nullptr);
  // Positions 0 to 3 hold the image, the layer mask and the two layer channels, so the new row
  // takes 4 and the row of d1 moves to 5.
  EXPECT_EQ(get_nth_mask(doc, 4), extra);
  EXPECT_EQ(new_mask(doc, lay, kMaskFloater, nullptr, nullptr), nullptr) << "no operation makes kind 1";
  EXPECT_EQ(new_mask(doc, lay, mask_type(5), nullptr, nullptr), nullptr);
}

TEST_F(MaskList, DeletingTheSelectedRowSelectsItsNeighbour) {
  struct Case {
    char const* what;
    int channels, deleted;
    int selected_after;  // position in the list after the deletion; -1 none
  } const cases[] = {
      {"the last row selects the one before", 2, 2, 1},
      {"the first of several selects the next", 2, 0, 0},
      {"a middle row selects the next", 2, 1, 1},
      {"the only row leaves nothing selected", 0, 0, -1},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case deletes a row, so each one starts from a new document; TearDown drops the last of
    // them.
    Drop(doc);
    doc = make_picture(40, 60, TKVStringUTF8("doc"), 0, false);
    canvas::main_buffer = doc;
    for (int i = 0; i < c.channels; ++i) DocChannel();
    mask_list_reset();
    mask_entry* victim = get_nth_mask(doc, c.deleted);
    select_mask(doc, victim);
    delete_mask(doc, victim);
    // The position is looked up after the deletion, in the shortened list. With rows 0, 1 and 2,
    // deleting row 1 moves the old row 2 to position 1, and that row is expected to be selected.
    mask_entry* want = c.selected_after < 0 ? nullptr : get_nth_mask(doc, c.selected_after);
    EXPECT_EQ(doc->selected_mask, want);
    if (want) {
      EXPECT_TRUE(want->selected);
    }
  }
}

// The document and its layer share one counter, so the numbers run 1, 2, 3 across both. After the
// third channel is deleted the next one is 4; a number taken from the count of channels would give
// 3 a second time.
TEST_F(MaskList, TheNameCounterNeverGoesBack) {
  user_mask* first = DocChannel();
  Layer(false, 1);
  user_mask* third = DocChannel();
  EXPECT_EQ(Name(first->name), "Channel 1");
  EXPECT_EQ(Name(static_cast<user_mask*>(lay->user_masks.next)->name), "Ink Channel 2");
  EXPECT_EQ(Name(third->name), "Channel 3");
  delete_user_mask(doc, third);
  EXPECT_EQ(Name(DocChannel()->name), "Channel 4");
}

TEST_F(MaskList, LongNamesAreCutToSixtyThreeBytesOnACharacterBoundary) {
  std::string long_name;
  for (int i = 0; i < 40; ++i) long_name += "\xC3\xA9";  // 80 bytes of "é"
  Layer(false, 0);
  lay->name = TKVStringUTF8(long_name);
  user_mask* m = new_user_mask(doc, lay, nullptr);
  ASSERT_NE(m, nullptr);
  std::string const generated = Name(m->name);
  EXPECT_LE(generated.size(), 63u);
  EXPECT_TRUE(ValidUtf8(generated)) << generated;
  // The cut has to fall before the number, because the number is what tells two channels of the
  // same long-named layer apart.
  EXPECT_EQ(generated.substr(generated.size() - 2), " 1") << "the counter survives the cut";

  unsigned char given[256];
  given[0] = static_cast<unsigned char>(long_name.size());
  std::copy(long_name.begin(), long_name.end(), given + 1);
  mask_entry* row = new_mask(doc, doc, kMaskUser, given, m);
  ASSERT_NE(row, nullptr);
  // Each character here takes two bytes, so 63 bytes would hold 31 characters and the first half
  // of another. The cut steps back to 31 * 2 = 62.
  EXPECT_EQ(Name(row->name).size(), 62u) << "63 would split a character";
  EXPECT_TRUE(ValidUtf8(Name(row->name)));
}

TEST_F(MaskList, APictureTakesThirtyTwoChannelsAndRefusesTheNext) {
  for (int i = 0; i < 31; ++i) ASSERT_NE(DocChannel(), nullptr);
  EXPECT_NE(DocChannel(), nullptr) << "the 32nd";
  EXPECT_TRUE(note_alerts.empty());
  // The refusal gives null and one alert, and the count below shows that nothing was added to the
  // picture's queue.
  EXPECT_EQ(DocChannel(), nullptr) << "the 33rd";
  EXPECT_EQ(note_alerts, std::vector<short>{kAlertTooManyMaskChannels});
  EXPECT_EQ(countqueue(&doc->user_masks), 32);
}

TEST_F(MaskList, HidingTheImageNeedsExactlyOneVisibleMask) {
  user_mask* a = DocChannel();
  user_mask* b = DocChannel();
  mask_list_reset();
  mask_entry* image = get_nth_mask(doc, 0);
  struct Case {
    char const* what;
    bool a_visible, b_visible;
    bool hidden;  // the image is hidden afterwards
    int beeps;
  } const cases[] = {
      {"none visible beeps", false, false, false, 1},
      {"one visible hides the image", true, false, true, 0},
      {"two visible beep", true, true, false, 1},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    beeps = 0;
    // The case before may have left the image hidden, so the flag is cleared first. The visible
    // fields are then set directly, which updates no view flags, and update_canvas_view_mask
    // brings those in line before the call under test.
    doc->view_mask_only = false;
    a->visible = c.a_visible;
    b->visible = c.b_visible;
    update_canvas_view_mask();
    set_mask_visibility(doc, image, false);
    EXPECT_EQ(doc->view_mask_only, c.hidden);
    EXPECT_EQ(beeps, c.beeps);
    // The image row has no mask whose visible field could be read; whether it counts as visible
    // follows from view_mask_only.
    EXPECT_EQ(mask_is_visible(image), !c.hidden);
    if (c.hidden) {
      EXPECT_TRUE(doc->view_mask) << "the mask is shown alone";
      EXPECT_FALSE(doc->view_mask_overlay);
    }
  }
  set_mask_visibility(doc, image, true);
  EXPECT_FALSE(doc->view_mask_only);
}

TEST_F(MaskList, TheViewFlagsFollowTheNumberOfVisibleMasks) {
  user_mask* a = DocChannel();
  user_mask* b = DocChannel();
  Layer(true, 0);
  struct Case {
    bool a, b, layer_mask, image_hidden;
    short n;
    bool shown, hidden, overlay;
  } const cases[] = {
      {false, false, false, true, 0, false, false, false}, {true, false, false, false, 1, true, false, true},
      {true, false, false, true, 1, true, true, false},    {false, false, true, false, 1, true, false, true},
      {true, true, false, true, 2, true, false, true},     {true, false, true, false, 2, true, false, true},
  };
  // The three flags follow from the count n. view_mask is set when n is above 0, view_mask_only
  // survives only when n is exactly 1, and the overlay is on when a mask is shown and the image is
  // not hidden. With a and b visible and the image hidden, n is 2, so the image comes back and the
  // overlay is on. The current layer's mask counts like a channel.
  for (Case const& c : cases) {
    a->visible = c.a;
    b->visible = c.b;
    lay->layer_mask->visible = c.layer_mask;
    doc->view_mask_only = c.image_hidden;
    EXPECT_EQ(update_canvas_view_mask(), c.n);
    EXPECT_EQ(doc->view_mask, c.shown);
    EXPECT_EQ(doc->view_mask_only, c.hidden);
    EXPECT_EQ(doc->view_mask_overlay, c.overlay);
  }
  // A preview shows the mask alone and puts the image-hidden flag back.
  a->visible = true;
  b->visible = false;
  lay->layer_mask->visible = false;
  doc->view_mask_only = false;
  // One visible mask over a visible image turns the overlay on. That is the state which ending the
  // preview has to bring back.
  update_canvas_view_mask();
  temp_view_mask(true);
  EXPECT_TRUE(doc->view_mask_only);
  EXPECT_FALSE(doc->view_mask_overlay);
  temp_view_mask(false);
  EXPECT_FALSE(doc->view_mask_only);
  EXPECT_TRUE(doc->view_mask_overlay);
}

TEST_F(MaskList, ShowingALayerRowHidesTheOtherLayerRowsOnly) {
  user_mask* doc_channel = DocChannel();
  Layer(true, 2);
  mask_list_reset();
  doc_channel->visible = 1;
  lay->layer_mask->visible = 1;
  // The rows are the image at 0, the layer mask at 1, the layer's channels at 2 and 3 and the
  // document's channel at 4.
  mask_entry* second_layer_channel = get_nth_mask(doc, 3);
  ASSERT_EQ(second_layer_channel->type, kMaskFloaterUser);
  auto* other = static_cast<user_mask*>(lay->user_masks.next);
  other->visible = 1;
  set_mask_visibility(doc, second_layer_channel, true);
  EXPECT_TRUE(second_layer_channel->mask->visible);
  EXPECT_FALSE(lay->layer_mask->visible);
  EXPECT_FALSE(other->visible);
  EXPECT_TRUE(doc_channel->visible) << "document channels keep their visibility";
  EXPECT_TRUE(lay->view_mask && lay->view_mask_only) << "the layer shows its mask";
  // Hiding the row does not bring back the layer mask or the other channel that showing it had
  // hidden, so the layer is left with no mask to show.
  set_mask_visibility(doc, second_layer_channel, false);
  EXPECT_FALSE(lay->view_mask);
}

TEST_F(MaskList, ScriptPositionsCountRowsOfOneKind) {
  DocChannel();
  DocChannel();
  user_mask* third = DocChannel();
  Layer(true, 2);
  mask_list_reset();
  mask_entry* row = nullptr;
  for (mask_entry* r : Rows())
    if (r->mask == third) row = r;
  ASSERT_NE(row, nullptr);
  // Script positions start at 1 and count rows of the same kind. The third document channel stands
  // at 6 in the list, after the image and three layer rows, but its script position is 3.
  EXPECT_EQ(get_mask_script_index(row), 3);
  EXPECT_EQ(get_scripted_mask(kMaskUser, 3), row);
  struct Case {
    short type, index;
    int position;  // in the list; -1 none
  } const cases[] = {
      {kMaskUser, 1, 4}, {kMaskUser, 4, -1},   {kMaskFloaterUser, 2, 3}, {kMaskLayer, 1, 1},
      {kMaskUser, 0, 0}, {kMaskCanvas, 0, -1}, {kMaskCanvas, 1, 0},      {kMaskUser, -1, -1},
  };
  // Index 0 is a special case: with kMaskUser it means the image row, while with kMaskCanvas it
  // finds nothing and the image is number 1. Indexes below 0 or past the last row of the kind give
  // null.
  for (Case const& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << "/" << c.index);
    EXPECT_EQ(get_scripted_mask(c.type, c.index), c.position < 0 ? nullptr : get_nth_mask(doc, c.position));
  }
  mask_entry stranger;
  EXPECT_EQ(get_mask_script_index(&stranger), -1);
}

TEST_F(MaskList, LookupsOutsideTheListFindNothing) {
  DocChannel();
  DocChannel();
  Layer(true, 0);
  lay->transparency_shown = 0;
  mask_list_reset();
  short const n = num_masks(doc);
  // The four rows are the image, the layer mask and the two document channels, so the valid
  // positions are 0 to 3.
  EXPECT_EQ(n, 4);
  EXPECT_EQ(get_nth_mask(doc, n), nullptr);
  EXPECT_EQ(get_nth_mask(doc, -1), nullptr);
  EXPECT_EQ(get_nth_mask(nullptr, 0), nullptr);
  EXPECT_EQ(get_indexed_mask(1, false), get_nth_mask(doc, 1));
  EXPECT_EQ(get_indexed_mask(3, false), get_nth_mask(doc, 3));
  // get_indexed_mask uses the same positions as get_nth_mask but does not answer 0, the place of
  // the image row.
  EXPECT_EQ(get_indexed_mask(0, false), nullptr);
  EXPECT_EQ(get_indexed_mask(4, false), nullptr);
  // Skipping layer rows starts after a leading transparency row and the layer mask after it.
  mask_entry* transparency = new mask_entry;
  transparency->type = kMaskFloater;
  transparency->owner = lay;
  // Linked after the image, the row takes position 1 and pushes the layer mask to 2 and the
  // channels to 3 and 4. Index 1 with layer rows skipped is therefore position 3. The row is built
  // by hand because new_mask refuses this kind.
  insqueue(doc->mask_list.next, transparency);
  EXPECT_EQ(get_indexed_mask(1, true), get_nth_mask(doc, 3));
  EXPECT_EQ(get_indexed_mask(1, false), transparency);
}

TEST_F(MaskList, TheMenuListsRowsAfterTheImageAndAnswersTheSelectedOne) {
  DocChannel();
  DocChannel();
  mask_list_reset();
  platform::Menu menu(1, "Masks");
  menu.appendItem("None");
  select_mask(doc, get_nth_mask(doc, 2));
  // The answer counts the rows listed after the image, not the menu's items: the selected Channel
  // 2 is row 2 although it is item 4, behind "None" and the separator.
  EXPECT_EQ(stuff_mask_menu(&menu), 2);
  ASSERT_EQ(menu.itemCount(), 4);
  EXPECT_FALSE(menu.isItemEnabled(2)) << "a separator before the rows";
  EXPECT_EQ(menu.item(3)->text, "Channel 1");
  EXPECT_EQ(menu.item(4)->text, "Channel 2");
  platform::Menu empty(2, "Masks");
  select_mask(doc, get_nth_mask(doc, 0));
  EXPECT_EQ(stuff_mask_menu(&empty), 0) << "the image row is not among the items";
  // A menu that starts empty gets no separator, so its two items are the two channels.
  EXPECT_EQ(empty.itemCount(), 2);
}

TEST_F(MaskList, RebuildsKeepTheSelectedRowAndFollowTheChannels) {
  Layer(false, 2);
  user_mask* d = DocChannel();
  mask_list_reset();
  select_mask(doc, get_nth_mask(doc, 2));
  // The test remembers the channel rather than the row, since the rebuild replaces the row; the
  // channel is what links the old selection to the new one.
  user_mask* chosen = get_nth_mask(doc, 2)->mask;
  mask_list_reset();
  ASSERT_NE(doc->selected_mask, nullptr);
  EXPECT_EQ(doc->selected_mask->mask, chosen) << "the same channel's new row";

  // A channel made without a row is listed when the palette synchronises.
  user_mask* added = DocChannel();
  EXPECT_EQ(num_masks(doc), 4);
  synchronize_mask_list_items();
  ASSERT_EQ(num_masks(doc), 5);
  EXPECT_EQ(get_nth_mask(doc, 4)->mask, added);
  EXPECT_EQ(get_nth_mask(doc, 3)->mask, d);
  EXPECT_EQ(doc->selected_mask->mask, chosen);
  // Deleting the current layer's rows when the layer goes: the selection falls back to the image.
  doc->current_layer = nullptr;
  // Without a current layer the rows are the image and the two document channels. The chosen
  // channel belonged to the layer and has no row any more, though the layer itself still exists
  // and is freed in TearDown.
  mask_list_reset();
  EXPECT_EQ(num_masks(doc), 3);
  EXPECT_EQ(doc->selected_mask, get_nth_mask(doc, 0));
}

std::vector<std::string> refreshed;

// Selecting a row refreshes the list, and the colour squares, which show the current colour as
// grey while a mask row is selected.
TEST_F(MaskList, SelectingARowRefreshesTheListAndTheColourSquares) {
  // The fixture restores the picture hooks only, so this test looks after the colour hooks itself.
  ScopedRestore<ColourHooks> colour{colour_hooks()};
  refreshed.clear();
  picture_hooks().update_void_dispatcher = [](short category, bool) {
    // The prefix keeps the numbers of this hook apart from the category names that the colour hook
    // adds to the same vector.
    refreshed.push_back("list " + std::to_string(category));
  };
  colour_hooks().update_void = [](char const* category, bool) { refreshed.push_back(category); };
  user_mask* channel = DocChannel();
  mask_list_reset();
  mask_entry* row = get_nth_mask(doc, 1);
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->mask, channel);
  // Forgets what the rebuild reported, so that the checks below see the effect of select_mask
  // alone.
  refreshed.clear();
  select_mask(doc, row);
  EXPECT_EQ(doc->selected_mask, row);
  auto has = [](std::string const& what) {
    return std::find(refreshed.begin(), refreshed.end(), what) != refreshed.end();
  };
  EXPECT_TRUE(has("list " + std::to_string(kUpdateMaskList)));
  EXPECT_TRUE(has("Current Color"));
  EXPECT_FALSE(has("Background Color")) << "the foreground's squares only";
}

}  // namespace
