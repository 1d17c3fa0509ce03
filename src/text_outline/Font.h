// CFont: one outline font as fixed-point contours (loaded once per character, in units of the
// font size) and as anti-aliased glyph bitmaps, cached per character, pixel size and horizontal
// sub-pixel phase. On a Japanese system (two-byte mode) characters are drawn straight from their
// outlines instead.
#pragma once

#include <cstdint>

#include "kvcore/fonts/KVFont.h"
#include "raster/math/Geometry.h"
#include "raster/Picture.h"
#include "text_outline/Queue.h"
#include "text_outline/ScanConverter.h"
#include "text_outline/Shape.h"

class CFont;
class CFontList;
class CScaledBitmapCache;

// A character's metrics in 16.16 units of the font size; the origin is always (0, 0).
struct TCharacterMetrics {
  int32_t originX, originY;
  int32_t advanceX, advanceY;
};

// A cached glyph bitmap: one block from the raster engine's allocator, a list element (in the
// font's bitmap queue) followed by its pixels.
struct TGlyphBitmap : CQueue {
  CScaledBitmapCache* owner;  // null while being built
  int16_t phase;
  int32_t capacity;  // pixels, a multiple of 16
  CRect rect;        // pixels, relative to the glyph origin at its size and phase
  unsigned char* Pixels() { return reinterpret_cast<unsigned char*>(this + 1); }
};

// The bitmaps of one character at one pixel size, one per horizontal phase.
class CScaledBitmapCache : public CQueue {
 public:
  int32_t size = 0;  // 16.16 pixels per unit: the font size in pixels
  TGlyphBitmap* bitmaps[8] = {};
};

struct CCharCacheElement {
  CFont* font;
  int32_t loaded;
  CQueue contours;  // top-level contours, holes as their children
  TCharacterMetrics metrics;
  CBounds bounds;       // in units of the font size
  CQueue scaledCaches;  // newest first

  void Init();
  void Term();
  bool LoadOutline(long c, CFont* font);
};

// The state of one outline load.
struct TShapeContext {
  CShape* shape;
  TOutlinePoint last;
  CQueue* list;
  float scale;
};

// The most bitmaps a font keeps, and the most pixels of one bitmap.
inline constexpr int32_t kOneByteBitmapLimit = 1000;
inline constexpr int32_t kTwoByteBitmapLimit = 8000;
inline constexpr int32_t kGlyphPixelLimit = 32767;

class CFont : public CQueue {
 public:
  CFont(TKVFont* font, CScanConverterBase* converter, CFontList* owner);
  ~CFont() override;

  bool ReferenceCharacter(long c);
  CCharCacheElement* CharCacheElementPointer(long c);
  CQueue* BeginUsingShapes(long c);
  void EndUsingShapes(long) {}
  void GetMetrics(long c, TCharacterMetrics& metrics);
  int32_t GetKerningOffset(long a, long b);
  TGlyphBitmap* GetCharacterBitmap(long c, long size, CFixedPoint2& position, short& x);
  TGlyphBitmap* BuildCachedBitmap(long c, long size, short phase, short shift);
  void CachedDrawCharacter(CPicture* picture, long c, long size, CFixedPoint2& position, CPixel colour,
                           long opacity, short method, CRect* clip);
  // Whether the face has the letters of the script (true when the script is not known here).
  bool WorksWithScript(short script);
  // Roman, unless the face lacks Latin letters: then the first script whose letters it has.
  short GetFontScript();

  TKVFont* Font() const { return font_; }
  // Stands for `face` from now on, a face of the same file and index (its glyphs stay good).
  void TakeFace(TKVFont* face);
  bool TwoByte() const { return twoByte_; }
  int32_t BitmapCount() const { return bitmapCount_; }
  CScanConverterBase* Converter() const { return converter_; }
  // How many bitmaps were rendered (not found in the cache) since the font was made.
  long BitmapsBuilt() const { return built_; }

 private:
  void FreeBitmap(TGlyphBitmap* bitmap);
  void ReleaseFromQueue(TGlyphBitmap* bitmap);
  bool FaceHas(uint32_t character);

  TKVFont* font_;
  CCharCacheElement* oneByte_ = nullptr;
  bool twoByte_;
  CCharCacheElement** pages_ = nullptr;
  CFontList* owner_;
  CScanConverterBase* converter_;
  CQueue bitmapQueue_;
  int32_t bitmapCount_ = 0;
  long built_ = 0;
  void* charset_ = nullptr;  // the face's character set, asked of fontconfig on first use
  bool charsetAsked_ = false;
};

// The outline callbacks handed to TKVFont::SetCallBacks, in this order.
long OutlineBegin(TOutlinePoint const& start, bool cubic, void* context);
long OutlineLineTo(TOutlinePoint const& end, void* context);
long OutlineCurveTo(TOutlinePoint const& control, TOutlinePoint const& end, void* context);
long OutlineBezier(TOutlinePoint const& c1, TOutlinePoint const& c2, TOutlinePoint const& end, void* context);
long OutlineEnd(void* context);
