// Outlines, metrics and kerning of the listed faces through FreeType.

#include "kvcore/fonts/KVFontOutline.h"

#include FT_FONT_FORMATS_H

#include <cstring>
#include <map>
#include <new>
#include <string>

#include "kvcore/fonts/FreeTypeLibrary.h"
#include "kvcore/fonts/KVFontBackend.h"
#include "kvcore/strings/KVTextEncoding.h"

namespace {

// --- Faces ---------------------------------------------------------------------------------

// Faces stay open for the process's life: the list is built once and its faces are used again
// and again. The cache lives on the heap so that nothing is closed while exit handlers run.
FT_Face FaceOf(TKVFont const& font) {
  static auto* cache = new std::map<std::string, FT_Face>;
  // These cases return before the cache is touched, so a font that gets its file or implementation
  // later can still be opened.
  if (font.FontImp() != kKVFontImpFreeType || font.FaceFile().ByteLength() == 0 || !KVFreeTypeLibrary())
    return nullptr;
  std::string const path(font.FaceFile().StrGet(), font.FaceFile().ByteLength());
  // The index keeps the faces of one collection file apart. Size is not part of the key: fonts of
  // different sizes share one FT_Face, which works because nothing here sets a size on it.
  std::string const key = path + '\n' + std::to_string(font.FaceIndex());
  auto found = cache->find(key);
  // May be a stored null: a face that failed once is not opened again.
  if (found != cache->end()) return found->second;
  FT_Face face = nullptr;
  if (FT_New_Face(KVFreeTypeLibrary(), path.c_str(), FT_Long(font.FaceIndex()), &face) != 0) face = nullptr;
  // Scale and FindKerning divide by units_per_EM, so a face with zero units must not get past this
  // point.
  if (face && (!FT_IS_SCALABLE(face) || face->units_per_EM == 0)) {
    FT_Done_Face(face);
    face = nullptr;
  }
  (*cache)[key] = face;
  return face;
}

// The answer only becomes the cubic flag of the begin call-back; an unknown format counts as
// quadratic.
bool HasCubicOutlines(FT_Face face) {
  char const* format = FT_Get_Font_Format(face);
  return format && (std::strcmp(format, "CFF") == 0 || std::strcmp(format, "Type 1") == 0 ||
                    std::strcmp(format, "CID Type 1") == 0);
}

// Codes up to 255 are bytes of the system encoding, larger ones Unicode code points.
FT_ULong CodePoint(unsigned short code) {
  if (code > 255) return code;
  char const byte = char(code);
  std::u16string unicode;
  // A byte that does not decode to exactly one UTF-16 unit is used as the code point itself.
  if (KVDecodeToUTF16(std::string_view(&byte, 1), KVSystemTextEncoding(), unicode) && unicode.size() == 1)
    return unicode[0];
  return code;
}

// Points per font unit: at size 72 with 2048 units per em, an advance of 1024 units becomes 36
// points.
float Scale(TKVFont const& font, FT_Face face) { return font.Size() / float(face->units_per_EM); }

// --- Outline walk --------------------------------------------------------------------------

struct Walk {
  KVOutlineCallbacks const& callbacks;
  void* context;
  float scale;
  bool cubic;
  // True between a begin call-back and its end.
  bool open = false;
  TOutlinePoint current;
  // The first non-zero answer of a call-back, handed to the caller unchanged.
  long status = 0;
};

TOutlinePoint Point(FT_Vector const* v, Walk const& walk) {
  return {float(v->x) * walk.scale, float(v->y) * walk.scale};
}

// Keeps the first failing status; FreeType stops when a step answers non-zero.
int Step(Walk& walk, long status) {
  // FreeType only needs a non-zero int to stop; the full long is kept in the walk so that
  // narrowing cannot lose it.
  if (status == 0) return 0;
  walk.status = status;
  return 1;
}

long EndContour(Walk& walk) {
  if (!walk.open) return 0;
  // Cleared before the call, so a contour is ended once even when the end call-back fails.
  walk.open = false;
  return walk.callbacks.end ? walk.callbacks.end(walk.context) : 0;
}

int MoveTo(FT_Vector const* to, void* user) {
  Walk& walk = *static_cast<Walk*>(user);
  // FreeType announces no contour ends, so each move closes the contour before it. If that end
  // call-back stops the outline, no new contour begins.
  if (Step(walk, EndContour(walk))) return 1;
  walk.current = Point(to, walk);
  walk.open = true;
  return Step(walk, walk.callbacks.begin ? walk.callbacks.begin(walk.current, walk.cubic, walk.context) : 0);
}

int LineTo(FT_Vector const* to, void* user) {
  Walk& walk = *static_cast<Walk*>(user);
  TOutlinePoint const p = Point(to, walk);
  // Drops lines of no length, such as the closing line of a contour that already ended on its
  // start. Equal font units scale to equal floats, so exact comparison is enough.
  if (p.x == walk.current.x && p.y == walk.current.y) return 0;
  walk.current = p;
  return Step(walk, walk.callbacks.line ? walk.callbacks.line(p, walk.context) : 0);
}

int ConicTo(FT_Vector const* control, FT_Vector const* to, void* user) {
  Walk& walk = *static_cast<Walk*>(user);
  // Kept up to date by curves too, because the next LineTo compares its end with this point.
  walk.current = Point(to, walk);
  return Step(walk, walk.callbacks.curve
                        ? walk.callbacks.curve(Point(control, walk), walk.current, walk.context)
                        : 0);
}

int CubicTo(FT_Vector const* c1, FT_Vector const* c2, FT_Vector const* to, void* user) {
  Walk& walk = *static_cast<Walk*>(user);
  walk.current = Point(to, walk);
  return Step(walk, walk.callbacks.bezier
                        ? walk.callbacks.bezier(Point(c1, walk), Point(c2, walk), walk.current, walk.context)
                        : 0);
}

// --- Kerning -------------------------------------------------------------------------------

class TKVFreeTypeKerning : public TKVKerning {
 public:
  using TKVKerning::TKVKerning;

  float FindKerning(unsigned short left, unsigned short right) override {
    // The pair 0, 0 asks for the adjustment alone and does not open the face.
    if (left == 0 && right == 0) return fAdjustment;
    if (!fLoaded) {
      // Set before the attempt, so a face that cannot be opened or has no kerning is tried only
      // once.
      fLoaded = true;
      FT_Face face = fFont ? FaceOf(*fFont) : nullptr;
      if (face && FT_HAS_KERNING(face)) fFace = face;
    }
    if (!fFace) return fAdjustment;
    FT_Vector kern{0, 0};
    const FT_UInt a = FT_Get_Char_Index(fFace, CodePoint(left));
    const FT_UInt b = FT_Get_Char_Index(fFace, CodePoint(right));
    if (FT_Get_Kerning(fFace, a, b, FT_KERNING_UNSCALED, &kern) != 0) return fAdjustment;
    // Unscaled kerning is in font units: -100 in a face of 1000 units per em is -0.1 em, before
    // the adjustment. Only the horizontal part is used.
    return float(kern.x) / float(fFace->units_per_EM) + fAdjustment;
  }

 private:
  FT_Face fFace = nullptr;  // null: the face has no 'kern' table
};

}  // namespace

long KVDecomposeOutline(FT_Outline const& outline, bool cubic, float scale,
                        KVOutlineCallbacks const& callbacks, void* context) {
  static constexpr FT_Outline_Funcs kFuncs = {MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
  Walk walk{callbacks, context, scale, cubic, false, {}, 0};
  const FT_Error error = FT_Outline_Decompose(const_cast<FT_Outline*>(&outline), &kFuncs, &walk);
  // Must come before the error check: a call-back that stops the walk also makes FreeType report
  // an error, and its own status would be lost.
  if (walk.status != 0) return walk.status;
  if (error != 0) return long(kKVErrNoOutline);
  // No move follows the last contour, so it is closed here. An outline without contours makes no
  // call-backs and returns 0.
  return EndContour(walk);
}

long SysDepBuildOutline(unsigned short charCode, TKVFont const& font, KVOutlineCallbacks const& callbacks,
                        TKVCharacterMetrics& metrics, void* context) {
  FT_Face face = FaceOf(font);
  if (!face) return long(kKVErrNoOutline);
  // A character the face lacks gives glyph 0, so the face's missing-character shape is drawn and
  // no error is returned.
  const FT_UInt glyph = FT_Get_Char_Index(face, CodePoint(charCode));
  // Unscaled and unhinted: the points are the designer's, scaled exactly to the font's size.
  if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
      face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    return long(kKVErrNoOutline);
  const float scale = Scale(font, face);
  // The metrics are filled before the first call-back, so they stay valid when a call-back stops
  // the outline.
  metrics.advance = {float(face->glyph->metrics.horiAdvance) * scale, 0};
  metrics.fLeftSideBearing = float(face->glyph->metrics.horiBearingX) * scale;
  // The outline lives in the face's single glyph slot, which the next load replaces: the walk has
  // to finish before another glyph of this face is loaded.
  return KVDecomposeOutline(face->glyph->outline, HasCubicOutlines(face), scale, callbacks, context);
}

KVResult SysDepGetMetrics(TKVFont& font, KVFontInfo& info) {
  info = {};
  FT_Face face = FaceOf(font);
  // A face that cannot be opened reports all zeros and still succeeds.
  if (!face) return kKVNoErr;
  const float scale = Scale(font, face);
  info.ascent = std::int32_t(float(face->ascender) * scale);
  // FreeType's descender is normally negative, hence the sign change. With 1000 units per em at
  // size 10, ascender 800, descender -205 and height 1120 give ascent 8, descent 2 (from 2.05) and
  // leading 1 (from 115 units, 1.15).
  info.descent = std::int32_t(float(-face->descender) * scale);
  info.widMax = std::int32_t(float(face->max_advance_width) * scale);
  info.leading = std::int32_t(float(face->height - face->ascender + face->descender) * scale);
  return kKVNoErr;
}

// The face is not opened here but at the first lookup, so a table is made even for a face without
// kerning.
TKVKerning* MakeTKVKerning(TKVFont* font) { return new (std::nothrow) TKVFreeTypeKerning(font); }
