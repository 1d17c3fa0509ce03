#include "platform/surfaces/TextState.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <cmath>
#include <cstring>
#include <map>
#include <string_view>
#include <utility>

#include "kvcore/fonts/FreeTypeLibrary.h"
#include "kvcore/fonts/KVFontList.h"
#include "kvcore/fonts/KVProgramFaces.h"
#include "kvcore/strings/KVTextEncoding.h"
#include "platform/surfaces/Text.h"

namespace platform {
namespace {

// Faces opened once per file and index, kept for the run.
FT_Face FaceFor(const std::string& file, long index) {
  static std::map<std::pair<std::string, long>, FT_Face> faces;
  auto key = std::make_pair(file, index);
  if (auto it = faces.find(key); it != faces.end()) return it->second;
  FT_Face face = nullptr;
  if (!KVFreeTypeLibrary() || FT_New_Face(KVFreeTypeLibrary(), file.c_str(), index, &face) != 0)
    face = nullptr;
  faces[key] = face;
  return face;
}

// The plain face of a family where it has one, else its first face; null when
// the list has no face of the family.
TKVFont* PlainFaceOf(TFontList& list, short family) {
  TKVFont* found = nullptr;
  for (long i = 0; i < list.CountFonts(); ++i) {
    TKVFont* face = list.At(i);
    if (face->FontNum() != family) continue;
    if (face->GetStyle() == 0) return face;
    if (!found) found = face;
  }
  return found;
}

// The face of a family number; a number the list does not have gets the plain
// face of the default font's family.
FT_Face FaceOfFamily(short font) {
  // The interface's own families are found by their files until every installed font is listed.
  std::string file;
  int index = 0;
  if (!TFontList::FontListBuilt() && kvcore::ProgramPlainFace(font, file, index)) return FaceFor(file, index);
  TFontList* list = TFontList::GetFontList();
  if (!list) return nullptr;
  TKVFont* found = PlainFaceOf(*list, font);
  if (!found && list->DefaultFont()) found = PlainFaceOf(*list, list->DefaultFont()->FontNum());
  if (!found || found->FaceFile().ByteLength() == 0) return nullptr;
  return FaceFor(found->FaceFile().StrGet(), found->FaceIndex());
}

// Code points of UTF-8 text; none when it is malformed.
std::u32string CodePoints(std::string_view utf8) {
  std::string units;
  if (!KVConvertText(utf8, KVTextEncoding::kUTF8, KVTextEncoding::kUTF32, units)) return {};
  std::u32string out(units.size() / sizeof(wchar_t), U'\0');
  for (std::size_t i = 0; i < out.size(); ++i) {
    wchar_t unit;
    std::memcpy(&unit, units.data() + i * sizeof(wchar_t), sizeof unit);
    out[i] = static_cast<char32_t>(unit);
  }
  return out;
}

}  // namespace

TextAndColourState& currentTextState() {
  static TextAndColourState state;
  return state;
}

double TextWidthInFont(const std::string& utf8, short font, short size) {
  const int pixels = size > 0 ? size : kStandardTextSize;
  FT_Face face = FaceOfFamily(font);
  if (!face || FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels)) != 0)
    return textWidth(utf8, FontSpec{double(pixels), FontWeight::Regular});
  double width = 0;
  for (char32_t cp : CodePoints(utf8)) {
    FT_Fixed advance = 0;
    const FT_UInt glyph = FT_Get_Char_Index(face, cp);
    if (FT_Get_Advance(face, glyph, FT_LOAD_NO_HINTING, &advance) == 0) width += double(advance) / 65536.0;
  }
  return width;
}

short StringWidth(const unsigned char* pascalString) {
  if (!pascalString || pascalString[0] == 0) return 0;
  std::string_view bytes(reinterpret_cast<const char*>(pascalString + 1), pascalString[0]);
  std::string utf8;
  if (!KVConvertText(bytes, KVSystemTextEncoding(), KVTextEncoding::kUTF8, utf8)) utf8.assign(bytes);
  const TextAndColourState& state = currentTextState();
  return static_cast<short>(std::lround(TextWidthInFont(utf8, state.font, state.size)));
}

}  // namespace platform

void TextFont(short font) { platform::currentTextState().font = font; }
void TextSize(short size) { platform::currentTextState().size = size; }
void RGBForeColor(const RGBColor* colour) {
  if (colour) platform::currentTextState().fore = *colour;
}
void RGBBackColor(const RGBColor* colour) {
  if (colour) platform::currentTextState().back = *colour;
}
void GetForeColor(RGBColor* colour) {
  if (colour) *colour = platform::currentTextState().fore;
}
void GetBackColor(RGBColor* colour) {
  if (colour) *colour = platform::currentTextState().back;
}
