/*
 * Turns the characters of a face into fixed-point contours and draws them, from cached 8-bit masks
 * in one-byte mode and straight from the contours in two-byte mode. CharCacheElementPointer is the
 * common entry: it makes the tables on demand and runs LoadOutline, whose callbacks build one
 * CShape at a time through a TShapeContext. In one-byte mode a drawn character then passes through
 * GetCharacterBitmap and, on a miss, BuildCachedBitmap. A bitmap hangs both in bitmapQueue_ and in
 * a phase slot of its CScaledBitmapCache. Script questions are answered from a fontconfig
 * character set.
 */
#include "text_outline/Font.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <new>
#include <string>

#include "kvcore/strings/KVTextEncoding.h"
#include "raster/math/FixedConversions.h"
#include "raster/Mask8.h"
#include "raster/MemoryHelpers.h"
#include "text_outline/FontList.h"
#include "text_outline/OutlineRender.h"

namespace {

CFixedPoint2 FixedPoint(TOutlinePoint const& p, float scale) {
  // Font outlines grow upwards, the raster downwards.
  return CFixedPoint2(DoubleToFixed(p.x * scale), DoubleToFixed(-p.y * scale));
}

// Phase bits by pixel size: more phases at small sizes for even spacing.
short PhaseBits(long size) {
  // Sizes are 16.16 pixels: up to 10 pixels there are 8 phases, up to 16 four, up to 22 two, above
  // that one. Three bits is the most that the eight slots of CScaledBitmapCache::bitmaps can take.
  if (size <= 0xA0000) return 3;
  if (size <= 0x100000) return 2;
  if (size <= 0x160000) return 1;
  return 0;
}

CAffine2D Scaled(long size, int32_t dx, int32_t dy) {
  CAffine2D t;
  t.Init(size, 0, 0, size, dx, dy);
  return t;
}

// Letters that a face covering the script has; the script numbers are the system's.
struct ScriptLetters {
  short script;
  uint32_t letters[3];
};
// Row order matters: GetFontScript returns the first row after Roman whose three letters are all
// there. The two Chinese rows differ only in their middle letter.
constexpr ScriptLetters kScriptLetters[] = {
    {0, {'A', 'a', 'z'}},            // Roman
    {1, {0x3042, 0x30A2, 0x65E5}},   // Japanese: hiragana, katakana, a kanji
    {2, {0x4E2D, 0x570B, 0x5B57}},   // traditional Chinese
    {3, {0xD55C, 0xAE00, 0x1100}},   // Korean
    {4, {0x0627, 0x0628, 0x062A}},   // Arabic
    {5, {0x05D0, 0x05D1, 0x05D2}},   // Hebrew
    {6, {0x0391, 0x03B1, 0x03C9}},   // Greek
    {7, {0x0410, 0x0430, 0x044F}},   // Cyrillic
    {21, {0x0E01, 0x0E02, 0x0E04}},  // Thai
    {25, {0x4E2D, 0x56FD, 0x5B57}},  // simplified Chinese
};

}  // namespace

void CCharCacheElement::Init() {
  font = nullptr;
  loaded = 0;
  contours.Init();
  metrics = {};
  bounds.Nullify();
  scaledCaches.Init();
}

long OutlineBegin(TOutlinePoint const& start, bool, void* context) {
  auto* ctx = static_cast<TShapeContext*>(context);
  delete ctx->shape;  // a contour left unfinished is lost
  ctx->shape = new (std::nothrow) CShape();
  if (!ctx->shape) return 0;
  ctx->shape->AddStart();
  ctx->shape->AddMoveTo(FixedPoint(start, ctx->scale));
  ctx->last = start;
  return 0;
}

// Lines and quadratic curves end up here too, so the segments of a contour are all cubics.
long OutlineBezier(TOutlinePoint const& c1, TOutlinePoint const& c2, TOutlinePoint const& end,
                   void* context) {
  auto* ctx = static_cast<TShapeContext*>(context);
  ctx->last = end;
  if (ctx->shape)
    ctx->shape->AddCurveTo(FixedPoint(c1, ctx->scale), FixedPoint(c2, ctx->scale),
                           FixedPoint(end, ctx->scale));
  return 0;
}

long OutlineLineTo(TOutlinePoint const& end, void* context) {
  auto* ctx = static_cast<TShapeContext*>(context);
  // The control points fall on the ends of the line, so the cubic is the straight segment itself.
  OutlineBezier(ctx->last, end, end, context);
  return 0;
}

long OutlineCurveTo(TOutlinePoint const& q, TOutlinePoint const& end, void* context) {
  auto* ctx = static_cast<TShapeContext*>(context);
  const TOutlinePoint l = ctx->last;
  TOutlinePoint c1, c2;
  // Raises the quadratic to the same curve as a cubic: from (0, 0) over (3, 3) to (6, 0) the
  // controls become (2, 2) and (4, 2).
  c1.x = l.x + 2.0f / 3.0f * (q.x - l.x);
  c1.y = l.y + 2.0f / 3.0f * (q.y - l.y);
  c2.x = c1.x + (end.x - l.x) / 3.0f;
  c2.y = c1.y + (end.y - l.y) / 3.0f;
  OutlineBezier(c1, c2, end, context);
  return 0;
}

long OutlineEnd(void* context) {
  auto* ctx = static_cast<TShapeContext*>(context);
  if (!ctx->shape) return 0;
  CShape* contour = ctx->shape;
  // From here the list owns the contour; a pointer left behind would be deleted by the next
  // OutlineBegin or by LoadOutline.
  ctx->shape = nullptr;
  contour->AddEnd();
  QueueInsert(ctx->list, contour, 0);
  return 0;
}

// Returns true in all cases: a character without contours is marked loaded with an empty list and
// null bounds, and is not asked of the face again. Dividing by the face size lets one load serve
// all pixel sizes.
bool CCharCacheElement::LoadOutline(long c, CFont* owner) {
  font = owner;
  contours.Init();
  TKVFont* face = owner->Font();
  const float size = face->GetSize();
  TShapeContext ctx{nullptr, {}, &contours, size > 0 ? 1.0f / size : 1.0f};
  face->SetCallBacks(OutlineBegin, OutlineLineTo, OutlineCurveTo, OutlineBezier, OutlineEnd);
  TKVCharacterMetrics m;
  face->BuildOutline((unsigned short)c, m, &ctx);
  delete ctx.shape;  // an outline that never ended its last contour
  metrics = {0, 0, DoubleToFixed(m.advance.x * ctx.scale), DoubleToFixed(-m.advance.y * ctx.scale)};
  bounds.Nullify();
  // Contours with null bounds are left out; if none has bounds the union stays null, which
  // BuildCachedBitmap takes as an empty glyph.
  for (CQueue* q = contours.Begin(); q != contours.End(); q = q->next) {
    CBounds const& b = static_cast<CShape*>(q)->bounds;
    if (!b.Null()) bounds.Add(b);
  }
  loaded = 1;
  return true;
}

void CCharCacheElement::Term() {
  if (!loaded) return;
  while (!scaledCaches.Empty()) {
    auto* cache = static_cast<CScaledBitmapCache*>(scaledCaches.Begin());
    CQueue::Remove(cache);
    delete cache;  // its bitmaps are freed by the font before
  }
  while (!contours.Empty()) {
    CQueue* contour = contours.Begin();
    CQueue::Remove(contour);
    delete contour;
  }
  loaded = 0;
}

CFont::CFont(TKVFont* font, CScanConverterBase* converter, CFontList* owner)
    : font_(font), twoByte_(KVIsJapanSystem()), owner_(owner), converter_(converter) {
  if (font_) font_->AddRef();
}

void CFont::TakeFace(TKVFont* face) {
  if (face == font_) return;
  if (face) face->AddRef();
  if (font_) font_->Release();
  font_ = face;
}

// Unlinking and counting go together: bitmapCount_ is the length of bitmapQueue_, which
// BuildCachedBitmap holds against its limit.
void CFont::ReleaseFromQueue(TGlyphBitmap* bitmap) {
  CQueue::Remove(bitmap);
  --bitmapCount_;
}

// The bitmap was placed in a block from SMmalloc, so it is destroyed by hand and the block given
// back. The slot in its owner is not touched; callers clear it.
void CFont::FreeBitmap(TGlyphBitmap* bitmap) {
  ReleaseFromQueue(bitmap);
  bitmap->~TGlyphBitmap();
  SMmfree(reinterpret_cast<char*>(bitmap));
}

CFont::~CFont() {
  auto termAll = [this](CCharCacheElement* elements) {
    for (int i = 0; i < 256; ++i) {
      CCharCacheElement& e = elements[i];
      // Caches are only added to loaded elements, so the others hold nothing. Bitmaps go first,
      // since Term deletes the caches through which they are found.
      if (!e.loaded) continue;
      for (CQueue* q = e.scaledCaches.Begin(); q != e.scaledCaches.End(); q = q->next)
        for (TGlyphBitmap*& b : static_cast<CScaledBitmapCache*>(q)->bitmaps)
          if (b) {
            FreeBitmap(b);
            b = nullptr;
          }
      e.Term();
    }
    delete[] elements;
  };
  if (oneByte_) termAll(oneByte_);
  if (pages_) {
    for (int p = 0; p < 256; ++p)
      if (pages_[p]) termAll(pages_[p]);
    delete[] pages_;
  }
  if (charset_) FcCharSetDestroy(static_cast<FcCharSet*>(charset_));
  if (font_) font_->Release();
}

bool CFont::ReferenceCharacter(long c) { return CharCacheElementPointer(c) != nullptr; }

// Two-byte characters are split: 0x3042 is element 0x42 of page 0x30, and only pages in use are
// made. Null means out of range or no memory. The arrays are never moved, so the pointer holds as
// long as the font.
CCharCacheElement* CFont::CharCacheElementPointer(long c) {
  auto makeElements = []() -> CCharCacheElement* {
    auto* elements = new (std::nothrow) CCharCacheElement[256];
    if (elements)
      for (int i = 0; i < 256; ++i) elements[i].Init();
    return elements;
  };
  CCharCacheElement* element;
  if (!twoByte_) {
    if (c < 0 || c > 255) return nullptr;
    if (!oneByte_ && !(oneByte_ = makeElements())) return nullptr;
    element = &oneByte_[c];
  } else {
    if (c < 0 || c > 65535) return nullptr;
    if (!pages_) {
      // The parentheses zero the page pointers, which the test of page below needs.
      pages_ = new (std::nothrow) CCharCacheElement*[256]();
      if (!pages_) return nullptr;
    }
    CCharCacheElement*& page = pages_[(c >> 8) & 255];
    if (!page && !(page = makeElements())) return nullptr;
    element = &page[c & 255];
  }
  if (!element->loaded && !element->LoadOutline(c, this)) return nullptr;
  return element;
}

CQueue* CFont::BeginUsingShapes(long c) {
  CCharCacheElement* e = CharCacheElementPointer(c);
  return e ? &e->contours : nullptr;
}

void CFont::GetMetrics(long c, TCharacterMetrics& metrics) {
  CCharCacheElement* e = CharCacheElementPointer(c);
  metrics = e ? e->metrics : TCharacterMetrics{};
}

int32_t CFont::GetKerningOffset(long a, long b) {
  if (twoByte_ || !font_) return 0;
  const float size = font_->GetSize();
  if (size <= 0) return 0;
  return DoubleToFixed(font_->FindKerning((unsigned short)a, (unsigned short)b) / size);
}

TGlyphBitmap* CFont::GetCharacterBitmap(long c, long size, CFixedPoint2& position, short& x) {
  CCharCacheElement* e = CharCacheElementPointer(c);
  if (!e) return nullptr;
  const short s = PhaseBits(size);
  CScaledBitmapCache* cache = nullptr;
  for (CQueue* q = e->scaledCaches.Begin(); q != e->scaledCaches.End(); q = q->next)
    if (static_cast<CScaledBitmapCache*>(q)->size == size) {
      cache = static_cast<CScaledBitmapCache*>(q);
      break;
    }
  if (!cache) {
    cache = new (std::nothrow) CScaledBitmapCache();
    if (!cache) return nullptr;
    cache->size = int32_t(size);
    e->scaledCaches.PushFront(cache);
  }
  // Rounds x to the nearest phase and splits it. With s = 2, 10.3 gives p = 41, so x = 10 and
  // phase 1 (10.25); 10.9 gives 44, which carries to x = 11, phase 0; -0.25 gives -1, so x = -1
  // and phase 3.
  const int64_t p = ((int64_t(position.x) << s) + 32768) >> 16;
  x = short(p >> s);
  const short phase = short(p & ((1 << s) - 1));
  if (TGlyphBitmap* b = cache->bitmaps[phase]) return b;
  TGlyphBitmap* b = BuildCachedBitmap(c, size, phase, s);
  // A failed build leaves the slot null, so the next call tries again. The owner set below lets an
  // eviction find and clear this slot.
  cache->bitmaps[phase] = b;
  if (b) b->owner = cache;
  return b;
}

TGlyphBitmap* CFont::BuildCachedBitmap(long c, long size, short phase, short shift) {
  CCharCacheElement* e = CharCacheElementPointer(c);
  if (!e) return nullptr;
  CAffine2D t = Scaled(size, int32_t((long(phase) << 16) >> shift), 0);
  CRect r(0, 0, 0, 0);
  if (!e->bounds.Null()) {
    CBounds b = e->bounds;
    t.TransformBounds(&b);
    b.ConvertToRect(r);
  }
  // Counted in 32 bits: a glyph of 65536 pixels or more must not wrap to a small block.
  const int64_t pixels = int64_t(std::max(0, r.bottom - r.top)) * std::max(0, r.right - r.left);
  if (pixels > kGlyphPixelLimit) return nullptr;

  TGlyphBitmap* bitmap = nullptr;
  const int32_t limit = twoByte_ ? kTwoByteBitmapLimit : kOneByteBitmapLimit;
  // At the limit the first bitmap with enough room is taken over and moved to the back. The queue
  // is in order of building, not of use, since a cache hit moves nothing. When none is big enough,
  // the oldest is freed and a new block made, so the count stays at the limit.
  if (bitmapCount_ >= limit) {
    for (CQueue* q = bitmapQueue_.Begin(); q != bitmapQueue_.End(); q = q->next) {
      auto* candidate = static_cast<TGlyphBitmap*>(q);
      if (candidate->capacity < pixels) continue;
      CQueue::Remove(q);
      bitmapQueue_.PushBack(q);
      if (candidate->owner) candidate->owner->bitmaps[candidate->phase] = nullptr;
      bitmap = candidate;
      break;
    }
    if (!bitmap && bitmapCount_ > 0) {
      auto* oldest = static_cast<TGlyphBitmap*>(bitmapQueue_.Begin());
      if (oldest->owner) oldest->owner->bitmaps[oldest->phase] = nullptr;
      FreeBitmap(oldest);
    }
  }
  if (!bitmap) {
    // Rounded up to 16, so 130 pixels get 144 and the block can later take a slightly larger
    // glyph.
    const int32_t capacity = int32_t((pixels + 15) & ~int64_t(15));
    char* block = SMmalloc(long(sizeof(TGlyphBitmap)) + capacity);
    if (!block) return nullptr;
    bitmap = new (block) TGlyphBitmap();
    bitmap->capacity = capacity;
    bitmapQueue_.PushBack(bitmap);
    ++bitmapCount_;
  }
  bitmap->owner = nullptr;
  bitmap->phase = phase;
  bitmap->rect = r;
  ++built_;
  // An empty glyph is still returned, so it is cached and not built again.
  if (pixels == 0) return bitmap;
  const short height = short(r.bottom - r.top), width = short(r.right - r.left);
  // A reused block still holds the former glyph.
  std::fill_n(bitmap->Pixels(), pixels, 0);
  CMask8 mask;
  mask.Init(height, width, bitmap->Pixels());
  // Shifts the outline so that the corner of r falls on mask pixel (0, 0): left = -2 moves it two
  // pixels right.
  t.tx -= r.left << 16;
  t.ty -= r.top << 16;
  CRect whole(0, 0, height, width);
  for (CQueue* q = e->contours.Begin(); q != e->contours.End(); q = q->next)
    RenderShapeIntoMask8(converter_, static_cast<CShape*>(q), &t, &mask, &whole);
  return bitmap;
}

void CFont::CachedDrawCharacter(CPicture* picture, long c, long size, CFixedPoint2& position, CPixel colour,
                                long opacity, short method, CRect* clip) {
  TCharacterMetrics m;
  // Captures m by reference, so m must be filled before the call. Advances are per unit of font
  // size: 0.5 at 12 pixels moves 6.
  const auto advance = [&] {
    position.x += ZFixMul(m.advanceX, int32_t(size));
    position.y += ZFixMul(m.advanceY, int32_t(size));
  };
  CRect whole(0, 0, short(picture->Height()), short(picture->Width()));
  if (twoByte_) {
    CCharCacheElement* e = CharCacheElementPointer(c);
    if (!e) return;
    if (c != 13 && c != 32) {
      CAffine2D t = Scaled(size, position.x, position.y);
      for (CQueue* q = e->contours.Begin(); q != e->contours.End(); q = q->next) {
        auto* contour = static_cast<CShape*>(q);
        contour->colour = colour;
        contour->opacity = int32_t(opacity);
        RenderShapeIntoPicture(converter_, contour, method, &t, picture, clip ? clip : &whole);
      }
    }
    m = e->metrics;
    advance();
    return;
  }
  if (c == 32) {
    CCharCacheElement* e = CharCacheElementPointer(c);
    if (!e) return;
    m = e->metrics;
    advance();
    return;
  }
  short x;
  TGlyphBitmap* bitmap = GetCharacterBitmap(c, size, position, x);
  if (!bitmap) return;
  m = CharCacheElementPointer(c)->metrics;
  CRect glyph = bitmap->rect;
  // Only x has sub-pixel phases; y goes to the nearest whole pixel, 10.5 to 11.
  const int32_t dy = (position.y + 32768) >> 16;
  glyph.left += x;
  glyph.right += x;
  glyph.top += dy;
  glyph.bottom += dy;
  CRect target = whole;
  if (clip) target.Intersect(*clip);
  CRect overlap = glyph;
  overlap.Intersect(target);
  if (!overlap.Null() && overlap.right > overlap.left && overlap.bottom > overlap.top) {
    CMask8 bits;
    bits.Init(short(glyph.bottom - glyph.top), short(glyph.right - glyph.left), bitmap->Pixels());
    CMask8 bitsPart;
    // glyph and overlap are both in picture coordinates, so the mask part and the picture part
    // cover the same pixels.
    bits.SubSlice(&glyph, &overlap, &bitsPart);
    CPicture part;
    picture->SubSlice(&whole, &overlap, &part);
    bitsPart.Composite(&part, colour, method, int32_t(opacity));
  }
  advance();
}

bool CFont::FaceHas(uint32_t character) {
  if (!charsetAsked_) {
    // Set first, so a face without a character set is asked only once and then lacks all letters.
    charsetAsked_ = true;
    if (font_ && font_->FaceFile().ByteLength() != 0) {
      const std::string file(font_->FaceFile().StrGet(), font_->FaceFile().ByteLength());
      // fontconfig's cached list knows the listed faces: the file is read only for others.
      if (owner_) charset_ = owner_->CachedCharset(file, int(font_->FaceIndex()));
      int count = 0;
      if (!charset_)
        if (FcPattern* p = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.c_str()),
                                           int(font_->FaceIndex()), nullptr, &count)) {
          FcCharSet* set = nullptr;
          // The set belongs to the pattern destroyed next, so a copy is kept; the destructor of
          // CFont frees it.
          if (FcPatternGetCharSet(p, FC_CHARSET, 0, &set) == FcResultMatch) charset_ = FcCharSetCopy(set);
          FcPatternDestroy(p);
        }
    }
  }
  return charset_ && FcCharSetHasChar(static_cast<FcCharSet*>(charset_), character);
}

bool CFont::WorksWithScript(short script) {
  for (ScriptLetters const& row : kScriptLetters) {
    if (row.script != script) continue;
    // Called only to have charset_ filled; its answer is not used.
    FaceHas(0);
    if (!charset_) return true;  // nothing known of the face: as for a script not known here
    return std::all_of(std::begin(row.letters), std::end(row.letters),
                       [this](uint32_t ch) { return FaceHas(ch); });
  }
  return true;
}

// A face of which nothing is known passes the Roman test and gives 0; so does one that fits no
// row.
short CFont::GetFontScript() {
  if (WorksWithScript(0)) return 0;
  for (ScriptLetters const& row : kScriptLetters)
    if (row.script != 0 && WorksWithScript(row.script)) return row.script;
  return 0;
}
