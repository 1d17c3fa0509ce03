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
  // What the button does when pressed.
  virtual void Execute() {}
};

}  // namespace Vonti::Tessary::Commands
