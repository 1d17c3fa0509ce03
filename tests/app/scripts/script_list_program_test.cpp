// The Scripts card of the started program: Window > Show Scripts shows it, Open Script shows a
// recorded script as the list (compared with reviewed reference pictures): its strokes as closed
// groups, one of them opened by a click on its triangle, a row selected by a click; a paused
// playback selects its next token. A token moved in the list plays where it was moved to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/menus/CommandsTable.h"
#include "app/scripts/ScriptListView.h"
#include "app/scripts/ScriptSelector.h"
#include "app/windows/PaletteCommands.h"
#include "brushengine/core/HostRecords.h"
#include "docwindow/DocWindow.h"
#include "docwindow/Documents.h"
#include "docwindow/tools/ToolSwitch.h"
#include "docwindow/view/TsryEditArea.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/scorecards/ScoreCards.h"
#include "picture/model/Canvas.h"
#include "platform/windows/Frame.h"
#include "scripting/Playback.h"
#include "scripting/ScriptControls.h"
#include "scripting/ScriptSessionHooks.h"
#include "scripting/ScriptingState.h"
#include "scripting/listeditor/ScriptListEditor.h"
#include "scripting/listeditor/ScriptListLookups.h"
#include "scripting/sessions/ScriptDataFile.h"
#include "palettes/UpdateTable.h"
#include "palettes/WindowObjects.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenHeader.h"
#include "strokes/StrokeDriver.h"
#include "brushengine/stores/PenTypes.h"

namespace {

using namespace inprocess;

constexpr std::int32_t kOne = 0x10000;
constexpr unsigned char kScriptName[] = "\x0BTwo strokes";
constexpr int kTolerance = 24;

std::vector<script_list_element> Rows() {
  std::vector<script_list_element> rows;
  const short count = number_of_script_elements();
  for (short i = 0; i < count; ++i) {
    script_list_element row;
    if (get_indexed_script_element(i, &row)) rows.push_back(row);
  }
  return rows;
}

// The rows of the strokes' starts.
std::vector<short> StrokeRows() {
  std::vector<short> found;
  const std::vector<script_list_element> rows = Rows();
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].kind == kSlCommand && rows[i].first_extra == kTokenGroupStart) found.push_back(short(i));
  return found;
}

class ScriptListProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    script_session_hooks().ask_script_name = [](unsigned char* name) {
      std::memcpy(name, kScriptName, sizeof kScriptName);
      return true;
    };
    scripting_state().record_state = false;  // a short script: no painting state before the strokes
    scripting_state().session_storage_type = kStorageScriptFile;
    ASSERT_TRUE(assure_session_script_file());
  }
  void TearDown() override {
    playback_stop(true);
    close_script_btn_proc();
    while (!open_documents().empty()) open_documents().front()->edit_area->GetDocWindow()->CloseFile(false);
  }

  void NewDocument() {
    canvas* doc = make_picture(120, 160, "list", 0x00FFFFFF, false);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(make_edit_window(doc));
  }
  // Two strokes recorded as a script.
  short Record() {
    EXPECT_EQ(execute_command("MenuScriptsPal|Record_Script", CMDParams(0, 0, true)), CommandStatus::ran);
    set_tool(1);
    for (int s = 0; s < 2; ++s) {
      std::vector<BrushSavePnt> points;
      for (int i = 0; i < 6; ++i)
        points.push_back({(20 + 10 * i) * kOne, (30 + 40 * s) * kOne, 1000 + i, kOne / 2, 0, 0, kOne, 0});
      set_pen_type();
      draw_first_point(&points[0]);
      for (std::size_t i = 1; i < points.size(); ++i) draw_next_point(&points[i]);
      draw_end();
    }
    EXPECT_EQ(execute_command("MenuScriptsPal|Record_Script", CMDParams(0, 0, true)), CommandStatus::ran);
    return lookup_named_script(GetSessionScriptFile(), kScriptName);
  }

  palettes::score_card_object* Card() { return palettes::find_score_card(app::kScriptsCard); }
  palettes::palette_obj* List() { return palettes::get_qdraw_rect_object(app::kScriptListCategory); }
  // The screen point `h` pixels into the list on the middle of row `row`.
  platform::Point RowPoint(short row, short h) {
    const platform::Rect content = platform::contentRect(*Card()->palette->window);
    const Rect& list = List()->rect;
    const int top = list.top + (row - script_list_editor().scr_start_index) * scr_v_pitch + scr_v_pitch / 2;
    return {content.x + list.left + h, content.y + top};
  }
  // A press and its release, held as a hand gives them; the next press is no double click.
  void Click(platform::Point at, std::uint16_t modifiers = 0) {
    Event down;
    down.type = EventType::MouseDown;
    down.where = at;
    down.button = 1;
    down.buttons = platform::kLeftButton;
    down.modifiers = modifiers;
    Event up = down;
    up.type = EventType::MouseUp;
    up.buttons = 0;
    program.Stroke({down, up});
    program.clock.advance(2000);
  }
  void ExpectCardLike(const std::string& reference) {
    program.Screen();
    referencescreens::ExpectLikeReference(Card()->palette->window->surface(), reference, kTolerance);
  }

  Program program{1024, 768};
  ScopedRestore<ScriptSessionHooks> host{script_session_hooks()};
  ScopedRestore<ScriptingState> state{scripting_state()};
};

TEST_F(ScriptListProgram, TheCardListsARecordedScriptItsStrokesOpenedAndSelected) {
  NewDocument();
  const short script = Record();
  ASSERT_GE(script, 0);
  toggle_card_category(161);
  program.Settle();
  ASSERT_NE(Card(), nullptr);
  ASSERT_NE(Card()->palette, nullptr);
  ASSERT_TRUE(Card()->palette->window->visible());
  ASSERT_NE(List(), nullptr);

  open_script(script);
  program.Settle();
  std::vector<short> strokes = StrokeRows();
  ASSERT_EQ(strokes.size(), 2u);
  const short rows = number_of_script_elements();
  // The second stroke shows; a click on its triangle opens it, one on the first stroke selects it.
  accomodate_script_element(strokes[1]);
  program.Settle();
  Click(RowPoint(strokes[1], 16 - 8));
  EXPECT_GT(number_of_script_elements(), rows) << "the stroke's tokens are listed";
  strokes = StrokeRows();
  Click(RowPoint(strokes[0], 80));
  script_list_element row;
  ASSERT_TRUE(get_indexed_script_element(strokes[0], &row));
  EXPECT_TRUE(row.flags & kSlSelected);
  EXPECT_TRUE(script_list_editor().script_is_selected);
  ExpectCardLike("script-list.png");

  // A paused playback: the next token to play is selected and shown.
  deselect_script_proc();
  ASSERT_TRUE(playback_init(script, 1));
  for (int step = 0; step < 4; ++step) ASSERT_TRUE(playback_step(current_playback(), false));
  const std::int32_t playing = get_session_offset(current_playback()->channel);
  scr_playback_paused();
  program.Settle();
  const short next = script_list_editor().scr_playback_last_index;
  ASSERT_GE(next, 0);
  ASSERT_TRUE(get_indexed_script_element(next, &row));
  EXPECT_TRUE(row.flags & kSlSelected);
  EXPECT_GE(row.offset, playing);
  ExpectCardLike("script-list-paused.png");
}

TEST_F(ScriptListProgram, TheCardsSelectorOpensOnTheLibrarysScripts) {
  NewDocument();
  ASSERT_GE(Record(), 0);
  toggle_card_category(161);
  program.Settle();
  ASSERT_NE(Card(), nullptr);
  palettes::palette_obj* control = palettes::get_qdraw_rect_object(kCategoryScriptName);
  ASSERT_NE(control, nullptr) << "the card holds the script selector";
  const platform::Rect content = platform::contentRect(*Card()->palette->window);
  const Rect& r = control->rect;
  Click({content.x + (r.left + r.right) / 2, content.y + (r.top + r.bottom) / 2});
  program.Settle();
  CScriptSelector& selector = CScriptSelector::getInstance();
  ASSERT_TRUE(selector.IsOpen());
  ASSERT_EQ(selector.GetCellCount(), 1);
  EXPECT_EQ(selector.GetKey(0), std::string(reinterpret_cast<const char*>(kScriptName + 1), kScriptName[0]));
  ASSERT_NE(glSelectorWindow, nullptr);
  program.Screen();
  referencescreens::ExpectLikeReference(glSelectorWindow->surface(), "script-selector-open.png", kTolerance);
  selector.CloseList();
}

}  // namespace
