#include "materials_selectors/PortfolioLists.h"

#include <cstring>

#include "base/ResourceStore.h"
#include "base/hooks/HooksRegistry.h"
#include "materials_selectors/SelectionListHooks.h"
#include "palettes/ControlProcedures.h"
#include "palettes/UpdateTable.h"
#include "palettes/layouts/PaletteLayoutHooks.h"
#include "picture/pixels/PicBuffers.h"
#include "raster/MemoryHelpers.h"
#include "workspace/ContentsManager.h"

namespace {

constexpr platform::ResType kPathType = platform::ResType(0x515A4B54);     // 'QZKT'
constexpr platform::ResType kPreviewType = platform::ResType(0x515A5049);  // 'QZPI'

// The preview as a legacy picture when the record holds every pixel its rectangle claims; null
// for a record cut short or a rectangle of no pixels.
char** whole_preview(const std::vector<std::uint8_t>& data) {
  if (data.size() < 8) return nullptr;
  std::int16_t b[4];
  std::memcpy(b, data.data(), sizeof b);
  const int height = b[2] - b[0], width = b[3] - b[1];
  if (height <= 0 || width <= 0) return nullptr;
  const std::size_t needed = 8 + std::size_t(width) * std::size_t(height) * 4;
  if (data.size() < needed) return nullptr;
  char** pic = make_new_pic(short(height), short(width));
  if (!pic) return nullptr;
  std::memcpy(pic_pixels(pic), data.data() + 8, needed - 8);
  return pic;
}

}  // namespace

JOT_HOOKS_RECORD(SelectionListHooks, selection_list_hooks)

CSelectionListItem::~CSelectionListItem() {
  if (icon) FullDisposeHandle(icon);
}

CSelectionBuddy::CSelectionBuddy() : CListBuddy(kSettingsID, true) {}

void CSelectionBuddy::FillData(std::int16_t file) {
  m_items.clear();
  if (file < 0) return;
  platform::CurrentResourceFileScope use(file);
  if (!use.ok()) return;
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  const int count = store.CountOne(kPathType);
  for (int i = 1; i <= count; ++i) {
    platform::ResourceHandle path = store.GetOneIndexed(kPathType, i);
    if (!path) continue;
    const std::int16_t id = path->id();
    const std::string name = path->name();
    store.Release(path);
    platform::ResourceHandle preview = store.GetOne(kPreviewType, id);
    if (!preview) continue;
    char** pic = whole_preview(preview->data);
    store.Release(preview);
    if (pic) m_items.push_back(std::make_unique<CSelectionListItem>(name, pic, id));
  }
}

void CSelectionBuddy::ResetData() {
  FillData(ContentsManager::GetInstance().GetSelections().GetFRefNum());
  CListBuddy::ResetData();
}

const CSelectionListItem* CSelectionBuddy::Item(int index) const {
  return index >= 1 && index <= GetCount()
             ? static_cast<const CSelectionListItem*>(m_items[std::size_t(index - 1)].get())
             : nullptr;
}

void CSelectionBuddy::DoubleClick() {
  const CSelectionListItem* item = Item(m_selected);
  if (auto place = selection_list_hooks().place; item && place) place(item->id);
}

bool CSelectionBuddy::TearOffSetup(short* height, short* width) {
  const CSelectionListItem* item = Item(m_selected);
  auto setup = selection_list_hooks().tear_off_setup;
  m_tearReady = item && setup && setup(item->id, height, width, m_tearOrigin);
  return m_tearReady;
}

void CSelectionBuddy::TearOff(Point global) {
  const CSelectionListItem* item = Item(m_selected);
  auto tear_off = selection_list_hooks().tear_off;
  if (item && m_tearReady && tear_off) tear_off(item->id, global, m_tearHeight, m_tearWidth, m_tearOrigin);
  m_tearReady = false;
}

void CSelectionBuddy::OnChange() {
  const CSelectionListItem* item = Item(m_selected);
  if (!item) return;
  if (auto pick = selection_list_hooks().pick) pick(item->id);
  auto display = palette_layout_hooks().display_string;
  const std::string shown = display ? display(item->key) : item->key;
  unsigned char text[256];
  text[0] = static_cast<unsigned char>(std::min<std::size_t>(shown.size(), 255));
  std::memcpy(text + 1, shown.data(), text[0]);
  palettes::update_text_dispatcher(kCurrentSelectionCategory, text, true);
  palettes::update_void_dispatcher(kCurrentSelectionCategory, true);
}

CImageListBuddy::CImageListBuddy() : CListBuddy(kSettingsID, true) {}

void CImageListBuddy::ResetData() {
  m_items.clear();
  CListBuddy::ResetData();
}

namespace {
template <typename Buddy>
palettes::CPalettedBuddy* make_list(palettes::palette_obj*) {
  auto* buddy = new Buddy();
  buddy->ReadSettings();
  buddy->ResetData();
  return buddy;
}
}  // namespace

void install_portfolio_list_procedures() {
  using palettes::ProcSlot;
  palettes::register_control_procedure<ProcSlot::make_CSelectionBuddy>(make_list<CSelectionBuddy>);
  palettes::register_control_procedure<ProcSlot::make_CImageListBuddy>(make_list<CImageListBuddy>);
}
