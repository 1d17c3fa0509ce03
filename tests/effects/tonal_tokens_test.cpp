// The tonal effects' tokens as the script list shows them: each value in its place with its kind
// and range, every byte of the payload read past, and a token cut short refused; played back, a
// token leaves the Last Effect items alone, while Negative from its menu item names itself there.
#include <gtest/gtest.h>

#include "app/effects/EffectCommands.h"
#include "app/effects/LastEffectMemory.h"
#include "effects/tonal/AdjustColors.h"
#include "effects/tonal/BrightnessContrast.h"
#include "effects/tonal/Equalize.h"
#include "effects/tonal/Fade.h"
#include "effects/core/EffectsHooks.h"
#include "effects/tonal/Negative.h"
#include "ScopedRestore.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "tonal_document.h"

namespace effecttest {
namespace {

// Script lines are parsed into tokens, and each token's handler is then run in one of two ways. In
// the list test it describes itself through a callback that stores rows in one static vector, and
// the shared list model is changed for this and put back at the end. In the playback test it runs
// against a painted document while the Last Effect key is watched. Both tests call Scripts with
// their handlers before they parse a line.
std::vector<script_list_element>& ListedRows() {
  static std::vector<script_list_element> rows;
  return rows;
}
// Copies the element, so the rows can be compared after the handler has returned, whatever it does
// with the element it passed.
short CollectRow(script_list_element* element, short) {
  ListedRows().push_back(*element);
  return 0;
}

class TonalTokensTest : public TonalDocument {};

TEST_F(TonalTokensTest, OpenedTokensDescribeTheirValuesToTheScriptList) {
  script_handler const handlers[] = {proc_correction, proc_equalize, proc_fade, proc_adjust_color};
  Scripts(handlers);
  // Offsets count from the token's first byte, so the first value sits at 8, just past the header.
  // A fixed value takes four bytes (8, 12, 16) and a short two (10, 12, 14). The 0, 0 ranges of
  // check box and popup rows are not compared.
  struct Row {
    uint16_t kind;
    int32_t offset;
    uint16_t label;
    int32_t low, high;
  };
  struct Case {
    const char* line;
    std::vector<Row> rows;
  } const cases[] = {
      {"brightness_contrast brightness 0.5 contrast 0.25\r",
       {{kSlSliderFixed, 8, 71, -90832, 90832}, {kSlSliderFixed, 12, 72, -90832, 90832}}},
      {"equalize black_point 3 white_point 200 gamma 80 gamma_width 160 entire_image\r",
       {{kSlCheckBox, 8, 109, 0, 0},
        {kSlShort, 10, 110, 0, 255},
        {kSlShort, 12, 111, 0, 255},
        {kSlShort, 14, 112, 0, 300},
        {kSlShort, 16, 113, 50, 300}}},
      {"equalize black_point 3 white_point 200 gamma 80\r",
       {{kSlCheckBox, 8, 109, 0, 0},
        {kSlShort, 10, 110, 0, 255},
        {kSlShort, 12, 111, 0, 255},
        {kSlShort, 14, 112, 0, 300}}},
      {"fade 30\r", {{kSlShort, 8, 115, 0, 100}}},
      {"adjust_colors using 3 h 0.25 s -0.5 v 0.75\r",
       {{kSlSliderFixed, 8, 222, -32768, 32768},
        {kSlSliderFixed, 12, 223, -90832, 90832},
        {kSlSliderFixed, 16, 224, -90832, 90832},
        {kSlPopup, 20, kUsingMenu, 0, 0}}},
  };
  ScriptListModel& model = script_list_model();
  // A copy, not a reference: model refers to the shared list state, which the next lines
  // overwrite.
  const ScriptListModel saved = model;
  model.script_group_level = 2;
  model.display_element[2] = true;
  model.sl_elt_proc = CollectRow;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const Bytes token = Parse(c.line);
    ASSERT_FALSE(token.empty());
    auto reader = open_memory_reader(token);
    token_header header;
    // Leaves the reader at offset 8, where the handler starts on the values.
    ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
    ListedRows().clear();
    script_handler h = handler_for_token(header);
    ASSERT_TRUE(h && h(kHandlerEditorElement, reader.get(), &header, nullptr, false));
    // The length in the header counts the header's own 8 bytes too, so it compares directly with
    // an offset from the token's start.
    EXPECT_EQ(get_session_offset(reader.get()), int32_t(header.length)) << "every value is read past";
    ASSERT_EQ(ListedRows().size(), c.rows.size());
    for (size_t i = 0; i < c.rows.size(); ++i) {
      const script_list_element& e = ListedRows()[i];
      EXPECT_EQ(e.kind, c.rows[i].kind) << i;
      EXPECT_EQ(e.offset, c.rows[i].offset) << i;
      // Where the range travels depends on the kind: a short row has it in the two extra fields,
      // read as signed 16-bit numbers, a fixed slider in its two limits. A popup has its menu in
      // the first extra field instead.
      if (c.rows[i].kind == kSlShort) {
        EXPECT_EQ(int16_t(e.first_extra), c.rows[i].low) << i;
        EXPECT_EQ(int16_t(e.second_extra), c.rows[i].high) << i;
      } else if (c.rows[i].kind == kSlSliderFixed) {
        EXPECT_EQ(e.low_limit, c.rows[i].low) << i;
        EXPECT_EQ(e.high_limit, c.rows[i].high) << i;
      } else if (c.rows[i].kind == kSlPopup) {
        EXPECT_EQ(e.first_extra, kUsingMenu) << i;
      }
    }
    // The header still states the full length, so the handler has to notice the missing byte when
    // it reads the last value.
    auto cut = open_memory_reader(Bytes(token.begin(), token.end() - 1));
    ASSERT_EQ(session_get_bytes(cut.get(), &header, 8, kValueHeader), kReadOk);
    EXPECT_FALSE(h(kHandlerEditorElement, cut.get(), &header, nullptr, false)) << "cut short";
  }
  model = saved;
}

std::vector<std::string> lastEffects;

TEST_F(TonalTokensTest, PlayedBackTokensLeaveTheLastEffectAlone) {
  // The keys the runs leave as the Last Effect, each once it changes.
  reset_last_effects();
  lastEffects.clear();
  // After a reset the key is kFirstLastEffect, which counts as no effect; a key equal to the one
  // noted last is not added again.
  const auto noteLastEffect = [] {
    if (last_effect() != kFirstLastEffect && (lastEffects.empty() || lastEffects.back() != last_effect()))
      lastEffects.push_back(last_effect());
  };
  script_handler const handlers[] = {proc_negative, proc_correction, proc_equalize, proc_adjust_color};
  Scripts(handlers);
  Paint();
  for (const char* line :
       {"negative\r", "brightness_contrast brightness 0.5 contrast 0.25\r",
        "equalize black_point 3 white_point 200 gamma 80\r", "adjust_colors using 1 h 0.25 s 0 v 0\r"}) {
    SCOPED_TRACE(line);
    ASSERT_TRUE(Play(Parse(line)));
    noteLastEffect();
    EXPECT_TRUE(lastEffects.empty());
  }
  // Counted before the menu run, so the four tokens are those of the playback alone.
  EXPECT_EQ(Tokens().size(), 4u) << "each recorded again";
  CMDNegative(CMDParams(0, 0, true));
  noteLastEffect();
  // The menu run's key is already noted, so the reset keeps it from later tests without disturbing
  // the check below.
  reset_last_effects();
  EXPECT_EQ(lastEffects, std::vector<std::string>{"MenuTonalControl|Negative"});
}

}  // namespace
}  // namespace effecttest
