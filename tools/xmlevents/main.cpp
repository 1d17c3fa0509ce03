// Writes beside each plain XML file the compiled form of the events its reading hands on, which
// the program takes at start-up instead of scanning the XML (while it matches the XML's bytes). A
// file the quick reader declines leaves no compiled form: the program then reads the XML.
//
//   xmlevents <XML file>...
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "kvcore/xml/CompiledXmlEvents.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: xmlevents <XML file>...\n");
    return 2;
  }
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string path = argv[i];
    const std::string compiledPath = path + kvcore::xml::kCompiledEventsSuffix;
    std::error_code ec;
    std::filesystem::remove(compiledPath, ec);  // the XML alone is read while it is made
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string compiled;
    if (!in || !kvcore::xml::CompileXmlEvents(bytes, compiled)) {
      std::fprintf(stderr, "xmlevents: %s cannot be read as plain XML\n", path.c_str());
      status = 1;
      continue;
    }
    std::ofstream out(compiledPath, std::ios::binary | std::ios::trunc);
    out.write(compiled.data(), std::streamsize(compiled.size()));
    out.close();
    if (!out) {
      std::fprintf(stderr, "xmlevents: %s cannot be written\n", compiledPath.c_str());
      std::filesystem::remove(compiledPath, ec);
      status = 1;
    }
  }
  return status;
}
