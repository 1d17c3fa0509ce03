/*
 * Carries floating items between image portfolios and scripts as self-contained bodies. Loading
 * makes a temporary instance of the stored item and turns it into a body; playback makes a layer
 * from the body and saves it in the named portfolio. The token handler is shared with other item
 * kinds, and kFloaterBody gives it what is particular to floaters. Portfolio files opened here are
 * closed again, while the open image portfolio is used through its own port.
 */
#include "app/selection/FloaterBodies.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/selection/ImagePortfolio.h"
#include "materials/portfolios/FloatingItems.h"
#include "materials/MaterialHooks.h"
#include "materials/papers/PaperLibrary.h"
#include "picture/model/Cruiser.h"
#include "picture/model/Picture.h"
#include "workspace/ContentsManager.h"

namespace fs = std::filesystem;

namespace {

constexpr short kLegacyFloaterGroup = 17601;

// A free-standing layer is stored without the settings that belong to a layer over a document;
// the body's are written into its record, so that the item places as it was recorded.
bool keep_settings(portfolio_port* port, attr_pointer at, const item_body& body) {
  std::uint32_t type = 0;
  port_handle record = read_attr(port, at, type);
  if (!record || type != kAttrItem || record->size() < std::size_t(kItemRecordFixed)) return false;
  item_attr_record item = item_record_of(*record);
  // The three bits are cleared before they are set from the body, so a flag the body lacks ends up
  // off whatever the saved record had.
  item.flags &= ~(kItemMaskUsed | kItemMaskInverted | kItemFeathered);
  item.flags |= (body[kBodyMaskUsed] ? kItemMaskUsed : 0) |
                (body[kBodyMaskInverted] ? kItemMaskInverted : 0) |
                (body[kBodyFeathered] ? kItemFeathered : 0);
  // The opacity is capped before it is narrowed: a body value of 70000 is stored as 65535.
  item.field20 = std::int32_t(std::min<std::uint32_t>(body[kBodyOpacity], 65535));
  item.field120 = std::int16_t(body[kBodyComposite]);
  std::memcpy(record->data(), &item, sizeof item);
  // The record is written back at its old size, just behind its header, so the item keeps its
  // place in the file and `at` remains valid.
  return write_attr_body(port, at.tile, at.offset + kAttrHeaderSize, record->data(),
                         std::int32_t(record->size()), type);
}

// The layer is needed just for the saving and is disposed of whether or not that worked.
bool store_body(portfolio_port* port, const std::string& name, const item_body& body) {
  layer* made = layer_from_item_body(ItemBodyKind::floater, body);
  if (!made) return false;
  attr_pointer stored;
  bool saved = save_floating_item(port, made, name, true, 0, 0, stored);
  dispose_cruiser(made);
  if (saved && !keep_settings(port, stored, body)) {
    // An item without its settings would be found by name later and placed wrongly, so it is taken
    // out again and the store counts as failed.
    delete_dp_item_by_addr(port, stored, true);
    material_stop_alert(kAlertItemNotStored);
    saved = false;
  }
  return saved;
}

void script_form(std::string& name) { Common2Mac_portfolio_library(name); }

// The body goes into the open portfolio's folder; without one, into the user's folder.
bool play_body(const std::string& library, const std::string& name, const item_body& body) {
  std::string folder = GetImagePortfolioFileFolder();
  if (folder.empty()) folder = ContentsManager::GetInstance().GetUserContentsFolder();
  return !folder.empty() && assure_floater(false, library, folder, name, body);
}

constexpr ItemBodyToken kFloaterBody{ItemBodyKind::floater, "floater_body", kTokenFloaterBody, script_form,
                                     play_body};

}  // namespace

item_body load_floater_from_library(const std::string& name, attr_pointer& pointer) {
  portfolio_port* port = GetImagePortfolioPort();
  if (!port) return {};
  // The lookup writes into the caller's pointer, so the caller can go on with the item without a
  // second search.
  if (pointer.null() && !lookup_FLOT_resource(port, name, pointer)) return {};
  cruiser* made = floating_item_instance(port, pointer, true, 1, true, nullptr);
  if (!made) return {};
  item_body body;
  // A group leaves `body` empty, so callers treat it like an item that does not exist.
  if (kind_of(made).group) material_stop_alert(kAlertFloaterGroup);
  else body = make_item_body(ItemBodyKind::floater, made);
  dispose_cruiser(made);
  return body;
}

bool assure_floater(bool checkOnly, const std::string& library, const std::string& folder,
                    const std::string& name, const item_body& body, std::string* found) {
  std::string common = library;
  // Scripts carry the platform form of the default library's name, while files are compared and
  // opened under the common form.
  Mac2Common_portfolio_library(common);
  if (!library_name_is_safe(common) || name.empty() || folder.empty()) return false;
  // A damaged body makes no file either.
  if (!checkOnly && !item_body_fits(ItemBodyKind::floater, body)) return false;
  std::string itemName = name;
  // Runs at most twice: first with the name as given, then, if that is missing, with its legacy
  // key. `legacyTried` turns true on the `continue`, and a second miss goes on to the storing
  // step.
  for (bool legacyTried = false;; legacyTried = true) {
    portfolio_port* port = nullptr;
    portfolio_port* opened = nullptr;
    std::error_code ec;
    // When the request names the open portfolio, its own port is used and the file is not opened a
    // second time. `opened` then stays null, which is how the end of the loop tells the two cases
    // apart.
    if (GetImagePortfolioPort() && common == GetImagePortfolioFileName() &&
        fs::equivalent(folder, GetImagePortfolioFileFolder(), ec)) {
      port = GetImagePortfolioPort();
    } else {
      const std::string path = folder + "/" + common;
      if (!fs::exists(path, ec) && (checkOnly || !create_port_file(path, kPortImagePortfolio))) return false;
      opened = open_port_file(path);
      if (!opened) return false;
      if (opened->header.fileType != kPortImagePortfolio) {
        close_port_file(opened);
        return false;
      }
      port = opened;
    }
    if (portfolio_item_exists(port, itemName)) {
      if (found) *found = itemName;
      close_port_file(opened);
      return true;
    }
    std::string key;
    if (!legacyTried && material_legacy_key(kLegacyFloaterGroup, itemName, key) && !key.empty() &&
        key != itemName) {
      close_port_file(opened);
      // From here on the key replaces the given name, so an item that is still missing is stored,
      // and reported in `found`, under the key.
      itemName = key;
      continue;
    }
    const bool stored = !checkOnly && store_body(port, itemName, body);
    if (stored && found) *found = itemName;
    // A file opened here is closed after the store. The open portfolio stays open, and its list is
    // refilled to show the new item.
    if (opened) close_port_file(opened);
    else if (stored) redo_portfolio();
    return stored;
  }
}

bool proc_floater_body(short mode, session_channel* channel, token_header* header, char** text, bool) {
  return handle_item_body_token(kFloaterBody, proc_floater_body, mode, channel, header, text);
}
