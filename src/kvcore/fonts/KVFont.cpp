/*
 * Implements the font object: copying, names, outlines, kerning and the made-up style name.
 * Metrics and outlines are passed on to the SysDep functions, while kerning is built on first use
 * and owned by the font. Whatever replaces the face data must therefore drop the kerning object,
 * as both copying methods do.
 */
#include "kvcore/fonts/KVFont.h"

#include <new>

#include "kvcore/fonts/KVFontBackend.h"
#include "kvcore/fonts/KVFontList.h"
#include "kvcore/fonts/KVFontStyle.h"

TKVString255* TKVFont::sSystemFontName = nullptr;

// A null font is accepted and gives an adjustment of 0.
TKVKerning::TKVKerning(TKVFont* font)
    : fFont(font), fAdjustment(font ? font->GetKerningAdjustment() : 0.0f) {}

// The members start from their defaults, so the assignment finds a null fKerning to delete.
TKVFont::TKVFont(TKVFont const& other) : TKVCountedObject(), IKVFont() { *this = other; }

TKVFont::~TKVFont() { delete fKerning; }

TKVFont& TKVFont::operator=(TKVFont const& other) {
  if (this == &other) return *this;
  fFontNum = other.fFontNum;
  fImp = other.fImp;
  fType = other.fType;
  fSize = other.fSize;
  fStyle = other.fStyle;
  fWeight = other.fWeight;
  fMatchKey = other.fMatchKey;
  fName = other.fName;
  fDisplayName = other.fDisplayName;
  fFaceFile = other.fFaceFile;
  fFaceIndex = other.fFaceIndex;
  // The kerning object was made for the previous face and belongs to one font alone, so it is
  // neither kept nor shared; FindKerning builds a new one on demand.
  delete fKerning;
  fKerning = nullptr;
  return *this;
}

// Unlike assignment, this also takes the Postscript name and kerning adjustment, and leaves the
// display name alone.
void TKVFont::TakeFaceData(TKVFont const& other) {
  fName = other.fName;
  fPostscriptName = other.fPostscriptName;
  fFontNum = other.fFontNum;
  fType = other.fType;
  fImp = other.fImp;
  fStyle = other.fStyle;
  fSize = other.fSize;
  fWeight = other.fWeight;
  fMatchKey = other.fMatchKey;
  fKerningAdjustment = other.fKerningAdjustment;
  fReservedByte = other.fReservedByte;
  fReservedWord = other.fReservedWord;
  fFaceFile = other.fFaceFile;
  fFaceIndex = other.fFaceIndex;
  delete fKerning;
  fKerning = nullptr;
}

KVResult TKVFont::Create(TKVFont** out) {
  TKVCountedCreateHelperNoThrow<TKVFont> slot(out);
  TKVFont* font = new (std::nothrow) TKVFont;
  if (!font) return kKVErrOutOfMemory;
  slot = font;
  return kKVNoErr;
}

KVResult TKVFont::GetName(TKVString& out) {
  out = fName;
  return kKVNoErr;
}

KVResult TKVFont::GetDisplayName(TKVString& out) {
  out = fDisplayName;
  return kKVNoErr;
}

KVResult TKVFont::GetStyleName(TKVString& out) {
  out = fStyleName;
  return kKVNoErr;
}

KVResult TKVFont::GetPostscriptName(TKVString& out) {
  out = fPostscriptName;
  return kKVNoErr;
}

KVResult TKVFont::GetFontInfo(KVFontInfo& info) {
  SysDepGetMetrics(*this, info);
  return kKVNoErr;
}

KVResult TKVFont::Clone(IKVFont** out) {
  if (!out) return kKVErrFailed;
  // Whatever *out holds is released first, so it must be null or a valid reference on entry, never
  // uninitialised.
  ReleaseIfNotNull(out);
  TKVFont* copy = new (std::nothrow) TKVFont(*this);
  if (!copy) return kKVErrOutOfMemory;
  *out = copy;
  return kKVNoErr;
}

KVResult TKVFont::CopyData(IKVFont* dst) {
  // The cast gives null for a null dst as well as for another kind of IKVFont, so both fail here.
  auto* target = dynamic_cast<TKVFont*>(dst);
  if (!target) return kKVErrFailed;
  *target = *this;
  return kKVNoErr;
}

void TKVFont::SetCallBacks(KVBeginPathProc begin, KVLineToProc line, KVCurveToProc curve,
                           KVBezierToProc bezier, KVEndPathProc end) {
  fCallbacks = {begin, line, curve, bezier, end};
}

long TKVFont::BuildOutline(unsigned short charCode, TKVCharacterMetrics& metrics, void* context) {
  return SysDepBuildOutline(charCode, *this, fCallbacks, metrics, context);
}

long TKVFont::BuildOutline(KVBeginPathProc begin, KVLineToProc line, KVCurveToProc curve,
                           KVBezierToProc bezier, KVEndPathProc end, unsigned short charCode,
                           TKVCharacterMetrics& metrics, void* context) {
  // The callbacks serve this one call: they replace those set earlier and are cleared afterwards,
  // so a later call of the short form needs SetCallBacks again.
  SetCallBacks(begin, line, curve, bezier, end);
  const long status = BuildOutline(charCode, metrics, context);
  fCallbacks = {};
  return status;
}

float TKVFont::FindKerning(unsigned short left, unsigned short right) {
  // When no kerning object can be made the pair counts as 0, and the next call tries again.
  if (!fKerning) fKerning = MakeTKVKerning(this);
  if (!fKerning) return 0;
  // The table's value is per unit of size: -0.05 at size 12 gives -0.6.
  return fKerning->FindKerning(left, right) * fSize;
}

void TKVFont::FillinStyleNameFromStyle() {
  // A name already present is kept, so the made-up flag is set only for names built here.
  if (fStyleName.ByteLength() != 0) return;
  TKVDynamicString name;
  for (KVStyleWord const& entry : kKVStyleWords) {
    // Words follow the order of kKVStyleWords, with a space between them; a style matching no
    // entry becomes "Regular".
    if (!(fStyle & entry.bit)) continue;
    if (name.ByteLength() != 0) name += ' ';
    name += TKVDynamicString(entry.word);
  }
  if (name.ByteLength() == 0) name = TKVDynamicString("Regular");
  fStyleName = name;
  fStyle |= kKVStyleNameMadeUp;
}

// The name is looked up once and kept; a later change of the system font does not alter it.
TKVString const& TKVFont::GetSystemFontName() {
  if (sSystemFontName) return *sSystemFontName;
  sSystemFontName = new TKVString255;
  TKVFont* found = nullptr;
  if (TFontList* list = TFontList::GetFontList()) list->FindFontNum(GetSysFont(), found);
  // The number is checked again, so a lookup that finds nothing or a different font falls back to
  // the name of font 0.
  if (found && found->FontNum() == GetSysFont()) *sSystemFontName = found->Name();
  else GetFontName(0, *sSystemFontName);
  return *sSystemFontName;
}
