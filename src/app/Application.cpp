#include "app/Application.h"

#include "kvcore/files/HomeEnvironment.h"
#include "app/base/AppContext.h"
#include "app/base/CommandLine.h"
#include "app/dialogs/Cursor.h"
#include "app/base/DeferredWork.h"
#include "app/dialogs/DialogServices.h"
#include "app/MainLoop.h"
#include "app/dialogs/Progress.h"
#include "app/Quit.h"
#include "app/Startup.h"
#include "base/QuitSignal.h"
#include "workspace/WorkspaceManager.h"

#include <malloc.h>

#include <algorithm>
#include <strings.h>
#include <cstdio>
#include <string>
#include <vector>

namespace app {

namespace {

// Workspace archives named on the command line are imported once start-up is done, not opened as
// documents: the workspace manager remembers them until then.
void TakeWorkspaceArchives(std::vector<std::string>& documents) {
  std::erase_if(documents, [](const std::string& name) {
    const bool archive = name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".tws") == 0;
    std::string imported;
    if (archive) CWorkspaceManager::GetInstance().ImportWorkspace(imported, name);
    return archive;
  });
}

}  // namespace

AppContext::AppContext() = default;

AppContext::~AppContext() {
  releaseWindowObjects(*this);
  if (alerts && GetAlertPresenter() == alerts.get()) SetAlertPresenter(nullptr);
  SetProgressUi(nullptr);
  if (platform::DialogHost::current() == dialogs.get()) platform::DialogHost::setCurrent(nullptr);
  if (CCursor::ShownOn() == backend.get()) CCursor::SetBackend(nullptr);
}

int runApplication(int argc, char** argv) {
  startupBegins();
  AppContext context;
  // Before anything reads where the user's folders are.
  for (const std::string& refused : kvcore::SettleHomeEnvironment())
    std::fprintf(stderr, "jotterine: %s\n", refused.c_str());
  const CommandLine line = parseCommandLine(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
  for (const std::string& option : line.unknownOptions)
    std::fprintf(stderr, "%s\n", unknownOptionMessage(option).c_str());
  context.documents = line.documents;
  TakeWorkspaceArchives(context.documents);

  wk_suppress_progress = true;  // no progress windows while starting
  std::string failedStep, error;
  if (!main_init1(context, failedStep, error)) {
    std::fprintf(stderr, "jotterine: cannot start (%s): %s\n", failedStep.c_str(), error.c_str());
    finalize_application(false);
    return 1;
  }
  const bool started = main_init2(context);
  if (started) {
    wk_suppress_progress = false;
    g_abortOperationIsAllowed = true;
    CWorkspaceManager::GetInstance().DelayImportWorkspace();
    if (!context.documents.empty()) {
      platform::Event open;
      open.type = platform::EventType::OpenDocuments;
      open.documents = context.documents;
      context.backend->events().post(std::move(open));
    }
    // From here a quit signal is a request the main loop answers, saving what needs it, however
    // long that takes.
    platform::QuitSignal::setEndsProcess(false);
    // What start-up's steps allocated and freed goes back to the system before the program waits
    // for the user: the allocator would keep those pages for later.
    malloc_trim(0);
    // Scripts that drive a run without a display wait for this line.
    if (std::string(context.backend->name()) == "headless") {
      std::printf("jotterine: ready\n");
      std::fflush(stdout);
    }
    startupReady();
    // The first idle pass comes at once when start-up left work for after ready.
    if (deferredWorkWaiting()) idleParams.sleep_ticks = 0;
    main_loop(context, true);
  }
  finalize_application(false);
  return started ? 0 : 1;
}

}  // namespace app
