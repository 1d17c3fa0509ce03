// The brush tracker lists: adding, duplicates (whatever the size and colours), the 25-item limit,
// locked items at the top, the change counter, the two named slots, and the list file: written in
// order with the lock states, read back the same, at most 25 items read, and damaged files
// (truncated, another root) reported as not read whole with the items completed before kept.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "brushlab/BLTrackerBuddy.h"
#include "brushlab/Base64.h"
#include "brushlibrary/BrushLibraryHooks.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/files/BrushVariantFile.h"
#include "framework/FrameworkHost.h"

namespace {

namespace fs = std::filesystem;
using Vonti::Tessary::Framework::framework_host_hooks;
using Vonti::Tessary::Framework::FrameworkHostHooks;

// The folder of the running test, kept in a function-local static so that the user_folder hook, a
// lambda that captures nothing, can read it. The fixture's constructor overwrites it for the next
// test.
std::string& userFolder() {
  static std::string f;
  return f;
}

// A brush as its own file gives it back: every attribute written, the opacity set apart.
BrushDefinition Brush(float opacity) {
  // The brush goes through its text form once before a test uses it, so a later comparison with an
  // item reloaded from a list file sets two brushes side by side that have both been through XML.
  BrushDefinition b;
  b.radius = 5;
  b.opacity = opacity;
  b.dab_type = 1;
  std::stringstream text;
  save_to_XML(b, text);
  BrushDefinition read;
  // EXPECT rather than ASSERT, because ASSERT returns without a value and so compiles only in a
  // function returning void.
  EXPECT_TRUE(open_from_XML(read, text, "brush"));
  return read;
}

// Gives a test its own user folder and points the framework hooks at it, so the lists under test
// resolve their file names there. Lists that are given the same file name within one test
// therefore share a file, which the save and reload tests rely on.
class TrackerListTest : public ::testing::Test {
 protected:
  TrackerListTest() {
    // The process id keeps parallel test processes apart and the serial number keeps the tests
    // within one process apart, so leftovers of one cannot be read by another.
    folder = ScratchRoot() / ("jot-tracker-" + std::to_string(::getpid()) + "-" + std::to_string(++serial()));
    fs::create_directories(folder);
    userFolder() = folder.string();
    framework_host_hooks().user_folder = [] { return userFolder(); };
    framework_host_hooks().default_file_name = [](std::string& out, short type) {
      // Content types other than the brush tracker get an empty name and false, the answer for "no
      // default".
      out = type == kContentBrushTracker ? "Brush Tracker.xml" : "";
      return !out.empty();
    };
  }
  ~TrackerListTest() override {
    std::error_code ec;
    // The overload with an error code does not throw for a failed removal; an exception leaving a
    // destructor would end the whole test program.
    fs::remove_all(folder, ec);
  }
  static int& serial() {
    static int n = 0;
    return n;
  }
  // Opacity is what tells the brushes apart: two items made with the same opacity hold equal
  // brushes even when their keys differ.
  std::unique_ptr<BLTrackerItem> item(const std::string& key, float opacity) {
    return std::make_unique<BLTrackerItem>("Scrivelle", key, key, Brush(opacity));
  }
  std::string fileText(const BLTrackerBuddy& list) {
    std::ifstream in(list.filePath());
    std::stringstream s;
    // A file that cannot be opened yields an empty string here, not a failure.
    s << in.rdbuf();
    return s.str();
  }

  // Member initialisers run before the constructor's body, so the hooks are taken here before the
  // body replaces them, and they stay replaced while the destructor's body runs.
  ScopedRestore<FrameworkHostHooks> hooks{framework_host_hooks()};
  fs::path folder;
};

TEST_F(TrackerListTest, TheFileNameIsGivenOrTheTrackersDefault) {
  // A null file name asks for the default, which comes from the default_file_name hook; a given
  // name is used as it is. Both end up in the user folder.
  BLTrackerBuddy recent("recent-under-test", nullptr);
  BLTrackerBuddy favourites("favourites-under-test", "Favorites.xml");
  EXPECT_EQ(recent.filePath(), (folder / "Brush Tracker.xml").string());
  EXPECT_EQ(favourites.filePath(), (folder / "Favorites.xml").string());
}

// The selected item: its lock flips (locked to the top, unlocked below the locked ones, the
// selection following it), and clearing it deletes just that item.
TEST_F(TrackerListTest, TheSelectedItemIsLockedUnlockedAndCleared) {
  ScopedRestore<BrushDefinition> brush(bdef);
  BLTrackerBuddy list("selected-under-test", "S.xml");
  list.clearSelected();  // nothing selected: nothing happens
  list.SelectedToggleLock();
  // The four brushes are equal, yet all enter because the first flag is false, leaving out the
  // duplicate test. The second flag puts a new item in front of the earlier ones, so adding A, B,
  // C, D gives DCBA.
  for (const char* key : {"A", "B", "C", "D"}) list.addTrackerItem(item(key, 0.4f), false, true, true);
  // Writes the list as one string, with a star after a locked item. Positions count from 1, not 0.
  const auto keys = [&] {
    std::string out;
    for (unsigned i = 1; i <= list.Count(); ++i)
      out += list.GetItem(i)->getKey() + (list.GetItem(i)->IsLocked() ? "*" : "");
    return out;
  };
  ASSERT_EQ(keys(), "DCBA");
  ASSERT_TRUE(list.SetSelected(3));  // "B"
  list.SelectedToggleLock();
  EXPECT_EQ(keys(), "B*DCA");
  EXPECT_EQ(list.GetSelected(), 1u);
  // In B*DCA the third item is C. Locking puts it above the item locked earlier, and the selection
  // goes with it to position 1, so the next toggle unlocks C again.
  ASSERT_TRUE(list.SetSelected(3));  // "C"
  list.SelectedToggleLock();
  EXPECT_EQ(keys(), "C*B*DA");
  list.SelectedToggleLock();  // and unlocked: below "B"
  EXPECT_EQ(keys(), "B*CDA");
  EXPECT_EQ(list.GetSelected(), 2u);
  const int before = list.changeCount();
  list.clearSelected();
  EXPECT_EQ(keys(), "B*DA");
  EXPECT_GT(list.changeCount(), before);
  // A is third of three. Once it is gone position 3 no longer exists, so the selection has to step
  // back to 2.
  ASSERT_TRUE(list.SetSelected(3));  // the last
  list.clearSelected();
  EXPECT_EQ(keys(), "B*D");
  EXPECT_EQ(list.GetSelected(), 2u) << "the selection stays within the list";
  // A lock protects an item from being pushed out by new ones, not from being cleared while
  // selected.
  ASSERT_TRUE(list.SetSelected(1));  // the first, locked
  list.clearSelected();
  EXPECT_EQ(keys(), "D");
}

// Saving the selected item runs the save command with the item's brush current; the brush in use
// (with its unsaved change) is current again afterwards. Nothing without a selection or command.
TEST_F(TrackerListTest, SavingAnItemSavesItsBrushAndPutsTheBrushInUseBack) {
  ScopedRestore<BrushDefinition> brush(bdef);
  // Static so that the captureless save command can reach it. It outlives the test body, hence the
  // clear before use when tests are repeated in one process.
  static std::vector<float> saved;
  saved.clear();
  const auto save = [] { saved.push_back(bdef.opacity); };
  BLTrackerBuddy list("save-under-test", "Save.xml");
  list.saveVariant(save);
  EXPECT_TRUE(saved.empty()) << "nothing selected";
  for (const char* key : {"A", "B"})
    list.addTrackerItem(item(key, key[0] == 'A' ? 0.25f : 0.75f), false, false, true);
  ASSERT_TRUE(list.SetSelected(1));  // "A"
  // Set after the selection, and different from both items (0.25 and 0.75), so the value seen
  // during the save and the one left afterwards show which brush was current.
  bdef.opacity = 0.5f;               // the user changes the brush in use
  // With an item selected but no command, the call must do nothing; the single entry expected
  // below comes from the second call.
  list.saveVariant(nullptr);
  list.saveVariant(save);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_FLOAT_EQ(saved[0], 0.25f) << "the item's own brush";
  EXPECT_FLOAT_EQ(bdef.opacity, 0.5f) << "the brush in use is back";
  EXPECT_EQ(list.Count(), 2u);
}

// The display mode: 1 a list, 2 thumbnails, 3 strokes. Only a change to another valid mode takes,
// and only a change tells the views; the recent brushes' mode reads 1 while there is no list.
TEST_F(TrackerListTest, TheDisplayModeTakesOneToThreeAndOnlyAChangeTellsTheViews) {
  BLTrackerBuddy list("mode-under-test", "M.xml");
  EXPECT_EQ(list.GetMode(), 1);
  struct Case {
    short asked;
    bool changed;
    short mode;  // after
  } const cases[] = {
      {2, true, 2}, {2, false, 2}, {3, true, 3}, {4, false, 3}, {0, false, 3}, {1, true, 1}, {-1, false, 1},
  };
  // The cases share one list and depend on their order: the mode goes 1, 2, 2, 3, 3, 3, 1, 1.
  // Asking for 4, 0 or -1 leaves the mode as it was.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    const int before = list.changeCount();
    EXPECT_EQ(list.ChangeMode(c.asked), c.changed);
    EXPECT_EQ(list.GetMode(), c.mode);
    EXPECT_EQ(list.changeCount(), before + (c.changed ? 1 : 0));
  }

  // The slot holds a plain pointer to a local list. Declared after the list, this is destroyed
  // before it, so the slot has its former value back by the time the list goes.
  ScopedRestore<BLTrackerBuddy*> slot(*get_tracker_buddy("main"));
  *get_tracker_buddy("main") = nullptr;
  set_list_mode(3);  // no list: nothing to change
  EXPECT_EQ(get_list_mode(), 1);
  *get_tracker_buddy("main") = &list;
  set_list_mode(3);
  EXPECT_EQ(list.GetMode(), 3);
  EXPECT_EQ(get_list_mode(), 3);
  *get_tracker_buddy("main") = nullptr;
}

TEST_F(TrackerListTest, AddingKeepsTwentyFiveBelowTheLockedItemsAndCountsEveryChange) {
  BLTrackerBuddy list("list-under-test", "L.xml");
  // Duplicates are tested here, so the opacities must differ: 0.1, 0.2 and 0.3. The result is V2,
  // V1, V0, which makes V0 the third item.
  for (int i = 0; i < 3; ++i)
    list.addTrackerItem(item("V" + std::to_string(i), 0.1f * float(i + 1)), true, true, true);
  list.Lock(3);  // "V0" to the top
  EXPECT_EQ(list.GetItem(1)->getKey(), "V0");
  EXPECT_EQ(list.FindLastLocked(), 1u);
  const int before = list.changeCount();
  // Adds 27 items, V3 to V29, for 30 in total. V0 stays locked on top, V29 to V6 fill the other 24
  // places, and V1 to V5 drop off the end.
  for (int i = 3; i < 30; ++i)
    list.addTrackerItem(item("V" + std::to_string(i), 0.5f + 0.01f * float(i)), true, true, true);
  EXPECT_EQ(list.Count(), 25u);
  EXPECT_EQ(list.GetItem(1)->getKey(), "V0");   // locked, never pushed out
  EXPECT_EQ(list.GetItem(2)->getKey(), "V29");  // the newest right below it
  // An addition that also pushes an item out still counts as one change.
  EXPECT_EQ(list.changeCount(), before + 27);
  list.insertTrackerItem(item("X", 0.77f), 26);  // past the end: appended, then the 26th goes
  EXPECT_EQ(list.Count(), 25u);
  EXPECT_NE(list.GetItem(25)->getKey(), "X");
  // Position 2 is the first place below the single locked item.
  list.insertTrackerItem(item("Y", 0.78f), 2);
  EXPECT_EQ(list.GetItem(2)->getKey(), "Y");
}

TEST_F(TrackerListTest, TheCurrentBrushIsAddedOnlyWhenNoToolStandsInForIt) {
  ScopedRestore<BrushLibraryHooks> library{brush_library_hooks()};
  // Static because the captureless lambda below returns its address.
  static BrushDefinition substitute;
  struct Case {
    char const* name;
    BrushDefinition* (*substitution)();
    unsigned added;
  } const cases[] = {
      {"no hook", nullptr, 1},
      {"no substitute", [] { return static_cast<BrushDefinition*>(nullptr); }, 1},
      {"a tool's own brush", [] { return &substitute; }, 0},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    brush_library_hooks().substitution = c.substitution;
    // A fresh list per case: the current brush is the same throughout, so a shared list could
    // refuse it as a duplicate and hide what the hook did.
    BLTrackerBuddy list("list-under-test", "L.xml");
    const int before = list.changeCount();
    list.addCurrentBrush();
    EXPECT_EQ(list.Count(), c.added);
    EXPECT_EQ(list.changeCount(), before + int(c.added));
  }
}

TEST_F(TrackerListTest, ABrushAtAnotherSizeOrColourIsTheSameBrush) {
  BLTrackerBuddy list("list-under-test", "L.xml");
  list.addTrackerItem(item("Pen", 0.5f), true, true, true);
  // Starts equal to the item's brush. Radius, both colours and clone_sample then change without
  // making it a different brush, while the opacity change further down does.
  BrushDefinition other = Brush(0.5f);
  other.radius = 40;
  other.foreground_color = 0xFF0000;
  other.background_color = 0x00FF00;
  other.clone_sample = true;
  EXPECT_TRUE(list.CheckForDuplicate(other));
  // The refused item is dropped quietly, and the count stays at 1. This has to come before
  // duplicates are allowed, which changes the list for the rest of the test.
  list.addTrackerItem(std::make_unique<BLTrackerItem>("Scrivelle", "Pen", "Pen", other), true, true, true);
  EXPECT_EQ(list.Count(), 1u);
  other.opacity = 0.6f;
  EXPECT_FALSE(list.CheckForDuplicate(other));
  // The favourites allow duplicates: their drops never test.
  list.AllowDuplicates();
  list.insertTrackerItem(item("Pen", 0.5f), 1);
  EXPECT_EQ(list.Count(), 2u);
}

TEST_F(TrackerListTest, TheTwoNamedSlotsAreApart) {
  EXPECT_NE(get_tracker_buddy("main"), get_tracker_buddy("favorites"));
  // The same name must give the same address, since callers assign the list through the returned
  // pointer.
  EXPECT_EQ(get_tracker_buddy("main"), get_tracker_buddy("main"));
}

TEST_F(TrackerListTest, LockedAndUnlockedItemsAreWrittenInOrderAndReadBackTheSame) {
  BLTrackerBuddy list("list-under-test", "L.xml");
  for (int i = 0; i < 5; ++i)
    list.addTrackerItem(item("V" + std::to_string(i), 0.1f * float(i + 1)), false, false, false);
  for (unsigned i = 1; i <= 3; ++i) list.Lock(i);  // the first three stay where they are, locked
  ASSERT_TRUE(list.SaveList());
  const std::string text = fileText(list);
  // rfind with position 0 can match only at the start of the text, so this tests the prefix
  // without searching the whole file.
  EXPECT_EQ(
      text.rfind("<?xml version=\"1.0\"?>\n<tessary-tracker-list>\n<!-- Tessary 9 Tracker Item -->\n", 0),
      0u);
  std::size_t trues = 0, falses = 0;
  // The searched text is 8 characters long, so at + 8 is the first letter of the value. Stepping
  // at by one keeps find from returning the same match again. A value other than "true" is counted
  // as false.
  for (std::size_t at = 0; (at = text.find("locked=\"", at)) != std::string::npos; ++at)
    (text.compare(at + 8, 4, "true") == 0 ? trues : falses) += 1;
  EXPECT_EQ(trues, 3u);
  EXPECT_EQ(falses, 2u);
  EXPECT_EQ(text.find("captured-dab"), std::string::npos);  // no captured dab among them
  // Another list object on the same file name, so what it holds comes from the disk and not from
  // the first list's memory.
  BLTrackerBuddy back("back-under-test", "L.xml");
  EXPECT_TRUE(back.LoadList(true));
  ASSERT_EQ(back.Count(), 5u);
  for (unsigned i = 1; i <= 5; ++i) {
    EXPECT_EQ(back.GetItem(i)->getKey(), list.GetItem(i)->getKey());
    EXPECT_EQ(back.GetItem(i)->IsLocked(), list.GetItem(i)->IsLocked());
    EXPECT_TRUE(back.GetItem(i)->brushIsEqual(list.GetItem(i)->getBrush()));
  }
  // Reading five items is one change for the views, unlike five additions.
  EXPECT_EQ(back.changeCount(), 1);
}

TEST_F(TrackerListTest, AFileOfThirtyItemsReadsBackAsItsFirstTwentyFive) {
  BLTrackerBuddy list("list-under-test", "L.xml");
  list.AllowDuplicates();
  std::ostringstream items;
  BLTrackerItem one("Scrivelle", "Pen", "Pen", Brush(0.5f));
  one.save_to_XML(items);
  {
    // The stream lives in its own block so that it is flushed and closed before the list reads the
    // file.
    std::ofstream out(list.filePath());
    out << "<?xml version=\"1.0\"?>\n<tessary-tracker-list>\n";
    for (int i = 0; i < 30; ++i) out << items.str();
    out << "</tessary-tracker-list>\n";
  }
  // Having more items than the limit is not damage: the surplus is left out and the load still
  // succeeds.
  EXPECT_TRUE(list.LoadList(false));
  EXPECT_EQ(list.Count(), 25u);
}

TEST_F(TrackerListTest, DamagedFilesAreNotReadWholeAndKeepWhatCameBefore) {
  std::ostringstream one;
  BLTrackerItem("Scrivelle", "Pen", "Pen", Brush(0.5f)).save_to_XML(one);
  // Both items are the same brush and duplicates are not allowed on the list, yet two are expected
  // back: reading does not drop duplicates. The closing tag with its line break is 24 characters,
  // so cutting 30 plus half an item ends the text inside the second item.
  const std::string whole = "<?xml version=\"1.0\"?>\n<tessary-tracker-list>\n" + one.str() + one.str() +
                            "</tessary-tracker-list>\n";
  struct Case {
    const char* what;
    std::string text;
    bool read;
    unsigned items;
  } cases[] = {
      {"whole", whole, true, 2},
      {"truncated in the second item", whole.substr(0, whole.size() - one.str().size() / 2 - 30), false, 1},
      {"another root", "<?xml version=\"1.0\"?>\n<preferences>\n</preferences>\n", false, 0},
      {"not XML", "Favorites", false, 0},
      {"empty", "", false, 0},
  };
  for (const Case& c : cases) {
    BLTrackerBuddy list("list-under-test", "F.xml");
    // The temporary stream closes at the end of this statement, before the load, and opening it
    // discards the previous case's text.
    std::ofstream(list.filePath()) << c.text;
    EXPECT_EQ(list.LoadList(false), c.read) << c.what;
    EXPECT_EQ(list.Count(), c.items) << c.what;
  }
  BLTrackerBuddy missing("missing-under-test", "None.xml");
  // A file that is absent loads successfully with no items, whereas one that exists but is empty
  // counts as damaged.
  EXPECT_TRUE(missing.LoadList(false));  // nothing to read is no damage
  EXPECT_EQ(missing.Count(), 0u);
}

TEST_F(TrackerListTest, TheRecentBrushesAreReadAtStartAndWrittenAtQuitUnlessTheFileWasDamaged) {
  ScopedRestore<BLTrackerBuddy*> slot(*get_tracker_buddy("main"));
  *get_tracker_buddy("main") = nullptr;
  EXPECT_TRUE(load_tracker_list());  // no list yet: nothing to do
  EXPECT_TRUE(save_tracker_list());
  std::ostringstream one;
  BLTrackerItem("Scrivelle", "Pen", "Pen", Brush(0.5f)).save_to_XML(one);
  const std::string whole =
      "<?xml version=\"1.0\"?>\n<tessary-tracker-list>\n" + one.str() + "</tessary-tracker-list>\n";
  struct Case {
    const char* what;
    std::string text;
    bool read;
    bool rewritten;  // the file holds both brushes after the quit
  } cases[] = {
      {"whole", whole, true, true},
      {"truncated", whole.substr(0, whole.size() / 2), false, false},
  };
  // Follows one session: read at start, add a brush, save at quit. For the whole file, Pen from
  // the disk and the added Marker make 2. For the truncated one the save still reports success but
  // leaves the file alone, so rereading it yields 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BLTrackerBuddy recent("recent-under-test", "Recent.xml");
    *get_tracker_buddy("main") = &recent;
    std::ofstream(recent.filePath()) << c.text;
    EXPECT_EQ(load_tracker_list(), c.read);
    recent.addTrackerItem(item("Marker", 0.9f), true, true, true);
    EXPECT_TRUE(save_tracker_list());
    BLTrackerBuddy back("back-under-test", "Recent.xml");
    // The result is not checked, because this load fails by design in the truncated case.
    back.LoadList(false);
    EXPECT_EQ(back.Count(), c.rewritten ? 2u : 0u);
    if (!c.rewritten) {
      EXPECT_EQ(fileText(recent), c.text);  // left as it was
    }
    *get_tracker_buddy("main") = nullptr;
  }
}

TEST_F(TrackerListTest, KeysWithReservedCharactersReadBackUnchanged) {
  BLTrackerBuddy list("list-under-test", "L.xml");
  // Written unescaped, the ampersand and the less-than sign would make the XML malformed, and a
  // double quote could end an attribute value early.
  list.addTrackerItem(std::make_unique<BLTrackerItem>("Inks & \"Pens\"", "A<B", "A<B", Brush(0.3f)), false,
                      false, false);
  ASSERT_TRUE(list.SaveList());
  BLTrackerBuddy back("back-under-test", "L.xml");
  EXPECT_TRUE(back.LoadList(false));
  ASSERT_EQ(back.Count(), 1u);
  EXPECT_EQ(back.GetItem(1)->getBrushStyle(), "Inks & \"Pens\"");
  EXPECT_EQ(back.GetItem(1)->getKey(), "A<B");
}

}  // namespace

namespace {

std::string Encoded(const std::string& bytes, int flags = 0) {
  // Length goes in as the room available and comes back as the number of characters written, to
  // which the string is then cut.
  std::size_t length = Base64EncodeGetRequiredLength(bytes.size(), flags);
  std::string out(length, '\0');
  EXPECT_TRUE(Base64Encode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), out.data(),
                           &length, flags));
  out.resize(length);
  return out;
}

TEST(Base64, GroupsPaddingAndLines) {
  struct Case {
    std::string bytes, text;
  } cases[] = {
      {"abc", "YWJj"},
      {"ab", "YWI="},
      {"a", "YQ=="},
      {std::string(57, 'x'), std::string(76, ' ') + "\r\n"},
      {std::string(60, 'x'), std::string(76, ' ') + "\r\n" + "eHh4"},
  };
  for (const Case& c : cases) {
    const std::string text = Encoded(c.bytes);
    // 57 bytes are 19 groups of three and give 76 characters, a full line, which is followed by a
    // line break even when nothing comes after it. 60 bytes give 76 + 2 + 4 = 82. The spaces in
    // the expected text merely stand for the length; the first line's characters are checked by
    // decoding.
    if (c.bytes.size() >= 57) {
      EXPECT_EQ(text.size(), c.text.size()) << c.bytes.size();
      EXPECT_EQ(text.substr(76, 2), "\r\n");
      EXPECT_EQ(text.substr(78), c.text.substr(78));
    } else {
      EXPECT_EQ(text, c.text);
    }
    std::string back(c.bytes.size(), '\0');
    // The room is exactly the original size, so the decoder must not count padding or line breaks
    // as output.
    std::size_t length = back.size();
    EXPECT_TRUE(
        Base64Decode(text.data(), text.size(), reinterpret_cast<std::uint8_t*>(back.data()), &length));
    EXPECT_EQ(back, c.bytes);
  }
  EXPECT_EQ(Encoded("ab", kBase64NoPadding), "YWI");
}

TEST(Base64, TheDecoderSkipsWhatIsNotInTheAlphabetAndRefusesTooLittleRoom) {
  // Without the blanks and line breaks this is YWJj, giving "abc", and YQ==, giving "a": 4 bytes.
  // Decoding carries on past the break between the groups.
  const std::string text = "Y W\n\tJ j\r\nYQ==";
  std::uint8_t out[8];
  std::size_t length = sizeof out;
  EXPECT_TRUE(Base64Decode(text.data(), text.size(), out, &length));
  EXPECT_EQ(length, 4u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 4), "abca");
  length = 2;
  EXPECT_FALSE(Base64Decode(text.data(), text.size(), out, &length));
  // On refusal the length is set to the room needed, so a caller can allocate that much and try
  // again.
  EXPECT_EQ(length, 4u);
  std::size_t tooShort = 3;
  char small[4];
  // Three bytes need 4 characters. The array has that many, but the length passed in is what
  // counts.
  EXPECT_FALSE(Base64Encode(reinterpret_cast<const std::uint8_t*>("abc"), 3, small, &tooShort, 0));
  // The padding sign has no value of its own, so it gets the same -1 as a character outside the
  // alphabet.
  EXPECT_EQ(DecodeBase64Char('='), -1);
}

}  // namespace
