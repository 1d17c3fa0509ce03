// Select ▸ Load Selection… and Save Selection… on the program started in process: the two dialogs
// as they show (compared with reviewed references; JOT_WRITE_REFERENCES=1 writes them anew), the
// layer's opacity offered first and each channel after it, the save dialog's name shown only for
// a new channel, the 31-character limit of a name, nothing asked when there is nothing to load;
// each command one step that undoes and redoes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "app/menus/CommandsTable.h"
#include "app/selection/LoadSaveSelectionDialogs.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/DialogRecorder.h"
#include "selection/masks/LoadSaveSelection.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskStore.h"

namespace {

using namespace inprocess;
using platform::DialogAnswer;

// Item numbers shared by the load and save dialogs; kNameItem is used on the save dialog only.
constexpr int kOk = 1, kCancel = 2, kSource = 4, kReplace = 5, kAdd = 6, kNameItem = 11;

// A test pushes its scripted answers first, then calls Run, because the dialogs are answered from
// that script while the command executes.
class LoadSaveSelectionDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    doc = canvas::main_buffer;
    ASSERT_NE(doc, nullptr);
    // Shown counts records, so whatever was recorded while the program started must not be among
    // them.
    Dialogs().recorder().clear();
  }
  platform::DialogHost& Dialogs() { return *program.context.dialogs; }
  int Shown(std::int16_t id) {
    int n = 0;
    for (auto const& r : Dialogs().recorder().records()) n += r.templateId == id;
    return n;
  }
  // The selection: 0 where `in`, 255 elsewhere.
  template <typename F>
  void Select(F in) {
    std::vector<uint32_t> row(size_t(doc->width));
    for (short y = 0; y < doc->height; ++y) {
      // The selection shares each pixel with the picture's colour, as its top byte. The row is
      // read first so that the low 24 bits can be written back unchanged.
      doc->color_db->pb_get(y, 0, doc->width, row.data());
      for (short x = 0; x < doc->width; ++x)
        row[size_t(x)] = (row[size_t(x)] & 0xFFFFFFu) | (in(x, y) ? 0u : 0xFF000000u);
      doc->color_db->pb_put(y, 0, doc->width, row.data());
    }
    // The pixels are written directly, so both flags are set by hand. They are set even when `in`
    // holds nowhere, which leaves an active but empty selection.
    doc->selection_active = 1;
    doc->mask_selection = 1;
  }
  // GetPixel takes the row before the column. A top byte of 0 means selected, the reverse of a
  // channel's byte, which InChannel reads.
  bool Selected(int x, int y) const { return (doc->color_db->GetPixel(short(y), short(x)) >> 24) == 0; }
  // Walks the document's masks until get_nth_mask returns null and keeps the user channels, in
  // list order. The tests call it anew after each undo or redo rather than holding on to an entry.
  std::vector<mask_entry*> Channels() {
    std::vector<mask_entry*> out;
    for (int i = 0; mask_entry* r = get_nth_mask(doc, i); ++i)
      if (r->type == kMaskUser) out.push_back(r);
    return out;
  }
  // A channel's byte is its amount of selection: 255 wholly in.
  static bool InChannel(mask_entry* r, int x, int y) {
    uint32_t v = 0;
    get_mask_span(r->mask, short(y), short(x), 1, &v, 0);
    // Only a full 255 counts as in, so a partly selected pixel is reported as outside.
    return (v & 0xFF) == 255;
  }
  std::string Name(mask_entry const* r) {
    // The name's first byte is its length in bytes and the text follows: 4 and then "Left" gives
    // "Left".
    return std::string(reinterpret_cast<char const*>(r->name + 1), r->name[0]);
  }
  void Run(char const* key) {
    host_menu_update();  // the commands' enabling follows the selection the case made
    // The status must be `ran` even when the command finds nothing to load and opens no dialog.
    EXPECT_EQ(execute_command(key, CMDParams(0, 0, true)), CommandStatus::ran);
    program.Settle();
  }
  // Two channels: the left 100 columns, the top 100 rows.
  void TwoChannels() {
    // Each literal is split after its length byte, since a hex escape would otherwise also take in
    // any hex digits that follow it.
    unsigned char const left[] =
        "\x04"
        "Left",
                        top[] =
                            "\x03"
                            "Top";
    Select([](int x, int) { return x < 100; });
    // Given no channel, the save makes a new one. The order matters: the tests expect "Left"
    // before "Top". A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(save_mask_from_selection(doc, nullptr, kCombineReplace, left));
    Select([](int, int y) { return y < 100; });
    ASSERT_TRUE(save_mask_from_selection(doc, nullptr, kCombineReplace, top));
    // Ends with an empty selection, so a pixel found selected later comes from what the test
    // itself did.
    Select([](int, int) { return false; });
  }

  Program program;
  canvas* doc = nullptr;
};

TEST_F(LoadSaveSelectionDialogs, LoadOffersEachChannelAndAddsTheChosenOne) {
  TwoChannels();
  Select([](int x, int y) { return x < 100 && y < 50; });
  std::vector<std::string> offered;
  DialogAnswer answer;
  answer.templateId = kLoadSelectionDialog;
  answer
      .thenLook([&](platform::Dialog& d) {
        // Menu items count from 1. The menu is checked for null before its count is read.
        for (short i = 1; d.itemMenu(kSource) && i <= d.itemMenu(kSource)->itemCount(); ++i)
          offered.push_back(d.itemMenu(kSource)->item(i)->text);
        // Compared before the source is changed, so the reference shows the dialog as it opens.
        referencescreens::ExpectLikeReference(d.window().surface(), "load-selection-dialog.png", 24);
        d.setItemValue(kSource, 2);  // the second channel
      })
      .thenHit(kSource)
      .thenHit(kAdd)
      .thenHit(kOk);
  Dialogs().script().push(answer);
  Run("MenuSelect|Load_Selection");
  EXPECT_TRUE(Dialogs().script().empty()) << "the dialog was shown";
  // No layer is current here, so the list holds the two channels and no transparency entry.
  EXPECT_EQ(offered, (std::vector<std::string>{"Left", "Top"}));
  EXPECT_TRUE(Selected(150, 20)) << "the top channel added";
  EXPECT_TRUE(Selected(20, 70)) << "the old selection kept";
  EXPECT_FALSE(Selected(150, 150));
  program.Key('z', platform::kControl);
  EXPECT_FALSE(Selected(150, 20)) << "undone";
  // (20, 20) lies in the selection made before the load, so undo must bring that selection back
  // and not merely clear it.
  EXPECT_TRUE(Selected(20, 20));
  program.Key('Z', platform::kControl | platform::kShift);
  EXPECT_TRUE(Selected(150, 20)) << "redone";
}

// With an image layer current, its transparency comes first; chosen, its opaque pixels become
// the selection.
TEST_F(LoadSaveSelectionDialogs, TheCurrentLayersTransparencyIsOfferedFirst) {
  Run("MenuLayers|New_Layer");
  cruiser* item = doc->current_layer;
  ASSERT_NE(item, nullptr);
  auto* l = static_cast<picture*>(item);
  // Opaque over the document's columns 50 to 59 of rows 30 to 39.
  for (int y = 30; y < 40; ++y)
    for (int x = 50; x < 60; ++x) {
      uint32_t v = 0x00336699u;
      // pb_put takes the layer's own rows and columns, so the layer's origin is subtracted from
      // the document position.
      l->color_db->pb_put(short(y - l->origin_v), short(x - l->origin_h), 1, &v);
    }
  // Top, left, bottom, right, with the last two exclusive: rows 30 to 39 and columns 50 to 59,
  // just the pixels written above.
  l->bounds = Rect{30, 50, 40, 60};
  TwoChannels();
  std::vector<std::string> offered;
  DialogAnswer answer = DialogAnswer::hit(kOk, kLoadSelectionDialog);
  // This look only reads the menu. The source stays as the dialog opened it, so OK loads the first
  // entry.
  answer.looks.emplace_back(0, [&](platform::Dialog& d) {
    for (short i = 1; d.itemMenu(kSource) && i <= d.itemMenu(kSource)->itemCount(); ++i)
      offered.push_back(d.itemMenu(kSource)->item(i)->text);
  });
  Dialogs().script().push(answer);
  Run("MenuSelect|Load_Selection");
  ASSERT_EQ(offered.size(), 3u);
  EXPECT_EQ(offered[0], "Transparency of " + std::string(item->name));
  EXPECT_EQ(offered[1], "Left");
  EXPECT_TRUE(Selected(55, 35));
  EXPECT_FALSE(Selected(45, 35));
  // (20, 20) is in both "Left" and "Top", so loading either one would have selected it.
  EXPECT_FALSE(Selected(20, 20)) << "the channels are not loaded";
}

TEST_F(LoadSaveSelectionDialogs, WithNothingToLoadNothingIsAsked) {
  ASSERT_EQ(doc->current_layer, nullptr);
  ASSERT_TRUE(Channels().empty());
  Run("MenuSelect|Load_Selection");
  EXPECT_EQ(Shown(kLoadSelectionDialog), 0);
}

TEST_F(LoadSaveSelectionDialogs, SaveShowsTheNameForANewChannelOnly) {
  TwoChannels();
  Select([](int x, int) { return x >= 200; });
  struct Seen {
    bool name_shown, ops_enabled;
    int op;
  };
  std::vector<Seen> seen;
  auto note = [&](platform::Dialog& d) {
    // The Add button stands for all the operations' enabling; op is 0 while Replace is on and 1
    // otherwise.
    seen.push_back({!d.itemHidden(kNameItem), d.itemEnabled(kAdd), d.itemValue(kReplace) ? 0 : 1});
  };
  DialogAnswer answer;
  answer.templateId = kSaveSelectionDialog;
  answer.type(kNameItem, "Right side")
      .thenLook([&](platform::Dialog& d) {
        note(d);
        referencescreens::ExpectLikeReference(d.window().surface(), "save-selection-dialog.png", 24);
        // The save menu runs: 1 the new channel, 2 the line, 3 "Left", 4 "Top".
        d.setItemValue(kSource, 3);  // the first channel, after the line
      })
      .thenHit(kSource)
      .thenHit(kAdd)
      .thenLook([&](platform::Dialog& d) {
        note(d);
        referencescreens::ExpectLikeReference(d.window().surface(), "save-selection-dialog-channel.png", 24);
        d.setItemValue(kSource, 1);  // the new channel again
      })
      .thenHit(kSource)
      .thenLook(note)
      .thenHit(kOk);
  Dialogs().script().push(answer);
  Run("MenuSelect|Save_Selection");
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_TRUE(seen[0].name_shown);
  EXPECT_FALSE(seen[0].ops_enabled);
  EXPECT_FALSE(seen[1].name_shown);
  EXPECT_TRUE(seen[1].ops_enabled);
  EXPECT_EQ(seen[1].op, 1) << "add chosen";
  EXPECT_TRUE(seen[2].name_shown);
  EXPECT_FALSE(seen[2].ops_enabled);
  // Add was chosen while an existing channel was the target; returning to the new channel must
  // drop that choice.
  EXPECT_EQ(seen[2].op, 0) << "back to replace";
  ASSERT_EQ(Channels().size(), 3u);
  EXPECT_EQ(Name(Channels().back()), "Right side");
  program.Key('z', platform::kControl);
  EXPECT_EQ(Channels().size(), 2u) << "undone";
  program.Key('Z', platform::kControl | platform::kShift);
  ASSERT_EQ(Channels().size(), 3u) << "redone";
  EXPECT_TRUE(InChannel(Channels().back(), 250, 10));
  EXPECT_FALSE(InChannel(Channels().back(), 10, 10));
}

TEST_F(LoadSaveSelectionDialogs, SavingIntoAChannelCombinesAndUndoes) {
  TwoChannels();
  // Each point checked below has one purpose: (250, 250) is only in this selection, (250, 50) only
  // in "Top", and (50, 150) only in "Left", which must not be mixed in.
  Select([](int x, int y) { return x >= 200 && y >= 200; });
  DialogAnswer answer = DialogAnswer::hit(kSource, kSaveSelectionDialog);
  answer.looks.emplace_back(0, [](platform::Dialog& d) { d.setItemValue(kSource, 4); });  // "Top"
  answer.thenHit(kAdd).thenHit(kOk);
  Dialogs().script().push(answer);
  Run("MenuSelect|Save_Selection");
  ASSERT_EQ(Channels().size(), 2u) << "no new channel";
  EXPECT_TRUE(InChannel(Channels().back(), 250, 250)) << "added";
  EXPECT_TRUE(InChannel(Channels().back(), 250, 50)) << "kept";
  EXPECT_FALSE(InChannel(Channels().back(), 50, 150));
  program.Key('z', platform::kControl);
  EXPECT_FALSE(InChannel(Channels().back(), 250, 250)) << "undone";
  EXPECT_TRUE(InChannel(Channels().back(), 250, 50));
  program.Key('Z', platform::kControl | platform::kShift);
  EXPECT_TRUE(InChannel(Channels().back(), 250, 250)) << "redone";
}

TEST_F(LoadSaveSelectionDialogs, ANameOf32CharactersIsRefusedAndTheDialogStays) {
  struct Case {
    char const* what;
    std::string name;
    int alerts;
    // The channels in the document after the case. The cases share one document, so the count
    // carries over: 1, then 2, and still 2 after the refusal.
    size_t channels;
  } const cases[] = {
      {"31 characters", std::string(31, 'a'), 0, 1},
      {"31 characters, some of two bytes", std::string(29, 'a') + "\xC3\xA9\xC3\xA9", 0, 2},
      {"32 characters, then cancelled", std::string(32, 'b'), 1, 2},
  };
  Select([](int x, int) { return x < 10; });
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    Dialogs().recorder().clear();
    // An accepted name raises no alert and leaves the alert's answer unused, so it is removed
    // before the next case.
    Dialogs().script().clear();
    // OK; after a refusal the alert's own OK, then Cancel.
    Dialogs().script().push(
        DialogAnswer::hit(kOk, kSaveSelectionDialog).type(kNameItem, c.name).thenHit(kCancel));
    Dialogs().script().push(DialogAnswer::hit(1, kAlertNameTooLong));
    Run("MenuSelect|Save_Selection");
    EXPECT_EQ(Shown(kAlertNameTooLong), c.alerts);
    EXPECT_EQ(Channels().size(), c.channels);
  }
  // The last channel is still the second case's. Its name is 31 characters but 29 + 2 × 2 = 33
  // bytes, so the limit counts characters and the name is kept whole.
  EXPECT_EQ(Name(Channels().back()), std::string(29, 'a') + "\xC3\xA9\xC3\xA9");
}

}  // namespace
