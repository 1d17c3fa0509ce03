#include "ScratchRoot.h"
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "kvcore/files/KVResourceFile.h"
#include "kvcore/files/KVStream.h"
#include "TestPaths.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

const std::string kRoundTrip = BinaryDir() + "/tests/rescomp/roundtrip.rsrc";
// tests/kvcore/data -> tests/rescomp/data/roundtrip
const std::string kRoundTripSources = [] {
  std::string dir = TestDataDir();
  dir = dir.substr(0, dir.rfind('/'));
  return dir.substr(0, dir.rfind('/')) + "/rescomp/data/roundtrip/";
}();

Bytes FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TKVStringUTF8 Utf8(const std::string& s) {
  TKVStringUTF8 t;
  t.FromCPtr(s.c_str());
  return t;
}

// Every test leaves the class-wide list of opened files empty.
class ResourceFileTest : public ::testing::Test {
 protected:
  void TearDown() override { TKVResourceFile::ShutDown(); }

  TKVResourceFile* OpenRoundTrip() {
    TKVResourceFile* file = nullptr;
    EXPECT_EQ(TKVResourceFile::Open(Utf8(kRoundTrip), file), kKVNoErr);
    return file;
  }

  // A copy of a good file with damage applied, in a scratch file.
  std::string Damaged(const std::function<void(Bytes&)>& damage) {
    Bytes bytes = FileBytes(kRoundTrip);
    damage(bytes);
    std::string path = (ScratchRoot().string() + "/") + "damaged-" + std::to_string(::getpid()) + "-" +
                       std::to_string(counter_++) + ".rsrc";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    scratch_.push_back(path);
    return path;
  }
  ~ResourceFileTest() override {
    for (auto& p : scratch_) std::remove(p.c_str());
  }

  int counter_ = 0;
  std::vector<std::string> scratch_;
};

Bytes DataOf(TKVResource* res) {
  auto* p = static_cast<std::uint8_t*>(res->GetData());
  return Bytes(p, p + res->GetSize());
}

// The resource compiler's output read back by the library's own reader.
TEST_F(ResourceFileTest, ReadsEveryCompiledType) {
  TKVResourceFile* file = OpenRoundTrip();
  ASSERT_NE(file, nullptr);
  struct Case {
    const char* type;
    long id;
    const char* name;
    const char* sourceFile;  // null: checked by size only
    unsigned long size;
  } const cases[] = {
      {"TEXT", 201, "", "readme.txt", 0},
      {"PNGI", 203, "Icon", "icon.png", 0},
      {"PNG ", 204, "Picture", "picture.png", 0},
      {"CURS", 202, "Cross", nullptr, 68},
      {"DATA", 205, "Hex", nullptr, 6},
      {"DATA", -206, "", nullptr, 46},
      {"STR#", 200, "List", nullptr, 2 + 6 + 1 + 23},
  };
  for (const Case& c : cases) {
    const std::uint32_t type = (std::uint32_t(std::uint8_t(c.type[0])) << 24) |
                               (std::uint32_t(std::uint8_t(c.type[1])) << 16) |
                               (std::uint32_t(std::uint8_t(c.type[2])) << 8) | std::uint8_t(c.type[3]);
    TKVResource* res = nullptr;
    ASSERT_EQ(file->GetOneResource(type, c.id, res, true), kKVNoErr) << c.type << " " << c.id;
    EXPECT_EQ(std::string(res->GetName()), c.name);
    if (c.sourceFile) EXPECT_EQ(DataOf(res), FileBytes(kRoundTripSources + c.sourceFile)) << c.type;
    else EXPECT_EQ(res->GetSize(), c.size) << c.type;
    res->ReleaseResource();
  }
  TKVResource* res = nullptr;
  EXPECT_EQ(file->GetOneResource(KVFourCC("DATA"), 999, res, true), kKVErrResourceNotFound);
  EXPECT_EQ(file->GetOneResource(KVFourCC("NONE"), 1, res, true), kKVErrResourceNotFound);
  EXPECT_EQ(res, nullptr);
}

TEST_F(ResourceFileTest, IndexedStringsOfTheCurrentFile) {
  TKVString255 s("unchanged");
  EXPECT_EQ(KVGetIndString(s, 200, 1), kKVErrResourceNotFound);  // no current file yet
  EXPECT_EQ(std::string(s), "unchanged");

  TKVResourceFile::SetCurrentResourceFile(OpenRoundTrip());
  struct Case {
    short index;
    KVResult result;
    const char* text;
  } const cases[] = {
      {1, kKVNoErr, "First"},
      {2, kKVNoErr, ""},
      {3, kKVNoErr, "Third has UTF-8: caf\xc3\xa9"},
      {4, kKVErrResourceNotFound, nullptr},
      {0, kKVErrResourceNotFound, nullptr},
  };
  for (const Case& c : cases) {
    TKVString255 str("unchanged");
    EXPECT_EQ(KVGetIndString(str, 200, c.index), c.result) << c.index;
    if (c.text) EXPECT_EQ(std::string(str), c.text) << c.index;
    else EXPECT_EQ(std::string(str), "unchanged");
  }
  TKVString255 str;
  EXPECT_EQ(KVGetIndString(str, 999, 1), kKVErrResourceNotFound);
}

TEST_F(ResourceFileTest, ChainedFilesAreSearched) {
  // The program's own resource file has no string list 200; the file after it has.
  TKVResourceFile* program = nullptr;
  ASSERT_EQ(TKVResourceFile::Open(Utf8(BinaryDir() + "/resources/Jotterine.rsrc"), program), kKVNoErr);
  TKVResourceFile* next = OpenRoundTrip();
  program->SetNext(next);
  TKVString255 s("kept");
  EXPECT_EQ(program->GetIndString(s, 200, 1, true), kKVErrResourceNotFound);
  EXPECT_EQ(std::string(s), "kept");
  EXPECT_EQ(program->GetIndString(s, 200, 1, false), kKVNoErr);
  EXPECT_EQ(std::string(s), "First");
}

TEST_F(ResourceFileTest, ClientsShareOneResource) {
  TKVResourceFile* file = OpenRoundTrip();
  TKVResource* a = nullptr;
  TKVResource* b = nullptr;
  ASSERT_EQ(file->GetOneResource(KVFourCC("DATA"), 205, a, true), kKVNoErr);
  ASSERT_EQ(file->GetOneResource(KVFourCC("DATA"), 205, b, true), kKVNoErr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->GetClients(), 2);
  a->ReleaseResource();
  SResRef* ref = nullptr;
  EXPECT_EQ(file->FindResource(*b, nullptr, nullptr, ref), kKVNoErr);  // still there
  EXPECT_EQ(DataOf(b), (Bytes{0xde, 0xad, 0xbe, 0xef, 0x00, 0xff}));
  b->ReleaseResource();  // the last client: destroyed, the reference forgets it
  TKVResource* again = nullptr;
  ASSERT_EQ(file->GetOneResource(KVFourCC("DATA"), 205, again, false), kKVNoErr);
  EXPECT_EQ(again->GetClients(), 1);
  EXPECT_EQ(again->GetSize(), 0u);  // not loaded
  again->ReleaseResource();
}

// A resource whose reference is marked changed in memory stays with its file: releasing it through
// the file answers 0x800100C6 and changes nothing, and its last client's release keeps it too.
TEST_F(ResourceFileTest, AResourceMarkedChangedIsNotReleased) {
  TKVResourceFile* file = OpenRoundTrip();
  ASSERT_NE(file, nullptr);
  TKVResource* res = nullptr;
  ASSERT_EQ(file->GetOneResource(KVFourCC("DATA"), 205, res, true), kKVNoErr);
  SResRef* ref = nullptr;
  ASSERT_EQ(file->FindResource(*res, nullptr, nullptr, ref), kKVNoErr);
  ref->fAttributes |= kKVResAttrChanged;
  for (bool destroy : {true, false}) {
    EXPECT_EQ(file->ReleaseResource(*res, destroy), 0x800100C6u) << destroy;
    EXPECT_EQ(ref->fResource, res);
    EXPECT_EQ(res->GetClients(), 1);
  }
  res->ReleaseResource();  // the last client
  EXPECT_EQ(ref->fResource, res);
  EXPECT_EQ(DataOf(res), (Bytes{0xde, 0xad, 0xbe, 0xef, 0x00, 0xff}));
  TKVResource* again = nullptr;
  ASSERT_EQ(file->GetOneResource(KVFourCC("DATA"), 205, again, true), kKVNoErr);
  EXPECT_EQ(again, res) << "the kept resource is handed out again, not read anew";
  // Once the mark is gone the file lets it go.
  ref->fAttributes &= std::uint8_t(~kKVResAttrChanged);
  again->ReleaseResource();
  EXPECT_EQ(ref->fResource, nullptr);
}

TEST_F(ResourceFileTest, DamagedFilesGiveAnErrorAndNoObject) {
  auto at32 = [](const Bytes& b, std::size_t i) {
    return (std::uint32_t(b[i]) << 24) | (std::uint32_t(b[i + 1]) << 16) | (std::uint32_t(b[i + 2]) << 8) |
           b[i + 3];
  };
  // The type list holds its count less one, then eight bytes a type.
  auto firstReference = [&](const Bytes& b) {
    const std::size_t types = ((std::size_t(b[at32(b, 4) + 28]) << 8) | b[at32(b, 4) + 29]) + 1;
    return at32(b, 4) + 28 + 2 + 8 * types;
  };
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
  } const cases[] = {
      {"truncated header", [](Bytes& b) { b.resize(10); }},
      {"truncated map", [](Bytes& b) { b.resize(b.size() - 5); }},
      {"map offset past the end", [](Bytes& b) { b[4] = 0x7f; }},
      {"data length past the end", [](Bytes& b) { b[8] = 0x7f; }},
      {"type list outside the map", [&](Bytes& b) { b[at32(b, 4) + 24] = 0x7f; }},
      {"reference list outside the map", [&](Bytes& b) { b[at32(b, 4) + 28 + 2 + 6] = 0x7f; }},
      // The first reference list follows the type list.
      {"data offset outside the data area", [&](Bytes& b) { b[firstReference(b) + 5] = 0x7f; }},
      {"name offset outside the names", [&](Bytes& b) { b[firstReference(b) + 2] = 0x7f; }},
      // The first resource (sorted: 'CURS' 202) starts the data area: claim a huge length.
      {"resource length past the data area", [](Bytes& b) { b[256] = 0x40; }},
  };
  for (const Case& c : cases) {
    TKVResourceFile* file = reinterpret_cast<TKVResourceFile*>(0x1);
    EXPECT_NE(TKVResourceFile::Open(Utf8(Damaged(c.damage)), file), kKVNoErr) << c.what;
    EXPECT_EQ(file, nullptr) << c.what;
  }
  TKVResourceFile* file = nullptr;
  EXPECT_EQ(TKVResourceFile::Open(Utf8("/nonexistent/x.rsrc"), file), kKVErrNotFound);

  // A named pipe: refused at once, not waited on for a writer.
  const std::string pipe = (ScratchRoot().string() + "/") + "pipe-" + std::to_string(::getpid()) + ".rsrc";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  scratch_.push_back(pipe);
  EXPECT_NE(TKVResourceFile::Open(Utf8(pipe), file), kKVNoErr);
  EXPECT_EQ(file, nullptr);
}

// A string length that claims more than its list holds.
TEST_F(ResourceFileTest, StringLengthsBeyondTheListAreRefused) {
  // STR# 200: make the first string's length byte run past the end of the list.
  Bytes good = FileBytes(kRoundTrip);
  std::size_t list = 0;
  for (std::size_t i = 256; i + 7 < good.size(); ++i)
    if (good[i] == 0 && good[i + 1] == 3 && good[i + 2] == 5 && good[i + 3] == 'F') {
      list = i;
      break;
    }
  ASSERT_NE(list, 0u);
  std::string bad = Damaged([&](Bytes& b) { b[list + 2] = 200; });
  TKVResourceFile* badFile = nullptr;
  ASSERT_EQ(TKVResourceFile::Open(Utf8(bad), badFile), kKVNoErr);
  TKVString255 s("kept");
  EXPECT_EQ(badFile->GetIndString(s, 200, 1, true), kKVErrEndOfFile);
  EXPECT_EQ(badFile->GetIndString(s, 200, 3, true), kKVErrResourceNotFound);  // skipping runs off the end
  EXPECT_EQ(std::string(s), "kept");
}

// A changed bit left in a file on disk is stale (nothing in memory waits to
// be written): the resource is released like any other and read again later.
TEST_F(ResourceFileTest, AChangedBitOnDiskDoesNotPinTheResource) {
  auto at32 = [](const Bytes& b, std::size_t i) {
    return (std::uint32_t(b[i]) << 24) | (std::uint32_t(b[i + 1]) << 16) | (std::uint32_t(b[i + 2]) << 8) |
           b[i + 3];
  };
  // References: 'CURS' 202, 'DATA' -206, 'DATA' 205, ...; mark the third changed.
  std::string path =
      Damaged([&](Bytes& b) { b[at32(b, 4) + 28 + 2 + 8 * 6 + 2 * 12 + 4] |= kKVResAttrChanged; });
  TKVResourceFile* file = nullptr;
  ASSERT_EQ(TKVResourceFile::Open(Utf8(path), file), kKVNoErr);
  TKVResource* res = nullptr;
  ASSERT_EQ(file->GetOneResource(KVFourCC("DATA"), 205, res, true), kKVNoErr);
  SResRef* ref = nullptr;
  ASSERT_EQ(file->FindResource(*res, nullptr, nullptr, ref), kKVNoErr);
  EXPECT_EQ(ref->fAttributes & kKVResAttrChanged, 0);
  res->ReleaseResource();  // the last client: freed, the reference forgets it
  EXPECT_EQ(ref->fResource, nullptr);
  TKVResource* again = nullptr;
  ASSERT_EQ(file->GetOneResource(KVFourCC("DATA"), 205, again, true), kKVNoErr);
  EXPECT_EQ(DataOf(again), (Bytes{0xde, 0xad, 0xbe, 0xef, 0x00, 0xff}));
  again->ReleaseResource();
}

// Reference lists that overlap (many types sharing one list) would make a small
// map describe a vast number of resources: refused.
TEST_F(ResourceFileTest, OverlappingReferenceListsAreRefused) {
  const std::uint32_t types = 300, refs = 300;
  Bytes map(28, 0);
  map[25] = 28;  // type list right after the map header
  map.push_back(std::uint8_t((types - 1) >> 8));
  map.push_back(std::uint8_t(types - 1));
  const std::uint32_t refList = 2 + 8 * types;
  for (std::uint32_t t = 0; t < types; ++t) {
    const std::uint8_t entry[8] = {'T',
                                   'Y',
                                   std::uint8_t(t >> 8),
                                   std::uint8_t(t),
                                   std::uint8_t((refs - 1) >> 8),
                                   std::uint8_t(refs - 1),
                                   std::uint8_t(refList >> 8),
                                   std::uint8_t(refList)};
    map.insert(map.end(), entry, entry + 8);
  }
  for (std::uint32_t k = 0; k < refs; ++k) {
    const std::uint8_t ref[12] = {std::uint8_t(k >> 8), std::uint8_t(k), 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0};
    map.insert(map.end(), ref, ref + 12);
  }
  const std::uint16_t names = std::uint16_t(map.size());
  map[26] = std::uint8_t(names >> 8);
  map[27] = std::uint8_t(names);
  // Header, a data area of one empty resource, then the map.
  Bytes file(20 + map.size(), 0);
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = std::uint8_t(v >> (24 - 8 * i));
  };
  put32(0, 16);
  put32(4, 20);
  put32(8, 4);
  put32(12, std::uint32_t(map.size()));
  std::copy(map.begin(), map.end(), file.begin() + 20);
  std::string path = Damaged([&](Bytes& b) { b = file; });
  TKVResourceFile* out = nullptr;
  EXPECT_EQ(TKVResourceFile::Open(Utf8(path), out), kKVErrFailed);
  EXPECT_EQ(out, nullptr);
}

// A resource made by hand for a file that has no reference to it is freed by
// its last release, not kept for ever.
TEST_F(ResourceFileTest, ResourceUnknownToItsFileIsFreedByItsLastRelease) {
  TKVResourceFile* file = OpenRoundTrip();
  ASSERT_NE(file, nullptr);
  TKVString255 name("loose");
  auto* loose = new TKVResource(nullptr, 16, 1, KVFourCC("LOOS"), name, *file);
  loose->AddClient();
  loose->ReleaseResource();  // leak-checked by the sanitizer build
}

// A client may hold a resource past its file's closing: the resource keeps its data, detached,
// and its last release frees it (once, and without asking the closed file).
TEST_F(ResourceFileTest, AResourceHeldPastItsFilesClosingIsFreedByItsLastRelease) {
  TKVResourceFile* file = OpenRoundTrip();
  ASSERT_NE(file, nullptr);
  TKVResource* res = nullptr;
  ASSERT_EQ(file->GetOneResource(KVFourCC("DATA"), 205, res, true), kKVNoErr);
  res->AddClient();
  TKVResourceFile::ShutDown();  // closes the file
  EXPECT_EQ(DataOf(res), (Bytes{0xde, 0xad, 0xbe, 0xef, 0x00, 0xff}));
  res->ReleaseResource();
  EXPECT_EQ(res->GetClients(), 1);
  EXPECT_EQ(DataOf(res), (Bytes{0xde, 0xad, 0xbe, 0xef, 0x00, 0xff}));
  res->ReleaseResource();  // freed here; the sanitizer build checks use after free and leaks
}

TEST_F(ResourceFileTest, ResourceStreamReadsBigEndian) {
  TKVResourceFile* file = OpenRoundTrip();
  TKVResource* res = nullptr;
  ASSERT_EQ(file->GetOneResource(KVFourCC("DATA"), 205, res, true), kKVNoErr);
  {
    TKVResourceStream stream(*res);
    EXPECT_EQ(stream.GetResource(), res);
    EXPECT_EQ(std::uint32_t(stream.ReadLong()), 0xdeadbeefu);
    EXPECT_EQ(stream.ReadShort(), 0x00ff);
    EXPECT_EQ(stream.ReadShort(), 0);  // past the end
    EXPECT_TRUE(stream.fail());
  }
  res->ReleaseResource();
}

// Changing a resource's bytes marks its reference changed, so a release through the file says so
// instead of dropping the change; reading, or a write that lands nothing, leaves it releasable.
TEST_F(ResourceFileTest, ChangingTheBytesMarksTheResourceChanged) {
  struct Case {
    char const* what;
    void (*touch)(TKVResource&);
    bool changed;
  } const cases[] = {
      {"read only", [](TKVResource& r) { TKVResourceStream(r).ReadLong(); }, false},
      {"written through its stream", [](TKVResource& r) { TKVResourceStream(r).WriteShort(0x1234); }, true},
      {"a write past the end",
       [](TKVResource& r) {
         TKVResourceStream s(r);
         s.seek(0, TKViostream::end);
         s.WriteLong(1);
       },
       false},
      {"changed in place and marked",
       [](TKVResource& r) {
         static_cast<unsigned char*>(r.GetData())[0] = 0;
         r.MarkChanged();
       },
       true},
  };
  for (auto const& c : cases) {
    TKVResourceFile* file = OpenRoundTrip();
    ASSERT_NE(file, nullptr);
    TKVResource* res = nullptr;
    ASSERT_EQ(file->GetOneResource(KVFourCC("DATA"), 205, res, true), kKVNoErr);
    c.touch(*res);
    EXPECT_EQ(file->ReleaseResource(*res, false), c.changed ? 0x800100C6u : kKVNoErr) << c.what;
    if (c.changed) res->ReleaseResource();  // kept by its file, freed with it
    else delete res;                        // released without destroying: the caller frees it
  }
}

}  // namespace
