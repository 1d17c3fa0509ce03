#include "materials_selectors/MaterialSelectors.h"

#include <cstring>
#include <memory>

#include "effects/fill/Fill.h"
#include "materials/gradients/Gradient.h"
#include "materials/gradients/GradientLibrary.h"
#include "materials/gradients/GradientPreviews.h"
#include "materials/MaterialSelectorHooks.h"
#include "materials/papers/PaperChoice.h"
#include "materials/papers/PaperGrain.h"
#include "materials/papers/PaperLibrary.h"
#include "materials/weaves/WeaveLibrary.h"
#include "materials_selectors/PortfolioLibraries.h"
#include "materials_selectors/PortfolioLists.h"
#include "materials_selectors/BrushSelectors.h"
#include "materials_selectors/GradientPalette.h"
#include "materials_selectors/LibraryCommands.h"
#include "materials_selectors/LookSelector.h"
#include "materials_selectors/NozzleLibrary.h"
#include "materials_selectors/PaperPalette.h"
#include "materials_selectors/PatternLibrary.h"
#include "materials_selectors/PortfolioSelectors.h"
#include "materials_selectors/WeaveSelector.h"
#include "palettes/sliders/SliderProcedures.h"
#include "palettes/ControlProcedures.h"
#include "palettes/PaletteObj.h"
#include "palettes/PaletteRecords.h"
#include "palettes/WindowObjects.h"
#include "picture/hooks/PaletteHooks.h"
#include "platform/windows/Frame.h"
#include "workspace/WorkspaceManager.h"

namespace {

constexpr short kUpdateGradSelection = 139;
constexpr short kUpdateFillSelector = 375;
constexpr short kFillWithGradient = 1;

template <class Selector>
struct Instances {
  static std::unique_ptr<Selector>& display() {
    static std::unique_ptr<Selector> made;
    return made;
  }
  static std::unique_ptr<Selector>& workspace() {
    static std::unique_ptr<Selector> made;
    return made;
  }
};

// A pic buffer of width x height, every pixel from `pixel(x, y)`.
template <class Pixel>
std::vector<std::uint8_t> make_picture(short width, short height, Pixel pixel) {
  std::vector<std::uint8_t> picture(8 + size_t(width) * size_t(height) * 4);
  const std::int16_t bounds[4] = {0, 0, height, width};
  std::memcpy(picture.data(), bounds, sizeof bounds);
  auto* out = reinterpret_cast<std::uint32_t*>(picture.data() + 8);
  for (short y = 0; y < height; ++y)
    for (short x = 0; x < width; ++x) *out++ = pixel(x, y);
  return picture;
}

// Reads the library and applies the workspace's filter. The list is read unfiltered first, and
// reading applies its selected item: when the filter leaves another item selected (the first
// one hidden or moved), that one is applied, so that the item shown is the item in use.
template <class Selector>
void read_filtered(Selector& selector) {
  selector.ResetData();
  const std::string applied = selector.GetSelectedKey();
  selector.ApplyFilter();
  if (selector.GetSelectedKey() != applied) selector.OnSelectionChanged();
}

}  // namespace

// ---- papers ---------------------------------------------------------------------------------

CPaperSelector& CPaperSelector::getInstance() {
  std::unique_ptr<CPaperSelector>& made = Instances<CPaperSelector>::display();
  if (!made) {
    made.reset(new CPaperSelector);
    made->display_ = true;
    read_filtered(*made);
  }
  return *made;
}

CPaperSelector& CPaperSelector::getWorkspaceInstance() {
  std::unique_ptr<CPaperSelector>& made = Instances<CPaperSelector>::workspace();
  if (!made) {
    made.reset(new CPaperSelector);
    made->ResetData();
  }
  return *made;
}

void CPaperSelector::finalize() {
  Instances<CPaperSelector>::display().reset();
  Instances<CPaperSelector>::workspace().reset();
}

void CPaperSelector::ResetData() {
  if (FillFromIcons(paper_library.file)) OnSelectionChanged();
}

void CPaperSelector::OnSelectionChanged() {
  if (!display_ || GetSelectedIndex() < 0) return;
  set_paper(GetSelectedKey());
  palette_update_void(kUpdatePaperSquare, false);
}

void CPaperSelector::CreatePreviewIcon(CellInfo& cell, short height, short width) {
  const MaterialsState kept = materials_state;
  cell.previewIcon = build_one_paper_icon(cell.key, width, height);
  materials_state = kept;
}

std::unique_ptr<Vonti::Tessary::Commands::CCommand> CPaperSelector::GetCommand(short index) {
  if (index < 0 || index >= GetCellCount()) return nullptr;
  const std::string key = GetKey(index);
  return std::make_unique<Vonti::Tessary::Commands::CCmdSetPaper>(GetGrainFileName(), key, key);
}

// ---- gradients ------------------------------------------------------------------------------

CGradSelector& CGradSelector::getInstance() {
  std::unique_ptr<CGradSelector>& made = Instances<CGradSelector>::display();
  if (!made) {
    made.reset(new CGradSelector);
    made->display_ = true;
    read_filtered(*made);
  }
  return *made;
}

CGradSelector& CGradSelector::getWorkspaceInstance() {
  std::unique_ptr<CGradSelector>& made = Instances<CGradSelector>::workspace();
  if (!made) {
    made.reset(new CGradSelector);
    made->ResetData();
  }
  return *made;
}

void CGradSelector::finalize() {
  Instances<CGradSelector>::display().reset();
  Instances<CGradSelector>::workspace().reset();
}

void CGradSelector::ResetData() {
  if (FillFromIcons(gradient_library.file)) OnSelectionChanged();
}

void CGradSelector::OnSelectionChanged() {
  if (!display_ || GetSelectedIndex() < 0) return;
  set_ramp(GetSelectedKey());
  palette_update_void(kUpdateGradSelection, false);
  if (fill_with == kFillWithGradient) palette_update_void(kUpdateFillSelector, false);
}

void CGradSelector::CreatePreviewIcon(CellInfo& cell, short, short) {
  // Read from the library and drawn without becoming current, so that a current gradient that
  // is in no library survives the preview.
  const std::vector<std::uint8_t> bytes = read_ramp(cell.key);
  if (bytes.empty()) return;
  const GradientRecord record = gradient_record_parse(bytes.data(), long(bytes.size()));
  cell.previewIcon = make_picture(kPreviewSide, kPreviewSide, [&](short x, short) {
    return record_colour_at(record, std::int32_t(x) * 65536 / (kPreviewSide - 1), true);
  });
}

std::unique_ptr<Vonti::Tessary::Commands::CCommand> CGradSelector::GetCommand(short index) {
  if (index < 0 || index >= GetCellCount()) return nullptr;
  const std::string key = GetKey(index);
  return std::make_unique<Vonti::Tessary::Commands::CCmdSetGrad>(GetRampFileName(), key, key);
}

// ---- reloading ------------------------------------------------------------------------------

template <class Selector>
void reload_selector(bool reloadWorkspace) {
  Selector::getWorkspaceInstance().ResetData();
  if (reloadWorkspace) {
    CWorkspaceManager& manager = CWorkspaceManager::GetInstance();
    CWSMRootElement* root = manager.getRootElement();
    CWSMElement* element = root->FindInTree(Selector::getWorkspaceInstance().GetWorkspaceClassName(), "");
    if (!element) element = root;
    element->cleanUp();
    element->loadChildren();
    manager.LoadCurrentWorkspaceSettings();
  }
  read_filtered(Selector::getInstance());
}

template void reload_selector<CPaperSelector>(bool);
template void reload_selector<CGradSelector>(bool);
template void reload_selector<CPatternSelector>(bool);
template void reload_selector<CNozzleSelector>(bool);
template void reload_selector<CWeaveSelector>(bool);

void InitSelectors() {
  CPaperSelector::getWorkspaceInstance();
  // The paper's display instance applies its selected paper when made: it waits for its first
  // use (the Papers card shown, a paper chosen), so that painting starts on the paper the
  // workspace made current.
  CGradSelector::getInstance();
  CGradSelector::getWorkspaceInstance();
  // The pattern's and nozzle's display instances wait for their first use as well: making one
  // applies nothing, but there is nothing to show before a card asks. Their workspace lists come
  // with the user's libraries when those wait, on an idle pass after ready.
  if (!user_library_waiting(pattern_family())) CPatternSelector::getWorkspaceInstance();
  if (!user_library_waiting(nozzle_family())) CNozzleSelector::getWorkspaceInstance();
  // The weave's display instance applies its selected weave when made: it waits for the Weaves
  // card or the fill selector, so that no weave is current before one is asked for. Its workspace
  // list comes with the library when that waits, on an idle pass after ready.
  if (!weave_library_opening_waits()) CWeaveSelector::getWorkspaceInstance();
}

namespace {
// A display instance not made yet reads its library when it is.
template <class Selector>
void reset_selector(bool alsoWorkspaceList) {
  if (Selector* display = Instances<Selector>::display().get()) {
    if (alsoWorkspaceList) display->CloseList();
    read_filtered(*display);
  }
  if (alsoWorkspaceList) Selector::getWorkspaceInstance().ResetData();
}

template <class Selector>
void reset_portfolio_selector(bool made, bool alsoWorkspaceList) {
  if (made) {
    Selector& display = Selector::getInstance();
    if (alsoWorkspaceList) display.CloseList();
    read_filtered(display);
  }
  if (alsoWorkspaceList) Selector::getWorkspaceInstance().ResetData();
}
}  // namespace

void ResetSelectors(bool alsoWorkspaceLists) {
  if (alsoWorkspaceLists && glSelectorWindow) glSelectorWindow->setVisible(false);
  reset_selector<CPaperSelector>(alsoWorkspaceLists);
  reset_selector<CGradSelector>(alsoWorkspaceLists);
  reset_portfolio_selector<CPatternSelector>(pattern_selector_made(), alsoWorkspaceLists);
  reset_portfolio_selector<CNozzleSelector>(nozzle_selector_made(), alsoWorkspaceLists);
  reset_portfolio_selector<CWeaveSelector>(CWeaveSelector::made(), alsoWorkspaceLists);
  reset_look_selectors(alsoWorkspaceLists);
}

// ---- hooks and procedures -------------------------------------------------------------------

namespace {

CMaterialSelector& selector_of(MaterialKind kind) {
  if (kind == MaterialKind::Paper) return CPaperSelector::getInstance();
  if (kind == MaterialKind::Weave) return CWeaveSelector::getInstance();
  return CGradSelector::getInstance();
}

template <class Selector>
void draw_selector(palettes::palette_obj* object, Rect*) {
  if (!object || !object->palette || !object->palette->window) return;
  // The procedure is handed the area being drawn; the control is the object's rectangle.
  Selector& selector = Selector::getInstance();
  const bool first = object->palette == palettes::find_palette_using_index(1);
  selector.OnDraw(object->palette->window, object->rect, first);
}

template <class Selector>
void selector_hit(palettes::palette_obj* object, const platform::Event* event) {
  if (!object || !object->palette || !object->palette->window || !event) return;
  const platform::Rect content = platform::contentRect(*object->palette->window);
  const Rect& r = object->rect;
  const Rect global{short(r.top + content.y), short(r.left + content.x), short(r.bottom + content.y),
                    short(r.right + content.x)};
  // The press as well: a drag out of the control is followed on the whole screen.
  platform::Event press = *event;
  press.where = {event->where.x + content.x, event->where.y + content.y};
  Selector::getInstance().SelectorMouseDown(global, press);
}

}  // namespace

void install_material_selectors() {
  MaterialSelectorHooks& hooks = material_selector_hooks();
  hooks.select_by_key = [](MaterialKind kind, const std::string& key) {
    return selector_of(kind).SelectByKey(key);
  };
  hooks.cell_key = [](MaterialKind kind, int index, std::string& key) {
    CMaterialSelector& selector = selector_of(kind);
    if (!selector.GetCell(index)) return false;
    key = selector.GetKey(index);
    return true;
  };
  hooks.selected_key = [](MaterialKind kind) { return selector_of(kind).GetSelectedKey(); };
  hooks.on_selection_changed = [](MaterialKind kind) { selector_of(kind).OnSelectionChanged(); };
  hooks.reload = [](MaterialKind kind) {
    if (kind == MaterialKind::Paper) reload_selector<CPaperSelector>(false);
    else if (kind == MaterialKind::Weave) reload_selector<CWeaveSelector>(false);
    else reload_selector<CGradSelector>(false);
  };
  using palettes::ProcSlot;
  palettes::register_control_procedure<ProcSlot::draw_paper_selector>(draw_selector<CPaperSelector>);
  palettes::register_control_procedure<ProcSlot::paper_selector_hit>(selector_hit<CPaperSelector>);
  palettes::register_control_procedure<ProcSlot::draw_grad_selector>(draw_selector<CGradSelector>);
  palettes::register_control_procedure<ProcSlot::grad_selector_hit>(selector_hit<CGradSelector>);
  palettes::register_control_procedure<ProcSlot::draw_weave_selector>(draw_selector<CWeaveSelector>);
  palettes::register_control_procedure<ProcSlot::weave_selector_hit>(selector_hit<CWeaveSelector>);
  palettes::register_control_procedure<ProcSlot::draw_pattern_selector>(draw_selector<CPatternSelector>);
  palettes::register_control_procedure<ProcSlot::pattern_selector_hit>(selector_hit<CPatternSelector>);
  palettes::register_control_procedure<ProcSlot::draw_nozzle_selector>(draw_selector<CNozzleSelector>);
  palettes::register_control_procedure<ProcSlot::nozzle_selector_hit>(selector_hit<CNozzleSelector>);
  palettes::set_slider_procedures("Set Pattern Scale", pat_scale_changeproc, pat_scale_stuffer);
  palettes::set_slider_procedures("Set Nozzle Scale", noz_scale_changeproc, noz_scale_stuffer);
  palettes::register_control_procedure<ProcSlot::compute_grad_square>(compute_grad_square);
  palettes::register_control_procedure<ProcSlot::compute_linear_grad>(compute_linear_grad);
  install_paper_palette_procedures();
  install_gradient_palette_procedures();
  install_brush_selector_procedures();
  install_look_selector_procedures();
  install_portfolio_list_procedures();
  install_weave_palette_procedures();
}

void finalize_material_selectors() {
  CPaperSelector::finalize();
  CGradSelector::finalize();
  CPatternSelector::finalize();
  CNozzleSelector::finalize();
  CWeaveSelector::finalize();
  CLookSelector::finalize();
  release_current_pattern();
}
