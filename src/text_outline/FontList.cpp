/*
 * Keeps CFont objects in a queue and finds them by face or by name. A list made with a source
 * function starts out waiting: LoadFont and GetFont then make single fonts, noted in early_ as
 * well as in fonts_, until a name cannot be met that way. ListAllFonts ends the waiting, fetches
 * the face list and lets AddAllOutlineFonts merge the early fonts in by display name. Fonts ask
 * CachedCharset for the character set of their face, which saves reading the file.
 */
#include "text_outline/FontList.h"

#include <fontconfig/fontconfig.h>

#include <new>

#include "kvcore/fonts/FontSetup.h"
#include "kvcore/fonts/KVFontBackend.h"
#include "kvcore/fonts/KVProgramFaces.h"

namespace {

CFont* AsFont(CQueue* q) { return static_cast<CFont*>(q); }

bool IsOutlineFont(TKVFont* font) {
  const KVFontType type = font->GetFontType();
  return type == kKVFontTypeTrueType || type == kKVFontTypePostScript;
}

}  // namespace

CFontList::CFontList(TFontList* list, CScanConverterBase* converter) : list_(list), converter_(converter) {}

CFontList::CFontList(CScanConverterBase* converter, TFontList* (*listSource)())
    : list_(nullptr), converter_(converter), listSource_(listSource), waiting_(true) {}

void CFontList::ListAllFonts() {
  if (!waiting_) return;
  // Cleared first, so that LoadFont, which calls itself after this, does not come here again.
  waiting_ = false;
  list_ = listSource_ ? listSource_() : nullptr;
  AddAllOutlineFonts();
  // An early font the list has no face for (its file is not among the installed) still draws
  // for whoever holds it, but the list shows the installed faces only, as it would have.
  for (CFont* stray : early_) {
    // Off the queue, GetFont and LoadFont no longer find it; strays_ keeps it for the destructor
    // to delete.
    CQueue::Remove(stray);
    strays_.push_back(stray);
  }
  early_.clear();
}

CFontList::~CFontList() {
  while (!fonts_.Empty()) {
    CQueue* font = fonts_.Begin();
    CQueue::Remove(font);
    delete font;
  }
  for (CFont* stray : strays_) delete stray;
  ForgetCharsets();
}

// The map points to sets owned by charsets_, so both go together; the next CachedCharset lists
// again.
void CFontList::ForgetCharsets() {
  charsetOf_.clear();
  if (charsets_) FcFontSetDestroy(static_cast<FcFontSet*>(charsets_));
  charsets_ = nullptr;
}

// Lists the faces once and then answers by file and index. The caller owns the copy it gets. A
// failed listing is not remembered, so the next call tries again.
void* CFontList::CachedCharset(std::string const& file, int index) {
  if (!charsets_) {
    kvcore::WaitForFontSetup();
    FcPattern* any = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_CHARSET, nullptr);
    FcFontSet* set = any && objects ? FcFontList(nullptr, any, objects) : nullptr;
    if (objects) FcObjectSetDestroy(objects);
    if (any) FcPatternDestroy(any);
    if (!set) return nullptr;
    charsets_ = set;
    for (int i = 0; i < set->nfont; ++i) {
      FcChar8* path = nullptr;
      FcCharSet* chars = nullptr;
      int at = 0;
      if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &path) != FcResultMatch ||
          FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &chars) != FcResultMatch)
        continue;
      FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &at);
      charsetOf_.emplace(std::make_pair(std::string(reinterpret_cast<char const*>(path)), at), chars);
    }
  }
  auto found = charsetOf_.find({file, index});
  return found == charsetOf_.end() ? nullptr : FcCharSetCopy(static_cast<FcCharSet*>(found->second));
}

CFont* CFontList::Append(TKVFont* font) {
  auto* made = new (std::nothrow) CFont(font, converter_, this);
  if (made) fonts_.PushBack(made);
  return made;
}

// Matches the same object or the same file and index. The font leaves early_ but is still in
// fonts_, so the caller has to unlink it before placing it.
CFont* CFontList::AdoptEarly(TKVFont* face) {
  for (auto at = early_.begin(); at != early_.end(); ++at) {
    TKVFont* made = (*at)->Font();
    if (made != face && (made->FaceFile() != face->FaceFile() || made->FaceIndex() != face->FaceIndex()))
      continue;
    CFont* font = *at;
    early_.erase(at);
    font->TakeFace(face);
    return font;
  }
  return nullptr;
}

void CFontList::AddAllOutlineFonts() {
  if (!list_) return;
  // Only the first fill sorts; later ones append the faces that GetFont does not know.
  const bool sorting = !filled_;
  filled_ = true;
  for (long i = 0; i < list_->CountFonts(); ++i) {
    TKVFont* face = list_->At(i);
    if (!face || !IsOutlineFont(face)) continue;
    if (!sorting) {
      GetFont(face);
      continue;
    }
    // A font made before the listing keeps its glyphs and takes its place among the others.
    CFont* made = AdoptEarly(face);
    if (made) CQueue::Remove(made);
    else made = new (std::nothrow) CFont(face, converter_, this);
    if (!made) continue;
    // Looks for the first font with a greater name: C goes between B and D. Equal names keep the
    // list's order, and with no greater name End() puts the font last.
    CQueue* before = fonts_.End();
    for (CQueue* q = fonts_.Begin(); q != fonts_.End(); q = q->next)
      if (face->DisplayName() < AsFont(q)->Font()->DisplayName()) {
        before = q;
        break;
      }
    CQueue::Insert(before->prev, made);
  }
}

CFont* CFontList::GetFont(TKVFont* font) {
  if (!font) return nullptr;
  for (CQueue* q = fonts_.Begin(); q != fonts_.End(); q = q->next)
    if (AsFont(q)->Font() == font) return AsFont(q);
  CFont* made = Append(font);
  if (made && waiting_) early_.push_back(made);
  return made;
}

CFont* CFontList::EarlyFont(TKVString const& name) {
  const kvcore::ProgramFace* face =
      kvcore::ProgramFaceNamed(std::string(name.StrGet(), std::size_t(name.ByteLength())));
  if (!face) return nullptr;
  // Only the classic families' numbers are known without numbering every installed family.
  const std::map<std::string, short> numbers = KVNumberFontFamilies({});
  const auto number = numbers.find(face->record.family);
  if (number == numbers.end()) return nullptr;
  TKVFont* made = KVMakeFace(face->record, number->second);
  if (!made) return nullptr;
  CFont* font = nullptr;
  if (made->Name().IsEqualNotCaseSensitive(name) && (font = Append(made))) early_.push_back(font);
  // Drops the reference held here; the CFont has its own.
  made->Release();
  return font;
}

CFont* CFontList::LoadFont(TKVString const& name) {
  for (CQueue* q = fonts_.Begin(); q != fonts_.End(); q = q->next)
    if (AsFont(q)->Font()->Name().IsEqualNotCaseSensitive(name)) return AsFont(q);
  if (waiting_) {
    if (CFont* early = EarlyFont(name)) return early;
    ListAllFonts();
    // Runs once more at most, as waiting_ is now false.
    return LoadFont(name);
  }
  if (!list_) return nullptr;
  TKVFont* found = nullptr;
  if (list_->FindFont(name, found) < 0 || !found) return nullptr;
  // With the same name the first loop would have found the font, so only a differing name needs a
  // second search, by face.
  if (!found->Name().IsEqualNotCaseSensitive(name)) {
    // The list resolved the name to another face: that face's font when the list has one.
    for (CQueue* q = fonts_.Begin(); q != fonts_.End(); q = q->next)
      if (AsFont(q)->Font() == found) return AsFont(q);
  }
  return Append(found);
}
