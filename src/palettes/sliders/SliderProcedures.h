// The procedures a palette slider or an edit field's drop-down slider reaches by name and
// number: the change and stuffing procedures of a command name (one table of 142 names, whose
// slots the owners of the procedures fill at start-up) and the report procedures that write a
// value's readout text.
#pragma once

#include <cstddef>

#include "palettes/sliders/LegacySlider.h"

namespace palettes {

class slider_object;

using slider_stuffing_proc = void (*)(slider* s);

struct SliderProcedureRow {
  const char* name;         // a command name of the command table
  const char* change_name;  // the procedures' own names, as their owners call them
  const char* stuffer_name;
};
// The table, in its order.
const SliderProcedureRow* slider_procedure_rows(std::size_t* count);

// Fills the slots of a name; false for a name that is not in the table.
bool set_slider_procedures(const char* name, slider_change_proc change, slider_stuffing_proc stuffer);
// Empties every slot, the program's own sliders' too (tests).
void clear_slider_procedures();

// A slider of the program's own cards whose procedure name is no legacy command: its procedures
// by that name, which the dispatchers answer when no legacy command has the name. False for a
// null name, a legacy command's name (those keep the table above), or when the names are full.
bool set_program_slider_procedures(const char* name, slider_change_proc change, slider_stuffing_proc stuffer);
// Whether `name` (a C string) has procedures of the program's own.
bool is_program_slider_name(const char* name);

// The procedures of a length-prefixed command name; null when the name's command number is not
// in 305 - 819, when the table has no row for it or its slot is empty.
slider_change_proc sldr_changeproc_dispatcher(const unsigned char* name);
slider_change_proc sldr_changeproc_dispatcher(slider_object* object);
slider_stuffing_proc sldr_stuffingproc_dispatcher(const unsigned char* name);
slider_stuffing_proc sldr_stuffingproc_dispatcher(slider_object* object);

// Report procedures 1 - 11; null for any other number and for a number whose owner has not
// given its procedure yet.
slider_report_proc sldr_reportproc_dispatcher(short number);
// Fills the slot of a report number owned elsewhere (1, 2, 6, 8, 9, 10); false for another.
bool set_slider_report_proc(short number, slider_report_proc proc);

// The report procedures of the palettes. The flag goes to the percentage writers only.
void percent_report_proc(long value, unsigned char* text, bool flag);
void trimmed_percent_report_proc(long value, unsigned char* text, bool flag);
void integer_pixels_report_proc(long value, unsigned char* text, bool flag);
void f41_report_proc(long value, unsigned char* text, bool flag);
void f42_report_proc(long value, unsigned char* text, bool flag);
void f43_report_proc(long value, unsigned char* text, bool flag);
// Removes the leading spaces of a C string in place.
char* strip_leading_blanks(char* text);

}  // namespace palettes
