#pragma once
// The hooks records held to their table (base/hooks/HooksTable.def) once start-up has filled
// them: every slot is either installed or listed there as not built, never both.

#include <string>
#include <vector>

#include "app/base/AppContext.h"

namespace app {

// One line for each slot that is null without being listed as not built, and for each listed
// slot that is installed all the same; empty when the records are as the table says.
std::vector<std::string> hooksProblems();

// The last start-up row: fails, naming every problem, when hooksProblems() finds any.
bool checkHooks(AppContext& context, std::string& error);

}  // namespace app
