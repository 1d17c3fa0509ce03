// In the started program a command row is enabled exactly when its handler is part of the program
// and its update rule allows: the clone rows and an effect of the first kind follow the current
// document; a row whose handler is missing stays disabled.
#include <gtest/gtest.h>

#include "InProcessProgram.h"
#include "ScopedRestore.h"
#include "app/menus/CommandsTable.h"
#include "picture/model/Canvas.h"

namespace {

TEST(CommandRowsProgram, RowsFollowTheirRuleOnlyWhenTheirHandlerIsBound) {
  inprocess::Program program;
  ASSERT_TRUE(program.started) << program.failure;
  ASSERT_NE(canvas::main_buffer, nullptr);
  canvas* const doc = canvas::main_buffer;
  ScopedRestore<canvas*> current{canvas::main_buffer};
  struct Case {
    const char* key;
    bool with_document;
  } const cases[] = {
      {"MenuFile|Clone", true},
      {"MenuFile|Quick_Clone", true},
      {"MenuFocus|Super_Soften", true},
      {"MenuOther|Clone_Forwarding", true},
      {"MenuFile|Place", true},
      {"MenuOther|Add_Nozzle_To_Library", true},
      // Float Copy has no handler yet, though the same rule allows it.
      {"MenuOther|Float_Copy", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    canvas::main_buffer = doc;
    EXPECT_EQ(is_command_enabled(c.key), c.with_document);
    canvas::main_buffer = nullptr;
    EXPECT_FALSE(is_command_enabled(c.key));
  }
}

}  // namespace
