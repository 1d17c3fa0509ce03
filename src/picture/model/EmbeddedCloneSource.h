// The arithmetic of a document's embedded clone source: where the clone-source layer's pixels
// land in the document-sized source, what they become there, how another picture is fitted
// into the document as that layer, and the name the document takes when its own image moves into
// the layer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The block of the layer copied into the embedded source: from the layer's (layer_top,
// layer_left), `height` rows of `width` pixels to the document's (doc_top, doc_left). A layer
// wholly outside the document copies nothing (width or height 0), leaving the source all paper.
struct CloneLayerCopy {
  int doc_top = 0, doc_left = 0;
  int layer_top = 0, layer_left = 0;
  int width = 0, height = 0;
};
CloneLayerCopy clone_layer_copy(int doc_height, int doc_width, int layer_v, int layer_h, int layer_height,
                                int layer_width);

// A run of a copied row as the source holds it: a transparent black pixel (0xFF000000) becomes the
// paper, and every pixel gets the top byte 0xFF.
void embed_clone_row(uint32_t* pixels, int count, uint32_t paper);

// A picture of src_height x src_width fitted into the document as the clone-source layer: the
// scale (at most 1) and how far the layer moves down and right before it is scaled.
struct CloneSourceFit {
  float scale = 1;
  int down = 0, right = 0;
};
CloneSourceFit fit_clone_source(int doc_height, int doc_width, int src_height, int src_width);

// The document's new name once its image became the clone source: its name without the
// extension (from the last dot on, unless that dot begins the name) followed by `suffix`.
std::string painting_file_name(std::string_view name, std::string_view suffix);
