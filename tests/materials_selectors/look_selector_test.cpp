// The look selector over looks files written for the case: one look per 'PIKT' preview, or per
// 'PICT' in a file without any; no previews, no looks; a 'PIKT' that promises more than it holds
// gives way to its 'PICT'; a looks file that cannot be opened leaves the one in use; and a look
// without its preview or its session plays nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "SelectorLibraries.h"
#include "base/BigEndian.h"
#include "base/ResourceStore.h"
#include "brushlibrary/variants/LookPreviews.h"
#include "materials/MaterialAlerts.h"
#include "materials/MaterialScratch.h"
#include "materials_selectors/BrushLooks.h"
#include "materials_selectors/LookSelector.h"
#include "scripting/ScriptingState.h"
#include "scripting/sessions/Sessions.h"

namespace {

using platform::ResourceStore;

// What a look of a fixture file holds.
struct FixtureLook {
  // A look given by name alone is complete: both previews and a session. The cases build looks by
  // position, so the order of these fields matters: {"Oil", true, false, true, true} has a 'PIKT'
  // that is too short, no 'PICT' and a session.
  std::string name;
  bool pikt = true;
  bool pict = true;
  bool session = true;
  bool piktTooShort = false;  // its rectangle promises more rows than the data holds
};

// The width is widened before the multiplication, so the product is formed as a size_t. The round
// brackets ask for that many copies of the colour; braces would make a list of two values.
std::vector<std::uint32_t> Pixels(std::uint32_t colour) {
  return std::vector<std::uint32_t>(std::size_t(kLookPreviewWidth) * kLookPreviewHeight, colour);
}

// The ASSERTs return from this function only. A caller goes on after a failed write, and its own
// check on opening the file then stops the test.
void WriteLooksFile(const std::string& path, const std::vector<FixtureLook>& looks) {
  ResourceStore& store = ResourceStore::Instance();
  // Declared ahead of the opening so that the current resource file is put back on every way out,
  // a failed ASSERT's early return included.
  platform::CurrentResourceFileScope keep;
  ASSERT_EQ(store.CreateFile(path), platform::kResOK);
  const std::int16_t file = store.OpenFile(path, platform::kResPermReadWrite);
  ASSERT_NE(file, -1);
  // Ids follow a look's place in the list, because the count goes up even for a look that stores
  // nothing: the second look is 129 whatever the first one holds.
  std::int16_t id = 128;
  std::uint32_t colour = 0x203040;
  for (const FixtureLook& look : looks) {
    // Each look gets its own flat colour: the first is 0x304050, the second 0x405060.
    const std::vector<std::uint32_t> pixels = Pixels(colour += 0x101010);
    if (look.pict)
      store.Add(pict_from_pixels(pixels.data(), kLookPreviewHeight, kLookPreviewWidth), kLookPictType, id,
                look.name);
    if (look.pikt) {
      // The stored form is made first and damaged afterwards. Bytes 4 and 5 hold the rectangle's
      // bottom, high byte first, so writing 640 there claims 640 rows while the pixel data keeps
      // its real length.
      std::vector<std::uint8_t> stored =
          pikt_to_stored(make_pic_bytes(kLookPreviewHeight, kLookPreviewWidth, pixels.data()));
      if (look.piktTooShort) platform::storeBE16(stored.data() + 4, 640);
      store.Add(stored, kLookPiktType, id, look.name);
    }
    // The session carries its previews' id and name. Leaving it out gives a preview whose name
    // leads to no session.
    if (look.session) store.Add(std::vector<std::uint8_t>(16, 0), kBrushLookFirstChunk, id, look.name);
    ++id;
  }
  // Closed here so that the code under test opens the file itself.
  ASSERT_EQ(store.CloseFile(file), platform::kResOK);
}

// Names come back in cell order, so comparing two lists checks the order as well as the names.
std::vector<std::string> Keys(const CLookSelector& selector) {
  std::vector<std::string> keys;
  for (int i = 0; i < selector.GetCellCount(); ++i) keys.push_back(selector.GetKey(i));
  return keys;
}

class LookSelectorTest : public ::testing::Test {
 protected:
  // The file's number has to be read before the reset, which forgets it. Members are destroyed
  // after TearDown, so the looks file is closed while the scratch folder's object still exists.
  void TearDown() override {
    const short file = GetBrushLooksRsrcid();
    if (file != -1) ResourceStore::Instance().CloseFile(file);
    reset_brush_looks_state();
  }
  MaterialScratch scratch;
  MaterialAlerts alerts;
  // Opening a looks file also writes its number into the scripting state; this puts the earlier
  // state back after each test.
  ScopedRestore<ScriptingState> keepScripting{scripting_state()};
};

// A look with both previews must appear once, not twice. A damaged 'PIKT' drops its look only when
// there is no 'PICT' to use instead, and the other looks of the file stay listed.
TEST_F(LookSelectorTest, TheLooksListedFollowTheirPreviews) {
  struct Case {
    const char* what;
    std::vector<FixtureLook> looks;
    std::vector<std::string> listed;
    std::vector<std::int16_t> ids;
  };
  const Case cases[] = {
      {"both previews", {{"Chalk"}, {"Oil"}}, {"Chalk", "Oil"}, {128, 129}},
      {"an old file of pictures only",
       {{"Chalk", false, true}, {"Oil", false, true}},
       {"Chalk", "Oil"},
       {128, 129}},
      {"sessions without any preview", {{"Chalk", false, false}, {"Oil", false, false}}, {}, {}},
      {"a preview whose rectangle promises too much, with its picture",
       {{"Chalk"}, {"Oil", true, true, true, true}},
       {"Chalk", "Oil"},
       {128, 129}},
      {"a preview whose rectangle promises too much, without a picture",
       {{"Chalk"}, {"Oil", true, false, true, true}},
       {"Chalk"},
       {128}},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Every case writes a file of its own, Looks1, Looks2 and so on, so that no look of an earlier
    // case can turn up in a later list.
    const std::string path = scratch.path("Looks" + std::to_string(++n));
    WriteLooksFile(path, c.looks);
    ASSERT_TRUE(open_brush_looks_file(path)) << c.what;
    CLookSelector selector;
    selector.ResetData();
    EXPECT_EQ(Keys(selector), c.listed) << c.what;
    // The ids have the same length as the names, so a case that lists nothing skips this loop.
    for (std::size_t i = 0; i < c.ids.size(); ++i) {
      EXPECT_EQ(selector.GetRsrcid(int(i)), c.ids[i]) << c.what;
      const auto* cell = dynamic_cast<const CLookSelector::CLookCellInfo*>(selector.GetCell(int(i)));
      ASSERT_NE(cell, nullptr);
      // The icon's data begins with four 16-bit bounds, and index 2 is the bottom, which equals
      // the height when the top is 0. The preview has the same 8 bytes of bounds, then 4 bytes a
      // pixel.
      const auto* iconBounds = reinterpret_cast<const std::int16_t*>(cell->icon.data());
      EXPECT_EQ(iconBounds[2], kLookIconSide) << c.what;
      EXPECT_EQ(cell->preview.size(), std::size_t(8 + 4 * kLookPreviewWidth * kLookPreviewHeight)) << c.what;
    }
    EXPECT_EQ(selector.GetSelectedIndex(), c.listed.empty() ? -1 : 0) << c.what;
    // The index just past the last cell is tried in every case. For an empty list that is index 0,
    // so an empty selector has to answer 0 and no command too.
    EXPECT_EQ(selector.GetRsrcid(int(c.listed.size())), 0) << "past the cells, " << c.what;
    EXPECT_EQ(selector.GetCommand(short(c.listed.size())), nullptr) << c.what;
  }
  // Falling back to a picture, or dropping a look altogether, happens without telling the user.
  EXPECT_TRUE(alerts.shown.empty());
}

// A start's looks file waits to be opened: the first to ask for it opens it, once, as does the
// idle pass's call; the menus' questions leave it waiting; a forgotten opening opens nothing.
std::string& WaitingLooks() {
  // The opener below captures nothing, so the path and the count it uses live in function statics.
  // The path has to be set before the opener can run.
  static std::string path;
  return path;
}
int& LooksOpenings() {
  static int count = 0;
  return count;
}

TEST_F(LookSelectorTest, AWaitingLooksFileOpensOnceAtItsFirstUse) {
  WaitingLooks() = scratch.path("Looks");
  WriteLooksFile(WaitingLooks(), {{"Chalk"}, {"Oil"}});
  auto open = [] {
    ++LooksOpenings();
    EXPECT_TRUE(open_brush_looks_file(WaitingLooks()));
  };
  // Each first use starts from a forgotten state with the opener registered again, so each must
  // cause the opening by itself.
  struct Case {
    void (*firstUse)();
    const char* what;
  } const cases[] = {
      {[] { EXPECT_NE(GetBrushLooksRsrcid(), -1); }, "the file"},
      {[] { EXPECT_EQ(GetBrushLooksFileName(), "Looks"); }, "the file's name"},
      {[] {
         CLookSelector selector;
         selector.ResetData();
         EXPECT_EQ(Keys(selector), (std::vector<std::string>{"Chalk", "Oil"}));
       },
       "the list"},
      {open_waiting_brush_looks, "the idle pass"},
  };
  for (const Case& c : cases) {
    reset_brush_looks_state();
    LooksOpenings() = 0;
    open_brush_looks_at_first_use(open);
    c.firstUse();
    EXPECT_EQ(LooksOpenings(), 1) << c.what;
    EXPECT_EQ(scripting_state().brush_looks_file, GetBrushLooksRsrcid()) << c.what;
    // The opener has been used up by now, so this call must leave the count at 1.
    open_waiting_brush_looks();
    EXPECT_EQ(LooksOpenings(), 1) << c.what << ": opened once";
  }
  // What the menus ask at every update does not depend on the file: it stays waiting.
  reset_brush_looks_state();
  LooksOpenings() = 0;
  open_brush_looks_at_first_use(open);
  EXPECT_EQ(cur_brush_look_name(), "");
  EXPECT_FALSE(bl_playback());
  EXPECT_EQ(LooksOpenings(), 0) << "the look's name and the playing";
  // Registering null replaces the opener that was still waiting, so the next call finds nothing to
  // run.
  open_brush_looks_at_first_use(nullptr);
  open_waiting_brush_looks();
  EXPECT_EQ(LooksOpenings(), 0) << "a forgotten opening opens nothing";
  open_brush_looks_at_first_use(open);
  reset_brush_looks_state();
  open_waiting_brush_looks();
  EXPECT_EQ(LooksOpenings(), 0) << "the state forgotten, the opening with it";
  EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(LookSelectorTest, AFileThatCannotBeOpenedLeavesTheLooksFileInUse) {
  // Two ways to fail: a file that exists but holds plain text, and a path with no file at all.
  const std::string good = scratch.path("Looks"), bad = scratch.path("Notes.txt");
  WriteLooksFile(good, {{"Chalk"}});
  // The temporary stream is destroyed at the end of this statement, so the text is on disk before
  // the file is tried.
  std::ofstream(bad) << "not a looks file\n";
  ASSERT_TRUE(open_brush_looks_file(good));
  const short inUse = GetBrushLooksRsrcid();
  for (const std::string& path : {bad, scratch.path("Missing")}) {
    EXPECT_FALSE(open_brush_looks_file(path)) << path;
    EXPECT_EQ(GetBrushLooksRsrcid(), inUse) << path;
    EXPECT_EQ(GetBrushLooksFileName(), "Looks") << path;
    // This guards the next line, since back() on an empty list is undefined.
    ASSERT_FALSE(alerts.shown.empty());
    EXPECT_EQ(alerts.shown.back(), kAlertLooksFileUnopened);
  }
  CLookSelector selector;
  selector.ResetData();
  EXPECT_EQ(Keys(selector), std::vector<std::string>{"Chalk"});
  EXPECT_EQ(scripting_state().brush_looks_file, inUse) << "looks are played from the file in use";
}

TEST_F(LookSelectorTest, ACellsCommandNamesTheLooksFileAndTheLook) {
  const std::string path = scratch.path("Looks");
  WriteLooksFile(path, {{"Chalk"}, {"Oil"}});
  ASSERT_TRUE(open_brush_looks_file(path));
  CLookSelector selector;
  selector.ResetData();
  // Ids start at 128, so 129 is the second look, cell 1. An id that no cell has is refused.
  ASSERT_TRUE(selector.SelectByRsrcid(129));
  EXPECT_EQ(selector.GetSelectedKey(), "Oil");
  EXPECT_FALSE(selector.SelectByRsrcid(400));
  // The command stays owned by this variable; the cast pointer below is valid only as long as it
  // lives.
  auto command = selector.GetCommand(1);
  auto* look = dynamic_cast<Vonti::Tessary::Commands::CCmdSetBrushLook*>(command.get());
  ASSERT_NE(look, nullptr);
  // The command holds the whole path, not the bare file name that GetBrushLooksFileName gives.
  EXPECT_EQ(look->File(), path);
  EXPECT_EQ(look->Look(), "Oil");
}

// The two failures differ in what they leave behind. An unknown id changes nothing, so the name
// stays empty; a known preview without a session still makes its name current, though the call
// returns false.
TEST_F(LookSelectorTest, ALookWithoutItsPreviewOrItsSessionPlaysNothing) {
  const std::string path = scratch.path("Looks");
  WriteLooksFile(path, {{"Chalk", true, true, false}, {"Oil"}});
  ASSERT_TRUE(open_brush_looks_file(path));
  EXPECT_FALSE(set_brush_looks(400)) << "no preview of that id";
  EXPECT_EQ(cur_brush_look_name(), "");
  EXPECT_FALSE(set_brush_looks(128)) << "a preview whose name has no session";
  EXPECT_EQ(cur_brush_look_name(), "Chalk");
  EXPECT_FALSE(bl_playback());
  // A freshly built state gives the value to compare with: the failed calls must not have chosen a
  // session to play.
  EXPECT_EQ(scripting_state().session_storage_type, ScriptingState{}.session_storage_type);
}

}  // namespace
