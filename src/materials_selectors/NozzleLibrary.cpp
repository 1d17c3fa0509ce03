/*
 * Opens the nozzle libraries through shared family code and turns one of their items into the
 * picture the image hose paints from. Choices by name, record or cell end in instantiate_nozzle,
 * which makes the item's picture, scales it and installs it in nozzle_state with new row buffers.
 * The chosen name, record and scale stay in nozzle_library_state, so the same nozzle can be made
 * again after a scale change or after another nozzle was loaded. Since instantiate_nozzle reads
 * the scale from that state, callers set it first. Choices and scale changes are also shown in the
 * palette and recorded for scripts.
 */
#include "materials_selectors/NozzleLibrary.h"

#include <algorithm>
#include <cmath>

#include "materials/portfolios/FloatingItems.h"
#include "materials/MaterialHooks.h"
#include "materials/patterns/NozzleLoad.h"
#include "materials_selectors/PortfolioLibraries.h"
#include "materials_selectors/PortfolioLibraryRecords.h"
#include "materials_selectors/PortfolioSelectors.h"
#include "palettes/sliders/SliderProcedures.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/model/Picture.h"
#include "scripting/Recorders.h"
#include "workspace/StringSubstitution.h"

namespace {

// The slider's range in 16.16 fixed point, where 65536 is 1.0: from 0.25 to 4.0.
constexpr long kQuarter = 16384, kFour = 4 * 65536;
// The slider holds a pointer to this value, so it must outlive any call. It can differ from the
// stored scale while the slider moves; noz_scale_respond brings the two together.
long scale_value = 65536;

NozzleLibraryState& state() { return nozzle_library_state; }

// The key itself is shown when the substitution table cannot be set up or has no string for it, so
// the palette gets the key rather than nothing.
std::string display_name(const std::string& key) {
  std::string shown;
  if (CStringSubstitution::initInstance() && CStringSubstitution::getInstance().getDisplayString(key, shown))
    return shown;
  return key;
}

short round_side(double exact) { return short(std::max(1.0, std::floor(exact + 0.5))); }

// The layout without the picture and buffers.
NozzleState layout_of(const NozzleState& from) {
  NozzleState layout = from;
  // Clearing the pointers keeps the copy from referring to the live picture and buffers, which may
  // be disposed of while the copy is still in use.
  layout.nozzle = nullptr;
  layout.buf = layout.buf_2 = layout.buf_3 = nullptr;
  layout.buffer_width = 0;
  return layout;
}

// The layout into `into`, its picture, buffers and counters left alone.
void put_layout(NozzleState& into, const NozzleState& layout) {
  // The grid setting is not copied either; it keeps the value it has in `into`.
  std::copy(std::begin(layout.rank_items), std::end(layout.rank_items), std::begin(into.rank_items));
  into.index_rank = layout.index_rank;
  into.item_height = layout.item_height;
  into.item_width = layout.item_width;
  into.cols = layout.cols;
  into.rows = layout.rows;
}

void tell() {
  material_update_text(kUpdateNozzleName, display_name(state().cur_nozzle_name));
  palette_update_bool(kUpdateNozzleGrid, nozzle_state.grid, false);
  palette_update_fixed(kUpdateNozzleScale, state().nozzle_scale, false);
}

}  // namespace

portfolio_folder* open_nozzle_library(const std::string& folderName, const std::string& directory,
                                      const std::string& defaultName, const std::string& fileName) {
  return open_family_library(nozzle_family(), folderName, directory, defaultName, fileName);
}

bool open_all_nozzle_libraries(const std::string& folderName) {
  return open_all_family_libraries(nozzle_family(), folderName);
}

bool open_all_nozzle_libraries(const std::string& folderName, const std::string& applicationDirectory,
                               const std::string& userDirectory) {
  return open_all_family_libraries(nozzle_family(), folderName, applicationDirectory, userDirectory);
}

portfolio_port* GetApplicationNozzleLibraryPort() { return family_application_port(nozzle_family()); }
portfolio_port* GetUserNozzleLibraryPort() { return family_user_port(nozzle_family()); }
portfolio_port* GetCurrentNozzleLibraryPort() { return family_current_port(nozzle_family()); }
bool SetCurrentNozzleLibraryPort(portfolio_port* port) {
  return family_set_current_port(nozzle_family(), port);
}
const std::string& GetNozzleLibraryFileName() { return state().nozzle_library_file_name; }
const std::string& GetCurrentNozzleName() { return state().cur_nozzle_name; }
std::int32_t GetNozzleScale() { return state().nozzle_scale; }

picture* GetCurrentNozzleFromLibrary() {
  // Loading a nozzle document disposes of the hose's picture: the library's is gone with it.
  if (state().current_nozzle_from_library != nozzle_state.nozzle)
    state().current_nozzle_from_library = nullptr;
  return state().current_nozzle_from_library;
}

void Mac2Common_nozzle_library(std::string& name) { family_platform_to_common(nozzle_family(), name); }
void Common2Mac_nozzle_library(std::string& name) { family_common_to_platform(nozzle_family(), name); }

NozzleScaledSize nozzle_scaled_size(int height, int width, int itemHeight, int itemWidth,
                                    std::int32_t scale) {
  // Whole items are counted first and scaled one by one, so every item keeps the same size in
  // whole pixels. A 100 x 210 picture of 50 x 70 items at 32768 (0.5) has 2 rows and 3 columns;
  // the items become 25 x 35 and the picture 50 x 105. An item side of 0 counts as one item
  // filling that side.
  const int rows = itemHeight > 0 ? std::max(1, height / itemHeight) : 1;
  const int columns = itemWidth > 0 ? std::max(1, width / itemWidth) : 1;
  const double factor = double(scale) / 65536.0;
  const short newItemHeight = round_side((itemHeight > 0 ? itemHeight : height) * factor);
  const short newItemWidth = round_side((itemWidth > 0 ? itemWidth : width) * factor);
  const short newHeight = short(std::min(kMaxScaledSide, newItemHeight * rows));
  const short newWidth = short(std::min(kMaxScaledSide, newItemWidth * columns));
  // The item size is derived again from the picture because the limit may have cut it. Ten items
  // 300 wide at scale 4.0 would need 12000 pixels; the picture stops at 8191 and each item becomes
  // 819 wide, so ten still fit.
  return {newHeight, newWidth, short(newHeight / rows), short(newWidth / columns)};
}

// Builds the new picture completely before the hose's old one is dropped, so a failure up to the
// scaling leaves the old nozzle in use. Only a failure to get the row buffers, which comes after
// the switch, leaves the hose without a library nozzle.
bool instantiate_nozzle(const std::string& name, attr_pointer pointer) {
  if (pointer.null()) pointer = family_find_item(nozzle_family(), name);
  portfolio_port* port = GetCurrentNozzleLibraryPort();
  if (pointer.null() || !port) return false;
  // The item's layout comes with it into the current description.
  const NozzleState before = layout_of(nozzle_state);
  // Making the instance overwrites the layout in nozzle_state, which is why `before` is taken
  // above and the new layout is read back below.
  auto* made = dynamic_cast<layer*>(floating_item_instance(port, pointer, true, 1, true, nullptr));
  if (!made) return false;
  NozzleState layout = layout_of(nozzle_state);
  const std::int32_t scale = state().nozzle_scale;
  if (scale != kNozzleUnitScale) {
    const NozzleScaledSize size =
        nozzle_scaled_size(made->height, made->width, layout.item_height, layout.item_width, scale);
    layer* scaled = scaled_item_copy(made, size.height, size.width, scale);
    // The unscaled picture is finished with whether or not the copy succeeded, so it goes before
    // the result is tested.
    dispose_cruiser(made);
    if (!scaled) {
      // The old picture is still installed here, so it needs its own layout back; with the new
      // item's ranks and sizes it would be cut up wrongly.
      put_layout(nozzle_state, before);
      return false;
    }
    made = scaled;
    layout.item_height = size.itemHeight;
    layout.item_width = size.itemWidth;
  }
  // The hose's previous picture (a loaded document or the previous library nozzle) and buffers go.
  const bool grid = nozzle_state.grid;
  // Must come after the last early return, and before nozzle_state is overwritten, since the old
  // picture and buffers are reached through it.
  ResetSCloneGlobals();
  layout.grid = grid;
  // Counted from the final picture, after any scaling. An item side of 0 gives 0 rather than a
  // division by zero.
  layout.cols = std::int16_t(layout.item_width > 0 ? made->width / layout.item_width : 0);
  layout.rows = std::int16_t(layout.item_height > 0 ? made->height / layout.item_height : 0);
  for (short& last : layout.last_rank) last = 0;
  nozzle_state = layout;
  nozzle_state.nozzle = made;
  state().current_nozzle_from_library = made;
  state().cur_nozzle_pointer = pointer;
  // This copy has null picture and buffer pointers, so it describes the nozzle without sharing
  // ownership of it.
  state().library_copy = layout;
  if (!allocate_nozzle_buffers(nozzle_state)) {
    // Drops the picture just installed; the library's pointer to it must be cleared too, or it
    // would dangle.
    ResetSCloneGlobals();
    state().current_nozzle_from_library = nullptr;
    material_stop_alert(kAlertNozzleNoMemory);
    return false;
  }
  return true;
}

void new_nozzle(const std::string& name) {
  NozzleLibraryState& s = state();
  // Set before the item is made, because instantiate_nozzle scales by this value. The name is
  // stored, recorded and shown even if no item was found under it.
  s.nozzle_scale = kNozzleUnitScale;
  instantiate_nozzle(name, kNullAttrPointer);
  s.cur_nozzle_name = name;
  if (!s.recovering_nozzle) rec_nozzle_change(s.nozzle_library_file_name, name);
  tell();
}

void set_nozzle(attr_pointer pointer) {
  NozzleLibraryState& s = state();
  std::uint32_t type = 0;
  port_handle body = read_attr(GetCurrentNozzleLibraryPort(), pointer, type);
  // A record that cannot be read or is not an item leaves the current choice untouched.
  if (!body || type != kAttrItem) return;
  s.cur_nozzle_pointer = pointer;
  s.cur_nozzle_name = item_name(item_record_of(*body));
  s.nozzle_scale = kNozzleUnitScale;
  // Passing the record skips the search by name, so the exact record chosen is used even if
  // another item has the same name.
  instantiate_nozzle(s.cur_nozzle_name, pointer);
  tell();
  if (!s.recovering_nozzle) rec_nozzle_change(s.nozzle_library_file_name, s.cur_nozzle_name);
}

void set_nozzle_by_index(int index) {
  attr_pointer pointer;
  if (!CNozzleSelector::getInstance().GetAttrPtr(index, pointer)) return;
  set_nozzle(pointer);
}

void update_nozzle_selector() { CNozzleSelector::getInstance().ReloadKeepingChoice(); }

void change_nozzle_lib() {
  update_nozzle_selector();
  NozzleLibraryState& s = state();
  // Recorded after the selector was reloaded, so the name is read once the reload is over. Nothing
  // is recorded while a change is being recovered.
  if (!s.recovering_nozzle) rec_nozzle_change(s.nozzle_library_file_name, s.cur_nozzle_name);
}

void goto_nozzle_by_key(const std::string& name) { CNozzleSelector::getInstance().ChooseByKey(name); }

// Stores and shows the scale only; the picture keeps its size until instantiate_nozzle runs again.
void set_nozzle_scale(std::int32_t scale) {
  state().nozzle_scale = scale;
  scale_value = scale;
  palette_update_fixed(kUpdateNozzleScale, scale, false);
}

void noz_scale_respond() {
  set_nozzle_scale(std::int32_t(scale_value));
  NozzleLibraryState& s = state();
  // Made afresh from the library item, not from the picture already scaled, so repeated changes do
  // not add up rounding losses.
  if (!s.cur_nozzle_name.empty()) instantiate_nozzle(s.cur_nozzle_name, s.cur_nozzle_pointer);
  rec_long_parameter_change(kParameterNozzleScale, s.nozzle_scale);
}

// While the slider moves only the displayed number follows; the stored scale and the picture wait
// for noz_scale_respond.
void noz_scale_changeproc() { palette_update_fixed(kUpdateNozzleScale, scale_value, true); }

void noz_scale_stuffer(slider* s) {
  if (!s) return;
  // The stored scale is loaded before the slider gets the pointer, so it opens at the current
  // setting.
  scale_value = state().nozzle_scale;
  s->value = &scale_value;
  s->min = kQuarter;
  s->max = kFour;
}

bool restore_library_nozzle() {
  NozzleLibraryState& s = state();
  // An empty name means no nozzle has been chosen yet, so there is nothing to make again.
  // Otherwise the stored record and scale are used as they stand.
  if (s.cur_nozzle_name.empty()) return false;
  return instantiate_nozzle(s.cur_nozzle_name, s.cur_nozzle_pointer);
}
