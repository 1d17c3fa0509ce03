// The shell's small services: simple file access and its error codes, volumes and folders as
// paths, pixel maps, the name-sort comparison and the key monitor.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <sys/xattr.h>

#include "MenuTestSupport.h"
#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "app/files/DocumentLocations.h"
#include "documents/files/EzFiles.h"
#include "app/core/Pixmaps.h"
#include "app/core/SelectionRect.h"
#include "app/core/SmallUtilities.h"
#include "app/core/Volumes.h"
#include "app/core/WaitingList.h"
#include "app/base/ShellGlobals.h"
#include "TestPaths.h"
#include "framework/ItemFactory.h"
#include "kvcore/files/KVFile.h"
#include "picture/model/Canvas.h"
#include "platform/surfaces/CurrentPort.h"

namespace {

using menutest::PStr;

// Counts the settings file's writes: each ends in the rename of its temp file.
int g_settings_writes = 0;
int CountingRename(const char* from, const char* to) {
  ++g_settings_writes;
  return ::rename(from, to);
}

class ShellFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = ScratchRoot() / ("jot_ez_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Dir() const { return dir_.string(); }
  APIFileInfo Info(const std::string& name) {
    TKVFile* f = nullptr;
    TKVFile::Create(&f);
    TKVStringUTF8 p;
    p.FromCPtr((dir_ / name).c_str());
    f->SetWithFullPathName(p, false);
    APIFileInfo info;
    f->GetFileInfo(info);
    f->Release();
    return info;
  }
  // A new settings file `name` in the scratch folder, open, with no icon waiting and its writes
  // counted from here; -1 when it cannot be made.
  std::int16_t OpenCountedSettings(const std::string& name) {
    platform::ResourceStore& store = platform::ResourceStore::Instance();
    const std::string settings = (dir_ / name).string();
    if (store.CreateFile(settings) != 0) return -1;
    const std::int16_t file = store.OpenFile(settings);
    init_waiting_list();
    static const platform::AtomicWriteIO counting{platform::GetAtomicWriteIO().write,
                                                  platform::GetAtomicWriteIO().fsync,
                                                  platform::GetAtomicWriteIO().close, CountingRename};
    platform::SetAtomicWriteIO(&counting);
    g_settings_writes = 0;
    return file;
  }
  std::filesystem::path dir_;
};

TEST_F(ShellFilesTest, AMissingFileIsNotOpenedForReadingButMadeForWriting) {
  EXPECT_EQ(ezopen(PStr("missing"), Dir(), kEzRead), nullptr);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "missing"));

  EzFile* f = ezopen(PStr("missing"), Dir(), kEzReadWrite);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::filesystem::file_size(dir_ / "missing"), 0u);
  ezseek(f, 4);
  EXPECT_EQ(ezwrite(f, "abcd", 4), kEzNoErr);
  char back[8] = {};
  ezseek(f, 4);
  EXPECT_EQ(ezread(f, back, 4), kEzNoErr);
  EXPECT_EQ(std::string(back, 4), "abcd");
  EXPECT_EQ(ezread(f, back, 1), kEzEOF);
  EXPECT_EQ(ezseteof(f, 2), kEzNoErr);
  EXPECT_EQ(ezclose(f), kEzNoErr);
  EXPECT_EQ(std::filesystem::file_size(dir_ / "missing"), 2u);
}

TEST_F(ShellFilesTest, ReadOnlyBlocksRefuseWritesAndNamesCannotLeaveTheFolder) {
  std::ofstream(dir_ / "data") << "1234";
  EzFile* f = ezopen(PStr("data"), Dir(), kEzRead);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(ezwrite(f, "x", 1), kEzPermission);
  EXPECT_EQ(ezseteof(f, 0), kEzPermission);
  EXPECT_EQ(ezclose(f), kEzNoErr);
  for (const char* name : {"../escape", "a/b", "..", ""}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ezopen(PStr(name), Dir(), kEzReadWrite), nullptr);
    EXPECT_EQ(ezmake(PStr(name), Dir(), 0, 0), kEzBadName);
  }
  struct Case {
    int error;
    short code;
  } const codes[] = {{ENOENT, -43}, {ETXTBSY, -49}, {EACCES, -54}, {EROFS, -54}, {ENOSPC, -34}, {EIO, -36}};
  for (const Case& c : codes) EXPECT_EQ(ez_error(c.error), c.code) << c.error;
}

TEST_F(ShellFilesTest, MakingAFileAgainKeepsItsTypeAndCreator) {
  const std::uint32_t type = KVFourCC("FRMS"), creator = KVFourCC("QLRD");
  ASSERT_EQ(ezmake(PStr("stack"), Dir(), type, creator), kEzNoErr);
  if (Info("stack").fType != type) GTEST_SKIP() << "this file system keeps no file types";
  std::ofstream(dir_ / "stack", std::ios::app) << "old data";
  ASSERT_EQ(ezmake(PStr("stack"), Dir(), KVFourCC("TEXT"), KVFourCC("ABCD")), kEzNoErr);
  EXPECT_EQ(Info("stack").fType, type);
  EXPECT_EQ(Info("stack").fCreator, creator);
  EXPECT_EQ(std::filesystem::file_size(dir_ / "stack"), 0u);
}

TEST_F(ShellFilesTest, FoldersAndVolumesAreAskedByPath) {
  std::ofstream(dir_ / "plain") << "x";
  std::filesystem::create_directory(dir_ / "sub");
  short volume = 1;
  std::string folder;
  EXPECT_FALSE(get_subdir_info(PStr("plain"), volume, folder, Dir()));
  EXPECT_EQ(volume, kNoSubfolderVolume);
  EXPECT_FALSE(get_subdir_info(PStr("nothing"), volume, folder, Dir()));
  EXPECT_TRUE(get_subdir_info(PStr("sub"), volume, folder, Dir()));
  EXPECT_EQ(folder, (dir_ / "sub").string());
  EXPECT_GT(volume_size(Dir()), 0);
  EXPECT_GE(free_space(Dir()), 0);
  EXPECT_LE(free_space(Dir()), volume_size(Dir()));
  EXPECT_LT(volume_size((dir_ / "nothing").string()), 0);
  EXPECT_FALSE(is_locked_by_hw(Dir()));
  EXPECT_EQ(flush_volume((dir_ / "plain").string()), kEzNoErr);
  EXPECT_EQ(flush_volume((dir_ / "nothing").string()), kEzNotFound);
}

// A document's file and folder as paths: a saved one, one never saved, one whose folder went, and
// deleting the file, which is then gone while its folder stays.
TEST_F(ShellFilesTest, ADocumentsFileAndFolderAreFoundByPath) {
  std::filesystem::create_directory(dir_ / "docs");
  std::ofstream(dir_ / "docs" / "saved.jot") << "x";
  const std::string docs = (dir_ / "docs").string() + "/";
  struct Case {
    const char* what;
    std::string folder;
    const char* name;
    short ref, parent, spec;
  } const cases[] = {
      {"saved", docs, "saved.jot", kEzNoErr, kEzNoErr, kEzNoErr},
      {"never saved", docs, "Untitled-1", kEzNotFound, kEzNoErr, kEzNotFound},
      {"folder gone", (dir_ / "gone").string() + "/", "saved.jot", kEzNotFound, kLocationNoFolder,
       kLocationNoFolder},
      {"a name that climbs out", docs, "../docs/saved.jot", kEzNoErr, kEzNoErr, kEzBadName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    canvas doc;
    doc.setPathPOSIX(TKVStringUTF8(c.folder.c_str()));
    doc.setFileName(TKVStringUTF8(c.name));
    std::string ref = "untouched", parent = "untouched", spec = "untouched", full;
    EXPECT_EQ(getCanvasFSRef(&doc, &ref), c.ref);
    EXPECT_EQ(ref, c.ref == kEzNoErr ? c.folder + c.name : "untouched");
    EXPECT_EQ(getCanvasParentFSRef(&doc, &parent), c.parent);
    EXPECT_EQ(parent, c.parent == kEzNoErr ? c.folder : "untouched");
    EXPECT_EQ(getCanvasFSSpec(&doc, &spec), c.spec);
    if (c.spec == kEzNoErr || c.spec == kEzNotFound) {
      EXPECT_EQ(spec, c.folder + c.name);
    }
    EXPECT_EQ(getCanvasFSSpecUsingPath(&doc, &full), kEzNoErr);
    EXPECT_EQ(full, c.folder + c.name);
  }
  std::string out;
  EXPECT_EQ(getCanvasFSRef(nullptr, &out), kLocationBadParam);
  EXPECT_EQ(getCanvasFSSpec(nullptr, &out), kLocationBadParam);

  canvas doc;
  doc.setFileName(TKVStringUTF8("saved.jot"));
  EXPECT_EQ(setCanvasParentFromFSSpec(&doc, (dir_ / "nothing").string()), kLocationNoFolder);
  EXPECT_EQ(std::string(doc.getPathPOSIX()), "");  // a refused folder changes nothing
  EXPECT_EQ(setCanvasParentFromFSSpec(&doc, (dir_ / "docs").string()), kEzNoErr);
  EXPECT_EQ(std::string(doc.getPathPOSIX()), docs);
  EXPECT_EQ(delete_canvas_file(doc), kEzNoErr);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "docs" / "saved.jot"));
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "docs"));
  EXPECT_EQ(delete_canvas_file(doc), kEzNotFound);
}

TEST_F(ShellFilesTest, PlugInIconsAreNumberedFromOneInTheSettingsFile) {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  const std::string settings = (dir_ / "Settings").string();
  ASSERT_EQ(store.CreateFile(settings), 0);
  const std::int16_t file = store.OpenFile(settings);
  ASSERT_NE(file, -1);
  const platform::ResType icon_type = platform::MakeResType("QZBI");
  {
    platform::CurrentResourceFileScope scope(file);
    store.Add({9, 9, 9}, icon_type, 1, std::string("left over"));  // from an earlier run
    store.UpdateFile(file);
  }
  ScopedRestore<short> app(application_rsrcid);
  application_rsrcid = store.OpenFile(BinaryDir() + "/resources/Jotterine.rsrc");
  ASSERT_NE(application_rsrcid, -1);
  init_waiting_list();

  const std::vector<std::uint8_t> own = {1, 2, 3, 4};
  add_icon_to_waiting_list(file, &own, true, PStr("Bevel World"));
  add_icon_to_waiting_list(file, nullptr, false, PStr("Liquid Lens"));
  ASSERT_EQ(waiting_list().size(), 2u);
  EXPECT_TRUE(waiting_list()[0].flag);
  EXPECT_EQ(menutest::str(waiting_list()[1].name), "Liquid Lens");
  {
    platform::CurrentResourceFileScope scope(file);
    platform::ResourceHandle first = store.GetOne(icon_type, 1);
    platform::ResourceHandle second = store.GetOne(icon_type, 2);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->data, own);
    EXPECT_EQ(first->name(), "Bevel World");
    EXPECT_EQ(second->name(), "Liquid Lens");
    EXPECT_EQ(second->data.size(), 8u + 32 * 32 * 4);  // the program's own icon: a 32 x 32 pic buffer
  }
  store.CloseFile(application_rsrcid);
  store.CloseFile(file);
  init_waiting_list();
}

// The plug-ins register alike every run: records that hold their icons already leave the settings
// file unwritten; an icon that changed is written again.
TEST_F(ShellFilesTest, PlugInIconsAlreadyInTheSettingsFileAreNotWrittenAgain) {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  const std::string settings = (dir_ / "Settings").string();
  ASSERT_EQ(store.CreateFile(settings), 0);
  ScopedRestore<short> app(application_rsrcid);
  application_rsrcid = store.OpenFile(BinaryDir() + "/resources/Jotterine.rsrc");
  ASSERT_NE(application_rsrcid, -1);
  const platform::AtomicWriteIO& system = platform::GetAtomicWriteIO();
  const platform::AtomicWriteIO counting{system.write, system.fsync, system.close, CountingRename};
  platform::SetAtomicWriteIO(&counting);
  const std::vector<std::uint8_t> own = {1, 2, 3, 4}, changed = {5, 6};
  const struct {
    const std::vector<std::uint8_t>* first;
    bool written;
  } runs[] = {{&own, true}, {&own, false}, {&changed, true}};
  for (const auto& run : runs) {
    SCOPED_TRACE(testing::Message() << "run " << (&run - runs + 1));
    const std::int16_t file = store.OpenFile(settings);
    ASSERT_NE(file, -1);
    g_settings_writes = 0;
    init_waiting_list();
    add_icon_to_waiting_list(file, run.first, true, PStr("Bevel World"));
    add_icon_to_waiting_list(file, nullptr, false, PStr("Liquid Lens"));
    ASSERT_EQ(store.CloseFile(file), 0);
    EXPECT_EQ(g_settings_writes > 0, run.written);
    ASSERT_EQ(waiting_list().size(), 2u);
    EXPECT_EQ(waiting_list()[0].icon, *run.first);
  }
  platform::SetAtomicWriteIO(nullptr);
  const std::int16_t file = store.OpenFile(settings);
  {
    platform::CurrentResourceFileScope scope(file);
    platform::ResourceHandle first = store.GetOne(platform::MakeResType("QZBI"), 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->data, changed);
    EXPECT_EQ(first->name(), "Bevel World");
    EXPECT_EQ(store.CountOne(platform::MakeResType("QZBI")), 2);
  }
  store.CloseFile(file);
  store.CloseFile(application_rsrcid);
  init_waiting_list();
}

// Icons added together (the plug-ins registering at start-up) reach the settings file in one
// write, and the file holds the same bytes as when each was written as it came.
TEST_F(ShellFilesTest, PlugInIconsAddedTogetherAreWrittenInOneGo) {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  ScopedRestore<short> app(application_rsrcid);
  application_rsrcid = store.OpenFile(BinaryDir() + "/resources/Jotterine.rsrc");
  ASSERT_NE(application_rsrcid, -1);
  const std::vector<std::uint8_t> own = {1, 2, 3, 4};
  auto add_three = [&](std::int16_t file) {
    add_icon_to_waiting_list(file, &own, true, PStr("Bevel World"));
    add_icon_to_waiting_list(file, nullptr, false, PStr("Liquid Lens"));
    add_icon_to_waiting_list(file, &own, false, PStr("Glass Distortion"));
  };
  std::string bytes[2];
  for (const bool together : {false, true}) {
    SCOPED_TRACE(together ? "together" : "one by one");
    const std::string settings = (dir_ / (together ? "Together" : "OneByOne")).string();
    const std::int16_t file = OpenCountedSettings(together ? "Together" : "OneByOne");
    ASSERT_NE(file, -1);
    if (together) {
      const IconRecordsTogether icons;
      add_three(file);
      EXPECT_EQ(g_settings_writes, 0) << "nothing written before the last icon has come";
    } else {
      add_three(file);
    }
    EXPECT_EQ(g_settings_writes, together ? 1 : 3);
    platform::SetAtomicWriteIO(nullptr);
    ASSERT_EQ(waiting_list().size(), 3u);
    ASSERT_EQ(store.CloseFile(file), 0);
    std::ifstream in(settings, std::ios::binary);
    bytes[together] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  EXPECT_FALSE(bytes[0].empty());
  EXPECT_EQ(bytes[0], bytes[1]);
  store.CloseFile(application_rsrcid);
  init_waiting_list();
}

// Icons a hold keeps for later are not written when it ends: the first write of their file, or
// the call that writes what waits, carries them, once.
TEST_F(ShellFilesTest, PlugInIconsKeptForLaterWaitForTheirWrite) {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  ScopedRestore<short> app(application_rsrcid);
  application_rsrcid = store.OpenFile(BinaryDir() + "/resources/Jotterine.rsrc");
  ASSERT_NE(application_rsrcid, -1);
  const std::vector<std::uint8_t> own = {1, 2, 3, 4};
  for (const bool another_comes : {false, true}) {
    SCOPED_TRACE(another_comes ? "another icon comes first" : "only the kept ones");
    const std::string settings = (dir_ / (another_comes ? "Another" : "Kept")).string();
    const std::int16_t file = OpenCountedSettings(another_comes ? "Another" : "Kept");
    ASSERT_NE(file, -1);
    {
      IconRecordsTogether icons;
      icons.keep_for_later();
      add_icon_to_waiting_list(file, &own, true, PStr("Bevel World"));
      add_icon_to_waiting_list(file, nullptr, false, PStr("Liquid Lens"));
    }
    EXPECT_EQ(g_settings_writes, 0) << "nothing written when the hold ends";
    if (another_comes) add_icon_to_waiting_list(file, &own, false, PStr("Glass Distortion"));
    EXPECT_EQ(g_settings_writes, another_comes ? 1 : 0);
    write_waiting_icon_records();
    EXPECT_EQ(g_settings_writes, 1) << "the file written once with every record";
    platform::SetAtomicWriteIO(nullptr);
    ASSERT_EQ(store.CloseFile(file), 0);
    const std::int16_t again = store.OpenFile(settings);
    ASSERT_NE(again, -1);
    {
      platform::CurrentResourceFileScope scope(again);
      EXPECT_EQ(store.CountOne(platform::MakeResType("QZBI")), another_comes ? 3 : 2);
    }
    store.CloseFile(again);
  }
  store.CloseFile(application_rsrcid);
  init_waiting_list();
}

TEST(Pixmaps, MapsHaveTheirBoundsRowBytesAndGreyTable) {
  PixMap* empty_rows = make_pixmap(0, 10);
  ASSERT_NE(empty_rows, nullptr);
  EXPECT_EQ(empty_rows->bounds.bottom, 0);
  EXPECT_EQ(empty_rows->bounds.right, 10);
  EXPECT_EQ(empty_rows->rowBytes, 40 | 0x8000);
  free_pixmap(&empty_rows);
  EXPECT_EQ(empty_rows, nullptr);
  free_pixmap(&empty_rows);  // nothing for none

  PixMap* map = make_pixmap(3, 5);
  ASSERT_NE(map, nullptr);
  static_cast<std::uint32_t*>(map->baseAddr)[3 * 5 - 1] = 0xFF00FF00;  // the last pixel is there
  free_pixmap(&map);

  PixMap* grey = make_empty_8_bit_pixmap();
  ASSERT_NE(grey, nullptr);
  ASSERT_EQ(grey->pmTable->table.size(), 256u);
  EXPECT_EQ(grey->pmTable->size, 255);
  EXPECT_EQ(grey->pmTable->table[255].red, 0xFFFF);
  EXPECT_EQ(grey->pmTable->table[1].blue, 257);
  char pixels[12];
  dummy_up_8_bit_pixmap(&grey, 2, 6, pixels);
  EXPECT_EQ(grey->rowBytes, 6 | 0x8000);
  free_pixmap(&grey);

  platform::Window* before = platform::currentPort();
  GDHandle device = enter_mode();
  EXPECT_NE(platform::currentPort(), before);
  EXPECT_EQ(device->map.rowBytes, 0xBE80);
  leave_mode(device);
  EXPECT_EQ(platform::currentPort(), before);
}

TEST(NameSort, SignedBytesThenLength) {
  ScopedRestore<std::string> block(pascal_gtr_name_array);
  pascal_gtr_name_array = std::string(
      "\x03"
      "abc"
      "\x02"
      "ab"
      "\x02"
      "ab"
      "\x01"
      "\xE9",
      11);
  short abc = 0, ab = 4, ab2 = 7, accent = 10;
  EXPECT_TRUE(pascal_gtr(&abc, &ab));
  EXPECT_FALSE(pascal_gtr(&ab, &abc));
  EXPECT_FALSE(pascal_gtr(&ab, &ab2));
  EXPECT_FALSE(pascal_gtr(&accent, &ab));  // 0xE9 is negative as a signed byte
  short outside = 200;
  EXPECT_FALSE(pascal_gtr(&outside, &ab));
}

TEST(SmallServices, KeysAreSingleBytesAndOnlyTheKnownSystemTagsAreKept) {
  EXPECT_TRUE(CKeyMonitor::instance().isSingle('a'));
  EXPECT_TRUE(CKeyMonitor::instance().isSingle(0x82));
  struct Case {
    const char* tag;
    bool kept;
  } const tags[] = {{"mac", true}, {"mac-leopard", true}, {"mac-tiger", false}, {"win", false}, {"", false}};
  for (const Case& c : tags) EXPECT_EQ(Vonti::Tessary::Framework::checkOS(c.tag), c.kept) << c.tag;
  EXPECT_FALSE(ShowPoof(Point{10, 10}, 32));
  EXPECT_FLOAT_EQ(Vonti::Tessary::Math::deg2rad(180), 3.14159265f);
  EXPECT_FLOAT_EQ(Vonti::Tessary::Math::rad2deg(3.14159265f), 180);
  unsigned char name[256];
  w2pstrcpy(name, L"Layer 1");
  EXPECT_EQ(p2string(name), "Layer 1");
  EXPECT_EQ(p2wstring(name), L"Layer 1");
}

TEST(SelectionRectangle, EdgesMayReachTheDocumentsOwnAndFieldsGoAsFarAsItsSize) {
  struct Case {
    const char* what;
    Rect r;
    short height, width;
    bool accepted;
  } const cases[] = {
      {"bottom equal to top", {10, 10, 10, 50}, 100, 100, false},
      {"right equal to left", {10, 10, 50, 10}, 100, 100, false},
      {"right edge on the width", {0, 0, 50, 100}, 100, 100, true},
      {"bottom edge on the height", {0, 0, 100, 50}, 100, 100, true},
      {"one past the width", {0, 0, 50, 101}, 100, 100, false},
      {"above the top", {-1, 0, 50, 50}, 100, 100, false},
      {"a large document beyond 10000", {12000, 15000, 16382, 16382}, 16382, 16382, true},
  };
  for (const Case& c : cases) EXPECT_EQ(sel_rect_acceptable(c.r, c.height, c.width), c.accepted) << c.what;
}

}  // namespace
