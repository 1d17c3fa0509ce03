// A current document filled with seeded colour noise, the common start of the effects'
// benchmarks: both sides of a comparison read the same pixels.
#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "kvcore/strings/KVStringUTF8.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "raster/RIP.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskStore.h"

namespace benchdoc {

// `width` x `height` pixels of noise from `seed`, top bytes clear.
inline std::vector<std::uint32_t> Noise(int width, int height, unsigned seed) {
  std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
  std::mt19937 random(seed);
  for (std::uint32_t& p : pixels) p = random() & 0x00FFFFFF;
  return pixels;
}

// The same, every pixel opaque (top byte set), as the colour effects read their layer.
inline std::vector<std::uint32_t> OpaqueNoise(int width, int height, unsigned seed) {
  std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
  std::mt19937 random(seed);
  for (std::uint32_t& p : pixels) p = std::uint32_t(random()) | 0xFF000000u;
  return pixels;
}

// A picture of each size, kept for the whole benchmark program and filled with `pixels` again on
// each call, so that every run starts from the same pixels.
inline picture* RefilledPicture(const std::vector<std::uint32_t>& pixels, short width, short height) {
  static std::map<std::pair<short, short>, picture*> kept;
  picture*& pic = kept[{width, height}];
  if (!pic) {
    RIP_init();
    pic = make_picture(height, width, TKVStringUTF8(), 0x00FFFFFF, false);
    pic->is_document = true;
  }
  for (short y = 0; y < height; ++y)
    pic->color_db->pb_put(y, 0, width, pixels.data() + std::size_t(y) * std::size_t(width));
  return pic;
}

// A document of that noise, made current for its lifetime.
struct NoiseDocument {
  canvas* doc = nullptr;
  NoiseDocument(int width, int height, unsigned seed) {
    RIP_init();
    doc = make_picture(short(height), short(width), TKVStringUTF8(), 0, false);
    doc->is_document = true;
    canvas::main_buffer = doc;
    const std::vector<std::uint32_t> pixels = Noise(width, height, seed);
    for (int y = 0; y < height; ++y)
      doc->color_db->pb_put(short(y), 0, short(width), pixels.data() + std::size_t(y) * std::size_t(width));
  }
  ~NoiseDocument() {
    doc->selected_mask = nullptr;
    free_mask_list(doc);
    dispose_mask_params(doc);
    canvas::main_buffer = nullptr;
    delete doc;
  }
  NoiseDocument(const NoiseDocument&) = delete;
  NoiseDocument& operator=(const NoiseDocument&) = delete;
};

}  // namespace benchdoc
