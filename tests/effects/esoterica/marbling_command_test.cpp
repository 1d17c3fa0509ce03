// Apply Marbling's command and script step: one undo step that Undo takes back, a stop that leaves
// everything as it was, the step's text read, clamped and printed, a recorded one-step marbling
// that replays with no recipe confirmed, the rows of the script list; and stored recipes that are
// short, damaged or empty.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "effects/ListedRows.h"
#include "ScopedRestore.h"
#include "effects/effect_document.h"
#include "effects/core/EffectFrame.h"
#include "effects/core/RowBuffer.h"
#include "effects/esoterica/Marbling.h"
#include "effects/esoterica/MarblingCommand.h"
#include "effects/esoterica/MarblingRecipes.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"

namespace effecttest {
namespace {

// Drives do_marbleize and proc_marbleize on a small picture and compares whole pixel vectors, undo
// frames and recorded bytes before and after. The command takes its input from the program-wide
// marble_steps() queue and marble_quality(), while a played token carries its one step itself, so
// the tests can set both results side by side. Tokens come from the command's recording or from
// parsed text and go back in through a memory reader, header first. The step values made here are
// multiples of 1/8, which a float holds exactly, so text, token and recipe can be compared for
// equality.
marble_settings Wavy(bool horizontal) {
  marble_settings s;
  s.next = s.prev = nullptr;
  s.horizontal = horizontal ? 1 : 0;
  s.spacing = 0.25f;
  s.offset = 0.25f;
  s.pull = 0.75f;
  s.waviness = 0.5f;
  s.wavelength = 0.5f;
  s.phase = 0.125f;
  return s;
}

// The recipe queue outlives a test, so it is emptied both before and after: a step left over would
// change the next marbling and fail the check that playback leaves the queue empty.
class MarblingCommand : public EffectDocument {
 protected:
  void SetUp() override {
    EffectDocument::SetUp();
    free_marble_steps(marble_steps());
    // Going one pixel right adds 4 to the red and one pixel down adds 6 to the green, so displaced
    // content shows up as a changed picture.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        Put(x, y, uint32_t(x * 4) << 16 | uint32_t(y * 6) << 8 | uint32_t(x ^ y));
  }
  void TearDown() override {
    free_marble_steps(marble_steps());
    EffectDocument::TearDown();
  }
  // Takes the place of the dialog: it says yes without touching the steps or the quality, so
  // do_marbleize works with just what the test has put there.
  static bool Confirm(picture*, picture*, Rect*, queue*, short*) { return true; }
  ScopedRestore<short> quality_{marble_quality()};
  ScopedRestore<MarblingTokenStep> token_{marbling_token_step()};
};

std::string Printed(const Bytes& bytes) {
  char* text = nullptr;
  size_t size = 0;
  // The stream allocates the buffer itself and text and size are dependable only after fclose, so
  // the string is built after closing and the buffer is then released with free.
  std::FILE* out = open_memstream(&text, &size);
  script_output_file() = out;
  auto reader = open_memory_reader(bytes);
  token_header header;
  // The header has to be taken off first: the handler gets it as an argument and goes on reading
  // at the value behind it.
  EXPECT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(proc_marbleize(kHandlerPrintText, reader.get(), &header, nullptr, false));
  // Cleared before the stream is closed, so that the global never points to a closed file.
  script_output_file() = nullptr;
  std::fclose(out);
  std::string s(text, size);
  std::free(text);
  return s;
}

TEST_F(MarblingCommand, OneUndoStepRecordingTheFirstStepAndAStopLeavesAllAsItWas) {
  // Inserting behind prev appends, also on an empty queue, where prev is the head itself. The
  // horizontal step is therefore first, and it is the one the recorded text shows below.
  insqueue(marble_steps()->prev, new_marble_step(Wavy(true)));
  insqueue(marble_steps()->prev, new_marble_step(Wavy(false)));
  marble_quality() = 2;
  const std::vector<uint32_t> before = All();

  // With 4 the run breaks off part-way and with -1 it goes to its end; the same recipe serves both
  // runs.
  log.stopAfter = 4;
  do_marbleize(Confirm);
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0);
  EXPECT_TRUE(bytes_of(*recording).empty());

  log.stopAfter = -1;
  do_marbleize(Confirm);
  EXPECT_NE(All(), before);
  ASSERT_EQ(Frames(), 1);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kMenuTextMarbling);
  const Bytes recorded = bytes_of(*recording);
  // 8 bytes of header and 28 of values: six floats (24), the quality and the direction (2 each).
  ASSERT_EQ(recorded.size(), 36u);
  EXPECT_EQ(
      Printed(recorded),
      "apply_marbling spacing    0.25000 offset    0.25000 pull    0.75000 waviness    0.50000 wavelength    "
      "0.50000 phase    0.12500 quality 2 horizontal\n");
  EXPECT_EQ(countqueue(marble_steps()), 2) << "the current recipe stays";
  undo(false);
  EXPECT_EQ(All(), before);
  EXPECT_TRUE(log.alerts.empty());

  // Without memory for its rows: alert 11, the frame taken back, nothing recorded.
  recording = open_memory_writer(true);
  // The allocator is a global hook. It is put back straight after the one call, with no ASSERT
  // between that could leave the test early and starve later ones.
  const effects::RowAllocator allocator_default = effects::row_allocator;
  effects::row_allocator = [](std::size_t) -> void* { return nullptr; };
  do_marbleize(Confirm);
  effects::row_allocator = allocator_default;
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0);
  EXPECT_TRUE(bytes_of(*recording).empty());
  EXPECT_EQ(log.alerts, std::vector<short>{kAlertEffectOutOfMemory});
}

TEST_F(MarblingCommand, TheScriptStepReadsClampsPrintsAndReplaysWithoutARecipe) {
  script_handler const handlers[] = {proc_marbleize};
  ASSERT_TRUE(initialize_scripts(handlers));
  // Looked up only once initialize_scripts has run; the reference is used until terminate_scripts
  // at the end of the test.
  const keyword_entry& e = script_tables()->kw_table[size_t(find_keyword("apply_marbling"))];
  // The second line shows the limits: spacing 0 becomes 0.00101 and quality 7 becomes 4, while the
  // first keeps its pull of -3. The refused lines lack the direction, lack the phase, or name an
  // unknown direction.
  struct Case {
    const char* line;
    const char* printed;  // null: the line is refused
  } const cases[] = {
      {" spacing 0.2 offset 0.5 pull -3 waviness 1 wavelength 0.5 phase 0.25 quality 2 horizontal\r",
       "apply_marbling spacing    0.20000 offset    0.50000 pull   -3.00000 waviness    1.00000 wavelength   "
       " "
       "0.50000 phase    0.25000 quality 2 horizontal\n"},
      {" spacing 0 offset 0 pull 0.5 waviness 0 wavelength 0 phase 0 quality 7 vertical\r",
       "apply_marbling spacing    0.00101 offset    0.00000 pull    0.50000 waviness    0.00000 wavelength   "
       " "
       "0.00000 phase    0.00000 quality 4 vertical\n"},
      {" spacing 0.2 offset 0 pull 0.5 waviness 0 wavelength 0 phase 0 quality 1\r", nullptr},
      {" spacing 0.2 offset 0 pull 0.5 waviness 0 wavelength 0 quality 1 vertical\r", nullptr},
      {" spacing 0.2 offset 0 pull 0.5 waviness 0 wavelength 0 phase 0 quality 1 sideways\r", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The handler takes a pointer to a writable cursor, so each constant line is copied first.
    std::string line = c.line;
    char* cursor = line.data();
    auto writer = open_memory_writer(false);
    const bool read = e.handler(kHandlerParseText, writer.get(), nullptr, &cursor, false);
    const Bytes bytes = bytes_of(*writer);
    // A refused line must leave the writer empty, since a partly written token would spoil the
    // script behind it.
    if (!c.printed) {
      EXPECT_FALSE(read);
      EXPECT_TRUE(bytes.empty());
      continue;
    }
    ASSERT_TRUE(read);
    ASSERT_EQ(bytes.size(), 36u);
    EXPECT_EQ(Printed(bytes), c.printed);
  }

  // A recorded one-step marbling replays with no recipe confirmed in this run: the same pixels.
  std::string line =
      " spacing 0.25 offset 0.25 pull 0.75 waviness 0.5 wavelength 0.5 phase 0.125 quality 3 vertical\r";
  char* cursor = line.data();
  auto writer = open_memory_writer(false);
  ASSERT_TRUE(e.handler(kHandlerParseText, writer.get(), nullptr, &cursor, false));
  const Bytes token = bytes_of(*writer);
  const std::vector<uint32_t> before = All();
  // A fresh writer, so that it holds the playback's own token and nothing else when the two are
  // compared.
  recording = open_memory_writer(true);
  auto reader = open_memory_reader(token);
  token_header header;
  ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(proc_marbleize(kHandlerPlayBack, reader.get(), &header, nullptr, false));
  const std::vector<uint32_t> played = All();
  EXPECT_NE(played, before);
  EXPECT_EQ(bytes_of(*recording), token) << "recorded again as it was read";
  EXPECT_TRUE(emptyqueue(marble_steps())) << "playback confirms no recipe";
  undo(false);
  // The same values as the script line above, given as a recipe; the undo before it makes both
  // runs start from the same pixels.
  insqueue(marble_steps()->prev, new_marble_step(Wavy(false)));
  marble_quality() = 3;
  do_marbleize(Confirm);
  EXPECT_EQ(All(), played) << "the same as the recipe of that one step";

  // Opened in the script list: two sliders, the direction, four sliders and the quality.
  bool readAll = false;
  const std::vector<ListedRow> rows = RowsOf(proc_marbleize, token, &readAll);
  EXPECT_TRUE(readAll);
  const std::vector<std::uint16_t> kinds = {kSlSliderFixed, kSlSliderFixed, kSlRadioButtons, kSlSliderFixed,
                                            kSlSliderFixed, kSlSliderFixed, kSlSliderFixed,  kSlShort};
  ASSERT_EQ(rows.size(), kinds.size());
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].kind, kinds[i]) << i;
  EXPECT_EQ(rows[0].label, "~24_205~");
  // The quality is the last value: a short at 34 ends at 36, the token's size.
  EXPECT_EQ(rows[7].offset, 34);
  terminate_scripts();
}

// Stored forms: count, quality, then 42 bytes a step.
Bytes Stored(short count, short quality, std::size_t steps) {
  // The size follows from steps alone, so count may disagree with it: Stored(-5, 3, 1) is 46 bytes
  // long.
  Bytes out(4 + 42 * steps, 0);
  std::memcpy(out.data(), &count, 2);
  std::memcpy(out.data() + 2, &quality, 2);
  for (std::size_t i = 0; i < steps; ++i) {
    marble_settings s = Wavy(i % 2 == 0);
    // Pull i + 1 and the alternating direction tell the steps apart: the second has pull 2 and is
    // vertical.
    s.pull = float(i + 1);
    marble_to_record(s, out.data() + 4 + 42 * i);
  }
  return out;
}

TEST(MarblingRecipeForm, ShortDamagedAndEmptyFormsOpenWithTheirWholeSteps) {
  struct Case {
    const char* what;
    Bytes data;
    bool read;
    int steps;
    short quality;
  } const cases[] = {
      {"whole", Stored(3, 2, 3), true, 3, 2},
      {"cut inside its third step",
       [] {
         Bytes b = Stored(3, 4, 3);
         // 98 bytes: the count and quality, two whole steps and 10 of the third's 42 bytes, so two
         // steps are expected although the count says 3.
         b.resize(4 + 42 * 2 + 10);
         return b;
       }(),
       true, 2, 4},
      {"a count below zero", Stored(-5, 3, 1), true, 0, 3},
      {"no steps", Stored(0, 3, 0), true, 0, 3},
      {"too short for its count and quality", Bytes{0, 1, 0}, false, 1, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    queue steps;
    initqueue(&steps);
    // The old step and quality 9 show what unpacking does to its targets: a form that is read
    // replaces both, even with no steps, and a refused one leaves 1 step and quality 9.
    insqueue(&steps, new_marble_step(Wavy(true)));
    short quality = 9;
    EXPECT_EQ(unpack_recipe(c.data.data(), c.data.size(), &steps, &quality), c.read);
    EXPECT_EQ(countqueue(&steps), c.steps);
    EXPECT_EQ(quality, c.quality);
    if (c.read && c.steps > 1) {
      const auto* second = static_cast<marble_settings*>(steps.next->next);
      EXPECT_EQ(second->pull, 2.0f);
      EXPECT_EQ(second->horizontal, 0);
      // The tables are no part of the stored form, so a step just read has none.
      EXPECT_EQ(second->pull_table, nullptr);
    }
    // The queue head is a local without a destructor of its own, so the steps are freed in every
    // round.
    free_marble_steps(&steps);
  }
  // A recipe packed and read again keeps its steps in order.
  queue two;
  initqueue(&two);
  insqueue(two.prev, new_marble_step(Wavy(true)));
  insqueue(two.prev, new_marble_step(Wavy(false)));
  const Bytes packed = pack_recipe(&two, 4);
  EXPECT_EQ(packed.size(), 4u + 84u);
  queue back;
  initqueue(&back);
  short quality = 0;
  ASSERT_TRUE(unpack_recipe(packed.data(), packed.size(), &back, &quality));
  EXPECT_EQ(quality, 4);
  ASSERT_EQ(countqueue(&back), 2);
  EXPECT_EQ(static_cast<marble_settings*>(back.next)->horizontal, 1);
  EXPECT_EQ(static_cast<marble_settings*>(back.prev)->horizontal, 0);
  EXPECT_EQ(static_cast<marble_settings*>(back.prev)->phase, 0.125f);
  free_marble_steps(&two);
  free_marble_steps(&back);
}

}  // namespace
}  // namespace effecttest
