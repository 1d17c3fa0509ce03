// The script selector: the scripts of the current session storage, each cell the script's
// thumbnail and name. A pick makes that script the current one; a cell dragged onto a custom
// palette makes a button that plays the script, from whichever script library holds it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "palettes/controls/DropDownListControl.h"
#include "palettes/custom/CustomPalCommand.h"

namespace Vonti::Tessary::Commands {

// The button that plays a named script: its library is the script file's name (found again from
// the program's folder when another one is open).
class CCmdDoScript : public CCustomPalLibCommand {
 public:
  using CCustomPalLibCommand::CCustomPalLibCommand;
  CCmdDoScript() = default;
  std::string GetCommandName() const override;
  // Opens the command's library when another is current, then plays the script of its name;
  // nothing when either cannot be found.
  void Execute() override;
  CDropDownListControl* getSelector() const override;
  // The button shows the Play button's state.
  void AddToUpdateTable(palettes::palette_obj* button) override;
  void RemoveFromUpdateTable(palettes::palette_obj* button) override;
};

}  // namespace Vonti::Tessary::Commands

class CScriptSelector : public CDropDownListControl {
 public:
  static constexpr short kSettingsId = 10;
  static constexpr short kViewMenu = 2207;
  static constexpr short kThumbnailSide = 30;
  // A script of a script file without a thumbnail shows a blank picture of this side.
  static constexpr short kBlankSide = 64;

  // Made on first use with its cells read and the workspace's filter applied; kept for the run
  // (finalize, for tests, destroys it).
  static CScriptSelector& getInstance();
  static bool exists();
  static void finalize();

  // The cells of the current storage's scripts in their order. A thumbnail that cannot be made or
  // resampled leaves the list empty.
  void ResetData() override;
  // Makes the selected script the current one.
  void OnSelectionChanged() override;
  std::unique_ptr<Vonti::Tessary::Commands::CCommand> GetCommand(short index) override;

 private:
  CScriptSelector();
};

// The name of the current session storage's file (the script data file, or the older scripts
// resource file); empty when none is open.
std::string current_session_file_name();

namespace app {
// Registers the "Current Script" procedures of the Scripts card.
void install_script_selector_procedures();
}  // namespace app
