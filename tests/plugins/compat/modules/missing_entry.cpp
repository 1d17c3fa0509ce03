// A filter whose description names an entry point the library does not export.
#include "TestModule.h"

// Describes a filter as fully as the invert module does, with its kind, menu names and filter
// cases filled in, but defines no function called absent_entry. The description itself can
// therefore be found and read, and only looking up the entry point by name fails. Defining a
// function of that name here would defeat the case.
TEST_MODULE_EXPORT const psapi::ModuleDescription jot_module_description = {psapi::kDescriptionVersion,
                                                                            psapi::kFilterKind,
                                                                            "Missing Entry",
                                                                            "Test Filters",
                                                                            "absent_entry",
                                                                            {0, 0, 0, 0x10},
                                                                            {1, 1, 1, 1, 1, 1, 1, 1},
                                                                            {1, 1, 1, 1, 1, 1, 1, 1},
                                                                            {},
                                                                            0,
                                                                            0,
                                                                            0};
