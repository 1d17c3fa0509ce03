/*
 * Sorts each argument, in order, into documents or unknown options, and words the message for an
 * unknown option.
 */
#include "app/base/CommandLine.h"

namespace app {

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  bool optionsEnded = false;
  for (const std::string& argument : arguments) {
    // Only the first "--" is swallowed; a second one, or a lone "-", becomes a document.
    if (!optionsEnded && argument == "--") optionsEnded = true;
    else if (!optionsEnded && argument.size() > 1 && argument[0] == '-')
      line.unknownOptions.push_back(argument);
    else line.documents.push_back(argument);
  }
  return line;
}

std::string unknownOptionMessage(const std::string& option) {
  return "jotterine: unknown option " + option + " (ignored)";
}

}  // namespace app
