/*
 * Finds a slider's change and stuffing procedures by command name, and its report procedure by
 * number. Each row of the fixed name table has a slot at the same index; a lookup turns the name
 * into a command number, checks its range, finds the row and answers from the slot. Names that are
 * no legacy command go to a second table of eight entries. Slots stay null until the setters fill
 * them, so those calls have to come before the lookups that need them. The report procedures turn
 * 16.16 fixed-point values into length-prefixed text.
 */
#include "palettes/sliders/SliderProcedures.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "brushlibrary/BrushState.h"
#include "palettes/controls/Fields.h"
#include "palettes/WindowObjects.h"

namespace palettes {

namespace {

constexpr SliderProcedureRow kRows[] = {
#define SLIDER_PROCEDURES(name, change, stuffer) {name, change, stuffer},
#include "palettes/sliders/SliderProcedures.def"
#undef SLIDER_PROCEDURES
};
constexpr std::size_t kRowCount = sizeof kRows / sizeof kRows[0];

struct Slots {
  slider_change_proc change = nullptr;
  slider_stuffing_proc stuffer = nullptr;
};
std::array<Slots, kRowCount> gSlots;

constexpr int kFirstSliderCommand = 305;
constexpr int kLastSliderCommand = 819;

// Without the hook every name answers -1, which callers take as being no legacy command.
int command_number(const char* text) {
  auto toNumber = window_object_hooks().name_to_command;
  return toNumber ? toNumber(text) : -1;
}

// The first row of each name: the standard cards' sliders each look theirs up at start-up.
const std::unordered_map<std::string_view, int>& rows_by_name() {
  static const std::unordered_map<std::string_view, int> rows = [] {
    std::unordered_map<std::string_view, int> made;
    // Runs backwards so that the first of several rows with one name is written last and wins.
    for (std::size_t i = kRowCount; i-- > 0;) made[kRows[i].name] = int(i);
    return made;
  }();
  return rows;
}

// The row of a length-prefixed command name whose number lies in the sliders' range; -1 when none.
int row_of(const unsigned char* name) {
  if (!name) return -1;
  // Room for the longest length-prefixed name, 255 bytes, and the terminator.
  char text[256];
  std::memcpy(text, name + 1, name[0]);
  text[name[0]] = 0;
  const int number = command_number(text);
  if (number < kFirstSliderCommand || number > kLastSliderCommand) return -1;
  const auto found = rows_by_name().find(std::string_view(text));
  return found == rows_by_name().end() ? -1 : found->second;
}

// The program's own sliders, by names no legacy command has.
struct ProgramSlider {
  std::string name;
  Slots slots;
};
std::array<ProgramSlider, 8> gProgramSliders;

const Slots* program_slots(const unsigned char* name) {
  // An empty name is turned away because free entries have empty names and would match it.
  if (!name || name[0] == 0) return nullptr;
  const std::string text(reinterpret_cast<const char*>(name + 1), name[0]);
  if (command_number(text.c_str()) != -1) return nullptr;
  for (const ProgramSlider& s : gProgramSliders)
    if (s.name == text) return &s.slots;
  return nullptr;
}

// Report numbers 1 - 11; the brush library's numbers are filled by their owner.
std::array<slider_report_proc, 12> gReports = {nullptr,
                                               nullptr,  // 1 angle
                                               nullptr,  // 2 exponential scale
                                               f41_report_proc,
                                               f42_report_proc,
                                               f43_report_proc,
                                               int_report_proc,  // 6
                                               trimmed_percent_report_proc,
                                               nullptr,  // 8 dry-out
                                               nullptr,  // 9 second exponential scale
                                               nullptr,  // 10 logarithmic radius
                                               integer_pixels_report_proc};
// True marks a number whose procedure may not be replaced. Number 6 starts out with
// int_report_proc but can be given another.
constexpr bool kOwnedHere[12] = {false, false, false, true,  true,  true,
                                 false, true,  false, false, false, true};

void to_pascal(const char* c, unsigned char* out) {
  // The length must fit in one byte, so longer text is cut at 255; `out` needs room for one byte
  // more than the text.
  const std::size_t n = std::min<std::size_t>(std::strlen(c), 255);
  out[0] = static_cast<unsigned char>(n);
  std::memcpy(out + 1, c, n);
}

// 98304 is 1.5, which "%4.1f" writes as " 1.5"; the hook gets it still padded, and the blanks are
// removed last.
void decimal_report(long value, unsigned char* text, const char* format) {
  char c[64];
  std::snprintf(c, sizeof c, format, double(value) / 65536.0);
  if (auto fix = slider_hooks().fix_decimal) fix(c);
  to_pascal(strip_leading_blanks(c), text);
}

// 32768 is one half and gives 50; half percents round away from zero.
short rounded_percent(long value) { return short(std::lround(double(value) / 65536.0 * 100.0)); }

}  // namespace

const SliderProcedureRow* slider_procedure_rows(std::size_t* count) {
  if (count) *count = kRowCount;
  return kRows;
}

bool set_slider_procedures(const char* name, slider_change_proc change, slider_stuffing_proc stuffer) {
  if (!name) return false;
  const auto found = rows_by_name().find(std::string_view(name));
  if (found == rows_by_name().end()) return false;
  // Both procedures are replaced together, so a null argument empties its half of the slot.
  gSlots[std::size_t(found->second)] = {change, stuffer};
  return true;
}

// Report procedures set by number stay as they are.
void clear_slider_procedures() {
  gSlots = {};
  gProgramSliders = {};
}

bool set_program_slider_procedures(const char* name, slider_change_proc change,
                                   slider_stuffing_proc stuffer) {
  if (!name || !*name || command_number(name) != -1) return false;
  // The table is asked as well because command_number answers -1 for legacy names too while its
  // hook is not set.
  if (rows_by_name().contains(std::string_view(name))) return false;
  // Entries fill from the front and are emptied only all together, so a name already present is
  // met before the first free entry and has its procedures overwritten. A ninth name finds no
  // room.
  for (ProgramSlider& s : gProgramSliders)
    if (s.name == name || s.name.empty()) {
      s.name = name;
      s.slots = {change, stuffer};
      return true;
    }
  return false;
}

bool is_program_slider_name(const char* name) {
  if (!name) return false;
  for (const ProgramSlider& s : gProgramSliders)
    if (!s.name.empty() && s.name == name) return true;
  return false;
}

slider_change_proc sldr_changeproc_dispatcher(const unsigned char* name) {
  const int row = row_of(name);
  // A name with a row is answered from its slot even when that is null; the program's own sliders
  // are then not tried.
  if (row >= 0) return gSlots[std::size_t(row)].change;
  const Slots* own = program_slots(name);
  return own ? own->change : nullptr;
}

slider_stuffing_proc sldr_stuffingproc_dispatcher(const unsigned char* name) {
  const int row = row_of(name);
  if (row >= 0) return gSlots[std::size_t(row)].stuffer;
  const Slots* own = program_slots(name);
  return own ? own->stuffer : nullptr;
}

slider_change_proc sldr_changeproc_dispatcher(slider_object* object) {
  return object ? sldr_changeproc_dispatcher(object->procedure) : nullptr;
}

slider_stuffing_proc sldr_stuffingproc_dispatcher(slider_object* object) {
  return object ? sldr_stuffingproc_dispatcher(object->procedure) : nullptr;
}

slider_report_proc sldr_reportproc_dispatcher(short number) {
  return number >= 1 && number <= 11 ? gReports[std::size_t(number)] : nullptr;
}

bool set_slider_report_proc(short number, slider_report_proc proc) {
  if (number < 1 || number > 11 || kOwnedHere[number]) return false;
  gReports[std::size_t(number)] = proc;
  return true;
}

void percent_report_proc(long value, unsigned char* text, bool flag) {
  // The text stays empty when there is no hook to write it.
  text[0] = 0;
  if (auto write = slider_hooks().percent_to_pstring) write(rounded_percent(value), text, flag);
}

void trimmed_percent_report_proc(long value, unsigned char* text, bool flag) {
  text[0] = 0;
  if (auto write = slider_hooks().percent_to_pstring_trimmed) write(rounded_percent(value), text, flag);
}

void integer_pixels_report_proc(long value, unsigned char* text, bool) {
  char c[32];
  // Adding a half before the shift rounds to the nearest pixel: 98304 (1.5) becomes 131072 and
  // gives "2 px".
  std::snprintf(c, sizeof c, "%d px", int((value + 32768) >> 16));
  to_pascal(c, text);
}

void f41_report_proc(long value, unsigned char* text, bool) { decimal_report(value, text, "%4.1f"); }
void f42_report_proc(long value, unsigned char* text, bool) { decimal_report(value, text, "%4.2f"); }
void f43_report_proc(long value, unsigned char* text, bool) { decimal_report(value, text, "%4.3f"); }

char* strip_leading_blanks(char* text) {
  if (!text) return text;
  std::size_t n = 0;
  while (text[n] == ' ') ++n;
  // The two ranges overlap, hence memmove; the extra byte carries the terminator along. A text of
  // nothing but blanks ends up empty.
  if (n) std::memmove(text, text + n, std::strlen(text + n) + 1);
  return text;
}

}  // namespace palettes
