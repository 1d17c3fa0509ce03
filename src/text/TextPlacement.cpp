/*
 * Lays out a text as an array of owned characters, each placed at a moving pen, and keeps the
 * caret and selection in step with it. Typing a glyph at the end of the text builds just that
 * glyph; other changes to the characters or their spacing mostly go through UpdateProperties,
 * which rebuilds the whole layout. Both paths run Rejustify, which shifts lines sideways about the
 * base point, and RecomputeCaret, which sets pen and caret from the finished characters. The
 * selection start serves as the caret index, so edits set it before those calls. Undo records are
 * written before the characters they describe are changed.
 */
#include "text/TextPlacement.h"

#include <cmath>
#include <new>

#include "kvcore/memory/KVMemory.h"
#include "kvcore/memory/KVMemorySaver.h"
#include "kvcore/KVPlatformUtilities.h"
#include "kvcore/strings/KVTextEncoding.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/TextCruiser.h"
#include "picture/model/UndoSave.h"
#include "picture/records/OffsetAffine2D.h"
#include "raster/Mask8.h"
#include "raster/math/FixedConversions.h"
#include "text/TextTokens.h"
#include "text_outline/Font.h"

bool gDisplayMessage = true;

namespace {
constexpr uint32_t kBlinkTicks = 34;
int32_t RoundHalfUp(double v) { return HeldRoundHalfUp(v); }
}  // namespace

// ---- characters ----

void* CCharacter::operator new(std::size_t bytes, std::nothrow_t const&) noexcept { return KVmalloc(bytes); }
void CCharacter::operator delete(void* p) noexcept { KVfree(p); }

// The character point is taken from the pen at this moment, so typing adds the kerning to the pen
// before this call and the width after it.
void CCharacter::Init(CTextPlacement* placement, long code, CFont* font, CPixel const& colour) {
  placement_ = placement;
  code_ = code;
  font_ = font;
  colour_ = colour;
  charPoint_ = placement->GetPen();
}

// The opacity is stored in the shapes alone, so it must be set again whenever the glyph is
// rebuilt.
void CCharacter::SetOpacity(float opacity) {
  for (uint32_t i = 0; i < shapes_.GetElemCount(); ++i) shapes_[i]->fillOpacity = opacity;
}

void CCharacter::SetColor(CPixel const& colour) {
  colour_ = colour;
  for (uint32_t i = 0; i < shapes_.GetElemCount(); ++i) shapes_[i]->fillColor = colour;
}

// Stops at the first shape that cannot be moved; by then the character point and the shapes before
// it have already moved.
bool CCharacter::Translate(Vector2D const& d) {
  charPoint_ += d;
  boundsValid_ = false;
  for (uint32_t i = 0; i < shapes_.GetElemCount(); ++i)
    if (!shapes_[i]->Translate(d)) return false;
  return true;
}

// Drops the outlines and metrics but keeps code, font, colour and position, so the same character
// can be built again; UpdateProperties relies on this.
void CCharacter::Dispose() {
  for (uint32_t i = 0; i < shapes_.GetElemCount(); ++i) delete shapes_[i];
  shapes_.SetElemCount(0);
  sideBearing_[0] = sideBearing_[1] = 0;
  advance_[0] = advance_[1] = 0;
  boundsValid_ = false;
}

// ---- the placement ----

CTextPlacement::CTextPlacement(CText* text, CFont* font, CPixel const& colour, DTCurveTransformation& curve)
    : CObjectPlacement(text, colour, curve), font_(font), lastClickTime_(TKVPlatformUtilities::TickCount()) {}

CTextPlacement::~CTextPlacement() { Dispose(); }

void CTextPlacement::Dispose() {
  DeleteMasks();
  for (uint32_t i = 0; i < characters_.GetElemCount(); ++i) {
    characters_[i]->Dispose();
    delete characters_[i];
  }
  characters_.SetElemCount(0);
  selStart_ = selEnd_ = 0;
}

// The document position goes into the master transform's offset and the base point becomes the
// placement-space origin, so the outlines need no rebuilding. The cached character bounds are
// taken after the transform and therefore have to be dropped.
void CTextPlacement::InitBasePoint(Vector2D const& p) {
  master_.offset[0] = p.x;
  master_.offset[1] = p.y;
  affine_.Master(&master_);
  InvalidateCharacterBounds();
  basePoint_ = lineStart_ = pen_ = caretPoint_ = Vector2D(0, 0);
  selStart_ = selEnd_ = Count();
}

void CTextPlacement::InvalidateCharacterBounds() {
  for (uint32_t i = 0; i < Count(); ++i) characters_[i]->InvalidateBounds();
}

void CTextPlacement::TransformUpdate() { GetTextBoundsNoBlur(bounds_); }

// Tracking is first rounded to 16.16 so that equal settings give equal steps: 0.1 becomes 6554
// units, times 36 is 235944, which is about 3.6002 placement units.
float CTextPlacement::TrackingAdvance() const {
  const double units = std::trunc(double(tracking_) * 65536.0 + 0.5);
  return float(std::trunc(units * 36.0) / 65536.0);
}

float CTextPlacement::KerningAdvance(CFont* font, long a, long b) {
  if (!font) return 0;
  return float(std::trunc(double(font->GetKerningOffset(a, b)) * 36.0) / 65536.0);
}

bool CTextPlacement::BuildAtPen(CCharacter* c, CFont* font, short alert) {
  DTAffine2D G;
  // 0x240000 is 36.0 in 16.16, the em size of placement space; the last two values put the glyph's
  // origin at the pen.
  G.Init(int(0x240000), 0, 0, int(0x240000), RoundHalfUp(double(pen_.x) * 65536.0),
         RoundHalfUp(double(pen_.y) * 65536.0));
  if (c->GetCharacter((unsigned short)c->GetCode(), &G, font)) {
    pen_.x += c->GetWidth() + TrackingAdvance();
    return true;
  }
  // The character stays, empty and without advance.
  c->Dispose();
  // The flag stays down after the first alert, so a font that lacks many glyphs does not stop the
  // user once for each of them.
  if (gDisplayMessage) {
    host_stop_alert(alert);
    gDisplayMessage = false;
  }
  return false;
}

// Rebuilds each glyph from its code with the character's own font. A glyph that cannot be built
// does not end the layout; the result is false only when justification fails.
bool CTextPlacement::UpdateProperties() {
  pen_ = lineStart_ = caretPoint_ = basePoint_;
  // Starting as if after a return spares the first character any kerning, as for the first
  // character of each later line.
  long previous = kCarriageReturn;
  CFont* previousFont = nullptr;
  for (uint32_t i = 0; i < Count(); ++i) {
    CCharacter* c = characters_[i];
    c->Dispose();
    if (previous != kCarriageReturn) pen_.x += KerningAdvance(previousFont, previous, c->GetCode());
    c->SetCharPoint(pen_);
    if (c->IsReturn()) {
      // A leading of 1.2 moves the next baseline down 43.2 units. Only y changes, so each line
      // starts at the base point's x until it is justified.
      lineStart_.y += 36 * leading_;
      pen_ = lineStart_;
    } else {
      BuildAtPen(c, c->GetFont(), kAlertGlyphWhileLayingOut);
    }
    caretPoint_ = pen_;
    // Dispose removed the old shapes, so the new ones need the text's opacity and colour again.
    c->SetOpacity(body_.opacity);
    c->SetColor(bodyColour_);
    previous = c->GetCode();
    previousFont = c->GetFont();
  }
  // Needed even though Rejustify also computes the bounds, because it does so only when a line has
  // moved.
  GetTextBoundsNoBlur(bounds_);
  DTBounds changed;
  if (!Rejustify(changed)) return false;
  RecomputeCaret();
  return true;
}

// Measures each line where it now stands and shifts it by the difference from the base point, so a
// line already in place is left alone. `changed` gathers the bounds of the moved characters from
// before and after the move, and stays null when nothing moved.
bool CTextPlacement::Rejustify(DTBounds& changed) {
  changed.Nullify();
  const uint32_t n = Count();
  if (n == 0 || holdJustification_) return true;
  uint32_t i = 0;
  while (i < n) {
    uint32_t j = i;
    while (j < n && !characters_[j]->IsReturn()) ++j;
    // Characters i .. j - 1 form the line; j, when inside the text, is the return that ends it.
    if (j > i) {
      CCharacter* first = characters_[i];
      CCharacter* last = characters_[j - 1];
      const float start = first->GetCharPoint().x;
      // The line ends at the last character's width; the tracking that follows it does not count.
      const float end = last->GetCharPoint().x + last->GetWidth();
      // With the base point at x = 0, a line from 0 to 90 has its reference at 0, 45 or 90 for
      // left, centred and right, and so moves by 0, -45 or -90.
      const float reference = hJust_ == 0 ? start : hJust_ == 1 ? (start + end) / 2 : end;
      const float d = basePoint_.x - reference;
      if (d != 0) {
        // The return that ends the line moves with it, so a caret standing before the return stays
        // at the end of the line's text.
        const uint32_t through = j < n ? j : j - 1;
        for (uint32_t k = i; k <= through; ++k) changed.Add(characters_[k]->BoundsAfterCurveTransform());
        for (uint32_t k = i; k <= through; ++k)
          if (!characters_[k]->Translate(Vector2D(d, 0))) return false;
        for (uint32_t k = i; k <= through; ++k) changed.Add(characters_[k]->BoundsAfterCurveTransform());
      }
    }
    i = j + 1;
  }
  if (!changed.Null()) GetTextBoundsNoBlur(bounds_);
  RecomputeCaret();
  return true;
}

// Joins the bounds from before and after, so that the place the text leaves is redrawn along with
// the place it takes.
bool CTextPlacement::SetHJust(char h) {
  DTBounds before, after;
  OriginBounds(&before);
  curve_.SetJustification(h);
  hJust_ = h;
  DTBounds changed;
  if (!Rejustify(changed)) return false;
  OriginBounds(&after);
  before.Add(after);
  return text_ ? text_->DrawBounds(before) : true;
}

bool CTextPlacement::SetVJust(char v) {
  DTBounds before, after;
  OriginBounds(&before);
  vJust_ = v;
  OriginBounds(&after);
  before.Add(after);
  return text_ ? text_->DrawBounds(before) : true;
}

// Returns keep the null font they were made with, which also keeps them out of kerning.
bool CTextPlacement::SetFont(CFont* font) {
  font_ = font;
  for (uint32_t i = 0; i < Count(); ++i)
    if (!characters_[i]->IsReturn()) characters_[i]->SetFont(font);
  gDisplayMessage = true;
  return UpdateProperties();
}

bool CTextPlacement::SetTracking(float tracking) {
  tracking_ = tracking;
  return UpdateProperties();
}

bool CTextPlacement::SetLeading(float leading) {
  leading_ = leading;
  return UpdateProperties();
}

// Opacity does not affect positions, so the existing shapes are changed in place; body_.opacity is
// kept for glyphs built later.
void CTextPlacement::SetOpacity(float opacity) {
  body_.opacity = opacity;
  for (uint32_t i = 0; i < Count(); ++i) characters_[i]->SetOpacity(opacity);
}

void CTextPlacement::ColorChange(CPixel const& colour) {
  for (uint32_t i = 0; i < Count(); ++i) characters_[i]->SetColor(colour);
  bodyColour_ = colour;
}

CCharacter* CTextPlacement::NewCharacter() {
  CCharacter* c = new (std::nothrow) CCharacter;
  if (!c && DSMFreeMemory()) c = new (std::nothrow) CCharacter;
  return c;
}

void CTextPlacement::RecordInsertion(long code) {
  rec_text_char(short(selStart_), short(selEnd_), code);
  init_operations_undo(kUndoTextTyping);
  // The whole selection: undoing the typing puts back exactly what it replaced.
  KeepSelectionForUndo();
}

// `dirty` receives the area redrawn, old and new bounds together, but is left untouched for a
// carriage return, which does its own redrawing.
int CTextPlacement::AddAnotherCharacter(long code, DTBounds& dirty, bool record) {
  if (code == kCarriageReturn) return AddCarriageReturn(record) ? 1 : -1;
  // Has to come before DeleteSelection, which collapses the range and deletes the characters that
  // the undo step must keep.
  if (record) RecordInsertion(code);
  if (selStart_ != selEnd_) DeleteSelection();
  if (record) {
    char one[3];
    char* p = one;
    AppendChar(p, unsigned(code));
    *p = 0;
    // The index is the caret after the deletion, which is where the new character goes.
    add_undo_text_insert(text_ ? text_->owner : nullptr, short(selStart_), one);
    done_with_undo();
  }
  GetDisplayBounds(&dirty);
  CFont* font = text_ && text_->GetFont() ? text_->GetFont() : font_;
  CCharacter* c = NewCharacter();
  if (!c) return -1;
  const uint32_t n = Count();
  // At the end of the text nothing follows, so only the new glyph is built; an insertion further
  // in moves what comes after it and needs the full layout.
  if (selStart_ >= n) {
    const long previous = n ? characters_[n - 1]->GetCode() : kCarriageReturn;
    if (!characters_.AddElem(c)) {
      delete c;
      return -1;
    }
    // The pen already stands past the previous character's width and tracking, so only the kerning
    // is missing.
    if (previous != kCarriageReturn) pen_.x += KerningAdvance(font, previous, code);
    c->Init(this, code, font, bodyColour_);
    BuildAtPen(c, font, kAlertGlyphWhileTyping);
    caretPoint_ = pen_;
    // Set before Rejustify and RecomputeCaret, which place the caret by this index.
    selStart_ = selEnd_ = Count();
    c->SetOpacity(body_.opacity);
    c->SetColor(bodyColour_);
    DTBounds added;
    c->GetCharacterTextAndShadowBounds(added);
    dirty.Add(added);
    DTBounds changed;
    if (!Rejustify(changed)) return -1;
    dirty.Add(changed);
    // While justification is held, Rejustify returns before it reaches the caret, so this call is
    // what brings the pen to where the next character starts.
    RecomputeCaret();
  } else {
    const long previous = selStart_ ? characters_[selStart_ - 1]->GetCode() : kCarriageReturn;
    if (!characters_.InsertElem(selStart_, c)) {
      delete c;
      return -1;
    }
    selStart_ = selEnd_ = selStart_ + 1;
    if (previous != kCarriageReturn) pen_.x += KerningAdvance(font, previous, code);
    c->Init(this, code, font, bodyColour_);
    // UpdateProperties builds this glyph again, but a failure here raises the typing alert first
    // and lowers the flag, so the full layout does not report it a second time.
    BuildAtPen(c, font, kAlertGlyphWhileTyping);
    c->SetOpacity(body_.opacity);
    c->SetColor(bodyColour_);
    if (!UpdateProperties()) return -1;
  }
  InitCaretBlink();
  DTBounds after;
  GetDisplayBounds(&after);
  dirty.Add(after);
  if (text_) text_->DrawBounds(dirty);
  return 1;
}

// Follows AddAnotherCharacter's order: record, delete the selection, record the insertion, then
// change the array. A return has no glyph, so at the end of the text it only steps the line start
// down.
bool CTextPlacement::AddCarriageReturn(bool record) {
  if (record) RecordInsertion(kCarriageReturn);
  if (selStart_ != selEnd_) DeleteSelection();
  if (record) {
    const char one[2] = {char(kCarriageReturn), 0};
    add_undo_text_insert(text_ ? text_->owner : nullptr, short(selStart_), one);
    done_with_undo();
  }
  DTBounds before;
  GetDisplayBounds(&before);
  CCharacter* c = NewCharacter();
  if (!c) return false;
  if (selStart_ < Count()) {
    if (!characters_.InsertElem(selStart_, c)) {
      delete c;
      return false;
    }
    selStart_ = selEnd_ = selStart_ + 1;
    c->Init(this, kCarriageReturn, nullptr, kPixelBlack);
    if (!UpdateProperties()) return false;
  } else {
    if (!characters_.AddElem(c)) {
      delete c;
      return false;
    }
    selStart_ = selEnd_ = Count();
    c->Init(this, kCarriageReturn, nullptr, kPixelBlack);
    // Must precede RecomputeCaret, which takes the caret's y from the line start when the text
    // ends in a return.
    lineStart_.y += 36 * leading_;
    RecomputeCaret();
  }
  DTBounds after;
  GetDisplayBounds(&after);
  before.Add(after);
  return text_ ? text_->DrawBounds(before) : true;
}

void CTextPlacement::AppendChar(char*& p, unsigned code) {
  // On a Japanese system 0x82A0 is written as 0x82 then 0xA0, lead byte first; elsewhere only the
  // low byte is written. The caller provides room for two bytes.
  if (code >= 256 && KVIsJapanSystem()) {
    *p++ = char((code >> 8) & 0xFF);
    *p++ = char(code & 0xFF);
  } else {
    *p++ = char(code & 0xFF);
  }
}

std::string CTextPlacement::Bytes(uint32_t from, uint32_t to) const {
  std::string out;
  for (uint32_t i = from; i < to && i < Count(); ++i) {
    char bytes[2];
    char* q = bytes;
    AppendChar(q, unsigned(characters_[i]->GetCode()));
    out.append(bytes, q);
  }
  return out;
}

void CTextPlacement::GetText(char* out, std::size_t size) const {
  if (!out || size == 0) return;
  char* p = out;
  char* const end = out + size - 1;  // room for the terminating zero
  for (uint32_t i = 0; i < Count(); ++i) {
    char bytes[2];
    char* q = bytes;
    AppendChar(q, unsigned(characters_[i]->GetCode()));
    // A two-byte character is never split: with size 4 there is room for 3 bytes, so of two such
    // characters only the first is written.
    if (q - bytes > end - p) break;
    for (char* b = bytes; b < q; ++b) *p++ = *b;
  }
  *p = 0;
}

// ---- caret and selection ----

void CTextPlacement::RecomputeCaret() {
  // Caret and pen are derived from the laid-out characters, so this must run after any change to
  // their positions or number. Indices beyond the end are pulled back to it.
  const uint32_t n = Count();
  if (n == 0) {
    caretPoint_ = pen_ = basePoint_;
    selStart_ = selEnd_ = 0;
    return;
  }
  if (selStart_ > n) selStart_ = n;
  if (selEnd_ > n) selEnd_ = n;
  if (selStart_ == n) {
    CCharacter* last = characters_[n - 1];
    // No character stands on the new line yet, so the position comes from the base point's x and
    // the current line start.
    if (last->IsReturn()) caretPoint_ = Vector2D(basePoint_.x, lineStart_.y);
    // The layout's own tracking, so that typing at the end places characters where a full
    // layout puts them.
    else caretPoint_ = last->GetCharPoint() + Vector2D(last->GetWidth() + TrackingAdvance(), 0);
  } else {
    caretPoint_ = characters_[selStart_]->GetCharPoint();
  }
  // The next character typed is built at the pen, so it has to start at the caret.
  pen_ = caretPoint_;
}

void CTextPlacement::InitCaretBlink() {
  // Shows the caret for a full interval after an edit, so it does not vanish while typing.
  caretVisible_ = true;
  nextBlink_ = TKVPlatformUtilities::TickCount() + kBlinkTicks;
}

void CTextPlacement::SetSelection(uint32_t start, uint32_t end) {
  // The ends are clamped but not ordered: start may lie after end, and code that needs a range
  // sorts them.
  selStart_ = start > Count() ? Count() : start;
  selEnd_ = end > Count() ? Count() : end;
  RecomputeCaret();
}

// Records no undo itself; callers do that first. With the ends at 4 and 1, characters 1 to 3 go
// and the caret lands at 1.
bool CTextPlacement::DeleteSelection() {
  DTBounds before;
  GetDisplayBounds(&before);
  const uint32_t from = selStart_ < selEnd_ ? selStart_ : selEnd_;
  const uint32_t to = selStart_ < selEnd_ ? selEnd_ : selStart_;
  for (uint32_t i = from; i < to && i < Count(); ++i) {
    characters_[i]->Dispose();
    delete characters_[i];
  }
  if (to > from) characters_.RemoveElem(from, (to < Count() ? to : Count()) - from);
  // Collapsed before UpdateProperties, which places the caret by the selection start.
  selStart_ = selEnd_ = from;
  UpdateProperties();
  InitCaretBlink();
  DTBounds after;
  GetDisplayBounds(&after);
  before.Add(after);
  return text_ ? text_->DrawBounds(before) : true;
}

void CTextPlacement::CalculateCaretBounds(DTBounds* b) {
  // The caret reaches three quarters of the line height above the baseline and one quarter below:
  // 27 and 9 units at a leading of 1. Both ends go through the full transform, so it tilts with
  // the text.
  const float h = 36 * leading_;
  DTFullTransform F(*this, Vector2D(0, 0), basePoint_);
  Vector2D top, bottom;
  F.TransformPoint(caretPoint_ + Vector2D(0, -0.75f * h), top);
  F.TransformPoint(caretPoint_ + Vector2D(0, 0.25f * h), bottom);
  b->Nullify();
  b->AddPoint(top);
  b->AddPoint(bottom);
  if (text_)
    if (COffsetAffine2D const* view = text_->GetViewTransform()) {
      // An upright caret has no width, so the bounds grow by an amount that shrinks as the view is
      // enlarged: a scale of 131072 gives 0.5 on each side.
      const float pixel = 65536.0f / float(view->GetScale());
      b->Inset(-pixel, -pixel);
    }
}
