// The base of the commands that custom-palette buttons perform; a button owns its command.
#pragma once

namespace Vonti::Tessary::Commands {

class CCommand {
 public:
  virtual ~CCommand() = default;
  // Where the user placed the button on its card's grid (row and column); false when the button
  // flows with the others.
  virtual bool GridPosition(short& row, short& column) const {
    (void)row;
    (void)column;
    return false;
  }
};

}  // namespace Vonti::Tessary::Commands
