// The command table's hooks as start-up installs them, for every case of a program: the cases
// run no start-up, yet the shortcut records and the dispatcher's functions read the table
// through them. So do the shell's dialog services that the palettes' dialogs and line reader
// reach through the window objects' hooks.
#include <gtest/gtest.h>

#include <string>

#include "app/base/AppContext.h"
#include "app/hooks/CommandHooks.h"
#include "app/hooks/DialogHooks.h"
#include "palettes/WindowObjects.h"

namespace {

class CommandTableEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    app::AppContext context;
    std::string error;
    ASSERT_TRUE(app::installCommandTable(context, error)) << error;
    app::installDialogHooks(window_object_hooks());
  }
};

[[maybe_unused]] ::testing::Environment* const kCommandTable =
    ::testing::AddGlobalTestEnvironment(new CommandTableEnvironment);

}  // namespace
