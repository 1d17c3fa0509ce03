// Dialog 124 of Widen, Contract and Border: the amount in whole pixels, titled and prompted for
// the command.
#pragma once

namespace app {

// kind 0 widen, 1 contract, 2 border; `*amount` is shown first and takes a number in 1..`most`.
// False when cancelled or the dialog cannot be had.
bool ask_widen_amount(short kind, long* amount, long most);

}  // namespace app
