// The look selector: the looks of the looks file in use, each with the icon of its preview. One
// instance shows in the brush selector bar (a pick applies the look); the workspace keeps its own.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "palettes/controls/DropDownListControl.h"
#include "palettes/custom/CustomPalCommand.h"

// The custom-palette command of a look: the looks file (the path it was made with; its record keeps
// the file's name, found again from the program's folder) and the look's name.
namespace Vonti::Tessary::Commands {
class CCmdSetBrushLook : public CCustomPalLibCommand {
 public:
  CCmdSetBrushLook(std::string file, std::string look);
  CCmdSetBrushLook() = default;
  std::string GetCommandName() const override;
  // Opens the command's looks file when another is in use, then applies the look.
  void Execute() override;
  CDropDownListControl* getSelector() const override;
  const std::string& File() const { return m_path; }
  const std::string& Look() const { return m_name; }

 private:
  std::string m_path;
};
}  // namespace Vonti::Tessary::Commands

class CLookSelector : public CDropDownListControl {
 public:
  static constexpr short kSettingsId = 6;
  static constexpr std::uint8_t kKind = 7;

  // One look: its icon (30 x 30), name, full-size preview and the id of its preview pair.
  class CLookCellInfo : public CellInfo {
   public:
    using CellInfo::CellInfo;
    std::unique_ptr<CellInfo> clone() const override { return std::make_unique<CLookCellInfo>(*this); }
    void SetDisplayName(const std::string& name) override { displayName = name; }
    std::vector<std::uint8_t> preview;
    std::int16_t rsrcid = 0;
  };

  CLookSelector();
  // The bar's instance (made on first use with its cells read and the workspace's filter applied)
  // and the workspace's (cells only).
  static CLookSelector& getInstance();
  static CLookSelector& getWorkspaceInstance();
  static bool exists();
  static void finalize();

  // The looks of the looks file in use: one cell per 'PIKT' preview, or per 'PICT' when the file
  // has no 'PIKT' at all. A 'PIKT' that cannot be read gives way to the 'PICT' of its id.
  void ResetData() override;
  void OnSelectionChanged() override;
  std::unique_ptr<Vonti::Tessary::Commands::CCommand> GetCommand(short index) override;
  std::string GetWorkspaceClassName() const override { return "looks"; }
  std::string GetWorkspaceItemKey() const override { return {}; }

  bool SelectByRsrcid(std::int16_t id);
  // The preview id of cell `index`; 0 for a bad index.
  std::int16_t GetRsrcid(int index) const;
  std::int16_t GetSelectedRsrcid() const { return GetRsrcid(GetSelectedIndex()); }

 protected:
  void FilterCells(Cells& cells) override;

 private:
  bool m_display = false;
};

// The looks file changed: the bar's selector reads it again, keeps the look it showed when it is
// still there, and applies the selected look.
void update_looks_selector();
// Both instances read the looks file again; with `reloadWorkspace` the workspace's element of
// the looks is read again first.
void reload_look_selectors(bool reloadWorkspace);

// The selectors read the looks again after the selectors' reset (a switch of workspace: the
// default looks file is the new workspace's).
void reset_look_selectors(bool alsoWorkspaceList);

// The brush selector bar's look object: drawn, and pressed.
void install_look_selector_procedures();
