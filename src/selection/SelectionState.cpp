/*
 * Defines the one shared instance; both sources start out null.
 */
#include "selection/SelectionState.h"

SelectionState selection_state;
