/*
 * Keeps one process-wide set of four texts and puts them in place of ^0 to ^3, rescanning each
 * inserted text once.
 */
#include "base/ParamText.h"

namespace platform {
namespace {

std::array<std::string, kParamTextCount>& params() {
  static std::array<std::string, kParamTextCount> p;
  return p;
}

}  // namespace

void setParamText(std::string p0, std::string p1, std::string p2, std::string p3) {
  params() = {std::move(p0), std::move(p1), std::move(p2), std::move(p3)};
}

void setParamText(int index, std::string text) {
  if (index >= 0 && index < kParamTextCount) params()[index] = std::move(text);
}

const std::string& paramText(int index) {
  // An object that outlives the call, since a reference is returned.
  static const std::string kEmpty;
  return index >= 0 && index < kParamTextCount ? params()[index] : kEmpty;
}

namespace {

// Depth 0 expands markers inside a parameter, depth 1 copies them. With ^0 = "No ^3" and ^3 =
// "a^0", the text "^0" gives "No a^0".
std::string substitute(const std::string& text, int depth) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '^' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] < '0' + kParamTextCount) {
      const std::string& p = params()[text[i + 1] - '0'];
      out += depth == 0 ? substitute(p, 1) : p;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::string substituteParamText(const std::string& text) { return substitute(text, 0); }

}  // namespace platform
