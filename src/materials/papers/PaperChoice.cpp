/*
 * Switches the current paper and keeps each paper's scale, contrast, brightness and inversion
 * between choices. Both set_paper and new_paper_grain go through reset_paper_palette_UI, which
 * files the outgoing paper's settings in the archiver, brings in the incoming paper's and then
 * loads its grain. The archiver reads its records when first asked for and writes them when
 * destroyed, to whatever file paper_library.file names then, so finalize has to run while that is
 * still the same library.
 */
#include "materials/papers/PaperChoice.h"

#include <cstring>
#include <vector>

#include "base/hooks/HooksRegistry.h"
#include "base/ResourceStore.h"
#include "materials/MaterialFiles.h"
#include "materials/MaterialHooks.h"
#include "materials/MaterialSelectorHooks.h"
#include "materials/papers/PaperGrain.h"
#include "materials/papers/PaperLibrary.h"
#include "materials/papers/PaperTokens.h"
#include "picture/hooks/PaletteHooks.h"

JOT_HOOKS_RECORD(MaterialSelectorHooks, material_selector_hooks)

namespace {

using platform::ResourceStore;

// The order of the fields is the record's layout: the archiver's constructor reads them back in
// the same order, in the machine's own byte order.
std::vector<uint8_t> StateBytes(const grain_state& s) {
  std::vector<uint8_t> bytes(16);
  const int32_t fields[4] = {s.inverted, s.scale, s.contrast, s.brightness};
  std::memcpy(bytes.data(), fields, 16);
  return bytes;
}

}  // namespace

// The holder may be empty, which lets finalize see that there is nothing to write without creating
// an archiver.
std::unique_ptr<GrainStateArchiver>& GrainStateArchiver::instance() {
  static std::unique_ptr<GrainStateArchiver> made;
  return made;
}

GrainStateArchiver& GrainStateArchiver::Instance() {
  if (!instance()) instance().reset(new GrainStateArchiver());
  return *instance();
}

int16_t GrainStateArchiver::RsrcFile() { return paper_library.file; }

GrainStateArchiver::GrainStateArchiver() {
  platform::CurrentResourceFileScope use(RsrcFile());
  if (!use.ok()) return;
  ResourceStore& store = ResourceStore::Instance();
  const int count = store.CountOne(kPaperStateType);
  // The ids are expected to run from 0 without gaps, as the destructor numbers them.
  for (int id = 0; id < count; ++id) {
    platform::ResourceHandle res = store.GetOne(kPaperStateType, int16_t(id));
    if (!res || res->data.size() < 16) continue;
    int32_t fields[4];
    std::memcpy(fields, res->data.data(), 16);
    states_[res->name()] = {fields[0], fields[1], fields[2], fields[3]};
    store.Release(res);
  }
}

GrainStateArchiver::~GrainStateArchiver() {
  if (states_.empty()) return;
  platform::CurrentResourceFileScope use(RsrcFile());
  if (!use.ok()) return;
  ResourceStore& store = ResourceStore::Instance();
  // Ids are handed out afresh in the map's name order, so a paper's id can change from one write
  // to the next; its name is what identifies the record.
  int16_t id = 0;
  for (const auto& [name, state] : states_) {
    if (platform::ResourceHandle old = store.GetOne(kPaperStateType, id)) store.Remove(old);
    store.Add(StateBytes(state), kPaperStateType, id, name);
    ++id;
  }
  store.UpdateFile(RsrcFile());
}

void GrainStateArchiver::finalize() {
  if (!instance()) return;
  instance()->Save();
  instance().reset();
}

// An unknown name gets an entry with the default settings here, and that entry is later written
// out with the others.
void GrainStateArchiver::Get(const std::string& name, grain_state& state) { state = states_[name]; }

void GrainStateArchiver::Save() {
  grain_state state;
  std::string name;
  load_grain_state(state, name);
  if (!name.empty()) states_[name] = state;
}

void load_grain_state(grain_state& state, std::string& name) {
  const MaterialsState& s = materials_state;
  state = {s.grain_inverted ? 1 : 0, s.paper_scale, s.paper_contrast, s.paper_brightness};
  name = s.cur_grain_name;
}

void reset_paper_palette_UI(const std::string& name) {
  GrainStateArchiver& archiver = GrainStateArchiver::Instance();
  // This must precede the setters: cur_grain_name and the settings still belong to the outgoing
  // paper. Choosing the current paper again therefore keeps its latest settings.
  archiver.Save();
  grain_state state;
  archiver.Get(name, state);
  set_paper_scale(state.scale);
  set_paper_contrast(state.contrast);
  set_paper_brightness(state.brightness);
  // Stored directly because set_grain_inverted would also invert the outgoing grain, which is
  // still the one held.
  materials_state.grain_inverted = state.inverted != 0;
  load_fill_pattern(name);
  materials_state.cur_grain_name = name;
  palette_update_bool(kUpdateGrainInverted, materials_state.grain_inverted, true);
  palette_update_text(kUpdatePaperName, name, true);
  palette_update_void(kUpdatePaperPreview, true);
}

void set_paper(const std::string& name) {
  reset_paper_palette_UI(name);
  // By now cur_grain_name is already the new paper's name.
  if (!materials_state.recovering_grain) rec_paper_change(GetGrainFileName(), materials_state.cur_grain_name);
  update_paper_tracker(name);
}

// Unlike set_paper, this neither records the change nor updates the paper tracker.
void new_paper_grain(const std::string& name) {
  reset_paper_palette_UI(name);
  palette_update_short(kUpdatePaperHeight, grain_nrows, true);
  palette_update_short(kUpdatePaperWidth, grain_ncols, true);
  palette_update_fixed(kUpdatePaperScale, materials_state.paper_scale, true);
  palette_update_fixed(kUpdatePaperContrast, materials_state.paper_contrast, true);
  palette_update_fixed(kUpdatePaperBrightness, materials_state.paper_brightness, true);
}

void set_paper_by_index(int index) {
  std::string key;
  const MaterialSelectorHooks& selectors = material_selector_hooks();
  // When the hook is there it alone decides: an index it has no key for leaves the current paper
  // as it is.
  if (selectors.cell_key) {
    if (selectors.cell_key(MaterialKind::Paper, index, key)) set_paper(key);
    return;
  }
  // Without a selector the cells are the library's papers in order.
  const std::vector<std::string> names = paper_names();
  if (index >= 0 && index < int(names.size())) set_paper(names[size_t(index)]);
}

void select_paper_by_index(int index) {
  std::string key;
  const MaterialSelectorHooks& selectors = material_selector_hooks();
  if (selectors.cell_key && selectors.select_by_key && selectors.cell_key(MaterialKind::Paper, index, key))
    selectors.select_by_key(MaterialKind::Paper, key);
  // Runs even when no cell could be selected, and looks the index up again for itself.
  set_paper_by_index(index);
}

void goto_texture_by_key(const std::string& name) {
  if (name.empty()) return;
  const MaterialSelectorHooks& selectors = material_selector_hooks();
  // With both hooks present set_paper is not called here; choosing the paper is left to the
  // selection change.
  if (selectors.select_by_key && selectors.on_selection_changed) {
    selectors.select_by_key(MaterialKind::Paper, name);
    selectors.on_selection_changed(MaterialKind::Paper);
    return;
  }
  set_paper(name);
}

void update_paper_selector() { reload_material_selector(MaterialKind::Paper); }

bool choose_first_paper() {
  const std::optional<std::string> first = first_paper_name();
  if (!first) return false;
  set_paper(*first);
  return materials_state.cur_grain_name == *first;
}
