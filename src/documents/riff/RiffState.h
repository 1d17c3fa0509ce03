#pragma once
// The raster stream's process-wide state: the coder's dictionary and code tree,
// made once at start-up by riff_init and never freed, and the document the
// native reader is filling.

class canvas;
struct dictent;
struct h_node;
struct CachedHuffmanLookup;

struct RiffState {
  dictent* dictionary = nullptr;  // 512 entries
  int dictionaryEntries = 0;      // of the most recently opened stream
  h_node* h_tree = nullptr;       // 512 nodes
  // For decoding, made at the first Huffman row read (a blank page has none); checked against the
  // dictionary at the first such row after the dictionary may have changed.
  CachedHuffmanLookup* lookup = nullptr;
  bool lookupUnchecked = true;
  // The canvas the native document reader is filling; the current document
  // while ri_GetResource asks the raster engine for room.
  canvas* riff_main_buffer = nullptr;
};

extern RiffState riff_state;

inline canvas*& riff_main_buffer = riff_state.riff_main_buffer;
