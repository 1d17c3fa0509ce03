// The Maze: the generator's fixed sequence, the grid's border, gaps and patterns, the same maze
// for the same seed, the way through it and what is painted when no way is found; the command's
// sizing to the selection, colours under the target's own top bytes, one undo step and the
// refused settings; and token 260 through text, printing and playback.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ScopedRestore.h"
#include "effects/effect_document.h"
#include "effects/esoterica/Maze.h"
#include "effects/esoterica/MazeGenerator.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"

namespace effecttest {
namespace {

// Tests the maze from the inside out: the number generator, the grid and its solver on bare Maze
// objects, create_maze on a picture, and lastly the token through proc_maze. The generator's state
// is shared, so a test seeds it with initrnf before mazeinit, then runs mazeloop, and only then
// solves or reads the grid. Nodes lie at even grid positions with the edges between them, so n
// nodes take 2n - 1 positions, and set_at is true for a wall. The command reads the global
// maze_settings(), while playback takes its values from the token.
TEST(MazeGenerator, TheMinimalStandardSequence) {
  int32_t s = 1;
  for (int i = 0; i < 10000; ++i) s = maze::next_state(s);
  // The value that std::minstd_rand0, with multiplier 16807, also reaches after 10000 steps from
  // 1.
  EXPECT_EQ(s, 1043618065);
  maze::initrnf(1);
  EXPECT_EQ(maze::rnf(), 16807 - 1) << "the first value delivered is the first state less one";
  // One value was taken above and 63 go here, so the next is the 65th: 65 steps from state 1, less
  // one.
  for (int i = 1; i < 64; ++i) maze::rnf();
  EXPECT_EQ(maze::rnf(), maze::next_state([] {
                           int32_t t = 1;
                           for (int i = 0; i < 64; ++i) t = maze::next_state(t);
                           return t;
                         }()) -
                             1)
      << "the table refills with the sequence going on";
  // The states are taken modulo 2147483647. These seeds are multiples of it, so multiplying would
  // give 0 again and again.
  EXPECT_TRUE(maze::still_seed(0));
  EXPECT_TRUE(maze::still_seed(2147483647));
  EXPECT_TRUE(maze::still_seed(-2147483647));
  EXPECT_FALSE(maze::still_seed(1));
}

TEST(MazeGenerator, TheBorderGapsAndTheSmallestGrid) {
  maze::initrnf(5);
  maze::Maze m;
  ASSERT_TRUE(maze::mazeinit(m, 2, 2, nullptr, true));
  // True before mazeloop has run: with 2 x 2 nodes there is no inner node left to join.
  EXPECT_EQ(m.numnets, 1) << "the border joins all four nodes";
  ASSERT_TRUE(maze::mazeloop(m));
  // Rows of the 3 x 3 grid: the entrance at (0, 1), the exit at (2, 1), the corners set.
  EXPECT_FALSE(m.set_at(0, 1));
  EXPECT_FALSE(m.set_at(2, 1));
  for (auto [y, x] : {std::pair{0, 0}, {0, 2}, {2, 0}, {2, 2}}) EXPECT_TRUE(m.set_at(y, x));
  EXPECT_TRUE(m.set_at(1, 0));
  EXPECT_TRUE(m.set_at(1, 2));
  EXPECT_EQ(maze::solve_maze(m), maze::Solved::kWay);
  ASSERT_EQ(m.pathloc, 2) << "the start is the end: one move";
  EXPECT_EQ(maze::getpath(m, 0), 2);
}

// Every grid position of a maze, as text rows of '#' and '.'.
std::string Rows(const maze::Maze& m) {
  std::string out;
  // The last position is 2n - 2 and is included: 9 x 13 nodes give 17 rows of 25 characters.
  for (int32_t y = 0; y <= 2 * m.nrows - 2; ++y) {
    for (int32_t x = 0; x <= 2 * m.ncols - 2; ++x) out += m.set_at(y, x) ? '#' : '.';
    out += '\n';
  }
  return out;
}

TEST(MazeGenerator, ASeedIsTheWholeMazeAndEveryNodeIsReached) {
  std::string first;
  for (int run = 0; run < 2; ++run) {
    // Seeded again in each run, because the generator would otherwise go on from where the first
    // maze left it.
    maze::initrnf(777);
    maze::Maze m;
    ASSERT_TRUE(maze::mazeinit(m, 9, 13, nullptr, false));
    ASSERT_TRUE(maze::mazeloop(m));
    EXPECT_EQ(m.numnets, 1);
    if (run == 0) first = Rows(m);
    else EXPECT_EQ(Rows(m), first);
  }
  maze::initrnf(778);
  maze::Maze other;
  ASSERT_TRUE(maze::mazeinit(other, 9, 13, nullptr, false));
  ASSERT_TRUE(maze::mazeloop(other));
  EXPECT_NE(Rows(other), first);
}

TEST(MazeGenerator, PatternThreeRunsInPairsOfColumns) {
  maze::initrnf(31);
  maze::Maze m;
  ASSERT_TRUE(maze::mazeinit(m, 6, 8, maze::kPatterns[2], false));
  ASSERT_TRUE(maze::mazeloop(m));
  EXPECT_EQ(m.numnets, 1);
  // Inside the border rows no horizontal edge leaves an odd node column to the right.
  for (int32_t r = 1; r < m.nrows - 1; ++r)
    for (int32_t c = 1; c + 1 < m.ncols; c += 2) EXPECT_FALSE(m.set_at(2 * r, 2 * c + 1)) << r << " " << c;
  EXPECT_EQ(maze_pattern(3), maze::kPatterns[2]) << "a script's index 3 is the third pattern";
}

TEST(MazeSolver, TheWayRunsFromTheEntranceToTheExitThroughCorridors) {
  maze::initrnf(4242);
  maze::Maze m;
  ASSERT_TRUE(maze::mazeinit(m, 7, 7, nullptr, true));
  ASSERT_TRUE(maze::mazeloop(m));
  ASSERT_EQ(maze::solve_maze(m), maze::Solved::kWay);
  // The callback below captures nothing, so it can reach the list only because it is static. Being
  // static it also keeps its contents, hence the clear.
  static std::vector<std::pair<int, int>> drawn;
  drawn.clear();
  maze::get_solution_path(
      m,
      [](int32_t row, int32_t col, picture*, const Rect&, int) {
        drawn.push_back({row, col});
      },
      nullptr, Rect{0, 0, 0, 0}, 1);
  // An ASSERT, since the lines below index into the list and take its front and back.
  ASSERT_GE(drawn.size(), 4u);
  EXPECT_EQ(drawn.front(), (std::pair{0, 1}));
  EXPECT_EQ(drawn[1], (std::pair{1, 1}));
  // For 7 nodes each way this is (12, 11), the gap in the bottom row.
  EXPECT_EQ(drawn.back(), (std::pair{2 * 7 - 2, 2 * 7 - 3}));
  for (size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_FALSE(m.set_at(drawn[i].first, drawn[i].second)) << "a wall on the way at " << i;
    if (i) {
      // The row and column distances add up to 1, so each move goes to a direct neighbour, with no
      // jump and no diagonal.
      EXPECT_EQ(
          std::abs(drawn[i].first - drawn[i - 1].first) + std::abs(drawn[i].second - drawn[i - 1].second), 1);
    }
  }
}

class MazeCommand : public EffectDocument {
 protected:
  void SetUp() override {
    EffectDocument::SetUp();
    // The settings are global, so each test starts from the defaults and not from what another
    // test has chosen.
    maze_settings() = MazeSettings{};
  }
  ScopedRestore<MazeSettings> settings{maze_settings()};
};

// Whole cells are counted first, then the largest n with 2n - 1 cells that fit. Thickness 4: 24 /
// 4 = 6 cells, 3 nodes, 5 cells used, 20 pixels. Thickness 5: 4 cells, 2 nodes, 3 cells used, 15
// pixels.
TEST_F(MazeCommand, ASelectionOf24PixelsTakesThreeOrTwoNodesEachWay) {
  struct Case {
    short thickness;
    int painted;  // pixels painted each way
  } const cases[] = {{4, 20}, {5, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.thickness);
    Paint(0);
    // Rect runs top, left, bottom, right, while At takes x first: the selection's corner is At(6,
    // 4).
    SelectRectangle(Rect{4, 6, 28, 30});
    maze_settings().repl_factor = c.thickness;
    EXPECT_TRUE(create_maze(nullptr));
    EXPECT_EQ(At(6, 4) & 0xFFFFFF, 0u) << "the corner is a wall";
    EXPECT_EQ(At(6 + c.painted - 1, 4 + c.painted - 1) & 0xFFFFFF, 0u) << "the far corner too";
    EXPECT_EQ(At(6 + c.painted, 4) & 0xFFFFFF, uint32_t(4 * kWidth + 6 + c.painted))
        << "beyond the maze: untouched";
    EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kMenuTextMaze);
    EXPECT_FALSE(bytes_of(*recording).empty());
    undo(false);
    // A new writer for the next round, whose check for recorded bytes could otherwise be met by
    // this round's token.
    recording = open_memory_writer(true);
  }
}

TEST_F(MazeCommand, ColoursKeepTheTargetsTopBytesAndTheWayIsRed) {
  Paint(0x80);
  SelectRectangle(Rect{0, 0, 24, 24});
  MazeSettings& s = maze_settings();
  s.maze_color = 0x00102030;
  s.maze_bg_color = 0x00F0E0D0;
  s.display_solution = true;
  EXPECT_TRUE(create_maze(nullptr));
  EXPECT_EQ(At(0, 0), 0x80102030u) << "a wall";
  // At the default thickness of 4, x = 4 is grid column 1, so this is position (0, 1), the
  // entrance.
  EXPECT_EQ(At(1 * 4, 0), 0x80FF0000u) << "the entrance gap lies on the way";
  // Pixel 21 is inside the selection but past the maze, which covers 5 cells or 20 pixels; its top
  // byte has to stay as well.
  EXPECT_EQ(At(5 * 4 + 1, 5 * 4 + 1) & 0xFF000000u, 0x80000000u);
  EXPECT_TRUE(log.alerts.empty());
}

TEST_F(MazeCommand, WhatIsRefusedDrawsNothing) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; they get the fixture
    // as an argument.
    void (*arrange)(MazeCommand&);
    short alert;
  } const cases[] = {
      {"too small",
       [](MazeCommand& t) {
         // 6 pixels hold one whole cell of thickness 4, and the smallest maze of 2 x 2 nodes needs
         // three.
         t.SelectRectangle(Rect{0, 0, 6, 6});
       },
       kAlertMazeTooSmall},
      {"a shaped selection",
       [](MazeCommand& t) {
         t.SelectShape(Rect{0, 0, 20, 20});
       },
       0},
      {"a still seed", [](MazeCommand&) { maze_settings().dlog_seed = 2147483647; }, 0},
      {"too thin", [](MazeCommand&) { maze_settings().repl_factor = 0; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case changes the settings or the selection, so both are put back; otherwise a later
    // case could be refused for an earlier one's reason.
    maze_settings() = MazeSettings{};
    doc->selection_active = 0;
    doc->mask_selection = 0;
    Paint(0);
    std::vector<uint32_t> const before = All();
    log.alerts.clear();
    c.arrange(*this);
    EXPECT_FALSE(create_maze(nullptr));
    EXPECT_EQ(All(), before);
    EXPECT_EQ(Frames(), 0);
    EXPECT_TRUE(bytes_of(*recording).empty());
    if (c.alert) {
      ASSERT_EQ(log.alerts.size(), 1u);
      EXPECT_EQ(log.alerts[0], c.alert);
    }
  }
}

// The text is complete only once the stream is closed, so the order is: detach it from the script
// output, close, copy, free.
std::string Printed(const Bytes& bytes) {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  script_output_file() = out;
  auto reader = open_memory_reader(bytes);
  token_header header;
  EXPECT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(proc_maze(kHandlerPrintText, reader.get(), &header, nullptr, false));
  script_output_file() = nullptr;
  std::fclose(out);
  std::string s(text, size);
  std::free(text);
  return s;
}

TEST_F(MazeCommand, TheTokenPrintsParsesAndPlaysBackTheSameMaze) {
  script_handler const handlers[] = {proc_maze};
  ASSERT_TRUE(initialize_scripts(handlers));
  recording = open_memory_writer(true);  // the scripts' start closed the earlier channels
  Paint(0);
  // 36 pixels high and 48 wide give 9 and 12 cells, and so 5 x 6 nodes.
  SelectRectangle(Rect{2, 2, 38, 50});
  maze_settings().dlog_seed = 99;
  maze_settings().patterned = true;
  maze_settings().patnum = 1;
  ASSERT_TRUE(create_maze(nullptr));
  std::vector<uint32_t> const drawn = All();
  Bytes const token = bytes_of(*recording);
  // 8 bytes of header and 20 of values.
  ASSERT_EQ(token.size(), 28u);
  std::string const text = Printed(token);
  EXPECT_EQ(text,
            "maze patterned 1 patnum 1 show_solution 0 seed 99 thickness 4 red1 0 green1 0 blue1 0 red2 255 "
            "green2 255 "
            "blue2 255\n");
  // The printed text compiles back to the same bytes.
  const keyword_entry& e = script_tables()->kw_table[size_t(find_keyword("maze"))];
  // Cuts off the four letters of the keyword and the closing newline, 5 characters in all, and
  // ends the line with the carriage return that the parsed lines here carry.
  std::string line = text.substr(4, text.size() - 5) + "\r";
  char* cursor = line.data();
  auto writer = open_memory_writer(false);
  ASSERT_TRUE(e.handler(kHandlerParseText, writer.get(), nullptr, &cursor, false));
  EXPECT_EQ(bytes_of(*writer), token);
  // Played back on the same picture: the same maze.
  undo(false);
  // Back to the defaults, so that seed 99 and the pattern can come only from the token.
  maze_settings() = MazeSettings{};
  auto reader = open_memory_reader(token);
  token_header header;
  ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(proc_maze(kHandlerPlayBack, reader.get(), &header, nullptr, false));
  EXPECT_EQ(All(), drawn);

  // Text the token refuses: a still seed and thicknesses outside 1 to 32.
  for (const char* bad :
       {" patterned 0 patnum 0 show_solution 0 seed 2147483647 thickness 4 red1 0 green1 0 blue1 0 "
        "red2 0 green2 0 blue2 0\r",
        " patterned 0 patnum 0 show_solution 0 seed 5 thickness 0 red1 0 green1 0 blue1 0 red2 0 "
        "green2 0 blue2 0\r",
        " patterned 0 patnum 0 show_solution 0 seed 5 thickness 33 red1 0 green1 0 blue1 0 red2 0 "
        "green2 0 blue2 0\r"}) {
    SCOPED_TRACE(bad);
    // Cleared in each round, so that the code checked below is this line's own and not one left by
    // the line before.
    reset_script_parse_error();
    std::string l = bad;
    char* c = l.data();
    auto w = open_memory_writer(false);
    EXPECT_FALSE(e.handler(kHandlerParseText, w.get(), nullptr, &c, false));
    EXPECT_EQ(script_parse_error().code, kParseErrorValueOutOfRange);
    EXPECT_TRUE(bytes_of(*w).empty());
  }
  // A token whose thickness is 0 fails its playback and draws nothing.
  Bytes thin = token;
  // Bytes 18 and 19 hold the thickness; with both at 0 the byte order does not matter. Such a
  // token never went through the text check, so playback has to refuse it by itself.
  thin[18] = 0, thin[19] = 0;
  // The picture still shows the maze played back above, so the comparison is with that and not
  // with the painted start.
  std::vector<uint32_t> const now = All();
  auto thin_reader = open_memory_reader(thin);
  ASSERT_EQ(session_get_bytes(thin_reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_FALSE(proc_maze(kHandlerPlayBack, thin_reader.get(), &header, nullptr, false));
  EXPECT_EQ(All(), now);
  // Comes last because e refers to an entry in the script tables.
  terminate_scripts();
}

}  // namespace
}  // namespace effecttest
