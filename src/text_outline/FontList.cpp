#include "text_outline/FontList.h"

#include <fontconfig/fontconfig.h>

#include <new>

#include "kvcore/fonts/FontSetup.h"

namespace {

CFont* AsFont(CQueue* q) { return static_cast<CFont*>(q); }

bool IsOutlineFont(TKVFont* font) {
  const KVFontType type = font->GetFontType();
  return type == kKVFontTypeTrueType || type == kKVFontTypePostScript;
}

}  // namespace

CFontList::CFontList(TFontList* list, CScanConverterBase* converter) : list_(list), converter_(converter) {}

CFontList::~CFontList() {
  while (!fonts_.Empty()) {
    CQueue* font = fonts_.Begin();
    CQueue::Remove(font);
    delete font;
  }
  ForgetCharsets();
}

void CFontList::ForgetCharsets() {
  charsetOf_.clear();
  if (charsets_) FcFontSetDestroy(static_cast<FcFontSet*>(charsets_));
  charsets_ = nullptr;
}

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

void CFontList::AddAllOutlineFonts() {
  if (!list_) return;
  const bool wasEmpty = fonts_.Empty();
  for (long i = 0; i < list_->CountFonts(); ++i) {
    TKVFont* face = list_->At(i);
    if (!face || !IsOutlineFont(face)) continue;
    if (!wasEmpty) {
      GetFont(face);
      continue;
    }
    auto* made = new (std::nothrow) CFont(face, converter_, this);
    if (!made) continue;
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
  return Append(font);
}

CFont* CFontList::LoadFont(TKVString const& name) {
  for (CQueue* q = fonts_.Begin(); q != fonts_.End(); q = q->next)
    if (AsFont(q)->Font()->Name().IsEqualNotCaseSensitive(name)) return AsFont(q);
  if (!list_) return nullptr;
  TKVFont* found = nullptr;
  if (list_->FindFont(name, found) < 0 || !found) return nullptr;
  if (!found->Name().IsEqualNotCaseSensitive(name)) {
    // The list resolved the name to another face: that face's font when the list has one.
    for (CQueue* q = fonts_.Begin(); q != fonts_.End(); q = q->next)
      if (AsFont(q)->Font() == found) return AsFont(q);
  }
  return Append(found);
}
