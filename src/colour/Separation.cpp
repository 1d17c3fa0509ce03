/*
 * Converts RGB to printer inks by interpolating in a colour grid, and inks back to RGB by mixing
 * the colours of all ink overlaps. separation_setup loads a device record, follows the name in it
 * to a matrix record, and setup_seps turns both into lookup tables; before that, the table
 * conversions give 0 or leave their output alone. In the array functions a converter from the
 * hooks takes the place of the tables. Tables, hooks and the caches of the last colour live in one
 * shared record, so even a conversion writes to shared state.
 */
#include "colour/Separation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "colour/ColourHooks.h"
#include "colour/CurrentColors.h"
#include "colour/SeparationMath.h"
#include "base/ResourceStore.h"
#include "colour/TessaryCMM.h"
#include "framework/BundleResources.h"
#include "raster/math/FixedMath.h"

namespace {

constexpr short kAlertNoMatrix = 157;
constexpr short kAlertNoDevice = 158;
constexpr uint32_t kTypeDevice = 0x515A4550;  // 'QZEP'
constexpr uint32_t kTypeMatrix = 0x515A4D58;  // 'QZMX'
constexpr uint32_t kNoRGB = 0xFFFFFFFF;       // no 24-bit value equals it
constexpr int32_t kFull = 32767;

// Device record offsets.
constexpr std::size_t kInkLimits = 104, kMatrixName = 350, kMatrixNameSize = 128;
constexpr std::size_t kDotGain[4] = {1174, 1468, 1762, 2056};
// Each table holds 256 two-byte values, so they lie 512 bytes apart.
constexpr std::size_t kDensity[4] = {2350, 2862, 3374, 3886};
// Matrix record offsets.
constexpr std::size_t kEdge = 2, kPrimaries = 204, kCalibration = 780, kGamma = 932;

struct Model {
  bool going = false;
  std::vector<uint8_t> device, matrix;  // the records; the matrix a private copy, dot gain applied
  int16_t n_colors = 4;
  bool multicolor_density_tables = false;
  int16_t sep_edge = 0;
  int32_t r_step = 0, g_step = 0, b_step = 8;
  // Byte offsets of the lower grid node for a component value; mat_frac holds the remainder
  // towards the next node, in 32768ths.
  int32_t red_index[256] = {}, green_index[256] = {}, blue_index[256] = {};
  int16_t mat_frac[256] = {};
  int16_t actual[4][256] = {};  // cyan, magenta, yellow, black: ink value -> coverage
  // Colours of the ink overlaps in 4096ths. The index is a set of bits: 1 for the first ink, 2 for
  // the second, 4 for the third, 8 for the fourth.
  int16_t local_color_match_set[16][3] = {};
  uint8_t gamma_map[1025] = {};
  DisplayModel display;
  uint32_t lastRGB = kNoRGB, lastCMYK = 0;
  uint32_t last_component_rgb = kNoRGB;
  uint16_t lastsep = 0xFFFF;
  uint8_t lastcomponent = 0;
  std::vector<uint32_t> work;  // the colour-managed single-ink path's packed inks
};
// Everything the model keeps, in one record.
struct SeparationState {
  Model model;
  SeparationRecordLoader loader = print_settings_records;
  SeparationHooks hooks;
};
SeparationState& state() {
  static SeparationState s;
  return s;
}

void Alert(short id) {
  if (auto const alert = colour_hooks().stop_alrt) alert(id);
}

int16_t Word(std::vector<uint8_t> const& r, std::size_t at) {
  int16_t v;
  // Copied as bytes because a record offset need not be aligned; the value is read in host byte
  // order.
  std::memcpy(&v, r.data() + at, 2);
  return v;
}
double Real(std::vector<uint8_t> const& r, std::size_t at) { return real881_to_double(r.data() + at); }
CieColor Cie(std::vector<uint8_t> const& r, std::size_t at) {
  return {Real(r, at), Real(r, at + 12), Real(r, at + 24)};
}

int16_t const* Grid(Model const& m) {
  return reinterpret_cast<int16_t const*>(m.matrix.data() + kSepMatrixGridOffset);
}

// Builds the model from the two records (both checked for size).
void setup_seps(Model& m) {
  // The dot gain is written into the matrix grid itself, so this must run on freshly loaded
  // records; a second pass would apply it twice.
  std::vector<uint8_t> const& dev = m.device;
  std::vector<uint8_t>& mat = m.matrix;
  CieColor calibration[4];
  for (int i = 0; i < 4; ++i) calibration[i] = Cie(mat, kCalibration + 36 * std::size_t(i));
  m.display.cie_init(calibration);  // a singular calibration keeps the former inverse

  int16_t const flags = Word(dev, 0);
  m.n_colors = (flags & 8) ? 4 : 3;
  m.multicolor_density_tables = (flags & 16) != 0;

  int16_t const mflags = Word(mat, 0);
  CieColor primaries[16];
  for (int i = 0; i < 16; ++i) primaries[i] = Cie(mat, kPrimaries + 36 * std::size_t(i));
  Rgb3 rgb[16] = {};
  int const count = 1 << m.n_colors;
  color_set_rgb(m.display, primaries, rgb, count, (mflags & 2) == 0, true, (mflags & 4) != 0);
  for (int i = 0; i < count; ++i) {
    m.local_color_match_set[i][0] = int16_t(rgb[i].r * 4096.0);
    m.local_color_match_set[i][1] = int16_t(rgb[i].g * 4096.0);
    m.local_color_match_set[i][2] = int16_t(rgb[i].b * 4096.0);
  }

  if (mflags & 16) {
    double const g = Real(mat, kGamma);
    Fixed16 const e = Fixed16(1.0 / g * 65536.0 + 0.5);
    for (int i = 0; i <= 1024; ++i) {
      Fixed16 const p = FixedPower(FixRatio(i, 1024), e);
      // The two factors multiply to 255, so a p of 65536 becomes 16711680; adding half and
      // shifting then gives 255.
      m.gamma_map[i] = uint8_t((int32_t(p * 16711680.0 * 1.52587890625e-5) + 32768) >> 16);
    }
  } else {
    for (int i = 0; i <= 1024; ++i) m.gamma_map[i] = uint8_t((128 + 255 * i) >> 10);
  }

  int16_t const edge = Word(mat, kEdge);
  m.sep_edge = edge;
  // Taking off 0.001 keeps 255 just below the last node, so a cell's upper neighbour exists on
  // every axis and the fraction stays under 1. With 17 nodes a side, 255 maps to 15.999: node 15,
  // fraction 32735.
  double const s = ((edge - 1) - 0.001) / 255.0;
  for (int v = 0; v < 256; ++v) {
    double const x = v * s;
    int16_t const c = int16_t(x);
    m.mat_frac[v] = int16_t((x - c) * 32768.0);
    m.red_index[v] = c * edge * edge * 8;
    m.green_index[v] = c * edge * 8;
    m.blue_index[v] = c * 8;
  }

  int const tables = m.multicolor_density_tables ? m.n_colors : 1;
  for (int ink = 0; ink < tables; ++ink) std::memcpy(m.actual[ink], dev.data() + kDensity[ink], 512);

  int16_t lo[4], hi[4];
  int16_t limits[8];
  std::memcpy(limits, dev.data() + kInkLimits, sizeof limits);
  bool valid = true;
  // One bad pair discards all the limits, and every ink then gets the full range of 0 to 100
  // percent.
  for (int ink = 0; ink < 4; ++ink)
    valid =
        valid && limits[2 * ink] >= 0 && limits[2 * ink] < limits[2 * ink + 1] && limits[2 * ink + 1] <= 100;
  for (int ink = 0; ink < 4; ++ink) {
    int const low = valid ? limits[2 * ink] : 0, high = valid ? limits[2 * ink + 1] : 100;
    lo[ink] = int16_t(low * 4096 / 100);
    hi[ink] = int16_t((high * 4096 + 50) / 100);
  }

  // Dot-gain curves, folded into the grid.
  std::vector<int16_t> curve[4];
  bool has_curve[4] = {};
  SepTable gain[4];
  int const own_tables = m.multicolor_density_tables ? m.n_colors : 1;
  for (int ink = 0; ink < own_tables; ++ink)
    gain[ink] = table881_to_tableSANE(dev.data() + kDotGain[ink], 21);
  for (int ink = 0; ink < 4; ++ink) {
    if (m.multicolor_density_tables && ink >= m.n_colors) continue;  // three own tables: no black curve
    SepTable const& table = gain[m.multicolor_density_tables ? ink : 0];
    curve[ink].resize(513);
    has_curve[ink] = true;
    for (int k = 0; k <= 512; ++k) {
      // Sampled at k / 512 and quantised to steps of 8, so a result of 0.5 becomes 8 * 256 = 2048,
      // which is then held between the ink's limits.
      int16_t const v = int16_t(8 * int16_t(std::trunc(table_func(table, k * 0.001953125) * 512.0 + 0.5)));
      curve[ink][size_t(k)] = std::min(hi[ink], std::max(lo[ink], v));
    }
  }
  auto* grid = reinterpret_cast<int16_t*>(mat.data() + kSepMatrixGridOffset);
  std::size_t const entries = std::size_t(edge) * std::size_t(edge) * std::size_t(edge);
  for (std::size_t e = 0; e < entries; ++e)
    for (int ink = 0; ink < 4; ++ink) {
      if (!has_curve[ink]) continue;
      int16_t& w = grid[4 * e + std::size_t(ink)];
      // Rounds a grid value to a curve index: 2048 picks entry 256. The clamp keeps stray record
      // values within the 513 entries. An ink without a curve is skipped above, so its limits are
      // not applied either.
      w = curve[ink][size_t(std::clamp((w + 4) >> 3, 0, 512))];
    }

  m.b_step = 8;
  m.g_step = 8 * edge;
  m.r_step = 8 * edge * edge;
  // Cached results belong to the former tables; without this reset a repeated colour would return
  // its old conversion.
  m.lastRGB = kNoRGB;
  m.lastCMYK = 0;
  m.lastsep = 0xFFFF;
  m.last_component_rgb = kNoRGB;
  m.lastcomponent = 0;
}

int16_t const* Cell(Model const& m, uint32_t rgb) {
  auto const* base = reinterpret_cast<uint8_t const*>(Grid(m));
  return reinterpret_cast<int16_t const*>(base + m.red_index[rgb >> 16 & 0xFF] +
                                          m.green_index[rgb >> 8 & 0xFF] + m.blue_index[rgb & 0xFF]);
}

int32_t Step(int32_t p, int32_t q, int32_t f) { return p + (((q - p) * f) >> 15); }

// Ink `ink` of the cell of `rgb`, trilinear: along R, then G, then B.
int32_t Interpolate(Model const& m, uint32_t rgb, int ink) {
  int16_t const* p = Cell(m, rgb);
  int32_t const fr = m.mat_frac[rgb >> 16 & 0xFF], fg = m.mat_frac[rgb >> 8 & 0xFF],
                fb = m.mat_frac[rgb & 0xFF];
  int32_t const r = m.r_step / 2, g = m.g_step / 2, b = m.b_step / 2;  // in int16 units
  auto at = [&](int32_t offset) { return int32_t(p[offset + ink]); };
  int32_t const a = Step(at(0), at(r), fr), bb = Step(at(g), at(r + g), fr);
  int32_t const c = Step(at(b), at(r + b), fr), d = Step(at(g + b), at(r + g + b), fr);
  return Step(Step(a, bb, fg), Step(c, d, fg), fb);
}

// Brings 4096ths to a byte: 2048 gives 128, and a full 4096 gives 256, which the clamp lowers to
// 255.
uint8_t Byte(int32_t v) { return uint8_t(std::clamp(v >> 4, 0, 255)); }

// The first `inks` inks of the cell of `rgb` at once (cmyk_lerp, cmy_lerp), packed from the top
// byte down.
uint32_t InterpolatePacked(Model const& m, uint32_t rgb, int inks) {
  int16_t const* p = Cell(m, rgb);
  int32_t const fr = m.mat_frac[rgb >> 16 & 0xFF], fg = m.mat_frac[rgb >> 8 & 0xFF],
                fb = m.mat_frac[rgb & 0xFF];
  int32_t const r = m.r_step / 2, g = m.g_step / 2, b = m.b_step / 2;
  uint32_t out = 0;
  for (int ink = 0; ink < 4; ++ink) {
    // An ink not asked for leaves a zero byte, so the others keep their places: 4096, 2048 and 0
    // with three inks pack as 0xFF800000.
    if (ink >= inks) {
      out <<= 8;
      continue;
    }
    int16_t const* q = p + ink;
    int32_t const a = Step(q[0], q[r], fr), bb = Step(q[g], q[r + g], fr);
    int32_t const cc = Step(q[b], q[r + b], fr), d = Step(q[g + b], q[r + g + b], fr);
    out = out << 8 | Byte(Step(Step(a, bb, fg), Step(cc, d, fg), fb));
  }
  return out;
}

// Moves the share a / 32768 of one weight to an empty one, keeping the sum. Full coverage is
// handled apart because 32767 * 32767 >> 15 is 32766, which would leave a stray 1 behind.
void Split(int32_t* w, int from, int to, int32_t a) {
  if (a == 0) {
    w[to] = 0;
  } else if (a == kFull) {
    w[to] = w[from];
    w[from] = 0;
  } else {
    w[to] = (w[from] * a) >> 15;
    w[from] -= w[to];
  }
}

uint32_t Predict(Model const& m, int32_t const* w, int primaries) {
  uint32_t out = 0;
  for (int ch = 0; ch < 3; ++ch) {
    int32_t sum = 0;
    for (int k = 0; k < primaries; ++k)
      if (w[k]) sum += (int32_t(m.local_color_match_set[k][ch]) * w[k]) >> 15;
    // The sum is in 4096ths, and a full 4096 gives index 1020. The clamp catches sums outside the
    // table's range, negative ones included.
    out = out << 8 | m.gamma_map[std::clamp((sum * 255) >> 10, 0, 1023)];
  }
  return out;
}

int16_t const* Table(Model const& m, int ink) { return m.actual[m.multicolor_density_tables ? ink : 0]; }

}  // namespace

bool print_settings_records(uint32_t type, std::string const& name, std::vector<uint8_t>& out) {
  std::string const folder = Vonti::Tessary::Framework::BundleResourceFolder();
  if (folder.empty()) return false;
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  // Remembered so that the file in use can be put back at the end, leaving the caller's later
  // lookups as they were.
  std::int16_t const current = store.CurrentFile();
  std::int16_t const file = store.OpenFile(folder + "/" + kPrintSettingsFileName, platform::kResPermRead);
  if (file == -1) return false;
  store.UseFile(file);
  platform::ResourceHandle record = store.GetOneNamed(type, name);
  bool const found = record != nullptr;
  if (found) {
    out = record->data;
    store.Release(record);
  }
  store.CloseFile(file);
  if (current != -1) store.UseFile(current);
  return found;
}

void set_separation_record_loader(SeparationRecordLoader loader) { state().loader = loader; }

SeparationHooks& separation_hooks() { return state().hooks; }

// Records are loaded and checked in local vectors first, so a failed setup leaves a model that is
// already going as it was. `name` is length-prefixed; null means an empty name.
bool separation_setup(unsigned char const* name) {
  std::string const printer =
      name ? std::string(reinterpret_cast<char const*>(name + 1), name[0]) : std::string();
  std::vector<uint8_t> device, matrix;
  // A short record or an unterminated matrix name would be read past its end: refused as missing.
  bool const device_ok = state().loader && state().loader(kTypeDevice, printer, device) &&
                         device.size() >= kSepDeviceRecordSize &&
                         std::memchr(device.data() + kMatrixName, 0, kMatrixNameSize) != nullptr;
  if (!device_ok) {
    Alert(kAlertNoDevice);
    return false;
  }
  std::string const matrix_name(reinterpret_cast<char const*>(device.data() + kMatrixName));
  bool matrix_ok = state().loader(kTypeMatrix, matrix_name, matrix) && matrix.size() >= kSepMatrixGridOffset;
  if (matrix_ok) {
    int16_t const edge = Word(matrix, kEdge);
    // Interpolation reads the next node on each axis, hence at least two a side. A grid of 17 a
    // side needs 17 * 17 * 17 * 8 = 39304 bytes after the offset.
    matrix_ok = edge >= 2 && matrix.size() >= kSepMatrixGridOffset + 8 * std::size_t(edge) * edge * edge;
  }
  if (!matrix_ok) {
    Alert(kAlertNoMatrix);
    return false;
  }
  state().model.device = std::move(device);
  state().model.matrix = std::move(matrix);
  setup_seps(state().model);
  state().model.going = true;
  return true;
}

// Frees the records and empties the caches; the loader and the hooks live outside the model and
// stay.
void separation_terminate() { state().model = Model{}; }

bool seps_going() { return state().model.going; }

// A model already going is used as it is, whatever name was asked for. `started` is set before the
// setup runs, so it is true even if that fails; hand it to temp_separation_terminate, which then
// ends just what began here.
bool temp_separation_setup(unsigned char const* name, bool* started) {
  if (seps_going()) {
    if (started) *started = false;
    return true;
  }
  if (started) *started = true;
  return separation_setup(name);
}

void temp_separation_terminate(bool started) {
  if (started) separation_terminate();
}

// The copy already has the dot gain folded in; without a model it is empty and the edge is 0.
std::vector<int16_t> separation_grid(int16_t* edge) {
  Model const& m = state().model;
  if (edge) *edge = m.going ? m.sep_edge : 0;
  if (!m.going) return {};
  std::size_t const n = 4 * std::size_t(m.sep_edge) * std::size_t(m.sep_edge) * std::size_t(m.sep_edge);
  return std::vector<int16_t>(Grid(m), Grid(m) + n);
}

// 0 is also the result for no ink at all, so a caller that must tell the two apart has to ask
// seps_going.
uint32_t RGB_to_CMYK(uint32_t rgb) {
  if (!state().model.going) return 0;
  return InterpolatePacked(state().model, rgb & 0xFFFFFF, 4);
}

uint32_t RGB_to_CMY(uint32_t rgb) {
  if (!state().model.going) return 0;
  return InterpolatePacked(state().model, rgb & 0xFFFFFF, 3);
}

uint8_t RGB_to_component(uint32_t rgb, int ink) {
  if (!state().model.going || ink < 0 || ink > 3) return 0;
  return Byte(Interpolate(state().model, rgb & 0xFFFFFF, ink));
}

// Splits a total weight of 32767 ink by ink over the eight overlaps; a0 adds 1 to the index, a1
// adds 2 and a2 adds 4. With a1 full and the others 0, all the weight ends in w[2], the second ink
// printed solid.
uint32_t Neugebauer3(int32_t a0, int32_t a1, int32_t a2) {
  int32_t w[16] = {};
  w[0] = kFull - a2;
  w[4] = a2;
  Split(w, 0, 2, a1);
  Split(w, 4, 6, a1);
  for (int k : {0, 2, 4, 6}) Split(w, k, k + 1, a0);
  return Predict(state().model, w, 8);
}

uint32_t Neugebauer4(int32_t a0, int32_t a1, int32_t a2, int32_t a3) {
  int32_t w[16] = {};
  w[0] = kFull - a2;
  w[4] = a2;
  Split(w, 0, 2, a1);
  Split(w, 4, 6, a1);
  for (int k : {0, 2, 4, 6}) Split(w, k, k + 1, a0);
  // The fourth ink splits all eight weights once more, into indexes 8 to 15.
  for (int k = 0; k < 8; ++k) Split(w, k, k + 8, a3);
  return Predict(state().model, w, 16);
}

void colorconvert(uint32_t const* in, uint32_t* out, short count) {
  if (count <= 0 || !in || !out) return;
  SeparationState& s = state();
  // The hook's converter needs no model, so it is tried before the `going` test.
  if (s.hooks.printing_pcp) {
    s.hooks.printing_pcp->ConvertRGBtoCMYK(in, out, count);
    return;
  }
  Model& m = s.model;
  if (!m.going) return;
  int const inks = m.n_colors == 4 ? 4 : 3;
  for (short i = 0; i < count; ++i) {
    uint32_t const rgb = in[i] & 0xFFFFFF;
    if (rgb != m.lastRGB) {
      // The cache outlives the call, so runs of one colour are interpolated once. On this path
      // input is read before output is written, so both may be the same array, as
      // printable_color_check requires.
      m.lastRGB = rgb;
      m.lastCMYK = InterpolatePacked(m, rgb, inks);
    }
    out[i] = m.lastCMYK;
  }
}

void colorunconvert(uint32_t const* in, uint32_t* out, short count) {
  if (count <= 0 || !in || !out) return;
  if (state().hooks.printing_pcp) {
    state().hooks.printing_pcp->ConvertCMYKtoRGB(in, out, count);
    return;
  }
  if (!state().model.going) return;
  for (short i = 0; i < count; ++i) {
    uint32_t const v = in[i];
    uint8_t const b0 = uint8_t(v >> 24), b1 = uint8_t(v >> 16), b2 = uint8_t(v >> 8), b3 = uint8_t(v);
    if (state().model.n_colors == 4)
      out[i] = Neugebauer4(Table(state().model, 0)[b0], Table(state().model, 1)[b1],
                           Table(state().model, 2)[b2], Table(state().model, 3)[b3]);
    else  // three inks: the top byte through the yellow table, the third through the cyan one
      out[i] =
          Neugebauer3(Table(state().model, 2)[b0], Table(state().model, 1)[b1], Table(state().model, 0)[b2]);
  }
}

void colorconvertcomponent(uint32_t const* in, uint8_t* out, short count, int ink) {
  if (count <= 0 || !in || !out || ink < 0 || ink > 3) return;
  if (state().hooks.printing_pcp) {
    state().model.work.resize(std::size_t(count));
    state().hooks.printing_pcp->ConvertInternalToSepPrinter(in, state().model.work.data(), count);
    auto const* bytes = reinterpret_cast<uint8_t const*>(state().model.work.data());
    // Ink 0 is byte 3, which on a little-endian machine is the top byte of the packed word.
    for (short i = 0; i < count; ++i) out[i] = bytes[4 * i + (3 - ink)];
    return;
  }
  if (!state().model.going) return;
  // The cached byte belongs to one ink; without this reset, an equal colour would return the value
  // of the ink asked for before.
  if (ink != state().model.lastsep) {
    state().model.last_component_rgb = kNoRGB;
    state().model.lastcomponent = 0;
    state().model.lastsep = uint16_t(ink);
  }
  for (short i = 0; i < count; ++i) {
    uint32_t const rgb = in[i] & 0xFFFFFF;
    if (rgb != state().model.last_component_rgb) {
      state().model.last_component_rgb = rgb;
      state().model.lastcomponent = RGB_to_component(rgb, ink);
    }
    out[i] = state().model.lastcomponent;
  }
}

void colorconvertRGB(void const* in, void* out, short count) {
  if (state().hooks.printing_pcp_rgb && count > 0)
    state().hooks.printing_pcp_rgb->ConvertRGBtoRGB(in, out, count);
}

// Sends the colour to inks and back, in place on one pixel, so it returns as the inks would
// reproduce it. With the option off or no model going it comes back unchanged, even if a hook
// converter is set.
uint32_t printable_color_check(uint32_t rgb) {
  if (!colour_state.printable_colors || !seps_going()) return rgb;
  uint32_t pixel = rgb;
  colorconvert(&pixel, &pixel, 1);
  colorunconvert(&pixel, &pixel, 1);
  return pixel;
}
