/*
 * Resolves the label and numeric fonts from string-list entries and caches them in the shared
 * dialogs record. The two load functions read the lists on every call and know nothing of the
 * cache; the setters and getters go through LoadLabel or LoadMono, which load only while the
 * cached font number is -1. Empty or unknown names end in a built-in family number, so each load
 * yields a font and a size.
 */
#include "app/dialogs/InterfaceFonts.h"

#include "app/dialogs/DialogsState.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

#include "framework/IndexString.h"
#include "kvcore/fonts/KVFontList.h"
#include "kvcore/strings/KVTextEncoding.h"
#include "platform/surfaces/TextState.h"

namespace {

struct ClassicFont {
  std::string_view name;
  short number;
};

constexpr std::array<ClassicFont, 7> kClassicFonts = {{
    {"applFont", 1},
    {"systemFont", 0},
    {"geneva", 3},
    {"monaco", 4},
    {"times", 20},
    {"helvetica", 21},
    {"symbol", 23},
}};

constexpr short kNotLoaded = -1;
constexpr short kDefaultInterfaceSize = 9;

// These references are bound once to the members of the record, so assigning a default record to
// dialogs_state() also empties the cache seen here.
short& label_font_num = dialogs_state().label_font_num;
short& label_font_size = dialogs_state().label_font_size;
short& mono_font_num = dialogs_state().mono_font_num;
short& mono_font_size = dialogs_state().mono_font_size;

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// An entry of a string list; empty when the list has none (the table shows a
// missing entry as its key between tildes).
std::string Entry(short list, short index) {
  unsigned char text[256];
  GetIndexString(text, list, index);
  // The text is length-prefixed: text[0] holds the count and the characters start at text[1].
  std::string s(reinterpret_cast<const char*>(text + 1), text[0]);
  // Entry 2 of list 16031, when absent, comes back as "~16031_2~".
  const std::string missing = "~" + std::to_string(list) + "_" + std::to_string(index) + "~";
  return s == missing ? std::string() : s;
}

short SizeOf(const std::string& entry) {
  if (entry.empty()) return kDefaultInterfaceSize;
  const long size = std::strtol(entry.c_str(), nullptr, 10);
  // strtol stops at the first non-digit, so "12pt" gives 12, while "abc" gives 0 and takes the
  // default, as does 256 or more.
  return size > 0 && size < 256 ? static_cast<short>(size) : kDefaultInterfaceSize;
}

short ClassicNumber(std::string_view name, short otherwise) {
  for (const ClassicFont& font : kClassicFonts)
    if (SameIgnoringCase(font.name, name)) return font.number;
  return otherwise;
}

// The family number of a face the font list has by this name, or -1.
short KnownFontNumber(const std::string& name) {
  TFontList* list = TFontList::GetFontList();
  if (!list) return -1;
  TKVFont* found = nullptr;
  if (list->FindFont(TKVDynamicString(name.c_str()), found) < 0 || !found) return -1;
  return found->FontNum();
}

}  // namespace

void load_label_fonts(short* font, short* size) {
  const bool japanese = KVIsJapanSystem();
  // The name is matched against the classic names only. An unlisted name gives 3 on a Japanese
  // system too; 1 is used there just for an empty entry.
  const std::string name = Entry(kInterfaceFontsList, japanese ? kJapaneseLabelFontEntry : kLabelFontEntry);
  *font = name.empty() ? short(japanese ? 1 : 3) : ClassicNumber(name, 3);
  *size = SizeOf(Entry(kInterfaceFontsList, japanese ? kJapaneseLabelSizeEntry : kLabelSizeEntry));
}

void load_mono_fonts(short* font, short* size) {
  short list = kInterfaceFontsList;
  std::string name = Entry(list, kMonoFontEntry);
  if (name.empty()) {
    // Switching the list here also makes the size below come from the fallback list, so name and
    // size stay a pair.
    list = kFallbackFontsList;
    name = Entry(list, kMonoFontEntry);
  }
  if (name.empty()) {
    *font = 4;
  } else {
    // The font list is asked before the classic table, so its own number for "monaco" wins over 4.
    // Zero is a valid family number, hence the test for >= 0.
    const short known = KnownFontNumber(name);
    *font = known >= 0 ? known : ClassicNumber(name, 4);
  }
  *size = SizeOf(Entry(list, kMonoSizeEntry));
}

namespace {
void LoadLabel() {
  // The number alone decides; the size is filled by the same call.
  if (label_font_num == kNotLoaded) load_label_fonts(&label_font_num, &label_font_size);
}
void LoadMono() {
  if (mono_font_num == kNotLoaded) load_mono_fonts(&mono_font_num, &mono_font_size);
}
}  // namespace

void set_9pt_label_font() {
  LoadLabel();
  TextFont(label_font_num);
  TextSize(label_font_size);
}

void set_9pt_numeric_font() {
  LoadMono();
  TextFont(mono_font_num);
  TextSize(mono_font_size);
}

short get_numeric_font() {
  LoadMono();
  return mono_font_num;
}

short get_numeric_font_size() {
  LoadMono();
  return mono_font_size;
}

void ResetInterfaceFonts() { label_font_num = label_font_size = mono_font_num = mono_font_size = kNotLoaded; }

bool SetRomanKeyScript(short*) { return false; }
void SetPreviousKeyScript(short) {}
