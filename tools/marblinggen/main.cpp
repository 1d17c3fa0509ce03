// marblinggen <presets file>
// Writes the shipped presets file: the marbling recipes of ours, each a named 'T5RE' resource, and
// the Woodcut and Sketch presets of ours ('WCPS', 'SKPS'), each the effect's settings record.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/ResourceStore.h"
#include "documents/byteorder/ResourceByteOrder.h"
#include "effects/esoterica/Marbling.h"
#include "effects/esoterica/MarblingRecipes.h"
#include "effects/focus/Sketch.h"
#include "effects/focus/Woodcut.h"

namespace {

struct Step {
  bool horizontal;
  float waviness, wavelength, phase, spacing, pull, offset;
};

struct Recipe {
  const char* name;
  short quality;
  Step steps[3];
  int count;
};

// A fine comb through wide bands; a rake pulled there and back for a chevron; a feather of two
// wavy rakes across each other.
constexpr Recipe kRecipes[] = {
    {"Nonpareil", 2, {{true, 0, 0.25f, 0, 0.2f, 0.6f, 0}, {false, 0, 0.25f, 0, 0.04f, 0.15f, 0}}, 2},
    {"Chevron",
     2,
     {{true, 0, 0.25f, 0, 0.125f, 0.5f, 0},
      {true, 0, 0.25f, 0, 0.125f, -0.5f, 0.5f},
      {false, 0, 0.25f, 0, 0.25f, 0.4f, 0}},
     3},
    {"Wavy Feather",
     3,
     {{false, 0.6f, 0.2f, 0, 0.1f, 0.3f, 0}, {true, 0.4f, 0.33f, 0.25f, 0.05f, 0.2f, 0.5f}},
     2},
};

struct WoodcutPreset {
  const char* name;
  effects::WoodcutSettings g;
};
// Heavy black lines alone; a poster of few flat colours without ink; fine ink over many colours.
constexpr WoodcutPreset kWoodcuts[] = {
    {"Bold Ink",
     {.output_black = 1, .output_color = 0, .erosion_time = 6, .black_edge = 25.0f, .heaviness = 0.7f}},
    {"Flat Poster", {.output_black = 0, .output_color = 1, .n_colors = 6, .color_edge = 6.0f}},
    {"Fine Print",
     {.n_colors = 24, .erosion_time = 1, .black_edge = 60.0f, .heaviness = 0.35f, .color_edge = 1.5f}},
};

struct SketchPreset {
  const char* name;
  effects::SketchSettings g;
};
// A light clean line; a soft pencil on rough paper; a busy, heavy one.
constexpr SketchPreset kSketches[] = {
    {"Clean Line", {.sensitivity = 1.5f, .smoothing = 2.0f, .threshold_high = 0.3f, .threshold_low = 0.05f}},
    {"Soft Graphite", {.sensitivity = 1.2f, .smoothing = 3.0f, .grain = 0.8f}},
    {"Busy Pencil", {.sensitivity = 3.0f, .smoothing = 1.0f, .threshold_high = 0.6f, .threshold_low = 0.2f}},
};

template <typename Settings>
std::vector<std::uint8_t> Body(const Settings& g, std::size_t size) {
  std::vector<std::uint8_t> body(size);
  std::memcpy(body.data(), static_cast<const void*>(&g), size);
  return body;
}

int Fail(const std::string& what) {
  std::fprintf(stderr, "marblinggen: %s\n", what.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return Fail("usage: marblinggen <presets file>");
  InstallFlippers();
  const std::string path = argv[1];
  std::error_code ec;
  std::filesystem::remove(path, ec);
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  if (store.CreateFile(path) != platform::kResOK) return Fail("cannot make " + path);
  const std::int16_t file = store.OpenFile(path, platform::kResPermReadWrite);
  if (file == -1) return Fail("cannot open " + path);
  std::int16_t id = 128;
  for (const Recipe& r : kRecipes) {
    queue steps;
    initqueue(&steps);
    for (int i = 0; i < r.count; ++i) {
      const Step& s = r.steps[i];
      marble_settings step;
      step.horizontal = s.horizontal ? 1 : 0;
      step.waviness = s.waviness;
      step.wavelength = s.wavelength;
      step.phase = s.phase;
      step.spacing = s.spacing;
      step.pull = s.pull;
      step.offset = s.offset;
      marble_settings* made = new_marble_step(step);
      if (!made) return Fail("no memory for a step");
      insqueue(steps.prev, made);
    }
    store.Add(pack_recipe(&steps, r.quality), kRecipeType, id++, r.name);
    free_marble_steps(&steps);
  }
  for (const WoodcutPreset& p : kWoodcuts)
    store.Add(Body(p.g, effects::kWoodcutPresetSize), effects::kWoodcutPresetType, id++, p.name);
  for (const SketchPreset& p : kSketches)
    store.Add(Body(p.g, effects::kSketchPresetSize), effects::kSketchPresetType, id++, p.name);
  if (store.CloseFile(file) != platform::kResOK) return Fail("cannot write " + path);
  return 0;
}
