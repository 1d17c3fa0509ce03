/*
 * Walks a point through its copies on the neighbouring tiles of a pattern, using a table of eight
 * moves for each wrap mode. The moves are cumulative: each starts from the copy before it, not
 * from the original point. The integer walks keep their place in WrapAroundState, the float walk
 * in the caller's index, and the two enumerations call a store procedure at every stop.
 */
#include "brushengine/clone/PatternSymmetries.h"

#include "brushengine/core/HostRecords.h"

namespace {

// Multiples of the pattern's width and height, with the offsets counted in units of wrap_shift.
struct PatternMove {
  int widths, offsets_h, heights, offsets_v;
};
struct PatternKindMoves {
  int kind;
  PatternMove moves[8];
};

constexpr PatternKindMoves kPatternMoves[] = {
#define PATTERN_MOVES(kind, ...) {kind, {__VA_ARGS__}},
#include "brushengine/clone/PatternMoves.def"
#undef PATTERN_MOVES
};

// The pattern settings that apply to p: the document's when p is the drawing picture.
picture const* PatternHolder(picture* p) {
  picture* target = glbTessary.main_drawing_picture ? *glbTessary.main_drawing_picture : nullptr;
  canvas* document = glbTessary.main_drawing_buffer ? *glbTessary.main_drawing_buffer : nullptr;
  return p == target && document ? document : p;
}

// Null ends the walk: wrapping is off, the eight moves are used up, or the mode has no row in the
// table.
PatternMove const* MoveOf(picture const* holder, int step) {
  if (!holder || !holder->wrap_enabled || step >= 8) return nullptr;
  for (const PatternKindMoves& k : kPatternMoves)
    if (k.kind == holder->wrap_mode) return &k.moves[step];
  return nullptr;
}

// dh and dv are set only when this returns true. The step is not advanced on failure, so a
// finished walk stays finished until it is reset.
bool NextMove(WrapAroundState& state, picture* p, int& dh, int& dv) {
  picture const* holder = PatternHolder(p);
  PatternMove const* m = MoveOf(holder, state.step);
  if (!m) return false;
  ++state.step;
  dh = m->widths * holder->width + m->offsets_h * holder->wrap_shift;
  dv = m->heights * holder->height + m->offsets_v * holder->wrap_shift;
  return true;
}

}  // namespace

void traverse_wrap_around_aliases(WrapAroundState& state) { state.step = 0; }

// Point and position move together, one pixel being 65536 in pos: a move of one width of 100 adds
// 100 to pt->h and 6553600 to pos[0]. dh is widened first because the product can exceed an int.
bool next_wrap_around_alias(WrapAroundState& state, Point* pt, long* pos, picture* p) {
  int dh, dv;
  if (!NextMove(state, p, dh, dv)) return false;
  pt->h = short(pt->h + dh);
  pt->v = short(pt->v + dv);
  pos[0] += long(dh) * 65536;
  pos[1] += long(dv) * 65536;
  return true;
}

bool next_wrap_around_alias_2(WrapAroundState& state, long* pos, picture* p) {
  int dh, dv;
  if (!NextMove(state, p, dh, dv)) return false;
  pos[0] += long(dh) * 65536;
  pos[1] += long(dv) * 65536;
  return true;
}

bool next_wrap_around_alias_float(short& index, float& x, float& y, picture* p) {
  if (!p || !p->wrap_enabled || index < 0 || index > 8) return false;
  const PatternMove* moves = nullptr;
  for (const PatternKindMoves& k : kPatternMoves)
    if (k.kind == p->wrap_mode) moves = k.moves;
  if (!moves) return false;
  const float W = p->width, H = p->height, S = p->wrap_shift;
  auto shift = [&](const PatternMove& m, float sign) {
    x += sign * (float(m.widths) * W + float(m.offsets_h) * S);
    y += sign * (float(m.heights) * H + float(m.offsets_v) * S);
  };
  // The ninth call takes back all eight moves. index stays 8, so the caller has to set it to 0
  // before another walk; a walk broken off early leaves the point on a copy.
  if (index == 8) {
    for (int i = 7; i >= 0; --i) shift(moves[i], -1);
    return false;
  }
  shift(moves[index], 1);
  ++index;
  return true;
}

// The first call is made before any move, so a picture without wrapping still gets its one store,
// and a pattern gets nine. The walk goes on from the same array that proc receives, so proc must
// leave pos unchanged.
void enumerate_pattern_symmetries(picture* p, Point pt, long* pos, void* context, SymmetryStoreProc proc) {
  long at[2] = {pos[0], pos[1]};
  WrapAroundState state;
  traverse_wrap_around_aliases(state);
  do proc(p, pt, at, context);
  while (next_wrap_around_alias(state, &pt, at, p));
}

void enumerate_pattern_symmetries_fixed(picture* p, long* pos, void* context, SymmetryStoreProcFixed proc) {
  long at[2] = {pos[0], pos[1]};
  WrapAroundState state;
  traverse_wrap_around_aliases(state);
  do proc(p, at, context);
  while (next_wrap_around_alias_2(state, at, p));
}
