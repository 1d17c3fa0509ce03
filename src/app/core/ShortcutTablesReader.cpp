// Reading the description files of the shortcut-key manager: "ItemData.xml" (the command items),
// "CommandBars.xml" (the bars) and "ShortcutKeyTable.xml" (the named key tables). All three share
// one set of element handlers, which act on element names alone, in document order.
#include <expat.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <iterator>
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
// addresses. A deque keeps them where they are as it grows, and holds them in blocks.
template <class Record>
Record* NewRecord() {
  static std::deque<Record> records;
  return &records.emplace_back();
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

// A bar's item, its attributes taken in one pass (the bars' file is mostly items). The first of
// a repeated attribute counts, as a lookup by name would find it.
void StartItem(ParseState& s, const char** attributes) {
  s.osMatches = s.enabled = s.customizable = true;
  s.readOnly = s.indented = false;
  const char *ref = nullptr, *os = nullptr, *enableKey = nullptr, *customizable = nullptr;
  const char *readOnly = nullptr, *indent = nullptr;
  for (const char** a = attributes; a && a[0]; a += 2) {
    const char* const name = a[0];
    const char** slot = std::strcmp(name, "guidRef") == 0        ? &ref
                        : std::strcmp(name, "os") == 0           ? &os
                        : std::strcmp(name, "enable-key") == 0   ? &enableKey
                        : std::strcmp(name, "customizable") == 0 ? &customizable
                        : std::strcmp(name, "readonly") == 0     ? &readOnly
                        : std::strcmp(name, "indent") == 0       ? &indent
                                                                 : nullptr;
    if (slot && !*slot) *slot = a[1];
  }
  if (ref) s.pendingReference = ref;
  if (os) s.osMatches = Vonti::Tessary::Framework::checkOS(os);
  if (enableKey) s.enabled = GetUserDefault(enableKey);
  if (customizable) s.customizable = IsTrue(customizable);
  s.readOnly = IsTrue(readOnly);
  s.indented = IsTrue(indent);
}

// The elements are told apart most common first: the files are mostly items and item records.
void XMLCALL StartElement(void* data, const char* name, const char** attributes) {
  ParseState& s = *static_cast<ParseState*>(data);
  if (std::strcmp(name, "item") == 0) {
    StartItem(s, attributes);
  } else if (std::strcmp(name, "itemData") == 0) {
    s.pendingReference.clear();
    s.item = NewRecord<ItemData>();
    if (const char* guid = Attribute(attributes, "guid")) s.item->guid = guid;
    if (const char* flyout = Attribute(attributes, "flyoutBarRef")) s.item->flyoutBarRef = flyout;
  } else if (std::strcmp(name, "keySequence") == 0) {
    if (const char* ref = Attribute(attributes, "itemRef")) s.pendingReference = ref;
  } else if (std::strcmp(name, "key") == 0) {
    s.command = IsTrue(Attribute(attributes, "cmd"));
    s.shift = IsTrue(Attribute(attributes, "shift"));
    s.option = IsTrue(Attribute(attributes, "alt"));
    s.control = IsTrue(Attribute(attributes, "ctrl"));
    s.keyText.clear();
    s.collectingKey = true;
  } else if (std::strcmp(name, "commandBarData") == 0) {
    s.pendingReference.clear();
    s.bar = NewRecord<BarData>();
    if (const char* guid = Attribute(attributes, "guid")) s.bar->guid = guid;
  } else if (std::strcmp(name, "table") == 0) {
    if (const char* id = Attribute(attributes, "tableID")) CSCKManager::NewMap(id);
  }
}

void XMLCALL EndElement(void* data, const char* name) {
  ParseState& s = *static_cast<ParseState*>(data);
  if (std::strcmp(name, "item") == 0) {
    if (!s.osMatches || !s.enabled) return;
    if (!s.bar) return s.Skip(name, "stands before any <commandBarData>");
    s.bar->items.push_back(s.pendingReference);
    if (!s.customizable) s.bar->notCustomizable.insert(s.pendingReference);
    if (s.readOnly) s.bar->readOnly.insert(s.pendingReference);
    if (s.indented) s.bar->indented.insert(s.pendingReference);
  } else if (std::strcmp(name, "itemData") == 0) {
    CSCKManager::AddItem(s.item);
  } else if (std::strcmp(name, "keySequence") == 0) {
    if (CSCKManager::CurrentTableName().empty()) return s.Skip(name, "stands before any <table>");
    CSCKManager::AddHandler(KeyCode(s), s.pendingReference.c_str());
  } else if (std::strcmp(name, "key") == 0) {
    s.collectingKey = false;
  } else if (std::strcmp(name, "commandBarData") == 0) {
    CSCKManager::AddBar(s.bar);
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

// The file's bytes, read in one go into room of its size (one more byte sees it end): the three
// files are read at every start. A file that grew meanwhile is read on.
bool ReadWhole(const std::string& path, std::string& text) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  std::size_t room = ::fstat(fd, &info) == 0 && info.st_size > 0 ? std::size_t(info.st_size) + 1 : 8192;
  std::size_t used = 0;
  bool ok = true;
  for (;;) {
    if (used == room) room *= 2;
    if (text.size() < room) text.resize(room);
    const ssize_t n = ::read(fd, text.data() + used, room - used);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    used += std::size_t(n);
  }
  ::close(fd);
  text.resize(used);
  return ok;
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
  std::string text;
  if (!ReadWhole(path, text)) {
    Report(path + ": cannot be read");
    return false;
  }
  return ReadShipped(text, path, name);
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
