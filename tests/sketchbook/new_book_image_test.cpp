// A new book placed whole from its image, against one made by SQL as books always were: the same
// schema and settings row, a file SQLite finds sound and that names every column the program
// uses; each opens as the other's kind; and a place already taken is left as it is.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "SketchbookTestSupport.h"
#include "sketchbook/NewBookImage.h"
#include "sketchbook/SketchbookIO.h"

namespace {

using namespace booktest;
using Vonti::Tessary::Quillard::newBookImage;
using Vonti::Tessary::Quillard::placeNewBookFile;
using Vonti::Tessary::Quillard::SketchbookPersistentData;
using Vonti::Tessary::Quillard::SketchbookSQLiteIO;

SketchbookPersistentData Settings(short width, short height, short dimensionUnit, double resolution,
                                  short resolutionUnit) {
  SketchbookPersistentData p;
  p.width = width;
  p.height = height;
  p.dimensionUnit = dimensionUnit;
  p.resolution = resolution;
  p.resolutionUnit = resolutionUnit;
  return p;
}

// The statements a book was made by before it had an image, with the settings in place.
std::string MadeBySql(SketchbookPersistentData const& p) {
  char row[256];
  std::snprintf(row, sizeof row, "insert into book_params values( 0, %d, %d, %d, %.17g, %d, 0 );", p.height,
                p.width, p.dimensionUnit, p.resolution, p.resolutionUnit);
  return std::string(
             "begin transaction; create table book_params( revision decimal PRIMARY KEY, height "
             "decimal, width decimal, dim_unit decimal, resolution float, res_unit decimal, cur_page "
             "decimal ); ") +
         row +
         " create table page_order( page_id decimal ); create table image_data( page_id decimal PRIMARY KEY, "
         "riff_blob blob ); create table meta_data( page_id decimal PRIMARY KEY, preview_jpeg_blob blob, "
         "height decimal, width decimal, resolution float ); commit transaction;";
}

// What a reader sees of a book: its schema, its settings row with the kinds of its values, the
// rows of the other tables.
std::string Contents(fs::path const& book) {
  OtherConnection other(book);
  return other.scalar(
             "select group_concat(type || ' ' || name || ' ' || tbl_name || ' ' || rootpage || ' ' || "
             "ifnull(sql, '-'), char(10)) from sqlite_master") +
         "\n" +
         other.scalar(
             "select revision || ' ' || height || ' ' || width || ' ' || dim_unit || ' ' || "
             "resolution || ' ' || res_unit || ' ' || cur_page || ' ' || typeof(height) || ' ' || "
             "typeof(resolution) || ' ' || typeof(cur_page) from book_params") +
         "\n" +
         other.scalar(
             "select (select count(*) from book_params) || ' ' || (select count(*) from page_order) || "
             "' ' || (select count(*) from image_data) || ' ' || (select count(*) from meta_data)");
}

// The statement the program compiles to be sure every column it uses is there.
bool NamesEveryColumn(fs::path const& book) {
  sqlite3* db = nullptr;
  sqlite3_open(book.c_str(), &db);
  sqlite3_stmt* s = nullptr;
  const int result = sqlite3_prepare_v2(
      db,
      "select book_params.revision, book_params.height, book_params.width, book_params.dim_unit, "
      "book_params.resolution, book_params.res_unit, book_params.cur_page, image_data.page_id, "
      "image_data.riff_blob, meta_data.page_id, meta_data.preview_jpeg_blob, meta_data.height, "
      "meta_data.width, meta_data.resolution, page_order.page_id from book_params, image_data, meta_data, "
      "page_order limit 0",
      -1, &s, nullptr);
  sqlite3_finalize(s);
  sqlite3_close(db);
  return result == SQLITE_OK;
}

TEST(NewBookImage, HoldsWhatTheStatementsMakeAndEachOpensAsTheOther) {
  ScratchFolder scratch;
  ShippedStrings strings;
  MessageLog messages;
  const struct {
    const char* what;
    SketchbookPersistentData settings;
  } cases[] = {
      {"a screen-sized book", Settings(640, 480, 1, 96, 1)},
      {"the smallest", Settings(1, 1, 0, 1, 0)},
      {"the largest sizes and a fractional resolution", Settings(32767, 32767, 2, 299.99999999, 1)},
      {"negative settings", Settings(-5, -32768, -1, 0.001, -2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path placed = scratch.root() / "Placed.scrivelle";
    const fs::path made = scratch.root() / "Made.scrivelle";
    fs::remove(placed);
    fs::remove(made);
    ASSERT_TRUE(placeNewBookFile(placed.string(), c.settings));
    EXPECT_EQ(ReadBytes(placed), newBookImage(c.settings)) << "the file is the image, whole";
    {
      OtherConnection other(made);
      ASSERT_TRUE(other.exec(MadeBySql(c.settings)));
    }
    EXPECT_EQ(Contents(placed), Contents(made));
    EXPECT_EQ(OtherConnection(placed).scalar("pragma integrity_check"), "ok");
    EXPECT_TRUE(NamesEveryColumn(placed));
    // Each opens as a book, with the settings it holds and no pages.
    for (const fs::path& path : {placed, made}) {
      SCOPED_TRACE(path.filename().string());
      SketchbookSQLiteIO book(L".scrivelle");
      book.createSketchbook(path.wstring(), Settings(10, 10, 0, 72, 0));
      ASSERT_TRUE(book.isBookOpen());
      const SketchbookPersistentData& read = book.getParams();
      EXPECT_EQ(read.width, c.settings.width);
      EXPECT_EQ(read.height, c.settings.height);
      EXPECT_EQ(read.dimensionUnit, c.settings.dimensionUnit);
      EXPECT_DOUBLE_EQ(read.resolution, c.settings.resolution);
      EXPECT_EQ(read.resolutionUnit, c.settings.resolutionUnit);
      EXPECT_EQ(book.pageList().size(), 0u);
      EXPECT_EQ(book.currentPageKey().getKey(), TKVStringUTF8("1"));
    }
    // A book made new from its image starts with what opening it again reads.
    SketchbookSQLiteIO fresh(L".scrivelle");
    fs::remove(placed);
    fresh.createSketchbook(placed.wstring(), c.settings);
    SketchbookSQLiteIO again(L".scrivelle");
    again.createSketchbook(placed.wstring(), Settings(10, 10, 0, 72, 0));
    EXPECT_TRUE(fresh.getParams() == again.getParams());
    EXPECT_EQ(fresh.currentPageKey().getKey(), again.currentPageKey().getKey());
  }
  EXPECT_TRUE(messages.keys.empty());
}

TEST(NewBookImage, APlaceAlreadyTakenOrWithoutAFolderIsLeftAsItIs) {
  ScratchFolder scratch;
  const SketchbookPersistentData settings = Settings(640, 480, 1, 96, 1);
  const fs::path taken = scratch.root() / "Taken.scrivelle";
  std::ofstream(taken, std::ios::binary) << "someone else's";
  EXPECT_FALSE(placeNewBookFile(taken.string(), settings));
  EXPECT_EQ(ReadBytes(taken), "someone else's");
  const fs::path nowhere = scratch.root() / "no such folder" / "Book.scrivelle";
  EXPECT_FALSE(placeNewBookFile(nowhere.string(), settings));
  EXPECT_FALSE(fs::exists(nowhere.parent_path()));
  // No other file was left in the folder.
  std::size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(scratch.root()))
    files += entry.is_regular_file() && entry.path() != taken;
  EXPECT_EQ(files, 0u);
}

}  // namespace
