// Spot functions and screens of separation plates, with the 'SCRE' texts of a scratch resource
// file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "ScratchRoot.h"
#include "base/ResourceStore.h"
#include "documents/print/Screens.h"
#include "print_fixture.h"

using namespace printtest;

namespace {

constexpr platform::ResType kSpot = platform::MakeResType("SCRE");

// A resource file of the given 'SCRE' texts, open at the head of the chain while it lives.
class ScratchSpotFile {
 public:
  // The process id in the name keeps test programs running at the same time apart, and a file left
  // under that name is removed before the new one is created.
  explicit ScratchSpotFile(std::map<short, std::string> const& texts) {
    path_ = ScratchRoot() / ("screens_test_" + std::to_string(getpid()) + ".rsrc");
    std::filesystem::remove(path_);
    auto& store = platform::ResourceStore::Instance();
    EXPECT_EQ(store.CreateFile(path_.string()), 0);
    file_ = store.OpenFile(path_.string(), platform::kResPermReadWrite);
    EXPECT_GE(file_, 0);
    for (auto const& [id, text] : texts)
      store.Add(std::vector<std::uint8_t>(text.begin(), text.end()), kSpot, id);
  }
  // The file is closed before it is removed from the disk.
  ~ScratchSpotFile() {
    platform::ResourceStore::Instance().CloseFile(file_);
    std::filesystem::remove(path_);
  }

 private:
  std::filesystem::path path_;
  std::int16_t file_ = -1;
};

// The screen state is global; it is copied when the fixture is built, before the test body changes
// it, and put back afterwards.
struct ScreensTest : ::testing::Test {
  TestFragments fragments;
  RecordingWriter out;
  PrintScreenState kept = print_screen_state();
  void TearDown() override { print_screen_state() = kept; }
};

using Pieces = std::vector<std::string>;

// Choices 1, 2 and 3 read ids -1, -3 and -2, not in number order. Choice 4 sends the functions of
// all four plates, ids 0 to 3, whichever plate is printed, and the #37 line then names that
// plate's own; black has the blank name. Choices 0 and 5 send no function, only the #37 line. A
// text goes out one piece a line, so "c1\rc2\r" makes two.
TEST_F(ScreensTest, SpotFunctionsOfEachChoice) {
  ScratchSpotFile file({{-1, "round\r"},
                        {-2, "ellipse\r"},
                        {-3, "line\r"},
                        {0, "c1\rc2\r"},
                        {1, "m\r"},
                        {2, "y\r"},
                        {3, "k\r"}});
  struct Case {
    short spot_type;
    short plate;
    Pieces sent;
  } const cases[] = {
      {1, 0, {"#40 [ ]\n", "round\r", "#41\n", "#37 58.8348 101.31 [ ]\n"}},
      {2, 1, {"#40 [ ]\n", "line\r", "#41\n", "#37 58.8348 168.69 [ ]\n"}},
      {3, 2, {"#40 [ ]\n", "ellipse\r", "#41\n", "#37 60 90 [ ]\n"}},
      {4,
       1,
       {"#40 [C]\n", "c1\r", "c2\r", "#41\n", "#40 [M]\n", "m\r", "#41\n", "#40 [Y]\n", "y\r", "#41\n",
        "#40 [ ]\n", "k\r", "#41\n", "#37 58.8348 168.69 [M]\n"}},
      {4,
       3,
       {"#40 [C]\n", "c1\r", "c2\r", "#41\n", "#40 [M]\n", "m\r", "#41\n", "#40 [Y]\n", "y\r", "#41\n",
        "#40 [ ]\n", "k\r", "#41\n", "#37 70.7107 45 [ ]\n"}},
      {0, 3, {"#37 70.7107 45 [ ]\n"}},
      {5, 0, {"#37 58.8348 101.31 [ ]\n"}},
  };
  for (auto const& c : cases) {
    out.pieces.clear();
    print_screen_state().spot_type = c.spot_type;
    set_postscript_screen(&out, &kDefaultHalftones, record, c.plate);
    EXPECT_EQ(out.pieces, c.sent) << "spot type " << c.spot_type << ", plate " << c.plate;
  }
}

// Lines are sent as they stand, however long; a last line without its carriage return still goes.
TEST_F(ScreensTest, SpotLinesOfAnyLengthSentWhole) {
  std::string const long_line = "% " + std::string(3000, 'x') + "\r";
  ScratchSpotFile file({{-1, long_line + "1 exch sub\rpop"}});
  // spot_type is not set here and the round dot of id -1 is expected, so this test depends on the
  // others restoring the state.
  set_postscript_screen(&out, &kDefaultHalftones, record, 0);
  EXPECT_EQ(out.pieces,
            (Pieces{"#40 [ ]\n", long_line, "1 exch sub\r", "pop", "#41\n", "#37 58.8348 101.31 [ ]\n"}));
}

// A missing spot function gives way to the round dot; without that, none is sent.
TEST_F(ScreensTest, MissingSpotFunctions) {
  print_screen_state().spot_type = 4;
  {
    // The two files of this test share one name, so each lives in its own block and is closed
    // before the next is made. Plates 0, 1 and 3 have no text here and take the round dot under
    // their own names; plate 2 keeps its own.
    ScratchSpotFile file({{-1, "round\r"}, {2, "y\r"}});
    set_postscript_screen(&out, &kDefaultHalftones, record, 2);
    EXPECT_EQ(out.pieces,
              (Pieces{"#40 [C]\n", "round\r", "#41\n", "#40 [M]\n", "round\r", "#41\n", "#40 [Y]\n", "y\r",
                      "#41\n", "#40 [ ]\n", "round\r", "#41\n", "#37 60 90 [Y]\n"}));
  }
  out.pieces.clear();
  print_screen_state().spot_type = 2;
  {
    // Choice 2 wants id -3, and the round dot at -1 is missing too. The text under id 0 belongs to
    // a plate and is not used instead.
    ScratchSpotFile file({{0, "c\r"}});
    set_postscript_screen(&out, &kDefaultHalftones, record, 0);
    EXPECT_EQ(out.pieces, (Pieces{"#37 58.8348 101.31 [ ]\n"}));
  }
}

TEST_F(ScreensTest, FrequencyUnitsAndPlatesWithoutScreen) {
  print_screen_state().spot_type = 0;
  screen per_cm = kDefaultHalftones;
  per_cm.flags = kScreenPerCentimetre;
  // 20 lines per centimetre times 2.54 is 50.8 per inch; the angle is not converted.
  per_cm.plates[3] = {20, 45};
  set_postscript_screen(&out, &per_cm, record, 3);
  EXPECT_EQ(out.pieces, (Pieces{"#37 50.8 45 [ ]\n"}));
  // Only plates 0 to 3 have a screen. For others not even the #37 line is sent.
  for (short plate : {-1, -2, 4}) {
    out.pieces.clear();
    set_postscript_screen(&out, &kDefaultHalftones, record, plate);
    EXPECT_TRUE(out.pieces.empty()) << plate;
  }
}

}  // namespace
