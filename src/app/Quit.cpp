#include "app/Quit.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/Alerts.h"
#include "app/Prefs.h"
#include "app/ResourceFiles.h"
#include "app/ShellGlobals.h"
#include "app/Tablet.h"
#include "framework/StringTable.h"
#include "kvcore/KVResourceFile.h"
#include "platform/base/ResourceStore.h"
#include "raster/RIP.h"
#include "workspace/ContentsManager.h"

namespace {

std::vector<QuitQuestion>& Questions() {
  static std::vector<QuitQuestion> questions;
  return questions;
}

bool AskQuitQuestions() {
  for (QuitQuestion ask : Questions())
    if (!ask()) return false;
  return true;
}

// What serialize_quit saves once nothing can be cancelled any more. The
// colour mixer, custom palettes, cloner, brush cache and tracker list join
// here as those subsystems arrive.
void SaveQuitState() {
  if (!write_quit_data()) std::fprintf(stderr, "jotterine: some preferences could not be saved\n");
}

}  // namespace

void add_quit_question(QuitQuestion ask) {
  if (ask && std::find(Questions().begin(), Questions().end(), ask) == Questions().end())
    Questions().push_back(ask);
}

void remove_quit_question(QuitQuestion ask) { std::erase(Questions(), ask); }

bool serialize_quit() {
  if (!AskQuitQuestions()) return false;
  SaveQuitState();
  return true;
}

bool quit_check() {
  if (!can_quit) return false;  // an event handler is running
  // The welcome screen closes here once it exists.
  if (!were_done) {
    if (movie_playing || doing_mosaic) return false;
    // Every question the user may cancel at comes before anything is closed,
    // so a cancel leaves the program as it was.
    if (!AskQuitQuestions()) return false;
    // The sketchbook is saved and closed here once it exists.
    SaveQuitState();
    term_utility();
    TKVResourceFile::ShutDown();
    RIP_cleanupTiles();
    close_wacom();
    were_done = true;
  }
  gDoneTessary = true;
  return true;
}

bool write_quit_data() {
  // Each record is written on its own, so one that fails keeps none of the
  // others from being saved.
  bool ok = write_undo_levels();
  {
    ResourceHelper localized(main_rsrcid);
    ok = write_prefs_records() && ok;
  }
  return ok;
}

void finalize_statics() {
  Vonti::Tessary::Framework::String::Table::finalize();
  ContentsManager::finalize();
}

void finalize_application(bool cleanUp) {
  (void)cleanUp;  // the main loop's regions and the shape defaults join here
  finalize_statics();
}
