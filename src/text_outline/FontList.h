// CFontList: one CFont for every installed outline font, in order of display name, and for any
// other font asked for by name or face, made on demand. It hands its fonts the program's scan
// converter and owns them. The program's list lists the installed fonts at its first need: until
// then a name the program's own faces have (KVProgramFaces.h) is served from the face's file, and
// that font takes its place among the others when they are listed.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "kvcore/fonts/KVFontList.h"
#include "text_outline/Font.h"
#include "text_outline/Queue.h"
#include "text_outline/ScanConverter.h"

class CFontList {
 public:
  CFontList(TFontList* list, CScanConverterBase* converter);
  // The program's list: the foundation list (from `listSource`) is had, and its outline fonts
  // added, at the first need (Fonts(), a name no font so far has) or when ListAllFonts is called.
  explicit CFontList(CScanConverterBase* converter, TFontList* (*listSource)() = &TFontList::GetFontList);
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

  // Every font, the installed ones listed first if they are not yet.
  CQueue& Fonts() {
    ListAllFonts();
    return fonts_;
  }
  // Lists the installed outline fonts once, when the list waits for them; else nothing.
  void ListAllFonts();
  // Whether the installed fonts wait to be listed.
  bool Waiting() const { return waiting_; }

  // The character set fontconfig has cached for a face file and index (a new reference), or
  // null when its list has no such face. The list is asked once, so no font file is opened.
  void* CachedCharset(std::string const& file, int index);
  // Lets that list go once the fonts have asked (the font menu is built): each keeps its own
  // reference, and a later question reads the list again.
  void ForgetCharsets();

 private:
  CFont* Append(TKVFont* font);
  // A program face's font for `name`, made from its file; null when no program face has the name
  // or its family number is known only to the whole list.
  CFont* EarlyFont(TKVString const& name);
  // The font made early for the face's file and index, now standing for `face`; null when none.
  CFont* AdoptEarly(TKVFont* face);

  TFontList* list_;
  CScanConverterBase* converter_;
  CQueue fonts_;
  void* charsets_ = nullptr;  // fontconfig's list of faces with their character sets
  std::map<std::pair<std::string, int>, void*> charsetOf_;
  TFontList* (*listSource_)() = nullptr;
  bool waiting_ = false;        // the installed fonts are not listed yet
  bool filled_ = false;         // AddAllOutlineFonts has run
  std::vector<CFont*> early_;   // fonts made before the listing, not yet among the listed
  std::vector<CFont*> strays_;  // early fonts of files the list does not have: kept, not listed
};
