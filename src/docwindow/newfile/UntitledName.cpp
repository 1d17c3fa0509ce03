/*
 * Fills a name template from the string table with a process-wide running number that is read and
 * advanced through the reference untitled_index() returns.
 */
#include "docwindow/newfile/UntitledName.h"

#include "framework/StringTable.h"

int& untitled_index() {
  static int next = 1;
  return next;
}

std::wstring get_untitled_name() {
  std::wstring name = Vonti::Tessary::Framework::String::Table::instance().getString(
      L"File New Dialog", L"Default Document Name");
  // A table without the entry still names the document.
  if (name.find(L"{0}") == std::wstring::npos) name = L"Untitled-{0}";
  name.replace(name.find(L"{0}"), 3, std::to_wstring(untitled_index()++));
  return name;
}
