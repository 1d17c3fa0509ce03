// The binary preference records in the settings file: defaults, damaged and
// old records, the corrections made on loading, and what survives a write.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ScopedFlippers.h"
#include "TempDataHome.h"
#include "base/ResourceMap.h"
#include "app/core/Prefs.h"
#include "app/dialogs/Cursor.h"
#include "base/ResourceStore.h"
#include "workspace/ContentsManager.h"

namespace {

using platform::MakeResType;
using platform::ResourceStore;

// A record as the settings file holds it (file order) from one in host order, and back.
std::vector<std::uint8_t> OnDisk(platform::ResType type, std::vector<std::uint8_t> bytes) {
  ByteSwapper(0, static_cast<unsigned long>(type), long(bytes.size()), reinterpret_cast<char*>(bytes.data()));
  return bytes;
}
std::vector<std::uint8_t> InMemory(platform::ResType type, std::vector<std::uint8_t> bytes) {
  ByteSwapper(1, static_cast<unsigned long>(type), long(bytes.size()), reinterpret_cast<char*>(bytes.data()));
  return bytes;
}

const platform::ResType kMain = MakeResType("TSRP"), kLibs = MakeResType("PLIB"),
                        kShape = MakeResType("SHPF"), kPalette = MakeResType("PSTS"),
                        kUndo = MakeResType("UNPR");

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { Reopen(); }
  void TearDown() override { ContentsManager::finalize(); }

  // Closes the settings file and opens it again, as a new run would.
  void Reopen() {
    ContentsManager::finalize();
    ASSERT_EQ(ContentsManager::GetInstance().Initialize(-1, kResetNothing), 0);
    prefs = prefs_record();
    prefs_libraries = prefs_libs();
    shapes_preferences = shapes_prefs();
  }
  short settings() { return ContentsManager::GetInstance().GetTessarySettings().GetFRefNum(); }

  // Puts a record into the settings file; `bytes` are as the file holds them (big-endian).
  void Plant(platform::ResType type, std::int16_t id, std::vector<std::uint8_t> bytes) {
    ResourceStore& store = ResourceStore::Instance();
    ASSERT_EQ(store.UseFile(settings()), 0);
    if (auto old = store.GetOne(type, id)) store.Remove(old);
    ASSERT_TRUE(store.Add(InMemory(type, std::move(bytes)), type, id));
    ASSERT_EQ(store.UpdateFile(settings()), 0);
    Reopen();
  }
  // The record as the file holds it, or empty.
  std::vector<std::uint8_t> Stored(platform::ResType type, std::int16_t id, std::string* name = nullptr) {
    ResourceStore& store = ResourceStore::Instance();
    store.UseFile(settings());
    auto res = store.GetOne(type, id);
    if (!res) return {};
    if (name) *name = res->name();
    return OnDisk(type, res->data);
  }
  static std::vector<std::uint8_t> ValidMain() { return OnDisk(kMain, EncodePrefs(default_prefs())); }

  ScopedFlippers flippers;  // as start-up installs them
  TempDataHome home;
};

TEST_F(PrefsTest, AMissingMainRecordGivesDefaultsWrittenAtOnce) {
  load_prefs();
  EXPECT_EQ(prefs.version, 9);
  EXPECT_EQ(prefs.option_bits, 0x0D);
  EXPECT_EQ(prefs.foreground_color, 0x002565AFu);
  EXPECT_EQ(prefs.magnifier_step, 0x00014000u);
  EXPECT_FLOAT_EQ(prefs.tracing_paper_opacity, 0.5f);
  EXPECT_STREQ(reinterpret_cast<const char*>(prefs.brush_library_name), "Brushes");

  const std::vector<std::uint8_t> stored = Stored(kMain, 2);
  ASSERT_EQ(stored.size(), 708u);
  // Big-endian on disk.
  EXPECT_EQ(std::vector<std::uint8_t>(stored.begin() + 678, stored.begin() + 682),
            (std::vector<std::uint8_t>{0x00, 0x25, 0x65, 0xAF}));
  EXPECT_EQ(std::vector<std::uint8_t>(stored.begin() + 656, stored.begin() + 660),
            (std::vector<std::uint8_t>{0x3F, 0x80, 0x00, 0x00}));  // 1.0f
}

// Every field of the main record's layout, read back from the record written when none was found:
// numbers big-endian at their offsets (floats as their bits), library names zero-terminated and
// zero-filled to their 64 bytes, and the spans no field names all zero.
TEST_F(PrefsTest, EveryDefaultOfTheMainRecordIsWritten) {
  load_prefs();
  const std::vector<std::uint8_t> stored = Stored(kMain, 2);
  ASSERT_EQ(stored.size(), 708u);
  struct Number {
    int offset, width;
    std::uint32_t value;
    const char* field;
  };
  const Number numbers[] = {
      {0, 1, 9, "version"},
      {1, 1, 0x0D, "option bits"},
      {2, 2, 0, "painting cursor index"},
      {68, 2, 0, "(not read)"},
      {70, 1, 0, "pick up underlying colour"},
      {132, 1, 0, "temp-file volume: empty, the system's temp folder"},
      {644, 4, 0x00014000, "magnifier step"},
      {648, 2, 1, "units"},
      {650, 2, 1, "count"},
      {652, 1, 0, "commit question answer"},
      {653, 1, 1, "tool tips on"},
      {654, 1, 1, "auto build brush"},
      {656, 4, 0x3F800000, "brush size step 1.0"},
      {660, 1, 1, "enhanced brush cursor"},
      {661, 1, 1, "brush ghost"},
      {662, 1, 0, "auto-select layer"},
      {663, 1, 0, "preserve transparency"},
      {676, 1, 7, "quick clone options"},
      {677, 1, 0, "(not read)"},
      {678, 4, 0x002565AF, "foreground colour"},
      {682, 4, 0x00FFFFFF, "background colour"},
      {686, 4, 80, "physical memory usage"},
      {690, 2, 1, "brush cursor kind"},
      {692, 4, 0, "cursor colour"},
      {696, 1, 1, "welcome screen at launch"},
      {697, 1, 1, "welcome first page"},
      {698, 2, 5, "welcome page number"},
      {700, 4, 0x3F000000, "tracing paper opacity 0.5"},
      {704, 1, 0, "colour management on"},
      {705, 1, 1, "background window shown"},
      {706, 2, 0, "tutorial counter"},
  };
  for (const Number& n : numbers) {
    std::uint32_t value = 0;
    for (int i = 0; i < n.width; ++i) value = value << 8 | stored[std::size_t(n.offset + i)];
    EXPECT_EQ(value, n.value) << n.field << " at " << n.offset;
  }
  const auto zeros = [&](int from, int to) {
    return std::all_of(stored.begin() + from, stored.begin() + to, [](std::uint8_t b) { return b == 0; });
  };
  EXPECT_TRUE(zeros(71, 132)) << "(not read) at 71";
  EXPECT_TRUE(zeros(132, 388)) << "temp-file volume";
  EXPECT_TRUE(zeros(664, 676)) << "(not read) at 664";
  struct Name {
    int offset;
    const char* value;
    const char* field;
  };
  const Name names[] = {
      {4, "Papers", "paper library"},
      {388, "Brushes", "brush library"},
      {452, "Selections", "selection library"},
      {516, "Portfolio", "portfolio library"},
      {580, "Colors", "colour set"},
  };
  for (const Name& n : names) {
    const std::size_t length = std::strlen(n.value);
    EXPECT_EQ(std::string(stored.begin() + n.offset, stored.begin() + n.offset + int(length)), n.value)
        << n.field;
    EXPECT_TRUE(zeros(n.offset + int(length), n.offset + 64)) << n.field << " is not zero-filled";
  }
}

// A record one byte short of its size is refused whole and the defaults take its place; the bytes it
// does hold are never read past (the sanitizer run catches an over-read of the planted buffer).
TEST_F(PrefsTest, ARecordOneByteShortIsRefusedAndDefaulted) {
  Plant(kMain, 2, std::vector<std::uint8_t>(707, 0xEE));
  load_prefs();
  EXPECT_EQ(prefs.foreground_color, 0x002565AFu);
  EXPECT_EQ(Stored(kMain, 2).size(), 708u);

  Plant(kLibs, 2, std::vector<std::uint8_t>(3597, 'z'));
  load_prefs_libs();
  for (const auto& entry : prefs_libraries.entries) EXPECT_STREQ(entry, "");

  Plant(kShape, 1, std::vector<std::uint8_t>(61, 0xEE));
  load_shape_prefs();
  EXPECT_EQ(shapes_preferences.tool_flags, 10u);
  EXPECT_EQ(shapes_preferences.stroke_width, 0x00030000u);
  EXPECT_EQ(Stored(kShape, 1).size(), 62u);

  Plant(kPalette, 1, std::vector<std::uint8_t>(15, 0xEE));
  palette_settings_record settings;
  read_palettes_settings(&settings);
  EXPECT_EQ(settings.background_color, 0x00606060u);
  EXPECT_EQ(settings.option1, 1);

  Plant(kUndo, 0, {});
  max_undo_vector = 5;
  load_undo_levels();
  EXPECT_EQ(max_undo_vector, 32);
}

TEST_F(PrefsTest, DamagedOrOldMainRecordsAreReplacedByDefaults) {
  std::vector<std::uint8_t> old = ValidMain();
  old[0] = 8;
  old[678] = 0x12;  // a colour that must not survive
  std::vector<std::uint8_t> short_record = ValidMain();
  short_record.resize(707);
  std::vector<std::uint8_t> long_record = ValidMain();
  long_record.push_back(0);
  for (const std::vector<std::uint8_t>& bytes :
       {old, short_record, long_record, std::vector<std::uint8_t>{}}) {
    Plant(kMain, 2, bytes);
    load_prefs();
    EXPECT_EQ(prefs.foreground_color, 0x002565AFu);
    const std::vector<std::uint8_t> stored = Stored(kMain, 2);
    ASSERT_EQ(stored.size(), 708u);
    EXPECT_EQ(stored[0], 9);
  }
}

TEST_F(PrefsTest, LoadingCorrectsTheCountAndAutoBuild) {
  std::vector<std::uint8_t> bytes = ValidMain();
  bytes[650] = bytes[651] = 0;
  bytes[654] = 0;
  bytes[686 + 3] = 50;  // memory percentage 50, kept
  Plant(kMain, 2, bytes);
  load_prefs();
  EXPECT_EQ(prefs.count, 1);
  EXPECT_EQ(prefs.auto_build_brush, 1);
  EXPECT_EQ(prefs.physical_memory_usage, 50u);
}

TEST_F(PrefsTest, WrittenPreferencesReadBackWithBytesNoFieldNames) {
  std::vector<std::uint8_t> bytes = ValidMain();
  bytes[100] = 0x5A;  // inside a span the program does not read
  Plant(kMain, 2, bytes);
  load_prefs();
  prefs.units = 3;
  prefs.background_color = 0x00102030;
  prefs.brush_size_step = 2.5f;
  prefs.painting_cursor_index = -2;
  std::strcpy(prefs_libraries.entries[kLibPatterns], "/home/user/patterns.lib");
  ASSERT_TRUE(write_prefs_records());

  Reopen();
  load_prefs();
  load_prefs_libs();
  EXPECT_EQ(prefs.units, 3);
  EXPECT_EQ(prefs.background_color, 0x00102030u);
  EXPECT_FLOAT_EQ(prefs.brush_size_step, 2.5f);
  EXPECT_EQ(prefs.painting_cursor_index, -2);
  EXPECT_STREQ(prefs_libraries.entries[kLibPatterns], "/home/user/patterns.lib");
  EXPECT_EQ(Stored(kMain, 2)[100], 0x5A);
}

// Each field stands big-endian at its offset in the file, floats as their IEEE
// bits; bytes that no field names come from the record as read.
TEST(PrefsRecords, FieldsAreStoredBigEndianAtTheirOffsets) {
  prefs_record record;
  record.image[100] = 0x5A;
  record.painting_cursor_index = -2;
  record.magnifier_step = 0x00014000;
  record.brush_size_step = 2.5f;
  record.background_color = 0x00102030;
  record.tracing_paper_opacity = 0.5f;
  const std::vector<std::uint8_t> bytes = OnDisk(kMain, EncodePrefs(record));
  ASSERT_EQ(bytes.size(), kPrefsRecordSize);
  struct Case {
    const char* field;
    std::size_t offset;
    std::vector<std::uint8_t> expected;  // worked by hand
  } const cases[] = {
      {"painting_cursor_index -2", 2, {0xFF, 0xFE}},
      {"magnifier_step", 644, {0x00, 0x01, 0x40, 0x00}},
      {"brush_size_step 2.5", 656, {0x40, 0x20, 0x00, 0x00}},
      {"background_color", 682, {0x00, 0x10, 0x20, 0x30}},
      {"tracing_paper_opacity 0.5", 700, {0x3F, 0x00, 0x00, 0x00}},
      {"an unnamed byte", 100, {0x5A}},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> stored(bytes.begin() + std::ptrdiff_t(c.offset),
                                           bytes.begin() + std::ptrdiff_t(c.offset + c.expected.size()));
    EXPECT_EQ(stored, c.expected) << c.field;
  }
  prefs_record back;
  DecodePrefs(InMemory(kMain, bytes).data(), back);
  EXPECT_EQ(back.painting_cursor_index, -2);
  EXPECT_EQ(back.magnifier_step, 0x00014000u);
  EXPECT_EQ(back.brush_size_step, 2.5f);
  EXPECT_EQ(back.background_color, 0x00102030u);
  EXPECT_EQ(back.tracing_paper_opacity, 0.5f);
}

TEST_F(PrefsTest, LibraryNamesOfTheWrongSizeAreDroppedAndRewrittenWhole) {
  Plant(kLibs, 2, std::vector<std::uint8_t>(100, 'x'));
  load_prefs_libs();
  for (const auto& entry : prefs_libraries.entries) EXPECT_STREQ(entry, "");
  EXPECT_TRUE(Stored(kLibs, 2).empty());
  ASSERT_TRUE(write_prefs_records());
  EXPECT_EQ(Stored(kLibs, 2).size(), 3598u);
}

TEST_F(PrefsTest, UnterminatedLibraryNamesStayInsideTheirEntries) {
  Plant(kLibs, 2, std::vector<std::uint8_t>(3598, 'a'));
  load_prefs_libs();
  EXPECT_EQ(std::strlen(prefs_libraries.entries[0]), 513u);
}

TEST_F(PrefsTest, ShapeRecordsAreCheckedAsTheyAreApplied) {
  struct Case {
    std::uint32_t stored;
    std::uint32_t applied;
  } cases[] = {
      {2, 2},                                            // stroked: as it is
      {4, 4},                                            // closed: as it is
      {0, 2},                                            // neither: stroked
      {(30u << 20) | 2, 2},                              // fill method 30: cleared
      {(25u << 20) | (26u << 26) | 4, (25u << 20) | 4},  // stroke method 26: cleared, 25 kept
  };
  for (const Case& c : cases) {
    shapes_prefs r;
    r.flag_word = c.stored;
    r.line_cap = 0x12;  // low four bits used
    r.line_join = 3;
    Plant(kShape, 1, OnDisk(kShape, EncodeShapePrefs(r)));
    load_shape_prefs();
    EXPECT_EQ(shapes_preferences.flag_word, c.stored);
    EXPECT_EQ(shape_defaults_from_prefs.flags, c.applied) << c.stored;
    EXPECT_EQ(shape_defaults_from_prefs.cap_join, 0x32);
  }
}

TEST_F(PrefsTest, AMissingOrDamagedShapeRecordIsStoredWithDefaults) {
  Plant(kShape, 1, std::vector<std::uint8_t>(61, 0xFF));
  load_shape_prefs();
  EXPECT_EQ(shapes_preferences.tool_flags, 10u);
  EXPECT_EQ(shapes_preferences.pick_distance, 0x00140000u);
  const std::vector<std::uint8_t> stored = Stored(kShape, 1);
  ASSERT_EQ(stored.size(), 62u);
  EXPECT_EQ(stored[3], 10);
}

TEST_F(PrefsTest, UndoLevels) {
  load_undo_levels();
  EXPECT_EQ(max_undo_vector, 32);  // missing
  Plant(kUndo, 0, {40});
  load_undo_levels();
  EXPECT_EQ(max_undo_vector, 32);
  Plant(kUndo, 0, {12});
  load_undo_levels();
  EXPECT_EQ(max_undo_vector, 12);
  Plant(kUndo, 0, {0});  // no level at all would leave undo without a frame
  load_undo_levels();
  EXPECT_EQ(max_undo_vector, 1);
}

TEST_F(PrefsTest, WritingUndoLevelsCreatesTheNamedRecord) {
  max_undo_vector = 7;
  ASSERT_TRUE(write_undo_levels());
  std::string name;
  EXPECT_EQ(Stored(kUndo, 0, &name), (std::vector<std::uint8_t>{7}));
  EXPECT_EQ(name, "Undo Max Level");
}

TEST_F(PrefsTest, PaletteSettings) {
  palette_settings_record settings;
  settings.background_color = 1;
  read_palettes_settings(&settings);
  EXPECT_EQ(settings.background_color, 0x00606060u);
  EXPECT_EQ(settings.option1, 1);
  Plant(kPalette, 1, {0, 0, 0, 1, 0, 1, 0, 0, 0, 2, 0, 0, 0x00, 0x11, 0x22, 0x33});
  read_palettes_settings(&settings);
  EXPECT_EQ(settings.option1, 0);
  EXPECT_EQ(settings.choice, 2);
  EXPECT_EQ(settings.background_color, 0x00112233u);
  read_palettes_settings(nullptr);  // nothing to fill
}

// A settings file written before the records were kept in host order in memory
// (every field big-endian, read field by field) gives the same values.
TEST_F(PrefsTest, ASettingsFileFromBeforeReadsTheSameValues) {
  std::vector<std::uint8_t> main(708, 0);
  const auto put = [&main](std::size_t at, std::initializer_list<std::uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), main.begin() + std::ptrdiff_t(at));
  };
  put(0, {9});
  put(2, {0xFF, 0xFE});                // painting cursor index -2
  put(4, {'P', 'a', 'p', 'e', 'r'});   // paper library
  put(644, {0x00, 0x01, 0x40, 0x00});  // magnifier step
  put(648, {0x00, 0x02});              // units
  put(650, {0x00, 0x03});              // count
  put(654, {1});                       // build brushes automatically
  put(656, {0x40, 0x20, 0x00, 0x00});  // brush size step 2.5
  put(678, {0x00, 0x11, 0x22, 0x33});  // foreground colour
  put(698, {0x01, 0x02});              // welcome page number
  const std::vector<std::uint8_t> palette{0, 0, 0, 1, 0, 1, 0, 0, 0, 2, 0, 0, 0x00, 0x44, 0x55, 0x66};
  // The file as the program wrote it then, its bytes put on disk directly.
  const std::string path = ResourceStore::Instance().FilePath(settings());
  ContentsManager::finalize();
  {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> old((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
    platform::ResourceFileImage image;
    ASSERT_EQ(platform::ParseResourceFile(old.data(), old.size(), image), platform::kResOK);
    std::erase_if(image.entries,
                  [](const platform::ResourceEntry& e) { return e.type == kMain || e.type == kPalette; });
    image.entries.push_back({kMain, 2, 0, std::nullopt, main});
    image.entries.push_back({kPalette, 1, 0, std::nullopt, palette});
    std::vector<std::uint8_t> bytes;
    ASSERT_EQ(platform::SerializeResourceFile(image, bytes), platform::kResOK);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  Reopen();
  load_prefs();
  EXPECT_EQ(prefs.painting_cursor_index, -2);
  EXPECT_STREQ(reinterpret_cast<const char*>(prefs.paper_library_name), "Paper");
  EXPECT_EQ(prefs.magnifier_step, 0x00014000u);
  EXPECT_EQ(prefs.units, 2);
  EXPECT_EQ(prefs.count, 3);
  EXPECT_FLOAT_EQ(prefs.brush_size_step, 2.5f);
  EXPECT_EQ(prefs.foreground_color, 0x00112233u);
  EXPECT_EQ(prefs.welcome_page_number, 0x0102);
  palette_settings_record settings;
  read_palettes_settings(&settings);
  EXPECT_EQ(settings.option2, 1);
  EXPECT_EQ(settings.choice, 2);
  EXPECT_EQ(settings.background_color, 0x00445566u);
  // Written back, the file holds the same bytes.
  ASSERT_TRUE(write_prefs_records());
  const std::vector<std::uint8_t> stored = Stored(kMain, 2);
  EXPECT_EQ(stored, main);
}

TEST_F(PrefsTest, WithoutASettingsFileNothingIsWrittenAndDefaultsHold) {
  ContentsManager::finalize();
  load_prefs();
  EXPECT_EQ(prefs.version, 9);
  EXPECT_FALSE(write_prefs_records());
  EXPECT_FALSE(write_undo_levels());
}

TEST(PaintCursors, EachKindSelectsItsSet) {
  struct Case {
    short kind;
    long first, second, last;
  } cases[] = {
      {3, 252, 252, 252}, {9, 128, 132, 133}, {0, 128, 132, 133}, {1, 128, 132, 133},
      {2, 253, 254, 254}, {7, 213, 213, 213}, {4, 228, 232, 233},
  };
  for (const Case& c : cases) {
    set_paint_brush_cursor(c.kind);
    EXPECT_EQ(paint_cursors[0], c.first) << c.kind;
    EXPECT_EQ(paint_cursors[1], 213) << c.kind;  // never changed
    EXPECT_EQ(paint_cursors[2], c.second) << c.kind;
    EXPECT_EQ(paint_cursors[8], c.last) << c.kind;
  }
}

// The painting cursor: the chosen kind's cursor of the set, the outline's cursor with the
// enhanced brush cursor; a kind out of range goes back to the first.
TEST(PaintCursors, ThePaintingCursorFollowsThePreferences) {
  const prefs_record saved = prefs;
  set_paint_brush_cursor(0);
  struct Case {
    std::int16_t index;
    std::uint8_t enhanced;
    int cursor;
    std::int16_t indexAfter;
  } const cases[] = {
      {0, 0, 128, 0}, {1, 0, 213, 1},  {2, 0, 132, 2}, {5, 0, 129, 5},  {8, 0, 133, 8},
      {9, 0, 128, 0}, {-3, 0, 128, 0}, {4, 1, 155, 4}, {12, 1, 155, 0},
  };
  for (const Case& c : cases) {
    prefs.painting_cursor_index = c.index;
    prefs.enhanced_brush_cursor = c.enhanced;
    set_painting_cursor();
    EXPECT_EQ(CCursor::current(), c.cursor) << c.index << " " << int(c.enhanced);
    EXPECT_EQ(prefs.painting_cursor_index, c.indexAfter) << c.index;
  }
  prefs = saved;
}

}  // namespace
