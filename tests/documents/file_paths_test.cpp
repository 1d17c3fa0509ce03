// File references and paths: folders end in "/", a file that does not exist yet in an existing
// folder still has a path, a caller's buffer holds the UTF-8 bytes and the terminator or nothing,
// read-only files by their mode, deleting what is not there, the user folder through the shell's
// hook, the program's folders, recorded paths made folder-and-name file records, and the two stream
// adapters.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

#include "ScratchRoot.h"
#include "documents/riff/DataStream.h"
#include "documents/DocumentsHooks.h"
#include "documents/files/FilePaths.h"
#include "picture/hooks/ScopedHook.h"

namespace fs = std::filesystem;

namespace {

// Runs the path helpers against a real folder holding one file, made afresh for each test and
// removed after it. Expected paths are built with At, which adds no closing separator, so a test
// that wants a folder's path appends "/" itself. The tests of the user folder, the program's
// folder and the string buffer need no files and do without the fixture.
class FilePathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Links in the scratch root are resolved first, so the expected strings hold none that a
    // helper might resolve. The process id keeps test programs running at the same time apart.
    root_ = fs::canonical(ScratchRoot()) / ("jot-paths-" + std::to_string(::getpid()));
    fs::create_directories(root_ / "folder");
    std::ofstream(root_ / "folder" / "file.txt") << "x";
  }
  void TearDown() override {
    // The error code keeps the clean-up from throwing when the file is already gone, as after the
    // deletion test. The mode is put back because the read-only test leaves it at 0044.
    std::error_code ec;
    fs::permissions(root_ / "folder" / "file.txt", fs::perms::owner_all, ec);
    fs::remove_all(root_, ec);
  }
  std::string At(std::string const& rel) const { return (root_ / rel).string(); }
  fs::path root_;
};

TEST_F(FilePathsTest, ReferencesGiveFoldersATrailingSeparator) {
  struct Case {
    std::string given;
    std::string expected;  // empty: fails
  };
  // A folder gets exactly one separator whether or not it was given with one, and a file gets
  // none.
  for (Case c : {Case{At("folder"), At("folder") + "/"}, Case{At("folder/"), At("folder") + "/"},
                 Case{At("folder/file.txt"), At("folder/file.txt")}, Case{At("missing"), ""}, Case{"", ""}}) {
    TKVStringUTF8 out;
    FSRef ref{c.given};
    EXPECT_EQ(GetPathFromFSRef(out, &ref), !c.expected.empty()) << c.given;
    if (!c.expected.empty()) {
      EXPECT_EQ(out.ToUTF8(), c.expected) << c.given;
    }
  }
  TKVStringUTF8 out;
  EXPECT_FALSE(GetPathFromFSRef(out, nullptr));
}

TEST_F(FilePathsTest, AChildPathNeedNotExist) {
  FSRef folder{At("folder")};
  TKVStringUTF8 out;
  ASSERT_TRUE(GetPathFromFSRef(out, &folder, TKVStringUTF8("new"), false));
  EXPECT_EQ(out.ToUTF8(), At("folder/new"));
  // Nothing named "sub" is on disk, so the closing separator can only come from the last argument.
  ASSERT_TRUE(GetPathFromFSRef(out, &folder, TKVStringUTF8("sub"), true));
  EXPECT_EQ(out.ToUTF8(), At("folder/sub/"));
  FSRef missing{At("nowhere")};
  EXPECT_FALSE(GetPathFromFSRef(out, &missing, TKVStringUTF8("x"), false));
}

TEST_F(FilePathsTest, FSSpecsOfExistingAndNotYetExistingItems) {
  struct Case {
    FSSpec spec;
    std::string expected;  // empty: fails
  };
  // The folder must exist and be a folder, but the name need not exist. An empty name stands for
  // the folder itself.
  for (Case c : {Case{{At("folder"), "file.txt"}, At("folder/file.txt")},
                 Case{{At("folder"), "to-be-made.png"}, At("folder/to-be-made.png")},
                 Case{{At("folder") + "/", "to-be-made.png"}, At("folder/to-be-made.png")},
                 Case{{At("folder"), ""}, At("folder") + "/"}, Case{{At("missing-folder"), "name"}, ""},
                 Case{{At("folder/file.txt"), "below-a-file"}, ""}}) {
    TKVStringUTF8 out;
    EXPECT_EQ(GetPathFromFSSpec(out, &c.spec), !c.expected.empty()) << c.spec.folder << " " << c.spec.name;
    if (!c.expected.empty()) {
      EXPECT_EQ(out.ToUTF8(), c.expected);
    }
  }
}

TEST_F(FilePathsTest, ARecordedPathBecomesAnExistingFolderAndAName) {
  // The failing rows cover a folder that is not there, a file used as a folder, a path with no
  // name after its last separator, "..", a relative path and an empty one.
  struct Case {
    std::string path;
    std::string folder;  // empty: fails
    std::string name;
  } const cases[] = {
      {At("folder/file.txt"), At("folder") + "/", "file.txt"},
      {At("folder/to-be-made.png"), At("folder") + "/", "to-be-made.png"},
      {At("missing-folder/name.png"), "", ""},
      {At("folder/file.txt/below-a-file"), "", ""},
      {At("folder") + "/", "", ""},
      {At("folder/.."), "", ""},
      {"folder/file.txt", "", ""},
      {"", "", ""},
  };
  for (Case const& c : cases) {
    // The recorded form is a length byte followed by the characters, so 256 bytes hold at most 255
    // of path.
    unsigned char recorded[256] = {static_cast<unsigned char>(c.path.size())};
    std::memcpy(recorded + 1, c.path.data(), c.path.size());
    unsigned char before[256];
    std::memcpy(before, recorded, sizeof recorded);
    // The record starts with known values, so a failed call that wrote to it would show.
    FSSpec spec{"kept", "as it was"};
    EXPECT_EQ(pathname_to_cfs(recorded, &spec), !c.folder.empty()) << c.path;
    EXPECT_EQ(spec.folder, c.folder.empty() ? "kept" : c.folder) << c.path;
    EXPECT_EQ(spec.name, c.folder.empty() ? "as it was" : c.name) << c.path;
    EXPECT_EQ(std::memcmp(recorded, before, sizeof recorded), 0) << "the caller's path is left as it was";
  }
}

TEST_F(FilePathsTest, ABufferHoldsTheBytesAndTheTerminatorOrNothing) {
  // "é" is one UTF-16 unit but two UTF-8 bytes: a count in units would let the path pass cut short.
  for (std::string name : {std::string("plain.png"), std::string("caf\xC3\xA9.png")}) {
    FSSpec spec{At("folder"), name};
    std::string const expected = At("folder/" + name);
    // The buffer is longer than the path and filled with '#', so a write beyond the stated
    // capacity can be seen.
    std::string buffer(expected.size() + 8, '#');
    // This capacity holds every byte of the path but not the terminator, the largest size that
    // must still be refused. One byte more succeeds below.
    EXPECT_FALSE(GetPathFromFSSpec(buffer.data(), expected.size(), &spec)) << name;
    EXPECT_EQ(buffer[0], 0) << "a refused path leaves an empty string";
    EXPECT_EQ(buffer[expected.size()], '#') << "nothing past the buffer";
    ASSERT_TRUE(GetPathFromFSSpec(buffer.data(), expected.size() + 1, &spec)) << name;
    EXPECT_EQ(std::string(buffer.c_str()), expected);
  }
}

TEST_F(FilePathsTest, ParamsSplitIntoFolderAndName) {
  // The literal is in two parts because a hex escape takes every hex digit that follows: "\x08f"
  // would be read as one character, 0x8f.
  unsigned char const name[] =
      "\x08"
      "file.txt";
  TKVStringUTF8 folder, file, path;
  // The folder comes back with its separator and the name without the length byte, so joining the
  // two gives the full path.
  ASSERT_TRUE(GetPathAndFileNameFromParams(folder, file, TKVStringUTF8(At("folder")), name));
  EXPECT_EQ(folder.ToUTF8(), At("folder") + "/");
  EXPECT_EQ(file.ToUTF8(), "file.txt");
  ASSERT_TRUE(GetPathFromParams(path, TKVStringUTF8(At("folder")), name));
  EXPECT_EQ(path.ToUTF8(), At("folder/file.txt"));
  EXPECT_FALSE(GetPathFromParams(path, TKVStringUTF8(At("missing")), name));
}

TEST_F(FilePathsTest, ReadOnlyByTheOwnerWriteBit) {
  struct Case {
    fs::perms mode;
    bool readOnly;
  };
  fs::path const file = root_ / "folder" / "file.txt";
  // Only the owner's write bit counts: 0200 cannot be read yet is not read-only, and 0044 is. An
  // attempt to open the file would not do as a check, since the superuser can write to a file of
  // any mode.
  for (Case c : {Case{fs::perms(0444), true}, Case{fs::perms(0644), false}, Case{fs::perms(0200), false},
                 Case{fs::perms(0044), true}}) {
    fs::permissions(file, c.mode);
    FSRef ref{file.string()};
    EXPECT_EQ(FSIsFileReadOnly(&ref), c.readOnly) << std::oct << int(c.mode);
    unsigned char const name[] =
        "\x08"
        "file.txt";
    EXPECT_EQ(FSIsFileReadOnly(TKVStringUTF8(At("folder")), name), c.readOnly);
  }
  // A file that is not there counts as read-only, through both forms of the call.
  FSRef missing{At("folder/none")};
  EXPECT_TRUE(FSIsFileReadOnly(&missing));
  unsigned char const none[] =
      "\x04"
      "none";
  EXPECT_TRUE(FSIsFileReadOnly(TKVStringUTF8(At("folder")), none));
}

TEST_F(FilePathsTest, DeletingRemovesAFileAndLeavesTheRest) {
  DeleteFile(TKVStringUTF8(At("folder/none")));  // nothing there: nothing happens
  DeleteFile(TKVStringUTF8(At("folder")));       // a folder is not a file
  EXPECT_TRUE(fs::is_directory(root_ / "folder"));
  DeleteFile(TKVStringUTF8(At("folder/file.txt")));
  EXPECT_FALSE(fs::exists(root_ / "folder" / "file.txt"));
  FSSpec spec{At("folder"), "x"};
  // No file "x" exists in the folder, and the call still returns 0.
  EXPECT_EQ(SetFiletypeAndCreator(&spec, 0x52494646, 0x3F3F3F3F), 0);
}

TEST_F(FilePathsTest, ParentAndChildReferences) {
  FSSpec spec{At("folder"), "file.txt"};
  FSRef parent, child;
  ASSERT_TRUE(GetFSRefParentFromFSSpec(&spec, &parent));
  EXPECT_EQ(FSMakeFSRefChild(&parent, TKVStringUTF8("file.txt"), &child), 0);
  TKVStringUTF8 out;
  ASSERT_TRUE(GetPathFromFSRef(out, &child));
  EXPECT_EQ(out.ToUTF8(), At("folder/file.txt"));
  // Unlike a path made from a folder and a name, a child reference needs the item to exist.
  EXPECT_NE(FSMakeFSRefChild(&parent, TKVStringUTF8("absent"), &child), 0);
  FSSpec lost{At("lost"), "x"};
  EXPECT_FALSE(GetFSRefParentFromFSSpec(&lost, &parent));
}

std::string FakeFolder() { return "/data/user/Jotterine"; }

TEST(UserFolderFile, TheContentsFolderThroughTheShell) {
  {
    // The inner block ends this hook's life before the second hook is set. The faked folder has no
    // closing separator, so the join has to add one.
    ScopedHook hook(documents_hooks().user_folder, FakeFolder);
    EXPECT_EQ(GetUserFolderFile(TKVStringUTF8("Settings.rsrc")).ToUTF8(),
              "/data/user/Jotterine/Settings.rsrc");
  }
  // With no hook there is no folder to put in front, and the bare name comes back.
  ScopedHook none(documents_hooks().user_folder, nullptr);
  EXPECT_EQ(GetUserFolderFile(TKVStringUTF8("Settings.rsrc")).ToUTF8(), "Settings.rsrc");
}

TEST(InstallFolder, TheProgramsFolderAndTheOneAboveIt) {
  // On Linux this link names the running program. For a program at /a/b/test, true gives /a/b/ and
  // false gives /a/.
  fs::path const exe = fs::read_symlink("/proc/self/exe");
  FSRef here, install;
  ASSERT_TRUE(GetInstallFolderFSRef(&here, true));
  ASSERT_TRUE(GetInstallFolderFSRef(&install, false));
  EXPECT_EQ(here.path, exe.parent_path().string() + "/");
  EXPECT_EQ(install.path, exe.parent_path().parent_path().string() + "/");
  EXPECT_FALSE(GetInstallFolderFSRef(nullptr, true));
}

TEST_F(FilePathsTest, TheRiffAdapterReadsSeeksAndReleasesItselfOnly) {
  std::ofstream(root_ / "bytes") << "0123456789";
  std::fstream file(root_ / "bytes", std::ios::in | std::ios::out | std::ios::binary);
  IDataStream* s = new CRiffDataStream(file);
  char four[4];
  // Reading 4 bytes from offset 3 leaves the position at 7, and going back 2 from there gives 5.
  s->seek(3, std::ios_base::beg);
  s->read(four, 4);
  EXPECT_EQ(std::string(four, 4), "3456");
  EXPECT_EQ(s->tellg(), 7);
  s->seek(-2, std::ios_base::cur);
  EXPECT_EQ(s->tellg(), 5);
  s->seek(0, std::ios_base::end);
  // Reading at the end sets the fail state, which lasts until clear is called.
  s->read(four, 1);
  EXPECT_TRUE(s->fail());
  s->clear();
  EXPECT_FALSE(s->fail());
  // The adapter was made with new and is destroyed here, while the stream it was built on stays
  // open. Releasing null does nothing.
  release_data_stream(s);
  release_data_stream(nullptr);
  EXPECT_TRUE(file.is_open()) << "the stream stays the caller's";
}

TEST(StringBuffer, GivesTheBytesWritten) {
  mystringbuf buf;
  std::ostream out(&buf);
  EXPECT_EQ(buf.size(), 0);
  // The zero shows that the size is a count of bytes and not a string's length. 0xFF held in a
  // signed char is -1, the usual end-of-file value, so a buffer that passed it on unconverted
  // could lose it.
  char const bytes[] = {'a', 0, 'b', '\xFF'};
  out.write(bytes, 4);
  ASSERT_EQ(buf.size(), 4);
  EXPECT_EQ(std::memcmp(buf.buffer(), bytes, 4), 0);
}

}  // namespace
