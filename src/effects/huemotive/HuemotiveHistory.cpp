/*
 * Keeps program lines in a ring of eight slots and lets the editor walk back through them. Saving
 * fills the slot at the cursor and moves on, over the oldest once the ring is full.
 * init_saved_line must set the browsing range from that state before next_saved_line steps through
 * it.
 */
#include "effects/huemotive/HuemotiveHistory.h"

namespace {
constexpr short kSlots = 8;
// The second remainder brings negatives into range: Wrap(-1) is 7.
short Wrap(int v) { return short(((v % kSlots) + kSlots) % kSlots); }
}  // namespace

HuemotiveHistory& huemotive_history() {
  static HuemotiveHistory h;
  return h;
}

void save_line_elts(const std::vector<element>& line) {
  if (line.empty()) return;
  HuemotiveHistory& h = huemotive_history();
  std::vector<element>& slot = h.saved_line_elts[size_t(h.cur_line_elts)];
  slot = line;
  for (element& e : slot) e.selected = 0;
  h.cur_line_elts = Wrap(h.cur_line_elts + 1);
  if (h.n_line_elts < kSlots) ++h.n_line_elts;
}

void init_saved_line() {
  HuemotiveHistory& h = huemotive_history();
  // With a full ring and the cursor at 2, the oldest is Wrap(-6) = 2 and the newest 1.
  h.trav_first_line_elts = Wrap(h.cur_line_elts - h.n_line_elts);
  h.trav_last_line_elts = Wrap(h.cur_line_elts - 1);
  h.trav_line_elts = h.trav_last_line_elts;
}

void next_saved_line(std::vector<element>& line) {
  HuemotiveHistory& h = huemotive_history();
  if (h.n_line_elts == 0) return;
  // The line on show takes the visited slot, so unsaved edits come back on a later round.
  std::swap(line, h.saved_line_elts[size_t(h.trav_line_elts)]);
  h.trav_line_elts =
      h.trav_line_elts == h.trav_first_line_elts ? h.trav_last_line_elts : Wrap(h.trav_line_elts - 1);
  if (!line.empty() && line.back().token == kTokenEnd && line.back().list == 1 && line.back().name[0] == 0)
    line.pop_back();
  for (element& e : line) e.selected = 0;
}
