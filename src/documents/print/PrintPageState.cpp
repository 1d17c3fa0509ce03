/*
 * Gives every caller the same page state, made on first use.
 */
#include "documents/print/PrintPageState.h"

PrintPageState& print_page_state() {
  static PrintPageState state;
  return state;
}
