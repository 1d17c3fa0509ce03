// rescomp <manifest>... -o <output> [--ids <header>]: compiles the resources
// the manifests list into one resource file, and writes the header of their ids.
#include <cstdio>
#include <cstring>
#include <string>

#include "Rescomp.h"

int main(int argc, char** argv) {
  rescomp::RunOptions options;
  bool usable = true;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "-o") == 0 && hasValue) options.output = argv[++i];
    else if (std::strcmp(argv[i], "--ids") == 0 && hasValue) options.idsHeader = argv[++i];
    else if (argv[i][0] == '-') usable = false;
    else options.manifests.emplace_back(argv[i]);
  }
  if (!usable || options.manifests.empty() || options.output.empty()) {
    std::fprintf(stderr, "usage: rescomp <manifest>... -o <output.rsrc> [--ids <ResourceIds.h>]\n");
    return 2;
  }
  rescomp::Result r = rescomp::Run(options);
  if (!r.ok) {
    std::fprintf(stderr, "rescomp: %s\n", r.error.c_str());
    return 1;
  }
  return 0;
}
