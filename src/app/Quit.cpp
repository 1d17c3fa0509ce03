#include "app/Quit.h"

#include "app/AppState.h"
#include "app/core/Bundles.h"
#include "app/core/CommandsShortcuts.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/base/ShellGlobals.h"
#include "app/base/DeferredWork.h"
#include "app/Startup.h"
#include "app/Subsystems.h"
#include "app/hooks/FrameworkHooks.h"
#include "brushlibrary/variants/BrushCache.h"
#include "framework/StringTable.h"
#include "materials_selectors/AppliedTexturePreviews.h"
#include "palettes/layers/ThumbListSettings.h"
#include "workspace/ContentsManager.h"
#include "workspace/PaletteVisibility.h"
#include "workspace/StringSubstitution.h"
#include "workspace/WorkspaceManager.h"
#include "workspace/email/SendEmail.h"

namespace {

bool& gUnattended = app_state().unattended_quit;  // the quit under way has nobody to answer its questions

std::vector<QuitQuestion>& Questions() {
  static std::vector<QuitQuestion> questions;
  return questions;
}

bool AskQuitQuestions() {
  for (QuitQuestion ask : Questions())
    if (!ask()) return false;
  return true;
}

std::vector<QuitStep>& Steps() {
  static std::vector<QuitStep> steps;
  return steps;
}

// What serialize_quit saves once nothing can be cancelled any more: the save
// tasks of the subsystem table.
void SaveQuitState() {
  for (QuitStep step : Steps()) step();
  update_brush_cache();  // the variant as the user left it, before the preferences name it
  if (!write_quit_data()) std::fprintf(stderr, "jotterine: some preferences could not be saved\n");
}

}  // namespace

// A command runs inside event handling, where quit_check would refuse; the user asked to quit,
// so it is told it may ask.
bool quit_from_command() {
  can_quit = true;
  return quit_check();
}

void add_quit_question(QuitQuestion ask) {
  if (ask && std::find(Questions().begin(), Questions().end(), ask) == Questions().end())
    Questions().push_back(ask);
}

void remove_quit_question(QuitQuestion ask) { std::erase(Questions(), ask); }

void add_quit_step(QuitStep step) {
  if (step && std::find(Steps().begin(), Steps().end(), step) == Steps().end()) Steps().push_back(step);
}

bool serialize_quit() {
  app::runAllDeferredTasks();
  if (!AskQuitQuestions()) return false;
  SaveQuitState();
  return true;
}

bool quit_check() {
  if (!can_quit) return false;  // an event handler is running
  if (!were_done) {
    if (movie_playing || doing_mosaic) return false;
    // Start-up work still waiting is done first: the questions and the saves see the program whole.
    app::runAllDeferredTasks();
    // Every question the user may cancel at comes before anything is closed,
    // so a cancel leaves the program as it was.
    if (!gUnattended && !AskQuitQuestions()) return false;
    SaveQuitState();
    app::shutDownSubsystems();
    were_done = true;
  }
  gDoneTessary = true;
  return true;
}

bool quit_check_unattended() {
  gUnattended = true;
  const bool quits = quit_check();
  gUnattended = false;
  return quits;
}

bool write_quit_data() {
  // Each is written on its own, so one that fails keeps none of the others from being saved.
  return app::saveSubsystems();
}

void finalize_statics() {
  // The interface's objects leave their sources while these still exist.
  app::finalizeInterface();
  AppliedTexturePreviews::finalize();
  workspace::PaletteVisibility::finalize();
  palettes::CThumbListSettings::GetThumbListSettings().WriteSettings();
  // The document windows closed the sketchbook's pages at quit. The preferences file is written
  // while the contents manager still knows the user's folder.
  app::finalizeDataSources();
  ContentsManager::finalize();
  CStringSubstitution::shutdown();
  CCategoryNameLookupTable::finalize();
  CWorkspaceManager::finalize();
  // The mail program had the run to read what it was given.
  remove_sent_email_files();
  Honeyglaze::finalize();
  OcelinBundle::finalize();
  CSCKManager::FinalizeSCKManager();
  // Last: the steps above may still look up a text (an alert that the preferences could not be
  // written), and a table made again after its finalising would outlive the run, perhaps empty.
  Vonti::Tessary::Framework::String::Table::finalize();
}

void finalize_application(bool cleanUp) {
  (void)cleanUp;  // the subsystems have shut down at quit; only the singletons are left
  // Even a run that ends without a quit leaves the settings its start-up changed on disk.
  app::runDeferredTask(app::writeHeldSettings);
  app::discardDeferredTasks();  // a start-up that failed may have left some
  finalize_statics();
}
