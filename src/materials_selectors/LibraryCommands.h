// The custom-palette buttons that choose a paper or a gradient: the library file and the item
// they stand for. Pressing one opens that library when another is open, then chooses the item.
#pragma once

#include <string>

#include "palettes/PaletteCommand.h"

namespace Vonti::Tessary::Commands {

class CCustomPalLibCommand : public CCommand {
 public:
  CCustomPalLibCommand(std::string library, std::string name, std::string toolTip)
      : m_library(std::move(library)), m_name(std::move(name)), m_toolTip(std::move(toolTip)) {}
  const std::string& Library() const { return m_library; }
  const std::string& Name() const { return m_name; }
  const std::string& ToolTip() const { return m_toolTip; }

 protected:
  std::string m_library;
  std::string m_name;
  std::string m_toolTip;
};

class CCmdSetPaper : public CCustomPalLibCommand {
 public:
  using CCustomPalLibCommand::CCustomPalLibCommand;
  void Execute() override;
};

class CCmdSetGrad : public CCustomPalLibCommand {
 public:
  using CCustomPalLibCommand::CCustomPalLibCommand;
  void Execute() override;
};

}  // namespace Vonti::Tessary::Commands
