// A page of a PostScript or PDF file rendered by Ghostscript at 72 dpi, read back as RGB pixels,
// so that a test sees what a printer would print.
#pragma once

#include <array>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "PrintFixtures.h"

struct RenderedPage {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  std::array<int, 3> at(int x, int y) const {
    const std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

inline bool HaveGhostscript() { return StubPrintSystem().PrintSystem::HasProgram("gs"); }

// Page 1 of `path` (on Ghostscript's default paper, or on Letter); empty (width 0) when
// Ghostscript fails.
inline RenderedPage RenderFirstPage(const std::string& path, const std::string& ppm, bool letter = false) {
  RenderedPage page;
  StubPrintSystem runner;
  std::vector<std::string> argv = {
      "gs",          "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=ppmraw", "-r72", "-dFirstPage=1",
      "-dLastPage=1"};
  if (letter) argv.insert(argv.end(), {"-sPAPERSIZE=letter", "-dFIXEDMEDIA"});
  argv.insert(argv.end(), {"-sOutputFile=" + ppm, path});
  if (runner.PrintSystem::RunProgram(argv) != 0) return page;
  const std::string data = ReadWhole(ppm);
  // "P6", then width, height and the largest value, each after white space or "#" comment lines.
  std::size_t at = 2;
  int fields[3] = {};
  for (int& field : fields) {
    while (at < data.size() && (std::isspace(static_cast<unsigned char>(data[at])) || data[at] == '#'))
      at = data[at] == '#' ? data.find('\n', at) : at + 1;
    if (at >= data.size()) return {};
    field = std::atoi(data.c_str() + at);
    while (at < data.size() && std::isdigit(static_cast<unsigned char>(data[at]))) ++at;
  }
  page.width = fields[0];
  page.height = fields[1];
  const std::size_t size = std::size_t(page.width) * std::size_t(page.height) * 3;
  if (data.compare(0, 2, "P6") != 0 || fields[2] != 255 || data.size() < at + 1 + size) return {};
  page.rgb.assign(data.begin() + long(at) + 1, data.begin() + long(at + 1 + size));
  return page;
}
