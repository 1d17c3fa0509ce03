// The base of the commands that custom-palette buttons perform; a button owns its command.
#pragma once

#include <iosfwd>
#include <string>

namespace Vonti::Tessary::Commands {

class CCommand {
 public:
  virtual ~CCommand() = default;
  // The class name a record of the custom palettes file begins with; empty for the base.
  virtual std::string GetCommandName() const { return {}; }
  // What the button does when pressed.
  virtual void Execute() {}
  // The command's record: the base writes the class name and a carriage return.
  virtual void Serialize(std::ostream& out) const;
  // Reads what follows the class line; false when the record cannot be read. The base reads
  // nothing.
  virtual bool Deserialize(std::istream& in) {
    (void)in;
    return true;
  }
  // Where the user placed the button on its card's grid (row and column); false when the button
  // flows with the others.
  virtual bool GridPosition(short& row, short& column) const {
    (void)row;
    (void)column;
    return false;
  }
};

}  // namespace Vonti::Tessary::Commands
