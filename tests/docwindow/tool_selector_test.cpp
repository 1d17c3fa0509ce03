/*
 * Exercises the selector singleton: making tools by id, replacing the current tool, and suspending
 * and restoring it through a stack. A recording tool with id 7 is made current for each test and
 * writes its begin and end calls to a log, which shows their order and the neighbouring ids they
 * receive. Because the selector outlives the tests, the stack is emptied before and after each
 * one, and the tool found at the start is put back.
 */
#include "docwindow/brushtool/BrushTool.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/tools/ToolSelector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Set only while a test runs. The recording tool writes through it without a check, so it must not
// be called outside that span.
std::vector<std::string>* gLog = nullptr;

// A tool that logs its begin and end calls.
struct RecordingTool : CTool {
  explicit RecordingTool(short id) { SetToolId(id); }
  void BeginTool(short previous) override {
    gLog->push_back("begin " + std::to_string(toolId) + " after " + std::to_string(previous));
  }
  void EndTool(short next) override {
    gLog->push_back("end " + std::to_string(toolId) + " for " + std::to_string(next));
  }
};

// Each test starts from a recording tool with the given id and an empty stack.
class ToolSelectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gLog = &log;
    while (selector.SuspendedCount() > 0) selector.LeaveTool();
    // Done after the stack is emptied, since leaving a suspended tool would replace the recording
    // tool as the current one.
    saved = selector.SwapCurrentTool(std::make_unique<RecordingTool>(7));
  }
  void TearDown() override {
    while (selector.SuspendedCount() > 0) selector.LeaveTool();
    selector.SwapCurrentTool(std::move(saved));
    // Cleared last, because leaving tools and swapping them above may still reach a recording
    // tool.
    gLog = nullptr;
  }
  CToolSelector& selector = CToolSelector::Instance();
  std::unique_ptr<CTool> saved;
  std::vector<std::string> log;
};

TEST_F(ToolSelectorTest, OnlyBuiltToolsAreMadeAndEachReportsTheIdAsked) {
  struct Case {
    short id;
    bool made;
  };
  // Ids 1 and 32 are the ends of the accepted range; 0, 33 and -1 lie just outside it and give a
  // null pointer.
  const Case cases[] = {{0, false}, {1, true},  {14, true}, {15, true},  {18, true}, {29, true},
                        {30, true}, {31, true}, {32, true}, {33, false}, {-1, false}};
  for (const Case& c : cases) {
    auto tool = CToolSelector::CreateTool(c.id);
    EXPECT_EQ(tool != nullptr, c.made) << c.id;
    if (tool) {
      EXPECT_EQ(tool->GetToolId(), c.id);
    }
  }
  EXPECT_TRUE(CToolSelector::CreateTool(1)->IsBrushingTool());
}

TEST_F(ToolSelectorTest, SetNewToolEndsTheOldBeforeBeginningTheNew) {
  selector.SetNewTool(1);
  EXPECT_EQ(CToolSelector::CurrentTool(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"end 7 for 1"}));  // the brush tool logs nothing itself
  log.clear();
  selector.SetNewTool(1);  // the same id: nothing at all
  EXPECT_TRUE(log.empty());
}

TEST_F(ToolSelectorTest, AnIdThatMakesNoToolChangesNothing) {
  for (short id : {short(0), short(-1), short(33)}) {
    selector.SetNewTool(id);
    selector.EnterTool(id);
  }
  EXPECT_EQ(CToolSelector::CurrentTool(), 7);
  EXPECT_EQ(selector.SuspendedCount(), 0u);
  EXPECT_TRUE(log.empty());
  // The selector still works afterwards.
  CToolSelector::GetCurrentTool()->OnMouseDown(DocEvent{});
}

TEST_F(ToolSelectorTest, EnterAndLeaveSuspendAndGiveBack) {
  selector.EnterTool(7);  // the current id: nothing pushed
  EXPECT_EQ(selector.SuspendedCount(), 0u);
  selector.EnterTool(1);
  EXPECT_EQ(selector.SuspendedCount(), 1u);
  EXPECT_EQ(CToolSelector::CurrentTool(), 1);
  selector.LeaveTool();
  EXPECT_EQ(CToolSelector::CurrentTool(), 7);
  // Only the recording tool can log a begin for id 7, so this also proves that the suspended
  // object itself came back and not a newly made tool of the same id.
  EXPECT_EQ(log, (std::vector<std::string>{"end 7 for 1", "begin 7 after 1"}));
  log.clear();
  selector.LeaveTool();  // empty stack: nothing
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(CToolSelector::CurrentTool(), 7);
}

TEST_F(ToolSelectorTest, StopAndAbortEndTheAction) {
  CTool* tool = CToolSelector::GetCurrentTool();
  tool->SetActive(true);
  tool->StopAction();
  EXPECT_FALSE(tool->IsActive());
  tool->SetActive(true);
  tool->AbortAction();
  EXPECT_FALSE(tool->IsActive());
  EXPECT_FALSE(tool->OnEnterKey());
  EXPECT_TRUE(tool->IsDrawAbortable());
  EXPECT_FALSE(tool->IsBrushingTool());
}

}  // namespace
