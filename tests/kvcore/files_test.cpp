#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "file_fixture.h"
#include "kvcore/files/KVFile.h"

namespace {

TEST(FileNames, PartsOfAPath) {
  struct Case {
    const char* path;
    bool folder;
    const char* pathName;
    const char* fileName;
    const char* baseName;
    const char* extension;
  } const cases[] = {
      {"/x/y/pic.old.jpg", false, "/x/y/", "pic.old.jpg", "pic.old", "jpg"},
      {"/x/y.d/file", false, "/x/y.d/", "file", "file", ""},
      {"/x/y/", true, "/x/y/", "y", "y", ""},
      {"/b.txt", false, "/", "/b.txt", "/b", "txt"},
      {"bare.txt", false, "", "bare.txt", "bare", "txt"},
  };
  for (const Case& c : cases) {
    FileHandle f(c.path, c.folder);
    TKVStringUTF8 out;
    f->GetPathName(out);
    EXPECT_EQ(Str(out), c.pathName) << c.path;
    f->GetFileName(out);
    EXPECT_EQ(Str(out), c.fileName) << c.path;
    f->GetBaseName(out);
    EXPECT_EQ(Str(out), c.baseName) << c.path;
    f->GetExtension(out);
    EXPECT_EQ(Str(out), c.extension) << c.path;
  }
}

TEST(FileNames, ChangingNames) {
  struct Case {
    const char* path;
    const char* extension;
    const char* result;
  } const extensions[] = {
      {"/x/pic.jpg", "png", "/x/pic.png"},
      {"/x/pic", "png", "/x/pic.png"},
      {"/x.y/pic", "png", "/x.y/pic.png"},
      // A base name is cut to 31 characters to make room for the extension.
      {"/x/a-very-long-base-name-of-more-than-31.jpg", "png", "/x/a-very-long-base-name-of-more-t.png"},
  };
  for (const Case& c : extensions) {
    FileHandle f(c.path);
    f->SetExtension(U8(c.extension));
    TKVStringUTF8 out;
    f->GetFileFullPathName(out);
    EXPECT_EQ(Str(out), c.result);
  }

  FileHandle f("/x/old.txt");
  f->SetBaseName(U8("new"));
  TKVStringUTF8 out;
  f->GetFileFullPathName(out);
  EXPECT_EQ(Str(out), "/x/new.txt");  // the extension stays

  TKVStringUTF8 dirty = U8("C:\\a\\b:c");
  TKVFile::CleanPathName(dirty);
  EXPECT_EQ(Str(dirty), "C//a/b/c");
  TKVStringUTF8 path = U8("/a/b/c.txt");
  TKVFile::JustPathFromPathName(path);
  EXPECT_EQ(Str(path), "/a/b/");
  TKVStringUTF8 none = U8("name");
  TKVFile::JustPathFromPathName(none);
  EXPECT_EQ(Str(none), "");
}

TEST(FileNames, RelativeNames) {
  FileHandle f("/a/B/c.txt");
  TKVStringUTF8 rel;
  f->GetRelativeFileName(rel, U8("/a/b/"));  // compared ignoring case
  EXPECT_EQ(Str(rel), "/c.txt");
  f->GetRelativeFileName(rel, U8("/other/"));
  EXPECT_EQ(Str(rel), "/a/B/c.txt");

  TKVStringUTF8 r = U8("/sub/d.txt");
  f->SetWithRelativeFileName(r, U8("/base/"), false);
  TKVStringUTF8 out;
  f->GetFileFullPathName(out);
  EXPECT_EQ(Str(out), "/base/sub/d.txt");

  FileHandle g("/q/x.txt");
  EXPECT_TRUE(f->IsSameAs(*g.p) == false);
  FileHandle h("/base/sub/d.txt");
  EXPECT_TRUE(f->IsSameAs(*h.p));
}

TEST(FileTypes, PlatformCodesAndTheTypeList) {
  TKVFileType jpeg(7, "JPEG image");
  EXPECT_TRUE(jpeg.AddPlatformType(KVFourCC("JPEG")));
  EXPECT_TRUE(jpeg.AddPlatformType(KVFourCC("JPEG")));
  EXPECT_EQ(jpeg.CountPlatformTypes(), 1u);
  EXPECT_TRUE(jpeg.AddPlatformType(KVFourCC(".JPG")));
  TKVFileType text(3, "Text");
  TKVFileTypeList list;
  ASSERT_TRUE(list.AddElem(text));
  ASSERT_TRUE(list.AddElem(jpeg));
  EXPECT_EQ(list.FindKVFileTypeByID(7)->GetID(), 7u);
  EXPECT_EQ(list.FindKVFileTypeByID(8), nullptr);
  EXPECT_EQ(list.FindKVFileTypeThatContainsPlatformType(KVFourCC(".JPG"))->GetID(), 7u);

  FileHandle f("/nowhere/a.jpg");
  unsigned long id = 0;
  EXPECT_EQ(f->GetKVFileType(id), kKVErrNotOpen);  // no list installed
  TKVFileType::SetAllTypes(&list);
  EXPECT_EQ(f->GetKVFileType(id), kKVErrNotOpen);  // a missing file is '????'
  EXPECT_EQ(f->SetKVFileType(99), kKVErrNotOpen);
  TKVFileType::SetAllTypes(nullptr);
}

TEST(FileTypes, ExtensionCodes) {
  struct Case {
    const char* path;
    std::uint32_t code;
  } const cases[] = {
      {"/x/a.tiff", 0}, {"/x.y/a", 0}, {"/x/a.Gif", KVFourCC(".GIF")}, {"/x/a.jpg", KVFourCC(".JPG")},
      {"/x/a.", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ExtractFileExtension(U8(c.path)), c.code) << c.path;
}

class Files : public ScratchFolder {
 protected:
  bool XattrsWork() {
    std::string probe = Write("probe", "");
    return ::setxattr(probe.c_str(), "user.jotterine.probe", "x", 1, 0) == 0;
  }
};

TEST_F(Files, NewFilesAndTheirTypes) {
  TKVFile* raw = nullptr;
  TKVFile::Create(&raw, 0, 0);
  APIFileInfo info;
  raw->CurrentFileInfo(info);
  EXPECT_EQ(info.fCreator, KVFourCC("KVRE"));
  EXPECT_EQ(info.fType, KVFourCC("TEXT"));
  raw->Release();

  FileHandle missing(Path("none.bin"));
  unsigned long type = 0;
  EXPECT_EQ(missing->GetPlatformFileType(type), kKVNoErr);
  EXPECT_EQ(type, KVFourCC("????"));

  FileHandle jpg(Write("photo.JPG", "x"));
  jpg->GetPlatformFileType(type);
  EXPECT_EQ(type, KVFourCC("JPEG"));  // from the extension
}

TEST_F(Files, TypeAndCreatorKeptInExtendedAttributes) {
  if (!XattrsWork()) GTEST_SKIP() << "the temp folder's file system has no user extended attributes";
  FileHandle f(Write("doc.dat", "x"));
  EXPECT_EQ(f->SetPlatformFileType(KVFourCC("ABCD")), kKVNoErr);
  FileHandle again(Path("doc.dat"));
  unsigned long type = 0;
  again->GetPlatformFileType(type);
  EXPECT_EQ(type, KVFourCC("ABCD"));

  APIFileInfo info;
  ASSERT_EQ(again->GetFileInfo(info), kKVNoErr);
  info.fCreator = KVFourCC("WXYZ");
  info.fModified.fSeconds = 1000000000;
  ASSERT_EQ(again->SetFileInfo(info), kKVNoErr);
  FileHandle third(Path("doc.dat"));
  APIFileInfo back;
  ASSERT_EQ(third->GetFileInfo(back), kKVNoErr);
  EXPECT_EQ(back.fCreator, KVFourCC("WXYZ"));
  EXPECT_EQ(back.fType, KVFourCC("ABCD"));
  EXPECT_EQ(back.fModified.fSeconds, 1000000000u);
}

// The library's type identifiers go through the installed list of all types:
// a file's platform type finds its entry, and setting an identifier writes the
// entry's first platform type unless the file already has one of its types.
// Three library types installed as the list of all types for the scope; the list before is restored.
class LibraryTypesScope {
 public:
  LibraryTypesScope() : previous_(TKVFileType::GetAllTypes()) {
    jpeg_.AddPlatformType(KVFourCC("JPEG"));
    png_.AddPlatformType(KVFourCC("PNGf"));
    EXPECT_TRUE(list_.AddElem(jpeg_));
    EXPECT_TRUE(list_.AddElem(png_));
    EXPECT_TRUE(list_.AddElem(anything_));
    TKVFileType::SetAllTypes(&list_);
  }
  ~LibraryTypesScope() { TKVFileType::SetAllTypes(previous_); }
  LibraryTypesScope(const LibraryTypesScope&) = delete;
  LibraryTypesScope& operator=(const LibraryTypesScope&) = delete;

 private:
  TKVFileTypeList* previous_;
  TKVFileType jpeg_{7, "JPEG image"}, png_{8, "PNG image"}, anything_{9, "Any"};
  TKVFileTypeList list_;
};

TEST_F(Files, LibraryTypesThroughTheListOfAllTypes) {
  LibraryTypesScope types;
  FileHandle photo(Write("photo.jpg", "x"));
  unsigned long id = 0;
  EXPECT_EQ(photo->GetKVFileType(id), kKVNoErr);
  EXPECT_EQ(id, 7u);
  EXPECT_EQ(photo->SetKVFileType(7), kKVNoErr);  // already a JPEG: nothing written
  EXPECT_EQ(photo->SetKVFileType(9), kKVNoErr);  // a type without codes accepts any file
  unsigned long type = 0;
  photo->GetPlatformFileType(type);
  EXPECT_EQ(type, KVFourCC("JPEG"));
}

TEST_F(Files, LibraryTypeWrittenToTheAttributeOutranksTheExtension) {
  if (!XattrsWork()) GTEST_SKIP() << "the temp folder's file system has no user extended attributes";
  LibraryTypesScope types;
  FileHandle photo(Write("photo.jpg", "x"));
  EXPECT_EQ(photo->SetKVFileType(8), kKVNoErr);
  FileHandle again(Path("photo.jpg"));
  unsigned long type = 0, id = 0;
  again->GetPlatformFileType(type);
  EXPECT_EQ(type, KVFourCC("PNGf"));
  EXPECT_EQ(again->GetKVFileType(id), kKVNoErr);
  EXPECT_EQ(id, 8u);
}

TEST_F(Files, InformationFromTheDisk) {
  FileHandle f(Write("a.txt", "hello"));
  APIFileInfo info;
  ASSERT_EQ(f->GetFileInfo(info), kKVNoErr);
  EXPECT_EQ(info.fDataSize, 5u);
  EXPECT_EQ(info.fIsFolder, 0);
  EXPECT_EQ(info.fReadOnly, 0);
  info.fReadOnly = 1;
  ASSERT_EQ(f->SetFileInfo(info), kKVNoErr);
  struct stat st {};
  ::stat(Path("a.txt").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0222, 0u);
  ASSERT_EQ(f->GetFileInfo(info), kKVNoErr);
  EXPECT_EQ(info.fReadOnly, 1);

  FileHandle hidden(Write(".hidden", ""));
  hidden->GetFileInfo(info);
  EXPECT_EQ(info.fInvisible, 1);
  FileHandle folder(root_.string(), true);
  folder->GetFileInfo(info);
  EXPECT_EQ(info.fIsFolder, 1);
  EXPECT_EQ(info.fType, 0u);
  EXPECT_TRUE(folder->IsValidDirectory());
  FileHandle svn(Path(".svn"), true);
  EXPECT_FALSE(svn->IsValidDirectory());
  EXPECT_FALSE(f->IsValidDirectory());
  FileHandle bad(Path("nothing"));
  EXPECT_EQ(bad->GetFileInfo(info), kKVErrNotFound);
}

TEST_F(Files, ReadWriteAndSeek) {
  FileHandle f(Path("data.bin"));
  char buf[16];
  unsigned long n = 99;
  EXPECT_EQ(f->Read(buf, 4, &n), kKVErrNotOpen);
  EXPECT_EQ(f->Write("x", 1, &n), kKVErrNotOpen);
  EXPECT_EQ(f->Seek(0, IKVFile::kFromStart), kKVErrNotOpen);
  EXPECT_EQ(f->Close(), kKVNoErr);

  ASSERT_EQ(f->CreateOnDisk(), kKVNoErr);
  EXPECT_NE(f->CreateOnDisk(), kKVNoErr);  // never over an existing file
  ASSERT_EQ(f->Open(), kKVNoErr);
  EXPECT_EQ(f->Seek(100, IKVFile::kFromStart), kKVNoErr);  // grows the file
  unsigned long size = 0, pos = 0;
  f->GetSize(size);
  f->GetPosition(pos);
  EXPECT_EQ(size, 100u);
  EXPECT_EQ(pos, 100u);
  EXPECT_EQ(f->Write("abcd", 4, &n), kKVNoErr);
  EXPECT_EQ(f->Seek(-2, IKVFile::kFromEnd), kKVNoErr);
  EXPECT_EQ(f->Read(buf, 8, &n), kKVErrEndOfFile);
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(std::string(buf, 2), "cd");
  EXPECT_EQ(f->Seek(-200, IKVFile::kFromCurrent), kKVErrNotOpen);  // before the start
  EXPECT_EQ(f->SetEOF(10), kKVNoErr);
  f->GetSize(size);
  EXPECT_EQ(size, 10u);
  EXPECT_EQ(f->Flush(), kKVNoErr);
  EXPECT_EQ(f->Close(), kKVNoErr);
  EXPECT_FALSE(f->IsOpen());
}

// A named pipe is opened without waiting for a writer, but its reads wait for the bytes as a plain
// file's do: the no-wait flag is cleared for anything that is not a plain file.
TEST_F(Files, APipesReadsWaitForItsBytes) {
  const std::string pipe = Path("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  FileHandle f(pipe);
  ASSERT_EQ(f->Open(), kKVNoErr);  // read and write: it is a writer itself, so nothing ends early
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const int fd = ::open(pipe.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0) {
      EXPECT_EQ(::write(fd, "hello", 5), 5);
      ::close(fd);
    }
  });
  char buf[8] = {};
  unsigned long n = 0;
  EXPECT_EQ(f->Read(buf, 5, &n), kKVNoErr);
  writer.join();
  EXPECT_EQ(std::string(buf, n), "hello");
  EXPECT_EQ(f->Close(), kKVNoErr);
}

TEST_F(Files, RenameNeverReplaces) {
  FileHandle f(Write("a.txt", "A"));
  Write("b.txt", "B");
  EXPECT_EQ(f->Rename(U8(std::string(255, 'n'))), kKVErrFailed);
  EXPECT_NE(f->Rename(U8("b.txt")), kKVNoErr);
  EXPECT_EQ(Read("b.txt"), "B");
  ASSERT_EQ(f->Rename(U8("c.txt")), kKVNoErr);
  TKVStringUTF8 out;
  f->GetFileFullPathName(out);
  EXPECT_EQ(Str(out), Path("c.txt"));
  EXPECT_EQ(Read("c.txt"), "A");
}

TEST_F(Files, CopyOverALongerFileLeavesNoTail) {
  FileHandle source(Write("short.txt", "new"));
  FileHandle dest(Write("long.txt", "old content that is longer"));
  ASSERT_EQ(source->CopyTo(*dest.p, false), kKVNoErr);
  EXPECT_EQ(Read("long.txt"), "new");
  EXPECT_FALSE(source->IsOpen());
  EXPECT_FALSE(dest->IsOpen());

  FileHandle fresh(Path("fresh.txt"));
  ASSERT_EQ(source->CopyTo(*fresh.p, false), kKVNoErr);
  EXPECT_EQ(Read("fresh.txt"), "new");

  // Larger than one copy buffer.
  std::string big(50000, 'z');
  big[49999] = 'e';
  FileHandle large(Write("large.bin", big));
  ASSERT_EQ(large->CopyTo(*dest.p, false), kKVNoErr);
  EXPECT_EQ(Read("long.txt"), big);
}

TEST_F(Files, CopyOntoItselfKeepsTheContent) {
  FileHandle a(Write("a.txt", "keep me"));
  FileHandle same(Path("a.txt"));
  EXPECT_NE(a->CopyTo(*same.p, false), kKVNoErr);
  EXPECT_EQ(Read("a.txt"), "keep me");
}

TEST_F(Files, MoveRemovesTheSourceOnlyAfterACompleteCopy) {
  FileHandle source(Write("a.txt", "payload"));
  // A destination that cannot be made.
  FileHandle missing(Path("missing-folder/a.txt"));
  EXPECT_NE(source->MoveTo(*missing.p), kKVNoErr);
  EXPECT_EQ(Read("a.txt"), "payload");  // still there
  EXPECT_FALSE(source->IsOpen());

  FileHandle dest(Path("b.txt"));
  ASSERT_EQ(source->MoveTo(*dest.p), kKVNoErr);
  EXPECT_FALSE(std::filesystem::exists(Path("a.txt")));
  EXPECT_EQ(Read("b.txt"), "payload");
}

TEST_F(Files, CopyRecursiveChecksAndPassesErrorsOn) {
  Write("src/one.txt", "1");
  Write("src/sub/two.txt", "22");
  FileHandle src(Path("src"), true);
  FileHandle file(Write("plain.txt", ""));
  FileHandle missing(Path("missing"), true);
  FileHandle out(Path("out"), true);
  EXPECT_EQ(src->CopyRecursive(*file.p), kKVErrCopyMismatch);
  EXPECT_EQ(missing->CopyRecursive(*out.p), kKVErrCopyMismatch);
  FileHandle inside(Path("src/sub/copy"), true);
  EXPECT_EQ(src->CopyRecursive(*inside.p), kKVErrCopyMismatch);  // into itself

  ASSERT_EQ(src->CopyRecursive(*out.p), kKVNoErr);
  EXPECT_EQ(Read("out/one.txt"), "1");
  EXPECT_EQ(Read("out/sub/two.txt"), "22");

  // A folder in the way of a file: the entry's error comes back.
  std::filesystem::create_directories(root_ / "blocked" / "one.txt");
  FileHandle blocked(Path("blocked"), true);
  EXPECT_EQ(src->CopyRecursive(*blocked.p), kKVErrCopyMismatch);
}

// A destination where every write fails: the device that is always full.
TEST_F(Files, MoveToAFullDeviceKeepsTheSource) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  FileHandle source(Write("a.txt", "payload"));
  FileHandle full(std::string("/dev/full"));
  EXPECT_NE(source->MoveTo(*full.p), kKVNoErr);
  EXPECT_EQ(Read("a.txt"), "payload");
  EXPECT_FALSE(source->IsOpen());
}

TEST_F(Files, FreeSpaceOfTheFilesVolume) {
  FileHandle f(Write("a.txt", "x"));
  unsigned long long bytes = 0;
  EXPECT_EQ(f->GetFileFreeSpace(bytes), kKVNoErr);
  struct statvfs vs {};
  ASSERT_EQ(::statvfs(Path("a.txt").c_str(), &vs), 0);
  // Others may write meanwhile: allow 64 MiB.
  EXPECT_NEAR(double(bytes), double(vs.f_bavail) * double(vs.f_frsize), 64.0 * 1024 * 1024);
}

}  // namespace
