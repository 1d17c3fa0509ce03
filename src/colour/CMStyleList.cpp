/*
 * Keeps the colour styles in a linked list ordered by name and carries them to and from an ini
 * file. Restore rebuilds the list from the numbered style sections, drops the incomplete ones and
 * then picks the current style; update_ini_file writes the whole list back. The list owns its
 * records and current_ merely points at one of them, so a deletion has to clear it. damaged_file_
 * connects the two directions: it makes the next save keep a copy of a file that was only partly
 * read.
 */
#include "colour/CMStyleList.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

#include "colour/StyleIniFile.h"
#include "framework/IndexString.h"
#include "platform/menus/Menu.h"

namespace {

constexpr short kStyleStrings = 15501;
constexpr short kCustomNameEntry = 7;
constexpr std::size_t kMenuTextLimit = 250;

// The profile names a style reads, in the order the reader takes them.
using NameField = char (StyleInfoRecStruct::*)[kStyleNameSize];
// Ties a text to a field through a member pointer, so that one loop can serve many fields of a
// record.
struct NameKey {
  char const* key;
  NameField field;
};
constexpr NameKey kDeviceNames[] = {
    {"InternalProf", &StyleInfoRecStruct::InternalProf},
    {"InputProf", &StyleInfoRecStruct::InputProf},
    {"MonitorProf", &StyleInfoRecStruct::MonitorProf},
    {"CompPrinterProf", &StyleInfoRecStruct::CompPrinterProf},
    {"SepsPrinterProf", &StyleInfoRecStruct::SepsPrinterProf},
};
constexpr NameKey kImportExportNames[] = {
    {"RGBDfltImportProf", &StyleInfoRecStruct::RGBDfltImportProf},
    {"RGBConstImportProf", &StyleInfoRecStruct::RGBConstImportProf},
    {"RGBConstExportProf", &StyleInfoRecStruct::RGBConstExportProf},
    {"CMYKDfltImportProf", &StyleInfoRecStruct::CMYKDfltImportProf},
    {"CMYKConstImportProf", &StyleInfoRecStruct::CMYKConstImportProf},
    {"CMYKConstExportProf", &StyleInfoRecStruct::CMYKConstExportProf},
};
// Here `key` is the value itself, not an ini key: InsertNewRecByName copies it into the field,
// trailing space included.
constexpr NameKey kDefaults[] = {
    {"Generic Internal RGB Profile ", &StyleInfoRecStruct::InternalProf},
    {"Generic Scanner Profile ", &StyleInfoRecStruct::InputProf},
    {"Generic Monitor Profile ", &StyleInfoRecStruct::MonitorProf},
    {"Generic CMYK Printer Profile ", &StyleInfoRecStruct::CompPrinterProf},
    {"Generic Separations Profile ", &StyleInfoRecStruct::SepsPrinterProf},
};

using NumberField = int32_t StyleInfoRecStruct::*;
struct NumberKey {
  char const* key;
  NumberField field;
};
constexpr NumberKey kActions[] = {
    {"RGBImportAction", &StyleInfoRecStruct::RGBImportAction},
    {"RGBExportAction", &StyleInfoRecStruct::RGBExportAction},
    {"CMYKImportAction", &StyleInfoRecStruct::CMYKImportAction},
    {"CMYKExportAction", &StyleInfoRecStruct::CMYKExportAction},
};

// Text without a leading number gives 0, and a number outside 32 bits is held at the limit:
// "3000000000" becomes 2147483647.
int32_t NumberOf(char const* value) {
  long n = std::strtol(value, nullptr, 10);
  if (n > INT32_MAX) n = INT32_MAX;
  if (n < INT32_MIN) n = INT32_MIN;
  return static_cast<int32_t>(n);
}

// `missing` keeps the first key that was not found; once set, no further name is copied.
template <std::size_t N>
void ReadNames(StyleInfoRecStruct& rec, NameKey const (&names)[N], char const* section,
               std::vector<std::string> const& lines, char const*& missing) {
  for (NameKey const& name : names) {
    if (missing) return;
    char const* value = find_ini_entry(section, name.key, lines);
    if (!value) missing = name.key;
    else LocalStrncpy(rec.*name.field, kStyleNameSize, value);
  }
}

// Fills a style from its section; the first key it needs and lacks, or null when it is whole.
char const* FillFromSection(StyleInfoRecStruct& rec, char const* section,
                            std::vector<std::string> const& lines) {
  char const* missing = nullptr;
  auto lacks = [&missing](char const* key) {
    if (!missing) missing = key;
  };
  ReadNames(rec, kDeviceNames, section, lines, missing);

  char const* arrows = find_ini_entry(section, "ArrowStates", lines);
  // The length is checked before the flags are indexed, so a short value counts as a missing key.
  // Extra characters are ignored, and a character other than 'T' means false.
  if (arrows && std::strlen(arrows) >= kStyleArrowCount) {
    for (int i = 0; i < kStyleArrowCount; ++i) rec.ArrowStates[i] = arrows[i] == 'T';
  } else {
    lacks("ArrowStates");
  }

  char const* intent = find_ini_entry(section, "RGBRenderIntent", lines);
  // The intent and the engine are optional: a missing intent becomes 0, a missing engine leaves
  // the record's value, and neither makes the style incomplete.
  rec.RGBRenderIntent = intent ? NumberOf(intent) : 0;
  if (char const* engine = find_ini_entry(section, "ColorEngine", lines)) rec.ColorEngine = NumberOf(engine);

  for (NumberKey const& action : kActions) {
    char const* value = find_ini_entry(section, action.key, lines);
    if (value) rec.*action.field = NumberOf(value);
    else lacks(action.key);
  }
  for (auto [key, field] : {std::pair{"RGBImportShowWarning", &StyleInfoRecStruct::RGBImportShowWarning},
                            std::pair{"CMYKImportShowWarning", &StyleInfoRecStruct::CMYKImportShowWarning}}) {
    char const* value = find_ini_entry(section, key, lines);
    if (value) rec.*field = value[0] == 'T';
    else lacks(key);
  }

  // Copies nothing if a key was already found missing, since ReadNames returns at once; the key
  // reported is therefore the first one.
  ReadNames(rec, kImportExportNames, section, lines, missing);
  return missing;
}

char Flag(bool on) { return on ? 'T' : 'F'; }

}  // namespace

CCMStyleList::CCMStyleList() {
  GetIndexString(pascal_custom_, kStyleStrings, kCustomNameEntry);
  PascalToCStr(custom_, sizeof custom_, pascal_custom_);
}

CCMStyleList::~CCMStyleList() { FreeList(); }

void CCMStyleList::FreeList() {
  while (first_) {
    StyleInfoRecStruct* next = first_->next;
    delete first_;
    first_ = next;
  }
  current_ = nullptr;
}

bool CCMStyleList::IsCurrentStyleTemporary() const {
  // The comparison is exact, byte for byte, with the name the constructor loaded; without a
  // current style the answer is false.
  return current_ && std::strcmp(current_->StyleName, custom_) == 0;
}

int CCMStyleList::IndexOfRec(StyleInfoRecStruct const* style) const {
  int i = 0;
  for (StyleInfoRecStruct const* s = first_; s; s = s->next, ++i)
    if (s == style) return i;
  // A null style gives the length of the list, for instance 3 with three styles, while a style
  // that is not in the list gives -1.
  return style ? -1 : i;
}

StyleInfoRecStruct* CCMStyleList::FindRecByIndex(int index) const {
  if (index < 0) return nullptr;
  StyleInfoRecStruct* s = first_;
  for (; s && index > 0; --index) s = s->next;
  return s;
}

bool CCMStyleList::DeleteRecByIndex(int index) {
  if (index < 0) return false;
  // `link` points at the pointer that leads to the record, be it first_ or a neighbour's next, so
  // the head needs no case of its own.
  StyleInfoRecStruct** link = &first_;
  for (; *link && index > 0; --index) link = &(*link)->next;
  StyleInfoRecStruct* gone = *link;
  if (!gone) return false;
  *link = gone->next;
  if (current_ == gone) current_ = nullptr;
  delete gone;
  return true;
}

StyleInfoRecStruct* CCMStyleList::FindRecByName(char const* name) const {
  if (!name) return nullptr;
  for (StyleInfoRecStruct* s = first_; s; s = s->next)
    if (LocalStricmp(s->StyleName, name) == 0) return s;
  return nullptr;
}

// Returns the record of that name, making one only if FindRecByName has none; a found record keeps
// its place and values but takes the new spelling of the name. A new one gets the default profiles
// and goes before the first name that does not sort below it, so "Beta" lands between "Alpha" and
// "Gamma". Null means no name or no memory.
StyleInfoRecStruct* CCMStyleList::InsertNewRecByName(char const* name) {
  if (!name) return nullptr;
  if (StyleInfoRecStruct* found = FindRecByName(name)) {
    LocalStrncpy(found->StyleName, kStyleNameSize, name);
    return found;
  }
  auto* rec = new (std::nothrow) StyleInfoRecStruct{};
  if (!rec) return nullptr;
  for (NameKey const& d : kDefaults) LocalStrncpy(rec->*d.field, kStyleNameSize, d.key);
  LocalStrncpy(rec->StyleName, kStyleNameSize, name);
  StyleInfoRecStruct** link = &first_;
  while (*link && LocalStricmp((*link)->StyleName, name) < 0) link = &(*link)->next;
  rec->next = *link;
  *link = rec;
  return rec;
}

bool CCMStyleList::DeleteRecByName(char const* name) {
  StyleInfoRecStruct* found = FindRecByName(name);
  return found && DeleteRecByIndex(IndexOfRec(found));
}

void CCMStyleList::InitMenu(platform::Menu* menu, short first_item) const {
  if (!menu) return;
  // appendItem adds at the menu's end while setItemText works by number, so first_item must be the
  // number the first appended item receives.
  short item = first_item;
  for (StyleInfoRecStruct const* s = first_; s; s = s->next, ++item) {
    menu->appendItem("");
    menu->setItemText(item, std::string(s->StyleName, strnlen(s->StyleName, kMenuTextLimit)));
  }
}

std::string CCMStyleList::Restore(std::string const& path) {
  damaged_file_.clear();
  std::vector<std::string> lines;
  if (path.empty() || read_ini_file(path.c_str(), lines) != 0) {
    // With no styles read this makes the custom style current, adding it if need be. A file that
    // does not exist is no error and gives an empty message.
    INISelectCurrentStyle(0, lines);
    if (path.empty() || errno == ENOENT) return {};
    return "The styles file " + path + " cannot be read (" + std::strerror(errno) +
           "); the styles are unchanged.";
  }
  // The old list goes only once the file has been read, so a failed read does not lose the styles
  // in memory.
  FreeList();
  std::string why;
  int n = 0;
  // The numbering must have no gap: with Style0, Style1 and Style3 the loop ends at 2 and Style3
  // is not read. Two sections with one name share a record.
  for (;; ++n) {
    std::string const section = "Style" + std::to_string(n);
    char const* name = find_ini_entry(section.c_str(), "StyleName", lines);
    if (!name) break;
    StyleInfoRecStruct* rec = InsertNewRecByName(name);
    if (!rec) break;
    if (char const* missing = FillFromSection(*rec, section.c_str(), lines)) {
      // Only the first incomplete style is reported, though each one found is removed from the
      // list.
      if (why.empty())
        why = "Style \"" + std::string(name) + "\" in the styles file " + path + " has no " + missing +
              "; it was left out.";
      DeleteRecByName(name);
    }
  }
  // `n` also counts the sections left out, and the lines are still needed here to look up
  // CurrentStyle.
  INISelectCurrentStyle(n, lines);
  free_ini_list(lines);
  if (!why.empty()) damaged_file_ = path;
  return why;
}

// Tries the style the file names, then the first in the list, then the custom one. The last step
// also covers a file whose styles were all left out, where styles_read is above 0 but first_ is
// null. False means that even the custom record could not be made.
bool CCMStyleList::INISelectCurrentStyle(int styles_read, std::vector<std::string> const& lines) {
  current_ = nullptr;
  if (styles_read > 0) {
    if (char const* name = find_ini_entry("Kodak OP", "CurrentStyle", lines)) current_ = FindRecByName(name);
    if (!current_) current_ = first_;
  }
  if (!current_) current_ = InsertNewRecByName(custom_);
  return current_ != nullptr;
}

// Sections are numbered afresh from 0 in list order, which gives the unbroken run Restore depends
// on. The keys written must stay the same as those FillFromSection looks up, or a saved style
// would come back as incomplete.
bool CCMStyleList::WriteToIni(std::FILE* file) const {
  if (!file) return false;
  int n = 0;
  for (StyleInfoRecStruct const* s = first_; s; s = s->next, ++n) {
    char arrows[kStyleArrowCount + 1] = {};
    for (int i = 0; i < kStyleArrowCount; ++i) arrows[i] = Flag(s->ArrowStates[i]);
    std::fprintf(file, "\n[Style%d]\n", n);
    std::fprintf(file, "StyleName=%s\n", s->StyleName);
    for (NameKey const& name : kDeviceNames) std::fprintf(file, "%s=%s\n", name.key, s->*name.field);
    std::fprintf(file, "ArrowStates=%s\n", arrows);
    std::fprintf(file, "RGBDfltImportProf=%s\n", s->RGBDfltImportProf);
    std::fprintf(file, "RGBConstImportProf=%s\n", s->RGBConstImportProf);
    std::fprintf(file, "RGBConstExportProf=%s\n", s->RGBConstExportProf);
    std::fprintf(file, "RGBImportAction=%d\n", s->RGBImportAction);
    std::fprintf(file, "RGBExportAction=%d\n", s->RGBExportAction);
    std::fprintf(file, "RGBImportShowWarning=%c\n", Flag(s->RGBImportShowWarning));
    std::fprintf(file, "CMYKDfltImportProf=%s\n", s->CMYKDfltImportProf);
    std::fprintf(file, "CMYKConstImportProf=%s\n", s->CMYKConstImportProf);
    std::fprintf(file, "CMYKConstExportProf=%s\n", s->CMYKConstExportProf);
    std::fprintf(file, "CMYKImportAction=%d\n", s->CMYKImportAction);
    std::fprintf(file, "CMYKExportAction=%d\n", s->CMYKExportAction);
    std::fprintf(file, "CMYKImportShowWarning=%c\n", Flag(s->CMYKImportShowWarning));
    std::fprintf(file, "RGBRenderIntent=%d\n", s->RGBRenderIntent);
    std::fprintf(file, "ColorEngine=%d\n", s->ColorEngine);
  }
  // The stream's error flag stays set, so this one test covers each write above; errors held back
  // by buffering appear at the caller's flush and close.
  return std::ferror(file) == 0;
}

bool CCMStyleList::update_ini_file(std::string const& path) {
  if (path.empty()) return false;
  // Styles the reader had to leave out would be lost by the new file: the old one is kept
  // beside it first.
  if (damaged_file_ == path) {
    std::error_code ec;
    std::filesystem::copy_file(path, path + ".damaged", std::filesystem::copy_options::overwrite_existing,
                               ec);
    // Without the copy nothing is saved, and damaged_file_ stays set so that the next save tries
    // again.
    if (ec) return false;
    // Cleared so that a later save does not replace the copy with the rewritten file.
    damaged_file_.clear();
  }
  // The old file stays until the new one is whole.
  std::string const temporary = path + ".new";
  std::FILE* file = std::fopen(temporary.c_str(), "w");
  if (!file) return false;
  std::fprintf(file, "[Kodak OP]\n");
  std::fprintf(file, "warning=%s\n", "off");
  std::fprintf(file, "color=%d %d %d\n", 255, 255, 255);
  std::fprintf(file, "opacity=%d\n", 0);
  if (current_) std::fprintf(file, "CurrentStyle=%s\n", current_->StyleName);
  bool ok = WriteToIni(file);
  // The call stands before `&& ok` so that it runs even after a failed write; in the next line
  // that order makes sure the file is closed.
  ok = std::fflush(file) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  // The rename puts the new file in the old one's place in one step; on failure the temporary file
  // is removed and the old one remains.
  if (ok && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
  std::remove(temporary.c_str());
  return false;
}
