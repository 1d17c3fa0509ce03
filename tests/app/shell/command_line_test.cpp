// The command line: options are told apart from document names.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/base/CommandLine.h"

namespace app {
namespace {

using Words = std::vector<std::string>;

TEST(CommandLine, OptionsAreSetApartFromDocuments) {
  struct Case {
    Words arguments;
    Words documents;
    Words unknown;
  } const cases[] = {
      {{}, {}, {}},
      {{"a.riff", "b c.riff"}, {"a.riff", "b c.riff"}, {}},
      {{"--help"}, {}, {"--help"}},
      {{"-v", "a.riff", "--frobnicate=3"}, {"a.riff"}, {"-v", "--frobnicate=3"}},
      // "-" alone is a name, not an option; "--" ends the options.
      {{"-"}, {"-"}, {}},
      {{"--", "-odd.riff", "--"}, {"-odd.riff", "--"}, {}},
      {{"-x", "--", "-y"}, {"-y"}, {"-x"}},
  };
  for (const Case& c : cases) {
    const CommandLine line = parseCommandLine(c.arguments);
    EXPECT_EQ(line.documents, c.documents);
    EXPECT_EQ(line.unknownOptions, c.unknown);
  }
}

TEST(CommandLine, AnUnknownOptionIsNamedInOneLine) {
  const std::string message = unknownOptionMessage("--help");
  EXPECT_NE(message.find("unknown option --help"), std::string::npos) << message;
  EXPECT_EQ(message.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace app
