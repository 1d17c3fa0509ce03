// Key sets: the factory set and the user's sets in the settings file (with their byte orders),
// the active set, key set text files, and what damaged data and failed writes leave behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ScopedFlippers.h"
#include "ScratchRoot.h"
#include "TempDataHome.h"
#include "app/core/CommandsShortcuts.h"
#include "app/windows/KeySets.h"
#include "base/ResourceStore.h"

namespace {

namespace fs = std::filesystem;
using platform::ResourceStore;

// The open settings file's reference number, or -1 while none is open. It is a global because the
// source given to SetKeySetFileSource is a lambda without captures; that lambda reads it at each
// call, so the number a reopening gives is picked up without setting the source again.
std::int16_t gSettings = -1;

// The codes appear in key set text as decimal numbers: 0x0100007A is 16777338, 0x0300007A is
// 50331770 and 0x7610 is 30224. Numerically F4 is the lowest of the three, which fixes the order
// of the stored entries.
constexpr std::uint32_t kCtrlZ = 0x0100007A, kCtrlShiftZ = 0x0300007A, kF4 = 0x7610;
constexpr const char* kLongKey = "MenuWindow|ShowHide_DeformableBristle";  // 37 characters

// The comma expression sets errno and then yields -1, so the caller sees a write that failed for
// lack of space.
ssize_t FailingWrite(int, const void*, size_t) { return errno = ENOSPC, -1; }
// Only the write is made to fail; close and rename are the real calls.
const platform::AtomicWriteIO kFullDisk{FailingWrite, [](int) { return 0; }, ::close, ::rename};

// Each test gets its own settings file in a fresh folder and starts from the same three bindings.
// CSCKManager and the resource store are reached through static calls and outlive a test, so SetUp
// and TearDown both reset what they touch.
class KeySetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in place, hence a writable string whose changed contents become
    // the folder.
    std::string pattern = (ScratchRoot() / "keysets-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    OpenSettings();
    SetKeySetFileSource([] { return gSettings; });
    CSCKManager::ResetInstance();
    CSCKManager::NewMap("MainShortcutKeyTable");
    Bind({{kCtrlZ, "MenuEdit|Undo"}, {kCtrlShiftZ, "MenuEdit|Redo"}, {kF4, kLongKey}});
  }
  void TearDown() override {
    // The normal write functions come back first, since a test that stops at a failed ASSERT may
    // have left the failing ones set. The source is cleared before the file closes, so that nobody
    // is handed a closed reference, and the folder goes last.
    platform::SetAtomicWriteIO(nullptr);
    SetKeySetFileSource(nullptr);
    CSCKManager::ResetInstance();
    ResourceStore::Instance().CloseFile(gSettings);
    gSettings = -1;
    fs::remove_all(folder_);
  }
  void OpenSettings() {
    const std::string path = (folder_ / "Settings.rsrc").string();
    // Created on the first call only; when Reopen comes here the file exists and keeps its
    // contents.
    if (!fs::exists(path)) {
      ASSERT_EQ(ResourceStore::Instance().CreateFile(path), 0);
    }
    gSettings = ResourceStore::Instance().OpenFile(path, platform::kResPermReadWrite);
    ASSERT_NE(gSettings, -1);
  }
  // Closes the settings file and opens it again, as the next run would.
  void Reopen() {
    ResourceStore::Instance().CloseFile(gSettings);
    OpenSettings();
  }
  static void Bind(const std::vector<KeyBinding>& bindings) {
    // Starting a new map drops the earlier bindings, so Bind replaces the table rather than adding
    // to it, and Bind({}) empties it.
    CSCKManager::NewMap("MainShortcutKeyTable");
    for (const KeyBinding& b : bindings) CSCKManager::AddHandler(b.keyCode, b.commandKey.c_str());
  }
  static std::vector<KeyBinding> Table() {
    std::vector<KeyBinding> out;
    // Only these five codes are looked up, in this order, so results compare equal whatever order
    // the table keeps. A test that binds another code will not see it here; an unbound code has an
    // empty command key and is left out.
    for (std::uint32_t code : {kCtrlZ, kCtrlShiftZ, kF4, 0x71u, 0x01000071u})
      if (!CSCKManager::GetSCKGuid(code).empty()) out.push_back({code, CSCKManager::GetSCKGuid(code)});
    return out;
  }
  // A resource's bytes as the file holds them.
  std::vector<std::uint8_t> OnDisk(platform::ResType type, std::int16_t id, std::string* name = nullptr) {
    // The lookup is made with the settings file as the current one. A missing resource and an
    // empty one both come back as no bytes, but a missing one leaves `name` untouched.
    platform::CurrentResourceFileScope scope(gSettings);
    auto res = ResourceStore::Instance().GetOne(type, id);
    if (!res) return {};
    if (name) *name = res->name();
    // A copy, because the swap below works in place and must not reach the resource held by the
    // store.
    std::vector<std::uint8_t> bytes = res->data;
    ByteSwapper(0, static_cast<unsigned long>(type), long(bytes.size()),
                reinterpret_cast<char*>(bytes.data()));
    return bytes;
  }
  // Plants raw bytes (file order) as a resource.
  void Plant(platform::ResType type, std::int16_t id, std::vector<std::uint8_t> bytes,
             const char* name = "Planted") {
    // The opposite direction to OnDisk: file order is turned into memory order before the store
    // takes the bytes, so what OnDisk returned can be planted again unchanged.
    ByteSwapper(1, static_cast<unsigned long>(type), long(bytes.size()),
                reinterpret_cast<char*>(bytes.data()));
    platform::CurrentResourceFileScope scope(gSettings);
    ResourceStore& store = ResourceStore::Instance();
    // An earlier resource of the same type and id is removed first, so the planted one takes its
    // place.
    if (auto old = store.GetOne(type, id)) store.Remove(old);
    ASSERT_TRUE(store.Add(std::move(bytes), type, id, std::string(name)));
    ASSERT_EQ(store.UpdateFile(gSettings), 0);
  }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void Write(const std::string& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // caller opens it. Binary mode keeps CR and zero bytes as given.
    std::ofstream(path, std::ios::binary) << text;
  }
  // Builds a string with its length in the first byte: "Mine" becomes 4, M, i, n, e. The text may
  // have at most 255 characters, and the buffer is shared, so a second call overwrites the first
  // result.
  static const unsigned char* Name(const char* text) {
    static unsigned char buffer[256];
    buffer[0] = static_cast<unsigned char>(std::strlen(text));
    std::memcpy(buffer + 1, text, buffer[0]);
    return buffer;
  }

  // As members, these two are built before SetUp and destroyed after TearDown, so they are still
  // there when the settings file closes.
  ScopedFlippers flippers;
  TempDataHome home;
  fs::path folder_;
};

TEST_F(KeySetsTest, FactoryAndUserSetsKeepTheirOwnByteOrders) {
  ASSERT_EQ(CSCKManager::SaveFactoryDefault(), 0);
  Reopen();
  std::string factoryName, firstName;
  const std::vector<std::uint8_t> factory = OnDisk(kFactorySetType, 1, &factoryName);
  const std::vector<std::uint8_t> first = OnDisk(kKeySetType, 1, &firstName);
  EXPECT_EQ(factoryName, "Factory");
  EXPECT_FALSE(firstName.empty());
  // An entry is 68 bytes: 64 for the command key with its ending zero, then 4 for the key code.
  // The sizes are asserted because the lines below index into the bytes.
  ASSERT_EQ(factory.size(), 3 * kKeySetEntrySize);
  ASSERT_EQ(first.size(), factory.size());
  // Ascending key codes: F4, Ctrl+Z, Ctrl+Shift+Z. 'SCKD' little-endian, 'SCKT' big-endian.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(factory.data())), kLongKey);
  const std::vector<std::uint8_t> le{0x10, 0x76, 0x00, 0x00}, be{0x00, 0x00, 0x76, 0x10};
  // F4 is 0x00007610, stored as 10 76 00 00 in the factory set and 00 00 76 10 in the user's set.
  // The second entry's code starts at 68 + 64 = 132.
  EXPECT_EQ(std::vector<std::uint8_t>(factory.begin() + 64, factory.begin() + 68), le);
  EXPECT_EQ(std::vector<std::uint8_t>(first.begin() + 64, first.begin() + 68), be);
  EXPECT_EQ(std::vector<std::uint8_t>(first.begin() + 68 + 64, first.begin() + 68 + 68),
            (std::vector<std::uint8_t>{0x01, 0x00, 0x00, 0x7A}));

  // Set 1 belongs to the user from then on: a second factory save leaves it alone.
  Bind({{kCtrlZ, "MenuEdit|Undo"}});
  ASSERT_EQ(CSCKManager::SaveFactoryDefault(), 0);
  EXPECT_EQ(OnDisk(kFactorySetType, 1).size(), kKeySetEntrySize);
  EXPECT_EQ(OnDisk(kKeySetType, 1).size(), 3 * kKeySetEntrySize);
}

TEST_F(KeySetsTest, SetsLoadIntoTheCurrentTable) {
  ASSERT_EQ(CSCKManager::SaveFactoryDefault(), 0);
  const std::vector<KeyBinding> factory = Table();
  Bind({{0x71, "MenuFile|Quit"}});
  ASSERT_EQ(CSCKManager::WriteToSettings(2), 0);
  // Makes set 2 the one that ReadFromSettings loads when called without an id.
  ASSERT_EQ(WriteActiveKeySet(2), 0);
  Reopen();

  // A table unlike either stored set, so that each load below has to replace it to pass.
  Bind({{kCtrlZ, "MenuEdit|Undo"}});
  CSCKManager::ReadFromSettings(99);  // no such set: nothing changes
  EXPECT_EQ(Table(), (std::vector<KeyBinding>{{kCtrlZ, "MenuEdit|Undo"}}));
  CSCKManager::ReadFromSettings();  // the active set, 2
  EXPECT_EQ(Table(), (std::vector<KeyBinding>{{0x71, "MenuFile|Quit"}}));
  CSCKManager::ResetToFactoryDefault();
  EXPECT_EQ(Table(), factory);
  CSCKManager::ReadFromSettings(1);
  EXPECT_EQ(Table(), factory);

  std::vector<std::int16_t> ids;
  for (const StoredKeySet& set : StoredKeySets()) ids.push_back(set.id);
  EXPECT_EQ(ids, (std::vector<std::int16_t>{1, 2}));
  // An existing set keeps its name when written again.
  std::string name;
  OnDisk(kKeySetType, 1, &name);
  ASSERT_EQ(CSCKManager::WriteToSettings(1), 0);
  std::string again;
  OnDisk(kKeySetType, 1, &again);
  EXPECT_EQ(again, name);
}

TEST_F(KeySetsTest, AnEmptyTableWritesNothing) {
  Bind({});
  EXPECT_EQ(CSCKManager::SaveFactoryDefault(), 0);
  EXPECT_EQ(CSCKManager::WriteToSettings(1), 0);
  EXPECT_TRUE(StoredKeySets().empty());
  EXPECT_TRUE(OnDisk(kFactorySetType, 1).empty());
  // But an empty key set file makes an empty set.
  Write(Path("empty.tky"), "");
  Bind({{kCtrlZ, "MenuEdit|Undo"}});
  const std::int16_t id = CSCKManager::OpenSet(Path("empty.tky").c_str(), Name("Empty"));
  EXPECT_EQ(id, 1);
  EXPECT_TRUE(Table().empty());
  EXPECT_TRUE(OnDisk(kKeySetType, id).empty());
  // OnDisk gives no bytes for a missing set too; the count shows that the empty one was really
  // added.
  ASSERT_EQ(StoredKeySets().size(), 1u);
  EXPECT_EQ(StoredKeySets()[0].name, "Empty");
}

TEST_F(KeySetsTest, KeySetFilesRoundTrip) {
  const std::vector<KeyBinding> saved = Table();
  ASSERT_EQ(CSCKManager::SaveSet(Path("mine.tky").c_str()), 0);
  EXPECT_EQ(Slurp(Path("mine.tky")),
            std::string(kLongKey) + ",30224\rMenuEdit|Undo,16777338\rMenuEdit|Redo,50331770\r");
  // With the table emptied, the bindings found afterwards can only come from the file.
  Bind({});
  const std::int16_t id = CSCKManager::OpenSet(Path("mine.tky").c_str(), Name("Mine"));
  ASSERT_GT(id, 0);
  EXPECT_EQ(Table(), saved);  // the 37-character command keeps its key
  // OpenSet also stores the set in the settings; clearing the manager and reading by id checks
  // that copy rather than the table OpenSet filled.
  CSCKManager::ResetInstance();
  CSCKManager::NewMap("MainShortcutKeyTable");
  CSCKManager::ReadFromSettings(id);
  EXPECT_EQ(Table(), saved);
}

TEST_F(KeySetsTest, KeySetTextLines) {
  const struct {
    const char* name;
    std::string text;
    std::vector<KeyBinding> bindings;
  } cases[] = {
      {"CR-LF line ends",
       "MenuEdit|Undo,16777338\r\nMenuFile|Quit,113\r\n",
       {{kCtrlZ, "MenuEdit|Undo"}, {0x71, "MenuFile|Quit"}}},
      {"no end on the last line", "  MenuFile|Quit,113", {{0x71, "MenuFile|Quit"}}},
      {"the first binding of a key wins",
       "MenuEdit|Undo,113\rMenuFile|Quit,113\r",
       {{0x71, "MenuEdit|Undo"}, {0x71, "MenuFile|Quit"}}},
      {"lines that do not bind are skipped",
       "MenuFile|Quit,113\r,5\rnocomma\rMenuEdit|Undo,-1\rMenuEdit|Undo,4294967296\rMenuEdit|Undo,12x\r"
       "MenuEdit|Redo,50331770\r",
       {{0x71, "MenuFile|Quit"}, {kCtrlShiftZ, "MenuEdit|Redo"}}},
      {"63 characters bind, 64 do not",
       std::string(63, 'a') + ",1\r" + std::string(64, 'b') + ",2\r",
       {{1, std::string(63, 'a')}}},
  };
  // The parser keeps both bindings of a repeated key, in file order; which one wins is settled on
  // loading, checked after the loop. Among the skipped numbers, 4294967296 is 2^32, one more than
  // a 32-bit code can hold. The limit of 63 characters leaves room for the ending zero in the
  // 64-byte field.
  for (const auto& c : cases) {
    std::string problem;
    const auto parsed = ParseKeySetText(c.text, problem);
    ASSERT_TRUE(parsed) << c.name << ": " << problem;
    EXPECT_EQ(*parsed, c.bindings) << c.name;
  }
  // Through OpenSet the first binding of a repeated key is the one kept.
  Write(Path("twice.tky"), "MenuEdit|Undo,113\rMenuFile|Quit,113\r");
  ASSERT_GT(CSCKManager::OpenSet(Path("twice.tky").c_str(), Name("Twice")), 0);
  EXPECT_EQ(CSCKManager::GetSCKGuid(0x71), "MenuEdit|Undo");
}

TEST_F(KeySetsTest, DamagedDataLeavesTheShortcutsInForce) {
  ASSERT_EQ(CSCKManager::SaveFactoryDefault(), 0);
  const std::vector<KeyBinding> factory = Table();
  // The size is right for one entry, but no zero ends the command key. The set cut short has 68 +
  // 5 = 73 bytes, which is not a whole number of entries.
  std::vector<std::uint8_t> unterminated(kKeySetEntrySize, 'x');
  const struct {
    const char* name;
    platform::ResType type;
    std::vector<std::uint8_t> bytes;
  } resources[] = {
      {"a set cut short", kKeySetType, std::vector<std::uint8_t>(kKeySetEntrySize + 5, 0)},
      {"a command key without its end", kKeySetType, unterminated},
      {"an active-set record of 3 bytes", kActiveSetType, {0, 1, 0}},
  };
  const std::vector<std::uint8_t> goodFirst = OnDisk(kKeySetType, 1);
  for (const auto& r : resources) {
    SCOPED_TRACE(r.name);
    Plant(r.type, r.type == kActiveSetType ? kActiveSetId : std::int16_t(1), r.bytes);
    // The bytes 0, 1 are big-endian 1: the active set is then the damaged one, and the read is
    // sure to meet it.
    if (r.type == kKeySetType) Plant(kActiveSetType, kActiveSetId, {0, 1});
    testing::internal::CaptureStderr();
    CSCKManager::ReadFromSettings();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Table(), factory);
    EXPECT_NE(said.find("damaged"), std::string::npos) << said;
    // Puts the good set 1 back, so that each case has only its own damage.
    Plant(kKeySetType, 1, goodFirst);
  }
  // A damaged key set file: told, -1, and no set added.
  const std::size_t sets = StoredKeySets().size();
  // The explicit length 25 keeps the zero byte and the letters after it; the whole file is refused
  // although its first line would bind. The other two hold no line that binds: one has no comma,
  // the other a command key of 600 characters.
  for (const std::string& text : {std::string("MenuFile|Quit,113\r\0binary", 25),
                                  std::string("just some words\r"), std::string(600, 'a') + ",1\r"}) {
    Write(Path("bad.tky"), text);
    testing::internal::CaptureStderr();
    EXPECT_EQ(CSCKManager::OpenSet(Path("bad.tky").c_str(), Name("Bad")), -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("is not a key set"), std::string::npos);
    EXPECT_EQ(Table(), factory);
    EXPECT_EQ(StoredKeySets().size(), sets);
  }
  EXPECT_EQ(CSCKManager::OpenSet(Path("missing.tky").c_str(), Name("Missing")), -1);
  EXPECT_EQ(CSCKManager::OpenSet(nullptr, Name("None")), -1);
}

TEST_F(KeySetsTest, AFailedWriteReportsAndKeepsTheOldSet) {
  ASSERT_EQ(CSCKManager::SaveFactoryDefault(), 0);
  const std::vector<std::uint8_t> factoryBefore = OnDisk(kFactorySetType, 1);
  const std::vector<std::uint8_t> setBefore = OnDisk(kKeySetType, 1);
  // One binding against the three stored, so a set that changed in spite of the failure would
  // differ from the bytes taken above.
  Bind({{0x71, "MenuFile|Quit"}});
  Write(Path("other.tky"), "MenuEdit|Undo,16777338\r");
  platform::SetAtomicWriteIO(&kFullDisk);
  testing::internal::CaptureStderr();
  EXPECT_NE(CSCKManager::WriteToSettings(1), 0);
  EXPECT_NE(CSCKManager::SaveFactoryDefault(), 0);
  EXPECT_EQ(CSCKManager::OpenSet(Path("other.tky").c_str(), Name("Other")), -1);
  // The failed OpenSet has not put its Ctrl+Z binding in force either.
  EXPECT_EQ(Table(), (std::vector<KeyBinding>{{0x71, "MenuFile|Quit"}}));
  EXPECT_NE(CSCKManager::SaveSet(Path("mine.tky").c_str()), 0);
  EXPECT_FALSE(fs::exists(Path("mine.tky")));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("could not be written"), std::string::npos) << said;
  platform::SetAtomicWriteIO(nullptr);
  EXPECT_EQ(OnDisk(kKeySetType, 1), setBefore);  // in memory
  EXPECT_EQ(OnDisk(kFactorySetType, 1), factoryBefore);
  // Still just the set that SaveFactoryDefault made; the one OpenSet could not write is not left
  // in the list.
  EXPECT_EQ(StoredKeySets().size(), 1u);
  // Up to here the checks read what the store holds in memory; after reopening they read what the
  // file itself kept.
  Reopen();
  EXPECT_EQ(OnDisk(kKeySetType, 1), setBefore);  // and on disk
  EXPECT_EQ(OnDisk(kFactorySetType, 1), factoryBefore);
}

}  // namespace
