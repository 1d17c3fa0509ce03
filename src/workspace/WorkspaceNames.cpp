/*
 * Checks workspace folder names and cuts a saved one out of its file's bytes.
 */
#include "workspace/WorkspaceNames.h"

#include <algorithm>

bool IsValidWorkspaceName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    // Taken as unsigned, since a UTF-8 byte such as 0xC3 would be negative as a signed char and
    // count as below 0x20.
    const unsigned char u = static_cast<unsigned char>(c);
    return c == '/' || u < 0x20 || u == 0x7F;
  });
}

std::string WorkspaceNameLine(const std::string& bytes) {
  std::string line = bytes.substr(0, 1023);
  if (const std::size_t end = line.find('\r'); end != std::string::npos) line.resize(end);
  return line;
}
