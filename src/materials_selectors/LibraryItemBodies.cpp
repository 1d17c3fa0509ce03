/*
 * Moves whole pattern and nozzle items between portfolio libraries and scripts. Recording loads an
 * item from the open libraries, turns it into a body and writes it as a token; playback takes the
 * body and stores it in the named library unless the item is already there. Both materials share
 * the same functions, and a Family record supplies what differs. Nozzles need extra care, because
 * loading and saving them goes through the global nozzle_state, which is put back afterwards.
 */
#include "materials_selectors/LibraryItemBodies.h"

#include <filesystem>
#include <system_error>

#include "materials/portfolios/FloatingItems.h"
#include "materials/MaterialHooks.h"
#include "materials/patterns/NozzleState.h"
#include "materials/papers/PaperLibrary.h"
#include "materials/patterns/PatternState.h"
#include "materials_selectors/NozzleLibrary.h"
#include "materials_selectors/PatternLibrary.h"
#include "materials_selectors/PortfolioLibraries.h"
#include "picture/model/Cruiser.h"
#include "picture/model/Picture.h"
#include "workspace/ContentsManager.h"

namespace fs = std::filesystem;

namespace {

// What the shared functions need to know about one material. The two constants below are the
// instances, and everything else takes one by reference.
struct Family {
  ItemBodyKind kind;
  short legacyGroup;  // the string substitution's group of the shipped items' legacy names
  // A function rather than a reference, so the family is fetched at the time of use and not while
  // these constants are being built.
  const PortfolioFamily& (*libraries)();
  void (*refresh_selector)();
  bool* recovering;  // set while a change is replayed: the selector's refresh records nothing
};

const Family kPatterns{ItemBodyKind::pattern, 17001, pattern_family, update_pattern_selector,
                       &pattern_library_state.recovering_pattern};
const Family kNozzles{ItemBodyKind::nozzle, 17000, nozzle_family, update_nozzle_selector,
                      &nozzle_library_state.recovering_nozzle};

void to_common(const Family& family, std::string& name) {
  family_platform_to_common(family.libraries(), name);
}
void to_script_form(const Family& family, std::string& name) {
  family_common_to_platform(family.libraries(), name);
}

// The file name the application and user libraries share.
std::string library_file_name(const Family& family) { return *family.libraries().fileName; }

// The folder of the user's libraries of the family, made when missing.
std::string user_folder(const Family& family) {
  const PortfolioFamily& libraries = family.libraries();
  std::string folder = *libraries.userFolder;
  // Without a set folder one is derived from the user's contents, so contents "/u" and a family
  // folder "F" give "/u/F". Without contents there is no folder and the result is empty.
  if (folder.empty()) {
    const std::string& contents = ContentsManager::GetInstance().GetUserContentsFolder();
    if (contents.empty()) return {};
    folder = contents + "/" + family_folder_name(libraries);
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  // Checks the outcome instead of the error from the creation, so a folder that already existed is
  // accepted as well.
  return fs::is_directory(folder, ec) ? folder : std::string();
}

// Looks `name` up in the application library, then the user library; the one that has it becomes
// current, else the user library. The current library's port, and the item's pointer in `out`.
portfolio_port* find_in_open_libraries(const Family& family, const std::string& name, attr_pointer& out) {
  const PortfolioFamily& libraries = family.libraries();
  // The search has to come first: it can change which library is current, and the port returned
  // next must belong to the pointer found.
  out = family_find_item(libraries, name);
  return family_current_port(libraries);
}

// A pointer that is not null is taken to belong to the current library and is used without a
// search. A null one is looked up by name and filled in for the caller.
item_body load_from_family(const Family& family, const std::string& name, attr_pointer& pointer) {
  portfolio_port* port = family_current_port(family.libraries());
  if (pointer.null()) port = find_in_open_libraries(family, name, pointer);
  if (!port || pointer.null()) return {};
  cruiser* made = floating_item_instance(port, pointer, true, 1, true, nullptr);
  if (!made) return {};
  // The body must be made before the cruiser it is read from is disposed of.
  item_body body = make_item_body(family.kind, made);
  dispose_cruiser(made);
  return body;
}

// The nozzle description a nozzle body's header gives, for storing it.
void nozzle_layout_from(const item_body& body, NozzleState& into) {
  into.item_width = std::int16_t(body[kBodyItemWidth]);
  into.item_height = std::int16_t(body[kBodyItemHeight]);
  into.index_rank = std::uint16_t(body[kBodyIndexRank]);
  // The three rank counts lie in consecutive slots of the body, starting at kBodyRankItems.
  // Nothing is checked here; playback has already tested the body with item_body_fits.
  for (std::size_t i = 0; i < 3; ++i) into.rank_items[i] = std::uint16_t(body[kBodyRankItems + i]);
  into.cols = std::int16_t(body[kBodyColumns]);
  into.rows = std::int16_t(body[kBodyRows]);
  into.grid = body[kBodyGrid] != 0;
}

bool store_body(const Family& family, portfolio_port* port, const std::string& name, const item_body& body) {
  layer* made = layer_from_item_body(family.kind, body);
  if (!made) return false;
  attr_pointer stored;
  bool saved = false;
  if (family.kind == ItemBodyKind::nozzle) {
    // Saving a nozzle takes its description from the global state, so the body's layout is put
    // there for the call. The old state returns whether or not the save succeeded.
    const NozzleState kept = nozzle_state;
    nozzle_layout_from(body, nozzle_state);
    saved = save_floating_item(port, made, name, true, 0, 0, stored);
    nozzle_state = kept;
  } else {
    saved = save_floating_item(port, made, name, true, 0, 0, stored);
  }
  dispose_cruiser(made);
  return saved;
}

// Looks for the item and, unless only checking, stores it when it is absent. The loop runs at most
// twice: once with the given name and once with the key that a legacy name maps to. A port opened
// here is closed on every way out, while the open libraries' port is left alone.
bool assure_in_family(const Family& family, bool checkOnly, const std::string& library, std::string name,
                      const item_body& body, std::string* found) {
  std::string common = library;
  to_common(family, common);
  if (!library_name_is_safe(common) || name.empty()) return false;
  // A damaged body makes no file either.
  if (!checkOnly && !item_body_fits(family.kind, body)) return false;
  for (bool legacyTried = false;; legacyTried = true) {
    portfolio_port* port = nullptr;
    portfolio_port* opened = nullptr;
    attr_pointer at;
    const std::string shared = library_file_name(family);
    // The open libraries are used directly when the name is theirs, instead of opening their file
    // a second time. Without a current port the code falls through to the file.
    if (!shared.empty() && common == shared) {
      port = find_in_open_libraries(family, name, at);
    }
    if (!port) {
      const std::string folder = user_folder(family);
      if (folder.empty()) return false;
      const std::string path = folder + "/" + common;
      std::error_code ec;
      // A check never creates the file: a missing library simply means that the item is not there.
      if (!fs::exists(path, ec)) {
        if (checkOnly || !create_port_file(path, family.libraries().fileType)) return false;
      }
      opened = open_port_file(path);
      if (!opened) return false;
      // A file that exists under this name may be another kind of portfolio, and must not receive
      // the item.
      if (opened->header.fileType != family.libraries().fileType) {
        close_port_file(opened);
        return false;
      }
      port = opened;
      lookup_FLOT_resource(port, name, at);
    }
    if (!at.null()) {
      if (found) *found = name;
      close_port_file(opened);
      return true;
    }
    std::string key;
    // With name "Old" and key "k1", the first pass misses "Old" and the second looks for "k1". If
    // that is missing too, the item is stored as "k1", not as "Old". An empty or equal key gives
    // no second pass.
    if (!legacyTried && material_legacy_key(family.legacyGroup, name, key) && !key.empty() && key != name) {
      close_port_file(opened);
      name = key;
      continue;
    }
    const bool stored = !checkOnly && store_body(family, port, name, body);
    if (stored && found) *found = name;
    if (opened) {
      close_port_file(opened);
    } else if (stored) {
      // The open libraries' selector shows the new item; the refresh is part of the playback.
      const bool was = *family.recovering;
      *family.recovering = true;
      // The flag's earlier value is restored afterwards, not simply false, so a caller that had
      // already set it keeps it set.
      family.refresh_selector();
      *family.recovering = was;
    }
    return stored;
  }
}

bool rec_body(const Family& family, const std::string& library, const std::string& name) {
  attr_pointer pointer = kNullAttrPointer;
  // Nozzles go through their own loader so that recording does not disturb the current nozzle
  // description.
  const item_body body = family.kind == ItemBodyKind::nozzle ? load_nozzle_from_library(name, pointer)
                                                             : load_from_family(family, name, pointer);
  if (body.empty()) return false;
  std::string scriptName = library;
  // Only the copy for the script is converted; the item name is written as it stands.
  to_script_form(family, scriptName);
  put_item_body(nullptr, family.kind, scriptName, name, body);
  return true;
}

// The token records hold plain function pointers without a family argument, so these small
// functions bind the family.
void pattern_script_form(std::string& name) { to_script_form(kPatterns, name); }
void nozzle_script_form(std::string& name) { to_script_form(kNozzles, name); }
bool play_pattern(const std::string& library, const std::string& name, const item_body& body) {
  return assure_pattern(false, library, name, body);
}
bool play_nozzle(const std::string& library, const std::string& name, const item_body& body) {
  return assure_nozzle(false, library, name, body);
}

constexpr ItemBodyToken kPatternBody{ItemBodyKind::pattern, "pattern_body", kTokenPatternBody,
                                     pattern_script_form, play_pattern};
constexpr ItemBodyToken kNozzleBody{ItemBodyKind::nozzle, "nozzle_body", kTokenNozzleBody, nozzle_script_form,
                                    play_nozzle};

}  // namespace

item_body load_pattern_from_library(const std::string& name, attr_pointer& pointer) {
  return load_from_family(kPatterns, name, pointer);
}

item_body load_nozzle_from_library(const std::string& name, attr_pointer& pointer) {
  // Loading the item sets the nozzle description; the body takes what it set.
  const NozzleState kept = nozzle_state;
  item_body body = load_from_family(kNozzles, name, pointer);
  nozzle_state = kept;
  return body;
}

bool assure_pattern(bool checkOnly, const std::string& library, const std::string& name,
                    const item_body& body, std::string* found) {
  return assure_in_family(kPatterns, checkOnly, library, name, body, found);
}

bool assure_nozzle(bool checkOnly, const std::string& library, const std::string& name, const item_body& body,
                   std::string* found) {
  return assure_in_family(kNozzles, checkOnly, library, name, body, found);
}

bool rec_pattern_body(const std::string& library, const std::string& name) {
  return rec_body(kPatterns, library, name);
}
bool rec_nozzle_body(const std::string& library, const std::string& name) {
  return rec_body(kNozzles, library, name);
}

bool proc_pattern_body(short mode, session_channel* channel, token_header* header, char** text, bool) {
  // The procedure passes itself along with its record, and the last flag is not used.
  return handle_item_body_token(kPatternBody, proc_pattern_body, mode, channel, header, text);
}

bool proc_nozzle_body(short mode, session_channel* channel, token_header* header, char** text, bool) {
  return handle_item_body_token(kNozzleBody, proc_nozzle_body, mode, channel, header, text);
}

std::span<const script_handler> library_item_body_script_handlers() {
  // Static storage keeps the array alive after the return, since the span only refers to it.
  static constexpr script_handler kHandlers[] = {proc_pattern_body, proc_nozzle_body};
  return kHandlers;
}
