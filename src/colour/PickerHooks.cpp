/*
 * Supplies the definition behind picker_hooks(), the accessor for the hook record.
 */
#include "colour/PickerHooks.h"

#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(PickerHooks, picker_hooks)
