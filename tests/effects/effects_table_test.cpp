// The effects table against the command table and the script registry: an effect is one row, so
// each row must reach its command row, its handler and its token, and nothing may reach an effect
// handler past the table. Run on a document, each row's command shows a dialog only when the row
// names one, and the undo step it opens carries the row's undo label.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "TestPaths.h"
#include "app/menus/CommandsTable.h"
#include "app/effects/EffectCommands.h"
#include "app/effects/EffectScripts.h"
#include "effect_document.h"
#include "headless_dialogs.h"
#include "documents/byteorder/ResourceByteOrder.h"
#include "effects/canvas/CanvasSize.h"
#include "framework/BundleResources.h"
#include "framework/StringTable.h"
#include "platform/dialogs/DialogRecorder.h"
#include "selection/marquee/MarqueeEdges.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenHeader.h"

namespace {

TEST(EffectsTableTest, EveryRowIsACommandRowBoundToItsHandler) {
  std::set<std::string> keys;
  for (const EffectCommandRow& row : effect_commands()) {
    SCOPED_TRACE(row.key);
    EXPECT_TRUE(keys.insert(row.key).second) << "one row per key";
    const UIITEM_DATA* command = find_command_row(row.key);
    ASSERT_NE(command, nullptr) << "no command row has the key";
    ASSERT_NE(command->handlerName, nullptr);
    EXPECT_STREQ(command->handlerName, row.handler_name);
    EXPECT_EQ(command->handler, row.handler) << "the command runs the row's handler";
    EXPECT_EQ(get_handler(row.key), row.handler);
    EXPECT_EQ(effect_command_handler(row.key), row.handler);
  }
  EXPECT_EQ(effect_command_handler("MenuFile|Quit"), nullptr);
  EXPECT_EQ(effect_command_handler(nullptr), nullptr);
}

TEST(EffectsTableTest, EveryCommandRowOfAnEffectHandlerIsInTheTable) {
  std::set<CommandHandler> handlers;
  std::set<std::string> keys;
  for (const EffectCommandRow& row : effect_commands()) {
    handlers.insert(row.handler);
    keys.insert(row.key);
  }
  for (const UIITEM_DATA& command : g_itemData) {
    if (!command.handler || !handlers.count(command.handler)) continue;
    EXPECT_TRUE(keys.count(command.key)) << command.key << " runs an effect the table does not list";
  }
}

TEST(EffectsTableTest, EveryTokenPlaysBackThroughItsRowsHandler) {
  const std::span<const script_handler> scripts = effect_script_handlers();
  ASSERT_TRUE(initialize_scripts(scripts));
  for (const EffectCommandRow& row : effect_commands()) {
    SCOPED_TRACE(row.key);
    if (!row.token) {
      EXPECT_EQ(row.proc, nullptr) << "a row without a token names no script handler";
      EXPECT_NE(effect_command_handler(row.key), nullptr);
      continue;
    }
    EXPECT_NE(std::find(scripts.begin(), scripts.end(), row.proc), scripts.end()) << "registered at start-up";
    token_header header{row.token, 0, kTokenHeaderSize};
    EXPECT_EQ(handler_for_token(header), row.proc) << "token " << row.token;
  }
  for (script_handler h : scripts)
    EXPECT_EQ(std::count(scripts.begin(), scripts.end(), h), 1) << "each handler registers once";
  terminate_scripts();
}

class EffectRowsRunTest : public effecttest::EffectDocument {
 protected:
  void SetUp() override {
    EffectDocument::SetUp();
    ASSERT_TRUE(dialogs.ready()) << "the program's resource file is missing";
    init_edges(doc);  // the selection's outline, which Auto Select traces
    // Printable Colors separates through the shipped printer.
    InstallFlippers();
    Vonti::Tessary::Framework::SetBundleResourceFolder(BinaryDir() + "/resources");
    Vonti::Tessary::Framework::String::Table::finalize();
  }
  void TearDown() override {
    Vonti::Tessary::Framework::SetBundleResourceFolder("");
    Vonti::Tessary::Framework::String::Table::finalize();
    cleanup_edges(doc);
    EffectDocument::TearDown();
    FcConfigSetCurrent(nullptr);  // the dialogs' texts made a font configuration
  }
  // The dialogs (not the alerts) shown since the recorder was last cleared.
  int DialogsShown() {
    int n = 0;
    for (const platform::DialogRecord& r : dialogs.host.recorder().records())
      n += r.kind == platform::DialogKind::Dialog;
    return n;
  }

  effecttest::HeadlessDialogs dialogs;
};

// The rows run one after the other on a painted document, each dialog answered with OK (and
// Cancel should it stay open), so that Fade finds the step before it to take back.
TEST_F(EffectRowsRunTest, ARowShowsItsDialogAndLabelsItsUndoStep) {
  // Canvas Size's dialog opens with no margin, and a change that grows no side is a crop.
  const std::map<std::string, short> kLabelOnOk = {{"MenuCanvas|Canvas_Size", kMenuTextCrop}};
  // What a plain document may lack for these: a colour set, a selection or a mask channel to
  // feather, a size other than its own, a layer to turn or scale.
  const std::set<std::string> kNoStepHere = {"MenuTonalControl|Posterize_Color_Set",
                                             "MenuSelect|Feather",
                                             "MenuMasksPal|Feather",
                                             "MenuCanvas|Resize",
                                             "MenuOrientation|Rotate",
                                             "MenuOrientation|Scale",
                                             "MenuEsoterica|Place_Elements",  // no brush engine here
                                             "MenuEsoterica|Auto_Clone"};
  for (const EffectCommandRow& row : effect_commands()) {
    if (!row.token) continue;  // another key of a command the table runs elsewhere
    SCOPED_TRACE(row.key);
    Paint();
    dialogs.host.recorder().clear();
    dialogs.host.script().push(platform::DialogAnswer::hit(1).thenHit(2));
    const undo_stack_entry* before = top_undo_frame(doc);
    row.handler(CMDParams(0, 0, true));
    dialogs.host.script().clear();
    EXPECT_EQ(DialogsShown() > 0, row.has_dialog) << "the row's dialog, and only it, asks";
    const undo_stack_entry* after = top_undo_frame(doc);
    if (row.undo_label == 0) {
      EXPECT_EQ(after, before) << "the run changes the step on top";
    } else if (after == before) {
      EXPECT_TRUE(kNoStepHere.count(row.key)) << "the run opens its step";
    } else {
      const auto other = kLabelOnOk.find(row.key);
      EXPECT_EQ(after->menu_text_id, other != kLabelOnOk.end() ? other->second : row.undo_label);
    }
  }
}

}  // namespace
