// Writes the printer settings file: one four-ink printer ('QZEP', named by entry 190 of string
// list 1 as the string table gives it) and its separation grid ('QZMX'). The grid comes from a
// plain grey-component model (the grey all three inks share goes to black) on 17 points a side;
// densities are linear, the dot gain 15 % at half coverage, and the 16 primaries are paper
// under ink filters that each take most of one display primary away.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "base/ResourceStore.h"
#include "colour/Separation.h"
#include "colour/SeparationMath.h"
#include "documents/byteorder/ResourceByteOrder.h"

namespace {

namespace fs = std::filesystem;

constexpr int16_t kEdge = 17;
constexpr char kMatrixName[] = "Four-Ink Press Grid";

int Fail(std::string const& what) {
  std::fprintf(stderr, "printergen: %s\n", what.c_str());
  return 1;
}

void Word(std::vector<uint8_t>& r, std::size_t at, int16_t v) { std::memcpy(r.data() + at, &v, 2); }
void Real(std::vector<uint8_t>& r, std::size_t at, double v) { double_to_real881(v, r.data() + at); }
void Cie(std::vector<uint8_t>& r, std::size_t at, double X, double Y, double Z) {
  double const sum = X + Y + Z;
  Real(r, at, Y);
  Real(r, at + 12, sum > 0 ? X / sum : 0.3127);
  Real(r, at + 24, sum > 0 ? Y / sum : 0.329);
}

std::vector<uint8_t> Device() {
  std::vector<uint8_t> d(kSepDeviceRecordSize + 2, 0);
  Word(d, 0, 8 | 16);  // four inks, a density table for each
  for (int ink = 0; ink < 4; ++ink) {
    Word(d, 104 + 4 * std::size_t(ink), 0);
    Word(d, 106 + 4 * std::size_t(ink), 100);
  }
  std::strcpy(reinterpret_cast<char*>(d.data() + 350), kMatrixName);
  for (std::size_t table : {1174, 1468, 1762, 2056}) {
    Word(d, table, 21);
    Real(d, table + 2, 0.0);
    Real(d, table + 14, 1.0);
    Real(d, table + 26, 0.05);
    for (int j = 0; j < 21; ++j) {
      double const x = j * 0.05;
      Real(d, table + 42 + 12 * std::size_t(j), x + 0.6 * x * (1 - x));  // 0.5 prints as 0.65
    }
  }
  for (int ink = 0; ink < 4; ++ink)
    for (int v = 0; v < 256; ++v)
      Word(d, 2350 + 512 * std::size_t(ink) + 2 * std::size_t(v), int16_t(v * 32767 / 255));
  return d;
}

std::vector<uint8_t> Matrix() {
  std::vector<uint8_t> m(kSepMatrixGridOffset + 8 * std::size_t(kEdge) * kEdge * kEdge, 0);
  Word(m, 0, 4 | 16);  // primaries scaled by luminance, paper forced to white, a display gamma
  Word(m, 2, kEdge);
  auto xyz = [](double r, double g, double b, double out[3]) {
    out[0] = 0.4124 * r + 0.3576 * g + 0.1805 * b;
    out[1] = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    out[2] = 0.0193 * r + 0.1192 * g + 0.9505 * b;
  };
  for (int i = 0; i < 16; ++i) {
    // Bit 0 cyan (takes red), 1 magenta (green), 2 yellow (blue), 3 black (all).
    double const paper = 0.92, black = (i & 8) ? 0.04 : 1.0;
    double const r = paper * ((i & 1) ? 0.08 : 1.0) * black, g = paper * ((i & 2) ? 0.1 : 1.0) * black,
                 b = paper * ((i & 4) ? 0.12 : 1.0) * black;
    double c[3];
    xyz(r, g, b, c);
    Cie(m, 204 + 36 * std::size_t(i), c[0], c[1], c[2]);
  }
  double const primaries[4][3] = {
      {0.64, 0.33, 0.2126}, {0.30, 0.60, 0.7152}, {0.15, 0.06, 0.0722}, {0.3127, 0.329, 1.0}};
  for (int i = 0; i < 4; ++i) {
    Real(m, 780 + 36 * std::size_t(i), primaries[i][2]);
    Real(m, 792 + 36 * std::size_t(i), primaries[i][0]);
    Real(m, 804 + 36 * std::size_t(i), primaries[i][1]);
  }
  Real(m, 932, 2.2);
  for (int r = 0; r < kEdge; ++r)
    for (int g = 0; g < kEdge; ++g)
      for (int b = 0; b < kEdge; ++b) {
        double const cmy[3] = {1.0 - r / double(kEdge - 1), 1.0 - g / double(kEdge - 1),
                               1.0 - b / double(kEdge - 1)};
        double const k = std::min({cmy[0], cmy[1], cmy[2]});
        std::size_t const at = kSepMatrixGridOffset + 8 * std::size_t((r * kEdge + g) * kEdge + b);
        for (int ink = 0; ink < 3; ++ink)
          Word(m, at + 2 * std::size_t(ink), int16_t(std::lround((cmy[ink] - k) * 4095)));
        Word(m, at + 6, int16_t(std::lround(k * 4095)));
      }
  return m;
}

// Entry 190 of list 1 in the string table.
std::string PrinterName(fs::path const& strings) {
  std::ifstream in(strings);
  std::stringstream text;
  text << in.rdbuf();
  std::smatch match;
  std::string const all = text.str();
  if (!std::regex_search(all, match, std::regex("<string key=\"1_190\" value=\"([^\"]*)\"/>"))) return {};
  return match[1];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: printergen <string table> <printer settings file>");
  std::string const name = PrinterName(argv[1]);
  if (name.empty()) return Fail(std::string(argv[1]) + " has no entry 190 of list 1");
  InstallFlippers();
  fs::path const out = argv[2];
  std::error_code ec;
  fs::remove(out, ec);
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  if (store.CreateFile(out.string()) != platform::kResOK) return Fail("cannot make " + out.string());
  std::int16_t const file = store.OpenFile(out.string(), platform::kResPermReadWrite);
  if (file == -1) return Fail("cannot open " + out.string());
  store.UseFile(file);
  if (!store.Add(Device(), platform::MakeResType("QZEP"), 128, name) ||
      !store.Add(Matrix(), platform::MakeResType("QZMX"), 128, kMatrixName))
    return Fail("cannot add the printer's records");
  if (store.CloseFile(file) != platform::kResOK) return Fail("cannot write " + out.string());
  return 0;
}
