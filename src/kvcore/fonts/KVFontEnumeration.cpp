// The font list's back end: every scalable face of fontconfig's current configuration.

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <tuple>
#include <vector>

#include "kvcore/fonts/FontSetup.h"
#include "kvcore/fonts/KVFontBackend.h"
#include "kvcore/fonts/KVFontList.h"
#include "kvcore/strings/KVTextEncoding.h"

namespace {

// GetFontName and KVNumberFontFamilies both read this table, so a number and its name agree in
// both directions. The application family has no row: no face gets its number, and GetFontName
// leaves the name empty for it.
struct ClassicFamily {
  short number;
  char const* name;
};

// The families that interface code asks for by their classic numbers.
constexpr std::array<ClassicFamily, 3> kClassicFamilies = {{
    {kKVSystemFontFamily, "DejaVu Sans"},
    {kKVMonoFontFamily, "DejaVu Sans Mono"},
    {kKVSerifFontFamily, "DejaVu Serif"},
}};

constexpr std::uint32_t kMaxNameBytes = 255;

// Reads only the first value, so a face listed under several family names is known by the first
// one. The string belongs to the pattern; the copy is what outlives the font set.
std::string PatternString(FcPattern* pattern, char const* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value) return {};
  return reinterpret_cast<char const*>(value);
}

// A fractional value is cut toward zero, and the fallback answers when neither read succeeds.
int PatternInteger(FcPattern* pattern, char const* object, int fallback) {
  int value = fallback;
  if (FcPatternGetInteger(pattern, object, 0, &value) == FcResultMatch) return value;
  double real = 0;
  if (FcPatternGetDouble(pattern, object, 0, &real) == FcResultMatch) return int(real);
  return fallback;
}

// A property the pattern lacks counts as false, so a face that says nothing about being variable
// is kept.
bool PatternBool(FcPattern* pattern, char const* object) {
  FcBool value = FcFalse;
  return FcPatternGetBool(pattern, object, 0, &value) == FcResultMatch && value;
}

std::vector<KVFaceRecord> ScalableFaces() {
  std::vector<KVFaceRecord> faces;
  kvcore::WaitForFontSetup();
  FcPattern* wanted = FcPatternCreate();
  if (!wanted) return faces;
  FcPatternAddBool(wanted, FC_SCALABLE, FcTrue);
  FcObjectSet* objects =
      FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FULLNAME, FC_POSTSCRIPT_NAME, FC_FONTFORMAT, FC_FILE, FC_INDEX,
                       FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_SCALABLE, FC_VARIABLE, nullptr);
  // The null configuration means the current one. If the object set could not be made, the set
  // stays null and the result is an empty list.
  FcFontSet* set = objects ? FcFontList(nullptr, wanted, objects) : nullptr;
  if (set) {
    for (int i = 0; i < set->nfont; ++i) {
      FcPattern* p = set->fonts[i];
      // A variable font's own pattern stands for all its instances, which are listed too.
      if (!PatternBool(p, FC_SCALABLE) || PatternBool(p, FC_VARIABLE)) continue;
      KVFaceRecord face;
      face.family = PatternString(p, FC_FAMILY);
      face.style = PatternString(p, FC_STYLE);
      face.fullName = PatternString(p, FC_FULLNAME);
      face.postscriptName = PatternString(p, FC_POSTSCRIPT_NAME);
      face.format = PatternString(p, FC_FONTFORMAT);
      face.file = PatternString(p, FC_FILE);
      face.index = PatternInteger(p, FC_INDEX, 0);
      face.weight = PatternInteger(p, FC_WEIGHT, FC_WEIGHT_REGULAR);
      face.slant = PatternInteger(p, FC_SLANT, FC_SLANT_ROMAN);
      face.width = PatternInteger(p, FC_WIDTH, FC_WIDTH_NORMAL);
      // The family is the key to the face's number, and FaceOf cannot open a face without a file.
      if (face.family.empty() || face.file.empty()) continue;
      faces.push_back(std::move(face));
    }
    FcFontSetDestroy(set);
  }
  if (objects) FcObjectSetDestroy(objects);
  FcPatternDestroy(wanted);
  // Faces of one family keep their arrival order in the list, so the order is made stable here:
  // upright normal-width regular faces first, which makes them their families' first faces.
  // The names are compared in place: a copy of each at every comparison made sorting a thousand
  // faces cost more than listing them.
  auto key = [](KVFaceRecord const& f) {
    // The first differing field decides. Upright regular (weight 80) gives false, 0, 0; upright
    // bold (200) gives false, 0, 120; regular italic starts with true: the order is regular, bold,
    // italic. Weights 60 and 100 are both 20 away from regular, so the plain weight then puts 60
    // first. File and index come last to separate faces that agree in all else.
    return std::tuple<std::string const&, bool, int, int, int, int, int, std::string const&,
                      std::string const&, int>(
        f.family, f.slant != FC_SLANT_ROMAN, std::abs(f.width - FC_WIDTH_NORMAL),
        std::abs(f.weight - FC_WEIGHT_REGULAR), f.weight, f.width, f.slant, f.style, f.file, f.index);
  };
  std::sort(faces.begin(), faces.end(),
            [&](KVFaceRecord const& a, KVFaceRecord const& b) { return key(a) < key(b); });
  return faces;
}

void SetName(std::string const& utf8, std::string const& postscriptName,
             void (TKVFont::*setter)(TKVString const&), TKVFont& font) {
  TKVDynamicString name;
  // The result is ignored on purpose of storage: a name taken from the fallback is set just like a
  // converted one.
  KVFontNameInSystemEncoding(utf8, postscriptName, name);
  (font.*setter)(name);
}

// A face of unknown type is left out of both type counts, and InsertFontOrdered adds it even
// beside a face with the same names.
KVFontType TypeOfFormat(std::string const& format) {
  if (format == "TrueType") return kKVFontTypeTrueType;
  if (format == "CFF" || format == "Type 1") return kKVFontTypePostScript;
  return kKVFontTypeUnknown;
}

}  // namespace

TKVFont* KVMakeFace(KVFaceRecord const& record, short familyNumber) {
  TKVFont* font = nullptr;
  if (TKVFont::Create(&font) != kKVNoErr) return nullptr;
  // The full name becomes the name that FindFont searches; the family becomes the display name
  // that orders the list.
  SetName(record.fullName.empty() ? record.family : record.fullName, record.postscriptName, &TKVFont::SetName,
          *font);
  SetName(record.family, record.postscriptName, &TKVFont::SetDisplayName, *font);
  SetName(record.style, record.postscriptName, &TKVFont::SetStyleName, *font);
  TKVDynamicString postscript;
  // With an empty fallback, a PostScript name that cannot be converted ends up empty.
  KVFontNameInSystemEncoding(record.postscriptName, "", postscript);
  font->SetPostscriptName(postscript);
  font->SetFontNum(familyNumber);
  font->SetFontStyle(KVFontStyleFromFontconfig(record.weight, record.slant, record.width));
  // FcWeightToOpenType answers -1 for a weight off its scale, which would turn into a huge
  // unsigned number without the lower bound. Regular 80 becomes 400, bold 200 becomes 700.
  font->SetWeight(std::uint32_t(std::max(0, FcWeightToOpenType(record.weight))));
  // Needs the style name and the style bits, so it runs after both are set.
  font->FillinStyleNameFromStyle();
  // Tells a family's light or medium face from its regular one, as neither has style bits.
  // "Example Light" in family "Example" gets the marker; a face whose full name equals its family
  // name keeps style 0. FindFont with style 0 then passes over the marked face, and kKVStyleNone
  // still finds it.
  if (font->GetStyle() == 0 && font->Name() != font->DisplayName() &&
      font->StyleName() != TKVDynamicString("Regular"))
    font->SetFontStyle(kKVStyleOtherPlain);
  font->SetFontImp(kKVFontImpFreeType);
  font->SetFontType(TypeOfFormat(record.format));
  font->SetFaceFile(TKVDynamicString(record.file.c_str()), record.index);
  char const first = font->DisplayName().ByteLength() ? font->DisplayName().StrGet()[0] : '\0';
  // The test is made on the converted name, so it has to follow SetDisplayName. Release gives up
  // the only reference.
  if (first == '\0' || first == '.' || first == '%') {
    font->Release();
    return nullptr;
  }
  return font;
}

// Classic names keep their numbers whether installed or not. "Beta", "DejaVu Sans", "Alpha",
// "Beta" give Alpha 256, Beta 257 and DejaVu Sans 0. A newly installed family shifts those sorted
// after it, so the numbers hold only for one set of families.
std::map<std::string, short> KVNumberFontFamilies(std::vector<std::string> const& families) {
  std::map<std::string, short> numbers;
  for (ClassicFamily const& classic : kClassicFamilies) numbers[classic.name] = classic.number;
  std::vector<std::string> others;
  for (std::string const& family : families)
    if (!numbers.count(family)) others.push_back(family);
  std::sort(others.begin(), others.end());
  // Removes only neighbouring duplicates, hence the sort before it; a family with four faces must
  // use up one number, not four.
  others.erase(std::unique(others.begin(), others.end()), others.end());
  short next = kKVFirstOtherFamily;
  for (std::string const& family : others) numbers[family] = next++;
  return numbers;
}

bool KVFontNameInSystemEncoding(std::string const& utf8, std::string const& fallback, TKVString& out) {
  for (std::string const* text : {&utf8, &fallback}) {
    std::string converted;
    // Only a failed conversion moves on to the fallback. An empty name counts as converted: it
    // gives an empty result and true.
    if (!text->empty() && !KVConvertText(*text, KVTextEncoding::kUTF8, KVSystemTextEncoding(), converted))
      continue;
    // The limit applies to the converted bytes, not to the UTF-8 input.
    out.FromText(converted.data(), std::min<std::uint32_t>(std::uint32_t(converted.size()), kMaxNameBytes));
    return text == &utf8;
  }
  out.FromText("", 0);
  return false;
}

// Weights below bold (200) set no bit, so demibold at 180 counts as plain here, and any slant but
// roman counts as italic. Weight 200, slant 100 and width 75 give 0x1 + 0x2 + 0x20 = 0x23.
std::uint32_t KVFontStyleFromFontconfig(int weight, int slant, int width) {
  std::uint32_t style = 0;
  if (weight >= FC_WEIGHT_BOLD) style |= kKVStyleBold;
  if (slant != FC_SLANT_ROMAN) style |= kKVStyleItalic;
  if (width < FC_WIDTH_NORMAL) style |= kKVStyleCondensed;
  if (width > FC_WIDTH_NORMAL) style |= kKVStyleExtended;
  return style;
}

short GetSysFont() { return kKVSystemFontFamily; }
short GetAppFont() { return kKVAppFontFamily; }

void GetFontName(short family, TKVString& name) {
  // Cleared first, so a number outside the table leaves an empty name and not the caller's old
  // text.
  name = TKVDynamicString();
  for (ClassicFamily const& classic : kClassicFamilies)
    if (classic.number == family) name = TKVDynamicString(classic.name);
}

bool SysDepInitATM() { return false; }
bool SysDepInitTrueType() { return true; }

void SysDepBuildFontList(TFontList* list, bool, bool) {
  if (!list) return;
  std::vector<KVFaceRecord> const faces = ScalableFaces();
  std::vector<std::string> families;
  for (KVFaceRecord const& face : faces) families.push_back(face.family);
  std::map<std::string, short> const numbers = KVNumberFontFamilies(families);
  for (KVFaceRecord const& record : faces) {
    // Cannot miss: the numbers were made from the families of these same faces.
    const short number = numbers.at(record.family);
    TKVFont* font = KVMakeFace(record, number);
    if (!font) continue;
    const bool added = list->InsertFontOrdered(font);
    // A duplicate is not kept by the list, so only an added face may become the default. Faces
    // arrive sorted, so the first one added is the family's most regular face.
    if (added && !list->DefaultFont() && (number == GetSysFont() || number == GetAppFont()))
      list->SetDefaultFont(font);
    // Gives back the reference from KVMakeFace, whether or not the list took the face.
    font->Release();
  }
}
