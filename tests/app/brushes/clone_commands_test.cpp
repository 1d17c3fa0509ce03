// Cloning below the windows: the clone's name, the band buffer under short memory, the composited
// copy, the new document taking over from its source, and the three script tokens.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "AlertRecorder.h"
#include "ScopedRestore.h"
#include "ScriptListRows.h"
#include "app/brushes/clone/CloneCommands.h"
#include "app/brushes/clone/CloneColourCommand.h"
#include "app/brushes/clone/CloneTokens.h"
#include "brushlibrary/BrushMethods.h"
#include "brushlibrary/BrushVariables.h"
#include "docwindow/view/ViewToggles.h"
#include "palettes/RecordingControl.h"
#include "palettes/UpdateTable.h"
#include "brushengine/core/BrushEngineState.h"
#include "framework/IndexString.h"
#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"
#include "picture/model/PictureState.h"
#include "picture/picture_test_support.h"
#include "picture/pixels/RectCompositor.h"
#include "picture/records/CanvasRecords.h"
#include "scripting/script_stream_support.h"
#include "picture/undo_test_support.h"
#include "scripting/tokens/ChangedMask.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/StreamHelpers.h"

namespace {

using namespace picturetest;

// Checks cloning without windows: the clone's name, the buffer for the copy, the copied composite,
// the change of clone source, and the script tokens. Strings supplies the texts and Limited can
// take the place of the buffer allocator, while the CloneCommandsTest fixture saves the globals
// the commands change and restores them. CloneTokensTest adds the clone script handlers to that.
// Its tests turn a line into bytes through the parser, then print, compare, list or play back such
// bytes, so the parser's layout is the one the other forms are held to.
const unsigned char* Strings(short list, short index) {
  // The first byte is the length, here 8 for "%s Clone". A text beginning with a hex digit, such
  // as a letter from A to F, would be drawn into the \x escape and spoil the length.
  if (list == 1 && index == 5) return reinterpret_cast<const unsigned char*>("\x08%s Clone");
  if (list == 1 && index == 73) return reinterpret_cast<const unsigned char*>("\x10No room to clone");
  // The script list's value labels.
  if (list == 24 && index == 93) return reinterpret_cast<const unsigned char*>("\x04Name");
  if (list == 24 && index == 507) return reinterpret_cast<const unsigned char*>("\x05Image");
  if (list == 24 && index == 508) return reinterpret_cast<const unsigned char*>("\x07Tracing");
  if (list == 24 && index == 509) return reinterpret_cast<const unsigned char*>("\x06Switch");
  if (list == 24 && index == 15) return reinterpret_cast<const unsigned char*>("\x04Hues");
  return nullptr;
}

// Scan buffers refused above `limit` pixels; every size asked noted.
std::size_t limit = 0;
std::vector<std::size_t> asked;
std::uint32_t* Limited(std::size_t pixels) {
  asked.push_back(pixels);
  // Sizes are in pixels, not bytes. The memory comes from array new, so whoever receives it must
  // release it with delete[].
  return pixels <= limit ? new std::uint32_t[pixels] : nullptr;
}

class CloneCommandsTest : public UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    SetIndexStringSource(Strings);
    asked.clear();
  }
  void TearDown() override {
    SetIndexStringSource(nullptr);
    UndoTest::TearDown();
  }
  // These members restore their globals when the fixture is destroyed, after TearDown. Without
  // them Limited, or a pointer to a test's document, would remain for the next test.
  ScopedRestore<picture*> source_{clone_source};
  ScopedRestore<CloneBufferSource> buffers_{clone_buffer_source()};
  ScopedRestore<std::uint32_t> mask_{changed_mask()};
  ScopedRestore<BrushEngineState> engine_{brush_engine_state};
};

// The limit of 31 applies to the finished name, not to the source's. With " Clone" adding 6
// characters, 25 letters just fit; 26 make 32 and are cut to 14 + 3 + 14 = 31. The last 14 include
// the suffix, so a shortened name still ends in " Clone".
TEST_F(CloneCommandsTest, CloneNamesKeepTheirEndsWithinThirtyOneCharacters) {
  struct Case {
    const char* source;
    const char* clone;
  } const cases[] = {
      {"Sketch.jot", "Sketch.jot Clone"},
      {"", " Clone"},
      // 31 characters exactly stay whole.
      {"abcdefghijklmnopqrstuvw", "abcdefghijklmnopqrstuvw Clone"},
      {"abcdefghijklmnopqrstuvwxy", "abcdefghijklmnopqrstuvwxy Clone"},
      // 32 and more: the first 14, "...", the last 14.
      {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmn...stuvwxyz Clone"},
      {"A very long name for a painting.jot", "A very long na...ting.jot Clone"},
      // Characters, not bytes, are counted, and none is cut in two.
      {"éééééééééééééééééééééééééé", "éééééééééééééé...éééééééé Clone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    TKVStringUTF8 source, name;
    source.FromCPtr(c.source);
    create_clone_filename(source, name);
    EXPECT_EQ(name.ToUTF8(), c.clone);
  }
  // An empty template still keeps the source's name.
  SetIndexStringSource([](short, short) -> const unsigned char* { return nullptr; });
  TKVStringUTF8 name;
  create_clone_filename(TKVStringUTF8("Sketch"), name);
  EXPECT_EQ(name.ToUTF8(), "Sketch");
}

// The buffer is square, band times band pixels, and the band is halved with the remainder dropped
// until a request succeeds. With a limit of 10,000 pixels, 240 (57,600) and 120 (14,400) are
// refused and 60 (3,600) is granted. If even one pixel is refused, the call fails with the band at
// 1 and a null buffer.
TEST_F(CloneCommandsTest, ScanBufferBandHalvesWhileMemoryIsRefused) {
  struct Case {
    std::size_t limit;
    bool made;
    short band;
    std::vector<short> tried;
  } const cases[] = {
      {240 * 240, true, 240, {240}},
      {100 * 100, true, 60, {240, 120, 60}},
      {1, true, 1, {240, 120, 60, 30, 15, 7, 3, 1}},
      {0, false, 1, {240, 120, 60, 30, 15, 7, 3, 1}},
  };
  clone_buffer_source() = Limited;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    limit = c.limit;
    asked.clear();
    // The call writes the band it settled on back into this variable, so each case must start
    // again from the full size.
    short band = kCloneBand;
    std::uint32_t* buffer = nullptr;
    EXPECT_EQ(create_scan_buffer(band, buffer), c.made);
    EXPECT_EQ(band, c.band);
    EXPECT_EQ(buffer != nullptr, c.made);
    std::vector<std::size_t> sizes;
    for (short t : c.tried) sizes.push_back(std::size_t(t) * std::size_t(t));
    // Comparing the whole list of requests shows that no size was skipped or asked for twice,
    // which the final band alone would not tell.
    EXPECT_EQ(asked, sizes);
    delete[] buffer;
  }
  // A band of 0 is taken as 1.
  limit = 1;
  // Limited would grant a request for zero pixels as well, so it is the check on the band that
  // shows 0 was raised to 1.
  short band = 0;
  std::uint32_t* buffer = nullptr;
  ASSERT_TRUE(create_scan_buffer(band, buffer));
  EXPECT_EQ(band, 1);
  delete[] buffer;
}

TEST_F(CloneCommandsTest, CloneTakesOverFromItsSourceAndCopiesTheWholeComposite) {
  // 250 rows: the last band row of 240 is ten rows high; the layer and the selection bytes make
  // the composite differ from the document's own plane.
  delete doc;
  canvas* const source = doc = make_document(250, 300, 0x40808080);
  // Every seventh pixel carries its own row and column, so a pixel copied to the wrong place shows
  // up as a wrong value. Row 2, column 14 holds 0x020E, for example.
  for (int v = 0; v < 250; ++v)
    for (int h = 0; h < 300; h += 7) set_pixel(source, kColourPlane, v, h, std::uint32_t(v << 8 | h % 256));
  add(source, make_layer(230, 20, 15, 260, 0x00123456));
  source->setFileName(TKVStringUTF8("Still life.jot"));
  source->setPathPOSIX(TKVStringUTF8("/pictures/"));
  source->resolution = 300;
  source->resolution_unit = 2;
  source->paper_color = 0x00F0E0D0;
  if (!source->file_type) source->file_type = new TsryFileType;
  source->file_type->SetFileType(5);
  canvas::main_buffer = source;
  // Cleared so that the checks on the clone source and the changed mask below see what
  // create_clone sets.
  clone_source = nullptr;
  changed_mask() = 0;

  // Neither band divides the document evenly, so both copies end in partial blocks. A band of 240
  // leaves 10 rows and 60 columns; a band of 7 leaves 5 rows (35 x 7 = 245) and 6 columns (42 x 7
  // = 294).
  for (short band : {kCloneBand, short(7)}) {
    SCOPED_TRACE(band);
    canvas *clone = nullptr, *from = nullptr;
    // The current document is set once before the loop, and the second pass must still find the
    // same source, so create_clone may not make the clone current.
    ASSERT_TRUE(create_clone(clone, from));
    extra.push_back(clone);
    EXPECT_EQ(from, source);
    EXPECT_EQ(clone_source, source);
    EXPECT_TRUE(changed_mask() & 64);
    // The source's control points sit on its far corner, clockwise from the top left.
    EXPECT_EQ(clone_org_h[2], 299);
    // Control points are pixel positions, one less than the size: 299 across and 249 down for 300
    // by 250. Point 2 is the bottom right corner and point 3 the bottom left, so they share the
    // same lowest row.
    EXPECT_EQ(clone_org_v[2], 249);
    EXPECT_EQ(clone_src[3].y, 249.0);
    EXPECT_EQ(clone->getFileName().ToUTF8(), "Still life.jot Clone");
    EXPECT_EQ(clone->getPathPOSIX().ToUTF8(), "/pictures/");
    EXPECT_EQ(clone->height, 250);
    EXPECT_EQ(clone->width, 300);
    EXPECT_EQ(clone->resolution, 300.0f);
    EXPECT_EQ(clone->resolution_unit, 2);
    EXPECT_EQ(clone->paper_color, 0x00F0E0D0u);
    EXPECT_EQ(clone->file_type->GetFileType(), 5);
    EXPECT_FALSE(clone->changed);

    // The caller owns this buffer, which must hold band times band pixels for the band passed
    // along with it. Copying the picture is a separate step after create_clone.
    std::vector<std::uint32_t> buffer(std::size_t(band) * std::size_t(band));
    clone_copy_composited(clone, source, band, buffer.data());
    std::vector<std::uint32_t> row(300), copied(300);
    for (int v = 0; v < 250; ++v) {
      pb_get_composited(source, v, 0, 300, row.data(), false);
      clone->plane(kColourPlane)->pb_get(v, 0, 300, copied.data());
      // The copy must match the composite in its lower three bytes and have 0xFF on top, whatever
      // top byte the composite gives. The source's own top bytes, 0x40 or 0 in this document, must
      // not come through.
      for (int h = 0; h < 300; ++h)
        ASSERT_EQ(copied[std::size_t(h)], row[std::size_t(h)] | 0xFF000000u) << v << "," << h;
    }
  }
}

// A clone that cannot be made (here: larger than any document may be) tells the user with stop
// alert 73 and makes nothing; the source is still the clone source.
TEST_F(CloneCommandsTest, ACloneThatCannotBeMadeShowsAlert73) {
  AlertRecorder alerts;
  SetAlertPresenter(&alerts);
  canvas::main_buffer = doc;
  const short height = doc->height;
  // Just the field is changed and the planes keep their real size, so the true height is put back
  // right after the call, before a failed ASSERT could leave the test.
  doc->height = kMaxDocumentSide + 1;
  // Starts out non-null, so the null found afterwards shows that a failed call clears the caller's
  // pointer.
  canvas *clone = doc, *from = nullptr;
  const bool made = create_clone(clone, from);
  doc->height = height;
  SetAlertPresenter(nullptr);
  EXPECT_FALSE(made);
  EXPECT_EQ(clone, nullptr);
  ASSERT_EQ(alerts.shownTexts.size(), 1u);
  EXPECT_EQ(alerts.shownTexts[0][0], "No room to clone");  // message 73 of the stop alert
  EXPECT_EQ(clone_source, doc);
}

// A new clone source takes tracing paper off: it showed the old source. Both ways of making one.
TEST_F(CloneCommandsTest, ANewCloneSourceTurnsTracingPaperOff) {
  AlertRecorder alerts;
  SetAlertPresenter(&alerts);
  canvas::main_buffer = doc;
  // No such file exists, so clone_open has nothing to open. The source must change and tracing
  // paper must go off all the same.
  const TKVStringUTF8 missing("/nonexistent-folder/none.jot");
  struct Case {
    const char* how;
    void (*make)(const TKVStringUTF8&);
  } const cases[] = {
      {"create_clone",
       [](const TKVStringUTF8&) {
         canvas *clone = nullptr, *from = nullptr;
         if (create_clone(clone, from)) dispose_cruiser(clone);
       }},
      {"clone_open", [](const TKVStringUTF8& file) { clone_open(&file, true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    clone_source = nullptr;
    toggle_tracing_paper(true);
    // Asserted first, so that finding it off afterwards proves a change and not a paper that was
    // never shown.
    ASSERT_TRUE(tracing_paper_shown());
    c.make(missing);
    EXPECT_FALSE(tracing_paper_shown());
    EXPECT_EQ(clone_source, doc);
    // Each case must begin with the same current document, whatever the call before did to it.
    canvas::main_buffer = doc;
  }
  SetAlertPresenter(nullptr);
}

// Use Clone Colour enables the cloning controls while the brush takes the clone's colour or its
// method is cloning, and disables them otherwise.
TEST(CloneColour, TheCloningControlsFollowTheSwitchAndTheMethod) {
  // This test has no fixture, so it saves the globals itself. The palettes' state is saved before
  // init_update_table changes it.
  ScopedRestore<palettes::PalettesState> state(palettes::palettes_state);
  ScopedRestore<BrushDefinition> brush(bdef);
  ScopedRestore<short> method(methods_category);
  palettes::init_update_table();
  RecordingControl cloning(1);
  palettes::update_table_manager(true, short(99), &cloning);
  struct Case {
    short method;
    bool before;   // the switch before the toggle
    bool enabled;  // the cloning controls after it
  } const cases[] = {{kCoverMethod, false, true},
                     {kCoverMethod, true, false},
                     {kCloningMethod, true, true},
                     {kCloningMethod, false, true}};
  // The controls must be enabled when the switch is on after the toggle or the method is cloning.
  // Under the cover method they follow the switch; under the cloning method they stay enabled even
  // when it goes from on to off.
  for (const Case& c : cases) {
    methods_category = c.method;
    bdef.clone_sample = c.before;
    // Forgets what earlier calls told the control, so the last message checked below belongs to
    // this toggle.
    cloning.told.clear();
    toggle_use_clone_color();
    EXPECT_EQ(bdef.clone_sample, !c.before);
    ASSERT_FALSE(cloning.told.empty()) << c.method << " " << c.before;
    EXPECT_EQ(cloning.told.back(), (Told{"Enable", c.enabled, true})) << c.method << " " << c.before;
  }
  // The table was given the address of a local control, so it is withdrawn under the same number
  // before the control goes out of scope.
  palettes::update_table_manager(false, short(99), &cloning);
}

class CloneTokensTest : public CloneCommandsTest {
 protected:
  void SetUp() override {
    CloneCommandsTest::SetUp();
    ASSERT_TRUE(initialize_scripts(clone_script_handlers()));
  }
};

// A token starts with an 8-byte header: its number in bytes 0 and 1, its whole length in bytes 4
// to 7, high byte first. So "clone" is 8 bytes, "Model.png" adds a length byte and 9 characters
// for 18, and four 2-byte options make 16. Options must be numbers, in this order, with none left
// out.
TEST_F(CloneTokensTest, TokensParsePrintAndRejectBadLines) {
  struct Case {
    const char* line;
    std::uint16_t token;
    std::size_t length;
    const char* bad[3];
  } const cases[] = {
      {"clone", kCloneToken, 8, {"clone extra", "clone 1", nullptr}},
      {"clone_open \"Model.png\"",
       kCloneOpenToken,
       18,
       {"clone_open Model.png", "clone_open", "clone_open \"a\" b"}},
      {"quick_clone clear_image 1 tracing_paper 0 switch_brush 1 clone_color 1",
       kQuickCloneToken,
       16,
       {"quick_clone clear_image yes tracing_paper 0 switch_brush 1 clone_color 1",
        "quick_clone tracing_paper 0 clear_image 1 switch_brush 1 clone_color 1",
        "quick_clone clear_image 1 tracing_paper 0 switch_brush 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto stream = open_memory_writer(false);
    ASSERT_TRUE(parse_script_line(stream.get(), c.line));
    const Bytes bytes = picturetest::bytes_of(*stream);
    ASSERT_EQ(bytes.size(), c.length);
    EXPECT_EQ((bytes[0] << 8) | bytes[1], c.token);
    EXPECT_EQ(((bytes[4] << 24) | (bytes[5] << 16) | (bytes[6] << 8) | bytes[7]), int(c.length));
    EXPECT_EQ(print_stream(bytes), std::string(c.line) + "\n");
    for (const char* bad : c.bad) {
      // A null marks an unused place in the list of bad lines.
      if (!bad) continue;
      auto nothing = open_memory_writer(false);
      EXPECT_FALSE(parse_script_line(nothing.get(), bad)) << bad;
    }
  }
}

TEST_F(CloneTokensTest, RecordersWriteWhatTheParserWrites) {
  struct Case {
    void (*record)();
    const char* line;
  } const cases[] = {
      {[] { rec_clone(); }, "clone"},
      {[] { rec_clone_open(TKVStringUTF8("Model.png")); }, "clone_open \"Model.png\""},
      {[] { rec_quick_clone(false, true, true, false); },
       "quick_clone clear_image 0 tracing_paper 1 switch_brush 1 clone_color 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Opened with true, the writer becomes the stream the recorders write to, which is why they
    // take no stream argument. The one opened with false receives just what the parser is told to
    // put there.
    SessionChannelPtr recording = open_memory_writer(true);
    c.record();
    auto parsed = open_memory_writer(false);
    ASSERT_TRUE(parse_script_line(parsed.get(), c.line));
    EXPECT_EQ(picturetest::bytes_of(*recording), picturetest::bytes_of(*parsed));
  }
}

std::string Label(const script_list_element& row) {
  // A label is a Pascal string, so its length is taken from the first byte and no closing zero is
  // needed.
  return std::string(reinterpret_cast<const char*>(row.label + 1), row.label[0]);
}

// Opened in the script list, Clone Open shows the file's name with its padded size, Quick Clone
// its four options as shorts from 0 to 1; a token cut short is refused.
TEST_F(CloneTokensTest, TheScriptListShowsTheNameAndTheFourOptions) {
  ScriptListRows listed;
  // A reference to the list that describe refills, so the checks after each call see the rows of
  // the latest token.
  const auto& rows = ScriptListRows::rows();
  using Bytes = std::vector<std::uint8_t>;
  ASSERT_TRUE(
      ScriptListRows::describe(proc_clone_open, Bytes{0, 56, 0, 0, 0, 0, 0, 14, 5, 'a', '.', 'j', 'o', 't'}));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].kind, kSlPascalString);
  EXPECT_EQ(rows[0].offset, 8);
  // The length byte and the five characters of "a.jot", starting right after the 8-byte header;
  // with the header they make the token's 14 bytes.
  EXPECT_EQ(rows[0].size, 6);
  EXPECT_EQ(Label(rows[0]), "Name");
  // The name claims 9 characters, but the token ends after 3.
  EXPECT_FALSE(ScriptListRows::describe(proc_clone_open, Bytes{0, 56, 0, 0, 0, 0, 0, 12, 9, 'a', 'b', 'c'}));

  ASSERT_TRUE(
      ScriptListRows::describe(proc_quick_clone, Bytes{1, 80, 0, 0, 0, 0, 0, 16, 0, 1, 0, 0, 0, 1, 0, 0}));
  ASSERT_EQ(rows.size(), 4u);
  const char* const labels[] = {"Image", "Tracing", "Switch", "Hues"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[std::size_t(i)].kind, kSlShort);
    // Each option takes two bytes, so the four values start at 8, 10, 12 and 14.
    EXPECT_EQ(rows[std::size_t(i)].offset, 8 + 2 * i);
    EXPECT_EQ(Label(rows[std::size_t(i)]), labels[i]);
    EXPECT_EQ(rows[std::size_t(i)].first_extra, 0) << "the least value";
    EXPECT_EQ(rows[std::size_t(i)].second_extra, 1) << "the greatest";
  }
  // At 14 bytes there is room for three options after the header, and the fourth is missing.
  EXPECT_FALSE(ScriptListRows::describe(proc_quick_clone, Bytes{1, 80, 0, 0, 0, 0, 0, 14, 0, 1, 0, 0, 0, 1}));
  EXPECT_TRUE(ScriptListRows::describe(proc_clone, Bytes{0, 58, 0, 0, 0, 0, 0, 8}));
  EXPECT_TRUE(rows.empty()) << "Clone has no values";
}

TEST_F(CloneTokensTest, PlayingBackWithoutADocumentMakesNoClone) {
  canvas::main_buffer = nullptr;
  clone_source = nullptr;
  for (const char* line :
       {"clone", "quick_clone clear_image 0 tracing_paper 0 switch_brush 0 clone_color 0"}) {
    SCOPED_TRACE(line);
    auto stream = open_memory_writer(false);
    ASSERT_TRUE(parse_script_line(stream.get(), line));
    // Playback still reports success: having no document to clone does not count as a failure of
    // the script, and neither global may change.
    EXPECT_TRUE(run_stream(picturetest::bytes_of(*stream), kHandlerPlayBack));
    EXPECT_EQ(canvas::main_buffer, nullptr);
    EXPECT_EQ(clone_source, nullptr);
  }
}

}  // namespace
