#include "kvcore/fonts/KVFontList.h"

#include <new>

#include "kvcore/fonts/KVFontBackend.h"
#include "kvcore/files/KVResourceFile.h"

TFontList* TFontList::sFontList = nullptr;
bool TFontList::sATMInstalled = false;
bool TFontList::sTrueTypeInstalled = false;

namespace {

// The string list that may name the default font; the program's resources carry none.
constexpr short kDefaultFontNamesList = 12001;

// Hands a found face out through an interface slot, with a reference.
void HandOut(TKVFont* font, IKVFont** out) {
  if (!out) return;
  ReleaseIfNotNull(out);
  if (font) {
    font->AddRef();
    *out = font;
  }
}

}  // namespace

TFontList* TFontList::GetFontList() {
  if (!sFontList) BuildFontList(true);
  return sFontList;
}

void TFontList::BuildFontList(bool) {
  InitPlatformFonts();
  TFontList* list = new (std::nothrow) TFontList;
  if (!list) return;
  sFontList = list;
  list->LoadFonts();
}

void TFontList::InitPlatformFonts() {
  sATMInstalled = SysDepInitATM();
  sTrueTypeInstalled = SysDepInitTrueType();
}

void TFontList::LoadFonts() {
  SysDepBuildFontList(this, true, true);
  if (fDefaultFont) return;
  TKVFont* found = nullptr;
  for (short n = 1;; ++n) {
    TKVString255 name;
    if (KVGetIndString(name, kDefaultFontNamesList, n) != kKVNoErr || name.ByteLength() == 0) break;
    if (FindFont(name, found) != -1) {
      fDefaultFont = found;
      return;
    }
  }
  if (FindFont(TKVFont::GetSystemFontName(), found) != -1 && found) fDefaultFont = found;
  else if (CountFonts() > 0) fDefaultFont = At(0);
}

void TFontList::CountIn(KVFontType type, int delta) {
  if (type == kKVFontTypePostScript) fPostScriptCount = short(fPostScriptCount + delta);
  else if (type == kKVFontTypeTrueType) fTrueTypeCount = short(fTrueTypeCount + delta);
}

bool TFontList::EvaluateFonts(TKVFont const* candidate, TKVFont const* existing) {
  const bool candidateMadeUp = candidate->GetStyle() & kKVStyleNameMadeUp;
  const bool existingMadeUp = existing->GetStyle() & kKVStyleNameMadeUp;
  if (existingMadeUp && !candidateMadeUp) return true;
  if (!existingMadeUp && candidateMadeUp) return false;
  return candidate->FontType() == kKVFontTypePostScript && existing->FontType() != kKVFontTypePostScript;
}

bool TFontList::InsertFontOrdered(TKVFont* f) {
  if (!f) return false;
  // The list is in display-name order (every font comes in here): the place, before the first
  // font whose name sorts after this one's, is found by halving, as each comparison of names costs
  // a conversion and a collation. A font of the same names can only be among those of the same
  // display name, which lie just before that place; the first of them is the one compared.
  long place = CountFonts();
  for (long low = 0; low < place;) {
    const long middle = low + (place - low) / 2;
    if (f->DisplayName() < At(middle)->DisplayName()) place = middle;
    else low = middle + 1;
  }
  long first = place;
  while (first > 0 && At(first - 1)->DisplayName() == f->DisplayName()) --first;
  for (long i = first; i < place; ++i) {
    TKVFont* g = At(i);
    const bool sameNames = f->StyleName() == g->StyleName();
    if (sameNames && (f->FontType() == kKVFontTypeTrueType || f->FontType() == kKVFontTypePostScript)) {
      if (!EvaluateFonts(f, g)) return false;
      CountIn(g->FontType(), -1);
      CountIn(f->FontType(), +1);
      g->TakeFaceData(*f);
      return false;
    }
  }
  if (!fFonts.InsertElem(static_cast<unsigned long>(place), f)) return false;
  CountIn(f->FontType(), +1);
  ++fAllCount;
  return true;
}

TKVFont* TFontList::At(long i) const {
  if (i < 0 || i >= CountFonts()) return nullptr;
  return fFonts[static_cast<unsigned long>(i)];
}

long TFontList::FindFont(TKVString const& name, KVFontType type, unsigned long style, long key, TKVFont*& out,
                         long start) {
  TKVDynamicString wanted(name);
  if (wanted.ByteLength() != 0 && wanted.StrGet()[0] == '_') wanted.EraseStr(0, 1);
  out = nullptr;
  for (long i = start == -1 ? 0 : start; i < CountFonts(); ++i) {
    TKVFont* face = At(i);
    const bool nameMatches =
        face->Name().IsEqualNotCaseSensitive(wanted) ||
        (face->FontImp() == kKVFontImpATM && face->PostscriptName().IsEqualNotCaseSensitive(wanted));
    if (!nameMatches) continue;
    if (type != kKVFontTypeUnknown && type != face->FontType()) continue;
    // The masked request is compared with the whole style, so the marker bits only match "any".
    if (style != kKVStyleNone && (style & 0xFF03) != face->GetStyle()) continue;
    if (key != 0 && static_cast<std::uint32_t>(key) != face->GetMatchKey()) continue;
    out = face;
    return i + 1;
  }
  out = fDefaultFont;
  return -1;
}

long TFontList::FindFont(TKVString const& name, TKVFont*& out) {
  return FindFont(name, kKVFontTypeUnknown, 0, 0, out, -1);
}

long TFontList::FindFontNum(short num, TKVFont*& out) {
  // Building the list asks for the system font name, which looks faces up by number.
  static bool inside = false;
  if (inside) return 0;
  inside = true;
  out = nullptr;
  long result = 0;
  bool found = false;
  for (long i = 0; i < CountFonts(); ++i) {
    if (At(i)->FontNum() == num) {
      out = At(i);
      result = i;
      found = true;
      break;
    }
  }
  if (!found) out = fDefaultFont;
  inside = false;
  return result;
}

KVResult TFontList::GetFont(unsigned long index, IKVFont** out) {
  if (!out) return kKVErrFailed;
  ReleaseIfNotNull(out);
  if (index >= static_cast<unsigned long>(CountFonts())) return kKVErrNotFound;
  HandOut(At(long(index)), out);
  return kKVNoErr;
}

KVResult TFontList::GetDefaultFont(IKVFont** out) {
  HandOut(fDefaultFont, out);
  return kKVNoErr;
}

long TFontList::GetSystemFont(IKVFont** out) { return FindFont(TKVFont::GetSystemFontName(), out); }

long TFontList::FindFont(TKVString const& name, IKVFont** out) {
  TKVFont* found = nullptr;
  const long result = FindFont(name, found);
  HandOut(found, out);
  return result;
}

long TFontList::FindFont(TKVString const& name, KVFontType type, unsigned long style, unsigned long key,
                         IKVFont** out, long start) {
  TKVFont* found = nullptr;
  const long result = FindFont(name, type, style, long(key), found, start);
  HandOut(found, out);
  return result;
}

long TFontList::FindFontByNum(short num, IKVFont** out) {
  TKVFont* found = nullptr;
  const long result = FindFontNum(num, found);
  HandOut(found, out);
  return result;
}
