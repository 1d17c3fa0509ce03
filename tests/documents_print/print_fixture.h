// What the printing tests share: a writer that keeps every piece of text it is sent, and string
// list 5 answered by the test, each entry naming itself and asking for its arguments in the order
// and types the page program's table gives them, so that a test reads back which entry was sent
// with which values.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "documents/print/IPSWriter.h"
#include "framework/IndexString.h"

namespace printtest {

class RecordingWriter : public IPSWriter {
 public:
  bool StartPSFile(const char*) override { return true; }
  bool StartPageHeader(short, short) override { return true; }
  bool EndPageHeader() override { return true; }
  bool EndPage() override { return true; }
  bool FinalizePSFile() override { return true; }
  bool FormingPrologue() override { return false; }
  void PS(const char* data, int length = -1) override {
    pieces.emplace_back(data, length < 0 ? std::char_traits<char>::length(data) : std::size_t(length));
  }
  std::string text() const {
    std::string all;
    for (auto const& p : pieces) all += p;
    return all;
  }
  std::vector<std::string> pieces;
};

inline void record(IPSWriter* writer, char const* text) { writer->PS(text, -1); }

// Entry n reads "#n" followed by its arguments: doubles as %g, ints as %d, letters as [%c],
// strings as [%s], then a line break.
inline std::map<short, std::string> const& fragment_formats() {
  static std::map<short, std::string> const formats = [] {
    std::map<short, std::string> f;
    auto put = [&](std::initializer_list<short> entries, std::string const& args) {
      for (short n : entries) f[n] = "#" + std::to_string(n) + args + "\n";
    };
    put({1}, " %g %g %g %g");
    put({2, 7, 38}, " %g %g %g");
    put({3, 4}, " %g");
    put({5, 6, 8, 9, 10, 16, 24, 25, 41, 43, 44, 48, 49, 50, 51}, "");
    put({37}, " %g %g [%c]");
    put({40}, " [%c]");
    put({45, 47, 56, 57, 58, 59, 60}, " %g %g");
    put({63}, " [%s] [%s] [%s] [%s]");
    f[52] = "Cyan";
    f[53] = "Magenta";
    f[54] = "Yellow";
    f[55] = "Black";
    return f;
  }();
  return formats;
}

inline unsigned char const* test_fragments(short list, short index) {
  static unsigned char buffer[256];
  if (list != 5) return nullptr;
  auto const it = fragment_formats().find(index);
  if (it == fragment_formats().end()) return nullptr;
  buffer[0] = static_cast<unsigned char>(it->second.size());
  it->second.copy(reinterpret_cast<char*>(buffer + 1), 255);
  return buffer;
}

// While it lives, string list 5 answers with the self-naming entries above.
struct TestFragments {
  TestFragments() { SetIndexStringSource(test_fragments); }
  ~TestFragments() { SetIndexStringSource(nullptr); }
};

// The pieces that are entry `n`, each as its arguments.
inline std::vector<std::vector<double>> numbers_of(std::vector<std::string> const& pieces, short n) {
  std::vector<std::vector<double>> out;
  std::string const head = "#" + std::to_string(n);
  for (auto const& p : pieces) {
    if (p.compare(0, head.size(), head) != 0 ||
        (p.size() > head.size() && p[head.size()] != ' ' && p[head.size()] != '\n'))
      continue;
    std::vector<double> values;
    char const* at = p.c_str() + head.size();
    double v = 0;
    int used = 0;
    while (std::sscanf(at, " %lf%n", &v, &used) == 1) {
      values.push_back(v);
      at += used;
    }
    out.push_back(values);
  }
  return out;
}

// The entry numbers in the order they were sent ("text" for a piece that is no entry).
inline std::vector<int> entry_order(std::vector<std::string> const& pieces) {
  std::vector<int> out;
  for (auto const& p : pieces) out.push_back(p.size() > 1 && p[0] == '#' ? std::atoi(p.c_str() + 1) : 0);
  return out;
}

}  // namespace printtest
