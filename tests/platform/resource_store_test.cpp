#include "ScratchRoot.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

#include "base/ResourceStore.h"
#include "TestPaths.h"

namespace fs = std::filesystem;
using namespace platform;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

ResourceFileImage SampleImage() {
  ResourceFileImage image;
  image.entries.push_back({MakeResType("STR#"), 128, 0, std::string("Messages"), {0, 1, 2, 'h', 'i'}});
  image.entries.push_back({MakeResType("DATA"), -5, kResAttrPurgeable, std::nullopt, {1, 2, 3}});
  image.entries.push_back({MakeResType("STR#"), 129, 0, std::string(""), {0, 0}});
  image.entries.push_back({MakeResType("DATA"), 7, 0, std::string("empty"), {}});
  return image;
}

Bytes SampleFile() {
  Bytes bytes;
  EXPECT_EQ(SerializeResourceFile(SampleImage(), bytes), kResOK);
  return bytes;
}

class ResourceFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = ScratchRoot() / ("resource-store-test-" + std::to_string(::getpid()) + "-" +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string NewFile(const std::string& name, const Bytes& bytes) {
    WriteBytes(Path(name), bytes);
    return Path(name);
  }
  fs::path dir_;
};

TEST(ResourceMap, ParseGivesBackWhatWasWritten) {
  ResourceFileImage in = SampleImage(), out;
  Bytes bytes = SampleFile();
  ASSERT_EQ(ParseResourceFile(bytes.data(), bytes.size(), out), kResOK);
  // Entries come back grouped by type in the order types first appeared.
  const int order[] = {0, 2, 1, 3};
  ASSERT_EQ(out.entries.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    const ResourceEntry& a = in.entries[order[i]];
    const ResourceEntry& b = out.entries[i];
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.attributes, b.attributes);
    EXPECT_EQ(a.data, b.data);
  }
}

TEST(ResourceMap, HeaderAndMapAreBigEndian) {
  Bytes bytes = SampleFile();
  ASSERT_GE(bytes.size(), 256u);
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[2], 1);  // data at 256
  EXPECT_EQ(bytes[3], 0);
  const std::uint32_t mapOffset = (bytes[4] << 24) | (bytes[5] << 16) | (bytes[6] << 8) | bytes[7];
  // The map starts with a copy of the header and holds the type list at 28.
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 16, bytes.begin() + mapOffset));
  EXPECT_EQ(bytes[mapOffset + 25], 28);
  // The first resource's length word, big-endian, at the start of the data area.
  EXPECT_EQ(bytes[256 + 3], 5);
}

TEST(ResourceMap, EmptyFileRoundTrips) {
  Bytes bytes;
  ASSERT_EQ(SerializeResourceFile(ResourceFileImage(), bytes), kResOK);
  ResourceFileImage out;
  EXPECT_EQ(ParseResourceFile(bytes.data(), bytes.size(), out), kResOK);
  EXPECT_TRUE(out.entries.empty());
}

TEST(ResourceMap, EveryTruncationIsRefused) {
  Bytes bytes = SampleFile();
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    ResourceFileImage out;
    EXPECT_EQ(ParseResourceFile(bytes.data(), n, out), kResMapReadErr) << n;
    EXPECT_TRUE(out.entries.empty());
  }
}

// Damage at one place of a good file; each must be refused, never read past the data.
TEST(ResourceMap, DamagedFieldsAreRefused) {
  const Bytes good = SampleFile();
  const std::size_t map = (good[4] << 24) | (good[5] << 16) | (good[6] << 8) | good[7];
  const std::size_t typeList = map + 28;
  const std::size_t firstRef = typeList + 2 + 8 * 2;
  struct Damage {
    const char* what;
    std::size_t at;
    std::uint8_t value;
  };
  const Damage cases[] = {
      {"data offset past the end", 1, 0x7f},
      {"data length past the end", 8, 0x10},
      {"map offset past the end", 4, 0x40},
      {"map length past the end", 12, 0x40},
      {"type list outside the map", map + 24, 0x40},
      {"name list outside the map", map + 26, 0x7f},
      {"negative type list offset", map + 24, 0x80},
      {"type count beyond the map", typeList, 0x10},
      {"reference list outside the map", typeList + 2 + 6, 0x7f},
      {"reference count beyond the map", typeList + 2 + 4, 0x10},
      {"name offset outside the names", firstRef + 2, 0x7f},
      {"data offset outside the data area", firstRef + 5, 0x7f},
      {"resource length past the data area", 256, 0x01},
  };
  for (const Damage& d : cases) {
    Bytes bytes = good;
    bytes[d.at] = d.value;
    ResourceFileImage out;
    EXPECT_EQ(ParseResourceFile(bytes.data(), bytes.size(), out), kResMapReadErr) << d.what;
  }
}

// A file whose map is laid out by hand: `types` type entries that all point at
// one reference list of `refs` entries, each reference pointing at data offset 0
// of a data area holding one resource of `dataSize` bytes.
Bytes SharedLayout(std::uint32_t types, std::uint32_t refs, std::uint32_t dataSize) {
  Bytes map(28, 0);
  map[25] = 28;
  Bytes tail;
  auto add16 = [](Bytes& v, std::uint32_t x) {
    v.push_back(std::uint8_t(x >> 8));
    v.push_back(std::uint8_t(x));
  };
  add16(map, types - 1);
  const std::uint32_t refList = 2 + 8 * types;
  for (std::uint32_t t = 0; t < types; ++t) {
    add16(map, 0x5459);  // "TY" and the index: distinct type codes
    add16(map, t);
    add16(map, refs - 1);
    add16(map, refList);
  }
  for (std::uint32_t k = 0; k < refs; ++k) {
    add16(map, k);
    add16(map, 0xFFFF);
    for (int i = 0; i < 8; ++i) map.push_back(0);
  }
  map[26] = std::uint8_t(map.size() >> 8);
  map[27] = std::uint8_t(map.size());
  Bytes file(16, 0);
  const std::uint32_t dataLength = 4 + dataSize;
  const std::uint32_t fields[4] = {16, 16 + dataLength, dataLength, std::uint32_t(map.size())};
  for (int f = 0; f < 4; ++f)
    for (int i = 0; i < 4; ++i) file[4 * f + i] = std::uint8_t(fields[f] >> (24 - 8 * i));
  for (int i = 0; i < 4; ++i) file.push_back(std::uint8_t(dataSize >> (24 - 8 * i)));
  file.insert(file.end(), dataSize, 0xAB);
  file.insert(file.end(), map.begin(), map.end());
  return file;
}

// Shared reference lists or shared data would let a few kilobytes describe
// gigabytes of resources: such files are refused, sound ones of the same
// layout read.
TEST(ResourceMap, SharedListsAndDataAreRefused) {
  struct Case {
    const char* what;
    std::uint32_t types, refs, dataSize;
    ResourceError result;
  } const cases[] = {
      {"one type, one resource", 1, 1, 1000, kResOK},
      {"300 types sharing one list of 300", 300, 300, 0, kResMapReadErr},
      {"300 references to one 10000-byte item", 1, 300, 10000, kResMapReadErr},
  };
  for (const Case& c : cases) {
    Bytes bytes = SharedLayout(c.types, c.refs, c.dataSize);
    ResourceFileImage out;
    EXPECT_EQ(ParseResourceFile(bytes.data(), bytes.size(), out), c.result) << c.what;
  }
}

TEST(ResourceMap, NameLongerThanTheMapIsRefused) {
  Bytes bytes = SampleFile();
  // The last name is at the very end of the map: make it claim more bytes.
  const std::size_t map = (bytes[4] << 24) | (bytes[5] << 16) | (bytes[6] << 8) | bytes[7];
  const std::size_t names = map + ((bytes[map + 26] << 8) | bytes[map + 27]);
  bytes[names] = 200;  // "Messages" is 8 bytes
  ResourceFileImage out;
  EXPECT_EQ(ParseResourceFile(bytes.data(), bytes.size(), out), kResMapReadErr);
}

TEST_F(ResourceFiles, OpenFailures) {
  ResourceStore store;
  EXPECT_EQ(store.OpenFile(Path("missing.rsrc")), -1);
  EXPECT_EQ(store.LastError(), kResFileNotFound);
  EXPECT_EQ(store.OpenFile(NewFile("junk.rsrc", Bytes(300, 0xff))), -1);
  EXPECT_EQ(store.LastError(), kResMapReadErr);
  EXPECT_EQ(store.OpenFile(dir_.string()), -1);  // a folder
  ASSERT_EQ(::mkfifo(Path("pipe.rsrc").c_str(), 0600), 0);
  EXPECT_EQ(store.OpenFile(Path("pipe.rsrc")), -1);  // refused without waiting for a writer
  EXPECT_EQ(store.LastError(), kResFileNotFound);
  EXPECT_EQ(store.CurrentFile(), -1);
  EXPECT_EQ(store.Get(MakeResType("STR#"), 128), nullptr);
  EXPECT_EQ(store.LastError(), kResFileNotOpen);
}

TEST_F(ResourceFiles, CreateRefusesAnExistingFile) {
  ResourceStore store;
  EXPECT_EQ(store.CreateFile(Path("new.rsrc")), kResOK);
  EXPECT_EQ(store.CreateFile(Path("new.rsrc")), kResDuplicateFile);
  EXPECT_GT(store.OpenFile(Path("new.rsrc")), 0);
  EXPECT_EQ(store.CountTypes(), 0);
}

// A file is open once whatever name reaches it: through "..", a linked folder, a link to it or
// a relative name; a file of the same name elsewhere is another file.
TEST_F(ResourceFiles, EveryNameOfAFileOpensTheSameFile) {
  fs::create_directories(dir_ / "real" / "inner");
  fs::create_directories(dir_ / "other");
  fs::create_symlink(dir_ / "real", dir_ / "linked");
  ResourceStore store;
  ASSERT_EQ(store.CreateFile(Path("real/a.rsrc")), kResOK);
  ASSERT_EQ(store.CreateFile(Path("other/a.rsrc")), kResOK);
  fs::create_symlink(dir_ / "real" / "a.rsrc", dir_ / "other" / "to-a.rsrc");
  const std::int16_t ref = store.OpenFile(Path("real/a.rsrc"));
  ASSERT_GT(ref, 0);
  const fs::path keep = fs::current_path();
  fs::current_path(dir_ / "real" / "inner");
  const struct {
    std::string name;
    bool same;
  } cases[] = {
      {Path("real/inner/../a.rsrc"), true},   {Path("linked/a.rsrc"), true},
      {Path("linked/inner/../a.rsrc"), true}, {Path("other/to-a.rsrc"), true},
      {Path("real//a.rsrc"), true},           {"../a.rsrc", true},
      {Path("other/a.rsrc"), false},
  };
  for (const auto& c : cases) {
    const std::int16_t opened = store.OpenFile(c.name);
    EXPECT_GT(opened, 0) << c.name;
    EXPECT_EQ(opened == ref, c.same) << c.name;
  }
  fs::current_path(keep);
}

TEST_F(ResourceFiles, FetchByIdNameAndIndex) {
  ResourceStore store;
  std::int16_t f = store.OpenFile(NewFile("a.rsrc", SampleFile()));
  ASSERT_GT(f, 0);
  auto byId = store.Get(MakeResType("STR#"), 128);
  ASSERT_TRUE(byId);
  EXPECT_EQ(byId->name(), "Messages");
  EXPECT_EQ(byId->homeFile(), f);
  EXPECT_EQ(store.GetNamed(MakeResType("STR#"), "Messages"), byId);  // one shared object
  EXPECT_EQ(store.GetOneIndexed(MakeResType("STR#"), 1), byId);
  EXPECT_EQ(store.GetIndexed(MakeResType("STR#"), 3), nullptr);
  EXPECT_EQ(store.LastError(), kResNotFound);
  EXPECT_EQ(store.Get(MakeResType("STR#"), 130), nullptr);
  EXPECT_EQ(store.LastError(), kResNotFound);
  EXPECT_EQ(store.Count(MakeResType("DATA")), 2);
  EXPECT_EQ(store.CountTypes(), 2);
  EXPECT_EQ(store.GetIndexedType(2), MakeResType("DATA"));
  EXPECT_FALSE(store.GetIndexedType(3));
  EXPECT_FALSE(store.Get(MakeResType("DATA"), -5)->hasName());
  EXPECT_EQ(store.Get(MakeResType("DATA"), -5)->attributes(), kResAttrPurgeable);
  EXPECT_EQ(store.SizeOnDisk(byId), 5);
}

TEST_F(ResourceFiles, ChainSearchesNewestFirstFromTheCurrentFile) {
  auto fileWith = [&](const std::string& name, std::uint8_t mark, std::int16_t extraId) {
    ResourceFileImage image;
    image.entries.push_back({MakeResType("DATA"), 1, 0, std::nullopt, {mark}});
    image.entries.push_back({MakeResType("DATA"), extraId, 0, std::nullopt, {mark}});
    Bytes bytes;
    SerializeResourceFile(image, bytes);
    return NewFile(name, bytes);
  };
  ResourceStore store;
  std::int16_t older = store.OpenFile(fileWith("older.rsrc", 1, 200));
  std::int16_t newer = store.OpenFile(fileWith("newer.rsrc", 2, 300));
  ASSERT_NE(older, newer);
  EXPECT_EQ(store.CurrentFile(), newer);
  EXPECT_EQ(store.Get(MakeResType("DATA"), 1)->data, Bytes{2});
  EXPECT_EQ(store.Get(MakeResType("DATA"), 200)->data, Bytes{1});  // found further down
  EXPECT_EQ(store.GetOne(MakeResType("DATA"), 200), nullptr);      // not in the current file
  EXPECT_EQ(store.Count(MakeResType("DATA")), 4);
  EXPECT_EQ(store.CountOne(MakeResType("DATA")), 2);
  EXPECT_EQ(store.UniqueID(MakeResType("DATA")), 128);

  ASSERT_EQ(store.UseFile(older), kResOK);
  EXPECT_EQ(store.Get(MakeResType("DATA"), 1)->data, Bytes{1});
  EXPECT_EQ(store.Get(MakeResType("DATA"), 300), nullptr);  // newer files are not searched
  EXPECT_EQ(store.UseFile(999), kResFileNotOpen);

  EXPECT_EQ(store.OpenFile(store.FilePath(newer)), newer);  // opening again keeps the number
  ASSERT_EQ(store.CloseFile(newer), kResOK);
  EXPECT_EQ(store.CurrentFile(), older);
  EXPECT_EQ(store.CloseFile(newer), kResFileNotOpen);
}

TEST_F(ResourceFiles, AddChangeRemoveAndWrite) {
  ResourceStore store;
  const std::string path = NewFile("a.rsrc", SampleFile());
  ASSERT_GT(store.OpenFile(path), 0);
  auto added = store.Add({9, 8, 7}, MakeResType("NEW "), 128, std::string("Added"));
  ASSERT_TRUE(added);
  EXPECT_EQ(store.Add({1}, MakeResType("NEW "), 128), nullptr);  // id taken in this file
  EXPECT_EQ(store.LastError(), kResAddFailed);
  EXPECT_EQ(store.Release(added), kResAttrErr);  // changed: must be written first
  EXPECT_EQ(store.UniqueOneID(MakeResType("NEW ")), 129);

  auto messages = store.Get(MakeResType("STR#"), 128);
  messages->data = {0, 1, 3, 'b', 'y', 'e'};
  ASSERT_EQ(store.MarkChanged(messages), kResOK);
  ASSERT_EQ(store.Remove(store.Get(MakeResType("DATA"), -5)), kResOK);
  ASSERT_EQ(store.SetInfo(store.Get(MakeResType("DATA"), 7), 8, std::nullopt), kResOK);
  EXPECT_EQ(store.SetInfo(store.Get(MakeResType("STR#"), 129), 128, std::nullopt),
            kResAttrErr);  // duplicate id
  ASSERT_EQ(store.Write(added), kResOK);
  EXPECT_EQ(store.Release(added), kResOK);

  // Nothing but the file itself is left in the folder: the temp file was renamed.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);

  ResourceFileImage onDisk;
  Bytes bytes = FileBytes(path);
  ASSERT_EQ(ParseResourceFile(bytes.data(), bytes.size(), onDisk), kResOK);
  ResourceStore again;
  ASSERT_GT(again.OpenFile(path), 0);
  EXPECT_EQ(again.Get(MakeResType("NEW "), 128)->data, (Bytes{9, 8, 7}));
  EXPECT_EQ(again.Get(MakeResType("NEW "), 128)->name(), "Added");
  EXPECT_EQ(again.Get(MakeResType("STR#"), 128)->data, (Bytes{0, 1, 3, 'b', 'y', 'e'}));
  EXPECT_EQ(again.Get(MakeResType("DATA"), -5), nullptr);
  EXPECT_TRUE(again.Get(MakeResType("DATA"), 8));
  EXPECT_EQ(again.Get(MakeResType("DATA"), 8)->attributes() & kResAttrChanged, 0);
}

// Counts the renames that finish atomic writes.
int g_renames = 0;
int CountingRename(const char* from, const char* to) {
  ++g_renames;
  return ::rename(from, to);
}

// A write that would put back the bytes the file already holds is left out (each write is flushed
// to disk); a real change, or a file changed behind the store's back, is still written.
TEST_F(ResourceFiles, WritingBackTheSameBytesLeavesTheFileAlone) {
  const AtomicWriteIO counting{GetAtomicWriteIO().write, GetAtomicWriteIO().fsync, GetAtomicWriteIO().close,
                               CountingRename};
  SetAtomicWriteIO(&counting);
  g_renames = 0;
  const std::string path = NewFile("a.rsrc", SampleFile());
  ResourceStore store;
  const std::int16_t file = store.OpenFile(path);
  ASSERT_GT(file, 0);
  auto messages = store.Get(MakeResType("STR#"), 128);
  ASSERT_EQ(store.MarkChanged(messages), kResOK);  // marked, but the same bytes
  EXPECT_EQ(store.UpdateFile(file), kResOK);
  EXPECT_EQ(g_renames, 0);

  messages->data = {0, 1, 3, 'b', 'y', 'e'};
  ASSERT_EQ(store.MarkChanged(messages), kResOK);
  EXPECT_EQ(store.UpdateFile(file), kResOK);
  EXPECT_EQ(g_renames, 1);
  ASSERT_EQ(store.MarkChanged(messages), kResOK);
  EXPECT_EQ(store.UpdateFile(file), kResOK);
  EXPECT_EQ(g_renames, 1) << "the bytes just written are known";

  // Someone else writes the file: the store's bytes go back.
  WriteBytes(path, Bytes{1, 2, 3});
  ASSERT_EQ(store.MarkChanged(messages), kResOK);
  EXPECT_EQ(store.UpdateFile(file), kResOK);
  EXPECT_EQ(g_renames, 2);
  SetAtomicWriteIO(nullptr);
  ResourceStore again;
  ASSERT_GT(again.OpenFile(path), 0);
  EXPECT_EQ(again.Get(MakeResType("STR#"), 128)->data, (Bytes{0, 1, 3, 'b', 'y', 'e'}));
}

int g_flushes = 0;
int CountingFsync(int fd) {
  ++g_flushes;
  return ::fsync(fd);
}

// A cache's write does not wait for the disk; anything else does. Both still replace the file
// whole through a temp file that is gone afterwards.
TEST_F(ResourceFiles, OnlyACachesWriteSkipsTheFlush) {
  const AtomicWriteIO counting{GetAtomicWriteIO().write, CountingFsync, GetAtomicWriteIO().close,
                               CountingRename};
  const struct {
    WriteDurability durability;
    int flushes;
  } cases[] = {{WriteDurability::kFlushed, 1}, {WriteDurability::kCache, 0}};
  SetAtomicWriteIO(&counting);
  for (const auto& c : cases) {
    const std::string path = Path("file");
    WriteBytes(path, Bytes{'o', 'l', 'd'});
    g_flushes = g_renames = 0;
    EXPECT_EQ(WriteFileAtomically(path, Bytes{'n', 'e', 'w', '!'}, c.durability), kResOK);
    EXPECT_EQ(g_flushes, c.flushes);
    EXPECT_EQ(g_renames, 1);
    EXPECT_EQ(FileBytes(path), (Bytes{'n', 'e', 'w', '!'}));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
  }
  SetAtomicWriteIO(nullptr);
}

// Held writes: the first write of a file goes to disk (a file that cannot be written says so at
// once), later ones wait in memory, read back as written, until the hold ends or the file closes.
TEST_F(ResourceFiles, HeldWritesGoToDiskOnceWhenTheHoldEnds) {
  const AtomicWriteIO counting{GetAtomicWriteIO().write, GetAtomicWriteIO().fsync, GetAtomicWriteIO().close,
                               CountingRename};
  SetAtomicWriteIO(&counting);
  g_renames = 0;
  const std::string path = NewFile("a.rsrc", SampleFile()), other = NewFile("b.rsrc", SampleFile());
  ResourceStore store;
  store.HoldWrites();
  const std::int16_t file = store.OpenFile(path), second = store.OpenFile(other);
  ASSERT_GT(file, 0);
  ASSERT_GT(second, 0);
  ASSERT_EQ(store.UseFile(file), kResOK);
  auto messages = store.GetOne(MakeResType("STR#"), 128);
  const Bytes stored[] = {{0, 1, 1, 'a'}, {0, 1, 2, 'b'}, {0, 1, 3, 'c'}};
  for (const Bytes& data : stored) {
    messages->data = data;
    ASSERT_EQ(store.MarkChanged(messages), kResOK);
    EXPECT_EQ(store.UpdateFile(file), kResOK);
    EXPECT_EQ(g_renames, 1) << "only the first write reaches the disk";
    EXPECT_EQ(store.WriteWaits(file), &data != &stored[0]);
    EXPECT_EQ(store.GetOne(MakeResType("STR#"), 128)->data, data);
  }
  EXPECT_EQ(store.Release(messages), kResOK) << "a held write leaves nothing marked changed";
  EXPECT_EQ(store.GetOne(MakeResType("STR#"), 128)->data, stored[2]);
  {
    ResourceStore reader;
    ASSERT_GT(reader.OpenFile(path), 0);
    EXPECT_EQ(reader.Get(MakeResType("STR#"), 128)->data, stored[0]);
  }
  // The other file, changed once, is written at once; closing writes what waits.
  ASSERT_EQ(store.UseFile(second), kResOK);
  ASSERT_TRUE(store.Add({7}, MakeResType("DATA"), 99));
  EXPECT_EQ(store.UpdateFile(second), kResOK);
  EXPECT_EQ(g_renames, 2);
  EXPECT_FALSE(store.WriteWaits(second));
  EXPECT_FALSE(store.WriteWaits(-1));
  EXPECT_EQ(store.ReleaseWrites(), kResOK);
  EXPECT_EQ(g_renames, 3) << "the held file once, the other not again";
  EXPECT_FALSE(store.WriteWaits(file));
  EXPECT_EQ(store.ReleaseWrites(), kResOK);
  EXPECT_EQ(g_renames, 3);
  {
    ResourceStore reader;
    ASSERT_GT(reader.OpenFile(path), 0);
    EXPECT_EQ(reader.Get(MakeResType("STR#"), 128)->data, stored[2]);
  }
  store.HoldWrites();
  ASSERT_EQ(store.UseFile(file), kResOK);
  for (const Bytes& data : stored) {
    store.GetOne(MakeResType("STR#"), 128)->data = data;
    ASSERT_EQ(store.MarkChanged(store.GetOne(MakeResType("STR#"), 128)), kResOK);
    EXPECT_EQ(store.UpdateFile(file), kResOK);
  }
  EXPECT_EQ(g_renames, 4);
  ASSERT_EQ(store.CloseFile(file), kResOK);
  EXPECT_EQ(g_renames, 5) << "a file closed while held is written";
  SetAtomicWriteIO(nullptr);
  ResourceStore again;
  ASSERT_GT(again.OpenFile(path), 0);
  EXPECT_EQ(again.Get(MakeResType("STR#"), 128)->data, stored[2]);
}

// A file made while writes are held has shown it can be written: its first change waits for the
// hold's end like any later one. One made before the hold is written at once, as any first write.
TEST_F(ResourceFiles, AFileMadeWhileHeldWaitsFromItsFirstChange) {
  const AtomicWriteIO counting{GetAtomicWriteIO().write, GetAtomicWriteIO().fsync, GetAtomicWriteIO().close,
                               CountingRename};
  const struct {
    const char* what;
    bool madeInHold;
    bool waits;
  } cases[] = {{"made while held", true, true}, {"made before the hold", false, false}};
  SetAtomicWriteIO(&counting);
  for (const auto& c : cases) {
    const std::string path = Path(std::string(c.what) + ".rsrc");
    ResourceStore store;
    if (!c.madeInHold) {
      ASSERT_EQ(store.CreateFile(path), kResOK);
    }
    store.HoldWrites();
    if (c.madeInHold) {
      ASSERT_EQ(store.CreateFile(path), kResOK);
    }
    g_renames = 0;
    const std::int16_t file = store.OpenFile(path);
    ASSERT_GT(file, 0) << c.what;
    ASSERT_EQ(store.UseFile(file), kResOK);
    ASSERT_TRUE(store.Add({4, 2}, MakeResType("DATA"), 5));
    EXPECT_EQ(store.UpdateFile(file), kResOK);
    EXPECT_EQ(g_renames, c.waits ? 0 : 1) << c.what;
    EXPECT_EQ(store.WriteWaits(file), c.waits) << c.what;
    EXPECT_EQ(store.ReleaseWrites(), kResOK);
    EXPECT_EQ(g_renames, 1) << c.what;
    ResourceStore reader;
    ASSERT_GT(reader.OpenFile(path), 0);
    ASSERT_TRUE(reader.Get(MakeResType("DATA"), 5)) << c.what;
    EXPECT_EQ(reader.Get(MakeResType("DATA"), 5)->data, (Bytes{4, 2})) << c.what;
  }
  SetAtomicWriteIO(nullptr);
}

// The hold's first write of a file shows it can be written without waiting for the disk: the disk
// is waited for once, when the hold ends or the file closes, whether later bytes waited or not.
TEST_F(ResourceFiles, AHeldFileWaitsForTheDiskOnceAtTheEnd) {
  const AtomicWriteIO counting{GetAtomicWriteIO().write, CountingFsync, GetAtomicWriteIO().close,
                               CountingRename};
  const struct {
    const char* what;
    bool laterChange;
    bool byClose;
  } cases[] = {{"one write, hold ends", false, false},
               {"two writes, hold ends", true, false},
               {"one write, file closes", false, true},
               {"two writes, file closes", true, true}};
  SetAtomicWriteIO(&counting);
  for (const auto& c : cases) {
    const std::string path = NewFile(std::string(c.what) + ".rsrc", SampleFile());
    ResourceStore store;
    const std::int16_t file = store.OpenFile(path);
    ASSERT_GT(file, 0) << c.what;
    store.HoldWrites();
    g_flushes = g_renames = 0;
    auto messages = store.Get(MakeResType("STR#"), 128);
    messages->data = {0, 1, 1, 'a'};
    ASSERT_EQ(store.MarkChanged(messages), kResOK);
    EXPECT_EQ(store.UpdateFile(file), kResOK);
    EXPECT_EQ(g_renames, 1) << c.what;
    EXPECT_EQ(g_flushes, 0) << c.what;
    if (c.laterChange) {
      messages->data = {0, 1, 2, 'b'};
      ASSERT_EQ(store.MarkChanged(messages), kResOK);
      EXPECT_EQ(store.UpdateFile(file), kResOK);
    }
    if (c.byClose) {
      messages.reset();
      EXPECT_EQ(store.CloseFile(file), kResOK) << c.what;
    }
    EXPECT_EQ(store.ReleaseWrites(), kResOK) << c.what;
    EXPECT_EQ(g_flushes, 1) << c.what;
    EXPECT_EQ(g_renames, c.laterChange ? 2 : 1) << c.what;
    EXPECT_EQ(store.ReleaseWrites(), kResOK);
    EXPECT_EQ(g_flushes, 1) << c.what << ": nothing is owed any more";
    ResourceStore reader;
    ASSERT_GT(reader.OpenFile(path), 0);
    EXPECT_EQ(reader.Get(MakeResType("STR#"), 128)->data,
              c.laterChange ? (Bytes{0, 1, 2, 'b'}) : (Bytes{0, 1, 1, 'a'}))
        << c.what;
  }
  SetAtomicWriteIO(nullptr);
}

// A file made while writes are held (a first launch's settings) does not wait for the disk as it
// is made: it waits once, when the hold ends or the file closes, whatever was done with it.
TEST_F(ResourceFiles, AFileMadeWhileHeldWaitsForTheDiskOnce) {
  const AtomicWriteIO counting{GetAtomicWriteIO().write, CountingFsync, GetAtomicWriteIO().close,
                               CountingRename};
  enum class Then { kNothing, kOpen, kChange, kClose };
  const struct {
    const char* what;
    Then then;
  } cases[] = {{"never opened", Then::kNothing},
               {"opened", Then::kOpen},
               {"opened and changed", Then::kChange},
               {"opened and closed", Then::kClose}};
  SetAtomicWriteIO(&counting);
  for (const auto& c : cases) {
    const std::string path = Path(std::string(c.what) + ".rsrc");
    ResourceStore store;
    store.HoldWrites();
    g_flushes = 0;
    ASSERT_EQ(store.CreateFile(path), kResOK) << c.what;
    EXPECT_EQ(g_flushes, 0) << c.what;
    if (c.then != Then::kNothing) {
      const std::int16_t file = store.OpenFile(path);
      ASSERT_GT(file, 0) << c.what;
      if (c.then == Then::kChange) {
        ASSERT_EQ(store.UseFile(file), kResOK);
        ASSERT_TRUE(store.Add({4, 2}, MakeResType("DATA"), 5));
        EXPECT_EQ(store.UpdateFile(file), kResOK);
      }
      if (c.then == Then::kClose) {
        EXPECT_EQ(store.CloseFile(file), kResOK);
        EXPECT_EQ(g_flushes, 1) << c.what;
      }
    }
    EXPECT_EQ(store.ReleaseWrites(), kResOK) << c.what;
    EXPECT_EQ(g_flushes, 1) << c.what;
    EXPECT_EQ(store.ReleaseWrites(), kResOK);
    EXPECT_EQ(g_flushes, 1) << c.what << ": nothing is owed any more";
    ResourceStore reader;
    ASSERT_GT(reader.OpenFile(path), 0) << c.what;
    EXPECT_EQ(bool(reader.Get(MakeResType("DATA"), 5)), c.then == Then::kChange) << c.what;
  }
  // Made outside a hold, a file waits for the disk as it is made.
  g_flushes = 0;
  ResourceStore store;
  ASSERT_EQ(store.CreateFile(Path("unheld.rsrc")), kResOK);
  EXPECT_EQ(g_flushes, 1);
  SetAtomicWriteIO(nullptr);
}

// A file that cannot be written reports it while writes are held, as at any time, and nothing waits.
TEST_F(ResourceFiles, HeldWritesStillReportAFileThatCannotBeWritten) {
  const std::string path = NewFile("a.rsrc", SampleFile());
  ResourceStore store;
  const std::int16_t file = store.OpenFile(path);
  ASSERT_GT(file, 0);
  store.HoldWrites();
  auto messages = store.Get(MakeResType("STR#"), 128);
  messages->data = {0, 1, 9, 'x'};
  ASSERT_EQ(store.MarkChanged(messages), kResOK);
  fs::remove_all(dir_);  // the folder is gone: the temp file cannot be made
  EXPECT_NE(store.UpdateFile(file), kResOK);
  EXPECT_NE(store.UpdateFile(file), kResOK) << "a file never written in the hold is not held";
  EXPECT_EQ(store.ReleaseWrites(), kResOK);
  fs::create_directories(dir_);
  EXPECT_EQ(store.UpdateFile(file), kResOK);
  ResourceStore again;
  ASSERT_GT(again.OpenFile(path), 0);
  EXPECT_EQ(again.Get(MakeResType("STR#"), 128)->data, (Bytes{0, 1, 9, 'x'}));
}

TEST_F(ResourceFiles, CloseWritesChangesAndReleaseGivesAFreshObject) {
  const std::string path = NewFile("a.rsrc", SampleFile());
  {
    ResourceStore store;
    std::int16_t f = store.OpenFile(path);
    auto res = store.Get(MakeResType("DATA"), -5);
    res->data.push_back(4);  // not marked changed: not written
    EXPECT_EQ(store.Release(res), kResOK);
    EXPECT_EQ(res->homeFile(), -1);
    EXPECT_EQ(store.Get(MakeResType("DATA"), -5)->data, (Bytes{1, 2, 3}));
    ASSERT_TRUE(store.Add({5}, MakeResType("DATA"), 99));
    ASSERT_EQ(store.CloseFile(f), kResOK);
  }
  ResourceStore store;
  ASSERT_GT(store.OpenFile(path), 0);
  EXPECT_EQ(store.Get(MakeResType("DATA"), 99)->data, Bytes{5});
}

TEST_F(ResourceFiles, ReadOnlyFilesRefuseChanges) {
  ResourceStore store;
  ASSERT_GT(store.OpenFile(NewFile("a.rsrc", SampleFile()), kResPermRead), 0);
  EXPECT_EQ(store.Add({1}, MakeResType("DATA"), 1), nullptr);
  EXPECT_EQ(store.LastError(), kResWritePermissionErr);
  EXPECT_EQ(store.MarkChanged(store.Get(MakeResType("DATA"), -5)), kResWritePermissionErr);
  EXPECT_EQ(store.Remove(store.Get(MakeResType("DATA"), -5)), kResWritePermissionErr);
}

// A flipper that swaps 16-bit words: the file keeps big-endian, callers see native.
TEST_F(ResourceFiles, FlipperConvertsOnFetchAndWrite) {
  ResourceFileImage image;
  image.entries.push_back({MakeResType("WORD"), 1, 0, std::nullopt, {0x12, 0x34, 0x56, 0x78}});
  Bytes bytes;
  SerializeResourceFile(image, bytes);
  const std::string path = NewFile("w.rsrc", bytes);
  int calls = 0;
  auto swap16 = [&calls](ResType, std::int16_t, std::uint8_t* data, std::size_t size, bool) -> short {
    ++calls;
    if (size % 2) return kResParamErr;
    for (std::size_t i = 0; i + 1 < size; i += 2) std::swap(data[i], data[i + 1]);
    return kResOK;
  };
  {
    ResourceStore store;
    store.SetFlipper(MakeResType("WORD"), swap16);
    ASSERT_GT(store.OpenFile(path), 0);
    auto res = store.Get(MakeResType("WORD"), 1);
    EXPECT_EQ(res->data, (Bytes{0x34, 0x12, 0x78, 0x56}));
    res->data = {0xaa, 0xbb};
    store.MarkChanged(res);
    ASSERT_EQ(store.Write(res), kResOK);
    EXPECT_EQ(res->data, (Bytes{0xaa, 0xbb}));  // the caller's copy stays native
    auto bad = store.Add({1, 2, 3}, MakeResType("WORD"), 2);
    EXPECT_EQ(store.Write(bad), kResParamErr);  // the flipper refuses: nothing written
    ASSERT_EQ(store.Remove(bad), kResOK);
    EXPECT_EQ(store.UpdateFile(store.CurrentFile()), kResOK);
  }
  EXPECT_GE(calls, 2);
  ResourceStore plain;
  ASSERT_GT(plain.OpenFile(path), 0);
  EXPECT_EQ(plain.Get(MakeResType("WORD"), 1)->data, (Bytes{0xbb, 0xaa}));
}

TEST(ProgramResources, AlertsCursorAndIconAreBuilt) {
  ResourceStore store;
  ASSERT_GT(store.OpenFile(BinaryDir() + "/resources/Jotterine.rsrc", kResPermRead), 0) << store.LastError();
  auto alert = store.GetNamed(MakeResType("ALRT"), "Message");
  ASSERT_TRUE(alert);
  EXPECT_FALSE(alert->data.empty());
  EXPECT_TRUE(store.Get(MakeResType("CURS"), 128));
  EXPECT_TRUE(store.Get(MakeResType("PNGI"), 128));
}

}  // namespace

// A map that lists one (type, id) twice: reading keeps the first, so adding to
// and saving the file go on working and the next save writes it clean.
TEST_F(ResourceFiles, DuplicateRecordsKeepTheFirstAndSaveClean) {
  ResourceFileImage twice;
  twice.entries.push_back({MakeResType("PREF"), 128, 0, std::nullopt, {1}});
  twice.entries.push_back({MakeResType("PREF"), 128, 0, std::nullopt, {2}});
  twice.entries.push_back({MakeResType("PREF"), 129, 0, std::nullopt, {3}});
  Bytes bytes;
  ASSERT_EQ(SerializeResourceFile(twice, bytes), kResOK);
  ResourceFileImage read;
  ASSERT_EQ(ParseResourceFile(bytes.data(), bytes.size(), read), kResOK);
  ASSERT_EQ(read.entries.size(), 2u);
  EXPECT_EQ(read.entries[0].data, Bytes{1});
  EXPECT_EQ(read.entries[1].id, 129);

  const std::string path = NewFile("Settings.rsrc", bytes);
  {
    ResourceStore store;
    const std::int16_t file = store.OpenFile(path);
    ASSERT_GT(file, 0);
    ASSERT_TRUE(store.Add({4}, MakeResType("PREF"), 130));
    EXPECT_EQ(store.CloseFile(file), kResOK);
  }
  ResourceFileImage onDisk;
  const Bytes saved = FileBytes(path);
  ASSERT_EQ(ParseResourceFile(saved.data(), saved.size(), onDisk), kResOK);
  ASSERT_EQ(onDisk.entries.size(), 3u);
  EXPECT_EQ(onDisk.entries[0].data, Bytes{1});
}

// A file read in place (its bytes kept whole, the resources' not copied out) answers as a parsed
// copy does: the same bytes where each resource stands, with and without repeated records.
TEST(ResourceMap, InPlaceParseFindsEachResourcesBytes) {
  ResourceFileImage twice = SampleImage();
  twice.entries.push_back({MakeResType("DATA"), -5, 0, std::nullopt, {9, 9}});  // a repeat: left out
  for (const ResourceFileImage& image : {SampleImage(), twice}) {
    Bytes bytes;
    ASSERT_EQ(SerializeResourceFile(image, bytes), kResOK);
    ResourceFileImage copied, inPlace;
    ASSERT_EQ(ParseResourceFile(bytes.data(), bytes.size(), copied), kResOK);
    ASSERT_EQ(ParseResourceFileInPlace(bytes.data(), bytes.size(), inPlace), kResOK);
    ASSERT_EQ(inPlace.entries.size(), copied.entries.size());
    for (std::size_t i = 0; i < copied.entries.size(); ++i) {
      const ResourceEntry& e = inPlace.entries[i];
      EXPECT_TRUE(e.data.empty());
      ASSERT_LE(e.dataAt + e.dataSize, bytes.size());
      EXPECT_EQ(Bytes(bytes.begin() + std::ptrdiff_t(e.dataAt),
                      bytes.begin() + std::ptrdiff_t(e.dataAt + e.dataSize)),
                copied.entries[i].data);
      EXPECT_EQ(e.name, copied.entries[i].name);
    }
  }
  // Damage is refused alike.
  Bytes cut = SampleFile();
  cut.resize(cut.size() - 1);
  ResourceFileImage out;
  EXPECT_EQ(ParseResourceFileInPlace(cut.data(), cut.size(), out), kResMapReadErr);
  EXPECT_TRUE(out.entries.empty());
}

// Opened to be read only or to be written, a file gives the same resources; a flipper converts a
// fetched copy, never the bytes a read-only file keeps, so a second fetch converts afresh.
TEST_F(ResourceFiles, ReadOnlyAndWritableOpensGiveTheSameResources) {
  const std::string path = NewFile("a.rsrc", SampleFile());
  for (ResourcePermission permission : {kResPermRead, kResPermReadWrite}) {
    SCOPED_TRACE(int(permission));
    ResourceStore store;
    int flips = 0;
    store.SetFlipper(MakeResType("DATA"),
                     [&flips](ResType, std::int16_t, std::uint8_t* data, std::size_t size, bool) -> short {
                       ++flips;
                       for (std::size_t i = 0; i < size; ++i) data[i] = std::uint8_t(data[i] + 10);
                       return kResOK;
                     });
    ASSERT_GT(store.OpenFile(path, permission), 0);
    for (const ResourceEntry& entry : SampleImage().entries) {
      const Bytes expected = [&] {
        Bytes b = entry.data;
        if (entry.type == MakeResType("DATA"))
          for (std::uint8_t& v : b) v = std::uint8_t(v + 10);
        return b;
      }();
      for (int fetch = 0; fetch < 2; ++fetch) {
        ResourceHandle res = store.Get(entry.type, entry.id);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->data, expected) << entry.id;
        EXPECT_EQ(store.SizeOnDisk(res), long(entry.data.size()));
        store.Release(res);
      }
    }
    EXPECT_EQ(flips, 4);
  }
}

// A file that may be written keeps the bytes it read and its resources view them: writes, skipped
// or not, and later fetches of resources never fetched before still give every resource's bytes.
TEST_F(ResourceFiles, AWritableFilesResourcesOutliveItsWrites) {
  const struct {
    const char* name;
    Bytes firstChange;  // STR# 128's bytes at the first write (the same bytes: the write is skipped)
  } cases[] = {
      {"skipped", {0, 1, 2, 'h', 'i'}},
      {"written", {0, 1, 3, 'b', 'y', 'e'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = NewFile(std::string(c.name) + ".rsrc", SampleFile());
    ResourceStore store;
    const std::int16_t file = store.OpenFile(path, kResPermReadWrite);
    ASSERT_GT(file, 0);
    ResourceHandle messages = store.Get(MakeResType("STR#"), 128);
    ASSERT_TRUE(messages);
    messages->data = c.firstChange;
    ASSERT_EQ(store.MarkChanged(messages), kResOK);
    ASSERT_EQ(store.UpdateFile(file), kResOK);
    // Fetched only now, after the write.
    ResourceHandle data = store.Get(MakeResType("DATA"), -5);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->data, (Bytes{1, 2, 3}));
    EXPECT_EQ(store.SizeOnDisk(data), 3);
    store.Release(data);
    messages->data = {0, 1, 1, 'x'};
    ASSERT_EQ(store.MarkChanged(messages), kResOK);
    ASSERT_TRUE(store.Add({4, 5}, MakeResType("NEW "), 128, std::nullopt));
    ASSERT_EQ(store.UpdateFile(file), kResOK);
    ASSERT_EQ(store.CloseFile(file), kResOK);

    ResourceStore again;
    ASSERT_GT(again.OpenFile(path, kResPermRead), 0);
    for (const ResourceEntry& entry : SampleImage().entries) {
      const Bytes expected = entry.id == 128 ? Bytes{0, 1, 1, 'x'} : entry.data;
      ResourceHandle res = again.Get(entry.type, entry.id);
      ASSERT_TRUE(res) << entry.id;
      EXPECT_EQ(res->data, expected) << entry.id;
      EXPECT_EQ(res->name(), entry.name ? *entry.name : std::string()) << entry.id;
    }
    ASSERT_TRUE(again.Get(MakeResType("NEW "), 128));
    EXPECT_EQ(again.Get(MakeResType("NEW "), 128)->data, (Bytes{4, 5}));
  }
}

// A whole-file write of the bytes the file already holds is skipped (no flush, no rename); any
// other content, or something not a plain file in its place, is written as usual, never read by
// waiting on it.
TEST_F(ResourceFiles, AtomicWriteSkipsOnlyTheSameBytesInAPlainFile) {
  const AtomicWriteIO counting{GetAtomicWriteIO().write, GetAtomicWriteIO().fsync, GetAtomicWriteIO().close,
                               CountingRename};
  struct Case {
    const char* what;
    std::function<void(const std::string&)> before;
    int renames;
  };
  const Bytes bytes{'s', 'a', 'm', 'e'};
  const std::vector<Case> cases = {
      {"the same bytes", [&](const std::string& p) { WriteBytes(p, bytes); }, 0},
      {"same length, other bytes",
       [&](const std::string& p) {
         WriteBytes(p, Bytes{'s', 'a', 'm', 'E'});
       },
       1},
      {"a longer file",
       [&](const std::string& p) {
         WriteBytes(p, Bytes{'s', 'a', 'm', 'e', '!'});
       },
       1},
      {"no file", [](const std::string&) {}, 1},
      {"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, 1},
  };
  SetAtomicWriteIO(&counting);
  for (const Case& c : cases) {
    const std::string path = Path("file");
    fs::remove(path);
    c.before(path);
    g_renames = 0;
    EXPECT_EQ(WriteFileAtomically(path, bytes), kResOK) << c.what;
    EXPECT_EQ(g_renames, c.renames) << c.what;
    EXPECT_TRUE(fs::is_regular_file(path)) << c.what;
    EXPECT_EQ(FileBytes(path), bytes) << c.what;
  }
  SetAtomicWriteIO(nullptr);
}

// A file opened to be read only gives the bytes it held when opened, big or small: for every
// resource, fetched before or only after the file was replaced on disk; reopened, the new bytes.
TEST_F(ResourceFiles, AReadOnlyFileKeepsTheBytesItWasOpenedWith) {
  const std::size_t sizes[] = {0, 1000, 64 * 1024 - 200, 64 * 1024, 300 * 1024};
  for (std::size_t size : sizes) {
    SCOPED_TRACE(size);
    const auto imageWith = [size](std::uint8_t seed) {
      ResourceFileImage image = SampleImage();
      Bytes big(size);
      for (std::size_t i = 0; i < size; ++i) big[i] = std::uint8_t(i * 7 + seed);
      image.entries.push_back({MakeResType("BIG "), 1, 0, std::string("big"), big});
      image.entries.push_back({MakeResType("END "), 2, 0, std::nullopt, {seed, 9}});
      return image;
    };
    const ResourceFileImage first = imageWith(1), second = imageWith(2);
    Bytes bytes;
    ASSERT_EQ(SerializeResourceFile(first, bytes), kResOK);
    const std::string path = NewFile("big-" + std::to_string(size) + ".rsrc", bytes);
    ResourceStore store;
    store.MapFilesUnder(path.substr(0, path.rfind('/')));
    const std::int16_t file = store.OpenFile(path, kResPermRead);
    ASSERT_GT(file, 0) << store.LastError();
    ResourceHandle early = store.Get(MakeResType("STR#"), 128);
    ASSERT_TRUE(early);
    Bytes replaced;
    ASSERT_EQ(SerializeResourceFile(second, replaced), kResOK);
    ASSERT_EQ(WriteFileAtomically(path, replaced, WriteDurability::kCache), kResOK);
    EXPECT_EQ(store.OpenFile(path, kResPermRead), file);  // still the file it opened
    EXPECT_EQ(early->data, first.entries[0].data);
    EXPECT_EQ(store.MarkChanged(early), kResWritePermissionErr);
    store.Release(early);
    for (const ResourceEntry& entry : first.entries) {
      ResourceHandle res = store.Get(entry.type, entry.id);
      ASSERT_TRUE(res) << entry.id;
      EXPECT_EQ(res->data, entry.data) << entry.id;
      EXPECT_EQ(store.SizeOnDisk(res), long(entry.data.size())) << entry.id;
      store.Release(res);
    }
    ASSERT_EQ(store.CloseFile(file), kResOK);
    EXPECT_EQ(FileBytes(path), replaced);  // closing wrote nothing

    ASSERT_GT(store.OpenFile(path, kResPermRead), 0);
    for (const ResourceEntry& entry : second.entries) {
      ResourceHandle res = store.Get(entry.type, entry.id);
      ASSERT_TRUE(res) << entry.id;
      EXPECT_EQ(res->data, entry.data) << entry.id;
      EXPECT_EQ(res->name(), entry.name ? *entry.name : std::string()) << entry.id;
    }
  }
}

// Whatever order a map lists its references in, and however often it lists a type, a (type, id)
// met again is dropped and every other reference kept, in the map's order.
TEST(ResourceMap, OnlyARepeatedTypeAndIdIsDropped) {
  const ResType a = MakeResType("AAAA"), b = MakeResType("BBBB");
  const struct {
    const char* name;
    std::vector<std::pair<ResType, std::int16_t>> listed;
    bool bAsA;              // the second type's entry in the type list says "AAAA" too
    std::vector<int> kept;  // which of the listed are read, in the order read
  } cases[] = {
      {"rising", {{a, -5}, {a, 1}, {a, 128}, {b, 1}}, false, {0, 1, 2, 3}},
      {"falling", {{a, 128}, {a, 1}, {a, -5}, {b, 1}}, false, {0, 1, 2, 3}},
      {"again further on", {{a, 130}, {a, 128}, {a, 130}, {a, 131}}, false, {0, 1, 3}},
      {"again next", {{a, 1}, {a, 1}, {a, 2}}, false, {0, 2}},
      {"a type listed twice, an id again", {{a, 1}, {a, 2}, {b, 2}, {b, 3}}, true, {0, 1, 3}},
      {"a type listed twice, new ids", {{a, 1}, {a, 2}, {b, 3}, {b, 4}}, true, {0, 1, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResourceFileImage image;
    for (std::size_t i = 0; i < c.listed.size(); ++i)
      image.entries.push_back({c.listed[i].first, c.listed[i].second, 0, std::nullopt, {std::uint8_t(i)}});
    Bytes bytes;
    ASSERT_EQ(SerializeResourceFile(image, bytes), kResOK);
    if (c.bAsA) {
      const std::size_t map =
          std::size_t(bytes[4]) << 24 | std::size_t(bytes[5]) << 16 | std::size_t(bytes[6]) << 8 | bytes[7];
      const std::size_t typeList = map + (std::size_t(bytes[map + 24]) << 8 | bytes[map + 25]);
      ASSERT_EQ(std::memcmp(&bytes[typeList + 2 + 8], "BBBB", 4), 0);
      std::memcpy(&bytes[typeList + 2 + 8], "AAAA", 4);
    }
    for (bool inPlace : {false, true}) {
      SCOPED_TRACE(inPlace ? "in place" : "copied");
      ResourceFileImage read;
      ASSERT_EQ(inPlace ? ParseResourceFileInPlace(bytes.data(), bytes.size(), read)
                        : ParseResourceFile(bytes.data(), bytes.size(), read),
                kResOK);
      std::vector<int> which;
      for (const ResourceEntry& entry : read.entries) {
        ASSERT_EQ(entry.dataSize, 1u);
        which.push_back(bytes[entry.dataAt]);
        EXPECT_EQ(entry.id, c.listed[std::size_t(which.back())].second);
      }
      EXPECT_EQ(which, c.kept);
    }
  }
}

// A big file outside the mapped folder is read whole when opened: cut short on disk in place
// afterwards (a copy over it), its resources still give the bytes it was opened with. Mapped, the
// first fetch from the lost pages would end the program.
TEST_F(ResourceFiles, ABigFileOutsideTheMappedFolderSurvivesARewriteInPlace) {
  ResourceFileImage image = SampleImage();
  Bytes big(300 * 1024);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = std::uint8_t(i * 13 + 5);
  image.entries.push_back({MakeResType("BIG "), 1, 0, std::string("big"), big});
  Bytes bytes;
  ASSERT_EQ(SerializeResourceFile(image, bytes), kResOK);
  const std::string path = NewFile("outside.rsrc", bytes);
  const fs::path elsewhere = fs::path(path).parent_path() / "mapped-only-here";
  fs::create_directories(elsewhere);
  ResourceStore store;
  store.MapFilesUnder(elsewhere.string());
  const std::int16_t file = store.OpenFile(path, kResPermRead);
  ASSERT_GT(file, 0) << store.LastError();
  { std::ofstream(path, std::ios::binary | std::ios::trunc) << "cut"; }
  ResourceHandle res = store.Get(MakeResType("BIG "), 1);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->data, big);
  store.Release(res);
  EXPECT_EQ(store.CloseFile(file), kResOK);
}

// A file opened as the copy just made of a shipped one gives the shipped bytes, big (taken from
// the shipped file's mapping) or small (read), or when the copy is not the shipped size (read from the
// copy itself); closing unchanged writes nothing, and a change goes to the copy alone.
TEST_F(ResourceFiles, ACopyOfAShippedFileOpensWithItsBytes) {
  const struct {
    const char* what;
    std::size_t size;
    bool cutCopy;  // the copy lost its last bytes: its own bytes are what it opens with
  } cases[] = {
      {"small", 1000, false},
      {"middling", 30 * 1024, false},
      {"big", 300 * 1024, false},
      {"big, copy cut short", 300 * 1024, true},
  };
  const fs::path shippedFolder = dir_ / "shipped";
  fs::create_directories(shippedFolder);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResourceFileImage image = SampleImage();
    Bytes big(c.size);
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = std::uint8_t(i * 11 + 3);
    image.entries.push_back({MakeResType("BIG "), 1, 0, std::string("big"), big});
    Bytes bytes;
    ASSERT_EQ(SerializeResourceFile(image, bytes), kResOK);
    const std::string shipped = (shippedFolder / (std::string(c.what) + ".rsrc")).string();
    WriteBytes(shipped, bytes);
    const std::string copy = Path(std::string(c.what) + ".rsrc");
    // A cut copy is still a resource file: its big resource is dropped and the file made again.
    ResourceFileImage cut = SampleImage();
    Bytes cutBytes;
    ASSERT_EQ(SerializeResourceFile(cut, cutBytes), kResOK);
    WriteBytes(copy, c.cutCopy ? cutBytes : bytes);
    const ResourceFileImage& expected = c.cutCopy ? cut : image;

    ResourceStore store;
    store.MapFilesUnder(shippedFolder.string());
    const std::int16_t file = store.OpenCopiedFile(copy, shipped, kResPermReadWrite);
    ASSERT_GT(file, 0) << store.LastError();
    EXPECT_EQ(store.FilePath(file), fs::canonical(copy).string());
    EXPECT_EQ(store.OpenFile(copy, kResPermReadWrite), file);
    for (const ResourceEntry& entry : expected.entries) {
      ResourceHandle res = store.Get(entry.type, entry.id);
      ASSERT_TRUE(res) << entry.id;
      EXPECT_EQ(res->data, entry.data) << entry.id;
      store.Release(res);
    }
    EXPECT_EQ(store.Get(MakeResType("BIG "), 1) != nullptr, !c.cutCopy);
    ASSERT_EQ(store.CloseFile(file), kResOK);
    EXPECT_EQ(FileBytes(copy), c.cutCopy ? cutBytes : bytes);  // closing wrote nothing

    ASSERT_GT(store.OpenCopiedFile(copy, shipped, kResPermReadWrite), 0);
    ResourceHandle messages = store.Get(MakeResType("STR#"), 128);
    ASSERT_TRUE(messages);
    messages->data = {0, 1, 3, 'b', 'y', 'e'};
    ASSERT_EQ(store.MarkChanged(messages), kResOK);
    ASSERT_EQ(store.UpdateFile(store.CurrentFile()), kResOK);
    // After the write every resource has its own bytes.
    for (const ResourceEntry& entry : expected.entries) {
      ResourceHandle res = store.Get(entry.type, entry.id);
      ASSERT_TRUE(res) << entry.id;
      EXPECT_EQ(res->data, (entry.id == 128 ? Bytes{0, 1, 3, 'b', 'y', 'e'} : entry.data)) << entry.id;
    }
    store.CloseAll();
    EXPECT_EQ(FileBytes(shipped), bytes);
    ResourceStore again;
    ASSERT_GT(again.OpenFile(copy, kResPermRead), 0);
    ResourceHandle written = again.Get(MakeResType("STR#"), 128);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->data, (Bytes{0, 1, 3, 'b', 'y', 'e'}));
  }
}
