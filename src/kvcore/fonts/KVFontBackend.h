#pragma once
// The platform back end behind TKVFont and TFontList: fontconfig lists the installed scalable
// faces, FreeType reads their outlines, metrics and kerning.

#include <map>
#include <string>
#include <vector>

#include "kvcore/fonts/KVFont.h"

class TFontList;

// The family numbers that interface code asks for by number.
inline constexpr short kKVSystemFontFamily = 0;  // DejaVu Sans
inline constexpr short kKVAppFontFamily = 1;     // carried by no face
inline constexpr short kKVMonoFontFamily = 4;    // DejaVu Sans Mono
inline constexpr short kKVSerifFontFamily = 20;  // DejaVu Serif
// Other families are numbered from here up, in the order of their names.
inline constexpr short kKVFirstOtherFamily = 256;

// What a face of the list is made from, names in UTF-8; weight, slant and width on fontconfig's
// scales.
struct KVFaceRecord {
  std::string family;
  std::string style;
  std::string fullName;
  std::string postscriptName;
  std::string format;  // "TrueType", "CFF", "Type 1"...
  std::string file;
  int index = 0;
  int weight = 80;  // regular
  int slant = 0;    // roman
  int width = 100;  // normal
};

// A new face for the record (a reference to release), or null when it is hidden, nameless or
// cannot be made.
TKVFont* KVMakeFace(KVFaceRecord const& record, short familyNumber);

// Family numbers for family names (UTF-8): the classic numbers, then 256 up in name order.
std::map<std::string, short> KVNumberFontFamilies(std::vector<std::string> const& families);

// A name from a font (UTF-8) in the system encoding, kept to 255 bytes. When the encoding cannot
// hold it, the fallback (the face's PostScript name) is used and the result is false.
bool KVFontNameInSystemEncoding(std::string const& utf8, std::string const& fallback, TKVString& out);

// Style bits from fontconfig's weight, slant and width: bold, italic, condensed, extended.
std::uint32_t KVFontStyleFromFontconfig(int weight, int slant, int width);

short GetSysFont();
short GetAppFont();
// The family name of a classic family number; empty for numbers without a fixed family.
void GetFontName(short family, TKVString& name);

// No Adobe Type Manager driver exists here.
bool SysDepInitATM();
bool SysDepInitTrueType();

// Adds every scalable face that fontconfig's current configuration knows. The first face of
// the system or application family that is added becomes the default font.
void SysDepBuildFontList(TFontList* list, bool trueType, bool atm);

// The outline of one character through FreeType (faces of implementation 2 only).
long SysDepBuildOutline(unsigned short charCode, TKVFont const& font, KVOutlineCallbacks const& callbacks,
                        TKVCharacterMetrics& metrics, void* context);

KVResult SysDepGetMetrics(TKVFont& font, KVFontInfo& info);

// A new kerning table for the font, or null when none can be made.
TKVKerning* MakeTKVKerning(TKVFont* font);
