/*
 * Hosts the category and variant drop-downs in the creator's view tree and passes picks on as
 * value messages. A pick runs OnSelectionChanged, which repaints, updates the current brush if the
 * selector is linked, then broadcasts. A category message makes a listening variant selector
 * reread its list, select the current variant and broadcast in turn, so one category pick leads to
 * a second message.
 */
#include "brushlab/creator/BLSelectors.h"

#include <cstring>
#include <string>

#include "brushlab/BLBrushController.h"
#include "brushlab/BLMessages.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace {

// p[0] is the length and the text starts at p + 1: the bytes 3, 'O', 'i', 'l' give "Oil".
std::string text_of(unsigned char const* p) {
  return p ? std::string(reinterpret_cast<char const*>(p + 1), p[0]) : "";
}

// The view's rectangle on the screen, where the list opens.
Rect global_rect(platform::Window* w, Rect const& r) {
  if (!w) return r;
  const platform::Rect c = platform::contentRect(*w);
  return Rect{short(r.top + c.y), short(r.left + c.x), short(r.bottom + c.y), short(r.right + c.x)};
}

void to_pstring(std::string const& text, unsigned char* out /* 256 */) {
  // The length has to fit one byte, so 300 characters are cut to 255; with the length byte that
  // fills `out` exactly.
  const size_t n = text.size() < 255 ? text.size() : 255;
  out[0] = static_cast<unsigned char>(n);
  std::memcpy(out + 1, text.data(), n);
}

// A pick redraws the whole row; a linked selector also makes it the current brush.
template <class Selector>
void selection_changed(Selector& s) {
  s.invalidate();
  s.getTopView()->invalidate();
  // The brush changes before the message goes out, so a listener that reads the current brush
  // finds the new one.
  if (s.isLinkedToGlobalBrush()) {
    s.updateGlobalBrush();
    BLBrushController::instance().currentBrushChanged();
  }
  s.broadcastValueMessage(&s);
}

}  // namespace

BLBrushSelector::BLBrushSelector(Rect const& r) : BLView(r) {
  setValueMessage(kBLMsgCategoryChosen);
  CBrushSelector::ResetData();
  ApplyFilter();
}

void BLBrushSelector::syncToGlobalBrush(bool reset) {
  if (reset) {
    CBrushSelector::ResetData();
    ApplyFilter();
  }
  SelectByKey(text_of(CurrentBrushSelection::getCategoryKey()));
  invalidate();
  broadcastValueMessage(this);
}

void BLBrushSelector::updateGlobalBrush() {
  // A negative index means no selection, and the current brush then stays as it is.
  if (GetSelectedIndex() >= 0) goto_brush_by_key(GetSelectedKey());
}

void BLBrushSelector::OnSelectionChanged() { selection_changed(*this); }

void BLBrushSelector::updateSelf() { OnDraw(getWindow(), viewRect, false); }

bool BLBrushSelector::mouseDownSelf(BLEvent const&) {
  ShowListWindow(global_rect(getWindow(), viewRect));
  return true;
}

BLVariantSelector::BLVariantSelector(Rect const& r) : BLView(r) { setValueMessage(kBLMsgVariantChosen); }

void BLVariantSelector::syncToGlobalBrush() {
  SelectByKey(text_of(CurrentBrushSelection::getVariantKey()));
  invalidate();
  broadcastValueMessage(this);
}

void BLVariantSelector::updateGlobalBrush() {
  const int index = GetSelectedIndex();
  if (index < 0) return;
  // The shown rows may be in the workspace's order: the switch's row is the one of this key.
  const std::string key = GetSelectedKey();
  for (size_t i = 0; i < variant_selector.cells.size(); ++i)
    if (variant_selector.cells[i].key == key) {
      set_brush_variant(int(i));
      return;
    }
  // Reached when no cell has the key: the shown row's own index is used.
  set_brush_variant(index);
}

void BLVariantSelector::OnSelectionChanged() { selection_changed(*this); }

void BLVariantSelector::listenToMessage(int32_t message, void* data) {
  if (message != kBLMsgCategoryChosen || !data) return;
  // The cast is unchecked, so senders of this message must pass the BLBrushSelector itself as
  // `data`.
  auto* brushes = static_cast<BLBrushSelector*>(data);
  // Reading the list picks a variant of its own; that is no choice of the user's.
  const bool wasLinked = linked;
  // While this is false, selection_changed skips updateGlobalBrush. The old value returns before
  // the sync, so an unlinked selector stays unlinked.
  linked = false;
  CVariantSelector::ResetData(text_of(GetCurrentBrushLibraryName()), brushes->GetSelectedKey());
  ApplyFilter();
  linked = wasLinked;
  syncToGlobalBrush();
}

void BLVariantSelector::updateSelf() { OnDraw(getWindow(), viewRect, false); }

bool BLVariantSelector::mouseDownSelf(BLEvent const&) {
  ShowListWindow(global_rect(getWindow(), viewRect));
  return true;
}

// The label needs the window, so it is made here; messages that come earlier are dropped by the
// null test in listenToMessage.
void BLVariantLabel::create() { label = std::make_unique<CVariantLabel>(viewRect, getWindow()); }

void BLVariantLabel::updateSelf() {
  if (label && getWindow()) label->OnDraw(getWindow(), viewRect, false);
}

void BLVariantLabel::listenToMessage(int32_t message, void* data) {
  if (!label || !data) return;
  unsigned char name[256];
  if (message == kBLMsgCategoryChosen) {
    to_pstring(static_cast<BLBrushSelector*>(data)->GetSelectedDisplayName(), name);
    label->SetBrushDisplayName(name);
  } else if (message == kBLMsgVariantChosen) {
    to_pstring(static_cast<BLVariantSelector*>(data)->GetSelectedDisplayName(), name);
    label->SetVariantDisplayName(name);
  } else {
    return;
  }
  invalidate();
}
