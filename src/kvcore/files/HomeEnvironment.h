// The variables every folder of the user comes from, settled once at start-up before anything
// reads them, so that each reader sees the same: a HOME that is missing comes from the user's
// passwd entry; a relative HOME or XDG folder variable is refused everywhere alike (they must be
// absolute), the passwd home standing in for a refused HOME.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kvcore {

// The home folder of the user's passwd entry; empty when there is none or it is not absolute.
std::string PasswdHome();

// Settles HOME, XDG_DATA_HOME, XDG_CONFIG_HOME and XDG_CACHE_HOME in the environment with
// `passwdHome` for a missing or relative HOME; it is asked only then (the user database's answer
// takes a look-up through the name services). Returns one line for each value refused, to say on
// standard error; none when nothing was refused.
std::vector<std::string> SettleHomeEnvironment(std::function<std::string()> const& passwdHome = PasswdHome);

}  // namespace kvcore
