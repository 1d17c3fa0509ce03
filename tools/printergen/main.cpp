// Writes the printer settings file: one four-ink printer ('QZEP', named by entry 190 of string
// list 1 as the string table gives it) and its separation grid ('QZMX') on 17 points a side.
// Densities are linear, the dot gain 15 % at half coverage, and the 16 primaries are paper under
// ink filters that each take one display primary away wholly (black takes all three), so that
// the printer reaches every display colour. The grid is the inverse of the
// printer's own forward model (the prediction the program makes from the 16 primaries): each
// point holds the inks whose predicted colour is the point's colour, black growing smoothly with
// the colour's darkness, so that a colour the printer reproduces separates into inks that print
// it again and a round trip through the grid and the model stands still when repeated, up to the
// model's whole bytes of ink (which in a channel's darkest tones move the colour by more than a
// step).
#include <algorithm>
#include <array>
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
    double const paper = 0.92, black = (i & 8) ? 0.0 : 1.0;
    double const r = paper * ((i & 1) ? 0.0 : 1.0) * black, g = paper * ((i & 2) ? 0.0 : 1.0) * black,
                 b = paper * ((i & 4) ? 0.0 : 1.0) * black;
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
  // The grid itself is worked out from the model these values make (InvertGrid).
  return m;
}

// The two records as the model reads them while the grid is being worked out.
std::vector<uint8_t>& Record(uint32_t type) {
  static std::vector<uint8_t> device, matrix;
  return type == platform::MakeResType("QZEP") ? device : matrix;
}
bool LoadRecord(uint32_t type, std::string const&, std::vector<uint8_t>& out) {
  out = Record(type);
  return !out.empty();
}

// The model's prediction for inks c, m, y, k (0 to 255, fractions allowed), 0 to 255 a channel.
std::array<double, 3> Predict(double const inks[4]) {
  int32_t a[4];
  for (int i = 0; i < 4; ++i) a[i] = int32_t(std::lround(std::clamp(inks[i], 0.0, 255.0) * 32767.0 / 255.0));
  uint32_t const rgb = Neugebauer4(a[0], a[1], a[2], a[3]);
  return {double(rgb >> 16 & 0xFF), double(rgb >> 8 & 0xFF), double(rgb & 0xFF)};
}

// Cyan, magenta and yellow that with `black` predict `target` as nearly as the inks' range
// allows: Newton steps over a wide difference (the prediction comes in whole steps), each kept
// only when it brings the prediction nearer.
std::array<double, 4> Solve(std::array<double, 3> const& target, double black) {
  auto cost = [&](double const b[4]) {
    std::array<double, 3> const p = Predict(b);
    double e = 0;
    for (int ch = 0; ch < 3; ++ch)
      e += (p[std::size_t(ch)] - target[std::size_t(ch)]) * (p[std::size_t(ch)] - target[std::size_t(ch)]);
    return e;
  };
  double b[4] = {255.0 - target[0], 255.0 - target[1], 255.0 - target[2], black};
  for (double h : {12.0, 4.0, 1.5}) {
    for (int iteration = 0; iteration < 20; ++iteration) {
      std::array<double, 3> const p = Predict(b);
      double J[3][3];
      for (int i = 0; i < 3; ++i) {
        double up[4], down[4];
        std::copy(b, b + 4, up);
        std::copy(b, b + 4, down);
        up[i] = std::min(255.0, b[i] + h);
        down[i] = std::max(0.0, b[i] - h);
        std::array<double, 3> const pu = Predict(up), pd = Predict(down);
        for (int ch = 0; ch < 3; ++ch)
          J[ch][i] = (pu[std::size_t(ch)] - pd[std::size_t(ch)]) / (up[i] - down[i]);
      }
      double const det = J[0][0] * (J[1][1] * J[2][2] - J[1][2] * J[2][1]) -
                         J[0][1] * (J[1][0] * J[2][2] - J[1][2] * J[2][0]) +
                         J[0][2] * (J[1][0] * J[2][1] - J[1][1] * J[2][0]);
      if (std::abs(det) < 1e-9) break;
      double const r[3] = {target[0] - p[0], target[1] - p[1], target[2] - p[2]};
      double step[3];
      for (int i = 0; i < 3; ++i) {
        double M[3][3];
        for (int row = 0; row < 3; ++row)
          for (int col = 0; col < 3; ++col) M[row][col] = col == i ? r[row] : J[row][col];
        step[i] = (M[0][0] * (M[1][1] * M[2][2] - M[1][2] * M[2][1]) -
                   M[0][1] * (M[1][0] * M[2][2] - M[1][2] * M[2][0]) +
                   M[0][2] * (M[1][0] * M[2][1] - M[1][1] * M[2][0])) /
                  det;
      }
      double const before = cost(b);
      bool better = false;
      for (double scale = 1.0; scale > 0.05 && !better; scale *= 0.5) {
        double next[4] = {b[0], b[1], b[2], b[3]};
        for (int i = 0; i < 3; ++i) next[i] = std::clamp(b[i] + scale * step[i], 0.0, 255.0);
        if (cost(next) < before) {
          std::copy(next, next + 4, b);
          better = true;
        }
      }
      if (!better) break;
    }
  }
  return {b[0], b[1], b[2], b[3]};
}

// The stored grid word whose ink, once the model has put the dot-gain curve over it, lies at
// `ink` (so that the model's whole bytes round it).
int16_t WordFor(double ink, std::vector<int16_t> const& curve) {
  double const want = 16.0 * ink + 8.0;
  int best = 0;
  for (int k = 0; k <= 512; ++k)
    if (std::abs(curve[std::size_t(k)] - want) < std::abs(curve[std::size_t(best)] - want)) best = k;
  return int16_t(8 * best);
}

// Fills the grid of `matrix` with the inverse of the model the two records make.
bool InvertGrid(std::vector<uint8_t> const& device, std::vector<uint8_t>& matrix, std::string const& name) {
  Record(platform::MakeResType("QZEP")) = device;
  Record(platform::MakeResType("QZMX")) = matrix;
  set_separation_record_loader(LoadRecord);
  std::vector<unsigned char> pascal(1, uint8_t(std::min<std::size_t>(name.size(), 255)));
  pascal.insert(pascal.end(), name.begin(), name.begin() + pascal[0]);
  if (!separation_setup(pascal.data())) return false;
  // The curve the model puts over the grid: the same for the four inks here.
  SepTable const gain = table881_to_tableSANE(device.data() + 1174, 21);
  std::vector<int16_t> curve(513);
  for (int k = 0; k <= 512; ++k)
    curve[std::size_t(k)] =
        int16_t(std::clamp(8 * int(std::trunc(table_func(gain, k * 0.001953125) * 512.0 + 0.5)), 0, 4096));
  // Each point's inks first; then the grid fitted to the inverse between its points as well
  // (least squares over a finer lattice of colours, as the model interpolates them), which
  // halves what the interpolation alone would leave of the inverse's curvature.
  double const s = ((kEdge - 1) - 0.001) / 255.0;
  auto rule = [](std::array<double, 3> const& t) {
    double const darkness = 1.0 - std::max({t[0], t[1], t[2]}) / 255.0;
    return 255.0 * darkness * darkness;
  };
  std::size_t const points = std::size_t(kEdge) * kEdge * kEdge;
  std::vector<std::array<double, 4>> grid(points);
  for (int r = 0; r < kEdge; ++r)
    for (int g = 0; g < kEdge; ++g)
      for (int b = 0; b < kEdge; ++b) {
        std::array<double, 3> const target = {std::min(255.0, r / s), std::min(255.0, g / s),
                                              std::min(255.0, b / s)};
        grid[std::size_t((r * kEdge + g) * kEdge + b)] = Solve(target, rule(target));
      }
  struct Sample {
    std::size_t corner[8];
    double weight[8];
    std::array<double, 4> inks;
  };
  std::vector<Sample> samples;
  constexpr int kLattice = 8;  // a colour every 8 steps of each channel
  for (int r = 0; r <= 255; r += kLattice)
    for (int g = 0; g <= 255; g += kLattice)
      for (int b = 0; b <= 255; b += kLattice) {
        std::array<double, 3> const t = {double(r), double(g), double(b)};
        Sample sample{};
        sample.inks = Solve(t, rule(t));
        int cell[3];
        double frac[3];
        for (int ch = 0; ch < 3; ++ch) {
          double const x = t[std::size_t(ch)] * s;
          cell[ch] = int(x);
          frac[ch] = x - cell[ch];
        }
        for (int k = 0; k < 8; ++k) {
          int const dr = k >> 2 & 1, dg = k >> 1 & 1, db = k & 1;
          sample.corner[k] = std::size_t(((cell[0] + dr) * kEdge + cell[1] + dg) * kEdge + cell[2] + db);
          sample.weight[k] =
              (dr ? frac[0] : 1 - frac[0]) * (dg ? frac[1] : 1 - frac[1]) * (db ? frac[2] : 1 - frac[2]);
        }
        samples.push_back(sample);
      }
  for (int pass = 0; pass < 30; ++pass) {
    std::vector<std::array<double, 4>> step(points);
    std::vector<double> mass(points, 0.0);
    for (Sample const& sample : samples) {
      std::array<double, 4> at{};
      for (int k = 0; k < 8; ++k)
        for (int ink = 0; ink < 4; ++ink)
          at[std::size_t(ink)] += sample.weight[k] * grid[sample.corner[k]][std::size_t(ink)];
      for (int k = 0; k < 8; ++k) {
        mass[sample.corner[k]] += sample.weight[k] * sample.weight[k];
        for (int ink = 0; ink < 4; ++ink)
          step[sample.corner[k]][std::size_t(ink)] +=
              sample.weight[k] * (sample.inks[std::size_t(ink)] - at[std::size_t(ink)]);
      }
    }
    for (std::size_t i = 0; i < points; ++i)
      if (mass[i] > 0)
        for (int ink = 0; ink < 4; ++ink)
          grid[i][std::size_t(ink)] =
              std::clamp(grid[i][std::size_t(ink)] + 0.3 * step[i][std::size_t(ink)] / mass[i], 0.0, 255.0);
  }
  for (std::size_t i = 0; i < points; ++i)
    for (int ink = 0; ink < 4; ++ink)
      Word(matrix, kSepMatrixGridOffset + 8 * i + 2 * std::size_t(ink),
           WordFor(grid[i][std::size_t(ink)], curve));
  separation_terminate();
  set_separation_record_loader(print_settings_records);
  return true;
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
  std::vector<uint8_t> const device = Device();
  std::vector<uint8_t> matrix = Matrix();
  if (!InvertGrid(device, matrix, name)) return Fail("the printer's model cannot be set up");
  if (!store.Add(device, platform::MakeResType("QZEP"), 128, name) ||
      !store.Add(matrix, platform::MakeResType("QZMX"), 128, kMatrixName))
    return Fail("cannot add the printer's records");
  if (store.CloseFile(file) != platform::kResOK) return Fail("cannot write " + out.string());
  return 0;
}
