/*
 * Fills the category and variant lists from the rows the brush switch has already read, from the
 * shared cache or from the listing hooks, and turns a selected row into a switch of the current
 * brush. Each list has one main selector, which drives the brush, and workspace instances, which
 * only show a library or category. A rebuild runs in a fixed order: ResetData fills and
 * preselects, ApplyFilter lays the workspace's settings over the cells, and SelectByKey then finds
 * the wanted row again, because indexes may have moved. The command class carries a library,
 * category and variant so that a button can repeat the switch later.
 */
#include "materials_selectors/BrushSelectors.h"

#include <algorithm>
#include <cairo.h>
#include <filesystem>
#include <istream>
#include <ostream>
#include <system_error>

#include "brushlibrary/BrushLibraryWorkspace.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/settings/BrushDrawerSources.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "palettes/controls/VariantLabel.h"
#include "palettes/custom/CommandMgr.h"
#include "palettes/custom/CustomPaletteHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "workspace/WSMElement.h"
#include "workspace/WorkspaceManager.h"

namespace {

using Vonti::Tessary::Commands::CCmdSetBrush;
using Vonti::Tessary::Framework::NativePicture;

// Reads a name whose first byte is its length: the bytes 3, 'O', 'i', 'l' give "Oil". No
// terminating zero is needed or looked for.
std::string text_of(unsigned char const* name) {
  return std::string(reinterpret_cast<char const*>(name + 1), name[0]);
}
// The way back from text_of. The length has to fit one byte, so 255 bytes are the longest name and
// fill the 256-byte buffer exactly. An empty or longer text returns false with `out` untouched; on
// success the bytes after the text keep whatever they held, so only the counted part may be read.
bool to_name(std::string const& text, unsigned char* out /* 256 */) {
  if (text.empty() || text.size() > 255) return false;
  out[0] = static_cast<unsigned char>(text.size());
  std::copy(text.begin(), text.end(), out + 1);
  return true;
}
std::string current_library() { return text_of(brush_library_name); }
std::string current_category() { return text_of(CurrentBrushSelection::getCategoryKey()); }
std::string current_variant() { return text_of(CurrentBrushSelection::getVariantKey()); }

template <class Cell>
void copy_rows(std::vector<SelectorCell> const& rows, CDropDownListControl::Cells& cells) {
  // The rows are copied in order, so until a filter runs a cell has the same index as its row in
  // the source list. ResetData relies on this when it looks up the switch's selected variant by
  // index.
  cells.clear();
  for (SelectorCell const& row : rows) {
    std::string shown = row.name == row.key ? std::string() : row.name;
    // An icon still in its file is read when the cell is first drawn.
    if (selector_icon_waits(row))
      cells.push_back(std::make_unique<Cell>(row.key, std::move(shown), selector_icon_reader(row)));
    else cells.push_back(std::make_unique<Cell>(row.key, std::move(shown), selector_icon(row)));
  }
}

// Variants read from disk: a long list shows the progress window (it appears only when the reading
// lasts), titled with string 26 of list 800, and advances it a row at a time.
constexpr short kProgressTitleList = 800, kReadingVariantsTitle = 26;

void copy_variant_rows(std::vector<SelectorCell> const& rows, CDropDownListControl::Cells& cells) {
  cells.clear();
  // Leaves before the progress window is started, so each start below is paired with the done at
  // the end.
  if (rows.empty()) return;
  TKVStringUTF8 title;
  GetIndexString(title, kProgressTitleList, kReadingVariantsTitle);
  host_progress_start(title.ToUTF8().c_str());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SelectorCell const& row = rows[i];
    // Unlike copy_rows, this reads each icon at once, which is the work the progress measures.
    cells.push_back(std::make_unique<CVariantSelector::CVariantCellInfo>(
        row.key, row.name == row.key ? std::string() : row.name, selector_icon(row)));
    // Counted from one so that the last row reports the whole: four rows give 0.25, 0.5, 0.75 and
    // 1.
    host_progress_report(float(i + 1) / float(rows.size()));
  }
  host_progress_done();
}

// Deep copies, so that the cache and a selector never own the same cell. Null cells are skipped,
// which can make the result shorter than the source.
CDropDownListControl::Cells clones(CDropDownListControl::Cells const& cells) {
  CDropDownListControl::Cells out;
  out.reserve(cells.size());
  for (auto const& cell : cells)
    if (cell) out.push_back(cell->clone());
  return out;
}

// The category's current variant from its category data file (of the current library); "" none.
std::string remembered_variant(std::string const& category) {
  // The variant buffer starts as zeros, so its length byte reads as an empty name if the call
  // succeeds without writing one.
  unsigned char key[256], variant[256] = {};
  if (!to_name(category, key) || !open_category_data_file(key, variant)) return {};
  return text_of(variant);
}

}  // namespace

// ---- the cache ------------------------------------------------------------------------------

namespace {
std::unique_ptr<SelectorDataCache>& cache_instance() {
  static std::unique_ptr<SelectorDataCache> made;
  return made;
}
}  // namespace

SelectorDataCache& SelectorDataCache::getInstance() {
  if (!cache_instance()) cache_instance() = std::make_unique<SelectorDataCache>();
  return *cache_instance();
}

// References handed out by getInstance end here; the next getInstance starts with an empty cache.
void SelectorDataCache::finalize() { cache_instance().reset(); }

// A hit replaces `cells` with the caller's own copies, which it may filter or reorder without
// touching the cache. A miss leaves `cells` as they were.
bool SelectorDataCache::checkCache(const std::string& key, CDropDownListControl::Cells& cells) const {
  const auto found = m_map.find(key);
  if (found == m_map.end()) return false;
  cells = clones(found->second);
  return true;
}

// One map serves both kinds of list: categories are stored under the library's name, variants
// under the path made from library and category. Storing a key that is already there replaces its
// cells and pushes nothing out.
void SelectorDataCache::addToCache(const std::string& key, const CDropDownListControl::Cells& cells) {
  // Full: the smallest key goes (the map's first), not the oldest.
  if (!m_map.contains(key) && m_map.size() >= kMaxKeys) m_map.erase(m_map.begin());
  m_map[key] = clones(cells);
}

void SelectorDataCache::forget(const std::string& key) { m_map.erase(key); }

std::vector<std::string> SelectorDataCache::keys() const {
  std::vector<std::string> out;
  for (auto const& entry : m_map) out.push_back(entry.first);
  return out;
}

// ---- the set-brush command ------------------------------------------------------------------

namespace {
const Vonti::Tessary::Commands::CCommandRegistrar<CCmdSetBrush> cmdRegCCmdSetBrush;
}  // namespace

std::string CCmdSetBrush::GetCommandName() const {
  return std::string(Vonti::Tessary::Commands::kCommandNamespace) + "CCmdSetBrush";
}

// Asks exists() first because getInstance would make the selector and read its rows just to answer
// this question.
CDropDownListControl* CCmdSetBrush::getSelector() const {
  return CBrushSelector::exists() ? &CBrushSelector::getInstance() : nullptr;
}

// An empty library means the one current when the command runs, not when it was made. If the brush
// cannot be addressed, the tool is not selected and the command keeps its fields.
void CCmdSetBrush::Execute() {
  if (m_name.empty()) return;
  if (!address_variant(m_library.empty() ? current_library() : m_library, m_name, m_variantKey, true)) return;
  if (auto brush = custom_palette_hooks().select_brush_tool) brush();
  // The button keeps the variant that was made current when it named none.
  if (m_variantKey.empty() && CVariantSelector::exists()) {
    CVariantSelector& variants = CVariantSelector::getInstance();
    m_variantKey = Vonti::Tessary::Commands::cut_text(variants.GetSelectedKey(),
                                                      Vonti::Tessary::Commands::kVariantKeyMax);
    SetToolTip(variants.GetSelectedDisplayName());
  }
}

// The variant key follows the base class's fields and ends with a carriage return; DeserializeMore
// has to read in this same order.
void CCmdSetBrush::SerializeMore(std::ostream& out) const {
  CCustomPalLibCommand::SerializeMore(out);
  out << m_variantKey << '\r';
}

bool CCmdSetBrush::DeserializeMore(std::istream& in) {
  std::string key;
  if (!CCustomPalLibCommand::DeserializeMore(in) || !Vonti::Tessary::Commands::read_record_line(in, key))
    return false;
  // Assigned only once both reads have succeeded, so a broken record leaves the former variant key
  // in place.
  m_variantKey = std::move(key);
  return true;
}

// ---- categories -----------------------------------------------------------------------------

std::map<std::string, std::unique_ptr<CBrushSelector>>& CBrushSelector::workspaceInstances() {
  static std::map<std::string, std::unique_ptr<CBrushSelector>> made;
  return made;
}

namespace {
std::unique_ptr<CBrushSelector>& main_brush_selector() {
  static std::unique_ptr<CBrushSelector> made;
  return made;
}
}  // namespace

CBrushSelector::CBrushSelector() : CDropDownListControl(kListRows) {
  m_settingsID = kSettingsId;
  SetViewMenu(kViewMenu);
}

CBrushSelector& CBrushSelector::getInstance() {
  std::unique_ptr<CBrushSelector>& made = main_brush_selector();
  if (!made) {
    // The instance is stored before it is filled, so a call to getInstance made during the filling
    // finds it instead of making a second one. The main flag also has to precede ResetData, which
    // tests it to decide whether the switch's rows may be used.
    made = std::make_unique<CBrushSelector>();
    made->m_main = true;
    try {
      made->ResetData();
      made->ApplyFilter();
      if (variant_switch_hooks().load_remembered_category) variant_switch_hooks().load_remembered_category();
    } catch (...) {
      // The selector stays in existence but invalid, and it is not filled again on the next call.
      // Reset and refresh_brush_selectors test valid() and leave such a selector alone.
      made->m_valid = false;
    }
  }
  return *made;
}

// The main flag stays unset here, so selecting a row in this list does not change the brush. The
// reference holds until Reset or finalize clears the map.
CBrushSelector& CBrushSelector::getWorkspaceInstance(const std::string& library) {
  std::unique_ptr<CBrushSelector>& made = workspaceInstances()[library];
  if (!made) {
    made = std::make_unique<CBrushSelector>();
    made->ResetData(library);
  }
  return *made;
}

void CBrushSelector::Reset() {
  CBrushSelector& selector = getInstance();
  if (selector.valid()) {
    selector.ResetData();
    selector.ApplyFilter();
    InstallMRUB();
  }
  // Workspace instances hold cells of their own, so emptying the cache alone would leave them with
  // the former rows. With both gone, the next request lists the library again.
  workspaceInstances().clear();
  SelectorDataCache::finalize();
}

bool CBrushSelector::exists() { return main_brush_selector() != nullptr; }

void CBrushSelector::InstallMRUB() {
  if (variant_switch_hooks().load_remembered_category) variant_switch_hooks().load_remembered_category();
  CBrushSelector* const main = main_brush_selector().get();
  if (!main || main->GetSelectedIndex() < 0) return;
  // The row selected becomes the brush in use, not only its name: a category or variant named
  // current without being installed would take the next save elsewhere than the brush came from.
  const std::string selected = main->GetSelectedKey();
  // A different category is switched to by its key alone. With the same category but another
  // variant, the variant is named as well, and when both match the installed brush nothing is
  // switched.
  if (selected != installed_category) goto_brush_by_key(selected);
  else if (current_variant() != installed_variant) goto_brush_by_key(selected, current_variant());
  unsigned char key[256], name[256];
  // The selection is asked for again instead of reusing `selected`, so the row named current is
  // the one selected after the switch. A key or display name that is empty or over 255 bytes
  // leaves the current category and the label unchanged.
  if (!to_name(main->GetSelectedKey(), key) || !to_name(main->GetSelectedDisplayName(), name)) return;
  CurrentBrushSelection::setCategory(key, name);
  CVariantLabel::getInstance().SetBrushDisplayName(name);
}

void CBrushSelector::finalize() {
  main_brush_selector().reset();
  workspaceInstances().clear();
}

void CBrushSelector::ResetData() { ResetData(std::string()); }

void CBrushSelector::ResetData(const std::string& library) {
  m_library = library.empty() ? current_library() : library;
  ClearCells();
  if (m_main && m_library == current_library()) {
    // The switch has read the current library's categories already.
    copy_rows<CBrushCellInfo>(brush_selector.cells, m_cells);
    // The current category's row is preferred, then the row the switch had selected; the check at
    // the end of the method falls back to the first row.
    if (!SelectByKey(current_category()) && brush_selector.selected >= 0)
      SelectByIndex(brush_selector.selected);
  } else if (!SelectorDataCache::getInstance().checkCache(m_library, m_cells)) {
    std::vector<SelectorCell> rows;
    if (auto list = variant_switch_hooks().list_categories) list(m_library, rows);
    copy_rows<CBrushCellInfo>(rows, m_cells);
    // An empty category list is stored too, so a library without categories is not listed again
    // until the cache is dropped or the key pushed out.
    SelectorDataCache::getInstance().addToCache(m_library, m_cells);
  }
  // On an empty list this condition holds as well, so SelectByIndex is also called with 0 when
  // there are no rows.
  if (m_selected < 0 || m_selected >= GetCellCount()) SelectByIndex(0);
}

void CBrushSelector::OnSelectionChanged() {
  if (!m_main || m_selected < 0) return;
  goto_brush_by_key(GetSelectedKey());
  if (auto creator = variant_switch_hooks().creator_selectors) creator(false);
}

std::unique_ptr<Vonti::Tessary::Commands::CCommand> CBrushSelector::GetCommand(short index) {
  if (index < 0 || index >= GetCellCount()) return nullptr;
  const std::string key = GetKey(index);
  // The selected row takes the variant now shown in the variant selector. Other rows take the one
  // remembered in the category's data file, whose key then serves as the display name too; if none
  // is remembered the key is empty and Execute fills it in when the command runs.
  if (index == m_selected && CVariantSelector::exists()) {
    CVariantSelector& variants = CVariantSelector::getInstance();
    return std::make_unique<CCmdSetBrush>(m_library, key, variants.GetSelectedDisplayName(),
                                          variants.GetSelectedKey());
  }
  const std::string variant = remembered_variant(key);
  return std::make_unique<CCmdSetBrush>(m_library, key, variant, variant);
}

std::string CBrushSelector::GetWorkspaceClassName() const { return CWSMBrushLibrary::getClassName(); }

std::string CBrushSelector::GetWorkspaceItemKey() const { return m_library; }

void CBrushSelector::FilterCells(Cells& cells) {
  CWorkspaceManager::GetInstance().ApplyWorkspaceSettings(cells, GetWorkspaceClassName(),
                                                          GetWorkspaceItemKey());
}

// ---- variants -------------------------------------------------------------------------------

CVariantSelector::CVariantCellInfo::CVariantCellInfo(const CVariantCellInfo& other)
    : CBrushCellInfo(other), previewRead(other.previewRead) {
  // Each cell owns its picture, so a clone gets its own copy. The flag is copied along with it: a
  // clone of a cell whose file was looked for and not found does not look again.
  if (other.preview) preview = std::make_unique<NativePicture>(other.preview.get());
}

std::map<std::string, std::unique_ptr<CVariantSelector>>& CVariantSelector::workspaceInstances() {
  static std::map<std::string, std::unique_ptr<CVariantSelector>> made;
  return made;
}

namespace {
std::unique_ptr<CVariantSelector>& main_variant_selector() {
  static std::unique_ptr<CVariantSelector> made;
  return made;
}

// The selectors that follow VariantSetChanged.
std::vector<CVariantSelector*>& registered_variant_selectors() {
  // The pointers are not owned. A registered selector adds itself in its constructor and is taken
  // out in its destructor.
  static std::vector<CVariantSelector*> registered;
  return registered;
}
}  // namespace

CVariantSelector::CVariantSelector(bool registered) : CDropDownListControl(kListRows) {
  m_settingsID = kSettingsId;
  SetViewMenu(kViewMenu);
  if (registered) registered_variant_selectors().push_back(this);
}

CVariantSelector::~CVariantSelector() { std::erase(registered_variant_selectors(), this); }

bool CVariantSelector::exists() { return main_variant_selector() != nullptr; }

const std::vector<CVariantSelector*>& CVariantSelector::allVariantSelectors() {
  return registered_variant_selectors();
}

CVariantSelector& CVariantSelector::getInstance() {
  std::unique_ptr<CVariantSelector>& made = main_variant_selector();
  if (!made) {
    made = std::make_unique<CVariantSelector>();
    made->m_main = true;
    made->ResetData();
    made->ApplyFilter();
  }
  return *made;
}

CVariantSelector& CVariantSelector::getWorkspaceInstance(const std::string& path) {
  std::unique_ptr<CVariantSelector>& made = workspaceInstances()[path];
  if (!made) {
    // Passing false keeps workspace instances out of the registry, so VariantSetChanged does not
    // rebuild them.
    made = std::make_unique<CVariantSelector>(false);
    std::string library, category;
    CVariantWorkspacePath::Split(path, library, category);
    made->ResetData(library, category);
  }
  return *made;
}

void CVariantSelector::Reset() {
  CVariantSelector& selector = getInstance();
  selector.ResetData();
  selector.ApplyFilter();
  workspaceInstances().clear();
  SelectorDataCache::finalize();
}

void CVariantSelector::finalize() {
  main_variant_selector().reset();
  workspaceInstances().clear();
}

void CVariantSelector::VariantSetChanged(const std::string& category) {
  // The stored list has to go first, or the rebuild below would get the former cells back from the
  // cache. The main selector may take the switch's rows instead, so those must already be up to
  // date when this is called.
  SelectorDataCache::getInstance().forget(CVariantWorkspacePath::Make(current_library(), category));
  // Walks a copy of the registry, so a selector registering during a rebuild cannot invalidate the
  // loop.
  for (CVariantSelector* selector : std::vector<CVariantSelector*>(registered_variant_selectors())) {
    if (selector->m_category != category) continue;
    const std::string kept = selector->GetSelectedKey();
    selector->ResetData(current_library(), category);
    selector->ApplyFilter();
    selector->SelectByKey(kept);
  }
}

void CVariantSelector::ResetData() {
  ResetData(current_library(), current_category());
  // The other overload preselects the category's remembered variant; this moves the selection to
  // the one actually in use.
  SelectByKey(current_variant());
}

void CVariantSelector::ResetData(const std::string& library, const std::string& category) {
  // Returns before anything is changed: the former library, category and cells all stay.
  if (category.empty()) return;
  m_library = library.empty() ? current_library() : library;
  m_category = category;
  ClearCells();
  std::string remembered;
  SelectorCell const* listed = brush_selector.selected_cell();
  if (m_main && m_library == current_library() && listed && listed->key == category) {
    // The switch has read this category's variants already.
    copy_rows<CVariantCellInfo>(variant_selector.cells, m_cells);
    // The switch's index is valid for these cells only because they were just copied in its order
    // and are not filtered yet.
    remembered = GetKey(variant_selector.selected);
  } else {
    const std::string key = CVariantWorkspacePath::Make(m_library, category);
    if (!SelectorDataCache::getInstance().checkCache(key, m_cells)) {
      std::vector<SelectorCell> rows;
      if (auto list = variant_switch_hooks().list_variants) list(m_library, category, rows, remembered);
      copy_variant_rows(rows, m_cells);
      // An empty list is not stored, so the next request for this category lists it again.
      if (!m_cells.empty()) SelectorDataCache::getInstance().addToCache(key, m_cells);
    } else if (m_library == current_library()) {
      // A cached list carries no remembered variant, whereas list_variants hands one back with the
      // rows. It is read separately here, and just for the current library, since
      // remembered_variant reads that library's data file.
      remembered = remembered_variant(category);
    }
  }
  if (remembered.empty() || !SelectByKey(remembered)) SelectByIndex(0);
}

void CVariantSelector::OnSelectionChanged() {
  if (!m_main || m_selected < 0) return;
  // The shown rows may be in the workspace's order: the switch's row is the one of this key.
  const std::string key = GetSelectedKey();
  // If the workspace shows the switch's row 3 at the top, the selected index is 0 while the loop
  // finds i = 3, and 3 is what set_brush_variant needs. A key the switch does not list changes
  // nothing.
  for (std::size_t i = 0; i < variant_selector.cells.size(); ++i)
    if (variant_selector.cells[i].key == key) {
      set_brush_variant(int(i));
      if (auto creator = variant_switch_hooks().creator_selectors) creator(false);
      return;
    }
}

void CVariantSelector::ApplyFilter() {
  CDropDownListControl::ApplyFilter();
  note_category_shown();
}

std::unique_ptr<Vonti::Tessary::Commands::CCommand> CVariantSelector::GetCommand(short index) {
  if (index < 0 || index >= GetCellCount()) return nullptr;
  return std::make_unique<CCmdSetBrush>(m_library, m_category, GetDisplayName(index), GetKey(index));
}

std::string CVariantSelector::GetWorkspaceClassName() const { return CWSMBrushCategory::getClassName(); }

std::string CVariantSelector::GetWorkspaceItemKey() const {
  return CVariantWorkspacePath::Make(m_library, m_category);
}

void CVariantSelector::FilterCells(Cells& cells) {
  CWorkspaceManager::GetInstance().ApplyWorkspaceSettings(cells, GetWorkspaceClassName(),
                                                          GetWorkspaceItemKey());
}

void CVariantSelector::CreatePreviewIcon(CellInfo& cell, short, short) { cell.previewIcon = cell.Icon(); }

// Reads the picture on first request and keeps it in the cell. The returned pointer belongs to the
// cell and ends with it, so a caller that outlives a rebuild needs GetPreviewPictureCopy.
NativePicture* CVariantSelector::Preview(int index) {
  auto* cell = dynamic_cast<CVariantCellInfo*>(GetCell(index));
  if (!cell) return nullptr;
  if (!cell->previewRead) {
    cell->preview = GetBrushPreview(m_library, m_category, cell->key);
    // Set even when no picture was found; otherwise each redraw of the row would search the disk
    // again.
    cell->previewRead = true;
  }
  return cell->preview && cell->preview->Valid() ? cell->preview.get() : nullptr;
}

std::unique_ptr<NativePicture> CVariantSelector::GetPreviewPictureCopy(int index) {
  NativePicture* preview = Preview(index);
  return preview ? std::make_unique<NativePicture>(preview) : nullptr;
}

void CVariantSelector::DrawRowPreview(cairo_t* cr, int index, const Rect& cellRect) {
  NativePicture* preview = Preview(index);
  if (!preview) return;
  // The stroke over the row right of its icon: as high as the row less 5, 180 less the row wide.
  const short height = short(CellHeight() - 5), width = short(180 - CellHeight());
  const double left = cellRect.left + CellHeight() - 2, top = cellRect.top + 3;
  const int w = preview->getWidth(), h = preview->getHeight();
  if (w <= 0 || h <= 0) return;
  cairo_save(cr);
  cairo_rectangle(cr, left, top, width, height);
  cairo_clip(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  // The smaller ratio keeps the whole picture inside the box. For a 300 x 100 picture in a 150 x
  // 25 box the ratios are 0.5 and 0.25, so it is drawn 75 x 25 and starts 37.5 in from the left,
  // with white on both sides.
  const double scale = std::min(double(width) / w, double(height) / h);
  // The offset is in row units, so it has to be applied before the scale, which would otherwise
  // shrink or stretch it too.
  cairo_translate(cr, left + (width - w * scale) / 2, top + (height - h * scale) / 2);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, preview->GetPicture(), 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

// ---- previews and rebuilding ----------------------------------------------------------------

std::unique_ptr<NativePicture> GetBrushPreview(const std::string& library, const std::string& category,
                                               const std::string& variant) {
  unsigned char lib[256], cat[256], var[256];
  if (!to_name(library.empty() ? current_library() : library, lib) || !to_name(category, cat) ||
      !to_name(variant, var))
    return nullptr;
  auto load = [&](ContentDomain domain) -> std::unique_ptr<NativePicture> {
    std::string path;
    std::error_code ec;
    // The error code overload makes a path that cannot be examined count as no file instead of
    // throwing.
    if (!compute_library_variant_nib_path(lib, cat, var, path, domain) ||
        !std::filesystem::is_regular_file(path, ec))
      return nullptr;
    std::unique_ptr<NativePicture> picture(NativePicture::Load(TKVStringUTF8(path.c_str()), 0, true));
    if (!picture || !picture->Valid()) return nullptr;
    return picture;
  };
  // The user's picture wins. The application's is used only when the variant itself comes from
  // there, so a variant of another domain without a picture gives null, not the picture of a
  // namesake.
  if (auto picture = load(kUserDomain)) return picture;
  if (GetBrushDomain(lib, cat, var, false) == kApplicationDomain) return load(kApplicationDomain);
  return nullptr;
}

// The caller owns the result. Without a variant selector the picture is read by the current names,
// so that asking for it does not build the list.
NativePicture* selected_variant_preview_copy() {
  if (CVariantSelector::exists())
    return CVariantSelector::getInstance().GetSelectedPreviewPictureCopy().release();
  const std::string variant = current_variant();
  return variant.empty() ? nullptr
                         : GetBrushPreview(current_library(), current_category(), variant).release();
}

// Moves selections only: it does not call OnSelectionChanged, so following the brush does not
// switch it again. Selectors not made yet are left unmade, and cells are rebuilt only when the
// library or category differs from the one shown.
void follow_current_brush() {
  const std::string category = current_category(), variant = current_variant();
  if (CBrushSelector::exists()) {
    CBrushSelector& categories = CBrushSelector::getInstance();
    if (categories.Library() != current_library()) {
      categories.ResetData();
      categories.ApplyFilter();
    }
    categories.SelectByKey(category);
  }
  if (CVariantSelector::exists()) {
    CVariantSelector& variants = CVariantSelector::getInstance();
    if (variants.Library() != current_library() || variants.Category() != category) {
      variants.ResetData();
      variants.ApplyFilter();
    }
    variants.SelectByKey(variant);
  }
}

void refresh_brush_selectors() {
  // Both names are taken before anything is rebuilt, because applying the category below can make
  // another variant current; the last step brings the former one back.
  const std::string category = current_category(), variant = current_variant();
  CBrushSelector& categories = CBrushSelector::getInstance();
  if (!categories.valid()) return;
  categories.ResetData();
  categories.ApplyFilter();
  // If the former category is gone, the row ResetData settled on is applied instead.
  if (categories.SelectByKey(category) || categories.GetSelectedIndex() >= 0) categories.OnSelectionChanged();
  CVariantSelector& variants = CVariantSelector::getInstance();
  variants.ResetData();
  variants.ApplyFilter();
  if (variants.SelectByKey(variant)) variants.OnSelectionChanged();
}

void refresh_variant_selector() {
  const std::string variant = current_variant();
  CVariantSelector& variants = CVariantSelector::getInstance();
  variants.ResetData();
  variants.ApplyFilter();
  variants.SelectByKey(variant);
  // Called whether or not the former variant was found, so when it is gone the row that is
  // selected instead becomes the brush in use.
  variants.OnSelectionChanged();
}
