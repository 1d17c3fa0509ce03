/*
 * Builds a colour table from a histogram of pixels by cutting the costliest box of histogram cells
 * in two until there are enough boxes. One process-wide histogram links the calls: init_quantize
 * sizes and clears it, add_popularity fills it, do_median_cut reads it and term_quantize frees it,
 * so one image is counted at a time and with the same `bits` throughout. The boxes form a binary
 * tree. A leaf is squeezed and costed when it is made, split if it becomes the costliest, and
 * otherwise ends as one table entry.
 */
#include "colour/MedianCut.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr uint8_t kNoAxis = 0xFF;

// Both ends of a range are inclusive cell indices. `count` must be set before prepare_leaf, since
// the cost is derived from it.
struct Box {
  uint8_t low[3] = {}, high[3] = {};
  uint8_t axis = kNoAxis;
  bool splittable = true;
  Box* child[2] = {nullptr, nullptr};
  uint32_t count = 0;
  uint32_t cost = 0;
};

struct Run {
  int n = 32, n2 = 1024;
  float step = 8, half_step = 4;  // 256 / n and 128 / n
  int stride[3] = {1024, 32, 1};
  std::vector<Box> boxes;
  std::size_t next_box = 0;
  ColorSpec* table = nullptr;
  int next = 0, last = 0;
};

const uint16_t* cells() { return quantize_state().popularity.data(); }

// The pixels of slice `s` along axis `a` within the box's other two ranges.
uint32_t slice_count(const Run& run, const Box& box, int a, int s) {
  // The box's own range on `a` is not consulted, so the caller chooses the slice.
  const int b = (a + 1) % 3, c = (a + 2) % 3;
  uint32_t sum = 0;
  for (int j = box.low[b]; j <= box.high[b]; ++j)
    for (int k = box.low[c]; k <= box.high[c]; ++k)
      sum += cells()[s * run.stride[a] + j * run.stride[b] + k * run.stride[c]];
  return sum;
}

// Only empty slices are trimmed, so `count` stays right.
void squeeze_box(const Run& run, Box& box, int a) {
  int low = box.low[a];
  while (low <= box.high[a] && slice_count(run, box, a, low) == 0) ++low;
  if (low > box.high[a]) return;  // an empty box stays as it is
  int high = box.high[a];
  while (high > low && slice_count(run, box, a, high) == 0) --high;
  box.low[a] = uint8_t(low);
  box.high[a] = uint8_t(high);
}

// The pixels left once the fuller end slice is taken away: 100 pixels with end slices of 30 and 20
// give 70. With two slices, the far one holds whatever the near one does not, which saves a scan.
uint32_t calc_1D_inner(const Run& run, const Box& box, int a) {
  const uint32_t s_low = slice_count(run, box, a, box.low[a]);
  const uint32_t s_high =
      box.high[a] > box.low[a] + 1 ? slice_count(run, box, a, box.high[a]) : box.count - s_low;
  return box.count - std::max(s_low, s_high);
}

float channel_at(const Run& run, int i) { return float(double(float(i) * run.step) / 255.0); }
float channel_centre(const Run& run, const Box& box, int a) {
  return float(double(float(box.low[a] + box.high[a]) * run.half_step) / 255.0);
}

// The UVW points of the box's two ends along each axis.
void calculate_box_UVW(const Run& run, const Box& box, UVW ends[3][2]) {
  for (int a = 0; a < 3; ++a)
    for (int e = 0; e < 2; ++e) {
      float rgb[3];
      for (int c = 0; c < 3; ++c) rgb[c] = channel_centre(run, box, c);
      rgb[a] = channel_at(run, e ? box.high[a] : box.low[a]);
      ends[a][e] = RGB_to_UVW(rgb[0], rgb[1], rgb[2]);
    }
}

void calc_cost(const Run& run, Box& box) {
  UVW ends[3][2];
  calculate_box_UVW(run, box, ends);
  // Starting below zero lets an axis win even when its product is zero, as in an empty box; on a
  // tie the earlier axis stays.
  float best = -1.0f;
  int axis = -1;
  uint32_t inner[3] = {}, inner_best = 0;
  for (int a = 0; a < 3; ++a) {
    if (box.high[a] <= box.low[a]) continue;
    inner[a] = calc_1D_inner(run, box, a);
    const float p = float(inner[a]) * UVW_distance(ends[a][0], ends[a][1]);
    if (p > best) best = p, axis = a, inner_best = inner[a];
  }
  if (axis < 0) {
    box.cost = 0;
    box.splittable = false;
    box.axis = kNoAxis;
    return;
  }
  box.axis = uint8_t(axis);
  // An axis one cell wide leaves its inner count at 0, which makes this term 0. The cap below
  // keeps the value within what uint32_t can hold.
  const float root = std::sqrt(float(inner[0]) * float(inner[1]) * float(inner[2]));
  const float extra = std::min(float(quantize_state().total_popularity), root);
  box.cost = inner[0] + inner[1] + inner[2] + inner_best + uint32_t(extra);
}

// Null means that no leaf can be cut any more. On equal costs the second child's side wins.
Box* biggest_leaf(Box* node) {
  if (!node->child[0]) return node->splittable ? node : nullptr;
  Box* a = biggest_leaf(node->child[0]);
  Box* b = biggest_leaf(node->child[1]);
  if (a && b) return a->cost > b->cost ? a : b;
  return a ? a : b;
}

void prepare_leaf(const Run& run, Box& box) {
  for (int a = 0; a < 3; ++a) squeeze_box(run, box, a);
  calc_cost(run, box);
}

// Cuts the chosen axis near its median and keeps both halves non-empty. For slices 10, 20, 30, 40
// half is 50 and the running sum passes it at the third slice, so the first child gets three
// slices with 60 pixels and the second gets one with 40.
bool split_box(Run& run, Box& box) {
  const int a = box.axis;
  const uint32_t half = box.count / 2;
  std::vector<uint32_t> slices(std::size_t(run.n), 0);
  for (int s = box.low[a]; s <= box.high[a]; ++s) slices[std::size_t(s)] = slice_count(run, box, a, s);
  int low = box.low[a], high = box.high[a];
  while (low < high && slices[std::size_t(low)] == 0) ++low;
  while (high > low && slices[std::size_t(high)] == 0) --high;
  box.low[a] = uint8_t(low);
  box.high[a] = uint8_t(high);
  // The mark matters as much as the result: without it biggest_leaf would offer the same leaf
  // again without end.
  if (high <= low) {
    box.splittable = false;
    return false;
  }
  uint32_t acc = 0, t = 0;
  int s = low;
  for (;;) {
    t = acc + slices[std::size_t(s)];
    if (t > half) break;
    ++s;
    if (s > high) break;
    acc = t;
  }
  // A last slice that tips the sum goes to the second child: with slices 10 and 90, s steps back
  // to the first slice and acc stays 10.
  if ((s > low && t == box.count) || s == high) --s;
  else acc = t;
  if (run.next_box + 2 > run.boxes.size()) {
    box.splittable = false;
    return false;
  }
  Box* first = &run.boxes[run.next_box++];
  Box* second = &run.boxes[run.next_box++];
  *first = Box{};
  *second = Box{};
  for (int c = 0; c < 3; ++c) {
    first->low[c] = second->low[c] = box.low[c];
    first->high[c] = second->high[c] = box.high[c];
  }
  first->high[a] = uint8_t(s);
  second->low[a] = uint8_t(s + 1);
  first->count = acc;
  second->count = box.count - acc;
  prepare_leaf(run, *first);
  prepare_leaf(run, *second);
  box.child[0] = first;
  box.child[1] = second;
  return true;
}

// With first 0 and 256 colours, entries 0 to 127 fill upward, then the next goes to 255, the one
// after to 254, and so on down.
void put_colour(Run& run, int r, int g, int b) {
  int at;
  if (run.next != 128) at = run.next++;
  else at = run.last--;
  ColorSpec& e = run.table[at];
  e.red = uint16_t(r << 8);
  e.green = uint16_t(g << 8);
  e.blue = uint16_t(b << 8);
}

void leaf_colour(Run& run, const Box& box) {
  const int n = run.n;
  // The corner boxes give pure black and white whatever their averages. Black is tested first, so
  // an uncut box spanning both corners gives black.
  if (box.low[0] == 0 && box.low[1] == 0 && box.low[2] == 0) return put_colour(run, 0, 0, 0);
  if (box.high[0] == n - 1 && box.high[1] == n - 1 && box.high[2] == n - 1)
    return put_colour(run, 255, 255, 255);
  // A cell with over 40% of the box sets the colour alone: 41 pixels out of 100 are enough. Its
  // centre is used, so with n = 32 cell 10 becomes 10 * 8 + 4 = 84.
  const uint32_t dominant = box.count * 4 / 10;
  double sums[3] = {};
  for (int r = box.low[0]; r <= box.high[0]; ++r)
    for (int g = box.low[1]; g <= box.high[1]; ++g)
      for (int b = box.low[2]; b <= box.high[2]; ++b) {
        const uint32_t count = cells()[r * run.n2 + g * n + b];
        if (count > dominant) {
          const int step = 256 / n, centre = 128 / n;
          return put_colour(run, r * step + centre, g * step + centre, b * step + centre);
        }
        sums[0] += double(count) * r;
        sums[1] += double(count) * g;
        sums[2] += double(count) * b;
      }
  int rgb[3];
  for (int c = 0; c < 3; ++c) {
    const double mean = box.count ? sums[c] / box.count : 0.0;
    // Dividing by n - 1 stretches the mean over the full range: with n = 32 a mean of 10 gives 82
    // and 31 gives 255.
    rgb[c] = std::min(255, int(std::floor(mean * 255.0 / (n - 1) + 0.5)));
  }
  put_colour(run, rgb[0], rgb[1], rgb[2]);
}

void format_tree(Run& run, const Box& node) {
  if (node.child[0]) {
    format_tree(run, *node.child[0]);
    format_tree(run, *node.child[1]);
    return;
  }
  leaf_colour(run, node);
}

}  // namespace

QuantizeState& quantize_state() {
  static QuantizeState state;
  return state;
}

bool init_quantize(short bits) {
  if (bits < 1 || bits > 8) return false;
  QuantizeState& q = quantize_state();
  try {
    q.popularity.assign(std::size_t(1) << (3 * bits), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  q.total_popularity = 0;
  return true;
}

void add_popularity(const uint32_t* pixels, long count, short bits) {
  QuantizeState& q = quantize_state();
  // The table's size shows whether `bits` matches init_quantize. After term_quantize it is 0,
  // which matches nothing, so the pixels are ignored.
  if (q.popularity.size() != std::size_t(1) << (3 * bits)) return;
  const int shift = 8 - bits;
  for (long i = 0; i < count; ++i) {
    const uint32_t p = pixels[i];
    const uint32_t r = (p >> 16 & 0xFF) >> shift, g = (p >> 8 & 0xFF) >> shift, b = (p & 0xFF) >> shift;
    // With 5 bits, 0xFF8040 becomes r 31, g 16, b 8 and so cell 32264.
    uint16_t& cell = q.popularity[(r << (2 * bits)) | (g << bits) | b];
    // A full cell leaves the total alone too, so the total remains the sum of the cells, as
    // split_box needs.
    if (cell == 0xFFFF) continue;
    ++cell;
    ++q.total_popularity;
  }
}

void term_quantize() {
  QuantizeState& q = quantize_state();
  q.popularity.clear();
  q.popularity.shrink_to_fit();
}

UVW RGB_to_UVW(float r, float g, float b) {
  const float x = 0.476f * r + 0.299f * g + 0.175f * b;
  const float y = 0.262f * r + 0.656f * g + 0.082f * b;
  const float z = 0.020f * r + 0.161f * g + 0.909f * b;
  const double d = double(x) + 15.0 * double(y) + 3.0 * double(z);
  double u = 0, v = 0;
  // Near black the divisor approaches zero, so u and v stay 0.
  if (d >= 0.001) {
    u = 4.0 * x / d;
    v = 6.0 * y / d;
  }
  const double w = 2.0 * std::pow(double(y), double(0.33333f));
  return UVW{float(u * (w + 0.6)), float(v * (w + 0.6)), float(w)};
}

float UVW_distance(const UVW& a, const UVW& b) {
  const double du = double(a.u) - b.u, dv = double(a.v) - b.v, dw = double(a.w) - b.w;
  return float(std::sqrt(du * du + dv * dv + dw * dw));
}

bool do_median_cut(ColorSpec* table, short first, short colours, short bits) {
  QuantizeState& q = quantize_state();
  if (!table || colours < 1 || q.popularity.size() != std::size_t(1) << (3 * bits)) return false;
  Run run;
  run.n = 1 << bits;
  run.n2 = run.n * run.n;
  run.step = float(256 / run.n);
  run.half_step = float(128 / run.n);
  run.stride[0] = run.n2;
  run.stride[1] = run.n;
  run.stride[2] = 1;
  try {
    // The root and two boxes for each of the colours - 1 cuts need 2 * colours - 1 places. Sizing
    // the pool once keeps the child pointers valid.
    run.boxes.resize(std::size_t(2 * colours + 5));
  } catch (const std::bad_alloc&) {
    return false;
  }
  Box& root = run.boxes[run.next_box++];
  for (int a = 0; a < 3; ++a) root.high[a] = uint8_t(run.n - 1);
  root.count = q.total_popularity;
  prepare_leaf(run, root);
  // Only successful cuts count. If the leaves run out first, fewer than `colours` entries are
  // written and the result is still true.
  for (int remaining = colours - 1; remaining > 0;) {
    Box* leaf = biggest_leaf(&root);
    if (!leaf) break;
    if (split_box(run, *leaf)) --remaining;
  }
  run.table = table;
  run.next = first;
  run.last = first + colours - 1;
  format_tree(run, root);
  return true;
}
