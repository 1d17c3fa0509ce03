// The raster stream's Huffman coder: the code tree built from byte counts, its
// codes, and the dictionary that the stream carries.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

#include "documents/riff/RiffRows.h"
#include "documents/riff/RiffState.h"
#include "documents/riff/RiffStream.h"
#include "kvcore/files/KVStream.h"

RiffState riff_state;

namespace {

constexpr int kLongestCode = 31;  // lengths are kept in 5 bits

// The untaken node of the smallest frequency, the earlier one on a tie; -1 when none.
int TakeSmallest(h_node* tree, int count) {
  int best = -1;
  for (int i = 0; i < count; ++i)
    if (!(tree[i].flags & kHuffTaken) && (best < 0 || tree[i].frequency < tree[best].frequency)) best = i;
  if (best >= 0) tree[best].flags |= kHuffTaken;
  return best;
}

int BuildOnce(h_node* tree, const std::uint32_t* frequencies) {
  for (int i = 0; i < 256; ++i) {
    h_node& leaf = tree[i];
    leaf = h_node{static_cast<std::uint8_t>(i), kHuffLeaf, 0, kHuffNone, kHuffNone, 0, frequencies[i]};
    if (leaf.frequency == 0) leaf.flags |= kHuffTaken | kHuffNeverSeen;
  }
  int count = 256;
  for (;;) {
    const int first = TakeSmallest(tree, count);
    const int second = TakeSmallest(tree, count);
    if (second < 0) return first;
    h_node& inner = tree[count];
    inner = h_node{0,
                   0,
                   0,
                   static_cast<std::uint16_t>(second),
                   static_cast<std::uint16_t>(first),
                   0,
                   tree[first].frequency + tree[second].frequency};
    ++count;
  }
}

// The depth of the deepest leaf under root.
int Depth(const h_node* tree, int root) {
  struct Pending {
    int node, depth;
  };
  Pending stack[kHuffNodes];
  int top = 0, deepest = 0;
  stack[top++] = {root, 0};
  while (top > 0) {
    const Pending p = stack[--top];
    const h_node& n = tree[p.node];
    if (n.flags & kHuffLeaf) {
      deepest = std::max(deepest, p.depth);
      continue;
    }
    stack[top++] = {n.zero, p.depth + 1};
    stack[top++] = {n.one, p.depth + 1};
  }
  return deepest;
}

bool IsLeafValue(std::uint16_t v) { return (v & 0x8000) != 0; }

}  // namespace

bool riff_init() {
  if (!riff_state.dictionary) riff_state.dictionary = new (std::nothrow) dictent[kHuffNodes]();
  if (!riff_state.h_tree) riff_state.h_tree = new (std::nothrow) h_node[kHuffNodes]();
  return riff_state.dictionary && riff_state.h_tree;
}

dictent* riff_dictionary() { return riff_state.dictionary; }
int riff_dictionary_entries() { return riff_state.dictionaryEntries; }
h_node* riff_code_tree() { return riff_state.h_tree; }

int h_build(std::uint32_t* frequencies) {
  h_node* tree = riff_state.h_tree;
  if (!tree) return -1;
  // At least two values occur, so that the root is an inner node.
  if (frequencies[0] == 0) frequencies[0] = 1;
  if (frequencies[1] == 0) frequencies[1] = 1;
  std::uint32_t counts[256];
  std::memcpy(counts, frequencies, sizeof counts);
  for (;;) {
    const int root = BuildOnce(tree, counts);
    if (Depth(tree, root) <= kLongestCode) return root;
    // Too deep for the codes: flatter counts, keeping every value that occurs.
    for (std::uint32_t& c : counts)
      if (c > 0) c = std::max<std::uint32_t>(1, c / 2);
  }
}

unsigned long long h_bitassign(int root) {
  h_node* tree = riff_state.h_tree;
  if (!tree || root < 0) return 0;
  int stack[kLongestCode + 2];
  int top = 0;
  unsigned long long total = 0;
  tree[root].code = 0;
  tree[root].flags &= static_cast<std::uint8_t>(~kHuffLengthMask);
  stack[top++] = root;
  while (top > 0) {
    h_node& n = tree[stack[--top]];
    const int length = n.flags & kHuffLengthMask;
    if (n.flags & kHuffLeaf) {
      total += static_cast<unsigned long long>(length) * n.frequency;
      continue;
    }
    if (length >= kLongestCode || top + 2 > int(std::size(stack))) continue;  // h_build keeps trees shallower
    // The 1-bit child is pushed first, so that the 0-bit child is visited first.
    for (int bit = 1; bit >= 0; --bit) {
      h_node& child = tree[bit ? n.one : n.zero];
      child.code = (n.code << 1) | std::uint32_t(bit);
      child.flags = static_cast<std::uint8_t>((child.flags & ~kHuffLengthMask) | (length + 1));
      stack[top++] = bit ? n.one : n.zero;
    }
  }
  return total;
}

int huff_dict(int root) {
  h_node* tree = riff_state.h_tree;
  dictent* dictionary = riff_state.dictionary;
  if (!tree || !dictionary || root < 0 || (tree[root].flags & kHuffLeaf)) return 0;
  // Pre-order, the 0-bit subtree before the 1-bit one: first number the inner
  // nodes, then write one entry for each in the same order.
  int order[kHuffNodes];
  int count = 0;
  int stack[kHuffNodes];
  int top = 0;
  stack[top++] = root;
  while (top > 0) {
    const int index = stack[--top];
    h_node& n = tree[index];
    if (n.flags & kHuffLeaf) continue;
    n.entry = static_cast<std::uint16_t>(count);
    order[count++] = index;
    stack[top++] = n.one;
    stack[top++] = n.zero;
  }
  const auto value = [tree](int child) {
    const h_node& c = tree[child];
    return (c.flags & kHuffLeaf) ? static_cast<std::uint16_t>(0x8000 | c.value)
                                 : static_cast<std::uint16_t>(4 * c.entry);
  };
  for (int k = 0; k < count; ++k) dictionary[k] = {value(tree[order[k]].zero), value(tree[order[k]].one)};
  riff_state.lookupUnchecked = true;
  return count;
}

bool write_dictionary(TKViostream* stream, const dictent* dictionary, int count) {
  if (!stream || count < 0) return false;
  for (int k = 0; k < count; ++k) {
    const std::uint8_t bytes[4] = {
        static_cast<std::uint8_t>(dictionary[k].zero >> 8), static_cast<std::uint8_t>(dictionary[k].zero),
        static_cast<std::uint8_t>(dictionary[k].one >> 8), static_cast<std::uint8_t>(dictionary[k].one)};
    stream->write(reinterpret_cast<const char*>(bytes), 4);
  }
  return !stream->fail();
}

bool read_dictionary(TKViostream* stream, dictent* dictionary, int count) {
  if (!dictionary || count < 0 || count > kMaxDictionaryEntries) return false;
  if (stream) {
    std::uint8_t bytes[4 * kMaxDictionaryEntries];
    stream->read(reinterpret_cast<char*>(bytes), 4 * count);
    if (stream->fail() || stream->gcount() != 4 * count) return false;
    for (int k = 0; k < count; ++k)
      dictionary[k] = {static_cast<std::uint16_t>(bytes[4 * k] << 8 | bytes[4 * k + 1]),
                       static_cast<std::uint16_t>(bytes[4 * k + 2] << 8 | bytes[4 * k + 3])};
  }
  // The older leaf form: an entry whose first value is 0xFFFF stands for the leaf of its second.
  for (int k = 0; k < count; ++k) {
    for (std::uint16_t* v : {&dictionary[k].zero, &dictionary[k].one}) {
      if (IsLeafValue(*v)) continue;
      const int target = *v / 4;
      if (target < count && dictionary[target].zero == 0xFFFF)
        *v = static_cast<std::uint16_t>(0x8000 | dictionary[target].one);
    }
  }
  // Byte offsets become entry numbers.
  for (int k = 0; k < count; ++k)
    for (std::uint16_t* v : {&dictionary[k].zero, &dictionary[k].one})
      if (!IsLeafValue(*v)) *v = static_cast<std::uint16_t>(*v / 4);
  return true;
}
