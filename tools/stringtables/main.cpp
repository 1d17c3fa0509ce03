// Writes beside each string file the compiled form of its strings, which the program's string
// tables take at start-up instead of parsing the XML (while it matches the XML's bytes). A file
// that does not load leaves no compiled form: the program then reads the XML and reports it.
//
//   stringtables <string file>...
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "framework/StringTable.h"

using Vonti::Tessary::Framework::String::Table;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: stringtables <string file>...\n");
    return 2;
  }
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string path = argv[i];
    const std::string compiled = path + Table::kCompiledSuffix;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::error_code ec;
    std::filesystem::remove(compiled, ec);  // the XML alone is read while it is made
    Table table;
    if (!in || !table.load(path)) {
      std::fprintf(stderr, "stringtables: %s cannot be read as a string file\n", path.c_str());
      status = 1;
      continue;
    }
    if (!table.writeCompiled(compiled, bytes)) {
      std::fprintf(stderr, "stringtables: %s cannot be written\n", compiled.c_str());
      status = 1;
    }
  }
  return status;
}
