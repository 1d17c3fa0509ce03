/*
 * Defines the one shared instance, starting with the header's defaults.
 */
#include "documents/DocumentsState.h"

DocumentsState documents_state;
