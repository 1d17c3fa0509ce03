#pragma once
// The command line: document names, and options (words that start with '-').
// No option is known yet: each is reported and passed over. "--" ends the
// options, so that a document whose name starts with '-' can still be named.

#include <string>
#include <vector>

namespace app {

struct CommandLine {
  std::vector<std::string> documents;
  std::vector<std::string> unknownOptions;
};

CommandLine parseCommandLine(const std::vector<std::string>& arguments);  // without the program's name

// The line that reports an unknown option on standard error.
std::string unknownOptionMessage(const std::string& option);

}  // namespace app
