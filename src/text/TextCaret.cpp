// The caret and selection of a text being edited: arrows, select all, blinking, where a click
// lands (inside the text box, at which index), and the press, drag and release of the text tool.
#include <cmath>

#include "kvcore/KVPlatformUtilities.h"
#include "picture/model/TextCruiser.h"
#include "picture/model/UndoSave.h"
#include "raster/math/FixedMath.h"
#include "text/TextPlacement.h"
#include "text/TextTokens.h"

namespace {

// Added to TickCount() in BlinkCaret, so it is counted in that clock's ticks.
constexpr uint32_t kBlinkInterval = 34;
// Bounds the recursion of TransformedLine: at depth 16 a piece is taken as its chord, so one edge
// splits into at most 65536 pieces.
constexpr int kMostHalvings = 16;

bool Finite(Vector2D const& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

float Distance(Vector2D const& a, Vector2D const& b) { return (a - b).GetNorm(); }

}  // namespace

bool is_whitespace(long code) { return code == 32 || code == kCarriageReturn; }

// Tests each axis by itself, limits included: an offset of (3, 3) is near, (4, 0) is not.
bool Near(Vector2D const& a, Vector2D const& b) {
  return std::fabs(a.x - b.x) <= 3 && std::fabs(a.y - b.y) <= 3;
}

// Tells whether the edge a-b crosses the ray from p towards greater x: 1 when b.y is greater than
// a.y, -1 when it is less, 0 for no crossing. The callers here only count nonzero results and use
// whether the sum is odd.
short FindCrossing(Vector2D const& p, Vector2D const& a, Vector2D const& b) {
  if (a.y == b.y) return 0;
  const float low = std::fmin(a.y, b.y), high = std::fmax(a.y, b.y);
  // The low end is left out and the high end counts, so a corner shared by two edges is counted
  // once: with edges spanning y 0 to 10 and 10 to 20, a point at y 10 meets only the first.
  if (p.y < low || p.y > high || p.y == low) return 0;
  if (p.x > a.x && p.x > b.x) return 0;
  const short direction = b.y > a.y ? 1 : -1;
  if (a.x > p.x && b.x > p.x) return direction;
  Vector2D const& B = a.y > b.y ? a : b;
  Vector2D const& T = a.y > b.y ? b : a;
  // The sign of this cross product gives the side of the edge. For a = (0,0), b = (10,10), p =
  // (2,5) it is 80 - 50 = 30, so the edge lies to the right and counts; a point exactly on the
  // edge gives 0 and does not.
  const float side = (p.x - B.x) * (T.y - B.y) - (p.y - B.y) * (T.x - B.x);
  return side > 0 ? direction : 0;
}

namespace {
void TransformedLine(Vector2D const& p, short& crossings, Vector2D const& a, Vector2D const& b,
                     DTFullTransform const& F, int depth) {
  Vector2D A, B, M;
  F.TransformPoint(a, A);
  F.TransformPoint(b, B);
  F.TransformPoint((a + b) * 0.5f, M);
  // A bent edge is halved until each piece lies within a quarter unit of its chord; a mapping
  // that is not finite, or too many halvings, takes the chord.
  if (Distance((A + B) * 0.5f, M) < 0.25f || depth >= kMostHalvings || !Finite(A) || !Finite(B) ||
      !Finite(M)) {
    if (FindCrossing(p, A, B) != 0) ++crossings;
    return;
  }
  // The halving is done before the mapping, so each half is mapped afresh and follows the bend
  // more closely than its parent's chord.
  const Vector2D mid = (a + b) * 0.5f;
  TransformedLine(p, crossings, a, mid, F, depth + 1);
  TransformedLine(p, crossings, mid, b, F, depth + 1);
}
}  // namespace

// Adds to `crossings` and never resets it, so the caller can sum the sides of a box and test the
// total for oddness.
void PITBTransformedLine(Vector2D const& p, short& crossings, Vector2D& a, Vector2D& b,
                         DTFullTransform const& F) {
  TransformedLine(p, crossings, a, b, F, 0);
}

// ---- deleting ----

bool CTextPlacement::DeleteLastCharacter(bool record) {
  if (Empty()) return true;
  if (record) rec_text_delete(short(selStart_), short(selEnd_));
  if (selStart_ != selEnd_) {
    // Must come before DeleteSelection: RecordDeletion reads the bytes of the range, which have to
    // be in the text still.
    if (record) RecordDeletion(SelectionFrom(), SelectionTo(), kUndoTextDelete);
    DeleteSelection();
    return true;
  }
  DTBounds before;
  GetDisplayBounds(&before);
  bool justified = true;
  // The caret may not exceed the character count, since caret - 1 indexes the list below.
  const uint32_t n = Count(), caret = selStart_ < n ? selStart_ : n;
  if (caret > 0) {
    if (record) RecordDeletion(caret - 1, caret, kUndoTextDelete);
    // The pointer is kept because the list entry goes first; IsReturn has to be asked before the
    // character is deleted.
    CCharacter* victim = characters_[caret - 1];
    characters_.RemoveElem(caret - 1, 1);
    selStart_ = selEnd_ = caret - 1;
    const bool wasReturn = victim->IsReturn();
    victim->Dispose();
    delete victim;
    // Inside the text the later characters have to be laid out again through UpdateProperties; at
    // the end only the caret and the justification change.
    if (caret < n) {
      GetTextBoundsNoBlur(bounds_);
      UpdateProperties();
    } else {
      // The line the return opened goes with it.
      if (wasReturn) lineStart_.y -= 36 * leading_;
      RecomputeCaret();
      GetTextBoundsNoBlur(bounds_);
      DTBounds changed;
      justified = Rejustify(changed);
    }
  }
  DTBounds after;
  GetDisplayBounds(&after);
  // The union of the bounds from before and after the deletion erases the old drawing and shows
  // the new one in a single redraw.
  before.Add(after);
  Redraw(before);
  return justified;
}

// Makes a complete undo step of its own, so it may not be called while the characters from `from`
// to `to` are already gone.
void CTextPlacement::RecordDeletion(uint32_t from, uint32_t to, short menuText) {
  init_operations_undo(menuText);
  add_undo_text_delete(text_ ? text_->owner : nullptr, short(from), short(to), Bytes(from, to).c_str());
  done_with_undo();
}

// ---- caret and selection ----

void CTextPlacement::SelectionBounds(DTBounds& b) {
  if (selStart_ == selEnd_) CalculateCaretBounds(&b);
  else CharRangeBounds(selStart_, selEnd_, &b);
}

void CTextPlacement::Redraw(DTBounds const& b) {
  if (text_ && !b.Null()) text_->DrawBounds(b);
}

// The old caret or selection is measured before the indices change, so its area is redrawn too. In
// an empty text both ends become 0, which leaves a caret.
void CTextPlacement::SelectAll() {
  DTBounds old;
  SelectionBounds(old);
  selStart_ = 0;
  selEnd_ = Count();
  RecomputeCaret();
  DTBounds now;
  CharRangeBounds(selStart_, selEnd_, &now);
  old.Add(now);
  Redraw(old);
}

// Key 28 goes back and 29 forward. With a selection the key only collapses it: from 2 to 5, key 28
// leaves the caret at 2 and key 29 at 5. At either end of the text the caret stays put.
void CTextPlacement::MoveCaret(char key) {
  if (key != 28 && key != 29) return;
  DTBounds old;
  SelectionBounds(old);
  if (key == 28) {
    if (selStart_ == selEnd_) {
      if (selStart_ > 0) selEnd_ = --selStart_;
    } else {
      selEnd_ = selStart_;
    }
  } else {
    if (selStart_ == selEnd_) {
      if (selStart_ < Count()) selEnd_ = ++selStart_;
    } else {
      selStart_ = selEnd_;
    }
  }
  RecomputeCaret();
  InitCaretBlink();
  DTBounds now;
  CalculateCaretBounds(&now);
  old.Add(now);
  Redraw(old);
}

void CTextPlacement::BlinkCaret() {
  if (selStart_ != selEnd_) return;
  const uint32_t now = TKVPlatformUtilities::TickCount();
  if (now < nextBlink_) return;
  caretVisible_ = !caretVisible_;
  // Counted from now and not from the missed due time, so a late call toggles once instead of
  // catching up.
  nextBlink_ = now + kBlinkInterval;
  DTBounds b;
  CalculateCaretBounds(&b);
  Redraw(b);
}

// Leaves `b` null when the range holds no characters or only returns. In curve mode 2 each box is
// mapped about its character's own middle point; otherwise the whole text shares one transform.
void CTextPlacement::CharRangeBounds(uint32_t from, uint32_t to, DTBounds* b) {
  b->Nullify();
  const bool rigid = text_ && text_->GetCurveMode() == 2;
  DTFullTransform F(*this, Vector2D(0, 0), basePoint_);
  for (uint32_t i = from; i < to && i < Count(); ++i) {
    CCharacter* c = characters_[i];
    if (c->IsReturn()) continue;
    DTBounds box;
    CharacterBox(i, box);
    Vector2D corners[4];
    box.GetPoints(corners[0], corners[1], corners[2], corners[3]);
    for (Vector2D const& corner : corners) {
      Vector2D out;
      if (rigid) TransformPoint(corner, out, c->GetMiddlePoint());
      else F.TransformPoint(corner, out);
      b->AddPoint(out);
    }
  }
}

// ---- hit testing ----

bool CTextPlacement::PointInsideTextBox(Vector2D const& p) {
  // The mode picks the test: 2 tries each character's box, 1 follows the bent sides of the whole
  // text box, and any other mode joins its four mapped corners with straight lines.
  const int mode = text_ ? text_->GetCurveMode() : 0;
  DTFullTransform F(*this, Vector2D(0, 0), basePoint_);
  short crossings = 0;
  if (mode == 2) {
    float px, py;
    OneScreenPixel(&px, &py);
    for (uint32_t i = 0; i < Count(); ++i) {
      CCharacter* c = characters_[i];
      if (c->IsReturn()) continue;
      DTBounds box;
      CharacterBox(i, box);
      box.Inset(-px, -py);
      Vector2D k[4], m[4];
      box.GetPoints(k[0], k[1], k[2], k[3]);
      for (int j = 0; j < 4; ++j) TransformPoint(k[j], m[j], c->GetMiddlePoint());
      for (int j = 0; j < 4; ++j)
        if (FindCrossing(p, m[j], m[(j + 1) % 4]) != 0) ++crossings;
      // An odd count returns at once, so the count is even when the next character starts and its
      // oddness speaks for that character alone.
      if (crossings % 2) return true;
    }
    return false;
  }
  DTBounds box;
  CalculatePlacementSpaceTextBounds(box);
  Vector2D k[4];
  box.GetPoints(k[0], k[1], k[2], k[3]);
  for (int j = 0; j < 4; ++j) {
    if (mode == 1) {
      PITBTransformedLine(p, crossings, k[j], k[(j + 1) % 4], F);
    } else {
      Vector2D a, b;
      F.TransformPoint(k[j], a);
      F.TransformPoint(k[(j + 1) % 4], b);
      if (FindCrossing(p, a, b) != 0) ++crossings;
    }
  }
  return crossings % 2 != 0;
}

// Picks the index whose mapped character point is nearest to p. Equal distances keep the lower
// index, and the position after the last character wins only when strictly nearer.
uint32_t CTextPlacement::FindInsertionPoint(Vector2D const& p) {
  const uint32_t n = Count();
  if (n == 0) return 0;
  const bool rigid = text_ && text_->GetCurveMode() == 2;
  DTFullTransform F(*this, Vector2D(0, 0), basePoint_);
  uint32_t best = 0;
  float bestDistance = 0;
  for (uint32_t i = 0; i < n; ++i) {
    CCharacter* c = characters_[i];
    Vector2D at;
    if (rigid) TransformPoint(c->GetCharPoint(), at, c->GetCharPoint());
    else F.TransformPoint(c->GetCharPoint(), at);
    const float d = Distance(at, p);
    if (i == 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  CCharacter* last = characters_[n - 1];
  // After a return the end position is the start of the following line; otherwise it lies one
  // advance, tracking included, past the last character.
  const Vector2D end = last->IsReturn()
                           ? Vector2D(basePoint_.x, lineStart_.y)
                           : last->GetCharPoint() + Vector2D(last->GetWidth() + TrackingAdvance(), 0);
  Vector2D at;
  if (rigid) TransformPoint(end, at, last->GetCharPoint());
  else F.TransformPoint(end, at);
  return Distance(at, p) < bestDistance ? n : best;
}

// Finds the word around an insertion index. In "ab cd", index 4 walks back to the blank at 2,
// steps over it to 3 and runs on to 5; index 2, just after "ab", gives 0 to 2.
void CTextPlacement::WordSearch(uint32_t index, uint32_t& start, uint32_t& end) {
  const uint32_t n = Count();
  start = end = index > n ? n : index;
  if (start > 0) do {
      --start;
    } while (start > 0 && !is_whitespace(characters_[start]->GetCode()));
  if (start < n && is_whitespace(characters_[start]->GetCode())) ++start;
  if (start > end) start = end;  // a press on white space at the very start
  while (end < n && !is_whitespace(characters_[end]->GetCode())) ++end;
}

// ---- the press, drag and release ----

bool CTextPlacement::SelectionDown(Vector2D const& p, bool shift) {
  if (!PointInsideTextBox(p)) return false;
  const uint32_t now = TKVPlatformUtilities::TickCount();
  DTBounds before;
  SelectionBounds(before);
  wordDrag_ = false;
  if (shift) {
    const uint32_t i = FindInsertionPoint(p);
    // Shift keeps the end farther from the press fixed. With 2 to 10 selected, a press at 8
    // anchors 2 and leaves 2 to 8; at 6, a tie, it anchors 10.
    if (i > selEnd_) anchor_ = selStart_;
    else if (i < selStart_) anchor_ = selEnd_;
    else anchor_ = (selEnd_ - i < i - selStart_) ? selStart_ : selEnd_;
    // SelectionDrag returns early when the index equals active_, so starting from the anchor lets
    // any other index through.
    active_ = anchor_;
    SelectionDrag(p);
    return true;
  }
  if (now < lastClickTime_ + uint32_t(GetDoubleTime()) && Near(p, lastClickPoint_)) {
    // Clearing the time keeps a third quick press from pairing with this one as another double
    // click.
    lastClickTime_ = 0;
    lastClickPoint_ = p;
    const uint32_t i = FindInsertionPoint(p);
    WordSearch(i, wordStart_, wordEnd_);
    selStart_ = wordStart_;
    selEnd_ = wordEnd_;
    RecomputeCaret();
    wordDrag_ = true;
    active_ = i;
  } else {
    lastClickPoint_ = p;
    lastClickTime_ = now;
    const uint32_t i = FindInsertionPoint(p);
    selStart_ = selEnd_ = i;
    RecomputeCaret();
    anchor_ = active_ = i;
  }
  DTBounds after;
  SelectionBounds(after);
  before.Add(after);
  Redraw(before);
  return true;
}

void CTextPlacement::SelectionDrag(Vector2D const& p) {
  const uint32_t j = FindInsertionPoint(p);
  DTBounds before;
  SelectionBounds(before);
  if (wordDrag_) {
    if (j == active_) return;
    active_ = j;
    uint32_t s, e;
    WordSearch(j, s, e);
    // Joins the word under the pointer with the word first pressed, not with the current
    // selection, so dragging back shrinks it. With 3 to 5 pressed, a drag into 6 to 9 selects 3 to
    // 9.
    const uint32_t from = s < wordStart_ ? s : wordStart_, to = e > wordEnd_ ? e : wordEnd_;
    if (from == selStart_ && to == selEnd_) return;
    selStart_ = from;
    selEnd_ = to;
    RecomputeCaret();
  } else {
    if (j == active_) return;
    active_ = j;
    // Back at the anchor the selection closes into a caret.
    if (j == anchor_) {
      selStart_ = selEnd_ = j;
      RecomputeCaret();
    } else {
      selStart_ = j < anchor_ ? j : anchor_;
      selEnd_ = j < anchor_ ? anchor_ : j;
      caretVisible_ = true;
      RecomputeCaret();
    }
  }
  DTBounds after;
  SelectionBounds(after);
  before.Add(after);
  Redraw(before);
}

// Ends the word mode before anything else, so it cannot leak into the next drag; the caret is
// restarted only when nothing is selected.
void CTextPlacement::SelectionUp() {
  wordDrag_ = false;
  if (selStart_ != selEnd_) return;
  InitCaretBlink();
  DTBounds b;
  CalculateCaretBounds(&b);
  Redraw(b);
}
