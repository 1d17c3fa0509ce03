// Opening a brush library: each failure of its folders with its stop alert and parameter (and the
// library in use kept), the user's folders made where only the shipped ones are, a library of the
// user's alone opened as it is, a library named by its file name not opened again, and the
// remembered category's resource bytes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ScratchBrushLibrary.h"
#include "brushlibrary/variants/BrushLibraryOpen.h"

namespace {

namespace fs = std::filesystem;
using scratchbrushes::ScratchBrushLibrary;

struct Alert {
  short number;
  std::string p1, p3;
  bool operator==(const Alert&) const = default;
};
std::vector<Alert> gAlerts;

class LibraryOpen : public ::testing::Test {
 protected:
  void SetUp() override {
    gAlerts.clear();
    VariantSwitchHooks& h = variant_switch_hooks();
    h.check_library = [](std::string const& directory, std::string& text) {
      return int(check_library_folders(directory, text));
    };
    h.stop_alert = [](short n, std::string const& p1, std::string const&, std::string const& p3) {
      gAlerts.push_back({n, p1, p3});
    };
    h.library_opened = [](std::string const& directory) { opened_ = directory; };
    opened_.clear();
  }
  static std::string Current() {
    return std::string(reinterpret_cast<char const*>(brush_library_name + 1), brush_library_name[0]);
  }
  static void Folder(std::string const& path) { fs::create_directories(path); }

  ScratchBrushLibrary library_{"library-open"};
  std::string app_ = scratchbrushes::application_folder() + "/Brushes/";
  std::string user_ = scratchbrushes::user_folder() + "/Brushes/";
  static inline std::string opened_;
};

TEST_F(LibraryOpen, EachFailureShowsItsAlertAndKeepsTheLibraryInUse) {
  struct Case {
    const char* what;
    std::vector<std::string> folders;   // made first (relative to the scratch root's domains)
    std::vector<std::string> variants;  // variant files made
    Alert alert;
  } const cases[] = {
      {"no shipped brushes folder",
       {"user/Brushes/Oils/Wet"},
       {"user/Brushes/Oils/Wet/Dab.xml"},
       {117, "Brushes", ""}},
      {"the library in neither domain", {"app/Brushes", "user/Brushes"}, {}, {198, "Oils", ""}},
      {"no category anywhere", {"app/Brushes/Oils", "user/Brushes"}, {}, {143, "", ""}},
      {"the first category empty", {"app/Brushes/Oils/Wet", "user/Brushes"}, {}, {628, "", "Wet"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    fs::remove_all(scratchbrushes::application_folder(), ec);
    fs::remove_all(scratchbrushes::user_folder(), ec);
    const std::string root = fs::path(scratchbrushes::application_folder()).parent_path().string() + "/";
    for (const std::string& f : c.folders) Folder(root + f);
    for (const std::string& v : c.variants) ScratchBrushLibrary::Variant(root + v, 3.0f);
    brush_library_name[0] = 4;
    std::copy_n("Kept", 4, brush_library_name + 1);
    gAlerts.clear();
    EXPECT_FALSE(open_brush_library("Oils", false, true));
    EXPECT_EQ(gAlerts, std::vector<Alert>{c.alert});
    EXPECT_EQ(Current(), "Kept");
    EXPECT_TRUE(opened_.empty());
    // Without alerts the same failure says nothing.
    gAlerts.clear();
    EXPECT_FALSE(open_brush_library("Oils", false, false));
    EXPECT_TRUE(gAlerts.empty());
  }
}

TEST_F(LibraryOpen, EveryFailureHasOneAlertRow) {
  struct Case {
    LibraryOpenFailure failure;
    short alert;
    short parameter;
  } const cases[] = {
      {LibraryOpenFailure::no_brushes_folder, 117, 1},    {LibraryOpenFailure::library_missing, 198, 1},
      {LibraryOpenFailure::user_folders, 152, 0},         {LibraryOpenFailure::no_categories, 143, 0},
      {LibraryOpenFailure::empty_first_category, 628, 3}, {LibraryOpenFailure::dialog_not_made, 217, 0},
      {LibraryOpenFailure::not_enumerated, 11, 0},
  };
  for (const Case& c : cases) {
    const LibraryOpenAlertRow* row = library_open_alert(c.failure);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->alert, c.alert);
    EXPECT_EQ(row->parameter, c.parameter);
  }
  EXPECT_EQ(library_open_alert(LibraryOpenFailure::none), nullptr);
}

TEST_F(LibraryOpen, AShippedLibraryGetsTheUsersFoldersAndAUsersOwnMakesNothingShipped) {
  ScratchBrushLibrary::Variant(app_ + "Oils/Wet/Dab.xml", 3.0f);
  Folder(app_ + "Oils/Xtra");  // after the first, which holds a variant
  // No user's brushes folder yet (a first run): it is made with the library's.
  ASSERT_TRUE(open_brush_library("Oils", false, true)) << (gAlerts.empty() ? 0 : gAlerts[0].number);
  EXPECT_TRUE(gAlerts.empty());
  EXPECT_EQ(Current(), "Oils");
  EXPECT_EQ(opened_, "Oils");
  EXPECT_TRUE(fs::is_directory(user_ + "Oils/Wet"));
  EXPECT_TRUE(fs::is_directory(user_ + "Oils/Xtra"));
  ASSERT_EQ(brush_selector.cells.size(), 2u);

  ScratchBrushLibrary::Variant(user_ + "Mine/Own/Blob.xml", 2.0f);
  ASSERT_TRUE(open_brush_library("Mine", false, true));
  EXPECT_EQ(Current(), "Mine");
  EXPECT_FALSE(fs::exists(app_ + "Mine"));
}

TEST_F(LibraryOpen, ALibraryNamedByItsFileNameIsNotOpenedAgain) {
  ScratchBrushLibrary::Variant(app_ + "Oils Brushes/Wet/Dab.xml", 3.0f);
  Folder(user_);
  ASSERT_TRUE(select_library("Oils Brushes", true));
  opened_.clear();
  EXPECT_TRUE(select_library("Oils.lib", true));
  EXPECT_TRUE(opened_.empty()) << "opened again";
  EXPECT_EQ(Current(), "Oils Brushes");
  // Another library that cannot be opened: its own alert, then the switch's; the current one stays.
  EXPECT_FALSE(select_library("Nowhere", true));
  EXPECT_EQ(gAlerts, (std::vector<Alert>{{198, "Nowhere", ""}, {kAlertLibraryNotSwitched, "Nowhere", ""}}));
  EXPECT_EQ(Current(), "Oils Brushes");
}

TEST_F(LibraryOpen, TheRememberedCategoryIsALengthByteAndItsKey) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::string key;
  } const cases[] = {
      {{4, 'P', 'e', 'n', 's'}, "Pens"},
      {{0}, ""},                 // an empty key
      {{}, ""},                  // no bytes at all
      {{9, 'P', 'e', 'n'}, ""},  // shorter than its length byte
      {{2, 'O', 'i', 'x'}, "Oi"},
  };
  for (const Case& c : cases) EXPECT_EQ(decode_MRUB(c.bytes), c.key);
  EXPECT_EQ(encode_MRUB("Pens"), (std::vector<std::uint8_t>{4, 'P', 'e', 'n', 's'}));
  EXPECT_EQ(encode_MRUB(""), (std::vector<std::uint8_t>{0}));
  const std::string longest(300, 'k');
  EXPECT_EQ(encode_MRUB(longest).size(), 256u);
  EXPECT_EQ(decode_MRUB(encode_MRUB(longest)), std::string(255, 'k'));
}

// The preferred library is opened only when it is not the one in use; with no preference the one in
// use stays as it is.
TEST_F(LibraryOpen, TheStartUpLibraryIsOpenedOnlyWhenItIsNotTheOneInUse) {
  ScratchBrushLibrary::Variant(app_ + "Oils/Wet/Dab.xml", 3.0f);
  ScratchBrushLibrary::Variant(app_ + "Pens/Ink/Nib.xml", 1.0f);
  Folder(user_);
  ASSERT_TRUE(open_brush_library("Oils", false, true));
  auto& preferred = variant_switch_hooks().preferred_library;
  const auto kept = preferred;
  struct Case {
    const char* what;
    std::string (*preferred)();
    const char* current;  // afterwards
    bool opened;
  } const cases[] = {
      {"no preference", nullptr, "Oils", false},
      {"the one in use", [] { return std::string("Oils"); }, "Oils", false},
      {"another", [] { return std::string("Pens"); }, "Pens", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(open_brush_library("Oils", false, true));
    opened_.clear();
    preferred = c.preferred;
    EXPECT_TRUE(assure_tessary6_brush_file());
    EXPECT_EQ(Current(), c.current);
    EXPECT_EQ(!opened_.empty(), c.opened);
  }
  preferred = kept;
}

// An alert is shown only for a failure of the table, and only through an installed alert.
TEST_F(LibraryOpen, AnAlertNeedsItsRowAndAnAlertToShowIt) {
  show_library_open_alert(LibraryOpenFailure::none, "x");
  EXPECT_TRUE(gAlerts.empty());
  show_library_open_alert(LibraryOpenFailure::library_missing, "Gone");
  EXPECT_EQ(gAlerts, (std::vector<Alert>{{198, "Gone", ""}}));
  const auto kept = variant_switch_hooks().stop_alert;
  variant_switch_hooks().stop_alert = nullptr;
  show_library_open_alert(LibraryOpenFailure::library_missing, "Gone");  // nothing to show it: no crash
  variant_switch_hooks().stop_alert = kept;
  EXPECT_EQ(gAlerts.size(), 1u);
}

}  // namespace
