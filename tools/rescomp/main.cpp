// rescomp <manifest> -o <output>: compiles the resources a manifest lists into
// one resource file.
#include <cstdio>
#include <cstring>
#include <string>

#include "Rescomp.h"

int main(int argc, char** argv) {
  std::string manifest, output;
  bool usable = true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc) output = argv[++i];
    else if (manifest.empty()) manifest = argv[i];
    else usable = false;  // more than one manifest
  }
  if (!usable || manifest.empty() || output.empty()) {
    std::fprintf(stderr, "usage: rescomp <manifest> -o <output.rsrc>\n");
    return 2;
  }
  rescomp::Result r = rescomp::Run(manifest, output);
  if (!r.ok) {
    std::fprintf(stderr, "rescomp: %s\n", r.error.c_str());
    return 1;
  }
  return 0;
}
