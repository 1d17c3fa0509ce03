#pragma once
// The hooks records held to their table (base/hooks/HooksTable.def) once start-up has filled
// them: every slot is either installed or listed there as not built, never both.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/base/AppContext.h"

namespace app {

// One line for each slot that is null without being listed as not built, and for each listed
// slot that is installed all the same; empty when the records are as the table says.
// With a start-up row's name, only the records of that row are looked at.
std::vector<std::string> hooksProblems(std::string_view startupRow = {});

// Every record of the table emptied, as before start-up, for as long as it lives; then each is
// put back as it was.
class EmptiedHooks {
 public:
  EmptiedHooks();
  ~EmptiedHooks();
  EmptiedHooks(const EmptiedHooks&) = delete;
  EmptiedHooks& operator=(const EmptiedHooks&) = delete;

 private:
  std::vector<std::function<void()>> restore_;
};

// The last start-up row: fails, naming every problem, when hooksProblems() finds any.
bool checkHooks(AppContext& context, std::string& error);

}  // namespace app
