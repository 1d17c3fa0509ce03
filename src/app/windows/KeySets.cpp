/*
 * Moves the shortcut table of CSCKManager to and from its stored forms, which are resources in the
 * settings file and plain text files. A stored set is decoded into a list of KeyBinding and then
 * entered in the table through AddHandler; saving goes the other way through CurrentBindings.
 * Resource access happens inside a scope object that makes the file from KeySetFile current.
 * StoreResource writes new and replaced resources and undoes its change in memory when the file
 * write fails. Loading decodes the whole source before the table is cleared, so a missing or
 * damaged set leaves the shortcuts alone.
 */
#include "app/windows/KeySets.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>

#include "app/core/CommandsShortcuts.h"
#include "app/windows/WindowsState.h"
#include "base/ResourceStore.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVString.h"
#include "platform/PlatformLog.h"
#include "workspace/ContentsManager.h"

namespace {

using platform::ResourceHandle;
using platform::ResourceStore;

// A reference into the shared windows state, so SetKeySetFileSource changes that state and the
// next KeySetFile call sees it.
SettingsFileSource& gFileSource = windows_state().key_set_file_source;

constexpr short kFileNotFound = -43;
constexpr short kWriteFailed = -61;  // no file to write, or a set that cannot be read back

void Tell(const std::string& message) { platform::platform_log("Key sets: " + message); }

std::string TypeText(platform::ResType type) {
  // The first character comes from the highest byte: 0x53434B54 shifted by 24, 16, 8 and 0 gives
  // "SCKT".
  std::string text(4, ' ');
  for (int i = 0; i < 4; ++i) text[std::size_t(i)] = static_cast<char>((type >> (24 - 8 * i)) & 0xFF);
  return text;
}

std::string Describe(platform::ResType type, std::int16_t id) {
  return "'" + TypeText(type) + "' " + std::to_string(id);
}

// Writes one resource of the settings file: the new data goes in beside (or over) the old in
// memory, and only a complete write of the file replaces what the disk holds; after a failure
// the old data is put back, so nothing is lost in the file or in memory.
short StoreResource(platform::ResType type, std::int16_t id, const std::optional<std::string>& name,
                    std::vector<std::uint8_t> data) {
  // Fetched once so that the scope and both UpdateFile calls below refer to the same file.
  const std::int16_t file = KeySetFile();
  platform::CurrentResourceFileScope scope(file);
  if (!scope.ok()) {
    Tell(Describe(type, id) + " was not written: there is no settings file.");
    return kWriteFailed;
  }
  ResourceStore& store = ResourceStore::Instance();
  short error = 0;
  // A resource that exists is changed in place, so it keeps its id, and its name too when the
  // caller passes none.
  if (ResourceHandle old = store.GetOne(type, id)) {
    // The old bytes are moved out rather than copied; from here until the new data is assigned the
    // resource is empty, and `saved` is the only copy for the way back.
    std::vector<std::uint8_t> saved = std::move(old->data);
    const std::optional<std::string> savedName =
        old->hasName() ? std::optional<std::string>(old->name()) : std::nullopt;
    old->data = std::move(data);
    if (name) store.SetInfo(old, id, name);
    store.MarkChanged(old);
    error = store.UpdateFile(file);
    if (error) {
      // The failed write leaves the new data in memory, so the old bytes and name go back and the
      // resource is marked changed once more. Without this a later UpdateFile for some other
      // resource could write the rejected data.
      old->data = std::move(saved);
      if (name) store.SetInfo(old, id, savedName);
      store.MarkChanged(old);
    }
  } else {
    ResourceHandle added = store.Add(std::move(data), type, id, name);
    error = added ? store.UpdateFile(file) : store.LastError();
    // A resource that was added but not written is taken out again, or later lookups would find a
    // set the file does not hold.
    if (error && added) store.Remove(added);
  }
  if (error) {
    Tell(Describe(type, id) + " could not be written to the settings file (error " + std::to_string(error) +
         "); it keeps what it held.");
    return error;
  }
  return 0;  // the write flushed the file and its folder already
}

// The bindings of a stored table; nothing when it is missing, or damaged (then the user is told).
std::optional<std::vector<KeyBinding>> LoadResource(platform::ResType type, std::int16_t id) {
  platform::CurrentResourceFileScope scope(KeySetFile());
  if (!scope.ok()) return std::nullopt;
  ResourceHandle res = ResourceStore::Instance().GetOne(type, id);
  // A missing resource is passed over silently, while a damaged one is logged below; callers get
  // the same empty result for both.
  if (!res) return std::nullopt;
  auto bindings = DecodeKeySet(res->data);
  if (!bindings)
    Tell(Describe(type, id) + " in the settings file is damaged; the shortcuts stay as they were.");
  return bindings;
}

// The current table as bindings in ascending key-code order; commands whose key does not fit an
// entry are left out (and named).
std::vector<KeyBinding> CurrentBindings(const CSCKManager::KeyTable* table) {
  std::vector<KeyBinding> bindings;
  if (!table) return bindings;
  for (const auto& [code, key] : *table) {
    // The field needs room for its terminating zero, so 63 characters fit and 64 do not. Leaving
    // the command out here keeps EncodeKeySet from shortening it into a different command key.
    if (key.size() >= kKeySetCommandField) {
      Tell("the command \"" + key + "\" has a name too long to be kept in a key set; its key is left out.");
      continue;
    }
    bindings.push_back({code, key});
  }
  return bindings;
}

// The first byte holds the length and the text follows without a terminator: the bytes 3, 'a',
// 'b', 'c' give "abc". A null pointer gives an empty string.
std::string PascalText(const unsigned char* name) {
  return name ? std::string(reinterpret_cast<const char*>(name + 1), name[0]) : std::string();
}

std::string SetNameFromList(short index) {
  std::wstring text;
  GetIndexString(text, kKeySetStrings, index);
  return w_to_utf8(text);
}

bool ReadWholeFile(const std::string& path, std::string& text) {
  // Binary mode keeps the line ends as they are in the file, which ParseKeySetText relies on when
  // it splits at '\r'.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

// --- Layouts ---------------------------------------------------------------------------------

std::optional<std::vector<KeyBinding>> DecodeKeySet(const std::vector<std::uint8_t>& data) {
  // Empty data passes this test and decodes to an empty list, which is a valid set and not a
  // failure. With 68-byte entries, 136 bytes hold two bindings and 100 bytes are refused.
  if (data.size() % kKeySetEntrySize != 0) return std::nullopt;
  std::vector<KeyBinding> bindings;
  for (std::size_t at = 0; at < data.size(); at += kKeySetEntrySize) {
    const auto* field = reinterpret_cast<const char*>(data.data() + at);
    const std::size_t length = strnlen(field, kKeySetCommandField);
    // One bad entry rejects the whole table, so callers never load half a set. A length of 64
    // means that no zero was found inside the field.
    if (length == kKeySetCommandField || length == 0) return std::nullopt;
    std::uint32_t code = 0;
    // Copied bytewise because the code has no guaranteed alignment inside the byte buffer; the
    // byte order is the machine's own.
    std::memcpy(&code, data.data() + at + kKeySetCommandField, sizeof code);
    bindings.push_back({code, std::string(field, length)});
  }
  return bindings;
}

std::vector<std::uint8_t> EncodeKeySet(const std::vector<KeyBinding>& bindings) {
  // The zero fill supplies the terminator and padding of each command field. The copy below stops
  // at 63 bytes, so the last byte of the field stays zero as DecodeKeySet demands.
  std::vector<std::uint8_t> data(bindings.size() * kKeySetEntrySize, 0);
  std::size_t at = 0;
  for (const KeyBinding& b : bindings) {
    std::memcpy(data.data() + at, b.commandKey.data(),
                std::min(b.commandKey.size(), kKeySetCommandField - 1));
    std::memcpy(data.data() + at + kKeySetCommandField, &b.keyCode, sizeof b.keyCode);
    at += kKeySetEntrySize;
  }
  return data;
}

std::string KeySetText(const std::vector<KeyBinding>& bindings) {
  std::string text;
  for (const KeyBinding& b : bindings) text += b.commandKey + "," + std::to_string(b.keyCode) + "\r";
  return text;
}

// Lines that do not bind a key are skipped, but a zero byte or an overlong line rejects the whole
// text. An empty text gives an empty list, which matches what KeySetText writes for an empty
// table.
std::optional<std::vector<KeyBinding>> ParseKeySetText(const std::string& text, std::string& problem) {
  if (text.find('\0') != std::string::npos) {
    problem = "it is not a text file";
    return std::nullopt;
  }
  std::vector<KeyBinding> bindings;
  bool hasContent = false;
  std::size_t start = 0;
  int lineNumber = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\r', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    // Stepping past the '\r' leaves the '\n' of a "\r\n" pair at the start of the next line, where
    // the whitespace loop removes it. So "a,1\r\nb,2\r\n" yields two bindings and a blank last
    // line.
    start = end + 1;
    ++lineNumber;
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front()))) line.remove_prefix(1);
    if (line.empty()) continue;
    hasContent = true;
    if (line.size() > kKeySetLineLimit) {
      problem = "line " + std::to_string(lineNumber) + " is longer than " + std::to_string(kKeySetLineLimit) +
                " characters";
      return std::nullopt;
    }
    const std::size_t comma = line.find(',');
    // The comma's position is the length of the command key, so 1 to 63 are accepted, the same
    // range a stored entry can hold.
    if (comma == 0 || comma == std::string_view::npos || comma >= kKeySetCommandField) continue;
    const std::string_view digits = line.substr(comma + 1);
    // At most ten digits reach stoull, so it cannot overflow and throw. The value can still exceed
    // 32 bits: 4294967296 has ten digits and is dropped by the range test below.
    if (digits.empty() || digits.size() > 10 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    const unsigned long long code = std::stoull(std::string(digits));
    if (code > 0xFFFFFFFFull) continue;
    bindings.push_back({static_cast<std::uint32_t>(code), std::string(line.substr(0, comma))});
  }
  // Blank text is allowed, but text with content and no usable line is taken for some other kind
  // of file.
  if (hasContent && bindings.empty()) {
    problem = "no line of it binds a key";
    return std::nullopt;
  }
  return bindings;
}

// --- The settings file -------------------------------------------------------------------------

void SetKeySetFileSource(SettingsFileSource source) { gFileSource = source; }

// Asked anew for each operation, so a change of source takes effect at the next call. The result
// may be a file that cannot be made current, which callers find out from the scope's ok().
std::int16_t KeySetFile() {
  if (gFileSource) return gFileSource();
  return ContentsManager::GetInstance().GetTessarySettings().GetFRefNum();
}

std::vector<StoredKeySet> StoredKeySets() {
  std::vector<StoredKeySet> sets;
  platform::CurrentResourceFileScope scope(KeySetFile());
  if (!scope.ok()) return sets;
  ResourceStore& store = ResourceStore::Instance();
  const int count = store.CountOne(kKeySetType);
  // Resource indexes start at 1, so the last one equals the count.
  for (int i = 1; i <= count; ++i)
    if (ResourceHandle res = store.GetOneIndexed(kKeySetType, i)) sets.push_back({res->id(), res->name()});
  return sets;
}

std::optional<std::int16_t> ActiveKeySet() {
  platform::CurrentResourceFileScope scope(KeySetFile());
  if (!scope.ok()) return std::nullopt;
  ResourceHandle res = ResourceStore::Instance().GetOne(kActiveSetType, kActiveSetId);
  if (!res) return std::nullopt;
  // Only exactly two bytes are accepted, because the copy below reads a whole int16_t.
  if (res->data.size() != sizeof(std::int16_t)) {
    Tell(Describe(kActiveSetType, kActiveSetId) +
         " in the settings file is damaged; the shortcuts stay as they were.");
    return std::nullopt;
  }
  std::int16_t id = 0;
  std::memcpy(&id, res->data.data(), sizeof id);
  return id;
}

short WriteActiveKeySet(std::int16_t setId) {
  std::vector<std::uint8_t> data(sizeof setId);
  std::memcpy(data.data(), &setId, sizeof setId);
  return StoreResource(kActiveSetType, kActiveSetId, std::string("Current Set"), std::move(data));
}

short DeleteKeySet(std::int16_t setId) {
  const std::int16_t file = KeySetFile();
  platform::CurrentResourceFileScope scope(file);
  if (!scope.ok()) return kFileNotFound;
  ResourceStore& store = ResourceStore::Instance();
  ResourceHandle res = store.GetOne(kKeySetType, setId);
  // Deleting a set that is not there counts as success and does not touch the file.
  if (!res) return 0;
  // Data and name are copied before Remove, since they are needed to add the set again if the file
  // write fails.
  const std::vector<std::uint8_t> data = res->data;
  const std::optional<std::string> name =
      res->hasName() ? std::optional<std::string>(res->name()) : std::nullopt;
  store.Remove(res);
  if (const short error = store.UpdateFile(file)) {
    store.Add(data, kKeySetType, setId, name);
    Tell(Describe(kKeySetType, setId) + " could not be deleted (error " + std::to_string(error) + ").");
    return error;
  }
  return 0;  // the write flushed the file and its folder already
}

// --- The manager's key-set calls ---------------------------------------------------------------

short CSCKManager::SaveFactoryDefault() {
  // An empty table writes nothing and reports success, so it cannot replace a stored factory set.
  // Set 1 is created from the same bytes only when it does not exist, which keeps a user's changes
  // to it.
  const std::vector<KeyBinding> bindings = CurrentBindings(Instance()._CurrentTable());
  if (bindings.empty()) return 0;
  const std::vector<std::uint8_t> data = EncodeKeySet(bindings);
  if (const short error = StoreResource(kFactorySetType, kFactorySetId, std::string("Factory"), data))
    return error;
  bool firstSetExists = false;
  {
    platform::CurrentResourceFileScope scope(KeySetFile());
    firstSetExists = scope.ok() && ResourceStore::Instance().GetOne(kKeySetType, 1) != nullptr;
  }
  if (firstSetExists) return 0;
  return StoreResource(kKeySetType, 1, SetNameFromList(kFirstSetNameString), data);
}

void CSCKManager::ReadFromSettings() {
  if (const std::optional<std::int16_t> active = ActiveKeySet()) ReadFromSettings(*active);
}

void CSCKManager::ReadFromSettings(std::int16_t setId) {
  // The set is loaded before the table is touched; clearing first would lose the shortcuts when
  // the resource is missing or damaged.
  const auto bindings = LoadResource(kKeySetType, setId);
  KeyTable* table = Instance()._CurrentTable();
  if (!bindings || !table) return;
  table->clear();
  for (const KeyBinding& b : *bindings) AddHandler(b.keyCode, b.commandKey.c_str());
}

short CSCKManager::WriteToSettings(std::int16_t setId) {
  const std::vector<KeyBinding> bindings = CurrentBindings(Instance()._CurrentTable());
  if (bindings.empty()) return 0;
  std::optional<std::string> name;  // an existing set keeps its name
  {
    platform::CurrentResourceFileScope scope(KeySetFile());
    if (!scope.ok() || !ResourceStore::Instance().GetOne(kKeySetType, setId))
      name = SetNameFromList(kFirstSetNameString);
  }
  // An empty `name` tells StoreResource to leave the existing name alone. With no settings file a
  // name is set too, but StoreResource then fails before using it.
  return StoreResource(kKeySetType, setId, name, EncodeKeySet(bindings));
}

void CSCKManager::ResetToFactoryDefault() {
  const auto bindings = LoadResource(kFactorySetType, kFactorySetId);
  KeyTable* table = Instance()._CurrentTable();
  if (!bindings || !table) return;
  table->clear();
  for (const KeyBinding& b : *bindings) AddHandler(b.keyCode, b.commandKey.c_str());
}

// Unlike WriteToSettings, this also writes an empty table, as an empty file that OpenSet accepts.
short CSCKManager::SaveSet(const char* path) {
  if (!path || !*path) return kFileNotFound;
  const std::string text = KeySetText(CurrentBindings(Instance()._CurrentTable()));
  const short error =
      platform::WriteFileAtomically(path, std::vector<std::uint8_t>(text.begin(), text.end()));
  if (error) {
    Tell("\"" + std::string(path) + "\" could not be written (error " + std::to_string(error) + ").");
    return error;
  }
  return 0;  // the write flushed the file and its folder already
}

// Loads a text file into the table and stores it as a new set, returning the new id or -1. The
// stored active id is not changed here; that takes a call to WriteActiveKeySet.
std::int16_t CSCKManager::OpenSet(const char* path, const unsigned char* name) {
  KeyTable* table = Instance()._CurrentTable();
  if (!path || !*path || !name || !table) return -1;
  std::string text;
  if (!ReadWholeFile(path, text)) {
    Tell("\"" + std::string(path) + "\" could not be read; the shortcuts stay as they were.");
    return -1;
  }
  std::string problem;
  const auto bindings = ParseKeySetText(text, problem);
  if (!bindings) {
    Tell("\"" + std::string(path) + "\" is not a key set (" + problem +
         "); the shortcuts stay as they were.");
    return -1;
  }
  std::int16_t id = 1;
  // The new id is one above the highest in use, and gaps are not filled: sets 1, 2 and 5 give 6,
  // and no sets give 1.
  for (const StoredKeySet& set : StoredKeySets()) id = std::max<std::int16_t>(id, std::int16_t(set.id + 1));
  // Kept so that a failed store can put the old shortcuts back.
  const KeyTable previous = *table;
  table->clear();
  for (const KeyBinding& b : *bindings) AddHandler(b.keyCode, b.commandKey.c_str());
  // The set is encoded from the table and not from the parsed list, so the file holds what the
  // table really took up, for instance after repeated key codes.
  if (StoreResource(kKeySetType, id, PascalText(name), EncodeKeySet(CurrentBindings(table))) != 0) {
    *table = previous;
    return -1;
  }
  return id;
}
