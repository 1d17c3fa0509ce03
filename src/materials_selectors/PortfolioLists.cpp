/*
 * Fills two palette lists, one of stored selections and one of images, and turns what the user
 * does in them into calls on hooks. Each ResetData finds its source through the ContentsManager,
 * lets FillData rebuild m_items with a name and preview per entry, and then calls the base class's
 * ResetData. The event methods look the chosen entry up through Item and do nothing when there is
 * none. A tear-off takes two steps: TearOffSetup must succeed before TearOff will act.
 */
#include "materials_selectors/PortfolioLists.h"

#include <algorithm>
#include <cstring>

#include "base/ResourceStore.h"
#include "base/hooks/HooksRegistry.h"
#include "materials/portfolios/FloatingItems.h"
#include "materials/portfolios/PortfolioRecords.h"
#include "materials_selectors/ImageListHooks.h"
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
  // The record starts with a rectangle of four 16-bit values, 8 bytes in all, and the pixels
  // follow at 4 bytes each.
  if (data.size() < 8) return nullptr;
  std::int16_t b[4];
  std::memcpy(b, data.data(), sizeof b);
  const int height = b[2] - b[0], width = b[3] - b[1];
  if (height <= 0 || width <= 0) return nullptr;
  // A rectangle of 0, 0, 30, 40 is 30 high and 40 wide and needs 8 + 4800 = 4808 bytes. Checking
  // this before the copy keeps memcpy from reading past the record's end.
  const std::size_t needed = 8 + std::size_t(width) * std::size_t(height) * 4;
  if (data.size() < needed) return nullptr;
  char** pic = make_new_pic(short(height), short(width));
  if (!pic) return nullptr;
  std::memcpy(pic_pixels(pic), data.data() + 8, needed - 8);
  return pic;
}

}  // namespace

JOT_HOOKS_RECORD(SelectionListHooks, selection_list_hooks)
JOT_HOOKS_RECORD(ImageListHooks, image_list_hooks)

CSelectionListItem::~CSelectionListItem() {
  // The preview belongs to its item, so clearing m_items frees the old pictures as well.
  if (icon) FullDisposeHandle(icon);
}

CSelectionBuddy::CSelectionBuddy() : CListBuddy(kSettingsID, true) {}

CSelectionBuddy::~CSelectionBuddy() {
  // The waiting callback set in ResetData captures this buddy and must be withdrawn before the
  // buddy goes. Existing() may give null, in which case there is nothing to withdraw.
  if (ContentsManager* contents = ContentsManager::Existing()) contents->ForgetWhenSelectionsOpened(this);
}

void CSelectionBuddy::FillData(std::int16_t file) {
  // Cleared before the file number is tested, so a call with -1 empties the list.
  m_items.clear();
  if (file < 0) return;
  platform::CurrentResourceFileScope use(file);
  if (!use.ok()) return;
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  const int count = store.CountOne(kPathType);
  for (int i = 1; i <= count; ++i) {
    platform::ResourceHandle path = store.GetOneIndexed(kPathType, i);
    if (!path) continue;
    // The id and name are copied out before the handle is released. The id then finds the preview,
    // which is stored under the same number as its path.
    const std::int16_t id = path->id();
    const std::string name = path->name();
    store.Release(path);
    platform::ResourceHandle preview = store.GetOne(kPreviewType, id);
    if (!preview) continue;
    char** pic = whole_preview(preview->data);
    store.Release(preview);
    // Paths without a usable preview are left out, so a row's position can differ from the
    // resource index; the hooks are therefore given the stored id.
    if (pic) m_items.push_back(std::make_unique<CSelectionListItem>(name, pic, id));
  }
}

void CSelectionBuddy::ResetData() {
  ContentsManager& contents = ContentsManager::GetInstance();
  // A library whose opening still waits shows nothing yet: the list fills itself once it opens.
  if (contents.SelectionsWaiting()) {
    // Once the library opens, this same method runs again and takes the other branch. Until then
    // the list is emptied and the base class is still told of it.
    contents.WhenSelectionsOpened(this, [this] { ResetData(); });
    FillData(-1);
  } else {
    FillData(contents.GetSelections().GetFRefNum());
  }
  CListBuddy::ResetData();
}

// Rows count from 1 while the vector counts from 0, so row 1 is m_items[0]. Row 0 or one past the
// end gives null, which the callers take as no choice.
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
  // The flag is true only when an item is chosen, the hook is set and the hook agrees; a refusal
  // also cancels an earlier setup.
  m_tearReady = item && setup && setup(item->id, height, width, m_tearOrigin);
  return m_tearReady;
}

void CSelectionBuddy::TearOff(Point global) {
  const CSelectionListItem* item = Item(m_selected);
  auto tear_off = selection_list_hooks().tear_off;
  if (item && m_tearReady && tear_off) tear_off(item->id, global, m_tearHeight, m_tearWidth, m_tearOrigin);
  // Reset whether or not the hook ran, so each tear-off needs its own setup.
  m_tearReady = false;
}

void CSelectionBuddy::OnChange() {
  const CSelectionListItem* item = Item(m_selected);
  if (!item) return;
  if (auto pick = selection_list_hooks().pick) pick(item->id);
  auto display = palette_layout_hooks().display_string;
  const std::string shown = display ? display(item->key) : item->key;
  // A length byte followed by at most 255 bytes of text: a name of 300 bytes is cut to 255, which
  // is the most that both the length byte and the buffer can hold.
  unsigned char text[256];
  text[0] = static_cast<unsigned char>(std::min<std::size_t>(shown.size(), 255));
  std::memcpy(text + 1, shown.data(), text[0]);
  palettes::update_text_dispatcher(kCurrentSelectionCategory, text, true);
  palettes::update_void_dispatcher(kCurrentSelectionCategory, true);
}

CImageListItem::~CImageListItem() {
  if (icon) FullDisposeHandle(icon);
}

CImageListBuddy::CImageListBuddy() : CListBuddy(kSettingsID, true) {}

namespace {

// The top-left corner of a 32 x 32 thumbnail as a 30 x 30 legacy picture; null for a body cut short.
char** image_preview(const std::vector<std::uint8_t>& thumbnail) {
  constexpr int kSide = kThumbnailSide, kShown = CImageListBuddy::kPreviewSide;
  // The thumbnail must hold 32 x 32 x 4 = 4096 bytes. Its rows are 128 bytes apart but only 120
  // are shown, so row 1 is read from byte 128 and written at byte 120.
  if (thumbnail.size() < std::size_t(kSide * kSide * 4)) return nullptr;
  char** pic = make_new_pic(kShown, kShown);
  if (!pic) return nullptr;
  auto* out = reinterpret_cast<std::uint8_t*>(pic_pixels(pic));
  for (int row = 0; row < kShown; ++row)
    std::memcpy(out + std::size_t(row) * kShown * 4, thumbnail.data() + std::size_t(row) * kSide * 4,
                kShown * 4);
  return pic;
}

}  // namespace

void CImageListBuddy::FillData(portfolio_port* port) {
  m_items.clear();
  if (!port) return;
  // The traversal has to be started on the port before next_attr is called; the loop then runs
  // until next_attr returns a null handle.
  start_attr_traversal(port);
  std::uint32_t type = 0;
  attr_pointer at;
  while (port_handle body = next_attr(port, type, at)) {
    // The size is tested before item_record_of reads the fixed part, so a record that is too short
    // is passed over like one of another type.
    if (type != kAttrItem || body->size() < std::size_t(kItemRecordFixed)) continue;
    const item_attr_record item = item_record_of(*body);
    if (!(item.flags & kItemTopLevel)) continue;
    const std::string name = item_name(item);
    port_handle thumbnail = pf_get_pict_resource(port, name);
    char** pic = thumbnail ? image_preview(*thumbnail) : nullptr;
    // The attribute's pointer is kept with the item because the pick, place and tear-off hooks
    // identify an image by it, as the selection hooks do by resource id.
    if (pic) m_items.push_back(std::make_unique<CImageListItem>(name, pic, at));
  }
}

void CImageListBuddy::ResetData() {
  PortfolioDataFile* file = ContentsManager::GetInstance().GetImagePortfolio();
  // Without an image portfolio the null port still reaches FillData, which clears the rows of the
  // previous one.
  FillData(file ? file->GetPortfolioPort() : nullptr);
  CListBuddy::ResetData();
}

const CImageListItem* CImageListBuddy::Item(int index) const {
  return index >= 1 && index <= GetCount()
             ? static_cast<const CImageListItem*>(m_items[std::size_t(index - 1)].get())
             : nullptr;
}

void CImageListBuddy::OnChange() {
  const CImageListItem* item = Item(m_selected);
  if (!item) return;
  if (auto pick = image_list_hooks().pick) pick(item->pointer);
  auto display = palette_layout_hooks().display_string;
  const std::string shown = display ? display(item->key) : item->key;
  unsigned char text[256];
  text[0] = static_cast<unsigned char>(std::min<std::size_t>(shown.size(), 255));
  std::memcpy(text + 1, shown.data(), text[0]);
  palettes::update_text_dispatcher(kCurrentImageCategory, text, true);
  palettes::update_void_dispatcher(kCurrentImageCategory, true);
}

void CImageListBuddy::DoubleClick() {
  const CImageListItem* item = Item(m_selected);
  if (auto place = image_list_hooks().place; item && place) place(item->pointer, item->key);
}

bool CImageListBuddy::TearOffSetup(short* height, short* width) {
  const CImageListItem* item = Item(m_selected);
  auto setup = image_list_hooks().tear_off_setup;
  // Works as in the selection list, except that this hook supplies no origin.
  m_tearReady = item && setup && setup(item->pointer, height, width);
  return m_tearReady;
}

void CImageListBuddy::TearOff(Point global) {
  const CImageListItem* item = Item(m_selected);
  auto tear_off = image_list_hooks().tear_off;
  if (item && m_tearReady && tear_off) tear_off(item->pointer, item->key, global, m_tearHeight, m_tearWidth);
  m_tearReady = false;
}

namespace {
template <typename Buddy>
palettes::CPalettedBuddy* make_list(palettes::palette_obj*) {
  auto* buddy = new Buddy();
  // The settings are read before the first fill, so the base class's ResetData already runs with
  // them. The new buddy passes to the caller.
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
