/*
 * Resolves language-neutral keys to the names the user sees, and legacy names back to keys. A key
 * is tried against the overrides, then the localized string list, then the default text it
 * carries, and last stands for itself. CCategoryNameLookupTable builds on this: load reads a
 * lookup file and add stores the name found at that moment, so later overrides in
 * CStringSubstitution do not reach stored names. Both classes are single instances made on first
 * use; references from getInstance are invalid after shutdown or finalize.
 */
#include "workspace/StringSubstitution.h"

#include <expat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "base/ResourceStore.h"
#include "framework/BundleResources.h"
#include "workspace/IndexEntry.h"
#include "workspace/WorkspaceHost.h"

namespace {

CStringSubstitution* g_substitution = nullptr;
CCategoryNameLookupTable* g_categories = nullptr;

constexpr std::size_t kKeyFormLength = 19;  // "<str t=00000 i=000>"
constexpr std::size_t kClosingLength = 6;
constexpr std::size_t kMaxName = 255;

// The list and index of a key of the key form.
bool ParseKey(const std::string& key, short& list, short& index) {
  if (key.compare(0, 7, "<str t=") != 0) return false;
  int t = 0, i = 0;
  // The widths limit the numbers to five and three characters, and %d reads decimal, so 04000 is
  // 4000 and not octal. Only the two numbers are counted; what follows them is left to
  // getEmbeddedString.
  if (std::sscanf(key.c_str(), "<str t=%05d i=%03d>", &t, &i) != 2) return false;
  list = static_cast<short>(t);
  index = static_cast<short>(i);
  return true;
}

// The limit counts bytes, not characters.
std::string Cut(std::string text) {
  if (text.size() > kMaxName) text.resize(kMaxName);
  return text;
}

}  // namespace

std::string CStringSubstitution::FormatKey(short list, short index) {
  // The widths are minimums: list 4000 and index 3 give 04000 and 003, in all 19 characters. Two
  // values of -32768 make the longest key, 23 characters, which still fits.
  char key[32];
  std::snprintf(key, sizeof key, "<str t=%05hd i=%03hd>", list, index);
  return key;
}

CStringSubstitution::CStringSubstitution() {
  fileName_ = IndexEntryOr(4000, 3, "Jotterine.rsrc");
  std::string path;
  // Leaves resourceFile_ at -1, the value initInstance takes as failure.
  if (!Vonti::Tessary::Framework::FindLocalizedResource(fileName_, path)) return;
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  platform::CurrentResourceFileScope keep(store);
  // The program may have the file open already (it holds its localized resources too): then it
  // stays the program's to close.
  const std::int16_t current = store.CurrentFile();
  // Worked out before OpenFile, since afterwards the file would be open in either case. Only the
  // current file is compared, by exact path.
  const bool alreadyOpen = current != -1 && store.FilePath(current) == path;
  resourceFile_ = store.OpenFile(path, platform::kResPermRead);
  ownsFile_ = resourceFile_ != -1 && !alreadyOpen;
}

CStringSubstitution::~CStringSubstitution() {
  // Closing a file the program had open already would take its other resources away from it.
  if (ownsFile_) platform::ResourceStore::Instance().CloseFile(resourceFile_);
}

CStringSubstitution& CStringSubstitution::getInstance() {
  if (!g_substitution) g_substitution = new CStringSubstitution;
  return *g_substitution;
}

// A failed opening is not retried: the instance stays, so further calls alert and return false
// again until shutdown.
bool CStringSubstitution::initInstance() {
  CStringSubstitution& instance = getInstance();
  if (instance.resourceFile_ != -1) return true;
  if (auto alert = workspace_host_hooks().stop_alert_file) alert(251, instance.fileName_);
  return false;
}

// The overrides go with the instance; the next getInstance starts without them and opens the file
// again.
void CStringSubstitution::shutdown() {
  delete g_substitution;
  g_substitution = nullptr;
}

bool CStringSubstitution::getDisplayString(const std::string& key, std::string& display) const {
  if (const auto it = overrides_.find(key); it != overrides_.end()) {
    display = it->second;
    return true;
  }
  // Set before parsing, so a plain name comes back unchanged with the result false.
  display = key;
  short list = 0, index = 0;
  if (!ParseKey(key, list, index)) return false;
  std::string entry = IndexEntry(list, index);
  if (entry.empty()) getEmbeddedString(key, entry);
  // A well-formed key gives true even when neither the list nor the key holds a text; the key
  // itself is then shown.
  display = entry.empty() ? key : Cut(entry);
  return true;
}

bool CStringSubstitution::getDisplayString(const std::string& key, std::string& display,
                                           CReverseLookup& lookup) const {
  const bool found = getDisplayString(key, display);
  // Recorded even when nothing was found; the key is then entered as its own display name.
  lookup.add(display, key);
  return found;
}

bool CStringSubstitution::getDisplayString(short list, short index, const std::string& key,
                                           std::string& display) const {
  std::string name;
  // When the lookup fails, `name` holds the plain key; the list entry replaces it, so an
  // unresolved key is never passed off as a display name.
  if (key.empty() || !getDisplayString(key, name)) name = Cut(IndexEntry(list, index));
  if (name.empty()) return false;
  display = name;
  return true;
}

bool CStringSubstitution::getKeyFromLegacyString(const std::string& name, short list,
                                                 std::string& key) const {
  key.clear();
  // Entries count from 1. After 32767 the short wraps to a negative value, which ends the loop
  // should no empty entry come first.
  for (short index = 1; index > 0; ++index) {
    // Entries are cut to 255 bytes before comparing, so a longer `name` matches none.
    const std::string entry = Cut(IndexEntry(list, index));
    if (entry.empty()) return false;
    if (entry == name) {
      key = FormatKey(list, index);
      return true;
    }
  }
  return false;
}

bool CStringSubstitution::getEmbeddedString(const std::string& key, std::string& text) {
  text.clear();
  // At least 19 + 1 + 6 = 26 characters are needed; for fewer than 25 the subtraction below would
  // wrap. A key of 31 characters yields the six that start at offset 19.
  if (key.size() < kKeyFormLength + 1 + kClosingLength) return false;
  text = Cut(key.substr(kKeyFormLength, key.size() - kKeyFormLength - kClosingLength));
  return !text.empty();
}

namespace {

// 65535 means not yet seen, so a file that gives this very number counts as lacking the value.
struct BrushXmlData {
  std::uint16_t table = 65535;
  std::uint16_t index = 65535;
  bool done = false;
};

void BrushXmlTagStart(void* user, const XML_Char* name, const XML_Char** attributes) {
  auto* data = static_cast<BrushXmlData*>(user);
  if (std::string(name) != "format-control-parameters") return;
  // Expat passes names and values in turn, ended by a null. Testing `done` keeps later elements in
  // the same chunk from overwriting a complete pair.
  for (int i = 0; attributes[i] && attributes[i + 1] && !data->done; i += 2) {
    const std::string attribute = attributes[i];
    if (attribute == "substitution-table")
      data->table = static_cast<std::uint16_t>(std::atoi(attributes[i + 1]));
    else if (attribute == "substitution-index")
      data->index = static_cast<std::uint16_t>(std::atoi(attributes[i + 1]));
    data->done = data->table < 65535 && data->index < 65535;
  }
}

}  // namespace

// Parsing stops with the chunk that completes the pair, so the rest of the file is not checked. If
// that chunk also holds a syntax error, `table` and `index` are written although the result is
// false.
bool CStringSubstitution::getSubstitutionIndex(const std::string& path, std::uint16_t& table,
                                               std::uint16_t& index) {
  XML_Parser parser = XML_ParserCreate("ISO-8859-1");
  if (!parser) return false;
  BrushXmlData data;
  XML_SetUserData(parser, &data);
  XML_SetStartElementHandler(parser, BrushXmlTagStart);
  bool parsed = false;
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    char chunk[1024];
    for (;;) {
      const std::size_t n = std::fread(chunk, 1, sizeof chunk, file);
      // A short read marks the end and tells expat the document is complete. A file of 2048 bytes
      // takes two full chunks and then an empty last one.
      const bool last = n < sizeof chunk;
      parsed = XML_Parse(parser, chunk, static_cast<int>(n), last) != XML_STATUS_ERROR;
      if (data.done || last || !parsed) break;
    }
    std::fclose(file);
  }
  XML_ParserFree(parser);
  if (!data.done) return false;
  table = data.table;
  index = data.index;
  return parsed;
}

CCategoryNameLookupTable& CCategoryNameLookupTable::getInstance() {
  if (!g_categories) g_categories = new CCategoryNameLookupTable;
  return *g_categories;
}

void CCategoryNameLookupTable::finalize() {
  delete g_categories;
  g_categories = nullptr;
}

// A key without a name is stored as its own name, so getName still returns true for it. Adding a
// key again replaces its name.
void CCategoryNameLookupTable::add(short list, short index, const std::string& key) {
  std::string display;
  const bool found = CStringSubstitution::getInstance().getDisplayString(list, index, key, display);
  names_[key] = found ? display : key;
}

void CCategoryNameLookupTable::load(const std::string& libraryFolder) {
  // Cleared before the file is opened, so a missing or foreign file leaves no default names;
  // overrides stay.
  names_.clear();
  std::string path = libraryFolder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  std::ifstream in(path + ".xml", std::ios::binary);
  std::string line;
  auto nextLine = [&]() -> bool {
    if (!std::getline(in, line)) return false;
    // Whatever lies beyond 512 bytes is dropped, including any quoted values there.
    if (line.size() > 512) line.resize(512);
    return true;
  };
  if (!nextLine() || line.find("<brush-category-lookup>") == std::string::npos) return;
  while (nextLine()) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // Splitting at the quotes puts quoted values at odd positions: a="12" b="3" c="Oils" gives 12,
    // 3 and Oils as pieces 1, 3 and 5.
    for (std::size_t quote; (quote = line.find('"', start)) != std::string::npos; start = quote + 1)
      pieces.push_back(line.substr(start, quote - start));
    pieces.push_back(line.substr(start));
    // A closing line without quotes gives one piece and ends the reading here; categories added so
    // far remain.
    if (pieces.size() < 6) return;
    const int list = std::atoi(pieces[1].c_str());
    const int index = std::atoi(pieces[3].c_str());
    const std::string key = Cut(pieces[5]);
    if (list < 1 || index < 1 || key.empty()) return;
    add(static_cast<short>(list), static_cast<short>(index), key);
  }
}

bool CCategoryNameLookupTable::getName(const std::string& key, std::string& display) const {
  if (const auto it = overrides_.find(key); it != overrides_.end()) {
    display = it->second;
    return true;
  }
  if (const auto it = names_.find(key); it != names_.end()) {
    display = it->second;
    return true;
  }
  display = key;
  return false;
}

bool CCategoryNameLookupTable::getKey(const std::string& display, std::string& key) const {
  // The map is ordered by key, not by name, so this walks the entries one by one.
  for (const auto& [k, name] : names_) {
    if (name == display) {
      key = k;
      return true;
    }
  }
  key.clear();
  return false;
}
