// The library mover: resource items copied with their icons (a replaced item keeps its id),
// removed and renamed with them; portfolio items copied with their tiles, the one they replace
// removed only after the copy stands; one library never open on both sides; names refused; and
// the dialog copying an item dragged from the left list onto the right one.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LibraryFixtures.h"
#include "MaterialAlerts.h"
#include "MaterialScratch.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "TestPaths.h"
#include "base/ResourceStore.h"
#include "materials/MaterialHooks.h"
#include "materials/libraries/GlobalLibraries.h"
#include "materials/libraries/LibraryKinds.h"
#include "materials/libraries/LibraryMover.h"
#include "materials/libraries/MoverItems.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"

namespace {

using platform::ResourceHandle;
using platform::ResourceStore;

ResourceStore& Store() { return ResourceStore::Instance(); }

// The id of a named resource of the file, -1 when it has none.
std::int16_t IdOf(std::int16_t file, platform::ResType type, const std::string& name) {
  // The lookup works on the current file, so the wanted one is made current for the length of the
  // call.
  platform::CurrentResourceFileScope use(file);
  ResourceHandle res = Store().GetOneNamed(type, name);
  // The id is taken before the release, after which the handle must not be used.
  const std::int16_t id = res ? res->id() : -1;
  if (res) Store().Release(res);
  return id;
}

// Two gradient libraries open at once. Both hold a "Red", in different colours, so copying it from
// left to right is a replacement and the colour tells which of the two survived.
class MoverLibraries : public ::testing::Test {
 protected:
  void SetUp() override {
    libraryfixtures::WriteGradientLibrary(scratch.path("Left.grd"), {{"Red", 0xFF0000}, {"Blue", 0x0000FF}});
    libraryfixtures::WriteGradientLibrary(scratch.path("Right.grd"),
                                          {{"Green", 0x00FF00}, {"Red", 0x800000}});
    bool wasOpen = false;
    left = open_library_rsrc_file(scratch.path("Left.grd"), wasOpen);
    right = open_library_rsrc_file(scratch.path("Right.grd"), wasOpen);
    ASSERT_NE(left, -1);
    ASSERT_NE(right, -1);
  }
  void TearDown() override {
    // A test may have closed a side already, so the store is asked whether the path is still open
    // before the file is closed.
    for (std::int16_t file : {left, right})
      if (Store().OpenReference(Store().FilePath(file)) != -1) Store().CloseFile(file);
  }

  MaterialScratch scratch;
  MaterialAlerts alerts;
  std::int16_t left = -1, right = -1;
};

TEST_F(MoverLibraries, AResourceCopyBringsItsIconAndAReplacedItemKeepsItsId) {
  // Read before the copy, since afterwards the old item is gone and nothing else remembers its id.
  const std::int16_t oldId = IdOf(right, kGradientItemType, "Red");
  ASSERT_TRUE(copy_item(kLibraryKindGradients, left, right, "Red"));
  EXPECT_EQ(IdOf(right, kGradientItemType, "Red"), oldId);
  EXPECT_EQ(IdOf(right, kGradientIconType, "Red"), oldId) << "the icon takes the item's id";
  EXPECT_EQ(library_item_names({right}, kGradientItemType).size(), 2u) << "replaced, not added";
  {
    platform::CurrentResourceFileScope use(right);
    ResourceHandle icon = Store().GetOneNamed(kGradientIconType, "Red");
    ASSERT_TRUE(icon);
    std::uint32_t pixel;
    // The pixels start after the picture header. The bytes are copied into an integer because a
    // byte buffer promises no alignment for a direct read.
    std::memcpy(&pixel, icon->data.data() + kPicHeaderBytes, 4);
    EXPECT_EQ(pixel, 0xFF0000u) << "the source's icon";
  }
  // Right has no "Blue", so this copy adds an item, at the end of the list, where the one before
  // replaced an item in place.
  ASSERT_TRUE(copy_item(kLibraryKindGradients, left, right, "Blue"));
  EXPECT_EQ(library_item_names({right}, kGradientItemType),
            (std::vector<std::string>{"Green", "Red", "Blue"}));

  // Nothing to copy: a missing item, the same file, a closed side.
  struct Refused {
    const char* what;
    std::int16_t src, dst;
    const char* name;
  } refused[] = {
      {"missing", left, right, "Nope"}, {"onto itself", left, left, "Red"}, {"closed", left, -1, "Red"}};
  for (const Refused& r : refused)
    EXPECT_FALSE(copy_item(kLibraryKindGradients, r.src, r.dst, r.name)) << r.what;
  // Still the three items from before: a refused copy must not have removed or added one on its
  // way out.
  EXPECT_EQ(library_item_names({right}, kGradientItemType).size(), 3u);
}

TEST_F(MoverLibraries, RemovingAndRenamingTakeTheIconAlong) {
  ASSERT_TRUE(change_item_name(kLibraryKindGradients, left, "Red", "Crimson"));
  EXPECT_EQ(IdOf(left, kGradientItemType, "Red"), -1);
  EXPECT_EQ(IdOf(left, kGradientIconType, "Crimson"), IdOf(left, kGradientItemType, "Crimson"));
  // The old name is free now, so a second rename from it finds nothing and reports failure.
  EXPECT_FALSE(change_item_name(kLibraryKindGradients, left, "Red", "Again"));
  ASSERT_TRUE(delete_item(kLibraryKindGradients, left, "Crimson"));
  EXPECT_EQ(IdOf(left, kGradientIconType, "Crimson"), -1);
  EXPECT_EQ(library_item_names({left}, kGradientItemType), (std::vector<std::string>{"Blue"}));
  EXPECT_FALSE(delete_item(kLibraryKindGradients, left, "Crimson"));
  // Written at once: the file read afresh has the change.
  const std::string path = Store().FilePath(left);
  Store().CloseFile(left);
  bool wasOpen = false;
  // The new reference goes back into `left`, so TearDown closes this one and not the number given
  // up above.
  left = open_library_rsrc_file(path, wasOpen);
  EXPECT_EQ(library_item_names({left}, kGradientItemType), (std::vector<std::string>{"Blue"}));
}

// The default gradient stays in the settings file whatever asks; elsewhere its name is a name.
TEST_F(MoverLibraries, TheSettingsFilesDefaultGradientIsNeverRemoved) {
  // Puts the hooks back when the test ends, so the settings file set below does not reach the
  // tests that follow.
  ScopedRestore<MaterialHooks> keepHooks{material_hooks()};
  // Static so that the lambda, which captures nothing, can read it. The value is assigned on its
  // own line because a static's initializer runs just once, while `left` may be another number
  // when the test is repeated.
  static std::int16_t settings = -1;
  settings = left;
  material_hooks().settings_file = [] { return settings; };
  libraryfixtures::WriteGradientLibrary(scratch.path("Other.grd"), {{"Two-Point", 0x000000}});
  bool wasOpen = false;
  const std::int16_t other = open_library_rsrc_file(scratch.path("Other.grd"), wasOpen);
  ASSERT_NE(other, -1);
  {
    platform::CurrentResourceFileScope use(left);
    // The id 900 marks this very resource: finding it again later shows that the default was
    // neither removed nor replaced by another under the same name.
    ASSERT_TRUE(Store().Add({1, 2, 3}, kGradientItemType, 900, std::string("Two-Point")));
  }
  struct Case {
    const char* what;
    std::int16_t file;
    const char* name;
    bool removed;
  } cases[] = {
      {"the default in the settings file", left, "Two-Point", false},
      {"another gradient of the settings file", left, "Red", true},
      {"the default's name in another library", other, "Two-Point", true},
  };
  // The same name is tried in two files and the same file with two names, so neither the name nor
  // the file alone can be what protects the item.
  for (const Case& c : cases)
    EXPECT_EQ(delete_item(kLibraryKindGradients, c.file, c.name), c.removed) << c.what;
  EXPECT_EQ(IdOf(left, kGradientItemType, "Two-Point"), 900) << "its cell stays";
  EXPECT_FALSE(copy_item(kLibraryKindGradients, other, left, "Blue")) << "other has no Blue";
  libraryfixtures::WriteGradientLibrary(scratch.path("Third.grd"), {{"Two-Point", 0xFFFFFF}});
  const std::int16_t third = open_library_rsrc_file(scratch.path("Third.grd"), wasOpen);
  // Replacing an item includes removing the old one, so the protection against deletion has to
  // stop this copy as well, although the source does have the gradient.
  EXPECT_FALSE(copy_item(kLibraryKindGradients, third, left, "Two-Point"))
      << "a copy over the default would remove it";
  EXPECT_EQ(IdOf(left, kGradientItemType, "Two-Point"), 900);
  // TearDown knows the left and right files alone, so the two opened here are closed by hand.
  Store().CloseFile(third);
  Store().CloseFile(other);
}

TEST_F(MoverLibraries, HighWaterMarkStartsAtOneForLooksAndZeroOtherwise) {
  platform::CurrentResourceFileScope use(left);
  const platform::ResType looks = platform::fourCharCode("BLKS"), chunks = platform::fourCharCode("BLKC");
  // The left library holds gradients and no looks or chunks, so this is the starting value of an
  // empty file.
  EXPECT_EQ(high_water_mark(looks, chunks), 1);
  EXPECT_EQ(high_water_mark(platform::fourCharCode("RECS"), platform::fourCharCode("RECC")), 0);
  ASSERT_TRUE(Store().Add({1, 2}, chunks, 7));
  // The mark is one past the highest id of either type. No look was added, so the chunk with id 7
  // raises it to 8 by itself.
  EXPECT_EQ(high_water_mark(looks, chunks), 8);
}

// A brush look and its chunks take ids above the largest look or chunk of the destination; its
// picture goes with it under an id of its own.
TEST_F(MoverLibraries, ALookAndItsChunksTakeTheIdsAfterTheHighestOne) {
  const platform::ResType looks = platform::fourCharCode("BLKS"), chunks = platform::fourCharCode("BLKC"),
                          picture = platform::fourCharCode("PIKT");
  {
    platform::CurrentResourceFileScope use(left);
    // The look has id 200 and its chunks follow directly, 201 and 202. The run ends at the missing
    // 203, which is why 204 does not belong to it.
    ASSERT_TRUE(Store().Add({1}, looks, 200, std::string("Chalk")));
    ASSERT_TRUE(Store().Add({2}, chunks, 201));
    ASSERT_TRUE(Store().Add({3}, chunks, 202));
    ASSERT_TRUE(Store().Add({4}, chunks, 204));  // past a gap: not the look's
    ASSERT_TRUE(Store().Add({5}, picture, 300, std::string("Chalk")));
  }
  {
    platform::CurrentResourceFileScope use(right);
    // Sets the highest id of the destination to 7, so the look should get 8 and its two chunks 9
    // and 10.
    ASSERT_TRUE(Store().Add({9}, chunks, 7));
  }
  ASSERT_TRUE(copy_item(kLibraryKindLooks, left, right, "Chalk"));
  platform::CurrentResourceFileScope use(right);
  EXPECT_EQ(IdOf(right, looks, "Chalk"), 8);
  for (std::int16_t id : {9, 10}) EXPECT_TRUE(Store().GetOne(chunks, id)) << id;
  EXPECT_FALSE(Store().GetOne(chunks, 11)) << "the chunk past the gap stays behind";
  // The picture is looked up by name and its id left open, since it is not numbered with the look
  // and its chunks.
  EXPECT_NE(IdOf(right, picture, "Chalk"), -1);
  // Removed with its chunks and picture.
  ASSERT_TRUE(delete_item(kLibraryKindLooks, right, "Chalk"));
  // Deleting follows the same unbroken run of ids after the look. Chunk 7 lies below the look's id
  // 8 and is out of its reach.
  EXPECT_FALSE(Store().GetOne(chunks, 9));
  EXPECT_EQ(IdOf(right, picture, "Chalk"), -1);
  EXPECT_TRUE(Store().GetOne(chunks, 7)) << "another look's chunk stays";
}

TEST_F(MoverLibraries, OneLibraryIsNeverOpenOnBothSides) {
  // The mover is handed a library that is already open, together with its path; the path is what
  // the other side's choice can be compared with.
  LibraryMover mover(kLibraryKindGradients, {left, scratch.path("Left.grd")});
  EXPECT_FALSE(mover.openSide(LibraryMover::kRight, scratch.path("Left.grd")));
  // The whole list is compared, so a second alert for the same refusal would fail as well.
  EXPECT_EQ(alerts.shown, (std::vector<short>{kAlertLibraryOnBothSides}));
  EXPECT_FALSE(mover.isOpen(LibraryMover::kRight));
  EXPECT_FALSE(mover.openSide(LibraryMover::kRight, scratch.path("Gone.grd"))) << "cannot be opened";
  EXPECT_FALSE(mover.isOpen(LibraryMover::kRight));
  EXPECT_TRUE(mover.openSide(LibraryMover::kRight, scratch.path("Right.grd")));
  // The fixture opened Right.grd earlier, so the mover gets the same reference number and no
  // second one for the same file.
  EXPECT_EQ(mover.source(LibraryMover::kRight).file, right) << "a file open already is shared";
  mover.closeSide(LibraryMover::kRight);
  // The mover closes what it opened itself. This file was open before, so closing the side leaves
  // it to the fixture.
  EXPECT_EQ(Store().OpenReference(scratch.path("Right.grd")), right) << "the mover did not open it";
}

TEST_F(MoverLibraries, RenamingRefusesLongAndTakenNames) {
  LibraryMover mover(kLibraryKindGradients, {left, scratch.path("Left.grd")});
  mover.setListRect(LibraryMover::kLeft, {0, 0, 200, 160});
  // Items count from 0, so 1 is the second one, "Blue".
  mover.select(LibraryMover::kLeft, 1);
  ASSERT_EQ(mover.selectedName(), "Blue");
  struct Case {
    // The order of the cases matters: the three refusals leave "Blue" selected under its name, and
    // the one rename that succeeds comes last.
    std::string name;
    bool renamed;
    short alert;  // 0: none
  } cases[] = {
      {std::string(32, 'x'), false, kAlertMoverNameTooLong},
      {"Red", false, kAlertMoverNameTaken},   // the first item's name
      {"Blue", false, kAlertMoverNameTaken},  // its own
      {"red", true, 0},                       // names compare with their case
  };
  for (const Case& c : cases) {
    // Alerts pile up in the list, so it is emptied to judge each case by its own.
    alerts.shown.clear();
    EXPECT_EQ(mover.renameSelected(c.name), c.renamed) << c.name;
    EXPECT_EQ(alerts.shown, c.alert ? std::vector<short>{c.alert} : std::vector<short>{}) << c.name;
  }
  // The renamed item keeps its place in the list and stays selected.
  EXPECT_EQ(mover.items(LibraryMover::kLeft), (std::vector<std::string>{"Red", "red"}));
  EXPECT_EQ(mover.selectedName(), "red");
  // The limit lies between the two lengths tried: 31 characters are accepted, 32 were refused
  // above.
  EXPECT_TRUE(mover.renameSelected(std::string(31, 'y')));
}

// Three empty portfolio files: `user` and `app` serve as the pair a copy reads from, `other` as
// its destination. The scratch folder is declared first because the ports are created inside it,
// and members are initialized in the order of their declaration.
class MoverPortfolios : public ::testing::Test {
 protected:
  MaterialScratch scratch;
  MaterialAlerts alerts;
  libraryfixtures::Port user = libraryfixtures::NewPort(scratch.path("User.ptl"));
  libraryfixtures::Port app = libraryfixtures::NewPort(scratch.path("App.ptl"));
  libraryfixtures::Port other = libraryfixtures::NewPort(scratch.path("Other.ptl"));
};

TEST_F(MoverPortfolios, ACopyReplacesTheItemOfItsNameOnlyOnceItStands) {
  libraryfixtures::AddItem(user.get(), "Brick", 0x00AA3300);
  libraryfixtures::AddItem(app.get(), "Weave", 0x000033AA);
  libraryfixtures::AddItem(other.get(), "Brick", 0x00111111);
  // The two sources come first, then the destination. The last argument asks for an alert when the
  // copy fails.
  ASSERT_TRUE(pf_copy_item(user.get(), app.get(), other.get(), "Brick", true));
  // A portfolio source has no resource file, hence the -1, and its items have no resource type,
  // hence the 0.
  EXPECT_EQ(library_item_names({-1, other.get()}, 0), (std::vector<std::string>{"Brick"}));
  EXPECT_EQ(other->header.items, 1);
  EXPECT_EQ(libraryfixtures::ItemPixel(other.get(), "Brick"), 0x00AA3300u) << "the copy's pixels";
  // From the second file when the first lacks it.
  ASSERT_TRUE(pf_copy_item(user.get(), app.get(), other.get(), "Weave", true));
  EXPECT_EQ(libraryfixtures::ItemPixel(other.get(), "Weave"), 0x000033AAu);
  EXPECT_FALSE(pf_copy_item(user.get(), app.get(), other.get(), "Nope", true));
  // A name that neither source has makes the copy return false without an alert, even though
  // alerts were asked for.
  EXPECT_TRUE(alerts.shown.empty());

  // A copy that fails (the destination cannot be written) keeps the item it would replace.
  libraryfixtures::AddItem(user.get(), "Stone", 0x00777777);
  // Makes writing fail while the old "Brick" can still be read, so the copy breaks down before it
  // has anything to replace it with.
  other->readOnly = true;
  EXPECT_FALSE(pf_copy_item(user.get(), nullptr, other.get(), "Brick", true));
  other->readOnly = false;
  EXPECT_EQ(alerts.shown, (std::vector<short>{kAlertPortfolioCopyFailed}));
  EXPECT_EQ(libraryfixtures::ItemPixel(other.get(), "Brick"), 0x00AA3300u);
  // "Brick" and "Weave": the failed copy left the count as it was.
  EXPECT_EQ(other->header.items, 2);
}

// A group travels with its children, each with its own tiles, the copy's table naming the copies.
TEST_F(MoverPortfolios, AGroupIsCopiedWithItsChildren) {
  const attr_pointer layer = libraryfixtures::AddItem(user.get(), "Leaf", 0x0030A030);
  // Make the layer a child: not top-level, and not counted among the file's items.
  std::uint32_t type = 0;
  port_handle child = read_attr(user.get(), layer, type);
  item_attr_record childItem = item_record_of(*child);
  // Clearing the flags takes away the top-level mark, which makes the item invisible as an entry
  // of its own.
  childItem.flags = 0;
  // Just the fixed record at the head of the body is overwritten; the tile table behind it stays
  // as AddItem wrote it.
  std::memcpy(child->data(), &childItem, sizeof childItem);
  // The body goes back where it was read from, behind the attribute's header. Its size has not
  // changed, so it fits in place.
  ASSERT_TRUE(write_attr_body(user.get(), layer.tile, layer.offset + kAttrHeaderSize, child->data(),
                              std::int32_t(child->size()), kAttrItem));
  // AddItem counted the layer as an item. As a child it no longer counts, and the group takes its
  // place in the count below.
  --user->header.items;
  item_attr_record group;
  group.flags = kItemGroup | kItemTopLevel;
  group.rows = 1;
  set_item_name(group, "Bunch");
  // A group's body is the fixed record followed by a table of child pointers of 8 bytes. One row
  // means one pointer.
  std::vector<std::uint8_t> body(kItemRecordFixed + 8);
  std::memcpy(body.data(), &group, sizeof group);
  std::memcpy(body.data() + kItemRecordFixed, &layer, 8);
  attr_pointer at;
  // A negative result means the record could not be added; otherwise `at` is set to its place.
  ASSERT_GE(add_attr_record(user.get(), body.data(), std::int32_t(body.size()), at, kAttrItem), 0);
  ++user->header.items;
  // The count was changed in memory alone, so the header is written to make the file agree with
  // it.
  ASSERT_TRUE(write_port_header(user.get()));

  ASSERT_TRUE(pf_copy_item(user.get(), nullptr, other.get(), "Bunch", true));
  EXPECT_EQ(other->header.items, 1) << "the child is no item of its own";
  port_handle copied = get_FLOT_resource(other.get(), "Bunch");
  ASSERT_TRUE(copied);
  attr_pointer copiedChild;
  // This pointer has to name the copied child. It is followed in the destination file below, where
  // the source's pointer would have no meaning.
  std::memcpy(&copiedChild, copied->data() + kItemRecordFixed, 8);
  port_handle childBody = read_attr(other.get(), copiedChild, type);
  ASSERT_TRUE(childBody);
  EXPECT_EQ(type, kAttrItem);
  std::int32_t tile;
  // A layer's table sits at the same offset as a group's, but holds 32-bit tile numbers. The first
  // one is enough to fetch a tile and check its colour.
  std::memcpy(&tile, childBody->data() + kItemRecordFixed, 4);
  std::vector<std::uint8_t> pixels(kDataTileBytes);
  ASSERT_TRUE(read_data_tile(other.get(), tile, pixels.data()));
  std::uint32_t pixel;
  std::memcpy(&pixel, pixels.data(), 4);
  EXPECT_EQ(pixel, 0x0030A030u);
  // Removing the copy takes its child along and leaves the source as it was.
  EXPECT_TRUE(delete_data_portfolio_item(other.get(), "Bunch"));
  EXPECT_EQ(other->header.items, 0);
  // The source's group must survive, which would fail if the copy still shared anything with it
  // that the removal could reach.
  EXPECT_TRUE(get_FLOT_resource(user.get(), "Bunch"));
}

TEST_F(MoverPortfolios, AFailedCopyTakesBackWhatItAdded) {
  libraryfixtures::AddItem(user.get(), "Brick", 0x00AA3300);
  libraryfixtures::AddItem(other.get(), "Brick", 0x00111111);
  const std::int32_t itemsBefore = other->header.items;
  // A layer whose tile table names a tile the source does not have: the copy stops there.
  attr_pointer at;
  ASSERT_TRUE(lookup_FLOT_resource(user.get(), "Brick", at));
  std::uint32_t type = 0;
  port_handle body = read_attr(user.get(), at, type);
  const std::int32_t missing = 9999;
  // Replaces the first entry of the tile table with a number the small source file does not reach,
  // so the item is found and its copy begins, but reading its pixels fails.
  std::memcpy(body->data() + kItemRecordFixed, &missing, 4);
  ASSERT_TRUE(write_attr_body(user.get(), at.tile, at.offset + kAttrHeaderSize, body->data(),
                              std::int32_t(body->size()), kAttrItem));
  EXPECT_FALSE(pf_copy_item(user.get(), nullptr, other.get(), "Brick", false));
  EXPECT_TRUE(alerts.shown.empty()) << "no alert asked for";
  // The count, the names and the pixels are checked in turn, as a half-made copy could show in one
  // of them and not in the others.
  EXPECT_EQ(other->header.items, itemsBefore);
  EXPECT_EQ(library_item_names({-1, other.get()}, 0), (std::vector<std::string>{"Brick"}));
  EXPECT_EQ(libraryfixtures::ItemPixel(other.get(), "Brick"), 0x00111111u);
}

TEST_F(MoverPortfolios, TheSidesNeverShareAFileAndRemovalsTouchTheFirstFileOnly) {
  libraryfixtures::AddItem(user.get(), "Mine", 0x00FF0000);
  libraryfixtures::AddItem(app.get(), "Shipped", 0x0000FF00);
  MoverStart start;
  start.portA = user.get();
  // The left side shows two files as one list, the items of portA before those of portB.
  start.portB = app.get();
  LibraryMover mover(kLibraryKindPatterns, start);
  mover.setListRect(LibraryMover::kLeft, {0, 0, 200, 160});
  EXPECT_EQ(mover.items(LibraryMover::kLeft), (std::vector<std::string>{"Mine", "Shipped"}));
  // Both files behind the left side are tried, because a check against the first one alone would
  // let App.ptl through.
  for (const char* shown : {"User.ptl", "App.ptl"}) {
    alerts.shown.clear();
    EXPECT_FALSE(mover.openSide(LibraryMover::kRight, scratch.path(shown))) << shown;
    EXPECT_EQ(alerts.shown, (std::vector<short>{kAlertLibraryOnBothSides})) << shown;
  }
  // Index 1 is "Shipped", which comes from the second file. It can be copied from there but not
  // removed.
  mover.select(LibraryMover::kLeft, 1);
  EXPECT_FALSE(mover.removeSelected()) << "the application library is not changed";
  EXPECT_EQ(library_item_names({-1, app.get()}, 0), (std::vector<std::string>{"Shipped"}));
  ASSERT_TRUE(mover.openSide(LibraryMover::kRight, scratch.path("Other.ptl")));
  mover.select(LibraryMover::kLeft, 1);
  EXPECT_TRUE(mover.copySelected());
  EXPECT_EQ(mover.items(LibraryMover::kRight), (std::vector<std::string>{"Shipped"}));
  mover.closeSide(LibraryMover::kLeft);
  // The ports were passed in open, so closing the side must not close them for their owner.
  EXPECT_TRUE(user->open && app->open) << "the caller's libraries stay open";
}

// The dialog, over the program's resources: a drag from the left list onto the right one.
class MoverDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    resources = Store().OpenFile(BinaryDir() + "/resources/Jotterine.rsrc");
    ASSERT_NE(resources, -1) << "the program's resource file is missing";
    // The mover finds its dialogs through the current host. TearDown takes it back while the host
    // still exists, so no pointer to a destroyed one remains.
    platform::DialogHost::setCurrent(&dialogs);
    libraryfixtures::WriteGradientLibrary(scratch.path("Left.grd"),
                                          {{"Red", 0xFF0000}, {"Amber", 0xFFB000}, {"Leaf", 0x30A030}});
    libraryfixtures::WriteGradientLibrary(scratch.path("Right.grd"), {{"Sky", 0x4080FF}});
    bool wasOpen = false;
    left = open_library_rsrc_file(scratch.path("Left.grd"), wasOpen);
    // Stands in for the file dialog: an Open button in the mover gets the path in current() at
    // once. A test that opens a library has to set that path first.
    material_hooks().open_library_dialog = [](const LibraryDialogRequest&, std::string& chosen, int&) {
      chosen = current();
      return true;
    };
  }
  void TearDown() override {
    platform::DialogHost::setCurrent(nullptr);
    if (left != -1) Store().CloseFile(left);
    Store().CloseFile(resources);
  }
  // A static function rather than a member, so the hook can reach the path without capturing the
  // fixture.
  static std::string& current() {
    static std::string chosen;
    return chosen;
  }

  MaterialScratch scratch;
  MaterialAlerts alerts;
  // Takes its copy of the hooks while the fixture is constructed, before SetUp replaces one, and
  // puts them back after TearDown.
  ScopedRestore<MaterialHooks> keepHooks{material_hooks()};
  // Declared before the dialog host, which keeps a reference to it. Members are destroyed in
  // reverse order, so the backend outlives the host.
  platform::HeadlessBackend backend{640, 480};
  platform::DialogHost dialogs{backend};
  std::int16_t resources = -1, left = -1;
};

// The answer is a list of steps played while the dialog runs: press Open, post the drag, look at
// the screen, press Done. The drag has to be posted from inside a step, because the positions of
// the lists are known only once the dialog is up.
TEST_F(MoverDialog, ADragOntoTheRightListCopiesTheItem) {
  current() = scratch.path("Right.grd");
  platform::DialogAnswer answer;
  answer.thenHit(kMoverRightOpen);
  answer.thenLook([&](platform::Dialog& d) {
    // Press on the left list's second cell, move over the right list, let go there.
    const platform::Rect content = d.contentBounds();
    const platform::Rect from = d.itemRect(kMoverLeftList), to = d.itemRect(kMoverRightList);
    // Item rectangles are relative to the dialog's content, while events carry screen positions,
    // so the content's origin is added.
    const platform::Point press{content.x + from.x + 60, content.y + from.y + 20};
    const platform::Point drop{content.x + to.x + 100, content.y + to.y + 60};
    for (auto [type, where] :
         {std::pair{platform::EventType::MouseDown, press}, std::pair{platform::EventType::MouseMoved, drop},
          std::pair{platform::EventType::MouseUp, drop}}) {
      platform::Event e;
      e.type = type;
      e.where = where;
      e.button = 1;
      // The events are queued here and handled by the dialog after this step returns, which is why
      // the result is examined in a later step.
      backend.events().post(e);
    }
  });
  answer.thenLook([&](platform::Dialog&) {
    // The screen is put together afresh first, so the surface compared with the reference shows
    // the list after the drop.
    backend.screen().compose();
    referencescreens::ExpectLikeReference(backend.screen().surface(), "library-mover-copied.png", 24);
  });
  answer.thenHit(kMoverDone);
  dialogs.script().push(answer);
  // True says that a library was changed, here by the copy.
  EXPECT_TRUE(mv_dialog(kLibraryKindGradients, {left, scratch.path("Left.grd")}));
  bool wasOpen = false;
  const std::int16_t right = open_library_rsrc_file(scratch.path("Right.grd"), wasOpen);
  // Opening the file again doubles as a check: `wasOpen` would be true if the mover had left it
  // open.
  EXPECT_FALSE(wasOpen) << "the mover closed the library it opened";
  EXPECT_EQ(library_item_names({right}, kGradientItemType), (std::vector<std::string>{"Sky", "Amber"}));
  Store().CloseFile(right);
}

// Where a drag ends decides: only the other list, open, takes the copy; Delete removes the
// selected item at once and does nothing without one.
TEST_F(MoverDialog, DragsAndDeleteByWhereTheyEnd) {
  // One row is one run of the dialog over fresh libraries. The press lands on "Amber", or beyond
  // the three items when pressCell is false. The two Delete rows end the drag on the list it came
  // from, so nothing is copied and the key alone can change the list.
  struct Case {
    const char* what;
    bool openRight;
    int dropItem;  // the item the drag ends over (0: the dialog's top left corner)
    bool pressCell;
    bool deleteKey;
    std::vector<std::string> left, right;
  } cases[] = {
      {"onto the right list", true, kMoverRightList, true, false, {"Red", "Amber", "Leaf"}, {"Sky", "Amber"}},
      {"outside both lists", true, 0, true, false, {"Red", "Amber", "Leaf"}, {"Sky"}},
      {"back onto its own list", true, kMoverLeftList, true, false, {"Red", "Amber", "Leaf"}, {"Sky"}},
      {"onto the closed right side", false, kMoverRightList, true, false, {"Red", "Amber", "Leaf"}, {}},
      {"Delete with the item selected", false, kMoverLeftList, true, true, {"Red", "Leaf"}, {}},
      {"Delete with nothing selected", false, kMoverLeftList, false, true, {"Red", "Amber", "Leaf"}, {}},
  };
  for (const Case& c : cases) {
    libraryfixtures::WriteGradientLibrary(scratch.path("Right.grd"), {{"Sky", 0x4080FF}});
    // The left library was changed or at least used by the case before. It is closed before its
    // file is written anew, then opened again below.
    Store().CloseFile(left);
    libraryfixtures::WriteGradientLibrary(scratch.path("Left.grd"),
                                          {{"Red", 0xFF0000}, {"Amber", 0xFFB000}, {"Leaf", 0x30A030}});
    bool wasOpen = false;
    left = open_library_rsrc_file(scratch.path("Left.grd"), wasOpen);
    current() = scratch.path("Right.grd");
    platform::DialogAnswer answer;
    if (c.openRight) answer.thenHit(kMoverRightOpen);
    answer.thenLook([&](platform::Dialog& d) {
      const platform::Rect content = d.contentBounds();
      const platform::Rect from = d.itemRect(kMoverLeftList);
      // For item 0 an empty rectangle takes the place of the item's, so the drop lands 100 pixels
      // right and 60 down from the content's corner.
      const platform::Rect to = c.dropItem ? d.itemRect(c.dropItem) : platform::Rect{};
      // At 60 the press hits the second item, at 150 it is past the last one and selects nothing.
      const platform::Point press{content.x + from.x + (c.pressCell ? 60 : 150), content.y + from.y + 20};
      const platform::Point drop{content.x + to.x + 100, content.y + to.y + 60};
      for (auto [type, where] : {std::pair{platform::EventType::MouseDown, press},
                                 std::pair{platform::EventType::MouseMoved, drop},
                                 std::pair{platform::EventType::MouseUp, drop}}) {
        platform::Event e;
        e.type = type;
        e.where = where;
        e.button = 1;
        backend.events().post(e);
      }
      // Posted behind the mouse events, so the key is handled when the press has already made or
      // not made its selection.
      if (c.deleteKey) {
        platform::Event key;
        key.type = platform::EventType::KeyDown;
        key.character = 127;
        key.keyCode = 127;
        backend.events().post(key);
      }
    });
    answer.thenHit(kMoverDone);
    dialogs.script().push(answer);
    mv_dialog(kLibraryKindGradients, {left, scratch.path("Left.grd")});
    EXPECT_EQ(library_item_names({left}, kGradientItemType), c.left) << c.what;
    // The expected right list counts only if the case opened that side; otherwise the file was not
    // touched by the dialog and is not read.
    if (c.openRight) {
      const std::int16_t right = open_library_rsrc_file(scratch.path("Right.grd"), wasOpen);
      EXPECT_EQ(library_item_names({right}, kGradientItemType), c.right) << c.what;
      Store().CloseFile(right);
    }
    // Steps a case did not use up would be played in the next one, so the script is emptied.
    dialogs.script().clear();
  }
}

// A double click on an item asks for its new name in dialog 46; OK renames it, Cancel does not.
TEST_F(MoverDialog, ADoubleClickRenamesThroughTheNameDialog) {
  struct Case {
    const char* what;
    // The item pressed in the name dialog: 1 is OK, 2 is Cancel.
    int hit;
    std::vector<std::string> names;
    bool changed;
  } cases[] = {
      {"OK", 1, {"Red", "Saffron", "Leaf"}, true},
      {"Cancel", 2, {"Red", "Amber", "Leaf"}, false},
  };
  for (const Case& c : cases) {
    Store().CloseFile(left);
    libraryfixtures::WriteGradientLibrary(scratch.path("Left.grd"),
                                          {{"Red", 0xFF0000}, {"Amber", 0xFFB000}, {"Leaf", 0x30A030}});
    bool wasOpen = false;
    left = open_library_rsrc_file(scratch.path("Left.grd"), wasOpen);
    platform::DialogAnswer answer;
    answer.thenLook([&](platform::Dialog& d) {
      const platform::Rect content = d.contentBounds();
      const platform::Rect list = d.itemRect(kMoverLeftList);
      const platform::Point at{content.x + list.x + 60, content.y + list.y + 20};
      // Two presses and releases at the same spot, queued without a pause, are taken as a double
      // click on "Amber".
      for (int click = 0; click < 2; ++click)
        for (platform::EventType type : {platform::EventType::MouseDown, platform::EventType::MouseUp}) {
          platform::Event e;
          e.type = type;
          e.where = at;
          e.button = 1;
          backend.events().post(e);
        }
    });
    answer.thenHit(kMoverDone);
    dialogs.script().push(answer);
    // The second answer is meant for the name dialog, which comes up while the mover's is still
    // running. The new name is typed into item 3 in both cases, so Cancel is shown to discard a
    // name that was really entered.
    dialogs.script().push(platform::DialogAnswer::hit(c.hit, kMoverRenameDialog).type(3, "Saffron"));
    // The dialog's result tells whether anything changed: opening the name dialog and cancelling
    // it does not count.
    EXPECT_EQ(mv_dialog(kLibraryKindGradients, {left, scratch.path("Left.grd")}), c.changed) << c.what;
    EXPECT_EQ(library_item_names({left}, kGradientItemType), c.names) << c.what;
    const platform::DialogRecord* renamed = nullptr;
    // The records cover the mover's own dialog as well, so the name dialog is picked out by its
    // template.
    for (const platform::DialogRecord& r : dialogs.recorder().records())
      if (r.templateId == kMoverRenameDialog) renamed = &r;
    ASSERT_NE(renamed, nullptr) << c.what;
    EXPECT_EQ(renamed->title, "Rename Gradient");
    dialogs.script().clear();
    // Without this the second case could find the first one's record and pass although its own
    // name dialog did not appear.
    dialogs.recorder().clear();
  }
}

// Escape presses the left side's Open or Close: once the side is closed the list is empty and
// the button offers to open one.
TEST_F(MoverDialog, EscapePressesTheLeftSidesButton) {
  platform::DialogAnswer answer;
  answer.thenLook([&](platform::Dialog&) {
    platform::Event key;
    key.type = platform::EventType::KeyDown;
    key.character = 27;
    backend.events().post(key);
  });
  // Declared outside the steps because the dialog is gone by the time the text is checked.
  std::string title;
  answer.thenLook([&](platform::Dialog& d) { title = d.itemText(kMoverLeftOpen); });
  answer.thenHit(kMoverDone);
  dialogs.script().push(answer);
  // Closing a side changes no library, so the result is false.
  EXPECT_FALSE(mv_dialog(kLibraryKindGradients, {left, scratch.path("Left.grd")}));
  EXPECT_EQ(title, "Open");
  EXPECT_EQ(library_item_names({left}, kGradientItemType).size(), 3u) << "the caller's library stays open";
}

TEST_F(MoverDialog, WithoutItsDialogTheMoverSaysSo) {
  // The dialog's template comes from this resource file; with it closed the mover has nothing to
  // build its dialog from.
  Store().CloseFile(resources);
  resources = -1;
  EXPECT_FALSE(mv_dialog(kLibraryKindGradients, {left, scratch.path("Left.grd")}));
  EXPECT_EQ(alerts.shown, (std::vector<short>{kAlertMoverMissing}));
  // Opened again so that TearDown has a file to close.
  resources = Store().OpenFile(BinaryDir() + "/resources/Jotterine.rsrc");
}

}  // namespace
