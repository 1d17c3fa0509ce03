// What the script list editor asks of the rows of its current script: how many there are, one
// row by its index, the token that holds a row, which rows are selected; and the marks it keeps
// in the token headers: selected and open.
#pragma once

#include "scripting/listeditor/ScriptListElement.h"

// The rows of the current script; 0 when there is none, -1 when the script is damaged.
short number_of_script_elements();
// Copies row `index`; false when the script has no such row.
bool get_indexed_script_element(short index, script_list_element* out);
// The offset of the token row (or parameter row) at or before `index`: the header of the token
// that holds row `index`. -1 when there is none.
long get_token_header_offset(short index);
// Whether any row is selected; when so, how many, the first's index and its offset.
bool script_element_selection(short* count, short* first, long* first_offset);
// Selects every row whose index lies in first..last.
void set_select_indices(short first, short last);

// Only token and parameter rows carry marks; other rows are left alone.
void set_selected(script_list_element* element);
void toggle_open(script_list_element* element);
// Walk procedures: set or clear the row token's selected mark, update the row and redraw it.
short select_script_element(script_list_element* element, short index);
short deselect_script_element(script_list_element* element, short index);
// Walk procedure that selects every row.
short sel_proc(script_list_element* element, short index);
void deselect_all_script_elements(short count);
