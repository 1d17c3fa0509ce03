// The base of the commands that custom-palette buttons perform; a button owns its command.
#pragma once

namespace Vonti::Tessary::Commands {

class CCommand {
 public:
  virtual ~CCommand() = default;
};

}  // namespace Vonti::Tessary::Commands
