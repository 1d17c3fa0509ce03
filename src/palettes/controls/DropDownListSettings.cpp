// The drop-down list's view state in the settings file: one 'DDSS' per settings ID (1: none),
// the view mode and the list's rectangle. The store turns the record's byte order.
#include <cstring>
#include <vector>

#include "base/ResourceStore.h"
#include "palettes/layouts/SettingsFileScope.h"
#include "palettes/WindowObjects.h"
#include "palettes/controls/DropDownListControl.h"
#include "palettes/layouts/PaletteLayoutHooks.h"

namespace {

constexpr short kUnstored = 1;
// A stored height is taken as whole rows, at most these.
constexpr int kMaxShownRows = 200;

platform::ResourceStore& store() { return platform::ResourceStore::Instance(); }

using SettingsFile = SettingsFileScope;

}  // namespace

void CDropDownListControl::GetState(ControlState& state) const {
  state.mode = std::int16_t(m_mode);
  state.zero = 0;
  state.listRect = m_listRect;
}

bool CDropDownListControl::ApplyState(const ControlState& state) {
  if (state.mode < 1 || state.mode > 3 || (state.mode == kPreviewMode && !HasPreviewMode())) return false;
  m_mode = state.mode;
  // The list keeps the stored height in whole rows; a height of no row is the mode's own.
  const int rows = (state.listRect.bottom - state.listRect.top) / CellHeight();
  m_shownRows = std::clamp(rows, 0, kMaxShownRows);
  LayOut();
  if (m_open && glSelectorWindow) {
    ScrollRows(0);
    SizeWindow();
    DrawGrid(*glSelectorWindow);
  }
  return true;
}

void CDropDownListControl::SetState(const ControlState& state) {
  if (ApplyState(state)) WriteSettings();
}

void CDropDownListControl::ReadSettings() {
  if (m_settingsID == kUnstored) return;
  ControlState state;
  {
    SettingsFile in;
    if (!in.ok()) return;
    platform::ResourceHandle res = store().GetOne(kStateType, m_settingsID);
    if (!res) return;
    // A record cut short is no state: the list keeps its own.
    const bool whole = res->data.size() >= sizeof state;
    if (whole) std::memcpy(&state, res->data.data(), sizeof state);
    store().Release(res);
    if (!whole) return;
  }
  // Taken as it is; writing it back at every opening would rewrite the settings file for nothing.
  ApplyState(state);
}

void CDropDownListControl::WriteSettings() {
  if (m_settingsID == kUnstored) return;
  SettingsFile in;
  if (!in.ok()) return;
  if (auto writable = palette_layout_hooks().settings_writable; writable && !writable()) return;
  if (platform::ResourceHandle old = store().GetOne(kStateType, m_settingsID)) store().Remove(old);
  ControlState state;
  GetState(state);
  std::vector<std::uint8_t> bytes(sizeof state);
  std::memcpy(bytes.data(), &state, sizeof state);
  platform::ResourceHandle res = store().Add(std::move(bytes), kStateType, m_settingsID, "DDSS");
  if (!res) return;  // the state stays in memory only
  store().Write(res);
  store().Release(res);
  store().UpdateFile(in.file());
}
