// The Maze effect: a maze of the settings' thickness sized to the rectangular selection or the
// layer, walls in the maze colour and corridors in the background colour (each pixel keeping its
// top byte), the way through it painted red when asked; one undo step and script token 260.
#pragma once

#include <cstdint>

#include "scripting/tokens/ScriptHandler.h"

constexpr std::uint16_t kTokenMaze = 260;
constexpr short kMazeDialog = 404;
constexpr short kMenuTextMaze = 260;  // the undo step's name
constexpr short kAlertMazeTooSmall = 577, kAlertMazeSeed = 578, kAlertMazeThickness = 579,
                kAlertMazePattern = 582;
constexpr short kMazeMinThickness = 1, kMazeMaxThickness = 32;

struct MazeSettings {
  short repl_factor = 4;  // pixels per grid position
  bool patterned = false;
  short patnum = 0;  // 0 .. 2; 3 from a script is the third as well
  bool display_solution = false;
  std::int32_t dlog_seed = 1;
  std::uint32_t maze_color = 0x00000000;
  std::uint32_t maze_bg_color = 0xFFFFFFFF;
};
MazeSettings& maze_settings();
// The pattern of an index: the third for 3 (and beyond).
const std::uint8_t* maze_pattern(short patnum);
// A seed the dialog and scripts refuse: 0 and the multiples of 2147483647, which keep the
// generator still.
bool maze_seed_refused(std::int64_t seed);

// The command: `dialog` asks the settings (none from a script). False when nothing was drawn.
bool create_maze(bool (*dialog)(MazeSettings* settings));
void rec_maze();
bool proc_maze(short op, session_channel* channel, token_header* header, char** text, bool alternate);
