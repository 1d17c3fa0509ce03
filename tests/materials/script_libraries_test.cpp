// Script data files as libraries: the list leaves out the script being recorded, the browser's
// preview opens a file once and shares the one the program holds, and the mover copies a script
// with its thumbnail (the one it replaces going only once the copy stands), renames, removes and
// refuses one file on both sides.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "MaterialAlerts.h"
#include "MaterialScratch.h"
#include "materials/LibraryBrowser.h"
#include "materials/libraries/LibraryGrid.h"
#include "materials/libraries/LibraryItemPictures.h"
#include "materials/libraries/LibraryKinds.h"
#include "materials/libraries/LibraryMover.h"
#include "materials/libraries/MoverItems.h"
#include "scripting/sessions/ScriptDataFile.h"
#include "scripting/sessions/ScriptFileSession.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A thumbnail starts with four 16-bit numbers, the rectangle, which take eight bytes; the pixels
// follow from offset 8 as 32-bit values in host order, all of them `rgb` here.
Bytes Thumbnail(std::uint32_t rgb) {
  Bytes b(kThumbnailSize);
  const std::int16_t rect[4] = {0, 0, 64, 64};
  std::memcpy(b.data(), rect, sizeof rect);
  for (std::size_t at = 8; at < b.size(); at += 4) std::memcpy(&b[at], &rgb, 4);
  return b;
}

// Writes a counted name: the length in the first byte, then the characters without a closing zero.
// The buffer has room for 31 characters, and the length is not checked, so callers must pass no
// more than that.
void Name(const std::string& name, unsigned char (&out)[32]) {
  out[0] = std::uint8_t(name.size());
  std::memcpy(out + 1, name.data(), name.size());
}

// Adds a script of `bytes`; a thumbnail of `rgb` unless 0; `recording` leaves it marked as being
// recorded into.
void AddScript(scr_file* file, const std::string& name, const Bytes& bytes, std::uint32_t rgb = 0,
               bool recording = false) {
  // Declared before the session, which is given its address, so that it outlives the session. The
  // ASSERTs below leave only this helper on failure; the calling case goes on.
  session_channel channel;
  channel.flags = kChannelWriter;
  ScriptFileSession writer(file, &channel);
  ASSERT_TRUE(writer.allocate());
  ASSERT_TRUE(writer.record_init());
  ASSERT_TRUE(writer.put_bytes(bytes));
  // Taken while the session is still running, because the name, flags and thumbnail are set by
  // this index after it has ended.
  const short index = writer.header_index();
  writer.end_session(true);
  unsigned char counted[32];
  Name(name, counted);
  set_script_name(file, index, counted);
  if (recording) set_script_flags(file, index, kScriptBeingRecorded);
  // Zero stands for no thumbnail, so a black one cannot be asked for here.
  if (rgb) {
    ASSERT_TRUE(add_script_thumbnail(file, index, Thumbnail(rgb)));
  }
  sync_script_file_header(file);
}

// Plays the script back through a session of its own. A missing name, a failed step and a script
// without bytes all give an empty result, so a comparison with known bytes also proves that the
// script was found.
Bytes ScriptBytes(scr_file* file, const std::string& name) {
  unsigned char counted[32];
  Name(name, counted);
  const short index = lookup_named_script(file, counted);
  if (index < 0) return {};
  session_channel channel;
  ScriptFileSession reader(file, &channel);
  unsigned char played[256];
  if (!reader.allocate() || !reader.play_init(index, played)) return {};
  // The size is asked for only after play_init has chosen the script.
  Bytes bytes(reader.size());
  if (!bytes.empty() && !reader.get_bytes(bytes.data(), bytes.size())) bytes.clear();
  reader.end_session(false);
  return bytes;
}

// Each byte is 7 more than the one before, wrapping at 256: starting from 3 it gives 3, 10, 17,
// 24. Shifted or swapped parts of a long script would therefore show.
Bytes Counting(std::size_t n, std::uint8_t from) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = std::uint8_t(from + i * 7);
  return b;
}

// Gives each case a new folder and a new list of alerts. The script files are not closed by the
// fixture: a case closes what it opened, and the folder is removed only after the case's body has
// ended.
class ScriptLibraries : public ::testing::Test {
 protected:
  // The caller owns the open file and must pass it to close_script_file. EXPECT is used because
  // the function returns a value, so a failed open gives null.
  scr_file* Make(const std::string& file) {
    const std::string path = scratch.path(file);
    EXPECT_TRUE(create_script_file(path));
    scr_file* made = open_script_file(path, kScriptFileReadWrite);
    EXPECT_NE(made, nullptr);
    return made;
  }

  MaterialScratch scratch;
  MaterialAlerts alerts;
};

TEST_F(ScriptLibraries, TheListLeavesOutTheScriptBeingRecorded) {
  scr_file* file = Make("A.ssd");
  AddScript(file, "Dawn", {1, 2, 3});
  AddScript(file, "Live", {4}, 0, true);
  AddScript(file, "Dusk", {5, 6});
  LibrarySource source;
  source.script = file;
  EXPECT_EQ(library_item_names(source, 0), (std::vector<std::string>{"Dawn", "Dusk"}));
  const std::optional<ItemPicture> none = script_item_picture(file, "Dawn");
  EXPECT_FALSE(none) << "a script without a thumbnail has no picture";
  close_script_file(file);
}

TEST_F(ScriptLibraries, ThePreviewOpensAFileOnceAndSharesTheOneHeld) {
  scr_file* file = Make("A.ssd");
  AddScript(file, "Dawn", {1, 2, 3}, 0x208080);
  // Copied before the file is closed, since `file` may not be used afterwards.
  const std::string path = file->path;
  close_script_file(file);

  LibraryPreview preview(kLibraryKindScripts);
  preview.take(path);
  ASSERT_NE(preview.source().script, nullptr);
  EXPECT_EQ(library_item_names(preview.source(), 0), (std::vector<std::string>{"Dawn"}));
  const std::optional<ItemPicture> picture = script_item_picture(preview.source().script, "Dawn");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 64);
  EXPECT_EQ(picture->pixels[0], 0x208080u);
  // Taking the same path again has to keep the file already open, so the number of opens stays at
  // 1.
  preview.take(path);
  EXPECT_EQ(preview.opens(), 1) << "the same file is not opened again";
  preview.close();
  EXPECT_TRUE(script_files().empty()) << "the file it opened is closed";

  scr_file* held = open_script_file(path, kScriptFileReadWrite);
  ASSERT_NE(held, nullptr);
  // Noted before the preview takes the file. After take and close the count must be the same
  // again: a lower one would mean that the preview gave up a use belonging to the program, a
  // higher one that it kept its own.
  const std::uint16_t uses = held->use_count;
  preview.take(path);
  EXPECT_EQ(preview.source().script, held);
  preview.close();
  ASSERT_EQ(script_files().size(), 1u) << "the program's file stays open";
  EXPECT_EQ(held->use_count, uses);
  close_script_file(held);
}

TEST_F(ScriptLibraries, CopiesRenamesAndRemovesBetweenTwoFiles) {
  scr_file* a = Make("A.ssd");
  scr_file* b = Make("B.ssd");
  const Bytes long_ = Counting(70000, 3);  // more than a page
  AddScript(a, "Dawn", long_, 0x204080);
  AddScript(a, "Dusk", {9});
  AddScript(b, "Dawn", {1, 1, 1});
  AddScript(b, "Noon", {2});

  struct Case {
    const char* what;
    std::string name;
    bool copied;
  } cases[] = {
      {"a script over one of its name", "Dawn", true},
      {"a name the source lacks", "Midnight", false},
      {"an empty name", "", false},
  };
  // The first row replaces the "Dawn" of three bytes in `b`; the two failing rows come after it,
  // so the list checked below also shows that they added nothing.
  for (const Case& c : cases) EXPECT_EQ(sc_copy_item(a, b, c.name), c.copied) << c.what;
  EXPECT_FALSE(sc_copy_item(a, a, "Dawn")) << "onto itself";
  LibrarySource right;
  right.script = b;
  // "Dawn" was first in `b` and is now last: the old script is gone and the copy stands at the
  // end.
  EXPECT_EQ(library_item_names(right, 0), (std::vector<std::string>{"Noon", "Dawn"}))
      << "replaced, not added";
  EXPECT_EQ(ScriptBytes(b, "Dawn"), long_);
  const std::optional<ItemPicture> picture = script_item_picture(b, "Dawn");
  ASSERT_TRUE(picture) << "the thumbnail travels with it";
  EXPECT_EQ(picture->pixels[10], 0x204080u);

  EXPECT_TRUE(change_data_sc_item_name(b, "Noon", "Midday"));
  // Fails because the line before has already renamed "Noon", so no script has that name any more.
  EXPECT_FALSE(change_data_sc_item_name(b, "Noon", "Again"));
  // A counted name of 32 bytes has room for 31 characters after its length byte, so 32 characters
  // are one too many. The script keeps the name "Midday".
  EXPECT_FALSE(change_data_sc_item_name(b, "Midday", std::string(32, 'x'))) << "longer than the file holds";
  EXPECT_TRUE(delete_data_sc_item(b, "Dawn"));
  EXPECT_FALSE(delete_data_sc_item(b, "Dawn"));
  EXPECT_EQ(library_item_names(right, 0), (std::vector<std::string>{"Midday"}));

  // Written through: the file read afresh has every change.
  const std::string path = b->path;
  close_script_file(b);
  b = open_script_file(path, kScriptFileRead);
  ASSERT_NE(b, nullptr);
  // The source still points to the file that was closed, so it must be given the new one before
  // the list is read.
  right.script = b;
  EXPECT_EQ(library_item_names(right, 0), (std::vector<std::string>{"Midday"}));
  EXPECT_EQ(ScriptBytes(b, "Midday"), (Bytes{2}));
  close_script_file(b);
  close_script_file(a);
}

TEST_F(ScriptLibraries, TheMoverWorksOnScriptFilesAndKeepsTheCallersOpen) {
  scr_file* a = Make("A.ssd");
  AddScript(a, "Dawn", {1, 2, 3});
  scr_file* b = Make("B.ssd");
  AddScript(b, "Noon", {4});
  const std::string pathB = b->path;
  // Closed so that the mover has to open this file itself. The file of the left side stays open
  // and is lent to it.
  close_script_file(b);
  {
    // The inner block ends the mover before the list of open files is checked, since closing its
    // own file is part of what is tested.
    MoverStart start;
    start.script = a;
    LibraryMover mover(kLibraryKindScripts, start);
    mover.setListRect(LibraryMover::kLeft, {0, 0, 200, 160});
    mover.setListRect(LibraryMover::kRight, {300, 0, 200, 160});
    EXPECT_EQ(mover.items(LibraryMover::kLeft), (std::vector<std::string>{"Dawn"}));
    EXPECT_EQ(mover.libraryName(LibraryMover::kLeft), "A.ssd");
    EXPECT_FALSE(mover.openSide(LibraryMover::kRight, a->path)) << "the left side's file";
    // Exactly one alert so far: the refusal of the left side's file is shown to the user and not
    // only returned.
    EXPECT_EQ(alerts.shown, (std::vector<short>{kAlertLibraryOnBothSides}));
    ASSERT_TRUE(mover.openSide(LibraryMover::kRight, pathB));
    mover.select(LibraryMover::kLeft, 0);
    EXPECT_TRUE(mover.copySelected());
    EXPECT_EQ(mover.items(LibraryMover::kRight), (std::vector<std::string>{"Noon", "Dawn"}));
    // Selecting on a side also makes it the side that the next action works on, so the rename
    // applies to the right list although the copy came from the left.
    mover.select(LibraryMover::kRight, 0);
    EXPECT_TRUE(mover.renameSelected("Evening"));
    EXPECT_EQ(mover.items(LibraryMover::kRight), (std::vector<std::string>{"Evening", "Dawn"}));
    mover.select(LibraryMover::kLeft, 0);
    // Removes the original only. The copy on the right has its own bytes, which are read from the
    // file again at the end of the case.
    EXPECT_TRUE(mover.removeSelected());
    EXPECT_TRUE(mover.items(LibraryMover::kLeft).empty());
  }
  ASSERT_EQ(script_files().size(), 1u) << "the mover closed the file it opened, not the caller's";
  EXPECT_EQ(script_files().front(), a);
  close_script_file(a);
  b = open_script_file(pathB, kScriptFileRead);
  ASSERT_NE(b, nullptr);
  LibrarySource right;
  right.script = b;
  EXPECT_EQ(library_item_names(right, 0), (std::vector<std::string>{"Evening", "Dawn"}));
  EXPECT_EQ(ScriptBytes(b, "Dawn"), (Bytes{1, 2, 3}));
  close_script_file(b);
}

}  // namespace
