// The tracker list's file: an XML text in the user's folder, one item after another with the
// variant's complete definition, so that an item comes back even when its variant has left the
// library. Written whole to a temporary file that then replaces the old one.

#include <expat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include "brushlab/BLTrackerBuddy.h"
#include "brushlibrary/files/BrushVariantFile.h"
#include "kvcore/files/KVUserFile.h"

namespace {

constexpr char kListRoot[] = "tessary-tracker-list";
constexpr char kItemElement[] = "tessary-tracker-item";
constexpr char kParametersElement[] = "item-parameters";
constexpr std::size_t kMaxVariantKey = 64;

// One reading. The definition reader's state comes first: the parser's user data is read as it.
struct TrackerReadState : TBrushDefinitionParserState {
  BLTrackerBuddy* list = nullptr;
  XML_Parser parser = nullptr;
  bool inDefinition = false;
  bool rootSeen = false;
  std::unique_ptr<BrushDefinition> reading;  // the definition being read
  std::unique_ptr<BrushDefinition> read;     // the item's definition, once validated
  std::string brushStyle;
  std::string variantKey;
  bool locked = false;
  std::size_t dabSize = 0;  // a captured dab's picture: its length and Base64 text
  std::string dabText;
};

TrackerReadState& StateOf(void* data) {
  return static_cast<TrackerReadState&>(*static_cast<TBrushDefinitionParserState*>(data));
}

char const* AttributeOf(char const** attributes, char const* name) {
  for (int i = 0; attributes && attributes[i]; i += 2)
    if (std::strcmp(attributes[i], name) == 0) return attributes[i + 1];
  return nullptr;
}

void XMLCALL TrackerListStart(void* data, XML_Char const* name, XML_Char const** attributes) {
  TrackerReadState& state = StateOf(data);
  if (state.inDefinition) {
    brush_definition_start(data, name, attributes);
    return;
  }
  if (std::strcmp(name, kListRoot) == 0) {
    state.rootSeen = true;
  } else if (std::strcmp(name, kItemElement) == 0) {
    state.read.reset();
    state.dabSize = 0;
    state.dabText.clear();
  } else if (std::strcmp(name, kParametersElement) == 0) {
    char const* style = AttributeOf(attributes, "brush-style");
    char const* key = AttributeOf(attributes, "variant-name");
    char const* locked = AttributeOf(attributes, "locked");
    state.brushStyle = style ? std::string(style).substr(0, 255) : std::string();
    state.variantKey = key ? std::string(key).substr(0, kMaxVariantKey) : std::string();
    state.locked = locked && std::strcmp(locked, "true") == 0;
  } else if (std::strcmp(name, "captured-dab") == 0) {
    char const* size = AttributeOf(attributes, "size");
    char const* text = AttributeOf(attributes, "data");
    state.dabSize = size ? std::size_t(std::strtoul(size, nullptr, 10)) : 0;
    state.dabText = text ? text : "";
  } else if (std::strcmp(name, kBrushDefinitionRoot) == 0) {
    state.reading = std::make_unique<BrushDefinition>();
    TBrushDefinitionParserState& reader = state;
    BLTrackerBuddy* list = state.list;
    XML_Parser parser = state.parser;
    if (!initialize_XML(*state.reading, reader, state.variantKey.c_str(), parser)) {
      state.reading.reset();
      return;
    }
    state.list = list;
    state.inDefinition = true;
    brush_definition_start(data, name, attributes);
  }
}

void XMLCALL TrackerListEnd(void* data, XML_Char const* name) {
  TrackerReadState& state = StateOf(data);
  if (state.inDefinition) {
    brush_definition_end(data, name);
    if (std::strcmp(name, kBrushDefinitionRoot) != 0 || state.depth != 0) return;
    state.inDefinition = false;
    if (state.reading && validate_XML(*state.reading, state)) state.read = std::move(state.reading);
    if (state.read) state.read->reader = nullptr;
    state.reading.reset();
    return;
  }
  if (std::strcmp(name, kItemElement) == 0 && state.read) {
    BrushDefinition& d = *state.read;
    // Plug-ins are looked up anew when the item is chosen.
    d.zero_pcf_plugin_floater();
    d.zero_pcf_plugin_brush();
    auto item = std::make_unique<BLTrackerItem>(state.brushStyle, state.variantKey, state.variantKey, d);
    if (state.locked) item->Lock();
    state.read.reset();
    if (state.dabSize > 0)
      BLTrackerItem::DecodePenPic(state.dabText, state.dabSize, state.brushStyle, state.variantKey);
    state.dabSize = 0;
    state.dabText.clear();
    state.list->addTrackerItem(std::move(item), false, false, false);
  }
}

}  // namespace

bool BLTrackerBuddy::LoadList(bool notify) {
  clearAll(true);
  const std::string path = filePath();
  bool whole = true;
  std::string bytes;
  // A regular file only, of at most the cap: a FIFO or a device in its place is no list.
  const UserFileOutcome outcome = path.empty() ? UserFileOutcome{} : ReadUserFile(path, bytes);
  if (outcome.state == UserFileRead::kRefused) whole = false;
  if (outcome.state == UserFileRead::kRead) {
    TrackerReadState state;
    state.list = this;
    state.parser = XML_ParserCreate("ISO-8859-1");
    if (state.parser) {
      XML_SetElementHandler(state.parser, TrackerListStart, TrackerListEnd);
      XML_SetUserData(state.parser, static_cast<TBrushDefinitionParserState*>(&state));
      if (XML_Parse(state.parser, bytes.data(), int(bytes.size()), 1) == XML_STATUS_ERROR) whole = false;
      XML_ParserFree(state.parser);
    } else {
      whole = false;
    }
    if (!state.rootSeen) whole = false;
  }
  readWhole = whole;
  if (notify) NotifyUserInterface();
  return whole;
}

bool BLTrackerBuddy::SaveList() {
  const std::string path = filePath();
  if (path.empty()) return false;
  const std::string temporary = path + ".saving";
  {
    std::ofstream out(temporary, std::ios::trunc);
    if (!out) return false;
    out << "<?xml version=\"1.0\"?>\n";
    out << "<" << kListRoot << ">\n";
    for (auto const& item : items) item->save_to_XML(out);
    out << "</" << kListRoot << ">\n";
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) std::filesystem::remove(temporary, ec);
  return !ec;
}

bool load_tracker_list() {
  BLTrackerBuddy* recent = *get_tracker_buddy("main");
  return !recent || recent->LoadList(true);
}

bool save_tracker_list() {
  BLTrackerBuddy* recent = *get_tracker_buddy("main");
  if (!recent || !recent->lastReadWhole()) return true;
  // Without a user's folder nothing persists, and the start said so already.
  const std::string path = recent->filePath();
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_directory(std::filesystem::path(path).parent_path(), ec))
    return true;
  return recent->SaveList();
}
