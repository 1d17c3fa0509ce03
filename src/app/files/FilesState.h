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
  // Where the Place dialog stood when it was last closed with OK (screen); it opens centred
  // until then.
  bool place_first_use = true;
  int place_dialog_left = 0, place_dialog_top = 0;
};

FilesState& files_state();
