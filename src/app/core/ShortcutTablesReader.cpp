// Reading the description files of the shortcut-key manager: "ItemData.xml" (the command items),
// "CommandBars.xml" (the bars) and "ShortcutKeyTable.xml" (the named key tables). All three share
// one set of element handlers, which act on element names alone, in document order.
#include <expat.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <utility>

#include "app/core/CommandsShortcuts.h"
#include "app/core/CoreState.h"
#include "app/commands/LocalizedResources.h"
#include "app/dialogs/Alerts.h"
#include "framework/ItemFactory.h"
#include "framework/StringTable.h"
#include "kvcore/strings/KVString.h"
#include "kvcore/xml/CompiledXmlEvents.h"
#include "kvcore/xml/PlainXmlScan.h"
#include "platform/events/ShortcutKeys.h"
#include "platform/UserDefaults.h"
#include "workspace/ContentKeys.h"
#include "workspace/MessageBox.h"

namespace {

constexpr long kBlockSize = 8192;
std::string& gProblem = core_state().shortcut_problem;

// The records read live until exit, whatever becomes of the manager's lists: menus keep their
// addresses.
template <class Record>
Record* NewRecord() {
  static std::deque<std::unique_ptr<Record>> records;
  return records.emplace_back(std::make_unique<Record>()).get();
}

void Report(const std::string& text) {
  log_alert_message(text.c_str());
  gProblem += gProblem.empty() ? text : "\n" + text;
}

struct ParseState {
  XML_Parser parser = nullptr;  // none when the quick reader reads the file
  std::string_view text;        // the quick reader's document and place in it
  std::size_t place = 0;
  std::string fileName;
  std::string pendingReference;  // whole: a longer reference must not bind a shorter command
  bool command = false, shift = false, option = false, control = false;
  bool osMatches = true, enabled = true, customizable = true, readOnly = false, indented = false;
  bool collectingKey = false;
  std::string keyText;
  BarData* bar = nullptr;
  ItemData* item = nullptr;

  long Line() const {
    return parser ? long(XML_GetCurrentLineNumber(parser)) : kvcore::xml::PlainXmlLine(text, place);
  }
  void Skip(const char* element, const char* why) {
    Report(fileName + ", line " + std::to_string(Line()) + ": <" + element + "> " + why + "; left out");
  }
};

const char* Attribute(const char** attributes, const char* name) {
  for (const char** a = attributes; a && a[0]; a += 2)
    if (std::strcmp(a[0], name) == 0) return a[1];
  return nullptr;
}

bool IsTrue(const char* value) { return value && std::strcmp(value, "true") == 0; }

std::uint32_t KeyCode(const ParseState& s) {
  std::uint32_t code = 0;
  if (s.keyText.size() > 1) {
    if (const VK_INFO* vk = FindVKey(s.keyText)) code = std::uint32_t(vk->virtualKey) << 8 | vk->character;
  } else if (s.keyText.size() == 1) {
    code = static_cast<unsigned char>(s.keyText[0]);
  }
  if (s.shift) code |= platform::kShortcutShift;
  if (s.option) code |= platform::kShortcutOption;
  if (s.command) code |= platform::kShortcutCommand;
  if (s.control) code |= platform::kShortcutControl;
  return code;
}

void XMLCALL StartElement(void* data, const char* name, const char** attributes) {
  ParseState& s = *static_cast<ParseState*>(data);
  if (std::strcmp(name, "table") == 0) {
    if (const char* id = Attribute(attributes, "tableID")) CSCKManager::NewMap(id);
  } else if (std::strcmp(name, "itemData") == 0) {
    s.pendingReference.clear();
    s.item = NewRecord<ItemData>();
    if (const char* guid = Attribute(attributes, "guid")) s.item->guid = guid;
    if (const char* flyout = Attribute(attributes, "flyoutBarRef")) s.item->flyoutBarRef = flyout;
  } else if (std::strcmp(name, "commandBarData") == 0) {
    s.pendingReference.clear();
    s.bar = NewRecord<BarData>();
    if (const char* guid = Attribute(attributes, "guid")) s.bar->guid = guid;
  } else if (std::strcmp(name, "item") == 0) {
    s.osMatches = s.enabled = s.customizable = true;
    s.readOnly = s.indented = false;
    if (const char* ref = Attribute(attributes, "guidRef")) s.pendingReference = ref;
    if (const char* os = Attribute(attributes, "os")) s.osMatches = Vonti::Tessary::Framework::checkOS(os);
    if (const char* key = Attribute(attributes, "enable-key")) s.enabled = GetUserDefault(key);
    if (const char* value = Attribute(attributes, "customizable")) s.customizable = IsTrue(value);
    s.readOnly = IsTrue(Attribute(attributes, "readonly"));
    s.indented = IsTrue(Attribute(attributes, "indent"));
  } else if (std::strcmp(name, "keySequence") == 0) {
    if (const char* ref = Attribute(attributes, "itemRef")) s.pendingReference = ref;
  } else if (std::strcmp(name, "key") == 0) {
    s.command = IsTrue(Attribute(attributes, "cmd"));
    s.shift = IsTrue(Attribute(attributes, "shift"));
    s.option = IsTrue(Attribute(attributes, "alt"));
    s.control = IsTrue(Attribute(attributes, "ctrl"));
    s.keyText.clear();
    s.collectingKey = true;
  }
}

void XMLCALL EndElement(void* data, const char* name) {
  ParseState& s = *static_cast<ParseState*>(data);
  if (std::strcmp(name, "itemData") == 0) {
    CSCKManager::AddItem(s.item);
  } else if (std::strcmp(name, "commandBarData") == 0) {
    CSCKManager::AddBar(s.bar);
  } else if (std::strcmp(name, "item") == 0) {
    if (!s.osMatches || !s.enabled) return;
    if (!s.bar) return s.Skip(name, "stands before any <commandBarData>");
    s.bar->items.push_back(s.pendingReference);
    if (!s.customizable) s.bar->notCustomizable.insert(s.pendingReference);
    if (s.readOnly) s.bar->readOnly.insert(s.pendingReference);
    if (s.indented) s.bar->indented.insert(s.pendingReference);
  } else if (std::strcmp(name, "keySequence") == 0) {
    if (CSCKManager::CurrentTableName().empty()) return s.Skip(name, "stands before any <table>");
    CSCKManager::AddHandler(KeyCode(s), s.pendingReference.c_str());
  } else if (std::strcmp(name, "key") == 0) {
    s.collectingKey = false;
  }
}

void XMLCALL CharacterData(void* data, const char* text, int length) {
  ParseState& s = *static_cast<ParseState*>(data);
  if (s.collectingKey) s.keyText.append(text, std::size_t(length));
}

std::string ErrorText(const char* key) {
  return TKVStringUTF8(Vonti::Tessary::Framework::String::Table::instance().getString(
                           std::string("Error Messages|") + key))
      .ToUTF8();
}

}  // namespace

const std::string& CSCKManager::LastProblem() { return gProblem; }

bool CSCKManager::ReadSCKTables(const std::string& text, const std::string& fileName) {
  // The shipped files are plain XML, read at every start: the quick reader takes them, and
  // whatever it declines goes to the full parser, which also words the errors.
  {
    ParseState state;
    state.fileName = fileName;
    state.text = text;
    const kvcore::xml::PlainXmlHandlers handlers{&state, StartElement, EndElement, CharacterData,
                                                 &state.place};
    if (kvcore::xml::ScanPlainXml(text, handlers)) return true;
  }
  return ReadSCKTablesFully(text, fileName);
}

bool CSCKManager::ReadSCKTablesCompiled(const std::string& text, std::string_view compiled,
                                        const std::string& fileName) {
  ParseState state;
  state.fileName = fileName;
  state.text = text;  // the places the events keep are the text's
  const kvcore::xml::PlainXmlHandlers handlers{&state, StartElement, EndElement, CharacterData, &state.place};
  return kvcore::xml::ReplayXmlEvents(compiled, text, handlers);
}

namespace {

// The build's compiled events beside the file, while they are the text's; else the text itself.
bool ReadShipped(const std::string& text, const std::string& path, const std::string& name) {
  ParseState state;
  state.fileName = name;
  state.text = text;
  const kvcore::xml::PlainXmlHandlers handlers{&state, StartElement, EndElement, CharacterData, &state.place};
  if (kvcore::xml::ReplayXmlEventsFile(path + kvcore::xml::kCompiledEventsSuffix, text, handlers))
    return true;
  return CSCKManager::ReadSCKTables(text, name);
}

}  // namespace

bool CSCKManager::ReadSCKTablesFully(const std::string& text, const std::string& fileName) {
  XML_Parser parser = XML_ParserCreate(nullptr);
  if (!parser) {
    Report(fileName + ": no parser could be made");
    return false;
  }
  ParseState state;
  state.parser = parser;
  state.fileName = fileName;
  XML_SetUserData(parser, &state);
  XML_SetElementHandler(parser, StartElement, EndElement);
  XML_SetCharacterDataHandler(parser, CharacterData);
  bool ok = true;
  std::size_t done = 0;
  do {
    const std::size_t block = std::min<std::size_t>(kBlockSize, text.size() - done);
    const bool last = done + block == text.size();
    if (XML_Parse(parser, text.data() + done, int(block), last) == XML_STATUS_ERROR) {
      Report(fileName + ", line " + std::to_string(XML_GetCurrentLineNumber(parser)) + ": " +
             XML_ErrorString(XML_GetErrorCode(parser)));
      ok = false;
      break;
    }
    done += block;
  } while (done < text.size());
  XML_ParserFree(parser);
  return ok;
}

bool CSCKManager::ReadConfigFile(const std::string& name) {
  std::string path;
  if (!getLocalizedResource(name, path)) {
    Report(name + ": not found among the program's resources");
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Report(path + ": cannot be read");
    return false;
  }
  // Read whole, not a character at a time: the three files are read at every start.
  std::ostringstream text;
  text << in.rdbuf();
  return ReadShipped(std::move(text).str(), path, name);
}

bool CSCKManager::ReadSCKTable() {
  gProblem.clear();
  // The items' file is read once: its digest is checked on the bytes that are then parsed.
  std::string path, items;
  if (!getLocalizedResource("ItemData.xml", path) || !ReadCheckedFile("ItemData.xml", path, items)) {
    Report("ItemData.xml is not the one that came with the program");
    MessageBox::Show(ErrorText("Hashing Mismatch"), std::string("Scrivelle"));
    return false;
  }
  bool ok = ReadShipped(items, path, "ItemData.xml");
  ok = ReadConfigFile("CommandBars.xml") && ok;
  ok = ReadConfigFile("ShortcutKeyTable.xml") && ok;
  // The last table read becomes the factory set once the key sets are kept.
  return ok;
}
