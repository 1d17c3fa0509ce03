// Seamless procedural paper textures: every pattern is periodic in the texture's size, so the
// paper tiles without a seam.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PaperRecipe {
  std::string name;
  std::string pattern = "tooth";  // tooth, pressed, laid, canvas, charcoal
  int width = 128;
  int height = 128;
  int cells = 16;  // lattice cells across the texture for the noise
  int octaves = 3;
  uint32_t seed = 1;
  int low = 40;  // the grey range the texture is stretched over
  int high = 255;
};

// Reads "key value" lines; false with a message for a line it does not know.
bool read_paper_recipe(const std::string& text, PaperRecipe& recipe, std::string& error);
// width x height grey bytes, top row first.
std::vector<uint8_t> synthesize_paper(const PaperRecipe& recipe);
