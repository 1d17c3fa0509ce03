// The editor's last eight program lines: each Preview, Apply or run saves the line, and Tab walks
// back through them from the newest to the oldest and round again, trading the line shown for
// the one visited.
#pragma once

#include <array>
#include <vector>

#include "effects/huemotive/HuemotiveProgram.h"

struct HuemotiveHistory {
  std::array<std::vector<element>, 8> saved_line_elts;
  short cur_line_elts = 0;  // the next slot to fill
  short n_line_elts = 0;
  short trav_line_elts = 0, trav_first_line_elts = 0, trav_last_line_elts = 0;
};
HuemotiveHistory& huemotive_history();

// A copy of `line` (selection cleared) into the next slot; nothing for an empty line.
void save_line_elts(const std::vector<element>& line);
// The browsing range from the oldest to the newest saved line, at the newest.
void init_saved_line();
// `line` traded for the line at the browsing position, which moves one older; a trailing
// end-of-program element goes and the line shown is deselected. Nothing without a history.
void next_saved_line(std::vector<element>& line);
