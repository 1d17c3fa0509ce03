// looksgen <looks folder> <looks file>
// Writes the shipped brush looks file from the texts of the folder (each file one look, read in
// name order): the look's session switches to its variant, and its preview pair shows a stroke of
// its colour on white.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/ResourceStore.h"
#include "brushlibrary/variants/LookPreviews.h"
#include "brushlibrary/variants/VariantTokens.h"
#include "scripting/ScriptingState.h"
#include "scripting/sessions/Sessions.h"

namespace fs = std::filesystem;

namespace {

// A look without a colour line keeps 0 here, so its preview stroke is black.
struct LookText {
  std::string name, library, category, variant;
  std::uint32_t colour = 0;
};

int Fail(const std::string& what) {
  std::fprintf(stderr, "looksgen: %s\n", what.c_str());
  return 1;
}

// "name <look>", "variant <library>/<category>/<variant>", "colour <RRGGBB>".
bool ReadLook(const fs::path& path, LookText& look, std::string& error) {
  // A file that cannot be opened gives no lines, so it is turned down by the name and variant
  // check at the end.
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string key, rest;
    words >> key;
    // Skipping the blanks after the key and then taking the whole remainder keeps spaces inside
    // names; blanks at the end of the line stay too.
    std::getline(words >> std::ws, rest);
    if (key == "name") {
      look.name = rest;
    } else if (key == "variant") {
      // The first and last slashes split the path: "Pens/Fine/Thin" has a = 4 and b = 9, giving
      // "Pens", "Fine" and "Thin". Any slash between them stays in the category, and a path with a
      // single slash is refused because a equals b.
      const std::size_t a = rest.find('/'), b = rest.rfind('/');
      if (a == std::string::npos || a == b) return (error = line, false);
      look.library = rest.substr(0, a);
      look.category = rest.substr(a + 1, b - a - 1);
      look.variant = rest.substr(b + 1);
    } else if (key == "colour" && rest.size() == 6) {
      look.colour = std::uint32_t(std::stoul(rest, nullptr, 16));
    } else {
      return (error = line, false);
    }
  }
  // The limit of 31 comes from main, which stores the name in 32 bytes with the first one taken by
  // the length.
  if (look.name.empty() || look.name.size() > 31 || look.variant.empty())
    return (error = "a look needs a name of 1 to 31 characters and a variant", false);
  return true;
}

// A soft wave across the preview in the look's colour, over white.
std::vector<std::uint32_t> PreviewPixels(std::uint32_t colour) {
  std::vector<std::uint32_t> pixels(std::size_t(kLookPreviewWidth) * kLookPreviewHeight);
  for (int v = 0; v < kLookPreviewHeight; ++v)
    for (int h = 0; h < kLookPreviewWidth; ++h) {
      // The middle of the stroke swings between rows 18 and 46, with one full wave about every 52
      // columns.
      const double centre = 32 + 14 * std::sin(h * 0.12);
      // Coverage is 1 on the centre line and falls evenly to 0 nine rows above and below it, which
      // gives the stroke its soft edge.
      const double cover = std::clamp(1.0 - std::abs(v - centre) / 9.0, 0.0, 1.0);
      // Blends one channel from white towards the colour and puts it back at its own shift. A
      // channel of 0 at half coverage gives 127.5, rounded to 128. The top byte of the pixel stays
      // 0.
      auto mix = [&](int shift) {
        const double c = double((colour >> shift) & 0xFF);
        return std::uint32_t(std::lround(255 + (c - 255) * cover)) << shift;
      };
      pixels[std::size_t(v) * kLookPreviewWidth + std::size_t(h)] = mix(16) | mix(8) | mix(0);
    }
  return pixels;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: looksgen <looks folder> <looks file>");
  std::vector<fs::path> texts;
  for (const fs::directory_entry& e : fs::directory_iterator(argv[1]))
    if (e.is_regular_file() && e.path().extension() == ".txt") texts.push_back(e.path());
  // A directory is walked in no fixed order, so sorting keeps the order of the looks the same from
  // run to run.
  std::sort(texts.begin(), texts.end());

  platform::ResourceStore& store = platform::ResourceStore::Instance();
  const fs::path out = argv[2];
  std::error_code ec;
  fs::remove(out, ec);
  if (store.CreateFile(out.string()) != platform::kResOK) return Fail("cannot make " + out.string());
  const std::int16_t file = store.OpenFile(out.string(), platform::kResPermReadWrite);
  if (file == -1) return Fail("cannot open " + out.string());
  scripting_state().brush_looks_file = file;
  for (const fs::path& text : texts) {
    LookText look;
    std::string error;
    if (!ReadLook(text, look, error)) return Fail(text.string() + ": " + error);
    session_channel* channel = token_start(kStorageChunks, kPurposeBrushLook);
    if (!channel) return Fail("cannot record " + look.name);
    rec_variant_change_direct(channel, look.library, look.category, look.variant);
    token_end(channel);
    // A length-prefixed name: byte 0 holds the count and the characters follow from byte 1, so the
    // longest name ReadLook accepts fills the array exactly.
    unsigned char name[32] = {std::uint8_t(look.name.size())};
    std::copy(look.name.begin(), look.name.end(), name + 1);
    // The channel is still needed for naming after its recording has ended. The result is kept so
    // that the channel is deleted before a failure returns.
    const bool named = set_session_resource_name(channel, name);
    delete channel;
    if (!named) return Fail("cannot name the session of " + look.name);
    const std::vector<std::uint32_t> pixels = PreviewPixels(look.colour);
    platform::CurrentResourceFileScope scope(file);
    // The id is asked for with the first type only and then used for both preview resources, so
    // the two forms of one preview share an id and a name.
    const std::int16_t id = store.UniqueOneID(kLookPictType);
    store.Add(pict_from_pixels(pixels.data(), kLookPreviewHeight, kLookPreviewWidth), kLookPictType, id,
              look.name);
    store.Add(pikt_to_stored(make_pic_bytes(kLookPreviewHeight, kLookPreviewWidth, pixels.data())),
              kLookPiktType, id, look.name);
  }
  if (store.CloseFile(file) != platform::kResOK) return Fail("cannot write " + out.string());
  return 0;
}
