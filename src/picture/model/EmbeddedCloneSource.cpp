/*
 * Works out copy blocks, pixel values, fitting and names from the arguments alone, without shared
 * state.
 */
#include "picture/model/EmbeddedCloneSource.h"

#include <algorithm>

CloneLayerCopy clone_layer_copy(int doc_height, int doc_width, int layer_v, int layer_h, int layer_height,
                                int layer_width) {
  CloneLayerCopy c;
  if (layer_h > 0) c.doc_left = layer_h;
  else c.layer_left = -layer_h;
  if (layer_v > 0) c.doc_top = layer_v;
  else c.layer_top = -layer_v;
  // In a document 100 wide, a layer 60 wide at -20 gives layer_left 20 and width 40; at 120 the
  // remaining room is -20, which becomes 0.
  c.width = std::max(0, std::min({doc_width - c.doc_left, doc_width, layer_width - c.layer_left}));
  c.height = std::max(0, std::min({doc_height - c.doc_top, doc_height, layer_height - c.layer_top}));
  return c;
}

void embed_clone_row(uint32_t* pixels, int count, uint32_t paper) {
  for (int i = 0; i < count; ++i) {
    if (pixels[i] == 0xFF000000u) pixels[i] = paper;
    pixels[i] |= 0xFF000000u;
  }
}

CloneSourceFit fit_clone_source(int doc_height, int doc_width, int src_height, int src_width) {
  CloneSourceFit f;
  if (src_height < 1 || src_width < 1) return f;
  f.scale = std::min({1.0f, float(doc_width) / float(src_width), float(doc_height) / float(src_height)});
  // Margins are in unscaled pixels: 1200 rows by 1000 columns into 600 by 800 gives scale 0.5,
  // down 0 and right 300, which is 150 once scaled.
  f.down = int((float(doc_height) / f.scale - float(src_height)) * 0.5f);
  f.right = int((float(doc_width) / f.scale - float(src_width)) * 0.5f);
  return f;
}

std::string painting_file_name(std::string_view name, std::string_view suffix) {
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos && dot != 0) name = name.substr(0, dot);
  return std::string(name) + std::string(suffix);
}
