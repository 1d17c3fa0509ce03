#pragma once
// The labels of commands in the user's language, read from "MenuStrings.xml":
// one section per command group, one string per item ("MenuFile|Quit").

#include <string>

#include "framework/StringTable.h"

class UIItemResourceMap : public Vonti::Tessary::Framework::String::Table {
 public:
  // Made, and its file read, on first use; a missing file leaves it empty.
  static UIItemResourceMap& instance();
  // Drops the labels; the next use reads the file again (tests that change the resource folder).
  static void finalize();
  static Vonti::Tessary::Framework::String::Table& strings() { return instance(); }

 private:
  UIItemResourceMap();
  std::string folder_;  // the resource folder the labels were read from
};

// Sets `text` to the label of `key` (the table's fallback text when it has
// none); false only for an empty key.
bool GetUIItemString(const std::string& key, std::wstring& text);
// The same from `labels`, the table instance() gave (a caller that looks up many keys at once).
bool GetUIItemString(const Vonti::Tessary::Framework::String::Table& labels, const std::string& key,
                     std::wstring& text);
// The same label in UTF-8, the menus' own form (an ASCII key, as the command keys are, is looked
// up without widening anything).
bool GetUIItemUtf8(const Vonti::Tessary::Framework::String::Table& labels, const std::string& key,
                   std::string& text);
