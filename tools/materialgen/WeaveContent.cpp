/*
 * Builds a library of weaves from a folder of short texts. write_weave_library reads the texts in
 * name order, has read_weave_recipe turn each into a weaving, and stores the packed result as a
 * named resource. The recipe reader works in two stages: it first takes in all lines, holding the
 * draft texts back, and then evaluates the drafts against the finished settings. The first text
 * that fails ends the run.
 */
#include "WeaveContent.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/ResourceStore.h"
#include "materials/weaves/WeaveDraft.h"
#include "materials/weaves/WeaveStore.h"

namespace fs = std::filesystem;

namespace {

// Length and digits are checked before the conversion, because stoul would throw on text without
// digits and would accept a sign or a "0x" prefix. On failure the output is left as it was.
bool Colour(const std::string& hex, uint32_t& out) {
  if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
  out = uint32_t(std::stoul(hex, nullptr, 16));
  return true;
}

std::string Rest(std::istringstream& in) {
  std::string rest;
  std::getline(in, rest);
  const size_t start = rest.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : rest.substr(start);
}

}  // namespace

bool read_weave_recipe(const std::string& text, weaving& w, std::string& error) {
  WeavingPtr fresh = new_weaving();
  if (!fresh) return false;
  // Settings missing from the text keep the values of a new weaving. The name and the tie-up are
  // cleared, so a missing name is noticed and only the ties listed in the text are set.
  w = std::move(*fresh);
  w.name.clear();
  for (auto& row : w.tieup) row.fill(0);
  std::istringstream lines(text);
  std::string line;
  const char* keys[] = {"threading", "warp_colours", "treadling", "weft_colours"};
  // Starts from the new weaving's own drafts, so an omitted draft keeps its default. The order
  // must match both the keys above and the values of WeaveText, since one index serves all three.
  std::string drafts[4] = {w.warp_text, w.warp_color_text, w.weft_text, w.weft_color_text};
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    std::string key;
    in >> key;
    bool ok = true;
    if (key == "name") {
      w.name = Rest(in);
      ok = !w.name.empty() && w.name.size() <= size_t(kWeaveNameLimit);
    } else if (key == "fibre") {
      const std::string look = Rest(in);
      ok = look == "flat" || look == "shaded";
      w.fiber_type = look == "shaded" ? kFibreShaded : kFibreFlat;
    } else if (key == "warp") {
      ok = bool(in >> w.warp_width >> w.warp_gap) && w.warp_width > 0 && w.warp_gap >= 0;
    } else if (key == "weft") {
      ok = bool(in >> w.weft_height >> w.weft_gap) && w.weft_height > 0 && w.weft_gap >= 0;
    } else if (key == "shafts") {
      ok = bool(in >> w.shafts) && w.shafts > 0 && w.shafts <= kWeaveTieupSize;
    } else if (key == "treadles") {
      ok = bool(in >> w.treadles) && w.treadles > 0 && w.treadles <= kWeaveTieupSize;
    } else if (key == "tieup") {
      int treadle = 0;
      char colon = 0;
      ok = bool(in >> treadle >> colon) && colon == ':' && treadle >= 1 && treadle <= kWeaveTieupSize;
      // Reads shaft numbers until no further one can be read; a number out of range rejects the
      // line. "tieup 2: 1 3" sets entries 0 and 2 of row 1, and several lines for one treadle add
      // up.
      for (int shaft; ok && in >> shaft;)
        if (shaft >= 1 && shaft <= kWeaveTieupSize) w.tieup[size_t(treadle - 1)][size_t(shaft - 1)] = 1;
        else ok = false;
    } else if (key == "background") {
      std::string hex;
      ok = bool(in >> hex) && Colour(hex, w.background);
    } else if (key == "colour") {
      std::string symbol, hex;
      uint32_t c = 0;
      // The alphabet has to be set first, because draft_position is given only the character.
      // Positions count from 1, hence the test for more than 0 and the 1 taken off for the table
      // index.
      sequence_definition(w.alphabet_text().c_str());
      ok = bool(in >> symbol >> hex) && symbol.size() == 1 && Colour(hex, c) &&
           draft_position(static_cast<unsigned char>(symbol[0])) > 0;
      if (ok) w.color_table[size_t(draft_position(static_cast<unsigned char>(symbol[0])) - 1)] = c;
    } else {
      const auto at = std::find(std::begin(keys), std::end(keys), key);
      ok = at != std::end(keys);
      if (ok) drafts[at - std::begin(keys)] = Rest(in);
    }
    if (!ok) {
      error = line;
      return false;
    }
  }
  if (w.name.empty()) {
    error = "a weave needs a name";
    return false;
  }
  // Drafts wait until every line is read, so the recipe may give shafts, treadles and the tie-up
  // before or after them.
  for (int k = 0; k < 4; ++k) {
    short message = 0;
    if (!evaluate_weaving_text(w, WeaveText(k), drafts[k], false, &message)) {
      error = drafts[k] + ": draft message " + std::to_string(message);
      return false;
    }
  }
  build_weaving_colors(w);
  return true;
}

int write_weave_library(const fs::path& folder, const fs::path& library) {
  std::vector<fs::path> texts;
  for (const fs::directory_entry& e : fs::directory_iterator(folder))
    if (e.is_regular_file() && e.path().extension() == ".txt") texts.push_back(e.path());
  // Ids are handed out from 128 in this order, so adding a text early in the alphabet moves the
  // ids of those after it.
  std::sort(texts.begin(), texts.end());
  std::error_code ec;
  fs::remove(library, ec);
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  if (store.CreateFile(library.string()) != platform::kResOK) return 1;
  const std::int16_t file = store.OpenFile(library.string(), platform::kResPermReadWrite);
  if (file == -1) return 1;
  std::int16_t id = 128;
  for (const fs::path& text : texts) {
    std::ifstream in(text, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    weaving w;
    std::string error;
    if (!read_weave_recipe(s.str(), w, error)) {
      std::fprintf(stderr, "materialgen: %s: %s\n", text.string().c_str(), error.c_str());
      return 1;
    }
    store.Add(pack_weaving(w), kWeaveItemType, id++, w.name);
  }
  // The icons are built once all weaves are in the file and while it is still open.
  build_weaving_icons(file);
  set_global_weaving(nullptr, "");
  return store.CloseFile(file) == platform::kResOK ? 0 : 1;
}
