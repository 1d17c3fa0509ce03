// The custom-palette buttons that choose a paper, a gradient, a weave, a pattern or a nozzle: the library
// file and the item they stand for. Pressing one opens that library when another is open, then chooses the
// item.
#pragma once

#include <string>

#include "palettes/custom/CustomPalCommand.h"

namespace Vonti::Tessary::Commands {

class CCmdSetPaper : public CCustomPalLibCommand {
 public:
  using CCustomPalLibCommand::CCustomPalLibCommand;
  CCmdSetPaper() = default;
  std::string GetCommandName() const override;
  void Execute() override;
  CDropDownListControl* getSelector() const override;
};

class CCmdSetGrad : public CCustomPalLibCommand {
 public:
  using CCustomPalLibCommand::CCustomPalLibCommand;
  CCmdSetGrad() = default;
  std::string GetCommandName() const override;
  void Execute() override;
  CDropDownListControl* getSelector() const override;
};

class CCmdSetWeave : public CCustomPalLibCommand {
 public:
  using CCustomPalLibCommand::CCustomPalLibCommand;
  CCmdSetWeave() = default;
  std::string GetCommandName() const override;
  void Execute() override;
  CDropDownListControl* getSelector() const override;
};

// Patterns and nozzles: the library is looked for in the user's folder of the family.
class CCmdSetPattern : public CCustomPalLibCommand {
 public:
  using CCustomPalLibCommand::CCustomPalLibCommand;
  CCmdSetPattern() = default;
  std::string GetCommandName() const override;
  void Execute() override;
  CDropDownListControl* getSelector() const override;
};

class CCmdSetNozzle : public CCustomPalLibCommand {
 public:
  using CCustomPalLibCommand::CCustomPalLibCommand;
  CCmdSetNozzle() = default;
  std::string GetCommandName() const override;
  void Execute() override;
  CDropDownListControl* getSelector() const override;
};

// The path of the library file `name` that a command names: beside the library of that material
// that is open (`openPath`), else wherever the search from the program's folder finds a file of
// `type` of that name, else in the user's folder. Empty when the name could lead elsewhere or no
// such file is found.
std::string find_command_library(const std::string& openPath, std::uint32_t type, const std::string& name);

}  // namespace Vonti::Tessary::Commands
