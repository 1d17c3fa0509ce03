// The text object: settings, editing that forwards to the placement, position and layer upkeep.
#include <cmath>
#include <cstring>
#include <new>

#include "base/hooks/HooksRegistry.h"
#include "kvcore/memory/KVMemorySaver.h"
#include "kvcore/strings/KVString.h"
#include "kvcore/strings/KVTextEncoding.h"
#include "picture/display/DrawPicture.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/TextCruiser.h"
#include "picture/records/OffsetAffine2D.h"
#include "framework/IndexString.h"
#include "shapes/float/CurveTransformation.h"
#include "text/TextHostHooks.h"
#include "text/TextObject.h"
#include "text/TextPlacement.h"
#include "text_outline/OutlineState.h"

// The hooks read in this file may be unset: main_colour, current_text_font and current_point_size
// are each tested for null before the call and have a fallback.
JOT_HOOKS_RECORD(TextHostHooks, text_host_hooks)

namespace {

constexpr int kWaitCursor = 3201;
constexpr int kArrowCursor = -1;
constexpr short kAlertTextRefused = 2;
// The setters compare with the stored value, not the last one asked for, so small steps add up:
// from 0.500 a request for 0.504 is ignored, but 0.508 is taken. NaN fails the <= test in Differs
// and so counts as a change.
constexpr float kSmallestChange = 0.005f;
// Points to document pixels: resolution / 72.27 x 2.05 / 3.
double PixelsPerPoint(canvas const* doc) {
  // A null document or a resolution of zero or less counts as 72, which keeps the factor above
  // zero for the division in SetPixelSize. At 72 the factor is about 0.6808, so 24 points make
  // about 16.34 pixels.
  const double resolution = doc && doc->resolution > 0 ? doc->resolution : 72.0;
  return resolution / 72.27 * 2.05 / 3.0;
}

// A new value within 0.005 of the stored one is no change.
bool Differs(float stored, float v) { return !(std::fabs(v - stored) <= kSmallestChange); }

bool SameBytes(char const* a, char const* b) { return std::strcmp(a, b) == 0; }

}  // namespace

// ---- creation ----

CTextObject::CTextObject(text_cruiser* layer, canvas* document, CanvasTransforms* transforms) : CText(layer) {
  // Set before any size is converted: SetDefaultPointSize below reads doc through PixelsPerPoint.
  doc = document;
  view_transforms = transforms;
  host_set_cursor(kWaitCursor);
  const auto mainColour = text_host_hooks().main_colour;
  colour = CPixel{mainColour ? mainColour() : 0u};
  shadow_colour = kPixelBlack;
  curve = new (std::nothrow) DTCurveTransformation;
  // The steps below use placement without a test, so creation stops here if it is not ready. A
  // placement that was made but refused its justification stays in the field for the destructor to
  // free.
  if (!curve || !CreateTextPlacement(colour, *curve)) {
    FailedToCreate();
    host_set_cursor(kArrowCursor);
    return;
  }
  placement->SetShadowColor(shadow_colour);
  justification = 3;  // so that the reset below takes effect
  if (!SetJustification(0)) FailedToCreate();
  placement->SetShadowRequested(false, false);
  placement->ResetShadow();
  SetDefaultFont();
  ResetPosition();
  SetDefaultPointSize();
  ResetRatio();
  ResetShadowPosition();
  ResetColor();
  ResetShadowColor();
  host_set_cursor(kArrowCursor);
}

// The placement receives the addresses of both pattern members, so they must outlive it. False
// means that there was no memory or that a justification was refused.
bool CTextObject::CreateTextPlacement(CPixel& c, DTCurveTransformation& path) {
  placement = new (std::nothrow) CTextPlacement(this, font, c, path);
  // The second attempt is made only if DSMFreeMemory returns true.
  if (!placement && DSMFreeMemory()) placement = new (std::nothrow) CTextPlacement(this, font, c, path);
  if (!placement) return false;
  placement->SetFillPatterns(&body_pattern, &shadow_pattern);
  placement->InitBasePoint(Vector2D(0, 0));
  if (!placement->SetVJust(2) || !placement->SetHJust(1)) return false;
  placement->InitCaretBlink();
  return true;
}

// The placement was built with the curve and the pattern members, so it goes first: Dispose, then
// delete, and only then the curve.
CTextObject::~CTextObject() {
  if (placement) {
    placement->Dispose();
    delete placement;
    placement = nullptr;
  }
  delete curve;
  curve = nullptr;
}

// Null for a null layer, for a layer without text and for a text that is some other kind of CText.
CTextObject* text_object(text_cruiser const* layer) {
  return layer ? dynamic_cast<CTextObject*>(layer->text) : nullptr;
}

// ---- editing ----

namespace {
// The placement's text into the object's, and as the text asked for: otherwise asking again for
// the text an edit replaced would be taken for no change.
void CopyBack(CTextObject& t) {
  if (!t.placement) return;
  t.placement->GetText(t.text, sizeof t.text);
  std::memcpy(t.requested_text, t.text, sizeof t.text);
}
}  // namespace

// The length is checked before the placement is touched, and a code above 0xFF counts as two
// bytes. With 1023 bytes and no selection, one more byte makes 1024 and is refused with a beep;
// with one selected, 1023 - 1 + 1 still fits.
bool CTextObject::InsertCharacter(unsigned int ch, bool record) {
  if (!placement) return false;
  // The record holds 1023 bytes: an insertion past that is refused.
  const unsigned width = ch > 0xFF ? 2 : 1;
  unsigned start = 0, end = 0;
  GetSelection(start, end);
  // An end at or before start gives 0 here, where the plain unsigned subtraction could wrap round
  // to a huge count.
  const std::size_t selected = end > start ? end - start : 0;
  if (std::strlen(text) - selected + width > std::size_t(kTextBytes)) {
    host_sys_beep();
    return false;
  }
  DTBounds dirty;
  const bool done = placement->AddAnotherCharacter(long(ch), dirty, record) == 1;
  // Done even when the placement reports failure, so that text matches whatever it now holds.
  CopyBack(*this);
  RedrawFloater();
  return done;
}

// When the placement deletes nothing, the stored text stays as it is and nothing is redrawn.
bool CTextObject::DeleteCharacter(bool record) {
  if (!placement || !placement->DeleteLastCharacter(record)) return false;
  CopyBack(*this);
  RedrawFloater();
  return true;
}

// Goes through InsertCharacter, so a return counts against the same byte limit and can be refused.
bool CTextObject::InsertCarriageReturn(bool record) {
  return InsertCharacter(unsigned(kCarriageReturn), record);
}

bool CTextObject::DeleteSelection() {
  if (!placement) return false;
  const bool done = placement->DeleteSelection();
  CopyBack(*this);
  RedrawFloater();
  return done;
}

// Unlike Cut, this needs no copy back and no redraw, since the text stays the same.
void CTextObject::Copy() {
  if (placement) placement->Copy();
}

namespace {
// An edit of the placement, then the text copied back and the floater redrawn.
template <typename Edit>
void Edited(CTextObject& t, Edit edit) {
  if (!t.placement) return;
  edit(*t.placement);
  CopyBack(t);
  t.RedrawFloater();
}
}  // namespace

// Cut, Clear, Paste and PasteInner all go through Edited, so they do nothing without a placement
// and otherwise leave text and requested_text equal to what the placement holds.
void CTextObject::Cut() {
  Edited(*this, [](CTextPlacement& p) { p.Cut(); });
}
void CTextObject::Clear() {
  Edited(*this, [](CTextPlacement& p) { p.Clear(); });
}
void CTextObject::Paste() {
  Edited(*this, [](CTextPlacement& p) { p.Paste(); });
}
void CTextObject::PasteInner(char const* s) {
  Edited(*this, [s](CTextPlacement& p) { p.PasteInner(s); });
}

void CTextObject::SelectAll() {
  if (placement) placement->SelectAll();
}
void CTextObject::MoveCaret(char arrow) {
  if (placement) placement->MoveCaret(arrow);
}
// The caret is an empty selection, so start and end are the same position.
void CTextObject::SetCaretPos(unsigned pos) {
  if (placement) placement->SetSelection(pos, pos);
}
void CTextObject::SetSelection(unsigned start, unsigned end) {
  if (placement) placement->SetSelection(start, end);
}
// Without a placement both ends come back as 0, which InsertCharacter reads as nothing selected.
void CTextObject::GetSelection(unsigned& start, unsigned& end) const {
  uint32_t s = 0, e = 0;
  if (placement) placement->GetSelection(s, e);
  start = s;
  end = e;
}
bool CTextObject::Empty() const { return !placement || placement->Empty(); }
void CTextObject::BlinkCaret() {
  if (placement) placement->BlinkCaret();
}
bool CTextObject::SelectionDown(Vector2D const& p, bool shift) {
  return placement && placement->SelectionDown(p, shift);
}
void CTextObject::SelectionDrag(Vector2D const& p) {
  if (placement) placement->SelectionDrag(p);
}
void CTextObject::SelectionUp() {
  if (placement) placement->SelectionUp();
}
// The point arrives as x, then y, in 16.16 fixed point, so 98304 becomes 1.5.
bool CTextObject::PointInsideTextBox(long const* fixedPoint) {
  if (!placement) return false;
  return placement->PointInsideTextBox(
      Vector2D(float(fixedPoint[0]) * (1.0f / 65536.0f), float(fixedPoint[1]) * (1.0f / 65536.0f)));
}
// Without a placement the caller gets null bounds, not whatever b held before.
void CTextObject::GetDisplayBounds(DTBounds* b) {
  if (placement) placement->GetDisplayBounds(b);
  else b->Nullify();
}
unsigned CTextObject::GetCharCount() const { return placement ? placement->Count() : 0; }

// True means that the new text was accepted as the request, whatever ChangeTextReally returns.
// Null, a repeat of the last request or a text that is too long gives false and leaves
// requested_text alone.
bool CTextObject::ChangeText(char const* s) {
  if (!s || SameBytes(s, requested_text)) return false;
  // The record holds 1023 bytes; a longer text is refused whole.
  if (std::strlen(s) > std::size_t(kTextBytes)) return false;
  std::strcpy(requested_text, s);
  ChangeTextReally();
  return true;
}

// Replaces the placement's whole text with requested_text, unless text already equals it. An empty
// request just removes the old text, as the loop then has nothing to add.
bool CTextObject::ChangeTextReally() {
  if (!placement || SameBytes(requested_text, text)) return false;
  // Taken while the old text is still laid out and later joined with the new bounds, so that the
  // redraw also covers where the old text stood.
  DTBounds before;
  placement->GetDisplayBounds(&before);
  placement->SetSelection(0, placement->Count());
  if (!placement->Empty()) placement->DeleteSelection();
  // Justified once for the whole text: each character justifying its line again made a long
  // text on a path cost the square of its length (half a minute for 1023 characters).
  placement->HoldJustification(true);
  for (char const* p = requested_text; *p;) {
    // GetNextChar moves p on by one or two bytes, which is why the loop has no step of its own.
    const unsigned code = GetNextChar(p);
    DTBounds dirty;
    placement->AddAnotherCharacter(long(code), dirty, false);
  }
  // The hold has to end before the update and the bounds below, which need the lines in their
  // final places.
  placement->HoldJustification(false);
  placement->UpdateProperties();
  std::strcpy(text, requested_text);
  DTBounds after;
  placement->GetDisplayBounds(&after);
  before.Add(after);
  DrawBounds(before);
  return true;
}

// Returns one character and moves p past it; a pair 0x82 0xA0 gives 0x82A0. The first byte is
// taken without a test, so p must not be at the terminator. A lead byte that comes last is
// returned alone, which leaves the terminator for the caller's loop to find.
unsigned GetNextChar(char const*& p) {
  const auto lead = static_cast<unsigned char>(*p++);
  // A lead byte (of type 2) and the byte after it are one character.
  if (KVIsJapanSystem() && FastCharacterByteType(p - 1) == 2 && *p)
    return unsigned(lead) << 8 | static_cast<unsigned char>(*p++);
  return lead;
}

// ---- font and size ----

int CTextObject::ChangeFont(CFont* f) {
  if (!f) return -1;
  // The result is -1 for a failure, 0 for a font already in use and 1 for a change. Callers test
  // for less than 0, so an unchanged font counts as success.
  if (f == font) return 0;
  font = f;
  font_number = f->Font() ? f->Font()->GetFontNum() : 0;
  if (placement && !placement->SetFont(f)) return -1;
  return 1;
}

// Gives 1 if the named font is now in use, 0 if the first font in the list had to take its place,
// and -1 if no font could be set.
int CTextObject::TryToChangeFont(char const* name) {
  CFont* found = the_font_list && name ? the_font_list->LoadFont(TKVDynamicString(name)) : nullptr;
  if (found) return ChangeFont(found) < 0 ? -1 : 1;
  if (!the_font_list) return -1;
  CQueue* head = &the_font_list->Fonts();
  // The list is a ring through its head. A head that is its own successor means no fonts, and it
  // must not be cast to a CFont.
  if (CQueue::Next(head) == head) return -1;
  auto* first = static_cast<CFont*>(CQueue::Next(head));
  return ChangeFont(first) < 0 ? -1 : 0;
}

// The host's current font comes first, then the one named in the index strings; the alert appears
// only when both fail.
void CTextObject::SetDefaultFont() {
  const auto current = text_host_hooks().current_text_font;
  if (CFont* f = current ? current() : nullptr; f && ChangeFont(f) >= 0) return;
  unsigned char name[256] = {};
  GetIndexString(name, kDefaultFontList, kDefaultFontItem);
  char cname[256];
  // The name is a length byte followed by its characters. The length is at most 255, so the text
  // and its terminator fit in 256 bytes; if name is still zeroed, the length is 0 and no font is
  // looked up.
  std::memcpy(cname, name + 1, name[0]);
  cname[name[0]] = 0;
  CFont* named = the_font_list && name[0] ? the_font_list->LoadFont(TKVDynamicString(cname)) : nullptr;
  if (!named || ChangeFont(named) < 0) host_stop_alert(kAlertTextRefused);
}

// The caller's buffer needs kFontNameBytes + 1 bytes, as a longer name is cut to kFontNameBytes
// and then terminated. Without a font the result is an empty string.
void CTextObject::GetFontName(char* out) const {
  out[0] = 0;
  if (!font || !font->Font()) return;
  TKVDynamicString name;
  font->Font()->GetName(name);
  const uint32_t n =
      name.ByteLength() > uint32_t(kFontNameBytes) ? uint32_t(kFontNameBytes) : name.ByteLength();
  std::memcpy(out, name.GetString(), n);
  out[n] = 0;
}

// Points and pixels are kept in step: this setter derives the pixels, SetPixelSize derives the
// points, and UpdateScaling reads only the pixel size.
bool CTextObject::SetPointSize(float size) {
  point_size = size;
  pixel_size = float(double(size) * PixelsPerPoint(doc));
  UpdateScaling();
  return true;
}

bool CTextObject::SetPixelSize(float size) {
  pixel_size = size;
  point_size = float(double(size) / PixelsPerPoint(doc));
  UpdateScaling();
  return true;
}

// Stores both sizes without calling UpdateScaling, so the placement's matrix does not change here.
void CTextObject::SetDefaultPointSize() {
  const auto current = text_host_hooks().current_point_size;
  point_size = current ? current() : 24.0f;
  pixel_size = float(double(point_size) * PixelsPerPoint(doc));
}

bool CTextObject::SetRatio(float r) {
  ratio = r;
  UpdateScaling();
  return true;
}

bool CTextObject::SetSlant(float s) {
  slant = s;
  UpdateScaling();
  return true;
}

// The angle is stored in any case, but the matrix is rebuilt only when UseRotation allows it.
bool CTextObject::SetAngle(float radians) {
  angle = radians;
  if (UseRotation()) UpdateScaling();
  return true;
}

void CTextObject::UpdateScaling() {
  if (!placement) return;
  const double w = double(pixel_size) * ratio / 12.0;
  const double h = (1.0 - ratio) * double(pixel_size) / 12.0;
  double sx = 1, sy = 1, size = w;
  if (h > w) {
    sx = h != 0 ? w / h : 0;
    size = h;
  } else {
    // At pixel size 0 both w and h are 0, and the test gives a factor of 0 in place of 0 / 0.
    sy = w != 0 ? h / w : 0;
  }
  DTMasterAffine2D m = placement->GetMaster();
  m.scaleX = sx;
  m.scaleY = sy;
  m.scale = size;
  // On a path the curve takes the angle and the matrix gets 0, so the text is not turned by both.
  if (curve_mode != 0) {
    m.angle = 0;
    if (curve) curve->SetRotationAngle(angle);
  } else {
    m.angle = angle;
  }
  m.shear = slant;
  placement->SetMaster(m);
  // Characters cache their bounds as mapped through the old matrix, so these must be dropped once
  // it changes.
  placement->InvalidateCharacterBounds();
  placement->TransformUpdate();
}

// A refusal by the placement raises the alert, but the value stays stored and the result is still
// true. SetLeading works the same way.
bool CTextObject::SetTracking(float t) {
  tracking = t;
  if (placement) {
    if (!placement->SetTracking(t)) host_stop_alert(kAlertTextRefused);
    placement->TransformUpdate();
  }
  return true;
}

bool CTextObject::SetLeading(float l) {
  leading = l;
  if (placement) {
    if (!placement->SetLeading(l)) host_stop_alert(kAlertTextRefused);
    placement->TransformUpdate();
  }
  return true;
}

// False means either no change or a refusal by the placement. Values 0 and 1 pass through and
// anything else reaches the placement as 2.
bool CTextObject::SetJustification(uint8_t j) {
  if (j == justification) return false;
  justification = j;
  if (!placement) return true;
  const char h = j == 0 ? 0 : j == 1 ? 1 : 2;
  if (!placement->SetHJust(h)) {
    host_stop_alert(kAlertTextRefused);
    return false;
  }
  placement->TransformUpdate();
  return true;
}

// ---- opacity, blur, methods, colours ----

bool CTextObject::SetOpacity(float v) {
  if (!Differs(opacity, v)) return false;
  opacity = v;
  if (placement) {
    placement->SetOpacity(v);
    placement->TransformUpdate();
  }
  return true;
}

bool CTextObject::SetShadowOpacity(float v) {
  if (!Differs(shadow_opacity, v)) return false;
  shadow_opacity = v;
  if (placement) {
    placement->SetShadowOpacity(v);
    placement->TransformUpdate();
  }
  return true;
}

bool CTextObject::SetBlurAmplitude(float v) {
  if (!Differs(blur_amplitude, v)) return false;
  blur_amplitude = v;
  UpdateBlur();
  return true;
}

bool CTextObject::SetMotionDirection(float v) {
  if (!Differs(motion_direction, v)) return false;
  motion_direction = v;
  UpdateBlur();
  return true;
}

bool CTextObject::SetShadowBlurAmplitude(float v) {
  if (!Differs(shadow_blur_amplitude, v)) return false;
  shadow_blur_amplitude = v;
  UpdateShadowBlur();
  return true;
}

bool CTextObject::SetShadowMotionDirection(float v) {
  if (!Differs(shadow_motion_direction, v)) return false;
  shadow_motion_direction = v;
  UpdateShadowBlur();
  return true;
}

bool CTextObject::SetBlurMethod(uint8_t m) {
  if (m == blur_method) return false;
  blur_method = m;
  UpdateBlur();
  return true;
}

bool CTextObject::SetShadowBlurMethod(uint8_t m) {
  if (m == shadow_blur_method) return false;
  shadow_blur_method = m;
  UpdateShadowBlur();
  return true;
}

// One amplitude serves both kinds of blur: a non-zero method sends it as the motion amount along
// with the direction, zero sends it as the focus. The other kind is set to 0 each time, or the
// blur of the previous method would stay on.
void CTextObject::UpdateBlur() {
  if (!placement) return;
  if (blur_method != 0) {
    placement->SetFocus(0);
    placement->SetMBAmount(blur_amplitude);
    placement->SetMBAngle(motion_direction);
  } else {
    placement->SetMBAmount(0);
    placement->SetFocus(blur_amplitude);
  }
}

// Makes the same choice as UpdateBlur from the shadow's own method, amplitude and direction.
void CTextObject::UpdateShadowBlur() {
  if (!placement) return;
  if (shadow_blur_method != 0) {
    placement->SetShadowFocus(0);
    placement->SetShadowMBAmount(shadow_blur_amplitude);
    placement->SetShadowMBAngle(shadow_motion_direction);
  } else {
    placement->SetShadowMBAmount(0);
    placement->SetShadowFocus(shadow_blur_amplitude);
  }
}

bool CTextObject::SetCompositeMethod(short m) {
  if (m == composite_method) return false;
  composite_method = m;
  if (placement) {
    placement->SetCompositeMethod(m);
    placement->TransformUpdate();
  }
  return true;
}

bool CTextObject::SetShadowCompositeMethod(short m) {
  if (m == shadow_composite_method) return false;
  shadow_composite_method = m;
  if (placement) {
    placement->SetShadowCompositeMethod(m);
    placement->TransformUpdate();
  }
  return true;
}

// Method 0 requests no shadow, 1 sets both flags, and any other value requests a shadow with the
// second flag off.
bool CTextObject::SetShadowMethod(uint8_t m) {
  if (m == shadow_method) return false;
  shadow_method = m;
  if (placement) {
    placement->SetShadowRequested(m != 0, m == 1);
    placement->ResetShadow();
    placement->Invalidate();
  }
  return true;
}

bool CTextObject::SetColorMethod(uint8_t m) {
  if (m == color_method) return false;
  color_method = m;
  return true;
}

bool CTextObject::SetShadowColorMethod(uint8_t m) {
  if (m == shadow_color_method) return false;
  shadow_color_method = m;
  return true;
}

bool CTextObject::ResetShadowColor() {
  // Worked out first, because the lines below overwrite the very fields it tests.
  const bool changed = shadow_color_method != 0 || shadow_colour.v != 0 || shadow_pattern.IsPattern();
  shadow_color_method = 0;
  shadow_pattern.FreePattern();
  shadow_colour = kPixelBlack;
  if (placement) placement->SetShadowColor(shadow_colour);
  return changed;
}

// A different pixel ends a pattern fill, while setting the same one again keeps it. The placement
// was given the address of body_pattern, so the pattern is emptied in place and the member itself
// stays.
void CTextObject::ColorChange(uint32_t pixel) {
  if (pixel != colour.v) body_pattern.FreePattern();
  colour = CPixel{pixel};
  if (placement) placement->ColorChange(colour);
}

void CTextObject::ShadowColorChange(uint32_t pixel) {
  if (pixel != shadow_colour.v) shadow_pattern.FreePattern();
  shadow_colour = CPixel{pixel};
  if (placement) placement->SetShadowColor(shadow_colour);
}

// ---- the path ----

bool CTextObject::SetCurveMode(uint8_t m) {
  if (m == curve_mode) return false;
  const bool wasCurved = curve_mode != 0;
  curve_mode = m;
  if (curve) curve->SetCurveMode(m);
  // The angle changes hands between matrix and curve only when the mode goes to or from 0. A
  // change from 1 to 2 leaves it with the curve and needs no new matrix.
  if (!(wasCurved && m != 0)) UpdateScaling();
  RedrawCompletelyFloater();
  return true;
}

// A position that the curve does not accept gives false and no redraw.
bool CTextObject::SetTextOffset(float position) {
  if (!curve || !curve->SetTextPos(position)) return false;
  RedrawCompletelyFloater();
  return true;
}

float CTextObject::GetTextOffset() const { return curve ? curve->GetTextPos() : 0; }

// ---- position ----

void CTextObject::GetCenter(Vector2D& c) const {
  c = Vector2D(0, 0);
  if (placement) placement->GetCenter(c);
}

// Maps the origin through the curve, where the other overload asks the placement. Floor rounds
// down on both sides of zero, so -0.5 becomes -1, where a cast would give 0.
void CTextObject::GetCenter(Point& c) const {
  Vector2D at(0, 0);
  if (curve) curve->Transform(Vector2D(0, 0), at, Vector2D(0, 0));
  c.h = short(std::floor(at.x));
  c.v = short(std::floor(at.y));
}

void CTextObject::SetCenter(Vector2D const& c) {
  if (!placement) return;
  placement->MoveBezier(c);
  placement->TransformUpdate();
}

// The placement's own position is zeroed first, so that p alone decides where the path is moved.
void CTextObject::SetPosition(Point const& p) {
  if (!placement) return;
  placement->SetPosition(Vector2D(0, 0));
  placement->MoveBezier(Vector2D(float(p.h), float(p.v)));
  placement->TransformUpdate();
}

// Point lists the vertical part first, hence y before x. The sum is cut toward zero: a centre at x
// 10.75 moved by 3 lands on 13.
void CTextObject::MovePosition(Point const& delta) {
  if (delta.h == 0 && delta.v == 0) return;
  Vector2D c;
  GetCenter(c);
  SetPosition(Point{short(std::trunc(c.y + delta.v)), short(std::trunc(c.x + delta.h))});
}

// Moves the text by the distance between its centre and the middle of the layer's bounds, in whole
// pixels: a top of 0 and a bottom of 101 give 50.
void CTextObject::ResetPosition() {
  if (!owner || !placement) return;
  const Point middle{short((owner->bounds.top + owner->bounds.bottom) / 2),
                     short((owner->bounds.left + owner->bounds.right) / 2)};
  Point at;
  GetCenter(at);
  if (middle.h != at.h || middle.v != at.v)
    MovePosition(Point{short(middle.v - at.v), short(middle.h - at.h)});
}

void CTextObject::SetShadowPosition(Point const& p) {
  shadow_position = p;
  if (placement) {
    placement->SetShadowOffset(Vector2D(float(p.h), float(p.v)));
    placement->TransformUpdate();
  }
}

void CTextObject::ResetShadowPosition() {
  // Even when the stored position is already 4, 4 the placement is told again, since its offset
  // can differ: SetShadowOffset changes the placement alone.
  if (shadow_position.h != 4 || shadow_position.v != 4) SetShadowPosition(Point{4, 4});
  else if (placement) placement->SetShadowOffset(Vector2D(4, 4));
}

// The placement keeps the fractional offset and shadow_position a rounded copy, so 2.5 is stored
// as 3. Reading the offset back after the move stops rounding errors from building up over many
// small moves.
void CTextObject::MoveShadowOffset(Vector2D const& d) {
  if (!placement) return;
  placement->TranslateShadow(d);
  Vector2D o;
  placement->GetShadowOffset(o);
  shadow_position = Point{short(std::lround(o.y)), short(std::lround(o.x))};
  placement->TransformUpdate();
}

// The rounded position serves only when there is no placement to give the exact offset.
void CTextObject::GetShadowOffset(Vector2D& o) const {
  o = Vector2D(float(shadow_position.h), float(shadow_position.v));
  if (placement) placement->GetShadowOffset(o);
}

void CTextObject::SetShadowOffset(Vector2D const& o) {
  if (placement) placement->SetShadowOffset(o);
}
