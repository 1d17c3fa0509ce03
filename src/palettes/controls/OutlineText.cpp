/*
 * Walks a string with a 16.16 pen, character by character. DrawCStr adds kerning to the pen and
 * hands each character to the font's cached drawing or to DrawCharacter, which renders its outline
 * shapes. StrWidth makes the same walk without drawing, so measured and drawn widths agree as long
 * as the text has no tabs or line ends. The interface helpers at the end rest on these two, with
 * UI_font at ten points and length-prefixed strings.
 */
#include "palettes/controls/OutlineText.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kvcore/strings/KVString.h"
#include "kvcore/strings/KVTextEncoding.h"
#include "picture/pixels/PicBuffers.h"
#include "raster/math/FixedConversions.h"
#include "text_outline/Font.h"
#include "text_outline/OutlineRender.h"
#include "text_outline/OutlineState.h"

namespace palettes {
namespace {

constexpr long kTenPoints = 0xA0000;
constexpr long kGlyphCacheLimit = 0x140000;  // sizes from 20 points are rendered from outlines

// Advances the pen by the character's advance at `size`.
void advance(CFont* font, long character, long size, CFixedPoint2& pen, bool vertical) {
  TCharacterMetrics m{};
  font->GetMetrics(character, m);
  // Metrics are relative to the size: an advance of 0x8000 (a half) at ten points moves the pen
  // five pixels.
  const int32_t ax = ZFixMul(m.advanceX, int32_t(size)), ay = ZFixMul(m.advanceY, int32_t(size));
  // The quarter turn takes (ax, ay) to (-ay, ax), matching the matrix DrawCharacter builds for
  // vertical text.
  if (vertical) {
    pen.y += ax;
    pen.x -= ay;
  } else {
    pen.x += ax;
    pen.y += ay;
  }
}

long kerning(CFont* font, long previous, long character, long size) {
  // Covers the first character, where `previous` is still 0, and any character that follows a tab
  // or line end.
  if (previous <= 31) return 0;
  return ZFixMul(font->GetKerningOffset(previous, character), int32_t(size));
}

}  // namespace

void CharacterAdvance(CFont* font, long character, long size, CFixedPoint2& pen, bool vertical) {
  if (font) advance(font, character, size, pen, vertical);
}

void DrawCharacter(CPicture* picture, CFont* font, long character, long size, CFixedPoint2& pen,
                   CPixel colour, long factor, short mode, bool vertical) {
  if (!font) return;
  // Returns and spaces have nothing to render, but they still reach the advance below, as does a
  // call without a picture.
  if (character != 13 && character != 32 && picture && the_scan_converter) {
    CAffine2D t;
    if (vertical) t.Init(0, size, -size, 0, pen.x, pen.y);
    else t.Init(size, 0, 0, size, pen.x, pen.y);
    CRect whole(0, 0, short(picture->Height()), short(picture->Width()));
    // EndUsingShapes is owed only when a queue came back, and the shapes may be used only between
    // the two calls.
    if (CQueue* shapes = font->BeginUsingShapes(character)) {
      for (CQueue* q = shapes->Begin(); q != shapes->End(); q = q->next) {
        auto* shape = static_cast<CShape*>(q);
        shape->colour = colour;
        shape->opacity = int32_t(factor);
        RenderShapeIntoPicture(the_scan_converter, shape, mode, &t, picture, &whole);
      }
      font->EndUsingShapes(character);
    }
  }
  advance(font, character, size, pen, vertical);
}

void DrawCStr(CPicture* picture, CFont* font, const unsigned char* text, long size, const CFixedPoint2* start,
              CPixel colour, long factor, short mode, bool vertical) {
  if (!font || !text || !start) return;
  // Rounded to whole pixels: at ten points 10 x 2.5 gives stops every 25 pixels. Sizes under 0.2
  // points round to 0, and the test below then ignores tabs instead of dividing by zero.
  const long tab = std::lround(size / 65536.0 * 2.5) * 65536;
  // The cache serves only whole point sizes under 20, on a whole-pixel baseline and unturned;
  // everything else is rendered from outlines.
  const bool cached =
      (size & 0xFFFF) == 0 && size < kGlyphCacheLimit && (start->y & 0xFFFF) == 0 && !vertical;
  CFixedPoint2 pen = *start;
  long previous = 0;
  for (const unsigned char* p = text; *p; ++p) {
    const long c = *p;
    if (c == 9) {
      if (tab > 0) {
        const long done = vertical ? pen.y - start->y : pen.x - start->x;
        // With stops every 25 pixels, a pen 30 along goes to 50, and one exactly at 25 also goes
        // to 50, so a tab always moves on.
        const long next = (done / tab + 1) * tab;
        (vertical ? pen.y : pen.x) = int32_t((vertical ? start->y : start->x) + next);
      }
    } else if (c != 10 && c != 13) {
      const long kern = kerning(font, previous, c, size);
      (vertical ? pen.y : pen.x) += int32_t(kern);
      if (cached) font->CachedDrawCharacter(picture, c, size, pen, colour, factor, mode, nullptr);
      else DrawCharacter(picture, font, c, size, pen, colour, factor, mode, vertical);
    }
    // Set for tabs and line ends too, which breaks the kerning pair across them.
    previous = c;
  }
}

long StrWidth(CFont* font, const TKVString& text, long size) {
  if (!font) return 0;
  CFixedPoint2 pen(0, 0);
  long previous = 0;
  for (uint32_t i = 0; i < text.Length(); ++i) {
    const long c = text[i];
    pen.x += int32_t(kerning(font, previous, c, size));
    advance(font, c, size, pen, false);
    previous = c;
  }
  // Only the horizontal pen counts; any vertical advance is dropped.
  return pen.x;
}

short interface_string_width(const unsigned char* text) {
  if (!text) return 0;
  // A length byte reaches 255 at most, so 256 bytes hold the text and its NUL.
  char c[256];
  std::memcpy(c, text + 1, text[0]);
  c[text[0]] = '\0';
  const TKVDynamicString s(c);
  return short(std::lround(StrWidth(UI_font, s, kTenPoints) / 65536.0));
}

bool interface_limit_length(unsigned char* text, short width) {
  if (!text || interface_string_width(text) <= width) return false;
  const bool japanese = KVIsJapanSystem();
  const unsigned char ellipsis[] = {3, '.', '.', '.'};
  const unsigned char two_byte[] = {2, 0x81, 0x63};
  const unsigned char* mark = japanese ? two_byte : ellipsis;
  // Room for the text once the mark has its share: a width of 100 and a mark of 9 leave 91.
  const short room = short(width - interface_string_width(mark));
  // Stops at one byte even if that is still too wide, so the text never shrinks to the mark alone.
  while (text[0] > 1 && interface_string_width(text) > room) {
    text[0] = static_cast<unsigned char>(text[0] - 1);
    // A lead byte left alone at the end goes too.
    if (japanese && text[0] > 1 && KVStrCharLen(char(text[text[0]])) == 2)
      text[0] = static_cast<unsigned char>(text[0] - 1);
  }
  // The length byte cannot pass 255. The result can be longer than the input, though: "abc" cut to
  // "a" becomes "a...", four bytes, so the caller's buffer needs spare room.
  const std::size_t n = std::min<std::size_t>(mark[0], 255 - text[0]);
  std::memcpy(text + 1 + text[0], mark + 1, n);
  text[0] = static_cast<unsigned char>(text[0] + n);
  return true;
}

void DrawAntiAliasedText(char** picture, const Rect* frame, const unsigned char* text, short h, short v,
                         unsigned long colour) {
  if (!picture || !frame || !text) return;
  CPicture wrapped;
  wrapped.Init(pic_rows(picture), pic_columns(picture), reinterpret_cast<CPixel*>(pic_pixels(picture)));
  unsigned char c[257];
  std::memcpy(c, text + 1, text[0]);
  c[text[0]] = 0;
  // Whole pixels moved into 16.16: h 110 in a frame starting at 100 gives 0xA0000. With ten points
  // and no turn, this meets DrawCStr's conditions for the cache.
  const CFixedPoint2 pen(long(h - frame->left) << 16, long(v - frame->top) << 16);
  // The factor 0x13000 weights coverage by 1.1875, a little heavier than rendered.
  DrawCStr(&wrapped, UI_font, c, kTenPoints, &pen, CPixel{std::uint32_t(colour)}, 0x13000, 0, false);
}

}  // namespace palettes
