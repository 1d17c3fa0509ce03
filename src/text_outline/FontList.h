// CFontList: one CFont for every installed outline font, in order of display name, and for any
// other font asked for by name or face, made on demand. It hands its fonts the program's scan
// converter and owns them.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "kvcore/fonts/KVFontList.h"
#include "text_outline/Font.h"
#include "text_outline/Queue.h"
#include "text_outline/ScanConverter.h"

class CFontList {
 public:
  CFontList(TFontList* list, CScanConverterBase* converter);
  ~CFontList();
  CFontList(CFontList const&) = delete;
  CFontList& operator=(CFontList const&) = delete;

  // Adds every TrueType and PostScript face of the foundation list: sorted by display name when
  // the list was empty, else appending the faces not yet in it.
  void AddAllOutlineFonts();
  // The list's font for a face, made and appended when missing; null for no face or no memory.
  CFont* GetFont(TKVFont* font);
  // The list's font for a name (case does not count), found or made; null when no face has it.
  CFont* LoadFont(TKVString const& name);

  CQueue& Fonts() { return fonts_; }

  // The character set fontconfig has cached for a face file and index (a new reference), or
  // null when its list has no such face. The list is asked once, so no font file is opened.
  void* CachedCharset(std::string const& file, int index);
  // Lets that list go once the fonts have asked (the font menu is built): each keeps its own
  // reference, and a later question reads the list again.
  void ForgetCharsets();

 private:
  CFont* Append(TKVFont* font);

  TFontList* list_;
  CScanConverterBase* converter_;
  CQueue fonts_;
  void* charsets_ = nullptr;  // fontconfig's list of faces with their character sets
  std::map<std::pair<std::string, int>, void*> charsetOf_;
};
