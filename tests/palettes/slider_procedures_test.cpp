// The slider procedures by name and number: the table of 144 command names against the command
// table, the slots their owners fill, and the report texts of the palettes' own procedures.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "ScopedRestore.h"
#include "app/commands/CommandsNames.h"
#include "app/dialogs/NumericFields.h"
#include "app/hooks/WindowHooks.h"
#include "palettes/controls/Fields.h"
#include "palettes/sliders/SliderProcedures.h"
#include "palettes/WindowObjects.h"

namespace {

using namespace palettes;

// Reads a length-prefixed string: the first byte is the count, the characters follow. The count
// alone bounds the copy, so no terminating zero is needed in the buffer.
std::string text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// Builds the length-prefixed form the dispatchers take: "AP Speed" becomes 8 followed by its eight
// characters. The array is zeroed before the constructor body runs, so the bytes after the text
// are zero. The count is one byte, so a name must stay within 255 characters to keep its whole
// text.
struct Pascal {
  explicit Pascal(const char* c) {
    bytes[0] = static_cast<unsigned char>(std::strlen(c));
    std::memcpy(bytes + 1, c, bytes[0]);
  }
  unsigned char bytes[256] = {};
};

// Empty on purpose: the cases compare these two addresses with what the dispatchers return and
// need no effect from a call.
void change_a() {}
void stuff_a(slider*) {}

// The command table's numbers and the shell's number texts, as start-up installs them; the
// slots put back empty afterwards.
class SliderProcedures : public ::testing::Test {
 protected:
  SliderProcedures() {
    window_object_hooks().name_to_command = NameToCommand;
    app::installSliderProcedures();
  }
  // Resets state that outlives a case: the slots filled by name, and the decimal separator that
  // the report text rows switch between point and comma.
  ~SliderProcedures() override {
    clear_slider_procedures();
    SetDecimalSeparator(0);
  }
  // Members are initialised before the constructor body, so both guards are set up from the hooks
  // as they were before name_to_command is assigned. They are destroyed after the destructor body,
  // so the slots are cleared first.
  ScopedRestore<WindowObjectHooks> hooks{window_object_hooks()};
  ScopedRestore<SliderHooks> sliderHooks{slider_hooks()};
};

TEST_F(SliderProcedures, EveryNameIsASliderCommandOnce) {
  std::size_t count = 0;
  const SliderProcedureRow* rows = slider_procedure_rows(&count);
  EXPECT_EQ(count, 144u);
  std::set<std::string> names;
  for (std::size_t i = 0; i < count; ++i) {
    const int number = NameToCommand(rows[i].name);
    // Both ends belong to the range. It spans 515 numbers for 144 names, so a number inside it is
    // no proof of a slider command.
    EXPECT_GE(number, 305) << rows[i].name;
    EXPECT_LE(number, 819) << rows[i].name;
    // insert reports false in second when the name is already in the set, which catches a repeated
    // row.
    EXPECT_TRUE(names.insert(rows[i].name).second) << rows[i].name;
  }
}

// The function names can't be derived from the command or from each other: "Set Wet Brush Fringe"
// pairs wet_fringe_changeproc with fringe_stuffer, so the table must spell out both.
TEST_F(SliderProcedures, ProcedureNamesNeedNotFollowTheCommandNames) {
  struct Row {
    const char* name;
    const char* change;
    const char* stuffer;
  };
  const Row expected[] = {
      {"Set Brush Size", "size_changeproc", "size_stuffer"},
      {"Set Brush Opacity", "opacity_changeproc", "opacity_stuffer"},
      {"Set Bristle Number", "njitter_changeproc", "njitter_stuffer"},
      {"Set Brush Dryout", "resat_taper_changeproc", "resat_taper_stuffer"},
      {"Set Wet Brush Fringe", "wet_fringe_changeproc", "fringe_stuffer"},
      {"Set Golden Size", "golden_grid_size_changeproc", "golden_grid_size_stuffingproc"},
      {"AP Speed", "AutoPainting::Speed_changeproc", "AutoPainting::Speed_stuffer"},
  };
  std::size_t count = 0;
  const SliderProcedureRow* rows = slider_procedure_rows(&count);
  for (const Row& row : expected) {
    const SliderProcedureRow* found = nullptr;
    for (std::size_t i = 0; i < count; ++i)
      if (std::string(rows[i].name) == row.name) found = &rows[i];
    // Stops the case here, since the next lines read through the pointer.
    ASSERT_NE(found, nullptr) << row.name;
    EXPECT_STREQ(found->change_name, row.change);
    EXPECT_STREQ(found->stuffer_name, row.stuffer);
  }
}

TEST_F(SliderProcedures, SlotsAnswerOnlyForFilledNamesInTheRange) {
  // The first row below relies on this slot being filled, so a refusal ends the case at once.
  ASSERT_TRUE(set_slider_procedures("Set Brush Size", change_a, stuff_a));
  EXPECT_FALSE(set_slider_procedures("Set Brush Look", change_a, stuff_a));  // no slider command
  struct Row {
    const char* name;
    bool found;
  };
  const Row rows[] = {
      {"Set Brush Size", true},         {"Set Brush Grain", false},  // in the table, slot still empty
      {"Set Brush Look", false},         // 331: a number in the range without an entry
      {"Set Background Color", false},   // 304
      {"Layout Grid Size Sync", false},  // 820
      {"No Such Command", false},       {"", false},
  };
  for (const Row& row : rows) {
    Pascal name(row.name);
    EXPECT_EQ(sldr_changeproc_dispatcher(name.bytes) == change_a, row.found) << row.name;
    EXPECT_EQ(sldr_stuffingproc_dispatcher(name.bytes) == stuff_a, row.found) << row.name;
    // The comparison above only shows that the answer isn't change_a; a name without a filled slot
    // must give null.
    if (!row.found) {
      EXPECT_EQ(sldr_changeproc_dispatcher(name.bytes), nullptr) << row.name;
    }
  }
  slider_object control;
  // Takes the length byte and up to 63 characters; the 14 of this name fit, and zeros fill the
  // rest.
  std::memcpy(control.procedure, Pascal("Set Brush Size").bytes, 64);
  EXPECT_EQ(sldr_changeproc_dispatcher(&control), change_a);
  // The cast picks the overload taking a control, as a bare nullptr would fit the one taking a
  // name as well.
  EXPECT_EQ(sldr_stuffingproc_dispatcher(static_cast<slider_object*>(nullptr)), nullptr);
}

// A slider of the program's own cards answers by a name no command has; a command's name cannot
// be taken over that way, so a legacy slider keeps its own procedures.
TEST_F(SliderProcedures, TheProgramsOwnSlidersAnswerByNamesNoCommandHas) {
  const struct {
    const char* name;
    bool taken;
  } rows[] = {
      {"Set All Directions", true},
      {"Set Brush Size", false},  // a slider command of the table
      {"Set Brush Look", false},  // a command, not a slider's
      {"", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(set_program_slider_procedures(row.name, change_a, stuff_a), row.taken);
    // Asked after the attempt to register, so a refused name must not have been recorded either.
    EXPECT_EQ(is_program_slider_name(row.name), row.taken);
    Pascal name(row.name);
    EXPECT_EQ(sldr_changeproc_dispatcher(name.bytes) == change_a, row.taken);
    EXPECT_EQ(sldr_stuffingproc_dispatcher(name.bytes) == stuff_a, row.taken);
  }
  EXPECT_FALSE(set_program_slider_procedures(nullptr, change_a, stuff_a));
  // Clearing must also drop names outside the command table, not just the table's slots.
  clear_slider_procedures();
  EXPECT_EQ(sldr_changeproc_dispatcher(Pascal("Set All Directions").bytes), nullptr);
}

TEST_F(SliderProcedures, ThePictureModelFillsItsThreeSlotsAtStartUp) {
  for (const char* name : {"Set Floater Feather", "Set Floater Opacity", "Set Shape Stroke Width"}) {
    Pascal p(name);
    EXPECT_NE(sldr_changeproc_dispatcher(p.bytes), nullptr) << name;
    EXPECT_NE(sldr_stuffingproc_dispatcher(p.bytes), nullptr) << name;
  }
}

// Numbers 1 and 11 are the ends of the valid range; 0, 12 and negative numbers give null instead
// of indexing outside it.
TEST_F(SliderProcedures, ReportNumbersOneToEleven) {
  EXPECT_EQ(sldr_reportproc_dispatcher(0), nullptr);
  EXPECT_EQ(sldr_reportproc_dispatcher(12), nullptr);
  EXPECT_EQ(sldr_reportproc_dispatcher(-1), nullptr);
  EXPECT_EQ(sldr_reportproc_dispatcher(4), f42_report_proc);
  EXPECT_EQ(sldr_reportproc_dispatcher(7), trimmed_percent_report_proc);
  EXPECT_EQ(sldr_reportproc_dispatcher(11), integer_pixels_report_proc);
  EXPECT_NE(sldr_reportproc_dispatcher(6), nullptr);  // the brush library's integers
  EXPECT_FALSE(set_slider_report_proc(4, nullptr));   // the palettes' own
}

TEST_F(SliderProcedures, ReportTexts) {
  struct Row {
    void (*proc)(long, unsigned char*, bool);
    long value;
    char point;
    const char* shown;
  };
  // Values are fixed point with 65536 as one: 98304 is 1.5, and 163840 is 2.5, shown as 3 px. For
  // percentages 3277 is about 0.05, which percent_report_proc pads to three places, while the
  // trimmed variant gives no leading blanks.
  const Row rows[] = {
      {f42_report_proc, 98304, '.', "1.50"},
      {f42_report_proc, 98304, ',', "1,50"},
      {f41_report_proc, 98304, '.', "1.5"},
      {f43_report_proc, -32768, '.', "-0.500"},
      {f41_report_proc, 100 << 16, '.', "100.0"},
      {integer_pixels_report_proc, 163840, '.', "3 px"},
      {integer_pixels_report_proc, 98304, '.', "2 px"},  // 1.5 rounds up
      {trimmed_percent_report_proc, 32768, '.', "50%"},
      {percent_report_proc, 3277, '.', "  5%"},
  };
  for (const Row& row : rows) {
    // Set anew for each row because the separator is shared state: the comma of the second row
    // would otherwise carry into the third.
    SetDecimalSeparator(row.point);
    unsigned char out[256] = {};
    row.proc(row.value, out, true);
    EXPECT_EQ(text(out), row.shown) << row.value;
  }
  // Only the three leading blanks go; the one at the end must survive.
  char blanks[] = "   1.5 ";
  EXPECT_STREQ(strip_leading_blanks(blanks), "1.5 ");
}

}  // namespace
