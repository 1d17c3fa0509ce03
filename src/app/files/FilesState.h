// What the file commands keep between calls: the save dialog's choices and the templates the
// Templates menu lists. One record, reached through files_state(); a test that must start afresh
// assigns it a default record.
#pragma once

#include <string>
#include <vector>

namespace app {
struct SaveDialogChoices;
}

struct FilesState {
  // The save dialog's JPEG choices while the document readers run (DocumentFormatHooks.cpp); the
  // readers' start makes them and their stop deletes them.
  app::SaveDialogChoices* save_dialog_choices = nullptr;
  // The files of the Templates menu, in its order.
  std::vector<std::string> template_paths;
};

FilesState& files_state();
